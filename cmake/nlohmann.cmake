# nlohmann-json (Debian nlohmann-json3-dev) is header-only, so the MinGW build
# can use it too; but /usr/include as a whole must never reach the cross
# compiler (glibc's headers would shadow MinGW's).  Every tree therefore gets
# a folder of its own holding only a link to the library's headers.
find_path(DM_NLOHMANN_ROOT nlohmann/json.hpp PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH
          NO_DEFAULT_PATH)
if(NOT DM_NLOHMANN_ROOT)
  message(FATAL_ERROR "nlohmann/json.hpp not found (Debian package nlohmann-json3-dev; scripts/dev setup installs it)")
endif()
set(DM_THIRDPARTY_INCLUDE ${CMAKE_BINARY_DIR}/thirdparty/include)
file(MAKE_DIRECTORY ${DM_THIRDPARTY_INCLUDE})
if(NOT EXISTS ${DM_THIRDPARTY_INCLUDE}/nlohmann/json.hpp)
  file(CREATE_LINK ${DM_NLOHMANN_ROOT}/nlohmann ${DM_THIRDPARTY_INCLUDE}/nlohmann SYMBOLIC)
endif()
include_directories(SYSTEM ${DM_THIRDPARTY_INCLUDE})
