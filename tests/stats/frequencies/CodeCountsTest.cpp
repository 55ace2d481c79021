// The counting loops of frequencies and cross tables take a whole-column
// count when every record counts once: their tables must be those of the
// record-by-record loop, which a weighting of ones still takes.
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFF.h"
#include "stats/Statistics.h"
#include "tests/stats/StatsTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace statstest;

namespace
{

struct CountCase
{
    const char* name;
    int positions;      // of the row question
    bool beyondCategory; // some records hold a code past the categories
};

// Exact equality is right here because the weights are all 1, so the sums are whole numbers
// without rounding. The counts must match in number before the loop reads both by the same index.
void ExpectSameCounts(const StatisticF& plain, const StatisticF& weighted)
{
    ASSERT_EQ(plain.GetCounts().GetCount(), weighted.GetCounts().GetCount());
    for (int i = 0; i < plain.GetCounts().GetCount(); i++)
        EXPECT_EQ(plain.GetCounts()[i], weighted.GetCounts()[i]) << "category " << i;
    EXPECT_EQ(plain.GetTotalWeight(), weighted.GetTotalWeight());
    EXPECT_EQ(plain.GetMissingWeight(), weighted.GetMissingWeight());
    EXPECT_EQ(plain.GetDistinctCount(), weighted.GetDistinctCount());
}

} // namespace

// Each table is requested twice, with and without a weighting question that is 1 for every record.
// The weights cannot change a result, so any difference comes from the way of counting.
TEST(CodeCounts, WholeColumnCountsGiveTheTablesOfTheRecordLoop)
{
    const CountCase cases[] = {
        {"one position", 1, false},
        {"code past the categories", 1, true},
        {"several positions", 2, false},
    };
    for (const CountCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Survey survey;
        // 1003 is 4 times 250 plus 3, so three records are left over after the last full group.
        constexpr int Count = 1003; // not a multiple of the loop's four
        survey.SetRecordCount(Count);
        Question* a = AddQuestion(survey, TypeClosed, "A", "a1;a2;a3;a4", c.positions);
        Question* b = AddQuestion(survey, TypeClosed, "B", "b1;b2;b3");
        Question* w = AddQuestion(survey, TypeNumeric, "W");
        std::vector<int> codesA, codesB;
        for (int o = 0; o < Count; o++)
        {
            // The codes run 0, 2, 4, 1, 3 and repeat, leaving one record in five unanswered.
            codesA.push_back((o * 7) % 5); // 0 to 4: some unanswered
            // The o / 11 term shifts the cycle of four codes every 11 records, so B does not
            // simply repeat every four.
            codesB.push_back((o * 3 + o / 11) % 4);
            w->SetNumericValue(o, 1, 0);
        }
        SetCodes(*a, codesA);
        SetCodes(*b, codesB);
        // Every third record gets code 4 in its second position. Record 0 then has an answer only
        // there, and record 12 holds code 4 twice, so both an empty first position and a repeated
        // code are counted.
        if (c.positions > 1)
            for (int o = 0; o < Count; o += 3)
                a->SetClosedAnswer(o, 4, 1);
        // The categories are reduced only after the codes are stored; the other way round, code 4
        // would be entered with no category to belong to.
        if (c.beyondCategory)
            a->SetModalities(SplitDistinctTokens("a1;a2;a3")); // the 4s stay, past the categories
        Statistics list;
        Samples none;
        StatisticRules plain;
        StatisticRules ones;
        ones.weightQuestion = w;
        const StatisticF* fa = list.GetStatisticF(none, *a, plain);
        const StatisticF* wa = list.GetStatisticF(none, *a, ones);
        ASSERT_NE(fa, nullptr);
        ASSERT_NE(wa, nullptr);
        // If the list returned one statistic for both requests, the comparison would only check it
        // against itself.
        ASSERT_NE(fa, wa);
        ExpectSameCounts(*fa, *wa);
        // Unanswered records are part of the total.
        EXPECT_EQ(fa->GetTotalWeight(), Count);

        auto* cross = dynamic_cast<StatisticFF*>(list.GetStatisticXX(none, *a, *b, plain, plain));
        auto* weighted = dynamic_cast<StatisticFF*>(list.GetStatisticXX(none, *a, *b, ones, ones));
        ASSERT_NE(cross, nullptr);
        ASSERT_NE(weighted, nullptr);
        const Matrix& m = cross->GetCounts();
        ASSERT_EQ(m.GetRowCount(), weighted->GetCounts().GetRowCount());
        ASSERT_EQ(m.GetColumnCount(), weighted->GetCounts().GetColumnCount());
        double cells = 0;
        for (int i = 0; i < m.GetRowCount(); i++)
            for (int j = 0; j < m.GetColumnCount(); j++)
            {
                EXPECT_EQ(m(i, j), weighted->GetCounts()(i, j)) << i << "," << j;
                cells += m(i, j);
            }
        // Two empty tables would also agree, so at least one cell must be filled. The check on the
        // weight without an answer guards that path in the same way.
        EXPECT_GT(cells, 0);
        EXPECT_EQ(cross->GetTotal(), weighted->GetTotal());
        EXPECT_EQ(cross->GetNoAnswerWeight(), weighted->GetNoAnswerWeight());
        EXPECT_GT(cross->GetNoAnswerWeight(), 0);
        // Equal cells must give the same chi-square to the last bit.
        EXPECT_EQ(cross->ChiSquare(), weighted->ChiSquare());
    }
}
