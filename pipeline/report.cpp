// The loss report of convert --report: what a directory format will not give
// back as it was.  Nothing here knows a format.  Each entry is written alone by
// the format's own writer and read back by its own reader, in memory, and the
// two records are compared field by field; so the report follows the formats
// wherever they go.  Whether a format keeps a field at all ("dropped" rather
// than "becomes") is found the same way, by sending probe records through it.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "model/codepage.h"
#include "pipeline/pipeline.h"
#include "platform/platform.h"
#include "resources/stringids.h"

namespace dialmorph {

namespace {

enum class Kind {
    Text,    // a text shown as it is
    Secret,  // a text never shown (the password)
    Date,    // lastCall: YYMMDD or empty ("never")
    Calls,   // totalCalls, 16-bit
    Baud,
    DataBits,
    StopBits,
    Parity,
    Protocol,
    Terminal,
    Prefix,
    Option,  // one bit of options
};

struct FieldDef {
    const char* label;
    Kind kind;
    size_t offset;
    size_t size;      // bytes of the record field
    uint8_t bit = 0;  // Option: the mask
    int codes = 0;    // coded fields: how many codes the record's table has
};

#define DM_FIELD(member) offsetof(DirEntry, member), sizeof(DirEntry::member)
const FieldDef kFields[] = {
    {"name", Kind::Text, DM_FIELD(name)},
    {"phone", Kind::Text, DM_FIELD(phone)},
    {"password", Kind::Secret, DM_FIELD(password)},
    {"script", Kind::Text, DM_FIELD(script)},
    {"baud rate", Kind::Baud, DM_FIELD(baudCode), 0, kBaudCount},
    {"data bits", Kind::DataBits, DM_FIELD(dataBitsCode), 0, kDataBitsCount},
    {"stop bits", Kind::StopBits, DM_FIELD(stopBitsCode), 0, kStopBitsCount},
    {"parity", Kind::Parity, DM_FIELD(parityCode), 0, kParityCount},
    {"last call", Kind::Date, DM_FIELD(lastCall)},
    {"total calls", Kind::Calls, DM_FIELD(totalCalls)},
    {"protocol", Kind::Protocol, DM_FIELD(protocolCode), 0, kProtocolCount},
    {"terminal", Kind::Terminal, DM_FIELD(terminalCode), 0, kTerminalCount},
    {"dialing prefix", Kind::Prefix, DM_FIELD(prefixCode), 0, kPrefixCount},
    {"Echo On", Kind::Option, DM_FIELD(options), OPT_ECHO},
    {"Add LF", Kind::Option, DM_FIELD(options), OPT_ADD_LF},
    {"Destructive BS", Kind::Option, DM_FIELD(options), OPT_DESTRUCTIVE_BS},
    {"use DEL for BS", Kind::Option, DM_FIELD(options), OPT_DEL_FOR_BS},
    {"Strip high order bit", Kind::Option, DM_FIELD(options), OPT_STRIP_HIGH},
};
#undef DM_FIELD
constexpr size_t kFieldCount = sizeof kFields / sizeof kFields[0];

bool IsText(const FieldDef& f) { return f.kind == Kind::Text || f.kind == Kind::Secret || f.kind == Kind::Date; }

const uint8_t* Bytes(const DirEntry& e, const FieldDef& f) { return reinterpret_cast<const uint8_t*>(&e) + f.offset; }

// A record text up to its NUL, never past its capacity less the NUL.
std::string TextOf(const DirEntry& e, const FieldDef& f) {
    const char* p = reinterpret_cast<const char*>(Bytes(e, f));
    return std::string(p, strnlen(p, f.size - 1));
}

uint32_t NumberOf(const DirEntry& e, const FieldDef& f) {
    const uint8_t* p = Bytes(e, f);
    if (f.kind == Kind::Option) return (p[0] & f.bit) != 0;
    if (f.kind == Kind::Calls) return static_cast<uint32_t>(p[0] | p[1] << 8);
    return p[0];
}

bool Same(const DirEntry& a, const DirEntry& b, const FieldDef& f) {
    return IsText(f) ? TextOf(a, f) == TextOf(b, f) : NumberOf(a, f) == NumberOf(b, f);
}

// Gives field f of `to` the value it has in `from`.
void CopyField(DirEntry& to, const DirEntry& from, const FieldDef& f) {
    auto* p = reinterpret_cast<uint8_t*>(&to) + f.offset;
    if (f.kind == Kind::Option)
        p[0] = static_cast<uint8_t>((p[0] & ~f.bit) | (Bytes(from, f)[0] & f.bit));
    else
        std::memcpy(p, Bytes(from, f), f.size);
}

void SetText(DirEntry& e, const FieldDef& f, const std::string& text) {
    auto* p = reinterpret_cast<char*>(&e) + f.offset;
    std::memset(p, 0, f.size);
    std::memcpy(p, text.data(), std::min(text.size(), f.size - 1));
}

void SetNumber(DirEntry& e, const FieldDef& f, uint32_t value) {
    auto* p = reinterpret_cast<uint8_t*>(&e) + f.offset;
    if (f.kind == Kind::Option)
        p[0] = static_cast<uint8_t>(value ? p[0] | f.bit : p[0] & ~f.bit);
    else if (f.kind == Kind::Calls)
        p[0] = static_cast<uint8_t>(value & 0xFF), p[1] = static_cast<uint8_t>(value >> 8);
    else
        p[0] = static_cast<uint8_t>(value);
}

std::string Quoted(const std::string& text, CodePage cp) {
    return "'" + DecodeCodePage(text.data(), text.size(), cp) + "'";
}

// A field's value in the words of the list and the Entry Data dialog; a code
// outside its table shows as "#" and the number.
std::string Show(const DirEntry& e, const FieldDef& f, CodePage cp) {
    uint32_t n = NumberOf(e, f);
    bool known = f.codes == 0 || n < static_cast<uint32_t>(f.codes);
    char buf[64];
    switch (f.kind) {
    case Kind::Text:
    case Kind::Secret: return Quoted(TextOf(e, f), cp);
    case Kind::Date: {
        std::string date = TextOf(e, f);
        return date.empty() ? "never" : DecodeCodePage(date.c_str(), std::strlen(date.c_str()), cp);
    }
    case Kind::Calls: return std::to_string(n);
    case Kind::Option: return n ? "on" : "off";
    default: break;
    }
    if (!known) return "#" + std::to_string(n);
    switch (f.kind) {
    case Kind::Baud: return std::to_string(BaudRateOf(static_cast<uint8_t>(n)));
    case Kind::DataBits: return DataBitsTexts[n];
    case Kind::StopBits:
        return DecodeCodePage(StopBitsTexts[n], std::strlen(StopBitsTexts[n]),
                              CodePage::Cp1252);  // the program's own "1½"
    case Kind::Parity: LoadText(IDS_PARITY_NONE + static_cast<int>(n), buf, sizeof buf); return buf;
    case Kind::Protocol: return ProtocolNames[n];
    case Kind::Terminal: return TerminalNames[n];
    case Kind::Prefix: return PrefixTexts[n];
    default: return std::to_string(n);
    }
}

// The plain words for one field that does not come back as it was.  `kept`
// says whether the format keeps the field at all.
std::string Describe(const DirEntry& before, const DirEntry& after, const FieldDef& f, bool kept, CodePage cp) {
    std::string label = f.label;
    if (f.kind == Kind::Option) {
        if (!kept && NumberOf(before, f)) return label + " dropped";
        return label + " " + Show(before, f, cp) + " becomes " + Show(after, f, cp);
    }
    if (IsText(f)) {
        std::string b = TextOf(before, f), a = TextOf(after, f);
        bool cut = !a.empty() && a.size() < b.size() && b.compare(0, a.size(), a) == 0;
        if (f.kind == Kind::Secret) {
            // The user's password is never printed; a value the format puts
            // in place of an empty one is not the user's and may be.
            if (b.empty()) return "empty " + label + " becomes " + Show(after, f, cp);
            if (!kept) return label + " dropped";
            if (cut) return label + " cut to " + std::to_string(a.size()) + " characters";
            return label + " changed";
        }
        if (!kept && !b.empty())
            return label + " " + Show(before, f, cp) + " dropped" +
                   (a.empty() ? "" : " (comes back as " + Show(after, f, cp) + ")");
        if (cut) return label + " cut to " + std::to_string(a.size()) + " characters";
        return label + " " + Show(before, f, cp) + " becomes " + Show(after, f, cp);
    }
    if (!kept) {
        bool zero = f.kind == Kind::Calls && NumberOf(after, f) == 0;
        return label + " " + Show(before, f, cp) + " dropped" +
               (zero ? "" : " (comes back as " + Show(after, f, cp) + ")");
    }
    return label + " " + Show(before, f, cp) + " becomes " + Show(after, f, cp);
}

// Sends records through the writer and the reader of one type.
class RoundTrip {
public:
    explicit RoundTrip(const TypeInfo& type) : type_(type) {}

