suite_bench(forms_qview DEPS forms resources study survey ui platform_display platform_controls test_support_survey)
