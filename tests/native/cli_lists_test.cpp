// Today's lists on the command line: our CSV and JSON round trips, telling a
// list by its contents, DOSBox phone books, --dedupe, warnings and reports.
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "formats/lists/listexport.h"
#include "formats/lists/phonebook.h"
#include "tests/native/cli_support.h"

namespace {

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Records that use every field in ways a round trip could spoil.
std::vector<DirEntry> Awkward() {
    DirEntry a = Record("Caf\x82, \"Odd\" [x]=y;", "bbs.example:2323", "LOGIN.SLC", "pw");
    std::strcpy(a.lastCall, "931231");
    a.totalCalls = 65535;
    a.baudCode = 11;
    a.dataBitsCode = 3;
    a.stopBitsCode = 2;
    a.parityCode = 2;
    a.protocolCode = 8;
    a.terminalCode = 4;
    a.prefixCode = 1;
    a.options = 0x1F;
    DirEntry b = Record("Two\r\nLines", "1-800-555-0199");
    std::strcpy(b.lastCall, "991399");  // no date: kept as it is
    DirEntry c = Record("\xB0\xB1\xDB box", "10.0.0.1");
    std::strcpy(c.lastCall, "000229");
    DirEntry d = Record("Plain", "555-1234", "", "");
    d.protocolCode = 21;
    d.terminalCode = 20;
    return {a, b, c, d};
}

TEST_F(CliTest, DosThroughCsvAndJsonComesBackByteForByte) {
    struct Dos {
        const char* type;
        void (*writer)(WindowRef);
    } dosTypes[] = {{"telix", WriteTelixFile}, {"procomm", WriteProcommFile}, {"procomm-plus", WriteProcommPlusFile}};
    for (const Dos& dos : dosTypes) {
        for (const char* list : {"csv", "json"}) {
            for (const char* cp : {"437", "1252"}) {
                SCOPED_TRACE(std::string(dos.type) + " via " + list + " in " + cp);
                std::string in = FileOf(dos.writer, Awkward(), "in.dir");
                std::string mid = PathOf(std::string("mid.") + list), back = PathOf("back.dir");
                CliRun r = Dialmorph(std::string("convert --codepage ") + cp + " --to " + list + " '" + in + "' '" +
                                     mid + "'");
                ASSERT_EQ(r.status, 0) << r.err;
                EXPECT_EQ(r.err, "");
                r = Dialmorph(std::string("convert --codepage ") + cp + " --to " + dos.type + " '" + mid + "' '" +
                              back + "'");
                ASSERT_EQ(r.status, 0) << r.err;
                EXPECT_EQ(r.err, "");
                EXPECT_EQ(ReadBytes(back), ReadBytes(in));
                // What convert wrote is what list prints.
                r = Dialmorph(std::string("list --codepage ") + cp + " --" + list + " '" + in + "'");
                EXPECT_EQ(r.out, Text(ReadBytes(mid)));
            }
        }
    }
}

TEST_F(CliTest, ListShowsTheAddressOfAPhoneField) {
    std::string fon = TelixOf(Awkward());
    CliRun r = Dialmorph("list --json '" + fon + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"phone\": \"bbs.example:2323\", \"password\": \"pw\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"connection\": \"telnet\", \"host\": \"bbs.example\", \"port\": 2323, \"user\": \"\", "
                         "\"comment\": \"\"}"),
              std::string::npos);
    EXPECT_NE(r.out.find("\"lastCall\": \"991399\""), std::string::npos);
    EXPECT_NE(r.out.find("\"phone\": \"10.0.0.1\""), std::string::npos);
    EXPECT_NE(r.out.find("\"connection\": \"telnet\", \"host\": \"10.0.0.1\", \"port\": 0"), std::string::npos);
    EXPECT_NE(r.out.find("\"phone\": \"555-1234\", \"password\": \"\", \"script\": \"\""), std::string::npos);
    EXPECT_NE(r.out.find("\"connection\": \"modem\", \"host\": \"\", \"port\": 0, \"user\": \"\", \"comment\": \"\"}"),
              std::string::npos);
}

