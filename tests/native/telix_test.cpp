/*
 * Tests for the Telix directory reader and writer, using hand-built files: a 64-byte header holds
 * four signature bytes, a little-endian version, a little-endian entry count and 56 zero bytes,
 * and one 86-byte entry follows for each record. TelixFields holds one entry's raw file bytes with
 * defaults, TelixEntry packs them into the fixed layout, and TelixHeader and TelixFile put the
 * header in front. Reading tests load such bytes through ReadTelixFile and check the translated
 * DirEntry table, list calls, status paints and messages. Writing tests fill the table with
 * SetTable and compare what WriteTelixFile saves byte by byte, and the round trip runs both.
 */
#include "tests/native/format_support.h"

namespace {

// Raw field values of one file entry, in file order. The defaults make a valid entry: baud byte 2
// reads as code 4, the all-space date reads as no last call and protocol 'X' reads as code 1.
struct TelixFields {
    std::string name = "BBS";
    std::string phone = "555-0100";
    uint8_t baud = 2, parity = 0, dataBits = 8, stopBits = 1;
    std::string script;
    std::string date = "      ";  // MMDDYY
    uint16_t calls = 0;
    uint8_t terminal = 0;
    uint8_t protocol = 'X';
    uint8_t options = 0;
    uint8_t prefix = 1;
    std::string password;
};

// Packs the fields in file order, and Field pads each text to its width. The offsets follow from
// the widths: name 0, phone 25, the four line bytes 42 to 45, script 46, date 58, calls 64,
// terminal 66, protocol 67, options 68, two zero bytes, prefix 71 and password 72. The write tests
// index these offsets directly.
Bytes TelixEntry(const TelixFields& f) {
    Bytes e = Cat({Field(f.name, 25),
                   Field(f.phone, 17),
                   {f.baud, f.parity, f.dataBits, f.stopBits},
                   Field(f.script, 12),
                   Field(f.date, 6),
                   U16(f.calls),
                   {f.terminal, f.protocol, f.options, 0, 0, f.prefix},
                   Field(f.password, 14)});
    // 25 + 17 + 4 + 12 + 6 + 2 + 6 + 14 = 86, so a changed width fails here before any read or
    // write test runs.
    EXPECT_EQ(e.size(), 86u);
    return e;
}

// The version defaults to 1, the value the writer emits, and the reader ignores it (see the
// 600-entry test). 4 + 2 + 2 + 56 makes the 64-byte header.
Bytes TelixHeader(uint16_t count, uint16_t version = 1) {
    return Cat({{0x1A, 0x29, 0x2B, 0x2E}, U16(version), U16(count), Bytes(56, 0)});
}

Bytes TelixFile(const std::vector<TelixFields>& entries) {
    // The header count comes from the vector. A test that needs a count that disagrees with its
    // entries builds the header directly, as the damaged-file tests do.
    Bytes file = TelixHeader(static_cast<uint16_t>(entries.size()));
    for (const TelixFields& f : entries) {
        Bytes e = TelixEntry(f);
        file.insert(file.end(), e.begin(), e.end());
    }
    return file;
}

using TelixTest = FormatTest;

// ---- Reading: every translation, file byte to record code

TEST_F(TelixTest, ReadTranslatesEveryCodeByItsTable) {
    // Each case sets one file byte through a TelixFields member pointer and names the DirEntry
    // member that must hold the translated code, so one list drives every table. Out-of-range
    // bytes show the fallbacks: unknown baud bytes give 4, and unknown protocol letters and
    // terminals give 0. Letters are case sensitive, so 'x' gives 0 while 'X' gives 1.
    struct Case {
        const char* what;
        uint8_t fileByte;
        uint8_t TelixFields::*field;
        uint8_t DirEntry::*code;
        uint8_t expected;
    } cases[] = {
        {"baud", 0, &TelixFields::baud, &DirEntry::baudCode, 1},
        {"baud", 1, &TelixFields::baud, &DirEntry::baudCode, 3},
        {"baud", 2, &TelixFields::baud, &DirEntry::baudCode, 4},
        {"baud", 3, &TelixFields::baud, &DirEntry::baudCode, 5},
        {"baud", 4, &TelixFields::baud, &DirEntry::baudCode, 6},
        {"baud", 5, &TelixFields::baud, &DirEntry::baudCode, 8},
        {"baud", 6, &TelixFields::baud, &DirEntry::baudCode, 9},
        {"baud", 7, &TelixFields::baud, &DirEntry::baudCode, 10},
        {"baud", 8, &TelixFields::baud, &DirEntry::baudCode, 11},
        {"baud", 9, &TelixFields::baud, &DirEntry::baudCode, 4},
        {"baud", 255, &TelixFields::baud, &DirEntry::baudCode, 4},
        {"protocol", 'X', &TelixFields::protocol, &DirEntry::protocolCode, 1},
        {"protocol", '1', &TelixFields::protocol, &DirEntry::protocolCode, 3},
        {"protocol", 'G', &TelixFields::protocol, &DirEntry::protocolCode, 4},
        {"protocol", 'Y', &TelixFields::protocol, &DirEntry::protocolCode, 5},
        {"protocol", 'E', &TelixFields::protocol, &DirEntry::protocolCode, 7},
        {"protocol", 'Z', &TelixFields::protocol, &DirEntry::protocolCode, 8},
        {"protocol", 'A', &TelixFields::protocol, &DirEntry::protocolCode, 9},
        {"protocol", 'K', &TelixFields::protocol, &DirEntry::protocolCode, 10},
        {"protocol", 'C', &TelixFields::protocol, &DirEntry::protocolCode, 11},
        {"protocol", 'S', &TelixFields::protocol, &DirEntry::protocolCode, 12},
        {"protocol", 'T', &TelixFields::protocol, &DirEntry::protocolCode, 13},
        {"protocol", 'M', &TelixFields::protocol, &DirEntry::protocolCode, 14},
        {"protocol", 'x', &TelixFields::protocol, &DirEntry::protocolCode, 0},
        {"protocol", 'B', &TelixFields::protocol, &DirEntry::protocolCode, 0},
        {"terminal", 0, &TelixFields::terminal, &DirEntry::terminalCode, 10},
        {"terminal", 1, &TelixFields::terminal, &DirEntry::terminalCode, 4},
        {"terminal", 2, &TelixFields::terminal, &DirEntry::terminalCode, 18},
        {"terminal", 3, &TelixFields::terminal, &DirEntry::terminalCode, 16},
        {"terminal", 4, &TelixFields::terminal, &DirEntry::terminalCode, 5},
        {"terminal", 5, &TelixFields::terminal, &DirEntry::terminalCode, 3},
        {"terminal", 6, &TelixFields::terminal, &DirEntry::terminalCode, 0},
        {"terminal", 200, &TelixFields::terminal, &DirEntry::terminalCode, 0},
        {"prefix", 0, &TelixFields::prefix, &DirEntry::prefixCode, 0},
        {"prefix", 1, &TelixFields::prefix, &DirEntry::prefixCode, 0},
        {"prefix", 2, &TelixFields::prefix, &DirEntry::prefixCode, 1},
        {"prefix", 3, &TelixFields::prefix, &DirEntry::prefixCode, 2},
        {"prefix", 4, &TelixFields::prefix, &DirEntry::prefixCode, 0},
        {"data bits", 7, &TelixFields::dataBits, &DirEntry::dataBitsCode, 3},
        {"data bits", 8, &TelixFields::dataBits, &DirEntry::dataBitsCode, 4},
        {"data bits", 5, &TelixFields::dataBits, &DirEntry::dataBitsCode, 4},
        {"stop bits", 2, &TelixFields::stopBits, &DirEntry::stopBitsCode, 2},
        {"stop bits", 1, &TelixFields::stopBits, &DirEntry::stopBitsCode, 0},
        {"stop bits", 3, &TelixFields::stopBits, &DirEntry::stopBitsCode, 0},
        {"parity", 2, &TelixFields::parity, &DirEntry::parityCode, 2},
        {"parity", 7, &TelixFields::parity, &DirEntry::parityCode, 7},
        {"options", 0x00, &TelixFields::options, &DirEntry::options, OPT_DESTRUCTIVE_BS},
        {"options", 0x04, &TelixFields::options, &DirEntry::options, 0},
        {"options", 0x1B, &TelixFields::options, &DirEntry::options, 0x1F},
        {"options", 0xFF, &TelixFields::options, &DirEntry::options, 0x1B},
        {"options", 0x01, &TelixFields::options, &DirEntry::options, OPT_ECHO | OPT_DESTRUCTIVE_BS},
    };
    // Each case gets its own entry and every other byte keeps its default, so entry i of the
    // loaded table answers case i.
    std::vector<TelixFields> entries;
    for (const Case& c : cases) {
        TelixFields f;
        f.*c.field = c.fileByte;
        entries.push_back(f);
    }
    Load(ReadTelixFile, TelixFile(entries));
    // Unknown bytes are translated without any message.
    EXPECT_TRUE(fake::Messages().empty());
    std::vector<DirEntry> got = Table();
    ASSERT_EQ(got.size(), std::size(cases));
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].*cases[i].code, cases[i].expected) << cases[i].what << " byte " << int(cases[i].fileByte);
}

