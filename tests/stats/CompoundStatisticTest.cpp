#include "stats/StatisticCompound.h"

#include "core/MissingValue.h"
#include "stats/StatisticKinds.h"
#include "stats/Statistics.h"
#include "stats/hooks/FormulaEngine.h"
#include "tests/stats/StatsTestSupport.h"

#include <gtest/gtest.h>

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
    mutable std::vector<std::string> compiled;
    mutable std::vector<int> modes;

    std::unique_ptr<CompiledFormula> CompileCondition(const String& text) const override
    {
        compiled.emplace_back(text.GetText());
        if (compiled.back() == "bad")
            return nullptr;
        return std::make_unique<FakeFormula>(text.GetText());
    }
    bool Execute(const CompiledFormula& formula, const FormulaContext& context, FormulaResult& result) const override
    {
        const std::string& t = static_cast<const FakeFormula&>(formula).text;
        modes.push_back(context.mode);
        if (t == "n")
        {
            result.numeric = true;
            result.number = context.samples->CountRecords(*context.survey);
            return true;
        }
        if (t.rfind("v=", 0) == 0)
        {
            result.numeric = true;
            result.number = std::stod(t.substr(2));
            return true;
        }
        if (t.rfind("t=", 0) == 0)
        {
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
        rows.Add(&even);
        rows.Add(&odd);
        columns.Add(&low);
        columns.Add(&high);
        rowLabels.Add("pair");
        rowLabels.Add("impair");
        columnLabels.Add("bas");
        columnLabels.Add("haut");
        SetFormulaEngine(&engine);
    }
    ~CompoundStatisticTest() override { SetFormulaEngine(nullptr); }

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
    EXPECT_EQ(s->GetCellCount(5, 0, survey), 0);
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
    StatisticCompound* s = Get("t=a;b\xA4t=c", false, false);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(engine.compiled.size(), 2u);
    EXPECT_EQ(engine.compiled[0], "t=a;b");
    EXPECT_EQ(engine.modes.back(), 1);
    ASSERT_EQ(s->GetCellTexts().GetCount(), 4);
    EXPECT_EQ(s->GetCellTexts().GetAt(0), "a;b");
    EXPECT_EQ(s->GetCellTexts().GetAt(3), "c");
}

TEST_F(CompoundStatisticTest, TextCellsShowNumbersAndWords)
{
    StatisticCompound* s = Get("v=0.5;t=mot\nerr", false);
    ASSERT_NE(s, nullptr);
    const Strings& texts = s->GetCellTexts();
    ASSERT_EQ(texts.GetCount(), 4);
    EXPECT_EQ(texts.GetAt(0), "0.5");
    EXPECT_EQ(texts.GetAt(1), "mot");
    EXPECT_EQ(texts.GetAt(2), "");
    EXPECT_EQ(s->GetCells().GetRowCount(), 0);
}

TEST_F(CompoundStatisticTest, TotalsPercentagesAndRanks)
{
    StatisticCompound* s = Get("err\nv=1;v=3", true);
    ASSERT_NE(s, nullptr);
    Vector rowTotals, columnTotals;
    EXPECT_EQ(s->GetTotals(rowTotals, columnTotals), 4);
    EXPECT_EQ(rowTotals[0], 0);
    EXPECT_EQ(columnTotals[1], 3);
    Matrix table;
    Vector rowMargins, columnMargins;
    s->GetPercentages(1, table, rowMargins, columnMargins);
    // A row of missing cells stays missing and its margin is 100.
    EXPECT_EQ(table(0, 0), MissingValue);
    EXPECT_EQ(rowMargins[0], 100);
    EXPECT_DOUBLE_EQ(table(1, 1), 75);
    EXPECT_DOUBLE_EQ(columnMargins[0], 25);
    s->GetPercentages(2, table, rowMargins, columnMargins);
    EXPECT_DOUBLE_EQ(table(1, 0), 100);
    EXPECT_EQ(columnMargins[1], 100);
    s->GetPercentages(0, table, rowMargins, columnMargins);
    EXPECT_DOUBLE_EQ(table(1, 1), 75);
    EXPECT_DOUBLE_EQ(rowMargins[1], 100);
    EXPECT_EQ(s->CountGreater(1, 1), 0);
    EXPECT_EQ(s->CountGreater(1, 0), 1);
    EXPECT_EQ(s->CountSmaller(1, 1), 1);
    EXPECT_EQ(s->CountGreater(0, 0), 32767);
    EXPECT_EQ(s->CountSmaller(9, 9), 32767);
}

TEST_F(CompoundStatisticTest, SortRowsByFirstColumnMissingLast)
{
    StatisticCompound* s = Get("err\nv=5", true);
    ASSERT_NE(s, nullptr);
    StatisticRules rules;
    rules.sortMode = 1;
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
    EXPECT_NE(Get("n", false), s);
    EXPECT_NE(Get("v=1", true), s);
    // The script mode is no part of the equality.
    EXPECT_EQ(Get("n", true, false), s);
    EXPECT_FALSE(s->UsesFile("x.dic"));
}
} // namespace