    // Writes `records` and reads the bytes back into `back`.  false, with the
    // reader's message, when reading fails; what the writer cannot hold is
    // expected here and not told.
    bool Run(const std::vector<DirEntry>& records, std::vector<DirEntry>& back) {
        DirectoryRead r = type_.parseDirectory(type_.buildDirectory(records).bytes);
        if (r.error) {
            error_ = DesignMessage(type_.readCaption, r.error);
            return false;
        }
        back = std::move(r.records);
        return true;
    }

    // One record alone; false in `survived` when reading gives nothing back.
    bool RunOne(const DirEntry& record, DirEntry& back, bool& survived) {
        std::vector<DirEntry> out;
        if (!Run({record}, out)) return false;
        survived = !out.empty();
        if (survived) back = out[0];
        return true;
    }

    const std::string& Error() const { return error_; }

private:
    const TypeInfo& type_;
    std::string error_;
};

// A record every format gives back: a plain name, every code zero.
DirEntry ProbeBase() {
    DirEntry base{};
    std::strcpy(base.name, "PROBE");
    return base;
}

// Which fields the format keeps at all: a field is dropped when records that
// differ only in it all come back with the same value.
bool FindKeptFields(RoundTrip& trip, bool (&kept)[kFieldCount]) {
    DirEntry base = ProbeBase();
    for (size_t i = 0; i < kFieldCount; ++i) {
        const FieldDef& f = kFields[i];
        std::vector<DirEntry> probes;
        if (IsText(f)) {
            // Digits, so that a date field takes them as well as a name does.
            for (const char* v : {"930115", "940216"}) {
                DirEntry e = base;
                SetText(e, f, v);
                probes.push_back(e);
            }
        } else {
            uint32_t values = f.kind == Kind::Option ? 2 : f.kind == Kind::Calls ? 3 : static_cast<uint32_t>(f.codes);
            for (uint32_t v = 0; v < values; ++v) {
                DirEntry e = base;
                SetNumber(e, f, f.kind == Kind::Calls ? v * 1000 + 1 : v);
                probes.push_back(e);
            }
        }
        kept[i] = false;
        std::vector<DirEntry> backs;
        for (const DirEntry& p : probes) {
            DirEntry back{};
            bool survived = false;
            if (!trip.RunOne(p, back, survived)) return false;
            if (!survived) continue;
            for (const DirEntry& other : backs)
                if (!Same(back, other, f)) kept[i] = true;
            backs.push_back(back);
        }
    }
    return true;
}

// What one entry loses; `words` empty when it comes back as it was.
struct EntryLoss {
    size_t index;
    std::string words;
};

// The words for one entry and what it came back as; "" when it came back as it was.
std::string EntryWords(const DirEntry& before, const DirEntry& after, const bool (&kept)[kFieldCount], CodePage cp) {
    std::string words;
    DirEntry patched = after;
    for (size_t k = 0; k < kFieldCount; ++k) {
        if (!Same(before, after, kFields[k]))
            words += (words.empty() ? "" : "; ") + Describe(before, after, kFields[k], kept[k], cp);
        // Told or equal; what a text holds after its NUL means nothing.
        CopyField(patched, before, kFields[k]);
    }
    // Bytes no field above covers (the reserved ones, unused option bits) are
    // compared too, so that no change goes untold.
    if (std::memcmp(&patched, &before, sizeof before) != 0)
        words += std::string(words.empty() ? "" : "; ") + "other bytes of the record change";
    return words;
}

// The report's lines for `records`, and how many of them the file takes.
bool Compare(RoundTrip& trip, const std::vector<DirEntry>& records, CodePage cp, std::vector<EntryLoss>& losses,
             size_t& written, bool exactWords) {
    // Nothing to lose; and a Telix file of no entries does not even read back.
    written = 0;
    if (records.empty()) return true;
    // Which fields the format keeps decides only the wording ("dropped" or
    // "becomes"); a count of the entries that lose something does without.
    bool kept[kFieldCount];
    std::fill(std::begin(kept), std::end(kept), true);
    if (exactWords && !FindKeptFields(trip, kept)) return false;

    // The whole table first: when every entry comes back, the file holds them
    // all in order and each pairs with its own.
    std::vector<DirEntry> whole;
    if (!trip.Run(records, whole)) return false;
    if (whole.size() == records.size()) {
        written = records.size();
        for (size_t i = 0; i < records.size(); ++i)
            if (std::string words = EntryWords(records[i], whole[i], kept, cp); !words.empty())
                losses.push_back({i, words});
        return true;
    }

    // Some did not come back: a file with room for fewer entries than the
    // table, or a reader that takes an entry for an empty slot.  The room is
    // measured with stand-ins that always come back; each entry the file takes
    // then goes through alone.
    std::vector<DirEntry> standIns(records.size(), ProbeBase()), room;
    if (!trip.Run(standIns, room)) return false;
    written = std::min(room.size(), records.size());
    for (size_t i = 0; i < written; ++i) {
        DirEntry after{};
        bool came = false;
        if (!trip.RunOne(records[i], after, came)) return false;
        if (!came)
            losses.push_back({i, "the entry is lost: reading the file back does not give it"});
        else if (std::string words = EntryWords(records[i], after, kept, cp); !words.empty())
            losses.push_back({i, words});
    }
    return true;
}

}  // namespace

Status DirectoryLosses(const std::vector<DirEntry>& records, const TypeInfo& to, CodePage cp,
                       std::vector<std::string>& words, size_t& written, bool exactWords) {
    std::vector<EntryLoss> losses;
    written = 0;
    RoundTrip trip(to);
    // Beyond what the format holds nothing is written: only the entries it
    // has room for need measuring (a million-line text list into Telix).
    if (to.capacity && records.size() > to.capacity) {
        const std::vector<DirEntry> head(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(to.capacity));
        if (!Compare(trip, head, cp, losses, written, exactWords)) return Status::Fail(trip.Error());
    } else if (!Compare(trip, records, cp, losses, written, exactWords)) {
        return Status::Fail(trip.Error());
    }
    words.assign(records.size(), "");
    for (EntryLoss& l : losses)
        if (l.index < written) words[l.index] = std::move(l.words);
    return {};
}

Status DirectoryLossReport(const std::vector<DirEntry>& records, const TypeInfo& to, CodePage cp, std::string& text) {
    std::vector<std::string> words;
    size_t written = 0;
    if (Status s = DirectoryLosses(records, to, cp, words, written, true); !s.ok()) return s;
    size_t lossy = 0;
    for (size_t i = 0; i < written; ++i) {
        if (words[i].empty()) continue;
        ++lossy;
        std::string name = Quoted(TextOf(records[i], kFields[0]), cp);
        text += std::to_string(i + 1) + " " + name + ": " + words[i] + "\n";
    }
    size_t notWritten = records.size() - written;
    std::string holds = ": a " + std::string(to.name) + " file holds " + std::to_string(written) + " entries\n";
    if (notWritten == 1)
        text += "entry " + std::to_string(written + 1) + " is not written" + holds;
    else if (notWritten > 1)
        text += "entries " + std::to_string(written + 1) + " to " + std::to_string(records.size()) +
                " are not written" + holds;
    text += "summary: " + std::to_string(records.size()) + (records.size() == 1 ? " entry" : " entries") + " to " +
            std::string(to.name) + ": " + std::to_string(written - lossy) + " come back as they were, " +
            std::to_string(lossy) + " lose something, " + std::to_string(notWritten) + " not written\n";
    return {};
}

}  // namespace dialmorph
