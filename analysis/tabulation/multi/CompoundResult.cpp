/*
 * Lays out and computes the compound table in the shared current result. BuildCompoundTable has
 * the lines counted, moves the counts into cells numbered from 1, adds labels, flags and display
 * orders, and may then drop the non-response column and compute again. ComputeCompoundResult turns
 * cells into shown values and decides whether the chi-square test can run. Stepping the column
 * question goes through the whole layout again, since every count depends on it.
 */
#include "analysis/tabulation/multi/CompoundCounting.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/multi/CompoundTables.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/tables/CellText.h"
#include "analysis/tabulation/tables/CrossTable.h"
#include "analysis/tabulation/TabulationSettings.h"

#include <algorithm>

namespace quorin
{

namespace
{

// Bit of StateWord that is set for a flat table or one with cells shown empty.
constexpr std::uint32_t NotTestable = 16;

// Whole arrays are reset, not just the used part, so a smaller table keeps nothing of a larger one
// before it. An order entry of -1 is an unused place.
void ClearCompoundLayout(ResultTable& t)
{
    std::fill(t.RowLabels.begin(), t.RowLabels.end(), std::string());
    std::fill(t.ColumnHeaders.begin(), t.ColumnHeaders.end(), std::string());
    std::fill(t.RowFlags.begin(), t.RowFlags.end(), 0u);
    std::fill(t.ColumnFlags.begin(), t.ColumnFlags.end(), 0u);
    std::fill(t.RowOrder.begin(), t.RowOrder.end(), -1);
    std::fill(t.ColumnOrder.begin(), t.ColumnOrder.end(), -1);
    t.Cells.Fill(0.0);
    t.ShownValues.Fill(0.0);
}

// The line's text up to its first ':' (leading ones skipped).
std::string RowLabelOf(const std::string& text)
{
    // ":Age: 20 to 30" starts at 1 and ends at the colon at 4, giving "Age"; a text of colons
    // alone gives an empty label.
    const std::size_t start = text.find_first_not_of(':');
    if (start == std::string::npos)
        return "";
    const std::size_t colon = text.find(':', start);
    return text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
}

// The column sums of the data rows, for the tests.
void FillTotalRow(ResultTable& t)
{
    const int r = t.RowCount;
    for (int j = 1; j <= t.ColumnCount; j++)
    {
        double sum = 0.0;
        for (int i = 1; i <= r; i++)
            sum += t.Cells[i][j];
        // The sums go into the row just below the data, outside RowCount.
        t.Cells[r + 1][j] = sum;
    }
}

bool HasNegativeCell(const ResultTable& t)
{
    for (int i = 1; i <= t.RowCount; i++)
        for (int j = 1; j <= t.ColumnCount; j++)
            if (t.Cells[i][j] < 0.0)
                return true;
    return false;
}

} // namespace

void BuildCompoundTable()
{
    ResultTable* table = CurrentResult();
    CompoundTable* compound = CurrentCompoundTable();
    if (!table || !compound)
        return;
    ResultTable& t = *table;
    SurveyDocument& doc = EngineSurvey();
    ClearCompoundLayout(t);
    const CompoundCounts counts = CountCompoundTable(doc, *compound);
    // Index 0 holds the headings and index RowCount + 1 the column sums, so at most ResultSlots -
    // 2 lines fit.
    const int C = std::min(counts.columns, ResultSlots - 2);
    const int L = std::min(static_cast<int>(compound->lines.size()), ResultSlots - 2);
    t.RowCount = L;
    t.ColumnCount = C;
    for (int k = 0; k < C; k++)
        t.ColumnOrder[static_cast<std::size_t>(k)] = k + 1;
    for (int l = 0; l < L; l++)
        t.RowOrder[static_cast<std::size_t>(l)] = l + 1;
    if (t.Source)
    {
        t.Source->rowQuestion = -1;
        // -1 marks a flat table; the rows never belong to a single question.
        t.Source->columnQuestion = C > 1 ? compound->columnQuestion : -1;
    }
    for (int l = 0; l < L; l++)
    {
        CompoundLine& line = compound->lines[static_cast<std::size_t>(l)];
        const auto row = static_cast<std::size_t>(l + 1);
        t.RowLabels[row] = RowLabelOf(DescribeCompoundLine(doc, line, false));
        t.RowFlags[row] = FlagData | (line.bold ? FlagBold : 0u);
    }
    for (int j = 1; j < C; j++)
    {
        // Column j shows category j - 1, so column 1 is the non-response. A flat table skips this
        // loop and keeps only its total.
        t.ColumnHeaders[static_cast<std::size_t>(j)] = GetCategoryLabel(doc, compound->columnQuestion, j - 1);
        t.ColumnFlags[static_cast<std::size_t>(j)] = FlagData;
    }
    t.ColumnHeaders[static_cast<std::size_t>(C)] = PaperText(840, "TOTAL");
    t.ColumnFlags[static_cast<std::size_t>(C)] = FlagTotal;
    for (int l = 0; l < L; l++)
        for (int k = 0; k < C; k++)
            t.Cells[l + 1][k + 1] = counts.At(l, k);
    ComputeResultTable();
    // A flat table has just the total column, which must not be removed below.
    if (t.ColumnCount < 2)
        return;
    // The non-response column goes when no line has a count above 0 in it, or when the option asks
    // for it. Cells of -1 do not count as filled. The second computation is needed because the
    // shown values and the test depend on the columns left.
    bool positive = false;
    for (int i = 1; i <= t.RowCount; i++)
        positive = positive || t.Cells[i][1] > 0.0;
    if (!positive || Tabulation().options.removeNonResponses)
    {
        RemoveResultColumn(t, 1);
        ComputeResultTable();
    }
}

void ComputeCompoundResult()
{
    ResultTable* table = CurrentResult();
    if (!table)
        return;
    ResultTable& t = *table;
    const int r = t.RowCount;
    const int c = t.ColumnCount;
    // Cleared first, so a result computed again does not keep an earlier verdict.
    t.StateWord &= ~NotTestable;
    const bool flat = t.ColumnQuestion() < 0;
    // A cell of -1 marks an empty place, not a count, and would distort the sums and the test.
    if (flat || HasNegativeCell(t))
        t.StateWord |= NotTestable;
    if (flat)
    {
        for (int i = 1; i <= r; i++)
            for (int j = 1; j <= c; j++)
                t.ShownValues[i][j] = t.Cells[i][j];
        return;
    }
    if (!(t.StateWord & NotTestable))
    {
        FillTotalRow(t);
        ComputeChiSquare();
    }
    const bool rowPercent = t.CellContentMode() == 2;
    for (int i = 1; i <= r; i++)
    {
        if (rowPercent)
            t.RowFlags[static_cast<std::size_t>(i)] |= FlagPercentSign;
        // In row percent mode each cell is a share of the row's last column: 12 out of 48 is
        // stored as 0.25. A total of 0 or -1 gives 0 and avoids the division.
        const double total = t.Cells[i][c];
        for (int j = 1; j <= c; j++)
            t.ShownValues[i][j] = !rowPercent ? t.Cells[i][j] : total > 0.0 ? t.Cells[i][j] / total : 0.0;
    }
}

std::string CompoundCellText(int row, int column)
{
    const ResultTable* table = CurrentResult();
    if (!table || row < 0 || column < 0 || row >= ResultSlots || column >= ResultSlots)
        return "";
    // Looks at Cells and not ShownValues, because row percentages turn the -1 of a subtitle into
    // 0. Headings in row 0 and column 0 are not tested.
    if (row >= 1 && column >= 1 && table->Cells[row][column] < 0.0)
        return "";
    return ResultCellText(*table, row, column);
}

void AppendCompoundDescription()
{
    if (ResultTable* table = CurrentResult())
        table->Title += CurrentCompoundTableName();
}

int StepCompoundColumnVariable(int step)
{
    CompoundTable* compound = CurrentCompoundTable();
    ResultTable* table = CurrentResult();
    if (!compound || !table || (step != 1 && step != -1))
        return 0;
    const SurveyDocument& doc = EngineSurvey();
    // Questions that are not closed are passed over: from 0 with closed questions 0 and 3, a step
    // of 1 lands on 3. From a flat table, -1 + 1 starts the search at question 0.
    int candidate = compound->columnQuestion + step;
    while (candidate >= 0 && candidate < doc.QuestionCount() && !IsClosedQuestion(doc, candidate))
        candidate += step;
    // At either end the column question stays as it was, yet the result is still rebuilt and 1
    // returned.
    if (candidate >= 0 && candidate < doc.QuestionCount())
        compound->columnQuestion = candidate;
    BuildResultLayout();
    UpdateResultTitles();
    return 1;
}

} // namespace quorin
