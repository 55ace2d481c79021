/*
 * Tests compound tables, in which each cell holds the result of a formula run on the records of
 * its row and column, and the factor analyses built from such tables. A fake formula engine,
 * installed as a service, understands a few tiny formulas, so the expected cells can be worked out
 * by hand. The fixtures define rows and columns by predicates on the record number, and their Get
 * asks the shared Statistics list for a table, which may be one made earlier. The engine's logs of
 * compiled texts and run modes show how much work a request caused.
 */
#include "stats/StatisticCompound.h"

#include "core/MissingValue.h"
#include "core/Service.h"
#include "stats/multivariate/CorrespondenceAnalysis.h"
#include "stats/multivariate/PrincipalComponents.h"
#include "stats/StatisticKinds.h"
#include "stats/Statistics.h"
#include "stats/hooks/FormulaEngine.h"
#include "tests/stats/StatsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace statstest;

namespace
{
// A formula language of the test's own: "n" counts the cell's records,
// "v=x" gives the number x, "t=word" the text, "err" fails when run and
// "bad" does not compile.
class FakeFormula : public CompiledFormula
{
public:
    explicit FakeFormula(std::string text) : text(std::move(text)) {}
    std::string text;
};

class FakeEngine : public FormulaEngine
{
public:
    // The logs are mutable because the engine's interface methods are const.
    mutable std::vector<std::string> compiled;
    mutable std::vector<int> modes;

    // Logs the text before judging it, so a formula that does not compile is listed too. Null
    // reports the failure.
    std::unique_ptr<CompiledFormula> CompileCondition(const String& text) const override
    {
        compiled.emplace_back(text.GetText());
        if (compiled.back() == "bad")
            return nullptr;
        return std::make_unique<FakeFormula>(text.GetText());
    }
    // The cast relies on the formula having been made by CompileCondition above. The mode is
    // logged first, so runs that fail are counted as well.
    bool Execute(const CompiledFormula& formula, const FormulaContext& context, FormulaResult& result) const override
    {
        const std::string& t = static_cast<const FakeFormula&>(formula).text;
        modes.push_back(context.mode);
        if (t == "n")
        {
            result.numeric = true;
            // The samples in the context narrow the count to the cell: for row "pair" and column
            // "haut" the records are 4, 6 and 8, giving 3.
            result.number = context.samples->CountRecords(*context.survey);
            return true;
        }
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test: "v=0.5" passes and gives 0.5.
        if (t.rfind("v=", 0) == 0)
        {
            result.numeric = true;
            result.number = std::stod(t.substr(2));
            return true;
        }
        if (t.rfind("t=", 0) == 0)
        {
            // Only the text is set, which leaves the result without a number; a numeric table
            // shows such a cell as missing.
            result.text = t.substr(2).c_str();
            return true;
        }
        return false;
    }
};

class CompoundStatisticTest : public ::testing::Test
{
protected:
    CompoundStatisticTest()
        : even(&survey, "pair", [](int r) { return r % 2 == 0; }),
          odd(&survey, "impair", [](int r) { return r % 2 == 1; }),
          low(&survey, "bas", [](int r) { return r < 4; }), high(&survey, "haut", [](int r) { return r >= 4; })
    {
        survey.SetRecordCount(10);
        // Samples and labels are added in the same order, because a row or column is matched to
        // its label by position.
        rows.Add(&even);
        rows.Add(&odd);
        columns.Add(&low);
        columns.Add(&high);
        rowLabels.Add("pair");
        rowLabels.Add("impair");
        columnLabels.Add("bas");
        columnLabels.Add("haut");
    }

    // Asks for the table of the given formulas over the fixture's rows and columns. A repeated
    // request can return the same pointer, so callers must not free it.
    StatisticCompound* Get(const char* formulas, bool numeric, bool scriptMode = true)
    {
        StatisticCompound::Context context;
        context.survey = &survey;
        return GetStatisticCompound(list, none, rows, columns, rowLabels, columnLabels, StatisticRules(),
                                    StatisticRules(), formulas, numeric, scriptMode, context);
    }

