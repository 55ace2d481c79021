/*
 * Checks the classification by moving centres without a window: the random draws, single runs, and
 * the automatic search over several class counts. A run is prepared, given starting centres from
 * observations, a partition or random draws, then iterated, and its statistics are computed from
 * the result. Expected figures come from R, from small tables that can be followed by hand, and
 * from a plain second writing of the iterations whose results must match exactly. Class numbers
 * start at 1, and 0 marks an observation left out.
 */
#include "analysis/analyses/classify/MovingCentres.h"
#include "analysis/analyses/classify/ClassificationRuns.h"
#include "analysis/analyses/classify/RandomDraws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <vector>

using namespace quorin;

namespace
{

// Every observation selected; rows of criteria values.
ClassificationData MakeData(const std::vector<std::vector<double>>& rows)
{
    // The values are stored row after row in one array, so the rows must have the same length: the
    // first one sets the number of criteria. An empty table gives no observations and no criteria.
    ClassificationData data;
    data.observationCount = static_cast<int>(rows.size());
    data.criteriaCount = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    for (const auto& row : rows)
        data.values.insert(data.values.end(), row.begin(), row.end());
    data.selected.assign(rows.size(), 1);
    return data;
}

// A run from the observations given as centres (0-based).
KMeansRun RunFrom(const ClassificationData& data, const std::vector<int>& starts, bool asZero = false)
{
    // The number of starts is the class count. The order is fixed: preparing sizes the run, the
    // centres must be set before iterating, and the statistics describe the classes the iterations
    // end with.
    KMeansRun run;
    PrepareRun(data, static_cast<int>(starts.size()), asZero, run);
    SetCentresFromObservations(data, run, starts);
    IterateCentres(data, run);
    ComputeRunStatistics(run, SelectionExponents{});
    return run;
}

// The iterations written plainly (one distance at a time, the sums in a
// second pass): what every run must give, to the bit.
struct PlainRun
{
    // Numbered from 1, with 0 for an observation that was not classified. Empty classes keep their
    // number here, unlike in the run under test.
    std::vector<int> classes;
    // Squared distances to the centre used when the observation was assigned, not to the centre
    // recomputed afterwards.
    std::vector<double> distances;
    std::vector<std::vector<double>> centres;
    std::vector<std::vector<double>> sums, squares;
    int iterations = 0;
};

PlainRun PlainIterations(const ClassificationData& data, const std::vector<int>& starts, bool asZero)
{
    const int k = static_cast<int>(starts.size()), p = data.criteriaCount, n = data.observationCount;
    PlainRun plain;
    // Copies row s out of the flat array, from s * p up to (s + 1) * p.
    for (int s : starts)
        plain.centres.emplace_back(data.values.begin() + s * p, data.values.begin() + (s + 1) * p);
    plain.classes.assign(static_cast<std::size_t>(n), 0);
    plain.distances.assign(static_cast<std::size_t>(n), ClassificationMissing);
    // Before the first iteration this holds the starting observation numbers, not sizes. A first
    // iteration whose sizes equal those numbers therefore ends the run: starts 2 and 4 with sizes
    // 2 and 4 would stop at once.
    std::vector<int> previous(static_cast<std::size_t>(k), 0);
    for (int i = 0; i < k; i++)
        previous[static_cast<std::size_t>(i)] = starts[static_cast<std::size_t>(i)];
    std::vector<double> x(static_cast<std::size_t>(p));
    for (int it = 1; it <= MaxIterations(k); it++)
    {
        plain.iterations = it;
        std::vector<int> sizes(static_cast<std::size_t>(k), 0);
        std::vector<std::vector<double>> sums(static_cast<std::size_t>(k), std::vector<double>(x.size(), 0.0));
        std::vector<std::vector<double>> squares = sums;
        for (int i = 0; i < n; i++)
        {
            // A row takes part when it is selected and has no missing value, or when missing
            // values count as 0.
            bool kept = data.selected[static_cast<std::size_t>(i)] != 0;
            for (int v = 0; v < p; v++)
            {
                const double value = data.Value(i, v);
                kept = kept && (value != ClassificationMissing || asZero);
                x[static_cast<std::size_t>(v)] = value == ClassificationMissing ? 0.0 : value;
            }
            // A row skipped here keeps class 0 and the missing distance set before the loop.
            if (!kept)
                continue;
            int best = 0;
            double nearest = 0.0;
            for (int c = 0; c < k; c++)
            {
                double d2 = 0.0;
                for (int v = 0; v < p; v++)
                {
                    const double d = plain.centres[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)] -
                                     x[static_cast<std::size_t>(v)];
                    d2 += d * d;
                }
                // The comparison is strict, so on equal distances the class with the lower number
                // keeps the observation.
                if (c == 0 || d2 < nearest)
                    best = c, nearest = d2;
            }
            plain.classes[static_cast<std::size_t>(i)] = best + 1;
            plain.distances[static_cast<std::size_t>(i)] = nearest;
        }
        // The sums are built in the order of the observations within each class. Floating-point
        // addition depends on order, so another order could differ in the last bits and break the
        // exact comparison.
        for (int i = 0; i < n; i++)
        {
            // Gives -1 for an observation without a class, which is passed over.
            const int c = plain.classes[static_cast<std::size_t>(i)] - 1;
            if (c < 0)
                continue;
            sizes[static_cast<std::size_t>(c)]++;
            for (int v = 0; v < p; v++)
            {
                const double value = data.Value(i, v) == ClassificationMissing ? 0.0 : data.Value(i, v);
                sums[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)] += value;
                squares[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)] += value * value;
            }
        }
        plain.sums = sums;
        plain.squares = squares;
        // Centres are recomputed before the stopping test, so the final ones are the means of the
        // final classes. A class without members gets a centre at 0 and still competes in the next
        // iteration.
        for (int c = 0; c < k; c++)
            for (int v = 0; v < p; v++)
                plain.centres[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)] =
                    sizes[static_cast<std::size_t>(c)] > 0
                        ? sums[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)] /
                              sizes[static_cast<std::size_t>(c)]
                        : 0.0;
        // The test is on the sizes, not on the members: observations that change places without
        // changing the sizes do not prolong the run.
        if (sizes == previous)
            break;
        previous = sizes;
    }
    return plain;
}

} // namespace

