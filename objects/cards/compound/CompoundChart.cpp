// The chart of a compound card: the class of its chart kind, fed with the
// values, colours and labels of the sorted table in the current order (the
// study's "Compatible" option, which honours transpose) or the legacy one.
#include "objects/cards/compound/CompoundObject.h"

#include "objects/ObjectServices.h"
#include "objects/charts/GraphicBars.h"
#include "objects/charts/GraphicCard.h"
#include "objects/charts/GraphicCurves.h"
#include "objects/charts/GraphicRing.h"
#include "objects/labels/Label.h"
#include "objects/results/ResultsTexts.h"

#include "core/MissingValue.h"
#include "stats/StatisticCompound.h"
#include "stats/Statistics.h"

namespace
{

// Creates the chart object for a card's chart kind and fills it from the sorted table. BuildChart
// picks the class, asks OrientCompoundChart which axis supplies the categories, and lets a
// CompoundChartFeeder push labels, values and colours in the order that kind needs. The feeder
// works on its own matrix, holding either percentages or raw cells, so the feeding code is the
// same for both. Kind 10 takes another path and is handed to BuildMap. Afterwards BuildChart sets
// the card's marker flags from the axis that was coloured.
std::unique_ptr<Graphic> MakeCompoundChartOfKind(int kind)
{
    switch (kind)
    {
    case 1:
    case 2: return std::make_unique<GraphicHistogram>();
    case 3:
    case 4: return std::make_unique<GraphicBars>();
    case 5: return std::make_unique<GraphicBarometer>();
    case 6: return std::make_unique<GraphicHCurve>();
    case 7: return std::make_unique<GraphicVCurve>();
    case 8: return std::make_unique<GraphicArea>();
    case 9: return std::make_unique<GraphicRadar>();
    case 11: return std::make_unique<GraphicPie>();
    // Kinds not listed give no object, and BuildChart then returns without a chart.
    default: return nullptr;
    }
}

// How one chart is fed: which table axis the categories are, and the
// percentage base of its matrix.
struct CompoundOrientation
{
    bool categoriesAreRows = true;
    int percentBase = 1;
};

// In the current order transpose swaps the axes, and kinds 9 and 11 take the opposite percentage
// base to the rest. The legacy order fixes the axes by kind and ignores transpose. Kind 1
// untransposed, for example, has rows as categories and base 1 in the current order, but columns
// as categories and base 2 in the legacy one.
CompoundOrientation OrientCompoundChart(int kind, bool current, bool transposed)
{
    if (current)
    {
        if (kind == 9 || kind == 11)
            return {!transposed, transposed ? 1 : 2};
        return {!transposed, transposed ? 2 : 1};
    }
    if (kind == 3 || kind == 4 || kind == 5 || kind == 7)
        return {true, 1};
    if (kind == 11)
        return {true, 2};
    return {false, 2};
}

// The feeder of one chart over the table's chart matrix.
class CompoundChartFeeder
{
public:
    // Keeps references to the card, table, figures and chart, so the feeder must not outlive them.
    // Rows are cut by LimitCount here, and later loops rely on that count.
    CompoundChartFeeder(const CompoundObject& card, const StatisticCompound& copy, const CompoundFigures& figures,
                        Graphic& chart, int kind, const CompoundOrientation& orientation)
        : card(card), copy(copy), figures(figures), chart(chart), kind(kind), orientation(orientation)
    {
        rows = card.LimitCount(copy.GetRowCount());
        columns = copy.GetColumnCount();
        Vector rowMargins;
        Vector columnMargins;
        // Percentages are computed even when raw cells are shown, because the matrix is also what
        // FindCompoundCellFormat receives to choose a format rule.
        copy.GetPercentages(orientation.percentBase, matrix.basePercentages, rowMargins, columnMargins);
        if (card.percentMode != 0)
        {
            matrix.shown = matrix.basePercentages;
            matrix.rowTotals = rowMargins;
            matrix.columnTotals = columnMargins;
            // In percentage mode the grand total is set to 100 instead of being summed; it is the
            // figure written at the end of the total category.
            matrix.grandTotal = 100;
        }
        else
        {
            matrix.shown = copy.GetCells();
            matrix.grandTotal = copy.GetTotals(matrix.rowTotals, matrix.columnTotals);
        }
        matrix.counts = figures.counts;
        matrix.rowLabels = figures.rowLabels;
        matrix.columnLabels = figures.columnLabels;
        matrix.rowPatterns = figures.rowPatterns;
        matrix.columnPatterns = figures.columnPatterns;
    }

