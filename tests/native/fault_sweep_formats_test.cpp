// Each directory reader and writer with each of its allocations, writes and
// reads failing in turn.  A reader that fails leaves the table empty; a writer
// that fails leaves the file that was there byte for byte, and nothing beside it.
#include "formats/dos/formats.h"
#include "resources/stringids.h"
#include "tests/native/fault_sweep.h"

namespace {

struct Format {
    const char* name;
    void (*read)(WindowRef);
    void (*write)(WindowRef);
    int readCaption, writeCaption;
};

const Format kFormats[] = {
    {"Procomm", ReadProcommFile, WriteProcommFile, IDS_READ_PROCOMM, IDS_WRITE_PROCOMM},
    {"Procomm Plus", ReadProcommPlusFile, WriteProcommPlusFile, IDS_READ_PROCOMM_PLUS, IDS_WRITE_PROCOMM_PLUS},
    {"Telix", ReadTelixFile, WriteTelixFile, IDS_READ_TELIX, IDS_WRITE_TELIX},
};

void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

constexpr int32_t kEntries = 5;

class FormatSweep : public FaultSweep, public ::testing::WithParamInterface<Format> {
protected:
    void TearDown() override {
        std::remove(path_.c_str());
        FaultSweep::TearDown();
    }

    // The file the reader sweeps read: what the writer makes of five entries.
    void MakeFile() {
        LoadNumbered(kEntries);
        SetFileName(path_);
        GetParam().write(nullptr);
        ASSERT_TRUE(fake::Messages().empty()) << FirstMessage();
        ReleaseTable();
        ListReset(entryTable.entryList);
    }

    std::string path_ = ScratchPath("directory");
};

TEST_P(FormatSweep, ReaderFailuresLeaveTheTableEmpty) {
    const Format& f = GetParam();
    MakeFile();
    Operation op;
    op.setUp = [&] { SetFileName(path_); };
    op.run = [&] { f.read(nullptr); };
    op.checkFailed = [&](Point kind, int) {
        EXPECT_EQ(list().count, entryTable.entryCount);
        EXPECT_EQ(entryTable.currentEntry, nullptr);
        EXPECT_TRUE(list().redraw);
        if (kind == Point::Allocation) {
            ExpectOnlyMessage(f.readCaption, IDS_OUT_OF_STORAGE);
            ExpectEmptyTable();
        } else if (!fake::Messages().empty()) {
            // A read the system reports as failed may be taken as a damaged
            // file, never half loaded.
            EXPECT_EQ(fake::Messages().size(), 1u);
            EXPECT_EQ(fake::Messages()[0].caption, Text(f.readCaption));
            ExpectEmptyTable();
        }
    };
    Counts counts = Sweep(op, {Point::Allocation, Point::Read});
    EXPECT_EQ(counts.allocations, 1);
    std::printf("[ sweep    ] read %s: %d allocation points, %d read points\n", f.name, counts.allocations,
                counts.reads);
}

TEST_P(FormatSweep, WriterFailuresKeepThePreviousFile) {
    const Format& f = GetParam();
    const std::string previous = "the directory saved last time";
    std::string tableBefore;
    Operation op;
    op.setUp = [&] {
        WriteBytes(path_, previous);
        SetFileName(path_);
        LoadNumbered(kEntries);
        tableBefore = TableBytes();
    };
    op.run = [&] { f.write(nullptr); };
    op.checkFailed = [&](Point kind, int) {
        ExpectOnlyMessage(f.writeCaption, kind == Point::Allocation ? IDS_OUT_OF_STORAGE : IDS_WRITE_FAILED);
        EXPECT_EQ(ReadBytes(path_), previous);
        EXPECT_EQ(FilesBeside(path_), std::vector<std::string>{path_.substr(path_.rfind('/') + 1)})
            << "a temporary file was left behind";
        EXPECT_EQ(TableBytes(), tableBefore);
        EXPECT_EQ(list().count, kEntries);
        EXPECT_EQ(entryTable.currentEntry, nullptr);
    };
    Counts counts = Sweep(op, {Point::Allocation, Point::Write});
    EXPECT_GE(counts.writes, 1);

    // The data reach the disk, but the file cannot be put in place.
    op.setUp();
    fake::ClearRecords();
    fake::FailCommit(true);
    f.write(nullptr);
    fake::FailCommit(false);
    op.checkFailed(Point::Write, 0);
    ExpectNoLeak("failed commit");
    std::printf("[ sweep    ] write %s: %d allocation points, %d write points, 1 commit\n", f.name, counts.allocations,
                counts.writes);
}

INSTANTIATE_TEST_SUITE_P(EachFormat, FormatSweep, ::testing::ValuesIn(kFormats), [](const auto& info) {
    std::string n = info.param.name;
    n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
    return n;
});

}  // namespace
