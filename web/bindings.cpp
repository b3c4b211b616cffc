// The page's hold on the converter: a few C functions over pipeline/convert.h
// that the worker calls (web/page/worker.js).  Bytes come in as pointers into
// the module's memory; answers go out as JSON texts and byte buffers that stay
// valid until the next call.  Every message is the line the command line would
// print for the same step ("dialmorph: ..."), so the page says what it says.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "pipeline/convert.h"

namespace {

using dialmorph::Entries;
using dialmorph::Family;
using dialmorph::TypeInfo;
using Json = nlohmann::json;

// Entries of every opened file by handle: read once, converted as often as the
// user changes the options.
std::map<int, Entries> opened;
int nextHandle = 1;

// The answers of the last call.
std::string answerText;
std::string outputBytes;
std::string phoneBookBytes;
bool phoneBookWritten = false;

// What the table shows: one opened file as it is (no copy), or the entries
// sorted or without duplicates, made once by the same steps as a conversion.
struct View {
    int handle = 0;  // the opened file shown as it is, or 0
    Entries made;    // else the entries in the view's order
};
View view;

const char* Answer(const Json& j) {
    // A name from a file may hold bytes that are no UTF-8: replaced, never a stop.
    answerText = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    return answerText.c_str();
}

CodePage CodePageOf(int number) { return number == 1252 ? CodePage::Cp1252 : CodePage::Cp437; }

std::string_view Bytes(const uint8_t* data, size_t size) {
    return size ? std::string_view(reinterpret_cast<const char*>(data), size) : std::string_view();
}

std::string Line(const std::string& text) { return "dialmorph: " + text; }

// What a list's reader noted, ten lines at most, as the command line prints them.
void AddNotes(const std::string& where, const Entries& in, Json& lines) {
    constexpr size_t kShown = 10;
    for (size_t i = 0; i < in.notes.size() && i < kShown; ++i) {
        std::string at;
        if (in.notes[i].entry != ListNote::kFileNote && in.notes[i].entry < in.wide.size())
            at = "entry " + std::to_string(in.notes[i].entry + 1) + " '" + in.wide[in.notes[i].entry].name + "': ";
        lines.push_back(Line(where + ": " + at + in.notes[i].text));
    }
    if (in.notes.size() > kShown)
        lines.push_back(Line(where + ": " + std::to_string(in.notes.size() - kShown) + " more notes"));
}

}  // namespace