    void FeedBars();
    void FeedRadar();
    void FeedPie(bool transposed);

private:
    int CategoryCount() const { return orientation.categoriesAreRows ? rows : columns; }
    int SeriesCount() const { return orientation.categoriesAreRows ? columns : rows; }
    // RowOf and ColumnOf turn a category and series pair back into table coordinates. If the
    // categories are columns, category 2 of series 0 is row 0, column 2.
    int RowOf(int category, int series) const { return orientation.categoriesAreRows ? category : series; }
    int ColumnOf(int category, int series) const { return orientation.categoriesAreRows ? series : category; }
    // A position outside the matrix yields MissingValue rather than reading past its end.
    double At(int r, int c) const
    {
        return r < matrix.shown.GetRowCount() && c < matrix.shown.GetColumnCount() ? matrix.shown(r, c) : MissingValue;
    }
    String CategoryLabel(int category) const
    {
        const Strings& labels = orientation.categoriesAreRows ? copy.GetRowLabels() : copy.GetColumnLabels();
        return card.chartLabels ? CompoundObject::ShortLabel(labels.GetAt(category)) : String();
    }
    String CategoryPattern(int category) const
    {
        return orientation.categoriesAreRows ? matrix.rowPatterns.GetAt(category) : matrix.columnPatterns.GetAt(category);
    }
    String SeriesPattern(int series) const
    {
        return orientation.categoriesAreRows ? matrix.columnPatterns.GetAt(series) : matrix.rowPatterns.GetAt(series);
    }
    bool Grouped() const { return kind == 2 || kind == 4; }
    // These kinds write one total after each category's series. The others write values per
    // series, as HasValueLabel decides, or are fed without this step.
    bool EndsWithTotalLabel() const { return kind == 1 || kind == 3 || kind == 6 || kind == 7 || kind == 8; }
    bool HasValueLabel(int series, int count) const
    {
        // Grouped kinds label every bar, while kind 5 labels only its two ends: with five series,
        // series 0 and 4.
        return Grouped() || (kind == 5 && (series == 0 || series == count - 1));
    }
    void AddLabelWithRule(const String& text, const ResultsFormat* rule)
    {
        // A rule may match a cell and still not concern the chart, so its font and colour are used
        // only when ApplyChart is set.
        if (rule && (rule->apply & ApplyChart))
            chart.AddStyledLabel(text, Font(rule->fontName, rule->fontSize, rule->fontStyle), rule->textColor);
        else
            chart.AddLabel(text);
    }
    void AddValueLabel(double value, const String& rowPattern, const String& columnPattern, const ResultsFormat* rule)
    {
        if (card.chartValues)
            AddLabelWithRule(card.FormatCellValue(value, rowPattern, columnPattern), rule);
        else
            chart.AddEmptyLabel();
    }
    void FeedCategory(int category);
    void FeedTotalCategory();
    // Grouped bars get one seriesCount for the whole chart in FeedBars, so only ungrouped ones
    // record a size per category. The card's AlignBarsWithRows reads the first of these sizes.
    void AddGroupSize(int size)
    {
        if (auto* bars = dynamic_cast<GraphicBars*>(&chart); bars && !Grouped())
            bars->groupSizes.push_back(size);
    }

