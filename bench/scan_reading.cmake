suite_bench(scan_reading DEPS platform_scan platform_image)
# The generated form pages of the reading tests.
target_sources(bench_scan_reading PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/scan/FormPageFixture.cpp)
target_include_directories(bench_scan_reading PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/scan)
