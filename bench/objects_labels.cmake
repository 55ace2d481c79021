suite_bench(objects_labels DEPS objects ui)
