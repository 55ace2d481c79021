suite_bench(core_io DEPS core)
