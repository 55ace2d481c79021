/*
 * Checks the list that hands out statistics: a request with a question, samples and rules either
 * finds a statistic already counted or counts a new one. Six records shared by the fixture feed
 * these requests, and the tests read back counts, total weights, kinds and category samples.
 * Further tests follow the filter and the skips that leave out respondents not concerned, the
 * settings that a list copies, and the significance classes with their texts. Settings and
 * translations outlive a list, so a test that changes them restores them before it ends.
 */
#include "stats/Statistics.h"

#include "core/MissingValue.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/StatisticKinds.h"
#include "stats/numeric/StatisticN.h"
#include "stats/StatisticsSettings.h"
#include "tests/stats/StatsTestSupport.h"
#include "core/io/FileSystem.h"
#include "ui/texts/Translation.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace statstest;

namespace
{
class StatisticsListTest : public ::testing::Test
{
protected:
    // The order of insertion fixes the question indexes that the jump test relies on: Q1 is 0, AGE
    // is 1, POIDS is 2. Record 3 has neither an answer to Q1 (code 0) nor an age (32767).
    void SetUp() override
    {
        survey.SetRecordCount(6);
        closed = AddQuestion(survey, TypeClosed, "Q1", "Oui;Non;NSP");
        numeric = AddQuestion(survey, TypeNumeric, "AGE");
        weight = AddQuestion(survey, TypeNumeric, "POIDS");
        SetCodes(*closed, {1, 1, 2, 0, 3, 1});
        SetNumbers(*numeric, {20, 30, 40, 32767, 50, 60});
    }

