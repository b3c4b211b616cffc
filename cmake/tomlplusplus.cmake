# toml++ (Debian libtomlplusplus-dev) is header-only, so the MinGW build can
# use it too; like nlohmann-json it is reached through a folder of the tree's
# own that holds only a link to its headers, never /usr/include as a whole.
find_path(DM_TOMLPP_ROOT toml++/toml.h PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT DM_TOMLPP_ROOT)
  message(FATAL_ERROR "toml++/toml.h not found (Debian package libtomlplusplus-dev; scripts/dev setup installs it)")
endif()
if(NOT EXISTS ${DM_THIRDPARTY_INCLUDE}/toml++/toml.h)
  file(CREATE_LINK ${DM_TOMLPP_ROOT}/toml++ ${DM_THIRDPARTY_INCLUDE}/toml++ SYMBOLIC)
endif()
