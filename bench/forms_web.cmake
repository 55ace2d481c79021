suite_bench(forms_web DEPS forms sheets study objects ui survey script html test_support_survey)
