# Project-wide compile settings applied through the vd_options interface target.
add_library(vd_options INTERFACE)
target_compile_options(vd_options INTERFACE -Wall -Wextra -Wpedantic)
# GCC's local-shadowing check (clang has no such option; the GCC builds check it).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(vd_options INTERFACE -Wshadow=local)
else()
  # `a | b` on two bools is used on purpose where both sides must run (each updates a cache).
  target_compile_options(vd_options INTERFACE -Wno-bitwise-instead-of-logical)
endif()
# GCC 12 reports false array-bounds / stringop / restrict warnings inside libstdc++'s own
# std::string code at -O2 and above (fixed in later releases); ASan covers the real cases.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(vd_options INTERFACE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)
endif()
if(VD_WARNINGS_AS_ERRORS)
  target_compile_options(vd_options INTERFACE -Werror)
endif()
if(VD_SANITIZE)
  # UBSan's alignment and null checks guard every member access and reference binding: they
  # double the build's compile time, and address checking already stops on a null access.
  target_compile_options(vd_options INTERFACE -fsanitize=address,undefined -fno-sanitize=alignment,null
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # GCC 12 with the sanitizers reports a false "maybe uninitialized" inside libstdc++'s
  # std::regex (its std::function states); the sanitizers check the real cases at run time.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(vd_options INTERFACE -Wno-maybe-uninitialized)
  endif()
  target_link_options(vd_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(vd_options INTERFACE
  VD_VERSION="${PROJECT_VERSION}"
  VD_DEFAULT_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
  VD_BUILD_BIN_DIR="${CMAKE_BINARY_DIR}/bin")

set(VD_TEST_OPTIMIZATION "-O1" CACHE STRING "Optimisation of the test executables' own code")
option(VD_PRECOMPILED_HEADERS "Precompile the heavy library headers (faster builds)" ON)

# vd_precompile(target DONOR donor [HEADERS ...]): the first target of a kind precompiles the
# standard and library headers most translation units include; later ones reuse its result,
# so the precompiled header is built once per kind (libraries, tests).
function(vd_precompile target)
  cmake_parse_arguments(P "" "DONOR" "HEADERS" ${ARGN})
  if(NOT VD_PRECOMPILED_HEADERS)
    return()
  endif()
  if(P_DONOR AND NOT P_DONOR STREQUAL target AND TARGET "${P_DONOR}")
    target_precompile_headers(${target} REUSE_FROM ${P_DONOR})
  else()
    target_precompile_headers(${target} PRIVATE
      <algorithm> <functional> <map> <memory> <optional> <string> <string_view> <vector>
      <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp> ${P_HEADERS})
  endif()
endfunction()

# Unity builds: a library's sources compile in batches of VD_UNITY_BATCH files, each batch one
# translation unit, so the headers every file includes are read and compiled once per batch.
# Files whose file-local names (in an anonymous namespace) clash with another file's are listed in
# cmake/UnitySolo.cmake and compile on their own; a new clash shows as a "redefinition" or
# "ambiguous" error in a Unity/unity_*.cxx file: give the name a clearer one, or list the file.
option(VD_UNITY_BUILD "Compile the libraries in unity batches (faster full builds)" OFF)
set(VD_UNITY_BATCH 8 CACHE STRING "Source files per unity batch")
include(${CMAKE_CURRENT_LIST_DIR}/UnitySolo.cmake)
function(vd_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VD_UNITY_BATCH})
  # Inside a batch every source is an included file, where GCC warns of any class that holds a
  # type from the file's anonymous namespace; in a batch that is just as file-local as before.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  get_target_property(srcs ${target} SOURCES)
  foreach(src IN LISTS srcs)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    if(rel IN_LIST VD_UNITY_SOLO)
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# vd_add_module(name DIRS dir... DEPS ...) builds every .cpp of the src/ folders into one static library.
function(vd_add_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  set(srcs "")
  foreach(d IN LISTS M_DIRS)
    file(GLOB_RECURSE dsrcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${d}/*.cpp)
    list(APPEND srcs ${dsrcs})
  endforeach()
  if(NOT srcs)
    # A folder that has no sources yet still gives a real library, so PRIVATE links work.
    set(placeholder ${CMAKE_BINARY_DIR}/placeholders/${name}.cpp)
    file(WRITE ${placeholder} "namespace vd {}\n")
    set(srcs ${placeholder})
  endif()
  add_library(${name} STATIC ${srcs})
  if(VD_UNITY_BUILD)
    vd_unity(${name})
  endif()
  if(VD_FUZZ)
    # libFuzzer's coverage on the game's own code (the fuzz targets link -fsanitize=fuzzer)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC vd_options ${M_DEPS})
  # Libraries with extra system include flags (SDL, Bullet) keep a precompiled header of their own.
  if(name STREQUAL "vd_desktop")
    vd_precompile(${name})
  else()
    vd_precompile(${name} DONOR vd_core)
  endif()
endfunction()

# vd_add_test_dir(dir DEPS ...) builds one GoogleTest executable per tests/ folder.
function(vd_add_test_dir dir)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" tname "tests_${dir}")
  add_executable(${tname} ${srcs})
  if(VD_UNITY_BUILD)
    vd_unity(${tname})
  endif()
  target_include_directories(${tname} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${tname} PRIVATE ${T_DEPS} vd_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  # Tests need no heavy optimisation: -O1 halves their compile time and they still run fast
  # (the sanitizer build compiles them at -O0, which halves it again there).
  target_compile_options(${tname} PRIVATE ${VD_TEST_OPTIMIZATION})
  if(tname STREQUAL "tests_desktop")
    vd_precompile(${tname} HEADERS <gtest/gtest.h> <gmock/gmock.h>)
  else()
    vd_precompile(${tname} DONOR tests_core HEADERS <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  gtest_discover_tests(${tname} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "VD_ASSETS_DIR=${CMAKE_SOURCE_DIR}/assets")
endfunction()