    Survey survey;
    Question* closed = nullptr;
    Question* numeric = nullptr;
    Question* weight = nullptr;
    Samples none;
};

// The same pointer must come back when only the sort mode changes, since sorting is not part of
// what identifies a statistic. The maximum number of rows is, so changing it adds a second one.
TEST_F(StatisticsListTest, SameQuestionSamplesAndRulesGiveOneStatistic)
{
    Statistics list;
    StatisticRules rules;
    Statistic* a = list.GetStatisticX(none, *closed, rules);
    rules.sortMode = 2;
    Statistic* b = list.GetStatisticX(none, *closed, rules);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(list.GetCount(), 1);
    rules.maxRows = 1;
    Statistic* c = list.GetStatisticX(none, *closed, rules);
    EXPECT_NE(a, c);
    EXPECT_EQ(list.GetCount(), 2);
}

// Lists of samples are compared in order. The two statistics cover the same records but are
// counted and kept separately.
TEST_F(StatisticsListTest, SamplesInAnotherOrderGiveTwoStatistics)
{
    Statistics list;
    PredicateSample even(&survey, "even", [](int r) { return r % 2 == 0; });
    PredicateSample low(&survey, "low", [](int r) { return r < 4; });
    Samples ab, ba;
    ab.Add(&even);
    ab.Add(&low);
    ba.Add(&low);
    ba.Add(&even);
    auto* first = dynamic_cast<StatisticF*>(list.GetStatisticX(ab, *closed, StatisticRules()));
    auto* second = dynamic_cast<StatisticF*>(list.GetStatisticX(ba, *closed, StatisticRules()));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    // Records 0 and 2 pass both: codes 1 and 2.
    EXPECT_EQ(first->GetTotalWeight(), 2);
    ASSERT_FALSE(first->GetCounts().IsEmpty());
    EXPECT_EQ(first->GetCounts()[0], 1);
    EXPECT_EQ(first->GetCounts()[1], 1);
    // Each record was evaluated once, however many statistics asked.
    EXPECT_EQ(even.evaluations, 6);
}

TEST_F(StatisticsListTest, WeightingQuestionRules)
{
    // Set before the values are written, because the weight 0.5 needs a format that holds
    // fractions.
    weight->GetRecord().TypeNombre = 4; // stored as double
    SetNumbers(*weight, {2, 1, 1, 1, 32767, 0.5});
    Statistics list;
    StatisticRules rules;
    rules.weightQuestion = weight;
    auto* f = dynamic_cast<StatisticF*>(list.GetStatisticX(none, *closed, rules));
    ASSERT_NE(f, nullptr);
    // Record 4 has no weight: fed, but it adds nothing.
    EXPECT_DOUBLE_EQ(f->GetTotalWeight(), 5.5);
    // The categories add up to 4.5, not 5.5: the remaining 1 is the weight of record 3, which has
    // no answer but still counts in the total.
    ASSERT_FALSE(f->GetCounts().IsEmpty());
    EXPECT_DOUBLE_EQ(f->GetCounts()[0], 3.5); // Oui: 2 + 1 + 0.5
    EXPECT_DOUBLE_EQ(f->GetCounts()[1], 1);
    // Only record 4 answered NSP, and its weight is missing.
    EXPECT_DOUBLE_EQ(f->GetCounts()[2], 0);
    // Weighted and unweighted requests must not share a statistic.
    EXPECT_NE(f, list.GetStatisticX(none, *closed, StatisticRules()));
}

// The typed getters give null when the question and rules lead to a statistic of another family.
// Numbers are summarised by default and become frequencies once the rules put them in classes, so
// the same question fails one getter and passes the other depending on the rules.
TEST_F(StatisticsListTest, KindsAndNullFactories)
{
    Statistics list;
    StatisticRules rules;
    EXPECT_EQ(list.GetStatisticN(none, *closed, rules), nullptr);
    EXPECT_EQ(list.GetStatisticF(none, *numeric, rules), nullptr);
    StatisticN* n = list.GetStatisticN(none, *numeric, rules);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->GetKind(), KindN);
    rules.numbersInClasses = 1;
    StatisticF* f = list.GetStatisticF(none, *numeric, rules);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetKind(), KindFn);

    struct Case
    {
        unsigned type;
        int scalesAsNumbers, scaleClasses, numbersInClasses, textMode;
        int kind;
    };
    // The rules choose the kind where a type allows several. A scale gives KindN when treated as
    // numbers, KindFn when also put in classes, and KindF when not treated as numbers.
    const Case cases[] = {
        {TypeClosed, 1, 0, 0, 0, KindF},    {TypeMultiple, 1, 0, 0, 0, KindFm}, {TypeOrdered, 1, 0, 0, 0, KindFm},
        {TypeScale, 1, 0, 0, 0, KindN},     {TypeScale, 1, 1, 0, 0, KindFn},    {TypeScale, 0, 0, 0, 0, KindF},
        {TypeNumeric, 1, 0, 0, 0, KindN},   {TypeNumeric, 1, 0, 1, 0, KindFn},  {TypeText, 1, 0, 0, 0, KindFt},
        {TypeText, 1, 0, 0, 2, KindNt},     {TypeCode, 1, 0, 0, 0, KindFc},     {TypeDate, 1, 0, 0, 0, KindFd},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        Question* q = AddQuestion(survey, c.type, "T", "a;b");
        StatisticRules r;
        r.scalesAsNumbers = c.scalesAsNumbers;
        r.scaleClasses = c.scaleClasses;
        r.numbersInClasses = c.numbersInClasses;
        r.textMode = c.textMode;
        EXPECT_EQ(GetStatisticKind(*q, r), c.kind);
    }
}

// The return value says whether to sort and the mode comes back by reference, written even when
// the answer is false. Mode 1 depends on the question: numeric is left unsorted, closed is sorted
// with mode 2. Mode 0 does not sort the closed question, and mode 5 passes through unchanged.
TEST_F(StatisticsListTest, SortModeOfRules)
{
    StatisticRules rules;
    rules.sortMode = 1;
    int mode = 0;
    EXPECT_FALSE(rules.GetSortMode(numeric, mode));
    EXPECT_EQ(mode, 1);
    EXPECT_TRUE(rules.GetSortMode(closed, mode));
    EXPECT_EQ(mode, 2);
    EXPECT_TRUE(rules.GetSortMode(nullptr, mode));
    rules.sortMode = 0;
    EXPECT_FALSE(rules.GetSortMode(closed, mode));
    rules.sortMode = 5;
    EXPECT_TRUE(rules.GetSortMode(closed, mode));
    EXPECT_EQ(mode, 5);
}

