// Runs a fuzz driver without the fuzzer: over the seeds its writers make and
// over every file named on the command line (the reproducers), so that the
// tests replay them all in seconds. With --write-seeds FOLDER it writes the
// seeds as files instead, for the fuzzer to start from.
#include "tests/fuzz/FuzzDriver.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace
{
// Mutations of a seed, the same on every run: bytes replaced, dropped or
// repeated at random places, a little as the fuzzer starts out.
constexpr int MutationsPerSeed = 64;

std::string Mutate(const std::string& seed, std::mt19937& random)
{
    std::string out = seed;
    int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits && !out.empty(); e++)
    {
        std::size_t at = random() % out.size();
        switch (random() % 4)
        {
        case 0: out[at] = static_cast<char>(random()); break;
        case 1: out.erase(at, 1 + random() % 8); break;
        case 2: out.insert(at, out.substr(at, 1 + random() % 16)); break;
        default: out[at] = static_cast<char>(out[at] ^ (1u << (random() % 8))); break;
        }
    }
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> seeds = FuzzSeeds();
    if (argc == 3 && std::strcmp(argv[1], "--write-seeds") == 0)
    {
        for (std::size_t i = 0; i < seeds.size(); i++)
            fuzz::WriteFile(std::string(argv[2]) + "/seed-" + std::to_string(i), seeds[i].data(), seeds[i].size());
        std::printf("%zu seeds written to %s\n", seeds.size(), argv[2]);
        return 0;
    }
    auto start = std::chrono::steady_clock::now();
    int runs = 0;
    for (const std::string& seed : seeds)
    {
        // Every prefix of a seed too: cut files are what readers meet most.
        for (std::size_t cut = 0; cut < seed.size(); cut += 1 + seed.size() / 16)
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(seed.data()), cut), runs++;
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size()), runs++;
    }
    std::mt19937 random(20261215);
    for (const std::string& seed : seeds)
        for (int i = 0; i < MutationsPerSeed; i++)
        {
            std::string input = Mutate(seed, random);
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()), runs++;
        }
    for (int i = 1; i < argc; i++)
    {
        std::string bytes = fuzz::ReadFile(argv[i]);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        runs++;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d inputs (%zu seeds, %d files) in %.2f s\n", runs, seeds.size(), argc - 1, seconds);
    return seeds.empty() ? 1 : 0;
}
