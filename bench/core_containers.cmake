suite_bench(core_containers DEPS core)
