// Pieces the readers and writers of today's lists share: splitting a text into
// lines the way a C program's fgets() sees them, blanks and case as the C
// library knows them, strtol()'s integers, calendar dates, and the notes about
// DOS settings a list has no place for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "model/wideentry.h"

namespace lists {

// One line of a text: its bytes without the LF, and its 1-based number.
struct Line {
    std::string_view text;
    size_t number = 0;
};

// Lines as a C program reads them with fgets() into a buffer of `bufferSize`
// bytes: a longer line comes out in pieces of bufferSize - 1 bytes, each piece
// counted as a line of its own (that is what the program sees).  A CR before the
// LF stays in the line; the caller decides what to do with it.
class LineReader {
public:
    LineReader(std::string_view text, size_t bufferSize) : text_(text), max_(bufferSize - 1) {}
    bool Next(Line& line);
    // True when the piece last returned was cut from a longer line.
    bool LastWasCut() const { return cut_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
    size_t max_;
    size_t number_ = 0;
    bool cut_ = false;
};

// A UTF-8 byte-order mark, which some editors put before the first line.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
// Drops a leading byte-order mark; true when there was one.
inline bool SkipBom(std::string_view& bytes) {
    if (bytes.substr(0, kBom.size()) != kBom) return false;
    bytes.remove_prefix(kBom.size());
    return true;
}

// isspace() of the C locale.
inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
std::string_view TrimLeft(std::string_view s);
std::string_view TrimRight(std::string_view s);
inline std::string_view Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

// A byte below the blank, or DEL.
inline bool IsControl(char c) { return static_cast<uint8_t>(c) < 0x20 || c == 0x7F; }
// True for one or more decimal digits and nothing else.
bool AllDigits(std::string_view s);

inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
std::string Lower(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
// True when `s` begins with `prefix`, ASCII case ignored.
bool StartsWithNoCase(std::string_view s, std::string_view prefix);

// strtol(s, NULL, base) on a 64-bit long: leading blanks, a sign, "0x" for hex
// and a leading 0 for octal when base is 0; stops at the first other character;
// an overflow gives the largest value of its sign.  `digits` tells whether any
// digit was read (strtol gives 0 then).
int64_t StrToL(std::string_view s, int base, bool* digits = nullptr);
// atol(): decimal only.
inline int64_t AtoL(std::string_view s) { return StrToL(s, 10); }

// Length of the longest start of `s` within `maxBytes` bytes that does not end
// inside a UTF-8 sequence (bytes that are no UTF-8 are cut like any byte).
size_t Utf8Cut(std::string_view s, size_t maxBytes);

// Calendar dates, proleptic Gregorian.
struct Date {
    int year = 0, month = 0, day = 0;
};
bool IsValidDate(int year, int month, int day);
int64_t DaysFromCivil(int year, int month, int day);
Date CivilFromDays(int64_t days);
// "YYYY-MM-DD" of a date, and back; false when the text is not such a date.
std::string IsoDate(const Date& d);
bool ParseIsoDate(std::string_view s, Date& d);
// 1-based month of a three-letter English month name (any case), or 0.
int MonthFromName(std::string_view s);
extern const char* const kMonthNames[12];

void Note(std::vector<ListNote>& notes, size_t entry, std::string text);
std::string LineNote(size_t line, std::string_view text);

// Notes about single lines, only counted past the first 1,000: a damaged file
// of millions of lines must not make millions of notes.
class LineNoteCap {
public:
    static constexpr size_t kMax = 1000;
    void Add(std::vector<ListNote>& notes, size_t entry, size_t line, std::string_view text) {
        if (++count_ <= kMax) Note(notes, entry, LineNote(line, text));
    }
    // The file note of how many were left out, when any were.
    void Close(std::vector<ListNote>& notes) const;

private:
    size_t count_ = 0;
};

// What a list without DOS settings cannot keep of an entry: the baud rate
// (unless the list has one), protocol, terminal (unless the list has one),
// dialing prefix and terminal options, when they differ from a new entry's.
// Empty when nothing is lost.
std::string DosSettingsWithoutPlace(const WideEntry& e, bool listHasBaud, bool listHasTerminal = false);
// The keys among `extras` that belong to another list format than `prefix`
// ("syncterm." ...): a writer cannot keep them, apart from the keys it
// `understood` and wrote in its own terms.  Empty when there are none.
std::string ForeignExtras(const WideEntry& e, std::string_view prefix,
                          std::initializer_list<std::string_view> understood = {});

// Every field and every extra equal, in the same order.
bool SameEntry(const WideEntry& a, const WideEntry& b);

}  // namespace lists
