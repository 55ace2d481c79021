suite_bench(script DEPS script core)
