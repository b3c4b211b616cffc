// Paste of whatever another program may have left under "ZOLK" and "ZOLKCNT",
// into a table of arbitrary size and selection, then (at the input's choice)
// one writer over the result and its reader over the file.
//
// Input: flags, table size, one selection bit per record, the count block's
// size (0-8) and bytes, then the records block.
//   flags bit 0: a directory is loaded     bit 1: a count block is there
//         bit 2: a records block is there  bit 3: the clipboard is held elsewhere
//         bit 4: write the table afterwards, bits 5-6 choosing the format
#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "model/editcmds.h"
#include "resources/stringids.h"

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::vector<uint8_t> Rest() {
        std::vector<uint8_t> rest(data_ + std::min(pos_, size_), data_ + size_);
        pos_ = size_;
        return rest;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

std::vector<bool> Selection() {
    std::vector<bool> selected;
    for (int32_t i = 0; i < ListCount(entryTable.entryList); ++i)
        selected.push_back(ListGetSel(entryTable.entryList, i) > 0);
    return selected;
}

struct Format {
    void (*read)(WindowRef);
    void (*write)(WindowRef);
    int32_t slots;      // records the file can hold; 0 for no limit
    uint64_t fileSize;  // 0: 64 + 86 per record
};

const Format kFormats[] = {
    {ReadProcommFile, WriteProcommFile, 100, 6150},
    {ReadProcommPlusFile, WriteProcommPlusFile, 200, 15050},
    {ReadTelixFile, WriteTelixFile, 0, 0},
};

// A name the fixed-slot formats write as a blank slot, which their readers skip.
bool WrittenAsBlank(const DirEntry& e) {
    size_t n = strnlen(e.name, sizeof e.name);
    return n == 24 && std::all_of(e.name, e.name + 24, [](char c) { return c == ' '; });
}

// Whatever records the table holds, a writer produces a file that its reader
// takes back whole (bar what the format cannot hold), and the table stays.
void WriteAndReadBack(const Format& f) {
    const std::vector<DirEntry> table = fuzz::Records();
    const int32_t count = entryTable.entryCount;
    const std::string path = fuzz::ScratchPath("pasted");
    fuzz::SetFileName(path);
    fake::ClearRecords();
    f.write(nullptr);
    FUZZ_CHECK(entryTable.currentEntry == nullptr);
    const auto& shown = fake::Messages();
    if (f.slots && count > f.slots)
        FUZZ_CHECK(shown.size() == 1 && shown[0].text == fuzz::Text(IDS_TOO_MANY_ENTRIES));
    else
        FUZZ_CHECK(shown.empty());
    const std::vector<DirEntry> after = fuzz::Records();
    FUZZ_CHECK(after.size() == table.size());
    for (size_t i = 0; i < table.size(); ++i) FUZZ_CHECK(fuzz::SameRecord(after[i], table[i]));
    uint64_t expectedSize = f.fileSize ? f.fileSize : 64 + 86 * static_cast<uint64_t>(count);
    FUZZ_CHECK(fuzz::ReadWholeFile(path).size() == expectedSize);

    int32_t expected = count;
    if (f.slots) {
        expected = 0;
        for (int32_t i = 0; i < std::min(count, f.slots); ++i) expected += !WrittenAsBlank(table[i]);
    }
    fuzz::Program::EmptyTable();
    f.read(nullptr);
    fuzz::CheckTableShape();
    if (count == 0 && !f.slots) return;  // a Telix file of no entries is refused by design
    FUZZ_CHECK(fake::Messages().empty());
    FUZZ_CHECK(entryTable.entryCount == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Program program;
    RegisterEntryClipFormats();
    Input in(data, size);
    const uint8_t flags = in.Byte();
    const bool loaded = flags & 1, haveCount = flags & 2, haveRecords = flags & 4, locked = flags & 8;
    const bool writeAfter = flags & 16;
    const int format = (flags >> 5) & 3;

    // The table: records named by their index, so that order shows.
    const int32_t tableSize = loaded ? in.Byte() : 0;
    if (loaded) {
        entryTable.entryBlock = MemAlloc(static_cast<uint32_t>(tableSize) * kEntrySize, true);
        FUZZ_CHECK(entryTable.entryBlock != 0);
        TableLock lock;
        for (int32_t i = 0; i < tableSize; ++i) {
            std::snprintf(EntryAt(i)->name, sizeof EntryAt(i)->name, "Entry %d", i);
            ListAddItem(entryTable.entryList);
        }
        entryTable.entryCount = tableSize;
    }
    uint8_t bits = 0;
    for (int32_t i = 0; i < tableSize; ++i) {
        if (i % 8 == 0) bits = in.Byte();
        if (bits >> (i % 8) & 1) ListSetSel(entryTable.entryList, true, i);
    }
    std::vector<uint8_t> countBlock(in.Byte() % 9);
    for (auto& b : countBlock) b = in.Byte();
    const std::vector<uint8_t> records = in.Rest();
    if (haveCount) fake::ClipPut(countClipFormat, countBlock.data(), static_cast<uint32_t>(countBlock.size()));
    if (haveRecords) fake::ClipPut(recordClipFormat, records.data(), static_cast<uint32_t>(records.size()));
    fake::SetClipboardLocked(locked);

    const std::vector<DirEntry> before = fuzz::Records();
    const std::vector<bool> selectedBefore = Selection();
    const MemHandle blockBefore = entryTable.entryBlock;
    int32_t p = tableSize;
    while (p > 0 && !selectedBefore[p - 1]) --p;
    if (p == 0 && std::none_of(selectedBefore.begin(), selectedBefore.end(), [](bool b) { return b; })) p = tableSize;

    fake::ClearRecords();
    CmdEditPaste(nullptr);

    fuzz::CheckTableShape();
    fuzz::CheckCaptions(IDS_EDIT_PASTE);
    const auto& shown = fake::Messages();
    FUZZ_CHECK(shown.size() <= 1);
    // The clipboard keeps what it held, byte for byte.
    fake::SetClipboardLocked(false);
    FUZZ_CHECK(ClipIsFormatAvailable(recordClipFormat) == haveRecords);
    FUZZ_CHECK(ClipIsFormatAvailable(countClipFormat) == haveCount);
    if (haveRecords) {
        MemHandle h = ClipGetData(recordClipFormat);
        FUZZ_CHECK(MemSize(h) == records.size());
        FUZZ_CHECK(records.empty() || std::memcmp(MemLock(h), records.data(), records.size()) == 0);
        MemUnlock(h);
    }

    const std::vector<DirEntry> after = fuzz::Records();
    const int32_t added = entryTable.entryCount - tableSize;
    if (locked || !haveRecords || !shown.empty()) {
        if (!shown.empty()) FUZZ_CHECK(shown[0].text == fuzz::Text(IDS_OUT_OF_STORAGE));
        FUZZ_CHECK(entryTable.entryBlock == blockBefore && added == 0);
        FUZZ_CHECK(Selection() == selectedBefore);
        for (int32_t i = 0; i < tableSize; ++i) FUZZ_CHECK(fuzz::SameRecord(after[i], before[i]));
        return 0;
    }

    // A count that the records block bears out is pasted exactly; any other
    // content may be cut down or refused, but never read beyond the block.
    const int64_t available = static_cast<int64_t>(records.size() / kEntrySize);
    int64_t announced = -1;
    if (haveCount && countBlock.size() >= 4) {
        int32_t n;
        std::memcpy(&n, countBlock.data(), 4);
        announced = n;
    }
    FUZZ_CHECK(added >= 0 && added <= available);
    if (announced >= 0 && announced <= available) FUZZ_CHECK(added == announced);
    if (announced >= 0) FUZZ_CHECK(added <= announced);
    if (added > 0) FUZZ_CHECK(entryTable.entryBlock != 0);

    const std::vector<bool> selectedAfter = Selection();
    for (int32_t i = 0; i < entryTable.entryCount; ++i) {
        const DirEntry* want;
        bool wantSelected = false;
        if (i < p) {
            want = &before[i];
            wantSelected = selectedBefore[i];
        } else if (i < p + added) {
            want = reinterpret_cast<const DirEntry*>(records.data()) + (i - p);
        } else {
            want = &before[i - added];
            wantSelected = selectedBefore[i - added];
        }
        FUZZ_CHECK(std::memcmp(&after[i], want, kEntrySize) == 0);
        FUZZ_CHECK(selectedAfter[i] == wantSelected);
    }

    if (writeAfter && format < 3 && entryTable.entryBlock) WriteAndReadBack(kFormats[format]);
    return 0;
}
