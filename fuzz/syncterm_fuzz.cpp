// The SyncTERM list reader on arbitrary bytes, then the writer on what it read:
// reading never fails but for an encrypted list, and a list written from what
// was read reads back to the same entries (see listfuzz::CheckRoundTrip).
#include "fuzz/list_fuzz.h"

namespace {

WideEntry Same(const WideEntry& e) { return e; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)LooksLikeSyncTerm(bytes);
    const ListReadResult r = ParseSyncTerm(bytes);
    listfuzz::CheckResult(r);
    if (!r.ok) {
        FUZZ_CHECK(r.error.find("encrypted") != std::string::npos);
        return 0;
    }
    for (const WideEntry& e : r.entries) FUZZ_CHECK(e.port <= 65535);
    listfuzz::CheckRoundTrip(r.entries, WriteSyncTerm, ParseSyncTerm, Same);
    return 0;
}
