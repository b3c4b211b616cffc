// Our CSV reader on arbitrary bytes: whatever it accepts, the writer writes
// and the reader reads back as the same entries, without a note.
#include "formats/lists/listexport.h"
#include "fuzz/list_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    listfuzz::CheckExactRoundTrip(std::string_view(reinterpret_cast<const char*>(data), size), ParseCsv, WriteCsv,
                                  LooksLikeCsv);
    return 0;
}
