// SyncTERM's syncterm.lst: one INI section per entry, read by the rules of
// SyncTERM's INI library and written the way SyncTERM writes it.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "formats/lists/listutil.h"
#include "formats/lists/lists.h"

namespace {

using namespace lists;

// SyncTERM's INI library reads lines into a 2048-byte buffer and values into
// 1024 bytes; section names are kept in 30 bytes.
constexpr size_t kLineBuffer = 2048;
constexpr size_t kValueMax = 1023;
constexpr size_t kNameMax = 30;
constexpr size_t kAddressMax = 64;
constexpr size_t kUserMax = 30;
constexpr size_t kPasswordMax = 128;
constexpr size_t kMaxEntries = 100000;
// Past this many, notes about single lines are only counted: a damaged file of
// millions of lines must not make millions of notes.
constexpr size_t kMaxLineNotes = 1000;

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kEncrypted = "; Encrypted INI File";
constexpr std::string_view kReservedName = "syncterm-system-cache";
// The time of day of LastConnected, which WideEntry::lastCall (a date) has no
// room for; kept so that a list read and written again keeps it.
constexpr std::string_view kTimeExtra = "syncterm.LastConnectedTime";
constexpr std::string_view kPrefix = "syncterm.";

// ConnectionType names in SyncTERM's order (the index is also a valid value).
constexpr std::array<const char*, 14> kConnections = {"Unknown", "RLogin",    "RLoginReversed", "Telnet", "Raw",
                                                      "SSH",     "SSHNA",     "Modem",          "Serial", "NoRTS",
                                                      "Shell",   "MBBSGhost", "TelnetS",        "MQTT"};
constexpr int kSsh = 5;

constexpr std::array<const char*, 3> kParities = {"None", "Even", "Odd"};

// Keys that have a WideEntry field; every other key goes to the extras.
enum Slot : int {
    kAddress,
    kConnectionType,
    kPort,
    kLastConnected,
    kTotalCalls,
    kUserName,
    kPassword,
    kComment,
    kDataBits,
    kStopBits,
    kParity,
    kBeDumb,
    kSlotCount,
    kExtra = kSlotCount,
};

struct KeyInfo {
    Slot slot;
    const char* spelling;  // as SyncTERM writes it
    int bit;               // in Reader::seen
};

// Looked up by a string_view, without a std::string made for each key line.
struct ViewHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using KeyTable = std::unordered_map<std::string, KeyInfo, ViewHash, std::equal_to<>>;

// Every key SyncTERM 1.9 and its successor read, by lower-case name.
const KeyTable& Keys() {
    static const KeyTable keys = [] {
        KeyTable m;
        int bit = 0;
        const std::pair<Slot, const char*> slots[] = {{kAddress, "Address"},
                                                      {kConnectionType, "ConnectionType"},
                                                      {kPort, "Port"},
                                                      {kLastConnected, "LastConnected"},
                                                      {kTotalCalls, "TotalCalls"},
                                                      {kUserName, "UserName"},
                                                      {kPassword, "Password"},
                                                      {kComment, "Comment"},
                                                      {kDataBits, "DataBits"},
                                                      {kStopBits, "StopBits"},
                                                      {kParity, "Parity"},
                                                      {kBeDumb, "BeDumb"}};
        for (const auto& [slot, name] : slots) m.emplace(Lower(name), KeyInfo{slot, name, bit++});
        const char* const extras[] = {"Added",
                                      "SystemPassword",
                                      "FlowControl",
                                      "BPSRate",
                                      "ScreenMode",
                                      "Font",
                                      "TerminalType",
                                      "NoStatus",
                                      "HidePopups",
                                      "ForceLCF",
                                      "YellowIsYellow",
                                      "SFTPPublicKey",
                                      "LFExpand",
                                      "TelnetBrokenTextmode",
                                      "TelnetDeferNegotiate",
                                      "RIP",
                                      "ANSIMusic",
                                      "AddressFamily",
                                      "DownloadPath",
                                      "UploadPath",
                                      "LogFile",
                                      "AppendLogFile",
                                      "TransferLogLevel",
                                      "TelnetLogLevel",
                                      "ProtocolLogLevel",
                                      "SSHFingerprint",
                                      "Palette",
                                      "SortOrder",
                                      "SSHAllowAES128CBC",
                                      "SSHAcceptEarlyData",
                                      "TLSTrustWebPKI",
                                      "TLSTrustedCertificate",
                                      "TLSClientCertificate",
                                      "TLSClientKey",
                                      "TLSPSKIdentity",
                                      "TLSPSK",
                                      "TLSPSKVersion",
                                      "TLSVersionFloor",
                                      "WrenScripts"};
        for (const char* name : extras) m.emplace(Lower(name), KeyInfo{kExtra, name, bit++});
        return m;
    }();
    return keys;
}

// The key of that name, case ignored, or nullptr.
const KeyInfo* FindKey(std::string_view key) {
    char lower[32];
    if (key.size() > sizeof lower) return nullptr;
    for (size_t i = 0; i < key.size(); ++i) lower[i] = LowerAscii(key[i]);
    const KeyTable& keys = Keys();
    auto it = keys.find(std::string_view(lower, key.size()));
    return it == keys.end() ? nullptr : &it->second;
}

// SyncTERM's enum rule: the first word; an exact match (case ignored), else the
// first name that begins with the word or that the word begins with, else a
// decimal index (too large: the last name), else the default.
template <size_t N>
int ParseEnum(std::string_view value, const std::array<const char*, N>& names, int fallback) {
    size_t end = 0;
    while (end < value.size() && !IsSpace(value[end])) ++end;
    std::string_view word = value.substr(0, end);
    if (word.empty()) return fallback;
    for (size_t i = 0; i < N; ++i)
        if (EqualsNoCase(word, names[i])) return static_cast<int>(i);
    for (size_t i = 0; i < N; ++i)
        if (StartsWithNoCase(word, names[i]) || StartsWithNoCase(names[i], word)) return static_cast<int>(i);
    if (word[0] >= '0' && word[0] <= '9') {
        int64_t index = StrToL(word, 10);
        return index >= static_cast<int64_t>(N) ? static_cast<int>(N - 1) : static_cast<int>(index);
    }
    return fallback;
}

// SyncTERM's bool rule: a first word of true/yes/on (any case) or a non-zero number.
bool ParseBool(std::string_view value) {
    size_t end = 0;
    while (end < value.size() && !IsSpace(value[end])) ++end;
    std::string_view word = value.substr(0, end);
    if (EqualsNoCase(word, "true") || EqualsNoCase(word, "yes") || EqualsNoCase(word, "on")) return true;
    return StrToL(word, 0) != 0;
}

// ---- Dates

struct DateTime {
    Date date;
    int hour = 0, minute = 0, second = 0;
};

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

int Number(std::string_view s) { return static_cast<int>(StrToL(s, 10)); }

// Two-digit years as SyncTERM reads them: 00-69 are 20xx, 70-99 are 19xx.
int FullYear(std::string_view s) {
    int y = Number(s);
    if (s.size() <= 2) y += y < 70 ? 2000 : 1900;
    return y;
}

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

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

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

bool IsControl(char c) { return static_cast<uint8_t>(c) < 0x20 || c == 0x7F; }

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

// ---- Reading

uint64_t NameHash(std::string_view s) {
    uint64_t h = 14695981039346656037ull;
    for (char c : s) h = (h ^ static_cast<uint8_t>(LowerAscii(c))) * 1099511628211ull;
    return h;
}

// The entries' names, case ignored, in an open-addressing table of entry
// indexes: a list of 100,000 entries is checked for duplicates without a
// node or a lower-case copy per name.
class NameIndex {
public:
    // True when no entry of `entries` has `name` yet; then `index` is recorded.
    bool Insert(const std::vector<WideEntry>& entries, std::string_view name, uint32_t index) {
        if ((count_ + 1) * 2 > slots_.size()) Grow(entries);
        const size_t mask = slots_.size() - 1;
        for (size_t i = NameHash(name) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == kEmpty) {
                slots_[i] = index;
                ++count_;
                return true;
            }
            if (EqualsNoCase(entries[slots_[i]].name, name)) return false;
        }
    }

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFF;
    void Grow(const std::vector<WideEntry>& entries) {
        std::vector<uint32_t> old = std::move(slots_);
        slots_.assign(old.empty() ? 1024 : old.size() * 2, kEmpty);
        const size_t mask = slots_.size() - 1;
        for (uint32_t index : old) {
            if (index == kEmpty) continue;
            size_t i = NameHash(entries[index].name) & mask;
            while (slots_[i] != kEmpty) i = (i + 1) & mask;
            slots_[i] = index;
        }
    }
    std::vector<uint32_t> slots_;
    size_t count_ = 0;
};