    const CompoundObject& card;
    const StatisticCompound& copy;
    const CompoundFigures& figures;
    Graphic& chart;
    int kind;
    CompoundOrientation orientation;
    CompoundFigures matrix;
    int rows = 0;
    int columns = 0;
};

// Pushes one category: its label, then a value and colour per series, then possibly a total label.
// A kind 3 category with three series adds three values and two labels, the name and the total.
void CompoundChartFeeder::FeedCategory(int category)
{
    const int count = SeriesCount();
    const String text = CategoryLabel(category);
    if (!Grouped())
        chart.AddLabel(text);
    AddGroupSize(count);
    // The preceding value in the same category is given to the rule search. It starts as missing
    // so that nothing carries over from the category before.
    double previous = MissingValue;
    for (int s = 0; s < count; ++s)
    {
        // Grouped charts take a label per bar, so the name goes on the first bar and the others
        // get an empty text.
        if (Grouped())
            chart.AddLabel(s == 0 ? text : String());
        const int r = RowOf(category, s);
        const int c = ColumnOf(category, s);
        const double value = At(r, c);
        const ResultsFormat* rule = FindCompoundCellFormat(card, copy, matrix, r, c, previous);
        previous = value;
        chart.AddValue(value);
        // The palette colour is passed along with the rule's fill, or -1 when no rule applies to
        // the chart.
        chart.AddCellColour(SeriesColour(card.palette, s, count),
                            rule && (rule->apply & ApplyChart) ? rule->fillColor : -1);
        if (HasValueLabel(s, count))
            AddValueLabel(value, matrix.rowPatterns.GetAt(r), matrix.columnPatterns.GetAt(c), rule);
    }
    if (EndsWithTotalLabel())
    {
        // The total comes from the margin of the category axis and adds only a label, no value. A
        // margin that is too short gives a missing value.
        const Vector& totals = orientation.categoriesAreRows ? matrix.rowTotals : matrix.columnTotals;
        const double total = category < totals.GetCount() ? totals[category] : MissingValue;
        if (card.chartValues)
            chart.AddLabel(card.FormatCellValue(total, CategoryPattern(category), String()));
        else
            chart.AddEmptyLabel();
    }
}

// Adds the totals as one more category, with the same sequence of labels as FeedCategory. Format
// rules are not looked up here, so plain palette colours are used.
void CompoundChartFeeder::FeedTotalCategory()
{
    const int count = SeriesCount();
    const String text = card.chartLabels ? "<B>" + ResultsText(33514, "Total") + "</B>" : String();
    if (!Grouped())
        chart.AddLabel(text);
    AddGroupSize(count);
    // The opposite margin to the one in FeedCategory: here there is one total per series, so rows
    // as categories need the column totals.
    const Vector& totals = orientation.categoriesAreRows ? matrix.columnTotals : matrix.rowTotals;
    for (int s = 0; s < count; ++s)
    {
        if (Grouped())
            chart.AddLabel(s == 0 ? text : String());
        const double value = s < totals.GetCount() ? totals[s] : MissingValue;
        chart.AddValue(value);
        chart.AddColour(SeriesColour(card.palette, s, count));
        if (HasValueLabel(s, count))
            AddValueLabel(value, SeriesPattern(s), String(), nullptr);
    }
    if (EndsWithTotalLabel())
    {
        if (card.chartValues)
            chart.AddLabel(card.FormatCellValue(matrix.grandTotal, String(), String()));
        else
            chart.AddEmptyLabel();
    }
}

void CompoundChartFeeder::FeedBars()
{
    if (auto* bars = dynamic_cast<GraphicBars*>(&chart); bars && Grouped())
        bars->seriesCount = SeriesCount();
    // Bit 2 of tableOptions asks for the total when categories are rows, subject to IsUntruncated;
    // bit 1 does so when they are columns. Bit 4 only moves a total that is shown to the front.
    // With columns as categories, 1 puts it last and 5 puts it first.
    const bool totalShown = orientation.categoriesAreRows ? card.IsUntruncated((card.tableOptions & 2) != 0)
                                                          : (card.tableOptions & 1) != 0;
    const bool totalFirst = totalShown && (card.tableOptions & 4) != 0;
    if (totalFirst)
        FeedTotalCategory();
    for (int k = 0; k < CategoryCount(); ++k)
        FeedCategory(k);
    if (totalShown && !totalFirst)
        FeedTotalCategory();
}

// Works series by series, unlike the bar charts: all spoke labels come first, then each series
// gives its colour and its values. Three series on five spokes add five labels, three colours and
// fifteen values. Format rules play no part.
void CompoundChartFeeder::FeedRadar()
{
    const int spokes = CategoryCount();
    for (int k = 0; k < spokes; ++k)
    {
        const String text = CategoryLabel(k);
        if (text.IsEmpty())
            chart.AddEmptyLabel();
        else
            chart.AddLabel(text);
    }
    const int count = SeriesCount();
    for (int s = 0; s < count; ++s)
    {
        chart.AddColour(SeriesColour(card.palette, s, count));
        for (int k = 0; k < spokes; ++k)
            chart.AddValue(At(RowOf(k, s), ColumnOf(k, s)));
    }
}

// A pie shows a single line of the table: the first column with a slice per row, or the first row
// with a slice per column when transposed.
void CompoundChartFeeder::FeedPie(bool transposed)
{
    const int slices = transposed ? columns : rows;
    double previous = MissingValue;
    for (int i = 0; i < slices; ++i)
    {
        const int r = transposed ? 0 : i;
        const int c = transposed ? i : 0;
        const double value = At(r, c);
        const ResultsFormat* rule = FindCompoundCellFormat(card, copy, matrix, r, c, previous);
        previous = value;
        chart.AddValue(value);
        chart.AddCellColour(SeriesColour(card.palette, i, slices),
                            rule && (rule->apply & ApplyChart) ? rule->fillColor : -1);
        const Strings& labels = transposed ? copy.GetColumnLabels() : copy.GetRowLabels();
        String text = card.chartLabels ? CompoundObject::ShortLabel(labels.GetAt(i)) : String();
        if (card.chartValues)
        {
            const String formatted =
                card.FormatCellValue(value, matrix.rowPatterns.GetAt(r), matrix.columnPatterns.GetAt(c));
            // The value follows the label in brackets, so a label Yes with the value 42 reads Yes
            // (42). With chart labels off the value stands alone.
            text = text.IsEmpty() ? formatted : text + " (" + formatted + ")";
        }
        AddLabelWithRule(text, rule);
    }
}

} // namespace

