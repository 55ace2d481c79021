/*
 * Checks what the card's chart builders write into a chart: values, colours, group sizes, label
 * slots and the two colour key flags left on the card. The fixtures build small surveys whose
 * counts and means are easy to work out by hand, then recompute the card so that its statistics
 * exist. A test hands an empty chart, a kind number and a table to a builder and reads the chart
 * back. Options are plain fields of the card and stay set between calls, so a later block of a
 * test works with what the earlier blocks left.
 */
#include "objects/charts/Graphic2.h"
#include "objects/charts/GraphicBars.h"
#include "objects/charts/GraphicRing.h"
#include "objects/results/formats/ResultsFormat.h"
#include "objects/results/SeriesColours.h"
#include "tests/objects/cards/GroupTestSupport.h"

#include "script/runtime/Basic.h"
#include "stats/numeric/MeansByCategory.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFF.h"
#include "ui/texts/Translation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using cardstest::Text;
using grouptest::GroupFixture;

namespace
{

// A chart that keeps its label list as texts: "" for an empty slot, a
// leading "*" for a styled entry.
template <class Base>
class RecordingChart : public Base
{
public:
    // Notes the text only when the call comes from outside AddStyledLabel, then lets the base do
    // the real work.
    void AddLabel(const String& text) override
    {
        if (!styling)
            entries.push_back(Text(text));
        Base::AddLabel(text);
    }
    // The base may make the entry through AddLabel.
    void AddStyledLabel(const String& text, const Font& styled, int colour) override
    {
        entries.push_back("*" + Text(text));
        // Raised only around the base call. Without it a styled label that the base adds through
        // AddLabel would be noted twice, and the last entry would be the plain one.
        styling = true;
        Base::AddStyledLabel(text, styled, colour);
        styling = false;
    }
    // Reads the slots back from the chart itself, so it shows what was stored but not which labels
    // were styled; entries keeps that difference.
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < this->LabelCount(); ++i)
            texts.push_back(this->LabelAt(i) ? Text(this->LabelAt(i)->GetText()) : std::string());
        return texts;
    }

    std::vector<std::string> entries;
    bool styling = false;
};

using Bars = RecordingChart<GraphicBars>;
using Pie = RecordingChart<GraphicPie>;
using Radar = RecordingChart<GraphicRadar>;

// Questions A (A1, A2) and B (B1, B2) over 100 records with the counts
// [[10, 30], [20, 40]]; the card crosses A (rows) with B (columns).
struct CrossFixture : GroupFixture
{
    // The four counts 10, 30, 20 and 40 add up to the 100 records the base is given, so every
    // record gets a code for both questions.
    CrossFixture() : GroupFixture(100)
    {
        Question* a = studytest::AddQuestion(survey, 1, "A", "A1;A2");
        Question* b = studytest::AddQuestion(survey, 1, "B", "B1;B2");
        std::vector<int> codesA, codesB;
        // Each line holds a code of A, a code of B and the number of records that have this pair.
        const int cells[4][3] = {{1, 1, 10}, {1, 2, 30}, {2, 1, 20}, {2, 2, 40}};
        for (const auto& cell : cells)
            for (int n = 0; n < cell[2]; ++n)
            {
                // Both lists grow together, so the same position in each belongs to the same
                // record.
                codesA.push_back(cell[0]);
                codesB.push_back(cell[1]);
            }
        studytest::SetCodes(*a, codesA);
        studytest::SetCodes(*b, codesB);
        // The order matters: B, named first, becomes the columns and A the rows. The expected
        // values of the tests rest on this.
        card = Card({"B", "A"});
        card->chartFFValues = 1;
        // Fills crossStatistics, which Cross() dereferences; a test that changes only chart
        // options needs no second call.
        card->Recompute();
    }

    const StatisticFF& Cross() const { return *card->crossStatistics(0, 0); }
    // Expected colours are taken from the card's own palette, so the tests check which category
    // colours a segment and not a fixed colour number.
    int RowColour(int i) const { return CategoryColour(card->palette, *Cross().GetRowStatistic(), i); }
    int ColumnColour(int j) const { return CategoryColour(card->palette, *Cross().GetColumnStatistic(), j); }

    std::unique_ptr<GroupObject> card;
};

// Expected label texts go through the card's own formatting, so they hold whatever number format
// it uses.
std::string Number(const GroupObject& card, double v)
{
    return Text(card.FormatNumberForSheet(v));
}

} // namespace

