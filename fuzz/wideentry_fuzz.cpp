// A record of arbitrary bytes (texts NUL-ended, as every reader leaves them)
// through a wide entry, in both code pages: back exactly with no loss told,
// and the same through a line of our CSV and an object of our JSON.
#include <cstring>

#include "formats/lists/listexport.h"
#include "fuzz/fuzz_support.h"
#include "model/wideconvert.h"

namespace {

template <size_t N>
void EndText(char (&t)[N]) {
    size_t n = strnlen(t, N - 1);
    std::memset(t + n, 0, N - n);
}

void Check(const DirEntry& e, const WideEntry& w, CodePage cp) {
    std::vector<std::string> losses;
    DirEntry back = NarrowEntry(w, cp, DialString(w), 17, losses);
    FUZZ_CHECK(losses.empty());
    FUZZ_CHECK(std::memcmp(&back, &e, sizeof e) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DirEntry e{};
    std::memcpy(&e, data, std::min(size, sizeof e));
    EndText(e.name);
    EndText(e.phone);
    EndText(e.password);
    EndText(e.script);
    EndText(e.lastCall);
    e.options &= 0x1F;
    std::memset(e.reserved, 0, sizeof e.reserved);
    for (CodePage cp : {CodePage::Cp437, CodePage::Cp1252}) {
        WideEntry w = WidenEntry(e, cp);
        Check(e, w, cp);
        ListReadResult csv = ParseCsv(CsvHeader() + CsvLine(w));
        FUZZ_CHECK(csv.ok && csv.notes.empty() && csv.entries.size() == 1);
        Check(e, csv.entries[0], cp);
        ListReadResult json = ParseJson(std::string(JsonBefore(0)) + JsonObject(w) + JsonClose(1));
        FUZZ_CHECK(json.ok && json.notes.empty() && json.entries.size() == 1);
        Check(e, json.entries[0], cp);
    }
    return 0;
}
