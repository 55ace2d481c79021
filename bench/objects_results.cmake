suite_bench(objects_results DEPS objects ui html core)
