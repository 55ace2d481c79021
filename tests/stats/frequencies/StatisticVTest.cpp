/*
 * Checks a weighted distribution of values: entries sorted by value, one per distinct value, each
 * with the sum of its weights. Values come in through Add or, for a whole distribution, through
 * AddAll, and the summaries are computed from the entries. The first tests compare entries and
 * summaries with results worked out by hand or by a plain reference. The later ones ask for
 * summaries between additions, copies and merges, since a summary kept from before a change must
 * not be answered after it.
 */
#include "stats/frequencies/StatisticV.h"

#include "core/MissingValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>
#include <limits>

namespace
{

struct Observation
{
    double value;
    double weight;
};

StatisticV Make(std::initializer_list<Observation> observations)
{
    StatisticV v;
    for (const Observation& o : observations)
        v.Add(o.value, o.weight);
    return v;
}

TEST(StatisticV, AddKeepsDistinctValuesInOrder)
{
    // The two 3s merge into weight 2, while 32767 and NaN are dropped together with their weights.
    // The value 2 is kept although it weighs 0.
    StatisticV v = Make({{3, 1}, {3, 1}, {1, 2}, {32767, 5}, {std::numeric_limits<double>::quiet_NaN(), 1}, {2, 0}});
    ASSERT_EQ(v.GetValueCount(), 3);
    ASSERT_FALSE(v.GetValues().IsEmpty());
    EXPECT_EQ(v.GetValues()[0], 1);
    EXPECT_EQ(v.GetValues()[1], 2);
    EXPECT_EQ(v.GetValues()[2], 3);
    ASSERT_FALSE(v.GetWeights().IsEmpty());
    EXPECT_EQ(v.GetWeights()[0], 2);
    EXPECT_EQ(v.GetWeights()[1], 0);
    EXPECT_EQ(v.GetWeights()[2], 2);
    double weight = -1;
    // Values 1 and 3 both weigh 2: on a tie the smaller value is the mode.
    EXPECT_EQ(v.Mode(weight), 1);
    EXPECT_EQ(weight, 2);
    EXPECT_EQ(v.TotalWeight(), 4);
    EXPECT_EQ(v.Minimum(), 1);
    EXPECT_EQ(v.Maximum(), 3);
}

// The distribution against the plain rule: one sorted entry per distinct
// value holding the sum of its weights, whatever order the values come in.
TEST(StatisticV, AddMatchesAReferenceInAnyOrder)
{
    for (int distinct : {1, 2, 3, 7, 64, 65, 500})
    {
        SCOPED_TRACE(distinct);
        double expected[500] = {};
        StatisticV v;
        // A fixed seed makes each run repeat the same sequence, and unsigned arithmetic wraps
        // round by definition.
        unsigned state = 7;
        for (int i = 0; i < 4000; i++)
        {
            state = state * 1103515245u + 12345u;
            // The shift drops the lowest bits, which repeat after very short cycles in this kind
            // of generator.
            int k = static_cast<int>((state >> 8) % static_cast<unsigned>(distinct));
            // Halves and whole weights from 1 to 3 are exact in binary. The sums then do not
            // depend on the order of entry and can be compared with plain equality.
            v.Add(k - 250.5, 1.0 + (k % 3));
            expected[k] += 1.0 + (k % 3);
        }
        int position = 0;
        for (int k = 0; k < distinct; k++)
        {
            // A value that was not drawn has no entry in the distribution, so the position must
            // not move.
            if (expected[k] == 0.0)
                continue;
            ASSERT_LT(position, v.GetValueCount());
            EXPECT_EQ(v.GetValues()[position], k - 250.5);
            EXPECT_EQ(v.GetWeights()[position], expected[k]);
            position++;
        }
        EXPECT_EQ(position, v.GetValueCount());
    }
}

// Without any value the summaries are missing, but the total weight is 0 and the mode reports
// weight 0. With values of weight 0 the mean, sum and mode are still missing, while the minimum
// exists because it needs no weight.
TEST(StatisticV, EmptyAndWeightlessDistributions)
{
    StatisticV empty;
    double weight = -1;
    EXPECT_EQ(empty.Mode(weight), MissingValue);
    EXPECT_EQ(weight, 0);
    EXPECT_EQ(empty.TotalWeight(), 0);
    for (double summary : {empty.Minimum(), empty.Maximum(), empty.Percentile(50), empty.Mean(),
                           empty.StandardDeviation(), empty.Variance(), empty.WeightedSum(),
                           empty.WeightedSumOfSquares(), empty.TrimmedMean(0, 100)})
        EXPECT_EQ(summary, MissingValue);

    StatisticV weightless = Make({{4, 0}, {6, 0}});
    EXPECT_EQ(weightless.Mean(), MissingValue);
    EXPECT_EQ(weightless.WeightedSum(), MissingValue);
    EXPECT_EQ(weightless.Mode(weight), MissingValue);
    EXPECT_EQ(weightless.Minimum(), 4);
}

TEST(StatisticV, Percentiles)
{
    struct Case
    {
        const char* name;
        StatisticV v;
        double x;
        double expected;
    };
    // The expected values follow from writing each value as often as its weight and reading
    // position x / 100 * (total - 1), interpolating between neighbours. For 1 to 4, P25 is at 0.75
    // and gives 1.75. Weights 2 and 2 on 1 and 3 read as 1, 1, 3, 3, so the median at 1.5 is 2. A
    // total weight below 1 gives the first value here, and percentages outside 0 to 100 give the
    // nearest end.
    const Case cases[] = {
        {"median of 1..4", Make({{1, 1}, {2, 1}, {3, 1}, {4, 1}}), 50, 2.5},
        {"P0 of 1..4", Make({{1, 1}, {2, 1}, {3, 1}, {4, 1}}), 0, 1},
        {"P100 of 1..4", Make({{1, 1}, {2, 1}, {3, 1}, {4, 1}}), 100, 4},
        {"P25 of 1..4", Make({{1, 1}, {2, 1}, {3, 1}, {4, 1}}), 25, 1.75},
        {"heavy first value", Make({{1, 3}, {2, 1}}), 50, 1},
        {"interpolated over the last unit of weight", Make({{1, 2}, {3, 2}}), 50, 2},
        {"leading value of weight 0", Make({{1, 0}, {2, 1}, {3, 1}}), 0, 2},
        {"single value", Make({{7, 1}}), 50, 7},
        {"single value P100", Make({{7, 1}}), 100, 7},
        {"total weight below 1", Make({{5, 0.25}, {9, 0.25}}), 50, 5},
        {"negative percentage", Make({{5, 1}, {9, 1}}), -10, 5},
        {"above 100", Make({{5, 1}, {9, 1}}), 150, 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.v.Percentile(c.x), c.expected);
        if (c.x == 50)
        {
            EXPECT_EQ(c.v.Median(), c.v.Percentile(50));
        }
    }
}

TEST(StatisticV, MeanAndDeviations)
{
    StatisticV v = Make({{2, 1}, {2, 1}, {5, 1}});
    EXPECT_EQ(v.Mean(), 3);
    // The squared distances from the mean 3 are 1, 1 and 4, together 6. The standard deviation
    // divides by the weight less one, giving the root of 3, while the variance divides by the full
    // weight and gives 2. One is therefore not the square of the other.
    EXPECT_DOUBLE_EQ(v.StandardDeviation(), std::sqrt(3.0));
    EXPECT_DOUBLE_EQ(v.Variance(), 2.0);
    EXPECT_EQ(v.WeightedSum(), 9);
    EXPECT_EQ(v.WeightedSumOfSquares(), 33);
    double weight = 0;
    EXPECT_EQ(v.Mode(weight), 2);

    // Weights are frequencies: the same as entering each value that often.
    StatisticV weighted = Make({{2, 2}, {5, 1}});
    EXPECT_EQ(weighted.Mean(), v.Mean());
    EXPECT_DOUBLE_EQ(weighted.StandardDeviation(), v.StandardDeviation());
    EXPECT_DOUBLE_EQ(weighted.Variance(), v.Variance());

    // A total weight of 1 leaves nothing to divide by for the standard deviation, which is
    // missing, but the variance is still defined and is 0.
    EXPECT_EQ(Make({{7, 1}}).StandardDeviation(), MissingValue);
    EXPECT_EQ(Make({{7, 1}}).Variance(), 0);
}

// Neither 0.1 nor 0.3 is exact in binary, so the sums carry rounding errors. The result must still
// be exactly 0, not a tiny remainder or the root of a slightly negative number.
TEST(StatisticV, StandardDeviationOfAConstantIsZero)
{
    StatisticV v;
    for (int i = 0; i < 10; i++)
        v.Add(0.1, 0.3);
    EXPECT_EQ(v.StandardDeviation(), 0.0);
}

TEST(StatisticV, TrimmedMean)
{
    StatisticV v = Make({{1, 1}, {2, 2}, {3, 1}, {10, 1}});
    // Limits 0 and 100 cut nothing off, so this is the ordinary mean.
    EXPECT_DOUBLE_EQ(v.TrimmedMean(0, 100), v.Mean());
    // P25 = 2, P75 = 3: the values 2, 2 and 3.
    EXPECT_DOUBLE_EQ(v.TrimmedMean(25, 75), 7.0 / 3.0);
}


// The summaries each pass computes, bit for bit, to compare two distributions.
std::vector<double> SummariesOf(const StatisticV& v)
{
    return {v.TotalWeight(), v.WeightedSum(), v.WeightedSumOfSquares(), v.Mean(),
            v.StandardDeviation(), v.Variance(), v.Median(), v.Percentile(25.0)};
}

// Comparing bytes tells 0.0 from -0.0, which plain equality does not, and shows any difference in
// the last bit. The sizes are checked first because the loop reads b with the indexes of a.
void ExpectSameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); i++)
        EXPECT_EQ(std::memcmp(&a[i], &b[i], sizeof(double)), 0) << "summary " << i << ": " << a[i] << " vs " << b[i];
}

