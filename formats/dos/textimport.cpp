// Text import.  The user marks the fields on a preview of the file's start;
// then the whole file is read into one buffer and scanned twice in place: once
// to count the lines that fit the fields, so that the table is allocated once at
// its exact size, and once to fill it.  No line is ever copied; the scanner cuts
// each line by writing one NUL and restores the byte when it moves on.
#include "formats/dos/textimport.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "formats/dos/formats.h"
#include "model/entrytable.h"
#include "model/messages.h"
#include "platform/frontend.h"
#include "resources/stringids.h"

namespace {

// A line gives a name, a number and a rate; every other code is a new entry's.
constexpr uint8_t kDefaultBaudCode = kNewEntryCodes.baudCode;

constexpr uint32_t kBaudScratchSize = 256;

// A field fits a line of `chars` characters when it starts within the line or
// right after its last character (it is then empty).
bool FieldFits(uint16_t column, uint16_t length, size_t chars) { return length == 0 || column <= chars; }

bool LineFits(size_t chars, const FieldDefinitionValues& f) {
    return FieldFits(f.nameColumn, f.nameLength, chars) && FieldFits(f.phoneColumn, f.phoneLength, chars) &&
           FieldFits(f.baudColumn, f.baudLength, chars);
}

// Calls `take` with each line of `text` without its line break, the way
// NextLine cuts them: CR LF, a lone LF and a lone CR each end a line, and a
// text that ends with a line break has one more, empty line after it.
template <typename Take>
void ForEachLine(std::string_view text, Take take) {
    const size_t n = text.size();
    size_t start = 0;
    const char* base = text.data();
    while (start <= n) {
        // The library's vector scans find the break: a line of a big list is
        // short, and most end in LF or CR LF.
        const void* lf = start < n ? std::memchr(base + start, '\n', n - start) : nullptr;
        size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - base) : n;
        if (const void* cr = end > start ? std::memchr(base + start, '\r', end - start) : nullptr)
            end = static_cast<size_t>(static_cast<const char*>(cr) - base);
        take(text.substr(start, end - start));
        start = end + (end + 1 < n && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
    }
}

// Copies at most `count` characters of the line from `column` on, and at most
// capacity - 1, stopping early at a NUL (a line's NUL ends its text, as it
// ends the C string the design's scanner makes of it).
void CopyLineField(char* dest, uint32_t capacity, std::string_view line, uint16_t column, uint32_t count) {
    std::string_view rest = line.substr(column);
    CopyField(dest, capacity, rest.data(), static_cast<uint32_t>(std::min<size_t>(count, rest.size())));
}

// Fills a zero-filled record from one line (without its line break).
void FillFromLine(DirEntry& entry, std::string_view line, const FieldDefinitionValues& f) {
    // The name keeps its blanks, trailing ones included; the phone loses them.
    if (f.nameLength > 0) CopyLineField(entry.name, sizeof entry.name, line, f.nameColumn, f.nameLength);
    if (f.phoneLength > 0) {
        CopyLineField(entry.phone, sizeof entry.phone, line, f.phoneColumn, f.phoneLength);
        TrimTrailingSpaces(entry.phone);
    }
    CopyCodes(kNewEntryCodes, entry);
    entry.options = kNewEntryCodes.options;
    if (f.baudLength > 0) {
        char scratch[kBaudScratchSize];
        CopyLineField(scratch, kBaudScratchSize - 1, line, f.baudColumn, f.baudLength);
        entry.baudCode = BaudCodeOfText(scratch);
    }
}

}  // namespace

bool NextLine(LineCursor& cursor) {
    if (!cursor.textStart || cursor.textSize == 0) return false;
    uint64_t next = 0;
    if (cursor.lineStart) {
        // A line length of 0 marks a scan that already ran out; no terminator
        // is left to restore.
        if (cursor.lineLength == 0) return false;
        cursor.lineStart[cursor.lineLength - 1] = cursor.breakByte;
        next =
            static_cast<uint64_t>(cursor.lineStart - cursor.textStart) + (cursor.lineLength - 1) + cursor.breakLength;
    }
    if (next >= cursor.textSize) {
        cursor.lineStart = cursor.textStart + cursor.textSize;
        cursor.lineLength = 0;
        return false;
    }
    char* start = cursor.textStart + next;
    char* last = cursor.textStart + (cursor.textSize - 1);
    char* end = start;
    while (end < last && *end != '\r' && *end != '\n') ++end;
    // The spare byte is no part of the file: it never pairs with a CR before it.
    cursor.breakByte = *end;
    cursor.breakLength = end < last && end[0] == '\r' && end + 1 < last && end[1] == '\n' ? 2 : 1;
    *end = '\0';
    cursor.lineStart = start;
    cursor.lineLength = static_cast<uint32_t>(end - start) + 1;
    return true;
}

void CopyField(char* dest, uint32_t capacity, const char* source, uint32_t count) {
    if (capacity == 0) return;
    uint32_t limit = std::min(count, capacity - 1);
    // memchr stops at the first NUL, so nothing past the line's end is read.
    const void* end = std::memchr(source, '\0', limit);
    size_t n = end ? static_cast<size_t>(static_cast<const char*>(end) - source) : limit;
    std::memcpy(dest, source, n);
    dest[n] = '\0';
}

void TrimTrailingSpaces(char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
}

uint8_t BaudCodeOfText(const char* text) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Beyond 32 bits the number stops growing: no such number is a rate, and
    // it must not wrap round onto one.
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (value <= INT32_MAX) value = value * 10 + (*p - '0');
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return kDefaultBaudCode;
    int code = BaudCodeOf(static_cast<int32_t>(value));
    return code < 0 ? kDefaultBaudCode : static_cast<uint8_t>(code);
}

bool LineAccepted(const LineCursor& cursor, const FieldDefinitionValues& f) {
    return LineFits(cursor.lineLength - 1, f);
}

void FillEntryFromLine(DirEntry& entry, const LineCursor& cursor, const FieldDefinitionValues& f) {
    FillFromLine(entry, std::string_view(cursor.lineStart, cursor.lineLength - 1), f);
}

size_t CountTextEntries(std::string_view text, const FieldDefinitionValues& fields) {
    size_t accepted = 0;
    ForEachLine(text, [&](std::string_view line) { accepted += LineFits(line.size(), fields); });
    return accepted;
}

void FillTextEntries(std::string_view text, const FieldDefinitionValues& fields, DirEntry* out) {
    ForEachLine(text, [&](std::string_view line) {
        if (LineFits(line.size(), fields)) FillFromLine(*out++, line, fields);
    });
}

DirectoryRead ParseText(std::string_view text, const FieldDefinitionValues& fields) {
    DirectoryRead r;
    if (text.empty()) {
        r.error = IDS_FILE_EMPTY;
        return r;
    }
    r.records.resize(CountTextEntries(text, fields));
    FillTextEntries(text, fields, r.records.data());
    return r;
}
