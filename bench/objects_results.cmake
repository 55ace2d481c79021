suite_bench(objects_results DEPS objects ui web_html core)
