/*
 * Tests the text-list importer, first through its small helpers and then end to end. The helpers
 * are the line scanner NextLine, which walks a buffer and ends each line in place, plus CopyField,
 * TrimTrailingSpaces and BaudCodeOfText. The end-to-end tests call ReadTextFile through the fake
 * platform. The TextImport fixture writes the content to a temporary file, copies its path into
 * the global fileName, and sets the answer the field-definition dialog will give before each
 * import. Results are read back from the global entryTable, the fake list's call log, the recorded
 * messages and the status paints. Cases that loop inside one test reset the table, list and fake
 * records themselves, because the fixture only cleans up at a test's start and end.
 */
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "formats/dos/formats.h"
#include "formats/dos/textimport.h"
#include "tests/native/test_support.h"

namespace {

// ---- The line scanner, CopyField, TrimTrailingSpaces and the baud text

// Scans `text` (with a spare byte of the given value after it) and returns the
// lines seen; checks on the way that each line length counts its terminator
// and that the buffer holds the text again once the scan is over.
std::vector<std::string> ScanLines(const std::string& text, char spare) {
    // textSize counts the spare byte as well, which gives the scanner room to end a last line that
    // has no break of its own. The expected lines never contain the spare byte, whatever its
    // value.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(spare);
    LineCursor cursor;
    cursor.textStart = buffer.data();
    cursor.textSize = static_cast<uint32_t>(buffer.size());
    std::vector<std::string> lines;
    // Each line is read as a C string, so NextLine must have written a terminator where the break
    // was. lineLength counts that one terminator byte, even when the break was CR LF.
    while (NextLine(cursor)) {
        lines.emplace_back(cursor.lineStart);
        EXPECT_EQ(cursor.lineLength, lines.back().size() + 1) << "line " << lines.size();
        EXPECT_EQ(cursor.lineStart[cursor.lineLength - 1], '\0');
    }
    // NextLine puts back the byte it overwrote before moving on and again at the end. Only the
    // text bytes are compared, so the spare byte may be left changed.
    EXPECT_EQ(std::string(buffer.data(), text.size()), text) << "file bytes not restored";
    // A call made after the scan has ended must return false again and must not disturb the
    // restored bytes, which the next line checks.
    EXPECT_FALSE(NextLine(cursor)) << "a finished scan stays finished";
    EXPECT_EQ(std::string(buffer.data(), text.size()), text);
    return lines;
}

// A break at the very end of the text still starts a line, which runs to the spare byte and is
// empty. For example, "one\r\ntwo\r\n" gives three lines, the last one empty. CR LF counts as one
// break, while LF CR and CR CR count as two.
TEST(NextLine, EveryKindOfLineBreakEndsOneLine) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF between lines", "one\r\ntwo\r\nthree", {"one", "two", "three"}},
        {"a final CR LF adds an empty line", "one\r\ntwo\r\n", {"one", "two", ""}},
        {"no final line break", "only", {"only"}},
        {"LF between lines", "one\ntwo\nthree", {"one", "two", "three"}},
        {"a final LF adds an empty line", "one\ntwo\n", {"one", "two", ""}},
        {"lone CR between lines, nothing swallowed", "ab\rXcd\ref", {"ab", "Xcd", "ef"}},
        {"a final lone CR adds an empty line", "ab\r", {"ab", ""}},
        {"mixed", "a\r\nb\nc\rd\r\n", {"a", "b", "c", "d", ""}},
        {"LF LF is a blank line", "a\n\nb", {"a", "", "b"}},
        {"CR CR is a blank line", "a\r\rb", {"a", "", "b"}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"CR LF LF", "a\r\n\nb", {"a", "", "b"}},
        {"blank lines", "\r\n\r\nx", {"", "", "x"}},
        {"a single CR LF", "\r\n", {"", ""}},
        {"a single LF", "\n", {"", ""}},
        {"one character", "x", {"x"}},
    };
    for (const Case& c : cases) {
        // A zero, a CR and a letter as the spare byte show that it is never read as text. Even a
        // CR there adds no break.
        for (char spare : {'\0', '\r', 'Z'}) {
            EXPECT_EQ(ScanLines(c.text, spare), c.lines) << c.what << " (spare byte " << int(spare) << ")";
        }
    }
}

