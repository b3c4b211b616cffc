// The loss report of convert --report: for every target format, what each kind
// of entry loses, in the words the user reads.
#include <cstdio>

#include "pipeline/pipeline.h"
#include "tests/native/format_support.h"

namespace {

// Every test here builds a table, asks for the report and checks both the printed lines and that
// the table and list are unchanged afterwards.
class LossReportTest : public FormatTest {
protected:
    // The report on the current table, as printed.
    std::string Report(const std::string& target) {
        std::string text;
        // Code page 437 is passed so the byte 0x82 in one name prints as 'é'. A failing status
        // fails the test, but the text gathered so far is still returned, so the line comparison
        // shows what came out.
        EXPECT_TRUE(dialmorph::DirectoryLossReport(Table(), *dialmorph::FindType(target), CodePage::Cp437, text).ok());
        return text;
    }

    // Splits the report into its lines.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        size_t start = 0;
        // Only text ended by a newline becomes a line: "a\nb" gives {"a"}, and an empty report
        // gives no lines.
        for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
            lines.push_back(text.substr(start, nl - start));
        return lines;
    }
};

// An entry exactly as a Procomm file gives it back, and variations of it.
DirEntry Plain(const std::string& name) {
    // The one-space password and these codes are what ReadProcommFile fills in for fields the
    // format lacks (the procomm read test expects password " ", protocol 1, terminal 4). That is
    // why "Plain" gets no line in the procomm report.
    DirEntry e = Record(name, "555-0100", "", " ");
    e.baudCode = 4;
    e.dataBitsCode = 4;
    e.protocolCode = 1;  // Xmodem CRC
    e.terminalCode = 4;  // ANSI-BBS
    e.options = OPT_ECHO | OPT_DESTRUCTIVE_BS;
    return e;
}

// An entry exactly as a Procomm Plus file gives it back.
DirEntry PlusPlain(const std::string& name) {
    // Each value changed here survives a Procomm Plus write and read, so these records count as
    // coming back as they were in the slot-limit test.
    DirEntry e = Plain(name);
    std::strcpy(e.lastCall, "931231");
    e.protocolCode = 9;  // ASCII
    e.terminalCode = 3;  // ANSI
    e.options = OPT_DESTRUCTIVE_BS;
    return e;
}

// Seven entries, each set up for a kind of loss: many settings the formats lack (joe), text longer
// than the fields plus an unnamed parity (lengthy), a blank name (blankName), codes with no
// equivalent (batch), a reserved byte (stray), and a non-ASCII name (cafe).
std::vector<DirEntry> Entries() {
    DirEntry joe = Record("Joe's BBS", "555-1234", "JOE.SLC", "secret");
    joe.baudCode = 7;      // 14400
    joe.dataBitsCode = 1;  // 5
    joe.stopBitsCode = 1;  // 1.5
    joe.parityCode = 3;    // Mark
    std::strcpy(joe.lastCall, "940315");
    joe.totalCalls = 12;
    joe.protocolCode = 8;  // Zmodem
    joe.terminalCode = 5;  // AVATAR
    // The report numbers prefixes from 1, so code 2 is printed as "dialing prefix 3".
    joe.prefixCode = 2;
    // 0x1F turns on five option bits. The report names Add LF, use DEL for BS and Strip high order
    // bit as dropped by both Procomm formats.
    joe.options = 0x1F;

    DirEntry lengthy = Record("The Twenty-Five Char Name", "1-800-555-0100123", "LONGNAME.SLC", "fourteen chars");
    lengthy.baudCode = 10;  // 57600
    lengthy.dataBitsCode = 4;
    // A parity code with no name is printed as "#7".
    lengthy.parityCode = 7;     // no such parity
    lengthy.protocolCode = 0;   // Xmodem
    lengthy.terminalCode = 17;  // VT100

    // Readers drop a 24-space name as a blank slot, so this entry is reported as lost for both
    // Procomm formats. Telix gives it back.
    DirEntry blankName = Plain(std::string(24, ' '));

    DirEntry batch = Plain("Batch");
    batch.baudCode = 0;       // 110
    batch.protocolCode = 21;  // Ymodem G Batch
    batch.terminalCode = 11;  // TVI 910

    DirEntry stray = Plain("Stray");
    // Readers give back zeroed reserved bytes, so one nonzero byte is reported as "other bytes of
    // the record change".
    stray.reserved[0] = 1;

    DirEntry cafe = PlusPlain("Caf\x82");  // code page 437

    return {Plain("Plain"), joe, lengthy, blankName, batch, stray, cafe};
}

