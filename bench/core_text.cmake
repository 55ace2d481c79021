suite_bench(core_text DEPS core)