// Setting lineStart back to null makes the next NextLine call start again from textStart. Both
// passes over "a\r\nbb\r\nccc" therefore see three lines.
TEST(NextLine, RestartsFromTheTopWhenLineStartIsCleared) {
    std::string text = "a\r\nbb\r\nccc";
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('?');
    // The members are given in the order textStart, textSize, lineStart, lineLength. A null
    // lineStart marks a scan that has not begun.
    LineCursor cursor{buffer.data(), static_cast<uint32_t>(buffer.size()), nullptr, 0};
    int first = 0, second = 0;
    while (NextLine(cursor)) ++first;
    cursor.lineStart = nullptr;
    while (NextLine(cursor)) ++second;
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 3);
}

TEST(NextLine, EmptyBufferHasNoLines) {
    // A default cursor has no text, so the scan ends at once.
    LineCursor none;
    EXPECT_FALSE(NextLine(none));
    char spare = 'x';
    // A buffer made only of the spare byte still gives one empty line of length 1, its terminator
    // alone, and then the scan ends.
    LineCursor justSpare{&spare, 1, nullptr, 0};
    ASSERT_TRUE(NextLine(justSpare));
    EXPECT_EQ(justSpare.lineLength, 1u);
    EXPECT_FALSE(NextLine(justSpare));
}

// CopyField copies at most count characters, at most capacity minus one, and stops at the line's
// end. It then writes a terminator. So capacity 26 keeps 25 characters and capacity 18 keeps 17. A
// count of 0 or a capacity of 1 leaves an empty string.
TEST(CopyField, CutsAtCountCapacityAndLineEnd) {
    struct Case {
        uint32_t capacity;
        std::string source;
        uint32_t count;
        std::string expected;
    } cases[] = {
        {26, "The Pearly Gates BBS", 10, "The Pearly"},
        {26, "short", 20, "short"},                                               // cut at the line's end
        {26, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 30, "ABCDEFGHIJKLMNOPQRSTUVWXY"},  // 25
        {18, "1-800-555-1212 ext 42", 20, "1-800-555-1212 ex"},                   // 17
        {255, std::string(300, '9'), 300, std::string(254, '9')},
        {26, "abc", 0, ""},
        {1, "abc", 3, ""},
    };
    for (const Case& c : cases) {
        char dest[300];
        // The buffer is pre-filled with '#' so that any byte the copy did not write shows up in
        // the result.
        std::memset(dest, '#', sizeof dest);
        CopyField(dest, c.capacity, c.source.c_str(), c.count);
        EXPECT_EQ(std::string(dest), c.expected) << c.source << " cap " << c.capacity << " count " << c.count;
    }
}

// With capacity 0 not even a terminator is written.
TEST(CopyField, ZeroCapacityWritesNothing) {
    char dest[2] = {'#', '#'};
    CopyField(dest, 0, "abc", 3);
    EXPECT_EQ(dest[0], '#');
}

// Only spaces are trimmed. A tab ends the trim, so "tab\t  " keeps its tab. A field made only of
// blanks becomes empty.
TEST(TrimTrailingSpaces, RemovesBlanksOnly) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"555-1212   ", "555-1212"},
        {" a b ", " a b"},
        {"tab\t", "tab\t"},
        {"tab\t  ", "tab\t"},
        {"    ", ""},
        {"", ""},
        {"x", "x"},
    };
    for (const Case& c : cases) {
        std::vector<char> buf(c.text.begin(), c.text.end());
        // The trim works in place on a terminated string, so the buffer gets its terminator first.
        buf.push_back('\0');
        TrimTrailingSpaces(buf.data());
        EXPECT_EQ(std::string(buf.data()), c.expected) << '"' << c.text << '"';
    }
}

// The text may start with whitespace and one sign. Digits are then read up to the first non-digit,
// so "2400.5" and "57600baud" still count. The value must equal one of the twelve rates exactly:
// 110 gives 0, 300 gives 1, 2400 gives 4 and 115200 gives 11. Anything else gives 6, the same code
// an imported line with no baud field gets. That includes negative values, no digits, a second
// sign, and values too large for 32 bits whatever they would wrap round to.
TEST(BaudCodeOfText, MatchesTheTwelveRatesExactly) {
    struct Case {
        const char* text;
        int code;
    } cases[] = {
        {"2400", 4},
        {"  2400 bps", 4},
        {"115200", 11},
        {"14400", 7},
        {"110", 0},
        {"+300", 1},
        {"\t\n\v\f\r300", 1},
        {"57600baud", 10},
        {"1.2k", 6},
        {"-300", 6},
        {"", 6},
        {"12,000", 6},
        {"0", 6},
        {"bps 2400", 6},
        {"+-2400", 6},
        {"2400.5", 4},
        // numbers beyond 32 bits are no rate, whatever they would wrap round to
        {"4294969696", 6},  // 2^32 + 2400
        {"99999999999999999999999", 6},
        {"-4294964896", 6},  // -(2^32) + 2400
    };
    for (const Case& c : cases) EXPECT_EQ(BaudCodeOfText(c.text), c.code) << '"' << c.text << '"';
}