// A summary asked for once is kept; the next value entered must show in
// every later answer, and a copy answers as its original.
TEST(StatisticV, SummariesFollowEveryAdd)
{
    StatisticV v = Make({{1, 1}, {2, 1}, {3, 2}});
    EXPECT_DOUBLE_EQ(v.Mean(), 9.0 / 4.0);
    EXPECT_EQ(v.TotalWeight(), 4);
    EXPECT_EQ(v.Median(), 2.5);
    // Asked before the next Add, so that an outdated deviation would show up if it were kept.
    const double deviation = v.StandardDeviation();
    v.Add(10, 4);
    EXPECT_EQ(v.TotalWeight(), 8);
    EXPECT_DOUBLE_EQ(v.Mean(), 49.0 / 8.0);
    EXPECT_EQ(v.WeightedSum(), 49);
    EXPECT_EQ(v.WeightedSumOfSquares(), 1 + 4 + 18 + 400);
    EXPECT_NE(v.StandardDeviation(), deviation);
    // Written out, the values are 1, 2, 3, 3 and four times 10, so the median lies halfway between
    // 3 and 10.
    EXPECT_EQ(v.Median(), 6.5);
    // Adding weight to a value already there changes the summaries too.
    v.Add(1, 8);
    EXPECT_EQ(v.TotalWeight(), 16);
    // Value 1 now weighs 9 of 16, so the middle falls inside it.
    EXPECT_EQ(v.Median(), 1);

    StatisticV copy(v);
    ExpectSameBits(SummariesOf(copy), SummariesOf(v));
    // This one has already answered a mean of its own, which the assignment must replace along
    // with the values.
    StatisticV assigned = Make({{5, 1}});
    (void)assigned.Mean();
    assigned = v;
    ExpectSameBits(SummariesOf(assigned), SummariesOf(v));
    copy.Add(100, 1);
    EXPECT_EQ(copy.TotalWeight(), 17);
    EXPECT_EQ(v.TotalWeight(), 16) << "the original keeps its own";
}

