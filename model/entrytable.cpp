#include "model/entrytable.h"

#include <cstring>

EntryTable entryTable;

void ResetEntryTable() { entryTable = EntryTable{}; }

void LockTable() { entryTable.currentEntry = static_cast<DirEntry*>(MemLock(entryTable.entryBlock)); }

void UnlockTable() {
    MemUnlock(entryTable.entryBlock);
    entryTable.currentEntry = nullptr;
}

DirEntry* EntryAt(int32_t i) { return entryTable.currentEntry + static_cast<uint32_t>(i); }

bool IsSelected(int32_t i) {
    // Only a positive answer is a selection: the list's error answer (an index
    // it does not have) must never let a command act on a record it never showed.
    return ListGetSel(entryTable.entryList, i) > 0;
}

bool ListMirrorsTable() {
    return entryTable.entryList != nullptr && ListCount(entryTable.entryList) == entryTable.entryCount;
}

void RemoveEntry(int32_t j) {
    int32_t last = entryTable.entryCount - 1;
    if (j < last) std::memmove(EntryAt(j), EntryAt(j + 1), static_cast<size_t>(last - j) * kEntrySize);
    entryTable.entryCount--;
    ListDeleteItem(entryTable.entryList, j);
}

void ReleaseTable() {
    if (entryTable.currentEntry) UnlockTable();
    if (entryTable.entryBlock) {
        MemFree(entryTable.entryBlock);
        entryTable.entryBlock = 0;
    }
    entryTable.entryCount = 0;
}

bool DirectoryExists() { return entryTable.entryBlock != 0; }

bool EntriesExist() { return entryTable.entryBlock != 0 && entryTable.entryCount > 0; }

bool SelectionExists() { return entryTable.entryList != nullptr && ListSelCount(entryTable.entryList) > 0; }
