# Reading and writing a 100,000-entry IcyTerm phone book (scripts/bench runs it).
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(icyterm_bench bench/icyterm_bench.cpp)
  target_link_libraries(icyterm_bench PRIVATE dm_core dm_portable dm_test_support benchmark::benchmark)
endif()
