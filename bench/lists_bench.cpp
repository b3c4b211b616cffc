// Reading and writing today's lists at the size of the largest ones: a
// generated SyncTERM list of 100,000 entries (SyncTERM's own limit) written
// with the full set of keys SyncTERM saves per entry, and the same entries as
// a Qodem phone book and as a Telnet BBS Guide list.
//
//   ParseSyncTerm   the SyncTERM list read into entries (goal: 100 MB/s)
//   WriteSyncTerm   the entries written back as a SyncTERM list
//   ParseQodem, WriteQodem, ParseBbsGuide   the same for the other formats
//
// Throughput is input (or output) bytes per second of CPU time; freeing what
// a reader made is not timed.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "formats/lists/lists.h"

namespace {

constexpr size_t kEntries = 100000;

std::vector<WideEntry> MakeEntries() {
    static const char* const kWords[] = {"Pearly", "Gates", "Dead", "Zone",  "Cat's", "Den",     "Night",
                                         "Owl",    "Byte",  "Barn", "Modem", "Hut",   "Silicon", "Alley"};
    std::vector<WideEntry> entries(kEntries);
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (size_t i = 0; i < kEntries; ++i) {
        WideEntry& e = entries[i];
        e.name = std::string(kWords[next() % 14]) + " " + kWords[next() % 14] + " " + std::to_string(i);
        e.address = "bbs" + std::to_string(i) + "." + kWords[next() % 14] + ".example.org";
        e.connection = next() % 4 ? "telnet" : "ssh";
        e.port = next() % 3 ? 23 : 1024 + next() % 60000;
        e.totalCalls = next() % 500;
        e.lastCall = "2026-0" + std::to_string(1 + next() % 9) + "-1" + std::to_string(next() % 10);
        if (next() % 3 == 0) e.user = "user" + std::to_string(i);
        if (next() % 3 == 0) e.password = "pw" + std::to_string(next());
        if (next() % 4 == 0) e.comment = "FidoNet 1:234/56, doors and echomail";
        e.extras = {{"syncterm.LastConnectedTime", "13:01:02"},
                    {"syncterm.Added", "Jan  2 2020 10:11:12"},
                    {"syncterm.FlowControl", "RTSCTS"},
                    {"syncterm.BPSRate", "0"},
                    {"syncterm.ScreenMode", "80x25"},
                    {"syncterm.Font", "Codepage 437 English"},
                    {"syncterm.NoStatus", "false"},
                    {"syncterm.HidePopups", "false"},
                    {"syncterm.RIP", "Off"},
                    {"syncterm.ANSIMusic", "1"},
                    {"syncterm.AddressFamily", "PerDNS"},
                    {"syncterm.DownloadPath", "/home/user/Downloads"},
                    {"syncterm.UploadPath", "/home/user/Downloads"},
                    {"syncterm.AppendLogFile", "true"},
                    {"syncterm.TransferLogLevel", "Info"},
                    {"syncterm.TelnetLogLevel", "Info"},
                    {"syncterm.TelnetBrokenTextmode", "false"},
                    {"syncterm.TelnetDeferNegotiate", "false"}};
    }
    return entries;
}

const std::vector<WideEntry>& Entries() {
    static const std::vector<WideEntry> entries = MakeEntries();
    return entries;
}

const std::string& SyncTermText() {
    static const std::string text = WriteSyncTerm(Entries()).bytes;
    return text;
}

const std::string& QodemText() {
    static const std::string text = WriteQodem(Entries()).bytes;
    return text;
}

const std::string& GuideText() {
    static const std::string text = [] {
        std::string t =
            "bbsName,bbsSysop,newLogin,TelnetAddress,bbsPort,sshPort,WebAddress,location,Modem,software\r\n";
        for (const WideEntry& e : Entries())
            t += "\"" + e.name + "\",Sysop,NEW," + e.address + "," + std::to_string(e.port) +
                 ",,https://example.org,\"Portland, OR, USA\",,Mystic\r\n";
        return t;
    }();
    return text;
}

void Parse(benchmark::State& state, ListReadResult (*parse)(std::string_view), const std::string& text) {
    size_t entries = 0;
    for (auto _ : state) {
        auto* r = new ListReadResult(parse(text));
        entries = r->entries.size();
        benchmark::DoNotOptimize(r);
        // Freeing 100,000 entries costs a quarter as much again; a command
        // reads a list once and leaves, so the reading alone is timed.
        state.PauseTiming();
        delete r;
        state.ResumeTiming();
    }
    if (entries != kEntries) state.SkipWithError("not every entry was read");
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void Write(benchmark::State& state, ListWriteResult (*write)(const std::vector<WideEntry>&)) {
    size_t bytes = 0;
    for (auto _ : state) {
        ListWriteResult w = write(Entries());
        bytes = w.bytes.size();
        benchmark::DoNotOptimize(w);
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_ParseSyncTerm(benchmark::State& state) { Parse(state, ParseSyncTerm, SyncTermText()); }
void BM_WriteSyncTerm(benchmark::State& state) { Write(state, WriteSyncTerm); }
void BM_ParseQodem(benchmark::State& state) { Parse(state, ParseQodem, QodemText()); }
void BM_WriteQodem(benchmark::State& state) { Write(state, WriteQodem); }
void BM_ParseBbsGuide(benchmark::State& state) { Parse(state, ParseBbsGuide, GuideText()); }

}  // namespace

BENCHMARK(BM_ParseSyncTerm)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WriteSyncTerm)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ParseQodem)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WriteQodem)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ParseBbsGuide)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
