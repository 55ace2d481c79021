find_package(OpenSSL REQUIRED)
suite_bench(web_https DEPS web OpenSSL::SSL OpenSSL::Crypto)