// Entries that come back intact get no line. For telix, lines appear only for entries 2, 3, 5 and
// 6, so the summary counts 3 intact (1, 4 and 7) and 4 with losses.
TEST_F(LossReportTest, EachKindOfLossForEachFormat) {
    struct Case {
        const char* target;
        std::vector<std::string> lines;
    } cases[] = {
        {"procomm",
         {"2 'Joe's BBS': password dropped; baud rate 14400 becomes 9600; data bits 5 becomes 8; stop bits 1½ becomes "
          "1; "
          "last call 940315 dropped; total calls 12 dropped; protocol Zmodem dropped (comes back as Xmodem CRC); "
          "terminal AVATAR dropped (comes back as ANSI-BBS); dialing prefix 3 dropped (comes back as 1); "
          "Add LF dropped; use DEL for BS dropped; Strip high order bit dropped",
          "3 'The Twenty-Five Char Name': phone cut to 15 characters; password dropped; script cut to 8 characters; "
          "baud rate 57600 becomes 9600; parity #7 becomes None; protocol Xmodem dropped (comes back as Xmodem CRC); "
          "terminal VT100 dropped (comes back as ANSI-BBS); Destructive BS off becomes on",
          "4 '                        ': the entry is lost: reading the file back does not give it",
          "5 'Batch': baud rate 110 becomes 300; protocol Ymodem G Batch dropped (comes back as Xmodem CRC); "
          "terminal TVI 910 dropped (comes back as ANSI-BBS)",
          "6 'Stray': other bytes of the record change",
          "7 'Café': last call 931231 dropped; protocol ASCII dropped (comes back as Xmodem CRC); "
          "terminal ANSI dropped (comes back as ANSI-BBS)",
          "summary: 7 entries to procomm: 1 come back as they were, 6 lose something, 0 not written"}},
        {"procomm-plus",
         {"1 'Plain': last call never becomes 000000; protocol Xmodem CRC becomes Xmodem; "
          "terminal ANSI-BBS becomes ANSI",
          "2 'Joe's BBS': password dropped; baud rate 14400 becomes 9600; data bits 5 becomes 8; stop bits 1½ becomes "
          "1; "
          "protocol Zmodem becomes Modem7; terminal AVATAR becomes ANSI; dialing prefix 3 dropped (comes back as 1); "
          "Add LF dropped; use DEL for BS dropped; Strip high order bit dropped",
          "3 'The Twenty-Five Char Name': password dropped; script cut to 8 characters; baud rate 57600 becomes 19200; "
          "parity #7 becomes None; last call never becomes 000000; terminal VT100 becomes VT102; "
          "Destructive BS off becomes on",
          "4 '                        ': the entry is lost: reading the file back does not give it",
          "5 'Batch': baud rate 110 becomes 300; last call never becomes 000000",
          "6 'Stray': last call never becomes 000000; protocol Xmodem CRC becomes Xmodem; terminal ANSI-BBS becomes "
          "ANSI; "
          "other bytes of the record change",
          "summary: 7 entries to procomm-plus: 1 come back as they were, 6 lose something, 0 not written"}},
        {"telix",
         {"2 'Joe's BBS': baud rate 14400 becomes 9600; data bits 5 becomes 8; stop bits 1½ becomes 1",
          "3 'The Twenty-Five Char Name': protocol Xmodem becomes Xmodem CRC; terminal VT100 becomes VT102",
          "5 'Batch': baud rate 110 becomes 300; protocol Ymodem G Batch becomes Ymodem G; terminal TVI 910 becomes "
          "TTY",
          "6 'Stray': other bytes of the record change",
          "summary: 7 entries to telix: 3 come back as they were, 4 lose something, 0 not written"}},
    };
    const std::vector<DirEntry> entries = Entries();
    for (const Case& c : cases) {
        // The table is set afresh for each target so every report starts from the same seven
        // entries.
        SetTable(entries);
        EXPECT_EQ(Lines(Report(c.target)), c.lines) << c.target;
        EXPECT_TRUE(fake::Messages().empty()) << c.target;
        // The report leaves the table as it found it, for the conversion to go on.
        std::vector<DirEntry> after = Table();
        ASSERT_EQ(after.size(), entries.size());
        // The byte-wise compare covers whole records, reserved bytes included, so a change made
        // during a round trip must not reach the table.
        EXPECT_EQ(std::memcmp(after.data(), entries.data(), entries.size() * sizeof(DirEntry)), 0) << c.target;
        // The visible list count is unchanged as well, so the conversion can go on from the same
        // state.
        EXPECT_EQ(list().count, static_cast<int32_t>(entries.size()));
    }
}

