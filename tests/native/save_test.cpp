// Saving never destroys the user's old file, and directories cross between the
// three formats.
#include "tests/native/format_support.h"

namespace {

struct Writer {
    const char* name;
    void (*write)(WindowRef);
    void (*read)(WindowRef);
    const char* caption;
};
const Writer kWriters[] = {
    {"procomm", WriteProcommFile, ReadProcommFile, "Write Procomm File"},
    {"procomm plus", WriteProcommPlusFile, ReadProcommPlusFile, "Write Procomm Plus File"},
    {"telix", WriteTelixFile, ReadTelixFile, "Write Telix File"},
};

using SaveTest = FormatTest;

TEST_F(SaveTest, AFailedWriteOrCommitLeavesTheOldFileByteIdentical) {
    const Bytes old = {'o', 'l', 'd', 0, 1, 2, 3};
    std::vector<DirEntry> records(3, Record("New", "555"));
    for (const Writer& w : kWriters) {
        SetTable(records);
        // How many writes a successful save makes, so that every one can fail.
        std::string path = PathOf("target.dat");
        WriteBytes(path, old);
        Use(path);
        int before = fake::WriteCount();
        w.write(nullptr);
        int writes = fake::WriteCount() - before;
        ASSERT_GT(writes, 0) << w.name;
        ASSERT_NE(ReadBytes(path), old) << w.name;

        for (int n = 1; n <= writes + 1; ++n) {
            SCOPED_TRACE(std::string(w.name) + (n <= writes ? ", write " + std::to_string(n) : ", commit"));
            WriteBytes(path, old);
            fake::ClearRecords();
            if (n <= writes)
                fake::FailWrite(n);
            else
                fake::FailCommit(true);
            w.write(nullptr);
            fake::FailWrite(0);
            fake::FailCommit(false);
            EXPECT_EQ(OnlyMessage(), std::string(w.caption) + ": Write to file failed");
            EXPECT_EQ(ReadBytes(path), old);
            EXPECT_EQ(Files(), (std::vector<std::string>{"target.dat"}));
            EXPECT_EQ(entryTable.currentEntry, nullptr);
        }
    }
}

TEST_F(SaveTest, AFileThatCannotBeCreatedIsReported) {
    SetTable({Record("A")});
    for (const Writer& w : kWriters) {
        fake::ClearRecords();
        Use(PathOf("no-such-folder/out.dat"));
        w.write(nullptr);
        EXPECT_EQ(OnlyMessage(), std::string(w.caption) + ": Unable to open file");
        EXPECT_EQ(entryTable.currentEntry, nullptr);
    }
}

TEST_F(SaveTest, ASuccessfulSaveReplacesTheOldFileAndLeavesNoTemporaryFile) {
    SetTable({Record("A")});
    for (const Writer& w : kWriters) {
        std::string path = PathOf("target.dat");
        WriteBytes(path, Bytes(20000, 0xEE));  // longer than any new file
        Use(path);
        w.write(nullptr);
        Bytes file = ReadBytes(path);
        EXPECT_TRUE(file.size() == 6150 || file.size() == 15050 || file.size() == 150) << w.name << file.size();
        EXPECT_EQ(Files(), (std::vector<std::string>{"target.dat"})) << w.name;
    }
    EXPECT_TRUE(fake::Messages().empty());
}

TEST_F(SaveTest, DirectoriesCrossEveryPairOfFormats) {
    // Settings every format holds the same way.
    DirEntry common = Record("Crossing BBS", "555-0199", "GO.SLC");
    common.baudCode = 6;
    common.dataBitsCode = 3;
    common.stopBitsCode = 2;
    common.parityCode = 1;
    common.options = OPT_ECHO | OPT_DESTRUCTIVE_BS;
    DirEntry other = Record("", "1", "");
    other.baudCode = 3;
    other.dataBitsCode = 4;
    other.options = OPT_DESTRUCTIVE_BS;
    for (const Writer& from : kWriters) {
        for (const Writer& to : kWriters) {
            SCOPED_TRACE(std::string(from.name) + " to " + to.name);
            SetTable({common, other});
            std::vector<DirEntry> first = RoundTrip(from.write, from.read);
            std::vector<DirEntry> second = RoundTrip(to.write, to.read);
            ASSERT_EQ(second.size(), 2u);
            for (size_t i = 0; i < 2; ++i) {
                const DirEntry& want = i == 0 ? common : other;
                EXPECT_STREQ(second[i].name, want.name);
                EXPECT_STREQ(second[i].phone, want.phone);
                EXPECT_STREQ(second[i].script, want.script);
                EXPECT_EQ(second[i].baudCode, want.baudCode);
                EXPECT_EQ(second[i].dataBitsCode, want.dataBitsCode);
                EXPECT_EQ(second[i].stopBitsCode, want.stopBitsCode);
                EXPECT_EQ(second[i].parityCode, want.parityCode);
                EXPECT_EQ(second[i].options & OPT_ECHO, want.options & OPT_ECHO);
            }
            EXPECT_TRUE(fake::Messages().empty());
        }
    }
}

}  // namespace
