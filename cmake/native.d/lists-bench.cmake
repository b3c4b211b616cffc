# Reading and writing a 100,000-entry SyncTERM list, Qodem phone book and BBS
# Guide list (scripts/bench runs it).
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(lists_bench bench/lists_bench.cpp)
  target_link_libraries(lists_bench PRIVATE dm_core dm_portable dm_test_support benchmark::benchmark)
endif()
