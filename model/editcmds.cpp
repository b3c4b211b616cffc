#include "model/editcmds.h"

#include <cstring>

#include "model/entrytable.h"
#include "model/messages.h"
#include "platform/frontend.h"
#include "resources/stringids.h"

uint32_t recordClipFormat;
uint32_t countClipFormat;

void RegisterEntryClipFormats() {
    recordClipFormat = ClipRegisterFormat("ZOLK");
    countClipFormat = ClipRegisterFormat("ZOLKCNT");
}

namespace {

constexpr uint32_t kCountSize = 4;    // the count: signed 32-bit, little-endian
constexpr uint32_t kRecordsTail = 4;  // zero bytes behind the last record

struct ClipBlocks {
    MemHandle records = 0;
    MemHandle count = 0;
    int32_t n = 0;
};

int32_t CountSelected() {
    int32_t n = 0;
    for (int32_t i = 0; i < entryTable.entryCount; ++i)
        if (IsSelected(i)) ++n;
    return n;
}

// Steps shared by Cut and Copy: both blocks allocated for the selection, the
// count already stored.  On failure the user is told and nothing is left behind.
bool AllocateClipBlocks(WindowRef owner, ClipBlocks& blocks) {
    blocks.n = CountSelected();
    uint64_t recordsSize = static_cast<uint64_t>(blocks.n) * kEntrySize + kRecordsTail;
    if (recordsSize <= UINT32_MAX) blocks.records = MemAlloc(static_cast<uint32_t>(recordsSize), true);
    if (!blocks.records) {
        Warn(owner, IDS_OUT_OF_STORAGE);
        return false;
    }
    blocks.count = MemAlloc(kCountSize, true);
    if (!blocks.count) {
        Warn(owner, IDS_OUT_OF_STORAGE);
        MemFree(blocks.records);
        blocks.records = 0;
        return false;
    }
    return true;
}

void StoreCount(const ClipBlocks& blocks) {
    void* p = MemLock(blocks.count);
    std::memcpy(p, &blocks.n, kCountSize);
    MemUnlock(blocks.count);
}

// Copies the selected records into the records block in table order (the slots
// fill from the last while the table is walked from the end) and, for Cut,
// removes each one as it is copied.  The table is locked by the caller.
void CollectSelected(const ClipBlocks& blocks, bool remove) {
    auto* slots = static_cast<DirEntry*>(MemLock(blocks.records));
    int32_t n = blocks.n;
    for (int32_t i = entryTable.entryCount - 1; i >= 0; --i) {
        if (!IsSelected(i)) continue;
        --n;
        std::memcpy(slots + n, EntryAt(i), kEntrySize);
        if (remove) RemoveEntry(i);
    }
    MemUnlock(blocks.records);
}

// Hands both blocks to the clipboard; a block it does not take stays ours and
// is freed.
void PlaceOnClipboard(WindowRef owner, const ClipBlocks& blocks) {
    if (!ClipOpen(owner)) {
        MemFree(blocks.records);
        MemFree(blocks.count);
        return;
    }
    ClipEmpty();
    if (!ClipSetData(recordClipFormat, blocks.records)) MemFree(blocks.records);
    if (!ClipSetData(countClipFormat, blocks.count)) MemFree(blocks.count);
    ClipClose();
}

// How many records to paste from the clipboard's blocks, or -1 for none.  The
// count is trusted only as far as the records block really reaches: another
// program may have put anything under these names.
int32_t PasteCount(MemHandle recordsBlock, MemHandle countBlock) {
    if (!countBlock || MemSize(countBlock) < kCountSize) return -1;
    const void* p = MemLock(countBlock);
    if (!p) return -1;
    int32_t n;
    std::memcpy(&n, p, kCountSize);
    MemUnlock(countBlock);
    if (n < 0) return -1;
    uint32_t whole = MemSize(recordsBlock) / kEntrySize;
    return static_cast<uint32_t>(n) > whole ? static_cast<int32_t>(whole) : n;
}

}  // namespace

