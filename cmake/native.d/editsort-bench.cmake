# Sort benchmark: scripts/bench runs it (Google Benchmark).
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(sort_bench bench/sort_bench.cpp)
  target_link_libraries(sort_bench PRIVATE dm_core dm_portable dm_test_support benchmark::benchmark)
endif()
