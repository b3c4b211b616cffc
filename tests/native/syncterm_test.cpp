// SyncTERM's syncterm.lst: read as SyncTERM's INI library reads it, written as
// SyncTERM writes it, and every trap of the format handled on purpose.
#include <set>

#include "model/codepage.h"
#include "pipeline/convert.h"
#include "tests/native/list_support.h"

namespace {

// A failed parse is recorded as a test failure, but the result is still returned, so callers can
// go on checking its entries and notes.
ListReadResult Read(const std::string& text) {
    ListReadResult r = ParseSyncTerm(text);
    EXPECT_TRUE(r.ok) << r.error;
    return r;
}

// When there are no entries, an empty WideEntry comes back, so later checks fail instead of
// reading past the vector.
WideEntry Only(const std::string& text) {
    ListReadResult r = Read(text);
    EXPECT_EQ(r.entries.size(), 1u) << AllNotes(r.notes);
    return r.entries.empty() ? WideEntry{} : r.entries[0];
}

// ---- Reading: every key, and the defaults

TEST(SyncTermRead, EveryKeyGoesToAFieldOrToTheExtras) {
    ListReadResult r = Read(ListFixture("every_key.lst"));
    ASSERT_EQ(r.entries.size(), 2u);
    const WideEntry& e = r.entries[0];
    EXPECT_EQ(e.name, "Every Key");
    EXPECT_EQ(e.address, "bbs.example.org");
    EXPECT_EQ(e.connection, "telnet");
    EXPECT_EQ(e.port, 2323u);
    EXPECT_EQ(e.lastCall, "2026-08-05");
    // lastCall holds only the date; the time of LastConnected goes to the extras.
    EXPECT_EQ(Extra(e, "syncterm.LastConnectedTime"), "13:01:02");
    EXPECT_EQ(e.totalCalls, 42u);
    EXPECT_EQ(e.user, "sysop");
    EXPECT_EQ(e.password, "s3cret!");
    EXPECT_EQ(e.comment, " Sysop: Bob; \"doors\"\tand more ");
    EXPECT_EQ(e.dataBitsCode, 3);
    EXPECT_EQ(e.stopBitsCode, 2);
    EXPECT_EQ(e.parityCode, 1);
    const std::pair<const char*, const char*> extras[] = {
        {"Added", "Jan  2 2020 10:11:12"},
        {"SystemPassword", "sys-s3cret"},
        {"FlowControl", "XONXOFF"},
        {"BPSRate", "2400"},
        {"ScreenMode", "80x25"},
        {"Font", "Codepage 437 English"},
        {"TerminalType", "ansi-bbs"},
        {"NoStatus", "true"},
        {"HidePopups", "false"},
        {"ForceLCF", "false"},
        {"YellowIsYellow", "true"},
        {"SFTPPublicKey", "false"},
        {"LFExpand", "false"},
        {"TelnetBrokenTextmode", "false"},
        {"TelnetDeferNegotiate", "true"},
        {"RIP", "RIPv1"},
        {"ANSIMusic", "2"},
        {"AddressFamily", "IPv4"},
        {"DownloadPath", "/home/u/dl"},
        {"UploadPath", "/home/u/ul"},
        {"LogFile", "/home/u/bbs.log"},
        {"AppendLogFile", "true"},
        {"TransferLogLevel", "Debug"},
        {"TelnetLogLevel", "Info"},
        {"SSHFingerprint", "0123456789abcdef0123456789abcdef01234567"},
        {"Palette", "0,11141120,43520"},
        {"SortOrder", "3"},
        {"WrenScripts", "login.wren"},
        {"MysteryKey", "kept as it came"}};
    // Every key without a field of its own, an unknown one included, is kept under the "syncterm."
    // prefix with its value unchanged.
    for (const auto& [key, value] : extras) EXPECT_EQ(Extra(e, std::string("syncterm.") + key), value) << key;
    EXPECT_EQ(e.extras.size(), std::size(extras) + 1);  // and the time of the last call
    EXPECT_TRUE(r.notes.empty()) << AllNotes(r.notes);
}

TEST(SyncTermRead, AbsentKeysTakeSyncTermsDefaults) {
    // at(1) makes a fixture with a single entry fail the test instead of reading past the end.
    const WideEntry e = Read(ListFixture("every_key.lst")).entries.at(1);
    EXPECT_EQ(e.name, "Bare Minimum");
    EXPECT_EQ(e.address, "10.0.0.1");
    EXPECT_EQ(e.connection, "ssh");  // SyncTERM's default, not a modem
    EXPECT_EQ(e.port, 0u);           // the connection's usual port
    EXPECT_EQ(e.lastCall, "");
    EXPECT_EQ(e.totalCalls, 0u);
    EXPECT_EQ(e.user, "");
    EXPECT_EQ(e.comment, "");
    EXPECT_EQ(e.dataBitsCode, 4);
    EXPECT_EQ(e.stopBitsCode, 0);
    EXPECT_EQ(e.parityCode, 0);
    EXPECT_TRUE(e.extras.empty());
}

// ---- Reading: the INI rules

TEST(SyncTermRead, IniLinesAsSyncTermsLibraryReadsThem) {
    // Each body is read under one header. Only comment and address are checked, since those two
    // show where a value ended up, for example the ':' literal, where \x41 and \101 each give the
    // "A" of "AA".
    struct Case {
        const char* what;
        const char* body;  // lines after "[E]\n"
        const char* comment;
        const char* address;
    } cases[] = {
        {"blanks around = go", "  Comment   =   a b  \n", "a b", ""},
        {"a ; inside a value stays", "Comment=a ; b\n", "a ; b", ""},
        {"; at the start is a comment", "; Comment=x\nComment=y\n", "y", ""},
        {"# is no comment character", "#Comment=x\nComment=y\n", "y", ""},
        {"key names ignore case", "COMMENT=x\n", "x", ""},
        {"the first occurrence wins", "Comment=first\ncomment=second\n", "first", ""},
        {"an empty first value is no value, and still wins", "Comment=\nComment=second\n", "", ""},
        {"CRLF line ends", "Comment=x\r\nAddress=h\r\n", "x", "h"},
        {"literal keeps blanks and decodes escapes", "Comment:\"  a\\tb\\\\c\\\"d\\x41\\101  \"\n", "  a\tb\\c\"dAA  ",
         ""},
        {"literal ends at the last quote", "Comment:\"a\"b\" tail\n", "a\"b", ""},
        {"the first of = and : separates", "Address=host:23\n", "", "host:23"},
        {"a colon before the = makes a literal key", "Comment:x=y\n", "x=y", ""},
        {"key lines before the first header are the defaults", "", "", ""},
    };
    for (const Case& c : cases) {
        WideEntry e = Only(std::string("[E]\n") + c.body);
        EXPECT_EQ(e.comment, c.comment) << c.what;
        EXPECT_EQ(e.address, c.address) << c.what;
    }
    // Keys before the first header are read but not used as defaults. ConnectionType=Telnet at the
    // root leaves the entry at ssh, and a note reports the keys.
    ListReadResult root = Read("Port=23\nConnectionType=Telnet\n[E]\nAddress=h\n");
    ASSERT_EQ(root.entries.size(), 1u);
    EXPECT_EQ(root.entries[0].connection, "ssh") << "root defaults do not apply to entries";
    EXPECT_TRUE(HasNoteContaining(root.notes, "before the first entry"));
}

TEST(SyncTermRead, EnumsAsSyncTermMatchesThem) {
    // noted says whether a ConnectionType note is expected. Exact names in any case pass quietly.
    // A prefix such as "tel", trailing words, a number or an unknown name is read but noted, and
    // an unknown name falls back to ssh.
    struct Case {
        const char* value;
        const char* connection;
        bool noted;
    } cases[] = {
        {"Telnet", "telnet", false}, {"telnet", "telnet", false},
        {"tel", "telnet", true},     {"Telnet extra words", "telnet", true},
        {"3", "telnet", true},       {"99", "mqtt", true},
        {"SSHNA", "sshna", false},   {"RLoginReversed", "rloginreversed", false},
        {"Bogus", "ssh", true},      {"Modem", "modem", false},
        {"Shell", "shell", false},   {"TelnetS", "telnets", false},
    };
    for (const Case& c : cases) {
        ListReadResult r = Read(std::string("[E]\nConnectionType=") + c.value + "\n");
        ASSERT_EQ(r.entries.size(), 1u);
        EXPECT_EQ(r.entries[0].connection, c.connection) << c.value;
        EXPECT_EQ(HasNoteContaining(r.notes, "ConnectionType"), c.noted) << c.value;
    }
    EXPECT_EQ(Only("[E]\nParity=odd\n").parityCode, 2);
    EXPECT_EQ(Only("[E]\nParity=Mark\n").parityCode, 0) << "SyncTERM reads Mark as None";
    // BeDumb=yes decides the connection even when ConnectionType follows it.
    EXPECT_EQ(Only("[E]\nBeDumb=yes\nConnectionType=Telnet\n").connection, "raw");
}

TEST(SyncTermRead, IntegersAsStrtolReadsThem) {
    // Ports are read the way strtol reads them and kept in 16 bits. "0x17" is hex 23 and "023" is
    // octal 19. "-10313" wraps to 65536 - 10313 = 55223. Text after the digits is ignored, and so
    // are blanks around them.
    struct Case {
        const char* value;
        uint32_t port;
    } cases[] = {
        {"23", 23},       {"0x17", 23},     {"023", 19},   {"-10313", 55223}, {"-1", 65535},
        {"65535", 65535}, {"32768", 32768}, {"23abc", 23}, {" 2323 ", 2323},
    };
    for (const Case& c : cases) EXPECT_EQ(Only(std::string("[E]\nPort=") + c.value + "\n").port, c.port) << c.value;
    EXPECT_EQ(Only("[E]\nTotalCalls=0x10\n").totalCalls, 16u);
    // Text with no digits is noted, and so is 70000, which does not fit in 16 bits.
    EXPECT_TRUE(HasNoteContaining(Read("[E]\nPort=abc\n").notes, "no number"));
    EXPECT_TRUE(HasNoteContaining(Read("[E]\nPort=70000\n").notes, "out of range"));
}

TEST(SyncTermRead, DatesInEveryFormSyncTermReads) {
    // A date alone leaves no time extra, and hours and minutes gain ":00" seconds. Two-digit years
    // split at 69/94 into 2069 and 1994. An impossible date, a zero date or a bare number gives an
    // empty date.
    struct Case {
        const char* value;
        const char* date;
        const char* time;
    } cases[] = {
        {"Aug  5 2026 13:01:02", "2026-08-05", "13:01:02"},
        {"Aug 15 2026", "2026-08-15", "<absent>"},
        {"Wed Aug  5 13:01:02 2026", "2026-08-05", "13:01:02"},         // ctime
        {"Wed, 05 Aug 2026 13:01:02 +0000", "2026-08-05", "13:01:02"},  // RFC 2822
        {"5 Aug 94", "1994-08-05", "<absent>"},
        {"20260805T130102", "2026-08-05", "13:01:02"},
        {"05.08.26", "2026-08-05", "<absent>"},
        {"08/05/94", "1994-08-05", "<absent>"},
        {"08/05/69 10:00", "2069-08-05", "10:00:00"},
        {"Never", "", "<absent>"},
        {"00/00/00", "", "<absent>"},
        {"1700000000", "", "<absent>"},
        {"Feb 30 2026 00:00:00", "", "<absent>"},
    };
    for (const Case& c : cases) {
        WideEntry e = Only(std::string("[E]\nLastConnected=") + c.value + "\n");
        EXPECT_EQ(e.lastCall, c.date) << c.value;
        EXPECT_EQ(Extra(e, "syncterm.LastConnectedTime"), c.time) << c.value;
    }
    // A bare number is noted as no date, but "Never", which stands for no call, is not.
    EXPECT_TRUE(HasNoteContaining(Read("[E]\nLastConnected=1700000000\n").notes, "no date"));
    EXPECT_FALSE(HasNoteContaining(Read("[E]\nLastConnected=Never\n").notes, "no date"));
}

// ---- Reading: the traps

TEST(SyncTermRead, SecondSectionOfTheSameNameIsDroppedWhole) {
    // The third header differs from the first only in case. Its whole section is dropped, not
    // merged into entry 0, and the note gives its line, 5.
    ListReadResult r = Read("[Cave]\nAddress=a\n[other]\nAddress=b\n[CAVE]\nAddress=c\nComment=merged?\n");
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].address, "a");
    EXPECT_EQ(r.entries[0].comment, "") << "not merged";
    EXPECT_EQ(r.entries[1].address, "b");
    EXPECT_TRUE(HasNoteContaining(r.notes, "line 5: a second entry named \"CAVE\""));
}

