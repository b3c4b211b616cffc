// Our own lists: the CSV lines and the JSON array that `dialmorph list --csv`
// and `--json` print, read back and written by convert.  Both carry the fields
// of the DOS record (texts decoded, codes as numbers, the date as the record
// held it) followed by what today's lists add: connection, host, port, user
// and comment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/lists/lists.h"

// A column of the CSV and a key of the JSON: its name, and its value in an
// entry, either text or a number.
struct ListColumn {
    const char* name;
    // A text column's value: a view of the entry's field, or of `scratch`
    // when the value is made up.  nullptr for a number column.
    std::string_view (*text)(const WideEntry& w, std::string& scratch);
    // A number column's value.
    uint32_t (*number)(const WideEntry& w);
    // The entry's field of a code column (0-255), read back by the same row;
    // nullptr for the other columns.
    uint8_t WideEntry::*code;
};

// Every column, in the order they are printed.
extern const ListColumn kListColumns[19];

// ---- CSV (RFC 4180, CRLF lines, a header line first)

// The header line, CRLF included.
std::string CsvHeader();
// One entry as a CRLF-ended line.
std::string CsvLine(const WideEntry& w);
// Columns are found by header name; columns left out take their defaults, a
// damaged line is skipped with a note.  UTF-8 (a leading byte-order mark is
// skipped).
ListReadResult ParseCsv(std::string_view bytes);
ListWriteResult WriteCsv(const std::vector<WideEntry>& entries);
// True when the first line is our header (its first five columns).
bool LooksLikeCsv(std::string_view bytes);

// ---- JSON (one array, one object per entry)

// One entry as the object list --json prints ("{...}", no line break).
std::string JsonObject(const WideEntry& w);
// What goes before the i-th object, and what closes an array of n objects:
// together "[\n  {..},\n  {..}\n]\n", or "[]\n" for none.
const char* JsonBefore(size_t i);
const char* JsonClose(size_t n);
// Keys are found by name in any order; keys left out take their defaults.
ListReadResult ParseJson(std::string_view bytes);
ListWriteResult WriteJson(const std::vector<WideEntry>& entries);
// True when the first thing after blanks (and a byte-order mark) is '[' and
// the next is '{' or ']'.
bool LooksLikeJson(std::string_view bytes);

// The value of the lastCall column: the DOS date text as the record held it,
// else "YYYY-MM-DD" or "".
std::string ListLastCall(const WideEntry& w);
