// The bridge between today's lists and the DOS directories at its edges: a
// user's usual mistakes never replace a file with less than it had, nothing
// DOSBox cannot dial reaches the directory or the phone book, and every loss
// is said.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "formats/lists/listexport.h"
#include "formats/lists/phonebook.h"
#include "model/wideconvert.h"
#include "pipeline/pipeline.h"
#include "tests/native/cli_support.h"

namespace {

// Turns raw bytes back into a string so that file contents can be compared with expected text.
std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Adds helpers over CliTest for writing input files into the test's own directory.
class BridgeEdges : public CliTest {
protected:
    // Stores text byte for byte at PathOf(name), replacing any file there, and returns the path
    // for use in a command line.
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = PathOf(name);
        WriteBytes(path, Bytes(text.begin(), text.end()));
        return path;
    }
    std::string SyncTerm(const std::string& entries) { return Write("syncterm.lst", entries); }
    // Builds one SyncTerm section: a bracketed name, then tab-indented Address and ConnectionType
    // lines, and a Port line only when a port is given. An empty port therefore leaves the board's
    // port unset.
    static std::string Board(const std::string& name, const std::string& address, const std::string& port = "",
                             const std::string& type = "Telnet") {
        return "[" + name + "]\n\tAddress=" + address + "\n\tConnectionType=" + type + "\n" +
               (port.empty() ? "" : "\tPort=" + port + "\n");
    }
};

// ---- Files replaced by nothing, or by the wrong thing

TEST_F(BridgeEdges, AnInputWithoutEntriesWritesNothingAndSaysWhatItLooksLike) {
    // The input is a SyncTerm list, but --from forces qodem, which finds no entries in it.
    std::string lst = SyncTerm(Board("Cave", "cave.example.org", "2323"));
    std::string fon = TelixOf({Record("Kept", "555-0100")}, "TELIX.FON");
    const Bytes before = ReadBytes(fon);
    // Expected: exit status 1, a warning that the contents look like syncterm, and then an error
    // that reading as qodem found no entries.
    CliRun r = Dialmorph("convert --from qodem --to telix '" + lst + "' '" + fon + "'");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("warning: " + lst + ": read as qodem (--from), but its contents look like syncterm"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(lst + ": no entries found reading it as qodem; its contents look like syncterm"),
              std::string::npos)
        << r.err;
    // The existing directory must keep every byte, since writing zero entries would replace it
    // with less than it had.
    EXPECT_EQ(ReadBytes(fon), before) << "the directory was replaced";
}