TEST(SyncTermRead, HeaderWithTextAfterItsBracketIsNoHeader) {
    ListReadResult r = Read("[A]\nAddress=a\n[B] ; the B board\nComment=lands in A\nAddress=b\n");
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].name, "A");
    EXPECT_EQ(r.entries[0].comment, "lands in A");
    EXPECT_EQ(r.entries[0].address, "a");
    EXPECT_TRUE(HasNoteContaining(r.notes, "line 3: not an entry header"));
    // Brackets inside a name, and a last ']' that closes it.
    EXPECT_EQ(Only("[[BBS] (1)]\n").name, "[BBS] (1)");
    EXPECT_EQ(Only("  [  Spaced  ]  \n").name, "Spaced");
}

TEST(SyncTermRead, ByteOrderMarkIsReadAndNoted) {
    // The byte-order mark in front of the first header is skipped, so First is still read as an
    // entry.
    ListReadResult r = Read("\xEF\xBB\xBF[First]\nAddress=a\n[Second]\nAddress=b\n");
    ASSERT_EQ(r.entries.size(), 2u) << "SyncTERM would lose the first entry; we keep it";
    EXPECT_EQ(r.entries[0].name, "First");
    EXPECT_TRUE(HasNoteContaining(r.notes, "byte-order mark"));
}

