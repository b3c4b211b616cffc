// The largest directories: a Telix file of 32,767 entries (2.8 MB) read,
// written, and converted to Procomm Plus.  With "--write-big-fon PATH" it only
// writes that file (scripts/bench times the whole dialmorph process on it).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "formats/dos/formats.h"
#include "model/entrytable.h"
#include "tests/support/fake_platform.h"
#include "tests/native/random_entries.h"

namespace {

constexpr int32_t kEntries = 32767;

void EmptyTable() {
    ListReset(entryTable.entryList);
    ReleaseTable();
}

void LoadRandomTable() {
    EmptyTable();
    std::vector<DirEntry> entries = RandomEntries(7, kEntries);
    entryTable.entryBlock = MemAlloc(kEntries * kEntrySize, true);
    LockTable();
    std::memcpy(EntryAt(0), entries.data(), entries.size() * sizeof(DirEntry));
    for (int32_t i = 0; i < kEntries; ++i) ListAddItem(entryTable.entryList);
    UnlockTable();
    entryTable.entryCount = kEntries;
}

void UseFile(const std::string& path) { std::snprintf(fileName, sizeof fileName, "%s", path.c_str()); }

std::FILE* NullStream() {
    static std::FILE* null = std::fopen("/dev/null", "wb");
    return null;
}

// Everything the logic records would grow without end over many iterations.
void Forget() {
    fake::ClearRecords();
    fake::List(entryTable.entryList).calls.clear();
}

bool WriteBigFon(const std::string& path) {
    LoadRandomTable();
    UseFile(path);
    WriteTelixFile(nullptr);
    bool ok = fake::Messages().empty();
    EmptyTable();
    return ok;
}

struct Files {
    std::string dir, bigFon, out;
    Files() {
        dir = (std::filesystem::temp_directory_path() / ("dm-bench-" + std::to_string(std::rand()))).string();
        std::filesystem::create_directories(dir);
        bigFon = dir + "/BIG.FON";
        out = dir + "/OUT";
        WriteBigFon(bigFon);
    }
    ~Files() { std::filesystem::remove_all(dir); }
};

Files& BenchFiles() {
    static Files files;
    return files;
}

void BM_ReadTelix32767(benchmark::State& state) {
    UseFile(BenchFiles().bigFon);
    for (auto _ : state) {
        EmptyTable();
        ReadTelixFile(nullptr);
        Forget();
    }
    if (entryTable.entryCount != kEntries) state.SkipWithError("the big file did not load whole");
    EmptyTable();
    state.SetBytesProcessed(state.iterations() * (64 + 86 * int64_t{kEntries}));
}

// file:1 is a real save (a temporary file flushed to disk, then renamed over
// the old one); file:0 writes into a stream, as the command line does for stdout.
void BM_WriteTelix32767(benchmark::State& state) {
    fake::SaveToStream(state.range(0) == 0 ? NullStream() : nullptr);
    LoadRandomTable();
    UseFile(BenchFiles().out);
    for (auto _ : state) {
        WriteTelixFile(nullptr);
        Forget();
    }
    EmptyTable();
    fake::SaveToStream(nullptr);
    state.SetBytesProcessed(state.iterations() * (64 + 86 * int64_t{kEntries}));
}

void BM_ConvertTelixToProcommPlus(benchmark::State& state) {
    fake::SaveToStream(state.range(0) == 0 ? NullStream() : nullptr);
    for (auto _ : state) {
        EmptyTable();
        UseFile(BenchFiles().bigFon);
        ReadTelixFile(nullptr);
        UseFile(BenchFiles().out);
        WriteProcommPlusFile(nullptr);  // 200 written, one warning
        Forget();
    }
    EmptyTable();
    fake::SaveToStream(nullptr);
}

BENCHMARK(BM_ReadTelix32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTelix32767)->ArgName("file")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertTelixToProcommPlus)->ArgName("file")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ResetEntryTable();
    entryTable.entryList = fake::CreateList();
    if (argc == 3 && std::strcmp(argv[1], "--write-big-fon") == 0) return WriteBigFon(argv[2]) ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
