# The native tests find the source tree (for the README's examples and the
# package checks) through DM_SOURCE_DIR.
target_compile_definitions(native_tests PRIVATE DM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
