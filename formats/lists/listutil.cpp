/*
 * Helpers that the list readers and writers share, using neither the locale nor any global state.
 * LineReader walks a text the way repeated fgets() calls into a fixed buffer would, keeping only a
 * position, a line count and whether the last piece was cut. The trimming, case and StrToL
 * functions follow the C library in the C locale. The date functions convert between calendar
 * fields, a day count and "YYYY-MM-DD" text. The note helpers build the entry and file notes that
 * readers and writers return, and LineNoteCap bounds how many notes about single lines one file
 * can produce.
 */
#include "formats/lists/listutil.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "model/wideconvert.h"

namespace lists {

bool LineReader::Next(Line& line) {
    // A trailing LF leaves pos_ at the end of the text, so no empty line is returned after the
    // last LF, just as fgets() returns NULL there.
    if (pos_ >= text_.size()) return false;
    size_t rest = text_.size() - pos_;
    size_t window = rest < max_ ? rest : max_;
    const char* start = text_.data() + pos_;
    const void* lf = std::memchr(start, '\n', window);
    ++number_;
    line.number = number_;
    if (lf) {
        size_t n = static_cast<size_t>(static_cast<const char*>(lf) - start);
        line.text = std::string_view(start, n);
        pos_ += n + 1;
        cut_ = false;
    } else {
        line.text = std::string_view(start, window);
        pos_ += window;
        // Only a full window with text still after it counts as cut; a last line without LF that
        // fits, or that ends exactly at the end of the text, is whole.
        cut_ = window == max_ && pos_ < text_.size();
    }
    return true;
}

std::string_view TrimLeft(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i])) ++i;
    return s.substr(i);
}

std::string_view TrimRight(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && IsSpace(s[n - 1])) --n;
    return s.substr(0, n);
}

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = LowerAscii(c);
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

int64_t StrToL(std::string_view s, int base, bool* digits) {
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    auto digitOf = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'z') return c - 'a' + 10;
        if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
        return 99;
    };
    // A "0x" prefix is taken only when a hex digit follows, so "0xg" reads as the single digit 0
    // and stops at 'x', as strtol() does.
    if ((base == 0 || base == 16) && i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X') &&
        i + 2 < s.size() && digitOf(s[i + 2]) < 16) {
        base = 16;
        i += 2;
    } else if (base == 0) {
        base = i < s.size() && s[i] == '0' ? 8 : 10;
    }
    // The negative limit is one larger because the magnitude of INT64_MIN, 2^63, exceeds INT64_MAX
    // by one.
    const uint64_t limit = negative ? static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1
                                    : static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    uint64_t value = 0;
    bool any = false, overflow = false;
    for (; i < s.size(); ++i) {
        int d = digitOf(s[i]);
        // digitOf gives 99 for a byte that is neither digit nor letter, so such a byte ends the
        // number in every base up to 36; a letter too large for the base ends it as well.
        if (d >= base) break;
        any = true;
        // After an overflow the remaining digits are still consumed so that `digits` reports them,
        // but the value stays saturated at the limit.
        if (overflow) continue;
        // This is value * base + d > limit rearranged so that the test cannot itself overflow: in
        // base 10 with the positive limit, a value of 922337203685477580 still takes the digit 7
        // but not 8.
        if (value > (limit - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) {
            overflow = true;
            value = limit;
        } else {
            value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        }
    }
    if (digits) *digits = any;
    // At the negative limit the magnitude 2^63 cannot be negated as an int64_t, so INT64_MIN is
    // returned directly.
    if (negative) return value == limit ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(value);
    return static_cast<int64_t>(value);
}

size_t Utf8Cut(std::string_view s, size_t maxBytes) {
    // When s fits, its whole length is returned, even if it ends inside a sequence.
    if (s.size() <= maxBytes) return s.size();
    size_t n = maxBytes;
    // Back up over continuation bytes to the lead byte; drop the lead byte only
    // when its sequence would not be whole within the limit.
    size_t back = 0;
    // s[n] starts as the first byte past the limit; if that byte is a continuation byte, its
    // sequence began before the limit and is not whole. For "a" followed by the bytes C3 A9 and a
    // limit of 2, s[2] is A9, n backs up to 1 where C3 leads, and the result is 1.
    while (n > 0 && back < 3 && (static_cast<uint8_t>(s[n]) & 0xC0) == 0x80) {
        --n;
        ++back;
    }
    if (back > 0 && (static_cast<uint8_t>(s[n]) & 0xC0) != 0xC0) return maxBytes;  // no sequence: cut bytes
    // With back at 0, the byte past the limit is ASCII or a lead byte, so cutting at maxBytes
    // splits no sequence.
    return back > 0 ? n : maxBytes;
}

bool IsValidDate(int year, int month, int day) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    // A year divisible by 4 is a leap year unless it is a century not divisible by 400: 1900 is
    // not a leap year, 2000 is.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Howard Hinnant's days-from-civil algorithm.
