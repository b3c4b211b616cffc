# End-to-end scenarios: a driver program starts dialmorph.exe under Wine and
# works it from outside through its menus and dialogs, checking the files it
# writes.  The benchmark uses the same driver (scripts/bench-gui).
add_executable(e2e_driver tests/e2e/e2e_driver.cpp)
target_link_libraries(e2e_driver PRIVATE user32 gdi32 kernel32 advapi32)
add_dependencies(e2e_driver dialmorph)

set(DM_E2E_OUT ${CMAKE_BINARY_DIR}/e2e)
foreach(scenario open-telix-save-procommplus import-text-save-telix copy-between-two-programs
                 wrong-type-empties-the-list edit-by-double-click open-from-the-command-line
                 settings-kept-between-runs)
  add_test(NAME e2e.${scenario}
           COMMAND e2e_driver scenario ${scenario} ${CMAKE_SOURCE_DIR}/tests/fixtures ${DM_E2E_OUT})
  # The clipboard and the desktop are shared: nothing else may run beside them.
  set_tests_properties(e2e.${scenario} PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE)
endforeach()
