// DOSBox's phone book on arbitrary bytes: the lines read are written back and
// read as the same lines; numbers handed out for every address read are
// all-digit, at most 11 digits, and never one the book already has; the book
// with its new lines keeps every old byte and reads as old lines then new.
#include <set>

#include "formats/lists/phonebook.h"
#include "fuzz/fuzz_support.h"
#include "model/wideconvert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    PhoneBookReadResult r = ParsePhoneBook(bytes);
    std::string written;
    for (const PhoneBookLine& l : r.lines) {
        FUZZ_CHECK(IsPhoneBookNumber(l.number));
        FUZZ_CHECK(!l.address.empty());
        written += PhoneBookLineText(l);
    }
    PhoneBookReadResult again = ParsePhoneBook(written);
    FUZZ_CHECK(again.notes.empty());
    FUZZ_CHECK(again.lines.size() == r.lines.size());
    for (size_t i = 0; i < r.lines.size(); ++i)
        FUZZ_CHECK(again.lines[i].number == r.lines[i].number && again.lines[i].address == r.lines[i].address);

    std::set<std::string> old;
    for (const PhoneBookLine& l : r.lines) old.insert(l.number);
    std::set<std::string> keys;
    for (const PhoneBookLine& l : r.lines) {
        std::string host;
        uint32_t port = 0;
        if (SplitHostPort(l.address, host, port)) keys.insert(PhoneBookKey(host, port));
    }
    PhoneBookPlan plan(r.lines, 15);
    for (size_t i = 0; i < r.lines.size(); ++i) {
        // An address the book does not have gets a new number; one it has keeps its own.
        std::string host = "n" + std::to_string(i) + ".fuzz.invalid";
        uint32_t port = static_cast<uint32_t>(i % 3 ? 2000 + i : 0);
        if (keys.count(PhoneBookKey(host, port))) continue;
        std::string n = plan.NumberFor(host, port);
        FUZZ_CHECK(n.size() >= 7 && n.size() <= 11 && n.find_first_not_of("0123456789") == std::string::npos);
        FUZZ_CHECK(old.count(n) == 0);
        FUZZ_CHECK(plan.NumberFor(host, port) == n);
    }
    std::string grown = AppendPhoneBook(bytes, plan.Added());
    FUZZ_CHECK(grown.compare(0, bytes.size(), bytes) == 0);
    PhoneBookReadResult all = ParsePhoneBook(grown);
    FUZZ_CHECK(all.lines.size() >= r.lines.size() + plan.Added().size());
    for (size_t i = 0; i < plan.Added().size(); ++i) {
        const PhoneBookLine& l = all.lines[all.lines.size() - plan.Added().size() + i];
        FUZZ_CHECK(l.number == plan.Added()[i].number && l.address == plan.Added()[i].address);
    }
    return 0;
}