    Survey survey;
    Statistics list;
    Samples none;
    PredicateSample even, odd, low, high;
    Samples rows, columns;
    Strings rowLabels, columnLabels;
    FakeEngine engine;
    // Declared after the engine it points to, so it is destroyed before it.
    ScopedService<FormulaEngine> installed{&engine};
};

TEST_F(CompoundStatisticTest, OneLineServesEveryRow)
{
    StatisticCompound* s = Get("n", true);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetKind(), KindCompound);
    const Matrix& cells = s->GetCells();
    ASSERT_EQ(cells.GetRowCount(), 2);
    ASSERT_EQ(cells.GetColumnCount(), 2);
    // Even records 0 2 | 4 6 8, odd 1 3 | 5 7 9.
    EXPECT_EQ(cells(0, 0), 2);
    EXPECT_EQ(cells(0, 1), 3);
    EXPECT_EQ(cells(1, 0), 2);
    EXPECT_EQ(cells(1, 1), 3);
    EXPECT_EQ(s->GetCellCount(1, 1, survey), 3);
    // There is no row 5; a position outside the table counts 0 records.
    EXPECT_EQ(s->GetCellCount(5, 0, survey), 0);
    ASSERT_FALSE(engine.modes.empty());
    // Script mode, the default of Get, runs formulas with mode 3; with it off, a later test sees
    // mode 1.
    EXPECT_EQ(engine.modes.front(), 3);
    // Asked again, the same table; computed once.
    size_t runs = engine.modes.size();
    EXPECT_EQ(Get("n", true), s);
    EXPECT_EQ(engine.modes.size(), runs);
}

TEST_F(CompoundStatisticTest, LinesRepeatTheirLastFormulaAndFailuresStayEmpty)
{
    struct Case
    {
        const char* formulas;
        double cells[4];
    };
    const double M = MissingValue;
    // Expected cells run row by row. A line break starts the next row and a semicolon the next
    // column, and a line that is too short repeats its last formula. So "v=1;v=2\nv=3" gives 1, 2
    // and then 3, 3. A formula that does not compile, fails or yields only text leaves its cell
    // missing.
    const Case cases[] = {
        {"v=1", {1, 1, 1, 1}},
        {"v=1;v=2\nv=3", {1, 2, 3, 3}},
        {"v=1\nerr;v=4", {1, 1, M, 4}},
        {"bad;v=2\nt=mot", {M, 2, M, M}},
        {"", {M, M, M, M}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.formulas);
        StatisticCompound* s = Get(c.formulas, true);
        ASSERT_NE(s, nullptr);
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(s->GetCells()(k / 2, k % 2), c.cells[k]);
    }
}

TEST_F(CompoundStatisticTest, CurrencySignSplitsOnlyThere)
{
    engine.compiled.clear();
    // With script mode off, the semicolon belongs to the formula and only the byte A4 separates.
    // The escape ends at the t, which is no hex digit; a digit or a letter from a to f there would
    // be read as part of it.
    StatisticCompound* s = Get("t=a;b\xA4t=c", false, false);
    ASSERT_NE(s, nullptr);
    // Four cells are filled from two compilations, as a formula that serves several cells is
    // compiled once.
    ASSERT_EQ(engine.compiled.size(), 2u);
    EXPECT_EQ(engine.compiled[0], "t=a;b");
    ASSERT_FALSE(engine.modes.empty());
    EXPECT_EQ(engine.modes.back(), 1);
    ASSERT_EQ(s->GetCellTexts().GetCount(), 4);
    EXPECT_EQ(s->GetCellTexts().GetAt(0), "a;b");
    EXPECT_EQ(s->GetCellTexts().GetAt(3), "c");
}

