// The directory formats as values: bytes in, records out, and back.  No file,
// no global, no message box -- an error is the id of the message the desktop
// program shows for it, so every front end tells the same thing in the same
// words.  The design's functions (formats/dos/formats.h) are thin adapters over
// these that read or save the file and fill or read the entry table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/direntry.h"

// File sizes and the Telix signature, which the type detector uses too.
constexpr uint32_t kProcommFileSize = 6150;       // 150-byte header, 100 slots of 60
constexpr uint32_t kProcommPlusFileSize = 15050;  // 250-byte header, 200 slots of 74
constexpr uint8_t kTelixSignature[4] = {0x1A, 0x29, 0x2B, 0x2E};
// Entries each format holds: its slots, or the largest count a Telix header says.
constexpr size_t kProcommCapacity = 100;
constexpr size_t kProcommPlusCapacity = 200;
constexpr size_t kTelixCapacity = 32767;
// Characters of the phone field each format keeps.
constexpr size_t kProcommPhoneWidth = 15;
constexpr size_t kProcommPlusPhoneWidth = 17;
constexpr size_t kTelixPhoneWidth = 17;

bool HasTelixSignature(std::string_view bytes);

struct DirectoryRead {
    int error = 0;  // 0, or the string id of the message (IDS_FILE_EMPTY, ...)
    std::vector<DirEntry> records;
    // Entries a Telix header announces.  A file cut short in its entries is
    // IDS_FILE_DAMAGED with the complete entries before the cut in `records`:
    // the desktop program shows them being counted before it takes them back.
    size_t announced = 0;
};

struct DirectoryWrite {
    std::string bytes;
    // Records beyond what the format holds, which are not in `bytes`; the
    // desktop program warns of them with IDS_TOO_MANY_ENTRIES.
    size_t dropped = 0;
};

DirectoryRead ParseProcomm(std::string_view bytes);
DirectoryWrite BuildProcomm(std::span<const DirEntry> records);
DirectoryRead ParseProcommPlus(std::string_view bytes);
DirectoryWrite BuildProcommPlus(std::span<const DirEntry> records);
DirectoryRead ParseTelix(std::string_view bytes);
// How many bytes of a file starting with `header` (its first 64 bytes or all
// of a shorter file) ParseTelix looks at: a reader need not read further.
size_t TelixFileSize(std::string_view header);
DirectoryWrite BuildTelix(std::span<const DirEntry> records);

// Column (from 0) and length of each field of a text list's lines; a length
// of 0 means the list has no such field.
struct FieldDefinitionValues {
    uint16_t nameColumn = 0;
    uint16_t nameLength = 0;
    uint16_t phoneColumn = 0;
    uint16_t phoneLength = 0;
    uint16_t baudColumn = 0;
    uint16_t baudLength = 0;
};

// A text list in two passes over the same bytes, so that a caller can give
// the records a block of exactly the right size: the number of lines that
// reach every field, then those lines as records (`out` holds that many).
size_t CountTextEntries(std::string_view text, const FieldDefinitionValues& fields);
void FillTextEntries(std::string_view text, const FieldDefinitionValues& fields, DirEntry* out);
// Both at once; error IDS_FILE_EMPTY for no bytes.
DirectoryRead ParseText(std::string_view text, const FieldDefinitionValues& fields);
