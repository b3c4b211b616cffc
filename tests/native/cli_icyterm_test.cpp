// IcyTerm's phone book on the command line: told by its contents or its name,
// converted to and from the DOS directories (with a DOSBox phone book) and the
// other lists, merged with --dedupe, reported, and refused with its line.
#include "formats/lists/phonebook.h"
#include "tests/native/cli_support.h"
#include "tests/native/list_support.h"
#include "model/wideconvert.h"

namespace {

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

class CliIcyTermTest : public CliTest {
protected:
    // Writes text byte for byte at PathOf(name) and returns the path for use in a command.
    std::string Put(const std::string& name, const std::string& text) {
        std::string path = PathOf(name);
        WriteBytes(path, Bytes(text.begin(), text.end()));
        return path;
    }
    // Wraps a path in single quotes for the shell command line.
    std::string Q(const std::string& path) { return "'" + path + "'"; }
};

// Four boards: a telnet one with IcyTerm's favourite, call count, last call and socks5 keys, an
// SSH one, a modem one, and a repeat of the first whose address differs only in case.
const char* const kBook =
    "version = \"1.1.0\"\n"
    "\n[[addresses]]\nsystem_name = \"Cave\"\naddress = \"cave.example.org:2323\"\nis_favored = true\n"
    "number_of_calls = 7\nlast_call = \"2026-08-05T13:01:02Z\"\nsocks5_port = 1080\n"
    "\n[[addresses]]\nsystem_name = \"Shell\"\naddress = \"shell.example.org\"\nprotocol = \"SSH\"\n"
    "\n[[addresses]]\nsystem_name = \"Dial\"\naddress = \"555-0100\"\nprotocol = \"Modem\"\nnumber_of_calls = 3\n"
    "\n[[addresses]]\nsystem_name = \"Cave again\"\naddress = \"CAVE.example.org:2323\"\n";

// Contents are checked before the name, so a .lst or .dat file holding the book is read as
// IcyTerm. The name decides only when the contents tell nothing, as for an empty or version-only
// file.
TEST_F(CliIcyTermTest, ToldByItsContentsBeforeSyncTermAndByItsNameLast) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string out;
    } cases[] = {
        {"book.dat", kBook, "\r\nCave,cave.example.org:2323,"},
        {"phonebook.lst", kBook, "\r\nCave,cave.example.org:2323,"},  // contents before the name
        {"inline.txt", "addresses = [{ system_name = \"I\", address = \"i.example\" }]\n", "\r\nI,i.example"},
        {"empty.toml", "", "comment\r\n"},
        {"PHONEBOOK.TOML", "version = \"1.1.0\"\n", "comment\r\n"},
    };
    // For the empty and version-only files, only the CSV header, which ends in its comment column,
    // is expected.
    for (const Case& c : cases) {
        CliRun r = Dialmorph("list --csv " + Q(Put(c.name, c.bytes)));
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << c.name << "\n" << r.out;
    }
    CliRun r = Dialmorph("list " + Q(Put("p.toml", kBook)));
    ASSERT_EQ(r.status, 0) << r.err;
    // The plain listing shows name, address and connection in aligned columns, with the SSH
    // board's connection given as ssh.
    EXPECT_NE(r.out.find("Shell       shell.example.org      ssh"), std::string::npos) << r.out;
}

TEST_F(CliIcyTermTest, EveryKeyComesBackThroughJsonAndThroughItself) {
    std::string in = Put("in.toml", ListFixture("icyterm_08.toml"));
    std::string direct = PathOf("direct.toml"), json = PathOf("mid.json"), back = PathOf("back.toml");
    CliRun r = Dialmorph("convert --to icyterm " + Q(in) + " " + Q(direct));
    ASSERT_EQ(r.status, 0) << r.err;
    // Converting IcyTerm to IcyTerm must produce no warning at all.
    EXPECT_EQ(r.err, "");
    r = Dialmorph("convert --to json " + Q(in) + " " + Q(json));
    ASSERT_EQ(r.status, 0) << r.err;
    r = Dialmorph("convert --from json --to icyterm " + Q(json) + " " + Q(back));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Every key comes back; our JSON names the usual port where IcyTerm's book named none.
    ListReadResult a = ParseIcyTerm(Text(ReadBytes(direct))), b = ParseIcyTerm(Text(ReadBytes(back)));
    ASSERT_EQ(a.entries.size(), b.entries.size());
    for (size_t i = 0; i < a.entries.size(); ++i) {
        WideEntry usual = a.entries[i];
        // JSON fills in the usual port of the connection where the book had none, so the expected
        // entry is given that port before comparing.
        if (!usual.port) usual.port = UsualPort(usual.connection);
        EXPECT_TRUE(SameEntry(b.entries[i], usual)) << b.entries[i] << "\n" << usual;
    }
    // The socks5_port key survives the trip through JSON.
    EXPECT_NE(Text(ReadBytes(back)).find("socks5_port = 1080\n"), std::string::npos);
    // Written twice, the same bytes.
    r = Dialmorph("convert --to icyterm " + Q(direct) + " -");
    // Converting the written book again must give identical bytes.
    EXPECT_EQ(r.out, Text(ReadBytes(direct)));
}

