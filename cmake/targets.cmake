# Sources are found by folder, so adding a file needs no change to the build.

# quillfens_sources(<variable> <folder>...): every .cpp file below the folders.
function(quillfens_sources variable)
  list(TRANSFORM ARGN APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# quillfens_layer(<name> FOLDERS <folder>... [USES <layer>...] [LIBRARIES <library>...])
function(quillfens_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;USES;LIBRARIES")
  quillfens_sources(sources ${arg_FOLDERS})
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${arg_USES})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${arg_USES} PRIVATE ${arg_LIBRARIES})
  quillfens_precompile(${name} standard)
endfunction()

# quillfens_precompile(<target> standard|testing): parsing these headers would be most of each file's compile time.
function(quillfens_precompile target set)
  set(headers <algorithm> <array> <chrono> <cmath> <coroutine> <deque> <filesystem> <functional> <map> <memory>
              <optional> <set> <span> <string> <typeindex> <unordered_map> <unordered_set> <variant> <vector>)
  if(set STREQUAL "testing")
    list(APPEND headers <gmock/gmock.h> <gtest/gtest.h>)
  endif()
  string(REGEX REPLACE "[<>]" "" headerNames "${headers}")
  target_precompile_headers(${target} PRIVATE ${headers})
  target_compile_options(${target} PRIVATE "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")

  # A precompiled header holds the path of its checkout, so ccache is given this to hash in its place.
  file(GENERATE OUTPUT CMakeFiles/${target}.dir/cmake_pch.hxx.pch.sum
       CONTENT "${CMAKE_CXX_COMPILER_VERSION} ${GTest_VERSION} ${set} ${headerNames}\n")
endfunction()
