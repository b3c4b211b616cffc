// SyncTERM's syncterm.lst: one INI section per entry, read by the rules of
// SyncTERM's INI library and written the way SyncTERM writes it.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "formats/lists/listutil.h"
#include "formats/lists/syncterm_ini.h"
#include "formats/lists/lists.h"
#include "model/codepage.h"
#include "model/wideconvert.h"

namespace {

using namespace lists;
using namespace syncterm;

// SyncTERM's INI library reads lines into a 2048-byte buffer and values into
// 1024 bytes; section names are kept in 30 bytes.
constexpr size_t kLineBuffer = 2048;
constexpr size_t kValueMax = 1023;
constexpr size_t kNameMax = 30;
constexpr size_t kAddressMax = 64;
constexpr size_t kUserMax = 30;
constexpr size_t kPasswordMax = 128;
constexpr size_t kMaxEntries = 100000;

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

// ---- Reading

// A name or value as UTF-8: the bytes that are no UTF-8 are characters of
// code page 437, in which SyncTERM draws them (and in which the writer puts
// the texts that code page holds).  True when `text` changed.
bool DecodeStored(std::string& text) {
    size_t i = 0;
    uint32_t ch = 0;
    while (i < text.size()) {
        if (static_cast<uint8_t>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        size_t n = Utf8SequenceAt(text, i, ch);
        if (n == 0) break;
        i += n;
    }
    if (i == text.size()) return false;
    std::string out(text, 0, i);
    while (i < text.size()) {
        size_t n = Utf8SequenceAt(text, i, ch);
        if (n) {
            out.append(text, i, n);
            i += n;
            continue;
        }
        // A run of bytes that are no UTF-8, decoded at once.
        size_t end = i + 1;
        while (end < text.size() && Utf8SequenceAt(text, end, ch) == 0) ++end;
        out += DecodeCodePage(&text[i], end - i, CodePage::Cp437);
        i = end;
    }
    text = std::move(out);
    return true;
}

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
    LineNoteCap lineNotes;

    // The entry the key lines go to: none before the first header, none in a
    // section SyncTERM drops.
    WideEntry* current = nullptr;
    bool inRoot = true;
    bool rootHasKeys = false;
    uint64_t seen = 0;
    bool beDumb = false;
    bool connectionSeen = false;
    NameIndex names;

    void LineNoteAt(size_t entry, size_t line, std::string_view text) { lineNotes.Add(notes, entry, line, text); }
    size_t Index() const { return current ? entries.size() - 1 : ListNote::kFileNote; }

    // The entry's extras while its keys are read: one vector that keeps its
    // room from entry to entry, moved into the entry at its end in one block
    // of the exact size, so that 100,000 entries do not each keep room for
    // settings they do not have.
    std::vector<std::pair<std::string, std::string>> extras;

    void Finish() {
        if (!current) return;
        WideEntry& e = *current;
        e.extras.reserve(extras.size());
        for (auto& kv : extras) e.extras.push_back(std::move(kv));
        extras.clear();
        if (!connectionSeen) e.connection = "ssh";
        if (beDumb) {
            if (e.connection != "raw") Note(notes, Index(), "BeDumb=true makes this a Raw connection, as in SyncTERM");
            e.connection = "raw";
        }
        current = nullptr;
    }

    void Header(std::string_view stored, size_t line) {
        std::string decoded(stored);
        DecodeStored(decoded);
        const std::string_view name = decoded;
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
        current->connection = "ssh";
        if (stored.size() > kNameMax) {
            std::string shown(stored.substr(0, kNameMax));
            DecodeStored(shown);
            Note(notes, Index(),
                 "the name \"" + std::string(name) +
                     "\" is longer than the 30 bytes SyncTERM keeps; SyncTERM shows \"" + shown + "\"");
        }
    }

    void Key(std::string_view key, std::string value, size_t line);
};

// ---- Entry keys

// What a key line with a value does to the entry.
using KeyHandler = void (*)(Reader& r, WideEntry& e, std::string& value, size_t line);
struct KeyRule {
    std::string_view key;  // as SyncTERM writes it
    KeyHandler handle;     // nullptr: kept among the extras
};

void ReadAddress(Reader& r, WideEntry& e, std::string& value, size_t line) {
    e.address = std::move(value);
    if (e.address.size() > kAddressMax)
        r.LineNoteAt(r.Index(), line, "the address is longer than the 64 bytes SyncTERM uses");
}

void ReadConnectionType(Reader& r, WideEntry& e, std::string& value, size_t line) {
    r.connectionSeen = true;
    int c = ParseEnum(value, kConnections, kSsh);
    if (!EqualsNoCase(value, kConnections[static_cast<size_t>(c)]))
        r.LineNoteAt(r.Index(), line,
                     "ConnectionType \"" + value + "\" read as " + kConnections[static_cast<size_t>(c)] +
                         ", as SyncTERM reads it");
    e.connection = Lower(kConnections[static_cast<size_t>(c)]);
}

void ReadPort(Reader& r, WideEntry& e, std::string& value, size_t line) {
    bool digits = false;
    int64_t v = StrToL(value, 0, &digits);
    // SyncTERM keeps the port in 16 bits and writes ports above 32767 as
    // negative numbers; both spellings mean the same port.
    e.port = static_cast<uint16_t>(static_cast<uint64_t>(v) & 0xFFFF);
    if (!digits)
        r.LineNoteAt(r.Index(), line, "Port \"" + value + "\" is no number; SyncTERM reads it as 0");
    else if (v < -32768 || v > 65535)
        r.LineNoteAt(r.Index(), line,
                     "Port " + value + " is out of range; SyncTERM reads it as " + std::to_string(e.port));
}

void ReadLastConnected(Reader& r, WideEntry& e, std::string& value, size_t line) {
    DateTime t;
    if (ParseDate(value, t)) {
        e.lastCall = IsoDate(t.date);
        if (t.hour || t.minute || t.second) {
            char clock[16];
            std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", t.hour, t.minute, t.second);
            // First among the extras, where the writer's LastConnected line
            // puts it back when the list is read again.
            r.extras.emplace(r.extras.begin(), kTimeExtra, clock);
        }
    } else if (!IsNeverText(value)) {
        r.LineNoteAt(r.Index(), line, "LastConnected \"" + value + "\" is no date SyncTERM reads; read as never");
    }
}

void ReadDataBits(Reader& r, WideEntry& e, std::string& value, size_t line) {
    int64_t v = StrToL(value, 0);
    if (v != 7 && v != 8) r.LineNoteAt(r.Index(), line, "DataBits " + value + " is not 7 or 8; read as 8");
    e.dataBitsCode = v == 7 ? 3 : 4;
}

void ReadStopBits(Reader& r, WideEntry& e, std::string& value, size_t line) {
    int64_t v = StrToL(value, 0);
    if (v != 1 && v != 2) r.LineNoteAt(r.Index(), line, "StopBits " + value + " is not 1 or 2; read as 1");
    e.stopBitsCode = v == 2 ? 2 : 0;
}

void ReadParity(Reader& r, WideEntry& e, std::string& value, size_t line) {
    int p = ParseEnum(value, kParities, 0);
    if (!EqualsNoCase(value, kParities[static_cast<size_t>(p)]))
        r.LineNoteAt(
            r.Index(), line,
            "Parity \"" + value + "\" read as " + kParities[static_cast<size_t>(p)] + ", as SyncTERM reads it");
    e.parityCode = static_cast<uint8_t>(p);
}

// Every key SyncTERM 1.9 and its successor read: those with a WideEntry field
// first, then the ones kept among the extras.  A key's place is its bit in
// Reader::seen.
constexpr KeyRule kKeys[] = {
    {"Address", ReadAddress},
    {"ConnectionType", ReadConnectionType},
    {"Port", ReadPort},
    {"LastConnected", ReadLastConnected},
    {"TotalCalls", [](Reader&, WideEntry& e, std::string& v,
                      size_t) { e.totalCalls = static_cast<uint32_t>(static_cast<uint64_t>(StrToL(v, 0))); }},
    {"UserName", [](Reader&, WideEntry& e, std::string& v, size_t) { e.user = std::move(v); }},
    {"Password", [](Reader&, WideEntry& e, std::string& v, size_t) { e.password = std::move(v); }},
    {"Comment", [](Reader&, WideEntry& e, std::string& v, size_t) { e.comment = std::move(v); }},
    {"DataBits", ReadDataBits},
    {"StopBits", ReadStopBits},
    {"Parity", ReadParity},
    {"BeDumb", [](Reader& r, WideEntry&, std::string& v, size_t) { r.beDumb = ParseBool(v); }},
    {"Added", nullptr},
    {"SystemPassword", nullptr},
    {"FlowControl", nullptr},
    {"BPSRate", nullptr},
    {"ScreenMode", nullptr},
    {"Font", nullptr},
    {"TerminalType", nullptr},
    {"NoStatus", nullptr},
    {"HidePopups", nullptr},
    {"ForceLCF", nullptr},
    {"YellowIsYellow", nullptr},
    {"SFTPPublicKey", nullptr},
    {"LFExpand", nullptr},
    {"TelnetBrokenTextmode", nullptr},
    {"TelnetDeferNegotiate", nullptr},
    {"RIP", nullptr},
    {"ANSIMusic", nullptr},
    {"AddressFamily", nullptr},
    {"DownloadPath", nullptr},
    {"UploadPath", nullptr},
    {"LogFile", nullptr},
    {"AppendLogFile", nullptr},
    {"TransferLogLevel", nullptr},
    {"TelnetLogLevel", nullptr},
    {"ProtocolLogLevel", nullptr},
    {"SSHFingerprint", nullptr},
    {"Palette", nullptr},
    {"SortOrder", nullptr},
    {"SSHAllowAES128CBC", nullptr},
    {"SSHAcceptEarlyData", nullptr},
    {"TLSTrustWebPKI", nullptr},
    {"TLSTrustedCertificate", nullptr},
    {"TLSClientCertificate", nullptr},
    {"TLSClientKey", nullptr},
    {"TLSPSKIdentity", nullptr},
    {"TLSPSK", nullptr},
    {"TLSPSKVersion", nullptr},
    {"TLSVersionFloor", nullptr},
    {"WrenScripts", nullptr},
};
static_assert(std::size(kKeys) <= 64, "Reader::seen has a bit per key");

// Looked up by a string_view, without a std::string made for each key line.
struct ViewHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The rule of the key of that name, case ignored, or nullptr.
const KeyRule* FindKey(std::string_view key) {
    using Index = std::unordered_map<std::string, const KeyRule*, ViewHash, std::equal_to<>>;
    static const Index index = [] {
        Index m;
        for (const KeyRule& rule : kKeys) m.emplace(Lower(rule.key), &rule);
        return m;
    }();
    char lower[32];
    if (key.size() > sizeof lower) return nullptr;
    for (size_t i = 0; i < key.size(); ++i) lower[i] = LowerAscii(key[i]);
    auto it = index.find(std::string_view(lower, key.size()));
    return it == index.end() ? nullptr : it->second;
}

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
    const KeyRule* rule = FindKey(key);
    std::string_view spelling = rule ? rule->key : key;

