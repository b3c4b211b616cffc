// The 128-byte entry record every directory format is translated into, and the
// code tables that give its single-byte codes their meaning.  The record is also
// the unit of the clipboard format other running copies read, so its layout is
// fixed byte for byte.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "DirEntry images and file numbers are little-endian");

#pragma pack(push, 1)
struct DirEntry {
    char name[26];         // at most 25 characters and NUL
    char phone[18];        // at most 17
    char password[15];     // at most 14
    char script[13];       // at most 12 (an 8.3 name)
    uint8_t baudCode;      // index into BaudRates
    uint8_t dataBitsCode;  // 0..4 = 4..8 data bits
    uint8_t stopBitsCode;  // 0 = 1, 1 = 1.5, 2 = 2
    uint8_t parityCode;    // 0..4 = None, Even, Odd, Mark, Space
    char lastCall[7];      // YYMMDD and NUL, or empty
    uint16_t totalCalls;   // unaligned little-endian
    uint8_t protocolCode;  // index into ProtocolNames
    uint8_t terminalCode;  // index into TerminalNames
    uint8_t prefixCode;    // 0..2 = dialing prefix 1..3
    uint8_t options;       // OPT_ bits
    uint8_t reserved[39];  // always zero
};
#pragma pack(pop)

static_assert(sizeof(DirEntry) == 128);
static_assert(offsetof(DirEntry, name) == 0);
static_assert(offsetof(DirEntry, phone) == 26);
static_assert(offsetof(DirEntry, password) == 44);
static_assert(offsetof(DirEntry, script) == 59);
static_assert(offsetof(DirEntry, baudCode) == 72);
static_assert(offsetof(DirEntry, dataBitsCode) == 73);
static_assert(offsetof(DirEntry, stopBitsCode) == 74);
static_assert(offsetof(DirEntry, parityCode) == 75);
static_assert(offsetof(DirEntry, lastCall) == 76);
static_assert(offsetof(DirEntry, totalCalls) == 83);
static_assert(offsetof(DirEntry, protocolCode) == 85);
static_assert(offsetof(DirEntry, terminalCode) == 86);
static_assert(offsetof(DirEntry, prefixCode) == 87);
static_assert(offsetof(DirEntry, options) == 88);
static_assert(offsetof(DirEntry, reserved) == 89);

constexpr uint32_t kEntrySize = sizeof(DirEntry);

// Terminal option bits of DirEntry::options; bits 5-7 stay zero.
constexpr uint8_t OPT_ECHO = 0x01;
constexpr uint8_t OPT_ADD_LF = 0x02;
constexpr uint8_t OPT_DESTRUCTIVE_BS = 0x04;
constexpr uint8_t OPT_DEL_FOR_BS = 0x08;
constexpr uint8_t OPT_STRIP_HIGH = 0x10;

// The baud code is also the column of the entry's badge in the badge bitmap.
constexpr int32_t BaudRates[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};
constexpr int kBaudCount = 12;

constexpr const char* BaudTexts[] = {"110",  "300",   "600",   "1200",  "2400",  "4800",
                                     "9600", "14400", "19200", "38400", "57600", "115200"};

constexpr const char* ProtocolNames[] = {
    "Xmodem", "Xmodem CRC", "Xmodem Relaxed", "Xmodem 1K",   "Xmodem 1K-G", "Ymodem",        "Ymodem Batch", "Ymodem G",
    "Zmodem", "ASCII",      "Kermit",         "CIS Quick B", "SEAlink",     "Telink",        "Modem7",       "WXmodem",
    "Imodem", "External 1", "External 2",     "External 3",  "None",        "Ymodem G Batch"};
constexpr int kProtocolCount = 22;

constexpr const char* TerminalNames[] = {"3270/950", "ADDS VP", "ADM 5",    "ANSI",     "ANSI-BBS", "AVATAR",
                                         "DBUG_A",   "DBUG_B",  "Heath 19", "IBM 3101", "TTY",      "TVI 910",
                                         "TVI 920",  "TVI 925", "TVI 950",  "TVI 955",  "VT52",     "VT100",
                                         "VT102",    "Wyse 50", "Wyse 100"};
constexpr int kTerminalCount = 21;

// Combo texts of the data-bits, stop-bits and prefix lists, in code order.
constexpr const char* DataBitsTexts[] = {"4", "5", "6", "7", "8"};
constexpr int kDataBitsCount = 5;
// "1\xBD" is "1" and the one-half sign of code page 1252.
constexpr const char* StopBitsTexts[] = {"1", "1\xBD", "2"};
constexpr int kStopBitsCount = 3;
constexpr char ParityLetters[] = {'N', 'E', 'O', 'M', 'S'};
constexpr int kParityCount = 5;
constexpr const char* PrefixTexts[] = {"1", "2", "3"};
constexpr int kPrefixCount = 3;

