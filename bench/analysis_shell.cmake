suite_bench(analysis_shell DEPS analysis_shell)
