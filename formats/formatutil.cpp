/*
 * Reads and writes fixed-size slot files: a header of headerSize bytes followed by slotCount slots
 * of slotSize bytes each. The layout or writer struct supplies the captions and the per-slot fill
 * and build functions. Reading requires the file length to match exactly, loads the file whole,
 * counts the non-blank slots, allocates entryTable's block for that count, then fills the records
 * in slot order. Writing emits a zeroed header, one slot per entry up to slotCount, then filler
 * slots, so a complete file always has the full size.
 */
#include "formats/formatutil.h"

#include <vector>

#include "formats/formats.h"
#include "model/entrytable.h"
#include "model/messages.h"
#include "resources/stringids.h"

namespace formatutil {

// A slot is blank when its first 24 bytes are spaces and byte 24 is NUL; every slot passed here
// must hold at least 25 bytes.
bool IsBlankSlot(const uint8_t* slot) {
    for (int i = 0; i < 24; ++i)
        if (slot[i] != ' ') return false;
    return slot[24] == 0;
}

namespace {

// Reads exactly `size` bytes from the start of the file; false when the file
// holds fewer (it may have shrunk since its length was taken).
bool ReadWhole(FileHandle f, uint8_t* buf, uint32_t size) {
    // FileRead may return fewer bytes than asked for, so the loop keeps reading until size is
    // reached. A zero or kIoError return means the file ended early or failed.
    if (FileSeek(f, 0, kSeekSet) != 0) return false;
    uint32_t done = 0;
    while (done < size) {
        uint32_t n = FileRead(f, buf + done, size - done);
        if (n == 0 || n == kIoError) return false;
        done += n;
    }
    return true;
}

}  // namespace

void ReadSlotFile(WindowRef owner, const SlotFileLayout& layout) {
    SetCaption(layout.readCaption);
    WaitCursor cursor;

    // For example, a header of 100 bytes and 10 slots of 50 bytes give 600, the only file length
    // that is accepted.
    const uint32_t fileSize = layout.headerSize + layout.slotSize * layout.slotCount;
    std::vector<uint8_t> data(fileSize);
    {
        OpenFile file(fileName);
        if (!file.IsOpen()) {
            cursor.Restore();
            Warn(owner, IDS_UNABLE_TO_OPEN);
            return;
        }
        int32_t length = FileSeek(file.Get(), 0, kSeekEnd);
        // A length that differs from fileSize means another format or a damaged file, so the file
        // is refused before any entry is touched.
        if (length < 0 || static_cast<uint32_t>(length) != fileSize || !ReadWhole(file.Get(), data.data(), fileSize)) {
            file.Close();
            cursor.Restore();
            Warn(owner, IDS_WRONG_SIZE);
            return;
        }
    }
    const uint8_t* slots = data.data() + layout.headerSize;

    // First pass: count, with the status bar following the count.
    entryTable.entryCount = 0;
    // Two passes are needed because the entry block is sized from the count of non-blank slots
    // before any record is filled.
    PaintStatus(0);
    for (uint32_t k = 0; k < layout.slotCount; ++k) {
        if (IsBlankSlot(slots + k * layout.slotSize)) continue;
        entryTable.entryCount++;
        PaintStatus(0);
    }

    entryTable.entryBlock = MemAlloc(static_cast<uint32_t>(entryTable.entryCount) * kEntrySize, true);
    if (!entryTable.entryBlock) {
        cursor.Restore();
        Warn(owner, IDS_OUT_OF_STORAGE);
        ReleaseTable();
        PaintStatus(0);
        return;
    }

    // Second pass: fill the counted records in slot order.
    ListSetRedraw(entryTable.entryList, false);
    {
        TableLock lock;
        DirEntry* record = entryTable.currentEntry;
        int32_t filled = 0;
        // The filled bound keeps the second pass from writing past the block that the first pass
        // sized.
        for (uint32_t k = 0; k < layout.slotCount && filled < entryTable.entryCount; ++k) {
            const uint8_t* slot = slots + k * layout.slotSize;
            if (IsBlankSlot(slot)) continue;
            layout.fillRecord(*record, slot);
            ListAddItem(entryTable.entryList);
            ++record;
            ++filled;
        }
    }
    ListSetRedraw(entryTable.entryList, true);
}

void WriteSlotFile(WindowRef owner, const SlotFileWriter& writer) {
    SetCaption(writer.writeCaption);
    WaitCursor cursor;

    SaveFile out(fileName);
    if (!out.IsOpen()) {
        cursor.Restore();
        Warn(owner, IDS_UNABLE_TO_OPEN);
        return;
    }
    auto failed = [&] {
        out.Abandon();
        cursor.Restore();
        Warn(owner, IDS_WRITE_FAILED);
    };

    // The buffer is as large as the header or a slot, whichever is bigger, and the vector starts
    // zero-filled.
    std::vector<uint8_t> buf(writer.headerSize > writer.slotSize ? writer.headerSize : writer.slotSize);
    // Only the first byte of each header field matters (NUL); the rest is zero
    // too, so the same table always gives the same file.
    if (!out.Write(buf.data(), writer.headerSize)) return failed();

    // written counts the slots emitted, so that the filler loop can top the file up to exactly
    // slotCount slots.
    uint32_t written = 0;
    bool ok = true;
    {
        TableLock lock;
        for (int32_t i = 0; i < entryTable.entryCount; ++i) {
            // Entries beyond slotCount are dropped after one warning. The wait cursor is shown
            // again and the file is still completed with the slots already written.
            if (static_cast<uint32_t>(i) == writer.slotCount) {
                cursor.Restore();
                Warn(owner, IDS_TOO_MANY_ENTRIES);
                cursor.Show();
                break;
            }
            std::memset(buf.data(), 0, writer.slotSize);
            writer.buildSlot(buf.data(), *EntryAt(i));
            if (!out.Write(buf.data(), writer.slotSize)) {
                ok = false;
                break;
            }
            ++written;
        }
    }
    if (!ok) return failed();

    // Each unused slot is written with the same filler bytes that buildFiller puts into a zeroed
    // buffer.
    std::memset(buf.data(), 0, writer.slotSize);
    writer.buildFiller(buf.data());
    for (uint32_t k = written; k < writer.slotCount; ++k)
        if (!out.Write(buf.data(), writer.slotSize)) return failed();

    // Commit is the last step; on any earlier failure the lambda abandons the output instead.
    if (!out.Commit()) {
        cursor.Restore();
        Warn(owner, IDS_WRITE_FAILED);
    }
}

}  // namespace formatutil