// ---- ReadTextFile through the portable platform

fake::FieldDefChoice Fields(uint16_t nameCol, uint16_t nameLen, uint16_t phoneCol = 0, uint16_t phoneLen = 0,
                            uint16_t baudCol = 0, uint16_t baudLen = 0) {
    // Fields builds the dialog's answer, which is accepted by default. Fields not given keep
    // column 0 and length 0.
    fake::FieldDefChoice c;
    c.nameColumn = nameCol;
    c.nameLength = nameLen;
    c.phoneColumn = phoneCol;
    c.phoneLength = phoneLen;
    c.baudColumn = baudCol;
    c.baudLength = baudLen;
    return c;
}

// A refused dialog: only accept is cleared, and the columns keep their defaults.
fake::FieldDefChoice Cancel() {
    fake::FieldDefChoice c;
    c.accept = false;
    return c;
}

// Name at 0 (25 wide), phone at 26 (14), baud at 41 (6), as a BBS list prints
// them: 47 characters, and CR LF.
std::string BbsLine(const std::string& name, const std::string& phone, const std::string& baud,
                    const std::string& tail = "") {
    // The name is padded to 25, then comes a blank, the phone padded to 14, a blank and the baud
    // padded to 6. That is 25 + 1 + 14 + 1 + 6 = 47 characters before the tail, which is why the
    // phone sits at column 26 and the baud at 41.
    char line[128];
    std::snprintf(line, sizeof line, "%-25s %-14s %-6s", name.c_str(), phone.c_str(), baud.c_str());
    return line + tail + "\r\n";
}
// Matches the layout that BbsLine prints.
const fake::FieldDefChoice kBbsFields = Fields(0, 25, 26, 14, 41, 6);

class TextImport : public CleanProgram {
protected:
    void SetUp() override {
        CleanProgram::SetUp();
        // The process id keeps the files of test runs in parallel apart. The path has to fit the
        // global fileName buffer that ReadTextFile reads the file name from.
        path_ = ::testing::TempDir() + "dm_textimport_" + std::to_string(getpid()) + ".txt";
        ASSERT_LT(path_.size(), sizeof fileName);
        std::snprintf(fileName, sizeof fileName, "%s", path_.c_str());
    }
    void TearDown() override {
        // Removes the file before the base class checks for leaked blocks.
        std::remove(path_.c_str());
        CleanProgram::TearDown();
    }

    void WriteFile(const std::string& content) {
        // Binary mode writes the line ends exactly as given, and trunc lets a later write replace
        // the earlier content.
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << content;
    }

    // The file and the dialog answer must both be in place before ReadTextFile runs, because the
    // import opens the file and asks for the fields itself.
    void Import(const std::string& content, const fake::FieldDefChoice& choice) {
        WriteFile(content);
        fake::SetFieldDefinitionChoice(choice);
        ReadTextFile(nullptr);
    }

    // Copies the records out while holding the table lock. Gives nothing when no table block was
    // allocated.
    std::vector<DirEntry> Entries() {
        std::vector<DirEntry> out;
        if (!entryTable.entryBlock) return out;
        TableLock lock;
        for (int32_t i = 0; i < entryTable.entryCount; ++i) out.push_back(*EntryAt(i));
        return out;
    }

    // The table is as File Open left it: nothing loaded, nothing listed.
    void ExpectEmptyTable() {
        // A zero block, no count, no list items and no current entry: the state the import leaves
        // after a cancel or any failure.
        EXPECT_EQ(entryTable.entryBlock, 0u);
        EXPECT_EQ(entryTable.entryCount, 0);
        EXPECT_EQ(list().count, 0);
        EXPECT_EQ(entryTable.currentEntry, nullptr);
    }

