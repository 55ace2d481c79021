/*
 * Checks what Recompute computes for a group card and what it asks of the statistics source. A
 * test fills the fixture's survey, sets options on a card, runs Recompute, then reads the card's
 * statistic tables and often the calls logged by RecordingSource. The mix of questions decides
 * which tables are filled: closed ones alone give crossed or flat statistics, closed with numeric
 * give closed-by-numeric or three-way ones, numeric ones alone give pair statistics. The log is
 * shared by all cards of one fixture, so its state depends on the order in which they are
 * computed.
 */
#include "tests/objects/cards/GroupTestSupport.h"

#include "stats/numeric/MeansByCategory.h"
#include "stats/frequencies/StatisticFF.h"
#include "stats/hooks/Sample.h"

#include <gtest/gtest.h>

using cardstest::Text;
using grouptest::GroupFixture;
using grouptest::VariableNames;

TEST(GroupRecompute, FirstRunMovesTheQuestionWithFewestCategoriesToTheFront)
{
    GroupFixture f;
    f.Closed("A", 5);
    f.Closed("B", 3);
    f.Closed("C", 3);
    auto card = f.Card({"A", "B", "C"}, true);
    // Marks B's rules record, to see whether it travels with B from place 1 to place 0.
    card->rules[1].sortMode = 3;
    card->Recompute();
    // B and C both have 3 categories and the earlier one wins. Only B moves; sorting the whole
    // list by category count would have put C before A.
    EXPECT_EQ(VariableNames(*card), (std::vector<std::string>{"B", "A", "C"}));
    ASSERT_FALSE(card->rules.empty());
    EXPECT_EQ(card->rules[0].sortMode, 3) << "the rules move with their variable";
    EXPECT_FALSE(card->reorderPending);
    ASSERT_FALSE(card->closedQuestions.IsEmpty());
    EXPECT_EQ(Text(card->closedQuestions[0]->GetName()), "B");
    card->Recompute();
    EXPECT_EQ(VariableNames(*card), (std::vector<std::string>{"B", "A", "C"})) << "a second run keeps the order";
}

TEST(GroupRecompute, ColumnVariablesAreBroughtIntoRange)
{
    // Each case holds the number of column questions asked for, then the expected rows and
    // columns. With four questions the number is held between 1 and 3: 10 becomes 3 columns and 1
    // row, 0 and -4 become 1 column and 3 rows.
    const std::pair<int, std::pair<int, int>> cases[] = {{10, {1, 3}}, {0, {3, 1}}, {-4, {3, 1}}, {2, {2, 2}}};
    for (const auto& [asked, size] : cases)
    {
        GroupFixture f;
        f.Closed("A", 2);
        f.Closed("B", 3);
        f.Closed("C", 4);
        f.Closed("D", 5);
        auto card = f.Card({"A", "B", "C", "D"});
        card->columnVariables = asked;
        card->Recompute();
        EXPECT_EQ(card->crossStatistics.GetRowCount(), size.first) << asked;
        EXPECT_EQ(card->crossStatistics.GetColumnCount(), size.second) << asked;
        EXPECT_EQ(card->columnVariables, asked) << "the setting itself is kept";
    }
}

TEST(GroupRecompute, DifferentCategoryListsGiveACrossedTable)
{
    GroupFixture f;
    f.Closed("A", 2);
    f.Closed("B", 3);
    auto card = f.Card({"A", "B"});
    card->Recompute();
    ASSERT_EQ(card->crossStatistics.GetRowCount(), 1);
    ASSERT_EQ(card->crossStatistics.GetColumnCount(), 1);
    EXPECT_EQ(card->flatStatistics.GetCount(), 0);
    EXPECT_EQ(f.source.calls, (std::vector<std::string>{"XX B A"})) << "the second question in rows";
    // In these tests property 227 reads 0 for closed questions crossed, 1 for closed mixed with
    // numeric, 2 for numeric alone, and is empty when nothing was computed.
    EXPECT_EQ(card->GetProperty(227).ToInt(), 0);
}

TEST(GroupRecompute, SharedCategoriesGiveTheListLayoutAndHarmoniseTheIgnoreOptions)
{
    GroupFixture f;
    for (const char* name : {"Q1", "Q2", "Q3", "Q4", "Q5"})
        f.ClosedWith(name, "oui;non;sans avis");
    auto card = f.Card({"Q1", "Q2", "Q3", "Q4", "Q5"});
    for (StatisticRules& r : card->rules)
        r.ignoreNotConcerned = 1;
    // This single 0 spreads to all five records, while the 1 they have in common for
    // ignoreNotConcerned stays.
    card->rules[3].ignoreMissing = 0;
    card->Recompute();
    EXPECT_EQ(card->flatStatistics.GetCount(), 5);
    EXPECT_EQ(card->crossStatistics.GetRowCount(), 0);
    // The space after X matters: with it the prefix does not match calls that start with XX.
    EXPECT_EQ(f.source.Count("X "), 5);
    for (const StatisticRules& r : card->rules)
    {
        EXPECT_EQ(r.ignoreMissing, 0);
        EXPECT_EQ(r.ignoreNotConcerned, 1);
    }
    card->tableLayout = 1;
    card->Recompute();
    EXPECT_EQ(card->flatStatistics.GetCount(), 0) << "the crossed layout asked for";
    EXPECT_EQ(card->crossStatistics.GetRowCount(), 4);
}

