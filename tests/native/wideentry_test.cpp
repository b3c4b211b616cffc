// The wide entry and our own list units: DirEntry <-> WideEntry, addresses in
// phone fields, the CSV and JSON lists, DOSBox's phone book.
#include <random>

#include "formats/lists/listexport.h"
#include "formats/lists/phonebook.h"
#include "model/wideconvert.h"
#include "tests/native/format_support.h"
#include "tests/native/list_support.h"

namespace {

// SplitPhoneAddress accepts a host name with a letter, or a dotted IPv4 address, each with an
// optional :port. The port must be 1 to 65535 with no leading zero. Text that starts with a digit
// and is no IPv4 address stays a phone number, and so does text with blanks, an empty label or a
// dash at a label's end.
TEST(PhoneField, AddressOrNumber) {
    struct Case {
        const char* phone;
        bool address;
        const char* host;
        uint32_t port;
    } cases[] = {
        {"bbs.example.com", true, "bbs.example.com", 0},
        {"bbs.example.com:2323", true, "bbs.example.com", 2323},
        {"192.168.1.10", true, "192.168.1.10", 0},
        {"10.0.0.1:65535", true, "10.0.0.1", 65535},
        {"localhost", true, "localhost", 0},
        {"xibalba.l33t.codes:44510", true, "xibalba.l33t.codes", 44510},
        {"555-1234", false, "", 0},
        {"5551234", false, "", 0},
        {"1-800-555-0199", false, "", 0},
        {"555.123.4567", false, "", 0},   // dots, but no letter and no IPv4
        {"1-800-FLOWERS", false, "", 0},  // a vanity number starts with a digit
        {"9,555-1234", false, "", 0},
        {"*70,555-1234", false, "", 0},
        {"256.1.1.1", false, "", 0},
        {"01.2.3.4", false, "", 0},
        {"bbs.example.com:023", false, "", 0},  // would not be written back the same
        {"bbs.example.com:70000", false, "", 0},
        {"bbs.example.com:0", false, "", 0},
        {"bbs.example.com:", false, "", 0},
        {"bbs-.example.com", false, "", 0},
        {"bbs..example.com", false, "", 0},
        {"bbs example.com", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string host;
        // A port of 99 to start shows that an address given without a port sets the port to 0.
        uint32_t port = 99;
        EXPECT_EQ(SplitPhoneAddress(c.phone, host, port), c.address) << c.phone;
        // For a phone number the host and port are not checked.
        if (!c.address) continue;
        EXPECT_EQ(host, c.host) << c.phone;
        EXPECT_EQ(port, c.port) << c.phone;
    }
}

// DOS dates are YYMMDD. Years 70 to 99 become 19xx and 00 to 69 become 20xx, so "691231" is
// 2069-12-31. A bad month or day, a non-digit or the wrong length gives an empty text. "000229" is
// valid because 2000 is a leap year.
TEST(WideEntry, DosDatesGetTheirCentury) {
    struct Case {
        const char* dos;
        const char* iso;
    } cases[] = {
        {"931231", "1993-12-31"},
        {"700101", "1970-01-01"},
        {"691231", "2069-12-31"},
        {"000229", "2000-02-29"},
        {"991399", ""},
        {"930132", ""},
        {"930001", ""},
        {"ABCDEF", ""},
        {"9312", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DateOfDosText(c.dos), c.iso) << c.dos;
}

// Every record, whatever its bytes, comes back exactly from a wide entry, in
// both code pages; the phone field goes back as the entry's dial string.
TEST(WideEntry, EveryRecordComesBackExactly) {
    // The fixed seed makes every run draw the same records, so a failure can be repeated.
    std::mt19937 rng(15);
    for (CodePage cp : {CodePage::Cp437, CodePage::Cp1252}) {
        for (int n = 0; n < 2000; ++n) {
            DirEntry e{};
            auto fill = [&](char* p, size_t cap) {
                // The length stays below the capacity, so a terminator remains. The bytes are 1 to
                // 255, so no zero falls inside the text.
                size_t len = rng() % cap;
                for (size_t i = 0; i < len; ++i) p[i] = static_cast<char>(1 + rng() % 255);
            };
            fill(e.name, sizeof e.name);
            static const char* kPhones[] = {"555-1234", "bbs.example:2323", "10.0.0.1", "x.y", ""};
            // Every third record takes a fixed phone instead, some of them addresses with or
            // without a port.
            if (n % 3)
                fill(e.phone, sizeof e.phone);
            else
                std::strcpy(e.phone, kPhones[n % 5]);
            fill(e.password, sizeof e.password);
            fill(e.script, sizeof e.script);
            static const char* kDates[] = {"931231", "000101", "991399", "ABC", "", "\xE9\xE9"};
            // The dates include texts that are not valid dates, and these must still come back
            // byte for byte.
            std::strcpy(e.lastCall, kDates[n % 6]);
            e.totalCalls = static_cast<uint16_t>(rng());
            e.baudCode = static_cast<uint8_t>(rng());
            e.dataBitsCode = static_cast<uint8_t>(rng());
            e.stopBitsCode = static_cast<uint8_t>(rng());
            e.parityCode = static_cast<uint8_t>(rng());
            e.protocolCode = static_cast<uint8_t>(rng());
            e.terminalCode = static_cast<uint8_t>(rng());
            e.prefixCode = static_cast<uint8_t>(rng());
            // Only the low five option bits are drawn.
            e.options = static_cast<uint8_t>(rng() & 0x1F);
            WideEntry w = WidenEntry(e, cp);
            std::vector<std::string> losses;
            // The dial string is used as the phone, and 17 is the phone length allowed. With 15,
            // below, the phone is cut to 15 characters.
            DirEntry back = NarrowEntry(w, cp, DialString(w), 17, losses);
            size_t at = 0;
            while (at < sizeof e && reinterpret_cast<char*>(&back)[at] == reinterpret_cast<char*>(&e)[at]) ++at;
            ASSERT_EQ(at, sizeof e) << "record " << n << ": first difference at byte " << at << " "
                                    << int(reinterpret_cast<unsigned char*>(&back)[at]) << " vs "
                                    << int(reinterpret_cast<unsigned char*>(&e)[at]);
            EXPECT_TRUE(losses.empty()) << losses[0];
        }
    }
}

TEST(WideEntry, NarrowingSaysWhatItLoses) {
    WideEntry w;
    w.name = "The Very Long Name Of A Board Today";
    w.connection = "telnet";
    w.address = "xibalba.l33t.codes";
    w.port = 44510;
    w.password = "secret-password-long";
    w.user = "sysop";
    w.comment = "fine board";
    w.lastCall = "1965-03-04";
    w.totalCalls = 70000;
    w.extras = {{"syncterm.Font", "Topaz"}, {"syncterm.Password", ""}};
    std::vector<std::string> losses;
    // Narrowing here allows a phone of 15 characters.
    DirEntry e = NarrowEntry(w, CodePage::Cp437, DialString(w), 15, losses);
    // The name is cut to 25 characters. The address and port make the dial string, which is cut to
    // 15 characters.
    EXPECT_STREQ(e.name, "The Very Long Name Of A B");
    EXPECT_STREQ(e.phone, "xibalba.l33t.co");
    // A 1965 date is written as 650304, which DateOfDosText reads back as 2065.
    EXPECT_STREQ(e.lastCall, "650304");
    // The total is held at 65535 instead of wrapping.
    EXPECT_EQ(static_cast<int>(e.totalCalls), 65535);  // a copy: the record is packed
    std::string all;
    for (const std::string& l : losses) all += l + "|";
    EXPECT_EQ(all,
              "name 'The Very Long Name Of A Board Today' cut to 25 characters|"
              "address 'xibalba.l33t.codes:44510' cut to 'xibalba.l33t.co'|"
              "password cut to 14 characters|"
              "last call 1965-03-04 written as 650304 (read back as 2065-03-04)|"
              "total calls 70000 becomes 65535|user 'sysop' dropped|comment dropped|"
              "settings with no place in a DOS entry dropped: syncterm.Font|");
    // The password is reported only by its length, never by its text.
    EXPECT_EQ(all.find("secret"), std::string::npos);

    losses.clear();
    WideEntry cafe;
    cafe.name = "Café ☕ 日本";
    cafe.password = "naïve☕";
    // Characters the code page lacks become '?'. Each field reports how many there were, with
    // "character" for one and "characters" for more.
    e = NarrowEntry(cafe, CodePage::Cp437, "", 17, losses);
    EXPECT_STREQ(e.name, "Caf\x82 ? ??");
    EXPECT_STREQ(e.password, "na\x8Bve?");
    ASSERT_EQ(losses.size(), 2u);
    EXPECT_EQ(losses[0], "name: 3 characters not in code page 437 become '?'");
    EXPECT_EQ(losses[1], "password: 1 character not in code page 437 become '?'");
}

// ---- CSV and JSON

TEST(OurLists, EveryColumnAndKeyReadsBack) {
    WideEntry w;
    // The name holds quotes, a comma, brackets and CR LF, all of which the quoting of both formats
    // must carry through.
    w.name = "Odd \"name\", [x]=y; ünï\r\nline";
    w.connection = "telnet";
    w.address = "bbs.example.com";
    w.port = 2323;
    w.password = "pw";
    w.script = "LOGIN.SLC";
    w.user = "me";
    w.comment = "a, \"b\"\nc";
    w.lastCall = "2024-02-29";
    w.totalCalls = 123456;
    w.baudCode = 11;
    w.dataBitsCode = 3;
    w.stopBitsCode = 2;
    w.parityCode = 1;
    w.protocolCode = 200;
    w.terminalCode = 17;
    w.prefixCode = 2;
    w.options = 0x15;
    WideEntry modem;
    modem.name = "Dial";
    modem.address = "1-800-555-0199";
    // Pairs each writer with its parser so that the same checks run over CSV and JSON.
    struct Unit {
        ListWriteResult (*write)(const std::vector<WideEntry>&);
        ListReadResult (*parse)(std::string_view);
    };
    for (Unit u : {Unit{WriteCsv, ParseCsv}, Unit{WriteJson, ParseJson}}) {
        auto write = u.write;
        auto parse = u.parse;
        // The second entry has no connection and a phone number as its address. It reads back as a
        // modem entry with port 0.
        ListWriteResult out = write({w, modem});
        ASSERT_TRUE(out.ok);
        ListReadResult in = parse(out.bytes);
        ASSERT_TRUE(in.ok) << in.error;
        EXPECT_EQ(AllNotes(in.notes), "");
        ASSERT_EQ(in.entries.size(), 2u);
        const WideEntry& b = in.entries[0];
        EXPECT_EQ(b.name, w.name);
        EXPECT_EQ(b.connection, "telnet");
        EXPECT_EQ(b.address, "bbs.example.com");
        EXPECT_EQ(b.port, 2323u);
        EXPECT_EQ(b.password, "pw");
        EXPECT_EQ(b.script, "LOGIN.SLC");
        EXPECT_EQ(b.user, "me");
        EXPECT_EQ(b.comment, w.comment);
        EXPECT_EQ(b.lastCall, "2024-02-29");
        EXPECT_EQ(b.totalCalls, 123456u);
        EXPECT_EQ(std::vector<int>({b.baudCode, b.dataBitsCode, b.stopBitsCode, b.parityCode, b.protocolCode,
                                    b.terminalCode, b.prefixCode, b.options}),
                  std::vector<int>({11, 3, 2, 1, 200, 17, 2, 0x15}));
        EXPECT_EQ(in.entries[1].connection, "modem");
        EXPECT_EQ(in.entries[1].address, "1-800-555-0199");
        EXPECT_EQ(in.entries[1].port, 0u);
    }
}

TEST(OurLists, AbsentColumnsTakeDefaultsAndDamagedLinesAreSkipped) {
    // The byte-order mark before the header is skipped, and the unknown column is noted once. The
    // line with too few fields and the line whose quote runs to the end are skipped with a note.
    // The blank line is skipped without one.
    ListReadResult r = ParseCsv(
        "\xEF\xBB\xBFname,phone,extra\r\n"
        "Only Name,555,x\r\n"
        "Host,bbs.example.com:2323,x\n"  // modem by default: the phone stays a number
        "too,few\r\n"
        "\r\n"
        "\"Unclosed,1,2\r\n");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.entries.size(), 2u);
    WideEntry d;
    EXPECT_EQ(r.entries[0].name, "Only Name");
    EXPECT_EQ(r.entries[0].address, "555");
    EXPECT_EQ(r.entries[0].connection, "modem");
    EXPECT_EQ(r.entries[0].baudCode, d.baudCode);
    EXPECT_EQ(r.entries[0].lastCall, "");
    EXPECT_EQ(r.entries[1].address, "bbs.example.com:2323");
    // Notes start with the entry's index, or with "file" for the file as a whole.
    EXPECT_EQ(AllNotes(r.notes),
              "file: column 'extra' is not ours and is ignored\n"
              "file: line 4: 2 fields where the header has 3; skipped\n"
              "file: line 6: a quoted field runs to the end of the file; skipped\n");

    // TELNET reads as telnet, and the port 99 comes from the phone column because 70000 is no
    // port. "ABC" is no date, so lastCall stays empty while the DOS text is kept. Values outside
    // their range or not numbers keep the default, with a note.
    r = ParseCsv("name,phone,baudCode,port,connection,lastCall\r\nA,h.example:99,300,70000,TELNET,ABC\r\nB,,x,,,\r\n");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].connection, "telnet");
    EXPECT_EQ(r.entries[0].address, "h.example");
    EXPECT_EQ(r.entries[0].port, 99u);  // from the phone column, the port column being no port
    EXPECT_EQ(r.entries[0].lastCall, "");
    EXPECT_EQ(DosLastCall(r.entries[0]), "ABC");  // a DOS date text that is no date is kept
    EXPECT_EQ(AllNotes(r.notes),
              "0: line 2: baudCode 300 is no code 0-255; the default is kept\n"
              "0: line 2: port 70000 is no port 0-65535; it is left out\n"
              "1: line 3: baudCode 'x' is no number; the default is kept\n");

