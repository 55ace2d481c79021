suite_bench(objects_charts DEPS objects ui)
