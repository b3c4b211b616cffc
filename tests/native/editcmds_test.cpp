/*
 * These tests cover Cut, Copy, Paste, Delete and Select All on the entry table, run against a fake
 * clipboard, list control and allocator. Cut and Copy leave two blocks: a records block, which
 * holds the raw images of the selected records in table order followed by four zero bytes, and a
 * count block holding one int32. Paste reads both back and inserts after the last selected item,
 * or appends when nothing is selected. The remaining tests cover missing tables and lists, a list
 * out of step with the table, failed allocations, a locked clipboard and foreign content; each
 * must leave the table, the list and the clipboard as they were.
 */
#include <cstdint>
#include <cstring>
#include <functional>

#include "model/editcmds.h"
#include "model/messages.h"
#include "tests/native/test_support.h"

namespace {

class EditCommands : public CleanProgram {
protected:
    // The formats are registered after the base reset, so `recordClipFormat` and `countClipFormat`
    // hold valid ids in every test.
    void SetUp() override {
        CleanProgram::SetUp();
        RegisterEntryClipFormats();
    }

    void Select(std::initializer_list<int32_t> items) {
        for (int32_t i : items) ListSetSel(entryTable.entryList, true, i);
        // The calls the selection made are cleared, so later checks of `list().calls` see only the
        // command's own calls.
        list().calls.clear();
    }

    std::vector<int32_t> Selected() {
        std::vector<int32_t> s;
        for (int32_t i = 0; i < list().count; ++i)
            if (list().selected[static_cast<size_t>(i)]) s.push_back(i);
        return s;
    }

    // The exact image of record i, as the table holds it now.
    DirEntry Image(int32_t i) {
        TableLock lock;
        DirEntry e;
        std::memcpy(&e, EntryAt(i), sizeof e);
        return e;
    }

    // Gives every record bytes in every field, behind the NULs too, so that
    // byte-exact copies can be told from field-by-field ones.
    void FillEveryByte() {
        TableLock lock;
        for (int32_t i = 0; i < entryTable.entryCount; ++i) {
            auto* bytes = reinterpret_cast<unsigned char*>(EntryAt(i));
            for (uint32_t b = 5; b < offsetof(DirEntry, reserved); ++b)
                bytes[b] = static_cast<unsigned char>(i * 7 + b);
        }
    }

    static std::vector<unsigned char> BlockBytes(MemHandle h) {
        std::vector<unsigned char> bytes(MemSize(h));
        // A zero-sized block is not copied from, but it is still unlocked.
        if (!bytes.empty()) std::memcpy(bytes.data(), MemLock(h), bytes.size());
        MemUnlock(h);
        return bytes;
    }
    static std::vector<unsigned char> ClipBytes(uint32_t format) {
        MemHandle h = ClipGetData(format);
        return h ? BlockBytes(h) : std::vector<unsigned char>{};
    }
    // -999 means the count block is missing or is not exactly four bytes, so it can never equal a
    // real count.
    static int32_t ClipCount() {
        std::vector<unsigned char> b = ClipBytes(countClipFormat);
        int32_t n = -999;
        if (b.size() == 4) std::memcpy(&n, b.data(), 4);
        return n;
    }

    static std::vector<unsigned char> ImageBytes(const DirEntry& e) {
        auto* p = reinterpret_cast<const unsigned char*>(&e);
        return std::vector<unsigned char>(p, p + sizeof e);
    }

    // The records block a Cut or Copy of these records must leave.
    static std::vector<unsigned char> RecordsBlock(const std::vector<DirEntry>& records) {
        std::vector<unsigned char> bytes;
        for (const DirEntry& e : records) {
            auto image = ImageBytes(e);
            bytes.insert(bytes.end(), image.begin(), image.end());
        }
        bytes.insert(bytes.end(), 4, 0);
        return bytes;
    }