TEST_F(CompoundStatisticTest, TextCellsShowNumbersAndWords)
{
    // The second row fails in both columns, and a failed cell shows as empty text.
    StatisticCompound* s = Get("v=0.5;t=mot\nerr", false);
    ASSERT_NE(s, nullptr);
    const Strings& texts = s->GetCellTexts();
    ASSERT_EQ(texts.GetCount(), 4);
    EXPECT_EQ(texts.GetAt(0), "0.5");
    EXPECT_EQ(texts.GetAt(1), "mot");
    EXPECT_EQ(texts.GetAt(2), "");
    // A table that is not numeric keeps its results as texts, and its matrix of numbers has no
    // rows.
    EXPECT_EQ(s->GetCells().GetRowCount(), 0);
}

TEST_F(CompoundStatisticTest, TotalsPercentagesAndRanks)
{
    // The first row is missing throughout and the second holds 1 and 3. All figures below follow
    // from these two numbers.
    StatisticCompound* s = Get("err\nv=1;v=3", true);
    ASSERT_NE(s, nullptr);
    Vector rowTotals, columnTotals;
    // Missing cells add nothing: the total is 1 + 3 = 4 and the first row's total is 0.
    EXPECT_EQ(s->GetTotals(rowTotals, columnTotals), 4);
    EXPECT_EQ(rowTotals[0], 0);
    EXPECT_EQ(columnTotals[1], 3);
    Matrix table;
    Vector rowMargins, columnMargins;
    // Mode 1 takes percentages within the row: 3 of 4 is 75, and the first column's margin is 1 of
    // 4, or 25.
    s->GetPercentages(1, table, rowMargins, columnMargins);
    // A row of missing cells stays missing and its margin is 100.
    EXPECT_EQ(table(0, 0), MissingValue);
    EXPECT_EQ(rowMargins[0], 100);
    EXPECT_DOUBLE_EQ(table(1, 1), 75);
    EXPECT_DOUBLE_EQ(columnMargins[0], 25);
    // Mode 2 takes them within the column. The 1 is the only number in its column, hence 100.
    s->GetPercentages(2, table, rowMargins, columnMargins);
    EXPECT_DOUBLE_EQ(table(1, 0), 100);
    EXPECT_EQ(columnMargins[1], 100);
    // Mode 0 takes them of the grand total, 3 of 4 being 75. The second row holds that whole
    // total, so its margin is 100.
    s->GetPercentages(0, table, rowMargins, columnMargins);
    EXPECT_DOUBLE_EQ(table(1, 1), 75);
    EXPECT_DOUBLE_EQ(rowMargins[1], 100);
    // Missing cells do not take part in the ranks: nothing exceeds 3, one cell exceeds 1 and one
    // lies below 3.
    EXPECT_EQ(s->CountGreater(1, 1), 0);
    EXPECT_EQ(s->CountGreater(1, 0), 1);
    EXPECT_EQ(s->CountSmaller(1, 1), 1);
    // 32767 is the answer for a cell without a rank, either because it is missing, as here, or
    // because it lies outside the table, as at (9, 9).
    EXPECT_EQ(s->CountGreater(0, 0), 32767);
    EXPECT_EQ(s->CountSmaller(9, 9), 32767);
}

TEST_F(CompoundStatisticTest, SortRowsByFirstColumnMissingLast)
{
    StatisticCompound* s = Get("err\nv=5", true);
    ASSERT_NE(s, nullptr);
    StatisticRules rules;
    rules.sortMode = 1;
    // Sorts the table in place and moves the labels with their rows. As only one row has a number,
    // this fixes the place of missing rows but not the direction of the sort.
    s->SortRows(rules);
    EXPECT_EQ(s->GetRowLabels().GetAt(0), "impair");
    EXPECT_EQ(s->GetCells()(0, 0), 5);
    EXPECT_EQ(s->GetCells()(1, 1), MissingValue);
}

TEST_F(CompoundStatisticTest, EqualityAndClone)
{
    StatisticCompound* s = Get("n", true);
    ASSERT_NE(s, nullptr);
    auto copy = s->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Equals(*s));
    // Both the numeric flag and the formula text distinguish tables, so changing either gives
    // another one.
    EXPECT_NE(Get("n", false), s);
    EXPECT_NE(Get("v=1", true), s);
    // The script mode is no part of the equality.
    EXPECT_EQ(Get("n", true, false), s);
    EXPECT_FALSE(s->UsesFile("x.dic"));
}

