/*
 * Converts text between the single-byte code pages 437 and 1252 and UTF-8. Decoding copies bytes
 * below 0x80 unchanged and sends each higher byte through HighChar and AppendUtf8. Encoding walks
 * the UTF-8 with Utf8SequenceAt, keeps characters below 0x80 and looks the others up with ByteOf
 * in a per-page reverse table, built once on first use. A byte or character that cannot be mapped
 * becomes '?' and is counted.
 */
#include "model/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Unicode of the bytes 0x80-0xFF of code page 437 (the DOS character set the
// directory programs wrote).
constexpr uint16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Unicode of the bytes 0x80-0x9F of code page 1252; the five bytes it leaves
// undefined stay the C1 controls of the same number, as Windows maps them.
// 0xA0-0xFF are Latin-1.
constexpr uint16_t kCp1252C1[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Callers pass only bytes 0x80 and above, so b - 0x80 stays within 0-127. For 1252, bytes from
// 0xA0 up equal their Unicode value, so 0xE9 returns 0xE9.
uint32_t HighChar(uint8_t b, CodePage cp) {
    if (cp == CodePage::Cp437) return kCp437High[b - 0x80];
    return b < 0xA0 ? kCp1252C1[b - 0x80] : b;
}

// The code page's upper half by character, for encoding: a SyncTERM list
// writes every name through here.  Where two bytes show one character the
// lower byte is the one written.
struct ByteByChar {
    uint32_t ch;
    uint8_t byte;
};
using ReverseTable = std::array<ByteByChar, 128>;

// The table is filled in byte order, one pair per high byte. The stable sort then keeps equal
// characters in ascending byte order, so the lower_bound in ByteOf meets the lower byte first.
ReverseTable MakeReverse(CodePage cp) {
    ReverseTable t{};
    for (unsigned b = 0x80; b <= 0xFF; ++b)
        t[b - 0x80] = {HighChar(static_cast<uint8_t>(b), cp), static_cast<uint8_t>(b)};
    std::stable_sort(t.begin(), t.end(), [](const ByteByChar& x, const ByteByChar& y) { return x.ch < y.ch; });
    return t;
}

// The byte of the code page for a character 0x80 and above, or 0.
uint8_t ByteOf(uint32_t ch, CodePage cp) {
    // Both tables are built on the first call, whichever page is asked for, and static local
    // initialization runs only once.
    static const ReverseTable k437 = MakeReverse(CodePage::Cp437), k1252 = MakeReverse(CodePage::Cp1252);
    const ReverseTable& t = cp == CodePage::Cp437 ? k437 : k1252;
    auto it = std::lower_bound(t.begin(), t.end(), ch, [](const ByteByChar& e, uint32_t c) { return e.ch < c; });
    // lower_bound gives the first entry not below ch, and only an exact match counts. 0 can mean
    // absence because no entry holds byte 0.
    return it != t.end() && it->ch == ch ? it->byte : 0;
}

}  // namespace

std::string DecodeCodePage(const char* text, size_t length, CodePage cp) {
    bool ascii = true;
    for (size_t i = 0; i < length; ++i) ascii &= static_cast<uint8_t>(text[i]) < 0x80;
    if (ascii) return std::string(text, length);  // most texts: one copy
    std::string out;
    // Each high byte becomes two or three UTF-8 bytes, so this is only a first guess, and out
    // grows past it when needed; 10 bytes reserve 15.
    out.reserve(length + length / 2);
    for (size_t i = 0; i < length; ++i) {
        auto b = static_cast<uint8_t>(text[i]);
        if (b < 0x80)
            out += static_cast<char>(b);
        else
            AppendUtf8(out, HighChar(b, cp));
    }
    return out;
}

size_t Utf8SequenceAt(std::string_view s, size_t i, uint32_t& ch) {
    auto b = static_cast<uint8_t>(s[i]);
    // The lead byte gives the length: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3 and 11110xxx 4. A
    // continuation byte, or 0xF8 and above, gives 0. Callers keep i below s.size().
    size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    uint32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (size_t k = 1; k < n; ++k) {
        auto d = static_cast<uint8_t>(s[i + k]);
        if ((d & 0xC0) != 0x80) return 0;
        c = c << 6 | (d & 0x3F);
    }
    static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Overlong forms are rejected by the smallest character each length may carry. C0 80 decodes
    // to 0, which is below kMin[2] = 0x80, so it returns 0; C3 A9 decodes to 0xE9 and returns 2.
    if (c < kMin[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    ch = c;
    return n;
}

std::string EncodeCodePage(std::string_view utf8, CodePage cp, size_t* missing) {
    std::string out;
    out.reserve(utf8.size());
    size_t lacking = 0;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t ch = 0;
        size_t n = Utf8SequenceAt(utf8, i, ch);
        // An invalid byte advances by one, so each becomes its own '?'; E2 82 cut off at the end
        // gives two.
        i += n ? n : 1;
        if (n == 0) {
            out += '?';
            ++lacking;
        } else if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else if (uint8_t b = ByteOf(ch, cp)) {
            out += static_cast<char>(b);
        } else {
            out += '?';
            ++lacking;
        }
    }
    if (missing) *missing = lacking;
    return out;
}

size_t Utf8Length(std::string_view utf8) {
    size_t n = 0;
    // Counts each byte that is not a continuation byte 10xxxxxx, so C3 A9 counts as 1; validity is
    // not checked.
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // The lead bits are followed by six payload bits per trailing byte; 0x20AC gives E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
