/*
 * Draws a table as a scatter of points, one per row or per pair of questions, placed by two
 * values. The drawing picks the two columns, builds the points from sums, cells or question
 * accumulators according to the kind of table, and hands them to the shared chart routine with the
 * label offsets kept in the map block. It then stores the label rectangles in a static record,
 * which later lookups read. That record describes the last drawing only, so a lookup has meaning
 * only after one.
 */
#include "analysis/analyses/means/MeansTwoCriteria.h"

#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/charts/NumbersTable.h"
#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/TwoEvaluations.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/document/SurveyStructure.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/TableView.h"

#include <algorithm>

namespace quorin
{

namespace
{

struct LastMeansChart
{
    // Chosen columns start at 1, so the zeros match no choice and the first drawing counts as a
    // change of criteria.
    std::array<int, 2> columns{0, 0};
    // Label rectangles by row (empty: no label).
    std::vector<platform::Rect> labels;
};

LastMeansChart& Last()
{
    static LastMeansChart last;
    return last;
}

// A column outside the headers gives an empty title instead of an invalid read, as can happen when
// the default column 2 does not exist.
std::string ColumnTitle(const ResultTable& t, int c)
{
    return c >= 0 && c < static_cast<int>(t.ColumnHeaders.size()) ? t.ColumnHeaders[static_cast<std::size_t>(c)]
                                                                   : std::string();
}

} // namespace

std::array<int, 2> TwoCriteriaColumns(const ResultTable& t)
{
    // Marks on columns 2, 4 and 5 give 2 and 4. A mark on column 3 alone gives 1 and 2: the single
    // selection is dropped, not completed.
    std::array<int, 2> chosen{0, 0};
    int found = 0;
    if (t.SelectionAxis == SelectionColumns)
        for (int c = 1; c <= t.ColumnCount && found < 2; c++)
            if (static_cast<std::size_t>(c) < t.SelectionMarks.size() && t.SelectionMarks[static_cast<std::size_t>(c)])
                chosen[static_cast<std::size_t>(found++)] = c;
    if (found < 2)
        chosen = {1, 2};
    return chosen;
}

std::vector<TwoCriteriaPoint> MeansTwoCriteriaPoints(const ResultTable& t, const CategoryMeansRecord& m,
                                                    const std::array<int, 2>& columns)
{
    std::vector<TwoCriteriaPoint> points;
    // The loop stops before the last row, the TOTAL of a table of means, so that only categories
    // become points.
    for (int r = 1; r < t.RowCount && r < ResultSlots; r++)
    {
        double value[2] = {MeansMissingValue, MeansMissingValue};
        double deviation[2] = {0.0, 0.0};
        for (int a = 0; a < 2; a++)
        {
            const int c = columns[static_cast<std::size_t>(a)];
            if (c < 1 || c > t.ColumnCount)
                continue;
            // The mean is worked out again from the sum and count, not read from the shown values,
            // so the chart stays one of means even when the table displays deviations or shares. A
            // sum of 30 over a count of 12 gives 2.5. A zero count is skipped before the division
            // and leaves the value missing.
            const double n = MeansCellCount(t, m, r, c);
            if (n <= 0.0)
                continue;
            value[a] = m.S[r][c] / n;
            deviation[a] = MeansStandardDeviation(m.S[r][c], m.Q[r][c], n);
        }
        // A mean that cannot be computed leaves the row out.
        if (value[0] == MeansMissingValue || value[1] == MeansMissingValue)
            continue;
        points.push_back({r, value[0], value[1], deviation[0], deviation[1], t.RowLabels[static_cast<std::size_t>(r)]});
    }
    return points;
}

std::vector<TwoCriteriaPoint> CellTwoCriteriaPoints(const ResultTable& t, const std::array<int, 2>& columns)
{
    std::vector<TwoCriteriaPoint> points;
    for (int r = 1; r <= ResultTableDataRows(t) && r < ResultSlots; r++)
    {
        double value[2] = {MeansMissingValue, MeansMissingValue};
        // A column outside the table or its arrays leaves the value missing, and the row is then
        // dropped below.
        for (int a = 0; a < 2; a++)
            if (const int c = columns[static_cast<std::size_t>(a)]; c >= 1 && c <= t.ColumnCount && c < ResultSlots)
                value[a] = t.ShownValues[r][c];
        if (value[0] == MeansMissingValue || value[1] == MeansMissingValue)
            continue;
        // Cells have no deviation of their own, so both are set to 1 and the markers come out
        // equal.
        points.push_back({r, value[0], value[1], 1.0, 1.0, t.RowLabels[static_cast<std::size_t>(r)]});
    }
    return points;
}

std::vector<TwoCriteriaPoint> SummaryTwoCriteriaPoints(const ResultTable& t, bool alternate)
{
    const SurveyDocument& doc = EngineSurvey();
    // The table's non-response rule (its display profile's word).
    const bool zeros = t.Profile[19] != 0;
    // Six rows make three pairs: pair 2 is rows 3 and 4, or rows 2 and 5 in the alternate order.
    // With an odd number of rows the division drops the remainder, and one row stays out of the
    // chart.
    const int pairs = ResultTableDataRows(t) / 2;
    std::vector<TwoCriteriaPoint> points;
    for (int i = 1; i <= pairs; i++)
    {
        // The rows of the two questions: one after the other, or the same
        // place in the two halves of the list.
        const int rows[2] = {alternate ? i : 2 * i - 1, alternate ? pairs + i : 2 * i};
        double value[2] = {MeansMissingValue, MeansMissingValue};
        double deviation[2] = {0.0, 0.0};
        std::string names[2];
        for (int a = 0; a < 2; a++)
        {
            // Column 0 of the cells holds the question's index. It is checked before its
            // accumulator is fetched, and a question without one leaves its value missing, which
            // drops the whole pair.
            const int q = static_cast<int>(t.Cells[rows[a]][0]);
            const QuestionAccumulator* counts = IsValidQuestionIndex(doc, q) ? QuestionCounts(q) : nullptr;
            if (counts == nullptr)
                continue;
            value[a] = AccumulatorMean(counts->stats, zeros);
            deviation[a] = AccumulatorStdDev(counts->stats, zeros);
            names[a] = GetQuestionName(doc, q);
        }
        if (value[0] == MeansMissingValue || value[1] == MeansMissingValue)
            continue;
        const std::string common = CommonLabelPart(names[0], names[1]);
        points.push_back({i, value[0], value[1], deviation[0], deviation[1],
                          common.empty() ? names[0] + "/" + names[1] : common});
    }
    return points;
}

bool HasTableTwoCriteria(const ResultTable& t)
{
    // A table of means also needs its record, since its points come from the sums kept there; the
    // other kinds are accepted on their kind alone.
    return (t.Kind == CategoryMeansKind && CurrentCategoryMeans() != nullptr) || t.Kind == NumbersTableKind ||
           t.Kind == TwoEvaluationsKind || t.Kind == SummaryNumericKind;
}

platform::Rect DrawMeansTwoCriteria(platform::DeviceContext& dc, platform::Point origin)
{
    ResultTable* t = CurrentResult();
    if (t == nullptr || !HasTableTwoCriteria(*t))
        return {};
    // Only a table of means has its sums; the others chart their cells.
    const CategoryMeansRecord* m = t->Kind == CategoryMeansKind ? CurrentCategoryMeans() : nullptr;
    MapBlock* b = CurrentMapBlock();
    // A table charted for the first time has no block yet; the one made here then keeps its scale,
    // marker size and label offsets.
    if (b == nullptr)
        b = &NewMapBlock(t->Kind, 0);
    const std::array<int, 2> columns = TwoCriteriaColumns(*t);
    LastMeansChart& last = Last();
    // Other criteria, other points: the labels go back to their places.
    if (columns != last.columns)
        for (LabelBox& box : b->rowLabels)
            box.dx = box.dy = 0;
    last.columns = columns;
    // Zero stands for a setting not yet made, here and for the marker size, and is replaced by the
    // default in the block itself.
    if (b->pointScale == 0)
        b->pointScale = 100;
    if (b->criteriaMarkerSize == 0)
        b->criteriaMarkerSize = 5;
    // A summary of numeric questions charts pairs of questions: its axes
    // are the two evaluations.
    const bool summary = t->Kind == SummaryNumericKind;
    const std::string x = summary ? FillPlaceholders(LoadScreenString(13316), {"1"}) : ColumnTitle(*t, columns[0]);
    const std::string y = summary ? FillPlaceholders(LoadScreenString(13316), {"2"}) : ColumnTitle(*t, columns[1]);
    const std::string title = m != nullptr ? x + " / " + y : LoadScreenString(13387);
    // Only an empty subtitle is filled, so a text already there is kept. It is then split into the
    // chart title and the two axis titles, with the computed ones passed along.
    if (t->subtitle.empty())
        t->subtitle = title;
    TwoCriteriaSetup setup = TwoCriteriaSetupOf(*b, 4 * b->pointScale, t);
    setup.titles = SplitTwoCriteriaTitle(t->subtitle, TwoCriteriaTitles{title, x, y});
    std::vector<TwoCriteriaPoint> points =
        m != nullptr ? MeansTwoCriteriaPoints(*t, *m, columns)
        : summary    ? SummaryTwoCriteriaPoints(*t, (b->twoCriteriaOptions & TwoCritAlternate) != 0)
                     : CellTwoCriteriaPoints(*t, columns);
    // The offsets must follow the order of the points, one for each. They are looked up by the
    // point's number, which is the row, or the pair in a summary.
    for (const TwoCriteriaPoint& p : points)
    {
        const LabelBox& box = b->rowLabels[static_cast<std::size_t>(p.number)];
        setup.offsets.push_back(platform::Point{box.dx, box.dy});
    }
    std::vector<platform::Rect> boxes;
    const platform::Rect all = DrawTwoCriteriaPoints(dc, origin, setup, points, boxes);
    // The list is indexed by number from 1, hence the extra entry. Refilling it with empty
    // rectangles removes those of the previous drawing, so a row left out this time has no label
    // to find.
    last.labels.assign(static_cast<std::size_t>(std::max(t->RowCount, 0) + 1), platform::Rect{});
    for (std::size_t k = 0; k < points.size(); k++)
        if (static_cast<std::size_t>(points[k].number) < last.labels.size())
            last.labels[static_cast<std::size_t>(points[k].number)] = boxes[k];
    t->graphRect = all;
    return all;
}

bool MeansTwoCriteriaLabel(int row, platform::Rect* rect)
{
    const LastMeansChart& last = Last();
    // An empty rectangle marks a row without a label; the caller's rectangle is then left
    // untouched.
    if (row < 1 || static_cast<std::size_t>(row) >= last.labels.size() ||
        last.labels[static_cast<std::size_t>(row)].Width() <= 0)
        return false;
    *rect = last.labels[static_cast<std::size_t>(row)];
    return true;
}

} // namespace quorin
