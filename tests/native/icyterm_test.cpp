// IcyTerm's phonebook.toml: the three generations read, TOML in all its
// forms, the 0.8 form written with nothing IcyTerm would refuse, and the
// round trips through SyncTERM and Qodem.
#include "formats/lists/listexport.h"
#include "tests/native/list_support.h"

namespace {

// Tests ParseIcyTerm, WriteIcyTerm and LooksLikeIcyTerm against fixture books and inline TOML,
// then carries entries through the SyncTerm, Qodem, guide CSV and JSON readers and writers. Read,
// Only and ReadBack are the shared helpers. Read parses text and fails the test when the book is
// refused. Only wraps one table's keys in a one-entry book of the current version. ReadBack writes
// entries and parses the bytes again, so a test sees what the reader makes of the writer's output.
// Keys with no WideEntry field of their own travel as extras named with an "icyterm." prefix, and
// notes are matched by text and by entry index through HasNoteContaining.
ListReadResult Read(const std::string& text) {
    ListReadResult r = ParseIcyTerm(text);
    EXPECT_TRUE(r.ok) << r.error;
    return r;
}

// One entry from the keys of its table.
WideEntry Only(const std::string& keys, std::vector<ListNote>* notes = nullptr) {
    // The version "1.1.0" header marks the keys as the current form, so no generation-dependent
    // reading (such as WebSocket(true)) applies and no note about an unknown generation is raised.
    ListReadResult r = Read("version = \"1.1.0\"\n[[addresses]]\n" + keys + "\n");
    EXPECT_EQ(r.entries.size(), 1u) << AllNotes(r.notes);
    if (notes) *notes = r.notes;
    // An empty WideEntry stands in when nothing was read, so the caller's field checks fail
    // instead of indexing past the end.
    return r.entries.empty() ? WideEntry{} : r.entries[0];
}

ListReadResult ReadBack(const std::vector<WideEntry>& entries, ListWriteResult* written = nullptr) {
    // The write result is copied out before parsing so a caller can check both the exact bytes and
    // the writer's notes alongside what was read back.
    ListWriteResult w = WriteIcyTerm(entries);
    EXPECT_TRUE(w.ok);
    if (written) *written = w;
    return Read(w.bytes);
}

// ---- Reading

TEST(IcyTermRead, EveryKeyOfTheCurrentFormGoesToAFieldOrToTheExtras) {
    // The fixture holds one entry using every current key and one with only the required keys; the
    // second shows which values absent keys produce.
    ListReadResult r = Read(ListFixture("icyterm_08.toml"));
    ASSERT_EQ(r.entries.size(), 2u);
    const WideEntry& e = r.entries[0];
    EXPECT_EQ(e.name, "Every Key");
    EXPECT_EQ(e.address, "bbs.example.org");
    EXPECT_EQ(e.port, 2323u);
    EXPECT_EQ(e.connection, "ssh");
    EXPECT_EQ(e.user, "sysop");
    EXPECT_EQ(e.password, "s3cret!");
    EXPECT_EQ(e.comment, "First line");
    EXPECT_EQ(e.lastCall, "2026-08-05");
    EXPECT_EQ(e.totalCalls, 42u);
    EXPECT_EQ(e.baudCode, 4);      // 2400
    EXPECT_EQ(e.terminalCode, 4);  // ANSI-BBS
    EXPECT_EQ(e.script, "");
    // Compared as a whole vector, so both the order and the exact text of each extra must match;
    // non-text TOML values such as arrays are kept in their TOML spelling, and the time of the
    // last call is split off from the date in lastCall.
    const std::vector<std::pair<std::string, std::string>> extras = {
        {"icyterm.modem_id", "US Robotics"},
        {"icyterm.is_favored", "true"},
        {"icyterm.auto_login", "@W@N@D1@P"},
        {"icyterm.proxy_command", "nc -X 5 -x proxy:1080 %h %p"},
        {"icyterm.ssh_private_key", "/home/me/.ssh/id_ed25519"},
        {"icyterm.ssh_authentication", "private_key"},
        {"icyterm.terminal_type", "Utf8Ansi"},
        {"icyterm.screen_mode", "Unicode(132, 52)"},
        {"icyterm.ansi_music", "Banana"},
        {"icyterm.baud_emulation", "2400"},
        {"icyterm.ice_mode", "true"},
        {"icyterm.font_name", "IBM VGA 437"},
        {"icyterm.custom_palette", "[[0, 0, 0], [170, 0, 0]]"},
        {"icyterm.created", "2025-12-31T23:59:59Z"},
        {"icyterm.updated", "2026-01-02T03:04:05.250Z"},
        {"icyterm.last_call_time", "13:01:02"},
        {"icyterm.uploaded_bytes", "1024"},
        {"icyterm.downloaded_bytes", "1048576"},
        {"icyterm.overall_duration", "[5400, 0]"},
        {"icyterm.last_call_duration", "[90, 500000000]"},
        {"icyterm.mouse_reporting_enabled", "false"},
        {"icyterm.lf_expand_off", "true"},
        {"icyterm.socks5_port", "1080"},
    };
    EXPECT_EQ(e.extras, extras) << e;
    // Absent keys are IcyTerm's defaults, which need no extras.
    const WideEntry& d = r.entries[1];
    // No protocol key reads as telnet, and port 0 means the address carried no port; baudCode 6
    // and terminalCode 4 are the codes an entry gets when those keys are absent.
    EXPECT_EQ(d.connection, "telnet");
    EXPECT_EQ(d.address, "plain.example.org");
    EXPECT_EQ(d.port, 0u);
    EXPECT_EQ(d.baudCode, 6);
    EXPECT_EQ(d.terminalCode, 4);
    EXPECT_TRUE(d.extras.empty()) << d;
    // A well-formed current book raises no notes at all, so any note in the other tests is caused
    // by its own input.
    EXPECT_TRUE(r.notes.empty()) << AllNotes(r.notes);
}

TEST(IcyTermRead, EveryGenerationReadsInItsOwnMeaning) {
    // Each fixture is told apart by what it contains, and the same text (e.g. a WebSocket
    // protocol) is read with the meaning of that generation.
    ListReadResult v13 = Read(ListFixture("icyterm_0713.toml"));
    ASSERT_EQ(v13.entries.size(), 3u);
    EXPECT_EQ(v13.entries[0].connection, "ssh");
    EXPECT_EQ(Extra(v13.entries[0], "icyterm.screen_mode"), "Vga(80, 50)");
    EXPECT_EQ(Extra(v13.entries[0], "icyterm.terminal_type"), "<absent>");  // "ansi" is the default
    EXPECT_EQ(Extra(v13.entries[0], "icyterm.baud_emulation"), "<absent>");
    EXPECT_EQ(v13.entries[1].connection, "websocket");
    EXPECT_EQ(v13.entries[1].port, 8080u);
    EXPECT_EQ(Extra(v13.entries[1], "icyterm.terminal_type"), "PETscii");
    EXPECT_EQ(Extra(v13.entries[1], "icyterm.screen_mode"), "Vic");
    EXPECT_EQ(v13.entries[2].connection, "securewebsocket");
    EXPECT_EQ(Extra(v13.entries[2], "icyterm.terminal_type"), "AtariST");
    // The third argument is the entry index the note must belong to; here entry 2 must carry a
    // note mentioning "igs".
    EXPECT_TRUE(HasNoteContaining(v13.notes, "igs", 2)) << AllNotes(v13.notes);
    EXPECT_EQ(v13.entries[2].baudCode, 8);  // 19200
    // Any offset is turned to UTC, which may be the next day.
    EXPECT_EQ(v13.entries[2].lastCall, "2024-03-01");
    EXPECT_EQ(Extra(v13.entries[2], "icyterm.last_call_time"), "00:30:00");
    // This fixture tells its generation, so the reader raises no note about how to read its
    // WebSocket protocol.
    EXPECT_FALSE(HasNoteContaining(v13.notes, "WebSocket"));

    ListReadResult v4 = Read(ListFixture("icyterm_074.toml"));
    ASSERT_EQ(v4.entries.size(), 2u);
    EXPECT_EQ(v4.entries[0].connection, "ssh");
    EXPECT_EQ(v4.entries[0].port, 22u);
    EXPECT_EQ(v4.entries[1].connection, "securewebsocket");
    // 0.8 ignores the IEMSI table; kept for a way back all the same.
    EXPECT_EQ(Extra(v4.entries[1], "icyterm.IEMSI"),
              "{ override_settings = true, user_name = \"iemsi user\", password = \"iemsi pw\" }");
    // Kept extras such as the IEMSI table raise no note; only values that cannot be read do.
    EXPECT_TRUE(v4.notes.empty()) << AllNotes(v4.notes);
    // 0.7.4's template says version "1.0", which is enough to tell it.
    ListReadResult tmpl = Read(
        "version = \"1.0\"\n[[addresses]]\nsystem_name = \"S\"\naddress = \"s.example\"\n"
        "protocol = \"WebSocket(true)\"\n");
    EXPECT_EQ(tmpl.entries.at(0).connection, "securewebsocket");
    // The version "1.0" is accepted as a tell even though it is not in x.y.z form, and that is
    // noted.
    EXPECT_TRUE(HasNoteContaining(tmpl.notes, "not x.y.z")) << AllNotes(tmpl.notes);
    // Nothing tells: read as the later 0.7 releases meant it, and said so.
    ListReadResult unsure = Read(
        "version = \"1.1.0\"\n[[addresses]]\nsystem_name = \"S\"\naddress = \"s.example\"\n"
        "protocol = \"WebSocket(true)\"\n");
    // With no tell, WebSocket(true) reads as plain websocket, and the note says so on entry 0.
    EXPECT_EQ(unsure.entries.at(0).connection, "websocket");
    EXPECT_TRUE(HasNoteContaining(unsure.notes, "nothing in this file tells", 0)) << AllNotes(unsure.notes);

    // The legacy book has no version key, so its reading rests on the shape of its keys; its
    // screen_mode table is noted on entry 0 instead of being kept as an extra.
    ListReadResult legacy = Read(ListFixture("icyterm_legacy.toml"));
    ASSERT_EQ(legacy.entries.size(), 1u);
    EXPECT_EQ(legacy.entries[0].connection, "raw");
    EXPECT_EQ(legacy.entries[0].address, "first.example.org");
    EXPECT_EQ(legacy.entries[0].port, 23u);
    EXPECT_EQ(legacy.entries[0].user, "me");
    EXPECT_TRUE(legacy.entries[0].extras.empty()) << legacy.entries[0];
    EXPECT_TRUE(HasNoteContaining(legacy.notes, "no version")) << AllNotes(legacy.notes);
    EXPECT_TRUE(HasNoteContaining(legacy.notes, "screen_mode table", 0)) << AllNotes(legacy.notes);
}

// Covers basic, literal, multi-line basic and multi-line literal strings; the newline right after
// an opening triple quote is trimmed, and a line-ending backslash eats the newline and the indent
// that follows, so "basic \\\n    joined" reads as "basic joined".
TEST(IcyTermRead, AllFourStringFormsEscapesAndOddNames) {
    struct Case {
        const char* toml;
        const char* name;
    } cases[] = {
        {R"("Plain")", "Plain"},
        {R"('Literal "quoted" \ no escapes')", "Literal \"quoted\" \\ no escapes"},
        {R"("Escaped \"q\" \\ \t\b\f\r\n \u00E9 \U0001F600")", "Escaped \"q\" \\ \t\b\f\r\n \xC3\xA9 \xF0\x9F\x98\x80"},
        {"\"\"\"\nMulti \"line\"\nbasic \\\n    joined\"\"\"", "Multi \"line\"\nbasic joined"},
        {"'''\nRaw ''quoted'' \\n\n'''", "Raw ''quoted'' \\n\n"},
        {R"("It's 'single'")", "It's 'single'"},
        {R"("Caf\u00e9 \u201cBBS\u201d")",
         "Caf\xC3\xA9 \xE2\x80\x9C"
         "BBS\xE2\x80\x9D"},
        {R"("""Two "" quotes, then two more""""")", "Two \"\" quotes, then two more\"\""},
        {R"("")", ""},
    };
    // The case with five closing quotes shows that up to two quotes may come right before the
    // closing delimiter and belong to the content.
    for (const Case& c : cases) {
        WideEntry e = Only(std::string("system_name = ") + c.toml + "\naddress = \"x.example\"");
        EXPECT_EQ(e.name, c.name) << c.toml;
    }
}

// The reader accepts general TOML, not just the subset the writer produces.
TEST(IcyTermRead, TomlSyntaxBeyondWhatIcyTermWrites) {
    // Byte-order mark, CR LF, a multi-line string with CR LF line ends.
    ListReadResult crlf = Read(ListFixture("icyterm_bom_crlf.toml"));
    ASSERT_EQ(crlf.entries.size(), 1u);
    EXPECT_EQ(crlf.entries[0].name, "Crlf");
    // The CR LF inside the multi-line comment reads as a single newline.
    EXPECT_EQ(crlf.entries[0].comment, "One\nTwo");
    // Inline tables, dotted keys, comments, a bare date-time with an offset,
    // an array of tables written inline, integers with underscores.
    ListReadResult r = Read(
        "version = \"1.1.0\" # the format\n"
        "addresses = [ { system_name = \"Inline\", address = \"i.example:2_323\" },\n"
        "  { system_name = \"Dotted\", address = \"d.example\", number_of_calls = 1_000, "
        "last_call = 2026-01-02T03:04:05+02:00, extra.deep = [1, 2.5, \"three\", 1979-05-27] },\n"
        "]\n");
    ASSERT_EQ(r.entries.size(), 2u);
    // Underscores are allowed only in TOML integers; inside the address text "2_323" is not a
    // port, so the whole text stays the host and entry 0 gets a note.
    EXPECT_EQ(r.entries[0].address, "i.example:2_323");  // no port: '_' is no digit
    EXPECT_TRUE(HasNoteContaining(r.notes, "ends in no port number", 0)) << AllNotes(r.notes);
    EXPECT_EQ(r.entries[1].totalCalls, 1000u);
    EXPECT_EQ(r.entries[1].lastCall, "2026-01-02");
    // The bare date-time 03:04:05+02:00 becomes 01:04:05 in UTC; the date goes to lastCall and the
    // time to the extra.
    EXPECT_EQ(Extra(r.entries[1], "icyterm.last_call_time"), "01:04:05");
    // An unknown key holding an inline table is kept as one extra named for its first key part,
    // rewritten in a normalized inline form.
    EXPECT_EQ(Extra(r.entries[1], "icyterm.extra"), "{ deep = [1, 2.5, \"three\", 1979-05-27] }");
}

// Enum names are matched without regard to case, as the trailing "telnet", "Ssh" and "avatar"
// cases show.
TEST(IcyTermRead, EveryEnumValueAndEachSpellingOfIt) {
    struct Protocol {
        const char* value;
        const char* connection;
    } protocols[] = {{"Telnet", "telnet"},
                     {"Raw", "raw"},
                     {"SSH", "ssh"},
                     {"Modem", "modem"},
                     {"Serial", "serial"},
                     {"Websocket", "websocket"},
                     {"SecureWebsocket", "securewebsocket"},
                     {"Rlogin", "rlogin"},
                     {"RloginSwapped", "rloginreversed"},
                     {"Channel", "channel"},
                     {"telnet", "telnet"},
                     {"Ssh", "ssh"}};
    for (const Protocol& p : protocols)
        EXPECT_EQ(Only(std::string("system_name = \"P\"\naddress = \"h\"\nprotocol = \"") + p.value + "\"").connection,
                  p.connection)
            << p.value;

    struct Terminal {
        const char* value;
        uint8_t code;
        const char* extra;
    } terminals[] = {{"Ansi", 4, "<absent>"},     {"Utf8Ansi", 4, "Utf8Ansi"}, {"Avatar", 5, "<absent>"},
                     {"Ascii", 10, "<absent>"},   {"PETscii", 4, "PETscii"},   {"ATAscii", 4, "ATAscii"},
                     {"ViewData", 4, "ViewData"}, {"Mode7", 4, "Mode7"},       {"Rip", 4, "Rip"},
                     {"Skypix", 4, "Skypix"},     {"AtariST", 4, "AtariST"},   {"avatar", 5, "<absent>"}};
    for (const Terminal& t : terminals) {
        WideEntry e = Only(std::string("system_name = \"T\"\naddress = \"h\"\nterminal_type = \"") + t.value + "\"");
        EXPECT_EQ(e.terminalCode, t.code) << t.value;
        EXPECT_EQ(Extra(e, "icyterm.terminal_type"), t.extra) << t.value;
    }

    struct Other {
        const char* key;
        const char* value;  // TOML
        const char* extra;
    } others[] = {
        {"screen_mode", "\"Vga(80, 25)\"", "<absent>"},
        {"screen_mode", "\"Vga(132, 37)\"", "Vga(132, 37)"},
        {"screen_mode", "\"vga( 80 ,50 )\"", "Vga(80, 50)"},
        {"screen_mode", "\"Unicode(80, 25)\"", "Unicode(80, 25)"},
        {"screen_mode", "\"Default\"", "Default"},
        {"screen_mode", "\"Vic\"", "Vic"},
        {"screen_mode", "\"Antic\"", "Antic"},
        {"screen_mode", "\"XEP80\"", "XEP80"},
        {"screen_mode", "\"Videotex\"", "Videotex"},
        {"screen_mode", "\"Mode7\"", "Mode7"},
        {"screen_mode", "\"Rip\"", "Rip"},
        {"screen_mode", "\"SkyPix\"", "SkyPix"},
        {"screen_mode", "\"AtariST(Medium, true)\"", "AtariST(Medium, true)"},
        {"ansi_music", "\"Off\"", "<absent>"},
        {"ansi_music", "\"Conflicting\"", "Conflicting"},
        {"ansi_music", "\"Banana\"", "Banana"},
        {"ansi_music", "\"Both\"", "Both"},
        {"ssh_authentication", "\"password\"", "<absent>"},
        {"ssh_authentication", "\"private_key\"", "private_key"},
        {"ssh_authentication", "\"agent\"", "agent"},
        {"ssh_authentication", "\"auto\"", "auto"},
        {"baud_emulation", "0", "<absent>"},
        {"baud_emulation", "\"Off\"", "<absent>"},
        {"baud_emulation", "\"OFF\"", "<absent>"},
        {"baud_emulation", "9600", "9600"},
        {"baud_emulation", "\"9600\"", "9600"},
        {"baud_emulation", "\"Rate(38400)\"", "38400"},
        {"baud_emulation", "31250", "31250"},
    };
    for (const Other& o : others) {
        std::vector<ListNote> notes;
        WideEntry e = Only(std::string("system_name = \"O\"\naddress = \"h\"\n") + o.key + " = " + o.value, &notes);
        EXPECT_EQ(Extra(e, std::string("icyterm.") + o.key), o.extra) << o.key << " = " << o.value;
        // None of these values may raise a note, so every spelling listed counts as valid.
        EXPECT_TRUE(notes.empty()) << o.key << " = " << o.value << "\n" << AllNotes(notes);
    }
    // A rate with a matching code sets baudCode (38400 gives 9), while 31250 has none and falls
    // back to code 6, the same code absent keys give, keeping the rate only in the extra.
    EXPECT_EQ(Only("system_name = \"B\"\naddress = \"h\"\nbaud_emulation = 38400").baudCode, 9);
    EXPECT_EQ(Only("system_name = \"B\"\naddress = \"h\"\nbaud_emulation = 31250").baudCode, 6);
}

// The address is split into scheme, login, host and port; a scheme overrides the protocol key, and
// a port is taken only when it is all digits and at most 65535, so "host:70000" stays whole.
TEST(IcyTermRead, AddressesAsIcyTermSplitsThem) {
    struct Case {
        const char* address;
        const char* protocol;
        const char* connection;
        const char* host;
        uint32_t port;
        const char* user;
        const char* password;
    } cases[] = {
        {"bbs.example.org", "Telnet", "telnet", "bbs.example.org", 0, "", ""},
        {"bbs.example.org:2323", "Telnet", "telnet", "bbs.example.org", 2323, "", ""},
        {"me@bbs.example.org:22", "SSH", "ssh", "bbs.example.org", 22, "me", ""},
        {"me:pa:ss@x@bbs.example.org", "SSH", "ssh", "bbs.example.org", 0, "me", "pa:ss@x"},
        {"ssh://me:pw@bbs.example.org:2222", "Telnet", "ssh", "bbs.example.org", 2222, "me", "pw"},
        {"TELNET://bbs.example.org", "SSH", "telnet", "bbs.example.org", 0, "", ""},
        {"raw://r.example", "Telnet", "raw", "r.example", 0, "", ""},
        {"ws://w.example:8080", "Telnet", "websocket", "w.example", 8080, "", ""},
        {"wss://w.example/telnet/path", "Telnet", "securewebsocket", "wss://w.example/telnet/path", 0, "", ""},
        {"rlogin://l.example", "Telnet", "rlogin", "l.example", 0, "", ""},
        {"rlogin-swapped://l.example", "Telnet", "rloginreversed", "l.example", 0, "", ""},
        {"modem://555-0100", "Telnet", "modem", "555-0100", 0, "", ""},
        {"1-800-555-0199", "Modem", "modem", "1-800-555-0199", 0, "", ""},
        {"me@555:0199", "Modem", "modem", "me@555:0199", 0, "", ""},
        {"/dev/ttyUSB0", "Serial", "serial", "/dev/ttyUSB0", 0, "", ""},
        {"2001:db8::1:2323", "Telnet", "telnet", "2001:db8::1", 2323, "", ""},
        {"host:70000", "Telnet", "telnet", "host:70000", 0, "", ""},
        {"gopher://g.example:70", "Telnet", "telnet", "gopher://g.example", 70, "", ""},
    };
    for (const Case& c : cases) {
        // user_name is empty so the only login comes from the address text.
        WideEntry e = Only(std::string("system_name = \"A\"\naddress = \"") + c.address + "\"\nprotocol = \"" +
                           c.protocol + "\"\nuser_name = \"\"");
        EXPECT_EQ(e.connection, c.connection) << c.address;
        EXPECT_EQ(e.address, c.host) << c.address;
        EXPECT_EQ(e.port, c.port) << c.address;
        EXPECT_EQ(e.user, c.user) << c.address;
        EXPECT_EQ(e.password, c.password) << c.address;
    }
    // A login in the address wins over the keys; a password only when it gives one.
    WideEntry both = Only("system_name = \"A\"\naddress = \"u@h\"\nuser_name = \"key\"\npassword = \"kp\"");
    EXPECT_EQ(both.user, "u");
    EXPECT_EQ(both.password, "kp");
    both = Only("system_name = \"A\"\naddress = \"u:ap@h\"\nuser_name = \"key\"\npassword = \"kp\"");
    EXPECT_EQ(both.user, "u");
    EXPECT_EQ(both.password, "ap");
    WideEntry keys = Only("system_name = \"A\"\naddress = \"h\"\nuser_name = \"key\"\npassword = \"kp\"");
    EXPECT_EQ(keys.user, "key");
    EXPECT_EQ(keys.password, "kp");
}

TEST(IcyTermRead, DamagedBooks) {
    // A syntax error refuses the book, with its line and the reason.
    struct Bad {
        const char* text;
        const char* line;
    } bad[] = {
        {"version = \"1.1.0\"\n\n[[addresses]]\nsystem_name = \"A\nB\"\n", "line 4: "},
        {"version = \"1.1.0\"\n[[addresses]]\nsystem_name = \"A\"\nsystem_name = \"B\"\n", "line 4: "},
        {"version = \"1.1.0\"\naddresses = \"none\"\n", "line 2: addresses is not a list"},
        {"addresses = [1, 2]\n", "line 1: an item of addresses"},
        {"version = \"1.1.0\"\n[[addresses]]\nsystem_name = \"\xFF\"\n", "line 3: "},
    };
    // Cases cover a string broken across a line, a duplicate key, addresses that is not a list,
    // items that are not tables, and a byte that is invalid UTF-8.
    for (const Bad& b : bad) {
        ListReadResult r = ParseIcyTerm(b.text);
        EXPECT_FALSE(r.ok) << b.text;
        EXPECT_TRUE(r.entries.empty());
        // rfind with position 0 only matches at the start, so this checks that the error begins
        // with the line prefix; the next check keeps the error to one line.
        EXPECT_EQ(r.error.rfind(b.line, 0), 0u) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
    // A value IcyTerm would refuse the whole book for: that entry is noted,
    // the value takes its default, and the rest is read.
    ListReadResult r = Read(
        "version = \"1.1.0\"\n"
        "[[addresses]]\nsystem_name = \"Good\"\naddress = \"g.example\"\n"
        "[[addresses]]\nsystem_name = \"Odd\"\naddress = \"o.example\"\nprotocol = \"Gopher\"\n"
        "terminal_type = \"VT420\"\nscreen_mode = \"Cga(40, 25)\"\nis_favored = \"yes\"\nnumber_of_calls = -1\n"
        "created = \"yesterday\"\noverall_duration = [1, 1_000_000_000]\nuser_name = 7\n"
        "[[addresses]]\nsystem_name = \"Also Good\"\naddress = \"a.example\"\nprotocol = \"SSH\"\n");
    ASSERT_EQ(r.entries.size(), 3u);
    // The odd entry's protocol, user and call count fall back to their defaults, and no bad value
    // is kept as an extra.
    EXPECT_EQ(r.entries[1].connection, "telnet");
    EXPECT_EQ(r.entries[1].user, "");
    EXPECT_EQ(r.entries[1].totalCalls, 0u);
    EXPECT_TRUE(r.entries[1].extras.empty()) << r.entries[1];
    for (const char* what : {"line 8: protocol \"Gopher\"", "line 9: terminal_type \"VT420\"", "line 10: screen_mode",
                             "line 11: is_favored", "line 12: number_of_calls", "line 13: created \"yesterday\"",
                             "line 14: overall_duration", "line 15: user_name"})
        EXPECT_TRUE(HasNoteContaining(r.notes, what, 1)) << what << "\n" << AllNotes(r.notes);
    EXPECT_EQ(r.entries[2].connection, "ssh");
    // Every note belongs to entry 1, so the entries before and after it are read without
    // complaint.
    for (const ListNote& n : r.notes) EXPECT_EQ(n.entry, 1u) << n.text;
    // Required keys missing are noted too.
    ListReadResult missing = Read("version = \"1.1.0\"\n[[addresses]]\ncomment = \"c\"\n");
    EXPECT_TRUE(HasNoteContaining(missing.notes, "no system_name", 0));
    EXPECT_TRUE(HasNoteContaining(missing.notes, "no address", 0));
}

TEST(IcyTermRead, EmptyBooksAndTheVersion) {
    // Empty text, a lone comment and a lone byte-order mark are accepted books with no entries,
    // just like an empty addresses array.
    for (const char* text : {"version = \"1.1.0\"\naddresses = []\n", "", "# nothing\n", "\xEF\xBB\xBF"}) {
        ListReadResult r = Read(text);
        EXPECT_TRUE(r.entries.empty()) << text;
    }
    EXPECT_TRUE(Read("version = \"1.1.0\"\naddresses = []\n").notes.empty());
    // A newer version, a version that is not a string, and an unknown top-level key are each noted
    // but do not refuse the book.
    EXPECT_TRUE(HasNoteContaining(Read("version = \"1.2.0\"\naddresses = []\n").notes, "newer than 1.1.0"));
    EXPECT_TRUE(HasNoteContaining(Read("version = 1.1\naddresses = []\n").notes, "version is not a text"));
    EXPECT_TRUE(HasNoteContaining(Read("version = \"1.1.0\"\nwindow = 3\naddresses = []\n").notes, "\"window\""));
}

// ---- Writing

TEST(IcyTermWrite, WritesTheCurrentFormInIcyTermsOrder) {
    // The writer uses a fixed key order rather than the order of the extras, gives extras their
    // TOML type (true, 2400 unquoted), writes arrays one item per line with a trailing comma, and
    // joins lastCall with last_call_time into a UTC date-time.
    ListReadResult r = Read(ListFixture("icyterm_08.toml"));
    ListWriteResult w = WriteIcyTerm(r.entries);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.bytes,
              "version = \"1.1.0\"\n"
              "\n[[addresses]]\n"
              "system_name = \"Every Key\"\n"
              "address = \"bbs.example.org:2323\"\n"
              "protocol = \"SSH\"\n"
              "modem_id = \"US Robotics\"\n"
              "is_favored = true\n"
              "user_name = \"sysop\"\n"
              "password = \"s3cret!\"\n"
              "auto_login = \"@W@N@D1@P\"\n"
              "comment = \"First line\"\n"
              "proxy_command = \"nc -X 5 -x proxy:1080 %h %p\"\n"
              "ssh_private_key = \"/home/me/.ssh/id_ed25519\"\n"
              "ssh_authentication = \"private_key\"\n"
              "terminal_type = \"Utf8Ansi\"\n"
              "screen_mode = \"Unicode(132, 52)\"\n"
              "ansi_music = \"Banana\"\n"
              "baud_emulation = 2400\n"
              "ice_mode = true\n"
              "font_name = \"IBM VGA 437\"\n"
              "custom_palette = [\n    [0, 0, 0],\n    [170, 0, 0],\n]\n"
              "created = \"2025-12-31T23:59:59Z\"\n"
              "updated = \"2026-01-02T03:04:05.250Z\"\n"
              "last_call = \"2026-08-05T13:01:02Z\"\n"
              "number_of_calls = 42\n"
              "uploaded_bytes = 1024\n"
              "downloaded_bytes = 1048576\n"
              "overall_duration = [\n    5400,\n    0,\n]\n"
              "last_call_duration = [\n    90,\n    500000000,\n]\n"
              "mouse_reporting_enabled = false\n"
              "lf_expand_off = true\n"
              "socks5_port = 1080\n"
              "\n[[addresses]]\n"
              "system_name = \"Defaults\"\n"
              "address = \"plain.example.org\"\n");
    // The defaults entry is written with only its two required keys, since absent keys already
    // read as defaults.
    EXPECT_TRUE(w.notes.empty()) << AllNotes(w.notes);
    // An empty list is written with an inline empty addresses array so the book still carries the
    // key the detector looks for.
    EXPECT_EQ(WriteIcyTerm({}).bytes, "version = \"1.1.0\"\naddresses = []\n");
    EXPECT_TRUE(Read(WriteIcyTerm({}).bytes).entries.empty());
}

// Every generation is written in the current form, and reading that back must give the same
// entries with no notes on either side.
TEST(IcyTermWrite, EveryGenerationReadWrittenAndReadAgainIsTheSame) {
    for (const char* fixture :
         {"icyterm_08.toml", "icyterm_0713.toml", "icyterm_074.toml", "icyterm_legacy.toml", "icyterm_bom_crlf.toml"}) {
        SCOPED_TRACE(fixture);
        ListReadResult first = Read(ListFixture(fixture));
        ListWriteResult w;
        ListReadResult again = ReadBack(first.entries, &w);
        EXPECT_TRUE(w.notes.empty()) << AllNotes(w.notes);
        EXPECT_TRUE(again.notes.empty()) << AllNotes(again.notes);
        ASSERT_EQ(again.entries.size(), first.entries.size());
        for (size_t i = 0; i < first.entries.size(); ++i)
            EXPECT_TRUE(SameEntry(again.entries[i], first.entries[i])) << again.entries[i] << "\n" << first.entries[i];
        // Writing the re-read entries must reproduce the same bytes, so the writer is
        // deterministic and its output loses nothing when read.
        EXPECT_EQ(WriteIcyTerm(again.entries).bytes, w.bytes);
    }
}

// The writer picks a literal form when a string contains quotes or backslashes but nothing that
// form cannot hold; otherwise it uses a multi-line form for newlines, or a basic string with
// escapes when both delimiters appear or a control character does.
TEST(IcyTermWrite, EachStringTakesTheFormIcyTermsWriterPicks) {
    struct Case {
        const char* value;
        const char* written;
    } cases[] = {
        {"Plain \xC3\xA9", "\"Plain \xC3\xA9\""},
        {"C:\\BBS \"x\"", "'C:\\BBS \"x\"'"},
        {"Two\nlines \"q\" end", "\"\"\"\nTwo\nlines \"q\" end\"\"\""},
        {"Two\nlines 'q' \\", "'''\nTwo\nlines 'q' \\'''"},
        {"It's \"both\" \\", "\"It's \\\"both\\\" \\\\\""},
        {"Bell\a and '''\n", "\"Bell\\u0007 and '''\\n\""},
        {"Tab\there", "\"Tab\\there\""},
        {"ends with quote\n\"", "'''\nends with quote\n\"'''"},
        {"''' and \"\"\"\n", "\"''' and \\\"\\\"\\\"\\n\""},
    };
    // Each value goes through the comment field, and the read-back check shows the chosen form
    // reads as the same text.
    for (const Case& c : cases) {
        WideEntry e;
        e.name = "N";
        e.connection = "telnet";
        e.address = "h";
        e.comment = c.value;
        ListWriteResult w;
        ListReadResult r = ReadBack({e}, &w);
        // Multi-line forms start with a newline after the delimiter, which the reader trims, so
        // the content keeps its first line intact.
        EXPECT_NE(w.bytes.find(std::string("\ncomment = ") + c.written + "\n"), std::string::npos) << c.value << "\n"
                                                                                                   << w.bytes;
        ASSERT_EQ(r.entries.size(), 1u);
        EXPECT_EQ(r.entries[0].comment, c.value);
    }
}

// Values the reader would reject are repaired or dropped on writing, each with a note, so that
// reading the output back raises none.
TEST(IcyTermWrite, NothingIcyTermWouldRefuseIsWritten) {
    WideEntry unnamed;
    unnamed.connection = "telnet";
    unnamed.address = "first.example";
    unnamed.port = 2323;
    WideEntry odd;
    odd.name = "Odd \xFF name";
    odd.connection = "mqtt";
    odd.address = "o.example";
    odd.extras = {{"icyterm.terminal_type", "VT420"},
                  {"icyterm.screen_mode", "Cga"},
                  {"icyterm.created", "yesterday"},
                  {"icyterm.is_favored", "yes"},
                  {"icyterm.overall_duration", "[1, -1]"},
                  {"icyterm.future key", "not toml"},
                  {"icyterm.last_call_time", "25:00:00"},
                  {"icyterm.x", "1"},
                  {"icyterm.x", "2"}};
    odd.lastCall = "2026-02-30";
    WideEntry nearest;
    nearest.name = "Nearest";
    nearest.connection = "sshna";
    nearest.address = "n.example";
    std::vector<WideEntry> entries = {unnamed, odd, nearest};
    ListWriteResult w;
    ListReadResult r = ReadBack(entries, &w);
    ASSERT_EQ(r.entries.size(), 3u);
    EXPECT_TRUE(r.notes.empty()) << AllNotes(r.notes);  // IcyTerm would load every value
    // The first entry's empty name is replaced by its address and port.
    EXPECT_EQ(r.entries[0].name, "first.example:2323");
    EXPECT_TRUE(HasNoteContaining(w.notes, "an empty name", 0));
    // The invalid byte is replaced by U+FFFD, written in UTF-8 as EF BF BD.
    EXPECT_EQ(r.entries[1].name, "Odd \xEF\xBF\xBD name");
    EXPECT_EQ(r.entries[1].connection, "telnet");
    // Of all the extras only the first "icyterm.x" survives; invalid values, a key that holds no
    // TOML value and the duplicate are dropped with notes.
    EXPECT_EQ(r.entries[1].extras, (std::vector<std::pair<std::string, std::string>>{{"icyterm.x", "1"}}));
    // The impossible date is dropped rather than written.
    EXPECT_EQ(r.entries[1].lastCall, "");
    for (const char* what :
         {"U+FFFD", "\"mqtt\" has no IcyTerm protocol", "terminal_type = \"VT420\"", "screen_mode = \"Cga\"",
          "created = \"yesterday\"", "is_favored = \"yes\"", "overall_duration", "\"future key\" holds no TOML value",
          "2026-02-30", "icyterm.x is given twice"})
        EXPECT_TRUE(HasNoteContaining(w.notes, what, 1)) << what << "\n" << AllNotes(w.notes);
    EXPECT_EQ(r.entries[2].connection, "ssh");
    // An unknown connection that is near to SSH is written as SSH with a note, unlike "mqtt",
    // which falls back to telnet.
    EXPECT_TRUE(HasNoteContaining(w.notes, "written as IcyTerm's SSH", 2));
    // Only the first entry is dropped by IcyTerm for an empty name.
    WideEntry second;
    second.connection = "modem";
    second.address = "555";
    // The second entry keeps its empty name when written and read back.
    EXPECT_EQ(ReadBack({nearest, second}).entries.at(1).name, "");
}

TEST(IcyTermWrite, TerminalsBaudRatesAndDosSettings) {
    struct Case {
        uint8_t terminalCode;
        const char* written;  // terminal_type line, or "" for none
        // Code 4 writes no terminal_type line because Ansi is the default; codes with no name of
        // their own are written as Ansi and noted.
        bool noted;
    } cases[] = {{4, "", false},
                 {5, "terminal_type = \"Avatar\"\n", false},
                 {10, "terminal_type = \"Ascii\"\n", false},
                 {3, "", true},
                 {17, "", true}};
    for (const Case& c : cases) {
        WideEntry e;
        e.name = "T";
        e.address = "555";
        e.terminalCode = c.terminalCode;
        ListWriteResult w = WriteIcyTerm({e});
        if (*c.written) EXPECT_NE(w.bytes.find(c.written), std::string::npos) << int(c.terminalCode);
        if (!*c.written) EXPECT_EQ(w.bytes.find("terminal_type"), std::string::npos) << int(c.terminalCode);
        // Checks on entry 0 that a note appears exactly when the case expects one.
        EXPECT_EQ(HasNoteContaining(w.notes, "written as Ansi", 0), c.noted) << int(c.terminalCode);
    }
    // 9600, what every entry without a rate has, is no emulation; another DOS
    // rate is emulated; IcyTerm's own rate stays while the DOS code says it.
    WideEntry e;
    e.name = "B";
    e.address = "555";
    EXPECT_EQ(WriteIcyTerm({e}).bytes.find("baud_emulation"), std::string::npos);
    e.baudCode = 4;
    // baudCode 4 writes its rate as an integer.
    EXPECT_NE(WriteIcyTerm({e}).bytes.find("baud_emulation = 2400\n"), std::string::npos);
    e.baudCode = 6;
    e.extras = {{"icyterm.baud_emulation", "31250"}};
    // Code 6 with a kept rate writes that rate, mirroring how 31250 was read.
    EXPECT_NE(WriteIcyTerm({e}).bytes.find("baud_emulation = 31250\n"), std::string::npos);
    e.baudCode = 9;
    // Code 9 writes 38400 even though the extra still holds 31250, so a code with a rate of its
    // own wins over the extra.
    EXPECT_NE(WriteIcyTerm({e}).bytes.find("baud_emulation = 38400\n"), std::string::npos);
    // The line settings and a DOS script have no place.
    WideEntry dos;
    dos.name = "Dos";
    dos.address = "555";
    dos.script = "LOGIN.SLC";
    dos.parityCode = 1;
    dos.protocolCode = 10;
    dos.extras = {{"syncterm.Font", "Topaz"}};
    // Fields the book has no key for are noted rather than written, and so are extras kept for
    // another list format.
    ListWriteResult w = WriteIcyTerm({dos});
    for (const char* what : {"script \"LOGIN.SLC\"", "parity E", "protocol Kermit", "syncterm.Font"})
        EXPECT_TRUE(HasNoteContaining(w.notes, what, 0)) << what << "\n" << AllNotes(w.notes);
}

// Only the cases without a note are compared whole after reading back, since a noted case changes
// the entry on purpose.
TEST(IcyTermWrite, AddressesReadBackAsTheyWereMeant) {
    struct Case {
        const char* connection;
        const char* address;
        uint32_t port;
        const char* written;
        bool noted;
    } cases[] = {
        {"telnet", "bbs.example", 0, "bbs.example", false},
        {"telnet", "bbs.example", 23, "bbs.example:23", false},
        {"modem", "1-800-555-0199", 0, "1-800-555-0199", false},
        {"modem", "555", 23, "555", true},
        {"telnet", "2001:db8::1", 0, "2001:db8::1:23", true},
        {"ssh", "::1", 0, "::1:22", true},
        {"telnet", "host:70000", 0, "host:70000", false},
        {"securewebsocket", "wss://w.example/path", 0, "wss://w.example/path", false},
        {"telnet", "wss://w.example/path", 0, "wss://w.example/path", true},
        {"telnet", "me@h.example", 0, "me@h.example", true},
        {"telnet", "big.example", 70000, "big.example", true},
    };
    for (const Case& c : cases) {
        WideEntry e;
        e.name = "A";
        e.connection = c.connection;
        e.address = c.address;
        e.port = c.port;
        ListWriteResult w;
        ListReadResult r = ReadBack({e}, &w);
        EXPECT_NE(w.bytes.find(std::string("\naddress = \"") + c.written + "\"\n"), std::string::npos)
            << c.address << "\n"
            << w.bytes;
        EXPECT_EQ(!w.notes.empty(), c.noted) << c.address << "\n" << AllNotes(w.notes);
        if (!c.noted) EXPECT_TRUE(SameEntry(r.entries.at(0), e)) << r.entries.at(0) << "\n" << e;
    }
}

TEST(IcyTermWrite, PasswordsNeverAppearInNotes) {
    WideEntry e;
    e.name = "P";
    e.address = "h";
    // The invalid byte makes the password need a note, which must name the field but never quote
    // the value.
    e.password = "hunter2\xFF";
    ListWriteResult w = WriteIcyTerm({e});
    EXPECT_TRUE(HasNoteContaining(w.notes, "password", 0)) << AllNotes(w.notes);
    for (const ListNote& n : w.notes) EXPECT_EQ(n.text.find("hunter2"), std::string::npos) << n.text;
}

TEST(IcyTermDetect, ToldByItsVersionAndAddresses) {
    EXPECT_TRUE(LooksLikeIcyTerm(ListFixture("icyterm_08.toml")));
    EXPECT_TRUE(LooksLikeIcyTerm(ListFixture("icyterm_legacy.toml")));
    EXPECT_TRUE(LooksLikeIcyTerm(ListFixture("icyterm_bom_crlf.toml")));
    EXPECT_TRUE(LooksLikeIcyTerm("version = \"1.1.0\"\naddresses = []\n"));
    EXPECT_TRUE(LooksLikeIcyTerm("version = \"1.1.0\"\n[[ addresses ]]\n"));
    EXPECT_FALSE(LooksLikeIcyTerm("[A]\nAddress=x\n"));
    EXPECT_FALSE(LooksLikeIcyTerm("[x]\naddresses = [1]\n"));
    EXPECT_FALSE(LooksLikeIcyTerm(""));
    // This fails only when the SyncTerm detector claims the book and the IcyTerm detector does
    // not.
    EXPECT_FALSE(LooksLikeSyncTerm(ListFixture("icyterm_08.toml")) &&
                 !LooksLikeIcyTerm(ListFixture("icyterm_08.toml")));
}

// ---- Through the other lists

void ExpectSharedFieldsEqual(const WideEntry& a, const WideEntry& b, const std::string& where) {
    EXPECT_EQ(a.name, b.name) << where;
    EXPECT_EQ(a.address, b.address) << where;
    EXPECT_EQ(a.connection, b.connection) << where;
    EXPECT_EQ(a.port, b.port) << where;
    EXPECT_EQ(a.user, b.user) << where;
    EXPECT_EQ(a.password, b.password) << where;
    EXPECT_EQ(a.comment, b.comment) << where;
    EXPECT_EQ(a.lastCall, b.lastCall) << where;
    EXPECT_EQ(a.totalCalls, b.totalCalls) << where;
}

TEST(IcyTermRoundTrip, SyncTermToIcyTermToSyncTermKeepsEveryFieldBothHave) {
    // Boards cover each connection type, a board with no ConnectionType, and a name with quotes,
    // '=', ';' and an apostrophe that must survive both writers.
    const std::string lst =
        "[Telnet Board]\n\tAddress=t.example.org\n\tConnectionType=Telnet\n\tPort=2323\n\tUserName=bob\n"
        "\tPassword=pw\n\tComment:\"line one\\nline two\"\n\tLastConnected=Aug  5 2026 13:01:02\n\tTotalCalls=9\n"
        "[SSH Board]\n\tAddress=s.example.org\n"
        "[Dial Board]\n\tAddress=555-0100\n\tConnectionType=Modem\n"
        "[Raw Board]\n\tAddress=r.example.org\n\tConnectionType=Raw\n\tPort=6400\n"
        "[RLogin Board]\n\tAddress=l.example.org\n\tConnectionType=RLogin\n"
        "[Swapped Board]\n\tAddress=w.example.org\n\tConnectionType=RLoginReversed\n"
        "[Caf\xC3\xA9 \"Odd\" = ; 'x']\n\tAddress=o.example.org\n\tConnectionType=Telnet\n";
    ListReadResult st = ParseSyncTerm(lst);
    ASSERT_TRUE(st.ok);
    ASSERT_EQ(st.entries.size(), 7u);
    ListReadResult icy = ReadBack(st.entries);
    ASSERT_EQ(icy.entries.size(), st.entries.size());
    ListReadResult st2 = ParseSyncTerm(WriteSyncTerm(icy.entries).bytes);
    ASSERT_EQ(st2.entries.size(), st.entries.size());
    for (size_t i = 0; i < st.entries.size(); ++i) {
        // Both the IcyTerm reading and the SyncTerm reading after the round trip are compared to
        // the first SyncTerm reading, so a loss at either step shows.
        ExpectSharedFieldsEqual(icy.entries[i], st.entries[i], "icyterm " + st.entries[i].name);
        ExpectSharedFieldsEqual(st2.entries[i], st.entries[i], "syncterm again " + st.entries[i].name);
    }
}

TEST(IcyTermRoundTrip, QodemToIcyTermToQodemKeepsEveryFieldBothHave) {
    ListReadResult qd = ParseQodem(ListFixture("every_key.txt"));
    ASSERT_TRUE(qd.ok);
    ListReadResult icy = ReadBack(qd.entries);
    ListReadResult qd2 = ParseQodem(WriteQodem(icy.entries).bytes);
    ASSERT_EQ(qd2.entries.size(), qd.entries.size());
    for (size_t i = 0; i < qd.entries.size(); ++i) {
        ExpectSharedFieldsEqual(icy.entries[i], qd.entries[i], "icyterm " + qd.entries[i].name);
        ExpectSharedFieldsEqual(qd2.entries[i], qd.entries[i], "qodem again " + qd.entries[i].name);
        // The baud code is compared as well, since both of these formats carry a rate.
        EXPECT_EQ(qd2.entries[i].baudCode, qd.entries[i].baudCode) << qd.entries[i].name;
    }
}

TEST(IcyTermRoundTrip, TheGuidesListBecomesAnIcyTermBook) {
    ListReadResult guide = ParseBbsGuide(ListFixture("bbslist.csv"));
    ASSERT_TRUE(guide.ok);
    ASSERT_FALSE(guide.entries.empty());
    ListReadResult icy = ReadBack(guide.entries);
    ASSERT_EQ(icy.entries.size(), guide.entries.size());
    // Guide entries must be written so that reading them back raises no note.
    EXPECT_TRUE(icy.notes.empty()) << AllNotes(icy.notes);
    for (size_t i = 0; i < guide.entries.size(); ++i)
        ExpectSharedFieldsEqual(icy.entries[i], guide.entries[i], guide.entries[i].name);
}

TEST(IcyTermRoundTrip, OurJsonCarriesEveryKeyAsExtras) {
    ListReadResult icy = Read(ListFixture("icyterm_08.toml"));
    ListWriteResult json = WriteJson(icy.entries);
    EXPECT_TRUE(json.notes.empty()) << AllNotes(json.notes);
    ListReadResult back = ParseJson(json.bytes);
    ASSERT_TRUE(back.ok) << back.error;
    ASSERT_EQ(back.entries.size(), icy.entries.size());
    for (size_t i = 0; i < icy.entries.size(); ++i)
        EXPECT_TRUE(SameEntry(back.entries[i], icy.entries[i])) << back.entries[i] << "\n" << icy.entries[i];
    // Entries read back from JSON must write to the same bytes, so every IcyTerm key survives as a
    // text extra.
    EXPECT_EQ(WriteIcyTerm(back.entries).bytes, WriteIcyTerm(icy.entries).bytes);
    // Extras are texts; the DOS date comes from lastCall alone.
    ListReadResult odd = ParseJson(
        "[{\"name\": \"A\", \"lastCall\": \"940315\", \"extras\": {\"n\": 1, \"dos.lastCall\": \"x\", "
        "\"deep\": {\"x\": \"y\"}, \"icyterm.is_favored\": \"true\"}}]");
    ASSERT_TRUE(odd.ok) << odd.error;
    ASSERT_EQ(odd.entries.size(), 1u);
    // Extras that are not texts are dropped with notes, and dos.lastCall takes "940315" from
    // lastCall instead of the "x" it was given.
    EXPECT_EQ(odd.entries[0].extras, (std::vector<std::pair<std::string, std::string>>{
                                         {"dos.lastCall", "940315"}, {"icyterm.is_favored", "true"}}));
    for (const char* what : {"extras: n is no text", "extras: dos.lastCall comes from", "extras: deep is no text"})
        EXPECT_TRUE(HasNoteContaining(odd.notes, what, 0)) << what << "\n" << AllNotes(odd.notes);
}

}  // namespace
