// The syntax of SyncTERM's INI library, apart from what its keys mean for an
// entry: how a key line splits, how literal values are escaped, and how the
// library reads enums, bools and dates.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "formats/lists/listutil.h"

namespace syncterm {

using lists::Date;

// SyncTERM's enum rule: the first word; an exact match (case ignored), else the
// first name that begins with the word or that the word begins with, else a
// decimal index (too large: the last name), else the default.
template <size_t N>
int ParseEnum(std::string_view value, const std::array<const char*, N>& names, int fallback) {
    size_t end = 0;
    while (end < value.size() && !lists::IsSpace(value[end])) ++end;
    std::string_view word = value.substr(0, end);
    if (word.empty()) return fallback;
    for (size_t i = 0; i < N; ++i)
        if (lists::EqualsNoCase(word, names[i])) return static_cast<int>(i);
    for (size_t i = 0; i < N; ++i)
        if (lists::StartsWithNoCase(word, names[i]) || lists::StartsWithNoCase(names[i], word))
            return static_cast<int>(i);
    if (word[0] >= '0' && word[0] <= '9') {
        int64_t index = lists::StrToL(word, 10);
        return index >= static_cast<int64_t>(N) ? static_cast<int>(N - 1) : static_cast<int>(index);
    }
    return fallback;
}

// SyncTERM's bool rule: a first word of true/yes/on (any case) or a non-zero number.
bool ParseBool(std::string_view value);

// ---- Dates

struct DateTime {
    Date date;
    int hour = 0, minute = 0, second = 0;
};

// "HH:MM" or "HH:MM:SS" of a real time of day.
bool ParseClock(std::string_view s, DateTime& t);

// The date forms SyncTERM reads: its own "Mmm DD YYYY HH:MM:SS", ctime(),
// RFC 2822, "DD Mon YY", "CCYYMMDDThhmmss", "DD.MM.YY" and "MM/DD/YY [time]".
// False for "Never" and for anything it cannot read (SyncTERM takes both as
// never called).
bool ParseDate(std::string_view value, DateTime& t);

// "Never", and the zeroes that mean never called.
bool IsNeverText(std::string_view v);

// The date as SyncTERM writes it: "Mmm DD YYYY " and the clock.
std::string WriteDate(const Date& d, std::string_view clock);

// ---- Literal values

// The value of a key:"literal" line, its C escapes read.
std::string Unescape(std::string_view s);

// True for a value that a key=value line would not carry whole: blanks at its
// ends (the library trims them) or control characters.
bool NeedsLiteral(std::string_view v);

// C escapes, with every character that follows a \x escape and could be read as
// one more of its hex digits escaped too.
std::string Escape(std::string_view v);

// The key and value of a key line (blanks before the key already skipped), or
// false when the line holds no '=' or ':'.
bool SplitKeyLine(std::string_view line, std::string_view& key, std::string& value);

// A key SyncTERM reads back as the same key: no '=' or ':', no control
// characters, no blanks at its ends, not starting a comment or a header.
bool KeyIsWritable(std::string_view key);

}  // namespace syncterm
