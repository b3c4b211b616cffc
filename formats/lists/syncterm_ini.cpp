// The syntax of SyncTERM's INI library: key lines, C-escaped literal values,
// its enum, bool and date rules, and the keys and values it reads back as
// written.
#include "formats/lists/syncterm_ini.h"

#include <cstdio>
#include <string>
#include <vector>

namespace syncterm {

using namespace lists;

namespace {

int Number(std::string_view s) { return static_cast<int>(StrToL(s, 10)); }

// Two-digit years as SyncTERM reads them: 00-69 are 20xx, 70-99 are 19xx.
int FullYear(std::string_view s) {
    int y = Number(s);
    if (s.size() <= 2) y += y < 70 ? 2000 : 1900;
    return y;
}

bool SetDate(DateTime& t, int year, int month, int day) {
    if (!IsValidDate(year, month, day)) return false;
    t.date = Date{year, month, day};
    return true;
}

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (IsSpace(s[i]) || s[i] == ',')) ++i;
        size_t start = i;
        while (i < s.size() && !IsSpace(s[i]) && s[i] != ',') ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

bool IsWeekday(std::string_view s) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (const char* d : kDays)
        if (EqualsNoCase(s, d)) return true;
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool ParseBool(std::string_view value) {
    size_t end = 0;
    while (end < value.size() && !IsSpace(value[end])) ++end;
    std::string_view word = value.substr(0, end);
    if (EqualsNoCase(word, "true") || EqualsNoCase(word, "yes") || EqualsNoCase(word, "on")) return true;
    return StrToL(word, 0) != 0;
}

// ---- Dates

bool ParseClock(std::string_view s, DateTime& t) {
    if (s.size() < 5 || s.size() > 8 || s[2] != ':') return false;
    if (!AllDigits(s.substr(0, 2)) || !AllDigits(s.substr(3, 2))) return false;
    t.hour = Number(s.substr(0, 2));
    t.minute = Number(s.substr(3, 2));
    if (s.size() > 5) {
        if (s.size() != 8 || s[5] != ':' || !AllDigits(s.substr(6, 2))) return false;
        t.second = Number(s.substr(6, 2));
    }
    return t.hour < 24 && t.minute < 60 && t.second < 61;
}

// The date forms SyncTERM reads: its own "Mmm DD YYYY HH:MM:SS", ctime(),
// RFC 2822, "DD Mon YY", "CCYYMMDDThhmmss", "DD.MM.YY" and "MM/DD/YY [time]".
// False for "Never" and for anything it cannot read (SyncTERM takes both as
// never called).
bool ParseDate(std::string_view value, DateTime& t) {
    std::vector<std::string_view> w = Words(value);
    if (w.empty()) return false;
    if (IsWeekday(w[0])) w.erase(w.begin());
    if (w.empty()) return false;
    auto clockAt = [&](size_t i) { return i >= w.size() || ParseClock(w[i], t); };
    if (int month = MonthFromName(w[0]); month && w.size() >= 3) {
        // "Mmm DD YYYY HH:MM:SS" or ctime's "Mmm DD HH:MM:SS YYYY".
        if (AllDigits(w[1]) && AllDigits(w[2])) return clockAt(3) && SetDate(t, FullYear(w[2]), month, Number(w[1]));
        if (AllDigits(w[1]) && w.size() >= 4 && AllDigits(w[3]))
            return ParseClock(w[2], t) && SetDate(t, FullYear(w[3]), month, Number(w[1]));
        return false;
    }
    if (w.size() >= 3 && AllDigits(w[0]) && MonthFromName(w[1]) && AllDigits(w[2]))
        return clockAt(3) && SetDate(t, FullYear(w[2]), MonthFromName(w[1]), Number(w[0]));
    std::string_view d = w[0];
    if (d.size() >= 8 && AllDigits(d.substr(0, 8)) && (d.size() == 8 || d[8] == 'T')) {
        if (d.size() > 8) {
            std::string_view clock = d.substr(9);
            if (clock.size() != 6 || !AllDigits(clock)) return false;
            t.hour = Number(clock.substr(0, 2));
            t.minute = Number(clock.substr(2, 2));
            t.second = Number(clock.substr(4, 2));
            if (t.hour > 23 || t.minute > 59 || t.second > 60) return false;
        }
        return SetDate(t, Number(d.substr(0, 4)), Number(d.substr(4, 2)), Number(d.substr(6, 2)));
    }
    for (char sep : {'.', '/'}) {
        size_t a = d.find(sep);
        size_t b = a == std::string_view::npos ? a : d.find(sep, a + 1);
        if (b == std::string_view::npos) continue;
        std::string_view p1 = d.substr(0, a), p2 = d.substr(a + 1, b - a - 1), p3 = d.substr(b + 1);
        if (!AllDigits(p1) || !AllDigits(p2) || !AllDigits(p3) || p1.size() > 2 || p2.size() > 2 || p3.size() > 4)
            return false;
        if (!clockAt(1)) return false;
        return sep == '.' ? SetDate(t, FullYear(p3), Number(p2), Number(p1))
                          : SetDate(t, FullYear(p3), Number(p1), Number(p2));
    }
    return false;
}

bool IsNeverText(std::string_view v) {
    if (EqualsNoCase(v, "Never")) return true;
    // Zero in any spelling, and the all-zero dates DOS programs leave.
    bool zeroes = !v.empty();
    for (char c : v) zeroes &= c == '0' || c == '/' || c == '.' || c == '-' || c == 'x' || c == 'X';
    return zeroes;
}

std::string WriteDate(const Date& d, std::string_view clock) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s %2d %04d %.*s", kMonthNames[d.month - 1], d.day, d.year,
                  static_cast<int>(clock.size()), clock.data());
    return buf;
}

