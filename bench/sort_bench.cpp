// Sorting a full table (32,767 records, as many as the list can show) by each
// of the six keys, next to the adjacent-exchange sort the order is defined by.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "model/entrytable.h"
#include "model/sorting.h"
#include "tests/support/fake_platform.h"
#include "tests/native/random_entries.h"
#include "tests/native/reference_sort.h"

namespace {

// The six sort keys; Keys gives each registration below one run per key.
constexpr int kKeys[] = {kSortByName,       kSortByPhone,    kSortByLastCall,
                         kSortByTotalCalls, kSortByBaudRate, kSortByProtocol};

// Copies the records into the table's block from the first slot; the block must already have room
// for entries.size() records, as BM_SortEntries allocates it.
void LoadTable(const std::vector<DirEntry>& entries) {
    LockTable();
    std::memcpy(EntryAt(0), entries.data(), entries.size() * sizeof(DirEntry));
    UnlockTable();
}

void BM_SortEntries(benchmark::State& state) {
    int key = static_cast<int>(state.range(0));
    int32_t n = static_cast<int32_t>(state.range(1));
    std::vector<DirEntry> entries = RandomEntries(42, n);
    fake::Reset();
    ResetEntryTable();
    entryTable.entryBlock = MemAlloc(static_cast<uint32_t>(n) * kEntrySize, true);
    entryTable.entryCount = n;
    // SortEntries sorts the table in place, so each iteration first restores the same random order
    // (seed 42), with that copy kept out of the timing.
    for (auto _ : state) {
        state.PauseTiming();
        LoadTable(entries);
        state.ResumeTiming();
        SortEntries(key);
    }
    ReleaseTable();
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_ExchangeSort(benchmark::State& state) {
    int key = static_cast<int>(state.range(0));
    int32_t n = static_cast<int32_t>(state.range(1));
    std::vector<DirEntry> entries = RandomEntries(42, n);
    std::vector<DirEntry> work(entries.size());
    // work is refilled from entries outside the timing on each pass; ClobberMemory keeps the
    // sorted records counted as used, so the sort cannot be dropped.
    for (auto _ : state) {
        state.PauseTiming();
        work = entries;
        state.ResumeTiming();
        reference::ExchangeSort(work.data(), n, key);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Registers {key, n} once per key: range(0) is the key and range(1) the record count, so Keys(b,
// 2000) yields six runs of 2000 records.
void Keys(benchmark::internal::Benchmark* b, int64_t n) {
    for (int key : kKeys) b->Args({key, n});
}

}  // namespace

BENCHMARK(BM_SortEntries)->Apply([](auto* b) { Keys(b, 32767); }) -> Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortEntries)->Apply([](auto* b) { Keys(b, 2000); }) -> Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExchangeSort)->Apply([](auto* b) { Keys(b, 2000); }) -> Unit(benchmark::kMillisecond);
// About a minute per key: left out of scripts/bench's default run.
BENCHMARK(BM_ExchangeSort)->Apply([](auto* b) { Keys(b, 32767); }) -> Iterations(1) -> Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
