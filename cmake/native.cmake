# The native tree: command line, unit tests, benchmarks (and fuzzers with clang).
find_package(GTest REQUIRED)
include(GoogleTest)

add_executable(dialmorph ${DM_CLI_SOURCES})
target_link_libraries(dialmorph PRIVATE dm_core dm_portable)

# The tests' hold on the portable platform and their front-end services; the
# fuzz targets and the benchmarks link it too.
set(DM_TEST_SUPPORT_SOURCES ${CMAKE_SOURCE_DIR}/tests/support/fake_platform.cpp
                            ${CMAKE_SOURCE_DIR}/tests/support/fake_frontend.cpp)
add_library(dm_test_support OBJECT ${DM_TEST_SUPPORT_SOURCES})

file(GLOB DM_NATIVE_TEST_SOURCES CONFIGURE_DEPENDS tests/native/*.cpp)
add_executable(native_tests ${DM_NATIVE_TEST_SOURCES})
target_link_libraries(native_tests PRIVATE dm_core dm_portable dm_test_support GTest::gtest GTest::gtest_main)
target_compile_definitions(native_tests PRIVATE
  DM_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
  DM_CLI_PATH="$<TARGET_FILE:dialmorph>")
add_dependencies(native_tests dialmorph)
gtest_discover_tests(native_tests DISCOVERY_TIMEOUT 60)

file(GLOB DM_EXTRA_NATIVE CONFIGURE_DEPENDS cmake/native.d/*.cmake)
foreach(f ${DM_EXTRA_NATIVE})
  include(${f})
endforeach()