// Kind 1 makes one stack per column category and runs down the rows, giving 10, 20 for B1 and 30,
// 40 for B2. Kind 3 makes one stack per row category, giving 10, 30 for A1 and 20, 40 for A2. The
// segments take the colours of the question that is stacked, and the marker flags change over with
// it.
TEST(GroupCharts, ColumnAndRowLayoutsOfOneCrossTable)
{
    CrossFixture f;
    ASSERT_EQ(f.card->crossStatistics.GetRowCount(), 1);
    // Guards the orientation first: with A and B swapped, the lists below would fail in a
    // confusing way.
    ASSERT_EQ(Text(f.Cross().GetRowStatistic()->GetLabels().GetAt(0)), "A1");

    Bars columns;
    f.card->BuildFFChart(columns, 1, f.card->crossStatistics);
    // Each stack has two label slots, its name and its total: 10 + 20 = 30 for B1 and 30 + 40 = 70
    // for B2.
    EXPECT_EQ(columns.Labels(), (std::vector<std::string>{"B1", Number(*f.card, 30), "B2", Number(*f.card, 70)}));
    EXPECT_EQ(columns.values, (std::vector<double>{10, 20, 30, 40}));
    EXPECT_EQ(columns.colours, (std::vector<int>{f.RowColour(0), f.RowColour(1), f.RowColour(0), f.RowColour(1)}));
    // One size stands for both stacks, since they have the same number of segments.
    EXPECT_EQ(columns.groupSizes, std::vector<int>{2});
    EXPECT_EQ(columns.seriesCount, 1);
    EXPECT_TRUE(f.card->positiveMarkers);
    EXPECT_FALSE(f.card->negativeMarkers);
    EXPECT_FALSE(columns.valuesShown);
    EXPECT_FALSE(columns.percentValues);

    Bars rows;
    f.card->BuildFFChart(rows, 3, f.card->crossStatistics);
    // Here the totals run along the rows: 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_EQ(rows.Labels(), (std::vector<std::string>{"A1", Number(*f.card, 40), "A2", Number(*f.card, 60)}));
    EXPECT_EQ(rows.values, (std::vector<double>{10, 30, 20, 40}));
    EXPECT_EQ(rows.colours, (std::vector<int>{f.ColumnColour(0), f.ColumnColour(1), f.ColumnColour(0), f.ColumnColour(1)}));
    EXPECT_TRUE(rows.valuesShown) << "inner values are on by default for bars";
    EXPECT_FALSE(f.card->positiveMarkers);
    EXPECT_TRUE(f.card->negativeMarkers);
}

// The pie shows the first column only: B1 with 10 records in A1 and 20 in A2. Each slice has a
// single label slot, so name and value must share it when both options are on.
TEST(GroupCharts, PieLabelsJoinNameAndValue)
{
    struct Case
    {
        int names;
        int values;
        std::vector<std::string> labels;
    };
    CrossFixture f;
    const Case cases[] = {
        {1, 1, {"A1 (" + Number(*f.card, 10) + ")", "A2 (" + Number(*f.card, 20) + ")"}},
        {1, 0, {"A1", "A2"}},
        {0, 1, {Number(*f.card, 10), Number(*f.card, 20)}},
        {0, 0, {"", ""}},
    };
    for (const Case& c : cases)
    {
        f.card->chartFFNames = c.names;
        f.card->chartFFValues = c.values;
        Pie pie;
        f.card->BuildFFChart(pie, 12, f.card->crossStatistics);
        EXPECT_EQ(pie.Labels(), c.labels) << c.names << c.values;
        EXPECT_EQ(pie.values, (std::vector<double>{10, 20}));
        // The colour key is wanted only when the slices do not carry their names.
        EXPECT_EQ(f.card->positiveMarkers, c.names == 0);
        EXPECT_FALSE(f.card->negativeMarkers);
    }
}

// Bit 1 asks for row totals, bit 2 for column totals and bit 4 moves the total group to the start.
// A total group appears only in the layout that stacks the question whose totals are asked for:
// row totals are 10 + 30 = 40 and 20 + 40 = 60, column totals 10 + 20 = 30 and 30 + 40 = 70.
TEST(GroupCharts, TotalGroupsFollowTheTotalsBits)
{
    struct Case
    {
        int totals;
        int kind;
        std::vector<double> values;
    };
    const Case cases[] = {
        {1, 1, {10, 20, 30, 40, 40, 60}},  // row totals: the column layout's total group last
        {1, 3, {10, 30, 20, 40}},          // ... and none in the row layout
        {2, 1, {10, 20, 30, 40}},          // column totals: none in the column layout
        {2, 3, {10, 30, 20, 40, 30, 70}},  // ... and a total group in the row layout
        {5, 1, {40, 60, 10, 20, 30, 40}},  // "at the start": the total group first
    };
    for (const Case& c : cases)
    {
        CrossFixture f;
        f.card->totals = c.totals;
        Bars chart;
        f.card->BuildFFChart(chart, c.kind, f.card->crossStatistics);
        EXPECT_EQ(chart.values, c.values) << c.totals << " " << c.kind;
        // Six values mean three stacks of two, so a total group is present.
        if (c.values.size() == 6)
        {
            const std::vector<std::string> labels = chart.Labels();
            // Three stacks with two slots each give six labels. The total group's pair is at 0
            // when it comes first and at 4 when it comes last.
            const std::size_t at = c.totals & 4 ? 0 : 4;
            ASSERT_EQ(labels.size(), 6u);
            EXPECT_EQ(labels[at], "<B>Total</B>");
            EXPECT_EQ(labels[at + 1], Number(*f.card, 100)) << "the grand total";
        }
    }
}

