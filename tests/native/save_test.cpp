// Saving never destroys the user's old file, and directories cross between the
// three formats.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/native/format_support.h"

namespace {

// Pairs one format's save and load functions with the caption its error messages start with, so
// each rule below is checked once for every format in kWriters.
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
        // A first save with nothing made to fail counts the writes a whole save makes through the
        // fake layer. The loop below then fails each of those writes in turn, and then the commit.
        int before = fake::WriteCount();
        w.write(nullptr);
        int writes = fake::WriteCount() - before;
        ASSERT_GT(writes, 0) << w.name;
        // This proves the unfailed save really changed the file, so the byte-identical checks
        // after each failure mean something.
        ASSERT_NE(ReadBytes(path), old) << w.name;

        // With, say, three writes, n runs from 1 to 4: passes 1 to 3 fail write n, and pass 4
        // fails the commit.
        for (int n = 1; n <= writes + 1; ++n) {
            SCOPED_TRACE(std::string(w.name) + (n <= writes ? ", write " + std::to_string(n) : ", commit"));
            // Each pass starts from the old bytes, so what one pass leaves cannot carry into the
            // next.
            WriteBytes(path, old);
            fake::ClearRecords();
            if (n <= writes)
                fake::FailWrite(n);
            else
                fake::FailCommit(true);
            w.write(nullptr);
            // Failure injection is turned off straight after the save, so the next pass or writer
            // is only failed where it arms its own failure.
            fake::FailWrite(0);
            fake::FailCommit(false);
            EXPECT_EQ(OnlyMessage(), std::string(w.caption) + ": Write to file failed");
            EXPECT_EQ(ReadBytes(path), old);
            // Only target.dat may remain, so a failed save must also remove any temporary file it
            // made.
            EXPECT_EQ(Files(), (std::vector<std::string>{"target.dat"}));
            EXPECT_EQ(entryTable.currentEntry, nullptr);
        }
    }
}

TEST_F(SaveTest, AFileThatCannotBeCreatedIsReported) {
    SetTable({Record("A")});
    for (const Writer& w : kWriters) {
        fake::ClearRecords();
        // The parent folder does not exist, so the file cannot be created at all.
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
        // The three sizes are the one-record file sizes of the three formats: 6150, 15050 and 150
        // (64 + 86). The old 20000 bytes are longer than any of them, so a file overwritten in
        // place would keep a tail and fail this check.
        EXPECT_TRUE(file.size() == 6150 || file.size() == 15050 || file.size() == 150) << w.name << file.size();
        EXPECT_EQ(Files(), (std::vector<std::string>{"target.dat"})) << w.name;
    }
    EXPECT_TRUE(fake::Messages().empty());
}

