/*
 * Checks the chart a compound card builds from its table: which values it takes, in what order,
 * and which labels go with them. A helper fills a grid with distinct numbers, so a value found in
 * the chart tells which row and column it came from. Each test then sets the model and options,
 * builds the card, and inspects the chart and the marker flags the build leaves on the card.
 */
#include "objects/cards/compound/CompoundObject.h"
#include "objects/charts/GraphicBars.h"
#include "objects/charts/GraphicRing.h"
#include "objects/labels/Label.h"
#include "tests/objects/cards/CompoundTestSupport.h"

#include <gtest/gtest.h>

using cardstest::Text;
using compoundtest::CompoundFixture;

namespace
{

// A card over a grid of rows x columns whose cell (r, c) is 10 r + c + 1.
std::unique_ptr<CompoundObject> ChartCard(CompoundFixture& f, int rows, int columns, const char* model)
{
    f.Grid(rows, columns);
    auto card = f.Card();
    f.UseAxes(*card);
    String cells;
    for (int r = 0; r < rows; ++r)
    {
        String line;
        // Separators go before each item but the first, so no empty expression trails. For 2 rows
        // of 3 the text is "v=1;v=2;v=3", then "v=11;v=12;v=13".
        for (int c = 0; c < columns; ++c)
            line += (c > 0 ? ";v=" : "v=") + Variant(10 * r + c + 1).ToString();
        cells += (r > 0 ? "\r\n" : "") + line;
    }
    card->cells = cells;
    card->model = model;
    card->parts[ResultsObject::ChartPart] = 1;
    return card;
}

std::string LabelText(const Graphic& chart, int i)
{
    // An absent label gives an empty string, so a test expecting "" accepts both a missing label
    // and an empty one.
    const Label* label = chart.LabelAt(i);
    return label ? Text(label->GetText()) : std::string();
}

} // namespace

TEST(CompoundChart, ChartNamesAndKinds)
{
    // The lookup respects case, so "Pie0" is unknown and gives -1, while the empty name is a valid
    // kind, 0. In the other direction, 0 and the out-of-range 12 both give an empty name.
    const std::pair<const char*, int> cases[] = {{"", 0},         {"col0", 1},  {"barometer", 5}, {"mapping0", 10},
                                                 {"pie0", 11},    {"Pie0", -1}, {"inconnu", -1}};
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(CompoundObject::ChartKindOfName(name), kind) << name;
    EXPECT_EQ(CompoundObject::ChartNameOfKind(8), "area0");
    EXPECT_EQ(CompoundObject::ChartNameOfKind(0), "");
    EXPECT_EQ(CompoundObject::ChartNameOfKind(12), "");
}

TEST(CompoundChart, CurrentOrderBarsSumEachCategoryToAHundred)
{
    CompoundFixture f(20);
    auto card = ChartCard(f, 2, 3, "bar0");
    card->percentMode = 2;
    f.Build(*card);
    ASSERT_NE(card->chartPart, nullptr);
    const Graphic& chart = *card->chartPart;
    ASSERT_EQ(chart.ValueCount(), 6);
    // Values are stored category by category, three series each, so category k starts at 3k and
    // its three shares must add up to 100.
    for (int k = 0; k < 2; ++k)
        EXPECT_NEAR(chart.ValueAt(3 * k) + chart.ValueAt(3 * k + 1) + chart.ValueAt(3 * k + 2), 100.0, 1e-9) << k;
    EXPECT_TRUE(chart.percentValues);
}

TEST(CompoundChart, GroupedBarsLabelTheFirstValueOfEachCategory)
{
    CompoundFixture f(20);
    auto card = ChartCard(f, 2, 3, "nbar0");
    card->chartValues = 1;
    f.Build(*card);
    const auto* bars = dynamic_cast<const GraphicBars*>(card->chartPart);
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->seriesCount, 3);
    EXPECT_TRUE(bars->groupSizes.empty());
    // Each of the six values has two labels, its category at 2i and its figure at 2i + 1. The
    // category text is filled for the first value of a group only; value 5 has its figure, 13, at
    // index 11.
    ASSERT_EQ(bars->LabelCount(), 12);
    EXPECT_EQ(LabelText(*bars, 0), "r1");
    EXPECT_EQ(LabelText(*bars, 1), "1");
    EXPECT_EQ(LabelText(*bars, 2), "");
    EXPECT_EQ(LabelText(*bars, 4), "");
    EXPECT_EQ(LabelText(*bars, 6), "r2");
    EXPECT_EQ(LabelText(*bars, 11), "13");
}

