/*
 * Converts between the fixed-field DOS record and the wide entry. WidenEntry decodes each field
 * from the code page. It turns a YYMMDD text into an ISO date while keeping the raw text under
 * kDosLastCallKey, and makes a telnet entry when the phone field parses as host or host:port.
 * NarrowEntry goes back the other way: it encodes and cuts each text, writes the kept date text
 * while it still matches, and clamps counts and option bits. It adds a line to losses for every
 * change. The port and host-shape helpers decide which phone fields count as network addresses.
 */
#include <algorithm>
#include <cstring>

#include "model/wideconvert.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A decimal 1-65535 written without leading zeros, so that it is written back
// exactly; false otherwise.
bool ParsePort(std::string_view s, uint32_t& port) { return !s.empty() && s[0] != '0' && ParsePortDigits(s, port); }

bool IsIpv4(std::string_view s) {
    int parts = 0;
    size_t i = 0;
    while (true) {
        size_t start = i;
        uint32_t v = 0;
        while (i < s.size() && IsDigit(s[i]) && i - start < 4) v = v * 10 + static_cast<uint32_t>(s[i++] - '0');
        size_t n = i - start;
        if (n == 0 || n > 3 || v > 255 || (n > 1 && s[start] == '0')) return false;
        ++parts;
        if (i == s.size()) return parts == 4;
        // A fifth group, or a trailing dot after the fourth, is refused here before any more
        // digits are read.
        if (s[i] != '.' || parts == 4) return false;
        ++i;
    }
}

// label counts the characters since the last dot; letters, digits and dashes are the only
// characters accepted.
bool IsHostName(std::string_view s) {
    if (s.empty() || s.size() > 253) return false;
    bool letter = false, dot = false;
    size_t label = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '.') {
            // label is 0 at i == 0, so s[i - 1] is read only after a character; an empty label or
            // one ending in a dash fails.
            if (label == 0 || s[i - 1] == '-') return false;
            dot = true;
            label = 0;
            continue;
        }
        if (c == '-') {
            if (label == 0) return false;
        } else if (IsLetter(c)) {
            letter = true;
        } else if (!IsDigit(c)) {
            return false;
        }
        ++label;
    }
    // A trailing dot leaves label at 0, so "host." fails just as "host-" does.
    if (label == 0 || s.back() == '-') return false;
    // A dotted name needs one letter anywhere, so "a.123" passes; a dotless one must also not
    // start with a digit, so "123abc" fails.
    return letter && (dot || !IsDigit(s[0]));
}

template <size_t N>
void PutText(char (&dst)[N], std::string_view bytes) {
    // Zero-fills the whole field before copying at most N - 1 bytes, so the field always ends in a
    // NUL and no old bytes survive. The caller reports any cut.
    std::memset(dst, 0, N);
    std::memcpy(dst, bytes.data(), std::min(bytes.size(), N - 1));
}

// Encodes one text into a record field and says what it lost.
template <size_t N>
void NarrowText(char (&dst)[N], std::string_view utf8, CodePage cp, const char* label, bool secret,
                std::vector<std::string>& losses) {
    size_t missing = 0;
    std::string bytes = EncodeCodePage(utf8, cp, &missing);
    const char* page = cp == CodePage::Cp437 ? "437" : "1252";
    if (missing)
        losses.push_back(std::string(label) + ": " + std::to_string(missing) +
                         (missing == 1 ? " character" : " characters") + " not in code page " + page + " become '?'");
    // The test uses the encoded length, so with N = 26 a 30-byte text keeps 25 bytes. A secret
    // field's line leaves its value out.
    if (bytes.size() > N - 1) {
        if (secret)
            losses.push_back(std::string(label) + " cut to " + std::to_string(N - 1) + " characters");
        else
            losses.push_back(std::string(label) + " '" + std::string(utf8) + "' cut to " + std::to_string(N - 1) +
                             " characters");
    }
    PutText(dst, bytes);
}

}  // namespace

bool ParsePortDigits(std::string_view s, uint32_t& port) {
    // Five digits at most keep v below 100000, so the sum cannot overflow before the 65535 check.
    // "00023" gives 23 and "0" gives 0; ParsePort and SplitHostPort refuse those on their own
    // terms.
    if (s.empty() || s.size() > 5) return false;
    uint32_t v = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        v = v * 10 + static_cast<uint32_t>(c - '0');
    }
    if (v > 65535) return false;
    port = v;
    return true;
}