// The cached summaries against a fresh distribution asked once: the same
// bits, whichever summary is asked first.
TEST(StatisticV, CachedSummariesAreTheComputedOnes)
{
    StatisticV asked;
    unsigned state = 11;
    for (int i = 0; i < 300; i++)
    {
        state = state * 1103515245u + 12345u;
        const double value = static_cast<int>((state >> 8) % 97u) / 7.0;
        // Sevenths and thirds are not exact in binary, so a different order of summing could show
        // in the last bits.
        const double weight = 0.1 + static_cast<int>((state >> 20) % 13u) / 3.0;
        asked.Add(value, weight);
        if (i % 17 == 0)
            (void)SummariesOf(asked);
        // The rebuilt distribution gets each value once with its final weight and has not been
        // asked for anything before. The other one is asked after every 17th addition and may hold
        // kept summaries, yet both must agree bit for bit.
        StatisticV rebuilt;
        for (int k = 0; k < asked.GetValueCount(); k++)
            rebuilt.Add(asked.GetValues()[k], asked.GetWeights()[k]);
        if (i % 50 == 0)
            ExpectSameBits(SummariesOf(rebuilt), SummariesOf(asked));
    }
}

// Merging whole distributions gives what entering their values one by one
// gives: the same values, weights summed in the same order, missing values
// left out, and a zero that meets a negative zero keeps the first one's sign.
TEST(StatisticV, AddAllMatchesOneAddPerValue)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<StatisticV> parts(4);
    unsigned state = 3;
    for (StatisticV& part : parts)
    {
        for (int i = 0; i < 200; i++)
        {
            state = state * 1103515245u + 12345u;
            // Values are tenths from -5.0 to 24.9, so the parts overlap. Weights go from 0 to 0.6,
            // so entries without weight are merged too.
            part.Add(static_cast<int>((state >> 8) % 300u) / 10.0 - 5.0, 0.1 * static_cast<int>((state >> 24) % 7u));
        }
    }
    // The two zeros compare equal and share one entry, whose sign depends on which came first.
    // That is why the entries are compared by their bytes below.
    parts[1].Add(-0.0, 1.0);
    parts[2].Add(0.0, 2.0);
    parts[3].Add(32767, 1.0);
    parts[3].Add(nan, 1.0);
    // Both start from the same value, so the first merge already meets a distribution that is not
    // empty. Only merged is asked for its mean beforehand, and AddAll must not leave that answer
    // in place.
    StatisticV merged = Make({{0.25, 1}});
    StatisticV oneByOne = Make({{0.25, 1}});
    (void)merged.Mean();
    for (const StatisticV& part : parts)
    {
        merged.AddAll(part);
        for (int k = 0; k < part.GetValueCount(); k++)
            oneByOne.Add(part.GetValues()[k], part.GetWeights()[k]);
    }
    // Merging an empty distribution must change nothing.
    merged.AddAll(StatisticV());
    ASSERT_EQ(merged.GetValueCount(), oneByOne.GetValueCount());
    for (int k = 0; k < merged.GetValueCount(); k++)
    {
        EXPECT_EQ(std::memcmp(&merged.GetValues()[k], &oneByOne.GetValues()[k], sizeof(double)), 0) << k;
        EXPECT_EQ(std::memcmp(&merged.GetWeights()[k], &oneByOne.GetWeights()[k], sizeof(double)), 0) << k;
    }
    ExpectSameBits(SummariesOf(merged), SummariesOf(oneByOne));
}

} // namespace
