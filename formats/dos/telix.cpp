// Telix phone directory: a 64-byte header with a signature and the entry count,
// then `count` entries of 86 bytes back to back.
#include <cstring>

#include "formats/dos/directory.h"
#include "formats/dos/formatutil.h"
#include "resources/stringids.h"

namespace {

constexpr uint32_t kHeaderSize = 64;
constexpr uint32_t kEntryBytes = 86;
// Header offsets: the format version and the number of entries, 16 bits each.
constexpr int kVersionOffset = 4, kCountOffset = 6;

// Entry offsets, and the widths of the text fields.
constexpr int kNameOffset = 0, kNameWidth = 25;
constexpr int kPhoneOffset = 25, kPhoneWidth = 17;
constexpr int kBaudOffset = 42, kParityOffset = 43, kDataBitsOffset = 44, kStopBitsOffset = 45;
constexpr int kScriptOffset = 46, kScriptWidth = 12;
constexpr int kDateOffset = 58;  // MMDDYY
constexpr int kCallsOffset = 64, kTerminalOffset = 66, kProtocolOffset = 67, kOptionsOffset = 68;
constexpr int kPrefixOffset = 71;
constexpr int kPasswordOffset = 72, kPasswordWidth = 14;

// Baud rate, file to record, indexed by the file byte; any other gives 2400.
constexpr uint8_t kBaudFromFile[] = {
    1,   // 0: 300
    3,   // 1: 1200
    4,   // 2: 2400
    5,   // 3: 4800
    6,   // 4: 9600
    8,   // 5: 19200
    9,   // 6: 38400
    10,  // 7: 57600
    11,  // 8: 115200
};
constexpr uint8_t kBaudFromFileOther = 4;

// Baud rate, record to file, indexed by baudCode.  A code outside the table
// (none of ours) is written as 2400, which is what reading makes of any byte
// it does not know.
constexpr uint8_t kBaudToFile[] = {
    0, 0, 0,  // 110, 300, 600
    1,        // 1200
    2,        // 2400
    3,        // 4800
    4, 4,     // 9600, 14400
    5,        // 19200
    6,        // 38400
    7,        // 57600
    8,        // 115200
};
static_assert(sizeof kBaudToFile == kBaudCount);
constexpr uint8_t kBaudToFileOther = 2;

// Protocol letters, file to record; any other byte leaves Xmodem (0).
struct ProtocolLetter {
    char letter;
    uint8_t protocolCode;
};
constexpr ProtocolLetter kProtocolFromFile[] = {
    {'X', 1}, {'1', 3},  {'G', 4},  {'Y', 5},  {'E', 7},  {'Z', 8},
    {'A', 9}, {'K', 10}, {'C', 11}, {'S', 12}, {'T', 13}, {'M', 14},
};

// Protocol, record to file, indexed by protocolCode; above 21 gives "A".
constexpr char kProtocolToFile[] = {
    'X',  // 0 Xmodem
    'X',  // 1 Xmodem CRC
    'X',  // 2 Xmodem Relaxed
    '1',  // 3 Xmodem 1K
    'G',  // 4 Xmodem 1K-G
    'Y',  // 5 Ymodem
    'Y',  // 6 Ymodem Batch
    'E',  // 7 Ymodem G
    'Z',  // 8 Zmodem
    'A',  // 9 ASCII
    'K',  // 10 Kermit
    'C',  // 11 CIS Quick B
    'S',  // 12 SEAlink
    'T',  // 13 Telink
    'M',  // 14 Modem7
    'X',  // 15 WXmodem
    'A',  // 16 Imodem
    'A',  // 17 External 1
    'A',  // 18 External 2
    'A',  // 19 External 3
    'A',  // 20 None
    'E',  // 21 Ymodem G Batch
};
static_assert(sizeof kProtocolToFile == kProtocolCount);
constexpr char kProtocolToFileOther = 'A';

// Terminal, file to record, indexed by the file byte; any other leaves 3270/950 (0).
constexpr uint8_t kTerminalFromFile[] = {
    10,  // 0 TTY
    4,   // 1 ANSI-BBS
    18,  // 2 VT102
    16,  // 3 VT52
    5,   // 4 AVATAR
    3,   // 5 ANSI
};

// Terminal, record to file, indexed by terminalCode; every code not listed,
// TTY included, is written as 0 (TTY).
constexpr uint8_t kTerminalToFile[] = {
    0,  // 0 3270/950
    0,  // 1 ADDS VP
    0,  // 2 ADM 5
    5,  // 3 ANSI
    1,  // 4 ANSI-BBS
    4,  // 5 AVATAR
    0,  // 6 DBUG_A
    0,  // 7 DBUG_B
    0,  // 8 Heath 19
    0,  // 9 IBM 3101
    0,  // 10 TTY
    0,  // 11 TVI 910
    0,  // 12 TVI 920
    0,  // 13 TVI 925
    0,  // 14 TVI 950
    0,  // 15 TVI 955
    3,  // 16 VT52
    2,  // 17 VT100
    2,  // 18 VT102
    0,  // 19 Wyse 50
    0,  // 20 Wyse 100
};
static_assert(sizeof kTerminalToFile == kTerminalCount);

// Option bits copied as they are; bit 2 of the file is the inverse of
// OPT_DESTRUCTIVE_BS.
constexpr uint8_t kCopiedOptions = OPT_ECHO | OPT_ADD_LF | OPT_DEL_FOR_BS | OPT_STRIP_HIGH;
constexpr uint8_t kFileNoDestructiveBs = 0x04;

template <size_t N>
uint8_t Lookup(const uint8_t (&table)[N], uint8_t code, uint8_t other) {
    return code < N ? table[code] : other;
}

uint8_t ProtocolFromFile(uint8_t letter) {
    for (const ProtocolLetter& p : kProtocolFromFile)
        if (static_cast<uint8_t>(p.letter) == letter) return p.protocolCode;
    return 0;
}

void FillRecord(DirEntry& e, const uint8_t* in) {
    formatutil::TakeText(e.name, in + kNameOffset, kNameWidth);
    formatutil::TakeText(e.phone, in + kPhoneOffset, kPhoneWidth);
    formatutil::TakeText(e.password, in + kPasswordOffset, kPasswordWidth);
    formatutil::TakeText(e.script, in + kScriptOffset, kScriptWidth);
    e.baudCode = Lookup(kBaudFromFile, in[kBaudOffset], kBaudFromFileOther);
    e.dataBitsCode = in[kDataBitsOffset] == 7 ? kDataBits7 : kDataBits8;
    e.stopBitsCode = in[kStopBitsOffset] == 2 ? kStopBits2 : kStopBits1;
    e.parityCode = in[kParityOffset];

    // MMDDYY in the file, YYMMDD in the record; six blanks mean never called.
    const uint8_t* d = in + kDateOffset;
    const uint8_t yymmdd[6] = {d[4], d[5], d[0], d[1], d[2], d[3]};
    std::memcpy(e.lastCall, yymmdd, 6);
    e.lastCall[6] = 0;
    if (std::memcmp(e.lastCall, "      ", 6) == 0) e.lastCall[0] = 0;

    e.totalCalls = formatutil::GetU16(in + kCallsOffset);
    e.protocolCode = ProtocolFromFile(in[kProtocolOffset]);
    e.terminalCode = Lookup(kTerminalFromFile, in[kTerminalOffset], 0);
    uint8_t prefix = in[kPrefixOffset];
    e.prefixCode = prefix >= 1 && prefix <= 3 ? static_cast<uint8_t>(prefix - 1) : 0;
    uint8_t opt = in[kOptionsOffset];
    e.options = static_cast<uint8_t>((opt & kCopiedOptions) | ((opt & kFileNoDestructiveBs) ? 0 : OPT_DESTRUCTIVE_BS));
}

void BuildEntry(uint8_t* out, const DirEntry& e) {
    formatutil::PutText(out + kNameOffset, kNameWidth, e.name, kNameWidth);
    formatutil::PutText(out + kPhoneOffset, kPhoneWidth, e.phone, kPhoneWidth);
    formatutil::PutText(out + kScriptOffset, kScriptWidth, e.script, kScriptWidth);
    formatutil::PutText(out + kPasswordOffset, kPasswordWidth, e.password, kPasswordWidth);
    out[kBaudOffset] = e.baudCode < kBaudCount ? kBaudToFile[e.baudCode] : kBaudToFileOther;
    out[kDataBitsOffset] = e.dataBitsCode == kDataBits7 ? 7 : 8;
    out[kStopBitsOffset] = e.stopBitsCode == kStopBits2 ? 2 : 1;
    out[kParityOffset] = e.parityCode;

    // The date is moved unconditionally: an empty lastCall puts its NUL in the
    // year's first byte, which reads back as empty.
    const char* c = e.lastCall;
    const char mmddyy[6] = {c[2], c[3], c[4], c[5], c[0], c[1]};
    std::memcpy(out + kDateOffset, mmddyy, 6);

    formatutil::PutU16(out + kCallsOffset, e.totalCalls);
    out[kProtocolOffset] =
        static_cast<uint8_t>(e.protocolCode < kProtocolCount ? kProtocolToFile[e.protocolCode] : kProtocolToFileOther);
    out[kTerminalOffset] = Lookup(kTerminalToFile, e.terminalCode, 0);
    out[kPrefixOffset] = e.prefixCode == kPrefix2 ? 2 : e.prefixCode == kPrefix3 ? 3 : 1;
    out[kOptionsOffset] = static_cast<uint8_t>((e.options & kCopiedOptions) |
                                               ((e.options & OPT_DESTRUCTIVE_BS) ? 0 : kFileNoDestructiveBs));
}

}  // namespace

