suite_bench(survey_files DEPS survey)