    // This plants a count block directly through the fake, with no records block beside it.
    void PutCount(int32_t n) { fake::ClipPut(countClipFormat, &n, 4); }
};

// The images are taken after FillEveryByte, so a command that copied field by field would not
// match. The expected list calls show redraw switched off, deletes from the highest index down so
// that lower indices stay valid, then redraw on. The status is painted once, with the new count of
// 5.
TEST_F(EditCommands, CutTakesTheSelectionInTableOrder) {
    LoadNumbered(7);
    FillEveryByte();
    std::vector<DirEntry> before;
    for (int32_t i = 0; i < 7; ++i) before.push_back(Image(i));
    Select({2, 5});

    CmdEditCut(nullptr);

    EXPECT_EQ(ClipBytes(recordClipFormat), RecordsBlock({before[2], before[5]}));
    EXPECT_EQ(ClipCount(), 2);
    int32_t slot = 0;
    for (int former : {0, 1, 3, 4, 6}) EXPECT_EQ(ImageBytes(Image(slot++)), ImageBytes(before[former])) << former;
    EXPECT_EQ(entryTable.entryCount, 5);
    EXPECT_EQ(list().count, 5);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(fake::StatusPaints(), std::vector<int32_t>{5});
    EXPECT_EQ(list().calls, (std::vector<std::string>{"redraw 0", "delete 5", "delete 2", "redraw 1"}));
    EXPECT_STREQ(captionText, "Edit Cut");
    EXPECT_TRUE(fake::Messages().empty());
    EXPECT_EQ(entryTable.currentEntry, nullptr);
}

TEST_F(EditCommands, CopyLeavesTableListAndSelectionAlone) {
    LoadNumbered(7);
    FillEveryByte();
    DirEntry two = Image(2), five = Image(5);
    Select({2, 5});

    CmdEditCopy(nullptr);

    EXPECT_EQ(ClipBytes(recordClipFormat), RecordsBlock({two, five}));
    EXPECT_EQ(ClipCount(), 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"E0", "E1", "E2", "E3", "E4", "E5", "E6"}));
    EXPECT_EQ(Selected(), (std::vector<int32_t>{2, 5}));
    EXPECT_TRUE(list().calls.empty()) << "Copy does not touch the list's redraw";
    EXPECT_TRUE(fake::StatusPaints().empty());
    EXPECT_STREQ(captionText, "Edit Copy");
    EXPECT_EQ(entryTable.currentEntry, nullptr);
}

// Copying E2 and E5 and then selecting item 3 inserts them at 4 and 5; the selection stays on item
// 3.
TEST_F(EditCommands, PasteGoesBehindTheLastSelectedEntry) {
    LoadNumbered(7);
    Select({2, 5});
    CmdEditCopy(nullptr);
    ListSetSel(entryTable.entryList, false, -1);
    Select({3});

    CmdEditPaste(nullptr);

    EXPECT_EQ(Names(), (std::vector<std::string>{"E0", "E1", "E2", "E3", "E2", "E5", "E4", "E5", "E6"}));
    EXPECT_EQ(entryTable.entryCount, 9);
    EXPECT_EQ(list().count, 9);
    EXPECT_EQ(Selected(), std::vector<int32_t>{3});
    EXPECT_EQ(list().calls, (std::vector<std::string>{"redraw 0", "insert 4", "insert 5", "redraw 1"}));
    EXPECT_EQ(fake::StatusPaints(), std::vector<int32_t>{9});
    EXPECT_STREQ(captionText, "Edit Paste");
    EXPECT_EQ(ClipCount(), 2) << "the blocks stay on the clipboard";
    EXPECT_EQ(entryTable.currentEntry, nullptr);
}

// With items 0 and 2 selected, the copy of E4 goes in at index 3, after item 2.
TEST_F(EditCommands, PasteAcrossSeveralSelectionsUsesTheLastOne) {
    LoadNumbered(5);
    Select({4});
    CmdEditCopy(nullptr);
    ListSetSel(entryTable.entryList, false, -1);
    Select({0, 2});
    CmdEditPaste(nullptr);
    EXPECT_EQ(Names(), (std::vector<std::string>{"E0", "E1", "E2", "E4", "E3", "E4"}));
    EXPECT_EQ(Selected(), (std::vector<int32_t>{0, 2}));
}

