# The arrows between the layers, tested: a probe that includes a header of a
# layer above from a layer's own include folder must not compile, and one that
# includes its own layer's face must (so the refusals prove the fence, not a
# broken probe).
set(DM_LAYER_PROBES ${CMAKE_BINARY_DIR}/layer-probes)
function(dm_layer_probe layer header expect)
  string(MAKE_C_IDENTIFIER "${layer}_${header}" name)
  file(WRITE ${DM_LAYER_PROBES}/${name}.cpp "#include \"${header}\"\n")
  add_test(NAME layers.${layer}.${expect}.${header}
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I${DM_LAYER_ROOT}/${layer}
                   ${DM_LAYER_PROBES}/${name}.cpp)
  if(expect STREQUAL "refuses")
    set_tests_properties(layers.${layer}.${expect}.${header} PROPERTIES WILL_FAIL TRUE)
  endif()
endfunction()

dm_layer_probe(dm_model model/wideconvert.h sees)
dm_layer_probe(dm_model formats/dos/directory.h refuses)
dm_layer_probe(dm_model pipeline/convert.h refuses)
dm_layer_probe(dm_model platform/portable/portable_control.h refuses)
dm_layer_probe(dm_formats formats/lists/lists.h sees)
dm_layer_probe(dm_formats pipeline/convert.h refuses)
dm_layer_probe(dm_formats cli/cli.h refuses)
dm_layer_probe(dm_formats shell/shell.h refuses)
dm_layer_probe(dm_pipeline pipeline/convert.h sees)
dm_layer_probe(dm_pipeline cli/cli.h refuses)
dm_layer_probe(dm_pipeline shell/shell.h refuses)
dm_layer_probe(dm_pipeline platform/frontend.h refuses)
