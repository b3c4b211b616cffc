#include "formats/lists/listrow.h"

#include <algorithm>
#include <cstring>

#include "formats/lists/listexport.h"
#include "model/wideconvert.h"

const char* const kListColumns[19] = {"name",         "phone",        "password",   "script",   "baudCode",
                                      "dataBitsCode", "stopBitsCode", "parityCode", "lastCall", "totalCalls",
                                      "protocolCode", "terminalCode", "prefixCode", "options",  "connection",
                                      "host",         "port",         "user",       "comment"};

std::string ListLastCall(const WideEntry& w) {
    if (const std::string* kept = ExtraOf(w, kDosLastCallKey))
        if (w.lastCall.empty() || DateOfDosText(*kept) == w.lastCall) return *kept;
    return w.lastCall;
}

namespace listrow {

namespace {

bool IsIsoDate(std::string_view d) {
    if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (d[i] < '0' || d[i] > '9') return false;
    return true;
}

// A decimal without sign; false when it is none or exceeds 2^32-1.
bool ParseUnsigned(std::string_view s, uint64_t& v) {
    if (s.empty() || s.size() > 10) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    return v <= 0xFFFFFFFFull;
}

}  // namespace

void Builder::Start(size_t entry, size_t line) {
    entry_ = entry;
    line_ = line;
    w_ = WideEntry{};
    phone_.clear();
    host_.clear();
    hasPort_ = false;
    hasHost_ = false;
}

void Builder::Note(const std::string& text) {
    // JSON events come without a line; the note's entry says where.
    notes_.push_back({entry_, line_ ? "line " + std::to_string(line_) + ": " + text : text});
}

bool Builder::Known(std::string_view key) const {
    for (const char* k : kListColumns)
        if (key == k) return true;
    return false;
}

bool Builder::SetCode(std::string_view key, uint64_t v, std::string_view shown) {
    auto small = [&](uint8_t& field) {
        if (v > 255)
            Note(std::string(key) + " " + std::string(shown) + " is no code 0-255; the default is kept");
        else
            field = static_cast<uint8_t>(v);
        return true;
    };
    if (key == "baudCode") return small(w_.baudCode);
    if (key == "dataBitsCode") return small(w_.dataBitsCode);
    if (key == "stopBitsCode") return small(w_.stopBitsCode);
    if (key == "parityCode") return small(w_.parityCode);
    if (key == "protocolCode") return small(w_.protocolCode);
    if (key == "terminalCode") return small(w_.terminalCode);
    if (key == "prefixCode") return small(w_.prefixCode);
    if (key == "options") return small(w_.options);
    if (key == "totalCalls") {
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
        for (char& c : value)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (!value.empty()) w_.connection = std::move(value);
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
        std::erase_if(w_.extras, [](const auto& kv) { return kv.first == kDosLastCallKey; });
        if (IsIsoDate(value)) {
            w_.lastCall = std::move(value);
        } else if (!value.empty()) {
            // A DOS date text, kept as it is.
            w_.lastCall = DateOfDosText(value);
            w_.extras.emplace_back(kDosLastCallKey, std::move(value));
        }
    } else if (Known(key)) {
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

bool Builder::SetNumber(std::string_view key, uint64_t value, bool negative) {
    if (!Known(key)) return false;
    std::string shown = (negative ? "-" : "") + std::to_string(value);
    if (negative || value > 0xFFFFFFFFull) {
        Note(std::string(key) + " " + shown + " is out of range; the default is kept");
        return true;
    }
    if (!SetCode(key, value, shown)) Note(std::string(key) + " should be text, not a number; it is left out");
    return true;
}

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
    if (w_.connection == "modem") {
        w_.address = std::move(phone_);
        w_.port = 0;
    } else if (hasHost_) {
        w_.address = std::move(host_);
    } else {
        // No host column: the phone column holds host:port.
        std::string host;
        uint32_t port = 0;
        if (SplitHostPort(phone_, host, port)) {
            w_.address = host;
            if (!hasPort_) w_.port = port;
        } else {
            w_.address = std::move(phone_);
        }
    }
    return std::move(w_);
}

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