TEST_F(StatisticsListTest, NotConcernedWithoutFilterCountsEverySampledRecord)
{
    // Declared before the scoped installation, so it is destroyed after it and stays valid while
    // installed.
    FakeScriptHooks hooks;
    ScopedService<ScriptHooks> installed(&hooks);
    Statistics list;
    StatisticRules rules;
    rules.ignoreNotConcerned = 1;
    auto* f = dynamic_cast<StatisticF*>(list.GetStatisticX(none, *closed, rules));
    ASSERT_NE(f, nullptr);
    // Record 3 counts although it has no answer. The hooks were installed but not asked, as no
    // filter applies to this question.
    EXPECT_EQ(f->GetTotalWeight(), 6);
    EXPECT_TRUE(hooks.parsed.empty());
}

TEST_F(StatisticsListTest, NotConcernedUsesTheQuestionFilterAndRouting)
{
    FakeScriptHooks hooks;
    // The parsed conditions take a copy of this function, so replacing it later affects only
    // expressions parsed afterwards.
    hooks.accepts = [](int r) { return r != 1; };
    closed->GetRecord().Attributs |= 2; // the next question routes on its last category
    ScopedService<ScriptHooks> installed(&hooks);
    Statistics list;
    StatisticRules rules;
    rules.ignoreNotConcerned = 1;
    auto* n = list.GetStatisticN(none, *numeric, rules);
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(hooks.parsed.size(), 1u);
    // The text is put together from the hooks: the quoted name of Q1, the keyword for token 288,
    // then the label of its last category. It is parsed once for the statistic, not once per
    // record.
    EXPECT_EQ(hooks.parsed[0], "[Q1] Parmi \"NSP\"");
    // The filter refuses record 1 and keeps the other five, record 3 with its missing age among
    // them.
    EXPECT_EQ(n->GetTotalWeight(), 5);

    // A skip from Q1 past AGE for the records answering Oui.
    JumpRecord jump;
    // From index 0 to index 2, the jump passes over AGE at index 1. Variable is the index of Q1,
    // and Modalites is indexed by answer code, 1 being Oui.
    jump.Depart = 0;
    jump.Arrivee = 2;
    FilterCondition condition;
    condition.Operateur = -1;
    condition.Variable = 0;
    condition.Compris = 1;
    condition.Modalites[1] = 1;
    jump.condition.conditions.push_back(condition);
    survey.GetHeader().jumps.push_back(jump);
    // A new list is needed: the first one already holds a statistic for this question, these
    // samples and these rules, and would hand it back without the jump.
    Statistics routed;
    // The filter now accepts every record, so the fall from 6 to 3 comes from the jump alone.
    hooks.accepts = [](int) { return true; };
    auto* m = routed.GetStatisticN(none, *numeric, rules);
    ASSERT_NE(m, nullptr);
    // Oui on records 0, 1 and 5: AGE is not reached there.
    EXPECT_EQ(m->GetTotalWeight(), 3);
}

// Sample c accepts the records whose code is c + 1: the sample for Oui takes records 0, 1 and 5.
// Record 3, with code 0, belongs to none.
TEST_F(StatisticsListTest, CategorySamplesAcceptTheirCategoryOnly)
{
    Statistics list;
    StatisticRules rules;
    Samples out;
    Strings labels;
    ASSERT_TRUE(list.GetCategorySamples(out, survey, *closed, rules, labels, none));
    ASSERT_EQ(out.GetCount(), 3);
    ASSERT_EQ(labels.GetCount(), 3);
    EXPECT_STREQ(labels[0]->GetText(), "Oui");
    const std::vector<int> codes = {1, 1, 2, 0, 3, 1};
    for (int c = 0; c < 3; c++)
    {
        SCOPED_TRACE(c);
        for (int r = 0; r < 6; r++)
            EXPECT_EQ(out[c]->Accepts(r), codes[static_cast<size_t>(r)] == c + 1);
    }
    // Asking again must give back the same samples, so the list still holds three of them and not
    // six.
    Samples again;
    ASSERT_TRUE(list.GetCategorySamples(again, survey, *closed, rules, labels, none));
    EXPECT_TRUE(again.SameAs(out));
    EXPECT_EQ(list.GetCategorySamplesList().GetCount(), 3);
}