    if (rule) {
        const uint64_t bit = 1ull << (rule - kKeys);
        if (seen & bit) return;  // the first occurrence wins
        seen |= bit;
    } else {
        if (EqualsNoCase(spelling, kTimeExtra.substr(kPrefix.size()))) {
            LineNoteAt(Index(), line, "the key " + std::string(spelling) + " is not SyncTERM's; skipped");
            return;
        }
        for (const auto& kv : extras)
            if (EqualsNoCase(std::string_view(kv.first).substr(kPrefix.size()), spelling)) return;
    }
    if (value.size() > kValueMax) {
        value.resize(Utf8Cut(value, kValueMax));
        LineNoteAt(Index(), line,
                   "the value of " + std::string(spelling) +
                       " is longer than the 1,023 bytes SyncTERM reads; the rest is dropped");
    }
    DecodeStored(value);
    if (value.empty()) {  // an empty value is no value: the default applies
        if (rule && rule->handle == ReadConnectionType) connectionSeen = true;
        return;
    }
    if (rule && rule->handle) {
        rule->handle(*this, e, value, line);
        return;
    }
    std::string name;
    name.reserve(kPrefix.size() + spelling.size());
    name.append(kPrefix).append(spelling);
    extras.emplace_back(std::move(name), std::move(value));
}

