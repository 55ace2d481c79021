suite_bench(forms_questions DEPS forms sheets study objects ui survey script test_support_survey)
