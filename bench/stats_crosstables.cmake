suite_bench(stats_crosstables DEPS stats)
