suite_bench(shell_view DEPS shell)
