// Qodem's fonebook.txt: read as Qodem's loader reads it, written so that the
// loader reads back what was meant; and the round trip SyncTERM -> Qodem ->
// SyncTERM.
#include "model/wideconvert.h"
#include "tests/native/list_support.h"

namespace {

// Parses with ParseQodem and checks that the parse as a whole succeeded, printing its error if
// not; the result is returned either way so the caller can still inspect entries and notes.
ListReadResult Read(const std::string& text) {
    ListReadResult r = ParseQodem(text);
    EXPECT_TRUE(r.ok) << r.error;
    return r;
}

// Puts an "[entry]" header in front of the block so that its keys land in one entry. It expects
// exactly one entry and returns a default WideEntry when there is none, so the caller's field
// checks fail instead of reading past an empty vector.
WideEntry Only(const std::string& block) {
    ListReadResult r = Read("[entry]\n" + block);
    EXPECT_EQ(r.entries.size(), 1u) << AllNotes(r.notes);
    return r.entries.empty() ? WideEntry{} : r.entries[0];
}

// The fixture's first entry must place each key either in a named field or, with a "qodem."
// prefix, in the extras. Comparing the extras count with the table's 15 rows shows that nothing
// else reached the extras.
TEST(QodemRead, EveryKeyGoesToAFieldOrToTheExtras) {
    ListReadResult r = Read(ListFixture("every_key.txt"));
    ASSERT_EQ(r.entries.size(), 2u);
    const WideEntry& e = r.entries[0];
    EXPECT_EQ(e.name, "Every Key");
    EXPECT_EQ(e.address, "bbs.example.org");
    EXPECT_EQ(e.port, 2323u);
    EXPECT_EQ(e.user, "sysop");
    EXPECT_EQ(e.password, "s3cret!");
    EXPECT_EQ(e.connection, "telnet");
    // Line settings are kept as codes, not as the texts of the file.
    EXPECT_EQ(e.baudCode, 6);
    EXPECT_EQ(e.dataBitsCode, 3);
    EXPECT_EQ(e.parityCode, 1);
    EXPECT_EQ(e.stopBitsCode, 2);
    EXPECT_EQ(e.totalCalls, 42u);
    // Only the date goes in lastCall; the time of day is kept as the last_call_time extra listed
    // below.
    EXPECT_EQ(e.lastCall, "2026-08-05");
    // Inside the notes, blanks, blank lines, '#' lines and lines that merely begin with END all
    // survive as written.
    EXPECT_EQ(e.comment,
              "First line\n  indented; with = and \"quotes\"\n\n# not a comment here\nENDING is not the end");
    EXPECT_EQ(e.script, "login.scr");
    const std::pair<const char*, const char*> extras[] = {{"tagged", "true"},
                                                          {"doorway", "mixed"},
                                                          {"codepage", "CP850"},
                                                          {"quicklearn", "true"},
                                                          {"use_modem_cfg", "false"},
                                                          {"xonxoff", "true"},
                                                          {"rtscts", "false"},
                                                          {"lock_dte_baud", "false"},
                                                          {"use_default_toggles", "false"},
                                                          {"toggles", "4097"},
                                                          {"last_call_time", "13:01:02"},
                                                          {"capture_filename", "cap.txt"},
                                                          {"translate_8bit_filename", "8bit.xl"},
                                                          {"translate_unicode_filename", "uni.xl"},
                                                          {"keybindings_filename", "keys.kb"}};
    // An emulation that maps to a terminal code is not kept as an extra as well, which is why
    // "emulation" is missing from the table above.
    EXPECT_EQ(e.terminalCode, kTerminalAnsiBbs) << "emulation=ANSI";
    // Extra looks a key up among the entry's extras and yields "<absent>" when the key is not
    // there.
    for (const auto& [key, value] : extras) EXPECT_EQ(Extra(e, std::string("qodem.") + key), value) << key;
    EXPECT_EQ(e.extras.size(), std::size(extras));
    EXPECT_TRUE(r.notes.empty()) << AllNotes(r.notes);
}

// The fixture's second entry names itself and sets little else, so each remaining field must show
// Qodem's default.
TEST(QodemRead, AbsentKeysTakeQodemsDefaults) {
    const WideEntry e = Read(ListFixture("every_key.txt")).entries.at(1);
    EXPECT_EQ(e.name, "Bare Minimum");
    EXPECT_EQ(e.connection, "modem");
    EXPECT_EQ(e.port, 0u);
    EXPECT_EQ(e.baudCode, 11);  // 115200
    EXPECT_EQ(e.dataBitsCode, 4);
    EXPECT_EQ(e.parityCode, 0);
    EXPECT_EQ(e.stopBitsCode, 0);
    EXPECT_EQ(e.lastCall, "");
    EXPECT_EQ(e.comment, "");
    // Qodem's default emulation has no DOS terminal: the nearest one, and the
    // emulation kept beside it; every other default is not kept.
    EXPECT_EQ(e.terminalCode, kTerminalVt102);
    // The emulation is the only default kept as an extra; streaming e prints the whole entry if
    // the count is wrong.
    ASSERT_EQ(e.extras.size(), 1u) << e;
    EXPECT_EQ(Extra(e, "qodem.emulation"), "X_UTF8");
    // A method before any port sets the method's port.
    EXPECT_EQ(Only("method=TELNET\n").port, 23u);
    EXPECT_EQ(Only("method=SSH\n").port, 22u);
    EXPECT_EQ(Only("port=2323\nmethod=TELNET\n").port, 2323u);
    // Qodem's SOCKET and CMDLINE methods become the "raw" and "shell" connections.
    EXPECT_EQ(Only("method=SOCKET\n").connection, "raw");
    EXPECT_EQ(Only("method=CMDLINE\n").connection, "shell");
}

// Each case runs one block through Only and checks the name and address it yields.
TEST(QodemRead, LinesAsQodemsLoaderReadsThem) {
    struct Case {
        const char* what;
        const char* block;
        const char* name;
        const char* address;
    } cases[] = {
        {"keys match by their beginning", "names=a\naddressbook=b\n", "a", "b"},
        {"blanks before = stay in the key, which still matches", "name =a\n", "a", ""},
        {"leading blanks of a value stay", "name=  a\n", "  a", ""},
        {"trailing blanks go", "name=a  \t\r\n", "a", ""},
        {"= inside a value is fine", "name=a=b\n", "a=b", ""},
        {"the last occurrence wins", "name=a\nname=b\n", "b", ""},
        {"blank, # and =-less lines are skipped", "\n# x=y\nnothing here\nname=a\n", "a", ""},
        {"leading blanks of a line go", "   address=h\n", "", "h"},
    };
    // An empty expected string also checks that the other key was not set by mistake.
    for (const Case& c : cases) {
        WideEntry e = Only(c.block);
        EXPECT_EQ(e.name, c.name) << c.what;
        EXPECT_EQ(e.address, c.address) << c.what;
    }
    struct Method {
        const char* value;
        const char* connection;
    } methods[] = {{"TELNET", "telnet"}, {"TELNETX", "telnet"}, {"telnet", "local"}, {"bogus", "local"}};
    for (const Method& m : methods)
        EXPECT_EQ(Only(std::string("method=") + m.value + "\n").connection, m.connection) << m.value;
    // Lower-case "ansi" is still accepted as an emulation, unlike lower-case method names.
    EXPECT_EQ(Only("emulation=ansi\n").terminalCode, kTerminalAnsiBbs);
    EXPECT_EQ(Extra(Only("emulation=ansi\n"), "qodem.emulation"), "<absent>") << "the terminal code says it";
    EXPECT_EQ(Only("emulation=bogus\n").terminalCode, kTerminalVt102) << "read as VT102, as Qodem does";
    // With emulation=TTY after codepage=CP437, no codepage extra is kept.
    EXPECT_EQ(Extra(Only("codepage=CP437\nemulation=TTY\n"), "qodem.codepage"), "<absent>")
        << "an emulation sets its own codepage";
    // 14400 is not among Qodem's rates, so the default code 11 (115200) stays.
    EXPECT_EQ(Only("baud=14400\n").baudCode, 11) << "not Qodem's: ignored";
    // A rate that has no code is kept as text in the extras so it can be written back.
    EXPECT_EQ(Extra(Only("baud=230400\n"), "qodem.baud"), "230400");
    // The resulting code is 4, which is the same as the default seen above.
    EXPECT_EQ(Only("data_bits=4\n").dataBitsCode, 4);
    // "Odd" with a capital leaves the default parity code 0.
    EXPECT_EQ(Only("parity=Odd\n").parityCode, 0) << "lower case only";
    // A value that merely begins with TRUE still reads as true.
    EXPECT_EQ(Extra(Only("tagged=TRUEly\n"), "qodem.tagged"), "true");
    // A port that is not a whole number is kept verbatim as an extra.
    EXPECT_EQ(Extra(Only("port=23a\n"), "qodem.port"), "23a");
}

// A notes block ends at the first line that is exactly E, EN or END. Lines with leading blanks,
// longer lines and other capitalisations stay in the notes, while trailing blanks are trimmed from
// each line.
TEST(QodemRead, NotesEndAtAnyBeginningOfEnd) {
    struct Case {
        const char* notes;
        const char* comment;
    } cases[] = {
        {"a\nE\nb\n", "a"},  // "E" ends the notes; "b" is no key
        {"a\nEN\n", "a"},
        {"a\n  END\nEND\n", "a\n  END"},
        {"a   \n\n#x\nEND\n", "a\n\n#x"},
        {"ENDX\nEnd\nEND\n", "ENDX\nEnd"},
    };
    // Every case is closed with keybindings_filename= so that the entry ends cleanly after the
    // notes.
    for (const Case& c : cases)
        EXPECT_EQ(Only(std::string("notes=<<<END\n") + c.notes + "keybindings_filename=\n").comment, c.comment)
            << c.notes;
}

// An entry ends only at keybindings_filename. The second "[entry]" therefore continues the first:
// it is noted, "Second" overwrites "First", and the address "a" stays.
TEST(QodemRead, EntryWithoutKeybindingsSwallowsTheNextOne) {
    ListReadResult r = Read(
        "[entry]\nname=First\naddress=a\n[entry]\nname=Second\nkeybindings_filename=\n"
        "[entry]\nname=Third\nkeybindings_filename=\n");
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].name, "Second");
    EXPECT_EQ(r.entries[0].address, "a");
    EXPECT_EQ(r.entries[1].name, "Third");
    EXPECT_TRUE(HasNoteContaining(r.notes, "line 4: [entry] before the entry above ended", 0));
    // Keys after keybindings_filename are outside any entry.
    ListReadResult after = Read("[entry]\nname=A\nkeybindings_filename=\naddress=lost\n");
    EXPECT_EQ(after.entries.at(0).address, "");
    EXPECT_TRUE(HasNoteContaining(after.notes, "line 4: outside any [entry]"));
}

