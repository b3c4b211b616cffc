// The Telix reader on arbitrary bytes, then the writer on what it read.
#include "fuzz/reader_fuzz.h"
#include "resources/stringids.h"

namespace {

DirEntry AfterRoundTrip(const DirEntry& e) {
    DirEntry back = e;
    // "3270/950" has no file code and is written as TTY; "Xmodem" is written
    // with the letter that reads as "Xmodem CRC".
    if (e.terminalCode == 0) back.terminalCode = 10;
    if (e.protocolCode == 0) back.protocolCode = 1;
    return back;
}

const fuzz::ReaderCase kCase{
    ReadTelixFile,
    WriteTelixFile,
    IDS_READ_TELIX,
    IDS_WRITE_TELIX,
    {IDS_UNABLE_TO_OPEN, IDS_FILE_EMPTY, IDS_FILE_TOO_SHORT, IDS_NO_TELIX_HEADER, IDS_OUT_OF_STORAGE, IDS_FILE_DAMAGED},
    [](int32_t records) -> uint64_t { return 64 + 86 * static_cast<uint64_t>(records); },
    AfterRoundTrip,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzReader(kCase, data, size);
    return 0;
}
