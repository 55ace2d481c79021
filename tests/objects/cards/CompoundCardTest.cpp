/*
 * Exercises the compound card from its settings to its output: naming, numbered properties, row
 * and column exchange, question renaming, computed tables, totals, sorting, painting, HTML and the
 * XML definition. Most table tests follow one path: a fixture supplies the survey and a grid of
 * categories, the card takes its axes from it, the cells text gives the expressions, and the build
 * produces the parts that are then read back cell by cell. Options have to be set before the build
 * to show in its result. In expressions such as "v=2", the figure after the sign is the value the
 * cell is expected to show.
 */
#include "objects/cards/ResultCardKinds.h"
#include "objects/cards/compound/CompoundObject.h"
#include "objects/charts/GraphicBars.h"
#include "objects/charts/GraphicRing.h"
#include "objects/labels/Label.h"
#include "objects/labels/Legend.h"
#include "objects/results/cells/Cell.h"
#include "objects/results/cells/Cells.h"
#include "tests/objects/cards/CardsTestSupport.h"
#include "tests/objects/cards/CompoundTestSupport.h"
#include "tests/support/SurveyAnswers.h"
#include "tests/support/TestOutput.h"

#include "core/MissingValue.h"
#include "core/text/NumberPattern.h"
#include "stats/StatisticCompound.h"
#include "survey/Survey.h"
#include "ui/draw/DC.h"
#include "html/HTMLOutputStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

using cardstest::Text;
using compoundtest::CellAt;
using compoundtest::CompoundFixture;

TEST(CompoundObject, NewCardShowsItsTitleOnlyAndIsNumbered)
{
    CompoundFixture f(4);
    auto first = f.Card();
    EXPECT_EQ(first->parts[ResultsObject::TitlePart], 1);
    EXPECT_EQ(first->parts[ResultsObject::TablePart], 0);
    EXPECT_EQ(first->groups[ResultsObject::DescriptionGroup].background, 65535);
    // The automatic number depends on the cards listed on the sheet, so the card must be in the
    // list before its title is emptied.
    f.sheet.objects = {first.get()};
    // A title made of spaces counts as empty and gets the automatic name.
    first->SetTitle("  ");
    EXPECT_EQ(first->GetName(), Literal("Tableau composé n°1"));
    // Two cards on the sheet, the count's name taken by the first.
    auto second = f.Card();
    f.sheet.objects = {first.get(), second.get()};
    first->SetTitle(Literal("Tableau composé n°2"));
    second->SetTitle(String());
    // Two cards would give number 2, but that name is in use, so the numbering moves on to 3.
    EXPECT_EQ(second->GetName(), Literal("Tableau composé n°3"));
    second->SetTitle(" Ventes ");
    EXPECT_EQ(second->GetName(), "Ventes");
}

TEST(CompoundObject, EveryDisplayFlagOffTurnsTheNameBackOn)
{
    CompoundFixture f(4);
    auto card = f.Card();
    // With no part left to show, BuildChildren must set the title flag again and create the title,
    // or the card would have nothing to display.
    for (int& part : card->parts)
        part = 0;
    card->BuildChildren();
    EXPECT_EQ(card->parts[ResultsObject::TitlePart], 1);
    EXPECT_NE(card->titlePart, nullptr);
}

