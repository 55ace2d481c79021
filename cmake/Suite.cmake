# Helpers shared by every folder.
#
# suite_library(NAME [UNITY | UNITY_PLAIN] [PUBLIC dep...] [PRIVATE dep...])
#   A static library of every .cpp below the current folder, leaving out
#   sub-folders that have a CMakeLists.txt of their own (they are libraries too).
#   Headers are included from the project root: #include "core/String.h".
#   UNITY compiles its sources in batches (CMake's UNITY_BUILD); files that
#   declare the same name at the start of a line go into different batches
#   (see suite_unity). UNITY_PLAIN leaves out of the batches the files that open
#   `platform`, for a folder whose headers clash under a `using namespace` of an
#   earlier file.
#
# suite_test(NAME [UNITY | UNITY_PLAIN] [DEPS dep...])
#   A GoogleTest binary of every .cpp below the current folder, registered with
#   ctest as SUITE_TEST_SHARDS parts (`<name>.<part>`, GoogleTest's sharding).
#   Pictures and files a test leaves for a person to look at go under
#   SUITE_OUTPUT_DIR, in the build folder: the checkout may be read-only.

# Build speed. One precompiled header, built once by `suite_pch` and reused by
# every library: the standard headers most files include and the few project
# headers nearly every file reaches (a count of includes picked them; the
# standard headers weigh far more than ours). UNITY targets compile in batches.
# Off for the whole tree with -DSUITE_PCH=OFF / -DSUITE_UNITY=OFF, or for one
# target with set_target_properties(<target> PROPERTIES UNITY_BUILD OFF
# DISABLE_PRECOMPILE_HEADERS ON).
option(SUITE_PCH "Precompile the heavy shared headers" ON)
option(SUITE_UNITY "Unity builds for the folders marked UNITY" ON)
# Files a batch. Every batch pays once for the precompiled header and for the
# code the standard templates make, so fewer and larger batches compile faster;
# a change recompiles the whole batch of its file. Test files, compiled without
# optimisation, take larger batches than the libraries' optimised ones.
set(SUITE_UNITY_BATCH 24 CACHE STRING "Source files of a library compiled together in one unity batch")
set(SUITE_TEST_UNITY_BATCH 48 CACHE STRING "Source files of a test binary compiled together in one unity batch")
# Parts a test binary runs in under ctest: enough for `ctest -j` to keep the
# cores busy, few enough that starting the binaries stays cheap.
set(SUITE_TEST_SHARDS 4 CACHE STRING "Parts each test binary is run in by ctest")
# Only headers that add types and templates: none whose overloads could change
# which function an unqualified call picks (<cmath>, <cstdlib>) in a file that
# does not include them.
set(SUITE_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cstdint> <cstring> <deque> <filesystem> <fstream>
  <functional> <map> <memory> <mutex> <optional> <set> <span> <sstream> <string> <string_view>
  <thread> <unordered_map> <utility> <vector>
  "${CMAKE_SOURCE_DIR}/core/text/String.h" "${CMAKE_SOURCE_DIR}/core/containers/Array.h")

# The tests' own: the same standard headers and the test framework, which every
# test file includes and which weighs as much as the rest of a test file.
set(SUITE_TEST_PCH_HEADERS ${SUITE_PCH_HEADERS} <gtest/gtest.h>)
# GCC 12 reports false -Warray-bounds and -Wstringop-overflow in the tests'
# inlined std::string copies once the header is precompiled.
# Test code compiles at -O0: the code under test is the libraries', built at -O2,
# and a test file spends most of its compile time optimising its own bodies
# (a third of a test batch's compile time against -O1).
set(SUITE_TEST_OPTIONS -O0 -Wno-array-bounds -Wno-stringop-overflow)