// What the user keeps there stays what it was: a link keeps pointing at its
// file, which takes the new directory; so does a link to a file not there yet.
TEST_F(SaveTest, ASymbolicLinkIsFollowedAndKept) {
    SetTable({Record("A")});
    WriteBytes(PathOf("target.dat"), Bytes(20000, 0xEE));
    ASSERT_EQ(symlink("target.dat", PathOf("link.dat").c_str()), 0);
    // later.dat does not exist yet, so the save has to create it through the link.
    ASSERT_EQ(symlink("later.dat", PathOf("dangling.dat").c_str()), 0);
    for (const char* name : {"link.dat", "dangling.dat"}) {
        SCOPED_TRACE(name);
        Use(PathOf(name));
        WriteProcommFile(nullptr);
        struct stat st;
        // lstat looks at the name itself, which must still be a link, while ReadBytes follows the
        // link to the file that was written.
        ASSERT_EQ(lstat(PathOf(name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(ReadBytes(PathOf(name)).size(), 6150u);
    }
    EXPECT_EQ(ReadBytes(PathOf("target.dat")).size(), 6150u);
    EXPECT_EQ(ReadBytes(PathOf("later.dat")).size(), 6150u);
    EXPECT_EQ(Files(), (std::vector<std::string>{"dangling.dat", "later.dat", "link.dat", "target.dat"}));
    EXPECT_TRUE(portable::Messages().empty());
}

// A FIFO (like a device) cannot be renamed over: it takes the bytes in place
// and stays a FIFO.
TEST_F(SaveTest, AFifoIsWrittenInPlace) {
    SetTable({Record("A")});
    std::string fifo = PathOf("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The read end is opened first and without blocking, so that the save finds a reader on the
    // FIFO.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    Use(fifo);
    WriteProcommFile(nullptr);  // 6150 bytes: within what the pipe holds
    Bytes got(8000);
    // One read takes what the save wrote. The 8000-byte buffer is larger than the 6150 bytes
    // expected, so a short count means the save wrote less.
    ssize_t n = read(reader, got.data(), got.size());
    close(reader);
    EXPECT_EQ(n, 6150);
    struct stat st;
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(Files(), (std::vector<std::string>{"pipe"}));
    EXPECT_TRUE(portable::Messages().empty());
}

// A directory kept private for its passwords stays private; a new file gets
// the mode any new file gets.
TEST_F(SaveTest, TheNewFileKeepsTheOldPermissionsAndOwner) {
    SetTable({Record("A")});
    std::string path = PathOf("target.dat");
    // Each mode differs in its group, other or execute bits, so a copied mode cannot be mistaken
    // for whatever the save would set by default.
    for (mode_t mode : {0600, 0640, 0604, 0755}) {
        SCOPED_TRACE(mode);
        WriteBytes(path, Bytes(10, 1));
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        // Only root may give a file to another owner, so the owner is checked only when the test
        // runs as root.
        bool root = geteuid() == 0;
        if (root) {
            ASSERT_EQ(chown(path.c_str(), 1234, 2345), 0);
        }
        Use(path);
        WriteTelixFile(nullptr);
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(ReadBytes(path).size(), 64u + 86u);
        if (root) {
            EXPECT_EQ(st.st_uid, 1234u);
            EXPECT_EQ(st.st_gid, 2345u);
        }
    }
    // A file that did not exist must follow the process's umask. Under 027 the test expects 0640,
    // with group write and every bit for others masked off.
    mode_t mask = umask(027);
    Use(PathOf("new.dat"));
    WriteTelixFile(nullptr);
    // The umask is restored so that later tests run under the process's own mask.
    umask(mask);
    struct stat st;
    ASSERT_EQ(stat(PathOf("new.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(portable::Messages().empty());
}

// Links planted under the names a temporary file once had must not take the
// directory elsewhere: the temporary file is created, never opened.
TEST_F(SaveTest, PlantedLinksAtTemporaryNamesAreNeverWrittenThrough) {
    SetTable({Record("A")});
    std::string victim = PathOf("victim.txt");
    std::string path = PathOf("target.dat");
    WriteBytes(path, Bytes(10, 1));
    // A hundred links, target.dat.dm0.tmp to target.dat.dm99.tmp, all point at victim.txt, which
    // does not exist. A save that opened any of these names would create victim.txt.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(symlink(victim.c_str(), (path + ".dm" + std::to_string(i) + ".tmp").c_str()), 0);
    Use(path);
    WriteProcommPlusFile(nullptr);
    EXPECT_TRUE(portable::Messages().empty());
    struct stat st;
    EXPECT_NE(lstat(victim.c_str(), &st), 0) << "the save wrote through a planted link";
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadBytes(path).size(), 15050u);
    // The count of 101 is target.dat plus the 100 links, so the save's own temporary file must be
    // gone.
    EXPECT_EQ(Files().size(), 101u);  // the target and the untouched links
}

TEST_F(SaveTest, DirectoriesCrossEveryPairOfFormats) {
    // Settings every format holds the same way.
    DirEntry common = Record("Crossing BBS", "555-0199", "GO.SLC");
    common.baudCode = 6;
    common.dataBitsCode = 3;
    common.stopBitsCode = 2;
    common.parityCode = 1;
    common.options = OPT_ECHO | OPT_DESTRUCTIVE_BS;
    // The second record has an empty name and script, a one-digit phone and codes that differ from
    // the first's, so a format that swaps records or fields shows it.
    DirEntry other = Record("", "1", "");
    other.baudCode = 3;
    other.dataBitsCode = 4;
    other.options = OPT_DESTRUCTIVE_BS;
    for (const Writer& from : kWriters) {
        for (const Writer& to : kWriters) {
            SCOPED_TRACE(std::string(from.name) + " to " + to.name);
            SetTable({common, other});
            // The table passes through the first format and then through the second. Only the
            // second result is checked, so a field lost by either format shows.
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
                // Of the options, only the OPT_ECHO bit is compared across formats.
                EXPECT_EQ(second[i].options & OPT_ECHO, want.options & OPT_ECHO);
            }
            EXPECT_TRUE(fake::Messages().empty());
        }
    }
}

}  // namespace
