/*
 * Checks which charts a group card builds for a given chart model name, and how a set of box plots
 * shares its scale, axis room and titles. Each test fills a small survey through GroupFixture,
 * takes a card over some of its questions and sets chartModel. ChartsOf then switches the chart
 * part on, recomputes the card and hands the card's own statistics to BuildCharts, which returns
 * the charts as an owned list. Where a model draws nothing for the card, the expected list is
 * empty.
 */
#include "objects/charts/GraphicBars.h"
#include "objects/charts/GraphicMoustache.h"
#include "objects/labels/Label.h"
#include "objects/results/ChartModels.h"
#include "tests/objects/cards/GroupTestSupport.h"

#include "core/MissingValue.h"
#include "stats/numeric/MeansByCategory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using grouptest::GroupFixture;

namespace
{

// Recomputes on each call, after the test has set its options, so a test can change a field and
// simply call again.
std::vector<std::unique_ptr<Graphic>> ChartsOf(GroupObject& card, std::unique_ptr<Label>& message)
{
    card.parts[ResultsObject::ChartPart] = 1;
    card.Recompute();
    // A summary without categories goes over as null, so the builder is given no numeric source at
    // all.
    const StatisticNNN* numeric = card.numericStatistics.GetCategoryCount() > 0 ? &card.numericStatistics : nullptr;
    return card.BuildCharts(card.crossStatistics, card.closedNumericStatistics, card.threeWayStatistic, numeric,
                            nullptr, message);
}

} // namespace

TEST(GroupChartList, TheKindsChart)
{
    GroupFixture f;
    f.Closed("A", 2);
    f.Closed("B", 3);
    auto card = f.Card({"A", "B"});
    card->tableLayout = 1;
    std::unique_ptr<Label> message;
    card->chartModel = "bar0";
    auto bars = ChartsOf(*card, message);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_NE(dynamic_cast<GraphicBars*>(bars[0].get()), nullptr);
    EXPECT_FALSE(bars[0]->values.empty()) << "fed from the cross table";

    card->chartModel = "";
    EXPECT_TRUE(ChartsOf(*card, message).empty()) << "kind 0 draws nothing";
    card->chartModel = "Bar0";
    EXPECT_TRUE(ChartsOf(*card, message).empty()) << "names compare with case";
    card->chartModel = "bar0";
    // BuildCharts is called directly below, because ChartsOf would switch the chart part on again.
    card->parts[ResultsObject::ChartPart] = 0;
    card->Recompute();
    EXPECT_TRUE(
        card->BuildCharts(card->crossStatistics, card->closedNumericStatistics, nullptr, nullptr, nullptr, message)
            .empty())
        << "the chart hidden";
}

TEST(GroupChartList, BarometerNeedsClosedQuestions)
{
    GroupFixture f;
    f.Numeric("X");
    f.Numeric("Y");
    auto card = f.Card({"X", "Y"});
    card->chartModel = "barometer";
    std::unique_ptr<Label> message;
    EXPECT_TRUE(ChartsOf(*card, message).empty());
    // The same card gives one chart with another model, so the empty list above comes from the
    // kind and not from missing data.
    card->chartModel = "col0";
    EXPECT_EQ(ChartsOf(*card, message).size(), 1u) << "the numeric summary feeds the other kinds";
}

TEST(GroupChartList, ACatalogueModelChartsByItsNumber)
{
    GroupFixture f;
    f.Numeric("X");
    f.Numeric("Y");
    auto card = f.Card({"X", "Y"});
    // The catalogue outlives the test, so a copy is kept and put back at the end. The checks in
    // between are EXPECT, since a failed ASSERT would leave the test before the restore.
    const std::vector<GraphicModel> saved = GetChartModels();
    GraphicModel outside;
    outside.mask = ChartModelsGroups;
    outside.name = "doughnut9";
    outside.type = 13;
    // Copied from the first model, so the mask stays the same and the two differ in name and type
    // only.
    GraphicModel later = outside;
    later.name = "funnel14";
    later.type = 14;
    SetChartModels({outside, later});
    std::unique_ptr<Label> message;
    card->chartModel = "doughnut9";
    EXPECT_EQ(ChartsOf(*card, message).size(), 1u) << "13: the outside library's chart";
    card->chartModel = "funnel14";
    EXPECT_TRUE(ChartsOf(*card, message).empty()) << "a number above 13 builds no chart";
    SetChartModels(saved);
}