bool SplitPhoneAddress(std::string_view phone, std::string& host, uint32_t& port) {
    // Splits at the first colon, so a second colon lands in the port text and fails it. The port
    // is checked before the host, and host and port are written only when both pass, so on false
    // they keep their old values.
    size_t colon = phone.find(':');
    std::string_view h = phone.substr(0, colon);
    uint32_t p = 0;
    if (colon != std::string_view::npos && !ParsePort(phone.substr(colon + 1), p)) return false;
    if (!IsIpv4(h) && !IsHostName(h)) return false;
    host.assign(h);
    port = p;
    return true;
}

bool SplitHostPort(std::string_view address, std::string& host, uint32_t& port) {
    // Uses the last colon, so "a:b:23" gives host "a:b" and port 23. "host:" fails on its empty
    // digits, and the host is only checked for being non-empty.
    size_t colon = address.rfind(':');
    uint32_t p = 0;
    if (colon != std::string_view::npos) {
        if (!ParsePortDigits(address.substr(colon + 1), p) || p == 0) return false;
    }
    std::string_view h = address.substr(0, colon);
    if (h.empty()) return false;
    host.assign(h);
    port = p;
    return true;
}

uint32_t UsualPort(std::string_view connection) {
    if (connection == "telnet") return 23;
    if (connection == "ssh") return 22;
    if (connection == "rlogin") return 513;
    return 0;
}

bool ModemCanDial(std::string_view connection) {
    return connection == "modem" || connection == "telnet" || connection == "raw";
}

std::string DialString(const WideEntry& w) {
    // A modem entry dials its number as is, even with a port set. Port 0 means none, so ":0" is
    // never appended.
    if (w.connection == "modem" || w.port == 0) return w.address;
    return w.address + ":" + std::to_string(w.port);
}

const std::string* ExtraOf(const WideEntry& w, std::string_view key) {
    // Only the first pair with the key is found. The pointer points into w.extras and is valid
    // only until that vector changes.
    for (const auto& [k, v] : w.extras)
        if (k == key) return &v;
    return nullptr;
}

bool HasIsoDateShape(std::string_view s) {
    // Checks character positions only, so a month of 13 passes.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!IsDigit(s[i])) return false;
    return true;
}

std::string DateOfDosText(std::string_view t) {
    if (t.size() != 6 || !std::all_of(t.begin(), t.end(), IsDigit)) return "";
    int yy = (t[0] - '0') * 10 + (t[1] - '0');
    int mm = (t[2] - '0') * 10 + (t[3] - '0');
    int dd = (t[4] - '0') * 10 + (t[5] - '0');
    // The day is checked against 31 whatever the month.
    if (mm < 1 || mm > 12 || dd < 1 || dd > 31) return "";
    // Year digits 85 get "19" and 05 get "20", by kCenturyPivot. The digits themselves are copied,
    // not reformatted.
    std::string year = (yy >= kCenturyPivot ? "19" : "20") + std::string(t.substr(0, 2));
    return year + "-" + std::string(t.substr(2, 2)) + "-" + std::string(t.substr(4, 2));
}

namespace {

// YYMMDD of "YYYY-MM-DD", or "" when lastCall is not that form.
std::string YymmddOf(std::string_view d) {
    if (!HasIsoDateShape(d)) return "";
    // Keeps only the last two year digits, so the century is lost here.
    return std::string(d.substr(2, 2)) + std::string(d.substr(5, 2)) + std::string(d.substr(8, 2));
}

}  // namespace

std::string DosLastCall(const WideEntry& w) {
    // The kept text wins when lastCall is empty (the case of a raw text that was no date) or when
    // it still decodes to lastCall. Otherwise YYMMDD is rebuilt from lastCall, which gives "" when
    // lastCall is not ISO-shaped.
    if (const std::string* kept = ExtraOf(w, kDosLastCallKey))
        if (w.lastCall.empty() || DateOfDosText(*kept) == w.lastCall) return *kept;
    return YymmddOf(w.lastCall);
}

namespace {}  // namespace

