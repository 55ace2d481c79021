// The charts of a closed x numeric group: one distribution per category of
// each closed question and numeric question, laid out by series (one bar
// per numeric question) or by category (one bar per closed question).
#include "objects/cards/group/GroupObject.h"

#include "objects/cards/group/charts/GroupChartFormats.h"
#include "objects/charts/Graphic2.h"
#include "objects/charts/GraphicBars.h"
#include "objects/results/formats/ResultsFormat.h"
#include "objects/results/ResultsTexts.h"
#include "objects/results/SeriesColours.h"

#include "core/MissingValue.h"
#include "stats/numeric/MeansByCategory.h"
#include "stats/frequencies/StatisticF.h"

#include <cstdint>

namespace
{

// How a closed x numeric chart is laid out.
struct GroupFNOrientation
{
    // True puts the categories and any total on the radar's axes, with one series per numeric
    // question; false puts the numeric questions on the axes, with one series per category.
    bool radarCategoryAxes = false;
    // True gives the pie one slice per numeric question, read from the first category of the first
    // closed question; false gives one slice per category, read from the first numeric question.
    bool pieByNumeric = false;
    // Read for kinds 1 to 8, where true picks FeedSeries and false FeedCategories; radar and pie
    // ignore it.
    bool seriesLayout = true;
    // Whether the category layout adds its total segment.
    bool categoryTotals = false;
    // Condition formats see the category as the row unless the table is transposed.
    bool tableTransposed = false;
};

// Pushes the figures of a table into a chart as parallel runs of labels, values and colours, so
// the order of the Add calls decides which label and colour belong to which value. It keeps
// references to the card, the chart and the table, which must outlive it. Besides filling the
// chart, it writes the card's positiveMarkers and negativeMarkers.
class GroupFNChartFeeder
{
public:
    GroupFNChartFeeder(GroupObject& card, Graphic& chart, int kind, const TableOf<StatisticFN>& cells)
        : card(card), chart(chart), kind(kind), cells(cells)
    {
    }

