#include "stats/frequencies/ByteCounts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace
{

// The counting engine reads rows one way or column by column; either way each
// count is the plain tally of the codes at that place.
TEST(ByteCounts, EveryShapeCountsWhatATallyCounts)
{
    struct Case
    {
        std::size_t rows;
        std::size_t stride;
        std::vector<std::size_t> offsets;
        // Codes below this (0: any byte); rare: one code of 200 in a thousand.
        int below = 0;
        bool rare = false;
    };
    std::vector<std::size_t> forty;
    for (std::size_t f = 0; f < 40; f++)
        forty.push_back(f);
    const Case cases[] = {
        {0, 4, {0, 2}},       {1, 1, {0}},          {3, 7, {6, 0, 3}},     {1001, 1, {0}},
        {1001, 9, {0}},       {1000, 12, {11, 1}},  {999, 50, {0, 10, 20, 30, 40, 49, 5}},
        // Past the rows the engine counts in one go, and a code more often than two bytes hold.
        {140000, 3, {0, 2}},
        // Few codes, as closed questions have: fields side by side, spread over
        // one or two vectors, rows shorter than a vector, a block with a high
        // code among blocks without.
        {1001, 112, forty, 13},  {1000, 40, forty, 6},      {517, 70, {3, 60, 35}, 5},
        {300, 20, {0, 19}, 4},   {2000, 64, {63, 0}, 9},    {241, 48, {1, 2, 3, 4, 40}, 12},
        {5000, 112, forty, 13, true},
    };
    std::mt19937 random(150);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.rows) + " rows of " + std::to_string(c.stride));
        std::vector<std::uint8_t> bytes(c.rows * c.stride + 1);
        // Runs of one code as well as spread codes; the longest case one code only.
        for (std::uint8_t& b : bytes)
            b = static_cast<std::uint8_t>(c.rows > 100000 || random() % 3 == 0 ? 7 : random() % 256);
        if (c.below > 0)
            for (std::size_t r = 0; r < c.rows; r++)
                for (std::size_t offset : c.offsets)
                    bytes[r * c.stride + offset] = static_cast<std::uint8_t>(
                        c.rare && random() % 1000 == 0 ? 200 : random() % static_cast<unsigned>(c.below));
        const std::size_t fields = c.offsets.size();
        std::vector<std::uint32_t> tally(fields * 256, 0);
        for (std::size_t r = 0; r < c.rows; r++)
            for (std::size_t f = 0; f < fields; f++)
                tally[f * 256 + bytes[r * c.stride + c.offsets[f]]]++;
        // Counts already there are added to.
        std::vector<std::uint32_t> counts(fields * 256, 1);
        CountByteFields(bytes.data(), c.rows, c.stride, c.offsets.data(), fields, counts.data());
        for (std::size_t i = 0; i < counts.size(); i++)
            ASSERT_EQ(counts[i], tally[i] + 1) << "field " << i / 256 << " code " << i % 256;
    }
}

} // namespace
