/*
 * Gives the fuzz targets one scratch folder, chosen on first use and kept in a static, plus
 * whole-file reads and writes in binary mode so that the bytes pass unchanged.
 */
#include "tests/fuzz/FuzzDriver.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fuzz
{

const std::string& ScratchFolder()
{
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzzXXXXXX";
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer; it
        // returns null on failure.
        char* made = mkdtemp(pattern.data());
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

void WriteFile(const std::string& path, const void* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace fuzz
