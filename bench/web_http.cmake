suite_bench(web_http DEPS web)
