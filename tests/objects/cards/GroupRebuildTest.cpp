/*
 * Builds group cards over a small survey and checks which children appear and where they stand in
 * the card's grid. A test adds questions to a GroupFixture, makes a card, sets its parts and chart
 * options, then calls Recompute for the statistics and BuildChildren for the labels, table, charts
 * and legend. The tests that read map limits or wrapped lines also give the card a rectangle and
 * call Layout with a MeasuringDC, because those values come from laying out.
 */
#include "objects/charts/Graphic.h"
#include "objects/charts/GraphicBars.h"
#include "objects/charts/GraphicCard.h"
#include "objects/charts/GraphicMoustache.h"
#include "objects/labels/Label.h"
#include "objects/labels/Legend.h"
#include "objects/results/cells/Cells.h"
#include "tests/objects/MeasuringDC.h"
#include "tests/objects/cards/GroupTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using grouptest::GroupFixture;

namespace
{

// Clears every part first, so a test does not depend on what a new card shows. Title and text
// parts must therefore be set after this call.
void ShowParts(GroupObject& card, bool table, bool chart)
{
    for (int& part : card.parts)
        part = 0;
    card.parts[ResultsObject::TablePart] = table ? 1 : 0;
    card.parts[ResultsObject::ChartPart] = chart ? 1 : 0;
}

} // namespace

TEST(GroupRebuild, ACardWithNothingToShowShowsItsName)
{
    GroupFixture f;
    auto card = f.Card({});
    ShowParts(*card, false, false);
    card->Recompute();
    card->BuildChildren();
    // ShowParts left this at 0, so the card set the 1 itself: with nothing else to show it falls
    // back to its name.
    EXPECT_EQ(card->parts[ResultsObject::TitlePart], 1);
    ASSERT_NE(card->nameLabel, nullptr);
    EXPECT_EQ(card->GetChildCount(), 1);
}

TEST(GroupRebuild, BoxPlotsBesideTheTable)
{
    for (int totals : {0, 1})
    {
        GroupFixture f;
        f.Numeric("X");
        f.Numeric("Y");
        f.Numeric("Z");
        auto card = f.Card({"X", "Y", "Z"});
        ShowParts(*card, true, true);
        card->chartModel = "boxplot0";
        card->chartPosition = 0;
        card->totals = totals;
        card->Recompute();
        card->BuildChildren();
        ASSERT_NE(card->table, nullptr);
        ASSERT_EQ(card->charts.size(), 3u);
        // Rows are counted from the table's own first row, which is one lower when a variables
        // label stands above it.
        const int top = card->table->row;
        EXPECT_EQ(top, card->variablesLabel ? 1 : 0) << "under the question list";
        // The table spans what stands beside it: one label and three charts make 4 rows, and with
        // totals a second label under the charts makes 5. With top = 1 the labels are in rows 1
        // and 5 and the charts in 2, 3 and 4.
        EXPECT_EQ(card->table->rowSpan, totals ? 5 : 4);
        ASSERT_EQ(card->chartLabels.size(), totals ? 2u : 1u);
        EXPECT_EQ(card->chartLabels[0]->row, top);
        EXPECT_EQ(card->chartLabels[0]->column, 1);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(card->charts[static_cast<std::size_t>(i)]->row, top + i + 1);
            EXPECT_EQ(card->charts[static_cast<std::size_t>(i)]->column, 1);
        }
        if (totals)
        {
            EXPECT_EQ(card->chartLabels[1]->row, top + 4);
        }
    }
}