// ---- Writing

// SyncTERM keeps a name or comment as the bytes it read and draws each byte
// as a glyph of its screen font, code page 437 unless the entry picks
// another: UTF-8 shows as two or three wrong glyphs a character.  So a text
// that code page 437 holds is written in it; a text it does not hold stays
// UTF-8 (nothing is lost, and it is said).  Our own reader takes the bytes
// that are no UTF-8 as code page 437, so a text is written in 437 only when
// its bytes do not also read as UTF-8 of other characters.
struct Stored {
    std::string bytes;
    bool utf8 = true;  // false: code page 437 bytes
    std::string why;   // what the user is told ("" when nothing)
};

// SyncTERM's reader takes byte 0xFF as the end of the file: a value never
// holds one.
constexpr char kEndByte = '\xFF';

Stored StoredText(std::string_view text) {
    Stored s;
    bool ascii = true;
    for (char c : text) ascii &= static_cast<uint8_t>(c) < 0x80;
    if (ascii) {
        s.bytes.assign(text);
        return s;
    }
    size_t missing = 0;
    std::string cp437 = EncodeCodePage(text, CodePage::Cp437, &missing);
    bool readsAsUtf8 = false;
    uint32_t ch = 0;
    for (size_t i = 0; i < cp437.size() && !readsAsUtf8; ++i) readsAsUtf8 = Utf8SequenceAt(cp437, i, ch) > 1;
    bool validUtf8 = true;
    for (size_t i = 0; i < text.size() && validUtf8;) {
        size_t n = Utf8SequenceAt(text, i, ch);
        validUtf8 = n > 0;
        i += n;
    }
    if (!validUtf8) {
        // Bytes a reader passed on as they were: written as they came.
        s.bytes.assign(text);
        s.utf8 = false;
    } else if (missing) {
        s.bytes.assign(text);
        s.why = "characters that code page 437 lacks: written as UTF-8, which SyncTERM shows as other characters";
    } else if (readsAsUtf8) {
        s.bytes.assign(text);
        s.why =
            "its code page 437 bytes would read back as other characters: written as UTF-8, which SyncTERM shows "
            "as other characters";
    } else {
        s.bytes = std::move(cp437);
        s.utf8 = false;
    }
    if (s.bytes.find(kEndByte) != std::string::npos) {
        for (char& c : s.bytes)
            if (c == kEndByte) c = ' ';
        s.why += std::string(s.why.empty() ? "" : "; ") +
                 "no-break spaces written as blanks (SyncTERM's reader stops at their byte, 0xFF)";
    }
    return s;
}

