suite_bench(sheets_writers DEPS sheets objects study ui)