TEST(GroupRebuild, ThePieWithCategoryNamesHasNoLegend)
{
    GroupFixture f;
    f.Closed("A", 2);
    f.Closed("B", 3);
    auto card = f.Card({"A", "B"});
    card->tableLayout = 1;
    ShowParts(*card, false, true);
    card->chartModel = "pie0";
    card->chartFFNames = 1;
    card->Recompute();
    card->BuildChildren();
    EXPECT_FALSE(card->charts.empty());
    EXPECT_EQ(card->legends, nullptr);
    // Only a display option changes, so the statistics of the first Recompute still serve and
    // rebuilding the children is enough.
    card->chartFFNames = 0;
    card->BuildChildren();
    EXPECT_NE(card->legends, nullptr);

    // chartFFNames stays 0, the value that just gave a legend, so its absence now comes from the
    // table being shown.
    ShowParts(*card, true, true);
    card->BuildChildren();
    EXPECT_NE(card->table, nullptr);
    EXPECT_EQ(card->legends, nullptr) << "a card with a table has no chart legend";
}

TEST(GroupRebuild, TheTableBelowTheLabelsAndTheChartBelowTheTable)
{
    GroupFixture f;
    f.Closed("A", 2);
    f.Closed("B", 3);
    auto card = f.Card({"A", "B"});
    card->tableLayout = 1;
    ShowParts(*card, true, true);
    card->parts[ResultsObject::TitlePart] = 1;
    card->chartModel = "bar0";
    card->chartPosition = 1;
    card->Recompute();
    card->BuildChildren();
    ASSERT_NE(card->nameLabel, nullptr);
    ASSERT_NE(card->table, nullptr);
    ASSERT_EQ(card->charts.size(), 1u);
    EXPECT_EQ(card->nameLabel->row, 0);
    const int tableRow = card->table->row;
    // Only a lower bound is fixed for the table; the chart is then checked against the row the
    // table really got.
    EXPECT_GE(tableRow, 1);
    EXPECT_EQ(card->charts[0]->row, tableRow + 1);
    EXPECT_EQ(card->charts[0]->column, 0);
}

// Beside the table the charts sit at the left and bottom of their cells;
// below it they keep the grid's centring. The card's text gets its own row
// under the profile caption.
TEST(GroupRebuild, SideChartsAlignLeftAndBottomAndTheTextHasItsRow)
{
    for (int position : {0, 1})
    {
        SCOPED_TRACE(position);
        GroupFixture f;
        f.Numeric("X");
        f.Numeric("Y");
        auto card = f.Card({"X", "Y"});
        ShowParts(*card, true, true);
        card->parts[ResultsObject::TextPart] = 1;
        card->SetText("Notre commentaire");
        card->chartModel = "boxplot0";
        card->chartPosition = position;
        card->Recompute();
        card->BuildChildren();
        ASSERT_EQ(card->charts.size(), 2u);
        for (const Graphic* chart : card->charts)
            EXPECT_EQ(chart->align, position == 0 ? (1 | 8) : 0);
        Label* text = card->GetLabel();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(cardstest::Text(text->GetText()), "Notre commentaire");
        ASSERT_NE(card->table, nullptr);
        EXPECT_EQ(card->table->row, text->row + 1) << "the table under the text";
        EXPECT_EQ(text->columnSpan, 0);
    }
}

