suite_bench(web_study_respondents DEPS web_study test_support_survey forms sheets objects study script survey web html platform_sys platform_net core)
target_sources(bench_web_study_respondents PRIVATE ${CMAKE_SOURCE_DIR}/tests/web/ServerTestSupport.cpp
  ${CMAKE_SOURCE_DIR}/tests/web/study/RespondentSite.cpp ${CMAKE_SOURCE_DIR}/tests/web/study/SampleSite.cpp)
# The sample study is copied from the checkout's data/samples.
target_compile_definitions(bench_web_study_respondents PRIVATE SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
