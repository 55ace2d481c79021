#include "objects/charts/Graphic.h"
#include "objects/charts/GraphicMoustache.h"
#include "objects/labels/Label.h"
#include "objects/labels/Legend.h"
#include "objects/results/Cells.h"
#include "tests/objects/cards/GroupTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using grouptest::GroupFixture;

namespace
{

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
        const int top = card->table->row;
        EXPECT_EQ(top, card->variablesLabel ? 1 : 0) << "under the question list";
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
            EXPECT_EQ(card->chartLabels[1]->row, top + 4);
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
    card->chartFFNames = 0;
    card->BuildChildren();
    EXPECT_NE(card->legends, nullptr);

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
    EXPECT_GE(tableRow, 1);
    EXPECT_EQ(card->charts[0]->row, tableRow + 1);
    EXPECT_EQ(card->charts[0]->column, 0);
}
