suite_bench(ui_grid DEPS ui)
