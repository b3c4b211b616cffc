// The pipeline on arbitrary bytes, as every front end calls it: the type told
// from the contents (or, when nothing tells, chosen by the first byte), read,
// converted with a phone book, sort and dedupe chosen by the first byte, to
// each writable type.  Whatever it accepts, it writes a file its own reader
// takes back, holding exactly the entries it says it wrote, and a phone book
// DOSBox reads whole; whatever it refuses, it says why on one line.
#include <string>
#include <string_view>

#include "formats/lists/phonebook.h"
#include "fuzz/fuzz_support.h"
#include "pipeline/convert.h"

namespace {

void CheckStatus(const dialmorph::Status& s) {
    if (s.ok()) return;
    FUZZ_CHECK(!s.message.empty());
    FUZZ_CHECK(s.message.find('\n') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t choice = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto types = dialmorph::Types();
    const dialmorph::TypeInfo* type = dialmorph::DetectType(bytes, "");
    if (!type) type = &types[choice % types.size()];

    dialmorph::ReadOptions read;
    read.codePage = choice & 0x40 ? CodePage::Cp1252 : CodePage::Cp437;
    read.fields = {0, 25, 26, 17, 44, 6};
    dialmorph::Entries entries;
    dialmorph::Status s = dialmorph::Read(*type, bytes, read, entries);
    CheckStatus(s);
    if (!s.ok()) return 0;
    for (const ListNote& n : entries.notes) FUZZ_CHECK(n.entry == ListNote::kFileNote || n.entry < entries.size());

    for (const dialmorph::TypeInfo& to : types) {
        if (!to.CanWrite()) continue;
        dialmorph::ConvertOptions options;
        options.codePage = read.codePage;
        options.sort = static_cast<dialmorph::SortKey>((choice >> 1) % 7);
        options.dedupe = choice & 1;
        options.report = choice & 0x80;
        options.phoneBook = to.family != dialmorph::Family::List;
        options.phoneBookBytes = choice & 0x20 ? "5550100 a.example:23\n99999999998 b.example\n" : "";
        options.phoneBookExists = !options.phoneBookBytes.empty();
        dialmorph::Converted out;
        s = dialmorph::Convert({entries}, to, options, out);
        CheckStatus(s);
        if (!s.ok()) continue;
        FUZZ_CHECK(out.written <= entries.size());
        if (to.family == dialmorph::Family::List) {
            ListReadResult back = to.parseList(out.bytes);
            FUZZ_CHECK(back.ok);
            FUZZ_CHECK(back.entries.size() == out.written);
        } else if (out.written > 0) {
            DirectoryRead back = to.parseDirectory(out.bytes);
            FUZZ_CHECK(back.error == 0);
            // A slot format cannot tell an entry of 24 blanks from an empty slot.
            FUZZ_CHECK(back.records.size() <= out.written);
            if (to.name == "telix") FUZZ_CHECK(back.records.size() == out.written);
        }
        if (out.writePhoneBook) {
            PhoneBookReadResult book = ParsePhoneBook(out.phoneBookBytes);
            FUZZ_CHECK(book.notes.empty());
            // Every number handed out fits the target's phone field.
            for (const PhoneBookLine& l : book.lines) FUZZ_CHECK(l.number.size() <= to.phoneWidth);
        }
    }
    return 0;
}