// The plain table lines its columns up in characters, not bytes: "Café" is
// four wide, though five bytes long.
TEST_F(CliTest, ListTableColumnsLineUpInCharacters) {
    std::string lst = PathOf("columns.lst");
    std::string text =
        "[Caf\xC3\xA9]\n\tAddress=bbs.example.org\n\tConnectionType=Telnet\n\tPort=2323\n"
        "[Long Board Name]\n\tAddress=x.org\n\tConnectionType=SSH\n\tUserName=me\n";
    WriteBytes(lst, Bytes(text.begin(), text.end()));
    CliRun r = Dialmorph("list '" + lst + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Name             Address               Connection  User  Last Call  Calls  Comment\n"
              "Caf\xC3\xA9             bbs.example.org:2323  telnet                       0\n"
              "Long Board Name  x.org                 ssh         me               0\n");
}

// The type of an INPUT without --from: by its contents, then by its name.
TEST_F(CliTest, ListTypesAreToldByContentsThenByName) {
    std::string csvText = CsvHeader() + "A,555,,,4,4,0,0,,0,0,0,0,0,modem,,0,,\r\n";
    std::string jsonText = "[{\"name\": \"A\", \"phone\": \"555\"}]";
    struct Case {
        std::string name;
        std::string bytes;
        int status;
        std::string out;  // part of `list --csv`'s output, or of stderr
    } cases[] = {
        {"list.dat", csvText, 0, "\r\nA,555,"},
        {"list.txt", csvText, 0, "\r\nA,555,"},   // contents before the .txt rule
        {"list.lst", jsonText, 0, "\r\nA,555,"},  // contents before the name
        {"list", " \n" + jsonText, 0, "\r\nA,555,"},
        // No Port: the connection's usual one, never port 0.
        {"sync.dat", "; a list\n[A]\n\tAddress        =a.example\n\tConnectionType =Telnet\n", 0,
         "\r\nA,a.example:23,"},
        {"fonebook.txt", "# Qodem Phonebook\n#\n\n[entry]\nname=A\naddress=555\nmethod=MODEM\nkeybindings_filename=\n",
         0, "\r\nA,555,"},
        {"bbslist.csv", "bbsName,TelnetAddress,bbsPort\r\nA,a.example,2323\r\n", 0, "\r\nA,a.example:2323,"},
        {"empty.lst", "", 0, "comment\r\n"},
        {"empty.json", "", 0, "comment\r\n"},
        {"empty.csv", "", 0, "comment\r\n"},
        {"odd.bin", "xyz", 2,
         "give --from procomm | procomm-plus | telix | text | icyterm | syncterm | qodem | csv | bbsguide | json"},
    };
    for (const Case& c : cases) {
        std::string path = PathOf(c.name);
        WriteBytes(path, Bytes(c.bytes.begin(), c.bytes.end()));
        CliRun r = Dialmorph("list --csv '" + path + "'");
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.err;
        EXPECT_NE((c.status ? r.err : r.out).find(c.out), std::string::npos) << c.name << "\n" << r.out << r.err;
    }
    // Standard input, told by its contents, for either family.
    std::string csv = PathOf("in.csv");
    WriteBytes(csv, Bytes(csvText.begin(), csvText.end()));
    CliRun r = Dialmorph("convert --to telix - -", csv);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string fon = PathOf("from-stdin.fon");
    WriteBytes(fon, Bytes(r.out.begin(), r.out.end()));
    r = Dialmorph("convert --to json - -", fon);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"name\": \"A\", \"phone\": \"555\""), std::string::npos) << r.out;
}

// A list of n telnet boards with long addresses, as a syncterm.lst.
std::string Boards(int n) {
    std::vector<WideEntry> boards;
    for (int i = 0; i < n; ++i) {
        WideEntry w;
        w.name = "Board " + std::to_string(i);
        w.connection = "telnet";
        w.address = "board" + std::to_string(i) + ".long-host-name.example.org";
        w.port = i % 3 ? static_cast<uint32_t>(2000 + i) : 0;
        boards.push_back(w);
    }
    return WriteSyncTerm(boards).bytes;
}

std::map<std::string, std::string> AddressesByName(const std::string& lst) {
    ListReadResult r = ParseSyncTerm(lst);
    std::map<std::string, std::string> m;
    for (const WideEntry& w : r.entries) m[w.name] = w.connection + " " + w.address + ":" + std::to_string(w.port);
    return m;
}