if(SUITE_PCH)
  add_library(suite_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(suite_pch PRIVATE ${CMAKE_SOURCE_DIR})
  target_precompile_headers(suite_pch PRIVATE ${SUITE_PCH_HEADERS})
endif()

# The same header compiled as position-independent code, for the libraries
# that a loadable module carries: GCC uses a precompiled header only with the
# code model it was made for.
if(SUITE_PCH)
  add_library(suite_pch_pic STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(suite_pch_pic PRIVATE ${CMAKE_SOURCE_DIR})
  target_precompile_headers(suite_pch_pic PRIVATE ${SUITE_PCH_HEADERS})
  set_target_properties(suite_pch_pic PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(suite_pch_pic PRIVATE -fno-semantic-interposition)
endif()

# suite_position_independent(NAME...)
#   Compiles the libraries as position-independent code, so that a shared
#   module can carry them (tools/talvekbridge), while the programs still link
#   them statically. -fno-semantic-interposition keeps the calls inside a
#   library direct and inlinable, as they are in an executable: no library of
#   ours is meant to have its functions replaced by another's at load time.
function(suite_position_independent)
  foreach(name IN LISTS ARGN)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_compile_options(${name} PRIVATE -fno-semantic-interposition)
    get_target_property(reused ${name} PRECOMPILE_HEADERS_REUSE_FROM)
    if(reused STREQUAL "suite_pch")
      set_target_properties(${name} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM suite_pch_pic)
    endif()
  endforeach()
endfunction()

# Whether compiling against these targets brings -pthread (glib's), looking
# through what they pass on to their users.
function(suite_brings_pthread out)
  set(found OFF)
  set(seen "")
  set(todo ${ARGN})
  while(todo AND NOT found)
    list(POP_FRONT todo dep)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
    if(NOT TARGET ${dep} OR dep IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${dep})
    get_target_property(options ${dep} INTERFACE_COMPILE_OPTIONS)
    if(options MATCHES "-pthread")
      set(found ON)
    endif()
    get_target_property(links ${dep} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND todo ${links})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/UnityNames.cmake)

# A batch is one translation unit, so its files must not declare the same name
# twice (helpers in anonymous namespaces), and a file-scope `using namespace` of
# one file must not change what names mean in another. Each file goes into the
# first batch of its target that has room (SIZE files), declares none of its
# names and whose files open only namespaces this file opens too; the files
# that open fewer namespaces come first in a batch, so a directive only reaches
# files that have it themselves (most open none). PLAIN is for a target whose
# headers clash under `using namespace platform` (ui's drawing classes share
# names with the platform's): a file that opens `platform` compiles on its own.
function(suite_unity name size)
  if(NOT SUITE_UNITY)
    return()
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_target_property(srcs ${name} SOURCES)
  set(others "")
  set(files 0)
  foreach(src IN LISTS srcs)
    if(NOT src MATCHES "\\.(cpp|c)$" OR NOT EXISTS "${src}")
      list(APPEND others "${src}")
      continue()
    endif()
    suite_unity_names("${src}" names_${files} uses_${files} directives_${files})
    if(ARGV2 STREQUAL "PLAIN" AND "using namespace platform" IN_LIST directives_${files})
      set_source_files_properties("${src}" TARGET_DIRECTORY ${name} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      list(APPEND others "${src}")
      continue()
    endif()
    list(LENGTH directives_${files} opened)
    if(opened GREATER 3)
      set(opened 3)
    endif()
    set(src_${files} "${src}")
    list(APPEND order_${opened} ${files})
    math(EXPR files "${files} + 1")
  endforeach()
  set(batches 0)
  set(ordered "")
  foreach(i IN LISTS order_0 order_1 order_2 order_3)
    set(batch 0)
    while(TRUE)
      if(batch EQUAL batches)
        math(EXPR batches "${batches} + 1")
        set(count_${batch} 0)
        set(opens_${batch} "")
      endif()
      set(free TRUE)
      if(count_${batch} GREATER_EQUAL size)
        set(free FALSE)
      endif()
      foreach(d IN LISTS opens_${batch})
        if(free AND NOT d IN_LIST directives_${i})
          set(free FALSE)
        endif()
      endforeach()
      foreach(n IN LISTS names_${i})
        if(free AND (DEFINED seen_${batch}_${n} OR DEFINED used_${batch}_${n}))
          set(free FALSE)
        endif()
      endforeach()
      foreach(n IN LISTS uses_${i})
        if(free AND DEFINED seen_${batch}_${n})
          set(free FALSE)
        endif()
      endforeach()
      if(free)
        break()
      endif()
      math(EXPR batch "${batch} + 1")
    endwhile()
    math(EXPR count_${batch} "${count_${batch}} + 1")
    set(opens_${batch} "${directives_${i}}")
    foreach(n IN LISTS names_${i})
      set(seen_${batch}_${n} 1)
    endforeach()
    foreach(n IN LISTS uses_${i})
      set(used_${batch}_${n} 1)
    endforeach()
    set_source_files_properties("${src_${i}}" TARGET_DIRECTORY ${name} PROPERTIES UNITY_GROUP "batch${batch}")
    list(APPEND ordered "${src_${i}}")
  endforeach()
  # A batch includes its files in the target's order.
  set_property(TARGET ${name} PROPERTY SOURCES ${others} ${ordered})
endfunction()


# A target whose libraries compile it with -pthread (glib's) defines _REENTRANT,
# which GCC will not mix with a header precompiled without it: it gets its own.
function(suite_speedups name unity)
  if(SUITE_PCH)
    set(threads OFF)
    foreach(dep IN LISTS ARGN)
      if(TARGET ${dep})
        get_target_property(imported ${dep} IMPORTED)
        if(imported)
          get_target_property(options ${dep} INTERFACE_COMPILE_OPTIONS)
          if(options MATCHES "-pthread")
            set(threads ON)
          endif()
        endif()
      endif()
    endforeach()
    if(threads)
      target_precompile_headers(${name} PRIVATE ${SUITE_PCH_HEADERS})
    else()
      target_precompile_headers(${name} REUSE_FROM suite_pch)
    endif()
  endif()
  if(unity STREQUAL "PLAIN")
    suite_unity(${name} ${SUITE_UNITY_BATCH} PLAIN)
  elseif(unity)
    suite_unity(${name} ${SUITE_UNITY_BATCH})
  endif()
endfunction()

function(suite_sources out dir)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  file(GLOB_RECURSE subs CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
  foreach(sub IN LISTS subs)
    get_filename_component(subdir ${sub} DIRECTORY)
    list(FILTER all EXCLUDE REGEX "^${subdir}/")
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

function(suite_library name)
  cmake_parse_arguments(ARG "UNITY;UNITY_PLAIN" "" "PUBLIC;PRIVATE" ${ARGN})
  suite_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT srcs)
    # A folder with headers only so far: keep an empty library so that others can link it.
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_PUBLIC)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC})
  endif()
  if(ARG_PRIVATE)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE})
  endif()
  if(ARG_UNITY_PLAIN)
    suite_speedups(${name} PLAIN ${ARG_PUBLIC} ${ARG_PRIVATE})
  else()
    suite_speedups(${name} "${ARG_UNITY}" ${ARG_PUBLIC} ${ARG_PRIVATE})
  endif()