// Three ways to fill the slots: kind 2 gives each value a pair of slots and names only the first
// bar of a group, kind 5 gives each row category one name followed by its values, and kind 1 has
// one pair per stack.
TEST(GroupCharts, ValueLabelsDependOnTheKind)
{
    CrossFixture f;
    Bars stacked;
    f.card->BuildFFChart(stacked, 2, f.card->crossStatistics);
    EXPECT_EQ(stacked.Labels(), (std::vector<std::string>{"B1", Number(*f.card, 10), "", Number(*f.card, 20), "B2",
                                                          Number(*f.card, 30), "", Number(*f.card, 40)}));
    EXPECT_TRUE(stacked.groupSizes.empty()) << "each value is a bar of its own";
    EXPECT_EQ(stacked.seriesCount, 2);

    RecordingChart<GraphicBarometer> barometer;
    f.card->BuildFFChart(barometer, 5, f.card->crossStatistics);
    EXPECT_EQ(barometer.Labels(), (std::vector<std::string>{"A1", Number(*f.card, 10), Number(*f.card, 30), "A2",
                                                            Number(*f.card, 20), Number(*f.card, 40)}));

    f.card->chartFFValues = 0;
    Bars silent;
    f.card->BuildFFChart(silent, 1, f.card->crossStatistics);
    // Turning the values off empties their slots but does not remove them, so the names stay at
    // the same positions.
    EXPECT_EQ(silent.Labels(), (std::vector<std::string>{"B1", "", "B2", ""}));
}

// Each stack is scaled to 100, while its label may show another share. B1 holds 30 of the 100
// records, so its stack in kind 1 is labelled 30 percent.
TEST(GroupCharts, PercentagesSumToOneHundredPerStack)
{
    CrossFixture f;
    f.card->chartFFBasis = 1;
    Bars columns;
    f.card->BuildFFChart(columns, 1, f.card->crossStatistics);
    ASSERT_EQ(columns.values.size(), 4u);
    EXPECT_DOUBLE_EQ(columns.values[0] + columns.values[1], 100);
    EXPECT_DOUBLE_EQ(columns.values[2] + columns.values[3], 100);
    EXPECT_EQ(columns.Labels()[1], Text(f.card->FormatPercent(30))) << "B1's share of the grand total";
    EXPECT_TRUE(columns.percentValues);

    Bars rows;
    f.card->BuildFFChart(rows, 3, f.card->crossStatistics);
    // A1 has 10 of its 40 records in B1, which is 25 percent; the label of the full row is 100.
    EXPECT_DOUBLE_EQ(rows.values[0], 25);
    EXPECT_EQ(rows.Labels()[1], Text(f.card->FormatPercent(100)));
}

// Runs the same format with and without the chart flag. Without it the fourth segment must keep
// its palette colour and its label must stay plain.
TEST(GroupCharts, AChartFormatRecoloursOneSegmentAndStylesItsLabel)
{
    for (const int apply : {int(ApplyCell | ApplyChart), int(ApplyCell)})
    {
        CrossFixture f;
        auto format = std::make_unique<ResultsFormat>(FormatInterval);
        // Equal bounds match the value 40 alone. Only the cell of A2 and B2 has it, and kind 2
        // labels the single values, so no stack total of 40 gets in the way.
        format->inf = 40;
        format->sup = 40;
        format->apply = apply;
        format->fillColor = 0x0000FF;
        // The list takes ownership here, so the format's fields are filled in before the move.
        f.card->formats.Add(std::move(format));
        Bars chart;
        f.card->BuildFFChart(chart, 2, f.card->crossStatistics);
        const bool charted = (apply & ApplyChart) != 0;
        EXPECT_EQ(chart.colours[3], charted ? 0x0000FF : f.RowColour(1));
        EXPECT_EQ(chart.colours[2], f.RowColour(0)) << "only the matching segment";
        ASSERT_FALSE(chart.entries.empty());
        // Read from entries and not from Labels(), because only entries marks a styled label with
        // the star.
        EXPECT_EQ(chart.entries.back(), (charted ? "*" : "") + Number(*f.card, 40));
        EXPECT_EQ(chart.entries[1], Number(*f.card, 10));
    }
}