TEST(SyncTermRead, LongNamesAreKeptWholeAndNoted) {
    // A 49-byte name is kept whole. The note quotes its first 30 bytes, the part the list's
    // program shows.
    const std::string name = "The Very Long Named Bulletin Board System Of 49 C";
    ListReadResult r = Read("[" + name + "]\nAddress=a\n");
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].name, name);
    EXPECT_TRUE(HasNoteContaining(r.notes, "SyncTERM shows \"" + name.substr(0, 30) + "\"", 0));
}

TEST(SyncTermRead, EncryptedListIsRefused) {
    for (const char* first : {"; Encrypted INI File, Algorithm: AES-256 0123abcd\n\x01\x02garbage",
                              "; Encrypted INI File v2, Algorithm: ChaCha20-256, KDF: scrypt, Salt: 00\n\xff"}) {
        ListReadResult r = ParseSyncTerm(first);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("line 1"), std::string::npos);
        EXPECT_NE(r.error.find("encrypted"), std::string::npos);
        EXPECT_TRUE(LooksLikeSyncTerm(first));
    }
}

TEST(SyncTermRead, DamagedLinesAreSkippedWithTheirLineNumbers) {
    std::string text = "[A]\nAddress=a\njust words\n=orphan value\n[unclosed\nComment=still A\n";
    text += "Address" + std::string(3000, 'x') + "\n";   // a line longer than SyncTERM's buffer
    text += std::string("UserName=bo\0b\n", 14);         // a NUL ends the line for SyncTERM
    text += "Comment=" + std::string(1500, 'c') + "\n";  // SyncTERM reads 1,023 bytes of a value
    text += "!eof\n[B]\nAddress=never read\n";
    ListReadResult r = Read(text);
    ASSERT_EQ(r.entries.size(), 1u) << AllNotes(r.notes);
    EXPECT_EQ(r.entries[0].comment, "still A");
    EXPECT_EQ(r.entries[0].user, "bo");
    for (const char* note : {"line 3: neither a key", "line 4: a value without a key", "line 5: not an entry header",
                             "line 7: longer than the 2,047 bytes", "line 11: !eof"})
        EXPECT_TRUE(HasNoteContaining(r.notes, note)) << note << "\n" << AllNotes(r.notes);
    // On its own, a long value is cut to 1,023 bytes and noted.
    ListReadResult cut = Read("[A]\nComment=" + std::string(1500, 'c') + "\n");
    EXPECT_EQ(cut.entries.at(0).comment.size(), 1023u);
    EXPECT_TRUE(HasNoteContaining(cut.notes, "line 2: the value of Comment is longer"));
}

