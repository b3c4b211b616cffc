// The table primitives against a real LISTBOX, as the desktop program has it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

#include "model/entrytable.h"
#include "platform/win32/win32_handles.h"

namespace {

// The list box is a popup with no parent, and entryList points at it so that the table calls act
// on a real control.
class RealListBox : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEntryTable();
        list_ = CreateWindowA(
            "LISTBOX", nullptr,
            WS_POPUP | LBS_EXTENDEDSEL | LBS_MULTIPLESEL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, 0, 0,
            200, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        if (!list_) GTEST_SKIP() << "no display: Wine creates no windows";
        entryTable.entryList = ToListRef(list_);
    }
    void TearDown() override {
        // The table is released while its list box still exists, and only then is the window
        // destroyed.
        ReleaseTable();
        if (list_) DestroyWindow(list_);
        ResetEntryTable();
    }
    // One list item is added per entry under the lock; entryCount is set only after every entry
    // has its name.
    void Load(int32_t n) {
        entryTable.entryBlock = MemAlloc(static_cast<uint32_t>(n) * kEntrySize, true);
        TableLock lock;
        for (int32_t i = 0; i < n; ++i) {
            std::snprintf(EntryAt(i)->name, sizeof EntryAt(i)->name, "E%d", i);
            ListAddItem(ToListRef(list_));
        }
        entryTable.entryCount = n;
    }
    HWND list_ = nullptr;
};

TEST_F(RealListBox, ItemCountMirrorsTheTableThroughRemovals) {
    Load(7);
    EXPECT_EQ(SendMessageA(list_, LB_GETCOUNT, 0, 0), 7);
    ListSetSel(ToListRef(list_), true, 2);
    ListSetSel(ToListRef(list_), true, 5);
    EXPECT_TRUE(IsSelected(2));
    EXPECT_TRUE(IsSelected(5));
    EXPECT_FALSE(IsSelected(3));
    {
        TableLock lock;
        // Removing from the highest index down leaves the indices still to visit unchanged, so 5
        // goes first and then 2.
        for (int32_t i = entryTable.entryCount - 1; i >= 0; --i)
            if (IsSelected(i)) RemoveEntry(i);
    }
    // 7 entries minus the 2 selected leaves 5, and the list box count must agree.
    EXPECT_EQ(entryTable.entryCount, 5);
    EXPECT_EQ(SendMessageA(list_, LB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(ListSelCount(ToListRef(list_)), 0);
    TableLock lock;
    const char* expected[] = {"E0", "E1", "E3", "E4", "E6"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(EntryAt(i)->name, expected[i]);
}

TEST_F(RealListBox, SelectAllWithIndexMinusOne) {
    Load(40);
    // An index of -1 applies the change to every item, here all 40.
    ListSetSel(ToListRef(list_), true, -1);
    EXPECT_EQ(ListSelCount(ToListRef(list_)), 40);
    EXPECT_TRUE(SelectionExists());
    ListSetSel(ToListRef(list_), false, -1);
    EXPECT_EQ(ListSelCount(ToListRef(list_)), 0);
    EXPECT_FALSE(SelectionExists());
}

TEST_F(RealListBox, BlocksBeyond64KAreAddressed) {
    // Entries 511 and 512 lie on either side of the boundary the test name refers to.
    Load(600);
    TableLock lock;
    EXPECT_STREQ(EntryAt(511)->name, "E511");
    EXPECT_STREQ(EntryAt(512)->name, "E512");
    // Removing entry 0 must shift E512 down to index 511 across that boundary and drop the list
    // box count to 599.
    RemoveEntry(0);
    EXPECT_STREQ(EntryAt(511)->name, "E512");
    EXPECT_EQ(SendMessageA(list_, LB_GETCOUNT, 0, 0), 599);
}

}  // namespace
