// Our JSON reader on arbitrary bytes: whatever it accepts, the writer writes
// and the reader reads back as the same entries, without a note.
#include "formats/listexport.h"
#include "fuzz/list_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ListReadResult r = ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!r.ok) {
        FUZZ_CHECK(!r.error.empty());
        FUZZ_CHECK(r.entries.empty());
        return 0;
    }
    for (const ListNote& n : r.notes) FUZZ_CHECK(n.entry == ListNote::kFileNote || n.entry < r.entries.size());
    ListWriteResult w = WriteJson(r.entries);
    FUZZ_CHECK(w.ok);
    FUZZ_CHECK(LooksLikeJson(w.bytes));
    ListReadResult back = ParseJson(w.bytes);
    FUZZ_CHECK(back.ok);
    FUZZ_CHECK(back.notes.empty());
    FUZZ_CHECK(listfuzz::SameEntries(back.entries, r.entries));
    return 0;
}