endfunction()

function(suite_test name)
  cmake_parse_arguments(ARG "UNITY;UNITY_PLAIN" "SHARDS" "DEPS" ${ARGN})
  suite_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT srcs)
    return()  # a test folder whose files are not written yet
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_main)
  target_compile_options(${name} PRIVATE ${SUITE_TEST_OPTIONS})
  if(SUITE_PCH)
    suite_brings_pthread(threads ${ARG_DEPS})
    if(threads)
      target_precompile_headers(${name} PRIVATE ${SUITE_TEST_PCH_HEADERS})
    else()
      target_precompile_headers(${name} REUSE_FROM suite_test_pch)
    endif()
  endif()
  if(ARG_UNITY OR ARG_UNITY_PLAIN)
    if(ARG_UNITY_PLAIN)
      suite_unity(${name} ${SUITE_TEST_UNITY_BATCH} PLAIN)
    else()
      suite_unity(${name} ${SUITE_TEST_UNITY_BATCH})
    endif()
    # A batch includes the test files, so GCC takes their fixtures in
    # anonymous namespaces for types of a header.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  set(output_dir ${CMAKE_BINARY_DIR}/test-output/${name})
  target_compile_definitions(${name} PRIVATE SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             SUITE_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
                                             SUITE_OUTPUT_DIR="${output_dir}")
  # ctest runs a binary in a few parts rather than once per test case: starting
  # a large test binary costs more than most of its cases, and one process per
  # case made the test run four times longer. One case alone:
  # `<binary> --gtest_filter=Suite.Case`.
  # A binary of slow cases (the roads wait on real programs) asks for more
  # parts, so that no part nears ctest's time limit on a loaded machine.
  set(shards ${SUITE_TEST_SHARDS})
  if(ARG_SHARDS)
    set(shards ${ARG_SHARDS})
  endif()
  math(EXPR last "${shards} - 1")
  foreach(part RANGE ${last})
    add_test(NAME ${name}.${part} COMMAND ${name})
    set_tests_properties(${name}.${part} PROPERTIES ENVIRONMENT
      "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${part};SUITE_SOURCE_DIR=${CMAKE_SOURCE_DIR};SUITE_OUTPUT_DIR=${output_dir}")
  endforeach()
endfunction()
