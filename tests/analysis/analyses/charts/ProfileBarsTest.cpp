#include "tests/analysis/analyses/charts/ChartTestSupport.h"

#include "analysis/analyses/charts/ProfileBars.h"
#include "analysis/shell/texts/ScreenTexts.h"

using namespace quorin;
using charts_test::Canvas;

namespace
{

class ProfileBarsTest : public charts_test::ChartTest
{
};

int Length(const platform::Rect& r) { return r.right - r.left; }

} // namespace

// One bar an item, as long as its value over the largest times the bars zone.
TEST_F(ProfileBarsTest, SingleSeriesBarsShareTheZoneByTheirValues)
{
    auto t = charts_test::FlatTable({10, 40, 20});
    t->BarWidth2() = 400;
    Canvas canvas;
    const ProfileBarsLayout layout = DrawProfileBars(*canvas.dc, *t, {30, 30});
    ASSERT_EQ(layout.bars.size(), 3u);
    EXPECT_EQ(Length(layout.bars[0]), 100);
    EXPECT_EQ(Length(layout.bars[1]), 400);
    EXPECT_EQ(Length(layout.bars[2]), 200);
    // With percentages the values are the counts over the total row's.
    t->ChartOptions() = GraphShowPercentages;
    EXPECT_DOUBLE_EQ(ProfileItemValue(*t, 2), 40.0 * 100 / 70);
    EXPECT_EQ(t->graphRect, layout.chart);
}

// Several columns: a segment per column; marking two columns keeps only
// theirs; "Barres égales" makes every row's bar full.
TEST_F(ProfileBarsTest, StackedBarsHaveASegmentPerShownColumn)
{
    auto t = charts_test::CrossTable({{10, 10, 20}, {5, 5, 10}, {0, 3, 3}});
    t->BarWidth2() = 400;
    Canvas canvas;
    const ProfileBarsLayout all = DrawStackedProfileBars(*canvas.dc, *t, {30, 30});
    // One bar a row: the third, with 0 in its first column, has its bar too.
    ASSERT_EQ(all.bars.size(), 9u);
    EXPECT_EQ(Length(all.bars[0]) + Length(all.bars[1]) + Length(all.bars[2]), 400);
    EXPECT_EQ(Length(all.bars[3]) + Length(all.bars[4]) + Length(all.bars[5]), 200);
    EXPECT_EQ(Length(all.bars[6]), 0);
    EXPECT_EQ(Length(all.bars[7]) + Length(all.bars[8]), 60);
    t->ChartOptions() = GraphEqualBars;
    const ProfileBarsLayout equal = DrawStackedProfileBars(*canvas.dc, *t, {30, 30});
    EXPECT_EQ(Length(equal.bars[3]) + Length(equal.bars[4]) + Length(equal.bars[5]), 400);
    t->SelectionAxis = 2;
    t->SelectionMarks[1] = 1;
    t->SelectionMarks[3] = 1;
    const ProfileBarsLayout marked = DrawStackedProfileBars(*canvas.dc, *t, {30, 30});
    EXPECT_EQ(marked.bars.size(), 6u);
}

// A table of means gets a title from its statistic and the criterion or the
// category its bars come from; a title given stays.
TEST_F(ProfileBarsTest, TablesOfMeansAreTitledByTheirStatisticAndSource)
{
    struct Case
    {
        int kind, content, flags, markedColumn;
        const char* expected;
    } cases[] = {
        {3, 1, 0, 0, " : moyennes de k1"},
        {3, 2, 0, 2, " : écart-types de k2"},
        {3, 3, 0, 0, " : effectifs de k1"},
        {3, 4, GraphOnColumns, 0, " : sommes de r1"},
        {3, 5, 0, 0, " : parts de k1"},
        {13, 1, 0, 2, "k2"},
    };
    for (const Case& c : cases)
    {
        auto t = charts_test::CrossTable({{1, 2}, {3, 4}});
        t->Kind = c.kind;
        t->subtitle.clear();
        t->CellContentMode() = c.content;
        t->ChartOptions() = c.flags;
        if (c.markedColumn)
        {
            t->SelectionAxis = 2;
            t->SelectionMarks[c.markedColumn] = 1;
        }
        EXPECT_EQ(ProfileBarsTitle(*t), FrenchText(c.expected)) << c.kind << " " << c.content;
        EXPECT_EQ(t->subtitle, FrenchText(c.expected)) << "kept as the subtitle";
    }
    auto t = charts_test::CrossTable({{1, 2}});
    t->Kind = 3;
    t->CellContentMode() = 1;
    EXPECT_EQ(ProfileBarsTitle(*t), "Titre");
}
