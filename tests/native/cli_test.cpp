// The dialmorph program end to end, as a script would run it.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/native/cli_support.h"

namespace {

// One record with a high byte in its name and baud code 6 passes through all three writable types,
// each step reading the file the previous step wrote. The sizes 6150 and 15050 pin what those two
// targets write for this two-record table, so a wrong target type shows up as a wrong size.
TEST_F(CliTest, ConvertsAcrossFormatsAndDetectsTheInputType) {
    DirEntry e = Record("Caf\x82 BBS", "555-0100", "CAFE.SLC");
    e.baudCode = 6;
    std::string fon = TelixOf({e, Record("Second")});
    std::string dir = PathOf("out.dir"), plus = PathOf("out.plus"), back = PathOf("back.fon");

    // No --from is given here, so the input type must be detected from the file itself.
    CliRun r = Dialmorph("convert --to procomm '" + fon + "' '" + dir + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(dir).size(), 6150u);
    // The `--to=TYPE` spelling must work as well as `--to TYPE`.
    r = Dialmorph("convert --to=procomm-plus '" + dir + "' '" + plus + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(plus).size(), 15050u);
    r = Dialmorph("convert --from procomm-plus --to telix '" + plus + "' '" + back + "'");
    EXPECT_EQ(r.status, 0) << r.err;

    r = Dialmorph("list --json '" + back + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    // All five fields must appear in this order. The password, which Record does not set, is
    // expected back as one blank after three conversions.
    EXPECT_NE(
        r.out.find("\"name\": \"Café BBS\", \"phone\": \"555-0100\", \"password\": \" \", \"script\": \"CAFE.SLC\", "
                   "\"baudCode\": 6"),
        std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.front(), '[');
    EXPECT_EQ(r.out.substr(r.out.size() - 2), "]\n");
    EXPECT_TRUE(r.err.empty());

    // Without --json the output is a table with a Name header. --codepage decodes the name bytes
    // through that code page into UTF-8, and baud code 6 is printed as its rate, 9600.
    r = Dialmorph("list --codepage 1252 '" + back + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Name"), std::string::npos);
    EXPECT_NE(r.out.find("Caf\xE2\x80\x9A BBS"), std::string::npos) << r.out;  // 0x82 in 1252
    EXPECT_NE(r.out.find("9600"), std::string::npos);
}

TEST_F(CliTest, StandardInputAndOutput) {
    std::string fon = TelixOf({Record("Piped", "1")});
    // Dialmorph feeds the file on standard input; "-" as both INPUT and OUTPUT must reproduce the
    // same format byte for byte on stdout.
    CliRun r = Dialmorph("convert --to telix - -", fon);
    EXPECT_EQ(r.status, 0) << r.err;
    Bytes original = ReadBytes(fon);
    EXPECT_EQ(Bytes(r.out.begin(), r.out.end()), original);
    EXPECT_TRUE(r.err.empty());
}

TEST_F(CliTest, AFailingStandardOutputIsAFailure) {
    std::string fon = TelixOf({Record("Full")});
    // The command is built by hand rather than through Dialmorph, because stdout must go to
    // /dev/full, where every write fails. The program must exit 1 and name the write that failed.
    std::string cmd = std::string("'") + DM_CLI_PATH + "' convert --to telix '" + fon + "' - >/dev/full 2>'" +
                      PathOf("err.txt") + "'";
    int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    Bytes err = ReadBytes(PathOf("err.txt"));
    EXPECT_EQ(std::string(err.begin(), err.end()), "dialmorph: Write Telix File: Write to file failed\n");
}

TEST_F(CliTest, FailuresWarningsAndUsageErrors) {
    // Writing 101 copies to the first target overflows its entry limit. That is a warning with
    // status 0, not a failure.
    std::string fon = TelixOf(std::vector<DirEntry>(101, Record("R")));
    std::string odd = PathOf("odd.bin");
    // 100 bytes of 'x' carry no recognisable header, so without --from the type cannot be
    // detected: a usage error, 2.
    WriteBytes(odd, Bytes(100, 'x'));
    struct Case {
        std::string args;
        int status;
        std::string err;  // a part of stderr
    } cases[] = {
        {"convert --to procomm '" + fon + "' '" + PathOf("o.dir") + "'", 0,
         "dialmorph: Write Procomm File: The maximum number of entries for the chosen file format has been exceeded. "
         "Some data will be lost.\n"},
        {"list --from procomm '" + fon + "'", 1, "dialmorph: Read Procomm File: File is the wrong size\n"},
        {"list --from telix '" + odd + "'", 1,
         "dialmorph: Read Telix File: File does not contain a standard Telix header\n"},
        {"list '" + PathOf("missing.fon") + "'", 1, "missing.fon: No such file or directory\n"},
        {"convert --to telix '" + fon + "' '" + PathOf("nofolder/x.fon") + "'", 1,
         "nofolder: No such file or directory\n"},
        {"list '" + odd + "'", 2, "give --from procomm | procomm-plus | telix"},
        {"convert '" + fon + "' x", 2, "--to"},
        {"convert --to wordstar '" + fon + "' x", 2, "wordstar"},
        {"list --codepage 850 '" + fon + "'", 2, "codepage"},
        {"list --bogus '" + fon + "'", 2, "--bogus"},
        {"list", 2, "INPUT"},
        {"frobnicate", 2, "frobnicate"},
        {"", 2, "no command"},
    };
    // Statuses follow one rule: 0 for success even with warnings, 1 when reading or writing fails,
    // and 2 for usage errors. Only a part of stderr is matched, so messages may carry more
    // context.
    for (const Case& c : cases) {
        CliRun r = Dialmorph(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
    }
}

// What a user trying the examples and their obvious variations is told: the
// system's reason with the file's name, "standard input" for stdin, a warning
// for a result without entries, and usage errors that say what is wrong.
TEST_F(CliTest, MessagesSayWhatHappened) {
    std::string fon = TelixOf({Record("R")});
    std::string folder = PathOf("folder");
    std::filesystem::create_directory(folder);
    std::string text = PathOf("list.txt");
    // Both lines are shorter than six characters. With --baud 40,5 no line reaches column 40, so
    // there are no entries, while --name 0,4 fits inside both "Alpha" and "Beta".
    WriteBytes(text, {'A', 'l', 'p', 'h', 'a', '\n', 'B', 'e', 't', 'a', '\n'});
    std::string unreadable = PathOf("secret.fon");
    WriteBytes(unreadable, ReadBytes(fon));
    // Mode 0 removes every permission bit.
    chmod(unreadable.c_str(), 0);
    const bool root = geteuid() == 0;  // root reads it all the same
    struct Case {
        std::string args;
        std::string input;  // standard input
        int status;
        std::string err;  // a part of stderr ("" : stderr is empty)
    } cases[] = {
        {"list '" + folder + "'", "/dev/null", 1, "folder: Is a directory\n"},
        {"convert --to telix '" + folder + "' '" + PathOf("o.fon") + "'", "/dev/null", 1, "folder: Is a directory\n"},
        {"list '" + unreadable + "'", "/dev/null", root ? 0 : 1, root ? "" : "secret.fon: Permission denied\n"},
        {"list -", text, 2, "cannot tell the type of standard input ("},
        {"list --from text --name 0,5 -", "/dev/null", 1, "Read Text File: File is empty\n"},
        // Nothing to write is a failure: an empty Telix file is one no program reads.
        {"convert --name 0,5 --baud 40,5 --to telix '" + text + "' '" + PathOf("o.fon") + "'", "/dev/null", 1,
         "dialmorph: " + text +
             ": no entries found reading it as text (no line reaches the column of every given field"},
        {"list --name 0,4 '" + text + "'", "/dev/null", 0, ""},
        {"convert -h", "/dev/null", 0, ""},
        {"list --json -h", "/dev/null", 0, ""},
        {"convert --to telix a b c", "/dev/null", 2, "convert: too many arguments"},
        {"list a b", "/dev/null", 2, "list: too many arguments"},
        {"list --codepage --json '" + fon + "'", "/dev/null", 2, "--codepage needs a value\n"},
    };
    for (const Case& c : cases) {
        CliRun r = Dialmorph(c.args, c.input);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        // An empty expected message means stderr must be exactly empty, not merely lacking some
        // text.
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "") << c.args;
        } else {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
        }
        // No message may show a name starting "dialmorph-", which the failure text calls a spool
        // file.
        EXPECT_EQ(r.err.find("dialmorph-"), std::string::npos) << "a spool file named: " << r.err;
    }
    // -h prints its usage on stdout with status 0, as the cases above require.
    EXPECT_NE(Dialmorph("convert -h").out.find("usage:"), std::string::npos);
}

TEST_F(CliTest, HelpAndVersion) {
    CliRun r = Dialmorph("--version");
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 returning 0 is a starts-with test.
    EXPECT_EQ(r.out.rfind("dialmorph ", 0), 0u);
    r = Dialmorph("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("dialmorph convert [--from TYPE] --to TYPE INPUT OUTPUT"), std::string::npos);
    EXPECT_NE(r.out.find("dialmorph list"), std::string::npos);
}

// ---- Text INPUT

// Name at 0 (25 wide), phone at 26 (14), baud rate at 41: five boards between a
// title, blank lines and a closing line that are too short to be entries.
const std::string kBbsList = std::string(DM_FIXTURES) + "/bbs_list.txt";
const std::string kBbsFields = "--name 0,25 --phone 26,14 --baud 41,6";

// Each target must warn once with its own count. Here the three-letter type keeps enough of these
// entries that only one loses something.
TEST_F(CliTest, ConvertsATextListToEachFormat) {
    // What each format cannot keep of an imported entry (Zmodem, 9600 baud
    // and the like) is counted in one line.
    struct Target {
        const char* type;
        void (*reader)(WindowRef);
        const char* err;
    } targets[] = {
        {"procomm", ReadProcommFile, "dialmorph: procomm: 5 entries lose something (--report tells what)\n"},
        {"procomm-plus", ReadProcommPlusFile,
         "dialmorph: procomm-plus: 5 entries lose something (--report tells what)\n"},
        {"telix", ReadTelixFile, "dialmorph: telix: 1 entry loses something (--report tells what)\n"},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.type);
        std::string out = PathOf(std::string("out.") + t.type);
        CliRun r =
            Dialmorph("convert --from text " + kBbsFields + " --to " + t.type + " '" + kBbsList + "' '" + out + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, t.err);

        // These are the same steps as RecordsOf: the list and table are emptied before the library
        // reader loads the output.
        ListReset(entryTable.entryList);
        ReleaseTable();
        Use(out);
        t.reader(nullptr);
        std::vector<DirEntry> got = Table();
        ASSERT_EQ(got.size(), 5u);
        // The name field keeps its blanks; the phone loses them.
        EXPECT_EQ(std::string(got[0].name), "Pearly Gates" + std::string(13, ' '));
        EXPECT_STREQ(got[0].phone, "1-212-555-0199");
        EXPECT_EQ(std::string(got[4].name).substr(0, 10), "Byte Barn ");
        EXPECT_STREQ(got[4].phone, "555-0142");
        // Rates that every format carries: "2400 bps", 9600, 1200.
        EXPECT_EQ(got[1].baudCode, 4);
        EXPECT_EQ(got[2].baudCode, 6);
        EXPECT_EQ(got[4].baudCode, 3);
    }
}

TEST_F(CliTest, TextFieldsBySampleAndTypeByName) {
    std::string upper = PathOf("BBS.TXT");
    // The upper-case copy is given without --from, so the text type must come from the file name.
    std::filesystem::copy_file(kBbsList, upper);
    // The samples stand on line 3; each field is as wide as its sample.
    CliRun bySample =
        Dialmorph("list --json --sample 3 --name 'Pearly Gates' --phone 1-212-555-0199 --baud 14400 '" + upper + "'");
    ASSERT_EQ(bySample.status, 0) << bySample.err;
    // The sample-based run must equal these columns: "Pearly Gates" starts at 0 and is 12 wide,
    // the phone sample is 14 wide at 26, and "14400" is 5 wide at 41. Options may follow the "-"
    // INPUT here.
    CliRun byColumns = Dialmorph("list --json --name 0,12 --phone 26,14 --baud 41,5 - --from text", kBbsList);
    ASSERT_EQ(byColumns.status, 0) << byColumns.err;
    EXPECT_EQ(bySample.out, byColumns.out);
    EXPECT_NE(bySample.out.find("\"name\": \"Night Owl BB\", \"phone\": \"1-800-555-0111\""), std::string::npos)
        << bySample.out;
    // 14400 is code 7 in the rate table.
    EXPECT_NE(bySample.out.find("\"baudCode\": 7"), std::string::npos) << "14400";

    // No field at all would make every line an empty entry: the options needed are named.
    CliRun noFields = Dialmorph("list --json '" + upper + "'");
    // Listing a text file with no field options is a usage error, 2, rather than a list of empty
    // entries.
    EXPECT_EQ(noFields.status, 2);
    EXPECT_NE(noFields.err.find("a text INPUT needs its fields: --name, --phone and --baud as COL,LEN, or --sample"),
              std::string::npos)
        << noFields.err;
}

TEST_F(CliTest, TextUsageErrorsAndFailures) {
    std::string fon = TelixOf({Record("R")});
    std::string empty = PathOf("empty.txt");
    WriteBytes(empty, {});
    const std::string list = "'" + kBbsList + "'";
    struct Case {
        std::string args;
        int status;
        std::string err;
    } cases[] = {
        {"list --sample 3 --name 'Dead Zone' " + list, 2, "--name 'Dead Zone' is not on line 3 of "},
        {"list --sample 11 --name x " + list, 2, "--sample 11 is beyond the last line"},
        {"list --sample 0 --name x " + list, 2, "--sample needs a line number from 1"},
        {"list --sample three --name x " + list, 2, "--sample needs a line number"},
        {"list --sample 3 " + list, 2, "--sample needs --name, --phone or --baud"},
        {"list --sample 3 --phone '' " + list, 2, "--phone needs sample text"},
        {"list --name 25 " + list, 2, "--name needs COL,LEN"},
        {"list --baud 41,6x " + list, 2, "--baud needs COL,LEN"},
        {"list --phone 70000,5 " + list, 2, "--phone needs COL,LEN"},
        {"list --name 0,25 '" + fon + "'", 2, "for a text INPUT only"},
        {"convert --to text " + list + " x", 2, "unknown --to type 'text'"},
        {"list --name 0,25 '" + empty + "'", 1, "dialmorph: Read Text File: File is empty\n"},
        {"list --from text '" + PathOf("missing.txt") + "'", 1, "missing.txt: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        CliRun r = Dialmorph(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
        // No failing or rejected run may print anything on stdout.
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}

}  // namespace
