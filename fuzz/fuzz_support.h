// What every fuzz target shares: a clean program per run, a scratch file for the
// readers (they take a path), and the checks of the table that must hold after
// any operation, whatever bytes it was given.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formats/dos/formats.h"
#include "model/direntry.h"
#include "model/entrytable.h"
#include "model/messages.h"
#include "tests/support/fake_platform.h"

namespace fuzz {

// A broken invariant is a finding: say which, and stop so that libFuzzer keeps
// the input.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "\n*** invariant broken at %s:%d: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}
#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::fuzz::Fail(#cond, __FILE__, __LINE__))

// A file in memory-backed storage, one per process and purpose, so that two
// fuzzers (or two jobs of one) never share it.
inline std::string ScratchPath(const char* purpose) {
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/dialmorph-fuzz-" + std::to_string(getpid()) + "-" + purpose;
}

inline void WriteWholeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(f != nullptr);
    if (size) FUZZ_CHECK(std::fwrite(data, 1, size, f) == size);
    FUZZ_CHECK(std::fclose(f) == 0);
}

inline std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    return bytes;
}

inline void SetFileName(const std::string& path) {
    FUZZ_CHECK(path.size() < sizeof fileName);
    std::memcpy(fileName, path.c_str(), path.size() + 1);
}

// The program as it stands after start-up, with an empty list window; End()
// frees what the run left and checks that nothing else stayed allocated.
class Program {
public:
    Program() {
        fake::Reset();
        ResetEntryTable();
        live_ = fake::LiveBlocks();
        entryTable.entryList = fake::CreateList();
    }
    ~Program() {
        ReleaseTable();
        fake::DestroyList(entryTable.entryList);
        ResetEntryTable();
        fake::Reset();  // frees the clipboard's blocks
        FUZZ_CHECK(fake::LiveBlocks() == live_);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // What File Open does before it hands a file to a reader.
    static void EmptyTable() {
        ListReset(entryTable.entryList);
        ReleaseTable();
        fake::ClearRecords();
    }

private:
    int live_ = 0;
};

// The mirror holds one item per record, nothing is left locked, and a table
// without a block holds no records.
inline void CheckTableShape() {
    FUZZ_CHECK(ListCount(entryTable.entryList) == entryTable.entryCount);
    FUZZ_CHECK(entryTable.currentEntry == nullptr);
    FUZZ_CHECK(entryTable.entryCount >= 0);
    if (entryTable.entryBlock)
        FUZZ_CHECK(MemSize(entryTable.entryBlock) >= static_cast<uint64_t>(entryTable.entryCount) * kEntrySize);
    else
        FUZZ_CHECK(entryTable.entryCount == 0);
}

inline bool TableIsEmpty() {
    return entryTable.entryBlock == 0 && entryTable.entryCount == 0 && ListCount(entryTable.entryList) == 0;
}

inline std::vector<DirEntry> Records() {
    std::vector<DirEntry> records;
    if (!entryTable.entryBlock) return records;
    TableLock lock;
    for (int32_t i = 0; i < entryTable.entryCount; ++i) records.push_back(*EntryAt(i));
    return records;
}

inline bool SameRecord(const DirEntry& a, const DirEntry& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline bool ReservedBytesZero(const DirEntry& e) {
    for (uint8_t b : e.reserved)
        if (b) return false;
    return true;
}

inline std::string Text(int id) {
    char buf[300];
    LoadText(id, buf, sizeof buf);
    return buf;
}

// Every message shown since the last ClearRecords() carries this caption.
inline void CheckCaptions(int captionId) {
    for (const auto& m : fake::Messages()) FUZZ_CHECK(m.caption == Text(captionId));
}

}  // namespace fuzz