TEST_F(CliTest, PhoneBookCarriesEveryAddressThroughTelixAndKeepsItsNumbers) {
    std::string csv = PathOf("syncterm.lst"), fon = PathOf("BBS.FON"), book = PathOf("phonebook.txt");
    std::string text = Boards(1000);
    WriteBytes(csv, Bytes(text.begin(), text.end()));

    CliRun r = Dialmorph("convert --to telix --phonebook '" + book + "' '" + csv + "' '" + fon + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string bookText = Text(ReadBytes(book));
    PhoneBookReadResult lines = ParsePhoneBook(bookText);
    ASSERT_EQ(lines.lines.size(), 1000u);
    EXPECT_TRUE(lines.notes.empty());
    std::set<std::string> numbers;
    for (const PhoneBookLine& l : lines.lines) {
        EXPECT_LE(l.number.size(), 11u);
        EXPECT_EQ(l.number.find_first_not_of("0123456789"), std::string::npos);
        numbers.insert(l.number);
    }
    EXPECT_EQ(numbers.size(), 1000u);
    std::vector<DirEntry> records = RecordsOf(ReadTelixFile, fon);
    ASSERT_EQ(records.size(), 1000u);
    EXPECT_EQ(numbers.count(records[0].phone), 1u);

    // Back, with the phone book: the same hosts and ports.
    r = Dialmorph("convert --to syncterm --phonebook '" + book + "' '" + fon + "' -");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(AddressesByName(r.out), AddressesByName(text));
    EXPECT_EQ(AddressesByName(r.out).size(), 1000u);

    // Next month: one board more.  Every earlier line stays, the new one gets
    // a number of its own, and the directory dials the same numbers.
    text = Boards(1001);
    WriteBytes(csv, Bytes(text.begin(), text.end()));
    r = Dialmorph("convert --to telix --phonebook '" + book + "' '" + csv + "' '" + fon + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string again = Text(ReadBytes(book));
    ASSERT_EQ(again.compare(0, bookText.size(), bookText), 0);
    PhoneBookReadResult more = ParsePhoneBook(again);
    ASSERT_EQ(more.lines.size(), 1001u);
    EXPECT_EQ(numbers.count(more.lines[1000].number), 0u);
    EXPECT_EQ(more.lines[1000].address, "board1000.long-host-name.example.org:3000");
    std::vector<DirEntry> second = RecordsOf(ReadTelixFile, fon);
    ASSERT_EQ(second.size(), 1001u);
    for (size_t i = 0; i < 1000; ++i) ASSERT_STREQ(second[i].phone, records[i].phone) << i;
    EXPECT_EQ(Files(), (std::vector<std::string>{"BBS.FON", "phonebook.txt", "syncterm.lst"}));
}

// A cut address would dial another machine, or the right one on the wrong
// port: an address that does not fit goes in without a number, port 23 (the
// modem's usual one) is left out to make room, and the warning says so.
TEST_F(CliTest, AddressesThatDoNotFitGoInWithoutANumberAndAWarning) {
    std::string csv = PathOf("m.csv"), dir = PathOf("m.dir");
    std::string text = CsvHeader() +
                       "Long,,,,4,4,0,0,,0,0,0,0,0,telnet,xibalba.l33t.codes,44510,,\r\n"
                       "Short,,,,4,4,0,0,,0,0,0,0,0,telnet,bbs.x.org,23,,\r\n"
                       "Secure,,secret,,4,4,0,0,,0,0,0,0,0,ssh,ssh.example.com,22,,\r\n"
                       "Dial,555-1234,,,4,4,0,0,,0,0,0,0,0,modem,,0,,\r\n";
    WriteBytes(csv, Bytes(text.begin(), text.end()));
    CliRun r = Dialmorph("convert --to procomm '" + csv + "' '" + dir + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "dialmorph: procomm: 3 entries lose something a DOS entry has no place for (--report tells what)\n"
              "dialmorph: procomm: 1 address does not fit the phone field (15 characters) and its entry is written "
              "without a number; --phonebook FILE keeps them\n"
              "dialmorph: procomm: 1 entry is left out: DOSBox's modem dials only telnet and raw addresses (ssh 1)\n");
    std::vector<DirEntry> records = RecordsOf(ReadProcommFile, dir);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_STREQ(records[0].phone, "");
    EXPECT_STREQ(records[1].phone, "bbs.x.org");
    EXPECT_STREQ(records[2].phone, "555-1234");

    r = Dialmorph("convert --to telix --report --dry-run '" + csv + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("1 'Long': address 'xibalba.l33t.codes:44510' does not fit the phone field (17 characters); "
                         "written without a number"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("3 'Secure': left out: DOSBox's modem cannot dial ssh"), std::string::npos) << r.out;
    // One report in the list's own numbering: what the record cannot hold and
    // what Telix then loses of it (the CSV's codes 0 for Xmodem and 3270),
    // told together, and one summary.
    EXPECT_NE(r.out.find("2 'Short': protocol Xmodem becomes Xmodem CRC; terminal 3270/950 becomes TTY\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("summary: 4 entries to DOS records (telix): 0 keep everything, 3 lose something, 1 left out, "
                         "0 not written"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("secret"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(PathOf("x.fon")));

    // A DOS-to-DOS conversion has no list to take addresses from.
    std::string fon = TelixOf({Record("A", "1")});
    r = Dialmorph("convert --to procomm --phonebook '" + PathOf("pb.txt") + "' '" + fon + "' '" + dir + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--phonebook is for a conversion between a DOS directory and a list"), std::string::npos);
    r = Dialmorph("convert --to json --phonebook '" + PathOf("pb.txt") + "' '" + csv + "' -");
    EXPECT_EQ(r.status, 2);
    // Reading a DOS directory with a phone book that is not there.
    r = Dialmorph("convert --to json --phonebook '" + PathOf("pb.txt") + "' '" + fon + "' -");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the phone book does not exist"), std::string::npos);
}

// A list, a phone book or an OUTPUT that cannot be read or written fails with
// the system's reason and the file's name; a folder is no file of any size.
TEST_F(CliTest, ListFilesThatCannotBeUsedSayWhy) {
    std::string folder = PathOf("folder");
    std::filesystem::create_directory(folder);
    std::string lst = PathOf("one.lst");
    std::string text = "[One]\n\tAddress        =one.example.org\n";
    WriteBytes(lst, Bytes(text.begin(), text.end()));
    struct Case {
        std::string args;
        std::string err;
    } cases[] = {
        {"list --from syncterm '" + folder + "'", folder + ": Is a directory"},
        {"list --from syncterm '" + PathOf("none.lst") + "'", PathOf("none.lst") + ": No such file or directory"},
        {"convert --to telix --phonebook '" + folder + "' '" + lst + "' '" + PathOf("x.fon") + "'",
         folder + ": Is a directory"},
        // A missing folder on the way is named, not the file.
        {"convert --to json '" + lst + "' '" + PathOf("nodir/out.json") + "'",
         PathOf("nodir") + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        CliRun r = Dialmorph(c.args);
        EXPECT_EQ(r.status, 1) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find("dialmorph: " + c.err + "\n"), std::string::npos) << c.args << "\n" << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(PathOf("x.fon")));
}

TEST_F(CliTest, MergeDedupeDropsLaterCopies) {
    std::string csv = PathOf("a.csv");
    std::string text = CsvHeader() +
                       "One,,,,4,4,0,0,,0,0,0,0,0,telnet,BBS.Example.org,23,,\r\n"
                       "Two,,,,4,4,0,0,,0,0,0,0,0,telnet,bbs.example.org,0,,\r\n"  // the usual port is 23
                       "Three,,,,4,4,0,0,,0,0,0,0,0,ssh,bbs.example.org,0,,\r\n"
                       "Four,555-1234,,,4,4,0,0,,0,0,0,0,0,modem,,0,,\r\n";
    WriteBytes(csv, Bytes(text.begin(), text.end()));
    std::string fon = TelixOf({Record("Five", "555-1234"), Record("Six", "bbs.example.org")});
    std::string out = PathOf("out.json");
    CliRun r = Dialmorph("merge --dedupe --to json '" + out + "' '" + csv + "' '" + fon + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "dialmorph: merge: 3 duplicate entries dropped (same connection, address and port as an earlier one)\n");
    ListReadResult back = ParseJson(Text(ReadBytes(out)));
    std::vector<std::string> names;
    for (const WideEntry& w : back.entries) names.push_back(w.name);
    EXPECT_EQ(names, (std::vector<std::string>{"One", "Three", "Four"}));

    // The record path too.
    std::string fon2 = TelixOf({Record("Seven", "555-1234"), Record("Eight", "555-9999")}, "b.fon");
    r = Dialmorph("merge --dedupe --to telix '" + PathOf("all.fon") + "' '" + fon + "' '" + fon2 + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("1 duplicate entry dropped"), std::string::npos);
    EXPECT_EQ(RecordsOf(ReadTelixFile, PathOf("all.fon")).size(), 3u);
}

}  // namespace

namespace {

TEST_F(CliTest, ReportsForListTargetsAndRoomOfTheDosTarget) {
    DirEntry e = Record("Secret Board", "555-1234", "LOGIN.SLC", "hunter2");
    e.protocolCode = 8;
    std::string fon = TelixOf({e});
    CliRun r = Dialmorph("convert --to syncterm --report --dry-run '" + fon + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("1 'Secret Board': "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("summary: 1 entry to syncterm: 0 keep everything, 1 lose something, 0 left out"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("hunter2"), std::string::npos);
    EXPECT_EQ(r.err, "");
    r = Dialmorph("convert --to syncterm '" + fon + "' '" + PathOf("s.lst") + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "dialmorph: syncterm: 1 entry is changed or loses something (--report tells what)\n");

    // Addresses no phone book line can hold, and no modem can dial.
    std::vector<DirEntry> records;
    std::string odd = PathOf("odd.csv");
    std::string oddText = CsvHeader() +
                          "Empty,,,,4,4,0,0,,0,0,0,0,0,telnet,,23,,\r\n"
                          "Blank,,,,4,4,0,0,,0,0,0,0,0,telnet,a b,0,,\r\n";
    WriteBytes(odd, Bytes(oddText.begin(), oddText.end()));
    r = Dialmorph("convert --to telix --report --phonebook '" + PathOf("odd.txt") + "' '" + odd + "' '" +
                  PathOf("odd.fon") + "'");
    // Nothing DOSBox cannot dial goes into the directory or the book; with
    // nothing left, nothing is written at all.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("nothing written: none of the entries can go into a telix directory"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(PathOf("odd.fon")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("odd.txt")));
    EXPECT_NE(r.out.find("1 'Empty': left out: DOSBox's modem cannot dial it: it has no address"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("2 'Blank': left out: DOSBox's modem cannot dial it: its address 'a b' holds a blank"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.err.find("telix: 2 entries are left out: DOSBox's modem cannot dial their addresses (--report names "
                         "each)"),
              std::string::npos)
        << r.err;

    // 150 boards into a Procomm directory of 100 slots: only the entries it
    // holds get numbers, sorted first.
    std::string lst = PathOf("boards.lst"), book = PathOf("pb.txt"), dir = PathOf("out.dir");
    std::string text = Boards(150);
    WriteBytes(lst, Bytes(text.begin(), text.end()));
    r = Dialmorph("convert --to procomm --sort name --phonebook '" + book + "' '" + lst + "' '" + dir + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("The maximum number of entries for the chosen file format has been exceeded"),
              std::string::npos);
    PhoneBookReadResult lines = ParsePhoneBook(Text(ReadBytes(book)));
    ASSERT_EQ(lines.lines.size(), 100u);
    EXPECT_EQ(lines.lines[0].address, "board0.long-host-name.example.org");
    EXPECT_EQ(lines.lines[1].address, "board1.long-host-name.example.org:2001");
    EXPECT_EQ(lines.lines[2].address, "board10.long-host-name.example.org:2010");  // "Board 10" sorts before "Board 2"
    records = RecordsOf(ReadProcommFile, dir);
    ASSERT_EQ(records.size(), 100u);
    EXPECT_STREQ(records[2].name, "Board 10");
    EXPECT_STREQ(records[2].phone, lines.lines[2].number.c_str());
}

}  // namespace