// Each condition picks out one cell by its row and column number. The middle two cases have
// different numbers for row and column, so an exchange of the two would colour the wrong segment.
TEST(GroupCharts, AConditionSeesTheCellsRowAndColumnCountedFromOne)
{
    // Prepares the script tables before the first condition has to be evaluated.
    Basic::InitializeTables();
    // Column layout of kind 1: the values in order are cells (A1, B1), (A2, B1), (A1, B2), (A2, B2).
    const std::pair<const char*, int> cases[] = {
        {"ligne = \"1\" Et colonne = \"1\"", 0},
        {"ligne = \"2\" Et colonne = \"1\"", 1},
        {"ligne = \"1\" Et colonne = \"2\"", 2},
        {"ligne = \"2\" Et colonne = \"2\"", 3},
    };
    for (const auto& [condition, segment] : cases)
    {
        // A new fixture for each case, since a format left from the previous one would colour its
        // segment too.
        CrossFixture f;
        auto format = std::make_unique<ResultsFormat>(FormatCondition);
        format->condition = condition;
        format->apply = ApplyCell | ApplyChart;
        format->fillColor = 0x0000FF;
        f.card->formats.Add(std::move(format));
        Bars chart;
        f.card->BuildFFChart(chart, 1, f.card->crossStatistics);
        ASSERT_EQ(chart.colours.size(), 4u) << condition;
        // Checks all four segments, so a condition that matches too much fails as well as one that
        // matches nothing.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(chart.colours[static_cast<std::size_t>(k)] == 0x0000FF, k == segment) << condition << " " << k;
    }
}

// Tries the modes on both sides of the range: 0, 1 and 6 keep the key, 2 to 5 clear it.
TEST(GroupCharts, PaletteModesTwoToFiveClearTheColourKeys)
{
    for (int mode = 0; mode <= 6; ++mode)
    {
        CrossFixture f;
        f.card->palette.mode = mode;
        Bars chart;
        f.card->BuildFFChart(chart, 1, f.card->crossStatistics);
        EXPECT_EQ(f.card->positiveMarkers, mode < 2 || mode > 5) << mode;
    }
}

// On a list card the builder swaps the layouts, so kind 1 gives the values of kind 3 until
// chartTranspose turns it back. The compatible builder takes the layout from its flag instead and
// leaves the kind alone, so kind 1 keeps its own label and value settings even when the stacks are
// rows.
TEST(GroupCharts, ListLayoutTurnsTheKindAndCompatibleKeepsIt)
{
    CrossFixture f;
    auto list = f.Card({"A", "B"});
    list->tableLayout = 2;
    list->chartFFValues = 1;
    list->Recompute();
    ASSERT_GT(list->flatStatistics.GetCount(), 0);
    // The list card is given the other card's cross table, so all the calls below chart the same
    // counts.
    const TableOf<StatisticFF>& cross = f.card->crossStatistics;

    Bars rowsOfList;
    list->BuildFFChart(rowsOfList, 1, cross);
    EXPECT_EQ(rowsOfList.values, (std::vector<double>{10, 30, 20, 40})) << "series in rows: the bar layout";
    EXPECT_TRUE(rowsOfList.valuesShown) << "inner values follow the turned kind";

    list->chartTranspose = 1;
    Bars columnsOfList;
    list->BuildFFChart(columnsOfList, 1, cross);
    EXPECT_EQ(columnsOfList.values, (std::vector<double>{10, 20, 30, 40}));

    Bars compatibleRows;
    f.card->BuildFFChartCompatible(compatibleRows, 1, cross, false, 0);
    // With the flag false the stacks are the rows, although kind 1 by itself would stack the
    // columns.
    EXPECT_EQ(compatibleRows.values, (std::vector<double>{10, 30, 20, 40}));
    EXPECT_EQ(compatibleRows.Labels()[1], Number(*f.card, 40)) << "col0 keeps its stack totals";
    EXPECT_FALSE(compatibleRows.valuesShown) << "the kind stays col0";
    Bars compatibleColumns;
    f.card->BuildFFChartCompatible(compatibleColumns, 3, cross, true, 0);
    // The opposite case: kind 3 with the flag true stacks the columns.
    EXPECT_EQ(compatibleColumns.values, (std::vector<double>{10, 20, 30, 40}));
    EXPECT_TRUE(f.card->positiveMarkers);

    Radar radar;
    // Undoes the setting made for the second chart, so that the radar shows the list's default
    // orientation.
    list->chartTranspose = 0;
    list->BuildFFChart(radar, 9, cross);
    EXPECT_EQ(radar.Labels(), (std::vector<std::string>{"A1", "A2"})) << "the list radar's axes are the rows";
    // Radar values come series by series: 10, 20 for B1 over the axes A1 and A2, then 30, 40 for
    // B2. There is one colour per series, not per value.
    EXPECT_EQ(radar.values, (std::vector<double>{10, 20, 30, 40}));
    EXPECT_EQ(radar.colours.size(), 2u);
}