    void Feed(const GroupFNOrientation& orientation);
    void FeedOutside(GraphicDundas& outside, bool transposed);

private:
    // Rows of the table are closed questions and columns are numeric questions; a cell may be
    // null, so the helpers below test it before use.
    int Closed() const { return cells.GetRowCount(); }
    int Numeric() const { return cells.GetColumnCount(); }
    const StatisticFN* Cell(int r, int n) const { return cells(r, n); }
    // The cell in column 0 speaks for the whole row: if it is null, the closed question counts as
    // having no categories, even if its other columns hold figures. Needs at least one column,
    // which Feed and FeedOutside check first.
    int Categories(int r) const { return Cell(r, 0) ? Cell(r, 0)->GetCategoryCount() : 0; }
    // Bounds the category loops. Categories keeps the full count, which is also the index passed
    // for the colour of a total.
    int Limited(int r) const { return card.LimitCount(Categories(r)); }
    bool Names() const { return card.chartFNNames != 0; }
    bool TotalShown() const { return card.IsUntruncated(card.totals != 0); }
    // Tells which of two passes draws the categories; the other one draws the total. With totals
    // at 5, bit 4 is set and the result is 1, so the total comes first; with totals at 1 the
    // result is 0 and the total comes last. A hidden total gives 0 and leaves the second pass
    // empty.
    int CategoriesPass(bool totalShown) const { return totalShown && (card.totals & 4) ? 1 : 0; }
    // Kinds whose values each carry their own name label and value label.
    bool PerValue() const { return kind == 2 || kind == 4; }
    // Kinds that take one closing label per stack instead of one per value. Kind 5 is in neither
    // group.
    bool StackTotal() const { return kind == 1 || kind == 3 || kind == 6 || kind == 7 || kind == 8; }
    double Value(int r, int n, int i) const
    {
        const StatisticFN* cell = Cell(r, n);
        return cell ? cell->GetCategoryValue(card.fnShown, i) : MissingValue;
    }
    // The figure for the closed question as a whole, drawn as its total; a null cell gives
    // MissingValue, as in Value.
    double Overall(int r, int n) const
    {
        const StatisticFN* cell = Cell(r, n);
        return cell ? cell->GetValue(card.fnShown) : MissingValue;
    }
    String CategoryName(int r, int i) const
    {
        const StatisticFN* cell = Cell(r, 0);
        return cell && i < cell->GetCategoryLabels().GetCount() ? cell->GetCategoryLabels().GetAt(i) : String();
    }
    String NumericCaption(int n) const
    {
        return n < card.numericQuestions.GetCount() && card.numericQuestions[n] ? card.Caption(*card.numericQuestions[n])
                                                                                : String();
    }
    // With a single closed question the total reads "Total"; with two or more, each total takes
    // its question's caption, as several identical names could not be told apart.
    String TotalName(int r) const
    {
        if (Closed() < 2 || r >= card.closedQuestions.GetCount() || !card.closedQuestions[r])
            return GroupBoldText(ResultsText(33514, "Total"));
        return GroupBoldText(card.Caption(*card.closedQuestions[r]));
    }
    // Passing Categories(r) as i, one past the last category, asks for the colour of the total.
    int CategoryColourOf(int r, int i) const
    {
        const StatisticFN* cell = Cell(r, 0);
        return cell && cell->GetFrequencies() ? CategoryColour(card.palette, *cell->GetFrequencies(), i) : 0;
    }
    // A missing cell (a statistic the cache could not make) is drawn black.
    int SeriesColourOf(int r, int n, int i, int s) const
    {
        // The number of columns goes along because FNColour colours by series when there are
        // several and by category when there is one.
        return Cell(r, n) ? card.FNColour(*Cell(r, n), i, card.fnShown, n, s) : 0;
    }
    int CategoryColourIn(int r, int n, int j) const
    {
        return Cell(r, n) ? card.FNCategoryColour(*Cell(r, n), j) : 0;
    }
    // Adds an empty label when values are hidden, so that later labels keep their place in the
    // sequence.
    void ValueLabel(double v, const ResultsFormat* format)
    {
        if (card.chartFNValues)
            AddGroupChartLabel(chart, card.FormatFN(v), format);
        else
            chart.AddEmptyLabel();
    }
    const ResultsFormat* Format(int r, int n, int i, double previous, const Array<std::int8_t>& marks) const;
    void Marks(int r, int n, Array<std::int8_t>& marks) const;
    void FeedRadar();
    void FeedPie();
    void FeedSeries();
    void FeedCategories();

