/*
 * Builds the text report that compares two marked columns or two marked rows of a table of means,
 * and appends it to the table's notes when the user accepts it. The selection axis decides which
 * way the report runs. Each line comes from a CompareMeansCells call on a pair of cells followed
 * by ComparisonLine, which picks up t and the confidence through shared state, so those two steps
 * must stay in that order.
 */
#include "analysis/analyses/means/MeansComparison.h"

#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/MeansComputation.h"
#include "analysis/analyses/means/MeansTexts.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/tables/CompareDialog.h"
#include "analysis/tabulation/windows/TableView.h"
#include "analysis/tabulation/significance/Significance.h"

#include <vector>

namespace quorin
{

namespace
{

constexpr int ComparisonOfMeans = 4;
constexpr int ComparisonTitleWidth = 40;

// Gives the marked indices in ascending order, so callers can take front() and back() as the
// outermost marks. Indices start at 1, and `last` is included.
std::vector<int> MarkedElements(const ResultTable& t, int last)
{
    std::vector<int> marked;
    for (int i = 1; i <= last; i++)
        if (t.SelectionMarks[static_cast<std::size_t>(i)])
            marked.push_back(i);
    return marked;
}

// "'title' : m1 / m2<TAB>La diff. <wording> (t = #, 1-p = #%)"
std::string ComparisonLine(const ResultTable& t, const CategoryMeansRecord& m, const std::string& title, int r1, int r2,
                           int c1, int c2)
{
    // Both counts are divisors below, so the callers first drop pairs for which CompareMeansCells
    // gives -1, its answer for an empty cell.
    const double n1 = MeansCellCount(t, m, r1, c1);
    const double n2 = MeansCellCount(t, m, r2, c2);
    const Settings& settings = CurrentSettings();
    return FillPlaceholders(PaperText(826, "'#' : # / #\tLa diff. # (t = #, 1-p = #%)"),
                            {title, MeansNumberText(m.S[r1][c1] / n1), MeansNumberText(m.S[r2][c2] / n2),
                             SignificanceWording(LastMeansConfidence(), ComparisonOfMeans, 2),
                             FormatDecimalText(true, settings.ratioDecimals, LastMeansT()),
                             CapHundredPercent(FormatDecimalText(true, settings.percentDecimals, LastMeansConfidence() * 100.0))});
}

std::string CompareColumns(const ResultTable& t, const CategoryMeansRecord& m, int c1, int c2)
{
    std::string text = FillPlaceholders(PaperText(825, "Comparaison des moyennes pour '#' et '#' :"),
                                        {t.ColumnHeaders[static_cast<std::size_t>(c1)], t.ColumnHeaders[static_cast<std::size_t>(c2)]}) +
                       "\r\n\r\n";
    // A row where either column has no observations gets no line at all, whereas CompareRows keeps
    // the title of such a criterion.
    for (int r = 1; r <= t.RowCount; r++)
        if (CompareMeansCells(r, r, c1, c2, nullptr) != -1)
            text += ComparisonLine(t, m, t.RowLabels[static_cast<std::size_t>(r)], r, r, c1, c2) + "\r\n";
    return text;
}

std::string CompareRows(const ResultTable& t, const CategoryMeansRecord& m, int r1, int r2)
{
    std::string text = FillPlaceholders(PaperText(827, "Comparaison des moyennes des modalités '#' et '#' :"),
                                        {t.RowLabels[static_cast<std::size_t>(r1)], t.RowLabels[static_cast<std::size_t>(r2)]}) +
                       " \r\n\r\n";
    for (int c = 1; c <= t.ColumnCount; c++)
    {
        std::string title = t.ColumnHeaders[static_cast<std::size_t>(c)];
        PadWithSpaces(title, ComparisonTitleWidth);
        // A cell without observations leaves its criterion's padded title alone.
        if (CompareMeansCells(r1, r2, c, c, nullptr) != -1)
            text += ComparisonLine(t, m, title, r1, r2, c, c);
        else
            text += title;
        text += "\r\n";
    }
    return text;
}

} // namespace

std::string MeansComparisonText()
{
    const ResultTable* t = CurrentResult();
    const CategoryMeansRecord* m = CurrentCategoryMeans();
    if (!t || !m)
        return "";
    std::string text;
    if (t->SelectionAxis == SelectionColumns)
    {
        // With more than two columns marked, the lowest and highest are compared: marks on 2, 3
        // and 5 compare 2 with 5.
        const std::vector<int> marked = MarkedElements(*t, t->ColumnCount);
        if (marked.size() < 2)
            return "";
        text = CompareColumns(*t, *m, marked.front(), marked.back());
    }
    else if (t->SelectionAxis == SelectionRows)
    {
        // The last row is the whole sample and is left out of the search, even if marked. It
        // serves as the second side when a single category is marked: in a table of 6 rows, a mark
        // on row 2 alone compares rows 2 and 6.
        const std::vector<int> marked = MarkedElements(*t, t->RowCount - 1);
        if (marked.empty())
            return "";
        const int second = marked.size() == 1 ? t->RowCount : marked.back();
        text = CompareRows(*t, *m, marked.front(), second);
    }
    else
        return "";
    return text + "\r\n";
}

int CompareSelectedMeans()
{
    // An empty text means there is nothing to compare, so the dialog is not opened and the notes
    // stay as they are.
    const std::string text = MeansComparisonText();
    ResultTable* t = CurrentResult();
    if (text.empty() || !t || CompareDialog(text) != 1)
        return 0;
    t->Notes += text;
    return 1;
}

} // namespace quorin
