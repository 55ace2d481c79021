suite_bench(stats_counting DEPS stats)
