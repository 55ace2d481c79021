suite_bench(study_online DEPS study survey core)
