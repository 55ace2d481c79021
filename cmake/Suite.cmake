# Helpers shared by every folder.
#
# suite_library(NAME [PUBLIC dep...] [PRIVATE dep...])
#   A static library of every .cpp below the current folder, leaving out
#   sub-folders that have a CMakeLists.txt of their own (they are libraries too).
#   Headers are included from the project root: #include "core/String.h".
#
# suite_test(NAME [DEPS dep...])
#   A GoogleTest binary of every .cpp below the current folder, registered with
#   gtest_discover_tests. Pictures and files a test leaves for a person to look
#   at go under SUITE_OUTPUT_DIR, in the build folder: the checkout may be read-only.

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
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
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
endfunction()

function(suite_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  suite_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT srcs)
    return()  # a test folder whose files are not written yet
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  set(output_dir ${CMAKE_BINARY_DIR}/test-output/${name})
  target_compile_definitions(${name} PRIVATE SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             SUITE_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
                                             SUITE_OUTPUT_DIR="${output_dir}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SUITE_SOURCE_DIR=${CMAKE_SOURCE_DIR};SUITE_OUTPUT_DIR=${output_dir}")
endfunction()