// With truncation 1 only A1 is left in each stack: 10 for B1, 30 for B2. The total group follows
// with A1's own total, 10 + 30 = 40, and is cut to one segment as well.
TEST(GroupCharts, TruncationCutsTheRowCategoriesButKeepsTheTotalGroup)
{
    CrossFixture f;
    f.card->truncation = 1;
    f.card->totals = 1;
    Bars chart;
    f.card->BuildFFChart(chart, 1, f.card->crossStatistics);
    EXPECT_EQ(chart.values, (std::vector<double>{10, 30, 40}));
    EXPECT_EQ(chart.groupSizes, std::vector<int>{1});
}

namespace
{

// Numeric questions X, Y on the card and U, V as its reference, 4 records.
struct NumericFixture : GroupFixture
{
    // The means are 2.5 for X, 6.5 for Y, 1 for U and 2 for V. All four questions are in one
    // survey, but each card sees only its own two.
    NumericFixture() : GroupFixture(4)
    {
        const std::pair<const char*, std::vector<double>> columns[] = {
            {"X", {1, 2, 3, 4}}, {"Y", {5, 6, 7, 8}}, {"U", {1, 1, 1, 1}}, {"V", {2, 2, 2, 2}}};
        for (const auto& [name, values] : columns)
            studytest::SetNumbers(*studytest::AddQuestion(survey, 16, name), values);
        card = Card({"X", "Y"});
        card->Recompute();
        referenceCard = Card({"U", "V"});
        referenceCard->Recompute();
        // Points into the reference card, which is why that card is a member and lives as long as
        // the fixture.
        reference = &referenceCard->numericStatistics;
        card->nnReference = 1;
    }

    // Series are counted from one: 1 is the card's own means, 2 the reference.
    int Series(int s) const { return SeriesColour(card->palette, s, 0); }

    std::unique_ptr<GroupObject> card;
    std::unique_ptr<GroupObject> referenceCard;
    const StatisticNNN* reference = nullptr;
    // A summary that is never filled; passing it means there is no reference.
    StatisticNNN none;
};

} // namespace

// The reference is either drawn beside each mean or subtracted from it. Side by side the values
// alternate, X with U and Y with V: 2.5, 1, 6.5, 2. As differences they become 2.5 - 1 = 1.5 and
// 6.5 - 2 = 4.5, in a single series.
TEST(GroupCharts, NumericChartsTakeTheReferenceAsASecondSeriesOrAsTheirBase)
{
    NumericFixture f;
    ASSERT_EQ(f.card->numericStatistics.GetCategoryCount(), 2);
    ASSERT_EQ(f.reference->GetCategoryCount(), 2);
    Bars two;
    f.card->BuildNNChart(two, 3, f.card->numericStatistics, *f.reference);
    EXPECT_EQ(two.seriesCount, 2);
    EXPECT_EQ(two.values, (std::vector<double>{2.5, 1, 6.5, 2}));
    EXPECT_EQ(two.colours, (std::vector<int>{f.Series(1), f.Series(2), f.Series(1), f.Series(2)}));

    f.card->chartNNDeviationsOnly = 1;
    f.card->chartNNValues = 1;
    f.card->totals = 1;
    Bars differences;
    f.card->BuildNNChart(differences, 3, f.card->numericStatistics, *f.reference);
    EXPECT_EQ(differences.seriesCount, 1);
    ASSERT_EQ(differences.values.size(), 3u);
    EXPECT_DOUBLE_EQ(differences.values[0], 1.5);
    EXPECT_DOUBLE_EQ(differences.values[1], 4.5);
    const double totalDifference = f.card->numericStatistics.GetValue(0) - f.reference->GetValue(0);
    EXPECT_DOUBLE_EQ(differences.values[2], totalDifference);
    ASSERT_FALSE(differences.Labels().empty());
    EXPECT_EQ(differences.Labels().back(), Text(f.card->FormatNN(totalDifference)));
    // Two label slots per bar put the name of the third bar, the total, at index 4.
    EXPECT_EQ(differences.Labels()[4], "<B>Total</B>");

    Bars alone;
    f.card->BuildNNChart(alone, 3, f.card->numericStatistics, f.none);
    // The deviations option is still on here, yet the plain means come out. The third value is the
    // total, the mean of 1 to 8, which is 4.5.
    EXPECT_EQ(alone.values, (std::vector<double>{2.5, 6.5, 4.5})) << "without a reference the option changes nothing";

    // Has to be switched off again, otherwise the radar would not get the reference as a series of
    // its own.
    f.card->chartNNDeviationsOnly = 0;
    Radar radar;
    f.card->BuildNNChart(radar, 9, f.card->numericStatistics, *f.reference);
    // First both means of the card, then both of the reference. The totals option is still on but
    // adds no axis.
    EXPECT_EQ(radar.values, (std::vector<double>{2.5, 6.5, 1, 2}));
    EXPECT_EQ(radar.colours, (std::vector<int>{f.Series(1), f.Series(2)}));
    Pie pie;
    f.card->BuildNNChart(pie, 12, f.card->numericStatistics, *f.reference);
    EXPECT_EQ(pie.values, (std::vector<double>{2.5, 6.5})) << "the pie stays single, without a total";
}