TEST(QodemRead, DamagedAndEmptyFiles) {
    // An empty file, a header-only file and a file that is just a byte-order mark all parse
    // without error and yield no entries.
    for (const char* text : {"", "# Qodem Phonebook\n#\n", "\xEF\xBB\xBF"}) EXPECT_TRUE(Read(text).entries.empty());
    std::string text = "[entry]\nname=" + std::string(1500, 'n') + "\nbogus_key=1\nnotes=<<<END\nopen";
    ListReadResult r = Read(text);
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].name.size(), 1018u);  // the rest of the line is a line of its own
    EXPECT_EQ(r.entries[0].comment, "open");
    for (const char* note : {"line 2: longer than the 1,023 bytes", "line 4: key \"bogus_key\"", "not closed by END"})
        EXPECT_TRUE(HasNoteContaining(r.notes, note)) << note << "\n" << AllNotes(r.notes);
}

// last_call holds Unix seconds in UTC. 1785888000 is 20,670 days, which is 2026-08-05 at midnight,
// so no clock is kept. Adding 46,862 s gives 13:01:02. Seconds before 0001-01-01 or from
// 10000-01-01 on, including values outside the 64-bit range, give no date at all.
TEST(QodemRead, LastCallAtAnySecondCountIsADateOrNever) {
    struct Case {
        const char* value;
        const char* date;
        const char* clock;  // nullptr: no time of day kept
    } cases[] = {
        {"1785888000", "2026-08-05", nullptr}, {"1785934862", "2026-08-05", "13:01:02"},
        {"-1", "1969-12-31", "23:59:59"},      {"-62135596800", "0001-01-01", nullptr},
        {"-62135596801", "", nullptr},         {"253402300800", "", nullptr},
        {"-9223372036854775808", "", nullptr}, {"-99999999999999999999", "", nullptr},
        {"9223372036854775807", "", nullptr},
    };
    for (const Case& c : cases) {
        WideEntry e = Only(std::string("name=T\nlast_call=") + c.value + "\n");
        EXPECT_EQ(e.lastCall, c.date) << c.value;
        const std::string* clock = ExtraOf(e, "qodem.last_call_time");
        // "none" stands in for a missing clock on both sides so that the two can be compared as
        // strings.
        EXPECT_EQ(clock ? *clock : "none", c.clock ? c.clock : "none") << c.value;
    }
}