// ---- Literal values

std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c != '\\' || i + 1 == s.size()) {
            out += c;
            continue;
        }
        char e = s[++i];
        switch (e) {
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'v': out += '\v'; break;
        case 'x': {
            int v = 0, n = 0;
            while (n < 2 && i + 1 < s.size() && HexDigit(s[i + 1]) >= 0) v = v * 16 + HexDigit(s[++i]), ++n;
            if (n == 0)
                out += 'x';
            else
                out += static_cast<char>(v);
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                int v = e - '0', n = 1;
                while (n < 3 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7') v = v * 8 + (s[++i] - '0'), ++n;
                out += static_cast<char>(v & 0xFF);
            } else {
                out += e;  // \\ \" \' \? and any other character stand for themselves
            }
        }
    }
    return out;
}

bool NeedsLiteral(std::string_view v) {
    if (v.empty()) return false;
    if (v.front() == ' ' || v.back() == ' ') return true;
    for (char c : v)
        if (IsControl(c)) return true;
    return false;
}

// C escapes, with every character that follows a \x escape and could be read as
// one more of its hex digits escaped too.
std::string Escape(std::string_view v) {
    std::string out;
    bool afterHex = false;
    for (char c : v) {
        const char* named = nullptr;
        switch (c) {
        case '\\': named = "\\\\"; break;
        case '"': named = "\\\""; break;
        case '\a': named = "\\a"; break;
        case '\b': named = "\\b"; break;
        case '\f': named = "\\f"; break;
        case '\n': named = "\\n"; break;
        case '\r': named = "\\r"; break;
        case '\t': named = "\\t"; break;
        case '\v': named = "\\v"; break;
        default: break;
        }
        if (named) {
            out += named;
            afterHex = false;
        } else if (IsControl(c) || (afterHex && HexDigit(c) >= 0)) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(static_cast<uint8_t>(c)));
            out += buf;
            afterHex = true;
        } else {
            out += c;
            afterHex = false;
        }
    }
    return out;
}

// The key and value of a key line (blanks before the key already skipped), or
// false when the line holds no '=' or ':'.
bool SplitKeyLine(std::string_view line, std::string_view& key, std::string& value) {
    size_t sep = 0;
    while (sep < line.size() && line[sep] != '=' && line[sep] != ':') ++sep;
    if (sep == line.size()) return false;
    key = Trim(line.substr(0, sep));
    std::string_view rest = TrimLeft(line.substr(sep + 1));
    if (line[sep] == '=') {
        value.assign(TrimRight(rest));
        return true;
    }
    // key:"literal": only the line end goes; the value lies between the first
    // and the last quote and may hold C escapes.
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.remove_suffix(1);
    if (!rest.empty() && rest.front() == '"') {
        size_t close = rest.rfind('"');
        std::string_view inner = close > 0 ? rest.substr(1, close - 1) : rest.substr(1);
        value = Unescape(inner);
        if (size_t nul = value.find('\0'); nul != std::string::npos) value.resize(nul);
    } else {
        value.assign(rest);
    }
    return true;
}

// A key SyncTERM reads back as the same key: no '=' or ':', no control
// characters, no blanks at its ends, not starting a comment or a header.
bool KeyIsWritable(std::string_view key) {
    if (key.empty() || key.front() == ';' || key.front() == '[' || IsSpace(key.front()) || IsSpace(key.back()))
        return false;
    for (char c : key)
        if (c == '=' || c == ':' || IsControl(c)) return false;
    return true;
}

}  // namespace syncterm
