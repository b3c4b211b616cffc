# The command line's own tests once more, run on the node build of the command
# line (the web tree's bin/dialmorph), so that the WebAssembly build cannot
# drift from the native one.  Only when that build's place is given:
# scripts/dev passes -DDIALMORPH_WEB_CLI=build/web/bin/dialmorph.
set(DIALMORPH_WEB_CLI "" CACHE FILEPATH "The node build of the command line that the cli tests run a second time")
if(DIALMORPH_WEB_CLI)
  file(GLOB DM_CLI_TEST_SOURCES CONFIGURE_DEPENDS tests/native/cli_*_test.cpp)
  add_executable(web_cli_tests ${DM_CLI_TEST_SOURCES})
  target_link_libraries(web_cli_tests PRIVATE dm_core dm_portable dm_test_support GTest::gtest
                                              GTest::gtest_main)
  target_compile_definitions(web_cli_tests PRIVATE DM_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
                                                   DM_CLI_PATH="${DIALMORPH_WEB_CLI}" DM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(web_cli_tests TEST_PREFIX "wasm." DISCOVERY_TIMEOUT 60)
endif()
