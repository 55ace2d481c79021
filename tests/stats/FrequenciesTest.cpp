/*
 * Checks frequency tables: counting answers, collecting or excluding categories, sorting, reading
 * percentages and intervals, cutting numbers into classes and printing the table as text. Fixtures
 * fill an in-memory survey and ask a Statistics object for the table that a set of StatisticRules
 * describes, so most tests vary only the rules. Two numberings meet here: a counted category is
 * the answer code, starting at 1, while a shown category is the position in the displayed table,
 * starting at 0. Grouping and sorting change the second, and the object keeps the map between
 * them.
 */
#include "stats/frequencies/StatisticF.h"

#include "core/MissingValue.h"
#include "core/text/NumberText.h"
#include "stats/texts/FlatTable.h"
#include "stats/Probability.h"
#include "stats/frequencies/StatisticFm.h"
#include "stats/frequencies/StatisticFn.h"
#include "stats/frequencies/StatisticFi.h"
#include "stats/Statistics.h"
#include "tests/stats/StatsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace statstest;

namespace
{
// Copies the labels into standard strings so that a test can compare the whole list, order
// included, in one expectation.
std::vector<std::string> LabelsOf(const StatisticF& f)
{
    std::vector<std::string> out;
    for (const String* label : f.GetLabels())
        out.emplace_back(label->GetText());
    return out;
}

// Counts are doubles in the table, so expected lists are written as vectors of double even for
// whole numbers.
std::vector<double> CountsOf(const StatisticF& f)
{
    return std::vector<double>(f.GetCounts().begin(), f.GetCounts().end());
}

// Passes an accented expected text through Literal, so that it has the same bytes as the program's
// own labels; the UTF-8 bytes of the source would not compare equal.
std::string Cp(const char* utf8)
{
    return Literal(utf8).GetText();
}

// Supplies closed questions with known counts. The statistics live in the fixture, so tests can
// hold several tables from the same object at once.
class FrequenciesTest : public ::testing::Test
{
protected:
    // A closed question whose category i + 1 is answered counts[i] times, then
    // `missing` records without answer.
    Question* Closed(const char* modalities, const std::vector<int>& counts, int missing = 0)
    {
        std::vector<int> codes;
        // Codes are written in blocks: counts {2, 1} with one missing give 1, 1, 2, 0. Code 0 is a
        // record without answer. The total length becomes the survey's record count, so a second
        // call resizes the same survey.
        for (size_t i = 0; i < counts.size(); i++)
            codes.insert(codes.end(), static_cast<size_t>(counts[i]), static_cast<int>(i) + 1);
        codes.insert(codes.end(), static_cast<size_t>(missing), 0);
        survey.SetRecordCount(static_cast<int>(codes.size()));
        Question* q = AddQuestion(survey, TypeClosed, "Q", modalities);
        SetCodes(*q, codes);
        return q;
    }
    StatisticF* Frequencies(const Question& q, const StatisticRules& rules)
    {
        return list.GetStatisticF(none, q, rules);
    }

