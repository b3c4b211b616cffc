/*
 * Reads DOSBox phone book text into number and address lines, and plans numbers for a directory's
 * network entries so the book can be extended. A caller parses the existing book, builds a
 * PhoneBookPlan from its lines, reserves the numbers the directory dials itself, calls NumberFor
 * for each network entry, and appends Added() to the old bytes with AppendPhoneBook. The plan
 * keeps the set of numbers in use, an address-to-number map and two counters from which new
 * numbers are handed out.
 */
#include "formats/lists/phonebook.h"

#include <algorithm>

#include "formats/lists/listutil.h"
#include "model/wideconvert.h"

namespace {

// LF is not a blank, because lines are split on it; CR is one, so the CR of a CRLF line never ends
// up in the address.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The first number handed out: looks like a phone number to a DOS user.
constexpr uint64_t kFirstNumber = 5550100;
constexpr uint64_t kLastNumber = 99999999999ull;  // 11 digits

}  // namespace

bool IsPhoneBookNumber(std::string_view number) {
    if (number.empty()) return false;
    for (char c : number)
        if (!((c >= '0' && c <= '9') || c == '*' || c == '=' || c == ',' || c == ';' || c == '#' || c == '+' ||
              c == '>'))
            return false;
    return true;
}

PhoneBookReadResult ParsePhoneBook(std::string_view bytes) {
    PhoneBookReadResult r;
    size_t lineNo = 0;
    for (size_t pos = 0; pos < bytes.size();) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        std::string_view words[2];
        size_t n = 0, i = 0;
        // Only the first two words are taken; any later words are never looked at.
        while (n < 2) {
            while (i < line.size() && IsBlank(line[i])) ++i;
            // A line holding only blanks gives no words and is skipped without a note.
            if (i == line.size()) break;
            size_t start = i;
            while (i < line.size() && !IsBlank(line[i])) ++i;
            words[n++] = line.substr(start, i - start);
        }
        if (n < 2) {
            if (n == 1) r.notes.push_back("line " + std::to_string(lineNo) + ": no address; DOSBox skips it");
            continue;
        }
        if (!IsPhoneBookNumber(words[0])) {
            r.notes.push_back("line " + std::to_string(lineNo) + ": '" + std::string(words[0]) +
                              "' is no phone book number; DOSBox skips it");
            continue;
        }
        r.lines.push_back({std::string(words[0]), std::string(words[1])});
    }
    return r;
}

std::string PhoneBookLineText(const PhoneBookLine& line) { return line.number + " " + line.address + "\n"; }

std::string PhoneBookKey(std::string_view host, uint32_t port) {
    // Host "Board" with port 0 and host "board" with port 23 share the key "board:23".
    return lists::Lower(host) + ":" + std::to_string(port ? port : 23);
}

std::unordered_map<std::string, std::string> PhoneBookByNumber(const std::vector<PhoneBookLine>& lines) {
    std::unordered_map<std::string, std::string> map;
    // emplace leaves an existing key alone, so the first line of a repeated number wins.
    for (const PhoneBookLine& l : lines) map.emplace(l.number, l.address);
    return map;
}

PhoneBookPlan::PhoneBookPlan(const std::vector<PhoneBookLine>& existing, size_t phoneWidth)
    : phoneWidth_(phoneWidth), next_(kFirstNumber), low_(kFirstNumber) {
    for (const PhoneBookLine& l : existing) {
        // A shadowed line still counts toward used_ and next_, but its address is not mapped,
        // since DOSBox never reaches it.
        bool shadowed = !used_.insert(l.number).second;  // DOSBox dials the first line of a number
        // next_ moves one past the highest all-digit number of at most 11 digits in the book: with
        // 5550104 and 42 in it, next_ becomes 5550105. The length test keeps stoull in range.
        if (lists::AllDigits(l.number) && l.number.size() <= 11) next_ = std::max<uint64_t>(next_, std::stoull(l.number) + 1);
        std::string host;
        uint32_t port = 0;
        // An address is left unmapped when its number is longer than the target's phone field or
        // it does not split into host and port, so NumberFor gives it a fresh number. When several
        // lines share an address, the first one keeps its number.
        if (shadowed || l.number.size() > phoneWidth_ || !SplitHostPort(l.address, host, port)) continue;
        byAddress_.emplace(PhoneBookKey(host, port), l.number);
    }
}

void PhoneBookPlan::Reserve(const std::string& number) { used_.insert(number); }

std::string PhoneBookPlan::NextNumber() {
    while (next_ <= kLastNumber) {
        // Numbers already in the book or reserved are passed over, so a number the directory dials
        // itself is never handed out.
        std::string n = std::to_string(next_++);
        if (used_.insert(n).second) return n;
    }
    // Above the book's highest number there is no room left (a book that holds
    // a number near the 11-digit limit): the lowest number the book never held
    // is as safe, since no board has ever dialled it.
    while (low_ <= kLastNumber) {
        std::string n = std::to_string(low_++);
        if (used_.insert(n).second) return n;
    }
    return "";  // every 7- to 11-digit number used: nothing sensible is left
}

std::string PhoneBookPlan::NumberFor(const std::string& host, uint32_t port) {
    std::string key = PhoneBookKey(host, port);
    auto it = byAddress_.find(key);
    if (it != byAddress_.end()) return it->second;
    std::string number = NextNumber();
    // With no number left, nothing is recorded and the caller gets the empty string.
    if (number.empty()) return number;
    byAddress_.emplace(key, number);
    // A port of 0 writes the host alone, which matches the key's port 23 for an address that has
    // no port.
    added_.push_back({number, port ? host + ":" + std::to_string(port) : host});
    return number;
}

std::string AppendPhoneBook(std::string_view old, const std::vector<PhoneBookLine>& added) {
    std::string out(old);
    // Without this LF, the first added line would run on from the old book's last line.
    if (!out.empty() && out.back() != '\n') out += '\n';
    for (const PhoneBookLine& l : added) out += PhoneBookLineText(l);
    return out;
}