// Each paste appends one record and paints the status with the new count: first 4, then 5.
TEST_F(EditCommands, PasteWithNothingSelectedAppendsEveryTime) {
    LoadNumbered(3);
    Select({0});
    CmdEditCopy(nullptr);
    ListSetSel(entryTable.entryList, false, -1);

    CmdEditPaste(nullptr);
    CmdEditPaste(nullptr);

    EXPECT_EQ(Names(), (std::vector<std::string>{"E0", "E1", "E2", "E0", "E0"}));
    EXPECT_EQ(list().count, 5);
    EXPECT_EQ(fake::StatusPaints(), (std::vector<int32_t>{4, 5}));
}

TEST_F(EditCommands, PasteIntoAnEmptyProgramCreatesTheTable) {
    LoadNumbered(4);
    FillEveryByte();
    DirEntry one = Image(1), three = Image(3);
    Select({1, 3});
    CmdEditCopy(nullptr);
    ReleaseTable();
    ListReset(entryTable.entryList);
    // Releasing the table and resetting the list leave no directory, so Paste must create a table
    // exactly two records long.
    ASSERT_FALSE(DirectoryExists());

    CmdEditPaste(nullptr);

    ASSERT_EQ(entryTable.entryCount, 2);
    EXPECT_EQ(ImageBytes(Image(0)), ImageBytes(one));
    EXPECT_EQ(ImageBytes(Image(1)), ImageBytes(three));
    EXPECT_EQ(MemSize(entryTable.entryBlock), 2 * kEntrySize) << "no extra bytes";
    EXPECT_EQ(list().count, 2);
    EXPECT_TRUE(DirectoryExists());
    EXPECT_TRUE(EntriesExist());
}

TEST_F(EditCommands, CutOfEveryEntryLeavesALoadedEmptyTable) {
    LoadNumbered(4);
    CmdEditSelectAll();
    // Select All is a single setsel call over index -1, which covers every item.
    EXPECT_EQ(list().calls, std::vector<std::string>{"setsel 1 -1"});
    EXPECT_EQ(Selected().size(), 4u);

    CmdEditCut(nullptr);

    EXPECT_EQ(entryTable.entryCount, 0);
    // Cutting every record leaves a table with zero entries, but its block stays allocated.
    EXPECT_NE(entryTable.entryBlock, 0u);
    EXPECT_EQ(list().count, 0);
    EXPECT_EQ(ClipCount(), 4);
    EXPECT_EQ(ClipBytes(recordClipFormat).size(), 4 * kEntrySize + 4);
    EXPECT_EQ(fake::StatusPaints(), std::vector<int32_t>{0});
}