    GroupObject& card;
    Graphic& chart;
    int kind;
    const TableOf<StatisticFN>& cells;
    // Set by Feed, or in part by FeedOutside, before any feeding; Format reads tableTransposed
    // from it.
    GroupFNOrientation orientation;
};

// Refills marks for one cell. The list is emptied first, so a null cell or a card without the two
// representation modes leaves no marks of an earlier cell behind, and Format then reads 0 for each
// category.
void GroupFNChartFeeder::Marks(int r, int n, Array<std::int8_t>& marks) const
{
    marks.SetCount(0);
    if ((card.formats.HasMode(FormatOverRepresented) || card.formats.HasMode(FormatUnderRepresented)) && Cell(r, n))
        Cell(r, n)->CategoryMarks(card.fnShown, nullptr, marks);
}

// Finds the condition format for one category of one cell, or null if the cell is missing or the
// card has no formats. The caller supplies previous, because the neighbouring value depends on the
// layout being fed: the previous numeric question in FeedSeries, the previous category in
// FeedCategories.
const ResultsFormat* GroupFNChartFeeder::Format(int r, int n, int i, double previous,
                                                const Array<std::int8_t>& marks) const
{
    const StatisticFN* cell = Cell(r, n);
    if (!cell || card.formats.GetCount() == 0)
        return nullptr;
    GroupChartCell c;
    c.value = cell->GetCategoryValue(card.fnShown, i);
    c.previous = previous;
    // Marks may be empty or shorter than the categories, hence the bound.
    c.mark = i < marks.GetCount() ? marks[i] : 0;
    c.rankAbove = cell->CountAbove(card.fnShown, i);
    c.rankBelow = cell->CountBelow(card.fnShown, i);
    c.count = cell->GetCategoryWeight(i);
    c.share = cell->GetCategoryShare(i);
    // Formats count rows and columns from 1. The first category (i = 0) of the third numeric
    // question (n = 2) is row 1, column 3, or row 3, column 1 once the table is transposed. This
    // follows the table, not the layout of the chart.
    const int categoryNumber = i + 1, numericNumber = n + 1;
    const String category = CategoryName(r, i), numeric = NumericCaption(n);
    c.row = orientation.tableTransposed ? numericNumber : categoryNumber;
    c.rowLabel = orientation.tableTransposed ? numeric : category;
    c.column = orientation.tableTransposed ? categoryNumber : numericNumber;
    c.columnLabel = orientation.tableTransposed ? category : numeric;
    return FindGroupChartFormat(card, c, &cell->GetSamples());
}

void GroupFNChartFeeder::FeedRadar()
{
    const int s = Numeric();
    const bool totalShown = TotalShown();
    const int categoriesPass = CategoriesPass(totalShown);
    if (orientation.radarCategoryAxes)
    {
        // The axis labels are written once, in the same order of questions, passes and categories
        // as the values below. Changing one loop without the other would put values on the wrong
        // axes. One question with 3 categories and a total gives 4 labels, then one colour and 4
        // values per numeric question.
        for (int r = 0; r < Closed(); ++r)
            for (int pass = 0; pass < 2; ++pass)
                if (pass == categoriesPass)
                    for (int i = 0; i < Limited(r); ++i)
                        chart.AddLabel(Names() ? CategoryName(r, i) : String());
                else if (totalShown)
                    chart.AddLabel(Names() ? TotalName(r) : String());
        for (int n = 0; n < s; ++n)
        {
            chart.AddColour(SeriesColour(card.palette, n + 1, s));
            for (int r = 0; r < Closed(); ++r)
                for (int pass = 0; pass < 2; ++pass)
                    if (pass == categoriesPass)
                        for (int i = 0; i < Limited(r); ++i)
                            chart.AddValue(Value(r, n, i));
                    else if (totalShown)
                        chart.AddValue(Overall(r, n));
        }
        // Here the categories are axes, so they need positive markers when their names are hidden,
        // while the numeric questions are series, told apart by negative markers once there are
        // two.
        card.positiveMarkers = !Names();
        card.negativeMarkers = s > 1;
        return;
    }
    // In this layout the numeric questions are the axes; each category, and each total, becomes a
    // series of one colour followed by one value per question.
    for (int n = 0; n < s; ++n)
        chart.AddLabel(Names() ? NumericCaption(n) : String());
    for (int r = 0; r < Closed(); ++r)
        for (int pass = 0; pass < 2; ++pass)
            if (pass == categoriesPass)
                for (int i = 0; i < Limited(r); ++i)
                {
                    chart.AddColour(CategoryColourOf(r, i));
                    for (int n = 0; n < s; ++n)
                        chart.AddValue(Value(r, n, i));
                }
            else if (totalShown)
            {
                chart.AddColour(CategoryColourOf(r, Categories(r)));
                for (int n = 0; n < s; ++n)
                    chart.AddValue(Overall(r, n));
            }
    // The roles are swapped from the layout above: negative markers now stand in for the hidden
    // names of the numeric questions.
    card.positiveMarkers = s > 1;
    card.negativeMarkers = !Names();
}

// Feeds a colour, a label and a value per slice. Totals get no slice in either layout.
void GroupFNChartFeeder::FeedPie()
{
    // Name and value share one label: "North" with a value shown as 12 gives "North (12)", with
    // names hidden "12", and with both hidden an empty text that is still added to keep the slices
    // in step.
    auto label = [&](const String& name, double value, const ResultsFormat* format) {
        String text = Names() ? name : String();
        if (card.chartFNValues)
            text = text.IsEmpty() ? card.FormatFN(value) : text + " (" + card.FormatFN(value) + ")";
        AddGroupChartLabel(chart, text, format);
    };
    if (orientation.pieByNumeric)
    {
        const int s = Numeric();
        for (int n = 0; n < s; ++n)
        {
            // A closed question without categories gives slices of 0.
            const double value = Closed() > 0 && Categories(0) > 0 ? Value(0, n, 0) : 0;
            chart.AddColour(SeriesColour(card.palette, n + 1, s));
            label(NumericCaption(n), value, nullptr);
            chart.AddValue(value);
        }
        card.negativeMarkers = !Names();
        return;
    }
    Array<std::int8_t> marks;
    for (int r = 0; r < Closed(); ++r)
    {
        Marks(r, 0, marks);
        // Starts again for each closed question, so its first category is not compared with the
        // last one of the question before.
        double previous = MissingValue;
        for (int i = 0; i < Limited(r); ++i)
        {
            const double value = Value(r, 0, i);
            const ResultsFormat* format = Format(r, 0, i, previous, marks);
            previous = value;
            chart.AddCellColour(CategoryColourOf(r, i), GroupChartFormatColour(format));
            label(CategoryName(r, i), value, format);
            chart.AddValue(value);
        }
    }
    card.positiveMarkers = !Names();
}

// Draws one stack or group per category, with one value per numeric question in it, then the total
// of the closed question as a further stack before or after them.
void GroupFNChartFeeder::FeedSeries()
{
    const int s = Numeric();
    // Only charts derived from GraphicBars have these fields; for others the cast gives null and
    // the step is skipped. Every group has the same s values here, so a single size is enough.
    if (auto* bars = dynamic_cast<GraphicBars*>(&chart))
    {
        if (PerValue())
            bars->seriesCount = s;
        else
            bars->groupSizes.push_back(s);
    }
    const bool totalShown = TotalShown();
    const int categoriesPass = CategoriesPass(totalShown);
    Array<std::int8_t> marks;
    for (int r = 0; r < Closed(); ++r)
        for (int pass = 0; pass < 2; ++pass)
        {
            if (pass == categoriesPass)
                for (int i = 0; i < Limited(r); ++i)
                {
                    const String name = Names() ? CategoryName(r, i) : String();
                    // Stacked kinds take two labels per category: the name here and one more in
                    // the value loop. Per-value kinds take two per value. With 3 numeric
                    // questions, kind 1 gets name, empty; kind 2 gets name, value, empty, value,
                    // empty, value.
                    if (!PerValue())
                        chart.AddLabel(name);
                    // Reset for each category, since previous runs along the numeric questions
                    // here.
                    double previous = MissingValue;
                    for (int n = 0; n < s; ++n)
                    {
                        if (PerValue())
                            chart.AddLabel(n == 0 ? name : String());
                        // Marks belong to one cell, and the cell changes with n, so they are
                        // reloaded inside this loop.
                        Marks(r, n, marks);
                        const double value = Value(r, n, i);
                        const ResultsFormat* format = Format(r, n, i, previous, marks);
                        previous = value;
                        chart.AddValue(value);
                        chart.AddCellColour(SeriesColourOf(r, n, i, s),
                                            GroupChartFormatColour(format));
                        // With several questions in a stack no single value can label it, so one
                        // empty label is added at n == 0 to complete the pair.
                        if (PerValue() || s == 1)
                            ValueLabel(value, format);
                        else if (n == 0)
                            chart.AddEmptyLabel();
                    }
                }
            else if (totalShown)
            {
                const String name = Names() ? TotalName(r) : String();
                if (!PerValue())
                    chart.AddLabel(name);
                for (int n = 0; n < s; ++n)
                {
                    if (PerValue())
                        chart.AddLabel(n == 0 ? name : String());
                    // Totals take no condition format: their colour is added without one and their
                    // label gets null.
                    const double value = Overall(r, n);
                    chart.AddValue(value);
                    chart.AddColour(SeriesColourOf(r, n, Categories(r), s));
                    if (PerValue())
                        ValueLabel(value, nullptr);
                }
                // Completes the label pair of the total's stack, as the value loop does for a
                // category; the figure is shown only when the stack has a single question.
                if (StackTotal())
                {
                    if (card.chartFNValues && s == 1)
                        chart.AddLabel(card.FormatFN(Overall(r, 0)));
                    else
                        chart.AddEmptyLabel();
                }
            }
        }
    // With several questions the colours tell the questions apart; with one, FNColour colours by
    // category, so the positive markers are used instead, except for kinds 3 and 7 at
    // chartPosition 0.
    if (s >= 2)
        card.negativeMarkers = true;
    else
        card.positiveMarkers = !((kind == 3 || kind == 7) && card.chartPosition == 0);
}

// Draws, for each numeric question, one stack or group per closed question, whose parts are the
// categories and possibly the total.
void GroupFNChartFeeder::FeedCategories()
{
    // This layout takes its totals from the orientation rather than from TotalShown, because the
    // two builders decide them differently.
    const bool totalShown = orientation.categoryTotals;
    const int categoriesPass = CategoriesPass(totalShown);
    if (auto* bars = dynamic_cast<GraphicBars*>(&chart))
    {
        int sum = 0;
        for (int r = 0; r < Closed(); ++r)
        {
            // Sizes must match the number of values pushed below. Two closed questions with 3 and
            // 4 categories plus totals give sizes 4 and 5: per-value kinds get seriesCount 9, the
            // others get both sizes and seriesCount 2.
            const int size = Limited(r) + (totalShown ? 1 : 0);
            sum += size;
            if (!PerValue())
                bars->groupSizes.push_back(size);
        }
        bars->seriesCount = PerValue() ? sum : Closed();
    }
    Array<std::int8_t> marks;
    for (int n = 0; n < Numeric(); ++n)
    {
        const String name = Names() ? NumericCaption(n) : String();
        bool named = false;
        // Writes the question's name the first time and an empty label afterwards, so the name
        // shows once per numeric question however many bars it has.
        auto nameLabel = [&]() {
            chart.AddLabel(named ? String() : name);
            named = true;
        };
        for (int r = 0; r < Closed(); ++r)
        {
            if (!PerValue())
                nameLabel();
            Marks(r, n, marks);
            double previous = MissingValue;
            for (int pass = 0; pass < 2; ++pass)
                if (pass == categoriesPass)
                    for (int j = 0; j < Limited(r); ++j)
                    {
                        if (PerValue())
                            nameLabel();
                        const double value = Value(r, n, j);
                        const ResultsFormat* format = Format(r, n, j, previous, marks);
                        previous = value;
                        chart.AddValue(value);
                        chart.AddCellColour(CategoryColourIn(r, n, j), GroupChartFormatColour(format));
                        if (PerValue())
                            ValueLabel(value, format);
                    }
                else if (totalShown)
                {
                    // The total bypasses nameLabel, so when it comes first the name is still free
                    // for the first category.
                    if (PerValue())
                        chart.AddEmptyLabel();
                    const double value = Overall(r, n);
                    chart.AddValue(value);
                    chart.AddColour(CategoryColourOf(r, Categories(r)));
                    if (PerValue())
                        ValueLabel(value, nullptr);
                }
            // Labels the finished stack with the closed question's overall figure, which need not
            // be the sum of its parts.
            if (StackTotal())
            {
                if (card.chartFNValues)
                    chart.AddLabel(card.FormatFN(Overall(r, n)));
                else
                    chart.AddEmptyLabel();
            }
        }
    }
    card.positiveMarkers = true;
}

// Stores the orientation before feeding, since the feeders and Format read it. A table without
// rows or columns leaves the chart and the markers as they were.
void GroupFNChartFeeder::Feed(const GroupFNOrientation& chosen)
{
    orientation = chosen;
    if (Closed() == 0 || Numeric() == 0)
        return;
    if (kind == 9)
        FeedRadar();
    else if (kind == 12)
        FeedPie();
    else if (kind >= 1 && kind <= 8)
    {
        if (orientation.seriesLayout)
            FeedSeries();
        else
            FeedCategories();
    }
    // Set after the kind has been handled, and also for a kind with no branch above.
    chart.percentValues = card.fnShown == 5;
    chart.valuesShown = (kind == 3 || kind == 6 || kind == 7) && card.chartFNInnerValues != 0;
}

// Feeds the outside library, which takes named series of points instead of parallel runs. Names
// are passed even when hidden; BuildFNOutsideChart hands the name setting to FinishOutsideChart.
void GroupFNChartFeeder::FeedOutside(GraphicDundas& outside, bool transposed)
{
    if (Closed() == 0 || Numeric() == 0)
        return;
    // Feed is not called on this path, yet Format needs the table's direction. It is separate from
    // the transposed argument, which chooses what becomes a series.
    orientation.tableTransposed = card.tableTransposed;
    const String pattern = GroupChartStatisticPattern(card, card.fnShown);
    const int s = Numeric();
    const bool totalShown = TotalShown();
    const int categoriesPass = CategoriesPass(totalShown);
    Array<std::int8_t> marks;
    if (transposed)
    {
        // One series per category with a point per numeric question; these points pass no previous
        // value to the formats.
        for (int r = 0; r < Closed(); ++r)
            for (int pass = 0; pass < 2; ++pass)
                if (pass == categoriesPass)
                    for (int i = 0; i < Limited(r); ++i)
                    {
                        outside.AddSeries(CategoryName(r, i), pattern);
                        for (int n = 0; n < s; ++n)
                        {
                            Marks(r, n, marks);
                            const ResultsFormat* format = Format(r, n, i, MissingValue, marks);
                            outside.AddPoint(NumericCaption(n), Value(r, n, i),
                                             SeriesColourOf(r, n, i, s),
                                             GroupChartFormatColour(format));
                        }
                    }
                else if (totalShown)
                {
                    // Total points pass -1 as their format colour, because no condition format is
                    // looked up for them.
                    outside.AddSeries(TotalName(r), pattern);
                    for (int n = 0; n < s; ++n)
                        outside.AddPoint(NumericCaption(n), Overall(r, n),
                                         SeriesColourOf(r, n, Categories(r), s), -1);
                }
        if (s == 1)
            card.positiveMarkers = true;
        else
            card.negativeMarkers = true;
        return;
    }
    for (int n = 0; n < s; ++n)
    {
        // One series per numeric question; its points run through the categories of every closed
        // question in turn.
        outside.AddSeries(NumericCaption(n), pattern);
        for (int r = 0; r < Closed(); ++r)
        {
            Marks(r, n, marks);
            double previous = MissingValue;
            for (int pass = 0; pass < 2; ++pass)
                if (pass == categoriesPass)
                    for (int j = 0; j < Limited(r); ++j)
                    {
                        const double value = Value(r, n, j);
                        const ResultsFormat* format = Format(r, n, j, previous, marks);
                        previous = value;
                        outside.AddPoint(CategoryName(r, j), value, CategoryColourIn(r, n, j),
                                         GroupChartFormatColour(format));
                    }
                else if (totalShown)
                    outside.AddPoint(TotalName(r), Overall(r, n), CategoryColourOf(r, Categories(r)), -1);
        }
    }
    card.positiveMarkers = true;
}

} // namespace