TEST_F(CliIcyTermTest, TheGuidesListIntoIcyTermAndIcyTermIntoTelixWithAPhoneBook) {
    std::string guide = Put("bbslist.csv", ListFixture("bbslist.csv"));
    std::string book = PathOf("phonebook.toml");
    CliRun r = Dialmorph("convert --to icyterm " + Q(guide) + " " + Q(book));
    ASSERT_EQ(r.status, 0) << r.err;
    ListReadResult fromGuide = ParseBbsGuide(ListFixture("bbslist.csv"));
    ListReadResult icy = ParseIcyTerm(Text(ReadBytes(book)));
    ASSERT_TRUE(icy.ok) << icy.error;
    ASSERT_EQ(icy.entries.size(), fromGuide.entries.size());
    for (size_t i = 0; i < icy.entries.size(); ++i) {
        EXPECT_EQ(icy.entries[i].name, fromGuide.entries[i].name);
        // Compared by DialString, so entries match however host and port are split between address
        // and port.
        EXPECT_EQ(DialString(icy.entries[i]), DialString(fromGuide.entries[i]));
    }

    // IcyTerm's boards into Telix: telnet boards dial phone book numbers, the
    // modem board its own number, the SSH board is left out.
    std::string icyBook = Put("boards.toml", kBook), fon = PathOf("TELIX.FON"), pb = PathOf("pb.txt");
    // pb.txt does not exist yet; the conversion creates it beside the directory.
    r = Dialmorph("convert --to telix --phonebook " + Q(pb) + " " + Q(icyBook) + " " + Q(fon));
    ASSERT_EQ(r.status, 0) << r.err;
    // Only the SSH board is left out, since the DOS directory cannot dial it.
    EXPECT_NE(r.err.find("1 entry is left out"), std::string::npos) << r.err;
    std::vector<DirEntry> records = RecordsOf(ReadTelixFile, fon);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_STREQ(records[0].name, "Cave");
    EXPECT_EQ(+records[0].totalCalls, 7);  // a copy: the packed field binds no reference
    // Only the date of last_call is kept in the DOS field, as two digits each for year, month and
    // day.
    EXPECT_STREQ(records[0].lastCall, "260805");
    EXPECT_STREQ(records[1].name, "Dial");
    EXPECT_STREQ(records[1].phone, "555-0100");
    EXPECT_EQ(+records[1].totalCalls, 3);
    // The same board in another case dials the same number.
    PhoneBookReadResult lines = ParsePhoneBook(Text(ReadBytes(pb)));
    // Cave and "Cave again" share one book line, because their addresses match regardless of case.
    ASSERT_EQ(lines.lines.size(), 1u);
    EXPECT_STREQ(records[0].phone, lines.lines[0].number.c_str());
    EXPECT_STREQ(records[2].phone, lines.lines[0].number.c_str());
    EXPECT_EQ(lines.lines[0].address, "cave.example.org:2323");

    // And back: the numbers become addresses again; name, address and calls
    // come through the DOS directory.
    std::string again = PathOf("again.toml");
    // The same book turns the numbers back into addresses.
    r = Dialmorph("convert --to icyterm --phonebook " + Q(pb) + " " + Q(fon) + " " + Q(again));
    ASSERT_EQ(r.status, 0) << r.err;
    ListReadResult back = ParseIcyTerm(Text(ReadBytes(again)));
    ASSERT_EQ(back.entries.size(), 3u);
    EXPECT_EQ(back.entries[0].name, "Cave");
    EXPECT_EQ(DialString(back.entries[0]), "cave.example.org:2323");
    EXPECT_EQ(back.entries[0].totalCalls, 7u);
    // Only the date comes back, because the DOS field never held the time of day.
    EXPECT_EQ(back.entries[0].lastCall, "2026-08-05");
    EXPECT_EQ(back.entries[1].connection, "modem");
    EXPECT_EQ(back.entries[1].address, "555-0100");
    EXPECT_EQ(back.entries[1].totalCalls, 3u);
}

