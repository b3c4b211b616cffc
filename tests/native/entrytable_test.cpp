/*
 * Tests the entry table against the fake list that CleanProgram supplies. Each test loads records
 * named "E0", "E1" and so on with LoadNumbered. It reaches them through EntryAt and RemoveEntry
 * inside a TableLock scope, then compares the record names, the table's count and the list's count
 * and recorded calls.
 */
#include "tests/native/test_support.h"

using EntryTableTest = CleanProgram;

TEST_F(EntryTableTest, RemoveEntryAtFirstMiddleLast) {
    struct Case {
        int32_t remove;
        std::vector<std::string> left;
    } cases[] = {
        {0, {"E1", "E2", "E3", "E4"}},
        {2, {"E0", "E1", "E3", "E4"}},
        {4, {"E0", "E1", "E2", "E3"}},
    };
    for (const Case& c : cases) {
        // Each case starts with no table and an empty list, so every case removes from the same
        // five records.
        ReleaseTable();
        ListReset(entryTable.entryList);
        LoadNumbered(5);
        {
            TableLock lock;
            RemoveEntry(c.remove);
        }
        EXPECT_EQ(Names(), c.left) << "removing " << c.remove;
        EXPECT_EQ(entryTable.entryCount, 4);
        EXPECT_EQ(list().count, 4);
        EXPECT_EQ(list().calls.back(), "delete " + std::to_string(c.remove));
    }
}

TEST_F(EntryTableTest, RemovingEveryRecordLeavesALoadedEmptyTable) {
    LoadNumbered(3);
    {
        TableLock lock;
        // Removing from the last index down keeps each index in range while the count falls.
        for (int32_t i = entryTable.entryCount - 1; i >= 0; --i) RemoveEntry(i);
    }
    EXPECT_NE(entryTable.entryBlock, 0u);
    EXPECT_EQ(entryTable.entryCount, 0);
    EXPECT_EQ(list().count, 0);
    EXPECT_TRUE(DirectoryExists());
    EXPECT_FALSE(EntriesExist());
}

TEST_F(EntryTableTest, RecordsAcrossThe64KBoundary) {
    LoadNumbered(600);
    TableLock lock;
    auto* base = reinterpret_cast<unsigned char*>(entryTable.currentEntry);
    // 512 records of kEntrySize bytes fill exactly 65536 bytes, so record 511 ends where record
    // 512 begins.
    EXPECT_EQ(reinterpret_cast<unsigned char*>(EntryAt(511)) + kEntrySize, base + 65536);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(EntryAt(512)), base + 65536);
    EXPECT_STREQ(EntryAt(511)->name, "E511");
    EXPECT_STREQ(EntryAt(512)->name, "E512");
    // The later records shift down across the boundary, so index 598 becomes the last of 599.
    RemoveEntry(511);
    EXPECT_STREQ(EntryAt(511)->name, "E512");
    EXPECT_STREQ(EntryAt(598)->name, "E599");
}

TEST_F(EntryTableTest, MoreThan32767RecordsAreAddressed) {
    // 40000 is more than 32767, the largest signed 16-bit index.
    LoadNumbered(40000);
    TableLock lock;
    EXPECT_STREQ(EntryAt(32767)->name, "E32767");
    EXPECT_STREQ(EntryAt(39999)->name, "E39999");
    RemoveEntry(32768);
    EXPECT_STREQ(EntryAt(32768)->name, "E32769");
    EXPECT_EQ(list().count, 39999);
}

TEST_F(EntryTableTest, MenuPredicates) {
    EXPECT_FALSE(DirectoryExists());
    EXPECT_FALSE(EntriesExist());
    EXPECT_FALSE(SelectionExists());

    // An empty block counts as a directory but holds no entries.
    entryTable.entryBlock = MemAlloc(0, true);
    EXPECT_TRUE(DirectoryExists());
    EXPECT_FALSE(EntriesExist());
    ReleaseTable();

    LoadNumbered(3);
    EXPECT_TRUE(EntriesExist());
    EXPECT_FALSE(SelectionExists());
    ListSetSel(entryTable.entryList, true, 1);
    EXPECT_TRUE(SelectionExists());
    EXPECT_TRUE(IsSelected(1));
    EXPECT_FALSE(IsSelected(0));
    // An error answer of the list (an index it does not have) is no selection.
    EXPECT_FALSE(IsSelected(7));
    EXPECT_FALSE(IsSelected(-1));

    ListRef list = entryTable.entryList;
    // With no list, no selection can exist.
    entryTable.entryList = nullptr;
    EXPECT_FALSE(SelectionExists());
    entryTable.entryList = list;
}

TEST_F(EntryTableTest, ReleaseUnlocksFreesAndZeroes) {
    LoadNumbered(2);
    // The table is locked first so the test covers releasing a locked table.
    LockTable();
    ReleaseTable();
    EXPECT_EQ(entryTable.currentEntry, nullptr);
    EXPECT_EQ(entryTable.entryBlock, 0u);
    EXPECT_EQ(entryTable.entryCount, 0);
}