struct Reader {
    std::vector<WideEntry> entries;
    std::vector<ListNote> notes;
    size_t lineNotes = 0;

    // The entry the key lines go to: none before the first header, none in a
    // section SyncTERM drops.
    WideEntry* current = nullptr;
    bool inRoot = true;
    bool rootHasKeys = false;
    uint64_t seen = 0;
    bool beDumb = false;
    bool connectionSeen = false;
    NameIndex names;

    void LineNoteAt(size_t entry, size_t line, std::string_view text) {
        if (++lineNotes <= kMaxLineNotes) Note(notes, entry, LineNote(line, text));
    }
    size_t Index() const { return current ? entries.size() - 1 : ListNote::kFileNote; }

    void Finish() {
        if (!current) return;
        WideEntry& e = *current;
        if (!connectionSeen) e.connection = "ssh";
        if (beDumb) {
            if (e.connection != "raw") Note(notes, Index(), "BeDumb=true makes this a Raw connection, as in SyncTERM");
            e.connection = "raw";
        }
        current = nullptr;
    }

    void Header(std::string_view name, size_t line) {
        Finish();
        inRoot = false;
        seen = 0;
        beDumb = false;
        connectionSeen = false;
        if (!names.Insert(entries, name, static_cast<uint32_t>(entries.size()))) {
            LineNoteAt(ListNote::kFileNote, line,
                       "a second entry named \"" + std::string(name) +
                           "\" (case ignored); SyncTERM uses only the first, so this one is skipped whole");
            return;
        }
        entries.emplace_back();
        current = &entries.back();
        current->name.assign(name);
        current->extras.reserve(24);
        current->connection = "ssh";
        if (name.size() > kNameMax)
            Note(notes, Index(),
                 "the name \"" + std::string(name) +
                     "\" is longer than the 30 bytes SyncTERM keeps; SyncTERM shows \"" +
                     std::string(name.substr(0, kNameMax)) + "\"");
    }