TEST(CompoundObject, RulesProperties)
{
    CompoundFixture f(1);
    auto card = f.Card();
    // The width is kept as a whole number of hundredths: 12.345 becomes 1235 and reads back as
    // 12.35, so the third decimal is lost.
    card->SetProperty(189, Variant(12.345));
    EXPECT_EQ(card->rowRules.sdClassWidth, 1235);
    EXPECT_DOUBLE_EQ(card->GetProperty(189).ToDouble(), 12.35);
    // Rounded, not cut: 0.57 is 56.999... hundredths in binary.
    card->SetProperty(189, Variant(0.57));
    EXPECT_EQ(card->rowRules.sdClassWidth, 57);
    const struct
    {
        // The property written is the maximum percentage and the one read back is the minimum, to
        // show that setting one bound leaves the other at 3.
        int set;
        int kept;
        bool rows;
    } cases[] = {{201, 200, true}, {226, 225, false}};
    for (const auto& c : cases)
    {
        StatisticRules& rules = c.rows ? card->rowRules : card->columnRules;
        rules.minPercentage = 3;
        card->SetProperty(c.set, Variant("45%"));
        EXPECT_DOUBLE_EQ(rules.maxPercentage, 45) << c.set;
        EXPECT_DOUBLE_EQ(rules.minPercentage, 3) << c.set;
        EXPECT_EQ(Text(card->GetProperty(c.kept).ToString()), "3.0%") << c.kept;
    }
    // The simplify bits one at a time, the sort setting, an empty value.
    card->SetProperty(194, Variant(1));
    // Writing 0 through 197 must leave the bit set through 194 alone, so the flags stay at 1.
    card->SetProperty(197, Variant(0));
    EXPECT_EQ(card->rowRules.simplifyFlags, 1);
    card->SetProperty(204, Variant(3));
    EXPECT_EQ(card->rowRules.sortMode, 3);
    card->SetProperty(229, Variant(2));
    EXPECT_EQ(card->columnRules.sortMode, 2);
    // An empty value is ignored: the sort mode stays at 3 and does not fall back to 0.
    card->SetProperty(204, Variant());
    EXPECT_EQ(card->rowRules.sortMode, 3);
    // The axes' defaults: categories counted, scales not read as numbers.
    EXPECT_EQ(CompoundObject(&f.sheet).GetProperty(183).ToInt(), 0);
    EXPECT_EQ(CompoundObject(&f.sheet).GetProperty(185).ToInt(), 1);
}

TEST(CompoundObject, BackgroundOfTheFirstDisplayedPart)
{
    CompoundFixture f(1);
    auto card = f.Card();
    card->SetProperty(240, Variant(255));
    EXPECT_EQ(card->groups[ResultsObject::DescriptionGroup].background, 255);
    // Property 240 has no fixed target. With the title shown it reaches the description group;
    // once the title is off and the table on, the same number reads and writes the table group.
    card->parts[ResultsObject::TitlePart] = 0;
    card->parts[ResultsObject::TablePart] = 1;
    card->SetProperty(240, Variant(127));
    EXPECT_EQ(card->groups[ResultsObject::TableGroup].background, 127);
    EXPECT_EQ(card->GetProperty(240).ToInt(), 127);
    EXPECT_EQ(card->chartLabels, 1);
}

TEST(CompoundObject, ExchangeRowsAndColumnsTransposesTheCells)
{
    CompoundFixture f(1);
    auto card = f.Card();
    // The lines have unequal lengths on purpose. Column A;D becomes the first line, while B and C
    // have nothing below them and must come out without a trailing separator, so that a second
    // exchange gives the first text back.
    card->cells = "A;B;C\r\nD";
    card->rowMode = 1;
    card->rowVariable = "Q1";
    // The profiles must change sides along with the mode and the variable, so a single one is put
    // on the columns and looked for on the rows.
    card->columnProfiles.Add(new Profile());
    card->ExchangeRowsAndColumns();
    EXPECT_EQ(Text(card->cells), "A;D\r\nB\r\nC");
    EXPECT_EQ(card->columnMode, 1);
    EXPECT_EQ(card->columnVariable, "Q1");
    EXPECT_EQ(card->rowProfiles.GetCount(), 1);
    EXPECT_EQ(card->columnProfiles.GetCount(), 0);
    EXPECT_TRUE(card->modified);
    card->ExchangeRowsAndColumns();
    EXPECT_EQ(Text(card->cells), "A;B;C\r\nD");
}

