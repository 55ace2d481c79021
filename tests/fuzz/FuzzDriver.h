#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Every fuzz driver defines both: the entry point that libFuzzer calls with
// one input, and the seeds of its corpus, made by the program's own writers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
std::vector<std::string> FuzzSeeds();

namespace fuzz
{
// A folder of this process for drivers whose reader takes files; made once.
const std::string& ScratchFolder();
void WriteFile(const std::string& path, const void* data, std::size_t size);
std::string ReadFile(const std::string& path);
} // namespace fuzz
