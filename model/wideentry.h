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

    // The DOS line settings and codes, with DirEntry's meanings.  An entry
    // from a list that has none gets what a text import gives every entry:
    // 9600 baud, 8-1-N, Zmodem, ANSI-BBS, destructive backspace -- what a BBS
    // expects, where zero codes would make every board Xmodem on a 3270.
    uint8_t baudCode = 6;
    uint8_t dataBitsCode = 4;
    uint8_t stopBitsCode = 0;
    uint8_t parityCode = 0;
    uint8_t protocolCode = 8;
    uint8_t terminalCode = 4;
    uint8_t prefixCode = 0;
    uint8_t options = OPT_DESTRUCTIVE_BS;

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