TEST(CompoundObject, RenameFollowsCellsAndProfilesNotTheAxisNames)
{
    CompoundFixture f(2);
    Question* q = studytest::AddQuestion(f.survey, 1, "Q1", "a;b");
    auto card = f.Card();
    card->rowMode = 1;
    card->rowVariable = "Q1";
    // The name appears as a function argument, alone in a line and in a second line, so the
    // renaming has to reach each of these places.
    card->cells = "Moyenne(Q1);Q1\r\nQ1";
    auto* p = new Profile();
    p->expression = "Q1=1";
    card->columnProfiles.Add(p);
    card->RenameQuestion(*q, "Q9");
    EXPECT_EQ(Text(card->cells), "Moyenne(Q9);Q9\r\nQ9");
    // The expression went in as "Q1=1" and comes back with spaces round the sign, so renaming does
    // more to it than replace the name.
    EXPECT_EQ(Text(p->expression), "Q9 = 1");
    // The axis keeps the old name after RenameQuestion, so a caller cannot count on that method to
    // update it.
    EXPECT_EQ(card->rowVariable, "Q1");
}

TEST(CompoundObject, EmptyCellsCountTheRecordsOfEachIntersection)
{
    CompoundFixture f(6);
    f.Axes({1, 1, 2, 2, 2, 1}, "a;b", {1, 2, 1, 2, 1, 1}, "x;y");
    auto card = f.Card();
    f.UseAxes(*card);
    f.Build(*card);
    // The build writes the default counting expression into the empty cells text, so the card's
    // definition changes as well as its table.
    EXPECT_EQ(Text(card->cells), "NombreObservations");
    ASSERT_NE(card->tablePart, nullptr);
    // a: records 0 1 5 (x x x... 0:x 1:y 5:x); b: records 2 3 4 (x y x).
    EXPECT_EQ(CellAt(*card->tablePart, 1, 1), "2");
    EXPECT_EQ(CellAt(*card->tablePart, 1, 2), "1");
    EXPECT_EQ(CellAt(*card->tablePart, 2, 1), "2");
    EXPECT_EQ(CellAt(*card->tablePart, 2, 2), "1");
    EXPECT_EQ(CellAt(*card->tablePart, 1, 0), "a");
    EXPECT_EQ(CellAt(*card->tablePart, 0, 2), "y");
}

TEST(CompoundObject, ExpressionsOfALineAndLinesOfTheRows)
{
    struct Case
    {
        const char* cells;
        int rows;
        std::vector<std::vector<std::string>> expected;
    };
    // When expressions run out, the last one is repeated: two for four columns give 1, 2, 2, 2.
    // Lines follow the same rule down the rows, so with five rows the second line serves rows 2 to
    // 5.
    const Case cases[] = {
        {"v=1;v=2", 1, {{"1", "2", "2", "2"}}},
        {"v=1\r\nv=2", 5, {{"1", "1", "1", "1"}, {"2", "2", "2", "2"}, {"2", "2", "2", "2"}, {"2", "2", "2", "2"},
                           {"2", "2", "2", "2"}}},
    };
    for (const Case& c : cases)
    {
        CompoundFixture f(20);
        f.Grid(c.rows, 4);
        auto card = f.Card();
        f.UseAxes(*card);
        card->cells = c.cells;
        f.Build(*card);
        ASSERT_NE(card->tablePart, nullptr) << c.cells;
        for (int r = 0; r < c.rows; ++r)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(CellAt(*card->tablePart, r + 1, k + 1), c.expected[r][k]) << c.cells << " " << r << k;
    }
}

TEST(CompoundObject, ALineWithTheCurrencySignIsSplitOnItOnly)
{
    CompoundFixture f(4);
    f.Grid(1, 2);
    auto card = f.Card();
    f.UseAxes(*card);
    // With the currency sign in the line, the semicolon is part of the first expression. The
    // hexadecimal escape ends before "v", which is not a hexadecimal digit; a letter from a to f
    // there would be taken into it.
    card->cells = "v=1;x\xA4v=2";
    f.Build(*card);
    EXPECT_EQ(f.engine.compiled, (std::vector<std::string>{"v=1;x", "v=2"}));
    EXPECT_EQ(CellAt(*card->tablePart, 1, 1), "1");
    EXPECT_EQ(CellAt(*card->tablePart, 1, 2), "2");
}

