# Reading, writing and converting the largest directories (scripts/bench runs it).
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(formats_bench bench/formats_bench.cpp)
  target_link_libraries(formats_bench PRIVATE dm_core dm_portable dm_test_support benchmark::benchmark)
endif()
