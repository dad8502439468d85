# All dependencies come from Debian packages (see scripts/setup.sh).
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(XercesC REQUIRED)
find_package(pugixml REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)

# RapidJSON is header-only.
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)

# Debian's CivetWeb CMake package config names a binary from another package,
# so locate the header and library directly.
find_path(CIVETWEB_INCLUDE_DIR civetweb.h REQUIRED)
find_library(CIVETWEB_LIBRARY NAMES civetweb REQUIRED)
add_library(fern_civetweb INTERFACE)
target_include_directories(fern_civetweb INTERFACE ${CIVETWEB_INCLUDE_DIR})
target_link_libraries(fern_civetweb INTERFACE ${CIVETWEB_LIBRARY} Threads::Threads)

# Debian's static Lua archives are not position-independent: link the shared libraries.
foreach(pair "7;5.4" "6;5.3")
  list(GET pair 0 host_major)
  list(GET pair 1 lua_version)
  find_path(LUA${host_major}_INCLUDE_DIR lua.h PATHS /usr/include/lua${lua_version} NO_DEFAULT_PATH REQUIRED)
  find_library(LUA${host_major}_LIBRARY NAMES lua${lua_version} liblua${lua_version}.so REQUIRED)
  add_library(fern_lua${host_major} INTERFACE)
  target_include_directories(fern_lua${host_major} INTERFACE ${LUA${host_major}_INCLUDE_DIR})
  target_link_libraries(fern_lua${host_major} INTERFACE ${LUA${host_major}_LIBRARY} m)
endforeach()

if(FERN_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