// The longest start of `s` within `max` bytes that cuts no character.
size_t CutStored(std::string_view s, size_t max, bool utf8) { return utf8 ? Utf8Cut(s, max) : std::min(s.size(), max); }

// A UTF-8 text cut because it held characters code page 437 lacks may hold
// none once cut; read back, it would then be written in 437.  It is written
// so at once, so that a list written, read and written again is the same.
void Settle(std::string& bytes, bool& utf8) {
    if (!utf8) return;
    Stored s = StoredText(bytes);
    if (s.utf8) return;
    bytes = std::move(s.bytes);
    utf8 = false;
}

// A stored text as the user reads it in a note.
std::string Shown(std::string_view bytes, bool utf8) {
    return utf8 ? std::string(bytes) : DecodeCodePage(bytes.data(), bytes.size(), CodePage::Cp437);
}

struct NameChange {
    std::string name;  // as written: code page 437 bytes or UTF-8
    bool utf8 = true;
    std::string why;
};

void AddWhy(std::string& why, const char* reason) {
    if (why.find(reason) != std::string::npos) return;
    why += (why.empty() ? "" : "; ") + std::string(reason);
}

// The section name SyncTERM reads back as this entry's name: within 30 bytes,
// no '|' (SyncTERM's writer splits names there and would update another
// entry), no control characters, no blanks at the edges.
std::string SafeName(std::string_view name, bool utf8, std::string& why) {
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
        t = TrimRight(t.substr(0, CutStored(t, kNameMax, utf8)));
        AddWhy(why, "longer than the 30 bytes SyncTERM keeps");
    }
    return std::string(t);
}

// Two names are the same when a reader takes the same text from them: the
// same characters may be written as UTF-8 or as code page 437 bytes.
std::string NameKey(const std::string& bytes) {
    std::string text = bytes;
    for (char c : bytes)
        if (static_cast<uint8_t>(c) >= 0x80) {
            DecodeStored(text);
            break;
        }
    return Lower(text);
}