TEST(SyncTermRead, ListInTheLayoutOfTheBbsGuidesOwnSyncTermList) {
    // CRLF, keys indented by eight blanks, defaults in the root, no empty lines.
    ListReadResult r = Read(
        "Port=23\r\nConnectionType=Telnet\r\nScreenMode=80x25\r\n"
        "[Cave BBS]\r\n        Address=cave.example.org\r\n        Port=2323\r\n"
        "        ConnectionType=Telnet\r\n        NoStatus=true\r\n"
        "[Cave BBS (SSH)]\r\n        Address=cave.example.org\r\n        Port=2222\r\n"
        "        ConnectionType=SSH\r\n");
    // Root defaults are still not applied, but each entry sets its own Port and ConnectionType, so
    // both entries read as the file means.
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].port, 2323u);
    EXPECT_EQ(r.entries[0].connection, "telnet");
    EXPECT_EQ(Extra(r.entries[0], "syncterm.NoStatus"), "true");
    EXPECT_EQ(r.entries[1].name, "Cave BBS (SSH)");
    EXPECT_EQ(r.entries[1].connection, "ssh");
    EXPECT_EQ(r.entries[1].port, 2222u);
}

TEST(SyncTermRead, EmptyAndCommentOnlyListsHaveNoEntries) {
    // A lone byte-order mark counts as an empty list too.
    for (const char* text : {"", "\n\n", "; nothing here\n", "\xEF\xBB\xBF"}) {
        ListReadResult r = Read(text);
        EXPECT_TRUE(r.entries.empty()) << text;
    }
}

