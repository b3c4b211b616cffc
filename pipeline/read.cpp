// Reading: bytes of one type into entries, and entries into the one shape
// every list writer takes.
#include "formats/lists/listexport.h"
#include "formats/lists/phonebook.h"
#include "model/wideconvert.h"
#include "pipeline/convert.h"
#include "pipeline/pipeline.h"
#include "platform/platform.h"

namespace dialmorph {

// Loads both texts into fixed buffers and joins them as "caption: message". Any line break the
// desktop texts carry becomes a space, so the result always stays on one line.
std::string DesignMessage(int captionId, int messageId) {
    char caption[128] = {}, text[512] = {};
    LoadText(captionId, caption, sizeof caption);
    LoadText(messageId, text, sizeof text);
    // The desktop program's texts break their lines for a message box.
    std::string line = std::string(caption) + ": " + text;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

Status Read(const TypeInfo& type, std::string_view bytes, const ReadOptions& options, Entries& out,
            std::string_view shownName) {
    // Reset first, so a failure leaves `out` with only its type set and no entries or notes from
    // an earlier read.
    out = Entries{};
    out.type = &type;
    if (type.parseList) {
        std::vector<ListNote> textNotes;
        std::string text;
        ListReadResult r =
            type.parseList(ListText(bytes, type.legacyCodePage, textNotes, text) ? std::string_view(text) : bytes);
        if (!r.ok) return Status::Fail(std::string(shownName) + ": " + std::string(type.name) + ": " + r.error);
        out.wide = std::move(r.entries);
        // The decoding notes come before the parser's own, in the order the steps ran.
        out.notes = std::move(textNotes);
        out.notes.insert(out.notes.end(), r.notes.begin(), r.notes.end());
        return {};
    }
    DirectoryRead r;
    if (type.family == Family::Text)
        r = ParseText(bytes, options.fields);
    else if (type.parseDirectory)
        r = type.parseDirectory(bytes);
    else
        return Status::Misuse("cannot read " + std::string(type.name));
    // A directory reader's error is a string id, not text. It is shown with the type's read
    // caption through DesignMessage, so `shownName` does not appear in this message.
    if (r.error) return Status::Fail(DesignMessage(type.readCaption, r.error));
    out.records = std::move(r.records);
    return {};
}

namespace {

// DOSBox trims the dial string's blanks and compares it exactly.
std::string Trimmed(const std::string& s) {
    // Only spaces are trimmed, matching the dial string's comparison: "  5551234 " looks up
    // "5551234", while a tab stays part of the key.
    size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

// List entries are appended unchanged. Records are widened one by one, and a modem record is
// looked up only when the book has numbers. When its trimmed number is found and the book's
// address splits into host and port, it becomes a telnet entry; otherwise it stays a modem entry.
void AppendWide(const Entries& in, CodePage codePage, const std::unordered_map<std::string, std::string>& byNumber,
                std::vector<WideEntry>& out) {
    if (!in.HasRecords()) {
        out.insert(out.end(), in.wide.begin(), in.wide.end());
        return;
    }
    out.reserve(out.size() + in.records.size());
    for (const DirEntry& e : in.records) {
        WideEntry w = WidenEntry(e, codePage);
        if (!byNumber.empty() && w.connection == "modem") {
            // The number is what the DOS entry dialled; the book says where to.
            auto it = byNumber.find(Trimmed(w.address));
            std::string host;
            uint32_t port = 0;
            if (it != byNumber.end() && SplitHostPort(it->second, host, port)) {
                w.connection = "telnet";
                w.address = host;
                w.port = port;
            }
        }
        out.push_back(std::move(w));
    }
}

std::vector<WideEntry> WideEntries(const Entries& in, CodePage codePage, std::string_view phoneBook) {
    std::vector<WideEntry> out;
    AppendWide(in, codePage, PhoneBookByNumber(ParsePhoneBook(phoneBook).lines), out);
    return out;
}

std::vector<std::string> PhoneBookNotes(std::string_view phoneBook) { return ParsePhoneBook(phoneBook).notes; }

namespace {

// One row at a time, so that a front end can print as it goes.
template <typename Emit>
void ForEachWide(const Entries& in, CodePage codePage, Emit emit) {
    if (in.HasRecords()) {
        for (size_t i = 0; i < in.records.size(); ++i) emit(i, WidenEntry(in.records[i], codePage));
        return;
    }
    for (size_t i = 0; i < in.wide.size(); ++i) {
        const WideEntry& w = in.wide[i];
        // A list entry with port 0 is shown with its connection's usual port, when it has one. The
        // change goes into a copy, so `in` is not altered.
        if (w.port || !UsualPort(w.connection)) {
            emit(i, w);
        } else {
            WideEntry shown = w;
            shown.port = UsualPort(w.connection);
            emit(i, shown);
        }
    }
}

}  // namespace

bool WriteListJson(const Entries& in, CodePage codePage, const std::function<bool(const std::string&)>& put) {
    bool ok = true;
    // Once `put` answers false, `ok` stays false. Later rows are still widened but no longer
    // handed over, and the closing piece is never put.
    ForEachWide(in, codePage, [&](size_t i, const WideEntry& w) {
        if (ok) ok = put(JsonBefore(i) + JsonObject(w));
    });
    return ok && put(JsonClose(in.size()));
}

bool WriteListCsv(const Entries& in, CodePage codePage, const std::function<bool(const std::string&)>& put) {
    // The header goes first. If it is refused, no line follows.
    bool ok = put(CsvHeader());
    ForEachWide(in, codePage, [&](size_t, const WideEntry& w) {
        if (ok) ok = put(CsvLine(w));
    });
    return ok;
}

std::string ListJson(const Entries& in, CodePage codePage) {
    std::string text;
    // The collector always answers true, so the whole array ends up in `text`.
    WriteListJson(in, codePage, [&](const std::string& s) {
        text += s;
        return true;
    });
    return text;
}

std::string ListCsv(const Entries& in, CodePage codePage) {
    std::string text;
    WriteListCsv(in, codePage, [&](const std::string& s) {
        text += s;
        return true;
    });
    return text;
}

}  // namespace dialmorph