    Survey survey;
    Statistics list;
    Samples none;
};

TEST_F(FrequenciesTest, CategoriesWithoutAnswers)
{
    // Three zero counts leave a survey with no record. The categories are still listed, and the
    // missing share is expected to be 100 rather than the result of a division by zero.
    Question* q = Closed("a;b;c", {0, 0, 0});
    StatisticF* f = Frequencies(*q, StatisticRules());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(LabelsOf(*f), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(CountsOf(*f), (std::vector<double>{0, 0, 0}));
    EXPECT_FALSE(f->IsMissingShown());
    EXPECT_EQ(f->GetDistinctCount(), 0);
    EXPECT_EQ(f->GetMissingPercentage(), 100);
}

TEST_F(FrequenciesTest, MissingCategoryShownOnlyWhenAsked)
{
    struct Case
    {
        int ignoreMissing;
        int missing;
        std::vector<std::string> labels;
    };
    // The missing row needs both conditions: ignoreMissing at 0 and at least one record without
    // answer. When shown it comes first.
    const Case cases[] = {
        {1, 1, {"a", "b"}},
        {0, 0, {"a", "b"}},
        {0, 2, {Cp("Non réponse"), "a", "b"}},
    };
    for (const Case& c : cases)
    {
        // The trace number joins both inputs, for example 20 for two missing records with
        // ignoreMissing at 0.
        SCOPED_TRACE(c.missing * 10 + c.ignoreMissing);
        Survey s;
        s.SetRecordCount(3 + c.missing);
        Question* q = AddQuestion(s, TypeClosed, "Q", "a;b");
        // Only the first three records are given a code; the extra ones made by SetRecordCount
        // stay unanswered and supply the missing weight.
        SetCodes(*q, {1, 2, 2});
        Statistics stats;
        StatisticRules rules;
        rules.ignoreMissing = c.ignoreMissing;
        StatisticF* f = stats.GetStatisticF(none, *q, rules);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(LabelsOf(*f), c.labels);
        EXPECT_EQ(f->IsMissingShown(), c.labels.size() == 3);
        // The missing weight is kept even when its row is hidden, as in the first case, where it
        // is 1.
        EXPECT_DOUBLE_EQ(f->GetMissingWeight(), c.missing);
    }
}

// Keeps the two largest categories, a with 5 and c with 4, and adds the others into one row: 1 + 1
// + 3 = 5. That row comes on top of maxRows, so the table has three rows.
TEST_F(FrequenciesTest, MaximumRowsCollectTheSmallest)
{
    Question* q = Closed("a;b;c;d;e", {5, 1, 4, 1, 3});
    StatisticRules rules;
    rules.maxRows = 2;
    rules.otherLabel = "Autres";
    StatisticF* f = Frequencies(*q, rules);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(LabelsOf(*f), (std::vector<std::string>{"a", "c", "Autres"}));
    EXPECT_EQ(CountsOf(*f), (std::vector<double>{5, 4, 5}));
    EXPECT_EQ(f->GetOtherIndex(), 2);
    // Codes 2 and 5 are b and e, both collected, so they lead to row 2. An unknown text leads
    // there too, as long as a collecting row exists.
    EXPECT_EQ(f->GetShownCategory(2), 2);
    EXPECT_EQ(f->GetShownCategory(5), 2);
    EXPECT_EQ(f->GetCategoryOfText("zz"), 2);
    // Without a collecting label the smallest are dropped.
    rules.otherLabel = "";
    StatisticF* dropped = Frequencies(*q, rules);
    EXPECT_EQ(LabelsOf(*dropped), (std::vector<std::string>{"a", "c"}));
    // Without a collecting row a dropped category has no position, and callers must be ready for
    // -1.
    EXPECT_EQ(dropped->GetShownCategory(2), -1);
}

TEST_F(FrequenciesTest, SimplifyByCountAndPercentage)
{
    Question* q = Closed("a;b;c;d", {10, 2, 6, 2});
    StatisticRules rules;
    // The flag selects which criterion applies. With 2 the minimum count of 3 is used: b and d,
    // with 2 answers each, are collected into 4.
    rules.simplifyFlags = 2;
    rules.minCount = 3;
    rules.otherLabel = "Autres";
    StatisticF* byCount = Frequencies(*q, rules);
    EXPECT_EQ(LabelsOf(*byCount), (std::vector<std::string>{"a", "c", "Autres"}));
    EXPECT_EQ(CountsOf(*byCount), (std::vector<double>{10, 6, 4}));
    // minCount is still 3 but no longer applies with flag 4, so b and d stay. Only a, at 10 of 20
    // answers, lies outside 0 to 40 % and is collected.
    rules.simplifyFlags = 4;
    rules.minPercentage = 0;
    rules.maxPercentage = 40; // a has 50 %
    StatisticF* byPercentage = Frequencies(*q, rules);
    EXPECT_EQ(LabelsOf(*byPercentage), (std::vector<std::string>{"b", "c", "d", "Autres"}));
}

TEST_F(FrequenciesTest, ItemsRegroupAndExclude)
{
    Question* q = Closed("a;b;c;d;e", {1, 2, 3, 4, 5});
    struct Case
    {
        const char* items;
        std::vector<std::string> labels;
        std::vector<double> counts;
    };
    // Items are separated by semicolons. "A=1=2" merges codes 1 and 2 under the name A,
    // parentheses exclude, a hyphen gives a range, and quotes name a category by its label. Bare
    // items restrict the table to themselves in the order written, so "5;1" gives e then a. A
    // trailing semicolon or a final exclusion keeps the categories not mentioned: in "A=1=2;(3)" A
    // counts 1 + 2 = 3, c is removed, and d and e remain.
    const Case cases[] = {
        {"A=1=2;(3)", {"A", "d", "e"}, {3, 4, 5}},
        {"2", {"b"}, {2}},
        {"2-4", {"b", "c", "d"}, {2, 3, 4}},
        {"X=\"e\"=\"a\";(\"b\")", {"X", "c", "d"}, {6, 3, 4}},
        {"(1-3);1", {"a"}, {1}},
        {"(1-3);A=4=5", {"A"}, {9}},
        {"A=1=2;", {"A", "c", "d", "e"}, {3, 3, 4, 5}},
        {"5;1", {"e", "a"}, {5, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.items);
        StatisticRules rules;
        rules.simplifyFlags = 1;
        rules.items = c.items;
        StatisticF* f = Frequencies(*q, rules);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(LabelsOf(*f), c.labels);
        EXPECT_EQ(CountsOf(*f), c.counts);
        // The grouped labels number six in all cases, one more than the five categories, however
        // few rows are shown.
        EXPECT_EQ(f->GetGroupedLabels().GetCount(), 6);
    }
}

TEST_F(FrequenciesTest, CategoriesOfRecordsFollowTheGrouping)
{
    Question* q = Closed("a;b;c;d", {1, 1, 1, 1}, 1);
    StatisticRules rules;
    rules.simplifyFlags = 1;
    rules.items = "A=1=2;(3)";
    StatisticF* f = Frequencies(*q, rules);
    ASSERT_NE(f, nullptr);
    // The five records hold codes 1, 2, 3, 4 and 0. Here -1 stands for an empty list: the third
    // record's category is excluded and the fifth has no answer. The other three fall in A, A and
    // d.
    const int expected[] = {0, 0, -1, 1, -1};
    for (int r = 0; r < 5; r++)
    {
        SCOPED_TRACE(r);
        // This local array hides the fixture's Statistics member of the same name inside the loop.
        Array<int> list;
        f->GetCategoriesOfRecord(r, list);
        if (expected[r] < 0)
            EXPECT_EQ(list.GetCount(), 0);
        else
        {
            ASSERT_EQ(list.GetCount(), 1);
            EXPECT_EQ(list[0], expected[r]);
        }
    }
    // Texts follow the grouping as well: b belongs to A at position 0. An excluded label and an
    // unknown one both give -1, since no collecting row is defined here.
    EXPECT_EQ(f->GetCategoryOfText("b"), 0);
    EXPECT_EQ(f->GetCategoryOfText("c"), -1);
    EXPECT_EQ(f->GetCategoryOfText("zz"), -1);
    // The map in the other direction: shown row 1 is d, whose answer code is 4.
    EXPECT_EQ(f->GetCountedCategory(1), 4);
}

// With three rows kept, a has 5, b has 3 and c has 2, while d and e are collected into 2. That
// ties with c, so a plain sort by count could move the collecting row; it must stay last in both
// directions.
TEST_F(FrequenciesTest, SortingKeepsCollectingCategoryLast)
{
    Question* q = Closed("b;d;a;c;e", {3, 1, 5, 2, 1});
    StatisticRules rules;
    rules.maxRows = 3;
    rules.otherLabel = "Autres";
    StatisticF* f = Frequencies(*q, rules);
    ASSERT_NE(f, nullptr);
    struct Case
    {
        int mode;
        std::vector<std::string> labels;
    };
    // In this data alphabetical order and decreasing counts agree, so modes 1, 2 and 5 expect the
    // same list and modes 3 and 4 its reverse. The cases run on one object, each starting from the
    // order left by the one before.
    const Case cases[] = {
        {2, {"a", "b", "c", "Autres"}},
        {3, {"c", "b", "a", "Autres"}},
        {4, {"c", "b", "a", "Autres"}},
        {5, {"a", "b", "c", "Autres"}},
        {1, {"a", "b", "c", "Autres"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        StatisticRules sortRules;
        sortRules.sortMode = c.mode;
        f->Sort(sortRules);
        EXPECT_EQ(LabelsOf(*f), c.labels);
    }
    // The map follows the categories: b (counted 1) is where its label is.
    EXPECT_EQ(*f->GetLabels()[f->GetShownCategory(1)], "b");
}

// CompareCategories tells whether the first category goes before the second. In modes 2 and 3 a
// missing count goes after a real one, so reversing the direction does not bring it to the top.
TEST_F(FrequenciesTest, CompareCategoriesPutsMissingCountsLast)
{
    EXPECT_TRUE(CompareCategories(nullptr, 2, "a", "b", 3, MissingValue));
    EXPECT_FALSE(CompareCategories(nullptr, 2, "a", "b", MissingValue, 3));
    EXPECT_TRUE(CompareCategories(nullptr, 3, "a", "b", 3, MissingValue));
    // Text is compared with capitals first, so "B" precedes "a" in mode 0 and follows it in mode
    // 4.
    EXPECT_TRUE(CompareCategories(nullptr, 0, "B", "a", 0, 0));
    EXPECT_FALSE(CompareCategories(nullptr, 4, "B", "a", 0, 0));
    survey.SetRecordCount(1);
    Question* numeric = AddQuestion(survey, TypeNumeric, "N");
    // For a numeric question labels are compared as numbers, 9 before 10. Without a question they
    // are compared as text, where "10" comes before "9".
    EXPECT_TRUE(CompareCategories(numeric, 0, "9", "10", 0, 0));
    EXPECT_FALSE(CompareCategories(nullptr, 0, "9", "10", 0, 0));
}

TEST_F(FrequenciesTest, ReadingCountsAndPercentages)
{
    Question* q = Closed("a;b;c;d", {2, 6, 0, 2}, 2);
    StatisticF* f = Frequencies(*q, StatisticRules());
    ASSERT_NE(f, nullptr);
    // Mode 0 uses the 10 answers as its base and mode 1 the 12 records, which include the two
    // without answer. The percentage of b is therefore 6 / 10 = 60.
    EXPECT_EQ(f->GetTotal(0), 10);
    EXPECT_EQ(f->GetTotal(1), 12);
    Vector p;
    f->GetPercentages(0, p);
    EXPECT_DOUBLE_EQ(p[1], 60);
    // The mean runs over the four categories, the empty one included: 10 / 4 = 2.5.
    EXPECT_DOUBLE_EQ(f->GetMeanCount(), 2.5);
    EXPECT_EQ(f->GetCategoryAtRank(0), 1);
    EXPECT_EQ(f->GetCategoryAtRank(1), 0);
    // Categories a and d tie at 2, and the earlier one takes the better rank. The empty category c
    // gets no rank, so rank 3 gives -1 just like rank 4, which is out of range.
    EXPECT_EQ(f->GetCategoryAtRank(2), 3);
    EXPECT_EQ(f->GetCategoryAtRank(3), -1);
    EXPECT_EQ(f->GetCategoryAtRank(4), -1);
    double largest = 0;
    EXPECT_EQ(f->GetLargestCategory(largest), 1);
    EXPECT_EQ(largest, 6);
    // Both comparisons are strict. Against a, with 2, only b is greater and only c is smaller; d
    // is equal and counted in neither.
    EXPECT_EQ(f->CountGreater(0), 1);
    EXPECT_EQ(f->CountSmaller(0), 1);
    EXPECT_EQ(f->GetDistinctCount(), 3);
    // A zero base or a missing count gives MissingValue, so no division takes place and the result
    // can be told apart from a real 0 %.
    EXPECT_EQ(Percentage(1, 0), MissingValue);
    EXPECT_EQ(Percentage(MissingValue, 4), MissingValue);
}

TEST_F(FrequenciesTest, ConfidenceIntervalsAndMarks)
{
    Question* q = Closed("a;b", {50, 50});
    StatisticF* f = Frequencies(*q, StatisticRules());
    ASSERT_NE(f, nullptr);
    Vector ci;
    f->GetConfidenceIntervals(2, 95, ci);
    ASSERT_EQ(ci.GetCount(), 2);
    // The value is the half-width in percentage points: sqrt(0.5 * 0.5 / 100) = 0.05, times about
    // 1.96 for 95 %, times 100, or about 9.8. NormalQuantile takes the two-sided level, so 0.95 is
    // passed and not 0.975.
    EXPECT_NEAR(ci[0], std::sqrt(0.25 / 100) * NormalQuantile(0.95) * 100, 1e-12);
    EXPECT_NEAR(ci[0], 9.79996, 1e-4);

    Question* skewed = AddQuestion(survey, TypeClosed, "S", "a;b;c");
    // The codes start as 3 throughout, then the first 60 become 1 and the next 30 become 2,
    // leaving 10. There must be 100 of them to match the record count set by Closed.
    std::vector<int> codes(100, 3);
    for (int r = 0; r < 60; r++)
        codes[static_cast<size_t>(r)] = 1;
    for (int r = 60; r < 90; r++)
        codes[static_cast<size_t>(r)] = 2;
    SetCodes(*skewed, codes);
    StatisticF* g = Frequencies(*skewed, StatisticRules());
    Array<std::int8_t> marks;
    g->GetSignificanceMarks(marks, Vector());
    ASSERT_EQ(marks.GetCount(), 3);
    // 60 % and 10 % differ from the mean share of 33 %; 30 % does not.
    EXPECT_EQ(marks[0], 2);
    // The sign gives the side of the mean share and the size tells whether the difference is
    // significant: 30 % is below 33 % but not significantly, hence -1, while 10 % gives -2.
    EXPECT_EQ(marks[1], -1);
    EXPECT_EQ(marks[2], -2);
}

TEST_F(FrequenciesTest, MultipleAnswersWithRankPoints)
{
    survey.SetRecordCount(4);
    Question* q = AddQuestion(survey, TypeOrdered, "M", "a;b;c", 2);
    // The arguments are record, code and rank, with records and ranks starting at 0. Record 3 is
    // left without any answer.
    q->SetClosedAnswer(0, 1, 0);
    q->SetClosedAnswer(0, 2, 1);
    q->SetClosedAnswer(1, 2, 0);
    q->SetClosedAnswer(2, 3, 0);
    q->SetClosedAnswer(2, 1, 1);
    StatisticRules rules;
    auto* fm = dynamic_cast<StatisticFm*>(list.GetStatisticF(none, *q, rules));
    ASSERT_NE(fm, nullptr);
    EXPECT_EQ(CountsOf(*fm), (std::vector<double>{2, 2, 1}));
    // Base of mode 0 for several answers: every record fed.
    EXPECT_EQ(fm->GetTotal(0), 4);
    // Mode 2 counts answers instead of records: 2 + 2 + 1 = 5, more than the 4 records because two
    // of them gave two answers.
    EXPECT_EQ(fm->GetTotal(2), 5);
    // a: 2 + 1 points, b: 1 + 2, c: 2; over 3 respondents.
    EXPECT_DOUBLE_EQ(fm->GetScore(0), 1.0);
    EXPECT_DOUBLE_EQ(fm->GetScore(2), 2.0 / 3);
    // Rank 2 keeps only second answers: b from record 0 and a from record 2. Records 1 and 3 have
    // none and become missing. The changed rule has to yield another table than fm.
    rules.answerRank = 2;
    auto* second = list.GetStatisticF(none, *q, rules);
    ASSERT_NE(second, fm);
    EXPECT_EQ(CountsOf(*second), (std::vector<double>{1, 1, 0}));
    EXPECT_EQ(second->GetMissingWeight(), 2);
}

// Counts one chosen answer from each of several questions. The lists run in parallel: question A
// with code 1 and label "A x", question B with code 2 and label "B y".
TEST_F(FrequenciesTest, ItemsOfSeveralQuestions)
{
    survey.SetRecordCount(4);
    Question* a = AddQuestion(survey, TypeClosed, "A", "x;y");
    Question* b = AddQuestion(survey, TypeClosed, "B", "x;y");
    SetCodes(*a, {1, 2, 1, 0});
    SetCodes(*b, {2, 2, 1, 0});
    Questions questions;
    questions.Add(a);
    questions.Add(b);
    Array<int> codes;
    codes.Add(1);
    codes.Add(2);
    Strings labels;
    labels.Add("A x");
    labels.Add("B y");
    ArrayList<StatisticRules> rules;
    StatisticFi* fi = list.GetStatisticFi(none, questions, codes, labels, rules);
    ASSERT_NE(fi, nullptr);
    // The same request returns the same object, so callers share one table and a change made to it
    // is seen by them all.
    EXPECT_EQ(fi, list.GetStatisticFi(none, questions, codes, labels, rules));
    EXPECT_EQ(LabelsOf(*fi), (std::vector<std::string>{"A x", "B y"}));
    EXPECT_EQ(CountsOf(*fi), (std::vector<double>{2, 2}));
    // Only record 3 is missing, having answered neither question. Record 0 satisfies both items
    // and so belongs to two categories.
    EXPECT_EQ(fi->GetMissingWeight(), 1);
    Array<int> cats;
    fi->GetCategoriesOfRecord(0, cats);
    EXPECT_EQ(cats.GetCount(), 2);
}

// Cuts numeric answers into classes; the tests vary how the limits are found.
class ClassesTest : public ::testing::Test
{
protected:
    // Copies the given rules before turning classes on, so a test can reuse its own set. Each call
    // adds another question named AGE and resizes the survey to the new values; the storage code
    // goes into the question before its numbers.
    StatisticF* Classes(const std::vector<double>& values, const StatisticRules& given, int storage = 1)
    {
        survey.SetRecordCount(static_cast<int>(values.size()));
        Question* q = AddQuestion(survey, TypeNumeric, "AGE");
        q->GetRecord().TypeNombre = storage;
        SetNumbers(*q, values);
        StatisticRules rules = given;
        rules.numbersInClasses = 1;
        return list.GetStatisticF(none, *q, rules);
    }

    Survey survey;
    Statistics list;
    Samples none;
};

TEST_F(ClassesTest, GivenLimits)
{
    StatisticRules rules;
    rules.classMode = 4;
    // The 5 comes after 10 without exceeding it, so it creates no limit, and 10 and 20 give three
    // classes.
    rules.classLimits = "10;5;20";
    StatisticF* f = Classes({3, 10, 12, 19, 20, 40, 32767}, rules);
    ASSERT_NE(f, nullptr);
    // A class includes its lower limit and stops before the next one; for whole numbers the label
    // therefore ends at 20 - 1 = 19.
    EXPECT_EQ(LabelsOf(*f), (std::vector<std::string>{"Moins de 10", Cp("De 10 à 19"), "20 et plus"}));
    EXPECT_EQ(CountsOf(*f), (std::vector<double>{1, 3, 2}));
    auto* fn = dynamic_cast<StatisticFn*>(f);
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn->GetCategoryOfValue(19), 1);
    // For this storage 32767 is a missing value: it has no class, and the counts add up to 6 of
    // the 7 records.
    EXPECT_EQ(fn->GetCategoryOfValue(32767), -1);
    // The distinct count refers to the values 3, 10, 12, 19, 20 and 40, not to the three classes.
    EXPECT_EQ(fn->GetDistinctCount(), 6);
}

TEST_F(ClassesTest, EqualWidth)
{
    // A range of 97 in four classes would need limits every 24.25; the limits used are the round
    // 20, 40 and 60. The last class is open and takes 60 to 97, which is 38 values, so the widths
    // are equal only up to there.
    std::vector<double> values;
    for (int v = 0; v <= 97; v++)
        values.push_back(v);
    StatisticRules rules;
    rules.classMode = 1;
    rules.classCount = 4;
    StatisticF* f = Classes(values, rules);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(LabelsOf(*f),
              (std::vector<std::string>{"Moins de 20", Cp("De 20 à 39"), Cp("De 40 à 59"), "60 et plus"}));
    EXPECT_EQ(CountsOf(*f), (std::vector<double>{20, 20, 20, 38}));
    // Fewer distinct values than classes: one class per value.
    StatisticF* few = Classes({1, 2, 2}, rules);
    EXPECT_EQ(LabelsOf(*few), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(CountsOf(*few), (std::vector<double>{1, 2}));
}

TEST_F(ClassesTest, DeviationClasses)
{
    StatisticRules rules;
    rules.classMode = 2;
    StatisticF* f = Classes({1, 2, 3, 4, 5, 6, 7, 8, 9}, rules);
    ASSERT_NE(f, nullptr);
    // The labels hold the dash as the single byte 0x96. It is written directly and not through Cp,
    // which takes UTF-8.
    const std::string dash = " \x96";
    EXPECT_EQ(LabelsOf(*f), (std::vector<std::string>{"AGE" + dash, "AGE =", "AGE +"}));
    // Mean 5, deviation sqrt(7.5): limits about 0.89, 3.63, 6.37.
    EXPECT_EQ(CountsOf(*f), (std::vector<double>{3, 3, 3}));
    rules.sdClassCount = 4;
    StatisticF* four = Classes({1, 2, 3, 4, 5, 6, 7, 8, 9}, rules);
    EXPECT_EQ(LabelsOf(*four),
              (std::vector<std::string>{"AGE" + dash + dash, "AGE" + dash, "AGE +", "AGE + +"}));
}

// Two classes of equal weight split six values three and three; the limit is the first value of
// the upper class, 4.
TEST_F(ClassesTest, EqualWeightClasses)
{
    StatisticRules rules;
    rules.classMode = 3;
    rules.quantileCount = 2;
    StatisticF* f = Classes({1, 2, 3, 4, 5, 6}, rules);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(LabelsOf(*f), (std::vector<std::string>{"Moins de 4", "4 et plus"}));
    EXPECT_EQ(CountsOf(*f), (std::vector<double>{3, 3}));
}

TEST_F(ClassesTest, QuestionLimitsAndDecimals)
{
    StatisticRules rules;
    rules.classMode = 4;
    survey.SetRecordCount(3);
    Question* q = AddQuestion(survey, TypeNumeric, "X");
    q->GetRecord().TypeNombre = 4;
    q->GetRecord().NbDecimales = 1;
    // The rules give no limits, so those stored in the question apply. The single limit 1.5 makes
    // two classes, with 1 below and 2 and 3 above.
    q->GetRecord().Classes[0] = 1.5;
    SetNumbers(*q, {1, 2, 3});
    rules.numbersInClasses = 1;
    StatisticF* f = list.GetStatisticF(none, *q, rules);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->GetCategoryCount(), 2);
    EXPECT_EQ(CountsOf(*f), (std::vector<double>{1, 2}));
    // No limit at all: no class.
    Question* bare = AddQuestion(survey, TypeNumeric, "Y");
    SetNumbers(*bare, {1, 2, 3});
    StatisticF* none2 = list.GetStatisticF(none, *bare, rules);
    ASSERT_NE(none2, nullptr);
    // Having no limits is not an error: the table exists but is empty, so callers must accept a
    // category count of 0.
    EXPECT_EQ(none2->GetCategoryCount(), 0);
}
} // namespace

namespace
{
TEST_F(FrequenciesTest, FlatTableText)
{
    Question* q = Closed("Oui;Non", {3, 1}, 1);
    StatisticRules rules;
    // Showing the missing row also changes the base. The shares are taken over all 5 records, so
    // Oui has 3 / 5 = 60 % instead of 75 % of the 4 answers.
    rules.ignoreMissing = 0;
    StatisticF* f = Frequencies(*q, rules);
    ASSERT_NE(f, nullptr);
    String expected = Literal("Non réponse\t1\t20.0 %\r\nOui\t3\t60.0 %\r\nNon\t1\t20.0 %\r\nTotal\t5\t100.0 %\r\n");
    // The formatter uses the decimal character of the running system, so the points in the
    // expected text are replaced by it. The only points there are decimal ones.
    expected.Replace(".", String(GetDecimalChar(), 1), true);
    EXPECT_STREQ(FormatFlatTable(*f, 2).GetText(), expected.GetText());
}
} // namespace
