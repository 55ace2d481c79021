suite_bench(study_journal DEPS study test_support_survey survey core)