    // There must be exactly one message, under the import's caption and with the exclamation icon.
    void ExpectOnlyMessage(const char* text) {
        ASSERT_EQ(fake::Messages().size(), 1u);
        EXPECT_EQ(fake::Messages()[0].caption, "Read Text File");
        EXPECT_EQ(fake::Messages()[0].text, text);
        EXPECT_EQ(fake::Messages()[0].flags, kMbIconExclamation);
    }

    std::string path_;
};

TEST_F(TextImport, FillsEveryFieldOfTheRecord) {
    Import(BbsLine("Pearly Gates", "1-212-555-0199", "14400") + BbsLine("Dead Zone", "555-0100", "2400"), kBbsFields);
    EXPECT_TRUE(fake::Messages().empty());
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);

    // The expected record starts value-initialised and is compared byte for byte, so a stray byte
    // in any field the import should not touch fails the test. The name keeps its padding up to
    // the 25-character capacity. The baud text "14400" gives code 7. The remaining codes and
    // OPT_DESTRUCTIVE_BS are what this test expects on a new record.
    DirEntry expected{};
    std::snprintf(expected.name, sizeof expected.name, "%-25s", "Pearly Gates");  // blanks kept
    std::strcpy(expected.phone, "1-212-555-0199");
    expected.baudCode = 7;
    expected.dataBitsCode = 4;
    expected.protocolCode = 8;
    expected.terminalCode = 4;
    expected.options = OPT_DESTRUCTIVE_BS;
    EXPECT_EQ(std::memcmp(&entries[0], &expected, sizeof expected), 0) << "record bytes differ";

    EXPECT_EQ(std::string(entries[1].phone), "555-0100");
    EXPECT_EQ(entries[1].baudCode, 4);
    // The final CR LF leaves an empty last line, too short for the fields.
    EXPECT_EQ(list().count, 2);
    // The list is filled with its redraw switched off: one add for each entry in between, and
    // redraw switched back on at the end.
    EXPECT_EQ(list().calls, (std::vector<std::string>{"redraw 0", "add", "add", "redraw 1"}));
    // The status is painted with the count 0 before the first entry and again after each entry.
    EXPECT_EQ(fake::StatusPaints(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(fake::FieldDefinitionRuns(), 1);
    // The accepted columns stay in the global FieldDefinition, and no entry is left selected.
    EXPECT_EQ(FieldDefinition.phoneColumn, 26);
    EXPECT_EQ(entryTable.currentEntry, nullptr);
}

TEST_F(TextImport, AcceptsOnlyLinesThatReachEveryDefinedColumn) {
    // Name at 0, phone at 30: a line needs at least 30 characters.
    std::string text = std::string(20, 'a') + "\r\n" +            // too short: no entry
                       std::string(29, 'b') + "\r\n" +            // one short: no entry
                       std::string(30, 'c') + "\r\n" +            // exactly: empty phone
                       std::string(30, 'd') + "555-1234  \r\n" +  // phone, trimmed
                       "\r\n";                                    // blank: no entry
    // Name at column 0 and phone at column 30 means a line needs at least 30 characters. The
    // 29-character line is refused. The 30-character line gives an empty phone, and its name is
    // cut to nameLength 20. The phone "555-1234  " loses its trailing blanks.
    Import(text, Fields(0, 20, 30, 15));
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(std::string(entries[0].name), std::string(20, 'c'));
    EXPECT_EQ(std::string(entries[0].phone), "");
    EXPECT_EQ(std::string(entries[1].phone), "555-1234");
    // Only accepted lines are counted in the status paints.
    EXPECT_EQ(fake::StatusPaints(), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(TextImport, WithoutFieldsEveryLineIsAnEntry) {
    // With every column and length zero, each line is accepted. That includes the blank line and
    // the empty line after the final CR LF, so there are four entries. Each has an empty name and
    // phone and baud code 6.
    Import("first\r\n\r\nthird\r\n", Fields(0, 0));
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 4u);  // the blank line and the empty line after the final CR LF count
    for (const DirEntry& e : entries) {
        EXPECT_STREQ(e.name, "");
        EXPECT_STREQ(e.phone, "");
        EXPECT_EQ(e.baudCode, 6);
    }
}

TEST_F(TextImport, FieldsAtColumnZeroAcceptBlankLines) {
    // Fields at column 0 need no characters at all, so the blank line and the empty last line each
    // still give an entry.
    Import("x\r\n\r\n", Fields(0, 5, 0, 5, 0, 5));
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_STREQ(entries[0].name, "x");
    EXPECT_STREQ(entries[1].name, "");
    EXPECT_STREQ(entries[2].name, "");
}

TEST_F(TextImport, NameKeepsTrailingBlanksPhoneDoesNot) {
    std::string line = "Cat's Den" + std::string(11, ' ') + "tail\r\n";
    // Both fields start at column 0. The name takes 20 characters and keeps the 11 blanks. The
    // phone takes 17 characters, "Cat's Den" plus 8 blanks, and is trimmed back to "Cat's Den".
    Import(line, Fields(0, 20, 0, 17));
    auto entries = Entries();
    ASSERT_GE(entries.size(), 1u);
    EXPECT_EQ(std::string(entries[0].name), "Cat's Den" + std::string(11, ' '));
    EXPECT_EQ(std::string(entries[0].phone), "Cat's Den");
}

TEST_F(TextImport, LongFieldsAreCutToTheirCapacity) {
    // Both requested lengths exceed the record. The name's 30 characters are cut to 25, and the
    // phone's 20 are cut to 17.
    Import(std::string(60, 'N') + "\r\n", Fields(0, 30, 30, 20));
    auto entries = Entries();
    ASSERT_GE(entries.size(), 1u);
    EXPECT_EQ(std::string(entries[0].name), std::string(25, 'N'));
    EXPECT_EQ(std::string(entries[0].phone), std::string(17, 'N'));
}

TEST_F(TextImport, ListsWithAnyLineEndGiveTheSameEntries) {
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(eol)));
        std::string text;
        for (const char* line : {"Alpha BBS 555-0001", "Beta BBS  555-0002", "Gamma     555-0003"})
            text += std::string(line) + eol;
        // The table and list are emptied between rounds because the fixture only cleans at the
        // test's start and end.
        ListReset(entryTable.entryList);
        ReleaseTable();
        Import(text, Fields(0, 9, 10, 8));
        auto entries = Entries();
        // The name keeps its blanks: "Gamma" plus four spaces fills its 9 columns.
        ASSERT_EQ(entries.size(), 3u);  // the empty line after the final break is too short
        EXPECT_STREQ(entries[0].name, "Alpha BBS");
        EXPECT_STREQ(entries[1].phone, "555-0002");
        EXPECT_STREQ(entries[2].name, "Gamma    ");
        EXPECT_STREQ(entries[2].phone, "555-0003");
    }
}