// The codes by name, for the places that choose or test one; each table above
// is indexed by its codes.
enum BaudCode : uint8_t {
    kBaud110,
    kBaud300,
    kBaud600,
    kBaud1200,
    kBaud2400,
    kBaud4800,
    kBaud9600,
    kBaud14400,
    kBaud19200,
    kBaud38400,
    kBaud57600,
    kBaud115200,
};
enum DataBitsCode : uint8_t { kDataBits4, kDataBits5, kDataBits6, kDataBits7, kDataBits8 };
enum StopBitsCode : uint8_t { kStopBits1, kStopBits1Half, kStopBits2 };
enum ParityCode : uint8_t { kParityNone, kParityEven, kParityOdd, kParityMark, kParitySpace };
enum ProtocolCode : uint8_t {
    kProtocolXmodem,
    kProtocolXmodemCrc,
    kProtocolXmodemRelaxed,
    kProtocolXmodem1K,
    kProtocolXmodem1KG,
    kProtocolYmodem,
    kProtocolYmodemBatch,
    kProtocolYmodemG,
    kProtocolZmodem,
    kProtocolAscii,
    kProtocolKermit,
    kProtocolCisQuickB,
    kProtocolSealink,
    kProtocolTelink,
    kProtocolModem7,
    kProtocolWxmodem,
    kProtocolImodem,
    kProtocolExternal1,
    kProtocolExternal2,
    kProtocolExternal3,
    kProtocolNone,
    kProtocolYmodemGBatch,
};
enum TerminalCode : uint8_t {
    kTerminal3270,
    kTerminalAddsVp,
    kTerminalAdm5,
    kTerminalAnsi,
    kTerminalAnsiBbs,
    kTerminalAvatar,
    kTerminalDbugA,
    kTerminalDbugB,
    kTerminalHeath19,
    kTerminalIbm3101,
    kTerminalTty,
    kTerminalTvi910,
    kTerminalTvi920,
    kTerminalTvi925,
    kTerminalTvi950,
    kTerminalTvi955,
    kTerminalVt52,
    kTerminalVt100,
    kTerminalVt102,
    kTerminalWyse50,
    kTerminalWyse100,
};
enum PrefixCode : uint8_t { kPrefix1, kPrefix2, kPrefix3 };
static_assert(kBaud115200 + 1 == kBaudCount && kDataBits8 + 1 == kDataBitsCount && kStopBits2 + 1 == kStopBitsCount);
static_assert(kParitySpace + 1 == kParityCount && kPrefix3 + 1 == kPrefixCount);
static_assert(kProtocolYmodemGBatch + 1 == kProtocolCount && kTerminalWyse100 + 1 == kTerminalCount);

// The codes of an entry whose source names no line settings (a line of a text
// list, a board of today's lists): what a BBS expects -- 9600 baud, 8-1-N,
// Zmodem, ANSI-BBS, destructive backspace -- where zero codes would make every
// board Xmodem on a 3270.
struct EntryCodes {
    uint8_t baudCode, dataBitsCode, stopBitsCode, parityCode, protocolCode, terminalCode, prefixCode, options;
};
constexpr EntryCodes kNewEntryCodes{kBaud9600,       kDataBits8,       kStopBits1, kParityNone,
                                    kProtocolZmodem, kTerminalAnsiBbs, kPrefix1,   OPT_DESTRUCTIVE_BS};

// DirEntry, WideEntry and EntryCodes name their line settings and codes alike,
// so one copy serves every way; the option bits differ (a record holds five)
// and are left to the caller.
template <class From, class To>
void CopyCodes(const From& from, To& to) {
    to.baudCode = from.baudCode;
    to.dataBitsCode = from.dataBitsCode;
    to.stopBitsCode = from.stopBitsCode;
    to.parityCode = from.parityCode;
    to.protocolCode = from.protocolCode;
    to.terminalCode = from.terminalCode;
    to.prefixCode = from.prefixCode;
}

static_assert(sizeof(BaudRates) / sizeof(BaudRates[0]) == kBaudCount);
static_assert(sizeof(BaudTexts) / sizeof(BaudTexts[0]) == kBaudCount);
static_assert(sizeof(ProtocolNames) / sizeof(ProtocolNames[0]) == kProtocolCount);
static_assert(sizeof(TerminalNames) / sizeof(TerminalNames[0]) == kTerminalCount);

// Lookups, constant time.  Codes outside a table fall back as the list shows them.

// Rate of a baud code, or 0 when the code is outside the table.
int32_t BaudRateOf(uint8_t code);
// Baud code whose rate equals `rate` exactly, or -1 when there is none.
int BaudCodeOf(int32_t rate);
// '4'..'8'; a code outside 0-4 shows as '8'.
char DataBitsDigit(uint8_t code);
// "1", "1\xBD" or "2"; a code outside 0-2 shows as "1".
const char* StopBitsText(uint8_t code);
// 'N', 'E', 'O', 'M', 'S'; a code outside 0-4 shows as 'N'.
char ParityLetter(uint8_t code);
// Name of a protocol or terminal code, or nullptr when the code is outside its table.
const char* ProtocolName(uint8_t code);
const char* TerminalName(uint8_t code);

// Display text of a protocol or terminal code: its name, or "#" and the number
// for a code outside the table, so no lookup ever reads past the table.
// `buf` must hold at least 8 bytes; returns buf or the table's name.
const char* ProtocolDisplayName(uint8_t code, char* buf);
const char* TerminalDisplayName(uint8_t code, char* buf);

// The settings text of the long view: data bits, stop bits and parity joined by
// dashes ("8-1-N", "8-1\xBD-N").  `buf` must hold at least 8 bytes.
void FormatSettings(const DirEntry& e, char* buf);
