# The command line's own code, linked into the native tests as well so that
# they can run the loss report on any table, not only on what a file can hold.
# Not its main, front-end services or probes: the tests bring their own.
set(DM_CLI_LIB_SOURCES ${DM_CLI_SOURCES})
list(REMOVE_ITEM DM_CLI_LIB_SOURCES ${CMAKE_SOURCE_DIR}/cli/main.cpp ${CMAKE_SOURCE_DIR}/cli/frontend.cpp
     ${CMAKE_SOURCE_DIR}/platform/portable/noprobes.cpp)
add_library(dm_cli_lib OBJECT ${DM_CLI_LIB_SOURCES})
target_link_libraries(native_tests PRIVATE dm_cli_lib)
target_compile_definitions(native_tests PRIVATE DM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