TEST_F(TextImport, PreviewHoldsAtMost24999Characters) {
    struct Case {
        size_t fileSize, previewSize;
    } cases[] = {{24998, 24998}, {24999, 24999}, {25000, 24999}, {60000, 24999}};
    for (const Case& c : cases) {
        ReleaseTable();
        ListReset(entryTable.entryList);
        // Clears the fake records so that the preview and the counts checked belong to this round.
        fake::ClearRecords();
        // Lines of 9 characters and CR LF; the last line may be cut short.
        std::string text;
        // Each line is "L", eight digits and CR LF, 11 bytes in all. The text is then cut to the
        // exact file size, which can shorten the last line.
        for (size_t i = 0; text.size() < c.fileSize; ++i) {
            char line[16];
            std::snprintf(line, sizeof line, "L%08zu\r\n", i);
            text += line;
        }
        text.resize(c.fileSize);
        Import(text, Fields(0, 9));
        EXPECT_EQ(fake::LastPreview(), text.substr(0, c.previewSize)) << c.fileSize;
        // Every line of the file is imported, not only those of the preview.
        // A cut last line, or the empty one after a final CR LF, is one more.
        size_t lines = c.fileSize / 11 + 1;
        EXPECT_EQ(static_cast<size_t>(entryTable.entryCount), lines) << c.fileSize;
    }
}

