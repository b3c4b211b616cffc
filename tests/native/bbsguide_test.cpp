// The Telnet BBS Guide's bbslist.csv: columns found by their header names,
// RFC 4180 quoting, and a clear refusal of a file that is not such a list.
#include "tests/native/list_support.h"

namespace {

// Read parses with ParseBbsGuide and records a non-fatal failure carrying the parser's error when
// ok is false, but still returns the result so each test can go on to check entries and notes.
ListReadResult Read(const std::string& text) {
    ListReadResult r = ParseBbsGuide(text);
    EXPECT_TRUE(r.ok) << r.error;
    return r;
}

// The fixture's seven entries cover the usual shapes: a board with both telnet and SSH ports, a
// row of empty columns, host:port in the address column, quoted names and a quoted line break, a
// dial-up-only board and a port that is not a number.
TEST(BbsGuideRead, EveryColumnGoesToAFieldTheCommentOrTheExtras) {
    ListReadResult r = Read(ListFixture("bbslist.csv"));
    // ASSERT rather than EXPECT, because the checks below index entries up to 6; on failure the
    // notes are printed to show which rows were dropped or split.
    ASSERT_EQ(r.entries.size(), 7u) << AllNotes(r.notes);
    const WideEntry& cave = r.entries[0];
    EXPECT_EQ(cave.name, "Cave BBS");
    EXPECT_EQ(cave.address, "cave.example.org");
    EXPECT_EQ(cave.port, 2323u);
    EXPECT_EQ(cave.connection, "telnet");
    // Columns without a field of their own are joined into the comment as "Header: value" pairs
    // separated by "; ". The extras stay empty because every column found a home.
    EXPECT_EQ(cave.comment,
              "Sysop: Bob; Location: Portland, OR, USA; Software: Mystic; Web: https://cave.example.org; New login: "
              "NEW; Modem: +1-555-0100");
    EXPECT_TRUE(cave.extras.empty()) << cave;
    // The SSH port: a second entry, as the Guide's own syncterm.lst has it.
    const WideEntry& caveSsh = r.entries[1];
    EXPECT_EQ(caveSsh.name, "Cave BBS (SSH)");
    EXPECT_EQ(caveSsh.connection, "ssh");
    EXPECT_EQ(caveSsh.address, "cave.example.org");
    EXPECT_EQ(caveSsh.port, 2222u);
    // The SSH entry carries the same comment as its telnet twin, so the two differ only in name,
    // connection and port.
    EXPECT_EQ(caveSsh.comment, cave.comment);

    const WideEntry& plain = r.entries[2];  // empty columns: the defaults
    // Each unset value reads as zero or an empty string rather than being absent or noted.
    EXPECT_EQ(plain.port, 0u);
    EXPECT_EQ(plain.comment, "");
    EXPECT_TRUE(plain.extras.empty());
    EXPECT_EQ(plain.user, "");
    EXPECT_EQ(plain.lastCall, "");

    EXPECT_EQ(r.entries[3].name, "Say \"Hi\" BBS");
    EXPECT_EQ(r.entries[3].address, "hi.example.org");
    // When the address column holds host:port, the port is split off it and the address keeps only
    // the host.
    EXPECT_EQ(r.entries[3].port, 6400u) << "host:port in the address column";
    EXPECT_EQ(r.entries[4].name, "Caf\xC3\xA9 [x] = ;");
    // A quoted field may span lines; the CRLF inside it is kept in the comment instead of ending
    // the row.
    EXPECT_EQ(r.entries[4].comment, "Location: Lyon,\r\nFrance") << "a quoted line break";
    // Only a dial-up number: a modem entry.
    EXPECT_EQ(r.entries[5].name, "No Address");
    EXPECT_EQ(r.entries[5].connection, "modem");
    EXPECT_EQ(r.entries[5].address, "555-0199");
    EXPECT_EQ(r.entries[5].comment, "Sysop: Zed");
    EXPECT_EQ(r.entries[6].name, "Bad Port");
    EXPECT_EQ(r.entries[6].port, 0u);
    // The unreadable port text is not lost: it is kept under the extras key "bbsguide.port" while
    // port falls back to 0.
    EXPECT_EQ(Extra(r.entries[6], "bbsguide.port"), "twenty");
    // The note names the physical line of the row in the file, and is looked up together with the
    // entry index 6.
    EXPECT_TRUE(HasNoteContaining(r.notes, "line 8: port \"twenty\"", 6)) << AllNotes(r.notes);
    // Exactly one note: the quoted name, the quoted line break, the SSH split and the empty row
    // produce none.
    EXPECT_EQ(r.notes.size(), 1u) << AllNotes(r.notes);
}

// Each case is one data row under a fixed five-column header, so the connection chosen depends
// only on which of the address, telnet port, SSH port and modem columns are filled.
TEST(BbsGuideRead, SshPortsAndModemNumbersInEveryCombination) {
    struct Case {
        const char* row;  // TelnetAddress,bbsPort,sshPort,Modem
        // How many entries the row must yield: 2 when a usable SSH port adds a second entry, 0
        // when there is nothing to dial.
        size_t entries;
        const char* connection;  // of the first entry
        const char* address;
        const char* note;  // "" for none
    } cases[] = {
        {"t.example,,22,", 2, "telnet", "t.example", ""},
        {"t.example,,,", 1, "telnet", "t.example", ""},
        {"t.example,,ssh,", 1, "telnet", "t.example", "SSH port \"ssh\" is no port number"},
        {"t.example,,0,", 1, "telnet", "t.example", "SSH port \"0\""},
        {",,,555-0100", 1, "modem", "555-0100", ""},
        {",2323,,555-0100", 1, "modem", "555-0100", ""},
        {",,,", 0, "", "", "has no telnet address or modem number"},
    };
    // Traced: "t.example,,22," gives a telnet entry plus "B (SSH)"; an SSH port of "ssh" or "0"
    // gives no second entry but a note; a modem number gives a modem entry even when bbsPort is
    // 2323; an all-empty row gives no entry and a note.
    for (const Case& c : cases) {
        ListReadResult r = Read(std::string("bbsName,TelnetAddress,bbsPort,sshPort,Modem\nB,") + c.row + "\n");
        ASSERT_EQ(r.entries.size(), c.entries) << c.row << "\n" << AllNotes(r.notes);
        if (c.entries) {
            EXPECT_EQ(r.entries[0].connection, c.connection) << c.row;
            EXPECT_EQ(r.entries[0].address, c.address) << c.row;
            // Port stays 0 in every case: bbsPort is empty in the telnet rows, and in the modem
            // row its 2323 is not applied to the modem entry.
            EXPECT_EQ(r.entries[0].port, 0u) << c.row;
        }
        if (c.entries == 2) {
            EXPECT_EQ(r.entries[1].name, "B (SSH)");
        }
        // An empty expected note means the row must read without any note at all, so an unexpected
        // note also fails the case.
        if (*c.note) {
            EXPECT_TRUE(HasNoteContaining(r.notes, c.note)) << c.row << "\n" << AllNotes(r.notes);
        } else {
            EXPECT_TRUE(r.notes.empty()) << c.row << "\n" << AllNotes(r.notes);
        }
    }
}

// Written as a list that has SSH and modem entries and a comment, the Guide's
// boards lose nothing, and no note says the list has no place for them.
TEST(BbsGuideRead, ListsWithSshAndCommentsHaveAPlaceForEverything) {
    ListReadResult r = Read(ListFixture("bbslist.csv"));
    // Both writers take the same entries and are checked the same way, so the braced list holds
    // two functions of one type.
    for (auto write : {WriteSyncTerm, WriteQodem}) {
        ListWriteResult w = write(r.entries);
        for (const ListNote& n : w.notes) {
            // Entry 6 is the "Bad Port" row, whose note about its unreadable port is allowed in
            // either format.
            if (n.entry == 6) continue;  // "Bad Port": its port text is no port anywhere
            // A note saying "no place", or naming the sshPort or newLogin column, would mean a
            // Guide column had nowhere to go in that format.
            EXPECT_EQ(n.text.find("no place"), std::string::npos) << n.text;
            EXPECT_EQ(n.text.find("sshPort"), std::string::npos) << n.text;
            EXPECT_EQ(n.text.find("newLogin"), std::string::npos) << n.text;
        }
    }
}

TEST(BbsGuideRead, ColumnsAreFoundByNameInAnyOrderAndCase) {
    // Header names match regardless of case and order; the unknown "Software" column becomes a
    // comment pair, as in the fixture.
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

// Malformed rows are read as far as possible, each with a note naming its line, rather than
// refusing the whole file.
TEST(BbsGuideRead, DamagedRowsAreReadAndNoted) {
    ListReadResult r = Read(
        "bbsName,TelnetAddress\n"
        "A,a.example,extra\n"
        "B\"x,b.example\n"
        "\"C\"tail,c.example\n"
        "\n"
        "\"D,d.example\n");
    ASSERT_EQ(r.entries.size(), 3u) << AllNotes(r.notes);
    // A quote in the middle of an unquoted field is kept as an ordinary character.
    EXPECT_EQ(r.entries[1].name, "B\"x");
    // Text after the closing quote is appended to the quoted content.
    EXPECT_EQ(r.entries[2].name, "Ctail");
    for (const char* note : {"line 2: 3 fields", "line 3: a quote inside", "line 4: text after a closing quote",
                             "line 6: a quoted field is not closed"})
        EXPECT_TRUE(HasNoteContaining(r.notes, note)) << note << "\n" << AllNotes(r.notes);
}

TEST(BbsGuideRead, HeaderOnlyAndHugeLists) {
    // A header alone yields no entries and no failure.
    EXPECT_TRUE(Read("bbsName,TelnetAddress\r\n").entries.empty());
    // The header is preceded by a three-byte prefix, which must not keep the first column from
    // matching bbsName.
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
    // Detection works from the header alone: the fixture and a header with the byte prefix and
    // quoted names are accepted, while a CSV without the Guide's column names is not.
    EXPECT_TRUE(LooksLikeBbsGuide(ListFixture("bbslist.csv")));
    EXPECT_TRUE(LooksLikeBbsGuide("\xEF\xBB\xBF\"bbsName\",\"TelnetAddress\"\n"));
    EXPECT_FALSE(LooksLikeBbsGuide("name,phone,baud\n"));
}

}  // namespace
