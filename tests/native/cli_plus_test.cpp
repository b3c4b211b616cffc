// CSV export, merge, --sort, --report on the command line, the version and the
// release package.
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/native/cli_support.h"
#include "version.h"

namespace {

std::vector<std::string> NamesOf(const std::vector<DirEntry>& records) {
    std::vector<std::string> names;
    for (const DirEntry& e : records) names.emplace_back(e.name);
    return names;
}

std::vector<DirEntry> Numbered(const std::string& prefix, int n) {
    std::vector<DirEntry> records;
    for (int i = 0; i < n; ++i) records.push_back(Record(prefix + std::to_string(i), "555"));
    return records;
}

// The Telix file holds four records in this order, each aimed at one CSV rule: a comma in the
// name, quotes, code page bytes and a CR LF inside the name.
TEST_F(CliTest, CsvQuotesCommasQuotesAndLineBreaksAndDecodesTheCodePage) {
    DirEntry comma = Record("Comma, Inc", "555-0100", "", "pw");
    comma.baudCode = 6;
    comma.totalCalls = 65535;
    std::strcpy(comma.lastCall, "931231");
    DirEntry quote = Record("Say \"hi\"", "1");
    DirEntry cafe = Record("Caf\x82 \xAE\xAB\xAF", "2");  // code page 437: é « ½ »
    DirEntry lines = Record("Two\r\nLines", "3");
    std::string fon = TelixOf({comma, quote, cafe, lines});

    // Without --codepage the names are decoded as code page 437, and the output is the header line
    // followed by one CRLF-ended line per record, in file order.
    CliRun r = Dialmorph("list --csv '" + fon + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string header =
        "name,phone,password,script,baudCode,dataBitsCode,stopBitsCode,parityCode,lastCall,totalCalls,"
        "protocolCode,terminalCode,prefixCode,options,connection,host,port,user,comment\r\n";
    // A field holding a comma, a quote or a line break is wrapped in quotes, and each inner quote
    // is doubled: Say "hi" is written as "Say ""hi""". The line break stays inside the quoted
    // field rather than ending the row.
    EXPECT_EQ(r.out, header +
                         "\"Comma, Inc\",555-0100,pw,,6,4,0,0,931231,65535,1,10,0,0,modem,,0,,\r\n"
                         "\"Say \"\"hi\"\"\",1,,,1,4,0,0,,0,1,10,0,0,modem,,0,,\r\n"
                         "Café «½»,2,,,1,4,0,0,,0,1,10,0,0,modem,,0,,\r\n"
                         "\"Two\r\nLines\",3,,,1,4,0,0,,0,1,10,0,0,modem,,0,,\r\n");

    // The same name bytes decode differently under 1252, so the test only looks for the decoded
    // name followed by ",2," to confirm that --codepage changes the decoding.
    r = Dialmorph("list --csv --codepage 1252 '" + fon + "'");
    EXPECT_NE(r.out.find("\r\nCaf\xE2\x80\x9A \xC2\xAE\xC2\xAB\xC2\xAF,2,"), std::string::npos) << r.out;

    SetTable({});
    // A Procomm directory with no entries lists as the header line alone.
    r = Dialmorph("list --csv '" + FileOf(WriteProcommFile, {}, "empty.dir") + "'");
    EXPECT_EQ(r.out, header);

    // --csv and --json together are a usage error, exit status 2.
    r = Dialmorph("list --csv --json '" + fon + "'");
    EXPECT_EQ(r.status, 2);
}

TEST_F(CliTest, MergeTakesEveryInputInOrderAcrossFormats) {
    std::string dir = FileOf(WriteProcommFile, Numbered("Dir", 2), "a.dir");
    std::string plus = FileOf(WriteProcommPlusFile, Numbered("Plus", 1), "b.dir");
    std::string fon = TelixOf(Numbered("Fon", 2), "c.fon");
    std::string out = PathOf("all.fon");

    // The output keeps input order, and each input's entries stay in their file order, across
    // three different directory types.
    CliRun r = Dialmorph("merge --to telix '" + out + "' '" + dir + "' '" + plus + "' '" + fon + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    // A loss is never silent: the Procomm Plus entry's password " " has no
    // place in Telix's entry as it was.
    EXPECT_EQ(r.err, "dialmorph: telix: 1 entry loses something (--report tells what)\n");
    EXPECT_EQ(NamesOf(RecordsOf(ReadTelixFile, out)),
              (std::vector<std::string>{"Dir0", "Dir1", "Plus0", "Fon0", "Fon1"}));

    // One --from per input, in order; standard input as one of them.
    r = Dialmorph("merge --from telix --from procomm --to procomm-plus --sort name '" + out + "' - '" + dir + "'", fon);
    // The Telix file arrives on standard input as "-" and takes the first --from; the Procomm file
    // takes the second. --sort name then orders all four, and the Procomm Plus file is not an
    // input here.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(NamesOf(RecordsOf(ReadProcommPlusFile, out)), (std::vector<std::string>{"Dir0", "Dir1", "Fon0", "Fon1"}));

    // Each case gives a bad merge command, its exit status and a piece of stderr. Status 2 means
    // the arguments were refused. Status 1 means an input failed to read, as with a Telix file
    // read as Procomm.
    struct Case {
        std::string args;
        int status;
        std::string err;
    } cases[] = {
        {"merge --from telix --from telix --to telix o '" + fon + "' '" + fon + "' '" + fon + "'", 2,
         "one per input: 2 --from for 3 inputs"},
        {"merge --from procomm --to telix o '" + fon + "'", 1, "Read Procomm File: File is the wrong size"},
        {"merge --to telix o - -", 2, "standard input only once"},
        {"merge --to telix '" + out + "'", 2, "at least one INPUT"},
        {"merge '" + out + "' '" + fon + "'", 2, "--to"},
    };
    for (const Case& c : cases) {
        r = Dialmorph(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
    }
}

TEST_F(CliTest, MergeATextListWithADirectoryAndReport) {
    const std::string list = std::string(DM_FIXTURES) + "/bbs_list.txt";
    // Each option takes two numbers per field. The name column is 25 characters wide, which is why
    // the reported name below carries trailing blanks.
    const std::string fields = "--name 0,25 --phone 26,14 --baud 41,6";
    std::string fon = TelixOf(Numbered("Fon", 1));
    std::string out = PathOf("all.fon");
    // 14400 baud comes only from a text list or the Entry Data dialog; Telix has no code for it.
    CliRun r = Dialmorph("merge --to telix --report " + fields + " '" + out + "' '" + fon + "' '" + list + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    // Report numbers run across all inputs. Fon0 is entry 1, so entry 2 is the first line of the
    // text list, and the six-entry summary means the list gave five.
    EXPECT_EQ(r.out,
              "2 'Pearly Gates             ': baud rate 14400 becomes 9600\n"
              "summary: 6 entries to telix: 5 come back as they were, 1 lose something, 0 not written\n");
    std::vector<std::string> names = NamesOf(RecordsOf(ReadTelixFile, out));
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[0], "Fon0");
    EXPECT_EQ(names[5].substr(0, 9), "Byte Barn");

    // Field options with no text INPUT among the inputs are refused with status 2.
    r = Dialmorph("merge --to telix " + fields + " '" + out + "' '" + fon + "' '" + fon + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("for a text INPUT only"), std::string::npos) << r.err;
}

TEST_F(CliTest, MergeOverTheLimitWarnsAndKeepsTheFirstEntries) {
    std::string a = FileOf(WriteProcommFile, Numbered("A", 60), "a.dir");
    std::string b = FileOf(WriteProcommFile, Numbered("B", 60), "b.dir");
    std::string out = PathOf("all.dir");
    CliRun r = Dialmorph("merge --to procomm '" + out + "' '" + a + "' '" + b + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    // Two messages appear: the writer's own warning, then the tool's count. 60 plus 60 makes 120
    // entries; the first 100 are written, and entries 101 to 120 are reported as dropped.
    EXPECT_EQ(r.err,
              "dialmorph: Write Procomm File: The maximum number of entries for the chosen file format has been "
              "exceeded. Some data will be lost.\n"
              "dialmorph: procomm: 100 entries written, 20 dropped from the end (entries 101 to 120)\n");
    std::vector<std::string> names = NamesOf(RecordsOf(ReadProcommFile, out));
    ASSERT_EQ(names.size(), 100u);
    // A59 is the last entry of the first input and B0 the first of the second. B39 fills slot 100,
    // because 60 plus 40 is 100.
    EXPECT_EQ(names[59], "A59");
    EXPECT_EQ(names[60], "B0");
    EXPECT_EQ(names[99], "B39");
}

TEST_F(CliTest, SortKeysOnConvert) {
    // The three records differ on every sort key, so each key yields its own order.
    std::vector<DirEntry> records = {Record("beta", "5551234"), Record("Alpha", "15551234567"), Record("gamma", "555")};
    records[0].totalCalls = 40000;
    records[1].totalCalls = 30000;
    records[2].totalCalls = 50000;
    records[0].baudCode = 11;
    records[1].baudCode = 0;
    records[2].baudCode = 6;
    std::string fon = TelixOf(records);
    struct Case {
        const char* key;
        std::vector<std::string> names;
    } cases[] = {
        {"name", {"Alpha", "beta", "gamma"}},
        {"phone", {"gamma", "beta", "Alpha"}},
        {"calls", {"gamma", "beta", "Alpha"}},
        {"baud", {"beta", "gamma", "Alpha"}},
    };
    std::string out = PathOf("sorted.fon");
    for (const Case& c : cases) {
        CliRun r = Dialmorph(std::string("convert --to telix --sort ") + c.key + " '" + fon + "' '" + out + "'");
        EXPECT_EQ(r.status, 0) << c.key << r.err;
        EXPECT_EQ(NamesOf(RecordsOf(ReadTelixFile, out)), c.names) << c.key;
    }
    // An unknown key gives status 2 and an error that lists the accepted keys.
    CliRun r = Dialmorph("convert --to telix --sort size '" + fon + "' '" + out + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("name | phone | lastcall | calls | baud | protocol"), std::string::npos) << r.err;
}

TEST_F(CliTest, ReportOnTheCommandLine) {
    DirEntry joe = Record("Joe's BBS", "555-1234", "", "secret");
    joe.protocolCode = 8;
    std::string fon = TelixOf({joe});

    // --dry-run writes nothing, and needs no OUTPUT.
    CliRun r = Dialmorph("convert --to procomm-plus --report --dry-run '" + fon + "' '" + PathOf("out.dir") + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("1 'Joe's BBS': password dropped; "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("protocol Zmodem becomes Modem7"), std::string::npos) << r.out;
    EXPECT_NE(
        r.out.find("\nsummary: 1 entry to procomm-plus: 0 come back as they were, 1 lose something, 0 not written\n"),
        std::string::npos)
        << r.out;
    // Only the input written by TelixOf exists, so the dry run created no out.dir.
    EXPECT_EQ(Files(), (std::vector<std::string>{"in.fon"}));
    // The same report comes out when OUTPUT is omitted.
    EXPECT_EQ(Dialmorph("convert --to procomm-plus --report --dry-run '" + fon + "'").out, r.out);
    // --report with no OUTPUT and no --dry-run is a usage error.
    EXPECT_EQ(Dialmorph("convert --to procomm-plus --report '" + fon + "'").status, 2);

    // With the directory on standard output the report goes to standard error.
    CliRun piped = Dialmorph("convert --to procomm-plus --report '" + fon + "' -");
    EXPECT_EQ(piped.status, 0) << piped.err;
    // With OUTPUT "-", the whole directory, 15050 bytes here, goes to stdout. The report then
    // moves to stderr word for word.
    EXPECT_EQ(piped.out.size(), 15050u);
    EXPECT_EQ(piped.err, r.out);

    // And written for real, the file is the one a plain convert writes.
    std::string withReport = PathOf("with.dir"), without = PathOf("without.dir");
    EXPECT_EQ(Dialmorph("convert --to procomm-plus --report '" + fon + "' '" + withReport + "'").status, 0);
    EXPECT_EQ(Dialmorph("convert --to procomm-plus '" + fon + "' '" + without + "'").status, 0);
    // Asking for a report does not change the bytes of the directory written.
    EXPECT_EQ(ReadBytes(withReport), ReadBytes(without));
}

// The version lives in CMakeLists.txt alone; the program prints it.
std::string ProjectVersion() {
    // Reads CMakeLists.txt from DM_SOURCE_DIR and captures the digits and dots after
    // "project(dialmorph VERSION ". It returns an empty string when there is no match, which the
    // version test asserts against.
    std::ifstream in(std::string(DM_SOURCE_DIR) + "/CMakeLists.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::smatch m;
    std::string s = text.str();
    return std::regex_search(s, m, std::regex(R"(project\(dialmorph VERSION ([0-9.]+))")) ? m[1].str() : "";
}

TEST_F(CliTest, VersionIsTheProjectVersion) {
    ASSERT_FALSE(ProjectVersion().empty());
    CliRun r = Dialmorph("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "dialmorph " + ProjectVersion() + "\n");
}

class PackageTest : public CliTest {
protected:
    // Runs scripts/package on the programs given; the Windows ones are stand-ins.
    CliRun Package(const std::string& nativeBin, const std::string& helpDir) {
        // The two Windows programs are tiny files that start with 'M','Z' and differ in their
        // third byte, so the two can be told apart.
        std::filesystem::create_directories(PathOf("win"));
        WriteBytes(PathOf("win/dialmorph.exe"), {'M', 'Z', 1});
        WriteBytes(PathOf("win/dialmorph-cli.exe"), {'M', 'Z', 2});
        std::string cmd = "'" + std::string(DM_SOURCE_DIR) + "/scripts/package' --no-build --no-strip --native-bin '" +
                          nativeBin + "' --windows-bin '" + PathOf("win") + "' --help-dir '" + helpDir + "' --out '" +
                          PathOf("out") + "'";
        std::string outPath = PathOf("pkg.out"), errPath = PathOf("pkg.err");
        // std::system returns a wait status, so WEXITSTATUS extracts the exit code. A run that did
        // not exit normally is recorded as -1. stdout and stderr go through files so both can be
        // checked.
        int raw = std::system((cmd + " >'" + outPath + "' 2>'" + errPath + "'").c_str());
        CliRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, "", ""};
        Bytes out = ReadBytes(outPath), err = ReadBytes(errPath);
        r.out.assign(out.begin(), out.end());
        r.err.assign(err.begin(), err.end());
        return r;
    }
    // Runs a shell command, expects exit status 0 and returns its stdout; the listing commands
    // below use it.
    std::string Run(const std::string& cmd) {
        std::string path = PathOf("listing.txt");
        EXPECT_EQ(std::system((cmd + " >'" + path + "'").c_str()), 0) << cmd;
        Bytes b = ReadBytes(path);
        return std::string(b.begin(), b.end());
    }
};

TEST_F(PackageTest, TheZipAndTheTarballHoldWhatTheyShould) {
    std::filesystem::create_directories(PathOf("help"));
    WriteBytes(PathOf("help/index.html"), {'<', 'p', '>'});
    WriteBytes(PathOf("help/entry-data.html"), {'<', 'p', '>'});
    CliRun r = Package(DM_CLI_PATH, PathOf("help"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string v = ProjectVersion(), win = "dialmorph-" + v + "-win64";
    std::string zip = PathOf("out/" + win + ".zip");
    // The script prints the zip path on its first line and the tarball path on its second.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), zip);

    std::string listing = Run("zip -sf '" + zip + "'");
    for (std::string f :
         {"dialmorph.exe", "dialmorph-cli.exe", "README.txt", "help/index.html", "help/entry-data.html"})
        EXPECT_NE(listing.find("  " + win + "/" + f + "\n"), std::string::npos) << f << "\n" << listing;
    EXPECT_NE(listing.find("Total 7 entries"), std::string::npos) << listing;  // the two folders and five files

    std::string tarball = r.out.substr(r.out.find('\n') + 1);
    // Drops the newline that ends the second line, leaving a bare path.
    tarball.pop_back();
    EXPECT_NE(tarball.find("dialmorph-" + v + "-"), std::string::npos) << tarball;
    std::string native = std::filesystem::path(tarball).filename().string();
    // Removing ".tar.gz" from the file name gives the folder name that the tarball's entries must
    // start with.
    native.resize(native.size() - std::string(".tar.gz").size());
    EXPECT_EQ(Run("tar tzf '" + tarball + "' | sort"),
              native + "/\n" + native + "/README.txt\n" + native + "/dialmorph\n");
    std::string readme = Run("tar xzOf '" + tarball + "' " + native + "/README.txt");
    // rfind with position 0 only matches at the start, so this checks that the README begins with
    // the name and version.
    EXPECT_EQ(readme.rfind("Dialmorph " + v + "\n", 0), 0u) << readme;
}

TEST_F(PackageTest, RefusesMissingHelpPagesAndAStaleProgram) {
    std::filesystem::create_directories(PathOf("nohelp"));
    CliRun r = Package(DM_CLI_PATH, PathOf("nohelp"));
    // A help folder with no pages makes the script fail, with a message that says so.
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("no help pages"), std::string::npos) << r.err;

    std::filesystem::create_directories(PathOf("help"));
    WriteBytes(PathOf("help/index.html"), {'<', 'p', '>'});
    std::string stale = PathOf("old-dialmorph");
    // This script answers --version with a version other than the project's, so the script asks
    // for a rebuild.
    std::string script = "#!/bin/sh\necho 'dialmorph 0.0.1'\n";
    WriteBytes(stale, Bytes(script.begin(), script.end()));
    // Gives the owner read, write and execute rights, so the script can run the stale program.
    std::filesystem::permissions(stale, std::filesystem::perms::owner_all);
    r = Package(stale, PathOf("help"));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("rebuild"), std::string::npos) << r.err;
    // After a refusal no out folder exists, so nothing half-made is left behind.
    EXPECT_FALSE(std::filesystem::exists(PathOf("out")));
}

}  // namespace
