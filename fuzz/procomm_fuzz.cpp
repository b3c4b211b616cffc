// The Procomm reader on files of any length, then the writer on what it read.
#include "fuzz/reader_fuzz.h"
#include "resources/stringids.h"

namespace {

DirEntry AfterRoundTrip(const DirEntry& e) {
    // The file keeps eight characters of the script name.
    DirEntry back = e;
    std::memset(back.script + 8, 0, sizeof back.script - 8);
    return back;
}

const fuzz::ReaderCase kCase{
    ReadProcommFile,
    WriteProcommFile,
    IDS_READ_PROCOMM,
    IDS_WRITE_PROCOMM,
    {IDS_UNABLE_TO_OPEN, IDS_WRONG_SIZE, IDS_OUT_OF_STORAGE},
    [](int32_t) -> uint64_t { return 6150; },
    AfterRoundTrip,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzReader(kCase, data, size);
    return 0;
}
