// Procomm Plus dialing directory: 15050 bytes, a 250-byte header and 200 slots
// of 74 bytes.  The file's codes differ from the record's everywhere, so every
// table is given in both directions; the two directions are not inverse.
#include <cstring>

#include "formats/dos/formatutil.h"

namespace {

constexpr uint32_t kHeaderSize = 250;
constexpr uint32_t kSlotSize = 74;
constexpr uint32_t kSlotCount = 200;

// Slot offsets.
constexpr int kName = 0, kNameWidth = 25;
constexpr int kPhone = 25, kPhoneWidth = 21;
constexpr int kBaud = 46;
constexpr int kParity = 48, kDataBits = 49, kStopBits = 50, kEcho = 51;
constexpr int kScript = 52, kScriptWidth = 9;
constexpr int kDate = 61;  // MM/DD/YY and NUL
constexpr int kCalls = 70, kProtocol = 72, kTerminal = 73;

// Baud rate, file to record; any other value gives 2400.
struct BaudValue {
    uint16_t rate;
    uint8_t baudCode;
};
constexpr BaudValue kBaudFromFile[] = {
    {300, 1}, {1200, 3}, {2400, 4}, {4800, 5}, {9600, 6}, {19200, 8},
};
constexpr uint8_t kBaudFromFileOther = 4;

// Baud rate, record to file, indexed by baudCode; codes above 11 give 2400.
constexpr uint16_t kBaudToFile[] = {
    300,   300,   300,                 // 110, 300, 600
    1200,  2400,  4800,  9600,  9600,  // 9600, 14400
    19200, 19200, 19200, 19200,        // 19200 .. 115200
};
static_assert(sizeof kBaudToFile / sizeof kBaudToFile[0] == kBaudCount);
constexpr uint16_t kBaudToFileOther = 2400;

// Parity: the file has odd and even the other way round.  The same table serves
// both directions; a file code above 4 reads as None, and a record code above 4
// (none of ours) is written as None.
constexpr uint8_t kParitySwap[] = {0, 2, 1, 3, 4};

// Protocol, file to record, indexed by the file code; above 16 gives Xmodem.
constexpr uint8_t kProtocolFromFile[] = {
    20,  // 0 None
    14,  // 1 Modem7
    5,   // 2 Ymodem
    13,  // 3 Telink
    0,   // 4 Xmodem
    6,   // 5 Ymodem Batch
    10,  // 6 Kermit
    9,   // 7 ASCII
    11,  // 8 CIS Quick B
    15,  // 9 WXmodem
    7,   // 10 Ymodem G
    21,  // 11 Ymodem G Batch
    16,  // 12 Imodem
    12,  // 13 SEAlink
    17,  // 14 External 1
    18,  // 15 External 2
    19,  // 16 External 3
};
constexpr uint8_t kProtocolFromFileOther = 0;

// Protocol, record to file, indexed by protocolCode; above 21 gives 1.
constexpr uint8_t kProtocolToFile[] = {
    4,   // 0 Xmodem
    4,   // 1 Xmodem CRC
    4,   // 2 Xmodem Relaxed
    4,   // 3 Xmodem 1K
    4,   // 4 Xmodem 1K-G
    5,   // 5 Ymodem
    5,   // 6 Ymodem Batch
    10,  // 7 Ymodem G
    1,   // 8 Zmodem
    7,   // 9 ASCII
    6,   // 10 Kermit
    8,   // 11 CIS Quick B
    13,  // 12 SEAlink
    3,   // 13 Telink
    1,   // 14 Modem7
    9,   // 15 WXmodem
    12,  // 16 Imodem
    14,  // 17 External 1
    15,  // 18 External 2
    16,  // 19 External 3
    0,   // 20 None
    11,  // 21 Ymodem G Batch
};
static_assert(sizeof kProtocolToFile == kProtocolCount);
constexpr uint8_t kProtocolToFileOther = 1;

// Terminal, file to record, indexed by the file code; above 15 gives ANSI.
constexpr uint8_t kTerminalFromFile[] = {
    16,  // 0 VT52
    18,  // 1 VT102
    3,   // 2 ANSI
    8,   // 3 Heath 19
    9,   // 4 IBM 3101
    1,   // 5 ADDS VP
    2,   // 6 ADM 5
    11,  // 7 TVI 910
    12,  // 8 TVI 920
    13,  // 9 TVI 925
    14,  // 10 TVI 950
    15,  // 11 TVI 955
    19,  // 12 Wyse 50
    20,  // 13 Wyse 100
    0,   // 14 3270/950
    10,  // 15 TTY
};
constexpr uint8_t kTerminalFromFileOther = 3;

// Terminal, record to file, indexed by terminalCode.  AVATAR, DBUG_A and DBUG_B
// have no file code; they are written as ANSI (2), which is also what the
// reader makes of any code it does not know.  So is a code outside the table.
constexpr uint8_t kTerminalToFile[] = {
    14,  // 0 3270/950
    5,   // 1 ADDS VP
    6,   // 2 ADM 5
    2,   // 3 ANSI
    2,   // 4 ANSI-BBS
    2,   // 5 AVATAR (no file code)
    2,   // 6 DBUG_A (no file code)
    2,   // 7 DBUG_B (no file code)
    3,   // 8 Heath 19
    4,   // 9 IBM 3101
    15,  // 10 TTY
    7,   // 11 TVI 910
    8,   // 12 TVI 920
    9,   // 13 TVI 925
    10,  // 14 TVI 950
    11,  // 15 TVI 955
    0,   // 16 VT52
    1,   // 17 VT100
    1,   // 18 VT102
    12,  // 19 Wyse 50
    13,  // 20 Wyse 100
};
static_assert(sizeof kTerminalToFile == kTerminalCount);
constexpr uint8_t kTerminalToFileOther = 2;

uint8_t BaudFromFile(uint16_t rate) {
    for (const BaudValue& b : kBaudFromFile)
        if (b.rate == rate) return b.baudCode;
    return kBaudFromFileOther;
}

template <size_t N>
uint8_t Lookup(const uint8_t (&table)[N], uint8_t code, uint8_t other) {
    return code < N ? table[code] : other;
}

void FillRecord(DirEntry& e, const uint8_t* slot) {
    formatutil::TakeText(e.name, slot + kName, kNameWidth);
    formatutil::TakeText(e.phone, slot + kPhone, kPhoneWidth);  // cut to 17 by the record
    std::strcpy(e.password, " ");
    formatutil::TakeText(e.script, slot + kScript, kScriptWidth);
    e.baudCode = BaudFromFile(formatutil::GetU16(slot + kBaud));
    e.dataBitsCode = slot[kDataBits] == 7 ? kDataBits7 : kDataBits8;
    e.stopBitsCode = slot[kStopBits] == 2 ? kStopBits2 : kStopBits1;
    e.parityCode = Lookup(kParitySwap, slot[kParity], 0);

    // MM/DD/YY in the file, YYMMDD in the record; six blanks mean never called.
    const uint8_t* d = slot + kDate;
    const uint8_t date[6] = {d[6], d[7], d[0], d[1], d[3], d[4]};
    if (std::memcmp(date, "      ", 6) == 0) {
        std::memset(e.lastCall, 0, sizeof e.lastCall);
    } else {
        std::memcpy(e.lastCall, date, 6);
        e.lastCall[6] = 0;
    }

    e.totalCalls = formatutil::GetU16(slot + kCalls);
    e.protocolCode = Lookup(kProtocolFromFile, slot[kProtocol], kProtocolFromFileOther);
    e.terminalCode = Lookup(kTerminalFromFile, slot[kTerminal], kTerminalFromFileOther);
    e.prefixCode = kPrefix1;
    e.options = OPT_DESTRUCTIVE_BS | ((slot[kEcho] & 1) ? OPT_ECHO : 0);
}

void BuildSlot(uint8_t* slot, const DirEntry& e) {
    formatutil::PutText(slot + kName, kNameWidth, e.name, kNameWidth);
    formatutil::PutText(slot + kPhone, kPhoneWidth, e.phone, kPhoneWidth - 1);
    formatutil::PutU16(slot + kBaud, e.baudCode < kBaudCount ? kBaudToFile[e.baudCode] : kBaudToFileOther);
    slot[kParity] = Lookup(kParitySwap, e.parityCode, 0);
    slot[kDataBits] = e.dataBitsCode == kDataBits7 ? 7 : 8;
    slot[kStopBits] = e.stopBitsCode == kStopBits2 ? 2 : 1;
    slot[kEcho] = (e.options & OPT_ECHO) ? 0xFF : 0x00;
    formatutil::PutText(slot + kScript, kScriptWidth, e.script, 8);  // byte 60 always NUL

    uint8_t* d = slot + kDate;
    if (e.lastCall[0] == 0) {
        std::memcpy(d, "00/00/00", 8);
    } else {
        const char* c = e.lastCall;
        const char mmddyy[8] = {c[2], c[3], '/', c[4], c[5], '/', c[0], c[1]};
        std::memcpy(d, mmddyy, 8);
    }
    d[8] = 0;

    formatutil::PutU16(slot + kCalls, e.totalCalls);
    slot[kProtocol] = Lookup(kProtocolToFile, e.protocolCode, kProtocolToFileOther);
    slot[kTerminal] = Lookup(kTerminalToFile, e.terminalCode, kTerminalToFileOther);
}

void BuildFiller(uint8_t* slot) {
    std::memset(slot + kName, ' ', 24);
    std::memset(slot + kPhone, ' ', 20);
    formatutil::PutU16(slot + kBaud, 1200);
    slot[kParity] = 0;
    slot[kDataBits] = 8;
    slot[kStopBits] = 1;
    slot[kEcho] = 0;
    std::memset(slot + kScript, ' ', 8);
    std::memcpy(slot + kDate, "00/00/00", 8);
    formatutil::PutU16(slot + kCalls, 0);
    slot[kProtocol] = 4;
    slot[kTerminal] = 2;
}

constexpr formatutil::SlotFormat kFormat{kHeaderSize, kSlotSize, kSlotCount, FillRecord, BuildSlot, BuildFiller};
static_assert(kFormat.FileSize() == kProcommPlusFileSize);

}  // namespace

DirectoryRead ParseProcommPlus(std::string_view bytes) { return formatutil::ParseSlots(bytes, kFormat); }

DirectoryWrite BuildProcommPlus(std::span<const DirEntry> records) { return formatutil::BuildSlots(records, kFormat); }
