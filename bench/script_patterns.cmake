suite_bench(script_patterns DEPS script core)
