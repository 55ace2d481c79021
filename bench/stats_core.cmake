suite_bench(stats_core DEPS stats)
