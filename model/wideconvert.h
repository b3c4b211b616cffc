// DirEntry <-> WideEntry.  The way in keeps everything: texts are decoded from
// the code page, the YYMMDD date gets its century, and a date that is no date
// is kept as it was.  The way out says, one line per loss, what the 128-byte
// record could not hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/codepage.h"
#include "model/direntry.h"
#include "model/wideentry.h"

// Two-digit years 70-99 are 1970-1999, 00-69 are 2000-2069: the DOS programs
// wrote their dates from the 1980s on, and SyncTERM reads two-digit years the
// same way.
constexpr int kCenturyPivot = 70;

// The extras key that keeps a DOS date text exactly as the record held it, so
// that a date that is no date (or any date) comes back byte for byte.
constexpr const char* kDosLastCallKey = "dos.lastCall";

// A port written as one to five digits (leading zeros and 0 allowed), at most
// 65535: how the list programs' loaders take a port as a number.  False, and
// `port` untouched, otherwise.
bool ParsePortDigits(std::string_view s, uint32_t& port);

// A phone field that holds a network address rather than a number: "host" or
// "host:port", the host an IPv4 address or a name with at least one letter
// (labels of letters, digits and inner dashes; without a dot it must not start
// with a digit, so that vanity numbers like 1-800-FLOWERS stay numbers).  The
// port, when given, is 1-65535 written without leading zeros, so that the
// field can be written back exactly.  Digits with dashes, dots, blanks or
// commas are phone numbers.
bool SplitPhoneAddress(std::string_view phone, std::string& host, uint32_t& port);

// "host" or "host:port" as a DOSBox phone book holds it: the port is the
// digits after the last ':' (none: 0).  False for an empty host or a port that
// is no number 1-65535.
bool SplitHostPort(std::string_view address, std::string& host, uint32_t& port);

// The port a connection uses when the list names none: telnet 23, ssh 22,
// rlogin 513, others 0.
uint32_t UsualPort(std::string_view connection);

// True for the connections an emulated modem can reach by dialling host:port:
// telnet and raw (and modem itself).
bool ModemCanDial(std::string_view connection);

// What the entry is dialled by: the phone number of a modem entry, else
// "host" or "host:port" (no port when it is 0).
std::string DialString(const WideEntry& w);

// True when `s` is written as "DDDD-DD-DD", whether or not it is a real date.
bool HasIsoDateShape(std::string_view s);

// "YYYY-MM-DD" of a DOS date text, or "" when it is not six digits of a real
// month and day.
std::string DateOfDosText(std::string_view yymmdd);

// The date text for a DOS record: the kept DOS text while it still says the
// same date, else YYMMDD of lastCall ("" for never).
std::string DosLastCall(const WideEntry& w);

// Everything the record holds; the phone field turns into a telnet entry when
// it holds an address (SplitPhoneAddress).
WideEntry WidenEntry(const DirEntry& e, CodePage cp);

// The record for a wide entry, with `phone` (UTF-8) in the phone field, cut
// to `phoneWidth` characters.  Every loss is added to `losses` as words for
// the user ("name cut to 25 characters"); a password's value is never shown.
DirEntry NarrowEntry(const WideEntry& w, CodePage cp, std::string_view phone, size_t phoneWidth,
                     std::vector<std::string>& losses);

// The value of an extras key, or nullptr.
const std::string* ExtraOf(const WideEntry& w, std::string_view key);