// ---- Writing

TEST(QodemWrite, WritesEveryKeyWithKeybindingsLast) {
    // This entry sets only a few fields. The expected text shows the defaults the writer fills in:
    // port 23 for telnet, the date as midnight seconds, totalCalls as times_on, the comment as a
    // notes block, and keybindings_filename last followed by a blank line.
    WideEntry e;
    e.name = "Cave";
    e.address = "cave.example.org";
    e.connection = "telnet";
    e.comment = "one\ntwo";
    e.lastCall = "2026-08-05";
    e.totalCalls = 3;
    ListWriteResult w = WriteQodem({e});
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.bytes,
              "# Qodem Phonebook\n#\n\n"
              "[entry]\nname=Cave\naddress=cave.example.org\nport=23\nusername=\npassword=\ntagged=false\n"
              "doorway=config\nmethod=TELNET\nemulation=ANSI\ncodepage=CP437\nquicklearn=false\nuse_modem_cfg=true\n"
              "baud=9600\ndata_bits=8\nparity=none\nstop_bits=1\nxonxoff=false\nrtscts=true\nlock_dte_baud=true\n"
              "times_on=3\nuse_default_toggles=true\ntoggles=0\nlast_call=1785888000\n"
              "notes=<<<END\none\ntwo\nEND\n"
              "script_filename=\ncapture_filename=\ntranslate_8bit_filename=\ntranslate_unicode_filename=\n"
              "keybindings_filename=\n\n");
    EXPECT_TRUE(w.notes.empty()) << AllNotes(w.notes);
    // An empty list still gets the header, along with a note that it has no entries.
    ListWriteResult empty = WriteQodem({});
    EXPECT_EQ(empty.bytes, "# Qodem Phonebook\n#\n\n");
    EXPECT_TRUE(HasNoteContaining(empty.notes, "without entries"));
}

