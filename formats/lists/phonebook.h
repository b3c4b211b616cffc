// DOSBox's phone book (`phonebookfile` of the [serial] section, read by
// DOSBox Staging and DOSBox-X alike): one "NUMBER host:port" per line.  When
// the emulated modem is told ATDT NUMBER and the phone book has that number,
// it connects to the address instead.  The file has no comment syntax, so we
// write entry lines only.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct PhoneBookLine {
    std::string number;
    std::string address;  // "host" or "host:port", as written
};

struct PhoneBookReadResult {
    std::vector<PhoneBookLine> lines;  // the lines DOSBox loads, in file order
    std::vector<std::string> notes;    // lines DOSBox skips, and why
};

// The lines as DOSBox reads them: the first two blank-separated words of a
// line are number and address, further words are ignored, a line with fewer
// is skipped, and so is one whose number holds anything but 0-9 * = , ; # + >.
PhoneBookReadResult ParsePhoneBook(std::string_view bytes);
// True when DOSBox accepts `number` as a phone book number.
bool IsPhoneBookNumber(std::string_view number);
// One line as we write it (LF-ended; DOSBox takes CRLF as well).
std::string PhoneBookLineText(const PhoneBookLine& line);

// The address key two entries share when DOSBox would reach the same place:
// the host in lower case and the port, 23 when none is given.
std::string PhoneBookKey(std::string_view host, uint32_t port);

// Numbers for the network entries of one directory.  An address the phone
// book already has keeps its number; a new address gets a new all-digit
// number of at most 11 digits (it fits every DOS phone field, DOSBox compares
// it exactly, and it stays clear of the 12-digit form DOSBox dials as an IPv4
// address), above every number the book has ever held so that no number is
// used again for another board -- or, when the book holds one near the limit,
// the lowest number it never held.
class PhoneBookPlan {
public:
    // `existing`: the book's lines; `phoneWidth`: how many characters the
    // target's phone field holds (a kept number longer than that is replaced).
    PhoneBookPlan(const std::vector<PhoneBookLine>& existing, size_t phoneWidth);
    // A number the directory itself dials (a modem entry's phone field):
    // never handed out, as DOSBox would look it up in the book first.
    void Reserve(const std::string& number);
    // The number for host:port; `added` tells whether it is new.
    std::string NumberFor(const std::string& host, uint32_t port);
    // The lines the book gains, in the order the numbers were handed out.
    const std::vector<PhoneBookLine>& Added() const { return added_; }

private:
    std::string NextNumber();

    size_t phoneWidth_;
    std::unordered_map<std::string, std::string> byAddress_;  // key -> number
    std::set<std::string> used_;
    uint64_t next_;
    uint64_t low_;  // where the search for a never-held number goes on
    std::vector<PhoneBookLine> added_;
};

// The book's bytes with `added` appended: the old bytes stay as they were
// (lines DOSBox skips included), so nothing the user wrote is lost.
std::string AppendPhoneBook(std::string_view old, const std::vector<PhoneBookLine>& added);

// number -> address of what DOSBox would dial (the first line of a number wins).
std::unordered_map<std::string, std::string> PhoneBookByNumber(const std::vector<PhoneBookLine>& lines);