TEST(ClassificationRandomTest, DrawsOfTheGenerator)
{
    struct Case
    {
        unsigned seed;
        std::vector<int> draws;
    };
    // The sequences are fixed values because the draws choose the starting centres: another
    // generator would lead the same seed to other starts and possibly to other classes.
    const Case cases[] = {
        {1, {41, 18467, 6334, 26500, 19169}},
        {2, {45, 29216, 24198, 17795, 29484}},
    };
    for (const Case& c : cases)
    {
        ClassificationRandom random;
        random.Seed(c.seed);
        std::vector<int> got;
        for (std::size_t i = 0; i < c.draws.size(); i++)
            got.push_back(random.Draw());
        EXPECT_EQ(got, c.draws) << "seed " << c.seed;
    }
}

TEST(ClassificationRandomTest, LargeSurveysDrawPastTheFirst32768)
{
    ClassificationRandom random;
    random.Seed(1);
    int largest = 0;
    // The results serve as observation numbers, so they must stay from 0 up to the count less one.
    for (int i = 0; i < 2000; i++)
    {
        const int drawn = random.DrawObservation(100000);
        ASSERT_GE(drawn, 0);
        ASSERT_LT(drawn, 100000);
        largest = std::max(largest, drawn);
    }
    EXPECT_GT(largest, 32768);
    // Up to 32,768 observations one draw modulo the count, as before.
    random.Seed(1);
    // Each call uses up one draw: the first gives 41 and the second 18467, which modulo 1000 is
    // 467.
    EXPECT_EQ(random.DrawObservation(1000), 41);
    EXPECT_EQ(random.DrawObservation(1000), 18467 % 1000);
}

