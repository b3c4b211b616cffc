/*
 * Tests the Procomm dialing directory reader and writer on byte images built by hand: a 150-byte
 * zero header followed by 100 slots of 60 bytes, 6150 bytes in all. ProcommSlot holds one slot's
 * stored text, SlotBytes lays it out, kFiller is what an unused slot holds, and ProcommFile places
 * chosen slots over a file of filler. Files are loaded through ReadProcommFile and checked against
 * the table, status paints and list calls. Tables are saved through WriteProcommFile and compared
 * byte for byte. Round trips show which settings survive.
 */
#include "tests/native/format_support.h"

namespace {

// Settings are held as they are stored in the file: baud as text, and parity, data bits, stop bits
// and echo as single characters.
struct ProcommSlot {
    std::string name = "BBS";
    std::string phone = "555-0100";
    std::string baud = "2400";
    uint8_t parity = 'N', dataBits = '8', stopBits = '1', echo = 'N';
    std::string script;
};

// Layout: name 25 bytes, phone 15, baud 5 (offset 40), one zero byte, then parity at 46, data bits
// at 47, stop bits at 48 and echo at 49. Script takes 9 bytes from offset 50, and a final zero
// byte ends the slot: 25+15+5+5+9+1 = 60.
Bytes SlotBytes(const ProcommSlot& s) {
    Bytes b = Cat({Field(s.name, 25),
                   Field(s.phone, 15),
                   Field(s.baud, 5),
                   {0, s.parity, s.dataBits, s.stopBits, s.echo},
                   Field(s.script, 9),
                   {0}});
    // A layout that does not add up to 60 fails here instead of shifting every later slot.
    EXPECT_EQ(b.size(), 60u);
    return b;
}

// The filler slot, typed out.
const Bytes kFiller = Cat({Field(std::string(24, ' '), 25),
                           Bytes(15, ' '),
                           Field("1200", 5),
                           {0, 'N', '8', '1', 'N'},
                           Field(std::string(8, ' '), 9),
                           {0}});

// A file of 100 filler slots with the given slots put in place.
Bytes ProcommFile(const std::vector<std::pair<int, ProcommSlot>>& slots) {
    // Slot k starts at 150 + 60*k, so slot 99 starts at 6090 and the file ends at 6150. Placed
    // slots overwrite filler in place and never change the size.
    Bytes file(150, 0);
    for (int k = 0; k < 100; ++k) file.insert(file.end(), kFiller.begin(), kFiller.end());
    for (const auto& [k, s] : slots) {
        Bytes b = SlotBytes(s);
        std::copy(b.begin(), b.end(), file.begin() + 150 + 60 * k);
    }
    return file;
}

std::vector<std::pair<int, ProcommSlot>> Numbered(const std::vector<ProcommSlot>& slots) {
    std::vector<std::pair<int, ProcommSlot>> out;
    // Slot i goes to index i. None of these slots is blank, so entry i of the loaded table comes
    // from cases[i].
    for (size_t i = 0; i < slots.size(); ++i) out.push_back({static_cast<int>(i), slots[i]});
    return out;
}

using ProcommTest = FormatTest;

TEST_F(ProcommTest, FilesOfAnyOtherSizeAreRefused) {
    Bytes good = ProcommFile({{0, {}}});
    // Sizes one short, one long, and 6150 + 65536 (same low 16 bits as a good file, so refused
    // only if the whole size is compared), plus 15050 (the Procomm Plus size) and an empty file.
    for (size_t size : {size_t{6149}, size_t{6151}, size_t{6150 + 65536}, size_t{15050}, size_t{0}}) {
        SCOPED_TRACE(size);
        // Records are cleared for each size so OnlyMessage sees this size's message alone.
        fake::ClearRecords();
        Bytes file = good;
        file.resize(size, 0);
        Load(ReadProcommFile, file);
        EXPECT_EQ(OnlyMessage(), "Read Procomm File: File is the wrong size");
        ExpectEmptyTable();
    }
    fake::ClearRecords();
    // A path with no file behind it gives the open failure instead of the size failure.
    Use(PathOf("missing.dir"));
    ReadProcommFile(nullptr);
    EXPECT_EQ(OnlyMessage(), "Read Procomm File: Unable to open file");
}

TEST_F(ProcommTest, BlankSlotsAreDroppedAndTheCountRises) {
    ProcommSlot a, b, c;
    a.name = "first";
    b.name = "";  // an empty name is not blank
    c.name = "last";
    ProcommSlot spaces;  // 24 spaces: blank whatever else the slot holds
    spaces.name = std::string(24, ' ');
    spaces.phone = "999";
    ProcommSlot twentyFive;  // 25 spaces is not blank
    twentyFive.name = std::string(25, ' ');
    // Of the five slots, only the one at index 7 is blank: its 24-space name drops it despite the
    // phone. The empty name (index 5) and the 25-space name (index 60) are kept. Entries keep slot
    // order.
    Load(ReadProcommFile, ProcommFile({{0, a}, {5, b}, {7, spaces}, {60, twentyFive}, {99, c}}));
    EXPECT_TRUE(fake::Messages().empty());
    std::vector<DirEntry> got = Table();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_STREQ(got[0].name, "first");
    EXPECT_STREQ(got[1].name, "");
    EXPECT_EQ(std::string(got[2].name), std::string(25, ' '));
    EXPECT_STREQ(got[3].name, "last");
    // The status is painted once with 0, then once per kept entry. The list is redrawn with 0
    // before and with 1 after one add per entry.
    EXPECT_EQ(fake::StatusPaints(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list().calls, (std::vector<std::string>{"redraw 0", "add", "add", "add", "add", "redraw 1"}));
    EXPECT_EQ(entryTable.currentEntry, nullptr);
}

TEST_F(ProcommTest, AllBlankFileLoadsAsAnEmptyDirectory) {
    Load(ReadProcommFile, ProcommFile({}));
    EXPECT_TRUE(fake::Messages().empty());
    // An all-filler file still allocates the entry block but holds no entries, and the status is
    // painted only with 0.
    EXPECT_NE(entryTable.entryBlock, 0u);
    EXPECT_EQ(entryTable.entryCount, 0);
    EXPECT_EQ(list().count, 0);
    EXPECT_EQ(fake::StatusPaints(), (std::vector<int32_t>{0}));
}

TEST_F(ProcommTest, ReadTranslatesEverySetting) {
    struct Case {
        const char* what;
        ProcommSlot slot;
        uint8_t DirEntry::*code;
        uint8_t expected;
    };
    // Builds a default slot with one member changed. Each value must match its member's type,
    // hence the std::string and uint8_t casts in the cases.
    auto with = [](auto member, auto value) {
        ProcommSlot s;
        s.*member = value;
        return s;
    };
    // Only the exact texts the writer produces are recognized, case-sensitively. "300" without its
    // leading space, "19200" and an unknown data-bits character fall back to codes 4. Lowercase
    // 'e' reads as no parity, and 'y' reads as no echo.
    Case cases[] = {
        {"' 300'", with(&ProcommSlot::baud, std::string(" 300")), &DirEntry::baudCode, 1},
        {"'300'", with(&ProcommSlot::baud, std::string("300")), &DirEntry::baudCode, 4},
        {"1200", with(&ProcommSlot::baud, std::string("1200")), &DirEntry::baudCode, 3},
        {"2400", with(&ProcommSlot::baud, std::string("2400")), &DirEntry::baudCode, 4},
        {"4800", with(&ProcommSlot::baud, std::string("4800")), &DirEntry::baudCode, 5},
        {"9600", with(&ProcommSlot::baud, std::string("9600")), &DirEntry::baudCode, 6},
        {"19200", with(&ProcommSlot::baud, std::string("19200")), &DirEntry::baudCode, 4},
        {"N", with(&ProcommSlot::parity, uint8_t('N')), &DirEntry::parityCode, 0},
        {"E", with(&ProcommSlot::parity, uint8_t('E')), &DirEntry::parityCode, 1},
        {"O", with(&ProcommSlot::parity, uint8_t('O')), &DirEntry::parityCode, 2},
        {"M", with(&ProcommSlot::parity, uint8_t('M')), &DirEntry::parityCode, 3},
        {"S", with(&ProcommSlot::parity, uint8_t('S')), &DirEntry::parityCode, 4},
        {"e", with(&ProcommSlot::parity, uint8_t('e')), &DirEntry::parityCode, 0},
        {"7 bits", with(&ProcommSlot::dataBits, uint8_t('7')), &DirEntry::dataBitsCode, 3},
        {"8 bits", with(&ProcommSlot::dataBits, uint8_t('8')), &DirEntry::dataBitsCode, 4},
        {"? bits", with(&ProcommSlot::dataBits, uint8_t('x')), &DirEntry::dataBitsCode, 4},
        {"2 stop", with(&ProcommSlot::stopBits, uint8_t('2')), &DirEntry::stopBitsCode, 2},
        {"1 stop", with(&ProcommSlot::stopBits, uint8_t('1')), &DirEntry::stopBitsCode, 0},
        {"echo Y", with(&ProcommSlot::echo, uint8_t('Y')), &DirEntry::options, 0x05},
        {"echo N", with(&ProcommSlot::echo, uint8_t('N')), &DirEntry::options, 0x04},
        {"echo y", with(&ProcommSlot::echo, uint8_t('y')), &DirEntry::options, 0x04},
    };
    std::vector<ProcommSlot> slots;
    for (const Case& c : cases) slots.push_back(c.slot);
    Load(ReadProcommFile, ProcommFile(Numbered(slots)));
    std::vector<DirEntry> got = Table();
    ASSERT_EQ(got.size(), std::size(cases));
    for (size_t i = 0; i < got.size(); ++i) {
        const DirEntry& e = got[i];
        EXPECT_EQ(e.*cases[i].code, cases[i].expected) << cases[i].what;
        // What the format does not hold is the same for every record.
        EXPECT_STREQ(e.password, " ");
        EXPECT_STREQ(e.lastCall, "");
        EXPECT_EQ(static_cast<int>(e.totalCalls), 0);
        EXPECT_EQ(e.protocolCode, 1);
        EXPECT_EQ(e.terminalCode, 4);
        EXPECT_EQ(e.prefixCode, 0);
        // Reserved bytes come back zeroed for every record.
        for (uint8_t b : e.reserved) ASSERT_EQ(b, 0);
    }
}

// Filling name, phone and script to their last byte leaves them without a terminating byte. The
// reader still stops at the field end and gives back exactly 25, 15 and 9 characters.
TEST_F(ProcommTest, TextsStopAtTheirFieldEnds) {
    Bytes file = ProcommFile({{0, {}}});
    uint8_t* slot = file.data() + 150;
    std::memset(slot, 'n', 25);       // name fills its field
    std::memset(slot + 25, 'p', 15);  // phone fills its field
    std::memset(slot + 50, 's', 9);   // script fills its field
    Load(ReadProcommFile, file);
    std::vector<DirEntry> got = Table();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::string(got[0].name), std::string(25, 'n'));
    EXPECT_EQ(std::string(got[0].phone), std::string(15, 'p'));
    EXPECT_EQ(std::string(got[0].script), std::string(9, 's'));
}

TEST_F(ProcommTest, FailedAllocationLeavesTheTableEmpty) {
    fake::FailAllocation(1);
    Load(ReadProcommFile, ProcommFile({{0, {}}, {1, {}}}));
    EXPECT_EQ(OnlyMessage(), "Read Procomm File: Out of Storage");
    ExpectEmptyTable();
    // Two entries are painted before the allocation failure, then the status returns to 0 along
    // with the emptied table.
    EXPECT_EQ(fake::StatusPaints(), (std::vector<int32_t>{0, 1, 2, 0}));
}

// Record i sits in slot i at 150 + 60*i; offset is the position within the slot. Baud codes 0 to 2
// all write " 300". Codes 7 and 11 write "9600", and 12 falls back to "2400". Parity 5 writes "N",
// data bits 1 writes "8", stop codes 0 and 1 write "1". Echo writes "Y" only when OPT_ECHO is set.
TEST_F(ProcommTest, WriteTranslatesEverySetting) {
    struct Case {
        uint8_t DirEntry::*code;
        uint8_t value;
        size_t offset;
        std::string expected;
    } cases[] = {
        {&DirEntry::baudCode, 0, 40, " 300"},    {&DirEntry::baudCode, 1, 40, " 300"},
        {&DirEntry::baudCode, 2, 40, " 300"},    {&DirEntry::baudCode, 3, 40, "1200"},
        {&DirEntry::baudCode, 4, 40, "2400"},    {&DirEntry::baudCode, 5, 40, "4800"},
        {&DirEntry::baudCode, 6, 40, "9600"},    {&DirEntry::baudCode, 7, 40, "9600"},
        {&DirEntry::baudCode, 11, 40, "9600"},   {&DirEntry::baudCode, 12, 40, "2400"},
        {&DirEntry::parityCode, 0, 46, "N"},     {&DirEntry::parityCode, 1, 46, "E"},
        {&DirEntry::parityCode, 2, 46, "O"},     {&DirEntry::parityCode, 3, 46, "M"},
        {&DirEntry::parityCode, 4, 46, "S"},     {&DirEntry::parityCode, 5, 46, "N"},
        {&DirEntry::dataBitsCode, 3, 47, "7"},   {&DirEntry::dataBitsCode, 4, 47, "8"},
        {&DirEntry::dataBitsCode, 1, 47, "8"},   {&DirEntry::stopBitsCode, 2, 48, "2"},
        {&DirEntry::stopBitsCode, 1, 48, "1"},   {&DirEntry::stopBitsCode, 0, 48, "1"},
        {&DirEntry::options, OPT_ECHO, 49, "Y"}, {&DirEntry::options, 0x1E, 49, "N"},
    };
    std::vector<DirEntry> records;
    for (const Case& c : cases) {
        DirEntry e = Record("X");
        e.*c.code = c.value;
        records.push_back(e);
    }
    SetTable(records);
    Bytes file = Save(WriteProcommFile);
    // The written file is always the full 100-slot size, whatever the table holds.
    ASSERT_EQ(file.size(), 6150u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const uint8_t* slot = file.data() + 150 + 60 * i;
        EXPECT_EQ(std::string(slot + cases[i].offset, slot + cases[i].offset + cases[i].expected.size()),
                  cases[i].expected)
            << "record " << i;
    }
}

TEST_F(ProcommTest, WrittenFileMatchesAHandBuiltFixtureByteForByte) {
    // The 16-character phone is cut to 15 and the 12-character script to 8. Password, last call
    // and call count have no place in the slot and are not written.
    DirEntry e = Record("Hal's BBS", "1-800-555-012345", "LONGNAME.SLC", "pw");  // phone 16, script 12
    e.baudCode = 5;
    e.parityCode = 2;
    e.dataBitsCode = 3;
    e.stopBitsCode = 2;
    e.options = OPT_ECHO | OPT_STRIP_HIGH;
    std::strcpy(e.lastCall, "931231");
    e.totalCalls = 9;
    DirEntry full = Record("ABCDEFGHIJKLMNOPQRSTUVWXY");
    SetTable({e, full});

    // Parity 2 writes 'O', data bits 3 write '7', stop bits 2 write '2', and echo writes 'Y'
    // despite OPT_STRIP_HIGH also being set. The second record's empty phone and script are zero
    // bytes, unlike the spaces in filler. Slots 2 to 99 are filler.
    Bytes expected = Cat({Bytes(150, 0),
                          Field("Hal's BBS", 25),
                          Field("1-800-555-01234", 15),
                          Field("4800", 5),
                          {0, 'O', '7', '2', 'Y'},
                          Field("LONGNAME", 9),
                          {0},
                          Field("ABCDEFGHIJKLMNOPQRSTUVWXY", 25),
                          Bytes(15, 0),
                          Field(" 300", 5),
                          {0, 'N', '8', '1', 'N'},
                          Bytes(9, 0),
                          {0}});
    for (int k = 2; k < 100; ++k) expected.insert(expected.end(), kFiller.begin(), kFiller.end());
    EXPECT_EQ(Save(WriteProcommFile), expected);
    EXPECT_TRUE(fake::Messages().empty());
    // Saving leaves no current entry selected.
    EXPECT_EQ(entryTable.currentEntry, nullptr);
}

TEST_F(ProcommTest, SlotLimitAndNoRecords) {
    std::vector<DirEntry> records(101, Record("R"));
    records[100] = Record("lost");
    SetTable(records);
    // With 101 records only the first 100 are written. A warning is shown, the file keeps its 6150
    // bytes, and the table still holds all 101.
    Bytes file = Save(WriteProcommFile);
    EXPECT_EQ(OnlyMessage(),
              "Write Procomm File: The maximum number of entries for the\nchosen file format has been exceeded.\n"
              "Some data will be lost.");
    EXPECT_EQ(file.size(), 6150u);
    EXPECT_EQ(entryTable.entryCount, 101);

    fake::ClearRecords();
    SetTable({});
    // An empty table writes the header and 100 filler slots with no message.
    file = Save(WriteProcommFile);
    EXPECT_TRUE(fake::Messages().empty());
    Bytes expected(150, 0);
    for (int k = 0; k < 100; ++k) expected.insert(expected.end(), kFiller.begin(), kFiller.end());
    EXPECT_EQ(file, expected);
}

TEST_F(ProcommTest, RoundTripKeepsWhatTheFormatHolds) {
    struct Case {
        uint8_t DirEntry::*code;
        uint8_t written, readBack;
    } cases[] = {
        {&DirEntry::baudCode, 0, 1},      {&DirEntry::baudCode, 1, 1},     {&DirEntry::baudCode, 2, 1},
        {&DirEntry::baudCode, 3, 3},      {&DirEntry::baudCode, 4, 4},     {&DirEntry::baudCode, 5, 5},
        {&DirEntry::baudCode, 6, 6},      {&DirEntry::baudCode, 9, 6},     {&DirEntry::baudCode, 11, 6},
        {&DirEntry::parityCode, 1, 1},    {&DirEntry::parityCode, 2, 2},   {&DirEntry::parityCode, 3, 3},
        {&DirEntry::parityCode, 4, 4},    {&DirEntry::dataBitsCode, 3, 3}, {&DirEntry::dataBitsCode, 4, 4},
        {&DirEntry::stopBitsCode, 2, 2},  {&DirEntry::stopBitsCode, 1, 0}, {&DirEntry::options, OPT_ECHO, 0x05},
        {&DirEntry::options, 0x1E, 0x04},
    };
    std::vector<DirEntry> records;
    for (const Case& c : cases) {
        // The 17-character phone comes back as 15 characters and "ABCDEFGHI.JK" as "ABCDEFGH".
        // Baud and data bits start at 4, which read back as 4, so only the tested field can
        // change. Baud codes 0 to 2 read back as 1 (" 300"), codes 9 and 11 as 6 (9600), and stop
        // code 1 as 0.
        DirEntry e = Record("Name", "12345678901234567", "ABCDEFGHI.JK", "secret");
        e.baudCode = 4;
        e.dataBitsCode = 4;
        e.*c.code = c.written;
        records.push_back(e);
    }
    SetTable(records);
    std::vector<DirEntry> got = RoundTrip(WriteProcommFile, ReadProcommFile);
    ASSERT_EQ(got.size(), std::size(cases));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].*cases[i].code, cases[i].readBack) << "record " << i;
        EXPECT_STREQ(got[i].name, "Name");
        EXPECT_STREQ(got[i].phone, "123456789012345");
        EXPECT_STREQ(got[i].script, "ABCDEFGH");
    }
}

}  // namespace
