# The page: the converter as one WebAssembly module that a Web Worker runs,
# around hand-written HTML, CSS and JavaScript.  web/build_page.py puts the
# files for serving in build/web/page/ and the same page as one self-contained
# file, build/web/dialmorph.html, that opens from disk.
add_executable(dialmorph_engine ${CMAKE_SOURCE_DIR}/web/bindings.cpp ${CMAKE_SOURCE_DIR}/web/umask.cpp
                                ${CMAKE_SOURCE_DIR}/platform/portable/noprobes.cpp)
target_link_libraries(dialmorph_engine PRIVATE dm_core dm_portable)
set_target_properties(dialmorph_engine PROPERTIES SUFFIX ".js")
target_link_options(
  dialmorph_engine PRIVATE -sMODULARIZE=1 -sEXPORT_NAME=DialmorphEngine -sENVIRONMENT=worker -sINITIAL_MEMORY=67108864
  "-sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString]" "-sEXPORTED_FUNCTIONS=[_malloc,_free]")

file(GLOB DM_PAGE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/dialmorph.html ${CMAKE_BINARY_DIR}/page/index.html
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/web/build_page.py --sources ${CMAKE_SOURCE_DIR}/web/page
          --badges ${CMAKE_SOURCE_DIR}/resources/badges.bmp --engine $<TARGET_FILE:dialmorph_engine>
          --version ${PROJECT_VERSION} --out ${CMAKE_BINARY_DIR}
  DEPENDS dialmorph_engine ${DM_PAGE_SOURCES} ${CMAKE_SOURCE_DIR}/web/build_page.py
          ${CMAKE_SOURCE_DIR}/resources/badges.bmp
  COMMENT "Putting the page together")
add_custom_target(page ALL DEPENDS ${CMAKE_BINARY_DIR}/dialmorph.html ${CMAKE_BINARY_DIR}/page/index.html)
