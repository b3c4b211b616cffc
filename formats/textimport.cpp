// Text import.  The user marks the fields on a preview of the file's start;
// then the whole file is read into one buffer and scanned twice in place: once
// to count the lines that fit the fields, so that the table is allocated once at
// its exact size, and once to fill it.  No line is ever copied; the scanner cuts
// each line by writing one NUL and restores the byte when it moves on.
#include "formats/textimport.h"

#include <algorithm>
#include <cstring>

#include "formats/formats.h"
#include "model/entrytable.h"
#include "model/messages.h"
#include "resources/stringids.h"

FieldDefinitionValues FieldDefinition;
uint16_t fieldDefAccepted;
MemHandle textPreview;

namespace {

// Defaults of every imported entry, for the fields a text list cannot give.
constexpr uint8_t kDefaultBaudCode = 6;      // 9600
constexpr uint8_t kDefaultDataBitsCode = 4;  // 8 data bits
constexpr uint8_t kDefaultProtocolCode = 8;  // Zmodem
constexpr uint8_t kDefaultTerminalCode = 4;  // ANSI-BBS
constexpr uint8_t kDefaultOptions = OPT_DESTRUCTIVE_BS;

constexpr uint32_t kBaudScratchSize = 256;

// Closes the file on every way out; Close() does so early, before a message.
class OpenFile {
public:
    explicit OpenFile(const char* path) : file_(FileOpenRead(path)) {}
    ~OpenFile() { Close(); }
    bool ok() const { return file_ != kFileError; }
    FileHandle get() const { return file_; }
    void Close() {
        if (file_ != kFileError) FileClose(file_);
        file_ = kFileError;
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

private:
    FileHandle file_;
};

// Reads up to `count` bytes, going on after short reads until the end of the
// file; the number read, or kIoError when the system reports a failure.
uint32_t ReadUpTo(FileHandle file, char* buffer, uint32_t count) {
    uint32_t total = 0;
    while (total < count) {
        uint32_t n = FileRead(file, buffer + total, count - total);
        if (n == kIoError) return kIoError;
        if (n == 0) break;
        total += n;
    }
    return total;
}

bool FieldFits(uint16_t column, uint16_t length, uint32_t lineLength) {
    return length == 0 || static_cast<uint32_t>(column) + 1 <= lineLength;
}

// Ends a failed step: file closed, cursor restored, then the one message.
void Fail(WindowRef owner, OpenFile& file, WaitCursor& wait, int messageId) {
    file.Close();
    wait.Restore();
    Warn(owner, messageId);
}

// The first phase: shows the file's start in the Field Definition dialog.
// Gives the file's length when the user accepted a field definition, or -1
// when the import ends here (a message was shown, or the user cancelled).
int64_t RunPreview(WindowRef owner, WaitCursor& wait) {
    OpenFile file(fileName);
    if (!file.ok()) {
        Fail(owner, file, wait, IDS_UNABLE_TO_OPEN);
        return -1;
    }
    int32_t length = FileSeek(file.get(), 0, kSeekEnd);
    if (length < 0) {
        // The length does not fit the 32-bit offsets the import works with:
        // the file is larger than one block can ever hold.
        Fail(owner, file, wait, IDS_OUT_OF_STORAGE);
        return -1;
    }
    if (FileSeek(file.get(), 0, kSeekSet) != 0) {
        Fail(owner, file, wait, IDS_UNABLE_TO_OPEN);
        return -1;
    }
    uint64_t withSpare = static_cast<uint64_t>(length) + 1;
    uint32_t previewSize = static_cast<uint32_t>(std::min<uint64_t>(withSpare, kPreviewSize));

    textPreview = MemAlloc(previewSize, false);
    if (!textPreview) {
        Fail(owner, file, wait, IDS_OUT_OF_STORAGE);
        return -1;
    }
    char* preview = static_cast<char*>(MemLock(textPreview));
    uint32_t got = ReadUpTo(file.get(), preview, previewSize - 1);
    file.Close();
    // The preview is ours to free on every path: the dialog shows a copy of it.
    auto freePreview = [&] {
        MemUnlock(textPreview);
        MemFree(textPreview);
        textPreview = 0;
    };
    if (got == 0 || got == kIoError) {
        freePreview();
        wait.Restore();
        Warn(owner, got == 0 ? IDS_FILE_EMPTY : IDS_UNABLE_TO_OPEN);
        return -1;
    }
    preview[got] = '\0';
    wait.Restore();

    fieldDefAccepted = 0;
    RunFieldDefinitionDialog(owner, preview);
    freePreview();
    return fieldDefAccepted ? length : -1;
}

// The second phase: reads the whole file and builds the table from it.
void ImportWholeFile(WindowRef owner, WaitCursor& wait, uint32_t length) {
    wait.Show();
    OpenFile file(fileName);
    if (!file.ok()) {
        Fail(owner, file, wait, IDS_UNABLE_TO_OPEN);
        return;
    }
    uint64_t withSpare = static_cast<uint64_t>(length) + 1;
    MemHandle textBlock = withSpare <= UINT32_MAX ? MemAlloc(static_cast<uint32_t>(withSpare), false) : 0;
    if (!textBlock) {
        Fail(owner, file, wait, IDS_OUT_OF_STORAGE);
        return;
    }
    char* text = static_cast<char*>(MemLock(textBlock));
    auto freeText = [&] {
        MemUnlock(textBlock);
        MemFree(textBlock);
    };
    uint32_t got = ReadUpTo(file.get(), text, length);
    file.Close();
    if (got == 0 || got == kIoError) {
        freeText();
        wait.Restore();
        Warn(owner, got == 0 ? IDS_FILE_EMPTY : IDS_UNABLE_TO_OPEN);
        return;
    }

    // A file that shrank since its length was taken is scanned only as far as
    // it was read: the bytes beyond were never filled.
    LineCursor cursor;
    cursor.textStart = text;
    cursor.textSize = got + 1;

    const FieldDefinitionValues fields = FieldDefinition;
    uint32_t accepted = 0;
    while (NextLine(cursor))
        if (LineAccepted(cursor, fields)) ++accepted;

    uint64_t tableSize = static_cast<uint64_t>(accepted) * kEntrySize;
    MemHandle table = tableSize <= UINT32_MAX ? MemAlloc(static_cast<uint32_t>(tableSize), true) : 0;
    if (!table) {
        freeText();
        wait.Restore();
        Warn(owner, IDS_OUT_OF_STORAGE);
        return;
    }
    entryTable.entryBlock = table;

    ListSetRedraw(entryTable.entryList, false);
    LockTable();
    entryTable.entryCount = 0;
    PaintStatus(0);

    cursor.lineStart = nullptr;
    while (NextLine(cursor)) {
        if (!LineAccepted(cursor, fields)) continue;
        FillEntryFromLine(*EntryAt(entryTable.entryCount), cursor, fields);
        entryTable.entryCount++;
        ListAddItem(entryTable.entryList);
        PaintStatus(0);
    }

    UnlockTable();
    wait.Restore();
    ListSetRedraw(entryTable.entryList, true);
    freeText();
}

}  // namespace

bool NextLine(LineCursor& cursor) {
    if (!cursor.textStart || cursor.textSize == 0) return false;
    uint64_t next = 0;
    if (cursor.lineStart) {
        // A line length of 0 marks a scan that already ran out; no terminator
        // is left to restore.
        if (cursor.lineLength == 0) return false;
        cursor.lineStart[cursor.lineLength - 1] = cursor.breakByte;
        next =
            static_cast<uint64_t>(cursor.lineStart - cursor.textStart) + (cursor.lineLength - 1) + cursor.breakLength;
    }
    if (next >= cursor.textSize) {
        cursor.lineStart = cursor.textStart + cursor.textSize;
        cursor.lineLength = 0;
        return false;
    }
    char* start = cursor.textStart + next;
    char* last = cursor.textStart + (cursor.textSize - 1);
    char* end = start;
    while (end < last && *end != '\r' && *end != '\n') ++end;
    // The spare byte is no part of the file: it never pairs with a CR before it.
    cursor.breakByte = *end;
    cursor.breakLength = end < last && end[0] == '\r' && end + 1 < last && end[1] == '\n' ? 2 : 1;
    *end = '\0';
    cursor.lineStart = start;
    cursor.lineLength = static_cast<uint32_t>(end - start) + 1;
    return true;
}

void CopyField(char* dest, uint32_t capacity, const char* source, uint32_t count) {
    if (capacity == 0) return;
    uint32_t limit = std::min(count, capacity - 1);
    // memchr stops at the first NUL, so nothing past the line's end is read.
    const void* end = std::memchr(source, '\0', limit);
    size_t n = end ? static_cast<size_t>(static_cast<const char*>(end) - source) : limit;
    std::memcpy(dest, source, n);
    dest[n] = '\0';
}

void TrimTrailingSpaces(char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
}

uint8_t BaudCodeOfText(const char* text) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Beyond 32 bits the number stops growing: no such number is a rate, and
    // it must not wrap round onto one.
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (value <= INT32_MAX) value = value * 10 + (*p - '0');
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return kDefaultBaudCode;
    int code = BaudCodeOf(static_cast<int32_t>(value));
    return code < 0 ? kDefaultBaudCode : static_cast<uint8_t>(code);
}