TEST(GroupRecompute, CrossedClosedPlacementGivesOneThreeWayStatistic)
{
    GroupFixture f;
    f.Closed("A", 2);
    f.Closed("B", 2);
    f.Numeric("N");
    auto card = f.Card({"A", "B", "N"});
    card->closedPlacement = 1;
    card->Recompute();
    EXPECT_NE(card->threeWayStatistic, nullptr);
    EXPECT_EQ(card->closedNumericStatistics.GetRowCount(), 0);
    EXPECT_EQ(f.source.calls, (std::vector<std::string>{"FFN A B N"}));
    EXPECT_EQ(card->GetProperty(227).ToInt(), 1);

    // Going back on the same card must also drop the three-way statistic of the first run. Two
    // closed questions by one numeric then make 2 rows and 1 column.
    card->closedPlacement = 0;
    card->Recompute();
    EXPECT_EQ(card->threeWayStatistic, nullptr);
    EXPECT_EQ(card->closedNumericStatistics.GetRowCount(), 2);
    EXPECT_EQ(card->closedNumericStatistics.GetColumnCount(), 1);
}

TEST(GroupRecompute, ShownStatisticOfClosedByNumericTables)
{
    struct Case
    {
        int mean, stdDev, minMax, sum, share, median, count, studentT;
        int shown;
    };
    // Several statistics may be on, but one code is shown, in these cases the lowest: mean,
    // deviation and count together give 0, min-max with sum gives 2, count alone gives 7, and none
    // at all gives -1.
    const Case cases[] = {
        {1, 1, 0, 0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 1, 0, 7}, {0, 0, 1, 1, 0, 0, 0, 0, 2},
        {0, 0, 0, 1, 0, 0, 0, 0, 4}, {0, 0, 0, 0, 0, 0, 0, 1, 8}, {0, 0, 0, 0, 0, 0, 0, 0, -1},
    };
    for (const Case& c : cases)
    {
        GroupFixture f;
        f.Closed("A", 2);
        f.Numeric("N");
        auto card = f.Card({"A", "N"});
        card->fnMean = c.mean;
        card->fnStdDev = c.stdDev;
        card->fnMinMax = c.minMax;
        card->fnSum = c.sum;
        card->fnShare = c.share;
        card->fnMedian = c.median;
        card->fnCount = c.count;
        card->fnStudentT = c.studentT;
        card->Recompute();
        EXPECT_EQ(card->fnShown, c.shown);
    }
}

TEST(GroupRecompute, NumericOnlyGroups)
{
    GroupFixture f;
    f.Numeric("N1");
    f.Numeric("N2");
    f.Numeric("N3");
    auto single = f.Card({"N1"});
    single->Recompute();
    EXPECT_TRUE(f.source.calls.empty()) << "one numeric question computes nothing";

    // The check for an empty log had to come before this card, which writes to the same source.
    auto card = f.Card({"N1", "N2", "N3"});
    card->nnMean = 0;
    card->nnCount = 1;
    card->Recompute();
    EXPECT_EQ(card->numericPairStatistics.GetCount(), 2);
    EXPECT_EQ(card->numericStatistics.GetCategoryCount(), 3);
    EXPECT_EQ(card->nnShown, 7);
    EXPECT_EQ(card->referenceStatistics.GetCategoryCount(), 0);
    EXPECT_EQ(card->GetProperty(227).ToInt(), 2);
}

