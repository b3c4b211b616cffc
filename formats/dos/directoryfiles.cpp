// The design's file functions: each reads or saves the file named by fileName,
// turns its bytes into the entry table (or the table into bytes) with the
// format's value functions, and shows the design's message when that fails.
// They are what the desktop program calls; the command line and the web page
// go through the pipeline instead, and never link this file.
#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "formats/dos/directory.h"
#include "formats/dos/formats.h"
#include "formats/dos/formatutil.h"
#include "formats/dos/textimport.h"
#include "model/entrytable.h"
#include "model/messages.h"
#include "platform/frontend.h"
#include "resources/stringids.h"

char fileName[256];

FieldDefinitionValues FieldDefinition;
uint16_t fieldDefAccepted;
MemHandle textPreview;

namespace {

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

// The records of a read, into the empty table: one block, one list item per
// record, the status bar following the count.  The slot files count their
// slots first and allocate the block for what they counted; Telix allocates
// the block its header announces, then counts as it fills, so that a file cut
// short is seen filling up to the cut before it is taken back.
void CountUp(int32_t count) {
    entryTable.entryCount = 0;
    PaintStatus(0);
    for (int32_t i = 0; i < count; ++i) {
        entryTable.entryCount++;
        PaintStatus(0);
    }
}

void FillTable(WindowRef owner, WaitCursor& cursor, const DirectoryRead& r, bool countFirst) {
    const auto count = static_cast<int32_t>(r.records.size());
    if (countFirst) CountUp(count);
    const size_t blockEntries = countFirst ? r.records.size() : r.announced;
    entryTable.entryBlock = MemAlloc(static_cast<uint32_t>(blockEntries) * kEntrySize, true);
    if (!entryTable.entryBlock) {
        cursor.Restore();
        Warn(owner, IDS_OUT_OF_STORAGE);
        ReleaseTable();
        PaintStatus(0);
        return;
    }
    ListSetRedraw(entryTable.entryList, false);
    {
        TableLock lock;
        if (!countFirst) {
            entryTable.entryCount = 0;
            PaintStatus(0);
        }
        DirEntry* record = entryTable.currentEntry;
        for (int32_t i = 0; i < count; ++i) {
            if (!countFirst) {
                entryTable.entryCount++;
                PaintStatus(0);
            }
            *record++ = r.records[static_cast<size_t>(i)];
            ListAddItem(entryTable.entryList);
        }
    }
    ListSetRedraw(entryTable.entryList, true);
    if (r.error) {
        // None of a damaged file is kept.
        cursor.Restore();
        Warn(owner, r.error);
        ListReset(entryTable.entryList);
        ReleaseTable();
        PaintStatus(0);
    }
}

// A slot file: exactly its size, read whole, then parsed.
void ReadSlotFile(WindowRef owner, int caption, uint32_t fileSize, DirectoryRead (*parse)(std::string_view)) {
    SetCaption(caption);
    WaitCursor cursor;
    std::string data(fileSize, '\0');
    {
        formatutil::OpenFile file(fileName);
        if (!file.IsOpen()) {
            cursor.Restore();
            Warn(owner, IDS_UNABLE_TO_OPEN);
            return;
        }
        int32_t length = FileSeek(file.Get(), 0, kSeekEnd);
        // A file that shrinks between its length and its read is the wrong
        // size too: the bytes parsed are exactly the ones counted.
        if (length < 0 || static_cast<uint32_t>(length) != fileSize || FileSeek(file.Get(), 0, kSeekSet) != 0 ||
            ReadUpTo(file.Get(), data.data(), fileSize) != fileSize) {
            file.Close();
            cursor.Restore();
            Warn(owner, IDS_WRONG_SIZE);
            return;
        }
    }
    DirectoryRead r = parse(data);
    if (r.error) {
        cursor.Restore();
        Warn(owner, r.error);
        return;
    }
    FillTable(owner, cursor, r, true);
}

// Writes the table through `build`: the warning for entries the format has
// no room for, then the bytes into a temporary file that replaces the old one
// only once complete.
void WriteDirectoryFile(WindowRef owner, int caption, DirectoryWrite (*build)(std::span<const DirEntry>)) {
    SetCaption(caption);
    WaitCursor cursor;
    formatutil::SaveFile out(fileName);
    if (!out.IsOpen()) {
        cursor.Restore();
        Warn(owner, IDS_UNABLE_TO_OPEN);
        return;
    }
    DirectoryWrite w;
    {
        TableLock lock;
        const DirEntry* first = entryTable.entryCount > 0 ? EntryAt(0) : nullptr;
        w = build(std::span<const DirEntry>(first, first ? static_cast<size_t>(entryTable.entryCount) : 0));
    }
    if (w.dropped) {
        cursor.Restore();
        Warn(owner, IDS_TOO_MANY_ENTRIES);
        cursor.Show();
    }
    bool ok = true;
    for (size_t done = 0; ok && done < w.bytes.size();) {
        auto chunk = static_cast<uint32_t>(std::min<size_t>(w.bytes.size() - done, 1u << 30));
        ok = out.Write(w.bytes.data() + done, chunk);
        done += chunk;
    }
    if (ok) ok = out.Commit();
    if (!ok) {
        out.Abandon();
        cursor.Restore();
        Warn(owner, IDS_WRITE_FAILED);
    }
}

// Ends a failed step: file closed, cursor restored, then the one message.
void Fail(WindowRef owner, formatutil::OpenFile& file, WaitCursor& wait, int messageId) {
    file.Close();
    wait.Restore();
    Warn(owner, messageId);
}

// The first phase: shows the file's start in the Field Definition dialog.
// Gives the file's length when the user accepted a field definition, or -1
// when the import ends here (a message was shown, or the user cancelled).
int64_t RunPreview(WindowRef owner, WaitCursor& wait) {
    formatutil::OpenFile file(fileName);
    if (!file.IsOpen()) {
        Fail(owner, file, wait, IDS_UNABLE_TO_OPEN);
        return -1;
    }
    int32_t length = FileSeek(file.Get(), 0, kSeekEnd);
    if (length < 0) {
        // The length does not fit the 32-bit offsets the import works with:
        // the file is larger than one block can ever hold.
        Fail(owner, file, wait, IDS_OUT_OF_STORAGE);
        return -1;
    }
    if (FileSeek(file.Get(), 0, kSeekSet) != 0) {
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
    uint32_t got = ReadUpTo(file.Get(), preview, previewSize - 1);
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
    formatutil::OpenFile file(fileName);
    if (!file.IsOpen()) {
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
    uint32_t got = ReadUpTo(file.Get(), text, length);
    file.Close();
    if (got == 0 || got == kIoError) {
        freeText();
        wait.Restore();
        Warn(owner, got == 0 ? IDS_FILE_EMPTY : IDS_UNABLE_TO_OPEN);
        return;
    }

    // A file that shrank since its length was taken is scanned only as far as
    // it was read: the bytes beyond were never filled.
    const std::string_view bytes(text, got);
    const FieldDefinitionValues fields = FieldDefinition;
    const size_t accepted = CountTextEntries(bytes, fields);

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

    // The records are filled in the block first, then counted into the table
    // one by one, so that the status bar follows the count as it always did.
    FillTextEntries(bytes, fields, entryTable.currentEntry);
    for (size_t i = 0; i < accepted; ++i) {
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

void ReadProcommFile(WindowRef owner) { ReadSlotFile(owner, IDS_READ_PROCOMM, kProcommFileSize, ParseProcomm); }
void WriteProcommFile(WindowRef owner) { WriteDirectoryFile(owner, IDS_WRITE_PROCOMM, BuildProcomm); }

void ReadProcommPlusFile(WindowRef owner) {
    ReadSlotFile(owner, IDS_READ_PROCOMM_PLUS, kProcommPlusFileSize, ParseProcommPlus);
}
void WriteProcommPlusFile(WindowRef owner) { WriteDirectoryFile(owner, IDS_WRITE_PROCOMM_PLUS, BuildProcommPlus); }

void ReadTelixFile(WindowRef owner) {
    SetCaption(IDS_READ_TELIX);
    WaitCursor cursor;
    // The header first: it says how much of the file is the directory, and
    // nothing past that is read.
    std::string data(64, '\0');
    {
        formatutil::OpenFile file(fileName);
        if (!file.IsOpen()) {
            cursor.Restore();
            Warn(owner, IDS_UNABLE_TO_OPEN);
            return;
        }
        uint32_t got = ReadUpTo(file.Get(), data.data(), 64);
        if (got == kIoError) {
            // A header the system failed to read is as good as none.
            file.Close();
            cursor.Restore();
            Warn(owner, IDS_FILE_TOO_SHORT);
            return;
        }
        data.resize(got);
        if (got == 64) {
            size_t want = TelixFileSize(data);
            data.resize(want);
            uint32_t more = ReadUpTo(file.Get(), data.data() + 64, static_cast<uint32_t>(want - 64));
            // A failed read of the entries leaves the file short of them: damaged.
            data.resize(64 + (more == kIoError ? 0 : more));
        }
    }
    DirectoryRead r = ParseTelix(data);
    if (r.error && r.error != IDS_FILE_DAMAGED) {
        cursor.Restore();
        Warn(owner, r.error);
        return;
    }
    FillTable(owner, cursor, r, false);
}

void WriteTelixFile(WindowRef owner) { WriteDirectoryFile(owner, IDS_WRITE_TELIX, BuildTelix); }

void ReadTextFile(WindowRef owner) {
    SetCaption(IDS_READ_TEXT);
    WaitCursor wait;
    int64_t length = RunPreview(owner, wait);
    if (length < 0) return;
    ImportWholeFile(owner, wait, static_cast<uint32_t>(length));
}