WideEntry WidenEntry(const DirEntry& e, CodePage cp) {
    WideEntry w;
    // Each field is read to its first NUL but at most cap - 1 bytes, the most PutText ever writes.
    auto text = [cp](const char* p, size_t cap) { return DecodeCodePage(p, strnlen(p, cap - 1), cp); };
    w.name = text(e.name, sizeof e.name);
    w.address = text(e.phone, sizeof e.phone);
    w.password = text(e.password, sizeof e.password);
    w.script = text(e.script, sizeof e.script);
    std::string date = text(e.lastCall, sizeof e.lastCall);
    // Any non-empty date text is kept raw in extras. lastCall gets the ISO form, or "" when the
    // text is no date, leaving the raw text as the only carrier.
    if (!date.empty()) {
        w.lastCall = DateOfDosText(date);
        w.extras.emplace_back(kDosLastCallKey, date);
    }
    w.totalCalls = e.totalCalls;
    CopyCodes(e, w);
    w.options = e.options;
    std::string host;
    uint32_t port = 0;
    // Only a phone field shaped as host or host:port becomes telnet; address keeps just the host,
    // and port is 0 when none was written.
    if (SplitPhoneAddress(w.address, host, port)) {
        w.connection = "telnet";
        w.address = host;
        w.port = port;
    }
    return w;
}

DirEntry NarrowEntry(const WideEntry& w, CodePage cp, std::string_view phone, size_t phoneWidth,
                     std::vector<std::string>& losses) {
    DirEntry e{};
    NarrowText(e.name, w.name, cp, "name", false, losses);
    {
        size_t missing = 0;
        std::string bytes = EncodeCodePage(phone, cp, &missing);
        // The cut is to the smaller of phoneWidth and the field's room. With a width of 20, a
        // 24-byte address keeps its first 20 bytes, and the loss line quotes both.
        size_t width = std::min(phoneWidth, sizeof e.phone - 1);
        if (missing)
            losses.push_back("address '" + std::string(phone) + "': characters not in the code page become '?'");
        if (bytes.size() > width)
            losses.push_back((w.connection == "modem" ? "phone '" : "address '") + std::string(phone) + "' cut to '" +
                             bytes.substr(0, width) + "'");
        PutText(e.phone, std::string_view(bytes).substr(0, std::min(bytes.size(), width)));
    }
    NarrowText(e.password, w.password, cp, "password", true, losses);
    NarrowText(e.script, w.script, cp, "script", false, losses);

    std::string date = DosLastCall(w);
    if (!date.empty()) {
        // A loss is considered only when the date was rebuilt rather than kept. A year before 1970
        // is written with two digits and reads back in the 2000s, so it is reported.
        if (const std::string* kept = ExtraOf(w, kDosLastCallKey); !(kept && *kept == date)) {
            // Only a date outside the century window reads back differently.
            if (DateOfDosText(date) != w.lastCall)
                losses.push_back("last call " + w.lastCall + " written as " + date + " (read back as " +
                                 DateOfDosText(date) + ")");
        }
        PutText(e.lastCall, EncodeCodePage(date, cp));
    } else if (!w.lastCall.empty()) {
        losses.push_back("last call '" + w.lastCall + "' is no date and is dropped");
    }
    // The count is clamped to 16 bits: 70000 is written as 65535.
    e.totalCalls = static_cast<uint16_t>(std::min<uint32_t>(w.totalCalls, 65535));
    if (w.totalCalls > 65535) losses.push_back("total calls " + std::to_string(w.totalCalls) + " becomes 65535");
    CopyCodes(w, e);
    // Only the five low option bits fit; options 0x25 writes 0x05 and reports bits 32 as dropped.
    e.options = static_cast<uint8_t>(w.options & 0x1F);
    if (w.options & ~0x1F) losses.push_back("option bits " + std::to_string(w.options & ~0x1F) + " dropped");

    if (!w.user.empty()) losses.push_back("user '" + w.user + "' dropped");
    if (!w.comment.empty()) losses.push_back("comment dropped");
    std::string others;
    for (const auto& [k, v] : w.extras) {
        // Keys beginning "dos." and empty values are not listed as dropped settings.
        if (k.rfind("dos.", 0) == 0 || v.empty()) continue;
        others += (others.empty() ? "" : ", ") + k;
    }
    if (!others.empty()) losses.push_back("settings with no place in a DOS entry dropped: " + others);
    return e;
}
