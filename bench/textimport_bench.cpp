// Throughput of the text import over a generated 100 MB BBS list.
//
//   ReadTextFile   the whole import as File Open runs it: the preview, one read
//                  of the file into one buffer, the counting pass, the table
//                  allocation and the filling pass (file in the page cache).
//   ScanAndAccept  the counting pass alone over the in-memory buffer.
//
// Both report input bytes per second of CPU time, which a machine shared with
// other work measures steadily; on an idle machine the wall time is the same.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "formats/dos/formats.h"
#include "formats/dos/textimport.h"
#include "model/entrytable.h"
#include "tests/support/fake_platform.h"

namespace {

constexpr size_t kFileSize = 100u * 1000u * 1000u;

// Name at 0 (25 wide), phone at 26 (14), baud rate at 41 (6), and a comment.
const FieldDefinitionValues kFields = {0, 25, 26, 14, 41, 6};

std::string MakeBbsList(size_t size) {
    static const char* const kWords[] = {"Pearly", "Gates", "Dead", "Zone",  "Cat's", "Den",     "Night",
                                         "Owl",    "Byte",  "Barn", "Modem", "Hut",   "Silicon", "Alley"};
    static const char* const kBauds[] = {"2400", "9600", "14400", "1200", "300", "19200", "57600", "N/A"};
    static const char* const kNotes[] = {"", "FidoNet 1:234/56", "ANSI art, doors, echomail", "24h, sysop Bob",
                                         "Closed weekends"};
    std::string text;
    text.reserve(size + 128);
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    char line[160];
    while (text.size() < size) {
        std::string name = std::string(kWords[next() % 14]) + " " + kWords[next() % 14] + " BBS";
        char phone[20];
        std::snprintf(phone, sizeof phone, "1-%03u-555-%04u", 200 + next() % 800, next() % 10000);
        int n = std::snprintf(line, sizeof line, "%-25s %-14s %-6s %s\r\n", name.c_str(), phone, kBauds[next() % 8],
                              kNotes[next() % 5]);
        text.append(line, static_cast<size_t>(n));
    }
    text.resize(size);
    return text;
}

class BbsFile {
public:
    BbsFile() {
        path_ = (std::filesystem::temp_directory_path() / ("dm_bench_" + std::to_string(getpid()) + ".txt")).string();
        text_ = MakeBbsList(kFileSize);
        std::ofstream(path_, std::ios::binary) << text_;
    }
    ~BbsFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }
    const std::string& text() const { return text_; }

private:
    std::string path_, text_;
};

const BbsFile& File() {
    static BbsFile file;
    return file;
}

void BM_ReadTextFile(benchmark::State& state) {
    const BbsFile& file = File();
    std::snprintf(fileName, sizeof fileName, "%s", file.path().c_str());
    fake::FieldDefChoice choice;
    choice.nameColumn = kFields.nameColumn, choice.nameLength = kFields.nameLength;
    choice.phoneColumn = kFields.phoneColumn, choice.phoneLength = kFields.phoneLength;
    choice.baudColumn = kFields.baudColumn, choice.baudLength = kFields.baudLength;
    int32_t entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fake::Reset();
        fake::SetFieldDefinitionChoice(choice);
        ReleaseTable();
        ResetEntryTable();  // no list: the in-memory stand-in would be timed, not the import
        state.ResumeTiming();
        ReadTextFile(nullptr);
        entries = entryTable.entryCount;
    }
    if (!fake::Messages().empty()) state.SkipWithError(fake::Messages()[0].text.c_str());
    ReleaseTable();
    state.counters["entries"] = entries;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

void BM_ScanAndAccept(benchmark::State& state) {
    std::string buffer = File().text();
    buffer.push_back('\0');  // the spare byte
    uint32_t accepted = 0;
    for (auto _ : state) {
        LineCursor cursor;
        cursor.textStart = buffer.data();
        cursor.textSize = static_cast<uint32_t>(buffer.size());
        accepted = 0;
        while (NextLine(cursor))
            if (LineAccepted(cursor, kFields)) ++accepted;
        benchmark::DoNotOptimize(accepted);
    }
    state.counters["lines"] = accepted;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

}  // namespace

BENCHMARK(BM_ReadTextFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ScanAndAccept)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