// Comment lines that would close the notes early (E, EN, END) are given a leading blank when
// written, and trailing blanks are dropped. ENDING passes unchanged, and each kind of change is
// noted once.
TEST(QodemWrite, NotesThatWouldEndEarlyOrLoseBlanksAreChangedAndNoted) {
    WideEntry e;
    e.name = "N";
    e.comment = "E\nEN\nEND\nENDING\ntrailing   \n\nlast";
    ListWriteResult w = WriteQodem({e});
    ListReadResult back = Read(w.bytes);
    ASSERT_EQ(back.entries.size(), 1u);
    EXPECT_EQ(back.entries[0].comment, " E\n EN\n END\nENDING\ntrailing\n\nlast");
    EXPECT_TRUE(HasNoteContaining(w.notes, "E, EN or END", 0)) << AllNotes(w.notes);
    EXPECT_TRUE(HasNoteContaining(w.notes, "blanks at the end of lines", 0));
}

// Line breaks become spaces and are trimmed at the end. The 1,107-byte password is cut so that its
// line is 1,022 bytes: "password=" is 9 bytes, leaving 1,013 for the value. The address keeps '=',
// brackets, ';', '#' and UTF-8 because everything after the first '=' is the value.
TEST(QodemWrite, ValuesBecomeOneLineAndEachChangeIsNoted) {
    WideEntry e;
    e.name = "Two\nLines ";
    e.user = "user\r";
    e.password = std::string(1100, 'P') + "hunter2";
    e.address = "odd = [entry] ; # \xC3\xA9";
    ListWriteResult w = WriteQodem({e});
    ListReadResult back = Read(w.bytes);
    ASSERT_EQ(back.entries.size(), 1u) << w.bytes;
    EXPECT_EQ(back.entries[0].name, "Two Lines");
    EXPECT_EQ(back.entries[0].user, "user");
    EXPECT_EQ(back.entries[0].address, e.address);
    EXPECT_EQ(back.entries[0].password.size(), 1022u - 9);
    EXPECT_TRUE(HasNoteContaining(w.notes, "name: line breaks", 0));
    EXPECT_TRUE(HasNoteContaining(w.notes, "password: cut", 0));
    // No note may quote the password's text.
    for (const ListNote& n : w.notes) EXPECT_EQ(n.text.find("PPP"), std::string::npos) << n.text;
    // The written file must read back without any complaint.
    EXPECT_TRUE(back.notes.empty()) << AllNotes(back.notes);
}