bool HasTelixSignature(std::string_view bytes) {
    return bytes.size() >= sizeof kTelixSignature &&
           std::memcmp(bytes.data(), kTelixSignature, sizeof kTelixSignature) == 0;
}

DirectoryRead ParseTelix(std::string_view bytes) {
    DirectoryRead r;
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
    if (bytes.empty())
        r.error = IDS_FILE_EMPTY;
    else if (bytes.size() < kHeaderSize)
        r.error = IDS_FILE_TOO_SHORT;
    else if (!HasTelixSignature(bytes))
        r.error = IDS_NO_TELIX_HEADER;
    if (r.error) return r;
    int32_t count = static_cast<int16_t>(formatutil::GetU16(in + kCountOffset));
    if (count <= 0) {
        r.error = IDS_FILE_TOO_SHORT;
        return r;
    }
    // Entries beyond the count are no part of the directory; fewer than it
    // says, and the file is damaged.
    r.announced = static_cast<size_t>(count);
    size_t complete = (bytes.size() - kHeaderSize) / kEntryBytes;
    if (complete < r.announced)
        r.error = IDS_FILE_DAMAGED;
    else
        complete = r.announced;
    r.records.resize(complete);  // zero-filled, as the design's block is
    for (size_t i = 0; i < complete; ++i) FillRecord(r.records[i], in + kHeaderSize + i * kEntryBytes);
    return r;
}

size_t TelixFileSize(std::string_view header) {
    if (header.size() < kHeaderSize || !HasTelixSignature(header)) return header.size();
    int32_t count =
        static_cast<int16_t>(formatutil::GetU16(reinterpret_cast<const uint8_t*>(header.data()) + kCountOffset));
    return count <= 0 ? kHeaderSize : kHeaderSize + static_cast<size_t>(count) * kEntryBytes;
}

DirectoryWrite BuildTelix(std::span<const DirEntry> records) {
    DirectoryWrite w;
    // The count field cannot say more than 32,767: a larger table is cut there,
    // so the file written is always one Telix reads whole.
    const size_t count = records.size() < kTelixCapacity ? records.size() : kTelixCapacity;
    w.dropped = records.size() - count;
    w.bytes.assign(kHeaderSize + count * kEntryBytes, '\0');
    auto* out = reinterpret_cast<uint8_t*>(w.bytes.data());
    std::memcpy(out, kTelixSignature, sizeof kTelixSignature);
    formatutil::PutU16(out + kVersionOffset, 1);
    formatutil::PutU16(out + kCountOffset, static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i) BuildEntry(out + kHeaderSize + i * kEntryBytes, records[i]);
    return w;
}