// One case goes one entry past the 100-slot procomm file; the other goes three entries past the
// 200-slot procomm-plus file.
TEST_F(LossReportTest, EntriesBeyondWhatTheFileHolds) {
    struct Case {
        const char* target;
        DirEntry (*intact)(const std::string&);
        size_t count;
        std::string limitLine;
    } cases[] = {
        {"procomm", Plain, 101, "entry 101 is not written: a procomm file holds 100 entries"},
        {"procomm-plus", PlusPlain, 203, "entries 201 to 203 are not written: a procomm-plus file holds 200 entries"},
    };
    for (const Case& c : cases) {
        // A blank-named entry inside the room still takes its slot.
        std::vector<DirEntry> records(c.count, c.intact("Same"));
        // The blank entry is the 11th record, hence the line starting "11". It still fills a slot,
        // so exactly 100 or 200 records are written. For procomm: 99 intact, 1 with a loss, 101 -
        // 100 = 1 not written.
        records[10] = Plain(std::string(24, ' '));
        SetTable(records);
        std::vector<std::string> lines = Lines(Report(c.target));
        ASSERT_EQ(lines.size(), 3u) << c.target;
        EXPECT_EQ(lines[0], "11 '                        ': the entry is lost: reading the file back does not give it");
        EXPECT_EQ(lines[1], c.limitLine);
        // The room of each format is derived from the two cases: 101 means procomm (100 slots),
        // otherwise procomm-plus (200 slots).
        size_t room = c.count == 101 ? 100 : 200;
        EXPECT_EQ(lines[2], "summary: " + std::to_string(c.count) + " entries to " + c.target + ": " +
                                std::to_string(room - 1) + " come back as they were, 1 lose something, " +
                                std::to_string(c.count - room) + " not written");
        // The table keeps every record, including those the file has no room for.
        EXPECT_EQ(Table().size(), c.count);
    }
}

TEST_F(LossReportTest, AnEmptyTable) {
    for (const char* target : {"procomm", "procomm-plus", "telix"}) {
        SetTable({});
        // Even with no entries the report prints the summary line, with zero counts and a trailing
        // newline.
        EXPECT_EQ(Report(target), std::string("summary: 0 entries to ") + target +
                                      ": 0 come back as they were, 0 lose something, 0 not written\n");
        EXPECT_TRUE(fake::Messages().empty());
    }
}

// The round trips run in memory: a disk that fails every save changes nothing
// in the report, and the table is left as it was.
TEST_F(LossReportTest, TheReportWritesNoFileAndKeepsTheTable) {
    SetTable(Entries());
    const std::string expected = Report("telix");
    // With every commit failing, an identical report shows that the round trips never go through
    // the save path.
    fake::FailCommit(true);
    EXPECT_EQ(Report("telix"), expected);
    // Commit failure is turned off again before the remaining checks on the table.
    fake::FailCommit(false);
    EXPECT_EQ(Table().size(), Entries().size());
    EXPECT_TRUE(fake::Messages().empty());
}

}  // namespace
