# The resource script pulls in the generated badge bitmap and icon.
set_source_files_properties(${CMAKE_SOURCE_DIR}/resources/dialmorph.rc PROPERTIES OBJECT_DEPENDS
  "${CMAKE_SOURCE_DIR}/resources/badges.bmp;${CMAKE_SOURCE_DIR}/resources/zolk.ico;${CMAKE_SOURCE_DIR}/resources/strings.def;${CMAKE_SOURCE_DIR}/resources/dialogs.rc2;${CMAKE_SOURCE_DIR}/resources/dialmorph.manifest")

# The help pages live in a "help" folder next to the executables that open them.
file(GLOB DM_HELP_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/help/*)
set(DM_HELP_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/help)
add_custom_command(TARGET dialmorph POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DM_HELP_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${DM_HELP_PAGES} ${DM_HELP_DIR})
add_custom_command(TARGET windows_tests POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DM_HELP_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${DM_HELP_PAGES} ${DM_HELP_DIR})

# The program with a sample directory, which scripts/screenshots photographs.
add_executable(dialmorph_screens WIN32 tests/screens/screens_main.cpp resources/dialmorph.rc)
target_link_libraries(dialmorph_screens PRIVATE dm_shell dm_core dm_win32 ${DM_WIN_LIBS})
