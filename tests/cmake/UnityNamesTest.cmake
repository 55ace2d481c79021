# cmake -DSOURCE_DIR=<checkout> -P UnityNamesTest.cmake: the names and directives
# the unity batching reads from tests/cmake/UnitySample.txt.
cmake_minimum_required(VERSION 3.20)
include(${SOURCE_DIR}/cmake/UnityNames.cmake)
suite_unity_names(${SOURCE_DIR}/tests/cmake/UnitySample.txt names uses directives)

set(expected_names SAMPLE_LIMIT CustomCount Reasons SampleState Kind Handle Lines ChooseColor)
set(expected_uses Text)
set(expected_directives "using namespace controls" "using namespace std::chrono")
foreach(list IN ITEMS names uses directives)
  if(NOT "${${list}}" STREQUAL "${expected_${list}}")
    message(SEND_ERROR "${list}: got [${${list}}], expected [${expected_${list}}]")
  endif()
endforeach()
