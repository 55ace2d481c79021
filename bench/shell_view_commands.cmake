suite_bench(shell_view_commands DEPS shell)