TEST_F(StatisticsListTest, ResetCopiesTheSettings)
{
    StatisticsSettings settings;
    settings.thresholds[0] = 15;
    settings.strictMinimumTotal = 50;
    // These settings serve every list created from now on, so the defaults are put back further
    // down.
    SetStatisticsSettings(settings);
    Statistics list;
    EXPECT_EQ(list.thresholds[0], 15);
    EXPECT_EQ(list.strictMinimumTotal, 50);
    EXPECT_EQ(list.GetOtherFF(), 0.1); // 15 is the third FF level
    EXPECT_EQ(list.GetOtherNN(), 0.9);
    list.thresholds[0] = 2;
    // A threshold of 2 comes back unchanged, unlike 15, which was answered as 0.1.
    EXPECT_EQ(list.GetOtherFF(), 2);
    list.GetStatisticX(none, *closed, StatisticRules());
    list.Reset(0);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCompatible(), 0);
    SetStatisticsSettings(StatisticsSettings());
    // Reset reads the settings anew, so the 2 written by hand gives way to the default 5.
    list.Reset(1);
    EXPECT_EQ(list.thresholds[0], 5);
    EXPECT_EQ(list.significantCells[1], 95.0);
}

TEST(SignificanceTest, ClassesAndTexts)
{
    const double levels[3] = {1, 5, 15};
    const double correlation[3] = {0.8, 0.6, 0.4};
    struct Case
    {
        double value;
        int expected;
    };
    // A small probability is a strong result, and a value equal to a level belongs to the stronger
    // class: 1 gives 4, 5 gives 3, 15 gives 2, and anything above gives 1.
    const Case probabilities[] = {{0.5, 4}, {1, 4}, {3, 3}, {5, 3}, {15, 2}, {20, 1}};
    for (const Case& c : probabilities)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SignificanceClassOfProbability(c.value, levels), c.expected);
    }
    // Correlations run the other way, larger being stronger, again with the limits included: 0.8
    // gives 4 and 0.4 gives 2.
    const Case correlations[] = {{0.9, 4}, {0.8, 4}, {0.7, 3}, {0.45, 2}, {0.4, 2}, {0.1, 1}};
    for (const Case& c : correlations)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SignificanceClassOfCorrelation(c.value, correlation), c.expected);
    }
    EXPECT_STREQ(GetSignificanceText(0).GetText(), "X");
    EXPECT_STREQ(GetSignificanceText(4).GetText(), "TS");
    // Past the last class the text is empty.
    EXPECT_TRUE(GetSignificanceText(5).IsEmpty());
}

// The class names are texts of the program, shown in the secondary language
// like the tables around them; "X" is a mark, not a word.
TEST(StatisticsList, SignificanceTextsAreTranslated)
{
    const String table = GetRunTempFolder() + "/significance-de.txt";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded. Its last line offers a translation for X, which must not be used.
    std::ofstream(table.GetText(), std::ios::binary) << "NS\tnS\nPS\twS\nS\tSi\nTS\tHS\nX\tY\n";
    LoadSecondaryTranslation("DE", table);
    const char* const expected[] = {"X", "nS", "wS", "Si", "HS"};
    for (int c = 0; c <= 4; c++)
    {
        SCOPED_TRACE(c);
        EXPECT_STREQ(GetSignificanceText(c).GetText(), expected[c]);
    }
    // Without this, later tests would still see the German texts.
    ResetTranslations();
    EXPECT_STREQ(GetSignificanceText(3).GetText(), "S");
}
} // namespace
