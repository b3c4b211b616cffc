/*
 * Checks the lookup tables and the layout behind `DirEntry`. Baud codes 0 to 11 must map to rates
 * and back. Serial-setting codes past the known ones fall back to 8 data bits, 1 stop bit and no
 * parity. Protocol and terminal names end in null past their tables, while the display forms print
 * "#n" instead. `totalCalls` sits at a fixed unaligned offset.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/direntry.h"

TEST(DirEntryTables, BaudRatesBothWays) {
    const int32_t rates[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};
    // Each of the twelve codes must round-trip: code to rate, rate back to code, and the rate's
    // decimal digits must match the stored text.
    for (int code = 0; code < 12; ++code) {
        EXPECT_EQ(BaudRateOf(static_cast<uint8_t>(code)), rates[code]);
        EXPECT_EQ(BaudCodeOf(rates[code]), code);
        EXPECT_EQ(std::to_string(rates[code]), BaudTexts[code]);
    }
    // Codes past 11 have no rate and give 0; rates that are not exactly in the table give -1.
    EXPECT_EQ(BaudRateOf(12), 0);
    EXPECT_EQ(BaudRateOf(255), 0);
    for (int32_t notARate : {0, -300, 1, 12000, 2401, 230400}) EXPECT_EQ(BaudCodeOf(notARate), -1) << notARate;
}

TEST(DirEntryTables, SettingsLookupsAndFallBacks) {
    struct Case {
        uint8_t code;
        char data;
        const char* stop;
        char parity;
    } cases[] = {
        {0, '4', "1", 'N'}, {1, '5', "1\xBD", 'E'}, {2, '6', "2", 'O'},    {3, '7', "1", 'M'},
        {4, '8', "1", 'S'}, {5, '8', "1", 'N'},     {0x80, '8', "1", 'N'}, {0xFF, '8', "1", 'N'},
    };
    // Codes 0 to 4 give data digits '4' to '8'. Code 5 and above, including 0x80 and 0xFF, fall
    // back to '8', "1" and 'N'.
    for (const Case& c : cases) {
        EXPECT_EQ(DataBitsDigit(c.code), c.data) << int(c.code);
        EXPECT_STREQ(StopBitsText(c.code), c.stop) << int(c.code);
        EXPECT_EQ(ParityLetter(c.code), c.parity) << int(c.code);
    }
    // One and a half stop bits is the two bytes 0x31 0xBD of code page 1252.
    EXPECT_EQ(std::string(StopBitsText(1)), std::string("\x31\xBD"));
}

TEST(DirEntryTables, ProtocolAndTerminalNamesNeverIndexPastTheTable) {
    char buf[8];
    EXPECT_STREQ(ProtocolName(0), "Xmodem");
    EXPECT_STREQ(ProtocolName(8), "Zmodem");
    EXPECT_STREQ(ProtocolName(21), "Ymodem G Batch");
    EXPECT_EQ(ProtocolName(22), nullptr);
    // Unknown numbers are formatted into the caller's 8-byte buffer; "#255" needs 5 of them with
    // the NUL.
    EXPECT_STREQ(ProtocolDisplayName(37, buf), "#37");
    EXPECT_STREQ(ProtocolDisplayName(255, buf), "#255");
    EXPECT_STREQ(TerminalName(0), "3270/950");
    EXPECT_STREQ(TerminalName(20), "Wyse 100");
    EXPECT_EQ(TerminalName(21), nullptr);
    EXPECT_STREQ(TerminalDisplayName(21, buf), "#21");
    EXPECT_STREQ(TerminalDisplayName(4, buf), "ANSI-BBS");
}

TEST(DirEntryTables, SettingsText) {
    struct Case {
        uint8_t data, stop, parity;
        const char* text;
    } cases[] = {
        {4, 0, 0, "8-1-N"}, {3, 2, 1, "7-2-E"}, {4, 1, 0, "8-1\xBD-N"}, {9, 9, 9, "8-1-N"}, {0, 0, 4, "4-1-S"},
    };
    // The {9,9,9} case shows that each of the three codes falls back on its own, giving the same
    // text as a default entry.
    for (const Case& c : cases) {
        DirEntry e{};
        e.dataBitsCode = c.data;
        e.stopBitsCode = c.stop;
        e.parityCode = c.parity;
        char buf[8];
        FormatSettings(e, buf);
        EXPECT_STREQ(buf, c.text);
    }
}

// `totalCalls` occupies bytes 83 and 84 with the low byte first, so 0x1234 is stored as 0x34,
// 0x12. Bytes 89 to 127 of a value-initialised entry stay zero.
TEST(DirEntryLayout, TotalCallsIsUnalignedLittleEndian) {
    DirEntry e{};
    e.totalCalls = 65535;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&e);
    EXPECT_EQ(bytes[83], 0xFF);
    EXPECT_EQ(bytes[84], 0xFF);
    e.totalCalls = 0x1234;
    EXPECT_EQ(bytes[83], 0x34);
    EXPECT_EQ(bytes[84], 0x12);
    for (int i = 89; i < 128; ++i) EXPECT_EQ(bytes[i], 0);
}