// 600 records of 128 bytes plus the 4-byte tail make 76804 bytes. The Paste after the Cut has
// nothing selected, so it appends all 600 back in order.
TEST_F(EditCommands, BlocksAbove64KRoundTrip) {
    LoadNumbered(600);
    FillEveryByte();
    std::vector<std::vector<unsigned char>> before;
    for (int32_t i = 0; i < 600; ++i) before.push_back(ImageBytes(Image(i)));
    CmdEditSelectAll();

    CmdEditCut(nullptr);
    std::vector<unsigned char> block = ClipBytes(recordClipFormat);
    ASSERT_EQ(block.size(), 600 * kEntrySize + 4);
    EXPECT_GT(block.size(), 65536u);
    EXPECT_EQ(std::vector<unsigned char>(block.end() - 4, block.end()), std::vector<unsigned char>(4, 0));
    EXPECT_EQ(ClipCount(), 600);

    CmdEditPaste(nullptr);
    ASSERT_EQ(entryTable.entryCount, 600);
    for (int32_t i = 0; i < 600; ++i) EXPECT_EQ(ImageBytes(Image(i)), before[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(list().count, 600);
}

TEST_F(EditCommands, DeleteRemovesTheSelectionAndLeavesTheClipboard) {
    LoadNumbered(6);
    Select({0, 3, 5});
    CmdEditCopy(nullptr);
    MemHandle records = ClipGetData(recordClipFormat);
    std::vector<unsigned char> recordBytes = ClipBytes(recordClipFormat);

    // Delete removes items 5, 3 and 0 from the highest down, and leaves the very same clipboard
    // handle and bytes.
    CmdEditDelete();

    EXPECT_EQ(Names(), (std::vector<std::string>{"E1", "E2", "E4"}));
    EXPECT_EQ(list().count, 3);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(list().calls, (std::vector<std::string>{"redraw 0", "delete 5", "delete 3", "delete 0", "redraw 1"}));
    EXPECT_EQ(fake::StatusPaints(), std::vector<int32_t>{3});
    EXPECT_EQ(ClipGetData(recordClipFormat), records);
    EXPECT_EQ(ClipBytes(recordClipFormat), recordBytes);
    EXPECT_TRUE(fake::Messages().empty());
}

TEST_F(EditCommands, NothingHappensWithoutADirectoryOrAList) {
    using Command = std::function<void()>;
    // With no table, each command must return before even setting the caption.
    const Command commands[] = {[] { CmdEditCut(nullptr); }, [] { CmdEditCopy(nullptr); }, [] { CmdEditDelete(); }};
    PutCount(1);
    for (const Command& command : commands) {
        captionText[0] = '\0';
        command();  // no directory
        EXPECT_STREQ(captionText, "");
    }
    LoadNumbered(3);
    Select({1});
    ListRef theList = entryTable.entryList;
    // With the list removed, the commands, Select All included, must touch neither table nor
    // clipboard. The planted count stays, and no records block appears.
    entryTable.entryList = nullptr;
    for (const Command& command : commands) command();  // no list
    CmdEditSelectAll();
    entryTable.entryList = theList;

    EXPECT_EQ(Names(), (std::vector<std::string>{"E0", "E1", "E2"}));
    EXPECT_TRUE(list().calls.empty());
    EXPECT_EQ(ClipCount(), 1);
    EXPECT_FALSE(ClipIsFormatAvailable(recordClipFormat));
    EXPECT_TRUE(fake::StatusPaints().empty());
    EXPECT_TRUE(fake::Messages().empty());
}

// A list out of step with the table answers "no such item" for indices the
// table has, or holds items for records that do not exist: no command may act
// on such a selection.
TEST_F(EditCommands, NothingChangesWhileTheListDisagreesWithTheTable) {
    DirEntry pasted{};
    std::strcpy(pasted.name, "P");
    // First the list gets one item fewer than the six records, then one more. In both cases all
    // four commands must refuse.
    for (bool fewer : {true, false}) {
        SCOPED_TRACE(fewer ? "fewer items" : "more items");
        ReleaseTable();
        ListReset(entryTable.entryList);
        fake::ClipPut(recordClipFormat, &pasted, sizeof pasted);
        PutCount(1);
        LoadNumbered(6);
        if (fewer) {
            ListDeleteItem(entryTable.entryList, 5);
        } else {
            ListAddItem(entryTable.entryList);
        }
        ListSetSel(entryTable.entryList, true, -1);
        list().calls.clear();
        fake::ClearRecords();
        CmdEditCut(nullptr);
        CmdEditCopy(nullptr);
        CmdEditDelete();
        CmdEditPaste(nullptr);
        EXPECT_EQ(Names(), (std::vector<std::string>{"E0", "E1", "E2", "E3", "E4", "E5"}));
        EXPECT_TRUE(list().calls.empty());
        EXPECT_EQ(ClipCount(), 1);
        EXPECT_TRUE(fake::StatusPaints().empty());
    }
}

// Each allocation the command makes, made to fail in turn.
TEST_F(EditCommands, OutOfStorageChangesNothing) {
    struct Case {
        const char* what;
        std::function<void()> command;
        int failAt;
        const char* caption;
    } cases[] = {
        {"cut, records block", [] { CmdEditCut(nullptr); }, 1, "Edit Cut"},
        {"cut, count block", [] { CmdEditCut(nullptr); }, 2, "Edit Cut"},
        {"copy, records block", [] { CmdEditCopy(nullptr); }, 1, "Edit Copy"},
        {"copy, count block", [] { CmdEditCopy(nullptr); }, 2, "Edit Copy"},
        {"paste, new table", [] { CmdEditPaste(nullptr); }, 1, "Edit Paste"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReleaseTable();
        ListReset(entryTable.entryList);
        fake::Reset();
        RegisterEntryClipFormats();
        LoadNumbered(5);
        DirEntry earlier{};
        std::strcpy(earlier.name, "earlier");
        fake::ClipPut(recordClipFormat, &earlier, sizeof earlier);
        PutCount(1);
        std::vector<unsigned char> recordsBefore = ClipBytes(recordClipFormat);
        MemHandle tableBefore = entryTable.entryBlock;
        int liveBefore = fake::LiveBlocks();
        Select({1, 3});

        fake::FailAllocation(c.failAt);
        c.command();
        fake::FailAllocation(0);

        EXPECT_EQ(Names(), (std::vector<std::string>{"E0", "E1", "E2", "E3", "E4"}));
        EXPECT_EQ(entryTable.entryBlock, tableBefore);
        EXPECT_EQ(list().count, 5);
        EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 3}));
        EXPECT_TRUE(list().calls.empty());
        EXPECT_EQ(ClipBytes(recordClipFormat), recordsBefore);
        EXPECT_EQ(ClipCount(), 1);
        EXPECT_TRUE(fake::StatusPaints().empty());
        ASSERT_EQ(fake::Messages().size(), 1u);
        EXPECT_EQ(fake::Messages()[0].text, "Out of Storage");
        EXPECT_EQ(fake::Messages()[0].caption, c.caption);
        EXPECT_EQ(fake::Messages()[0].flags, kMbIconExclamation);
        EXPECT_EQ(fake::LiveBlocks(), liveBefore) << "a block was left behind";
        EXPECT_EQ(entryTable.currentEntry, nullptr);
        // The clipboard was closed again: it opens for the next command.
        EXPECT_TRUE(ClipOpen(nullptr));
        ClipClose();
    }
}

