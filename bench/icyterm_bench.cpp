// Reading and writing IcyTerm's phonebook.toml at the size of the largest
// lists: 100,000 boards as IcyTerm 0.8 saves them (dates, call counts and
// durations on every entry, a login or a comment on some).
//
//   ParseIcyTerm   the phone book read into entries (goal: 50 MB/s)
//   WriteIcyTerm   the entries written back as a phone book (goal: 150 MB/s)
//
// Throughput is input (or output) bytes per second of CPU time; freeing what
// the reader made is not timed.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "formats/lists/lists.h"

namespace {

constexpr size_t kEntries = 100000;

std::vector<WideEntry> MakeEntries() {
    static const char* const kWords[] = {"Pearly", "Gates", "Dead", "Zone",  "Cat's", "Den",     "Night",
                                         "Owl",    "Byte",  "Barn", "Modem", "Hut",   "Silicon", "Alley"};
    static const char* const kProtocols[] = {"telnet", "telnet", "telnet", "ssh", "rlogin", "securewebsocket"};
    std::vector<WideEntry> entries(kEntries);
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (size_t i = 0; i < kEntries; ++i) {
        WideEntry& e = entries[i];
        e.name = std::string(kWords[next() % 14]) + " " + kWords[next() % 14] + " " + std::to_string(i);
        e.address = "bbs" + std::to_string(i) + "." + kWords[next() % 14] + ".example.org";
        e.connection = kProtocols[next() % 6];
        e.port = next() % 3 ? 0 : 1024 + next() % 60000;
        e.totalCalls = next() % 500;
        e.lastCall = "2026-0" + std::to_string(1 + next() % 9) + "-1" + std::to_string(next() % 10);
        if (next() % 3 == 0) e.user = "user" + std::to_string(i);
        if (next() % 3 == 0) e.password = "pw" + std::to_string(next());
        if (next() % 4 == 0) e.comment = "FidoNet 1:234/56, doors and echomail";
        e.extras = {{"icyterm.created", "2025-11-0" + std::to_string(1 + next() % 9) + "T10:11:12Z"},
                    {"icyterm.updated", "2026-01-02T03:04:05.250Z"},
                    {"icyterm.last_call_time", "13:01:02"},
                    {"icyterm.overall_duration", "[" + std::to_string(next() * 7) + ", 0]"},
                    {"icyterm.last_call_duration", "[" + std::to_string(next() % 3600) + ", 500000000]"}};
        if (next() % 5 == 0) e.extras.insert(e.extras.begin(), {"icyterm.is_favored", "true"});
        if (next() % 4 == 0) e.extras.insert(e.extras.end() - 5, {"icyterm.terminal_type", "Utf8Ansi"});
    }
    return entries;
}

const std::vector<WideEntry>& Entries() {
    static const std::vector<WideEntry> entries = MakeEntries();
    return entries;
}

const std::string& Text() {
    static const std::string text = WriteIcyTerm(Entries()).bytes;
    return text;
}

void BM_ParseIcyTerm(benchmark::State& state) {
    const std::string& text = Text();
    size_t entries = 0;
    for (auto _ : state) {
        auto* r = new ListReadResult(ParseIcyTerm(text));
        entries = r->entries.size();
        benchmark::DoNotOptimize(r);
        state.PauseTiming();
        delete r;
        state.ResumeTiming();
    }
    if (entries != kEntries) state.SkipWithError("not every entry was read");
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_WriteIcyTerm(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        ListWriteResult w = WriteIcyTerm(Entries());
        bytes = w.bytes.size();
        benchmark::DoNotOptimize(w);
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

}  // namespace

BENCHMARK(BM_ParseIcyTerm)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WriteIcyTerm)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