int64_t DaysFromCivil(int year, int month, int day) {
    // Years are counted from March so that February and its leap day come last, which puts January
    // and February in the previous year. Eras are 400-year blocks of 146097 days, the y - 399 step
    // rounds the era down for negative years, and the final subtraction makes the Unix epoch day
    // 0.
    int64_t y = year - (month <= 2 ? 1 : 0);
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // March gives a doy of 0, and January gives 306, since (153 * 10 + 2) / 5 = 306.
    int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Date CivilFromDays(int64_t z) {
    z += 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // yoe is the year within the era, 0 to 399; the three corrections remove the leap days counted
    // so far, so a plain division by 365 lands on the right year.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int64_t d = doy - (153 * mp + 2) / 5 + 1;
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    Date out;
    // Months 1 and 2 sit at the end of a March-based year, so they move to the next calendar year.
    out.year = static_cast<int>(y + (m <= 2 ? 1 : 0));
    out.month = static_cast<int>(m);
    out.day = static_cast<int>(d);
    return out;
}

std::string IsoDate(const Date& d) {
    // Every date of a big list passes here: digits by hand, not printf.
    if (d.year < 0 || d.year > 9999 || d.month < 0 || d.month > 99 || d.day < 0 || d.day > 99) {
        // Fields that do not fit the fixed digit layout, such as a negative year or a five-digit
        // year, go through snprintf, which widens the field instead of losing digits.
        char buf[40];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
        return buf;
    }
    // Each field is written zero-padded at a fixed position: year 987 fills the first four bytes
    // as "0987".
    std::string s = "0000-00-00";
    s[0] = static_cast<char>('0' + d.year / 1000);
    s[1] = static_cast<char>('0' + d.year / 100 % 10);
    s[2] = static_cast<char>('0' + d.year / 10 % 10);
    s[3] = static_cast<char>('0' + d.year % 10);
    s[5] = static_cast<char>('0' + d.month / 10);
    s[6] = static_cast<char>('0' + d.month % 10);
    s[8] = static_cast<char>('0' + d.day / 10);
    s[9] = static_cast<char>('0' + d.day % 10);
    return s;
}

bool ParseIsoDate(std::string_view s, Date& d) {
    if (!HasIsoDateShape(s)) return false;
    // The digits are read from positions 0-3, 5-6 and 8-9 around the separators. d is filled in
    // even when the date then proves invalid, such as day 30 of month 2.
    d.year = (s[0] - '0') * 1000 + (s[1] - '0') * 100 + (s[2] - '0') * 10 + (s[3] - '0');
    d.month = (s[5] - '0') * 10 + (s[6] - '0');
    d.day = (s[8] - '0') * 10 + (s[9] - '0');
    return IsValidDate(d.year, d.month, d.day);
}

const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int MonthFromName(std::string_view s) {
    // Only three-letter names can match, so a full name such as "March" gives 0.
    if (s.size() != 3) return 0;
    for (int i = 0; i < 12; ++i)
        if (EqualsNoCase(s, kMonthNames[i])) return i + 1;
    return 0;
}

void Note(std::vector<ListNote>& notes, size_t entry, std::string text) {
    notes.push_back(ListNote{entry, std::move(text)});
}

std::string LineNote(size_t line, std::string_view text) {
    return "line " + std::to_string(line) + ": " + std::string(text);
}

void LineNoteCap::Close(std::vector<ListNote>& notes) const {
    // If 1,250 line notes were added, 1,000 were kept and this adds one file note saying 250 more
    // were left out; with 1,000 or fewer it adds nothing.
    if (count_ > kMax)
        Note(notes, ListNote::kFileNote, std::to_string(count_ - kMax) + " more notes about single lines left out");
}

std::string DosSettingsWithoutPlace(const WideEntry& e, bool listHasBaud, bool listHasTerminal) {
    // Each setting is compared with that of a default-constructed WideEntry, so only settings
    // changed from a new entry's are listed, joined with ", ".
    const WideEntry fresh;
    std::string lost;
    auto add = [&lost](const std::string& what) { lost += (lost.empty() ? "" : ", ") + what; };
    if (!listHasBaud && e.baudCode != fresh.baudCode) {
        int32_t rate = BaudRateOf(e.baudCode);
        // A baud code with no known rate, where BaudRateOf gives 0, is shown as "#" followed by
        // its code.
        add("baud rate " + (rate ? std::to_string(rate) : "#" + std::to_string(e.baudCode)));
    }
    char buf[8];
    if (e.protocolCode != fresh.protocolCode) add(std::string("protocol ") + ProtocolDisplayName(e.protocolCode, buf));
    if (!listHasTerminal && e.terminalCode != fresh.terminalCode)
        add(std::string("terminal ") + TerminalDisplayName(e.terminalCode, buf));
    // The prefix code is 0-based and shown 1-based, so code 0 reads as "dialing prefix 1".
    if (e.prefixCode != fresh.prefixCode) add("dialing prefix " + std::to_string(e.prefixCode + 1));
    if (e.options != fresh.options) add("terminal options");
    return lost;
}

std::string ForeignExtras(const WideEntry& e, std::string_view prefix,
                          std::initializer_list<std::string_view> understood) {
    std::string keys;
    for (const auto& [key, value] : e.extras) {
        // Keys that start with the writer's own prefix are its own settings, and keys listed as
        // understood were written in the writer's terms; both are left out of the result.
        if (key.compare(0, prefix.size(), prefix) == 0) continue;
        if (std::find(understood.begin(), understood.end(), key) != understood.end()) continue;
        keys += (keys.empty() ? "" : ", ") + key;
    }
    return keys;
}

bool SameEntry(const WideEntry& a, const WideEntry& b) {
    // The DOS codes and the extras are compared too, so two entries that differ only in a setting
    // their list cannot show are not the same.
    return a.name == b.name && a.address == b.address && a.port == b.port && a.connection == b.connection &&
           a.user == b.user && a.password == b.password && a.script == b.script && a.comment == b.comment &&
           a.lastCall == b.lastCall && a.totalCalls == b.totalCalls && a.baudCode == b.baudCode &&
           a.dataBitsCode == b.dataBitsCode && a.stopBitsCode == b.stopBitsCode && a.parityCode == b.parityCode &&
           a.protocolCode == b.protocolCode && a.terminalCode == b.terminalCode && a.prefixCode == b.prefixCode &&
           a.options == b.options && a.extras == b.extras;
}

}  // namespace lists