// ---- Writing

TEST(SyncTermWrite, WritesAsSyncTermWrites) {
    WideEntry a;
    a.name = "Cave BBS";
    a.address = "cave.example.org";
    a.connection = "telnet";
    a.port = 55223;
    a.lastCall = "2026-08-05";
    a.extras = {{"syncterm.LastConnectedTime", "13:01:02"}, {"syncterm.TelnetBrokenTextmode", "false"}};
    a.comment = " leading blank";
    a.dataBitsCode = 3;
    WideEntry b;
    b.name = "Dial-up";
    b.address = "555-0100";
    b.totalCalls = 7;
    // Port 55223 is written as its signed 16-bit value, -10313, the reverse of the read above.
    // Keys are padded to a 15-character column, and a longer key such as TelnetBrokenTextmode gets
    // no padding. A comment with a leading blank becomes a ':' literal in quotes. With no
    // connection the entry is written as Modem, and with no last call as Never. Two empty lines
    // separate the entries.
    ListWriteResult w = WriteSyncTerm({a, b});
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.bytes,
              "[Cave BBS]\n"
              "\tAddress        =cave.example.org\n"
              "\tConnectionType =Telnet\n"
              "\tPort           =-10313\n"
              "\tLastConnected  =Aug  5 2026 13:01:02\n"
              "\tTotalCalls     =0\n"
              "\tComment        :\" leading blank\"\n"
              "\tDataBits       =7\n"
              "\tTelnetBrokenTextmode=false\n"
              "\n\n"
              "[Dial-up]\n"
              "\tAddress        =555-0100\n"
              "\tConnectionType =Modem\n"
              "\tLastConnected  =Never\n"
              "\tTotalCalls     =7\n");
    EXPECT_TRUE(w.notes.empty()) << AllNotes(w.notes);
    // An empty list writes no bytes at all.
    EXPECT_EQ(WriteSyncTerm({}).bytes, "");
}

TEST(SyncTermWrite, NamesBecomeUniqueSafeAndShortAndEachChangeIsNoted) {
    // Names match without case, so "plain" becomes "plain (2)". A repeat of a cut name is cut
    // further to make room for its suffix: "Th (2)" still totals 26 + 4 = 30 bytes. The empty name
    // at index 8 becomes "Entry 9".
    struct Case {
        const char* name;
        const char* written;
        const char* why;
    } cases[] = {
        {"Plain", "Plain", nullptr},
        {"plain", "plain (2)", "same name"},
        {"A Name Much Longer Than Thirty Bytes", "A Name Much Longer Than Thirty", "30 bytes"},
        {"A Name Much Longer Than Thirty Bytes Too", "A Name Much Longer Than Th (2)", "same name"},
        {"Left|Right", "Left/Right", "'|'"},
        {"  Edges  ", "Edges", "blanks at the ends"},
        {"Two\nLines", "Two Lines", "control characters"},
        {"SyncTERM-System-Cache", "SyncTERM-System-Cache (2)", "reserved"},
        {"", "Entry 9", "empty"},
        // In code page 437 each character is one byte: 30 of them fit.
        {"Twenty-nine bytes of a name. \xC3\xA9t\xC3\xA9", "Twenty-nine bytes of a name. \xC3\xA9", "30 bytes"},
        // Kept as UTF-8 (code page 437 has no Cyrillic), the cut never splits
        // a character: the \xD0\x9C would be bytes 30 and 31.
        {"Twenty-nine bytes of a name. \xD0\x9Ct\xD0\x9C", "Twenty-nine bytes of a name.", "30 bytes"},
    };
    std::vector<WideEntry> entries;
    for (const Case& c : cases) {
        entries.emplace_back();
        entries.back().name = c.name;
    }
    ListWriteResult w = WriteSyncTerm(entries);
    ListReadResult back = Read(w.bytes);
    ASSERT_EQ(back.entries.size(), entries.size()) << w.bytes;
    std::set<std::string> seen;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(back.entries[i].name, c.written) << c.name;
        EXPECT_LE(Utf8Length(back.entries[i].name), 30u) << "one byte a character in code page 437";
        EXPECT_TRUE(seen.insert(std::string(back.entries[i].name)).second);
        // HasNoteContaining with i ties a note to entry i. An unchanged name must have no note
        // mentioning "name" for its entry.
        if (c.why)
            EXPECT_TRUE(HasNoteContaining(w.notes, c.why, i)) << c.name << "\n" << AllNotes(w.notes);
        else
            EXPECT_FALSE(HasNoteContaining(w.notes, "name", i)) << c.name;
    }
    EXPECT_TRUE(back.notes.empty()) << AllNotes(back.notes);
}

