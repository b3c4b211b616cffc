# The web tree (emcmake cmake): the command line for node, which the command
# line's own tests run too, and the page (web/).  No test targets here:
# GoogleTest is not built for WebAssembly; the tests stay native and drive
# these outputs from outside.
#
# Debian's emscripten links a size-optimised libc++ whose extern templates make
# every stream and string call go through it; compiling them into our own code
# instead (-D_LIBCPP_DISABLE_EXTERN_TEMPLATE, set in the top CMakeLists.txt
# before any target) nearly halves the time of a large import.
add_link_options(-fno-exceptions -sALLOW_MEMORY_GROWTH=1)

# The command line for node: it reads and writes the real files (NODERAWFS),
# compiles its module at once (the loader of this emscripten cannot wait for it
# under node), and starts with the process's umask instead of emscripten's
# 0777, which would create every file with mode 000.
add_executable(dialmorph ${DM_CLI_SOURCES} ${CMAKE_SOURCE_DIR}/web/umask.cpp)
target_link_libraries(dialmorph PRIVATE dm_core dm_portable)
set_target_properties(dialmorph PROPERTIES SUFFIX ".js")
target_link_options(dialmorph PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)

# A script beside it runs it like the native program: bin/dialmorph ARGS.
configure_file(${CMAKE_SOURCE_DIR}/web/dialmorph-node.in ${CMAKE_BINARY_DIR}/bin/dialmorph @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                WORLD_EXECUTE)

include(${CMAKE_SOURCE_DIR}/web/page.cmake OPTIONAL)
