// The IcyTerm phone book reader on arbitrary bytes, then the writer on what it
// read: a refused file says why on one line that names the line, and a phone
// book written from what was read reads back to the same entries (see
// listfuzz::CheckRoundTrip) and always loads in IcyTerm 0.8: no note about a
// value it would refuse.
#include "fuzz/list_fuzz.h"

namespace {

WideEntry Same(const WideEntry& e) { return e; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)LooksLikeIcyTerm(bytes);
    const ListReadResult r = ParseIcyTerm(bytes);
    listfuzz::CheckResult(r);
    if (!r.ok) return 0;
    for (const WideEntry& e : r.entries) FUZZ_CHECK(e.port <= 65535);
    listfuzz::CheckRoundTrip(r.entries, WriteIcyTerm, ParseIcyTerm, Same);
    const ListReadResult back = ParseIcyTerm(WriteIcyTerm(r.entries).bytes);
    // Such notes end in IcyTerm's verdict; a value quoted in a note stands before it.
    for (const ListNote& n : back.notes) FUZZ_CHECK(!n.text.ends_with("for it)"));
    return 0;
}