TEST(GroupChartList, BoxPlotsShareOneScale)
{
    GroupFixture f(4);
    for (const char* name : {"X", "Y", "Z"})
    {
        Question* q = studytest::AddQuestion(f.survey, 16, name);
        // X gets 1 to 4, Y 11 to 14 and Z 6 to 9, so the lowest and the highest value come from
        // different questions.
        const double base = name[0] == 'X' ? 0 : name[0] == 'Y' ? 10 : 5;
        studytest::SetNumbers(*q, {base + 1, base + 2, base + 3, base + 4});
    }
    auto card = f.Card({"X", "Y", "Z"});
    card->chartModel = "boxplot0";
    std::unique_ptr<Label> message;
    auto plots = ChartsOf(*card, message);
    ASSERT_EQ(plots.size(), 3u);
    for (const auto& plot : plots)
    {
        const auto* box = dynamic_cast<const GraphicMoustache*>(plot.get());
        ASSERT_NE(box, nullptr);
        // 1 is X's minimum and 14 is Y's maximum; a plot of Y scaled by itself would start at 11.
        EXPECT_DOUBLE_EQ(box->scaleStart, 1);
        EXPECT_DOUBLE_EQ(box->scaleEnd, 14);
    }
    EXPECT_DOUBLE_EQ(plots[1]->ValueAt(0), 11) << "Y's minimum";
    EXPECT_DOUBLE_EQ(plots[1]->ValueAt(1), 14) << "Y's maximum";
}

TEST(GroupChartList, BoxPlotsOfTheMixedTableFollowItsFirstColumn)
{
    GroupFixture f;
    f.Closed("C", 3);
    f.Numeric("X");
    f.Numeric("Y");
    auto card = f.Card({"C", "X", "Y"});
    card->chartModel = "boxplot0";
    std::unique_ptr<Label> message;
    auto plots = ChartsOf(*card, message);
    // C has three categories beside two numeric questions: one plot per question would give 2, one
    // per pair 6.
    EXPECT_EQ(plots.size(), 3u) << "one per category";
}

// The plots of one summary lay out on one scale (the last two values the
// plot takes its scale from), stack under the first, and carry their
// question's caption with the names option, cut to the longest label.
TEST(GroupChartList, BoxPlotsStackWithTheirTitles)
{
    struct ShortLabelSetup : cardstest::FakeResultsSetup
    {
        int GetLabelMaximumLength() const override { return 10; }
    };
    GroupFixture f(4);
    ShortLabelSetup shortLabels;
    // Declared after shortLabels, so it is destroyed before the setup it was given.
    ScopedService<ResultsSetup> installed(&shortLabels);
    for (const char* name : {"X", "Y", "Zed_with_a_very_long_caption_here"})
    {
        Question* q = studytest::AddQuestion(f.survey, 16, name);
        const double base = name[0] == 'X' ? 0 : name[0] == 'Y' ? 10 : 5;
        studytest::SetNumbers(*q, {base + 1, base + 2, base + 3, base + 4});
    }
    for (int names : {1, 0})
    {
        SCOPED_TRACE(names);
        auto card = f.Card({"X", "Y", "Zed_with_a_very_long_caption_here"});
        card->chartModel = "boxplot0";
        card->chartNNNames = names;
        std::unique_ptr<Label> message;
        auto plots = ChartsOf(*card, message);
        ASSERT_EQ(plots.size(), 3u);
        // Must equal the limit ShortLabelSetup returns, as the expected captions are cut with it.
        const int longest = 10;
        for (std::size_t i = 0; i < plots.size(); ++i)
        {
            const auto* box = dynamic_cast<const GraphicMoustache*>(plots[i].get());
            ASSERT_NE(box, nullptr);
            EXPECT_DOUBLE_EQ(box->ValueAt(8), 1) << i;
            EXPECT_DOUBLE_EQ(box->ValueAt(9), 14) << i;
            EXPECT_TRUE(box->compact) << i;
            EXPECT_EQ(box->axisRoom != 0, i == 0) << "only the first heads the stack";
            ASSERT_EQ(box->LabelCount(), 10);
            const Label* title = box->LabelAt(8);
            EXPECT_EQ(title != nullptr, names == 1);
            if (title)
            {
                const String expected = card->Caption(*card->GetQuestion(static_cast<int>(i))).Abbreviate(longest);
                EXPECT_EQ(cardstest::Text(title->GetText()), cardstest::Text(expected));
                if (i == 2)
                {
                    // Ten characters of the caption are kept, and substr(10) is what follows them.
                    EXPECT_EQ(cardstest::Text(title->GetText()).substr(10), "...") << "the long caption is cut";
                }
            }
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ(box->LabelAt(k), nullptr) << "no value labels";
        }
    }
}
