suite_bench(analysis_text DEPS analysis_text analysis_tools analysis_document analysis_shell core)
add_dependencies(bench_analysis_text qvn-lemmatiser)
target_compile_definitions(bench_analysis_text PRIVATE QVN_LEMMATISER="$<TARGET_FILE:qvn-lemmatiser>")
