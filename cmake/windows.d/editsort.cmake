# The second process of the clipboard tests; windows_tests finds it in its own folder.
add_executable(clip_dump tests/windows/helpers/clip_dump.cpp)
target_link_libraries(clip_dump PRIVATE user32 kernel32)
add_dependencies(windows_tests clip_dump)