TEST(MovingCentresTest, MaximumIterations)
{
    // The figures fit twice the class count with a floor of 10: 5 classes still get 10 iterations,
    // 6 get 12.
    const std::pair<int, int> cases[] = {{2, 10}, {4, 10}, {5, 10}, {6, 12}, {9, 18}};
    for (auto [k, most] : cases)
        EXPECT_EQ(MaxIterations(k), most) << k;
}

// R 4.2.2: x <- c(1,2,3,10,11,12); k <- kmeans(x, centers = x[c(1,4)], algorithm = "Lloyd")
// k$centers 2, 11; k$cluster 1 1 1 2 2 2; k$withinss 2 2; k$size 3 3.
TEST(MovingCentresTest, OneCriterionAgainstR)
{
    const ClassificationData data = MakeData({{1}, {2}, {3}, {10}, {11}, {12}});
    // Observations 0 and 3 are the first and fourth of the R call, which counts from 1. The
    // centres 1 and 10 attract three values each and move to 6 / 3 = 2 and 33 / 3 = 11.
    const KMeansRun run = RunFrom(data, {0, 3});
    ASSERT_EQ(run.k, 2);
    EXPECT_DOUBLE_EQ(run.classes[0].centre[0], 2.0);
    EXPECT_DOUBLE_EQ(run.classes[1].centre[0], 11.0);
    EXPECT_EQ(run.observationClass, (std::vector<int>{1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(run.classes[0].memberCount, 3);
    // The mean of the squared distances, not of the distances: (1 + 0 + 1) / 3.
    EXPECT_DOUBLE_EQ(run.classes[0].meanDistance, 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(run.classes[1].meanDistance, 2.0 / 3.0);
}

// R 4.2.2:
// d <- data.frame(a=c(1,2,2,8,9,9,5,1,4,8), b=c(1,1,3,8,8,10,6,2,5,7))
// k <- kmeans(d, centers = d[c(1,4,7),], algorithm = "Lloyd")
// k$centers (1.5, 1.75) (8.5, 8.25) (4.5, 5.5); k$cluster 1 1 1 2 2 2 3 1 3 2;
// k$withinss / k$size 0.9375 1.4375 0.5; sum(k$withinss) / 10 = 1.05;
// sd(k$size) = 1.15470053837925; mean of the squared distances between the
// centres (as.matrix(dist(k$centers))^2, upper triangle) = 45.9583333333333;
// tapply(d$a, k$cluster, mean) 1.5 8.5 4.5, tapply(d$b, k$cluster, mean) 1.75 8.25 5.5.
TEST(MovingCentresTest, TwoCriteriaAgainstR)
{
    const ClassificationData data =
        MakeData({{1, 1}, {2, 1}, {2, 3}, {8, 8}, {9, 8}, {9, 10}, {5, 6}, {1, 2}, {4, 5}, {8, 7}});
    const KMeansRun run = RunFrom(data, {0, 3, 6});
    ASSERT_EQ(run.k, 3);
    struct Expected
    {
        double a, b, meanDistance;
        int size;
    };
    const Expected expected[] = {{1.5, 1.75, 0.9375, 4}, {8.5, 8.25, 1.4375, 4}, {4.5, 5.5, 0.5, 2}};
    for (int c = 0; c < 3; c++)
    {
        SCOPED_TRACE(c);
        EXPECT_NEAR(run.classes[c].centre[0], expected[c].a, 1e-12);
        EXPECT_NEAR(run.classes[c].centre[1], expected[c].b, 1e-12);
        EXPECT_NEAR(run.classes[c].meanDistance, expected[c].meanDistance, 1e-12);
        EXPECT_EQ(run.classes[c].memberCount, expected[c].size);
    }
    EXPECT_EQ(run.observationClass, (std::vector<int>{1, 1, 1, 2, 2, 2, 3, 1, 3, 2}));
    // The mean distances weighted by size: (4 x 0.9375 + 4 x 1.4375 + 2 x 0.5) / 10 = 10.5 / 10.
    EXPECT_NEAR(run.homogeneity, 1.05, 1e-12);
    // The standard deviation of the sizes 4, 4 and 2 with the divisor n - 1: the squares of their
    // deviations from 10 / 3 add up to 8 / 3, and the root of half of that is 1.1547.
    EXPECT_NEAR(run.distribution, 1.15470053837925, 1e-12);
    // The squared distances between the three pairs of centres are 91.25, 23.0625 and 23.5625;
    // their mean is 137.875 / 3.
    EXPECT_NEAR(run.dispersion, 45.9583333333333, 1e-10);
    // 3^1.2 x homogeneity with the initial exponents.
    EXPECT_NEAR(run.criterion, std::pow(3.0, 1.2) * 1.05, 1e-12);
}

TEST(MovingCentresTest, EqualSizesStopTheIterationsEvenWhenTwoObservationsSwap)
{
    // Iteration 1 gives classes 1 2 3 1 3 3, iteration 2 swaps the first and
    // the last observations with the sizes (2, 1, 3) unchanged: it stops.
    const ClassificationData data = MakeData({{6, 6}, {3, 2}, {5, 5}, {9, 3}, {3, 7}, {8, 1}});
    const KMeansRun run = RunFrom(data, {0, 1, 2});
    EXPECT_EQ(run.iterations, 2);
    EXPECT_EQ(run.observationClass, (std::vector<int>{3, 2, 3, 1, 3, 1}));
    // Class 1 now holds (9, 3) and (8, 1), whose mean is (8.5, 2): the centre follows the exchange
    // although the run stops in that same iteration.
    EXPECT_DOUBLE_EQ(run.classes[0].centre[0], 8.5);
    EXPECT_DOUBLE_EQ(run.classes[0].centre[1], 2.0);
}

TEST(MovingCentresTest, AnEquidistantObservationJoinsTheLowerClass)
{
    // 5 lies as far from 0 as from 10: class 1, whose centre moves to 2.5.
    const ClassificationData data = MakeData({{0}, {5}, {10}});
    const KMeansRun run = RunFrom(data, {0, 2});
    // The squared distance is 25 on both sides. In the second iteration the value 5 is 6.25 from
    // the moved centre and 25 from the other, so it stays.
    EXPECT_EQ(run.observationClass, (std::vector<int>{1, 1, 2}));
    EXPECT_DOUBLE_EQ(run.classes[0].centre[0], 2.5);
}

TEST(MovingCentresTest, AnEmptyClassIsRemovedAndTheLaterOnesRenumbered)
{
    ClassificationData data = MakeData({{10}, {11}, {20}, {21}});
    // No observation has code 2, so the second of the three classes starts without members.
    data.partitionCodes = {1, 1, 3, 3};
    KMeansRun run;
    PrepareRun(data, 3, false, run);
    SetPartitionCentres(data, run);
    EXPECT_DOUBLE_EQ(run.classes[1].centre[0], 0.0); // category 2 has no observation
    IterateCentres(data, run);
    // The centre at 0 attracts nothing: 10 is 100 away from it in squared distance and 0.25 from
    // 10.5. Its class disappears, and the former class 3 takes the number 2.
    ASSERT_EQ(run.k, 2);
    EXPECT_EQ(run.observationClass, (std::vector<int>{1, 1, 2, 2}));
    EXPECT_DOUBLE_EQ(run.classes[1].centre[0], 20.5);
}

TEST(MovingCentresTest, NonResponsesAsZeroStillClassifyAnEmptyObservation)
{
    const double missing = ClassificationMissing;
    const ClassificationData data = MakeData({{1, 1}, {2, 2}, {9, 9}, {missing, missing}});
    // With missing values as 0 the last row becomes (0, 0): its squared distance is 2 to (1, 1)
    // and 162 to (9, 9), so it joins class 1.
    const KMeansRun counted = RunFrom(data, {0, 2}, true);
    EXPECT_EQ(counted.observationClass[3], 1);
    EXPECT_EQ(counted.excludedCount, 0);
    const KMeansRun ignored = RunFrom(data, {0, 2}, false);
    EXPECT_EQ(ignored.observationClass[3], 0);
    EXPECT_EQ(ignored.excludedCount, 1);
    // The distance keeps the missing value as a mark. It is compared by plain equality, here and
    // in the iterations, so that value must be equal to itself.
    EXPECT_EQ(ignored.observationDistance[3], missing);
}

TEST(MovingCentresTest, PartitionWithNonResponsesAsZeroCentresTheLastClassAtZero)
{
    // Five categories and the non-responses counted as 0: six classes, the
    // sixth (nobody's category) centred at 0.
    ClassificationData data = MakeData({{4, 40}, {5, 50}, {8, 10}, {9, 12}, {1, 3}, {2, 1}, {7, 7}, {0.5, 0.2}});
    // The 0 of the last row is a non-response to the partition question; the row therefore adds to
    // the mean of none of the five categories.
    data.partitionCodes = {1, 1, 2, 2, 3, 4, 5, 0};
    KMeansRun run;
    PrepareRun(data, 6, true, run);
    SetPartitionCentres(data, run);
    ASSERT_EQ(run.classes.size(), 6u);
    EXPECT_EQ(run.classes[5].centre, (std::vector<double>{0.0, 0.0}));
    EXPECT_DOUBLE_EQ(run.classes[0].centre[1], 45.0);
    IterateCentres(data, run);
    // The observation near 0 joins the sixth class, which stays.
    EXPECT_EQ(run.k, 6);
    // The squared distance of (0.5, 0.2) to 0 is 0.29, against 2.89 to (2, 1), the nearest of the
    // other centres.
    EXPECT_EQ(run.observationClass[7], 6);
}

TEST(MovingCentresTest, RandomStartNeedsEnoughDistinctCompleteObservations)
{
    const double missing = ClassificationMissing;
    struct Case
    {
        std::vector<std::vector<double>> rows;
        int k;
        bool found;
    };
    // What counts is the number of different values: 1, 1, 1, 2 allows two centres and four equal
    // values do not. The third case fails although missing values count as 0 in this test, because
    // an incomplete observation is not taken as a starting centre.
    const Case cases[] = {
        {{{1}, {1}, {1}, {2}}, 2, true},
        {{{1}, {1}, {1}, {1}}, 2, false},
        {{{1}, {missing}, {3}}, 3, false},
        {{{1}, {2}, {3}}, 3, true},
    };
    for (const Case& c : cases)
    {
        const ClassificationData data = MakeData(c.rows);
        KMeansRun run;
        PrepareRun(data, c.k, true, run);
        ClassificationRandom random;
        EXPECT_EQ(ChooseRandomCentres(data, run, random), c.found) << c.rows.size() << " rows, k " << c.k;
        // After a failed choice the centres have no meaning, so they are not compared.
        if (!c.found)
            continue;
        for (int a = 0; a < c.k; a++)
        {
            // Every pair is compared, since two equal centres would leave the later one without
            // observations.
            for (int b = a + 1; b < c.k; b++)
                EXPECT_NE(run.classes[a].centre, run.classes[b].centre);
        }
    }
}

TEST(MovingCentresTest, UnselectedObservationsAreNeitherCentresNorClassified)
{
    ClassificationData data = MakeData({{1}, {2}, {50}, {51}, {100}});
    data.selected[4] = 0;
    ClassificationRandom random;
    random.Seed(1);
    KMeansRun run;
    ASSERT_TRUE(ComputeClassification(data, 2, false, false, SelectionExponents{}, random, run));
    EXPECT_EQ(run.observationClass[4], 0);
    EXPECT_EQ(run.selectedCount, 4);
    // The numbers depend on which observations were drawn as starts, so the test asks that the two
    // groups be separate and not which is class 1.
    EXPECT_NE(run.observationClass[0], run.observationClass[2]);
}

TEST(ClassificationSearchTest, KeepsTheBestRunOfEachClassCount)
{
    const ClassificationData data =
        MakeData({{1, 1}, {2, 1}, {2, 3}, {8, 8}, {9, 8}, {9, 10}, {5, 6}, {1, 2}, {4, 5}, {8, 7}});
    ClassificationSettings settings;
    settings.criteria = {0, 1};
    SearchSettings search;
    // The upper limit is not itself tried: 2 to 5 means the counts 2, 3 and 4, hence the three
    // saved runs below.
    search.smallest = 2;
    search.largest = 5;
    search.repetitions = 4;
    ClassificationList list;
    ClassificationRandom random;
    random.Seed(1);
    int steps = 0;
    ASSERT_TRUE(RunAutomaticSearch(list, data, settings, search, random,
                                   [&](int, int total)
                                   {
                                       // Three counts, four repetitions and the 10 iterations
                                       // allowed for 2 to 4 classes make 120. The callback is
                                       // nevertheless called once per repetition, 12 times in all.
                                       EXPECT_EQ(total, 3 * 4 * 10);
                                       steps++;
                                       return true;
                                   }));
    EXPECT_EQ(steps, 12);
    ASSERT_EQ(list.saved.size(), 3u);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(list.saved[i].run.k, 2 + i);
    ASSERT_GE(list.current, 0);
    for (const Classification& c : list.saved)
        EXPECT_LE(list.saved[list.current].run.criterion, c.run.criterion);
    EXPECT_EQ(list.work.k, list.saved[list.current].run.k);
    // The same seed gives the same search again.
    ClassificationList again;
    // The first search has moved the generator on, so it must be seeded again to repeat the same
    // draws.
    random.Seed(1);
    ASSERT_TRUE(RunAutomaticSearch(again, data, settings, search, random));
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(again.saved[i].run.observationClass, list.saved[i].run.observationClass);
}

TEST(ClassificationSearchTest, NoRunSavedWhenNoStartIsFound)
{
    // Equal values offer no second distinct centre, so no count from 2 up finds a start. The
    // search then reports false and leaves the list empty, with -1 as current.
    const ClassificationData data = MakeData({{1}, {1}, {1}});
    ClassificationSettings settings;
    SearchSettings search;
    search.smallest = 2;
    search.largest = 4;
    search.repetitions = 2;
    ClassificationList list;
    ClassificationRandom random;
    EXPECT_FALSE(RunAutomaticSearch(list, data, settings, search, random));
    EXPECT_TRUE(list.saved.empty());
    EXPECT_EQ(list.current, -1);
}

TEST(ClassificationSearchTest, PurgeKeepsTheOrderOfTheOthers)
{
    ClassificationList list;
    for (int k = 1; k <= 4; k++)
    {
        KMeansRun run;
        run.k = k;
        SaveClassification(list, ClassificationSettings{}, run);
    }
    // The two marked entries are neighbours, so a purge that skipped the element following a
    // removed one would leave one behind.
    list.saved[1].markedForDeletion = true;
    list.saved[2].markedForDeletion = true;
    PurgeMarkedClassifications(list);
    ASSERT_EQ(list.saved.size(), 2u);
    EXPECT_EQ(list.saved[0].run.k, 1);
    EXPECT_EQ(list.saved[1].run.k, 4);
    // The index refers to the list as it stands after the purge.
    RestoreClassification(list, 0);
    EXPECT_EQ(list.work.k, 1);
}

TEST(MovingCentresTest, EveryClassCountGivesThePlainIterationsToTheBit)
{
    // Observations of some criteria, one value in 23 missing, some not
    // selected: the counts leave rows and criteria past the groups the
    // iterations work together.
    struct Shape
    {
        // The step between unselected observations, beginning with the first; 0 leaves them all
        // selected.
        int observations, criteria, unselectedEvery;
    };
    int settled = 0, untilTheLast = 0;
    for (const Shape shape : {Shape{400, 3, 0}, Shape{403, 5, 11}, Shape{61, 9, 4}, Shape{19, 4, 0}, Shape{90, 18, 5}})
    {
        std::vector<std::vector<double>> rows;
        // The generator restarts from the same state for each shape, so the data are the same on
        // every run of the test.
        unsigned state = 7;
        // Unsigned arithmetic wraps around without error. The shift drops the low bits, which
        // repeat after short periods in a generator of this kind.
        const auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 8; };
        for (int i = 0; i < shape.observations; i++)
        {
            std::vector<double> row;
            // Most sevenths have no exact binary form, so a change in the order of the additions
            // can show in the last bits of the sums.
            for (int v = 0; v < shape.criteria; v++)
                row.push_back(next() % 23 == 0 ? ClassificationMissing : static_cast<double>(next() % 1000) / 7.0);
            rows.push_back(row);
        }
        ClassificationData data = MakeData(rows);
        // The test on the step comes first in the condition: a step of 0 would never advance the
        // loop.
        for (int i = 0; shape.unselectedEvery > 0 && i < shape.observations; i += shape.unselectedEvery)
            data.selected[static_cast<std::size_t>(i)] = 0;
        // A starting centre must come from a selected and complete row, also in the passes where
        // missing values count as 0.
        const auto usable = [&](int i)
        {
            return data.selected[static_cast<std::size_t>(i)] &&
                   std::none_of(rows[static_cast<std::size_t>(i)].begin(), rows[static_cast<std::size_t>(i)].end(),
                                [](double x) { return x == ClassificationMissing; });
        };
        for (int k : {1, 2, 5, 7, 8, 9, 17})
            for (bool asZero : {false, true})
            {
                std::vector<int> starts;
                for (int i = 0; static_cast<int>(starts.size()) < k && i < shape.observations; i++)
                    if (usable(i))
                        starts.push_back(i);
                // Small shapes may not have enough complete rows for the larger counts; such a
                // combination is passed over.
                if (static_cast<int>(starts.size()) < k)
                    continue;
                KMeansRun run;
                PrepareRun(data, k, asZero, run);
                SetCentresFromObservations(data, run, starts);
                IterateCentres(data, run);
                const PlainRun plain = PlainIterations(data, starts, asZero);
                // The run removes the empty classes and renumbers the others.
                std::vector<int> renumbered(static_cast<std::size_t>(k) + 1, 0);
                std::vector<std::vector<double>> centres, sums, squares;
                // Classes with members get the next free number. If the second of three is empty,
                // the table becomes 0, 1, 0, 2, and entry 0 keeps unclassified observations at 0.
                for (int c = 1; c <= k; c++)
                    if (std::count(plain.classes.begin(), plain.classes.end(), c) > 0)
                    {
                        centres.push_back(plain.centres[static_cast<std::size_t>(c - 1)]);
                        sums.push_back(plain.sums[static_cast<std::size_t>(c - 1)]);
                        squares.push_back(plain.squares[static_cast<std::size_t>(c - 1)]);
                        renumbered[static_cast<std::size_t>(c)] = static_cast<int>(centres.size());
                    }
                std::vector<int> classes;
                for (int c : plain.classes)
                    classes.push_back(renumbered[static_cast<std::size_t>(c)]);
                std::vector<std::vector<double>> gotCentres, gotSums, gotSquares;
                for (const KMeansClass& c : run.classes)
                {
                    gotCentres.push_back(c.centre);
                    gotSums.push_back(c.sums);
                    gotSquares.push_back(c.squares);
                }
                const std::string what = std::to_string(shape.observations) + " × " + std::to_string(shape.criteria) +
                                         ", " + std::to_string(k) + " classes, as zero " + std::to_string(asZero);
                // These comparisons allow no tolerance: distances, centres, sums and squares must
                // be the same numbers, and the iteration counts must agree too.
                EXPECT_EQ(run.observationClass, classes) << what;
                EXPECT_EQ(run.observationDistance, plain.distances) << what;
                EXPECT_EQ(gotCentres, centres) << what;
                EXPECT_EQ(gotSums, sums) << what;
                EXPECT_EQ(gotSquares, squares) << what;
                EXPECT_EQ(run.iterations, plain.iterations) << what;
                (plain.iterations == MaxIterations(k) ? untilTheLast : settled)++;
            }
    }
    // Runs that settle and runs that make every iteration allowed.
    EXPECT_GT(settled, 0);
    // Both counters must have moved, otherwise one of the two ways of ending would have gone
    // untested. A run that settles exactly in the last iteration allowed counts here.
    EXPECT_GT(untilTheLast, 0);
}
