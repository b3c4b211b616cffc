# A symbolic link as Wine shows them on its Z: drive, for the test that saves
# onto one: links/TELIX.FON -> ../target/PHONE.FON, made anew by every build.
set(DM_LINKS_DIR ${CMAKE_BINARY_DIR}/symlinks)
add_custom_command(TARGET windows_tests POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DM_LINKS_DIR}/links ${DM_LINKS_DIR}/target
  COMMAND ${CMAKE_COMMAND} -E touch ${DM_LINKS_DIR}/target/PHONE.FON
  COMMAND ${CMAKE_COMMAND} -E create_symlink ../target/PHONE.FON ${DM_LINKS_DIR}/links/TELIX.FON)
target_compile_definitions(windows_tests PRIVATE DM_LINKS="${DM_LINKS_DIR}")