TEST_F(TextImport, ImportsFilesAndLinesBeyond64KB) {
    // 1000 lines of 70 bytes: 70,000 bytes in all.
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += BbsLine("Board " + std::to_string(i), "555-" + std::to_string(1000 + i), "2400", std::string(21, '.'));
    // Each line is 47 columns, 21 dots and CR LF, 70 bytes. The whole file is more than 64 KB.
    ASSERT_EQ(text.size(), 70000u);
    Import(text, kBbsFields);
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 1000u);
    // Only the first 9 characters are compared, because the rest of the name is padding.
    EXPECT_EQ(std::string(entries[999].name).substr(0, 9), "Board 999");
    EXPECT_STREQ(entries[999].phone, "555-1999");
    EXPECT_EQ(entries[999].baudCode, 4);

    // One line of 70,000 characters, then a line that starts beyond 64 KB; the
    // fields sit near the top of the 16-bit column range.
    std::string longLine(70000, '-');
    // A field of 9 at column 65000 takes "FarAway" and two dashes. The second line starts 70002
    // bytes into the file. Column 65000 still fits the 16-bit column fields.
    longLine.replace(65000, 7, "FarAway");
    ReleaseTable();
    ListReset(entryTable.entryList);
    Import(longLine + "\r\n" + std::string(65000, ' ') + "SecondOne\r\n", Fields(65000, 9));
    entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_STREQ(entries[0].name, "FarAway--");
    EXPECT_STREQ(entries[1].name, "SecondOne");
}

TEST_F(TextImport, CancelEndsSilently) {
    // Values left over from an earlier import, which the cancel must clear.
    fieldDefAccepted = 1;  // left over from an earlier import
    FieldDefinition = {1, 2, 3, 4, 5, 6};
    Import("Some BBS   555-1212\r\n", Cancel());
    EXPECT_EQ(fake::FieldDefinitionRuns(), 1);
    // The cancelled import clears fieldDefAccepted and ends with no message, no status paint and
    // no table.
    EXPECT_EQ(fieldDefAccepted, 0);
    EXPECT_TRUE(fake::Messages().empty());
    EXPECT_TRUE(fake::StatusPaints().empty());
    ExpectEmptyTable();
}

TEST_F(TextImport, NoAcceptedLineGivesALoadedEmptyTable) {
    // Column 40 lies beyond every line, so no line is accepted. The table block is still
    // allocated, with a count of 0. The status is painted once with 0, and the directory exists
    // without entries.
    Import("short\r\nlines\r\n", Fields(40, 5));
    EXPECT_TRUE(fake::Messages().empty());
    EXPECT_NE(entryTable.entryBlock, 0u);
    EXPECT_EQ(entryTable.entryCount, 0);
    EXPECT_EQ(fake::StatusPaints(), (std::vector<int32_t>{0}));
    EXPECT_TRUE(DirectoryExists());
    EXPECT_FALSE(EntriesExist());
}

TEST_F(TextImport, FailuresLeaveTheTableEmpty) {
    // At 30000 bytes the file is larger than the 24999-byte preview. The preview and the whole
    // file are therefore two separate reads, so FailRead(1) and FailRead(2) each hit a different
    // one.
    const std::string big(30000, 'x');  // one read fills the preview, one the whole file
    struct Case {
        const char* what;
        std::string content;
        bool createFile;
        int failAllocation, failRead;
        uint32_t maxBlock;
        const char* message;
        int dialogRuns;
    } cases[] = {
        {"missing file", "", false, 0, 0, 0, "Unable to open file", 0},
        {"empty file", "", true, 0, 0, 0, "File is empty", 0},
        {"preview block", "abc\r\n", true, 1, 0, 0, "Out of Storage", 0},
        {"preview read error", big, true, 0, 1, 0, "Unable to open file", 0},
        {"text buffer", "abc\r\n", true, 2, 0, 0, "Out of Storage", 1},
        {"file too large for one block", big, true, 0, 0, 25000, "Out of Storage", 1},
        {"whole-file read error", big, true, 0, 2, 0, "Unable to open file", 1},
        {"table block", "abc\r\n", true, 3, 0, 0, "Out of Storage", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the records and failure switches of the round before.
        fake::Reset();
        // Removes the file so that the missing-file case really finds none.
        std::remove(path_.c_str());
        if (c.createFile) WriteFile(c.content);
        fake::SetFieldDefinitionChoice(Fields(0, 3));
        if (c.failAllocation) fake::FailAllocation(c.failAllocation);
        if (c.failRead) fake::FailRead(c.failRead);
        if (c.maxBlock) fake::SetMaxBlock(c.maxBlock);
        ReadTextFile(nullptr);
        ExpectOnlyMessage(c.message);
        EXPECT_EQ(fake::FieldDefinitionRuns(), c.dialogRuns);
        EXPECT_TRUE(fake::StatusPaints().empty());
        // On every failure path the preview is released as well.
        EXPECT_EQ(textPreview, 0u);
        ExpectEmptyTable();
    }
}

}  // namespace
