// The one table of types and the one detector every front end uses.
#include <algorithm>

#include "formats/lists/listexport.h"
#include "pipeline/convert.h"
#include "pipeline/pipeline.h"
#include "resources/stringids.h"

namespace dialmorph {

namespace {

bool LooksLikeTelix(std::string_view bytes) { return HasTelixSignature(bytes); }

// In the order their contents are tried: the Telix signature first (binary,
// exact); then today's lists, our own CSV before the Guide's (its header is
// exact, the Guide's is found by column names).  Procomm, Procomm Plus and
// text lists have nothing in their contents to tell them by.
constexpr TypeInfo kTypes[] = {
    {"telix", "Telix (*.FON)", "fon", Family::Dos, kTelixCapacity, kTelixPhoneWidth, LooksLikeTelix, ParseTelix,
     BuildTelix, nullptr, nullptr, IDS_READ_TELIX, IDS_WRITE_TELIX},
    // IcyTerm before SyncTERM: its [[addresses]] tables with an address key
    // would pass for SyncTERM sections.
    {"icyterm", "IcyTerm (phonebook.toml)", "toml", Family::List, 0, 0, LooksLikeIcyTerm, nullptr, nullptr,
     ParseIcyTerm, WriteIcyTerm, 0, 0},
    {"syncterm", "SyncTERM (syncterm.lst)", "lst", Family::List, 0, 0, LooksLikeSyncTerm, nullptr, nullptr,
     ParseSyncTerm, WriteSyncTerm, 0, 0, CodePage::Cp437},
    {"qodem", "Qodem (fonebook.txt)", "txt", Family::List, 0, 0, LooksLikeQodem, nullptr, nullptr, ParseQodem,
     WriteQodem, 0, 0},
    {"csv", "Dialmorph CSV (*.csv)", "csv", Family::List, 0, 0, LooksLikeCsv, nullptr, nullptr, ParseCsv, WriteCsv, 0,
     0},
    {"bbsguide", "Telnet BBS Guide (bbslist.csv)", "csv", Family::List, 0, 0, LooksLikeBbsGuide, nullptr, nullptr,
     ParseBbsGuide, nullptr, 0, 0},
    {"json", "Dialmorph JSON (*.json)", "json", Family::List, 0, 0, LooksLikeJson, nullptr, nullptr, ParseJson,
     WriteJson, 0, 0},
    {"procomm", "Procomm (*.DIR)", "dir", Family::Dos, kProcommCapacity, kProcommPhoneWidth, nullptr, ParseProcomm,
     BuildProcomm, nullptr, nullptr, IDS_READ_PROCOMM, IDS_WRITE_PROCOMM},
    {"procomm-plus", "Procomm Plus (*.DIR)", "dir", Family::Dos, kProcommPlusCapacity, kProcommPlusPhoneWidth, nullptr,
     ParseProcommPlus, BuildProcommPlus, nullptr, nullptr, IDS_READ_PROCOMM_PLUS, IDS_WRITE_PROCOMM_PLUS},
    {"text", "Text list (*.TXT)", "txt", Family::Text, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, IDS_READ_TEXT,
     0},
};

// The DOS types first in names and messages, as they always were listed.
constexpr std::string_view kNameOrder[] = {"procomm",  "procomm-plus", "telix", "text",     "icyterm",
                                           "syncterm", "qodem",        "csv",   "bbsguide", "json"};

bool EndsWithNoCase(std::string_view s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    return std::equal(tail.begin(), tail.end(), s.end() - static_cast<std::ptrdiff_t>(tail.size()), [](char a, char b) {
        return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
    });
}

}  // namespace

std::span<const TypeInfo> Types() { return kTypes; }

const TypeInfo* FindType(std::string_view name) {
    for (const TypeInfo& t : kTypes)
        if (t.name == name) return &t;
    return nullptr;
}

std::string TypeNames(bool writable) {
    std::string names;
    for (std::string_view name : kNameOrder) {
        const TypeInfo* t = FindType(name);
        if (!t || !(writable ? t->CanWrite() : t->CanRead())) continue;
        names += (names.empty() ? "" : " | ") + std::string(name);
    }
    return names;
}

const TypeInfo* TypeByContents(std::string_view bytes) {
    // The contents' signs all stand at the start: the first 64 KB tell.
    std::string_view head = bytes.substr(0, 65536);
    std::string text;
    std::vector<ListNote> ignored;
    if (!HasTelixSignature(head) && LooksLikeUtf16(head) && ListText(head, CodePage::Cp1252, ignored, text))
        head = text;
    for (const TypeInfo& t : kTypes)
        if (t.looksLike && t.looksLike(head)) return &t;
    return nullptr;
}

const TypeInfo* DetectType(std::string_view bytes, std::string_view fileName) {
    if (const TypeInfo* t = TypeByContents(bytes)) return t;
    if (EndsWithNoCase(fileName, ".txt")) return FindType("text");
    if (bytes.size() == kProcommFileSize) return FindType("procomm");
    if (bytes.size() == kProcommPlusFileSize) return FindType("procomm-plus");
    // Last, the name: an empty syncterm.lst or list.json is still one.
    if (EndsWithNoCase(fileName, ".lst")) return FindType("syncterm");
    if (EndsWithNoCase(fileName, ".json")) return FindType("json");
    if (EndsWithNoCase(fileName, ".csv")) return FindType("csv");
    if (EndsWithNoCase(fileName, ".toml")) return FindType("icyterm");
    return nullptr;
}

std::string CannotTellType(std::string_view shownName, size_t size) {
    return "cannot tell the type of " + (shownName.empty() ? std::string("the input") : std::string(shownName)) + " (" +
           std::to_string(size) +
           " bytes and no Telix signature; Procomm files have 6150 bytes, Procomm Plus files 15050): give --from " +
           TypeNames(false);
}

SortKey SortKeyNamed(std::string_view name) {
    constexpr std::pair<std::string_view, SortKey> kKeys[] = {
        {"name", SortKey::Name},   {"phone", SortKey::Phone}, {"lastcall", SortKey::LastCall},
        {"calls", SortKey::Calls}, {"baud", SortKey::Baud},   {"protocol", SortKey::Protocol},
    };
    for (const auto& [n, key] : kKeys)
        if (n == name) return key;
    return SortKey::None;
}

std::string Converted::Report() const {
    std::string text;
    for (const Message& m : messages)
        if (m.kind == Message::Report) text += m.text;
    return text;
}

std::vector<std::string> Converted::Warnings() const {
    std::vector<std::string> lines;
    for (const Message& m : messages)
        if (m.kind == Message::Warning) lines.push_back(m.text);
    return lines;
}

}  // namespace dialmorph