TEST(SyncTermWrite, OddNamesAndValuesReadBackUnchanged) {
    const char* names[] = {
        "Say \"Hi\"", "[Bracketed] Board", "a=b", "semi;colon", "colon: yes", "#hash", "\xD0\x9C\xD0\xB8\xD1\x80 BBS",
        "Tab\tInside"};
    std::vector<WideEntry> entries;
    for (const char* n : names) {
        WideEntry e;
        e.name = n;
        e.connection = "telnet";
        e.address = "h";
        e.comment = std::string("\"quoted\" ;; = : \\ ") + n + "\x01\x7f end";
        e.user = " padded user ";
        e.password = "p=a:s;s\"";
        entries.push_back(e);
    }
    entries.back().name = "Tab Inside";  // a control character never survives as a name
    ListWriteResult w = WriteSyncTerm(entries);
    ListReadResult back = Read(w.bytes);
    ASSERT_EQ(back.entries.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].lastCall = "";
        EXPECT_TRUE(SameEntry(back.entries[i], entries[i])) << back.entries[i] << "\n" << entries[i];
    }
    // Only the Cyrillic name and comment are noted: code page 437 lacks them.
    for (const ListNote& n : w.notes) {
        // Index 6 is the Cyrillic name in names.
        EXPECT_EQ(n.entry, 6u) << n.text;
        EXPECT_NE(n.text.find("code page 437 lacks"), std::string::npos) << n.text;
    }
}

TEST(SyncTermWrite, TextsCodePage437HoldsAreWrittenInItAndReadBack) {
    struct Case {
        const char* text;     // name and comment, UTF-8
        const char* written;  // the name's bytes in the file
        const char* back;     // read back
        const char* note;     // "" for none
    } cases[] = {
        {"Caf\xC3\xA9 \xE2\x95\x94\xE2\x95\x90", "Caf\x82 \xC9\xCD", "Caf\xC3\xA9 \xE2\x95\x94\xE2\x95\x90", ""},
        {"\xD0\x9C\xD0\xB8\xD1\x80", "\xD0\x9C\xD0\xB8\xD1\x80", "\xD0\x9C\xD0\xB8\xD1\x80", "code page 437 lacks"},
        // U+252C U+2502 are 0xC2 0xB3 in code page 437, which is also UTF-8 of
        // U+00B3: written in code page 437 it would read back as "\xC2\xB3".
        {"\xE2\x94\xAC\xE2\x94\x82", "\xE2\x94\xAC\xE2\x94\x82", "\xE2\x94\xAC\xE2\x94\x82",
         "would read back as other"},
        // A no-break space is 0xFF in code page 437, which ends SyncTERM's read.
        {"A\xC2\xA0"
         "B",
         "A B", "A B", "0xFF"},
    };
    for (const Case& c : cases) {
        WideEntry e;
        e.name = c.text;
        e.comment = std::string("Note: ") + c.text;
        ListWriteResult w = WriteSyncTerm({e});
        // No written byte may be 0xFF, since the comment in the cases says it ends the reader's
        // read.
        EXPECT_NE(w.bytes.find(std::string("[") + c.written + "]\n"), std::string::npos) << c.text << "\n" << w.bytes;
        EXPECT_EQ(w.bytes.find('\xFF'), std::string::npos) << c.text;
        EXPECT_EQ(HasNoteContaining(w.notes, c.note, 0), *c.note != 0) << c.text << "\n" << AllNotes(w.notes);
        if (*c.note) {
            EXPECT_TRUE(HasNoteContaining(w.notes, "name", 0)) << AllNotes(w.notes);
            EXPECT_TRUE(HasNoteContaining(w.notes, "Comment", 0)) << AllNotes(w.notes);
        } else {
            EXPECT_TRUE(w.notes.empty()) << AllNotes(w.notes);
        }
        // Read back by the format and by the command line's reading, alike.
        WideEntry back = Only(w.bytes);
        EXPECT_EQ(back.name, c.back) << c.text;
        EXPECT_EQ(back.comment, std::string("Note: ") + c.back) << c.text;
        dialmorph::Entries read;
        // The command line's path, dialmorph::Read with the "syncterm" type, must agree with
        // ParseSyncTerm on name and comment.
        ASSERT_TRUE(dialmorph::Read(*dialmorph::FindType("syncterm"), w.bytes, {}, read).ok());
        ASSERT_EQ(read.wide.size(), 1u);
        EXPECT_EQ(read.wide[0].name, c.back) << c.text;
        EXPECT_EQ(read.wide[0].comment, back.comment) << c.text;
    }
}

