suite_bench(script_samples DEPS script stats survey core)
