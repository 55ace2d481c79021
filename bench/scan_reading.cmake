suite_bench(scan_reading DEPS platform_scan platform_image)
# The generated form pages of the reading tests.
target_sources(bench_scan_reading PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/scan/FormPageFixture.cpp
                                          ${CMAKE_SOURCE_DIR}/tests/platform/scan/PrintedMarks.cpp)
target_include_directories(bench_scan_reading PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/scan)
# The numeric fields are printed with cairo.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SCAN_BENCH_CAIRO REQUIRED IMPORTED_TARGET cairo)
target_link_libraries(bench_scan_reading PRIVATE PkgConfig::SCAN_BENCH_CAIRO)
