// The Procomm Plus reader on files of any length, then the writer on what it read.
#include "fuzz/reader_fuzz.h"
#include "resources/stringids.h"

namespace {

DirEntry AfterRoundTrip(const DirEntry& e) {
    DirEntry back = e;
    // The file keeps eight characters of the script name.
    std::memset(back.script + 8, 0, sizeof back.script - 8);
    // A date that reads as empty is written as 00/00/00, which reads as a date.
    if (e.lastCall[0] == '\0') std::memcpy(back.lastCall, "000000", sizeof back.lastCall);
    // "Ymodem" is written with the code that reads as "Ymodem Batch".
    if (e.protocolCode == 5) back.protocolCode = 6;
    return back;
}

const fuzz::ReaderCase kCase{
    ReadProcommPlusFile,
    WriteProcommPlusFile,
    IDS_READ_PROCOMM_PLUS,
    IDS_WRITE_PROCOMM_PLUS,
    {IDS_UNABLE_TO_OPEN, IDS_WRONG_SIZE, IDS_OUT_OF_STORAGE},
    [](int32_t) -> uint64_t { return 15050; },
    AfterRoundTrip,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzReader(kCase, data, size);
    return 0;
}