// Colour of a value when the bars stand for numeric questions. Several columns get series colours.
// A single column gets category colours, unless palette mode 2 asks for a comparison: colour 8 at
// or above the base, 9 below it, 7 when either figure is missing.
int GroupObject::FNColour(const StatisticFN& cell, int i, int statistic, int column, int columns) const
{
    if (columns > 1)
        return SeriesColour(palette, column + 1, columns);
    if (palette.mode != 2)
        return cell.GetFrequencies() ? CategoryColour(palette, *cell.GetFrequencies(), i) : 0;
    const double value = cell.GetCategoryValue(statistic, i);
    double base = cell.GetValue(statistic);
    // For statistics 2 to 8 the base is the plain mean of the categories' values, not the overall
    // figure. Values 10, 20, missing and 30 give 60 / 3 = 20, so 10 takes colour 9 while 20 and 30
    // take colour 8. If all are missing, n stays 0 and the base stays missing, which also avoids
    // dividing by zero.
    if (statistic >= 2 && statistic <= 8)
    {
        double sum = 0;
        int n = 0;
        for (int k = 0; k < cell.GetCategoryCount(); ++k)
        {
            const double v = cell.GetCategoryValue(statistic, k);
            if (v != MissingValue)
            {
                sum += v;
                ++n;
            }
        }
        base = n > 0 ? sum / n : MissingValue;
    }
    if (value == MissingValue || base == MissingValue)
        return GetBuiltInColour(7);
    return value >= base ? GetBuiltInColour(8) : GetBuiltInColour(9);
}