    // A column given twice: the last one counts; an empty host column is
    // the host, even when the phone column holds an address.
    {
        // The second lastCall column wins. The empty host column makes the address empty, even
        // though the phone holds an address. Writing and reading again keeps both the empty
        // address and the extras.
        ListReadResult twice = ParseCsv(
            "name,lastCall,lastCall,connection,host,phone\r\n"
            "A,ABC,931231,telnet,,h.example:23\r\n");
        ASSERT_EQ(twice.entries.size(), 1u);
        EXPECT_EQ(twice.entries[0].lastCall, "1993-12-31");
        EXPECT_EQ(twice.entries[0].extras.size(), 1u);
        EXPECT_EQ(twice.entries[0].address, "");
        ListReadResult back = ParseCsv(WriteCsv(twice.entries).bytes);
        ASSERT_EQ(back.entries.size(), 1u);
        EXPECT_EQ(back.entries[0].address, "");
        EXPECT_EQ(back.entries[0].extras, twice.entries[0].extras);
    }
    // A header with none of this format's columns is refused, while an empty file reads as no
    // entries.
    EXPECT_FALSE(ParseCsv("bbsName,TelnetAddress\r\nA,b\r\n").ok);
    EXPECT_TRUE(ParseCsv("").ok);

    // Values of the wrong type are noted against their entry and left out. The unknown key x is
    // noted once, although it appears twice. Items that are not objects, such as 3 and the nested
    // array, are skipped with a note each, and the nested array is not searched.
    r = ParseJson(R"([{"name": "A", "baudCode": -1, "port": 1.5, "user": 7, "comment": ["x"], "x": 1, "x": 2},
                      3, [[{"name": "inner"}]], {"phone": "555"}])");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].name, "A");
    EXPECT_EQ(r.entries[1].address, "555");
    EXPECT_EQ(AllNotes(r.notes),
              "0: baudCode -1 is out of range; the default is kept\n"
              "0: port is the number 1.5; it is left out\n"
              "0: user should be text, not a number; it is left out\n"
              "0: comment is an array; it is left out\n"
              "file: key 'x' is not ours and is ignored\n"
              "file: an array item that is no object is skipped\n"
              "file: an array item that is no object is skipped\n");

    // These are hard errors. Each one fails the whole file with its line number and leaves no
    // entries.
    struct Bad {
        const char* json;
        const char* error;
    } bad[] = {
        {"{\"name\": \"A\"}", "line 1: the file holds an object, not an array of entries"},
        {"[{\"name\": \"A\"},\n {\"name\": }]", "line 2: "},
        {"[{\"name\": \"A\"}] x", "line 1: "},
        {"\"text\"", "line 1: the file holds a single value"},
        {"[{\"name\": \"\xFF\"}]", "line 1: "},
    };
    for (const Bad& b : bad) {
        ListReadResult br = ParseJson(b.json);
        EXPECT_FALSE(br.ok) << b.json;
        EXPECT_TRUE(br.entries.empty());
        EXPECT_EQ(br.error.rfind(b.error, 0), 0u) << b.json << " -> " << br.error;
    }
    EXPECT_TRUE(ParseJson("[]").ok);
}

