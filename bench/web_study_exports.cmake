suite_bench(web_study_exports DEPS web_study test_support_survey survey core)
