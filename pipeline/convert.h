// The converter's public face: what a front end (the command line, the web
// page, the desktop program) needs to tell a file's type, read it, change the
// entries and write them as any type -- all on bytes in memory.  No files, no
// globals, no message boxes: every step returns its result as a value, and
// the front end decides how to show it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/dos/directory.h"
#include "formats/lists/lists.h"
#include "model/codepage.h"
#include "model/direntry.h"
#include "model/wideentry.h"

namespace dialmorph {

// ---- Result of a step

// How a step ended.  Usage means the request itself was wrong (a type that
// cannot be written, options that do not fit): the command line exits 2 for
// it, 1 for Failure.
enum class Outcome { Ok, Failure, Usage };

struct Status {
    Outcome outcome = Outcome::Ok;
    std::string message;  // one line when not Ok: what is wrong and where
    bool ok() const { return outcome == Outcome::Ok; }
    static Status Fail(std::string text) { return {Outcome::Failure, std::move(text)}; }
    static Status Misuse(std::string text) { return {Outcome::Usage, std::move(text)}; }
};

// "CAPTION: MESSAGE" of two string ids on one line: the desktop program's
// message box as the other front ends tell it.
std::string DesignMessage(int captionId, int messageId);

// ---- Types

enum class Family {
    Dos,   // a 1990s directory: exact 128-byte records
    Text,  // a plain text list whose fields are marked (becomes records)
    List,  // one of today's lists: wide entries
};

struct TypeInfo {
    std::string_view name;        // as given to --from / --to: "telix", "syncterm", ...
    std::string_view label;       // for menus and pages: "Telix (*.FON)"
    std::string_view extensions;  // "fon", "dir;DIR", ... (the first is the one a save proposes)
    Family family;
    size_t capacity;    // entries the type holds, 0 when it has no limit
    size_t phoneWidth;  // characters of the DOS phone field, 0 for a list
    // Told from the contents (nullptr: only by size or name).
    bool (*looksLike)(std::string_view bytes);
    // The format's value functions; nullptr where the type cannot be read or written.
    DirectoryRead (*parseDirectory)(std::string_view bytes);
    DirectoryWrite (*buildDirectory)(std::span<const DirEntry> records);
    ListReadResult (*parseList)(std::string_view bytes);
    ListWriteResult (*writeList)(const std::vector<WideEntry>& entries);
    // The desktop program's captions of its reader and writer ("Read Telix File").
    int readCaption, writeCaption;
    // A list's bytes that are no UTF-8 are read in this code page: SyncTERM
    // draws its list in code page 437, the other lists come from Windows.
    CodePage legacyCodePage = CodePage::Cp1252;

    bool CanRead() const { return parseDirectory || parseList || family == Family::Text; }
    bool CanWrite() const { return buildDirectory || writeList; }
};

// Every type, in the order the detector tries their contents.
std::span<const TypeInfo> Types();
const TypeInfo* FindType(std::string_view name);
// "procomm | procomm-plus | telix | ..." of the types that can be read or written.
std::string TypeNames(bool writable);

// The type of a file from its contents, then its size, then (last) its name;
// nullptr when nothing tells.  `fileName` may be "".
const TypeInfo* DetectType(std::string_view bytes, std::string_view fileName);
// The type the contents plainly are (a signature or a list's own keys), or
// nullptr: no size, no name.
const TypeInfo* TypeByContents(std::string_view bytes);
// Why DetectType could not tell, naming the file as `shownName`, for a usage
// message that ends in the --from types.
std::string CannotTellType(std::string_view shownName, size_t size);

// ---- Reading

struct ReadOptions {
    CodePage codePage = CodePage::Cp437;  // of the DOS texts (decoding records to wide entries)
    FieldDefinitionValues fields;         // a text list's fields (Family::Text only)
};

// The entries of one input.  DOS types and text lists give records (exact,
// so DOS-to-DOS stays byte for byte); today's lists give wide entries.
struct Entries {
    const TypeInfo* type = nullptr;
    std::vector<DirEntry> records;
    std::vector<WideEntry> wide;
    std::vector<ListNote> notes;  // what the reader skipped or could not use
    bool HasRecords() const { return type && type->family != Family::List; }
    size_t size() const { return HasRecords() ? records.size() : wide.size(); }
};

// Messages name the file as `shownName` where the command line always did.
Status Read(const TypeInfo& type, std::string_view bytes, const ReadOptions& options, Entries& out,
            std::string_view shownName = "the input");

// Every entry as a wide entry (records decoded from `codePage`; with a phone
// book's bytes, a number the book knows becomes its address again).
std::vector<WideEntry> WideEntries(const Entries& in, CodePage codePage, std::string_view phoneBook = {});

// What a DOSBox phone book's reader skips, and why: one line each.
std::vector<std::string> PhoneBookNotes(std::string_view phoneBook);

// ---- Converting

enum class SortKey { None, Name, Phone, LastCall, Calls, Baud, Protocol };
// "name", "phone", "lastcall", "calls", "baud", "protocol"; None for anything else.
SortKey SortKeyNamed(std::string_view name);

struct ConvertOptions {
    CodePage codePage = CodePage::Cp437;
    SortKey sort = SortKey::None;
    bool dedupe = false;         // drop entries with the same connection, address and port as an earlier one
    bool report = false;         // add the loss report to the messages
    bool phoneBook = false;      // write a DOSBox phone book beside a DOS output
    std::string phoneBookBytes;  // the book as it is now ("" when it does not exist yet)
    bool phoneBookExists = false;
};

// A line for the user, in the order the steps produced them: a warning (the
// conversion went on), or a piece of the loss report (lines ending in '\n').
struct Message {
    enum Kind { Warning, Report } kind;
    std::string text;
};

struct Converted {
    std::string bytes;            // the output file
    bool writePhoneBook = false;  // the phone book changed (or is new): save phoneBookBytes
    std::string phoneBookBytes;
    std::vector<Message> messages;
    size_t written = 0;  // entries in the output

    std::string Report() const;
    std::vector<std::string> Warnings() const;
};

// inputs -> (dedupe) -> sort -> phone book -> narrow -> write as `to`.
Status Convert(std::vector<Entries> inputs, const TypeInfo& to, const ConvertOptions& options, Converted& out);

// ---- Showing

// The entries as `dialmorph list --json` prints them (one array) and as
// `list --csv` does: whole, or piece by piece into `put` (which answers
// false to stop), so that a long list need not be held twice.
std::string ListJson(const Entries& in, CodePage codePage);
std::string ListCsv(const Entries& in, CodePage codePage);
bool WriteListJson(const Entries& in, CodePage codePage, const std::function<bool(const std::string&)>& put);
bool WriteListCsv(const Entries& in, CodePage codePage, const std::function<bool(const std::string&)>& put);

}  // namespace dialmorph