std::vector<NameChange> UniqueNames(const std::vector<WideEntry>& entries) {
    std::vector<NameChange> out(entries.size());
    std::unordered_set<std::string> taken;
    taken.insert(std::string(kReservedName));
    std::vector<bool> keeps(entries.size(), false);
    for (size_t i = 0; i < entries.size(); ++i) {
        Stored stored = StoredText(entries[i].name);
        out[i].utf8 = stored.utf8;
        out[i].why = std::move(stored.why);
        out[i].name = SafeName(stored.bytes, stored.utf8, out[i].why);
        if (out[i].utf8) {
            // Cut, the rest may be all code page 437: then the name is made
            // anew from what a reader will take from it (see Settle), so that
            // it is the same when written again.
            Stored rest = StoredText(out[i].name);
            if (!rest.utf8) {
                Stored again = StoredText(DecodeCodePage(rest.bytes.data(), rest.bytes.size(), CodePage::Cp437));
                out[i].utf8 = again.utf8;
                out[i].name = SafeName(again.bytes, again.utf8, out[i].why);
            }
        }
        if (!out[i].name.empty() && taken.insert(NameKey(out[i].name)).second) keeps[i] = true;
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
            std::string candidate(
                TrimRight(std::string_view(base).substr(0, CutStored(base, kNameMax - suffix.size(), out[i].utf8))));
            candidate += suffix;
            bool utf8 = out[i].utf8;
            Settle(candidate, utf8);
            if (taken.insert(NameKey(candidate)).second) {
                out[i].name = candidate;
                out[i].utf8 = utf8;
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

struct Writer {
    std::string out;
    std::vector<ListNote> notes;
    size_t index = 0;

    // TAB, the key in 15 columns, '=' and the value; the literal form when the
    // value has blanks at its ends or control characters.  A value SyncTERM
    // would cut is cut here, and so is one whose line would not fit SyncTERM's
    // line buffer.
    void Key(std::string_view key, std::string_view text) {
        if (text.empty()) return;
        const size_t notesBefore = notes.size();
        Stored stored = StoredText(text);
        if (!stored.why.empty()) Note(notes, index, std::string(key) + ": " + stored.why);
        std::string_view value = stored.bytes;
        const bool utf8 = stored.utf8;
        // After a cut, the rest may be all code page 437 (see Settle): it is
        // then written from what a reader will take from it, as it will be
        // when written again.  True when that was done.
        auto settle = [&] {
            if (!utf8) return false;
            Stored rest = StoredText(value);
            if (rest.utf8) return false;
            const std::string again = DecodeCodePage(rest.bytes.data(), rest.bytes.size(), CodePage::Cp437);
            notes.resize(notesBefore);
            Note(notes, index, std::string(key) + ": cut; what is left fits code page 437 and is written in it");
            Key(key, again);
            return true;
        };
        if (size_t nul = value.find('\0'); nul != std::string_view::npos) {
            value = value.substr(0, nul);
            Note(notes, index, std::string(key) + ": the value ends at its NUL byte (SyncTERM stops reading there)");
            if (value.empty()) return;
        }
        if (value.size() > kValueMax) {
            value = value.substr(0, CutStored(value, kValueMax, utf8));
            Note(notes, index, std::string(key) + ": cut to the 1,023 bytes SyncTERM reads");
            if (settle()) return;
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
                while (n > 0 && Escape(value.substr(0, n)).size() + 2 > room) n = CutStored(value, n - 1, utf8);
                value = value.substr(0, n);
                if (settle()) return;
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
                value = value.substr(0, CutStored(value, room, utf8));
                Note(notes, index, std::string(key) + ": cut to fit SyncTERM's line length");
                if (settle()) return;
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
    if (SkipBom(bytes)) {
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
    r.lineNotes.Close(r.notes);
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
            Note(w.notes, i,
                 "name \"" + e.name + "\" written as \"" + Shown(names[i].name, names[i].utf8) + "\": " + names[i].why);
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
            const std::string* clock = ExtraOf(e, kTimeExtra);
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

        // A terminal that stands for Qodem's emulation is told once, as that
        // emulation among the settings SyncTERM has no place for.
        std::string lost = DosSettingsWithoutPlace(e, false, ExtraOf(e, "qodem.emulation") != nullptr);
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
        // Qodem's two flow-control switches, said as SyncTERM's one key when
        // the entry has no FlowControl of its own.
        const std::string* xon = ExtraOf(e, "qodem.xonxoff");
        const std::string* rts = ExtraOf(e, "qodem.rtscts");
        if ((xon || rts) && !ExtraOf(e, "syncterm.FlowControl")) {
            const bool x = xon && *xon == "true", r = !rts || *rts == "true";
            w.Key("FlowControl", x ? (r ? "RTSCTS_XONXOFF" : "XONXOFF") : (r ? "RTSCTS" : "None"));
        }

        for (const auto& [key, value] : e.extras) {
            if (key.compare(0, kPrefix.size(), kPrefix) != 0 || key == kTimeExtra) continue;
            std::string_view name = std::string_view(key).substr(kPrefix.size());
            if (!KeyIsWritable(name)) {
                Note(w.notes, i, "the setting \"" + std::string(name) + "\" cannot be written as a SyncTERM key");
                continue;
            }
            w.Key(name, value);
        }
        std::string foreign = ForeignExtras(e, kPrefix, {"qodem.xonxoff", "qodem.rtscts"});
        if (!foreign.empty()) Note(w.notes, i, "no place in SyncTERM for the settings " + foreign);
    }
    result.ok = true;
    result.bytes = std::move(w.out);
    result.notes = std::move(w.notes);
    return result;
}

bool LooksLikeSyncTerm(std::string_view bytes) {
    SkipBom(bytes);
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