// With the clipboard locked, Copy and Cut still build both blocks, then free them. Cut keeps its
// removal, Paste finds nothing, and the planted count of 7 remains once the clipboard is unlocked.
TEST_F(EditCommands, ClipboardThatWillNotOpen) {
    LoadNumbered(5);
    PutCount(7);
    Select({1, 3});
    int liveBefore = fake::LiveBlocks();
    fake::SetClipboardLocked(true);

    CmdEditCopy(nullptr);
    EXPECT_EQ(fake::LiveBlocks(), liveBefore) << "Copy freed both blocks";
    EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 3}));

    CmdEditPaste(nullptr);
    EXPECT_EQ(entryTable.entryCount, 5);
    EXPECT_TRUE(list().calls.empty());

    CmdEditCut(nullptr);
    EXPECT_EQ(fake::LiveBlocks(), liveBefore) << "Cut freed both blocks";
    EXPECT_EQ(Names(), (std::vector<std::string>{"E0", "E2", "E4"})) << "the removed entries stay removed";

    fake::SetClipboardLocked(false);
    EXPECT_EQ(ClipCount(), 7);
    EXPECT_FALSE(ClipIsFormatAvailable(recordClipFormat));
    EXPECT_TRUE(fake::Messages().empty());
}

TEST_F(EditCommands, PasteWithoutARecordsBlockDoesNothing) {
    LoadNumbered(2);
    // A count block alone, with no records block, must leave the table and status as they were and
    // close the clipboard again.
    PutCount(1);
    MemHandle table = entryTable.entryBlock;
    CmdEditPaste(nullptr);
    EXPECT_EQ(entryTable.entryBlock, table);
    EXPECT_EQ(entryTable.entryCount, 2);
    EXPECT_TRUE(fake::StatusPaints().empty());
    EXPECT_TRUE(ClipOpen(nullptr)) << "the clipboard was closed again";
    ClipClose();
}