TEST(SyncTermWrite, PortsAboveSignedRangeReadBackAsWritten) {
    // 32768 and above are written as negative numbers and must read back as the same unsigned
    // port.
    for (uint32_t port : {1u, 23u, 32767u, 32768u, 44510u, 65535u}) {
        WideEntry e;
        e.name = "P";
        e.connection = "telnet";
        e.port = port;
        EXPECT_EQ(Only(WriteSyncTerm({e}).bytes).port, port);
    }
    WideEntry big;
    big.port = 70000;
    // 70000 does not fit in 16 bits, so the Port key is left out entirely and a note says so.
    ListWriteResult w = WriteSyncTerm({big});
    EXPECT_TRUE(HasNoteContaining(w.notes, "above 65535", 0));
    EXPECT_EQ(w.bytes.find("Port"), std::string::npos);
}

TEST(SyncTermWrite, WhatSyncTermHasNoPlaceForIsNoted) {
    WideEntry e;
    e.name = "Dos";
    e.baudCode = 8;
    e.protocolCode = 10;
    e.stopBitsCode = 1;
    e.script = "LOGIN.SLC";
    e.connection = "cmdline";
    e.extras = {{"qodem.emulation", "ANSI"}, {"syncterm.Font", "Topaz"}};
    // Each field the list has no key for shows in a note with its value, and cmdline is written as
    // Shell. Another program's extra is noted, while a "syncterm." extra is written back under its
    // own key, padded like the others.
    ListWriteResult w = WriteSyncTerm({e});
    for (const char* what : {"baud rate 19200", "protocol Kermit", "stop bits 1.5", "script LOGIN.SLC",
                             "qodem.emulation", "written as Shell"})
        EXPECT_TRUE(HasNoteContaining(w.notes, what, 0)) << what << "\n" << AllNotes(w.notes);
    EXPECT_NE(w.bytes.find("\tFont           =Topaz\n"), std::string::npos);
}

TEST(SyncTermWrite, PasswordsNeverAppearInNotes) {
    WideEntry e;
    e.name = "Secret|Board";
    e.password = std::string(200, 'P') + "hunter2";
    e.extras = {{"syncterm.SystemPassword", std::string(1500, 'S')}, {"syncterm.Bad=Key", "hunter3"}};
    // Notes may name the key and the entry but never quote a password. The long password, the
    // 1,500-byte system password and the value of a bad extra key are all checked, and so, on
    // reading, are a cut Password value and a repeat of it.
    ListWriteResult w = WriteSyncTerm({e});
    ASSERT_FALSE(w.notes.empty());
    for (const ListNote& n : w.notes) {
        EXPECT_EQ(n.text.find("hunter"), std::string::npos) << n.text;
        EXPECT_EQ(n.text.find("SSSS"), std::string::npos) << n.text;
        EXPECT_EQ(n.text.find("PPPP"), std::string::npos) << n.text;
    }
    ListReadResult r = Read("[A]\nPassword=" + std::string(1500, 'P') + "\nPassword=hunter4\n[a]\nPassword=x\n");
    for (const ListNote& n : r.notes) EXPECT_EQ(n.text.find("PPPP"), std::string::npos) << n.text;
}