// A port kept as text is written as a number when making it one line turns it into one. Control
// bytes go, and "00042" becomes 42. An empty value or 0 becomes telnet's 23. Out-of-range or
// blank-led texts stay verbatim, and a second write must be byte-identical.
TEST(QodemWrite, PortTextsThatBecomeNumbersAreWrittenAsThoseNumbers) {
    struct Case {
        const char* line;     // as read from a phone book
        const char* written;  // the port line written for it
    } cases[] = {
        {"port=23a", "port=23a"},     {"port=0\b", "port=23"},    {"port=00042\x7f", "port=42"},
        {"port=65536", "port=65536"}, {"port=\x01\t", "port=23"}, {"port= 23\b", "port= 23"},
    };
    for (const Case& c : cases) {
        ListReadResult first = Read(std::string("[entry]\nmethod=TELNET\n") + c.line + "\n");
        ASSERT_EQ(first.entries.size(), 1u) << c.line;
        ListWriteResult w = WriteQodem(first.entries);
        EXPECT_NE(w.bytes.find(std::string("\n") + c.written + "\n"), std::string::npos) << c.line << "\n" << w.bytes;
        EXPECT_EQ(WriteQodem(Read(w.bytes).entries).bytes, w.bytes) << "written again the same: " << c.line;
    }
}

// Codes 1 and 11 are written as 300 and 115200 without a note. Codes 2 and 7 are written as rates
// but noted. Code 0 falls back to 300 with a note.
TEST(QodemWrite, LineSettingsAndConnections) {
    struct Case {
        uint8_t baudCode;
        const char* baud;
        bool noted;
    } bauds[] = {{1, "300", false}, {2, "1200", true}, {7, "19200", true}, {11, "115200", false}, {0, "300", true}};
    for (const Case& c : bauds) {
        WideEntry e;
        e.baudCode = c.baudCode;
        ListWriteResult w = WriteQodem({e});
        EXPECT_NE(w.bytes.find(std::string("\nbaud=") + c.baud + "\n"), std::string::npos) << int(c.baudCode);
        EXPECT_EQ(HasNoteContaining(w.notes, "baud rate", 0), c.noted) << int(c.baudCode);
    }
    struct Conn {
        const char* connection;
        const char* method;
        const char* port;
    } conns[] = {{"telnet", "TELNET", "23"}, {"ssh", "SSH", "22"},         {"rlogin", "RLOGIN", "513"},
                 {"raw", "SOCKET", "23"},    {"modem", "MODEM", ""},       {"shell", "CMDLINE", ""},
                 {"sshna", "SSH", "22"},     {"websocket", "TELNET", "23"}};
    // SyncTERM connections Qodem lacks borrow the nearest method (sshna as SSH, websocket as
    // TELNET). Modem and shell entries are written with an empty port.
    for (const Conn& c : conns) {
        WideEntry e;
        e.connection = c.connection;
        std::string bytes = WriteQodem({e}).bytes;
        EXPECT_NE(bytes.find(std::string("\nmethod=") + c.method + "\n"), std::string::npos) << c.connection;
        EXPECT_NE(bytes.find(std::string("\nport=") + c.port + "\n"), std::string::npos) << c.connection;
    }
    // A rate kept in the extras when read is written back as it was.
    WideEntry fast = Only("baud=230400\nkeybindings_filename=\n");
    EXPECT_NE(WriteQodem({fast}).bytes.find("\nbaud=230400\n"), std::string::npos);
}