// A compound grid of four rows (records 0-1, 0-3, 0-5, 0-7 of 12) and three
// columns, for the factor analyses of its numeric cells.
class CompoundAnalysisTest : public ::testing::Test
{
protected:
    CompoundAnalysisTest()
    {
        survey.SetRecordCount(12);
        for (int i = 0; i < 4; i++)
        {
            std::string name = "r" + std::to_string(i + 1);
            // The row number is captured by value, so each predicate keeps its own limit after the
            // loop: 2, 4, 6 and 8 records.
            rowSample.push_back(std::make_unique<PredicateSample>(&survey, name.c_str(),
                                                                  [i](int r) { return r < (i + 1) * 2; }));
            rows.Add(rowSample.back().get());
            rowLabels.Add(name.c_str());
        }
        for (int j = 0; j < 3; j++)
        {
            std::string name = "c" + std::to_string(j + 1);
            // Every column accepts all records, so a row's record count is the same in each of its
            // cells.
            columnSample.push_back(
                std::make_unique<PredicateSample>(&survey, name.c_str(), [](int) { return true; }));
            columns.Add(columnSample.back().get());
            columnLabels.Add(name.c_str());
        }
    }

    StatisticCompound* Get(const char* formulas)
    {
        StatisticCompound::Context context;
        context.survey = &survey;
        return GetStatisticCompound(list, none, rows, columns, rowLabels, columnLabels, StatisticRules(),
                                    StatisticRules(), formulas, true, true, context);
    }

    Survey survey;
    Statistics list;
    Samples none;
    // Owns the samples, while the lists below receive plain pointers. Being declared first, these
    // vectors outlive the lists.
    std::vector<std::unique_ptr<PredicateSample>> rowSample, columnSample;
    Samples rows, columns;
    Strings rowLabels, columnLabels;
    FakeEngine engine;
    ScopedService<FormulaEngine> installed{&engine};
};

TEST_F(CompoundAnalysisTest, CorrespondenceAnalysisOfTheCells)
{
    // The first three rows and all three columns each add up to 13, for example 10 + 2 + 1, which
    // is the mass expected below. The fourth row has no number at all.
    StatisticCompound* s = Get("v=10;v=2;v=1\nv=1;v=10;v=2\nv=2;v=1;v=10\nerr");
    ASSERT_NE(s, nullptr);
    StatisticAFC afc(&list, *s);
    EXPECT_EQ(afc.GetKind(), KindAFC);
    EXPECT_TRUE(afc.GetMessage().IsEmpty());
    // A table of three rows and three columns has at most 3 - 1 = 2 axes, so their two shares of
    // inertia must make up 100.
    ASSERT_EQ(afc.GetEigenvalues().GetCount(), 2);
    EXPECT_NEAR(afc.GetInertiaPercentage(0) + afc.GetInertiaPercentage(1), 100, 1e-9);
    // The row without a number is left out with its label.
    ASSERT_EQ(afc.GetRowLabels().GetCount(), 3);
    EXPECT_EQ(afc.GetRowLabels().GetAt(2), "r3");
    ASSERT_EQ(afc.GetElementLabels().GetCount(), 3);
    for (int k = 0; k < 3; k++)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(afc.GetElementLabels().GetAt(k), columnLabels.GetAt(k));
        // Columns carry question 0 and rows question 1, and categories count from 1 in both.
        EXPECT_EQ(afc.GetElementQuestions()[k], 0);
        EXPECT_EQ(afc.GetElementCategories()[k], k + 1);
        EXPECT_EQ(afc.GetRowQuestions()[k], 1);
        EXPECT_EQ(afc.GetRowCategories()[k], k + 1);
        EXPECT_DOUBLE_EQ(afc.GetRowMasses()[k], 13);
        EXPECT_DOUBLE_EQ(afc.GetElementMasses()[k], 13);
    }
    EXPECT_EQ(afc.GetRowCoordinates().GetRowCount(), 3);
    EXPECT_EQ(afc.GetQuestionCount(), 0);
}

