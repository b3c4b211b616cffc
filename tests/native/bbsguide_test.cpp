// The Telnet BBS Guide's bbslist.csv: columns found by their header names,
// RFC 4180 quoting, and a clear refusal of a file that is not such a list.
#include "tests/native/list_support.h"

namespace {

ListReadResult Read(const std::string& text) {
    ListReadResult r = ParseBbsGuide(text);
    EXPECT_TRUE(r.ok) << r.error;
    return r;
}

TEST(BbsGuideRead, EveryColumnGoesToAFieldTheCommentOrTheExtras) {
    ListReadResult r = Read(ListFixture("bbslist.csv"));
    ASSERT_EQ(r.entries.size(), 5u) << AllNotes(r.notes);
    const WideEntry& cave = r.entries[0];
    EXPECT_EQ(cave.name, "Cave BBS");
    EXPECT_EQ(cave.address, "cave.example.org");
    EXPECT_EQ(cave.port, 2323u);
    EXPECT_EQ(cave.connection, "telnet");
    EXPECT_EQ(cave.comment, "Sysop: Bob; Location: Portland, OR, USA; Software: Mystic; Web: https://cave.example.org");
    EXPECT_EQ(Extra(cave, "bbsguide.newLogin"), "NEW");
    EXPECT_EQ(Extra(cave, "bbsguide.sshPort"), "2222");
    EXPECT_EQ(Extra(cave, "bbsguide.Modem"), "+1-555-0100");
    EXPECT_EQ(cave.extras.size(), 3u);

    const WideEntry& plain = r.entries[1];  // empty columns: the defaults
    EXPECT_EQ(plain.port, 0u);
    EXPECT_EQ(plain.comment, "");
    EXPECT_TRUE(plain.extras.empty());
    EXPECT_EQ(plain.user, "");
    EXPECT_EQ(plain.lastCall, "");

    EXPECT_EQ(r.entries[2].name, "Say \"Hi\" BBS");
    EXPECT_EQ(r.entries[2].address, "hi.example.org");
    EXPECT_EQ(r.entries[2].port, 6400u) << "host:port in the address column";
    EXPECT_EQ(r.entries[3].name, "Caf\xC3\xA9 [x] = ;");
    EXPECT_EQ(r.entries[3].comment, "Location: Lyon,\r\nFrance") << "a quoted line break";
    EXPECT_EQ(r.entries[4].name, "Bad Port");
    EXPECT_EQ(r.entries[4].port, 0u);
    EXPECT_EQ(Extra(r.entries[4], "bbsguide.port"), "twenty");
    EXPECT_TRUE(HasNoteContaining(r.notes, "line 7: \"No Address\" has no telnet address"));
    EXPECT_TRUE(HasNoteContaining(r.notes, "line 8: port \"twenty\"", 4));
}

TEST(BbsGuideRead, ColumnsAreFoundByNameInAnyOrderAndCase) {
    ListReadResult r = Read("Software,TELNETPORT,telnetaddress,BBSNAME\nSynchronet,23,a.example,A\n");
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].name, "A");
    EXPECT_EQ(r.entries[0].address, "a.example");
    EXPECT_EQ(r.entries[0].port, 23u);
    EXPECT_EQ(r.entries[0].comment, "Software: Synchronet");
}

TEST(BbsGuideRead, FileWithoutNameOrAddressColumnIsRefused) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"name,address\nA,a.example\n", "no bbsName and no TelnetAddress column"},
        {"bbsName,host\nA,a.example\n", "no TelnetAddress column"},
        {"\n\nTelnetAddress,port\n", "line 3: the header has no bbsName column"},
        {"", "empty file"},
        {"[A]\nAddress=x\n", "not a Telnet BBS Guide list"},
    };
    for (const Case& c : cases) {
        ListReadResult r = ParseBbsGuide(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        EXPECT_FALSE(LooksLikeBbsGuide(c.text)) << c.text;
    }
}

TEST(BbsGuideRead, DamagedRowsAreReadAndNoted) {
    ListReadResult r = Read(
        "bbsName,TelnetAddress\n"
        "A,a.example,extra\n"
        "B\"x,b.example\n"
        "\"C\"tail,c.example\n"
        "\n"
        "\"D,d.example\n");
    ASSERT_EQ(r.entries.size(), 3u) << AllNotes(r.notes);
    EXPECT_EQ(r.entries[1].name, "B\"x");
    EXPECT_EQ(r.entries[2].name, "Ctail");
    for (const char* note : {"line 2: 3 fields", "line 3: a quote inside", "line 4: text after a closing quote",
                             "line 6: a quoted field is not closed"})
        EXPECT_TRUE(HasNoteContaining(r.notes, note)) << note << "\n" << AllNotes(r.notes);
}

TEST(BbsGuideRead, HeaderOnlyAndHugeLists) {
    EXPECT_TRUE(Read("bbsName,TelnetAddress\r\n").entries.empty());
    std::string text =
        "\xEF\xBB\xBF"
        "bbsName,TelnetAddress,bbsPort\r\n";
    for (int i = 0; i < 100000; ++i)
        text += "Board " + std::to_string(i) + ",bbs" + std::to_string(i) + ".example.org," +
                std::to_string(i % 65536) + "\r\n";
    ListReadResult r = Read(text);
    ASSERT_EQ(r.entries.size(), 100000u);
    EXPECT_EQ(r.entries[99999].name, "Board 99999");
    EXPECT_EQ(r.entries[99999].port, 99999u % 65536);
    EXPECT_TRUE(r.notes.empty());
}

TEST(BbsGuideDetect, ToldByItsHeader) {
    EXPECT_TRUE(LooksLikeBbsGuide(ListFixture("bbslist.csv")));
    EXPECT_TRUE(LooksLikeBbsGuide("\xEF\xBB\xBF\"bbsName\",\"TelnetAddress\"\n"));
    EXPECT_FALSE(LooksLikeBbsGuide("name,phone,baud\n"));
}

}  // namespace
