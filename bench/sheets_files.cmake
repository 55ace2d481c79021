suite_bench(sheets_files DEPS sheets objects study ui)
