// Today's lists are text, and every list reader takes UTF-8.  What users
// actually have is sometimes UTF-16 (saved by a Windows editor) or a file in
// an old code page; both are turned into UTF-8 here, with a note, instead of
// leaving the readers to find no entries or the writers to print '?'.
#include <cstring>
#include <string>

#include "model/codepage.h"
#include "pipeline/pipeline.h"

namespace dialmorph {

namespace {

enum class Utf16 { No, Little, Big };

Utf16 Utf16Kind(std::string_view b, bool& bom) {
    bom = false;
    if (b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xFE) {
        bom = true;
        return Utf16::Little;
    }
    if (b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0xFE && static_cast<unsigned char>(b[1]) == 0xFF) {
        bom = true;
        return Utf16::Big;
    }
    // Plainly UTF-16 without a mark: ASCII text whose every other byte is a
    // NUL.  No list of ours has a NUL at all.
    size_t n = std::min<size_t>(b.size(), 512) & ~size_t{1};
    if (n < 8) return Utf16::No;
    size_t evenZero = 0, oddZero = 0;
    for (size_t i = 0; i < n; i += 2) {
        evenZero += b[i] == 0;
        oddZero += b[i + 1] == 0;
    }
    const size_t pairs = n / 2;
    if (oddZero * 10 >= pairs * 9 && evenZero == 0) return Utf16::Little;
    if (evenZero * 10 >= pairs * 9 && oddZero == 0) return Utf16::Big;
    return Utf16::No;
}

std::string FromUtf16(std::string_view b, bool little, size_t& damaged) {
    std::string out;
    out.reserve(b.size() / 2 + 16);
    damaged = 0;
    auto unit = [&](size_t i) {
        auto lo = static_cast<unsigned char>(b[little ? i : i + 1]);
        auto hi = static_cast<unsigned char>(b[little ? i + 1 : i]);
        return static_cast<uint32_t>(lo | hi << 8);
    };
    for (size_t i = 0; i + 1 < b.size(); i += 2) {
        uint32_t u = unit(i);
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < b.size()) {
            uint32_t v = unit(i + 2);
            if (v >= 0xDC00 && v < 0xE000) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (u >= 0xD800 && u < 0xE000) {
            ++damaged;
            u = 0xFFFD;
        }
        AppendUtf8(out, u);
    }
    if (b.size() % 2) ++damaged;
    return out;
}

std::string LineList(const std::vector<size_t>& lines, size_t total) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? ", " : "") + std::to_string(lines[i]);
    if (total > lines.size()) text += " and " + std::to_string(total - lines.size()) + " more";
    return text;
}

}  // namespace

bool LooksLikeUtf16(std::string_view bytes) {
    bool bom = false;
    return Utf16Kind(bytes, bom) != Utf16::No;
}

bool ListText(std::string_view bytes, CodePage legacy, std::vector<ListNote>& notes, std::string& text) {
    bool bom = false;
    if (Utf16 kind = Utf16Kind(bytes, bom); kind != Utf16::No) {
        size_t damaged = 0;
        text = FromUtf16(bytes.substr(bom ? 2 : 0), kind == Utf16::Little, damaged);
        std::string note = std::string("read as UTF-16 (") + (kind == Utf16::Little ? "little" : "big") + "-endian" +
                           (bom ? ", with a byte-order mark" : "") + ")";
        if (damaged) note += "; " + std::to_string(damaged) + " broken code units became U+FFFD";
        notes.push_back({ListNote::kFileNote, note});
        return true;
    }
    // Valid UTF-8 is by far the usual case: one pass that finds nothing to do,
    // eight ASCII bytes at a time.
    size_t i = 0;
    uint32_t ch = 0;
    while (i < bytes.size()) {
        if (i + 8 <= bytes.size()) {
            uint64_t word;
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        size_t n = Utf8SequenceAt(bytes, i, ch);
        if (n == 0) break;
        i += n;
    }
    if (i == bytes.size()) return false;

    // Each byte that starts no UTF-8 sequence is a character of the legacy
    // code page; the UTF-8 around it stays as it is.
    text.clear();
    text.reserve(bytes.size() + 64);
    text.append(bytes.substr(0, i));
    size_t line = 1, badLines = 0;
    for (size_t k = 0; k < i; ++k) line += bytes[k] == '\n';
    std::vector<size_t> shown;
    size_t lastBad = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            line += c == '\n';
            text += c;
            ++i;
            continue;
        }
        if (size_t n = Utf8SequenceAt(bytes, i, ch)) {
            text.append(bytes.substr(i, n));
            i += n;
            continue;
        }
        text += DecodeCodePage(&c, 1, legacy);
        if (lastBad != line) {
            lastBad = line;
            ++badLines;
            if (shown.size() < 5) shown.push_back(line);
        }
        ++i;
    }
    notes.push_back({ListNote::kFileNote, std::string(badLines == 1 ? "line " : "lines ") + LineList(shown, badLines) +
                                              (badLines == 1 ? " is" : " are") + " not UTF-8: read as code page " +
                                              (legacy == CodePage::Cp437 ? "437" : "1252")});
    return true;
}

}  // namespace dialmorph
