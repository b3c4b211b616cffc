# Throughput of the text import (scripts/bench runs it).
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(textimport_bench bench/textimport_bench.cpp)
  target_link_libraries(textimport_bench PRIVATE dm_core dm_portable dm_test_support benchmark::benchmark)
endif()
