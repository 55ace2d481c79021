suite_bench(web_study_pages DEPS web_study test_support_survey forms sheets objects study script survey web html platform_sys platform_net core)
target_sources(bench_web_study_pages PRIVATE ${CMAKE_SOURCE_DIR}/tests/web/ServerTestSupport.cpp
  ${CMAKE_SOURCE_DIR}/tests/web/study/RespondentSite.cpp)