// Unlike the cross table charts, a truncated numeric chart drops its total: only X's mean 2.5 is
// left although totals is on.
TEST(GroupCharts, NumericChartsWithTruncationShowNoTotal)
{
    NumericFixture f;
    f.card->totals = 1;
    f.card->truncation = 1;
    Bars chart;
    f.card->BuildNNChart(chart, 3, f.card->numericStatistics, f.none);
    EXPECT_EQ(chart.values, std::vector<double>{2.5});
    // Measure 5 is a share, so the chart must be marked as holding percentages.
    f.card->nnShown = 5;
    Bars shares;
    f.card->BuildNNChart(shares, 3, f.card->numericStatistics, f.none);
    EXPECT_TRUE(shares.percentValues);
}

namespace
{

// A study that offers a translation table of its own, which the test fills before the card uses
// it.
class TranslatedStudy : public cardstest::CardStudy
{
public:
    const Translation* GetTranslation() const override { return &table; }
    Translation table;
};

// Looks for a fragment only, so the tests do not depend on the order or layout of the whole
// description.
bool DescriptionHas(const GraphicDundas& chart, const std::string& part)
{
    return Text(chart.description).find(part) != std::string::npos;
}

} // namespace

// The charts of the outside library are checked through the text description the builder writes.
// One column name and one row name are translated, so both the categories and the points must pass
// through the study's table. The model name and the library options must reach the chart
// unchanged.
TEST(GroupCharts, OutsideChartsDescribeCategoriesAndPoints)
{
    CrossFixture f;
    TranslatedStudy translated;
    translated.table.Add("B1", "Bee one");
    translated.table.Add("A2", "Ay two");
    f.card->study = &translated;
    f.card->chartModel = "funnel";
    f.card->libraryOptions = "opts";
    f.card->chartFFLegend = 0;
    GraphicDundas transposed;
    // With the transposed flag the positive markers are set; the second call, without it, must
    // clear them and set the negative ones.
    f.card->BuildFFOutsideChart(transposed, f.card->crossStatistics, true, 0);
    EXPECT_FALSE(transposed.description.IsEmpty()) << "the description is written last";
    EXPECT_TRUE(DescriptionHas(transposed, "Bee one")) << Text(transposed.description);
    EXPECT_TRUE(DescriptionHas(transposed, "Ay two"));
    EXPECT_TRUE(DescriptionHas(transposed, "legends=\"0\""));
    EXPECT_EQ(Text(transposed.modelName), "funnel");
    EXPECT_EQ(Text(transposed.libraryOptions), "opts");
    EXPECT_TRUE(f.card->positiveMarkers);
    EXPECT_FALSE(f.card->negativeMarkers);
    EXPECT_EQ(Text(transposed.chartTitle), "#") << "counts of an unweighted sheet";

    GraphicDundas rows;
    f.card->BuildFFOutsideChart(rows, f.card->crossStatistics, false, 0);
    EXPECT_FALSE(f.card->positiveMarkers);
    EXPECT_TRUE(f.card->negativeMarkers);
}

// 2.5 is the mean of X and 1 the mean of U, so finding both shows that the reference was written
// as a point of its own.
TEST(GroupCharts, OutsideNumericChartsGiveTwoPointsWithAReference)
{
    NumericFixture f;
    GraphicDundas two;
    f.card->BuildNNOutsideChart(two, 13, f.card->numericStatistics, *f.reference);
    const std::string text = Text(two.description);
    EXPECT_NE(text.find("values=\"2.5\""), std::string::npos) << text;
    EXPECT_NE(text.find("values=\"1\""), std::string::npos);
    EXPECT_FALSE(two.showLegends);
    EXPECT_FALSE(two.valuesShown);

    f.card->nnShown = 8;
    GraphicDundas student;
    f.card->BuildNNOutsideChart(student, 13, f.card->numericStatistics, f.none);
    EXPECT_TRUE(student.chartTitle.IsEmpty()) << "the Student t has no pattern";
    f.card->nnShown = 5;
    GraphicDundas shares;
    f.card->BuildNNOutsideChart(shares, 13, f.card->numericStatistics, f.none);
    // The title serves as a pattern, so a share has its percent sign doubled there.
    EXPECT_NE(Text(shares.chartTitle).find("%%"), std::string::npos);
}

