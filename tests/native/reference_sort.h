// The Sort menu's order as first laid out: passes over every adjacent pair,
// exchanging a pair that is out of order, until a pass exchanges nothing.  It is
// quadratic and kept only to check (and time) the program's own sort against.
// Written on its own on purpose: it shares no code with model/sorting.cpp.
#pragma once

#include <cstdint>
#include <cstring>

#include "model/direntry.h"

namespace reference {

inline unsigned char Lower(unsigned char c) {
    bool asciiCapital = c >= 0x41 && c <= 0x5A;
    bool latinCapital = c >= 0xC0 && c <= 0xDE && c != 0xD7;
    return asciiCapital || latinCapital ? static_cast<unsigned char>(c | 0x20) : c;
}

// Texts end at their NUL or at the end of their field.
inline int Length(const char* s, int capacity) {
    int n = 0;
    while (n < capacity && s[n]) ++n;
    return n;
}

inline int CompareNoCase(const char* a, const char* b, int capacity) {
    int la = Length(a, capacity), lb = Length(b, capacity);
    for (int i = 0; i < la && i < lb; ++i) {
        int d = Lower(static_cast<unsigned char>(a[i])) - Lower(static_cast<unsigned char>(b[i]));
        if (d != 0) return d;
    }
    return la - lb;
}

// The last call as it sorts: a six-digit date with its century in front
// ("991231" -> "19991231"), any other text as it is.  Returns its length.
inline int FullDate(const char* lastCall, char out[9]) {
    int n = Length(lastCall, 7);
    bool date = n == 6;
    for (int i = 0; i < n; ++i) date = date && lastCall[i] >= '0' && lastCall[i] <= '9';
    if (!date) {
        std::memcpy(out, lastCall, static_cast<size_t>(n));
        out[n] = '\0';
        return n;
    }
    bool nineteen = lastCall[0] >= '7';
    out[0] = nineteen ? '1' : '2';
    out[1] = nineteen ? '9' : '0';
    std::memcpy(out + 2, lastCall, 6);
    out[8] = '\0';
    return 8;
}

inline bool OutOfOrder(int key, const DirEntry& a, const DirEntry& b) {
    switch (key) {
    case 301: return CompareNoCase(a.name, b.name, 26) > 0;
    case 302: {
        int la = Length(a.phone, 18), lb = Length(b.phone, 18);
        return la > lb || (la == lb && CompareNoCase(a.phone, b.phone, 18) > 0);
    }
    case 303: {
        // Dates first, by their year in full (70-99 are 19xx, 00-69 20xx),
        // newest first; then other texts, longer first; never called last.
        char fa[9], fb[9];
        int la = FullDate(a.lastCall, fa), lb = FullDate(b.lastCall, fb);
        return la < lb || (la == lb && CompareNoCase(fa, fb, 9) < 0);
    }
    case 304: {
        uint16_t ca, cb;
        std::memcpy(&ca, reinterpret_cast<const char*>(&a) + 83, 2);
        std::memcpy(&cb, reinterpret_cast<const char*>(&b) + 83, 2);
        return ca < cb;
    }
    case 305: return static_cast<signed char>(a.baudCode) < static_cast<signed char>(b.baudCode);
    case 306: return static_cast<signed char>(a.protocolCode) > static_cast<signed char>(b.protocolCode);
    default: return false;
    }
}

// Returns the number of passes made.
inline int ExchangeSort(DirEntry* records, int32_t count, int key) {
    int passes = 0;
    bool exchanged;
    do {
        exchanged = false;
        ++passes;
        for (int32_t i = 0; i + 1 < count; ++i) {
            if (OutOfOrder(key, records[i], records[i + 1])) {
                DirEntry temp;
                std::memcpy(&temp, &records[i], sizeof temp);
                std::memcpy(&records[i], &records[i + 1], sizeof temp);
                std::memcpy(&records[i + 1], &temp, sizeof temp);
                exchanged = true;
            }
        }
    } while (exchanged);
    return passes;
}

}  // namespace reference
