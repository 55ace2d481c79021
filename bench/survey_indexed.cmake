suite_bench(survey_indexed DEPS survey)
