// The entry of today's BBS lists: everything SyncTERM, Qodem, the Telnet BBS
// Guide and our own CSV and JSON carry, without the DOS field limits.  Texts
// are UTF-8.  A DirEntry converts into it without loss; the way back says what
// it had to cut.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/direntry.h"

struct WideEntry {
    std::string name;
    // A phone number for a modem entry, else a host name or address (no port).
    std::string address;
    // 0 when the list names none (the connection's usual port applies).
    uint32_t port = 0;
    // Lower case: "modem", "telnet", "rlogin", "ssh", "raw", or whatever other
    // name a list gives (kept as it came, lower-cased).
    std::string connection = "modem";
    std::string user;
    std::string password;
    std::string script;
    std::string comment;
    // "YYYY-MM-DD", or "" for never called.
    std::string lastCall;
    uint32_t totalCalls = 0;

    // The DOS line settings and codes, with DirEntry's meanings; an entry from
    // a list that has none gets what a text import gives every entry.
    uint8_t baudCode = kNewEntryCodes.baudCode;
    uint8_t dataBitsCode = kNewEntryCodes.dataBitsCode;
    uint8_t stopBitsCode = kNewEntryCodes.stopBitsCode;
    uint8_t parityCode = kNewEntryCodes.parityCode;
    uint8_t protocolCode = kNewEntryCodes.protocolCode;
    uint8_t terminalCode = kNewEntryCodes.terminalCode;
    uint8_t prefixCode = kNewEntryCodes.prefixCode;
    uint8_t options = kNewEntryCodes.options;

    // Keys a list format carries that no field above holds, as "format.Key"
    // and value, so that a list read and written in the same format keeps them.
    std::vector<std::pair<std::string, std::string>> extras;
};

// Something a reader or writer could not keep or had to change, for warnings
// and --report.  `entry` is the 0-based index of the entry, or kFileNote for
// the file as a whole.  Texts never contain a password.
struct ListNote {
    static constexpr size_t kFileNote = static_cast<size_t>(-1);
    size_t entry = kFileNote;
    std::string text;
};
