// Qodem's phone book, fonebook.txt: "[entry]" blocks of key=value lines, read
// by the rules of Qodem's own loader and written so that its loader reads back
// exactly what was meant.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "formats/lists/listutil.h"
#include "formats/lists/lists.h"
#include "formats/lists/syncterm_ini.h"
#include "model/wideconvert.h"

namespace {

using namespace lists;

// Qodem reads lines into a 1024-byte buffer.
constexpr size_t kLineBuffer = 1024;
// The longest line, LF excluded, that one read takes whole.
constexpr size_t kLineMax = kLineBuffer - 2;

constexpr std::string_view kHeader = "# Qodem Phonebook";
constexpr std::string_view kPrefix = "qodem.";
// The time of day of last_call, which WideEntry::lastCall (a date) has no room for.
constexpr std::string_view kTimeExtra = "qodem.last_call_time";

// Method names in Qodem's order, and the connection each is here (a command
// line is what SyncTERM calls a shell connection).
struct Method {
    const char* name;
    const char* connection;
    const char* defaultPort;  // what Qodem fills in when no port came first
};
constexpr std::array<Method, 7> kMethods = {{{"LOCAL", "local", ""},
                                             {"MODEM", "modem", ""},
                                             {"SSH", "ssh", "22"},
                                             {"RLOGIN", "rlogin", ""},
                                             {"TELNET", "telnet", "23"},
                                             {"SOCKET", "raw", "23"},
                                             {"CMDLINE", "shell", ""}}};

constexpr std::array<const char*, 14> kEmulations = {"TTY",    "ANSI",    "AVATAR",  "VT52",   "VT100",
                                                     "VT102",  "VT220",   "LINUX",   "L_UTF8", "XTERM",
                                                     "X_UTF8", "PETSCII", "ATASCII", "DEBUG"};
constexpr std::array<const char*, 27> kCodepages = {
    "CP437",  "ISO-8859-1", "ISO 8859-1",   "DEC",          "PETSCII",      "ATASCII", "CP720",  "CP737",  "CP775",
    "CP850",  "CP852",      "CP857",        "CP858",        "CP860",        "CP862",   "CP863",  "CP866",  "CP1250",
    "CP1251", "CP1252",     "Windows-1250", "Windows-1251", "Windows-1252", "KOI8_R",  "KOI8_U", "KOI8-R", "KOI8-U"};

constexpr std::array<int32_t, 10> kBauds = {300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};
constexpr const char* kParities[] = {"none", "even", "odd", "mark", "space"};

// Qodem's values of a new entry, for the settings kept as extras.
constexpr std::pair<std::string_view, std::string_view> kDefaults[] = {{"tagged", "false"},
                                                                       {"doorway", "config"},
                                                                       {"quicklearn", "false"},
                                                                       {"use_modem_cfg", "true"},
                                                                       {"use_default_toggles", "true"},
                                                                       {"toggles", "0"},
                                                                       {"xonxoff", "false"},
                                                                       {"rtscts", "true"},
                                                                       {"lock_dte_baud", "true"},
                                                                       {"capture_filename", ""},
                                                                       {"translate_8bit_filename", ""},
                                                                       {"translate_unicode_filename", ""},
                                                                       {"keybindings_filename", ""}};

// The DOS terminals Qodem emulates, and the emulation a DOS entry's terminal
// becomes.  ANSI-BBS and plain ANSI are both Qodem's ANSI (which draws code
// page 437, as a BBS expects); ANSI read back is ANSI-BBS, the one boards use.
struct TerminalMatch {
    uint8_t terminal;
    const char* emulation;
};
constexpr TerminalMatch kTerminals[] = {
    {kTerminalAnsiBbs, "ANSI"}, {kTerminalAnsi, "ANSI"},   {kTerminalAvatar, "AVATAR"}, {kTerminalTty, "TTY"},
    {kTerminalVt52, "VT52"},    {kTerminalVt100, "VT100"}, {kTerminalVt102, "VT102"}};
// Qodem's emulations without a DOS terminal, and the DOS terminal nearest to
// each: the xterm and Linux consoles and VT220 speak VT102's codes and more;
// the 8-bit machines' and the debug view have no DOS kin, and a DOS program
// shows them best undecoded.  The emulation itself stays among the extras.
constexpr TerminalMatch kNearest[] = {{kTerminalVt102, "VT220"}, {kTerminalVt102, "LINUX"},  {kTerminalVt102, "L_UTF8"},
                                      {kTerminalVt102, "XTERM"}, {kTerminalVt102, "X_UTF8"}, {kTerminalTty, "PETSCII"},
                                      {kTerminalTty, "ATASCII"}, {kTerminalTty, "DEBUG"}};
constexpr std::string_view kQodemDefaultEmulation = "X_UTF8";

// Qodem's emulation of a DOS terminal, or nullptr when it has none.
const char* EmulationOf(uint8_t terminal) {
    for (const TerminalMatch& m : kTerminals)
        if (m.terminal == terminal) return m.emulation;
    return nullptr;
}
uint8_t TerminalOf(std::string_view emulation) {
    for (const TerminalMatch& m : kTerminals)
        if (emulation == m.emulation) return m.terminal;
    for (const TerminalMatch& m : kNearest)
        if (emulation == m.emulation) return m.terminal;
    return kTerminalVt102;
}

// SyncTERM's FlowControl values, in the order its enum reads them, and what
// each is as Qodem's two switches.
constexpr std::array<const char*, 4> kFlowNames = {"RTSCTS", "XONXOFF", "RTSCTS_XONXOFF", "None"};
constexpr bool kFlowXon[] = {false, true, true, false};
constexpr bool kFlowRts[] = {true, false, true, false};

// The codepage an emulation sets when the entry names none.
const char* DefaultCodepage(std::string_view emulation) {
    if (emulation == "TTY") return "ISO-8859-1";
    if (emulation == "ANSI" || emulation == "AVATAR" || emulation == "LINUX" || emulation == "XTERM" ||
        emulation == "DEBUG")
        return "CP437";
    if (emulation == "PETSCII") return "PETSCII";
    if (emulation == "ATASCII") return "ATASCII";
    return "DEC";
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// ---- Reading

struct Reader {
    std::vector<WideEntry> entries;
    std::vector<ListNote> notes;
    LineNoteCap lineNotes;
    bool portSet = false;
    bool inNotes = false;
    std::vector<std::string> noteLines;
    bool hasNotes = false;

    void LineNoteAt(size_t entry, size_t line, std::string_view text) { lineNotes.Add(notes, entry, line, text); }
    WideEntry& Current() { return entries.back(); }
    size_t Index() const { return entries.size() - 1; }

    void SetExtra(std::string_view key, std::string value) {
        std::string full = std::string(kPrefix) + std::string(key);
        for (auto& kv : Current().extras)
            if (kv.first == full) {
                kv.second = std::move(value);
                return;
            }
        Current().extras.emplace_back(std::move(full), std::move(value));
    }
    void EraseExtra(std::string_view key) {
        auto& x = Current().extras;
        x.erase(
            std::remove_if(x.begin(), x.end(),
                           [&](const auto& kv) { return std::string_view(kv.first).substr(kPrefix.size()) == key; }),
            x.end());
    }

    void Start() {
        FinishNotes();
        if (!entries.empty()) Finish();
        entries.emplace_back();
        WideEntry& e = entries.back();
        // A new entry of Qodem's: a modem entry at 115200 baud, 8-N-1.
        e.connection = "modem";
        e.baudCode = kBaud115200;
        e.terminalCode = TerminalOf(kQodemDefaultEmulation);
        portSet = false;
        hasNotes = false;
    }
    void FinishNotes() {
        if (!hasNotes || entries.empty()) return;
        std::string comment;
        for (size_t i = 0; i < noteLines.size(); ++i) {
            if (i) comment += '\n';
            comment += noteLines[i];
        }
        Current().comment = std::move(comment);
        noteLines.clear();
        hasNotes = false;
    }
    // The extras in the order the writer puts them, so that a list written and
    // read again has them in the same order.
    void Finish();

    // The handlers of the keys whose values take more than a copy.
    void Port(std::string_view value, size_t line);
    void Doorway(std::string_view value);
    void Method(std::string_view value, size_t line);
    void Emulation(std::string_view value, size_t line);
    void Codepage(std::string_view value, size_t line);
    void Baud(std::string_view value, size_t line);
    void DataBits(std::string_view value, size_t line);
    void Parity(std::string_view value, size_t line);
    void StopBits(std::string_view value, size_t line);
    void LastCall(std::string_view value, size_t line);
    void Notes();
};

void Reader::Port(std::string_view value, size_t line) {
    WideEntry& e = Current();
    portSet = true;
    EraseExtra("port");
    uint32_t number = 0;
    if (value.empty()) {
        e.port = 0;
    } else if (ParsePortDigits(value, number)) {
        e.port = number;
    } else {
        e.port = 0;
        SetExtra("port", std::string(value));
        LineNoteAt(Index(), line, "port \"" + std::string(value) + "\" is no port number; kept as text");
    }
}

void Reader::Doorway(std::string_view value) {
    const char* d = "config";
    if (StartsWithNoCase(value, "doorway") || StartsWithNoCase(value, "always"))
        d = "always";
    else if (StartsWithNoCase(value, "mixed"))
        d = "mixed";
    else if (StartsWithNoCase(value, "never"))
        d = "never";
    SetExtra("doorway", d);
}

void Reader::Method(std::string_view value, size_t line) {
    const ::Method* m = &kMethods[0];
    bool found = false;
    for (const ::Method& candidate : kMethods)
        if (StartsWith(value, candidate.name)) {
            m = &candidate;
            found = true;
            break;
        }
    if (!found || value != m->name)
        LineNoteAt(Index(), line, "method \"" + std::string(value) + "\" read as " + m->name + ", as Qodem reads it");
    Current().connection = m->connection;
    if (!portSet) {
        portSet = true;
        Current().port = static_cast<uint32_t>(AtoL(m->defaultPort));
    }
}

void Reader::Emulation(std::string_view value, size_t line) {
    const char* em = "VT102";
    bool found = false;
    for (const char* candidate : kEmulations)
        if (EqualsNoCase(value, candidate)) {
            em = candidate;
            found = true;
        }
    if (!found) LineNoteAt(Index(), line, "emulation \"" + std::string(value) + "\" read as VT102, as Qodem does");
    SetExtra("emulation", em);
    Current().terminalCode = TerminalOf(em);
    EraseExtra("codepage");  // the emulation sets its own codepage
}

void Reader::Codepage(std::string_view value, size_t line) {
    bool found = std::any_of(kCodepages.begin(), kCodepages.end(), [&](const char* c) { return value == c; });
    if (!found) LineNoteAt(Index(), line, "codepage \"" + std::string(value) + "\" read as DEC, as Qodem does");
    SetExtra("codepage", found ? std::string(value) : "DEC");
}

void Reader::Baud(std::string_view value, size_t line) {
    auto it = std::find_if(kBauds.begin(), kBauds.end(), [&](int32_t b) { return value == std::to_string(b); });
    if (it == kBauds.end()) {
        LineNoteAt(Index(), line, "baud \"" + std::string(value) + "\" is not one of Qodem's; ignored, as Qodem does");
        return;
    }
    EraseExtra("baud");
    if (*it == 230400) {
        // No DOS baud code: the fastest one, and the rate itself beside it.
        Current().baudCode = kBaud115200;
        SetExtra("baud", "230400");
    } else {
        Current().baudCode = static_cast<uint8_t>(BaudCodeOf(*it));
    }
}

void Reader::DataBits(std::string_view value, size_t line) {
    if (value == "8" || value == "7" || value == "6" || value == "5")
        Current().dataBitsCode = static_cast<uint8_t>(value[0] - '4');
    else
        LineNoteAt(Index(), line, "data_bits \"" + std::string(value) + "\" ignored, as Qodem does");
}

void Reader::Parity(std::string_view value, size_t line) {
    bool found = false;
    for (uint8_t i = 0; i < 5; ++i)
        if (value == kParities[i]) Current().parityCode = i, found = true;
    if (!found) LineNoteAt(Index(), line, "parity \"" + std::string(value) + "\" ignored, as Qodem does");
}

void Reader::StopBits(std::string_view value, size_t line) {
    if (value == "1" || value == "2")
        Current().stopBitsCode = value == "2" ? 2 : 0;
    else
        LineNoteAt(Index(), line, "stop_bits \"" + std::string(value) + "\" ignored, as Qodem does");
}

void Reader::LastCall(std::string_view value, size_t line) {
    WideEntry& e = Current();
    EraseExtra("last_call_time");
    e.lastCall.clear();
    int64_t seconds = AtoL(value);
    if (seconds == 0) return;
    // Bounded before any arithmetic: the file may hold any 64-bit count,
    // and negating or rounding the extremes would overflow.
    constexpr int64_t kLimit = 4000000LL * 86400;
    bool inRange = seconds > -kLimit && seconds < kLimit;
    int64_t days = !inRange ? 0 : seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    int64_t rest = seconds - days * 86400;
    Date d = CivilFromDays(days);
    if (!inRange || d.year < 1 || d.year > 9999) {
        LineNoteAt(Index(), line, "last_call " + std::string(value) + " is no date; read as never");
        return;
    }
    e.lastCall = IsoDate(d);
    if (rest) {
        char clock[40];  // room for any int, though rest is below one day
        std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", static_cast<int>(rest / 3600),
                      static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
        SetExtra("last_call_time", clock);
    }
}

void Reader::Notes() {
    noteLines.clear();
    hasNotes = true;
    inNotes = true;
}

// What a key line does to the entry.
using KeyHandler = void (*)(Reader& r, std::string_view value, size_t line);
struct KeyRule {
    std::string_view key;
    KeyHandler handle;
};

// A true/false setting kept as an extra: `other` when the value begins with
// it, else Qodem's default.
template <const char* kKey, bool kDefault, bool kCaseIgnored = false>
void Flag(Reader& r, std::string_view value, size_t) {
    std::string_view other = kDefault ? "false" : "true";
    bool flipped = kCaseIgnored ? StartsWithNoCase(value, other) : StartsWith(value, other);
    r.SetExtra(kKey, flipped != kDefault ? "true" : "false");
}

// A setting kept as an extra just as it is.
template <const char* kKey>
void Text(Reader& r, std::string_view value, size_t) {
    r.SetExtra(kKey, std::string(value));
}

constexpr char kTagged[] = "tagged";
constexpr char kQuicklearn[] = "quicklearn";
constexpr char kUseModemCfg[] = "use_modem_cfg";
constexpr char kUseDefaultToggles[] = "use_default_toggles";
constexpr char kXonxoff[] = "xonxoff";
constexpr char kRtscts[] = "rtscts";
constexpr char kCaptureFilename[] = "capture_filename";
constexpr char kTranslate8bitFilename[] = "translate_8bit_filename";
constexpr char kTranslateUnicodeFilename[] = "translate_unicode_filename";
constexpr char kKeybindingsFilename[] = "keybindings_filename";

// In the order Qodem's loader tries them: a key line belongs to the first key
// its key text begins with.  The writer puts the extras in this order too.
constexpr KeyRule kKeys[] = {
    {"name", [](Reader& r, std::string_view v, size_t) { r.Current().name.assign(v); }},
    {"address", [](Reader& r, std::string_view v, size_t) { r.Current().address.assign(v); }},
    {"port", [](Reader& r, std::string_view v, size_t line) { r.Port(v, line); }},
    {"username", [](Reader& r, std::string_view v, size_t) { r.Current().user.assign(v); }},
    {"password", [](Reader& r, std::string_view v, size_t) { r.Current().password.assign(v); }},
    {kTagged, Flag<kTagged, false, true>},
    {"doorway", [](Reader& r, std::string_view v, size_t) { r.Doorway(v); }},
    {"method", [](Reader& r, std::string_view v, size_t line) { r.Method(v, line); }},
    {"emulation", [](Reader& r, std::string_view v, size_t line) { r.Emulation(v, line); }},
    {"codepage", [](Reader& r, std::string_view v, size_t line) { r.Codepage(v, line); }},
    {kQuicklearn, Flag<kQuicklearn, false>},
    {kUseModemCfg, Flag<kUseModemCfg, true>},
    {kUseDefaultToggles, Flag<kUseDefaultToggles, true>},
    {"toggles", [](Reader& r, std::string_view v,
                   size_t) { r.SetExtra("toggles", std::to_string(static_cast<int32_t>(AtoL(v)))); }},
    {kXonxoff, Flag<kXonxoff, false>},
    {kRtscts, Flag<kRtscts, true>},
    {"baud", [](Reader& r, std::string_view v, size_t line) { r.Baud(v, line); }},
    {"data_bits", [](Reader& r, std::string_view v, size_t line) { r.DataBits(v, line); }},
    {"parity", [](Reader& r, std::string_view v, size_t line) { r.Parity(v, line); }},
    {"stop_bits", [](Reader& r, std::string_view v, size_t line) { r.StopBits(v, line); }},
    {"lock_dte_baud",
     [](Reader& r, std::string_view v, size_t) {
         if (v == "true" || v == "false") r.SetExtra("lock_dte_baud", std::string(v));
     }},
    {"times_on", [](Reader& r, std::string_view v,
                    size_t) { r.Current().totalCalls = static_cast<uint32_t>(static_cast<uint64_t>(AtoL(v))); }},
    {"last_call", [](Reader& r, std::string_view v, size_t line) { r.LastCall(v, line); }},
    {"notes", [](Reader& r, std::string_view, size_t) { r.Notes(); }},
    {"script_filename", [](Reader& r, std::string_view v, size_t) { r.Current().script.assign(v); }},
    {kCaptureFilename, Text<kCaptureFilename>},
    {kTranslate8bitFilename, Text<kTranslate8bitFilename>},
    {kTranslateUnicodeFilename, Text<kTranslateUnicodeFilename>},
    // Qodem's loader ends an entry at this key.
    {kKeybindingsFilename, Text<kKeybindingsFilename>},
};

// The rule a key line's key text belongs to, or nullptr.
const KeyRule* RuleOf(std::string_view key) {
    for (const KeyRule& rule : kKeys)
        if (StartsWith(key, rule.key)) return &rule;
    return nullptr;
}

// The place of a key among Qodem's; unknown keys after all of them.
size_t KeyRank(std::string_view key) {
    size_t i = 0;
    while (i < std::size(kKeys) && kKeys[i].key != key) ++i;
    return i;
}

void Reader::Finish() {
    auto rank = [](const std::string& key) {
        return KeyRank(key == kTimeExtra ? "last_call" : std::string_view(key).substr(kPrefix.size()));
    };
    auto& x = Current().extras;
    // A setting at Qodem's default says nothing the writer would not write anyway.
    const std::string* emulation = ExtraOf(Current(), "qodem.emulation");
    const std::string_view em = emulation ? std::string_view(*emulation) : kQodemDefaultEmulation;
    const std::string_view codepage = DefaultCodepage(em);
    // The terminal code says the emulation when the writer would give the
    // same one back; the others (X_UTF8, Qodem's default, among them) are kept.
    const char* said = EmulationOf(Current().terminalCode);
    if (!emulation && !(said && em == said)) {
        x.emplace_back(std::string(kPrefix) + "emulation", std::string(em));
    }
    x.erase(std::remove_if(x.begin(), x.end(),
                           [&](const auto& kv) {
                               std::string_view k = std::string_view(kv.first).substr(kPrefix.size());
                               if (k == "codepage") return kv.second == codepage;
                               if (k == "emulation") return said && kv.second == said;
                               for (const auto& [key, value] : kDefaults)
                                   if (k == key) return kv.second == value;
                               return false;
                           }),
            x.end());
    std::stable_sort(x.begin(), x.end(), [&](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
}

// ---- Writing

struct Writer {
    std::string out;
    std::vector<ListNote> notes;
    size_t index = 0;

    // A value Qodem's loader reads back unchanged: one line (control
    // characters other than TAB become blanks), no blanks at its end (the
    // loader strips them), and short enough for the loader's line buffer.
    std::string Clean(std::string_view key, std::string_view value) {
        std::string v(value);
        std::string why;
        for (char& c : v)
            if (IsControl(c) && c != '\t') {
                c = ' ';
                why = "line breaks and control characters became blanks";
            }
        size_t room = kLineMax - key.size() - 1;
        if (v.size() > room) {
            v.resize(Utf8Cut(v, room));
            why += std::string(why.empty() ? "" : "; ") + "cut to Qodem's line length";
        }
        size_t trimmed = TrimRight(v).size();
        if (trimmed != v.size()) {
            v.resize(trimmed);
            why += std::string(why.empty() ? "" : "; ") + "blanks at the end removed (Qodem drops them)";
        }
        if (!why.empty()) Note(notes, index, std::string(key) + ": " + why);
        return v;
    }
    void Put(std::string_view key, std::string_view value) {
        out += key;
        out += '=';
        out += Clean(key, value);
        out += '\n';
    }
    void PutExtra(const WideEntry& e, std::string_view key, std::string_view fallback) {
        const std::string* v = ExtraOf(e, std::string(kPrefix) + std::string(key));
        Put(key, v ? std::string_view(*v) : fallback);
    }
    // Qodem keeps notes line by line until a line that is a prefix of "END".
    void PutNotes(std::string_view comment) {
        std::string block;
        std::string why;
        size_t start = 0;
        while (true) {
            size_t end = comment.find('\n', start);
            std::string line(
                comment.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
            for (char& c : line)
                if (IsControl(c) && c != '\t') {
                    c = ' ';
                    if (why.find("control") == std::string::npos) why += "; control characters became blanks";
                }
            if (line.size() > kLineMax) {
                line.resize(Utf8Cut(line, kLineMax));
                if (why.find("cut") == std::string::npos) why += "; long lines cut to Qodem's line length";
            }
            if (TrimRight(line).size() != line.size()) {
                line.resize(TrimRight(line).size());
                if (why.find("end of") == std::string::npos)
                    why += "; blanks at the end of lines removed (Qodem drops them)";
            }
            if (!line.empty() && std::string_view("END").substr(0, line.size()) == line) {
                line.insert(0, 1, ' ');
                if (why.find("END") == std::string::npos)
                    why += "; a line of just E, EN or END got a blank before it (Qodem would end the notes there)";
            }
            block += line;
            block += '\n';
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        if (!why.empty()) Note(notes, index, "notes: " + why.substr(2));
        // Notes of one empty line read back as no notes: write none.
        if (block == "\n") return;
        out += "notes=<<<END\n";
        out += block;
        out += "END\n";
    }
};

const char* MethodName(const std::string& connection, std::string& note) {
    for (const Method& m : kMethods)
        if (connection == m.connection) return m.name;
    struct Alias {
        const char* connection;
        const char* method;
    } aliases[] = {{"socket", "SOCKET"},  {"cmdline", "CMDLINE"}, {"sshna", "SSH"},  {"rloginreversed", "RLOGIN"},
                   {"telnets", "TELNET"}, {"serial", "MODEM"},    {"norts", "MODEM"}};
    for (const Alias& a : aliases)
        if (connection == a.connection) {
            if (connection != "socket" && connection != "cmdline")
                note = "connection \"" + connection + "\" written as Qodem's " + a.method;
            return a.method;
        }
    note = "connection \"" + connection + "\" has no Qodem method; written as TELNET";
    return "TELNET";
}

}  // namespace

ListReadResult ParseQodem(std::string_view bytes) {
    ListReadResult result;
    Reader r;
    if (SkipBom(bytes)) {
        Note(r.notes, ListNote::kFileNote,
             "the file starts with a UTF-8 byte-order mark, which Qodem does not expect; read without it");
    }
    enum { kOutside, kInEntry } state = kOutside;
    LineReader lines(bytes, kLineBuffer);
    Line line;
    while (lines.Next(line)) {
        std::string_view raw = line.text;
        if (size_t nul = raw.find('\0'); nul != std::string_view::npos) raw = raw.substr(0, nul);
        if (lines.LastWasCut())
            r.LineNoteAt(r.entries.empty() ? ListNote::kFileNote : r.Index(), line.number,
                         "longer than the 1,023 bytes Qodem reads as one line; the rest is read as another line");
        if (r.inNotes) {
            // Trailing blanks go, leading ones stay; a prefix of "END" ends the notes.
            std::string_view note = TrimRight(raw);
            if (!note.empty() && std::string_view("END").substr(0, note.size()) == note) {
                r.inNotes = false;
                r.FinishNotes();
                continue;
            }
            r.noteLines.emplace_back(note);
            continue;
        }
        std::string_view t = Trim(raw);
        if (t.empty() || t[0] == '#') continue;
        if (state == kOutside) {
            if (StartsWith(t, "[entry]")) {
                r.Start();
                state = kInEntry;
            } else {
                r.LineNoteAt(ListNote::kFileNote, line.number, "outside any [entry]; ignored, as Qodem does");
            }
            continue;
        }
        size_t eq = t.find('=');
        if (eq == std::string_view::npos) {
            if (StartsWith(t, "[entry]"))
                r.LineNoteAt(r.Index(), line.number,
                             "[entry] before the entry above ended with keybindings_filename: Qodem reads the lines "
                             "after it into the entry above");
            else
                r.LineNoteAt(r.Index(), line.number, "no '='; ignored, as Qodem does");
            continue;
        }
        std::string_view key = t.substr(0, eq);
        std::string_view value = t.substr(eq + 1);
        const KeyRule* rule = RuleOf(key);
        if (!rule) {
            r.LineNoteAt(r.Index(), line.number, "key \"" + std::string(key) + "\" is not Qodem's; ignored");
            continue;
        }
        rule->handle(r, value, line.number);
        if (rule->key == kKeybindingsFilename) state = kOutside;
    }
    if (r.inNotes) {
        Note(r.notes, r.Index(), "the notes of the last entry are not closed by END");
        r.FinishNotes();
    }
    if (!r.entries.empty()) r.Finish();
    r.lineNotes.Close(r.notes);
    result.ok = true;
    result.entries = std::move(r.entries);
    result.notes = std::move(r.notes);
    return result;
}

ListWriteResult WriteQodem(const std::vector<WideEntry>& entries) {
    ListWriteResult result;
    Writer w;
    w.out = std::string(kHeader) + "\n#\n\n";
    if (entries.empty())
        Note(w.notes, ListNote::kFileNote,
             "a phone book without entries; Qodem may not open it (it expects at least one)");
    for (size_t i = 0; i < entries.size(); ++i) {
        const WideEntry& e = entries[i];
        w.index = i;
        w.out += "[entry]\n";
        w.Put("name", e.name);
        w.Put("address", e.address);
        std::string methodNote;
        const char* method = MethodName(e.connection, methodNote);
        if (!methodNote.empty()) Note(w.notes, i, methodNote);
        if (e.port > 65535) Note(w.notes, i, "port " + std::to_string(e.port) + " is above 65535; not written");
        std::string port;  // empty: the method's usual port, which a list without a port means
        if (e.port > 0 && e.port <= 65535) {
            port = std::to_string(e.port);
        } else if (const std::string* text = ExtraOf(e, "qodem.port")) {
            // The loader reads back the text made one line: blanks alone are
            // no port, and a number is read as that number.
            std::string line(*text);
            for (char& c : line)
                if (IsControl(c) && c != '\t') c = ' ';
            line.resize(TrimRight(line).size());
            uint32_t number = 0;
            if (line.empty()) {
                Note(w.notes, i, "port: a text of blanks and control characters; the usual port written");
            } else if (!ParsePortDigits(line, number)) {
                port = *text;
            } else {
                Note(w.notes, i, "port \"" + *text + "\" reads back as the number " + std::to_string(number));
                if (number > 0) port = std::to_string(number);
            }
        }
        if (port.empty()) {
            for (const Method& m : kMethods)
                if (std::string_view(method) == m.name) port = m.defaultPort;
            if (std::string_view(method) == "RLOGIN") port = "513";
        }
        w.Put("port", port);
        w.Put("username", e.user);
        w.Put("password", e.password);
        w.PutExtra(e, "tagged", "false");
        w.PutExtra(e, "doorway", "config");
        w.Put("method", method);
        // Qodem's own emulation when the entry came from Qodem, else the one
        // of its DOS terminal; a terminal Qodem does not emulate is shown
        // undecoded (TTY) and said, rather than given Qodem's xterm default.
        const std::string* kept = ExtraOf(e, "qodem.emulation");
        const char* emulation = kept ? kept->c_str() : EmulationOf(e.terminalCode);
        if (!emulation) {
            char buf[8];
            emulation = "TTY";
            Note(w.notes, i,
                 std::string("terminal ") + TerminalDisplayName(e.terminalCode, buf) +
                     " has no Qodem emulation; written as TTY");
        }
        if (!kept && e.terminalCode == kTerminalAnsi)
            Note(w.notes, i, "terminal ANSI written as Qodem's ANSI, which is read back as ANSI-BBS");
        w.Put("emulation", emulation);
        w.PutExtra(e, "codepage", DefaultCodepage(emulation));
        w.PutExtra(e, "quicklearn", "false");
        w.PutExtra(e, "use_modem_cfg", "true");

        std::string lost = DosSettingsWithoutPlace(e, true, true);
        auto lose = [&lost](const std::string& what) { lost += (lost.empty() ? "" : ", ") + what; };
        int32_t rate = BaudRateOf(e.baudCode);
        const std::string* fast = ExtraOf(e, "qodem.baud");
        std::string baud;
        if (rate == 115200 && fast && *fast == "230400")
            baud = "230400";
        else if (std::find(kBauds.begin(), kBauds.end(), rate) != kBauds.end())
            baud = std::to_string(rate);
        else {
            // 110, 600 and 14400 baud: the next rate Qodem has.
            auto next = std::find_if(kBauds.begin(), kBauds.end(), [&](int32_t b) { return b > rate; });
            baud = std::to_string(rate && next != kBauds.end() ? *next : 115200);
            lose("baud rate " + (rate ? std::to_string(rate) : "#" + std::to_string(e.baudCode)) + " (written as " +
                 baud + ")");
        }
        w.Put("baud", baud);
        if (e.dataBitsCode >= 1 && e.dataBitsCode <= 4)
            w.Put("data_bits", std::string(1, static_cast<char>('4' + e.dataBitsCode)));
        else {
            w.Put("data_bits", "8");
            lose(std::string("data bits ") +
                 (e.dataBitsCode == kDataBits4 ? "4" : "#" + std::to_string(e.dataBitsCode)));
        }
        w.Put("parity", e.parityCode < kParityCount ? kParities[e.parityCode] : "none");
        if (e.parityCode >= 5) lose("parity #" + std::to_string(e.parityCode));
        w.Put("stop_bits", e.stopBitsCode == kStopBits2 ? "2" : "1");
        if (e.stopBitsCode == kStopBits1Half)
            lose("stop bits 1.5");
        else if (e.stopBitsCode > kStopBits2)
            lose("stop bits #" + std::to_string(e.stopBitsCode));
        // Qodem's own switches, else SyncTERM's flow control said as them.
        const std::string* flow = ExtraOf(e, "syncterm.FlowControl");
        if (flow && !ExtraOf(e, "qodem.xonxoff") && !ExtraOf(e, "qodem.rtscts")) {
            const size_t f = static_cast<size_t>(syncterm::ParseEnum(*flow, kFlowNames, 0));
            w.Put("xonxoff", kFlowXon[f] ? "true" : "false");
            w.Put("rtscts", kFlowRts[f] ? "true" : "false");
        } else {
            w.PutExtra(e, "xonxoff", "false");
            w.PutExtra(e, "rtscts", "true");
        }
        w.PutExtra(e, "lock_dte_baud", "true");
        w.Put("times_on", std::to_string(e.totalCalls));
        w.PutExtra(e, "use_default_toggles", "true");
        w.PutExtra(e, "toggles", "0");
        int64_t seconds = 0;
        Date d;
        if (!e.lastCall.empty()) {
            if (ParseIsoDate(e.lastCall, d)) {
                seconds = DaysFromCivil(d.year, d.month, d.day) * 86400;
                const std::string* clock = ExtraOf(e, kTimeExtra);
                if (clock && clock->size() == 8 && (*clock)[2] == ':' && (*clock)[5] == ':')
                    seconds +=
                        AtoL(clock->substr(0, 2)) * 3600 + AtoL(clock->substr(3, 2)) * 60 + AtoL(clock->substr(6, 2));
                // Qodem counts the seconds since 1970; 0 is never.
                if (seconds == 0) seconds = 1;
            } else {
                Note(w.notes, i, "last call \"" + e.lastCall + "\" is no date; written as never");
            }
        }
        w.Put("last_call", std::to_string(seconds));
        if (!e.comment.empty()) w.PutNotes(e.comment);
        w.Put("script_filename", e.script);
        w.PutExtra(e, "capture_filename", "");
        w.PutExtra(e, "translate_8bit_filename", "");
        w.PutExtra(e, "translate_unicode_filename", "");
        // Qodem's loader ends an entry at this key: it comes last.
        w.PutExtra(e, "keybindings_filename", "");
        w.out += '\n';
        if (!lost.empty()) Note(w.notes, i, "no place in Qodem for: " + lost);
        std::string unknown;
        for (const auto& [key, value] : e.extras) {
            if (!StartsWith(key, kPrefix) || key == kTimeExtra) continue;
            std::string_view k = std::string_view(key).substr(kPrefix.size());
            if (KeyRank(k) == std::size(kKeys)) unknown += (unknown.empty() ? "" : ", ") + key;
        }
        if (!unknown.empty()) Note(w.notes, i, "Qodem has no keys for the settings " + unknown);
        std::string foreign = ForeignExtras(e, kPrefix, {"syncterm.FlowControl"});
        if (!foreign.empty()) Note(w.notes, i, "no place in Qodem for the settings " + foreign);
    }
    result.ok = true;
    result.bytes = std::move(w.out);
    result.notes = std::move(w.notes);
    return result;
}

bool LooksLikeQodem(std::string_view bytes) {
    SkipBom(bytes);
    LineReader lines(bytes.substr(0, 64 * 1024), kLineBuffer);
    Line line;
    bool entry = false;
    while (lines.Next(line)) {
        std::string_view t = Trim(line.text);
        if (StartsWith(t, kHeader)) return true;
        if (t.empty() || t[0] == '#') continue;
        if (StartsWith(t, "[entry]")) {
            entry = true;
            continue;
        }
        if (!entry) return false;
        if (StartsWith(t, "method=") || StartsWith(t, "keybindings_filename=")) return true;
    }
    return false;
}