TEST(CompoundObject, AFailingExpressionLeavesItsCellMissing)
{
    CompoundFixture f(4);
    f.Grid(1, 3);
    auto card = f.Card();
    f.UseAxes(*card);
    card->cells = "v=1;err;v=3";
    f.Build(*card);
    EXPECT_EQ(CellAt(*card->tablePart, 1, 1), "1");
    // The expected text comes from the card's own formatting of a missing value, so the test does
    // not depend on how that is written.
    EXPECT_EQ(CellAt(*card->tablePart, 1, 2), Text(card->FormatNumber(MissingValue)));
    EXPECT_EQ(CellAt(*card->tablePart, 1, 3), "3");
}

TEST(CompoundObject, SortByTheFirstColumnMovesTheCountsWithTheRows)
{
    CompoundFixture f(6);
    // Rows a (1 record), b (2), c (3); one column.
    f.Axes({1, 2, 2, 3, 3, 3}, "a;b;c", {1, 1, 1, 1, 1, 1}, "x");
    auto card = f.Card();
    f.UseAxes(*card);
    card->cells = "v=5\r\nerr\r\nv=7";
    // Mode 2 puts the largest value first and the missing one last: 5, missing, 7 for a, b, c
    // becomes c, a, b. The record counts 1, 2, 3 must follow as 3, 1, 2.
    card->SetProperty(204, Variant(2));
    f.Build(*card);
    ASSERT_NE(card->statistic, nullptr);
    EXPECT_EQ(CellAt(*card->tablePart, 1, 0), "c");
    EXPECT_EQ(CellAt(*card->tablePart, 2, 0), "a");
    EXPECT_EQ(CellAt(*card->tablePart, 3, 0), "b");
    EXPECT_EQ(CellAt(*card->tablePart, 1, 1), "7");
    EXPECT_EQ(CellAt(*card->tablePart, 2, 1), "5");
    // Clone returns a pointer to the base type, so ownership is released and taken again under the
    // derived type that SortAndMeasure needs. Working on the copy keeps the card's own statistic
    // out of the second sort.
    auto copy = std::unique_ptr<StatisticCompound>(static_cast<StatisticCompound*>(card->statistic->Clone().release()));
    CompoundFigures figures;
    card->SortAndMeasure(*copy, figures);
    ASSERT_EQ(figures.counts.size(), 3u);
    ASSERT_FALSE(figures.counts[0].empty());
    EXPECT_EQ(figures.counts[0][0], 3);
    ASSERT_FALSE(figures.counts[1].empty());
    EXPECT_EQ(figures.counts[1][0], 1);
    ASSERT_FALSE(figures.counts[2].empty());
    EXPECT_EQ(figures.counts[2][0], 2);
}

TEST(CompoundObject, TruncationHidesTheTotalRowNotTheTotalColumn)
{
    // Ten rows are cut to 3 in the first pass. In the second the limit equals the row count, so
    // nothing is cut, yet the total row must still be absent.
    for (int truncation : {3, 10})
    {
        CompoundFixture f(20);
        f.Grid(10, 2);
        auto card = f.Card();
        f.UseAxes(*card);
        card->cells = "v=1";
        card->tableOptions = 1 | 2;
        card->truncation = truncation;
        f.Build(*card);
        ASSERT_NE(card->tablePart, nullptr);
        const int shown = std::min(truncation, 10);
        EXPECT_EQ(CellAt(*card->tablePart, shown, 0), "r" + std::to_string(shown)) << truncation;
        // The "?" is expected where the table has no such cell, here the place the total row would
        // take.
        EXPECT_EQ(CellAt(*card->tablePart, shown + 1, 0), "?") << truncation;
        EXPECT_EQ(CellAt(*card->tablePart, 0, 3), "Total") << truncation;
        // The row holds 1 in each of its two columns, so its total is 2.
        EXPECT_EQ(CellAt(*card->tablePart, 1, 3), "2") << truncation;
    }
}