// CSV is recognised by its header, with or without a byte-order mark. JSON needs '[' after any
// whitespace, but "[My BBS]" followed by key lines does not count. An object or empty text is not
// JSON.
TEST(OurLists, DetectedByTheirOwnStart) {
    EXPECT_TRUE(LooksLikeCsv(CsvHeader()));
    EXPECT_TRUE(LooksLikeCsv("\xEF\xBB\xBF" + CsvHeader()));
    EXPECT_FALSE(LooksLikeCsv("bbsName,bbsSysop\r\n"));
    EXPECT_TRUE(LooksLikeJson(" \r\n[]"));
    EXPECT_FALSE(LooksLikeJson("{}"));
    EXPECT_FALSE(LooksLikeJson("[My BBS]\nAddress=x\n"));
    EXPECT_TRUE(LooksLikeJson("[\n  {\"name\": \"A\"}]"));
    EXPECT_FALSE(LooksLikeJson(""));
}

// ---- DOSBox phone book

TEST(PhoneBook, ReadAsDosBoxReadsIt) {
    // A line is a number, whitespace and an address, and words after the address are ignored. A
    // final line without a line break is still read. The dashed number, the REM line, the single
    // word and the blank line give no line. "# c.example:23" is kept with '#' as its number.
    PhoneBookReadResult r = ParsePhoneBook(
        "5550100 bbs.example.com:2323\r\n"
        "  5550101\thost.example   trailing words\n"
        "555-0102 dashed.example\n"
        "REM a b\n"
        "# c.example:23\n"
        "5550100 second.example\n"
        "lonely\n"
        "\n"
        "5550103 last.example");
    ASSERT_EQ(r.lines.size(), 5u);
    EXPECT_EQ(r.lines[0].address, "bbs.example.com:2323");
    EXPECT_EQ(r.lines[1].number, "5550101");
    EXPECT_EQ(r.lines[1].address, "host.example");
    EXPECT_EQ(r.lines[2].number, "#");  // DOSBox loads it: '#' is a valid number character
    EXPECT_EQ(r.lines[4].address, "last.example");
    // Both 5550100 lines stay in lines, but the mapping takes the first one.
    EXPECT_EQ(PhoneBookByNumber(r.lines).at("5550100"), "bbs.example.com:2323");  // the first line wins
    EXPECT_EQ(r.notes.size(), 3u);
}

