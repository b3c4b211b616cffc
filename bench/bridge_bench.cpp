// Today's lists to a DOS directory and a DOSBox phone book: 100,000 telnet
// boards turned into records with phone book numbers, and our CSV and JSON
// written and read.  With "--write-big-lst PATH" it only writes the
// 100,000-entry syncterm.lst (scripts/bench times the whole dialmorph
// process turning it into a Telix directory and a phone book).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "formats/lists/listexport.h"
#include "formats/lists/lists.h"
#include "formats/lists/phonebook.h"
#include "model/wideconvert.h"

namespace {

constexpr int kBoards = 100000;

const std::vector<WideEntry>& Boards() {
    static const std::vector<WideEntry> boards = [] {
        std::vector<WideEntry> v;
        v.reserve(kBoards);
        for (int i = 0; i < kBoards; ++i) {
            WideEntry w;
            w.name = "Board " + std::to_string(i) + " of the Guide";
            w.connection = i % 10 ? "telnet" : "ssh";
            w.address = "bbs" + std::to_string(i) + ".some-long-host.example.org";
            w.port = i % 3 ? static_cast<uint32_t>(1024 + i % 60000) : 0;
            w.lastCall = "2026-08-05";
            w.totalCalls = static_cast<uint32_t>(i % 100);
            w.comment = "Sysop: Someone; Location: Somewhere, Earth";
            v.push_back(std::move(w));
        }
        return v;
    }();
    return boards;
}

// What convert --to telix --phonebook does between reading and writing: a
// number per dialable board, the record, and the new phone book's bytes.
void BM_BoardsToRecordsAndPhoneBook(benchmark::State& state) {
    const auto& boards = Boards();
    for (auto _ : state) {
        PhoneBookPlan plan({}, 17);
        std::vector<DirEntry> records;
        records.reserve(boards.size());
        std::vector<std::string> losses;
        for (const WideEntry& w : boards) {
            if (!ModemCanDial(w.connection)) continue;
            losses.clear();
            records.push_back(NarrowEntry(w, CodePage::Cp437, plan.NumberFor(w.address, w.port), 17, losses));
        }
        std::string book = AppendPhoneBook("", plan.Added());
        benchmark::DoNotOptimize(records.data());
        benchmark::DoNotOptimize(book.data());
    }
    state.SetItemsProcessed(state.iterations() * kBoards);
}
BENCHMARK(BM_BoardsToRecordsAndPhoneBook)->Unit(benchmark::kMillisecond);

template <ListWriteResult (*Write)(const std::vector<WideEntry>&)>
void BM_Write(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        ListWriteResult r = Write(Boards());
        bytes = r.bytes.size();
        benchmark::DoNotOptimize(r.bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Write<WriteCsv>)->Name("BM_WriteCsv100000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write<WriteJson>)->Name("BM_WriteJson100000")->Unit(benchmark::kMillisecond);

template <ListWriteResult (*Write)(const std::vector<WideEntry>&), ListReadResult (*Parse)(std::string_view)>
void BM_Parse(benchmark::State& state) {
    const std::string bytes = Write(Boards()).bytes;
    for (auto _ : state) {
        ListReadResult r = Parse(bytes);
        if (!r.ok || r.entries.size() != kBoards) state.SkipWithError("the list did not read back");
        benchmark::DoNotOptimize(r.entries.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Parse<WriteCsv, ParseCsv>)->Name("BM_ParseCsv100000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse<WriteJson, ParseJson>)->Name("BM_ParseJson100000")->Unit(benchmark::kMillisecond);

bool WriteBigLst(const char* path) {
    ListWriteResult r = WriteSyncTerm(Boards());
    if (!r.ok) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(r.bytes.data(), static_cast<std::streamsize>(r.bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-big-lst") == 0) return WriteBigLst(argv[2]) ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
