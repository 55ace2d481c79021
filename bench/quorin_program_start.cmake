suite_bench(quorin_program_start DEPS compare_synthetic)
# The program itself is started: its path and the sample survey are built in.
add_dependencies(bench_quorin_program_start quorin)
target_compile_definitions(bench_quorin_program_start PRIVATE QUORIN_PROGRAM="$<TARGET_FILE:quorin>"
                                                              QUORIN_SAMPLES="${CMAKE_SOURCE_DIR}/data/samples")
