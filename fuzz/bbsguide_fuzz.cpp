// The Telnet BBS Guide reader on arbitrary bytes: it refuses with a reason or
// gives entries that each have an address and a port within range -- a telnet
// board, its SSH entry, or a board with only a modem number -- and what it
// gives can be written as a SyncTERM list and a Qodem phone book that read back
// into as many entries.
#include "fuzz/list_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool looks = LooksLikeBbsGuide(bytes);
    const ListReadResult r = ParseBbsGuide(bytes);
    listfuzz::CheckResult(r);
    if (looks) FUZZ_CHECK(r.ok);
    if (!r.ok) return 0;
    for (const WideEntry& e : r.entries) {
        FUZZ_CHECK(!e.address.empty());
        FUZZ_CHECK(e.port <= 65535);
        FUZZ_CHECK(e.connection == "telnet" || e.connection == "ssh" || e.connection == "modem");
        if (e.connection == "modem") FUZZ_CHECK(e.port == 0);
    }
    const ListWriteResult st = WriteSyncTerm(r.entries);
    FUZZ_CHECK(st.ok);
    const ListReadResult stBack = ParseSyncTerm(st.bytes);
    FUZZ_CHECK(stBack.ok && stBack.entries.size() == r.entries.size());
    const ListWriteResult q = WriteQodem(r.entries);
    FUZZ_CHECK(q.ok);
    const ListReadResult qBack = ParseQodem(q.bytes);
    FUZZ_CHECK(qBack.ok && qBack.entries.size() == r.entries.size());
    return 0;
}