bool LineAccepted(const LineCursor& cursor, const FieldDefinitionValues& f) {
    return FieldFits(f.nameColumn, f.nameLength, cursor.lineLength) &&
           FieldFits(f.phoneColumn, f.phoneLength, cursor.lineLength) &&
           FieldFits(f.baudColumn, f.baudLength, cursor.lineLength);
}

void FillEntryFromLine(DirEntry& entry, const LineCursor& cursor, const FieldDefinitionValues& f) {
    const char* line = cursor.lineStart;
    // The name keeps its blanks, trailing ones included; the phone loses them.
    if (f.nameLength > 0) CopyField(entry.name, sizeof entry.name, line + f.nameColumn, f.nameLength);
    if (f.phoneLength > 0) {
        CopyField(entry.phone, sizeof entry.phone, line + f.phoneColumn, f.phoneLength);
        TrimTrailingSpaces(entry.phone);
    }
    entry.baudCode = kDefaultBaudCode;
    if (f.baudLength > 0) {
        char scratch[kBaudScratchSize];
        CopyField(scratch, kBaudScratchSize - 1, line + f.baudColumn, f.baudLength);
        entry.baudCode = BaudCodeOfText(scratch);
    }
    entry.dataBitsCode = kDefaultDataBitsCode;
    entry.stopBitsCode = 0;
    entry.parityCode = 0;
    entry.protocolCode = kDefaultProtocolCode;
    entry.terminalCode = kDefaultTerminalCode;
    entry.prefixCode = 0;
    entry.options = kDefaultOptions;
}

void ReadTextFile(WindowRef owner) {
    SetCaption(IDS_READ_TEXT);
    WaitCursor wait;
    int64_t length = RunPreview(owner, wait);
    if (length < 0) return;
    ImportWholeFile(owner, wait, static_cast<uint32_t>(length));
}
