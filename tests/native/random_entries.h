// Random tables for the sort checks and the sort benchmark: few distinct values
// per key so that ties (which must keep their order) are frequent, mixed case
// and Windows-1252 capitals in the texts, codes across the whole byte range.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "model/direntry.h"

inline void RandomText(std::mt19937& rng, char* field, int capacity) {
    static const char kLetters[] = "aAbBzZ09 -\xC0\xE0\xD7\xF7\xDE\xFE\xDF\xFF";
    int length = static_cast<int>(rng() % static_cast<unsigned>(capacity));  // 0 .. capacity-1
    if (rng() % 4 == 0) length = static_cast<int>(rng() % 4);                // many short and empty ones
    for (int i = 0; i < length; ++i) field[i] = kLetters[rng() % (sizeof kLetters - 1)];
    field[length] = '\0';
    // Bytes behind the NUL travel with the record but never take part in a comparison.
    for (int i = length + 1; i < capacity; ++i) field[i] = static_cast<char>(rng());
}

inline std::vector<DirEntry> RandomEntries(uint32_t seed, int32_t count) {
    std::mt19937 rng(seed);
    std::vector<DirEntry> entries(static_cast<size_t>(count));
    for (DirEntry& e : entries) {
        std::memset(&e, 0, sizeof e);
        RandomText(rng, e.name, sizeof e.name);
        RandomText(rng, e.phone, sizeof e.phone);
        if (rng() % 3 == 0) {
            e.lastCall[0] = '\0';
        } else {
            for (int i = 0; i < 6; ++i) e.lastCall[i] = static_cast<char>('0' + rng() % 3);
            if (rng() % 8 == 0) e.lastCall[rng() % 6] = '\0';  // dates of other lengths
        }
        static const uint16_t kCalls[] = {0, 1, 2, 30000, 32767, 32768, 40000, 65535};
        e.totalCalls = kCalls[rng() % 8];
        e.baudCode = static_cast<uint8_t>(rng() % 2 ? rng() % 12 : rng() % 256);
        e.protocolCode = static_cast<uint8_t>(rng() % 2 ? rng() % 22 : rng() % 256);
        // A serial number in the password (which no key reads) tells equal records apart.
        std::snprintf(e.password, sizeof e.password, "%d", static_cast<int>(&e - entries.data()));
    }
    return entries;
}
