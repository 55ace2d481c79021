suite_bench(ui_translation DEPS ui)