TEST_F(CompoundAnalysisTest, CellWithoutNumberCountsAsZero)
{
    // The two tables differ in one cell, the third of the first row, which is 0 here and missing
    // in the other. A row with some numbers is kept, unlike one that has none.
    StatisticCompound* withZero = Get("v=10;v=2;v=0\nv=1;v=10;v=2\nv=2;v=1;v=10\nv=3;v=3;v=5");
    StatisticCompound* withMissing = Get("v=10;v=2;err\nv=1;v=10;v=2\nv=2;v=1;v=10\nv=3;v=3;v=5");
    ASSERT_NE(withZero, nullptr);
    ASSERT_NE(withMissing, nullptr);
    StatisticAFC a(&list, *withZero);
    StatisticAFC b(&list, *withMissing);
    ASSERT_TRUE(a.GetMessage().IsEmpty());
    ASSERT_TRUE(b.GetMessage().IsEmpty());
    // The sizes are asserted first, since the loops index both matrices by the size of the first.
    ASSERT_EQ(a.GetElementCoordinates().GetRowCount(), b.GetElementCoordinates().GetRowCount());
    ASSERT_EQ(a.GetElementCoordinates().GetColumnCount(), b.GetElementCoordinates().GetColumnCount());
    for (int j = 0; j < a.GetElementCoordinates().GetRowCount(); j++)
    {
        for (int k = 0; k < a.GetElementCoordinates().GetColumnCount(); k++)
            EXPECT_NEAR(a.GetElementCoordinates()(j, k), b.GetElementCoordinates()(j, k), 1e-12);
    }
}

TEST_F(CompoundAnalysisTest, PrincipalComponentsOfTheRows)
{
    // The third row has no numbers and drops out, leaving r1, r2 and r4.
    StatisticCompound* s = Get("v=1;v=2;v=4\nv=2;v=1;v=3\nerr\nv=3;v=5;v=1");
    ASSERT_NE(s, nullptr);
    StatisticACP acp(&list, KindACP, *s, survey);
    EXPECT_EQ(acp.GetKind(), KindACP);
    ASSERT_TRUE(acp.GetMessage().IsEmpty());
    ASSERT_EQ(acp.GetElementLabels().GetCount(), 3);
    const char* labels[] = {"r1", "r2", "r4"};
    // The masses are the rows' record counts, (i + 1) * 2 for the original positions 0, 1 and 3.
    const double masses[] = {2, 4, 8};
    const int ids[] = {0, 1, 3};
    for (int i = 0; i < 3; i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(acp.GetElementLabels().GetAt(i), labels[i]);
        EXPECT_DOUBLE_EQ(acp.GetElementMasses()[i], masses[i]);
        // The question keeps the row's original position, so r4 has 3 although it is third in the
        // result; the category is that position plus 1.
        EXPECT_EQ(acp.GetElementQuestions()[i], ids[i]);
        EXPECT_EQ(acp.GetElementCategories()[i], ids[i] + 1);
    }
    double sum = 0;
    for (double v : acp.GetEigenvalues())
        sum += v;
    // The eigenvalues of a correlation matrix add up to its number of variables, here 3.
    EXPECT_NEAR(sum, 3, 1e-9);
    EXPECT_EQ(acp.GetElementCoordinates().GetRowCount(), 3);
}

TEST_F(CompoundAnalysisTest, PrincipalComponentsWithoutCompleteRow)
{
    StatisticCompound* s = Get("err");
    ASSERT_NE(s, nullptr);
    // Construction succeeds even with nothing to analyse. The problem is reported through the
    // message and the element list stays empty, so the message has to be read before any result is
    // used.
    StatisticACP2 acp(&list, *s, survey);
    EXPECT_EQ(acp.GetKind(), KindACP2);
    EXPECT_EQ(acp.GetMessage(), Literal("le nombre de modalités effectives est insuffisant"));
    EXPECT_EQ(acp.GetElementLabels().GetCount(), 0);
}
} // namespace
