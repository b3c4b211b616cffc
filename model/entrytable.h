// The in-memory dialing directory: every record back to back in one movable
// block, mirrored item for item by the entry list.  The table keeps no selection
// of its own; the edit commands act on the items selected in the list.
#pragma once

#include <cstdint>

#include "model/direntry.h"
#include "platform/platform.h"

struct EntryTable {
    MemHandle entryBlock = 0;          // 0 while no directory exists
    int32_t entryCount = 0;            // records 0 .. entryCount-1; 0 whenever there is no block
    DirEntry* currentEntry = nullptr;  // set only while the block is locked
    ListRef entryList = nullptr;       // the list that mirrors the table
    int32_t editIndex = 0;             // the record the Entry Data dialog edits
};

extern EntryTable entryTable;

// Back to the start-up state without freeing anything (tests start from here).
void ResetEntryTable();

void LockTable();
void UnlockTable();
// Record i of the locked table; offsets are computed in 32 bits (and more), so
// tables beyond 64 KB address every record.
DirEntry* EntryAt(int32_t i);
bool IsSelected(int32_t i);
// True when the list holds exactly one item per record.  A command that acts on
// the selection changes nothing when it does not: the items would name records
// other than the ones the user chose.
bool ListMirrorsTable();
// Removes record j of the locked table and its list item.
void RemoveEntry(int32_t j);
void ReleaseTable();

// The predicates that decide which menu commands are offered.
bool DirectoryExists();  // Save As
bool EntriesExist();     // Select All, the six Sort commands
bool SelectionExists();  // Cut, Copy, Delete

// Holds the table locked for one operation and unlocks it on every way out.
class TableLock {
public:
    TableLock() { LockTable(); }
    ~TableLock() {
        if (entryTable.currentEntry) UnlockTable();
    }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;
};