// The map of a list layout analyses the list's one table: with two closed
// questions side by side there is a map, not the message of a missing
// analysis, and the card's computed analysis is kept.
TEST(GroupRebuild, TheListLayoutsMapAnalysesItsTable)
{
    GroupFixture f(60);
    // Each question leans to another category, so the table has inertia.
    const char* names[] = {"A", "B", "C"};
    // Three answers in five go to the question's own category q + 1, the rest go round all three.
    // Of 60 records that is 36 direct answers plus 8 of the other 24, so A counts 44, 8, 8, B
    // counts 8, 44, 8 and C counts 8, 8, 44.
    for (int q = 0; q < 3; ++q)
    {
        Question* question = studytest::AddQuestion(f.survey, 1, names[q], "un;deux;trois");
        std::vector<int> codes;
        for (int r = 0; r < 60; ++r)
            codes.push_back(r % 5 < 3 ? q + 1 : (q + r) % 3 + 1);
        studytest::SetCodes(*question, codes);
    }
    auto card = f.Card({"A", "B", "C"});
    card->tableLayout = 2;
    ShowParts(*card, false, true);
    card->chartModel = "mapping0";
    card->Recompute();
    ASSERT_GT(card->flatStatistics.GetCount(), 0);
    // Kept to compare the pointer after the build: drawing the map must not replace the analysis
    // that Recompute stored.
    StatisticXXX* computed = card->analysis;
    card->BuildChildren();
    EXPECT_EQ(card->analysis, computed);
    ASSERT_EQ(card->charts.size(), 1u) << (card->mapMessage ? cardstest::Text(card->mapMessage->GetText()) : "");
    EXPECT_EQ(card->mapMessage, nullptr);

    // Laid out, the map's computed limits go back to the card, unless fixed.
    card->rect = {0, 0, 600, 600};
    MeasuringDC dc;
    card->Layout(dc);
    const auto* map = dynamic_cast<const GraphicCard*>(card->charts[0]);
    ASSERT_NE(map, nullptr);
    EXPECT_LT(map->xMin, map->xMax);
    EXPECT_EQ(card->map.left, map->xMin);
    EXPECT_EQ(card->map.right, map->xMax);
    EXPECT_EQ(card->map.bottom, map->yMin);
    EXPECT_EQ(card->map.top, map->yMax);
    // Fitting 2 fixes the limits. The -7 is set by hand, so a Layout that still wrote computed
    // limits back would overwrite it.
    card->map.fitting = 2;
    card->map.left = -7;
    card->Layout(dc);
    EXPECT_EQ(card->map.left, -7);
}

// A bar chart of one series beside the table keeps its bars level with the
// table rows: each row heading laid out on several lines gives the chart's
// category as many extra lines.
TEST(GroupRebuild, BarsBesideTheTableFollowWrappedRowHeadings)
{
    GroupFixture f(30);
    Question* c = studytest::AddQuestion(
        f.survey, 1, "C",
        "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda;court;"
        "un autre intitule assez long pour passer sur plusieurs lignes du tableau");
    std::vector<int> codes;
    for (int r = 0; r < 30; ++r)
        codes.push_back(r % 3 + 1);
    studytest::SetCodes(*c, codes);
    f.Numeric("X");
    auto card = f.Card({"C", "X"});
    ShowParts(*card, true, true);
    card->chartModel = "bar0";
    card->chartPosition = 0;
    // Keeps the categories of C in rows, so that each has a row heading for its bar to line up
    // with.
    card->numericPlacement = 2;
    card->Recompute();
    card->BuildChildren();
    ASSERT_NE(card->table, nullptr);
    ASSERT_EQ(card->charts.size(), 1u);
    auto* bars = dynamic_cast<GraphicBars*>(card->charts[0]);
    ASSERT_NE(bars, nullptr);
    card->rect = {0, 0, 500, 400};
    MeasuringDC dc;
    card->Layout(dc);
    std::vector<std::pair<int, int>> expected;
    for (int i = 0; i < card->table->GetCellCount(); ++i)
    {
        const Cell* cell = card->table->GetCell(i);
        // Row 0 holds the column headings, so category 0 is in row 1. A heading in row 2 laid out
        // on 3 lines gives the pair (1, 2): second category, two extra lines.
        if (cell->column == 0 && cell->row > 0 && cell->GetLineCount() > 1)
            expected.emplace_back(cell->row - 1, cell->GetLineCount() - 1);
    }
    // Without a wrapped heading both lists could be empty and the comparison would prove nothing.
    ASSERT_FALSE(expected.empty()) << "the long headings wrap";
    EXPECT_EQ(bars->extraLines, expected);

    card->chartPosition = 1;
    card->BuildChildren();
    card->Layout(dc);
    auto* below = dynamic_cast<GraphicBars*>(card->charts[0]);
    ASSERT_NE(below, nullptr);
    EXPECT_TRUE(below->extraLines.empty()) << "under the table nothing is aligned";
}
