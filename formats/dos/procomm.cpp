// Procomm dialing directory: 6150 bytes, a 150-byte header and 100 slots of 60
// bytes.  Apart from the texts every setting is held as characters.
#include <cstring>

#include "formats/dos/formatutil.h"

namespace {

constexpr uint32_t kHeaderSize = 150;
constexpr uint32_t kSlotSize = 60;
constexpr uint32_t kSlotCount = 100;

// Slot offsets.
constexpr int kName = 0, kNameWidth = 25;
constexpr int kPhone = 25, kPhoneWidth = 15;
constexpr int kBaud = 40, kBaudWidth = 5;
constexpr int kParity = 46, kDataBits = 47, kStopBits = 48, kEcho = 49;
constexpr int kScript = 50, kScriptWidth = 9;

// Baud rate, file to record: the text up to its NUL; anything else is 2400.
struct BaudText {
    const char* text;
    uint8_t baudCode;
};
constexpr BaudText kBaudFromFile[] = {
    {" 300", 1}, {"1200", 3}, {"2400", 4}, {"4800", 5}, {"9600", 6},
};
constexpr uint8_t kBaudFromFileOther = 4;

// Baud rate, record to file, indexed by baudCode; codes above 11 give "2400".
constexpr const char* kBaudToFile[] = {
    " 300", " 300", " 300",                                                  // 110, 300, 600
    "1200", "2400", "4800", "9600", "9600", "9600", "9600", "9600", "9600",  // 9600 .. 115200
};
static_assert(sizeof kBaudToFile / sizeof kBaudToFile[0] == kBaudCount);
constexpr const char* kBaudToFileOther = "2400";

// Parity letters in parityCode order, both ways; exact (case-sensitive) match.
constexpr char kParityLetters[] = {'N', 'E', 'O', 'M', 'S'};

// Copies the 5-byte field into a zeroed 6-byte buffer so strcmp always finds a terminator; " 300"
// followed by NUL gives code 1, while five non-NUL characters or any unlisted rate give 2400 (code
// 4).
uint8_t BaudFromFile(const uint8_t* field) {
    char text[kBaudWidth + 1] = {};
    std::memcpy(text, field, kBaudWidth);
    for (const BaudText& b : kBaudFromFile)
        if (std::strcmp(text, b.text) == 0) return b.baudCode;
    return kBaudFromFileOther;
}

// An unknown or lowercase letter gives code 0, the code of 'N'.
uint8_t ParityFromFile(uint8_t letter) {
    for (uint8_t code = 0; code < sizeof kParityLetters; ++code)
        if (kParityLetters[code] == letter) return code;
    return 0;
}

void FillRecord(DirEntry& e, const uint8_t* slot) {
    formatutil::TakeText(e.name, slot + kName, kNameWidth);
    formatutil::TakeText(e.phone, slot + kPhone, kPhoneWidth);
    // The format stores no password, so each record gets a single blank.
    std::strcpy(e.password, " ");
    formatutil::TakeText(e.script, slot + kScript, kScriptWidth);
    e.baudCode = BaudFromFile(slot + kBaud);
    // Any byte other than '7' reads as 8 data bits, and any byte other than '2' reads as 1 stop
    // bit.
    e.dataBitsCode = slot[kDataBits] == '7' ? kDataBits7 : kDataBits8;
    e.stopBitsCode = slot[kStopBits] == '2' ? kStopBits2 : kStopBits1;
    e.parityCode = ParityFromFile(slot[kParity]);
    e.lastCall[0] = 0;
    e.totalCalls = 0;
    e.protocolCode = kProtocolXmodemCrc;
    e.terminalCode = kTerminalAnsiBbs;
    e.prefixCode = kPrefix1;
    // Destructive backspace is always set, and echo is set only by an exact 'Y'.
    e.options = OPT_DESTRUCTIVE_BS | (slot[kEcho] == 'Y' ? OPT_ECHO : 0);
}

void BuildSlot(uint8_t* slot, const DirEntry& e) {
    formatutil::PutText(slot + kName, kNameWidth, e.name, kNameWidth);
    formatutil::PutText(slot + kPhone, kPhoneWidth, e.phone, kPhoneWidth);
    // For example, baudCode 7 writes "9600", and a code of 12 or more writes "2400".
    const char* baud = e.baudCode < kBaudCount ? kBaudToFile[e.baudCode] : kBaudToFileOther;
    // Only four characters are written, which relies on BuildSlots having zeroed the slot first.
    std::memcpy(slot + kBaud, baud, 4);  // byte 44 stays NUL
    slot[kParity] = static_cast<uint8_t>(e.parityCode < sizeof kParityLetters ? kParityLetters[e.parityCode] : 'N');
    slot[kDataBits] = e.dataBitsCode == kDataBits7 ? '7' : '8';
    slot[kStopBits] = e.stopBitsCode == kStopBits2 ? '2' : '1';
    slot[kEcho] = (e.options & OPT_ECHO) ? 'Y' : 'N';
    // The script is cut to 8 characters, so its 9-byte field always ends in NUL.
    formatutil::PutText(slot + kScript, kScriptWidth, e.script, 8);  // byte 58 always NUL
}

// 24 spaces followed by the zeroed byte 24 is exactly what IsBlankSlot tests, so ParseSlots skips
// filler slots on reading.
void BuildFiller(uint8_t* slot) {
    std::memset(slot + kName, ' ', 24);
    std::memset(slot + kPhone, ' ', kPhoneWidth);
    std::memcpy(slot + kBaud, "1200", 4);
    slot[kParity] = 'N';
    slot[kDataBits] = '8';
    slot[kStopBits] = '1';
    slot[kEcho] = 'N';
    std::memset(slot + kScript, ' ', 8);
}

// ParseSlots and BuildSlots use this descriptor, calling FillRecord for each non-blank slot,
// BuildSlot for each record, and BuildFiller for each unused slot.
constexpr formatutil::SlotFormat kFormat{kHeaderSize, kSlotSize, kSlotCount, FillRecord, BuildSlot, BuildFiller};
static_assert(kFormat.FileSize() == kProcommFileSize);

}  // namespace

DirectoryRead ParseProcomm(std::string_view bytes) { return formatutil::ParseSlots(bytes, kFormat); }

// Records beyond the 100th are not written; their number is returned in dropped.
DirectoryWrite BuildProcomm(std::span<const DirEntry> records) { return formatutil::BuildSlots(records, kFormat); }