    void Key(std::string_view key, std::string value, size_t line);
};

void Reader::Key(std::string_view key, std::string value, size_t line) {
    if (inRoot) {
        rootHasKeys = true;
        return;
    }
    if (!current) return;
    if (key.empty()) {
        LineNoteAt(Index(), line, "a value without a key; skipped");
        return;
    }
    WideEntry& e = *current;
    const KeyInfo* info = FindKey(key);
    Slot slot = info ? info->slot : kExtra;
    std::string_view spelling = info ? std::string_view(info->spelling) : key;

    if (info) {
        if (seen & (1ull << info->bit)) return;  // the first occurrence wins
        seen |= 1ull << info->bit;
    } else {
        if (EqualsNoCase(spelling, kTimeExtra.substr(kPrefix.size()))) {
            LineNoteAt(Index(), line, "the key " + std::string(spelling) + " is not SyncTERM's; skipped");
            return;
        }
        for (const auto& kv : e.extras)
            if (EqualsNoCase(std::string_view(kv.first).substr(kPrefix.size()), spelling)) return;
    }
    if (value.size() > kValueMax) {
        value.resize(Utf8Cut(value, kValueMax));
        LineNoteAt(Index(), line,
                   "the value of " + std::string(spelling) +
                       " is longer than the 1,023 bytes SyncTERM reads; the rest is dropped");
    }
    if (value.empty()) {  // an empty value is no value: the default applies
        if (slot == kConnectionType) connectionSeen = true;
        return;
    }
    switch (slot) {
    case kAddress:
        e.address = std::move(value);
        if (e.address.size() > kAddressMax)
            LineNoteAt(Index(), line, "the address is longer than the 64 bytes SyncTERM uses");
        break;
    case kConnectionType: {
        connectionSeen = true;
        int c = ParseEnum(value, kConnections, kSsh);
        if (!EqualsNoCase(value, kConnections[static_cast<size_t>(c)]))
            LineNoteAt(Index(), line,
                       "ConnectionType \"" + value + "\" read as " + kConnections[static_cast<size_t>(c)] +
                           ", as SyncTERM reads it");
        e.connection = Lower(kConnections[static_cast<size_t>(c)]);
        break;
    }
    case kPort: {
        bool digits = false;
        int64_t v = StrToL(value, 0, &digits);
        // SyncTERM keeps the port in 16 bits and writes ports above 32767 as
        // negative numbers; both spellings mean the same port.
        e.port = static_cast<uint16_t>(static_cast<uint64_t>(v) & 0xFFFF);
        if (!digits)
            LineNoteAt(Index(), line, "Port \"" + value + "\" is no number; SyncTERM reads it as 0");
        else if (v < -32768 || v > 65535)
            LineNoteAt(Index(), line,
                       "Port " + value + " is out of range; SyncTERM reads it as " + std::to_string(e.port));
        break;
    }
    case kLastConnected: {
        DateTime t;
        if (ParseDate(value, t)) {
            e.lastCall = IsoDate(t.date);
            if (t.hour || t.minute || t.second) {
                char clock[16];
                std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", t.hour, t.minute, t.second);
                // First among the extras, where the writer's LastConnected line
                // puts it back when the list is read again.
                e.extras.emplace(e.extras.begin(), kTimeExtra, clock);
            }
        } else if (!IsNeverText(value)) {
            LineNoteAt(Index(), line, "LastConnected \"" + value + "\" is no date SyncTERM reads; read as never");
        }
        break;
    }
    case kTotalCalls: {
        int64_t v = StrToL(value, 0);
        e.totalCalls = static_cast<uint32_t>(static_cast<uint64_t>(v));
        break;
    }
    case kUserName: e.user = std::move(value); break;
    case kPassword: e.password = std::move(value); break;
    case kComment: e.comment = std::move(value); break;
    case kDataBits: {
        int64_t v = StrToL(value, 0);
        if (v != 7 && v != 8) LineNoteAt(Index(), line, "DataBits " + value + " is not 7 or 8; read as 8");
        e.dataBitsCode = v == 7 ? 3 : 4;
        break;
    }
    case kStopBits: {
        int64_t v = StrToL(value, 0);
        if (v != 1 && v != 2) LineNoteAt(Index(), line, "StopBits " + value + " is not 1 or 2; read as 1");
        e.stopBitsCode = v == 2 ? 2 : 0;
        break;
    }
    case kParity: {
        int p = ParseEnum(value, kParities, 0);
        if (!EqualsNoCase(value, kParities[static_cast<size_t>(p)]))
            LineNoteAt(
                Index(), line,
                "Parity \"" + value + "\" read as " + kParities[static_cast<size_t>(p)] + ", as SyncTERM reads it");
        e.parityCode = static_cast<uint8_t>(p);
        break;
    }
    case kBeDumb: beDumb = ParseBool(value); break;
    case kExtra: {
        std::string name;
        name.reserve(kPrefix.size() + spelling.size());
        name.append(kPrefix).append(spelling);
        e.extras.emplace_back(std::move(name), std::move(value));
        break;
    }
    }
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

// ---- Writing

struct NameChange {
    std::string name;
    std::string why;
};

void AddWhy(std::string& why, const char* reason) {
    if (why.find(reason) != std::string::npos) return;
    why += (why.empty() ? "" : "; ") + std::string(reason);
}

// The section name SyncTERM reads back as this entry's name: within 30 bytes,
// no '|' (SyncTERM's writer splits names there and would update another
// entry), no control characters, no blanks at the edges.
std::string SafeName(std::string_view name, std::string& why) {
    std::string s(name);
    for (char& c : s) {
        if (c == '|') {
            c = '/';
            AddWhy(why, "'|' replaced by '/' (SyncTERM splits names at '|')");
        } else if (IsControl(c)) {
            c = ' ';
            AddWhy(why, "control characters replaced by blanks");
        }
    }
    std::string_view t = Trim(s);
    if (t.size() != s.size()) AddWhy(why, "blanks at the ends removed");
    if (t.size() > kNameMax) {
        t = TrimRight(t.substr(0, Utf8Cut(t, kNameMax)));
        AddWhy(why, "longer than the 30 bytes SyncTERM keeps");
    }
    return std::string(t);
}

std::vector<NameChange> UniqueNames(const std::vector<WideEntry>& entries) {
    std::vector<NameChange> out(entries.size());
    std::unordered_set<std::string> taken;
    taken.insert(std::string(kReservedName));
    std::vector<bool> keeps(entries.size(), false);
    for (size_t i = 0; i < entries.size(); ++i) {
        out[i].name = SafeName(entries[i].name, out[i].why);
        if (!out[i].name.empty() && taken.insert(Lower(out[i].name)).second) keeps[i] = true;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (keeps[i]) continue;
        std::string base = out[i].name;
        if (base.empty()) {
            base = "Entry " + std::to_string(i + 1);
            AddWhy(out[i].why, "empty");
        } else if (EqualsNoCase(base, kReservedName)) {
            AddWhy(out[i].why, "the name is reserved by SyncTERM");
        } else {
            AddWhy(out[i].why, "another entry has the same name (case ignored)");
        }
        for (uint64_t n = 1;; ++n) {
            std::string suffix = n == 1 ? "" : " (" + std::to_string(n) + ")";
            std::string candidate(TrimRight(std::string_view(base).substr(0, Utf8Cut(base, kNameMax - suffix.size()))));
            candidate += suffix;
            if (taken.insert(Lower(candidate)).second) {
                out[i].name = candidate;
                break;
            }
        }
    }
    return out;
}

std::string ConnectionName(const std::string& connection, std::string& note) {
    for (const char* name : kConnections)
        if (EqualsNoCase(connection, name)) return name;
    if (connection == "socket") return "Raw";
    if (connection == "cmdline" || connection == "local") {
        note = "connection \"" + connection + "\" written as Shell";
        return "Shell";
    }
    note = "connection \"" + connection + "\" has no SyncTERM type; written as Telnet";
    return "Telnet";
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

struct Writer {
    std::string out;
    std::vector<ListNote> notes;
    size_t index = 0;

    // TAB, the key in 15 columns, '=' and the value; the literal form when the
    // value has blanks at its ends or control characters.  A value SyncTERM
    // would cut is cut here, and so is one whose line would not fit SyncTERM's
    // line buffer.
    void Key(std::string_view key, std::string_view value) {
        if (value.empty()) return;
        if (size_t nul = value.find('\0'); nul != std::string_view::npos) {
            value = value.substr(0, nul);
            Note(notes, index, std::string(key) + ": the value ends at its NUL byte (SyncTERM stops reading there)");
            if (value.empty()) return;
        }
        if (value.size() > kValueMax) {
            value = value.substr(0, Utf8Cut(value, kValueMax));
            Note(notes, index, std::string(key) + ": cut to the 1,023 bytes SyncTERM reads");
        }
        // The whole line, LF included, must fit the buffer with its NUL.
        const size_t keyWidth = key.size() < 15 ? 15 : key.size();
        if (keyWidth + 8 >= kLineBuffer) {
            Note(notes, index, "a key too long for SyncTERM's line length is not written");
            return;
        }
        const size_t room = kLineBuffer - 4 - keyWidth;
        if (NeedsLiteral(value)) {
            std::string escaped = Escape(value);
            if (escaped.size() + 2 > room) {
                size_t n = value.size();
                while (n > 0 && Escape(value.substr(0, n)).size() + 2 > room) n = Utf8Cut(value, n - 1);
                value = value.substr(0, n);
                escaped = Escape(value);
                Note(notes, index, std::string(key) + ": cut to fit SyncTERM's line length once escaped");
                if (!NeedsLiteral(value)) {
                    Line(key, '=', value);
                    return;
                }
            }
            Line(key, ':', "\"" + escaped + "\"");
        } else {
            if (value.size() > room) {
                value = value.substr(0, Utf8Cut(value, room));
                Note(notes, index, std::string(key) + ": cut to fit SyncTERM's line length");
            }
            Line(key, '=', value);
        }
    }
    void Line(std::string_view key, char sep, std::string_view value) {
        out += '\t';
        out += key;
        if (key.size() < 15) out.append(15 - key.size(), ' ');
        out += sep;
        out += value;
        out += '\n';
    }
};

}  // namespace

ListReadResult ParseSyncTerm(std::string_view bytes) {
    ListReadResult result;
    Reader r;
    if (bytes.substr(0, kBom.size()) == kBom) {
        bytes.remove_prefix(kBom.size());
        Note(r.notes, ListNote::kFileNote,
             "the file starts with a UTF-8 byte-order mark, which SyncTERM does not skip (it loses the first entry); "
             "read without it");
    }
    if (TrimLeft(bytes).substr(0, kEncrypted.size()) == kEncrypted) {
        result.error =
            "line 1: this syncterm.lst is encrypted with a SyncTERM list password; remove the password in "
            "SyncTERM (or save an unencrypted copy) and read that";
        return result;
    }
    // Room for every entry at once: a '[' per entry at most.
    size_t brackets = 0;
    for (size_t at = bytes.find('['); at != std::string_view::npos; at = bytes.find('[', at + 1)) ++brackets;
    r.entries.reserve(brackets < kMaxEntries * 2 ? brackets : kMaxEntries * 2);
    // SyncTERM's strings end at a NUL byte; most files have none to look for.
    const bool hasNul = bytes.find('\0') != std::string_view::npos;
    LineReader lines(bytes, kLineBuffer);
    Line line;
    std::string value;
    while (lines.Next(line)) {
        std::string_view text = line.text;
        if (lines.LastWasCut())
            r.LineNoteAt(r.Index(), line.number,
                         "longer than the 2,047 bytes SyncTERM reads as one line; the rest is read as another line");
        if (hasNul)
            if (size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
        if (!text.empty() && text[0] == '!' && EqualsNoCase(TrimRight(text), "!eof")) {
            r.LineNoteAt(ListNote::kFileNote, line.number, "!eof: SyncTERM reads nothing after this line");
            break;
        }
        std::string_view t = TrimLeft(text);
        if (t.empty() || t[0] == ';') continue;
        if (t[0] == '[') {
            std::string_view body = TrimRight(t);
            if (body.size() >= 2 && body.back() == ']') {
                r.Header(Trim(body.substr(1, body.size() - 2)), line.number);
            } else {
                r.LineNoteAt(r.Index(), line.number,
                             "not an entry header for SyncTERM (text after its ']', or no ']'); skipped, and the "
                             "lines after it stay with the entry before");
            }
            continue;
        }
        std::string_view key;
        if (!SplitKeyLine(t, key, value)) {
            if (StartsWithNoCase(t, "!include"))
                r.LineNoteAt(r.Index(), line.number, "!include is not followed");
            else if (t[0] != '#')
                r.LineNoteAt(r.Index(), line.number, "neither a key nor a header; skipped");
            continue;
        }
        r.Key(key, std::move(value), line.number);
        value.clear();
    }
    r.Finish();
    if (r.rootHasKeys)
        Note(r.notes, ListNote::kFileNote,
             "the keys before the first entry (SyncTERM's defaults for new entries) are not kept");
    if (r.lineNotes > kMaxLineNotes)
        Note(r.notes, ListNote::kFileNote,
             std::to_string(r.lineNotes - kMaxLineNotes) + " more notes about single lines left out");
    if (r.entries.size() > kMaxEntries)
        Note(r.notes, ListNote::kFileNote, "SyncTERM reads only the first 100,000 entries of a list");
    result.ok = true;
    result.entries = std::move(r.entries);
    result.notes = std::move(r.notes);
    return result;
}

ListWriteResult WriteSyncTerm(const std::vector<WideEntry>& entries) {
    ListWriteResult result;
    Writer w;
    const std::vector<NameChange> names = UniqueNames(entries);
    w.out.reserve(entries.size() * 160);
    for (size_t i = 0; i < entries.size(); ++i) {
        const WideEntry& e = entries[i];
        w.index = i;
        if (!names[i].why.empty())
            Note(w.notes, i, "name \"" + e.name + "\" written as \"" + names[i].name + "\": " + names[i].why);
        if (i > 0) w.out += "\n\n";
        w.out += '[';
        w.out += names[i].name;
        w.out += "]\n";

        w.Key("Address", e.address);
        std::string connectionNote;
        std::string connection = ConnectionName(e.connection, connectionNote);
        if (!connectionNote.empty()) Note(w.notes, i, connectionNote);
        w.Key("ConnectionType", connection);
        if (e.port > 65535) {
            Note(w.notes, i, "port " + std::to_string(e.port) + " is above 65535; not written");
        } else if (e.port > 0) {
            // SyncTERM writes ports above 32767 as signed 16-bit numbers and reads
            // them back so; written here the same way.
            int32_t port = e.port > 32767 ? static_cast<int32_t>(e.port) - 65536 : static_cast<int32_t>(e.port);
            w.Key("Port", std::to_string(port));
        }
        Date d;
        if (e.lastCall.empty()) {
            w.Key("LastConnected", "Never");
        } else if (ParseIsoDate(e.lastCall, d)) {
            const std::string* clock = FindExtra(e, kTimeExtra);
            DateTime t;
            bool clockOk = clock && ParseClock(*clock, t) && clock->size() == 8;
            w.Key("LastConnected", WriteDate(d, clockOk ? std::string_view(*clock) : "00:00:00"));
        } else {
            Note(w.notes, i, "last call \"" + e.lastCall + "\" is no date; written as never");
            w.Key("LastConnected", "Never");
        }
        w.Key("TotalCalls", std::to_string(e.totalCalls));
        w.Key("UserName", e.user);
        if (e.user.size() > kUserMax) Note(w.notes, i, "the user name is longer than the 30 bytes SyncTERM uses");
        w.Key("Password", e.password);
        if (e.password.size() > kPasswordMax)
            Note(w.notes, i, "the password is longer than the 128 bytes SyncTERM uses");
        w.Key("Comment", e.comment);
        if (e.address.size() > kAddressMax) Note(w.notes, i, "the address is longer than the 64 bytes SyncTERM uses");

        std::string lost = DosSettingsWithoutPlace(e, false);
        auto lose = [&lost](const std::string& what) { lost += (lost.empty() ? "" : ", ") + what; };
        if (e.dataBitsCode == kDataBits7)
            w.Key("DataBits", "7");
        else if (e.dataBitsCode != kDataBits8)
            lose(std::string("data bits ") + DataBitsDigit(e.dataBitsCode));
        if (e.stopBitsCode == kStopBits2)
            w.Key("StopBits", "2");
        else if (e.stopBitsCode != kStopBits1)
            lose("stop bits 1.5");
        if (e.parityCode == kParityEven || e.parityCode == kParityOdd)
            w.Key("Parity", kParities[e.parityCode]);
        else if (e.parityCode != kParityNone)
            lose(std::string("parity ") + ParityLetter(e.parityCode));
        if (!e.script.empty()) lose("script " + e.script);
        if (!lost.empty()) Note(w.notes, i, "no place in SyncTERM for: " + lost);

        for (const auto& [key, value] : e.extras) {
            if (key.compare(0, kPrefix.size(), kPrefix) != 0 || key == kTimeExtra) continue;
            std::string_view name = std::string_view(key).substr(kPrefix.size());
            if (!KeyIsWritable(name)) {
                Note(w.notes, i, "the setting \"" + std::string(name) + "\" cannot be written as a SyncTERM key");
                continue;
            }
            w.Key(name, value);
        }
        std::string foreign = ForeignExtras(e, kPrefix);
        if (!foreign.empty()) Note(w.notes, i, "no place in SyncTERM for the settings " + foreign);
    }
    result.ok = true;
    result.bytes = std::move(w.out);
    result.notes = std::move(w.notes);
    return result;
}

bool LooksLikeSyncTerm(std::string_view bytes) {
    if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
    if (TrimLeft(bytes).substr(0, kEncrypted.size()) == kEncrypted) return true;
    LineReader lines(bytes.substr(0, 64 * 1024), kLineBuffer);
    Line line;
    bool header = false;
    std::string value;
    while (lines.Next(line)) {
        std::string_view t = Trim(line.text);
        if (t.empty() || t[0] == ';') continue;
        if (t[0] == '[') {
            if (t.back() != ']' || t.substr(0, 7) == "[entry]") return false;
            header = true;
            continue;
        }
        std::string_view key;
        if (header && SplitKeyLine(t, key, value) &&
            (EqualsNoCase(key, "Address") || EqualsNoCase(key, "ConnectionType")))
            return true;
    }
    return false;
}
