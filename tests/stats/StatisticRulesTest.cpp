/*
 * Checks the rules that go with each request for a statistic: their defaults, and when two sets of
 * rules count as the same for a given question. That comparison decides whether a statistic can be
 * reused, so it must ignore fields that do not change the result. The last tests look at rules
 * that name a dictionary file and at clones of a counted statistic.
 */
#include "stats/StatisticRules.h"

#include "stats/frequencies/StatisticF.h"
#include "stats/Statistics.h"
#include "stats/StatisticsSettings.h"
#include "tests/stats/StatsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace statstest;

namespace
{
TEST(StatisticRulesTest, DefaultsComeFromTheSettings)
{
    StatisticRules rules;
    EXPECT_EQ(rules.ignoreMissing, 1);
    EXPECT_EQ(rules.maxRows, 255);
    EXPECT_EQ(rules.simplifyFlags, 8);
    EXPECT_EQ(rules.wordSeparators.GetLength(), 39);
    EXPECT_STREQ(rules.answerSeparators.GetText(), "\t\r\n;");
    // Without a weighting question a record weighs 1.
    EXPECT_EQ(rules.GetWeight(3), 1.0);
}

// Equality depends on the question: a field that has no effect on it may differ. The answer rank,
// for example, separates two sets of rules for a multiple question but not for a closed one.
TEST(StatisticRulesTest, EqualityLooksOnlyAtWhatCounts)
{
    Survey survey;
    survey.SetRecordCount(1);
    Question* closed = AddQuestion(survey, TypeClosed, "C", "a;b");
    Question* multiple = AddQuestion(survey, TypeMultiple, "M", "a;b", 2);
    Question* numeric = AddQuestion(survey, TypeNumeric, "N");
    Question* text = AddQuestion(survey, TypeText, "T");
    struct Case
    {
        const char* name;
        const Question* question;
        std::function<void(StatisticRules&)> change;
        bool equal;
    };
    const Case cases[] = {
        {"sort", closed, [](StatisticRules& r) { r.sortMode = 3; }, true},
        {"rank on closed", closed, [](StatisticRules& r) { r.answerRank = 1; }, true},
        {"rank on multiple", multiple, [](StatisticRules& r) { r.answerRank = 1; }, false},
        {"min count unused", closed, [](StatisticRules& r) { r.minCount = 3; }, true},
        {"min count used", closed, [](StatisticRules& r) { r.simplifyFlags = 2; }, false},
        {"other label", closed, [](StatisticRules& r) { r.otherLabel = "Autres"; }, false},
        {"classes unused", numeric, [](StatisticRules& r) { r.classCount = 3; }, true},
        {"classes used", numeric,
         [](StatisticRules& r) {
             r.numbersInClasses = 1;
             r.classMode = 1;
             r.classCount = 3;
         },
         false},
        {"word separators in answer mode", text, [](StatisticRules& r) { r.wordSeparators = " "; }, true},
        {"answer separators", text, [](StatisticRules& r) { r.answerSeparators = ","; }, false},
        {"items", closed, [](StatisticRules& r) { r.items = "1"; }, false},
        {"weight", closed, [numeric](StatisticRules& r) { r.weightQuestion = numeric; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Rules a keep the defaults and only b is changed, so the result shows the effect of the
        // case's change alone.
        StatisticRules a, b;
        c.change(b);
        EXPECT_EQ(a.Equals(b, c.question), c.equal);
    }
    // The "classes used" case changes three fields at once. Here both sides already use classes
    // and only the class count differs, which must be enough to make them unequal.
    StatisticRules withClasses;
    withClasses.numbersInClasses = 1;
    withClasses.classMode = 1;
    StatisticRules other = withClasses;
    other.classCount = 3;
    EXPECT_FALSE(withClasses.Equals(other, numeric));
}

TEST(StatisticRulesTest, DictionaryFilesMakeStatisticsForgettable)
{
    Survey survey;
    survey.SetRecordCount(2);
    Question* code = AddQuestion(survey, TypeCode, "K");
    Question* closed = AddQuestion(survey, TypeClosed, "C", "a;b");
    StatisticRules rules;
    rules.useCodeDictionary = 1;
    rules.codeDictionary = "codes.dic";
    // The dictionary counts as used only when the file name matches with its case and the question
    // is of a type that reads it; a closed question does not, even under the same rules.
    EXPECT_TRUE(rules.UsesDictionaryFile("codes.dic", code));
    EXPECT_FALSE(rules.UsesDictionaryFile("CODES.dic", code));
    EXPECT_FALSE(rules.UsesDictionaryFile("codes.dic", closed));

    Statistics list;
    Samples none;
    ASSERT_NE(list.GetStatisticX(none, *closed, rules), nullptr);
    // The statistic in the list is of the closed question, which does not use the file, so
    // forgetting the dictionary must leave it in place.
    list.ForgetDictionary("codes.dic");
    EXPECT_EQ(list.GetCount(), 1);
}

// A clone is a separate object with the same counts, question and serial. Codes 1, 2, 2 give the
// second category a count of 2, and the clone must show it without counting again.
TEST(StatisticRulesTest, ClonesCopyTheCounts)
{
    Survey survey;
    survey.SetRecordCount(3);
    Question* q = AddQuestion(survey, TypeClosed, "C", "a;b");
    SetCodes(*q, {1, 2, 2});
    Statistics list;
    Samples none;
    StatisticF* f = list.GetStatisticF(none, *q, StatisticRules());
    ASSERT_NE(f, nullptr);
    std::unique_ptr<Statistic> copy = f->Clone();
    auto* g = dynamic_cast<StatisticF*>(copy.get());
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->Equals(*f));
    EXPECT_EQ(g->GetCounts()[1], 2);
    EXPECT_EQ(g->GetQuestion(), q);
    EXPECT_EQ(g->GetSerial(), f->GetSerial());
}
} // namespace