TEST(SyncTermWrite, HugeListRoundTrips) {
    // 100,000 entries cover ports 1 to 65535 and both connection types. Only every 997th entry is
    // compared, to keep the check short.
    std::vector<WideEntry> entries(100000);
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].name = "Board " + std::to_string(i);
        entries[i].address = "bbs" + std::to_string(i) + ".example.org";
        entries[i].connection = i % 2 ? "telnet" : "ssh";
        entries[i].port = static_cast<uint32_t>(1 + i % 65535);
        entries[i].totalCalls = static_cast<uint32_t>(i);
        entries[i].lastCall = "2026-01-01";
    }
    ListWriteResult w = WriteSyncTerm(entries);
    ListReadResult r = Read(w.bytes);
    ASSERT_EQ(r.entries.size(), entries.size());
    for (size_t i = 0; i < entries.size(); i += 997) EXPECT_TRUE(SameEntry(r.entries[i], entries[i])) << i;
    EXPECT_TRUE(r.notes.empty());
}

// A name or value cut because it held a character code page 437 lacks may be
// all 437 once cut: written so at once, a list written, read and written
// again is the same (found by the fuzzer).
TEST(SyncTermWrite, ATextThatFitsCodePage437OnceCutIsWrittenTheSameTwice) {
    std::string blocks;
    // Twelve 3-byte characters are 36 bytes of UTF-8. The name holds a character code page 437
    // lacks, so it is written as UTF-8 cut to 30 bytes, which is ten whole blocks and all of them
    // 437. Likewise the comment, 1020 + 3 + 3 = 1026 bytes, is cut to 1,023 bytes, ending on the
    // block.
    for (int i = 0; i < 12; ++i) blocks += "\xE2\x96\x80";  // U+2580, 0xDF in code page 437
    WideEntry e;
    e.name = blocks + "\xE2\x82\xAC";  // the euro sign: not in 437
    e.address = "bbs.example.org";
    e.connection = "telnet";
    e.comment = std::string(1020, 'x') + "\xE2\x96\x80\xE2\x82\xAC";
    const ListWriteResult first = WriteSyncTerm({e});
    ASSERT_TRUE(first.ok);
    const ListReadResult back = ParseSyncTerm(first.bytes);
    ASSERT_TRUE(back.ok);
    ASSERT_EQ(back.entries.size(), 1u);
    EXPECT_EQ(back.entries[0].name, blocks.substr(0, 30));
    EXPECT_EQ(WriteSyncTerm(back.entries).bytes, first.bytes);
}

// The same name written once as UTF-8 (bytes a reader passed on as they
// were) and once in code page 437 reads back as one name: the second is made
// unique, and no entry is lost (found by the fuzzer).
TEST(SyncTermWrite, NamesThatReadBackTheSameAreMadeUnique) {
    WideEntry raw, clean;
    // The blank from 0xFF is trimmed on reading, so both names read back as the same name, and the
    // second is the one given " (2)".
    raw.name = "Caf\xC3\xA9\xFF";  // no UTF-8 as a whole: written as it came, 0xFF as a blank
    clean.name = "Caf\xC3\xA9";    // written in code page 437
    raw.address = clean.address = "bbs.example.org";
    raw.connection = clean.connection = "telnet";
    const ListReadResult back = ParseSyncTerm(WriteSyncTerm({raw, clean}).bytes);
    ASSERT_TRUE(back.ok);
    ASSERT_EQ(back.entries.size(), 2u);
    EXPECT_EQ(back.entries[0].name, "Caf\xC3\xA9");
    EXPECT_EQ(back.entries[1].name, "Caf\xC3\xA9 (2)");
}

// Detection needs keys the format uses, such as ConnectionType. A generic INI with other keys, or
// empty text, is not claimed.
TEST(SyncTermDetect, ToldByItsKeys) {
    EXPECT_TRUE(LooksLikeSyncTerm(ListFixture("every_key.lst")));
    EXPECT_TRUE(LooksLikeSyncTerm("\xEF\xBB\xBF[A]\r\n        ConnectionType=Telnet\r\n"));
    EXPECT_FALSE(LooksLikeSyncTerm("[entry]\nname=x\naddress=y\n"));
    EXPECT_FALSE(LooksLikeSyncTerm("[section]\nkey=value\n"));
    EXPECT_FALSE(LooksLikeSyncTerm(""));
}

}  // namespace
