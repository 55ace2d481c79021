suite_bench(sheets_placement DEPS sheets objects ui)
