// IcyTerm's phonebook.toml: every generation read (the first one without a
// version, the hand-written files of 0.7.x, the strict serde files of 0.8 and
// later), and the 0.8 form written, which IcyTerm refuses whole for a single
// value it does not know -- so nothing is written that it would not know.
//
// TOML is read by our own reader (formats/tomlread.h) and written here, so
// that key order, spellings and string forms are IcyTerm's.
#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "formats/lists/listutil.h"
#include "formats/lists/lists.h"
#include "formats/lists/tomlread.h"
#include "model/wideconvert.h"

namespace {

using namespace lists;
using tomlread::Type;
using tomlread::Value;

// Extras that come from this format are stored under this prefix plus the TOML key. The reader
// adds it, and the writer strips it to find the known keys.
constexpr std::string_view kPrefix = "icyterm.";
// The time of day of last_call, which WideEntry::lastCall (a date) has no room for.
constexpr std::string_view kTimeExtra = "icyterm.last_call_time";
// This is written as the version of every file. The reader's newer-than check uses the same
// numbers, 1.1.0, written out in its own comparison.
constexpr std::string_view kVersion = "1.1.0";
// NoteAt records at most this many notes per file; the rest are only counted and summed up at the
// end of ParseIcyTerm.
constexpr size_t kMaxEntryNotes = 1000;

// ---- The keys of an entry

enum class Kind {
    // Name, Address, Protocol, User, Password and Comment have WideEntry fields of their own and
    // are handled directly. The other kinds are kept as extras texts and checked by CanonOf.
    Name,
    Address,
    Protocol,
    User,
    Password,
    Comment,
    Text,
    Bool,
    Enum,
    Baud,
    Date,
    Count,
    Duration,
    Palette
};

// fallback is what CanonOf compares a value with, so that a default is stored as an empty text. It
// is also what a note says a refused value is read as.
struct KeyDef {
    std::string_view name;
    Kind kind;
    std::string_view fallback;  // IcyTerm's value when the key is absent (not written)
};

// In the order IcyTerm's Address struct is written (system_name and address
// first, the rest as the 0.8 table has them).
constexpr std::array<KeyDef, 28> kKeys = {{
    {"system_name", Kind::Name, ""},
    {"address", Kind::Address, ""},
    {"protocol", Kind::Protocol, "Telnet"},
    {"modem_id", Kind::Text, ""},
    {"is_favored", Kind::Bool, "false"},
    {"user_name", Kind::User, ""},
    {"password", Kind::Password, ""},
    {"auto_login", Kind::Text, ""},
    {"comment", Kind::Comment, ""},
    {"proxy_command", Kind::Text, ""},
    {"ssh_private_key", Kind::Text, ""},
    {"ssh_authentication", Kind::Enum, "password"},
    {"terminal_type", Kind::Enum, "Ansi"},
    {"screen_mode", Kind::Enum, "Vga(80, 25)"},
    {"ansi_music", Kind::Enum, "Off"},
    {"baud_emulation", Kind::Baud, ""},
    {"ice_mode", Kind::Bool, "false"},
    {"font_name", Kind::Text, ""},
    {"custom_palette", Kind::Palette, ""},
    {"created", Kind::Date, ""},
    {"updated", Kind::Date, ""},
    {"last_call", Kind::Date, ""},
    {"number_of_calls", Kind::Count, ""},
    {"uploaded_bytes", Kind::Count, ""},
    {"downloaded_bytes", Kind::Count, ""},
    {"overall_duration", Kind::Duration, ""},
    {"last_call_duration", Kind::Duration, ""},
    {"mouse_reporting_enabled", Kind::Bool, "true"},
}};
// lf_expand_off comes last; kept apart so the array above stays readable.
constexpr KeyDef kLfExpandOff = {"lf_expand_off", Kind::Bool, "false"};
// There are 28 table keys plus lf_expand_off, which makes 29 ranks. This sizes the per-entry
// arrays that are indexed by rank.
constexpr size_t kKeyCount = kKeys.size() + 1;

// The place of a key in IcyTerm's order, found while compiling.
consteval size_t Rank(std::string_view name) {
    // Each call is evaluated while compiling. A name not in kKeys yields kKeys.size(), which is
    // lf_expand_off's rank.
    for (size_t i = 0; i < kKeys.size(); ++i)
        if (kKeys[i].name == name) return i;
    return kKeys.size();  // lf_expand_off
}

// Any rank of 28 or more maps to lf_expand_off.
const KeyDef& KeyAt(size_t rank) { return rank < kKeys.size() ? kKeys[rank] : kLfExpandOff; }

// Linear search over the 29 names. It returns null for any key that is not IcyTerm's, and it
// reports the rank only when asked.
const KeyDef* FindKey(std::string_view name, size_t* rank = nullptr) {
    for (size_t i = 0; i < kKeys.size(); ++i)
        if (kKeys[i].name == name) {
            if (rank) *rank = i;
            return &kKeys[i];
        }
    if (name == kLfExpandOff.name) {
        if (rank) *rank = kKeys.size();
        return &kLfExpandOff;
    }
    return nullptr;
}

// Protocols: IcyTerm's spelling and the connection here.
struct Protocol {
    std::string_view name;
    std::string_view connection;
    // The writer appends this port after a host that itself ends in ":digits". Modem and serial
    // have 0 because they never carry a port.
    uint32_t port;  // what IcyTerm connects to without one
};
// The second column holds this program's connection names. RloginSwapped maps to rloginreversed,
// so the names differ in more than case.
constexpr std::array<Protocol, 10> kProtocols = {{{"Telnet", "telnet", 23},
                                                  {"Raw", "raw", 23},
                                                  {"SSH", "ssh", 22},
                                                  {"Modem", "modem", 0},
                                                  {"Serial", "serial", 0},
                                                  {"Websocket", "websocket", 80},
                                                  {"SecureWebsocket", "securewebsocket", 443},
                                                  {"Rlogin", "rlogin", 513},
                                                  {"RloginSwapped", "rloginreversed", 513},
                                                  {"Channel", "channel", 23}}};

// The match ignores case, so "Ssh", "SSH" and "ssh" all find the SSH protocol.
const Protocol* ProtocolNamed(std::string_view name) {
    for (const Protocol& p : kProtocols)
        if (EqualsNoCase(name, p.name)) return &p;
    return nullptr;
}

// Connections are matched exactly, because they are this program's own lowercase names.
const Protocol* ProtocolOfConnection(std::string_view connection) {
    for (const Protocol& p : kProtocols)
        if (connection == p.connection) return &p;
    return nullptr;
}

// Modem and serial entries hold a number or a device, never host:port.
bool WholeAddress(std::string_view connection) { return connection == "modem" || connection == "serial"; }

constexpr std::array<std::string_view, 11> kTerminals = {
    "Ansi", "Utf8Ansi", "Avatar", "Ascii", "PETscii", "ATAscii", "ViewData", "Mode7", "Rip", "Skypix", "AtariST"};
constexpr std::array<std::string_view, 4> kSshAuth = {"password", "private_key", "agent", "auto"};
constexpr std::array<std::string_view, 4> kMusic = {"Off", "Conflicting", "Banana", "Both"};
constexpr std::array<std::string_view, 9> kPlainModes = {"Default", "Vic", "Antic",  "XEP80",  "Videotex",
                                                         "Mode7",   "Rip", "SkyPix", "AtariST"};

// The DOS terminal of an IcyTerm terminal type, and back.
constexpr uint8_t kAnsiBbs = 4, kAvatar = 5, kTty = 10;
// Only Avatar and Ascii have DOS codes of their own. Every other type, including an empty or
// misspelled one, gives ANSI-BBS. The comparison is case-sensitive, so callers pass the canonical
// spelling.
uint8_t TerminalCodeOf(std::string_view type) {
    if (type == "Avatar") return kAvatar;
    if (type == "Ascii") return kTty;
    return kAnsiBbs;
}

template <size_t N>
std::optional<std::string_view> OneOf(std::string_view value, const std::array<std::string_view, N>& names) {
    for (std::string_view n : names)
        if (EqualsNoCase(value, n)) return n;
    return std::nullopt;
}

bool IsDigits(std::string_view s) {
    // An empty text is not digits, and a sign is not allowed.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal number of at most `max`, or nullopt.
std::optional<uint64_t> Decimal(std::string_view s, uint64_t max) {
    // The check rejects overflow before it happens. With a max of 65535, "65535" passes, because
    // (65535-5)/10 = 6553 is not below 6553. For "65536", (65535-6)/10 = 6552 is below v = 6553,
    // so the result is nullopt.
    if (!IsDigits(s) || s.size() > 20) return std::nullopt;
    uint64_t v = 0;
    for (char c : s) {
        uint64_t d = static_cast<uint64_t>(c - '0');
        if (v > (max - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

// "Vga(80, 25)" and the other screen modes, any case and spacing, in IcyTerm
// 0.8's spelling.
std::optional<std::string> ScreenMode(std::string_view v) {
    // Blanks and tabs are dropped first, so "vga( 80 , 25 )" is checked as "vga(80,25)".
    std::string s;
    for (char c : v)
        if (c != ' ' && c != '\t') s += c;
    if (auto plain = OneOf(s, kPlainModes)) return std::string(*plain);
    size_t open = s.find('(');
    // An all-blank value leaves s empty. It fails the find before s.back() is reached.
    if (open == std::string::npos || s.back() != ')') return std::nullopt;
    std::string_view head = std::string_view(s).substr(0, open);
    // The arguments exclude both parentheses: "Vga(80,25)" has open = 3 and a size of 10, which
    // gives "80,25".
    std::string_view args = std::string_view(s).substr(open + 1, s.size() - open - 2);
    size_t comma = args.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    std::string_view a = args.substr(0, comma), b = args.substr(comma + 1);
    if (EqualsNoCase(head, "Vga") || EqualsNoCase(head, "Unicode")) {
        auto w = Decimal(a, 65535), h = Decimal(b, 65535);
        // Width and height must each be from 1 to 65535.
        if (!w || !h || !*w || !*h) return std::nullopt;
        // The output is rebuilt as "Vga(80, 25)" with one blank after the comma, which equals the
        // fallback. A default screen mode therefore compares equal and is dropped.
        return std::string(EqualsNoCase(head, "Vga") ? "Vga(" : "Unicode(") + std::to_string(*w) + ", " +
               std::to_string(*h) + ")";
    }
    // AtariST takes a resolution and a true or false flag, each matched without regard to case.
    if (EqualsNoCase(head, "AtariST")) {
        constexpr std::array<std::string_view, 3> kRes = {"Low", "Medium", "High"};
        constexpr std::array<std::string_view, 2> kFlag = {"true", "false"};
        auto res = OneOf(a, kRes);
        auto flag = OneOf(b, kFlag);
        if (!res || !flag) return std::nullopt;
        return "AtariST(" + std::string(*res) + ", " + std::string(*flag) + ")";
    }
    return std::nullopt;
}

// ---- Dates: RFC 3339, any offset, kept as UTC the way IcyTerm writes them

struct Moment {
    Date date;
    int64_t seconds = 0;  // of the day
    uint32_t nanos = 0;
};

// Two does no checking of its own; every caller first checks that both characters are digits.
int Two(std::string_view s, size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

bool DigitsAt(std::string_view s, std::initializer_list<size_t> at) {
    for (size_t i : at)
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    return true;
}

// "YYYY-MM-DDTHH:MM:SS[.frac](Z|+HH:MM|-HH:MM)", T and Z in either case or a
// blank for T; turned into UTC.
std::optional<Moment> ParseMoment(std::string_view s) {
    // At least 20 characters are needed: 19 for the date and the time, and one more for "Z" or the
    // start of an offset or fraction.
    if (s.size() < 20 || !DigitsAt(s, {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) || s[4] != '-' || s[7] != '-' ||
        (s[10] != 'T' && s[10] != 't' && s[10] != ' ') || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    int year = Two(s, 0) * 100 + Two(s, 2), month = Two(s, 5), day = Two(s, 8);
    int hour = Two(s, 11), minute = Two(s, 14), second = Two(s, 17);
    // A second of 60 is accepted here as a leap second and folded to 59 below.
    if (!IsValidDate(year, month, day) || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    size_t i = 19;
    uint32_t nanos = 0;
    if (s[i] == '.') {
        // The first fractional digit weighs 100000000 ns, so ".5" gives 500000000. Past nine
        // digits the scale is 0, so further digits are consumed but add nothing.
        size_t start = ++i, scale = 100000000;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            if (scale) nanos += static_cast<uint32_t>(s[i] - '0') * static_cast<uint32_t>(scale);
            scale /= 10;
            ++i;
        }
        // A dot that no digit follows makes the text invalid.
        if (i == start) return std::nullopt;
    }
    int64_t offset = 0;
    std::string_view zone = s.substr(i);
    if (zone == "Z" || zone == "z") {
    } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':' &&
               DigitsAt(zone, {1, 2, 4, 5}) && Two(zone, 1) < 24 && Two(zone, 4) < 60) {
        // The offset is in seconds and is subtracted below. "+02:00" gives 7200, so 12:00:00+02:00
        // becomes 10:00:00 UTC.
        offset = (Two(zone, 1) * 60 + Two(zone, 4)) * 60 * (zone[0] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    // A leap second is held as the last second plus a second of nanoseconds by
    // chrono; here it is simply the next second's start less nothing: kept as :59.
    if (second == 60) second = 59;
    // Seconds counted from DaysFromCivil's day zero, with the offset taken off so that the result
    // is UTC.
    int64_t total = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
    // Floor division also for negative totals: a total of -1 gives day -1 and 86399 seconds of the
    // day.
    int64_t days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    Moment m;
    m.date = CivilFromDays(days);
    m.seconds = total - days * 86400;
    m.nanos = nanos;
    // Moving to UTC can cross a day boundary, so the shifted date is checked again.
    if (!IsValidDate(m.date.year, m.date.month, m.date.day)) return std::nullopt;
    return m;
}

// The number is written zero-padded to exactly width digits, and higher digits are dropped. width
// must not exceed the 20-byte buffer.
void AppendDigits(std::string& out, uint64_t v, int width) {
    char buf[20];
    for (int k = width - 1; k >= 0; --k, v /= 10) buf[k] = static_cast<char>('0' + v % 10);
    out.append(buf, static_cast<size_t>(width));
}

// HH:MM:SS and the fraction as chrono writes it: none, or 3, 6 or 9 digits.
std::string ClockText(const Moment& m) {
    std::string out;
    AppendDigits(out, static_cast<uint64_t>(m.seconds / 3600), 2);
    out += ':';
    AppendDigits(out, static_cast<uint64_t>(m.seconds / 60 % 60), 2);
    out += ':';
    AppendDigits(out, static_cast<uint64_t>(m.seconds % 60), 2);
    // The shortest of 3, 6 or 9 digits that loses nothing: 500000000 ns gives ".500", 123456000
    // gives ".123456" and 1 gives ".000000001".
    if (m.nanos) {
        out += '.';
        if (m.nanos % 1000000 == 0)
            AppendDigits(out, m.nanos / 1000000, 3);
        else if (m.nanos % 1000 == 0)
            AppendDigits(out, m.nanos / 1000, 6);
        else
            AppendDigits(out, m.nanos, 9);
    }
    return out;
}

// The text always has the form YYYY-MM-DDTHH:MM:SS[.frac]Z. Later code relies on the date filling
// the first 10 characters and the clock starting at 11.
std::string MomentText(const Moment& m) {
    std::string out;
    out.reserve(32);
    AppendDigits(out, static_cast<uint64_t>(m.date.year), 4);
    out += '-';
    AppendDigits(out, static_cast<uint64_t>(m.date.month), 2);
    out += '-';
    AppendDigits(out, static_cast<uint64_t>(m.date.day), 2);
    out += 'T';
    out += ClockText(m);
    out += 'Z';
    return out;
}

// ---- TOML text of values (for keys kept as they are)

std::string FloatText(double d) {
    // Only NaN compares unequal to itself.
    if (d != d) return "nan";
    if (d == std::numeric_limits<double>::infinity()) return "inf";
    if (d == -std::numeric_limits<double>::infinity()) return "-inf";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    std::string s = buf;
    // A float text with no dot, exponent or 'n' (from inf or nan) gets ".0" so it reads back as a
    // float: 3 becomes "3.0".
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A string as IcyTerm 0.8's writer picks its form: "..." when nothing needs an
// escape, '...' when only quotes or backslashes would, a multi-line form for
// text with line breaks, else an escaped "...".
void AppendString(std::string& out, std::string_view s, bool multiline = true) {
    // One pass over the text records which of the quoting forms are possible.
    bool backslash = false, dquote = false, squote = false, control = false, lineControl = false;
    bool newline = false;
    for (unsigned char c : s) {
        // Ordinary printable bytes, including the bytes of UTF-8 sequences (all 0x80 or more),
        // need nothing and are skipped at once.
        if (c >= 0x20 && c != '\\' && c != '"' && c != '\'' && c != 0x7F) continue;
        backslash |= c == '\\';
        dquote |= c == '"';
        squote |= c == '\'';
        if (IsControl(c)) {
            control = true;
            if (c == '\n')
                newline = true;
            else if (c != '\t')
                lineControl = true;
        }
    }
    auto wrap = [&](std::string_view open, std::string_view close) {
        out += open;
        out += s;
        out += close;
    };
    // A plain basic string is used when there is no backslash, double quote or control character.
    if (!backslash && !dquote && !control) return wrap("\"", "\"");
    // A literal string keeps backslashes and double quotes as they are: C:\dir becomes 'C:\dir'.
    // This works only when the text holds no single quote.
    if (!squote && !control) return wrap("'", "'");
    // A multi-line form is used only for texts with line breaks and no control character other
    // than a tab or LF.
    if (multiline && newline && !lineControl) {
        // The line break after the opening quotes is dropped by every reader.
        if (!backslash && s.find("\"\"\"") == std::string_view::npos && s.back() != '"')
            return wrap("\"\"\"\n", "\"\"\"");
        if (s.find("'''") == std::string_view::npos && s.back() != '\'') return wrap("'''\n", "'''");
    }
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            if (IsControl(c)) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

// Convenience form of AppendString that returns the text instead of appending it.
std::string StringText(std::string_view s, bool multiline = true) {
    std::string out;
    AppendString(out, s, multiline);
    return out;
}

// Bare keys are ASCII letters, digits, '_' and '-'. An empty key is never bare, so it is quoted as
// "".
bool IsBareKey(std::string_view k) {
    return !k.empty() && std::all_of(k.begin(), k.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Keys are quoted on a single line, never in a multi-line form.
std::string KeyText(std::string_view k) { return IsBareKey(k) ? std::string(k) : StringText(k, false); }

// One line of TOML for any value: inline arrays and tables.
std::string ValueText(const Value& v) {
    // Strings are always written on one line, so a whole array or table fits on one line. Date and
    // time values are written as the text the reader kept.
    switch (v.type) {
    case Type::String: return StringText(v.text, false);
    case Type::Integer: return std::to_string(v.integer);
    case Type::Float: return FloatText(v.number);
    case Type::Bool: return v.boolean ? "true" : "false";
    case Type::OffsetDateTime:
    case Type::LocalDateTime:
    case Type::LocalDate:
    case Type::LocalTime: return v.text;
    case Type::Array: {
        std::string out = "[";
        for (size_t k = 0; k < v.items.size(); ++k) out += (k ? ", " : "") + ValueText(v.items[k]);
        return out + "]";
    }
    case Type::Table: {
        std::string out = "{";
        for (size_t k = 0; k < v.keys.size(); ++k)
            out += (k ? ", " : " ") + KeyText(v.keys[k]) + " = " + ValueText(v.members[k]);
        // A table is written as "{ a = 1, b = 2 }", and an empty one as "{}".
        return out + (v.keys.empty() ? "}" : " }");
    }
    }
    return "";
}

// ---- UTF-8, which TOML requires of every text

size_t Utf8Length(std::string_view s, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    if (c < 0x80) return 1;
    // Lead bytes C0, C1 and F5 to FF are refused, so overlong 2-byte forms never pass. E2 starts a
    // 3-byte sequence. A sequence cut short by the end of the text gives 0.
    size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    if (c == 0xE0 && b(i + 1) < 0xA0) return 0;  // overlong
    if (c == 0xED && b(i + 1) > 0x9F) return 0;  // surrogate
    if (c == 0xF0 && b(i + 1) < 0x90) return 0;  // overlong
    if (c == 0xF4 && b(i + 1) > 0x8F) return 0;  // above U+10FFFF
    return n;
}

// The text with every byte that is no UTF-8 replaced by U+FFFD; `changed` tells.
bool IsUtf8(std::string_view s) {
    // Returns true only when every sequence is well formed; an empty text is true.
    for (size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        size_t n = Utf8Length(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Each bad byte is replaced by its own U+FFFD and scanning resumes at the next byte. A 3-byte
// sequence cut after two bytes therefore gives two replacement characters.
std::string ValidUtf8(std::string_view s, bool& changed) {
    changed = false;
    std::string out;
    for (size_t i = 0; i < s.size();) {
        size_t n = Utf8Length(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            changed = true;
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

// ---- Values of the known keys, checked the same way when read and when written

struct Canon {
    // An empty value means IcyTerm's default, which is neither stored nor written.
    std::string value;  // the extras' text; empty = IcyTerm's default
    std::string why;    // when the value cannot be used
};

// The text is only wrapped in quotes, not escaped; it is used for notes, not for TOML.
std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The value of a known key that keeps to the extras, as its extras text, from
// a node of the file or of an extras text made into one.
Canon CanonOf(const KeyDef& key, const Value& n) {
    // Returns the normalised extras text, or why the value is refused. The reader and the writer
    // both call it, so whatever one keeps the other accepts.
    Canon c;
    auto wrongType = [&](const char* wanted) {
        c.why = std::string("is not ") + wanted;
        return c;
    };
    switch (key.kind) {
    case Kind::Text:
        if (!n.Is(Type::String)) return wrongType("a text");
        c.value = n.text;
        return c;
    case Kind::Bool:
        if (!n.Is(Type::Bool)) return wrongType("true or false");
        c.value = n.boolean ? "true" : "false";
        // A flag equal to the key's fallback is a default and leaves value empty.
        if (c.value == key.fallback) c.value.clear();
        return c;
    case Kind::Enum: {
        if (!n.Is(Type::String)) return wrongType("a text");
        const std::string& v = n.text;
        std::optional<std::string> spelled;
        // Each enum key has its own table of IcyTerm's spellings; screen_mode is parsed rather
        // than looked up.
        if (key.name == "terminal_type") {
            if (auto t = OneOf(v, kTerminals)) spelled = std::string(*t);
        } else if (key.name == "ssh_authentication") {
            if (auto t = OneOf(v, kSshAuth)) spelled = std::string(*t);
        } else if (key.name == "ansi_music") {
            if (auto t = OneOf(v, kMusic)) spelled = std::string(*t);
        } else if (key.name == "screen_mode") {
            spelled = ScreenMode(v);
        }
        if (!spelled) {
            c.why = Quoted(v) + " is not one of IcyTerm's values";
            return c;
        }
        // "ansi" for terminal_type is spelled "Ansi", equals the fallback and is dropped as a
        // default.
        if (*spelled != key.fallback) c.value = *spelled;
        return c;
    }
    case Kind::Baud: {
        // An integer (0 is off), "Off" in any case, "9600" or "Rate(9600)".
        std::optional<uint64_t> rate;
        if (n.Is(Type::Integer)) {
            int64_t v = n.integer;
            // Integers from 0 to 0xFFFFFFFF are accepted; anything else is refused below.
            if (v >= 0 && v <= 0xFFFFFFFF) rate = static_cast<uint64_t>(v);
        } else if (n.Is(Type::String)) {
            std::string_view v = n.text;
            if (EqualsNoCase(v, "Off"))
                rate = 0;
            else if (StartsWithNoCase(v, "Rate(") && v.back() == ')')
                rate = Decimal(v.substr(5, v.size() - 6), 0xFFFFFFFF);
            else
                rate = Decimal(v, 0xFFFFFFFF);
        }
        if (!rate) {
            c.why = "is not Off or a rate";
            return c;
        }
        // 0 (off) leaves value empty. Any other rate is stored as bare digits, so "Rate(9600)" is
        // kept as "9600".
        if (*rate) c.value = std::to_string(*rate);
        return c;
    }
    case Kind::Date: {
        std::string text;
        if (n.Is(Type::String) || n.Is(Type::OffsetDateTime))
            text = n.text;
        else
            return wrongType("a date and time");
        auto m = ParseMoment(text);
        if (!m) {
            c.why = Quoted(text) + " is not an RFC 3339 date and time IcyTerm reads";
            return c;
        }
        // Every accepted time is stored in UTC with a Z, whatever offset the file used.
        c.value = MomentText(*m);
        return c;
    }
    case Kind::Count: {
        // Counts of 0 are the default and leave value empty.
        if (!n.Is(Type::Integer) || n.integer < 0) return wrongType("a count (a whole number, 0 or more)");
        if (n.integer > 0) c.value = std::to_string(n.integer);
        return c;
    }
    case Kind::Duration: {
        // chrono's TimeDelta: [seconds, nanoseconds], at most i64::MAX milliseconds.
        constexpr int64_t kMaxSeconds = std::numeric_limits<int64_t>::max() / 1000;
        if (!n.Is(Type::Array) || n.items.size() != 2 || !n.items[0].Is(Type::Integer) || !n.items[1].Is(Type::Integer))
            return wrongType("[seconds, nanoseconds]");
        int64_t s = n.items[0].integer, ns = n.items[1].integer;
        // Nanoseconds must lie in 0 to 999999999; seconds may be negative.
        if (ns < 0 || ns > 999999999 || s > kMaxSeconds || s < -kMaxSeconds) {
            c.why = "is out of the range of a duration";
            return c;
        }
        // [0, 0] is the default and leaves value empty. Any other duration is stored as "[s, ns]",
        // which Writer::Duration and ValueOfText split again at ", ".
        if (s || ns) c.value = "[" + std::to_string(s) + ", " + std::to_string(ns) + "]";
        return c;
    }
    case Kind::Palette: {
        if (!n.Is(Type::Array)) return wrongType("a list of [r, g, b]");
        std::string out = "[";
        for (const Value& rgb : n.items) {
            if (!rgb.Is(Type::Array) || rgb.items.size() != 3) return wrongType("a list of [r, g, b]");
            // A size above 1 means an item is already written, so a comma goes first. Two colours
            // give "[[1, 2, 3], [4, 5, 6]]". An empty palette gives "[]" and, unlike other kinds,
            // is not cleared.
            out += out.size() > 1 ? ", [" : "[";
            for (size_t k = 0; k < 3; ++k) {
                const Value& v = rgb.items[k];
                if (!v.Is(Type::Integer) || v.integer < 0 || v.integer > 255)
                    return wrongType("a list of [r, g, b] of 0-255");
                out += (k ? ", " : "") + std::to_string(v.integer);
            }
            out += "]";
        }
        c.value = out + "]";
        return c;
    }
    // Name, Address, Protocol, User, Password and Comment never reach here with a value; an empty
    // Canon results.
    default: return c;
    }
}

// An extras text made back into a value of the kind its key holds.
std::optional<Value> ValueOfText(const KeyDef* key, const std::string& text) {
    Value v;
    // A null key is treated as Palette, which has no case of its own, so the text is parsed as
    // TOML by the default branch.
    Kind kind = key ? key->kind : Kind::Palette;
    switch (kind) {
    case Kind::Text:
    case Kind::Enum:
    case Kind::Date:
        v.type = Type::String;
        v.text = text;
        return v;
    case Kind::Bool:
        // Only the exact lowercase words are flags; anything else cannot be made a value.
        if (text != "true" && text != "false") return std::nullopt;
        v.type = Type::Bool;
        v.boolean = text == "true";
        return v;
    case Kind::Baud:
    case Kind::Count:
        // Digits up to the int64 maximum become an integer. Anything else stays a string, so that
        // CanonOf can still accept "Off" or "Rate(...)" for a baud rate.
        if (auto n = Decimal(text, static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))) {
            v.type = Type::Integer;
            v.integer = static_cast<int64_t>(*n);
        } else {
            v.type = Type::String;
            v.text = text;
        }
        return v;
    case Kind::Duration: {
        // "[seconds, nanoseconds]" as the reader keeps it, without a parse.
        size_t comma = text.find(", ");
        auto number = [](std::string_view t, Value& n) {
            bool negative = !t.empty() && t[0] == '-';
            auto d = Decimal(t.substr(negative ? 1 : 0), static_cast<uint64_t>(std::numeric_limits<int64_t>::max()));
            if (!d) return false;
            n.type = Type::Integer;
            n.integer = negative ? -static_cast<int64_t>(*d) : static_cast<int64_t>(*d);
            return true;
        };
        // The text must look like "[a, b]" with a ", " inside. When either number fails, control
        // falls through to the TOML parse.
        if (text.size() > 4 && text.front() == '[' && text.back() == ']' && comma != std::string::npos) {
            v.type = Type::Array;
            v.items.resize(2);
            if (number(std::string_view(text).substr(1, comma - 1), v.items[0]) &&
                number(std::string_view(text).substr(comma + 2, text.size() - comma - 3), v.items[1]))
                return v;
        }
        [[fallthrough]];
    }
    default: {
        // Arrays and the values of keys unknown today: TOML text.
        tomlread::Document d = tomlread::Parse("v = " + text);
        if (!d.ok || d.root.keys.size() != 1) return std::nullopt;
        return std::move(d.root.members[0]);
    }
    }
}

// ---- Reading

std::string LineOf(const Value& n) { return "line " + std::to_string(n.line); }

// The per-file reading state. result is where entries and notes go, entryNotes counts every NoteAt
// call, and ws says how WebSocket(true) reads.
struct Reader {
    ListReadResult& result;
    size_t entryNotes = 0;
    // What WebSocket(true) means: 0.7.4 took it for secure, 0.7.5-0.7.13 for plain.
    enum class Ws { Unknown, TrueIsSecure, TrueIsPlain } ws = Ws::Unknown;
    bool wsNoted = false;

    void NoteAt(size_t entry, const Value& n, std::string text) {
        // The counter grows even past the cap, so that ParseIcyTerm can report how many notes were
        // left out.
        if (++entryNotes <= kMaxEntryNotes) Note(result.notes, entry, LineNote(n.line, text));
    }

    // Takes the texts out of `t`: the document is dropped once read.
    void Entry(Value& t, size_t index);
    void Address(WideEntry& e, std::string_view address, const Value& n, size_t index);
};

// The connection of a protocol spelling of any generation; nullopt when unknown.
std::optional<std::string> ConnectionOf(std::string_view v, Reader& r, const Value& n, size_t index) {
    // Current spellings come first and ignore case. Only then are the 0.7 spellings
    // WebSocket(true) and WebSocket(false) tried.
    if (const Protocol* p = ProtocolNamed(v)) return std::string(p->connection);
    bool flag = EqualsNoCase(v, "WebSocket(true)");
    if (!flag && !EqualsNoCase(v, "WebSocket(false)")) return std::nullopt;
    bool secure;
    if (r.ws == Reader::Ws::TrueIsSecure) {
        secure = flag;
    } else {
        // Unless the file is known to be 0.7.4's, WebSocket(true) is read as plain and
        // WebSocket(false) as secure. When the file's generation is unknown, this is noted once
        // per file.
        secure = !flag;
        if (r.ws == Reader::Ws::Unknown && !r.wsNoted) {
            r.wsNoted = true;
            r.NoteAt(index, n,
                     "WebSocket(true) meant a secure connection in IcyTerm 0.7.4 and a plain one in 0.7.5-0.7.13; "
                     "nothing in this file tells which wrote it, so it is read as 0.7.5-0.7.13 meant it");
        }
    }
    return std::string(secure ? "securewebsocket" : "websocket");
}

// The URL schemes IcyTerm knows: "scheme://" and the connection it makes, or
// an empty scheme.
std::pair<std::string_view, std::string_view> SchemeOf(std::string_view a) {
    static constexpr std::pair<std::string_view, std::string_view> kSchemes[] = {
        {"telnet", "telnet"},       {"ssh", "ssh"},     {"raw", "raw"},       {"ws", "websocket"},
        {"wss", "securewebsocket"}, {"modem", "modem"}, {"rlogin", "rlogin"}, {"rlogin-swapped", "rloginreversed"}};
    // The scheme is matched without regard to case. The returned scheme keeps the file's spelling
    // and includes "://", so its size is what the rest of the address starts after.
    size_t sep = a.find("://");
    if (sep != std::string_view::npos)
        for (const auto& [name, connection] : kSchemes)
            if (EqualsNoCase(a.substr(0, sep), name)) return {a.substr(0, sep + 3), connection};
    return {};
}

void Reader::Address(WideEntry& e, std::string_view a, const Value& n, size_t index) {
    // Modem and serial addresses are numbers or devices and are kept verbatim, even when they hold
    // ':' or '@'.
    if (WholeAddress(e.connection)) {
        e.address.assign(a);
        return;
    }
    // A URL: its scheme says the protocol.
    auto [scheme, schemeConnection] = SchemeOf(a);
    if (!scheme.empty()) e.connection = schemeConnection;
    std::string_view rest = scheme.empty() ? a : a.substr(scheme.size());
    if (e.connection == "modem") {
        e.address.assign(rest);
        return;
    }
    // user[:password]@ up to the last '@'.
    size_t at = rest.rfind('@');
    // In a URL, an '@' after the first '/', '?' or '#' belongs to the path and is not a login.
    if (scheme.size() && at != std::string_view::npos) {
        size_t end = rest.find_first_of("/?#");
        if (end != std::string_view::npos && end < at) at = std::string_view::npos;
    }
    if (at != std::string_view::npos) {
        std::string_view login = rest.substr(0, at);
        size_t colon = login.find(':');
        e.user.assign(login.substr(0, colon));
        // Without a ':' the login is only a user name, and the password is set to empty.
        e.password = colon == std::string_view::npos ? std::string() : std::string(login.substr(colon + 1));
        rest = rest.substr(at + 1);
    }
    // A URL with a path, query or fragment is kept whole with its scheme, since host and port
    // cannot be split out of it.
    if (!scheme.empty() && rest.find_first_of("/?#") != std::string_view::npos) {
        // A path is part of what a websocket connects to: the URL stays whole.
        e.address = std::string(scheme) + std::string(rest);
        return;
    }
    // The port follows the last ':' and may be 0 to 65535: "host:2323" gives host and 2323.
    // "host:" or "host:abc" keeps the whole text as the address and adds a note.
    size_t colon = rest.rfind(':');
    if (colon != std::string_view::npos) {
        if (auto port = Decimal(rest.substr(colon + 1), 65535)) {
            e.address.assign(rest.substr(0, colon));
            e.port = static_cast<uint32_t>(*port);
            // The port is still taken when no host stands before it; only a note records the
            // missing host.
            if (e.address.empty()) NoteAt(index, n, "the address has a port but no host");
            return;
        }
        NoteAt(index, n,
               "the address " + Quoted(rest) +
                   " ends in no port number after its last ':'; IcyTerm cannot connect to it (kept as it is)");
    }
    e.address.assign(rest);
}

void Reader::Entry(Value& t, size_t index) {
    // ParseIcyTerm sizes result.entries before the first call, so index is always valid. Every
    // entry starts as telnet.
    WideEntry& e = result.entries[index];
    e.connection = "telnet";
    // The generation-free keys first: the protocol decides how the address reads.
    const Value* protocol = t.Find("protocol");
    if (!protocol) protocol = t.Find("connection_type");
    if (protocol) {
        std::optional<std::string> c;
        // Anything other than a known text leaves telnet in place and adds a note.
        if (protocol->Is(Type::String)) c = ConnectionOf(protocol->text, *this, *protocol, index);
        if (c) {
            e.connection = *c;
        } else {
            NoteAt(index, *protocol,
                   "protocol " + (protocol->Is(Type::String) ? Quoted(protocol->text) : ValueText(*protocol)) +
                       " is not IcyTerm's; read as Telnet (IcyTerm 0.8 refuses the whole file for it)");
        }
    }
    // The address before the login keys, which a login in it overrides.
    if (const Value* a = t.Find("address")) {
        if (a->Is(Type::String))
            Address(e, a->text, *a, index);
        else
            NoteAt(index, *a, "address is not a text; ignored (IcyTerm 0.8 refuses the file for it)");
    }
    // Both notes go to the entry, even though the entry is still read.
    if (!t.Find("system_name")) Note(result.notes, index, "no system_name (IcyTerm 0.8 refuses the whole file for it)");
    if (!t.Find("address")) Note(result.notes, index, "no address (IcyTerm 0.8 refuses the whole file for it)");

    // Known keys in IcyTerm's order, then the others in the order of the file.
    std::array<std::pair<std::string, std::string>, kKeyCount> known;  // no heap until filled
    std::vector<std::pair<std::string, std::string>> others;
    for (size_t m = 0; m < t.keys.size(); ++m) {
        const std::string& name = t.keys[m];
        Value& v = t.members[m];
        size_t rank = 0;
        const KeyDef* key = FindKey(name, &rank);
        // A file key named last_call_time would collide with the extra that holds last_call's time
        // of day, so it is dropped.
        if (name == kTimeExtra.substr(kPrefix.size())) {
            NoteAt(index, v, "the key last_call_time is not IcyTerm's; not kept");
            continue;
        }
        // connection_type was read with the protocol above. A screen_mode table of the first
        // format cannot be turned into 0.8's text and is dropped.
        if (name == "connection_type" || (name == "screen_mode" && v.Is(Type::Table))) {
            if (name == "screen_mode")
                NoteAt(index, v, "the screen_mode table of IcyTerm's first format is not kept (0.8 reads a text)");
            continue;
        }
        if (!key) {
            std::string text = ValueText(v);
            // Keys unknown today are kept as their one-line TOML text under the prefix, in file
            // order, for WriteIcyTerm to write back.
            others.emplace_back(std::string(kPrefix) + name, std::move(text));
            continue;
        }
        // textOf returns a pointer into the document's value, so its text can be moved out without
        // a copy. Non-text values give null and a note.
        auto textOf = [&](const char* what) -> std::string* {
            if (v.Is(Type::String)) return &v.text;
            NoteAt(index, v, std::string(name) + " is not " + what + "; ignored (IcyTerm 0.8 refuses the file for it)");
            return nullptr;
        };
        switch (key->kind) {
        case Kind::Name:
            if (auto s = textOf("a text")) e.name = std::move(*s);
            break;
        case Kind::Address:
        // Address and protocol were handled before this loop.
        case Kind::Protocol: break;
        case Kind::User:
            // A login in the address wins over these keys.
            if (auto s = textOf("a text"); s && e.user.empty()) e.user = std::move(*s);
            break;
        case Kind::Password:
            if (auto s = textOf("a text"); s && e.password.empty()) e.password = std::move(*s);
            break;
        case Kind::Comment:
            if (auto s = textOf("a text")) e.comment = std::move(*s);
            break;
        default: {
            Canon c;
            // Any text is valid for a Text key, so the check is skipped and the text is moved.
            if (key->kind == Kind::Text && v.Is(Type::String))
                c.value = std::move(v.text);  // any text will do: no check, no copy
            else
                c = CanonOf(*key, v);
            // The 0.7 type igs, in any case, overrides CanonOf's refusal and becomes AtariST.
            if (key->name == "terminal_type" && v.Is(Type::String) && EqualsNoCase(v.text, "igs")) {
                c.why.clear();
                c.value = "AtariST";
                NoteAt(index, v, "terminal igs of IcyTerm 0.7 read as AtariST, its nearest in 0.8");
            }
            // A refused value is dropped, so the entry keeps IcyTerm's default for that key.
            if (!c.why.empty()) {
                NoteAt(index, v,
                       std::string(name) + " " + c.why + "; read as " +
                           (key->fallback.empty() ? std::string("unset") : std::string(key->fallback)) +
                           " (IcyTerm 0.8 refuses the whole file for it)");
                break;
            }
            if (key->kind == Kind::Count && name == "number_of_calls") {
                // number_of_calls goes to totalCalls, not to the extras. It is capped at
                // 4294967295, and the note records the cap. CanonOf's value is digits or empty, so
                // the Decimal result is present.
                uint64_t calls = c.value.empty() ? 0 : *Decimal(c.value, std::numeric_limits<uint64_t>::max());
                e.totalCalls = static_cast<uint32_t>(std::min<uint64_t>(calls, 0xFFFFFFFF));
                if (calls > 0xFFFFFFFF) NoteAt(index, v, "number_of_calls " + c.value + " read as 4294967295");
                break;
            }
            if (name == "last_call") {
                if (c.value.empty()) break;
                // c.value has MomentText's form, so its first 10 characters are the date.
                // substr(11, size - 12) is the clock without its Z, for example "10:00:00.5". A
                // midnight clock is not kept.
                e.lastCall = c.value.substr(0, 10);
                std::string clock = c.value.substr(11, c.value.size() - 12);
                if (clock != "00:00:00") known[rank] = {std::string(kTimeExtra), clock};
                break;
            }
            // An empty value is the default, Ansi.
            if (name == "terminal_type") e.terminalCode = TerminalCodeOf(c.value.empty() ? "Ansi" : c.value);
            if (name == "baud_emulation" && !c.value.empty()) {
                // The rate is capped at 2^30 so it fits an int32. A negative BaudCodeOf result
                // means no DOS rate matches, and baudCode is left as it was.
                int code = BaudCodeOf(static_cast<int32_t>(std::min<uint64_t>(*Decimal(c.value, 0xFFFFFFFF), 1 << 30)));
                if (code >= 0) e.baudCode = static_cast<uint8_t>(code);
            }
            // A terminal type the DOS code says by itself is not kept twice.
            if (name == "terminal_type" && (c.value == "Avatar" || c.value == "Ascii")) break;
            if (!c.value.empty()) known[rank] = {std::string(kPrefix) + std::string(name), std::move(c.value)};
        }
        }
    }
    // Exact reservation: one slot for each filled known rank plus each unknown key.
    size_t count = others.size();
    for (const auto& kv : known) count += !kv.first.empty();
    e.extras.reserve(count);
    // Known keys are added first in rank order, then the unknown ones in file order.
    for (auto& kv : known)
        if (!kv.first.empty()) e.extras.push_back(std::move(kv));
    for (auto& o : others) e.extras.push_back(std::move(o));
}

// Which WebSocket(true) the file means: 0.7.4's template has version "1.0"
// and 0.7.4 writes "Ssh"; 0.7.5-0.7.13 write "SSH".
Reader::Ws WebSocketMeaning(const Value& root, const Value* entries) {
    // A version of "1.0" settles it. Otherwise the first entry whose protocol is exactly "Ssh" or
    // "SSH" decides. With neither, the meaning stays unknown.
    if (const Value* v = root.Find("version"); v && v->Is(Type::String) && v->text == "1.0")
        return Reader::Ws::TrueIsSecure;
    if (!entries) return Reader::Ws::Unknown;
    for (const Value& t : entries->items) {
        const Value* p = t.Find("protocol");
        if (!p || !p->Is(Type::String)) continue;
        const std::string& s = p->text;
        if (s == "Ssh") return Reader::Ws::TrueIsSecure;
        if (s == "SSH") return Reader::Ws::TrueIsPlain;
    }
    return Reader::Ws::Unknown;
}

// "x.y.z" as 0.8 reads it, or nullopt.
std::optional<std::array<uint64_t, 3>> Semver(std::string_view v) {
    // A pre-release or build part after '-' or '+' is ignored, so "1.1.0-rc1" gives {1, 1, 0}.
    // Leading zeros are refused: "1.01.0" gives nullopt.
    std::array<uint64_t, 3> parts{};
    size_t dash = v.find_first_of("-+");
    std::string_view core = v.substr(0, dash);
    for (size_t i = 0; i < 3; ++i) {
        size_t dot = core.find('.');
        if ((i < 2) != (dot != std::string_view::npos)) return std::nullopt;
        std::string_view part = core.substr(0, dot);
        if (part.size() > 1 && part[0] == '0') return std::nullopt;
        auto n = Decimal(part, std::numeric_limits<uint64_t>::max());
        if (!n) return std::nullopt;
        parts[i] = *n;
        core = dot == std::string_view::npos ? std::string_view() : core.substr(dot + 1);
    }
    return parts;
}

// ---- Writing

struct Writer {
    // out collects the whole file. index is the entry whose notes are being recorded.
    std::string out;
    std::vector<ListNote> notes;
    size_t index = 0;

    void Text(std::string_view key, std::string_view value, bool secret = false) {
        out += key;
        out += " = ";
        // Text that is not UTF-8 has each bad byte replaced. For a secret such as the password,
        // the note names only the key.
        if (IsUtf8(value)) {
            AppendString(out, value);
        } else {
            bool changed = false;
            std::string v = ValidUtf8(value, changed);
            Note(notes, index,
                 std::string(key) + (secret ? "" : " " + Quoted(v)) +
                     ": bytes that are no UTF-8 replaced by U+FFFD (TOML holds only UTF-8)");
            AppendString(out, v);
        }
        out += '\n';
    }
    // Raw writes a value that is already TOML text, such as a number, a flag or a key's kept text.
    void Raw(std::string_view key, std::string_view text) {
        out += key;
        out += " = ";
        out += text;
        out += '\n';
    }
    // "[seconds, nanoseconds]" as the reader keeps it, one item a line.
    void Duration(std::string_view key, std::string_view canon) {
        // canon has CanonOf's form "[s, ns]": "[90, 0]" is written with 90 and 0 each on its own
        // line and each followed by a comma.
        size_t comma = canon.find(", ");
        out += key;
        out += " = [\n    ";
        out += canon.substr(1, comma - 1);
        out += ",\n    ";
        out += canon.substr(comma + 2, canon.size() - comma - 3);
        out += ",\n]\n";
    }
    // Arrays of two or more items: one item a line, with a trailing comma.
    void Array(std::string_view key, const Value& a) {
        // Empty and one-item arrays are written inline.
        if (a.items.size() < 2) {
            Raw(key, ValueText(a));
            return;
        }
        out += key;
        out += " = [\n";
        for (const Value& item : a.items) {
            out += "    ";
            out += ValueText(item);
            out += ",\n";
        }
        out += "]\n";
    }
};

// The protocol written for a connection, and a note when it is not the same.
const Protocol& ProtocolFor(const std::string& connection, std::string& note) {
    // An exact connection match comes first. Then the nearest IcyTerm protocol is used. socket,
    // rloginswapped, ws and wss are the same connection under other names, so they get no note.
    // telnets, sshna and norts lose something, so they are noted. Any other connection becomes
    // Telnet with a note.
    if (const Protocol* p = ProtocolOfConnection(connection)) return *p;
    static constexpr std::pair<std::string_view, std::string_view> kNearest[] = {
        {"socket", "Raw"},     {"rloginswapped", "RloginSwapped"},
        {"ws", "Websocket"},   {"wss", "SecureWebsocket"},
        {"telnets", "Telnet"}, {"sshna", "SSH"},
        {"norts", "Serial"}};
    for (const auto& [from, to] : kNearest)
        if (connection == from) {
            if (from != "socket" && from != "rloginswapped" && from != "ws" && from != "wss")
                note = "connection " + Quoted(connection) + " written as IcyTerm's " + std::string(to);
            // Every target in kNearest is in kProtocols, so ProtocolNamed does not return null
            // here.
            return *ProtocolNamed(to);
        }
    note = "connection " + Quoted(connection) + " has no IcyTerm protocol; written as Telnet";
    return kProtocols[0];
}

std::string TerminalFor(const WideEntry& e, std::string& note) {
    // The kept terminal_type is written only when it is spelled exactly as IcyTerm does and still
    // maps to the entry's DOS code. A kept "Utf8Ansi" with code 4 is written as is. If the
    // terminal was changed to Avatar (5), 4 differs from 5, so "Avatar" is written and a note is
    // added.
    if (const std::string* t = ExtraOf(e, "icyterm.terminal_type")) {
        auto spelled = OneOf(*t, kTerminals);
        if (spelled && *spelled == *t && TerminalCodeOf(*spelled) == e.terminalCode) return std::string(*spelled);
        note = "the setting icyterm.terminal_type = " + Quoted(*t) +
               (spelled ? " does not match the terminal; " : " is no value IcyTerm loads; ");
    }
    char buf[8];
    std::string name = TerminalDisplayName(e.terminalCode, buf);
    // Only codes 5 and 10 have IcyTerm types of their own; every other code is written as Ansi.
    std::string written = e.terminalCode == kAvatar ? "Avatar" : e.terminalCode == kTty ? "Ascii" : "Ansi";
    if (!note.empty())
        note += "written as " + written + ", as the terminal " + name + " says";
    else if (written == "Ansi" && e.terminalCode != kAnsiBbs)
        note = "terminal " + name + " written as Ansi (read back as ANSI-BBS)";
    return written;
}

}  // namespace

ListReadResult ParseIcyTerm(std::string_view bytes) {
    ListReadResult result;
    // A file that is not TOML gives only an error and no entries.
    tomlread::Document doc = tomlread::Parse(bytes);
    if (!doc.ok) {
        result.error = std::move(doc.error);
        return result;
    }
    Value& root = doc.root;
    Reader r{result};
    const Value* version = root.Find("version");
    // Version problems only add notes; the entries are still read.
    if (!version) {
        Note(result.notes, ListNote::kFileNote,
             "no version: a phone book of IcyTerm's first format, which IcyTerm 0.8 and later do not load");
    } else if (!version->Is(Type::String)) {
        r.NoteAt(ListNote::kFileNote, *version, "version is not a text; IcyTerm 0.8 refuses the file for it");
    } else {
        const std::string& v = version->text;
        auto sv = Semver(v);
        if (!sv)
            r.NoteAt(ListNote::kFileNote, *version,
                     "version " + Quoted(v) + " is not x.y.z, which IcyTerm 0.8 and later need to load the file");
        else if ((*sv)[0] > 1 || ((*sv)[0] == 1 && ((*sv)[1] > 1 || ((*sv)[1] == 1 && (*sv)[2] > 0))))
            r.NoteAt(ListNote::kFileNote, *version,
                     "version " + v +
                         " is newer than 1.1.0: written by a newer IcyTerm, which may hold keys kept here as they are");
    }
    // Top-level keys other than version and addresses are dropped with a note.
    for (size_t k = 0; k < root.keys.size(); ++k)
        if (root.keys[k] != "version" && root.keys[k] != "addresses")
            r.NoteAt(ListNote::kFileNote, root.members[k],
                     "the top-level key " + Quoted(root.keys[k]) + " is not IcyTerm's; not kept");
    Value* list = root.FindMut("addresses");
    Value* entries = list && list->Is(Type::Array) ? list : nullptr;
    // An addresses key that is not an array fails the whole file.
    if (list && !entries) {
        result.error = LineOf(*list) + ": addresses is not a list of entries";
        return result;
    }
    if (!list) Note(result.notes, ListNote::kFileNote, "no addresses: a phone book without entries");
    // ws must be set before any entry is read, because ConnectionOf consults it.
    r.ws = WebSocketMeaning(root, entries);
    if (entries) {
        // All items are checked first, so that a single non-table fails the whole file with no
        // entries and no notes.
        for (const Value& item : entries->items)
            if (!item.Is(Type::Table)) {
                result.error = LineOf(item) + ": an item of addresses is not an entry (a table of keys)";
                result.notes.clear();
                return result;
            }
        // Entries are sized up front so that Reader::Entry can fill each one by index.
        result.entries.resize(entries->items.size());
        for (size_t i = 0; i < entries->items.size(); ++i) r.Entry(entries->items[i], i);
    }
    // Reports how many per-value notes the kMaxEntryNotes cap left out.
    if (r.entryNotes > kMaxEntryNotes)
        Note(result.notes, ListNote::kFileNote,
             std::to_string(r.entryNotes - kMaxEntryNotes) + " more notes about single values left out");
    result.ok = true;
    return result;
}

ListWriteResult WriteIcyTerm(const std::vector<WideEntry>& entries) {
    ListWriteResult result;
    Writer w;
    // Room for the whole book at once: the texts and some 150 bytes of keys an entry.
    size_t room = 64;
    for (const WideEntry& e : entries) {
        room += 150 + e.name.size() + e.address.size() + e.user.size() + e.password.size() + e.comment.size();
        for (const auto& kv : e.extras) room += kv.first.size() + kv.second.size();
    }
    w.out.reserve(room);
    w.out += "version = \"";
    w.out += kVersion;
    w.out += "\"\n";
    // An empty book still gets an addresses key; otherwise each entry is a [[addresses]] table.
    if (entries.empty()) w.out += "addresses = []\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        const WideEntry& e = entries[i];
        w.index = i;
        w.out += "\n[[addresses]]\n";
        std::string name = e.name;
        if (i == 0 && name.empty()) {
            // IcyTerm takes a first entry without a name for its quick-connect
            // slot and drops it on its next save.
            name = DialString(e).empty() ? "Entry 1" : DialString(e);
            Note(w.notes, i,
                 "an empty name written as " + Quoted(name) + " (IcyTerm drops a first entry without a name)");
        }
        w.Text("system_name", name);

        std::string protocolNote;
        const Protocol& protocol = ProtocolFor(e.connection, protocolNote);
        if (!protocolNote.empty()) Note(w.notes, i, protocolNote);
        std::string address = e.address;
        // Modem and serial addresses are written whole, and a port has nowhere to go.
        if (WholeAddress(protocol.connection)) {
            if (e.port)
                Note(w.notes, i,
                     "port " + std::to_string(e.port) + " has no place in a " + std::string(protocol.name) + " entry");
        } else if (!SchemeOf(address).first.empty()) {
            // A URL kept whole: its scheme, not the protocol key, tells IcyTerm the protocol.
            WideEntry probe;
            probe.connection = std::string(protocol.connection);
            ListReadResult scratch;
            Reader check{scratch};
            check.Address(probe, address, Value(), ListNote::kFileNote);
            if (probe.connection != protocol.connection)
                Note(w.notes, i, "the address is a URL whose scheme makes it " + probe.connection);
            else if (probe.address != address || probe.port || !probe.user.empty() || !probe.password.empty())
                Note(w.notes, i, "the address is a URL that IcyTerm splits into host, port and login");
            if (e.port) Note(w.notes, i, "port " + std::to_string(e.port) + " not written after a URL");
        } else {
            if (address.find('@') != std::string::npos)
                Note(w.notes, i, "the address holds '@': IcyTerm reads what stands before it as a user name");
            // Ports above 65535 cannot be written after the host.
            if (e.port > 65535) {
                Note(w.notes, i, "port " + std::to_string(e.port) + " is above 65535; not written");
            } else if (e.port) {
                address += ":" + std::to_string(e.port);
            } else if (size_t colon = address.rfind(':');
                       colon != std::string::npos && Decimal(std::string_view(address).substr(colon + 1), 65535)) {
                // IcyTerm would take the end of the host for a port.
                address += ":" + std::to_string(protocol.port);
                Note(w.notes, i, "the host holds ':'; its port " + std::to_string(protocol.port) + " written after it");
            }
        }
        w.Text("address", address);
        // Telnet is IcyTerm's default and is not written.
        if (protocol.name != "Telnet") w.Text("protocol", protocol.name);

        // The extras of known keys (the first of each), checked as the reader checks them.
        std::array<const std::string*, kKeyCount> slots{};
        bool unknownKeys = false;
        for (const auto& [key, value] : e.extras) {
            // The time of last_call is written with the date further below, not as a key of its
            // own.
            if (key.compare(0, kPrefix.size(), kPrefix) != 0 || key == kTimeExtra) continue;
            size_t rank = 0;
            if (FindKey(std::string_view(key).substr(kPrefix.size()), &rank)) {
                if (!slots[rank]) slots[rank] = &value;
            } else {
                unknownKeys = true;
            }
        }
        // Checks a kept text the way reading does, by turning it into a value with ValueOfText and
        // checking it with CanonOf. The canonical text is returned; nothing is returned when the
        // key is absent, the value is a default, or it is refused. Text keys only need to be
        // non-empty.
        auto extra = [&](size_t rank) -> std::optional<std::string> {
            const KeyDef* def = &KeyAt(rank);
            std::string_view key = def->name;
            const std::string* v = slots[rank];
            if (!v) return std::nullopt;
            if (def->kind == Kind::Text) {
                if (v->empty()) return std::nullopt;
                return *v;
            }
            std::string full = std::string(kPrefix) + std::string(key);
            std::optional<Value> node = ValueOfText(def, *v);
            Canon c;
            if (node) c = CanonOf(*def, *node);
            if (!node || !c.why.empty()) {
                Note(w.notes, i,
                     "the setting " + full + " = " + Quoted(*v) + " is no value IcyTerm loads; not written");
                return std::nullopt;
            }
            // A normalised value is noted: screen_mode "vga(80,50)" is written as "Vga(80, 50)".
            if (c.value != *v) Note(w.notes, i, "the setting " + full + " written as " + Quoted(c.value));
            if (c.value.empty()) return std::nullopt;
            return c.value;
        };
        auto text = [&](size_t rank) {
            if (auto v = extra(rank)) w.Text(KeyAt(rank).name, *v);
        };
        // The calls below follow kKeys's order, with the entry's own fields written in their
        // places.
        text(Rank("modem_id"));
        if (auto v = extra(Rank("is_favored"))) w.Raw("is_favored", *v);
        if (!e.user.empty()) w.Text("user_name", e.user);
        if (!e.password.empty()) w.Text("password", e.password, true);
        text(Rank("auto_login"));
        if (!e.comment.empty()) w.Text("comment", e.comment);
        text(Rank("proxy_command"));
        text(Rank("ssh_private_key"));
        if (auto v = extra(Rank("ssh_authentication"))) w.Text("ssh_authentication", *v);
        std::string terminalNote;
        std::string terminal = TerminalFor(e, terminalNote);
        if (!terminalNote.empty()) Note(w.notes, i, terminalNote);
        // Ansi is the default and is not written.
        if (terminal != "Ansi") w.Text("terminal_type", terminal);
        if (auto v = extra(Rank("screen_mode"))) w.Text("screen_mode", *v);
        if (auto v = extra(Rank("ansi_music"))) w.Text("ansi_music", *v);
        {
            // The rate IcyTerm emulates: its own when the DOS code still says
            // it, else the DOS rate, where 9600 (every new entry's) is off.
            std::optional<std::string> kept = extra(Rank("baud_emulation"));
            int32_t rate = BaudRateOf(e.baudCode);
            std::string baud;
            if (kept) {
                // kept is extra()'s canonical text, which holds only digits, so the Decimal result
                // is present.
                int code = BaudCodeOf(static_cast<int32_t>(std::min<uint64_t>(*Decimal(*kept, 0xFFFFFFFF), 1 << 30)));
                if (code == e.baudCode || (code < 0 && e.baudCode == WideEntry().baudCode)) baud = *kept;
            }
            if (baud.empty() && e.baudCode != WideEntry().baudCode) {
                if (rate)
                    baud = std::to_string(rate);
                else
                    Note(w.notes, i, "baud rate #" + std::to_string(e.baudCode) + " is none; written as off");
            }
            if (!baud.empty()) w.Raw("baud_emulation", baud);
        }
        if (auto v = extra(Rank("ice_mode"))) w.Raw("ice_mode", *v);
        text(Rank("font_name"));
        if (auto v = extra(Rank("custom_palette"))) {
            // The palette's canonical text is parsed again so that each [r, g, b] goes on a line
            // of its own.
            w.Array("custom_palette", *ValueOfText(nullptr, *v));
        }
        if (auto v = extra(Rank("created"))) w.Text("created", *v);
        if (auto v = extra(Rank("updated"))) w.Text("updated", *v);
        // The date gets the kept clock only if ParseMoment and MomentText reproduce date, clock
        // and Z exactly. "9:05:00" or "25:00:00" fall back to midnight with a note.
        if (!e.lastCall.empty()) {
            Date d;
            if (ParseIsoDate(e.lastCall, d)) {
                std::string clock = "00:00:00";
                if (const std::string* t = ExtraOf(e, kTimeExtra)) {
                    std::string full = e.lastCall + "T" + *t + "Z";
                    std::optional<Moment> m = ParseMoment(full);
                    if (m && *t != "00:00:00" && MomentText(*m) == full)
                        clock = *t;
                    else
                        Note(w.notes, i,
                             "the time of the last call " + Quoted(*t) + " is no time; written as 00:00:00");
                }
                w.Text("last_call", e.lastCall + "T" + clock + "Z");
            } else {
                Note(w.notes, i, "last call " + Quoted(e.lastCall) + " is no date; not written");
            }
        } else if (ExtraOf(e, kTimeExtra)) {
            Note(w.notes, i, "a time of the last call without its date; not written");
        }
        // A count of 0 is IcyTerm's default and is not written.
        if (e.totalCalls) w.Raw("number_of_calls", std::to_string(e.totalCalls));
        if (auto v = extra(Rank("uploaded_bytes"))) w.Raw("uploaded_bytes", *v);
        if (auto v = extra(Rank("downloaded_bytes"))) w.Raw("downloaded_bytes", *v);
        if (auto v = extra(Rank("overall_duration"))) w.Duration("overall_duration", *v);
        if (auto v = extra(Rank("last_call_duration"))) w.Duration("last_call_duration", *v);
        if (auto v = extra(Rank("mouse_reporting_enabled"))) w.Raw("mouse_reporting_enabled", *v);
        if (auto v = extra(Rank("lf_expand_off"))) w.Raw("lf_expand_off", *v);

        // Keys unknown today, as they were.
        for (size_t k = 0; unknownKeys && k < e.extras.size(); ++k) {
            const auto& [key, value] = e.extras[k];
            if (key.compare(0, kPrefix.size(), kPrefix) != 0 || key == kTimeExtra) continue;
            std::string_view name = std::string_view(key).substr(kPrefix.size());
            if (FindKey(name) || name == "connection_type") continue;
            // A key given twice would make the book no TOML: the first one counts.
            bool twice = false;
            // The first occurrence of a key is written; any later one is skipped with a note.
            for (size_t j = 0; j < k && !twice; ++j) twice = e.extras[j].first == key;
            if (twice) {
                Note(w.notes, i, "the setting " + key + " is given twice; the first is written");
                continue;
            }
            bool changed = false;
            // A key that is not UTF-8 cannot be written. Its note shows the key with replacement
            // characters.
            std::string valid = ValidUtf8(name, changed);
            std::optional<Value> node = changed ? std::nullopt : ValueOfText(nullptr, value);
            if (!node || name.empty()) {
                Note(w.notes, i, "the setting " + Quoted(valid) + " holds no TOML value; not written");
                continue;
            }
            // The value is written as ValueText renders it, and a difference is noted: "[1,2]" is
            // written as "[1, 2]".
            std::string again = ValueText(*node);
            if (again != value) Note(w.notes, i, "the setting " + Quoted(valid) + " written as " + again);
            // Names that are not bare keys are quoted.
            w.Raw(KeyText(name), again);
        }

        // Baud rate and terminal have their keys; the other codes have none.
        WideEntry codes;
        codes.protocolCode = e.protocolCode;
        codes.prefixCode = e.prefixCode;
        codes.options = e.options;
        std::string lost = DosSettingsWithoutPlace(codes, true);
        auto lose = [&lost](const std::string& what) { lost += (lost.empty() ? "" : ", ") + what; };
        // Data bits code 4, stop bits code 0 and parity code 0 are not reported; any other code is
        // listed as lost.
        if (e.dataBitsCode != 4) lose(std::string("data bits ") + DataBitsDigit(e.dataBitsCode));
        if (e.stopBitsCode != 0) lose(std::string("stop bits ") + StopBitsText(e.stopBitsCode));
        if (e.parityCode != 0) lose(std::string("parity ") + ParityLetter(e.parityCode));
        if (!e.script.empty())
            lose("script " + Quoted(e.script) + " (IcyTerm's auto-login sends keys; it runs no DOS script)");
        if (!lost.empty()) Note(w.notes, i, "no place in IcyTerm for: " + lost);
        // Extras that ForeignExtras reports for this prefix are also listed as having no place in
        // IcyTerm.
        std::string foreign = ForeignExtras(e, kPrefix);
        if (!foreign.empty()) Note(w.notes, i, "no place in IcyTerm for the settings " + foreign);
    }
    // Writing never fails as a whole; every loss is reported in the notes.
    result.ok = true;
    result.bytes = std::move(w.out);
    result.notes = std::move(w.notes);
    return result;
}

bool LooksLikeIcyTerm(std::string_view bytes) {
    // The BOM is skipped, and only the first 64 KB are scanned.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    LineReader lines(bytes.substr(0, 64 * 1024), 64 * 1024 + 1);
    Line line;
    bool topLevel = true;
    while (lines.Next(line)) {
        std::string_view t = Trim(line.text);
        if (t.empty() || t[0] == '#') continue;
        std::string compact;
        for (char c : t)
            if (c != ' ' && c != '\t') compact += c;
        // Either an [[addresses]] header or a top-level "addresses = [" marks the file. Blanks are
        // removed first, so "[[ addresses ]]" counts too.
        if (compact == "[[addresses]]") return true;
        // Once a table header appears, later "addresses = [" lines belong to that table, not to
        // the top level.
        if (compact.rfind("[", 0) == 0) {
            topLevel = false;
            continue;
        }
        if (topLevel && compact.rfind("addresses=[", 0) == 0) return true;
    }
    return false;
}