// Blocks under our names that another program could have put there.  Paste
// never reads past the records block and takes only whole records from it.
TEST_F(EditCommands, PasteOfForeignClipboardContent) {
    // Bytes after the last whole 128-byte slot stay 0xAB, and each whole slot is zeroed and named
    // P<r>. When the count block has at least four bytes and a count of 0 or more, the number
    // pasted is the smaller of the count and the whole slots: 2*128+100 bytes with a count of 3
    // pastes 2. A paste of zero records still repaints the status with the unchanged count.
    struct Case {
        const char* what;
        uint32_t recordsSize;
        bool countBlock;
        uint32_t countSize;
        int32_t count;
        int32_t pasted;  // -1: nothing pasted, table untouched
    } cases[] = {
        {"no count block", 3 * 128 + 4, false, 0, 0, -1},
        {"negative count", 3 * 128 + 4, true, 4, -1, -1},
        {"most negative count", 3 * 128 + 4, true, 4, INT32_MIN, -1},
        {"count block too short", 3 * 128 + 4, true, 2, 1, -1},
        {"count within the block", 3 * 128 + 4, true, 4, 2, 2},
        {"count larger than the block", 3 * 128 + 4, true, 4, 5, 3},
        {"largest count", 3 * 128 + 4, true, 4, INT32_MAX, 3},
        {"records block ends inside a record", 2 * 128 + 100, true, 4, 3, 2},
        {"records block without the zero tail", 3 * 128, true, 4, 3, 3},
        {"records block shorter than a record", 127, true, 4, 1, 0},
        {"empty records block", 0, true, 4, 1, 0},
        {"longer count block", 3 * 128 + 4, true, 8, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReleaseTable();
        ListReset(entryTable.entryList);
        fake::Reset();
        RegisterEntryClipFormats();
        LoadNumbered(2);

        std::vector<unsigned char> records(c.recordsSize, 0xAB);
        for (uint32_t r = 0; r < c.recordsSize / 128; ++r) {
            std::memset(&records[r * 128], 0, 128);
            std::snprintf(reinterpret_cast<char*>(&records[r * 128]), 26, "P%u", r);
        }
        fake::ClipPut(recordClipFormat, records.data(), c.recordsSize);
        if (c.countBlock) {
            std::vector<unsigned char> count(c.countSize, 0);
            std::memcpy(count.data(), &c.count, std::min<uint32_t>(c.countSize, 4));
            fake::ClipPut(countClipFormat, count.data(), c.countSize);
        }
        MemHandle table = entryTable.entryBlock;

        CmdEditPaste(nullptr);

        std::vector<std::string> expected = {"E0", "E1"};
        if (c.pasted < 0) {
            EXPECT_EQ(entryTable.entryBlock, table);
            EXPECT_TRUE(fake::StatusPaints().empty());
        } else {
            for (int32_t r = 0; r < c.pasted; ++r) expected.push_back("P" + std::to_string(r));
            EXPECT_EQ(fake::StatusPaints(), std::vector<int32_t>{2 + c.pasted});
        }
        EXPECT_EQ(Names(), expected);
        EXPECT_EQ(list().count, entryTable.entryCount);
        EXPECT_TRUE(fake::Messages().empty());
        EXPECT_TRUE(ClipOpen(nullptr)) << "the clipboard was closed again";
        ClipClose();
    }
}

// Registering a name again must return the same id, so the formats are found by name.
TEST_F(EditCommands, FormatsAreRegisteredByName) {
    EXPECT_EQ(recordClipFormat, ClipRegisterFormat("ZOLK"));
    EXPECT_EQ(countClipFormat, ClipRegisterFormat("ZOLKCNT"));
    EXPECT_NE(recordClipFormat, countClipFormat);
}

}  // namespace
