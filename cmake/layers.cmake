# The arrows between the layers, kept by the compiler.  Each core library gets
# an include folder of its own in the build tree that holds links to exactly
# the source folders (or single headers) it may include; the source tree's top
# is not on its path.  So `#include "cli/cli.h"` in a format, or
# `#include "pipeline/convert.h"` in the model, fails with "No such file".
set(DM_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)

function(dm_layer target)
  set(dir ${DM_LAYER_ROOT}/${target})
  file(MAKE_DIRECTORY ${dir})
  foreach(path ${ARGN})
    get_filename_component(parent ${path} DIRECTORY)
    if(parent)
      file(MAKE_DIRECTORY ${dir}/${parent})
    endif()
    if(NOT EXISTS ${dir}/${path})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${dir}/${path} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
