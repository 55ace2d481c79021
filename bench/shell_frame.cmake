suite_bench(shell_frame DEPS shell)