// Each DOS terminal is written with its emulation and codepage. Plain ANSI shares Qodem's ANSI, so
// it reads back as ANSI-BBS, and a terminal with no emulation becomes TTY. Either loss yields
// exactly one note, and reading back never leaves an emulation extra.
TEST(QodemWrite, DosTerminalsBecomeQodemEmulationsAndComeBack) {
    struct Case {
        uint8_t terminal;
        const char* emulation;  // as written
        const char* codepage;
        uint8_t back;      // the terminal read back
        const char* note;  // about the terminal, "" for none
    } cases[] = {
        {kTerminalAnsiBbs, "ANSI", "CP437", kTerminalAnsiBbs, ""},
        {kTerminalAnsi, "ANSI", "CP437", kTerminalAnsiBbs, "read back as ANSI-BBS"},
        {kTerminalAvatar, "AVATAR", "CP437", kTerminalAvatar, ""},
        {kTerminalVt52, "VT52", "DEC", kTerminalVt52, ""},
        {kTerminalVt100, "VT100", "DEC", kTerminalVt100, ""},
        {kTerminalVt102, "VT102", "DEC", kTerminalVt102, ""},
        {kTerminalTty, "TTY", "ISO-8859-1", kTerminalTty, ""},
        {kTerminalWyse50, "TTY", "ISO-8859-1", kTerminalTty, "terminal Wyse 50 has no Qodem emulation"},
        {kTerminal3270, "TTY", "ISO-8859-1", kTerminalTty, "terminal 3270/950 has no Qodem emulation"},
    };
    for (const Case& c : cases) {
        WideEntry e;
        e.terminalCode = c.terminal;
        ListWriteResult w = WriteQodem({e});
        EXPECT_NE(w.bytes.find(std::string("\nemulation=") + c.emulation + "\ncodepage=" + c.codepage + "\n"),
                  std::string::npos)
            << TerminalName(c.terminal) << "\n"
            << w.bytes;
        if (*c.note) {
            EXPECT_TRUE(HasNoteContaining(w.notes, c.note, 0)) << TerminalName(c.terminal) << "\n" << AllNotes(w.notes);
            EXPECT_EQ(w.notes.size(), 1u) << AllNotes(w.notes);
        } else {
            EXPECT_TRUE(w.notes.empty()) << TerminalName(c.terminal) << "\n" << AllNotes(w.notes);
        }
        WideEntry back = Read(w.bytes).entries.at(0);
        EXPECT_EQ(back.terminalCode, c.back) << TerminalName(c.terminal);
        EXPECT_EQ(Extra(back, "qodem.emulation"), "<absent>") << TerminalName(c.terminal);
    }
    // Qodem's emulations without a DOS terminal go back to Qodem unchanged.
    for (const char* em : {"X_UTF8", "VT220", "PETSCII", "DEBUG"}) {
        // Such emulations are only held in the extras, so they are written out from there.
        WideEntry e = Only(std::string("emulation=") + em + "\n");
        EXPECT_NE(WriteQodem({e}).bytes.find(std::string("\nemulation=") + em + "\n"), std::string::npos) << em;
        // SyncTERM has no emulation to choose: said once, as Qodem's setting.
        ListWriteResult st = WriteSyncTerm({e});
        // When written for SyncTERM, the extra is reported under its own key and not as a
        // terminal.
        EXPECT_TRUE(HasNoteContaining(st.notes, "qodem.emulation", 0)) << em << "\n" << AllNotes(st.notes);
        EXPECT_FALSE(HasNoteContaining(st.notes, "terminal", 0)) << em << "\n" << AllNotes(st.notes);
    }
}

// SyncTERM's single FlowControl key becomes Qodem's two switches without any note, and the two
// switches become FlowControl again.
TEST(QodemWrite, FlowControlCrossesBetweenSyncTermAndQodem) {
    struct Case {
        const char* syncterm;  // FlowControl
        const char* xonxoff;
        const char* rtscts;
    } cases[] = {{"RTSCTS", "false", "true"},
                 {"XONXOFF", "true", "false"},
                 {"RTSCTS_XONXOFF", "true", "true"},
                 {"None", "false", "false"}};
    for (const Case& c : cases) {
        ListReadResult st = ParseSyncTerm(std::string("[A]\nConnectionType=Telnet\nFlowControl=") + c.syncterm + "\n");
        ASSERT_EQ(st.entries.size(), 1u);
        ListWriteResult q = WriteQodem(st.entries);
        EXPECT_NE(q.bytes.find(std::string("\nxonxoff=") + c.xonxoff + "\nrtscts=" + c.rtscts + "\n"),
                  std::string::npos)
            << c.syncterm << "\n"
            << q.bytes;
        EXPECT_FALSE(HasNoteContaining(q.notes, "FlowControl")) << AllNotes(q.notes);
        // And back: Qodem's switches as SyncTERM's one key.
        ListWriteResult st2 = WriteSyncTerm(Read(q.bytes).entries);
        ListReadResult again = ParseSyncTerm(st2.bytes);
        ASSERT_EQ(again.entries.size(), 1u);
        const std::string flow = Extra(again.entries[0], "syncterm.FlowControl");
        // An absent FlowControl is counted as RTSCTS here.
        EXPECT_EQ(flow == "<absent>" ? "RTSCTS" : flow, c.syncterm) << st2.bytes;
        EXPECT_FALSE(HasNoteContaining(st2.notes, "qodem.")) << AllNotes(st2.notes);
    }
}

