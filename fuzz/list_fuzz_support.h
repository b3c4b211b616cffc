// Checks shared by the fuzz targets of our own lists: two wide entries equal
// in every field.
#pragma once

#include "fuzz/fuzz_support.h"
#include "model/wideentry.h"

namespace fuzz {

inline bool SameEntry(const WideEntry& a, const WideEntry& b) {
    return a.name == b.name && a.address == b.address && a.port == b.port && a.connection == b.connection &&
           a.user == b.user && a.password == b.password && a.script == b.script && a.comment == b.comment &&
           a.lastCall == b.lastCall && a.totalCalls == b.totalCalls && a.baudCode == b.baudCode &&
           a.dataBitsCode == b.dataBitsCode && a.stopBitsCode == b.stopBitsCode && a.parityCode == b.parityCode &&
           a.protocolCode == b.protocolCode && a.terminalCode == b.terminalCode && a.prefixCode == b.prefixCode &&
           a.options == b.options && a.extras == b.extras;
}

inline bool SameEntries(const std::vector<WideEntry>& a, const std::vector<WideEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameEntry(a[i], b[i])) return false;
    return true;
}

}  // namespace fuzz