namespace
{

// Closed C (C1, C2) by numeric X (means 2, 3) and Y (means 20, 30).
struct ClosedNumericFixture : GroupFixture
{
    // The records fall into C1 and C2 in turn. X then gives (1 + 3) / 2 = 2 and (2 + 4) / 2 = 3,
    // and Y ten times that. With twoNumeric false, Y stays in the survey but not on the card.
    explicit ClosedNumericFixture(bool twoNumeric = true) : GroupFixture(4)
    {
        Closed("C", 2);
        studytest::SetNumbers(*studytest::AddQuestion(survey, 16, "X"), {1, 2, 3, 4});
        studytest::SetNumbers(*studytest::AddQuestion(survey, 16, "Y"), {10, 20, 30, 40});
        card = twoNumeric ? Card({"C", "X", "Y"}) : Card({"C", "X"});
        card->chartFNValues = 1;
        card->Recompute();
    }

    std::unique_ptr<GroupObject> card;
};

} // namespace

// Kind 3 stacks the numeric questions within each category, giving 2, 20 and then 3, 30. Kind 1
// stacks the categories within each numeric question, giving 2, 3 and then 20, 30.
TEST(GroupCharts, ClosedNumericSeriesAndCategoryLayouts)
{
    ClosedNumericFixture f;
    ASSERT_EQ(f.card->closedNumericStatistics.GetRowCount(), 1);
    ASSERT_EQ(f.card->closedNumericStatistics.GetColumnCount(), 2);
    Bars series;
    f.card->BuildFNChart(series, 3, f.card->closedNumericStatistics);
    EXPECT_EQ(series.values, (std::vector<double>{2, 20, 3, 30}));
    EXPECT_EQ(series.groupSizes, std::vector<int>{2});
    const int first = SeriesColour(f.card->palette, 1, 2), second = SeriesColour(f.card->palette, 2, 2);
    EXPECT_EQ(series.colours, (std::vector<int>{first, second, first, second}));
    EXPECT_EQ(series.Labels(), (std::vector<std::string>{"C1", "", "C2", ""})) << "one empty slot per stack";
    EXPECT_TRUE(f.card->negativeMarkers);

    Bars categories;
    f.card->BuildFNChart(categories, 1, f.card->closedNumericStatistics);
    EXPECT_EQ(categories.values, (std::vector<double>{2, 3, 20, 30}));
    EXPECT_EQ(categories.groupSizes, std::vector<int>{2});
    EXPECT_EQ(categories.seriesCount, 1);
    EXPECT_TRUE(f.card->positiveMarkers);

    f.card->totals = 1;
    Bars withTotal;
    f.card->BuildFNChart(withTotal, 1, f.card->closedNumericStatistics);
    // The total joins each stack as a third segment: 2.5 is the mean of all X values and 25 that
    // of all Y values.
    EXPECT_EQ(withTotal.values, (std::vector<double>{2, 3, 2.5, 20, 30, 25}));
    EXPECT_EQ(withTotal.groupSizes, std::vector<int>{3});
}

// With a single numeric question a stack is just one bar, so the slot left empty for two questions
// now shows the bar's value.
TEST(GroupCharts, OneNumericQuestionLabelsEveryBar)
{
    ClosedNumericFixture f(false);
    // Both kinds in the series layout: stacked columns over a transposed table, bars over a plain one.
    for (const int kind : {1, 3})
    {
        // Kind 1 needs the transposed table to reach the same layout as kind 3 over a plain one;
        // both then give name, value, name, value.
        f.card->tableTransposed = kind == 1;
        Bars chart;
        f.card->BuildFNChart(chart, kind, f.card->closedNumericStatistics);
        const std::vector<std::string> labels = chart.Labels();
        ASSERT_EQ(labels.size(), 4u) << kind;
        EXPECT_EQ(labels[1], Text(f.card->FormatFN(chart.values[0]))) << kind;
        EXPECT_EQ(labels[3], Text(f.card->FormatFN(chart.values[1]))) << kind;
    }
    f.card->fnShown = 5;
    Bars shares;
    f.card->BuildFNChart(shares, 3, f.card->closedNumericStatistics);
    EXPECT_TRUE(shares.percentValues);
}

// The two builders read the orientation in opposite ways. A transposed table puts the categories
// on the axes in BuildFNChart, but the numeric questions in BuildFNChartCompatible, which takes it
// as an argument and not from the card.
TEST(GroupCharts, ClosedNumericRadarAxesFollowTheOrientation)
{
    ClosedNumericFixture f;
    const std::vector<std::string> categories{"C1", "C2"}, numeric{Text(f.card->Caption(*f.card->numericQuestions[0])),
                                                                   Text(f.card->Caption(*f.card->numericQuestions[1]))};
    struct Case
    {
        bool compatible;
        bool transposed;
        std::vector<std::string> axes;
    };
    const Case cases[] = {
        {false, true, categories}, {false, false, numeric}, {true, true, numeric}, {true, false, categories}};
    for (const Case& c : cases)
    {
        Radar radar;
        if (c.compatible)
            f.card->BuildFNChartCompatible(radar, 9, f.card->closedNumericStatistics, c.transposed);
        else
        {
            f.card->tableTransposed = c.transposed;
            f.card->BuildFNChart(radar, 9, f.card->closedNumericStatistics);
        }
        EXPECT_EQ(radar.Labels(), c.axes) << c.compatible << c.transposed;
        EXPECT_EQ(radar.colours.size(), 2u);
        EXPECT_EQ(radar.values.size(), 4u);
        // Cleared after each case, so that the compatible calls run on a card that is not
        // transposed.
        f.card->tableTransposed = false;
    }
}