void CmdEditCut(WindowRef owner) {
    if (!entryTable.entryBlock || !ListMirrorsTable()) return;
    SetCaption(IDS_EDIT_CUT);
    ClipBlocks blocks;
    if (!AllocateClipBlocks(owner, blocks)) return;
    ListSetRedraw(entryTable.entryList, false);
    StoreCount(blocks);
    LockTable();
    CollectSelected(blocks, true);
    PaintStatus(0);
    UnlockTable();
    ListSetRedraw(entryTable.entryList, true);
    PlaceOnClipboard(owner, blocks);
}

void CmdEditCopy(WindowRef owner) {
    if (!entryTable.entryBlock || !ListMirrorsTable()) return;
    SetCaption(IDS_EDIT_COPY);
    ClipBlocks blocks;
    if (!AllocateClipBlocks(owner, blocks)) return;
    StoreCount(blocks);
    LockTable();
    CollectSelected(blocks, false);
    UnlockTable();
    PlaceOnClipboard(owner, blocks);
}

void CmdEditPaste(WindowRef owner) {
    // Items inserted into a list that no longer mirrors the table would stand
    // for the wrong records.
    if (entryTable.entryList && !ListMirrorsTable()) return;
    SetCaption(IDS_EDIT_PASTE);
    if (!ClipOpen(owner)) return;
    MemHandle recordsBlock = ClipGetData(recordClipFormat);
    MemHandle countBlock = ClipGetData(countClipFormat);
    int32_t n = recordsBlock ? PasteCount(recordsBlock, countBlock) : -1;
    const auto* pasted = n >= 0 ? static_cast<const DirEntry*>(MemLock(recordsBlock)) : nullptr;
    if (!pasted) {
        ClipClose();
        return;
    }

    int32_t oldCount = entryTable.entryCount;
    uint64_t newSize = (static_cast<uint64_t>(n) + static_cast<uint64_t>(oldCount)) * kEntrySize;
    MemHandle newBlock = 0;
    if (newSize <= UINT32_MAX && static_cast<int64_t>(n) + oldCount <= INT32_MAX)
        newBlock = MemAlloc(static_cast<uint32_t>(newSize), true);
    auto* slots = static_cast<DirEntry*>(MemLock(newBlock));
    if (!slots) {
        MemFree(newBlock);
        Warn(owner, IDS_OUT_OF_STORAGE);
        MemUnlock(recordsBlock);
        ClipClose();
        return;
    }
    LockTable();
    // The records go behind the last selected entry, or to the end.
    int32_t p = oldCount;
    for (int32_t i = oldCount - 1; i >= 0; --i) {
        if (IsSelected(i)) {
            p = i + 1;
            break;
        }
    }
    if (p > 0) std::memcpy(slots, EntryAt(0), static_cast<size_t>(p) * kEntrySize);
    ListSetRedraw(entryTable.entryList, false);
    for (int32_t k = p; k < p + n; ++k) {
        std::memcpy(slots + k, pasted + (k - p), kEntrySize);
        ListInsertItem(entryTable.entryList, k);
    }
    ListSetRedraw(entryTable.entryList, true);
    if (oldCount > p) std::memcpy(slots + p + n, EntryAt(p), static_cast<size_t>(oldCount - p) * kEntrySize);
    UnlockTable();
    if (entryTable.entryBlock) MemFree(entryTable.entryBlock);
    MemUnlock(newBlock);
    entryTable.entryBlock = newBlock;
    entryTable.entryCount = oldCount + n;
    PaintStatus(0);
    MemUnlock(recordsBlock);
    ClipClose();
}

void CmdEditDelete() {
    if (!entryTable.entryBlock || !ListMirrorsTable()) return;
    ListSetRedraw(entryTable.entryList, false);
    LockTable();
    for (int32_t i = entryTable.entryCount - 1; i >= 0; --i)
        if (IsSelected(i)) RemoveEntry(i);
    PaintStatus(0);
    UnlockTable();
    ListSetRedraw(entryTable.entryList, true);
}

void CmdEditSelectAll() {
    if (entryTable.entryList) ListSetSel(entryTable.entryList, true, -1);
}
