// Text import with each of its allocations and reads failing in turn.
#include "formats/dos/formats.h"
#include "formats/dos/textimport.h"
#include "resources/stringids.h"
#include "tests/native/fault_sweep.h"

namespace {

class TextImportSweep : public FaultSweep {};

TEST_F(TextImportSweep, EveryFailureLeavesTheTableEmpty) {
    const std::string path = ScratchPath("list.txt");
    // Longer than the preview, so that the preview and the whole file are
    // separate reads.
    std::string text;
    for (int i = 0; text.size() < 30000; ++i) text += "BBS " + std::to_string(i) + "           555-1212  2400\r\n";
    WriteBytes(path, text);
    Operation op;
    op.setUp = [&] {
        SetFileName(path);
        fake::SetFieldDefinitionChoice({true, 0, 15, 15, 8, 25, 4});
    };
    op.run = [] { ReadTextFile(nullptr); };
    op.checkFailed = [&](Point kind, int) {
        ExpectOnlyMessage(IDS_READ_TEXT, kind == Point::Allocation ? IDS_OUT_OF_STORAGE : IDS_UNABLE_TO_OPEN);
        ExpectEmptyTable();
        EXPECT_EQ(textPreview, 0u);
    };
    Counts counts = Sweep(op, {Point::Allocation, Point::Read});
    EXPECT_EQ(counts.allocations, 3);  // preview, whole file, table
    EXPECT_GE(counts.reads, 2);
    RecordProperty("allocation_points", counts.allocations);
    RecordProperty("read_points", counts.reads);
    std::remove(path.c_str());
}

}  // namespace
