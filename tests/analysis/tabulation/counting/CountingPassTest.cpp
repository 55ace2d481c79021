/*
 * Compares the counting pass with counts made directly from rows generated in memory. Build adds
 * one question of each kind, opens the survey and writes every generated row both to the answers
 * and to the rows vector; EnsureQuestionCounts then runs the pass, and the tests set its
 * accumulators and cross records against sums over rows. The two copies must stay in step, so a
 * test that appends an observation by hand also pushes its expected form to rows. Weighting and
 * programmed pairs are set before the pass, and countsValid is cleared when a second pass is
 * wanted on the same survey.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/tabulation/counting/CountingPass.h"
#include "core/que/QuestionnaireRecords.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

using namespace quorin;

namespace
{

// One observation as the naive counts read it. Code 0 means no answer and 32767.0 a missing number
// or weight. The multiple and ranked places are filled from the front, so a 0 in the first place
// means that nothing was given.
struct Generated
{
    std::uint8_t single;
    std::uint8_t multiple[2];
    std::uint8_t ranked[3];
    double number;
    double weight;
};

} // namespace

// Known answers of every kind, counted once by the pass and once naively here.
class CountingPassTest : public TabulationFixture
{
protected:
    // wide: that many unanswered multiple questions of 250 places after the
    // others, so that a few observations fill several blocks of the pass.
    void Build(int observations, int wide = 0)
    {
        single = AddQuestion({.type = 1, .name = "S", .categories = "A;B;C", .categoryCount = 3});
        multiple = AddQuestion({.type = 2, .name = "M", .categories = "X;Y;Z;W", .categoryCount = 4, .maxAnswers = 2});
        ranked = AddQuestion({.type = 3, .name = "R", .categories = "P;Q;T", .categoryCount = 3, .maxAnswers = 3});
        number = AddQuestion({.type = 4, .name = "N", .categoryCount = 3, .numberKind = 4});
        weight = AddQuestion({.type = 4, .name = "W", .categoryCount = 1, .numberKind = 4});
        for (int i = 0; i < wide; i++)
            AddQuestion({.type = 2, .name = "P", .categories = "p", .categoryCount = 1, .maxAnswers = 250});
        Open();
        // Bounds start at index 1: two bounds make three classes, below 10, from 10 to under 20,
        // and 20 or more. ClassOf repeats these values and must change with them.
        doc.Question(number).Classes[1] = 10;
        doc.Question(number).Classes[2] = 20;
        // A fixed seed and a generator written out here give the same rows on every run and
        // platform. The high bits are taken because the low bits of such a generator repeat after
        // short cycles.
        std::uint64_t state = 7;
        auto below = [&](int n) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
        };
        for (int o = 0; o < observations; o++)
        {
            Generated g{};
            g.single = static_cast<std::uint8_t>(below(4));
            // Zero to two codes are drawn independently, so both places can hold the same code;
            // Naive then adds it twice for that observation.
            int cited = below(3);
            for (int k = 0; k < cited; k++)
                g.multiple[k] = static_cast<std::uint8_t>(1 + below(4));
            int ranks = below(4);
            for (int k = 0; k < ranks; k++)
                g.ranked[k] = static_cast<std::uint8_t>(1 + below(3));
            // About one number in five is missing; the others run from 0.0 to 29.9 in tenths, so
            // values exactly on the bounds 10 and 20 can come up. Weights are 0.5, 1.5, 2.5 or
            // 3.5, or missing about one time in six.
            g.number = below(5) == 0 ? 32767.0 : below(300) / 10.0;
            g.weight = below(6) == 0 ? 32767.0 : 0.5 + below(4);
            rows.push_back(g);
            Append({{g.single}, {g.multiple[0], g.multiple[1]}, {g.ranked[0], g.ranked[1], g.ranked[2]}, Number(g.number),
                    Number(g.weight)});
        }
    }

    // A value on a bound belongs to the class above it: 9.9 gives 1, 10.0 gives 2, 20.0 gives 3.
    // The missing value is tested first, or it would land in class 3.
    static int ClassOf(double v) { return v == 32767.0 ? 0 : v < 10 ? 1 : v < 20 ? 2 : 3; }
    // A missing weight becomes 0, so the observation still raises the plain count but adds nothing
    // to the weighted one.
    double WeightOf(const Generated& g) const
    {
        return !doc.weightingOn ? 1.0 : g.weight == 32767.0 ? 0.0 : g.weight;
    }

    // Entry -> (count, weighted count), counted the plain way.
    std::map<int, std::pair<int, double>> Naive(int question) const
    {
        std::map<int, std::pair<int, double>> out;
        auto add = [&](int entry, double w) {
            out[entry].first++;
            out[entry].second += w;
        };
        for (const Generated& g : rows)
        {
            double w = WeightOf(g);
            // Entries depend on the kind of question. A ranked one has four entries per rank, no
            // answer and three categories, so code 2 in the second place goes to 4 * 1 + 2 = 6,
            // and an empty place counts in entry 4 * k. An index that is none of the first three
            // is counted from g.number, so the weight question must not be passed.
            if (question == single)
                add(g.single, w);
            else if (question == multiple)
            {
                // No answer is counted once per observation, from the first place alone; an empty
                // second place after an answer adds nothing.
                if (g.multiple[0] == 0)
                    add(0, w);
                for (int k = 0; k < 2; k++)
                    if (g.multiple[k])
                        add(g.multiple[k], w);
            }
            else if (question == ranked)
                for (int k = 0; k < 3; k++)
                    add(4 * k + g.ranked[k], w);
            else
                add(ClassOf(g.number), w);
        }
        return out;
    }

    void ExpectCountsMatch(int question)
    {
        SCOPED_TRACE(doc.Question(question).Variable.Get());
        const QuestionAccumulator* record = QuestionCounts(question);
        ASSERT_NE(record, nullptr);
        auto naive = Naive(question);
        for (std::size_t e = 0; e < record->counts.size(); e++)
        {
            // An entry that no row reached is absent from the map and is expected to be zero.
            auto found = naive.find(static_cast<int>(e));
            int count = found == naive.end() ? 0 : found->second.first;
            double weighted = found == naive.end() ? 0.0 : found->second.second;
            EXPECT_EQ(record->counts[e], static_cast<std::uint32_t>(count)) << "entry " << e;
            EXPECT_NEAR(record->weightedCounts[e], weighted, 1e-9) << "entry " << e;
            EXPECT_NEAR(AccumulatorCount(*record, static_cast<int>(e)), doc.weightingOn ? weighted : count, 1e-9);
        }
    }

    int single = 0, multiple = 0, ranked = 0, number = 0, weight = 0;
    std::vector<Generated> rows;
};

TEST_F(CountingPassTest, EveryCategoryEqualsANaiveCountUnweightedAndWeighted)
{
    Build(120);
    for (bool weighted : {false, true})
    {
        SCOPED_TRACE(weighted ? "weighted" : "unweighted");
        doc.weightingOn = weighted;
        doc.weightQuestion = weight;
        // Without this the second round would find the counts still current and compare the
        // unweighted pass with weighted sums.
        doc.selection.countsValid = false;
        EnsureQuestionCounts();
        for (int q : {single, multiple, ranked, number})
            ExpectCountsMatch(q);
        double total = 0.0;
        for (const Generated& g : rows)
            total += WeightOf(g);
        EXPECT_NEAR(WeightedObservationCount(), total, 1e-9 * total);
        // Observations with a missing weight stay in this number, so it is 120 in both rounds.
        EXPECT_EQ(SelectedObservationCount(), 120);
    }
}

TEST_F(CountingPassTest, StatisticsBlocksHoldNonResponsesSumsAndRange)
{
    Build(60);
    doc.weightingOn = true;
    doc.weightQuestion = weight;
    EnsureQuestionCounts();
    // The starting values lie far outside the 0 to 29.9 that Build draws, so the first answered
    // number replaces both.
    double nr = 0, answered = 0, sum = 0, squares = 0, least = 1e9, most = -1e9;
    int multipleWithout = 0;
    for (const Generated& g : rows)
    {
        double w = WeightOf(g);
        multipleWithout += g.multiple[0] == 0;
        if (g.number == 32767.0)
        {
            // A missing number adds its weight to the non-responses and goes no further; otherwise
            // 32767 would enter the sums and become the maximum.
            nr += w;
            continue;
        }
        answered += w;
        sum += w * g.number;
        squares += w * g.number * g.number;
        // The range ignores weights: a number whose weight is missing adds 0 to the sums but can
        // still be the smallest or largest.
        least = std::min(least, g.number);
        most = std::max(most, g.number);
    }
    const auto& s = QuestionCounts(number)->stats;
    EXPECT_NEAR(s[5], nr, 1e-9);
    EXPECT_NEAR(s[6], answered, 1e-9);
    EXPECT_NEAR(s[3], sum, 1e-9);
    EXPECT_NEAR(s[4], squares, 1e-6);
    EXPECT_EQ(s[1], least);
    EXPECT_EQ(s[2], most);
    // The flag decides whether non-responses join the divisor: false divides by the answered
    // weight alone, true by answered plus missing.
    EXPECT_NEAR(AccumulatorMean(s, false), sum / answered, 1e-12);
    EXPECT_NEAR(AccumulatorMean(s, true), sum / (answered + nr), 1e-12);
    // A multiple question counts one non-response per observation, whatever its weight.
    EXPECT_EQ(QuestionCounts(multiple)->stats[5], multipleWithout);
}

TEST_F(CountingPassTest, CrossRecordsOfProgrammedPairsEqualANaiveCount)
{
    Build(150);
    doc.weightingOn = true;
    doc.weightQuestion = weight;
    // Pairs are programmed before the pass because their cross records are filled while it reads
    // the observations.
    ProgramCrossPair(single, number);
    ProgramCrossPair(multiple, single);
    EnsureQuestionCounts();
    const QuestionAccumulator* a = FindCrossRecord(single, number);
    const QuestionAccumulator* b = FindCrossRecord(multiple, single);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->rowQuestion, single);
    EXPECT_EQ(a->columnQuestion, number);
    // Each side has one entry more than its categories, for no answer: 4 rows by 4 columns make
    // 16, and 5 rows by 4 columns make 20.
    std::vector<double> expectA(16, 0.0), expectB(20, 0.0);
    std::vector<std::uint32_t> plainB(20, 0);
    for (const Generated& g : rows)
    {
        double w = WeightOf(g);
        // The row is multiplied by the column count, then the column is added: single choice 2
        // with number 12.5, class 2, goes to 4 * 2 + 2 = 10.
        expectA[static_cast<std::size_t>(4 * g.single + ClassOf(g.number))] += w;
        for (int k = 0; k < 2; k++)
        {
            // An empty first place counts in row 0, an empty second place nowhere, as in the
            // question's own counts.
            if (k > 0 && g.multiple[k] == 0)
                continue;
            expectB[static_cast<std::size_t>(4 * g.multiple[k] + g.single)] += w;
            plainB[static_cast<std::size_t>(4 * g.multiple[k] + g.single)]++;
        }
    }
    for (std::size_t e = 0; e < expectA.size(); e++)
        EXPECT_NEAR(a->weightedCounts[e], expectA[e], 1e-9) << e;
    for (std::size_t e = 0; e < expectB.size(); e++)
    {
        EXPECT_NEAR(b->weightedCounts[e], expectB[e], 1e-9) << e;
        EXPECT_EQ(b->counts[e], plainB[e]) << e;
    }
}

// Unweighted and unfiltered, the single-choice questions of a block are
// counted a question at a time; a block holding a code out of range goes
// record by record. Several blocks of records, pairs reading the codes.
TEST_F(CountingPassTest, UnweightedBlocksCountedByQuestionEqualANaiveCount)
{
    Build(300, 20);
    // The last block holds a code the single question does not have: no answer.
    Append({{9}, {1, 0}, {0, 0, 0}, Number(5), Number(1)});
    // The mirror holds 0 where the file holds 9, since the pass is expected to count that code as
    // no answer.
    rows.push_back({0, {1, 0}, {0, 0, 0}, 5, 1});
    doc.weightingOn = false;
    ProgramCrossPair(single, number);
    ProgramCrossPair(multiple, single);
    EnsureQuestionCounts();
    // Guards the setup: the answers must exceed two buffers, or the test would no longer cover
    // several blocks. The 20 wide questions alone bring 20 * 250 = 5000 places per observation.
    ASSERT_GT(doc.observationCount * doc.recordSize, 2 * SurveyDocument::AnswerBufferBytes);
    for (int q : {single, multiple, ranked, number})
        ExpectCountsMatch(q);
    EXPECT_EQ(SelectedObservationCount(), 301);
    EXPECT_EQ(WeightedObservationCount(), 301);
    EXPECT_TRUE(Counts().categoryError);
    std::vector<std::uint32_t> expectA(16, 0), expectB(20, 0);
    for (const Generated& g : rows)
    {
        expectA[static_cast<std::size_t>(4 * g.single + ClassOf(g.number))]++;
        for (int k = 0; k < 2; k++)
            if (k == 0 || g.multiple[k] != 0)
                expectB[static_cast<std::size_t>(4 * g.multiple[k] + g.single)]++;
    }
    const QuestionAccumulator* a = FindCrossRecord(single, number);
    const QuestionAccumulator* b = FindCrossRecord(multiple, single);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The weight question, read by no pair, is summed a question at a time.
    double missing = 0, sum = 0, squares = 0;
    for (const Generated& g : rows)
    {
        if (g.weight == 32767.0)
            missing++;
        else
        {
            sum += g.weight;
            squares += g.weight * g.weight;
        }
    }
    const auto& w = QuestionCounts(weight)->stats;
    // Exact comparison is sound here: the weights are small multiples of 0.5 and their squares of
    // 0.25, which a double holds exactly, so the order of adding cannot change the sums.
    EXPECT_EQ(w[5], missing);
    EXPECT_EQ(w[6], 301 - missing);
    EXPECT_EQ(w[3], sum);
    EXPECT_EQ(w[4], squares);
    for (std::size_t e = 0; e < expectA.size(); e++)
        EXPECT_EQ(a->counts[e], expectA[e]) << e;
    for (std::size_t e = 0; e < expectB.size(); e++)
        EXPECT_EQ(b->counts[e], expectB[e]) << e;
}

TEST_F(CountingPassTest, AMissingWeightCountsTheObservationButAddsNoWeight)
{
    int q = AddQuestion({.type = 1, .categories = "A;B", .categoryCount = 2});
    int w = AddQuestion({.type = 4, .name = "W", .categoryCount = 1, .numberKind = 4});
    Open();
    Append({{1}, Number(32767.0)});
    Append({{1}, Number(2.5)});
    Append({{9}, Number(1.0)}); // out of range: counted as no answer
    doc.weightingOn = true;
    doc.weightQuestion = w;
    EnsureQuestionCounts();
    const QuestionAccumulator& record = *QuestionCounts(q);
    EXPECT_EQ(record.counts[1], 2u);
    // Both observations answer 1, but the first has no weight, so the count is 2 and the weighted
    // count 0 + 2.5.
    EXPECT_EQ(record.weightedCounts[1], 2.5);
    EXPECT_EQ(record.counts[0], 1u);
    EXPECT_TRUE(Counts().categoryError);
    // The total weight as it is, not truncated to 3.
    EXPECT_EQ(WeightedObservationCount(), 3.5);
}

// The pass classes numbers as NumericClass does, whatever the bounds: in
// order (counted without branches, values on the bounds included; up to
// eight bounds and more), out of order, and with a bound that is not a
// number (searched one by one).
TEST_F(CountingPassTest, NumbersFallInTheClassNumericClassGives)
{
    Build(200);
    const std::vector<std::vector<double>> boundSets = {{10, 20},
                                                        {5, 15.5, 15.5, 29.9},
                                                        {20, 10},
                                                        {7, std::nan(""), 3},
                                                        {3, 6, 9, 12, 15, 18, 21, 24},
                                                        {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}};
    for (const auto& bounds : boundSets)
    {
        QuestionRecord& q = doc.Question(number);
        // There is one class more than there are bounds, so ten bounds make eleven classes. A
        // shorter set leaves older bounds behind in Classes, and NbModalites tells how many are in
        // force.
        q.NbModalites = static_cast<int>(bounds.size()) + 1;
        for (std::size_t k = 0; k < bounds.size(); k++)
            q.Classes[k + 1] = bounds[k];
        SCOPED_TRACE(bounds.size());
        doc.selection.countsValid = false;
        EnsureQuestionCounts();
        const QuestionAccumulator* record = QuestionCounts(number);
        ASSERT_NE(record, nullptr);
        std::vector<std::uint32_t> naive(record->counts.size(), 0);
        // NumericClass is the reference here because ClassOf knows only the bounds 10 and 20. It
        // gives 0 for the missing value, so entry 0 is compared as well.
        for (const Generated& g : rows)
            naive[static_cast<std::size_t>(NumericClass(q, g.number))]++;
        EXPECT_EQ(record->counts, naive);
    }
}

TEST(NumericClassTest, ClassBoundsTakeTheValueAboveThem)
{
    QuestionRecord q;
    q.Type = 4;
    q.NbModalites = 3;
    q.Classes[1] = 10;
    q.Classes[2] = 20;
    const std::pair<double, int> cases[] = {{9.5, 1}, {10.0, 2}, {19.99, 2}, {20.0, 3}, {25.0, 3}, {32767.0, 0}};
    for (auto [value, expected] : cases)
        EXPECT_EQ(NumericClass(q, value), expected) << value;
    // With a single class the bounds 10 and 20 still stored above no longer matter, and even 1e6
    // falls in class 1.
    q.NbModalites = 1;
    EXPECT_EQ(NumericClass(q, 1e6), 1);
}
