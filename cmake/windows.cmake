# The Windows tree: the desktop program, its tests (run under Wine), and the
# command line for Windows.  Everything links statically so that a bare Wine
# prefix or a bare Windows machine runs it without extra DLLs.
enable_language(RC)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I${CMAKE_SOURCE_DIR} -I${CMAKE_BINARY_DIR}/generated")
add_link_options(-static -static-libgcc -static-libstdc++)

file(GLOB DM_WIN32_SOURCES CONFIGURE_DEPENDS platform/win32/*.cpp)
add_library(dm_win32 OBJECT ${DM_WIN32_SOURCES})

file(GLOB DM_SHELL_SOURCES CONFIGURE_DEPENDS shell/*.cpp)
list(REMOVE_ITEM DM_SHELL_SOURCES ${CMAKE_SOURCE_DIR}/shell/main.cpp)
add_library(dm_shell OBJECT ${DM_SHELL_SOURCES})

set(DM_WIN_LIBS comctl32 comdlg32 gdi32 user32 kernel32 shell32)

add_executable(dialmorph WIN32 shell/main.cpp resources/dialmorph.rc)
target_link_libraries(dialmorph PRIVATE dm_shell dm_core dm_win32 ${DM_WIN_LIBS})

add_executable(dialmorph-cli ${DM_CLI_SOURCES})
target_link_libraries(dialmorph-cli PRIVATE dm_core dm_portable)

# GoogleTest from the sources Debian's googletest package installs.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

file(GLOB DM_WINDOWS_TEST_SOURCES CONFIGURE_DEPENDS tests/windows/*.cpp)
add_executable(windows_tests ${DM_WINDOWS_TEST_SOURCES} resources/dialmorph.rc)
target_link_libraries(windows_tests PRIVATE dm_shell dm_core dm_win32 gtest ${DM_WIN_LIBS})
target_compile_definitions(windows_tests PRIVATE DM_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
gtest_discover_tests(windows_tests DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST)

file(GLOB DM_EXTRA_WINDOWS CONFIGURE_DEPENDS cmake/windows.d/*.cmake)
foreach(f ${DM_EXTRA_WINDOWS})
  include(${f})
endforeach()