extern "C" {

// Every type: [{name, label, extensions, family, canRead, canWrite, capacity}].
EMSCRIPTEN_KEEPALIVE const char* dm_types() {
    Json types = Json::array();
    for (const TypeInfo& t : dialmorph::Types()) {
        const char* family = t.family == Family::Dos ? "dos" : t.family == Family::Text ? "text" : "list";
        types.push_back({{"name", std::string(t.name)},
                         {"label", std::string(t.label)},
                         {"extensions", std::string(t.extensions)},
                         {"family", family},
                         {"canRead", t.CanRead()},
                         {"canWrite", t.CanWrite()},
                         {"capacity", t.capacity}});
    }
    return Answer(types);
}

// {"type": NAME} as the command line tells it without --from, or {"type": "",
// "error": LINE} with its words when nothing tells.
EMSCRIPTEN_KEEPALIVE const char* dm_detect(const char* name, const uint8_t* bytes, size_t size) {
    const TypeInfo* type = dialmorph::DetectType(Bytes(bytes, size), name);
    if (type) return Answer({{"type", std::string(type->name)}});
    return Answer({{"type", ""}, {"error", Line(dialmorph::CannotTellType(name, size))}});
}

// Reads one file as `type` (a text list with its fields marked).  Its handle,
// or 0; dm_answer() then holds {"error": LINE}, else {"count", "lines"} with
// the reader's notes and warnings.
EMSCRIPTEN_KEEPALIVE int dm_open(const char* typeName, const char* name, const uint8_t* bytes, size_t size,
                                 int codePage, int nameColumn, int nameLength, int phoneColumn, int phoneLength,
                                 int baudColumn, int baudLength) {
    const TypeInfo* type = dialmorph::FindType(typeName);
    if (!type || !type->CanRead()) {
        Answer({{"error", Line("unknown --from type '" + std::string(typeName) + "' (use " +
                               dialmorph::TypeNames(false) + ")")}});
        return 0;
    }
    dialmorph::ReadOptions options;
    options.codePage = CodePageOf(codePage);
    auto u16 = [](int v) { return static_cast<uint16_t>(v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : v); };
    options.fields = {u16(nameColumn),  u16(nameLength), u16(phoneColumn),
                      u16(phoneLength), u16(baudColumn), u16(baudLength)};
    Entries entries;
    dialmorph::Status status = dialmorph::Read(*type, Bytes(bytes, size), options, entries, name);
    if (!status.ok()) {
        Answer({{"error", Line(status.message)}});
        return 0;
    }
    Json lines = Json::array();
    AddNotes(name, entries, lines);
    if (entries.HasRecords() && entries.records.empty()) {
        std::string warning = Line(std::string("warning: ") + name + ": no entries found");
        if (type->family == Family::Text)
            warning += " (no line reaches the column of every given field: check --name, --phone and --baud)";
        lines.push_back(warning);
    }
    int handle = nextHandle++;
    size_t count = entries.size();
    opened.emplace(handle, std::move(entries));
    Answer({{"count", count}, {"type", std::string(type->name)}, {"lines", lines}});
    return handle;
}

EMSCRIPTEN_KEEPALIVE void dm_close(int handle) {
    if (view.handle == handle) view = View();
    opened.erase(handle);
}

// The opened files `handles` -> (dedupe) -> sort -> phone book -> `to`.
// 0 done, 1 failed, 2 a request the command line refuses as wrong usage;
// dm_answer() holds {"lines": [...], "report": TEXT, "written": N} or
// {"error": LINE, ...}; the output and the phone book are dm_output() and
// dm_phonebook().
EMSCRIPTEN_KEEPALIVE int dm_convert(const int* handles, int count, const char* toName, const char* sortName, int dedupe,
                                    int codePage, int report, int phoneBook, const char* phoneBookName,
                                    const uint8_t* book, size_t bookSize, int bookExists) {
    outputBytes.clear();
    phoneBookBytes.clear();
    phoneBookWritten = false;
    const TypeInfo* to = dialmorph::FindType(toName);
    if (!to || !to->CanWrite()) {
        Answer({{"error",
                 Line("unknown --to type '" + std::string(toName) + "' (use " + dialmorph::TypeNames(true) + ")")}});
        return 2;
    }
    std::vector<Entries> inputs;
    bool anyList = false, allLists = true;
    for (int i = 0; i < count; ++i) {
        auto it = opened.find(handles[i]);
        if (it == opened.end()) {
            Answer({{"error", Line("a file is no longer open; open it again")}});
            return 1;
        }
        bool list = it->second.type->family == Family::List;
        anyList = anyList || list;
        allLists = allLists && list;
        inputs.push_back(it->second);
    }
    Json lines = Json::array();
    const bool toList = to->family == Family::List;
    if (phoneBook) {
        // The command line's own rules and words for --phonebook.
        if ((allLists && toList) || (!anyList && !toList)) {
            std::string lists;
            for (const TypeInfo& t : dialmorph::Types())
                if (t.family == Family::List) lists += (lists.empty() ? "" : " | ") + std::string(t.name);
            Answer({{"error",
                     Line("--phonebook is for a conversion between a DOS directory and a list (" + lists + ")")}});
            return 2;
        }
        if (toList && !bookExists) {
            Answer({{"error", Line(std::string(phoneBookName) + ": the phone book does not exist")}});
            return 1;
        }
        if (bookExists)
            for (const std::string& n : dialmorph::PhoneBookNotes(Bytes(book, bookSize)))
                lines.push_back(Line(std::string(phoneBookName) + ": " + n));
    }
    dialmorph::ConvertOptions options;
    options.codePage = CodePageOf(codePage);
    options.sort = dialmorph::SortKeyNamed(sortName);
    options.dedupe = dedupe != 0;
    options.report = report != 0;
    options.phoneBook = phoneBook != 0;
    options.phoneBookBytes = std::string(Bytes(book, bookSize));
    options.phoneBookExists = bookExists != 0;
    dialmorph::Converted out;
    dialmorph::Status status = dialmorph::Convert(std::move(inputs), *to, options, out);
    for (const std::string& w : out.Warnings()) lines.push_back(Line(w));
    Json answer = {{"lines", lines}, {"report", out.Report()}, {"written", out.written}};
    if (!status.ok()) {
        answer["error"] = Line(status.message);
        Answer(answer);
        return status.outcome == dialmorph::Outcome::Usage ? 2 : 1;
    }
    outputBytes = std::move(out.bytes);
    phoneBookWritten = out.writePhoneBook;
    phoneBookBytes = std::move(out.phoneBookBytes);
    Answer(answer);
    return 0;
}

EMSCRIPTEN_KEEPALIVE void dm_release();

// ---- The table on the page: it asks only for the rows in sight.

// Makes the view of the opened files `handles`: sorted by `sortName` ("" for
// file order), duplicates dropped with `dedupe`.  Its count, or -1 with
// dm_answer() holding {"error": LINE}.
EMSCRIPTEN_KEEPALIVE int dm_view(const int* handles, int count, const char* sortName, int dedupe, int codePage) {
    view = View();
    dialmorph::SortKey sort = dialmorph::SortKeyNamed(sortName);
    if (count == 1 && sort == dialmorph::SortKey::None && !dedupe) {
        auto it = opened.find(handles[0]);
        if (it == opened.end()) {
            Answer({{"error", Line("a file is no longer open; open it again")}});
            return -1;
        }
        view.handle = handles[0];
        return static_cast<int>(it->second.size());
    }
    // Through our JSON, which keeps every field of either family.
    if (dm_convert(handles, count, "json", sortName, dedupe, codePage, 0, 0, "", nullptr, 0, 0) != 0) return -1;
    const TypeInfo* json = dialmorph::FindType("json");
    dialmorph::Status status = dialmorph::Read(*json, outputBytes, {}, view.made, "the entries");
    dm_release();
    if (!status.ok()) {
        Answer({{"error", Line(status.message)}});
        return -1;
    }
    return static_cast<int>(view.made.size());
}

// Rows first..last-1 of the view as `dialmorph list --json` prints entries.
EMSCRIPTEN_KEEPALIVE const char* dm_rows(int first, int last, int codePage) {
    const Entries* from = &view.made;
    if (view.handle) {
        auto it = opened.find(view.handle);
        if (it == opened.end()) return Answer(Json::array());
        from = &it->second;
    }
    const size_t size = from->size();
    const size_t a = static_cast<size_t>(first < 0 ? 0 : first), b = static_cast<size_t>(last < 0 ? 0 : last);
    Entries part;
    part.type = from->type;
    if (from->HasRecords())
        part.records.assign(from->records.begin() + std::min(a, size), from->records.begin() + std::min(b, size));
    else
        part.wide.assign(from->wide.begin() + std::min(a, size), from->wide.begin() + std::min(b, size));
    answerText = dialmorph::ListJson(part, CodePageOf(codePage));
    return answerText.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* dm_answer() { return answerText.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* dm_output() { return outputBytes.data(); }
EMSCRIPTEN_KEEPALIVE size_t dm_output_size() { return outputBytes.size(); }
EMSCRIPTEN_KEEPALIVE const char* dm_phonebook() { return phoneBookBytes.data(); }
EMSCRIPTEN_KEEPALIVE size_t dm_phonebook_size() { return phoneBookBytes.size(); }
EMSCRIPTEN_KEEPALIVE int dm_phonebook_written() { return phoneBookWritten ? 1 : 0; }
// Frees the last answer's bytes once the worker has copied them.
EMSCRIPTEN_KEEPALIVE void dm_release() {
    std::string().swap(outputBytes);
    std::string().swap(phoneBookBytes);
}

}  // extern "C"
