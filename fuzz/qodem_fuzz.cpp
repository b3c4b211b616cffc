// The Qodem phone book reader on arbitrary bytes, then the writer on what it
// read: reading never fails, and a phone book written from what was read reads
// back to the same entries (see listfuzz::CheckRoundTrip), except that an
// entry without a port gets its method's usual port written out.
#include "fuzz/list_fuzz.h"

namespace {

WideEntry WithUsualPort(const WideEntry& e) {
    WideEntry out = e;
    bool textPort = false;
    for (const auto& kv : e.extras) textPort |= kv.first == "qodem.port";
    if (out.port == 0 && !textPort) {
        if (e.connection == "telnet" || e.connection == "raw")
            out.port = 23;
        else if (e.connection == "ssh")
            out.port = 22;
        else if (e.connection == "rlogin")
            out.port = 513;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)LooksLikeQodem(bytes);
    const ListReadResult r = ParseQodem(bytes);
    listfuzz::CheckResult(r);
    FUZZ_CHECK(r.ok);
    if (r.entries.empty()) return 0;  // the writer notes a book without entries
    listfuzz::CheckRoundTrip(r.entries, WriteQodem, ParseQodem, WithUsualPort);
    return 0;
}