// The protocol, the stop bits code 1 (written in the note as 1.5), an extra from SyncTERM and an
// unknown qodem extra all have no Qodem key, and each one must be named in a note.
TEST(QodemWrite, WhatQodemHasNoPlaceForIsNoted) {
    WideEntry e;
    e.protocolCode = 10;
    e.stopBitsCode = 1;
    e.extras = {{"syncterm.Font", "Topaz"}, {"qodem.nonsense", "1"}};
    ListWriteResult w = WriteQodem({e});
    for (const char* what : {"protocol Kermit", "stop bits 1.5", "syncterm.Font", "qodem.nonsense"})
        EXPECT_TRUE(HasNoteContaining(w.notes, what, 0)) << what << "\n" << AllNotes(w.notes);
}

// Reading the fixture, writing it, and reading it again gives equal entries. Writing those again
// gives the same bytes, so the writer adds nothing on a second pass.
TEST(QodemWrite, QodemListReadWrittenAndReadAgainIsTheSame) {
    ListReadResult first = Read(ListFixture("every_key.txt"));
    ListWriteResult w = WriteQodem(first.entries);
    EXPECT_TRUE(w.notes.empty()) << AllNotes(w.notes);
    ListReadResult again = Read(w.bytes);
    ASSERT_EQ(again.entries.size(), first.entries.size());
    for (size_t i = 0; i < first.entries.size(); ++i)
        EXPECT_TRUE(SameEntry(again.entries[i], first.entries[i])) << again.entries[i] << "\n" << first.entries[i];
    EXPECT_EQ(WriteQodem(again.entries).bytes, w.bytes);
}

// 50,000 entries with ports cycling through 1 to 65535 must survive a write and read. Every 991st
// entry is checked to keep the test quick.
TEST(QodemWrite, HugeListRoundTrips) {
    std::vector<WideEntry> entries(50000);
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].name = "Board " + std::to_string(i);
        entries[i].address = "bbs" + std::to_string(i) + ".example.org";
        entries[i].connection = "telnet";
        entries[i].port = static_cast<uint32_t>(1 + i % 65535);
        entries[i].baudCode = 11;
    }
    ListReadResult r = Read(WriteQodem(entries).bytes);
    ASSERT_EQ(r.entries.size(), entries.size());
    for (size_t i = 0; i < entries.size(); i += 991) {
        EXPECT_EQ(r.entries[i].name, entries[i].name);
        EXPECT_EQ(r.entries[i].port, entries[i].port);
    }
}

// The fixture and a block with Qodem keys are recognised, while a SyncTERM section and empty text
// are not.
TEST(QodemDetect, ToldByItsHeaderOrItsKeys) {
    EXPECT_TRUE(LooksLikeQodem(ListFixture("every_key.txt")));
    EXPECT_TRUE(LooksLikeQodem("[entry]\nname=x\nmethod=TELNET\n"));
    EXPECT_FALSE(LooksLikeQodem("[A]\nAddress=x\n"));
    EXPECT_FALSE(LooksLikeQodem(""));
}

// ---- SyncTERM -> Qodem -> SyncTERM, and back

// The port an entry connects to: 0 means the connection's usual one.
uint32_t EffectivePort(const WideEntry& e) {
    // A port that was set explicitly always wins.
    if (e.port) return e.port;
    // A raw connection has no usual port here, so a zero port stays 0.
    if (e.connection == "telnet" || e.connection == "raw") return e.connection == "telnet" ? 23 : 0;
    if (e.connection == "ssh") return 22;
    if (e.connection == "rlogin") return 513;
    return 0;
}

