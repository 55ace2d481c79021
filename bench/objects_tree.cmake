suite_bench(objects_tree DEPS objects study script stats survey core test_support_survey)
