/*
 * Defines the column table that both the CSV and JSON writers walk, and the Builder that both
 * readers use to turn named values back into a WideEntry. A reader calls Start for each entry,
 * then SetText, SetNumber or SetExtra once per column or key, then Finish, which moves the entry
 * out. Finish works out the address from the phone, host and port values held back until then.
 * Notes go to the caller's list, tagged with the entry index and, for CSV, the line. Known and
 * SetCode find columns by searching kListColumns, so a column added to the table is written and
 * read back without further changes.
 */
#include "formats/lists/listrow.h"

#include <algorithm>
#include <cstring>

#include "formats/lists/listexport.h"
#include "formats/lists/listutil.h"
#include "model/wideconvert.h"

namespace {

using Entry = const WideEntry&;

// A text column has no number and no code member.
constexpr ListColumn TextColumn(const char* name, std::string_view (*text)(Entry, std::string&)) {
    return {name, text, nullptr, nullptr};
}
// A code column is a number column whose value also lives in a uint8_t field, which SetCode writes
// through the member pointer. totalCalls and port are written out in full in the table because
// they have no such field.
constexpr ListColumn CodeColumn(const char* name, uint8_t WideEntry::*code, uint32_t (*number)(Entry)) {
    return {name, nullptr, number, code};
}

}  // namespace

const ListColumn kListColumns[19] = {
    TextColumn("name", [](Entry w, std::string&) -> std::string_view { return w.name; }),
    TextColumn("phone", [](Entry w, std::string& s) -> std::string_view { return s = DialString(w); }),
    TextColumn("password", [](Entry w, std::string&) -> std::string_view { return w.password; }),
    TextColumn("script", [](Entry w, std::string&) -> std::string_view { return w.script; }),
    CodeColumn("baudCode", &WideEntry::baudCode, [](Entry w) -> uint32_t { return w.baudCode; }),
    CodeColumn("dataBitsCode", &WideEntry::dataBitsCode, [](Entry w) -> uint32_t { return w.dataBitsCode; }),
    CodeColumn("stopBitsCode", &WideEntry::stopBitsCode, [](Entry w) -> uint32_t { return w.stopBitsCode; }),
    CodeColumn("parityCode", &WideEntry::parityCode, [](Entry w) -> uint32_t { return w.parityCode; }),
    TextColumn("lastCall", [](Entry w, std::string& s) -> std::string_view { return s = ListLastCall(w); }),
    {"totalCalls", nullptr, [](Entry w) { return w.totalCalls; }, nullptr},
    CodeColumn("protocolCode", &WideEntry::protocolCode, [](Entry w) -> uint32_t { return w.protocolCode; }),
    CodeColumn("terminalCode", &WideEntry::terminalCode, [](Entry w) -> uint32_t { return w.terminalCode; }),
    CodeColumn("prefixCode", &WideEntry::prefixCode, [](Entry w) -> uint32_t { return w.prefixCode; }),
    CodeColumn("options", &WideEntry::options, [](Entry w) -> uint32_t { return w.options; }),
    TextColumn("connection", [](Entry w, std::string&) -> std::string_view { return w.connection; }),
    // A modem entry has no host and no port: its address is the phone number.
    TextColumn("host",
               [](Entry w, std::string&) -> std::string_view {
                   // For a modem entry the host is an empty view, so CSV writes an empty field and
                   // JSON writes "".
                   return w.connection == "modem" ? std::string_view() : std::string_view(w.address);
               }),
    {"port", nullptr, [](Entry w) -> uint32_t { return w.connection == "modem" ? 0 : w.port; }, nullptr},
    TextColumn("user", [](Entry w, std::string&) -> std::string_view { return w.user; }),
    TextColumn("comment", [](Entry w, std::string&) -> std::string_view { return w.comment; }),
};

// The DOS date text kept in extras is printed only when no date was parsed, or when it decodes to
// the same date as lastCall. If lastCall was changed after reading, the new date wins over the
// stale text.
std::string ListLastCall(const WideEntry& w) {
    if (const std::string* kept = ExtraOf(w, kDosLastCallKey))
        if (w.lastCall.empty() || DateOfDosText(*kept) == w.lastCall) return *kept;
    return w.lastCall;
}