// Texts that fill their field exactly must come back whole, so the reader adds the terminator
// itself. The MMDDYY date is reordered to YYMMDD, so 031594 becomes 940315. An all-space date, or
// one that holds NULs, gives an empty lastCall. The value 65535 checks that calls are read as
// unsigned 16 bits.
TEST_F(TelixTest, ReadTextsDateCallsAndReservedBytes) {
    TelixFields f;
    f.name = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25: fills the field, no NUL
    f.phone = "12345678901234567";         // 17
    f.script = "LOGIN123.SLC";             // 12
    f.password = "abcdefghijklmn";         // 14
    f.date = "031594";
    f.calls = 65535;
    TelixFields blankDate;
    blankDate.date = "      ";
    TelixFields nulDate;
    nulDate.date = std::string("1231\0\0", 6);
    Load(ReadTelixFile, TelixFile({f, blankDate, nulDate}));
    std::vector<DirEntry> got = Table();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_STREQ(got[0].name, "ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_STREQ(got[0].phone, "12345678901234567");
    EXPECT_STREQ(got[0].script, "LOGIN123.SLC");
    EXPECT_STREQ(got[0].password, "abcdefghijklmn");
    EXPECT_STREQ(got[0].lastCall, "940315");
    EXPECT_EQ(static_cast<int>(got[0].totalCalls), 65535);
    EXPECT_STREQ(got[1].lastCall, "");
    EXPECT_STREQ(got[2].lastCall, "");
    // Every reserved byte of every record must be zero, whatever the entry held.
    for (const DirEntry& e : got)
        for (uint8_t b : e.reserved) ASSERT_EQ(b, 0);
}

TEST_F(TelixTest, ReadAppendsItemsWithRedrawOffAndCountsUp) {
    Load(ReadTelixFile, TelixFile({{}, {}, {}}));
    EXPECT_EQ(entryTable.entryCount, 3);
    EXPECT_EQ(list().count, 3);
    // Items are added while redraw is off, and redraw is turned back on once at the end. Status
    // paints start at 0 and rise by one per entry, and afterwards no entry is current.
    EXPECT_EQ(list().calls, (std::vector<std::string>{"redraw 0", "add", "add", "add", "redraw 1"}));
    EXPECT_EQ(fake::StatusPaints(), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(entryTable.currentEntry, nullptr);
}

// 512 records of 128 bytes fill 65536 bytes, so entries 511 and 512 sit on either side of the 64K
// line. The file also carries version 7 and four bytes past the last entry, and neither may change
// the result.
TEST_F(TelixTest, SixHundredEntriesAcross64KAndVersionAndTrailingBytesIgnored) {
    std::vector<TelixFields> entries(600);
    for (int i = 0; i < 600; ++i) entries[i].name = "N" + std::to_string(i);
    Bytes file = TelixFile(entries);
    file[4] = 7;  // version 7
    file.insert(file.end(), {'j', 'u', 'n', 'k'});
    Load(ReadTelixFile, file);
    EXPECT_TRUE(fake::Messages().empty());
    ASSERT_EQ(entryTable.entryCount, 600);
    // 600 × 128 = 76800, so the block holds exactly the counted records.
    EXPECT_EQ(MemSize(entryTable.entryBlock), 76800u);
    EXPECT_EQ(list().count, 600);
    TableLock lock;
    EXPECT_STREQ(EntryAt(511)->name, "N511");
    EXPECT_STREQ(EntryAt(512)->name, "N512");
    EXPECT_STREQ(EntryAt(599)->name, "N599");
}

TEST_F(TelixTest, RefusedFilesLeaveTheTableEmpty) {
    Bytes good = TelixFile({{}});
    Bytes badSignature = good;
    badSignature[0] = 0x1B;
    Bytes countZero = TelixHeader(0);
    // A count with the top bit set is refused like a zero count, which matches the 32767 cap the
    // writer applies.
    Bytes countTopBit = TelixHeader(0x8000);
    Bytes damaged = TelixHeader(3);
    // The header promises 3 entries, but only 2 complete ones follow, plus 40 bytes of a third.
    for (int i = 0; i < 2; ++i) {
        Bytes e = TelixEntry({});
        damaged.insert(damaged.end(), e.begin(), e.end());
    }
    damaged.resize(damaged.size() + 40, 0);  // part of a third entry
    struct Case {
        const char* what;
        Bytes file;
        const char* message;
    } cases[] = {
        {"empty", {}, "Read Telix File: File is empty"},
        {"1 byte", Bytes(1, 0x1A), "Read Telix File: File is too short"},
        {"63 bytes", Bytes(good.begin(), good.begin() + 63), "Read Telix File: File is too short"},
        {"signature", badSignature, "Read Telix File: File does not contain\na standard Telix header"},
        {"count 0", countZero, "Read Telix File: File is too short"},
        {"count 0x8000", countTopBit, "Read Telix File: File is too short"},
        {"damaged", damaged, "Read Telix File: File appears to be damaged"},
    };
    // Records are cleared for each case so that OnlyMessage sees only that load's message. The
    // 63-byte case is one byte short of the header.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake::ClearRecords();
        Load(ReadTelixFile, c.file);
        EXPECT_EQ(OnlyMessage(), c.message);
        ExpectEmptyTable();
    }
    // No allocated block may remain after all seven refusals.
    EXPECT_EQ(fake::LiveBlocks(), 0);
}

// The reader adds the complete entries before it finds the file short. The status count therefore
// climbs to 2 and then drops back to 0, and the list is reset so nothing is left behind.
TEST_F(TelixTest, DamagedFileCountsTheCompleteEntriesThenEmptiesEverything) {
    Bytes file = TelixHeader(3);
    Bytes e = TelixEntry({});
    file.insert(file.end(), e.begin(), e.end());
    file.insert(file.end(), e.begin(), e.end());
    Load(ReadTelixFile, file);
    EXPECT_EQ(OnlyMessage(), "Read Telix File: File appears to be damaged");
    EXPECT_EQ(fake::StatusPaints(), (std::vector<int32_t>{0, 1, 2, 0}));
    EXPECT_EQ(list().calls, (std::vector<std::string>{"redraw 0", "add", "add", "redraw 1", "reset"}));
    ExpectEmptyTable();
}

TEST_F(TelixTest, MissingFileAndFailedAllocation) {
    // The path names a file that does not exist. ReadTelixFile is called with nullptr and must
    // report the open failure.
    Use(PathOf("nope.fon"));
    ReadTelixFile(nullptr);
    EXPECT_EQ(OnlyMessage(), "Read Telix File: Unable to open file");
    ExpectEmptyTable();

    fake::ClearRecords();
    // The forced allocation failure must show up as Out of Storage, with the table left empty.
    fake::FailAllocation(1);
    Load(ReadTelixFile, TelixFile({{}}));
    EXPECT_EQ(OnlyMessage(), "Read Telix File: Out of Storage");
    ExpectEmptyTable();
}

// ---- Writing

TEST_F(TelixTest, WriteTranslatesEveryCodeByItsTable) {
    // Each case writes one record with one code changed and checks the byte at that field's
    // offset: 42 baud, 43 parity, 44 data bits, 45 stop bits, 68 options, 71 prefix. Baud codes
    // below 3 all become byte 0, and 14400 shares byte 4 with 9600. Unknown data bits write 8, and
    // unknown stop bits and prefixes write 1. In the options byte, bit 0x04 runs opposite to
    // OPT_DESTRUCTIVE_BS: no options writes 0x04, while destructive backspace writes 0x00.
    struct Case {
        const char* what;
        uint8_t DirEntry::*code;
        uint8_t value;
        size_t offset;
        uint8_t expected;
    } cases[] = {
        {"baud 110", &DirEntry::baudCode, 0, 42, 0},
        {"baud 300", &DirEntry::baudCode, 1, 42, 0},
        {"baud 600", &DirEntry::baudCode, 2, 42, 0},
        {"baud 1200", &DirEntry::baudCode, 3, 42, 1},
        {"baud 2400", &DirEntry::baudCode, 4, 42, 2},
        {"baud 4800", &DirEntry::baudCode, 5, 42, 3},
        {"baud 9600", &DirEntry::baudCode, 6, 42, 4},
        {"baud 14400", &DirEntry::baudCode, 7, 42, 4},
        {"baud 19200", &DirEntry::baudCode, 8, 42, 5},
        {"baud 38400", &DirEntry::baudCode, 9, 42, 6},
        {"baud 57600", &DirEntry::baudCode, 10, 42, 7},
        {"baud 115200", &DirEntry::baudCode, 11, 42, 8},
        {"parity 7", &DirEntry::parityCode, 7, 43, 7},
        {"data 3", &DirEntry::dataBitsCode, 3, 44, 7},
        {"data 4", &DirEntry::dataBitsCode, 4, 44, 8},
        {"data 0", &DirEntry::dataBitsCode, 0, 44, 8},
        {"stop 2", &DirEntry::stopBitsCode, 2, 45, 2},
        {"stop 1.5", &DirEntry::stopBitsCode, 1, 45, 1},
        {"stop 1", &DirEntry::stopBitsCode, 0, 45, 1},
        {"prefix 0", &DirEntry::prefixCode, 0, 71, 1},
        {"prefix 1", &DirEntry::prefixCode, 1, 71, 2},
        {"prefix 2", &DirEntry::prefixCode, 2, 71, 3},
        {"prefix 9", &DirEntry::prefixCode, 9, 71, 1},
        {"options none", &DirEntry::options, 0, 68, 0x04},
        {"options destructive", &DirEntry::options, OPT_DESTRUCTIVE_BS, 68, 0x00},
        {"options all", &DirEntry::options, 0x1F, 68, 0x1B},
        {"options echo", &DirEntry::options, OPT_ECHO, 68, 0x05},
    };
    // The expected protocol letter at offset 67 for codes 0 to 21, one per character. Code 22
    // falls past the table and writes 'A'.
    const char protocolLetters[] = "XXX1GYYEZAKCSTMXAAAAAE";
    // The expected terminal byte at offset 66 for codes 0 to 20. Code 21 falls past the table and
    // writes 0.
    const uint8_t terminalBytes[] = {0, 0, 0, 5, 1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 2, 2, 0, 0};
    std::vector<DirEntry> records;
    for (const Case& c : cases) {
        // Record("X") supplies every other field, so only the case's code differs from record to
        // record.
        DirEntry e = Record("X");
        e.*c.code = c.value;
        records.push_back(e);
    }
    for (int p = 0; p < 23; ++p) {  // 22 is beyond the table
        DirEntry e = Record("P");
        e.protocolCode = static_cast<uint8_t>(p);
        records.push_back(e);
    }
    for (int t = 0; t < 22; ++t) {
        DirEntry e = Record("T");
        e.terminalCode = static_cast<uint8_t>(t);
        records.push_back(e);
    }
    SetTable(records);
    Bytes file = Save(WriteTelixFile);
    EXPECT_TRUE(fake::Messages().empty());
    // One 86-byte entry per record after the 64-byte header shows that no record was skipped.
    ASSERT_EQ(file.size(), 64 + 86 * records.size());
    auto entry = [&](size_t i) { return file.data() + 64 + 86 * i; };
    // One index runs through the three groups in the order their records were pushed.
    size_t i = 0;
    for (const Case& c : cases) EXPECT_EQ(entry(i++)[c.offset], c.expected) << c.what;
    for (int p = 0; p < 23; ++p) EXPECT_EQ(entry(i++)[67], p < 22 ? protocolLetters[p] : 'A') << "protocol " << p;
    for (int t = 0; t < 22; ++t) EXPECT_EQ(entry(i++)[66], t < 21 ? terminalBytes[t] : 0) << "terminal " << t;
}

// Entry 0 traces each translation. Baud 6 writes 4, data bits 3 write 7, date 931231 writes
// 123193, and calls 0x1234 are stored low byte first as 34 12. Terminal 4 writes 1, protocol 8
// writes 'Z', echo plus destructive backspace writes 0x01, and prefix 2 writes 3. Entry 1 shows a
// bare record: empty texts become zero bytes, and a missing last call becomes six zero bytes,
// which the reader turns back into an empty date.
TEST_F(TelixTest, WrittenFileMatchesAHandBuiltFixtureByteForByte) {
    DirEntry e = Record("Hal's BBS", "1-555-0123", "HAL.SLC", "pw");
    e.baudCode = 6;
    e.dataBitsCode = 3;
    e.stopBitsCode = 2;
    e.parityCode = 1;
    std::strcpy(e.lastCall, "931231");
    e.totalCalls = 0x1234;
    e.protocolCode = 8;
    e.terminalCode = 4;
    e.prefixCode = 2;
    e.options = OPT_ECHO | OPT_DESTRUCTIVE_BS;
    DirEntry never = Record("ABCDEFGHIJKLMNOPQRSTUVWXY");
    SetTable({e, never});

    Bytes expected = Cat({
        {0x1A, 0x29, 0x2B, 0x2E, 1, 0, 2, 0},
        Bytes(56, 0),
        // entry 0
        Field("Hal's BBS", 25),
        Field("1-555-0123", 17),
        {4, 1, 7, 2},
        Field("HAL.SLC", 12),
        {'1', '2', '3', '1', '9', '3'},
        {0x34, 0x12},
        {1, 'Z', 0x01, 0, 0, 3},
        Field("pw", 14),
        // entry 1: 25-character name without NUL, never called
        Field("ABCDEFGHIJKLMNOPQRSTUVWXY", 25),
        Bytes(17, 0),
        {0, 0, 8, 1},
        Bytes(12, 0),
        {0, 0, 0, 0, 0, 0},
        {0, 0},
        {0, 'X', 0x04, 0, 0, 1},
        Bytes(14, 0),
    });
    EXPECT_EQ(Save(WriteTelixFile), expected);
    // Writing leaves no entry current.
    EXPECT_EQ(entryTable.currentEntry, nullptr);
}

// A table with no records still writes the 64-byte header with count 0. The reader refuses a zero
// count, so this output cannot be read back.
TEST_F(TelixTest, NoRecordsGivesABareHeaderThatReadingRefuses) {
    SetTable({});
    Bytes file = Save(WriteTelixFile);
    EXPECT_EQ(file, Cat({{0x1A, 0x29, 0x2B, 0x2E, 1, 0, 0, 0}, Bytes(56, 0)}));
    // The table is reset and released before loading, so the read starts from an empty table.
    ListReset(entryTable.entryList);
    ReleaseTable();
    Load(ReadTelixFile, file);
    EXPECT_EQ(OnlyMessage(), "Read Telix File: File is too short");
}

TEST_F(TelixTest, MoreThan32767RecordsAreCutWithOneWarning) {
    // Index 32766 is the last record that fits under the 32767 cap and index 32767 is the first
    // one dropped. The 32769 records exceed the cap by two.
    std::vector<DirEntry> records(32769, Record("R"));
    records[32766] = Record("last kept");
    records[32767] = Record("first lost");
    SetTable(records);
    Bytes file = Save(WriteTelixFile);
    EXPECT_EQ(OnlyMessage(),
              "Write Telix File: The maximum number of entries for the\nchosen file format has been exceeded.\n"
              "Some data will be lost.");
    ASSERT_EQ(file.size(), 64u + 86u * 32767u);
    // The count 32767 is 0x7FFF, stored low byte first at offsets 6 and 7.
    EXPECT_EQ(file[6], 0xFF);
    EXPECT_EQ(file[7], 0x7F);
    EXPECT_EQ(entryTable.entryCount, 32769);  // the table is not changed

    fake::ClearRecords();
    ListReset(entryTable.entryList);
    ReleaseTable();
    // The capped file reads back with no message, which shows that 0x7FFF is a count the reader
    // accepts.
    Load(ReadTelixFile, file);
    EXPECT_TRUE(fake::Messages().empty());
    ASSERT_EQ(entryTable.entryCount, 32767);
    TableLock lock;
    EXPECT_STREQ(EntryAt(32766)->name, "last kept");
}

TEST_F(TelixTest, RoundTripKeepsWhatTheFormatHoldsAndMapsTheRest) {
    // Codes the file can hold come back unchanged. The others come back as whatever the reader
    // makes of the byte they were written as. For example, 14400 baud (7) writes byte 4, which
    // reads as 6. Ymodem G Batch (21) writes 'E', read as 7. Wyse 50 (19) writes terminal 0, read
    // as 10. 1.5 stop bits (1) writes 1, read as 0.
    struct Case {
        const char* what;
        uint8_t DirEntry::*code;
        uint8_t written;
        uint8_t readBack;
    } cases[] = {
        {"110 baud", &DirEntry::baudCode, 0, 1},          {"600 baud", &DirEntry::baudCode, 2, 1},
        {"14400 baud", &DirEntry::baudCode, 7, 6},        {"115200 baud", &DirEntry::baudCode, 11, 11},
        {"Xmodem", &DirEntry::protocolCode, 0, 1},        {"Xmodem Relaxed", &DirEntry::protocolCode, 2, 1},
        {"Ymodem Batch", &DirEntry::protocolCode, 6, 5},  {"Ymodem G Batch", &DirEntry::protocolCode, 21, 7},
        {"Imodem", &DirEntry::protocolCode, 16, 9},       {"External 2", &DirEntry::protocolCode, 18, 9},
        {"None", &DirEntry::protocolCode, 20, 9},         {"WXmodem", &DirEntry::protocolCode, 15, 1},
        {"Zmodem", &DirEntry::protocolCode, 8, 8},        {"VT100", &DirEntry::terminalCode, 17, 18},
        {"TTY", &DirEntry::terminalCode, 10, 10},         {"3270/950", &DirEntry::terminalCode, 0, 10},
        {"Wyse 50", &DirEntry::terminalCode, 19, 10},     {"AVATAR", &DirEntry::terminalCode, 5, 5},
        {"1.5 stop bits", &DirEntry::stopBitsCode, 1, 0}, {"6 data bits", &DirEntry::dataBitsCode, 2, 4},
        {"parity 7", &DirEntry::parityCode, 7, 7},        {"prefix 3", &DirEntry::prefixCode, 2, 2},
        {"options", &DirEntry::options, 0x1F, 0x1F},      {"no options", &DirEntry::options, 0, 0},
    };
    std::vector<DirEntry> records;
    for (const Case& c : cases) {
        // These base values survive the round trip unchanged, so only the case's own field can
        // differ.
        DirEntry e = Record("Name", "555", "S.SLC", "pw");
        e.baudCode = 4;
        e.dataBitsCode = 4;
        e.prefixCode = 0;
        e.*c.code = c.written;
        records.push_back(e);
    }
    // Only record 0 carries a last call and a call count. Record 1 checks that an empty date, the
    // password and the script survive.
    std::strcpy(records[0].lastCall, "940315");
    records[0].totalCalls = 65535;
    SetTable(records);
    std::vector<DirEntry> got = RoundTrip(WriteTelixFile, ReadTelixFile);
    ASSERT_EQ(got.size(), records.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].*cases[i].code, cases[i].readBack) << cases[i].what;
    EXPECT_STREQ(got[0].lastCall, "940315");
    EXPECT_EQ(static_cast<int>(got[0].totalCalls), 65535);
    EXPECT_STREQ(got[1].lastCall, "");
    EXPECT_STREQ(got[1].password, "pw");
    EXPECT_STREQ(got[1].script, "S.SLC");
}

}  // namespace