TEST(CompoundObject, TotalsComeFirstWithBitFour)
{
    CompoundFixture f(20);
    f.Grid(2, 2);
    auto card = f.Card();
    f.UseAxes(*card);
    card->cells = "v=1;v=2\r\nv=3;v=4";
    card->tableOptions = 1 | 2 | 4;
    f.Build(*card);
    EXPECT_EQ(CellAt(*card->tablePart, 1, 0), "Total");
    EXPECT_EQ(CellAt(*card->tablePart, 0, 1), "Total");
    // The grand total 1 + 2 + 3 + 4 = 10 moves to the first corner. Next to it comes the first
    // column's total, 1 + 3 = 4, and below it the first row's, 1 + 2 = 3.
    EXPECT_EQ(CellAt(*card->tablePart, 1, 1), "10");
    EXPECT_EQ(CellAt(*card->tablePart, 1, 2), "4");
    EXPECT_EQ(CellAt(*card->tablePart, 2, 1), "3");
    EXPECT_EQ(CellAt(*card->tablePart, 3, 3), "4");
}

TEST(CompoundObject, ARowLabelPatternFormatsItsRow)
{
    CompoundFixture f(4);
    auto card = f.Card();
    // The part of a label after the semicolon is a number pattern: it leaves the heading and
    // formats each figure of that row. "Lyon" has none, so its row keeps the card's format.
    f.Profiles(*card, {"Paris;0.0 %", "Lyon"}, {"x", "y"});
    card->cells = "v=0.1234;v=0.5\r\nv=0.25";
    f.Build(*card);
    ASSERT_NE(card->tablePart, nullptr);
    EXPECT_EQ(CellAt(*card->tablePart, 1, 0), "Paris");
    EXPECT_EQ(CellAt(*card->tablePart, 1, 1), Text(FormatNumberByPattern(0.1234, "0.0 %")));
    EXPECT_EQ(CellAt(*card->tablePart, 1, 2), Text(FormatNumberByPattern(0.5, "0.0 %")));
    EXPECT_EQ(CellAt(*card->tablePart, 2, 1), Text(card->FormatNumber(0.25)));
}

TEST(CompoundObject, TextsHaveNoTotals)
{
    CompoundFixture f(4);
    f.Grid(2, 2);
    auto card = f.Card();
    f.UseAxes(*card);
    // Content 2 makes the cells texts, which cannot be added up or drawn. The totals and the chart
    // are still requested below, to show that the build leaves them out.
    card->content = 2;
    card->tableOptions = 1 | 2;
    card->parts[ResultsObject::ChartPart] = 1;
    card->cells = "t=oui;v=2";
    f.Build(*card);
    ASSERT_NE(card->tablePart, nullptr);
    EXPECT_EQ(CellAt(*card->tablePart, 1, 1), "oui");
    EXPECT_EQ(CellAt(*card->tablePart, 0, 3), "?");
    EXPECT_EQ(CellAt(*card->tablePart, 3, 0), "?");
    EXPECT_EQ(card->chartPart, nullptr);
}

TEST(CompoundObject, PaintingForAnotherRecordRecomputes)
{
    CompoundFixture f(4);
    f.Grid(1, 1);
    auto card = f.Card();
    f.UseAxes(*card);
    f.Build(*card);
    // The build has already computed the card, so only the increase from here on is measured.
    // Records 5 and 6 cost one computation each, and painting 6 again reuses the last.
    const int before = card->computations;
    DC dc(200, 200);
    card->PaintFor(dc, 5);
    card->PaintFor(dc, 6);
    EXPECT_EQ(card->computations - before, 2);
    card->PaintFor(dc, 6);
    EXPECT_EQ(card->computations - before, 2);
    EXPECT_EQ(card->record, 6);
}

