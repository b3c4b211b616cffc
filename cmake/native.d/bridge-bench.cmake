# Today's lists into a Telix directory and a DOSBox phone book (scripts/bench runs it).
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bridge_bench bench/bridge_bench.cpp)
  target_link_libraries(bridge_bench PRIVATE dm_core dm_portable dm_test_support benchmark::benchmark)
endif()
