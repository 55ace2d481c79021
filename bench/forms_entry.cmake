suite_bench(forms_entry DEPS forms survey platform_sys test_support_survey)
add_dependencies(bench_forms_entry TestHook)
target_compile_definitions(bench_forms_entry PRIVATE HOOK_PROGRAM_FOLDER="${CMAKE_BINARY_DIR}/tests/forms/hookprogram")