TEST(PhoneBook, KeepsEveryNumberItHasAndNeverReusesOne) {
    std::vector<PhoneBookLine> old = {{"5550100", "a.example:2323"},
                                      {"5550200", "gone.example"},
                                      {"5550100", "shadowed.example"},
                                      {"1234567890123456", "long.example"}};
    // 15 is the longest number allowed. Reserve blocks 5550201 even though no line uses it.
    PhoneBookPlan plan(old, 15);
    plan.Reserve("5550201");
    // An existing host and port get their number back, with the host matched whatever its case.
    EXPECT_EQ(plan.NumberFor("A.EXAMPLE", 2323), "5550100");
    // New numbers continue after the highest one used or reserved: 5550201 is reserved, so the
    // first new number is 5550202. Port 23 counts the same as no port.
    EXPECT_EQ(plan.NumberFor("new.example", 0), "5550202");
    EXPECT_EQ(plan.NumberFor("new.example", 23), "5550202");  // DOSBox's default port
    // The only line for shadowed.example loses to the first 5550100, and long.example's number is
    // too long. Both therefore get new numbers. 5550200 stays taken even though nothing asks for
    // it.
    EXPECT_EQ(plan.NumberFor("shadowed.example", 0), "5550203");
    EXPECT_EQ(plan.NumberFor("long.example", 0), "5550204");  // too long for the field
    ASSERT_EQ(plan.Added().size(), 3u);
    // The added lines are appended after the old text, and a line break is put in first because
    // the old text lacks a final one.
    EXPECT_EQ(AppendPhoneBook("5550100 a.example:2323", plan.Added()),
              "5550100 a.example:2323\n5550202 new.example\n5550203 shadowed.example\n5550204 long.example\n");
}

}  // namespace
