# libFuzzer targets (fuzz/), built only in a clang tree configured with
# -DDIALMORPH_FUZZ=ON; scripts/fuzz makes that tree and runs them.
option(DIALMORPH_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(DIALMORPH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "DIALMORPH_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  set(DM_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer)
  # The model, formats, portable platform and the tests' support once more, with
  # coverage for the fuzzer; the other targets of this tree keep their own objects.
  add_library(dm_fuzz_core OBJECT ${DM_CORE_SOURCES} ${DM_PORTABLE_SOURCES} ${DM_TEST_SUPPORT_SOURCES})
  target_compile_options(dm_fuzz_core PRIVATE ${DM_FUZZ_FLAGS})

  file(GLOB DM_FUZZ_TARGETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
  add_custom_target(fuzzers)
  foreach(src ${DM_FUZZ_TARGETS})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_compile_options(${name} PRIVATE ${DM_FUZZ_FLAGS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE dm_fuzz_core)
    add_dependencies(fuzzers ${name})
  endforeach()
endif()
