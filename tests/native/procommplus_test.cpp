/*
 * Tests the Procomm Plus dialing directory reader and writer on hand-built images of 15050 bytes:
 * a 250-byte zero header then 200 slots of 74 bytes. Unlike Procomm, the settings are stored as
 * binary numbers and file codes. PlusSlot, SlotBytes, kFiller and PlusFile build files as in the
 * Procomm tests. SlotsWith puts value i of a list into slot i, so each translation table can be
 * checked entry by entry. Loads go through ReadProcommPlusFile and saves through
 * WriteProcommPlusFile, with a round trip showing what survives both tables.
 */
#include "tests/native/format_support.h"

namespace {

// Values are held as stored: baud as a 16-bit number, the other settings as raw bytes, the date as
// "MM/DD/YY" text, the call count as 16 bits, and protocol and terminal as file codes.
struct PlusSlot {
    std::string name = "BBS";
    std::string phone = "555-0100";
    uint16_t baud = 2400;
    uint8_t parity = 0, dataBits = 8, stopBits = 1, echo = 0;
    std::string script;
    std::string date = "00/00/00";
    uint16_t calls = 0;
    uint8_t protocol = 4, terminal = 2;
};

// Layout: name 25, phone 21, baud word at 46, parity 48, data bits 49, stop bits 50, echo 51,
// script 9 from 52, date 9 from 61, calls word at 70, protocol 72, terminal 73: 25+21+2+4+9+9+2+2
// = 74.
Bytes SlotBytes(const PlusSlot& s) {
    Bytes b = Cat({Field(s.name, 25),
                   Field(s.phone, 21),
                   U16(s.baud),
                   {s.parity, s.dataBits, s.stopBits, s.echo},
                   Field(s.script, 9),
                   Field(s.date, 9),
                   U16(s.calls),
                   {s.protocol, s.terminal}});
    EXPECT_EQ(b.size(), 74u);
    return b;
}

// The filler slot, typed out.
const Bytes kFiller = Cat({Field(std::string(24, ' '), 25),
                           Field(std::string(20, ' '), 21),
                           {0xB0, 0x04},
                           {0, 8, 1, 0},
                           Field(std::string(8, ' '), 9),
                           Field("00/00/00", 9),
                           {0, 0},
                           {4, 2}});

Bytes PlusFile(const std::vector<std::pair<int, PlusSlot>>& slots) {
    // Slot k starts at 250 + 74*k, so the 200 slots end at 250 + 14800 = 15050.
    Bytes file(250, 0);
    for (int k = 0; k < 200; ++k) file.insert(file.end(), kFiller.begin(), kFiller.end());
    for (const auto& [k, s] : slots) {
        Bytes b = SlotBytes(s);
        std::copy(b.begin(), b.end(), file.begin() + 250 + 74 * k);
    }
    return file;
}

template <typename T>
std::vector<std::pair<int, PlusSlot>> SlotsWith(T PlusSlot::*member, const std::vector<T>& values) {
    std::vector<std::pair<int, PlusSlot>> out;
    for (size_t i = 0; i < values.size(); ++i) {
        PlusSlot s;
        s.*member = values[i];
        out.push_back({static_cast<int>(i), s});
    }
    return out;
}

using ProcommPlusTest = FormatTest;

TEST_F(ProcommPlusTest, FilesOfAnyOtherSizeAreRefused) {
    Bytes good = PlusFile({{0, {}}});
    // Sizes one byte off each way, 65536 over (same low 16 bits as a good file), and the 6150-byte
    // Procomm size are all refused.
    for (size_t size : {size_t{15049}, size_t{15051}, size_t{15050 + 65536}, size_t{6150}}) {
        SCOPED_TRACE(size);
        fake::ClearRecords();
        Bytes file = good;
        file.resize(size, 0);
        Load(ReadProcommPlusFile, file);
        EXPECT_EQ(OnlyMessage(), "Read Procomm Plus File: File is the wrong size");
        ExpectEmptyTable();
    }
}

TEST_F(ProcommPlusTest, BlankSlotsAreDroppedAndEmptyNamesKept) {
    PlusSlot a, b, c, spaces;
    a.name = "first";
    b.name = "";
    c.name = "last";
    spaces.name = std::string(24, ' ');
    spaces.calls = 5;
    // The 24-space slot at index 9 is dropped even though it counts 5 calls. The empty name at
    // index 5 is kept.
    Load(ReadProcommPlusFile, PlusFile({{0, a}, {5, b}, {9, spaces}, {199, c}}));
    EXPECT_TRUE(fake::Messages().empty());
    std::vector<DirEntry> got = Table();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_STREQ(got[0].name, "first");
    EXPECT_STREQ(got[1].name, "");
    EXPECT_STREQ(got[2].name, "last");
    EXPECT_EQ(list().count, 3);
    EXPECT_EQ(fake::StatusPaints(), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(list().calls, (std::vector<std::string>{"redraw 0", "add", "add", "add", "redraw 1"}));

    // The first load is cleared so the all-filler file starts from an empty table. It yields no
    // entries but an allocated block.
    ListReset(entryTable.entryList);
    ReleaseTable();
    fake::ClearRecords();
    Load(ReadProcommPlusFile, PlusFile({}));
    EXPECT_TRUE(fake::Messages().empty());
    EXPECT_NE(entryTable.entryBlock, 0u);
    EXPECT_EQ(entryTable.entryCount, 0);
}

TEST_F(ProcommPlusTest, ReadTranslatesEveryCodeByItsTable) {
    // Clears the previous load, reads the file, and returns the chosen code of each entry in slot
    // order.
    auto read = [&](auto slots, uint8_t DirEntry::*code) {
        ListReset(entryTable.entryList);
        ReleaseTable();
        Load(ReadProcommPlusFile, PlusFile(slots));
        std::vector<uint8_t> codes;
        for (const DirEntry& e : Table()) codes.push_back(e.*code);
        return codes;
    };
    // 300 reads as 1 and 19200 as 8. Any value outside the table (14400, 0, 38400) reads as 4.
    EXPECT_EQ(read(SlotsWith<uint16_t>(&PlusSlot::baud, {300, 1200, 2400, 4800, 9600, 19200, 14400, 0, 38400}),
                   &DirEntry::baudCode),
              (std::vector<uint8_t>{1, 3, 4, 5, 6, 8, 4, 4, 4}));
    // File parity 1 reads as code 2 and 2 as code 1, so even and odd are swapped between file and
    // table. Values 5 and 255 read as 0.
    EXPECT_EQ(read(SlotsWith<uint8_t>(&PlusSlot::parity, {0, 1, 2, 3, 4, 5, 255}), &DirEntry::parityCode),
              (std::vector<uint8_t>{0, 2, 1, 3, 4, 0, 0}));
    EXPECT_EQ(read(SlotsWith<uint8_t>(&PlusSlot::dataBits, {7, 8, 6}), &DirEntry::dataBitsCode),
              (std::vector<uint8_t>{3, 4, 4}));
    EXPECT_EQ(read(SlotsWith<uint8_t>(&PlusSlot::stopBits, {2, 1, 0}), &DirEntry::stopBitsCode),
              (std::vector<uint8_t>{2, 0, 0}));
    // 0x01 and 0xFF read as echo on, 0xFE as off, so the byte is not taken as a plain zero or
    // nonzero flag.
    EXPECT_EQ(read(SlotsWith<uint8_t>(&PlusSlot::echo, {0x00, 0x01, 0xFF, 0xFE}), &DirEntry::options),
              (std::vector<uint8_t>{0x04, 0x05, 0x05, 0x04}));
    std::vector<uint8_t> fileCodes;
    for (int c = 0; c <= 18; ++c) fileCodes.push_back(static_cast<uint8_t>(c));
    fileCodes.push_back(255);
    // File protocol 4 reads as 0, as do 17, 18 and 255. For terminals, file codes 2, 16, 17, 18
    // and 255 all read as 3.
    EXPECT_EQ(read(SlotsWith<uint8_t>(&PlusSlot::protocol, fileCodes), &DirEntry::protocolCode),
              (std::vector<uint8_t>{20, 14, 5, 13, 0, 6, 10, 9, 11, 15, 7, 21, 16, 12, 17, 18, 19, 0, 0, 0}));
    EXPECT_EQ(read(SlotsWith<uint8_t>(&PlusSlot::terminal, fileCodes), &DirEntry::terminalCode),
              (std::vector<uint8_t>{16, 18, 3, 8, 9, 1, 2, 11, 12, 13, 14, 15, 19, 20, 0, 10, 3, 3, 3, 3}));
}

TEST_F(ProcommPlusTest, ReadDatesTextsAndFixedFields) {
    PlusSlot dated, blankDate, zeroDate, longPhone;
    dated.date = "12/31/93";
    dated.calls = 65535;
    dated.script = "ABCDEFGH";
    blankDate.date = "  /  /  ";
    zeroDate.date = "00/00/00";
    longPhone.phone = "12345678901234567890";  // 20 characters
    // "12/31/93" reads as "931231", reordered from MM/DD/YY to YYMMDD. A blank "  /  /  " reads as
    // empty while "00/00/00" reads as "000000". The 20-character phone comes back as its first 17
    // characters, and 65535 calls are kept whole.
    Load(ReadProcommPlusFile, PlusFile({{0, dated}, {1, blankDate}, {2, zeroDate}, {3, longPhone}}));
    std::vector<DirEntry> got = Table();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_STREQ(got[0].lastCall, "931231");
    EXPECT_EQ(static_cast<int>(got[0].totalCalls), 65535);
    EXPECT_STREQ(got[0].script, "ABCDEFGH");
    EXPECT_STREQ(got[1].lastCall, "");
    EXPECT_STREQ(got[2].lastCall, "000000");
    EXPECT_STREQ(got[3].phone, "12345678901234567");
    // Password, prefix and reserved bytes are not in the format, so every entry gets the same
    // values.
    for (const DirEntry& e : got) {
        EXPECT_STREQ(e.password, " ");
        EXPECT_EQ(e.prefixCode, 0);
        for (uint8_t b : e.reserved) ASSERT_EQ(b, 0);
    }
}

TEST_F(ProcommPlusTest, WriteTranslatesEveryCodeByItsTable) {
    // Each record has one code set and lands in slot i at 250 + 74*i. The byte at offset is read,
    // or a little-endian word when word is set: 1200, for example, is stored B0 04.
    auto written = [&](uint8_t DirEntry::*code, const std::vector<uint8_t>& values, size_t offset, bool word = false) {
        std::vector<DirEntry> records;
        for (uint8_t v : values) {
            DirEntry e = Record("X");
            e.*code = v;
            records.push_back(e);
        }
        SetTable(records);
        Bytes file = Save(WriteProcommPlusFile);
        std::vector<unsigned> out;
        for (size_t i = 0; i < values.size(); ++i) {
            const uint8_t* slot = file.data() + 250 + 74 * i;
            out.push_back(word ? slot[offset] | slot[offset + 1] << 8 : slot[offset]);
        }
        return out;
    };
    // Baud codes 0 to 2 write 300, codes 8 to 11 write 19200, and 12 writes 2400. Parity 1 and 2
    // swap as on reading. Echo writes 0xFF when set and 0 otherwise.
    EXPECT_EQ(written(&DirEntry::baudCode, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 46, true),
              (std::vector<unsigned>{300, 300, 300, 1200, 2400, 4800, 9600, 9600, 19200, 19200, 19200, 19200, 2400}));
    EXPECT_EQ(written(&DirEntry::parityCode, {0, 1, 2, 3, 4}, 48), (std::vector<unsigned>{0, 2, 1, 3, 4}));
    EXPECT_EQ(written(&DirEntry::dataBitsCode, {3, 4, 0}, 49), (std::vector<unsigned>{7, 8, 8}));
    EXPECT_EQ(written(&DirEntry::stopBitsCode, {2, 1, 0}, 50), (std::vector<unsigned>{2, 1, 1}));
    EXPECT_EQ(written(&DirEntry::options, {OPT_ECHO, 0x1E}, 51), (std::vector<unsigned>{0xFF, 0x00}));
    std::vector<uint8_t> codes;
    for (int c = 0; c <= 22; ++c) codes.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(written(&DirEntry::protocolCode, codes, 72),
              (std::vector<unsigned>{4, 4, 4, 4, 4, 5, 5, 10, 1, 7, 6, 8, 13, 3, 1, 9, 12, 14, 15, 16, 0, 11, 1}));
    // Protocol is checked over codes 0 to 22, terminal over codes 0 to 21.
    codes.pop_back();
    EXPECT_EQ(written(&DirEntry::terminalCode, codes, 73),
              (std::vector<unsigned>{14, 5, 6, 2, 2, 2, 2, 2, 3, 4, 15, 7, 8, 9, 10, 11, 0, 1, 1, 12, 13, 2}));
}

TEST_F(ProcommPlusTest, WrittenFileMatchesAHandBuiltFixtureByteForByte) {
    DirEntry e = Record("Hal's BBS", "12345678901234567", "LONGNAME.SLC", "pw");
    e.baudCode = 9;
    e.parityCode = 1;
    e.dataBitsCode = 3;
    e.stopBitsCode = 1;
    e.options = OPT_ECHO | OPT_ADD_LF;
    std::strcpy(e.lastCall, "931231");
    e.totalCalls = 65535;
    e.protocolCode = 8;
    e.terminalCode = 5;
    e.prefixCode = 2;
    DirEntry never = Record("ABCDEFGHIJKLMNOPQRSTUVWXY");
    SetTable({e, never});

    // Baud code 9 writes 19200 as bytes 00 4B. Parity 1 writes 2, date 931231 writes "12/31/93",
    // and protocol 8 and terminal 5 write 1 and 2 by the tables. In the second record, the empty
    // phone and script are zero bytes and baud is 300 (2C 01). Its empty last call writes
    // "00/00/00", and terminal 14 is what terminal code 0 writes.
    Bytes expected = Cat({Bytes(250, 0),
                          Field("Hal's BBS", 25),
                          Field("12345678901234567", 21),
                          {0x00, 0x4B},
                          {2, 7, 1, 0xFF},
                          Field("LONGNAME", 9),
                          Field("12/31/93", 9),
                          {0xFF, 0xFF},
                          {1, 2},
                          Field("ABCDEFGHIJKLMNOPQRSTUVWXY", 25),
                          Bytes(21, 0),
                          {0x2C, 0x01},
                          {0, 8, 1, 0},
                          Bytes(9, 0),
                          Field("00/00/00", 9),
                          {0, 0},
                          {4, 14}});
    for (int k = 2; k < 200; ++k) expected.insert(expected.end(), kFiller.begin(), kFiller.end());
    EXPECT_EQ(Save(WriteProcommPlusFile), expected);
    EXPECT_TRUE(fake::Messages().empty());
}

TEST_F(ProcommPlusTest, SlotLimitAndNoRecords) {
    // 201 records give the warning, and the file stays at 200 slots, 15050 bytes.
    SetTable(std::vector<DirEntry>(201, Record("R")));
    Bytes file = Save(WriteProcommPlusFile);
    EXPECT_EQ(OnlyMessage(),
              "Write Procomm Plus File: The maximum number of entries for the\nchosen file format has been exceeded.\n"
              "Some data will be lost.");
    EXPECT_EQ(file.size(), 15050u);

    fake::ClearRecords();
    SetTable({});
    Bytes expected(250, 0);
    for (int k = 0; k < 200; ++k) expected.insert(expected.end(), kFiller.begin(), kFiller.end());
    EXPECT_EQ(Save(WriteProcommPlusFile), expected);
    EXPECT_TRUE(fake::Messages().empty());
}

TEST_F(ProcommPlusTest, RoundTripKeepsWhatTheTablesMapBothWays) {
    struct Case {
        const char* what;
        uint8_t DirEntry::*code;
        uint8_t written, readBack;
    } cases[] = {
        {"38400", &DirEntry::baudCode, 9, 8},
        {"110", &DirEntry::baudCode, 0, 1},
        {"4800", &DirEntry::baudCode, 5, 5},
        {"Odd", &DirEntry::parityCode, 2, 2},
        {"Even", &DirEntry::parityCode, 1, 1},
        {"Space", &DirEntry::parityCode, 4, 4},
        {"Ymodem", &DirEntry::protocolCode, 5, 6},
        {"Zmodem", &DirEntry::protocolCode, 8, 14},
        {"Xmodem CRC", &DirEntry::protocolCode, 1, 0},
        {"Kermit", &DirEntry::protocolCode, 10, 10},
        {"Ymodem G Batch", &DirEntry::protocolCode, 21, 21},
        {"None", &DirEntry::protocolCode, 20, 20},
        {"ANSI-BBS", &DirEntry::terminalCode, 4, 3},
        {"VT100", &DirEntry::terminalCode, 17, 18},
        {"AVATAR", &DirEntry::terminalCode, 5, 3},
        {"Wyse 100", &DirEntry::terminalCode, 20, 20},
        {"3270/950", &DirEntry::terminalCode, 0, 0},
        {"echo", &DirEntry::options, 0x1F, 0x05},
        {"1.5 stop", &DirEntry::stopBitsCode, 1, 0},
    };
    std::vector<DirEntry> records;
    for (const Case& c : cases) {
        DirEntry e = Record("Name", "12345678901234567", "ABCDEFGHI.JK", "secret");
        std::strcpy(e.lastCall, "931231");
        e.totalCalls = 65535;
        e.*c.code = c.written;
        records.push_back(e);
    }
    // Only the first record has an empty last call. The rest keep 931231 to show that a real date
    // comes back unchanged.
    records[0].lastCall[0] = 0;
    SetTable(records);
    std::vector<DirEntry> got = RoundTrip(WriteProcommPlusFile, ReadProcommPlusFile);
    ASSERT_EQ(got.size(), std::size(cases));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].*cases[i].code, cases[i].readBack) << cases[i].what;
        EXPECT_STREQ(got[i].phone, "12345678901234567");
        EXPECT_STREQ(got[i].script, "ABCDEFGH");
        EXPECT_EQ(static_cast<int>(got[i].totalCalls), 65535);
    }
    EXPECT_STREQ(got[0].lastCall, "000000");  // empty goes out as 00/00/00
    EXPECT_STREQ(got[1].lastCall, "931231");
}

}  // namespace