TEST(CompoundObject, TheChartSitsBesideTheTableInThePage)
{
    CompoundFixture f(6);
    f.Grid(2, 2);
    auto card = f.Card();
    f.UseAxes(*card);
    card->cells = "v=1;v=2";
    card->parts[ResultsObject::ChartPart] = 1;
    card->chartPosition = 0;
    f.Build(*card);
    ASSERT_NE(card->chartPart, nullptr);
    LayoutCardOffScreen(*card);
    const auto folder = testsupport::PerTestOutput("compound");
    // The page prefix given to WriteHTML lies in this folder, so it is created before the card is
    // written.
    std::filesystem::create_directories(folder);
    Strings files;
    int counter = 1;
    const std::string html = resultstest::Html([&](HTMLOutputStream& out) {
        card->WriteHTML(out, nullptr, String(), -1, 0, false, String((folder / "page").string().c_str()), counter,
                        files);
    });
    EXPECT_NE(html.find("colspan=\"2\""), std::string::npos) << html;
    // The searches are nested to find the table inside the first cell of the top-aligned row. If a
    // piece is missing the result is npos, the largest value, and the order check below fails.
    const std::size_t tableCell = html.find("<table", html.find("<td", html.find("<tr valign=\"top\">")));
    const std::size_t chartCell = html.find("align=\"center\"");
    ASSERT_NE(chartCell, std::string::npos);
    EXPECT_LT(tableCell, chartCell);
    // The first row end after the table closes must come later than the chart's cell, which proves
    // that both share one row.
    EXPECT_GT(html.find("</tr>", html.find("</table>", tableCell)), chartCell) << html;
    EXPECT_NE(html.find("alt=\"chart\""), std::string::npos);
    EXPECT_NE(html.find("page1"), std::string::npos);
    // One chart image was written: it took number 1, as in "page1", and left the counter at 2.
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(files.GetCount(), 1);
}

TEST(CompoundObject, WithoutATableTheLegendIsAbbreviated)
{
    CompoundFixture f(6);
    f.Grid(1, 2);
    auto card = f.Card();
    f.UseAxes(*card);
    card->cells = "v=1;v=2";
    card->parts[ResultsObject::TablePart] = 0;
    card->parts[ResultsObject::ChartPart] = 1;
    // The limit of 2 is set before the build so that the legend entries are abbreviated to it.
    // There is one entry for each of the two columns.
    f.setup.maximum = 2;
    f.Build(*card);
    ASSERT_NE(card->legendPart, nullptr);
    EXPECT_EQ(card->legendPart->GetChildCount(), 2);
    const auto* entry = dynamic_cast<const Label*>(card->legendPart->GetChild(0));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Text(entry->GetText()), Text(String("c1").Abbreviate(2)));
    // With a table, no legend.
    card->parts[ResultsObject::TablePart] = 1;
    card->BuildChildren();
    EXPECT_EQ(card->legendPart, nullptr);
}

TEST(CompoundObject, AnEditedDefinitionIsReadBackOnlyWhenItIsACompound)
{
    CompoundFixture f(1);
    auto card = f.Card();
    card->SetTitle("T");
    // A very long text shows that the definition is written out whole, with no limit on the length
    // of the cells.
    card->cells = String(std::string(100000, 'x').c_str());
    const std::string whole = card->MakeDefinitionXML().GetText();
    EXPECT_NE(whole.find(std::string(100000, 'x')), std::string::npos);
    EXPECT_TRUE(card->LoadDefinitionXML("<compound style=\"1\"><cells>v=4</cells></compound>"));
    EXPECT_EQ(Text(card->cells), "v=4");
    // A definition with another root element is refused before anything is taken from it, so the
    // cells keep "v=4".
    EXPECT_FALSE(card->LoadDefinitionXML("<variable><cells>v=5</cells></variable>"));
    EXPECT_EQ(Text(card->cells), "v=4");
}