TEST(GroupRecompute, ReferenceOfTheSheetProfilesClearsTheSimplificationFlags)
{
    GroupFixture f;
    f.Numeric("N1");
    f.Numeric("N2");
    Sample* profile = f.study.statistics.GetSample(f.survey, "N1 > 2", -1);
    ASSERT_NE(profile, nullptr);
    f.sheet.profiles.push_back(profile);
    auto card = f.Card({"N1", "N2"});
    card->nnReference = 2;
    ASSERT_FALSE(card->rules.empty());
    card->rules[0].simplifyFlags = 15;
    card->rules[1].simplifyFlags = 15;
    card->Recompute();
    EXPECT_EQ(card->referenceStatistics.GetCategoryCount(), 2);
    // Only GetStatisticX notes this count, so the 1 also shows that the reference went through
    // that call with the one profile as its samples.
    EXPECT_EQ(f.source.lastSampleCount, 1) << "the reference uses the sheet's profile";
    EXPECT_EQ(card->rules[0].simplifyFlags & 15, 0);
    EXPECT_EQ(card->rules[1].simplifyFlags & 15, 15) << "only the first numeric variable";
    // The first record lost its four low bits and the second kept them, so there is no common
    // value to return.
    EXPECT_EQ(card->GetProperty(254).IsEmpty(), true) << "the variables now disagree";
}

TEST(GroupRecompute, ProfileReferenceAsksForItsSample)
{
    GroupFixture f;
    f.Numeric("N1");
    f.Numeric("N2");
    auto card = f.Card({"N1", "N2"});
    card->nnReference = 3;
    card->referenceProfile.expression = "N2 < 4";
    card->Recompute();
    EXPECT_EQ(f.source.Count("Sample N2 < 4"), 1);
    EXPECT_EQ(card->referenceStatistics.GetCategoryCount(), 2);
}

TEST(GroupRecompute, TooManyOrOnlyMissingVariablesComputeNothing)
{
    class FewVariables : public cardstest::FakeResultsSetup
    {
    public:
        int GetMaxGroupVariables() const override { return 2; }
    };
    GroupFixture f;
    f.Closed("A", 2);
    f.Closed("B", 2);
    f.Closed("C", 2);
    FewVariables setup;
    {
        // The limit of 2 is installed for this block. The card is declared after it, so it is
        // destroyed while that setup is still in place.
        ScopedService<ResultsSetup> installed(&setup);
        auto card = f.Card({"A", "B", "C"});
        card->Recompute();
        EXPECT_EQ(card->closedQuestions.GetCount(), 0);
        EXPECT_TRUE(f.source.calls.empty());
    }
    // Neither X nor Y was added to the survey, so both names lead to no question.
    auto missing = f.Card({"X", "Y"});
    missing->Recompute();
    EXPECT_EQ(missing->closedQuestions.GetCount(), 0);
    EXPECT_TRUE(f.source.calls.empty());
    EXPECT_TRUE(missing->GetProperty(227).IsEmpty());
}

TEST(GroupRecompute, MissingQuestionsAreSkipped)
{
    GroupFixture f;
    f.Closed("A", 2);
    f.Closed("B", 3);
    auto card = f.Card({"A", "Gone", "B"});
    card->Recompute();
    EXPECT_EQ(card->closedQuestions.GetCount(), 2);
    EXPECT_EQ(f.source.calls, (std::vector<std::string>{"XX B A"}));
}

TEST(GroupRecompute, FactorialMapAsksForTheAnalysis)
{
    struct Case
    {
        std::vector<const char*> variables;
        int fnMean;
        int fnCount;
        std::string call;
    };
    // A call ends with the multiple flag and the value type. In these cases the flag is 1 only for
    // numeric questions alone, and the value type is 7 only when one closed question meets numeric
    // ones with the count on and the mean off; a second closed question gives 0 again.
    const std::vector<Case> cases = {
        {{"A", "N1", "N2"}, 0, 1, "XXX A N1 N2 /0 7"},
        {{"A", "N1", "N2"}, 0, 0, "XXX A N1 N2 /0 0"},
        {{"A", "B", "N1", "N2", "N3"}, 0, 1, "XXX A B N1 N2 N3 /0 0"},
        {{"N1", "N2"}, 1, 0, "XXX N1 N2 /1 0"},
        {{"A", "B"}, 1, 0, "XXX A B /0 0"},
    };
    for (const Case& c : cases)
    {
        GroupFixture f;
        f.Closed("A", 2);
        f.Closed("B", 3);
        f.Numeric("N1");
        f.Numeric("N2");
        f.Numeric("N3");
        auto card = f.Card(c.variables);
        card->chartModel = "mapping0";
        card->fnMean = c.fnMean;
        card->fnCount = c.fnCount;
        card->Recompute();
        EXPECT_EQ(f.source.Count("XXX"), 1) << c.call;
        ASSERT_FALSE(f.source.calls.empty());
        // The analysis is asked for after any other statistics, so it must be the last entry.
        EXPECT_EQ(f.source.calls.back(), c.call);
    }
    GroupFixture f;
    f.Closed("A", 2);
    f.Numeric("N1");
    auto oneNumeric = f.Card({"A", "N1"});
    oneNumeric->chartModel = "mapping0";
    oneNumeric->Recompute();
    EXPECT_EQ(f.source.Count("XXX"), 0) << "one numeric question gives no map";
}