std::unique_ptr<Graphic> CompoundObject::BuildChart(const StatisticCompound* copy, const CompoundFigures& figures,
                                                    StatisticXXX* mapAnalysis, std::unique_ptr<Label>& message)
{
    // Message and markers are cleared before the early returns, so a card without a chart keeps
    // nothing from an earlier build.
    message.reset();
    positiveMarkers = false;
    negativeMarkers = false;
    if (!parts[ChartPart] || !copy || content == 2 || !copy->HasNumericCells())
        return nullptr;
    const int kind = GetChartKind();
    // A map has no categories or series to feed. The analysis may be null here, and the text
    // passed along is for a group of variables that cannot be analysed.
    if (kind == 10)
        return BuildMap(mapAnalysis, 0,
                        ResultsText(33442, "L'analyse factorielle n'a pas de sens sur un tel groupe de variables."),
                        message);
    std::unique_ptr<Graphic> chart = MakeCompoundChartOfKind(kind);
    if (!chart)
        return nullptr;
    ApplyChartSettings(*chart);
    chart->percentValues = percentMode != 0;
    const Statistics* statistics = study ? study->GetStatistics() : nullptr;
    const bool current = statistics && statistics->GetCompatible() != 0;
    // Transpose counts only in the current order; in the legacy order it is treated as off.
    const bool transposed = current && transpose != 0;
    CompoundChartFeeder feeder(*this, *copy, figures, *chart, kind,
                               OrientCompoundChart(kind, current, transposed));
    if (kind == 9)
        feeder.FeedRadar();
    else if (kind == 11)
        feeder.FeedPie(transposed);
    else
        feeder.FeedBars();
    if (current)
    {
        // positiveMarkers is set when the coloured axis is the rows, negativeMarkers when it is
        // the columns. Pies are reversed because they colour slices, not series: an untransposed
        // pie colours rows, while an untransposed bar chart colours columns.
        positiveMarkers = (kind != 11 && transposed) || (kind == 11 && !transposed);
        negativeMarkers = !positiveMarkers;
    }
    else
    {
        // The same split by kind for the legacy order, matching its fixed axes. A kind 9 chart
        // without labels sets both flags.
        positiveMarkers = kind == 1 || kind == 2 || kind == 6 || kind == 8 || kind == 9 || kind == 11;
        negativeMarkers = kind == 3 || kind == 4 || kind == 5 || kind == 7 || (kind == 9 && !chartLabels);
    }
    // Palette modes 2 to 5 switch both markers off, whatever was chosen above.
    if (palette.mode >= 2 && palette.mode <= 5)
    {
        positiveMarkers = false;
        negativeMarkers = false;
    }
    // Set after feeding, and only for kind 3; in other kinds chartValuesInBars has no effect here.
    chart->valuesShown = kind == 3 && chartValuesInBars;
    return chart;
}