TEST_F(CliIcyTermTest, DosDirectoryThroughIcyTermAndBack) {
    // What a text import gives every entry, which IcyTerm has no need to keep.
    auto record = [](const char* name, const char* phone, const char* script = "", const char* password = "") {
        DirEntry e = Record(name, phone, script, password);
        e.baudCode = 6;
        e.dataBitsCode = 4;
        e.protocolCode = 8;
        e.terminalCode = 4;
        e.options = OPT_DESTRUCTIVE_BS;
        return e;
    };
    DirEntry a = record("Night Owl", "1-800-555-0199", "OWL.SLC", "pw");
    a.totalCalls = 12;
    std::strcpy(a.lastCall, "940315");
    DirEntry b = record("Cave", "cave.example.org:2323");
    // A high call count must come back unchanged.
    b.totalCalls = 65535;
    b.terminalCode = 5;  // AVATAR
    b.baudCode = 4;      // 2400
    std::string fon = TelixOf({a, b});
    std::vector<DirEntry> before = RecordsOf(ReadTelixFile, fon);
    ASSERT_EQ(before.size(), 2u);
    std::string book = PathOf("dos.toml"), back = PathOf("back.fon");
    CliRun r = Dialmorph("convert --to icyterm --report " + Q(fon) + " " + Q(book));
    ASSERT_EQ(r.status, 0) << r.err;
    // The script has no IcyTerm key, so the report names it for Night Owl and counts that entry as
    // losing something.
    EXPECT_NE(r.out.find("1 'Night Owl': no place in IcyTerm for: script \"OWL.SLC\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("summary: 2 entries to icyterm: 1 keep everything, 1 lose something, 0 left out"),
              std::string::npos)
        << r.out;
    std::string toml = Text(ReadBytes(book));
    // The terminal and baud codes are written as IcyTerm keys, which is what lets them come back
    // in the loop below.
    EXPECT_NE(toml.find("terminal_type = \"Avatar\"\nbaud_emulation = 2400\n"), std::string::npos) << toml;
    r = Dialmorph("convert --to telix " + Q(book) + " " + Q(back));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<DirEntry> records = RecordsOf(ReadTelixFile, back);
    ASSERT_EQ(records.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const DirEntry& was = before[i];
        EXPECT_STREQ(records[i].name, was.name);
        EXPECT_STREQ(records[i].phone, was.phone);
        // The unary plus copies the packed counts before comparing them.
        EXPECT_EQ(+records[i].totalCalls, +was.totalCalls);
        EXPECT_STREQ(records[i].lastCall, was.lastCall);
        EXPECT_EQ(records[i].terminalCode, was.terminalCode);
        EXPECT_EQ(records[i].baudCode, was.baudCode);
    }
}

TEST_F(CliIcyTermTest, MergeWithDedupeAndWarnings) {
    std::string one = Put("one.toml", kBook);
    std::string lst = Put("two.lst",
                          "[Other]\n\tAddress=cave.example.org\n\tConnectionType=Telnet\n\tPort=2323\n"
                          "[New]\n\tAddress=new.example.org\n\tConnectionType=Telnet\n");
    std::string out = PathOf("all.toml");
    // Files are merged in the order given, and --dedupe keeps the first of each address.
    CliRun r = Dialmorph("merge --dedupe --to icyterm " + Q(out) + " " + Q(one) + " " + Q(lst));
    ASSERT_EQ(r.status, 0) << r.err;
    // Two are dropped: "Cave again", whose address differs only in case, and "Other", the same
    // host and port written as separate keys.
    EXPECT_NE(r.err.find("2 duplicate entries dropped"), std::string::npos) << r.err;
    ListReadResult all = ParseIcyTerm(Text(ReadBytes(out)));
    std::vector<std::string> names;
    for (const WideEntry& w : all.entries) names.push_back(w.name);
    // The kept entries stay in input order, with the new board last.
    EXPECT_EQ(names, (std::vector<std::string>{"Cave", "Shell", "Dial", "New"}));

    // An entry that IcyTerm would refuse the book for is noted, and the rest read.
    std::string odd = Put("odd.toml",
                          "version = \"1.1.0\"\n[[addresses]]\nsystem_name = \"\"\naddress = \"a.example\"\n"
                          "[[addresses]]\nsystem_name = \"B\"\naddress = \"b.example\"\nprotocol = \"Gopher\"\n");
    r = Dialmorph("convert --to icyterm " + Q(odd) + " " + Q(PathOf("fixed.toml")));
    ASSERT_EQ(r.status, 0) << r.err;
    // The note names the entry number, its name and the line of the offending key.
    EXPECT_NE(r.err.find("dialmorph: " + odd + ": entry 2 'B': line 8: protocol \"Gopher\""), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("dialmorph: icyterm: 1 entry is changed or loses something (--report tells what)"),
              std::string::npos)
        << r.err;
    // The empty name is replaced by the address, so the written book has a name for every entry.
    EXPECT_NE(Text(ReadBytes(PathOf("fixed.toml"))).find("system_name = \"a.example\"\n"), std::string::npos);
}

TEST_F(CliIcyTermTest, ABookWithASyntaxErrorIsRefusedWithItsLine) {
    std::string bad = Put("bad.toml", "version = \"1.1.0\"\n[[addresses]]\nsystem_name = \"unclosed\n");
    CliRun r = Dialmorph("convert --to json " + Q(bad) + " " + Q(PathOf("never.json")));
    EXPECT_EQ(r.status, 1);
    // rfind with position 0 tests that the error starts with the file path, the format and the
    // line number.
    EXPECT_EQ(r.err.rfind("dialmorph: " + bad + ": icyterm: line 3: ", 0), 0u) << r.err;
    // A refused input leaves no output file.
    EXPECT_FALSE(std::filesystem::exists(PathOf("never.json")));
}

}  // namespace