TEST(CompoundChart, ABarometerLabelsItsOuterValuesOnly)
{
    CompoundFixture f(20);
    auto card = ChartCard(f, 2, 4, "barometer");
    card->chartValues = 1;
    f.Build(*card);
    const auto* bars = dynamic_cast<const GraphicBars*>(card->chartPart);
    ASSERT_NE(bars, nullptr);
    // Two categories of three labels, no total label.
    ASSERT_EQ(bars->LabelCount(), 6);
    EXPECT_EQ(LabelText(*bars, 0), "r1");
    // After the category name come the first and last of the four values, 1 and 4; the inner 2 and
    // 3 get no label.
    EXPECT_EQ(LabelText(*bars, 1), "1");
    EXPECT_EQ(LabelText(*bars, 2), "4");
    EXPECT_EQ(LabelText(*bars, 3), "r2");
    EXPECT_EQ(LabelText(*bars, 5), "14");
    EXPECT_EQ(bars->groupSizes, (std::vector<int>{4, 4}));
}

TEST(CompoundChart, PieSlicesShowLabelAndValue)
{
    struct Case
    {
        int labels;
        int values;
        const char* first;
    };
    for (const Case& c : {Case{1, 1, "r1 (1)"}, Case{0, 1, "1"}, Case{1, 0, "r1"}})
    {
        CompoundFixture f(20);
        auto card = ChartCard(f, 3, 2, "pie0");
        card->chartLabels = c.labels;
        card->chartValues = c.values;
        f.Build(*card);
        ASSERT_NE(dynamic_cast<const GraphicPie*>(card->chartPart), nullptr);
        ASSERT_EQ(card->chartPart->ValueCount(), 3);
        // A pie takes the first column only, one slice per row, so slice 1 is row 2's first cell,
        // 11.
        EXPECT_EQ(card->chartPart->ValueAt(1), 11);
        EXPECT_EQ(LabelText(*card->chartPart, 0), c.first);
    }
}

TEST(CompoundChart, LegacyBarsStartWithTheTotalCategory)
{
    CompoundFixture f(20);
    f.study.statistics.Reset(0);
    auto card = ChartCard(f, 2, 2, "bar0");
    // The total row is requested and placed first, so it becomes category 0 of the chart and
    // pushes r1 back.
    card->tableOptions = 2 | 4;
    card->truncation = 0;
    f.Build(*card);
    ASSERT_NE(card->chartPart, nullptr);
    EXPECT_EQ(LabelText(*card->chartPart, 0), "<B>Total</B>");
    // The column totals of the two series: 1 + 11 and 2 + 12.
    EXPECT_EQ(card->chartPart->ValueAt(0), 12);
    EXPECT_EQ(card->chartPart->ValueAt(1), 14);
    EXPECT_TRUE(card->negativeMarkers);
    EXPECT_FALSE(card->positiveMarkers);
}

TEST(CompoundChart, TextsBuildNoChart)
{
    CompoundFixture f(20);
    auto card = ChartCard(f, 2, 2, "bar0");
    card->content = 2;
    f.Build(*card);
    EXPECT_EQ(card->chartPart, nullptr);
}

TEST(CompoundChart, PaletteModesTwoToFiveSwitchTheMarkersOff)
{
    for (int mode = 0; mode <= 6; ++mode)
    {
        CompoundFixture f(20);
        auto card = ChartCard(f, 2, 2, "bar0");
        card->palette.mode = mode;
        f.Build(*card);
        const bool off = mode >= 2 && mode <= 5;
        // Which of the two markers is used depends on the model, so the test asks whether either
        // is on. Modes 0, 1 and 6 check both sides of the range.
        EXPECT_EQ(card->positiveMarkers || card->negativeMarkers, !off) << mode;
    }
}

TEST(CompoundChart, TransposeExchangesSeriesAndCategories)
{
    CompoundFixture f(20);
    auto card = ChartCard(f, 2, 3, "col0");
    card->transpose = 1;
    f.Build(*card);
    const auto* bars = dynamic_cast<const GraphicBars*>(card->chartPart);
    ASSERT_NE(bars, nullptr);
    // The three columns become categories of two values each. Value 1 is then row 2 of column 1,
    // which is 11, where without the exchange it would be 2.
    EXPECT_EQ(bars->groupSizes, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(bars->ValueAt(1), 11);
    EXPECT_EQ(LabelText(*bars, 0), "c1");
    EXPECT_TRUE(card->positiveMarkers);
}
