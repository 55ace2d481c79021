suite_bench(shell_explorer DEPS shell forms)
