suite_bench(analysis_entry DEPS analysis_document survey)
