# Sources are found by folder, so adding a file needs no change to the build.

# quillfens_sources(<variable> <folder>...): every .cpp file below the folders.
function(quillfens_sources variable)
  set(sources)
  if(ARGN)
    list(TRANSFORM ARGN APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  endif()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# quillfens_layer(<name> FOLDERS <folder>... | FILES <file>... [EXCEPT <file>...] [USES <layer>...]
#                 [LIBRARIES <library>...] [HEADERS_OF <layer>])
# HEADERS_OF takes the precompiled headers of a layer built with the same flags, rather than building them again.
function(quillfens_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "HEADERS_OF" "FOLDERS;FILES;EXCEPT;USES;LIBRARIES")
  quillfens_sources(sources ${arg_FOLDERS})
  list(TRANSFORM arg_FILES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  list(APPEND sources ${arg_FILES})
  list(TRANSFORM arg_EXCEPT PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  if(arg_EXCEPT)
    list(REMOVE_ITEM sources ${arg_EXCEPT})
  endif()
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${arg_USES})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${arg_USES} PRIVATE ${arg_LIBRARIES})
  if(arg_HEADERS_OF)
    target_precompile_headers(${name} REUSE_FROM ${arg_HEADERS_OF})
  else()
    quillfens_precompile(${name} standard)
  endif()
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

# quillfens_link_check(<layer>): links every object of the layer, whether anything calls it or not, against only what
# the layer uses, so that a call into a layer above it, or a feature after it, fails to link.
function(quillfens_link_check layer)
  add_executable(${layer}_links ${PROJECT_SOURCE_DIR}/cmake/link_check.cpp)
  target_link_libraries(${layer}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
  # The program is never run, so it keeps no debug information.
  target_link_options(${layer}_links PRIVATE -Wl,--strip-all)
endfunction()
