// Checks shared by the fuzz targets of our own lists: two lists of entries
// equal in every field.
#pragma once

#include "formats/listutil.h"
#include "fuzz/fuzz_support.h"

namespace fuzz {

inline bool SameEntries(const std::vector<WideEntry>& a, const std::vector<WideEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!lists::SameEntry(a[i], b[i])) return false;
    return true;
}

}  // namespace fuzz