// Colour of a category when the categories make up the bars. In palette mode 2 it compares
// statistic 0 of the category with the cell's mean, whatever statistic is shown. An equal or
// missing figure takes colour 9.
int GroupObject::FNCategoryColour(const StatisticFN& cell, int i) const
{
    if (palette.mode != 2)
        return cell.GetFrequencies() ? CategoryColour(palette, *cell.GetFrequencies(), i) : 0;
    // An index past the last category has no figure to compare.
    if (i >= cell.GetCategoryCount())
        return GetBuiltInColour(7);
    const double mean = cell.GetCategoryValue(0, i);
    return mean != MissingValue && mean > cell.GetMean() ? GetBuiltInColour(8) : GetBuiltInColour(9);
}

// Lays the chart out from the card's own tableTransposed, and returns the chart it was given.
Graphic& GroupObject::BuildFNChart(Graphic& chart, int kind, const TableOf<StatisticFN>& cells)
{
    GroupFNOrientation o;
    o.radarCategoryAxes = tableTransposed;
    o.pieByNumeric = tableTransposed;
    // Kinds 1, 2, 6 and 8 use the series layout when the table is transposed, the other bar kinds
    // when it is not. Kind 1 transposed gives true == true, so series; kind 3 transposed gives
    // false == true, so categories.
    o.seriesLayout = (kind == 1 || kind == 2 || kind == 6 || kind == 8) == tableTransposed;
    o.categoryTotals = IsUntruncated(totals != 0);
    o.tableTransposed = tableTransposed;
    GroupFNChartFeeder(*this, chart, kind, cells).Feed(o);
    return chart;
}