TEST(GroupCharts, OutsideClosedNumericChartNamesPointsByCategory)
{
    ClosedNumericFixture f;
    GraphicDundas chart;
    f.card->BuildFNOutsideChart(chart, f.card->closedNumericStatistics, false);
    const std::string text = Text(chart.description);
    EXPECT_NE(text.find("name=\"C1\""), std::string::npos) << text;
    // 30 is the mean of Y in C2, so the second question has to be in the description too.
    EXPECT_NE(text.find("values=\"30\""), std::string::npos);
    EXPECT_TRUE(f.card->positiveMarkers);
}

// Each of the six records falls into its own pair of C and D, so every cell is the X value of one
// record. Kind 1 stacks C within D: 1, 4 for D1, then 5, 2 and 3, 6. Kind 3 stacks D within C: 1,
// 5, 3 and then 4, 2, 6.
TEST(GroupCharts, ThreeWayChartStacksEitherQuestionAndIgnoresTruncation)
{
    GroupFixture f(6);
    f.Closed("C", 2);
    f.Closed("D", 3);
    f.Numeric("X");
    auto card = f.Card({"C", "D", "X"});
    card->closedPlacement = 1;
    card->chartFNValues = 1;
    card->Recompute();
    // The three-way table is dereferenced below, so the test stops here if the card did not build
    // it.
    ASSERT_NE(card->threeWayStatistic, nullptr);
    // Set to show that it has no effect: all six cells are still expected. The totals value 3 asks
    // for both row and column totals.
    card->truncation = 1;
    card->totals = 3;

    Bars columns;
    card->BuildFFNChart(columns, 1, *card->threeWayStatistic);
    const StatisticFFN& s = *card->threeWayStatistic;
    EXPECT_EQ(columns.values, (std::vector<double>{1, 4, 5, 2, 3, 6, s.GetRowValue(0, 0), s.GetRowValue(0, 1)}));
    EXPECT_EQ(columns.groupSizes, std::vector<int>{2});
    EXPECT_EQ(columns.Labels()[1], Text(card->FormatFN(s.GetColumnValue(0, 0)))) << "the stack total of D1";
    // Three stacks of D with two slots each come first, so the total group's name is at index 6.
    EXPECT_EQ(columns.Labels()[6], "<B>Total</B>");
    EXPECT_TRUE(card->positiveMarkers);

    Bars rows;
    card->BuildFFNChart(rows, 3, *card->threeWayStatistic);
    // Two stacks of three and a total group of three make nine; only the first six are compared
    // with fixed numbers.
    ASSERT_EQ(rows.values.size(), 9u);
    EXPECT_EQ(std::vector<double>(rows.values.begin(), rows.values.begin() + 6),
              (std::vector<double>{1, 5, 3, 4, 2, 6}));
    EXPECT_EQ(rows.groupSizes, std::vector<int>{3});
    EXPECT_TRUE(card->negativeMarkers);
}

// The tables have two places but only the first is filled. Each builder must pass over the empty
// one without reading it and still chart the other.
TEST(GroupCharts, AMissingCrossTableDrawsNothingForItsPlace)
{
    CrossFixture f;
    TableOf<StatisticFF> cells(1, 2);
    cells(0, 0) = f.card->crossStatistics(0, 0);
    for (const int kind : {1, 2, 3, 5, 9, 12})
    {
        RecordingChart<GraphicBarometer> chart;
        f.card->BuildFFChart(chart, kind, cells);
        EXPECT_FALSE(chart.values.empty()) << kind;
        GraphicDundas outside;
        // The transposed flag changes with the kind, on for 2 and 12 and off for the rest, so both
        // orientations meet the gap.
        f.card->BuildFFOutsideChart(outside, cells, kind % 2 == 0, 0);
        EXPECT_FALSE(outside.description.IsEmpty());
    }
    ClosedNumericFixture n;
    // The same gap for the closed by numeric charts, in the place where a second numeric question
    // would be.
    TableOf<StatisticFN> numeric(1, 2);
    numeric(0, 0) = n.card->closedNumericStatistics(0, 0);
    for (const int kind : {1, 3, 9, 12})
    {
        Bars chart;
        n.card->BuildFNChart(chart, kind, numeric);
        EXPECT_FALSE(chart.values.empty()) << kind;
    }
}
