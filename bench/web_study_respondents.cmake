suite_bench(web_study_respondents DEPS web_study test_support_survey forms sheets objects study script survey web html platform_sys platform_net core)
target_sources(bench_web_study_respondents PRIVATE ${CMAKE_SOURCE_DIR}/tests/web/ServerTestSupport.cpp
  ${CMAKE_SOURCE_DIR}/tests/web/study/RespondentSite.cpp ${CMAKE_SOURCE_DIR}/tests/web/study/SampleSite.cpp
  ${CMAKE_SOURCE_DIR}/tests/web/server/SampleStudyServer.cpp ${CMAKE_SOURCE_DIR}/tests/web/server/TlsTestSupport.cpp)
# The sample study is copied from the checkout's data/samples.
target_compile_definitions(bench_web_study_respondents PRIVATE SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# BENCH_TALVEK=1 plays the real program, started as the study server.
find_package(OpenSSL REQUIRED)
target_link_libraries(bench_web_study_respondents PRIVATE OpenSSL::SSL OpenSSL::Crypto)
if(TARGET talvek)
  add_dependencies(bench_web_study_respondents talvek)
  target_compile_definitions(bench_web_study_respondents PRIVATE TALVEK_PROGRAM="$<TARGET_FILE:talvek>")
endif()
