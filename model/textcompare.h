// The one case-insensitive text comparison of the program.  Sorting (and any
// other code that orders texts without regard to case) uses this and never the
// platform's own, so that a directory sorts into the same order on every
// platform and in every locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Lower case of a Windows-1252 byte: A-Z and the accented capitals 0xC0-0xDE
// fold down by 0x20; the multiplication sign 0xD7 has no lower case and stays.
constexpr unsigned char FoldCase(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<unsigned char>(c + 0x20);
    return c;
}

namespace textcompare_detail {
struct FoldTable {
    unsigned char lower[256];
    constexpr FoldTable() : lower() {
        for (int c = 0; c < 256; ++c) lower[c] = FoldCase(static_cast<unsigned char>(c));
    }
};
inline constexpr FoldTable kFold{};
}  // namespace textcompare_detail

// Length of the text in a field of `capacity` bytes: up to its NUL, or the whole
// field when a foreign record left it without one (a field never lends its
// neighbour's bytes to a comparison).
inline size_t TextLength(const char* s, size_t capacity) {
    const void* end = std::memchr(s, '\0', capacity);
    return end ? static_cast<size_t>(static_cast<const char*>(end) - s) : capacity;
}

// Negative, zero or positive as `a` sorts before, with or after `b`, comparing
// folded bytes as unsigned; a text that is a prefix of the other sorts first.
// Each text ends at its NUL or after `capacity` bytes.
inline int CompareTextNoCase(const char* a, const char* b, size_t capacity = SIZE_MAX) {
    for (size_t i = 0; i < capacity; ++i) {
        unsigned char ca = textcompare_detail::kFold.lower[static_cast<unsigned char>(a[i])];
        unsigned char cb = textcompare_detail::kFold.lower[static_cast<unsigned char>(b[i])];
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == '\0') return 0;
    }
    return 0;
}
