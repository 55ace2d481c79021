#include "survey/answers/WideningColumn.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace
{

// Sets the values one after the other into a column of as many zeros, then
// inserts and erases one; every value reads back as set, and the column is
// wide exactly from the first value that does not fit the narrow type.
template <typename Narrow, typename Wide> void ExpectValuesReadBack(const std::vector<Wide>& values)
{
    WideningColumn<Narrow, Wide> column;
    column.Resize(values.size(), 0);
    bool widened = false;
    for (std::size_t i = 0; i < values.size(); i++)
    {
        SCOPED_TRACE(static_cast<long long>(values[i]));
        column.Set(i, values[i]);
        widened = widened || static_cast<Wide>(static_cast<Narrow>(values[i])) != values[i];
        EXPECT_EQ(column.IsWide(), widened);
        for (std::size_t k = 0; k < values.size(); k++)
            EXPECT_EQ(column.Get(k), k <= i ? values[k] : Wide(0)) << k;
    }
    column.Insert(1, 2, 0);
    column.Erase(0, 1);
    ASSERT_EQ(column.size(), values.size() + 1);
    EXPECT_EQ(column.Get(0), Wide(0));
    EXPECT_EQ(column.Get(1), Wide(0));
    for (std::size_t k = 1; k < values.size(); k++)
        EXPECT_EQ(column.Get(k + 1), values[k]) << k;
}

TEST(WideningColumn, ValuesReadBackAsSetAcrossTheWidening)
{
    using U32 = std::uint32_t;
    using U64 = std::uint64_t;
    // Text offsets: 4 bytes up to the last one below 4 GB.
    ExpectValuesReadBack<U32, U64>({7, std::numeric_limits<U32>::max(), U64(1) << 32, std::numeric_limits<U64>::max(), 3});
    ExpectValuesReadBack<U32, U64>({std::numeric_limits<U32>::max(), 0, 1});
    // Text lengths: one byte up to 255.
    ExpectValuesReadBack<std::uint8_t, U32>({255, 0, 256, 70000, 1});
    ExpectValuesReadBack<std::uint8_t, U32>({1, 2, 255});
    // Codes: one byte for 0 to 255, two for the rest.
    ExpectValuesReadBack<std::uint8_t, std::int16_t>({255, 0, -1, 32767, -32768, 9});
    ExpectValuesReadBack<std::uint8_t, std::int16_t>({0, 256, 255});
}

TEST(WideningColumn, ZerosRemadeInEitherFormCopyNothing)
{
    WideningColumn<std::uint32_t, std::uint64_t> column;
    column.Resize(4, 0);
    column.Set(2, 5);
    column.ResetZeros(3, true);
    EXPECT_TRUE(column.IsWide());
    EXPECT_EQ(column.MemoryBytes(), 3 * sizeof(std::uint64_t));
    column.Set(1, std::uint64_t(1) << 40);
    EXPECT_EQ(column.Get(1), std::uint64_t(1) << 40);
    column.ResetZeros(2, false);
    EXPECT_FALSE(column.IsWide());
    EXPECT_EQ(column.Get(0), 0u);
    EXPECT_EQ(column.Get(1), 0u);
    EXPECT_EQ(column.MemoryBytes(), 2 * sizeof(std::uint32_t));
}

} // namespace
