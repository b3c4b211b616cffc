// Cut, Copy and Paste with each of their allocations failing in turn: the
// command's own message, and the table, the list, the selection and the
// clipboard exactly as they were.
#include "model/editcmds.h"
#include "resources/stringids.h"
#include "tests/native/fault_sweep.h"

namespace {

class EditSweep : public FaultSweep {
protected:
    // Seven entries with items 2 and 5 selected, and on the clipboard the
    // blocks an earlier Copy of two other records left.
    void SetUpTable(int32_t entries) {
        if (entries >= 0) LoadNumbered(entries);
        for (int32_t i : {2, 5})
            if (i < entries) ListSetSel(entryTable.entryList, true, i);
        std::string records(2 * kEntrySize + 4, '\0');
        std::memcpy(&records[0], "Clip A", 6);
        std::memcpy(&records[kEntrySize], "Clip B", 6);
        int32_t n = 2;
        fake::ClipPut(recordClipFormat, records.data(), static_cast<uint32_t>(records.size()));
        fake::ClipPut(countClipFormat, &n, sizeof n);
        before_ = State();
    }

    struct Snapshot {
        MemHandle block;
        std::string table;
        int32_t count, items;
        std::vector<bool> selection;
        std::string clipRecords, clipCount;
        bool operator==(const Snapshot&) const = default;
    };

    Snapshot State() {
        return {entryTable.entryBlock,
                TableBytes(),
                entryTable.entryCount,
                list().count,
                Selection(),
                ClipBytes(recordClipFormat),
                ClipBytes(countClipFormat)};
    }

    Operation Command(void (*command)(WindowRef), int captionId, int32_t entries) {
        Operation op;
        op.setUp = [this, entries] { SetUpTable(entries); };
        op.run = [command] { command(nullptr); };
        op.checkFailed = [this, captionId](Point, int) {
            ExpectOnlyMessage(captionId, IDS_OUT_OF_STORAGE);
            EXPECT_TRUE(State() == before_) << "table, list, selection or clipboard changed";
            EXPECT_TRUE(list().redraw);
            EXPECT_EQ(entryTable.currentEntry, nullptr);
        };
        return op;
    }

    Snapshot before_;
};

TEST_F(EditSweep, CutAndCopyChangeNothingWhenABlockIsMissing) {
    Counts cut = Sweep(Command(CmdEditCut, IDS_EDIT_CUT, 7), {Point::Allocation});
    Counts copy = Sweep(Command(CmdEditCopy, IDS_EDIT_COPY, 7), {Point::Allocation});
    EXPECT_EQ(cut.allocations, 2);  // the records block, the count block
    EXPECT_EQ(copy.allocations, 2);
    RecordProperty("cut_allocation_points", cut.allocations);
    RecordProperty("copy_allocation_points", copy.allocations);
}

TEST_F(EditSweep, PasteChangesNothingWhenTheNewTableIsMissing) {
    Counts into = Sweep(Command(CmdEditPaste, IDS_EDIT_PASTE, 7), {Point::Allocation});
    // With no directory loaded the program must stay without one.
    Counts empty = Sweep(Command(CmdEditPaste, IDS_EDIT_PASTE, -1), {Point::Allocation});
    EXPECT_EQ(into.allocations, 1);
    EXPECT_EQ(empty.allocations, 1);
    RecordProperty("paste_allocation_points", into.allocations);
}

}  // namespace