TEST_F(BridgeEdges, Utf16AndCodePageListsAreReadNotTurnedIntoQuestionMarks) {
    // "Café" as UTF-16 with a byte-order mark, as a Windows editor saves it.
    std::string utf8 = Board("Caf\xC3\xA9", "cafe.example.org");
    // The two leading bytes are the byte-order mark the tool reports. After them, each byte of the
    // ASCII board text is followed by a zero byte, which is why this board is named "Cafe".
    std::string utf16 = "\xFF\xFE";
    for (unsigned char c : std::string(Board("Cafe", "cafe.example.org"))) utf16 += {static_cast<char>(c), '\0'};
    std::string wide = Write("wide.lst", utf16);
    CliRun r = Dialmorph("list --csv '" + wide + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // The CSV listing puts each entry on a CRLF-ended line with address:port; with no Port line,
    // telnet's 23 is filled in.
    EXPECT_NE(r.out.find("\r\nCafe,cafe.example.org:23,"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("read as UTF-16 (little-endian, with a byte-order mark)"), std::string::npos) << r.err;

    // A Guide CSV saved in code page 1252: "Café" is 43 61 66 E9.
    std::string guide = Write("bbslist.csv", "bbsName,TelnetAddress,bbsPort\r\nCaf\xE9,cafe.example.org,2323\r\n");
    r = Dialmorph("list --csv '" + guide + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\r\nCaf\xC3\xA9,cafe.example.org:2323,"), std::string::npos) << r.out;
    // The line that is not valid UTF-8 is named in the notes and read as code page 1252, so the
    // name reaches the listing as UTF-8.
    EXPECT_NE(r.err.find("line 2 is not UTF-8: read as code page 1252"), std::string::npos) << r.err;
    r = Dialmorph("convert --to telix '" + guide + "' '" + PathOf("cafe.fon") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // Converting to Telix encodes the name into the DOS code page, so the one character becomes a
    // single byte.
    EXPECT_STREQ(RecordsOf(ReadTelixFile, PathOf("cafe.fon"))[0].name, "Caf\x82");  // é in code page 437
}

TEST_F(BridgeEdges, ThePhoneBookIsNeverOutputOrInput) {
    std::string lst = SyncTerm(Board("Cave", "cave.example.org", "2323"));
    std::string fon = PathOf("TELIX.FON");
    // The sub directory exists so that "sub/../TELIX.FON" resolves to the same file as OUTPUT.
    std::filesystem::create_directory(PathOf("sub"));
    // The same files under other spellings, and through a link.
    std::filesystem::create_symlink(lst, PathOf("link.lst"));
    struct Case {
        std::string args;
        std::string err;
    } cases[] = {
        {"--phonebook '" + fon + "' '" + lst + "' '" + fon + "'", "--phonebook names the same file as OUTPUT"},
        {"--phonebook '" + PathOf("sub/../TELIX.FON") + "' '" + lst + "' '" + fon + "'",
         "--phonebook names the same file as OUTPUT"},
        {"--phonebook '" + PathOf("link.lst") + "' '" + lst + "' '" + fon + "'",
         "--phonebook names the same file as INPUT"},
        {"--phonebook - '" + lst + "' -", "--phonebook - and OUTPUT - cannot both be standard output"},
    };
    // Every case must fail with status 2 before anything is written: OUTPUT never appears and
    // INPUT keeps its bytes.
    const Bytes before = ReadBytes(lst);
    for (const Case& c : cases) {
        CliRun r = Dialmorph("convert --to telix " + c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_FALSE(std::filesystem::exists(fon)) << c.args;
        EXPECT_EQ(ReadBytes(lst), before) << c.args;
    }
    // A missing INPUT is told as missing, before anything about the book.
    CliRun r = Dialmorph("convert --to telix --phonebook '" + PathOf("pb.txt") + "' '" + PathOf("none.lst") + "' '" +
                         fon + "'");
    EXPECT_EQ(r.status, 1);
    // Status 1 and only the system's error text for the missing INPUT; the phone book, which does
    // not exist either, is not mentioned.
    EXPECT_EQ(r.err, "dialmorph: " + PathOf("none.lst") + ": No such file or directory\n");
}

TEST_F(BridgeEdges, BothFilesAreNewOrNeitherChanged) {
    std::string lst = SyncTerm(Board("Cave", "cave.example.org", "2323"));
    std::string book = Write("phonebook.txt", "5550100 old.example.org:23\n");
    const Bytes bookBefore = ReadBytes(book);
    // OUTPUT's folder is missing: it is named, and the book stays as it was.
    CliRun r =
        Dialmorph("convert --to telix --phonebook '" + book + "' '" + lst + "' '" + PathOf("no/dir/X.FON") + "'");
    EXPECT_EQ(r.status, 1);
    // The message names PathOf("no"), the first missing folder, rather than the full OUTPUT path.
    EXPECT_EQ(r.err, "dialmorph: " + PathOf("no") + ": No such file or directory\n");
    EXPECT_EQ(ReadBytes(book), bookBefore);
    // Standard output that fails after the book is in place puts the book back.
    std::string cmd = std::string("'") + DM_CLI_PATH + "' convert --to telix --phonebook '" + book + "' '" + lst +
                      "' - >/dev/full 2>/dev/null";
    // /dev/full makes every write to standard output fail, so the command must exit non-zero after
    // the book has already been written.
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_EQ(ReadBytes(book), bookBefore);
    // A new book that cannot be completed is not left half there.
    r = Dialmorph("convert --to telix --phonebook '" + PathOf("new.txt") + "' '" + lst + "' '" + PathOf("no/X.FON") +
                  "'");
    EXPECT_EQ(r.status, 1);
    // new.txt did not exist before, so putting things back means it must not exist afterwards.
    EXPECT_FALSE(std::filesystem::exists(PathOf("new.txt")));
}

TEST_F(BridgeEdges, AFileTheUserMayNotWriteIsRefused) {
    std::string lst = SyncTerm(Board("Cave", "a.example", "2323"));
    std::string fon = TelixOf({Record("Kept", "555-0100")}, "TELIX.FON");
    const Bytes before = ReadBytes(fon);
    // The folder is writable by everyone, so only the file's own mode forbids the write; the tool
    // must still report Permission denied and leave the file untouched.
    ASSERT_EQ(chmod(fon.c_str(), 0444), 0);
    ASSERT_EQ(chmod(PathOf("").c_str(), 0777), 0);
    // INPUT stays readable by the unprivileged user the command may run as.
    ASSERT_EQ(chmod(lst.c_str(), 0644), 0);
    // As an ordinary user: root may write anything, so the test drops to nobody.
    std::string prefix = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    std::string cmd =
        prefix + "'" + DM_CLI_PATH + "' convert --to telix '" + lst + "' '" + fon + "' 2>'" + PathOf("err.txt") + "'";
    int raw = std::system(cmd.c_str());
    // std::system returns a wait status; WIFEXITED and WEXITSTATUS extract the exit code, and a
    // signal death fails here instead.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    // Standard error was redirected to err.txt and must hold exactly this one line.
    EXPECT_EQ(Text(ReadBytes(PathOf("err.txt"))), "dialmorph: " + fon + ": Permission denied\n");
    EXPECT_EQ(ReadBytes(fon), before);
}

// ---- The phone book and the DOS phone field

TEST_F(BridgeEdges, WhatDosBoxCannotDialIsReadOneWayOrLeftOut) {
    // Each case sets only address, port and connection on a WideEntry. An entry counts as dialable
    // only when DialForDos says so and ModemCanDial accepts the connection it returns.
    struct Case {
        const char* address;
        uint32_t port;
        const char* connection;
        bool dialable;
        const char* phone;  // the phone field, when dialable
    } cases[] = {
        {"host.example.org", 23, "telnet", true, "host.example.org"},
        {"host.example.org:", 2300, "telnet", true, "host.example.org:2300"},
        {"host.example.org:9640", 23, "telnet", true, "host.example.org:9640"},
        {"host.example.org:9640", 0, "telnet", true, "host.example.org:9640"},
        {"host.example.org:9640", 2323, "telnet", false, ""},
        {"telnet://host.example.org:2323/", 0, "telnet", true, "host.example.org:2323"},
        {"ssh://host.example.org", 0, "telnet", false, ""},
        {"2001:db8::1", 23, "telnet", false, ""},
        {"[2001:db8::1]:23", 0, "telnet", false, ""},
        {"", 23, "telnet", false, ""},
        {"a b", 23, "telnet", false, ""},
    };
    // Traced: port 23 gives the bare host; a trailing colon takes the port field, giving :2300; a
    // port in the address wins over 23 or 0, but conflicts with 2323. A telnet URL reduces to
    // host:port, while an ssh URL, IPv6 addresses, an empty address and one with a blank are
    // refused.
    for (const Case& c : cases) {
        WideEntry w;
        w.address = c.address;
        w.port = c.port;
        w.connection = c.connection;
        dialmorph::DosDial d = dialmorph::DialForDos(w);
        const bool dialable = d.dialable && ModemCanDial(d.connection);
        EXPECT_EQ(dialable, c.dialable) << c.address << " " << c.port << ": " << d.why;
        // The phone text is only checked for dialable cases, where d.text is what goes into the
        // DOS phone field.
        if (c.dialable) EXPECT_EQ(d.text, c.phone) << c.address;
    }

    // Through the command line: the undialable ones are counted and named,
    // and none of them reaches the directory or the book.
    std::string lst = SyncTerm(Board("Colon", "colon.example.org:", "2300") + Board("Six", "2001:db8::1") +
                               Board("Empty", "") + Board("Url", "telnet://url.example.org:2323"));
    std::string book = PathOf("pb.txt"), fon = PathOf("T.FON");
    CliRun r = Dialmorph("convert --to telix --report --phonebook '" + book + "' '" + lst + "' '" + fon + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("telix: 2 entries are left out: DOSBox's modem cannot dial their addresses (--report names "
                         "each)"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("'Six': left out: DOSBox's modem cannot dial it: '2001:db8::1' is an IPv6 address"),
              std::string::npos)
        << r.out;
    // Numbers are handed out from 5550100 upward in input order, each book line being "number
    // host:port" with the port made explicit.
    EXPECT_EQ(Text(ReadBytes(book)), "5550100 colon.example.org:2300\n5550101 url.example.org:2323\n");
    std::vector<DirEntry> records = RecordsOf(ReadTelixFile, fon);
    ASSERT_EQ(records.size(), 2u);
    // The directory's phone field holds the book number, not the address it stands for.
    EXPECT_STREQ(records[0].phone, "5550100");
    EXPECT_STREQ(records[1].phone, "5550101");
}

TEST_F(BridgeEdges, NumbersNearTheLimitNeverGiveACutField) {
    // The book's highest number is one below the largest eleven-digit number.
    std::vector<PhoneBookLine> existing = {{"99999999998", "old.example.org:23"}};
    PhoneBookPlan plan(existing, 17);
    // The next number above the book's highest is taken first: 99999999998 + 1 gives 99999999999.
    EXPECT_EQ(plan.NumberFor("a.example.org", 23), "99999999999");
    // Above the book's highest number nothing is left: the lowest number it
    // never held, never one cut to fit.
    EXPECT_EQ(plan.NumberFor("b.example.org", 23), "5550100");
    // After the fallback to 5550100, numbering goes on upward from it.
    EXPECT_EQ(plan.NumberFor("c.example.org", 23), "5550101");
}

// Without a phone book an address goes into the phone field only when it fits, and is otherwise
// left out rather than cut.
TEST_F(BridgeEdges, WithoutAPhoneBookNoAddressDialsSomethingElse) {
    std::string lst = SyncTerm(Board("Usual", "usual.example.org", "23") +
                               Board("Long", "much-too-long.example.org", "2323") + Board("Fits", "a.example", "2323"));
    std::string fon = PathOf("T.FON");
    CliRun r = Dialmorph("convert --to telix '" + lst + "' '" + fon + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "dialmorph: telix: 1 address does not fit the phone field (17 characters) and its entry is written "
              "without a number; --phonebook FILE keeps them\n");
    std::vector<DirEntry> records = RecordsOf(ReadTelixFile, fon);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_STREQ(records[0].phone, "usual.example.org");  // 20 characters with ":23"
    // "much-too-long.example.org:2323" is 30 characters, past the 17 of the field, so the entry is
    // kept with an empty phone.
    EXPECT_STREQ(records[1].phone, "");
    // "a.example:2323" is 14 characters and fits as it is.
    EXPECT_STREQ(records[2].phone, "a.example:2323");
    // With a phone book there is nothing to warn of.
    r = Dialmorph("convert --to telix --phonebook '" + PathOf("pb.txt") + "' '" + lst + "' '" + fon + "'");
    EXPECT_EQ(r.status, 0);
    // With a book every address gets a number, so there is no warning at all.
    EXPECT_EQ(r.err, "");
}

TEST_F(BridgeEdges, ALineBreakInANameNeverReachesADosField) {
    // The quoted name holds a CR and an LF between its two words.
    std::string csv = Write("guide.csv", "bbsName,TelnetAddress,bbsPort\r\n\"Two\r\nLines\",a.example,2323\r\n");
    CliRun r = Dialmorph("convert --from bbsguide --to telix --report '" + csv + "' '" + PathOf("T.FON") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // Each of the two characters becomes a blank, hence two spaces in the DOS name.
    EXPECT_STREQ(RecordsOf(ReadTelixFile, PathOf("T.FON"))[0].name, "Two  Lines");
    EXPECT_NE(r.out.find("name: 2 line breaks or control characters become blanks"), std::string::npos) << r.out;
}

// ---- What the user is told

TEST_F(BridgeEdges, ListWithAPhoneBookShowsNumbersAsAddresses) {
    // Cave's phone matches a line in the book and Voice's does not.
    std::string fon = TelixOf({Record("Cave", "5550100"), Record("Voice", "555-1234")}, "T.FON");
    std::string book = Write("pb.txt", "5550100 cave.example.org:2323\n");
    CliRun r = Dialmorph("list --phonebook '" + book + "' '" + fon + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("cave.example.org:2323"), std::string::npos) << r.out;
    // The listing shows a known number as its address, and an unknown one as it stands.
    EXPECT_NE(r.out.find("555-1234"), std::string::npos) << r.out;
}

TEST_F(BridgeEdges, HelpSaysWhatTheCodePageDoes) {
    CliRun r = Dialmorph("--help");
    EXPECT_NE(r.out.find("decodes a DOS INPUT, encodes a DOS OUTPUT"), std::string::npos) << r.out;
}

TEST_F(BridgeEdges, ManyNotesSayHowToSeeThemAll) {
    std::string guide = "bbsName,TelnetAddress,bbsPort\r\n";
    // Each of the twelve rows has a port that is not a number, so each gives a note.
    for (int i = 0; i < 12; ++i) guide += "B" + std::to_string(i) + ",b.example,port" + std::to_string(i) + "\r\n";
    std::string csv = Write("bbslist.csv", guide);
    CliRun r = Dialmorph("list '" + csv + "'");
    // With twelve notes, "2 more notes" means ten are shown by default, followed by how to see the
    // rest.
    EXPECT_NE(r.err.find("2 more notes (--notes shows every one)"), std::string::npos) << r.err;
    r = Dialmorph("list --notes '" + csv + "'");
    EXPECT_EQ(r.err.find("more notes"), std::string::npos) << r.err;
}

}  // namespace