namespace listrow {

namespace {

// A decimal without sign; false when it is none or exceeds 2^32-1.
bool ParseUnsigned(std::string_view s, uint64_t& v) {
    // The length cap also keeps the loop from overflowing uint64_t: ten digits are at most
    // 9999999999.
    if (s.empty() || s.size() > 10) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    return v <= 0xFFFFFFFFull;
}

}  // namespace

// Resets all per-entry state, so a column left out takes WideEntry's default and nothing carries
// over from the previous entry.
void Builder::Start(size_t entry, size_t line) {
    entry_ = entry;
    line_ = line;
    w_ = WideEntry{};
    phone_.clear();
    host_.clear();
    hasPort_ = false;
    hasHost_ = false;
}

// line_ is 0 for JSON, so the text then gets no line prefix.
void Builder::Note(const std::string& text) {
    // JSON events come without a line; the note's entry says where.
    notes_.push_back({entry_, line_ ? "line " + std::to_string(line_) + ": " + text : text});
}

bool Builder::Known(std::string_view key) const {
    for (const ListColumn& c : kListColumns)
        if (key == c.name) return true;
    return false;
}

// Returns true for any number column, even when the value is rejected with a note. It returns
// false only for keys that are not number columns, which lets SetNumber report a number given to a
// text column.
bool Builder::SetCode(std::string_view key, uint64_t v, std::string_view shown) {
    auto small = [&](uint8_t& field) {
        if (v > 255)
            Note(std::string(key) + " " + std::string(shown) + " is no code 0-255; the default is kept");
        else
            field = static_cast<uint8_t>(v);
        return true;
    };
    // Code columns are found through their member pointer, so each one gets the 0-255 check.
    for (const ListColumn& c : kListColumns)
        if (c.code && key == c.name) return small(w_.*c.code);
    if (key == "totalCalls") {
        // Both callers have already rejected values above 2^32-1, so this cast loses nothing.
        w_.totalCalls = static_cast<uint32_t>(v);
        return true;
    }
    if (key == "port") {
        if (v > 65535) {
            Note("port " + std::string(shown) + " is no port 0-65535; it is left out");
        } else {
            w_.port = static_cast<uint32_t>(v);
            hasPort_ = true;
        }
        return true;
    }
    return false;
}

// Returns false only for a key that is not in the column table; the caller decides how to note it.
bool Builder::SetText(std::string_view key, std::string value) {
    if (key == "name")
        w_.name = std::move(value);
    else if (key == "phone")
        phone_ = std::move(value);
    else if (key == "password")
        w_.password = std::move(value);
    else if (key == "script")
        w_.script = std::move(value);
    else if (key == "connection") {
        // An empty connection keeps the default.
        if (!value.empty()) w_.connection = lists::Lower(value);
    } else if (key == "host") {
        host_ = std::move(value);
        hasHost_ = true;
    } else if (key == "user")
        w_.user = std::move(value);
    else if (key == "comment")
        w_.comment = std::move(value);
    else if (key == "lastCall") {
        // A key given twice: the last one counts, as for every other key.
        w_.lastCall.clear();
        // Drops any DOS text kept from an earlier lastCall key in the same entry.
        std::erase_if(w_.extras, [](const auto& kv) { return kv.first == kDosLastCallKey; });
        if (HasIsoDateShape(value)) {
            w_.lastCall = std::move(value);
        } else if (!value.empty()) {
            // A DOS date text, kept as it is.
            w_.lastCall = DateOfDosText(value);
            w_.extras.emplace_back(kDosLastCallKey, std::move(value));
        }
    } else if (Known(key)) {
        // The text columns are all handled above, so a known key reaching here is a number column
        // given as text, e.g. "baudCode" with "5".
        if (value.empty()) return true;  // an empty number column: the default
        uint64_t v = 0;
        if (!ParseUnsigned(value, v)) {
            Note(std::string(key) + " '" + value + "' is no number; the default is kept");
            return true;
        }
        return SetCode(key, v, value);
    } else {
        return false;
    }
    return true;
}

// negative carries the sign that the JSON reader folded into value, e.g. -5 arrives as 5 and true.
bool Builder::SetNumber(std::string_view key, uint64_t value, bool negative) {
    if (!Known(key)) return false;
    std::string shown = (negative ? "-" : "") + std::to_string(value);
    if (negative || value > 0xFFFFFFFFull) {
        Note(std::string(key) + " " + shown + " is out of range; the default is kept");
        return true;
    }
    // SetCode returns false here only for a text column, e.g. "name": 5.
    if (!SetCode(key, value, shown)) Note(std::string(key) + " should be text, not a number; it is left out");
    return true;
}

// Keys beginning "dos." are written from the record's own fields, so they are refused on reading.
void Builder::SetExtra(std::string key, std::string value) {
    if (key.rfind("dos.", 0) == 0) {
        Note("extras: " + key + " comes from the record's own fields; it is left out");
        return;
    }
    for (auto& kv : w_.extras)
        if (kv.first == key) {
            kv.second = std::move(value);  // a key given twice: the last one counts
            return;
        }
    w_.extras.emplace_back(std::move(key), std::move(value));
}

WideEntry Builder::Finish() {
    // The DOS date text first, where the lastCall key puts it when written.
    std::stable_partition(w_.extras.begin(), w_.extras.end(),
                          [](const auto& kv) { return kv.first == kDosLastCallKey; });
    // A modem entry's address is its phone number, and any port it was given is cleared.
    if (w_.connection == "modem") {
        w_.address = std::move(phone_);
        w_.port = 0;
    } else if (hasHost_) {
        w_.address = std::move(host_);
    } else {
        // No host column: the phone column holds host:port.
        std::string host;
        uint32_t port = 0;
        // Used only when SplitHostPort accepts phone_ as host and port. A port column, if present,
        // overrides the split port.
        if (SplitHostPort(phone_, host, port)) {
            w_.address = host;
            if (!hasPort_) w_.port = port;
        } else {
            w_.address = std::move(phone_);
        }
    }
    // Leaves w_ moved from; Start must run before the next entry.
    return std::move(w_);
}

// Gives one note per entry, naming its non-empty extras other than the "dos." ones, which the
// given format cannot hold.
void NoteDropped(const std::vector<WideEntry>& entries, const char* format, std::vector<ListNote>& notes) {
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string keys;
        for (const auto& [k, v] : entries[i].extras)
            if (k.rfind("dos.", 0) != 0 && !v.empty()) keys += (keys.empty() ? "" : ", ") + k;
        if (!keys.empty())
            notes.push_back({i, std::string("settings with no place in ") + format + " dropped: " + keys});
    }
}

}  // namespace listrow