// Compares only the fields both formats can hold; the terminal, baud and extras are left out.
// Ports are compared through EffectivePort so that 0 and the usual port count as equal.
void ExpectSharedFieldsEqual(const WideEntry& a, const WideEntry& b, const std::string& where) {
    EXPECT_EQ(a.name, b.name) << where;
    EXPECT_EQ(a.address, b.address) << where;
    EXPECT_EQ(a.connection, b.connection) << where;
    EXPECT_EQ(EffectivePort(a), EffectivePort(b)) << where;
    EXPECT_EQ(a.user, b.user) << where;
    EXPECT_EQ(a.password, b.password) << where;
    EXPECT_EQ(a.comment, b.comment) << where;
    EXPECT_EQ(a.lastCall, b.lastCall) << where;
    EXPECT_EQ(a.totalCalls, b.totalCalls) << where;
    EXPECT_EQ(a.dataBitsCode, b.dataBitsCode) << where;
    EXPECT_EQ(a.stopBitsCode, b.stopBitsCode) << where;
    EXPECT_EQ(a.parityCode, b.parityCode) << where;
}

// Seven SyncTERM entries, one per connection type plus a name with UTF-8, quotes, '=', ';' and
// brackets, must keep their shared fields both when read from Qodem's file and when written back
// to SyncTERM. The fixture then takes the opposite path.
TEST(ListRoundTrip, SyncTermToQodemToSyncTermKeepsEveryFieldBothHave) {
    const std::string lst =
        "[Telnet Board]\n\tAddress=t.example.org\n\tConnectionType=Telnet\n\tPort=-10313\n\tUserName=bob\n"
        "\tPassword=pw\n\tComment:\"line one\\nline two\"\n\tLastConnected=Aug  5 2026 13:01:02\n\tTotalCalls=9\n"
        "\tDataBits=7\n\tStopBits=2\n\tParity=Odd\n"
        "[SSH Board]\n\tAddress=s.example.org\n"
        "[Dial Board]\n\tAddress=555-0100\n\tConnectionType=Modem\n"
        "[Raw Board]\n\tAddress=r.example.org\n\tConnectionType=Raw\n\tPort=6400\n"
        "[RLogin Board]\n\tAddress=l.example.org\n\tConnectionType=RLogin\n"
        "[Shell Board]\n\tAddress=telnet localhost\n\tConnectionType=Shell\n"
        "[Caf\xC3\xA9 \"Odd\" = ; [x]]\n\tAddress=o.example.org\n\tConnectionType=Telnet\n";
    ListReadResult st = ParseSyncTerm(lst);
    ASSERT_TRUE(st.ok);
    ASSERT_EQ(st.entries.size(), 7u);
    ListWriteResult q = WriteQodem(st.entries);
    ListReadResult fromQodem = Read(q.bytes);
    ASSERT_EQ(fromQodem.entries.size(), st.entries.size());
    ListWriteResult back = WriteSyncTerm(fromQodem.entries);
    ListReadResult st2 = ParseSyncTerm(back.bytes);
    ASSERT_EQ(st2.entries.size(), st.entries.size());
    for (size_t i = 0; i < st.entries.size(); ++i) {
        ExpectSharedFieldsEqual(fromQodem.entries[i], st.entries[i], "qodem " + st.entries[i].name);
        ExpectSharedFieldsEqual(st2.entries[i], st.entries[i], "syncterm again " + st.entries[i].name);
    }
    // And Qodem -> SyncTERM -> Qodem.
    ListReadResult qd = Read(ListFixture("every_key.txt"));
    ListReadResult viaSyncTerm = ParseSyncTerm(WriteSyncTerm(qd.entries).bytes);
    ListReadResult qd2 = Read(WriteQodem(viaSyncTerm.entries).bytes);
    ASSERT_EQ(qd2.entries.size(), qd.entries.size());
    // Entries are matched by position, so each path must keep the order of the list.
    for (size_t i = 0; i < qd.entries.size(); ++i)
        ExpectSharedFieldsEqual(qd2.entries[i], qd.entries[i], "qodem again " + qd.entries[i].name);
}

}  // namespace
