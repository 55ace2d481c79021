suite_bench(objects_group_tables DEPS objects ui html study script stats survey core test_support_survey)