// Takes the layout from the transposed argument, the same for all bar kinds, and the radar axes
// the opposite way round from BuildFNChart. Formats still follow the card's table direction.
Graphic& GroupObject::BuildFNChartCompatible(Graphic& chart, int kind, const TableOf<StatisticFN>& cells,
                                             bool transposed)
{
    GroupFNOrientation o;
    o.radarCategoryAxes = !transposed;
    o.pieByNumeric = transposed;
    o.seriesLayout = !transposed;
    // Looks at bit 1 alone, so totals at 4 shows none in the category layout; the series layout
    // and the radar still go by TotalShown.
    o.categoryTotals = (totals & 1) != 0;
    o.tableTransposed = tableTransposed;
    GroupFNChartFeeder(*this, chart, kind, cells).Feed(o);
    return chart;
}

GraphicDundas& GroupObject::BuildFNOutsideChart(GraphicDundas& chart, const TableOf<StatisticFN>& cells,
                                                bool transposed)
{
    // Preparation must precede the feeding and finishing must follow it.
    PrepareOutsideChart(chart);
    GroupFNChartFeeder(*this, chart, 13, cells).FeedOutside(chart, transposed);
    FinishOutsideChart(chart, chartFNLegend != 0, chartFNNames != 0, chartFNValues != 0, chartFNInnerValues != 0);
    return chart;
}
