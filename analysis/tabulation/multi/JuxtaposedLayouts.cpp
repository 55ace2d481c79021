/*
 * Turns the counters of the current table into labelled rows and columns, and writes the titles,
 * for kinds 4, 5 and 6. Each layout resets the orders and cells, sets the labels, flags and
 * dimensions, copies the counters into cells numbered from 1, and has the table computed. Empty or
 * unwanted no-answer lines are removed only after that first computation, and the table is then
 * computed a second time. The layouts and titles work on the current result and its attached
 * definition, and do nothing when there is none.
 */
#include "analysis/tabulation/multi/MultipleTables.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/GroupLabels.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"

#include <algorithm>
#include <cmath>

namespace quorin
{

namespace
{

struct Definition
{
    ResultTable* table = nullptr;
    CompoundDefinition* record = nullptr;
};

// Both pointers are set or both are null, so callers need to test the table only.
Definition CurrentDefinition()
{
    ResultTable* t = CurrentResult();
    if (!t || !t->compoundBlock)
        return {};
    return {t, t->compoundBlock.get()};
}

// A cell outside the array reads as 0, so a layout larger than what was counted gets empty cells
// instead of reading past the end.
std::uint32_t CountAt(const CompoundDefinition& d, int row, int column)
{
    const std::size_t index =
        static_cast<std::size_t>(row) * static_cast<std::size_t>(std::max(1, d.words[2])) + static_cast<std::size_t>(column);
    return index < d.counts.size() ? d.counts[index] : 0u;
}

// Labels and cells are numbered from 1, so slot k holds k + 1 and both orders start out unsorted.
void ResetOrders(ResultTable& t)
{
    for (int k = 0; k < ResultSlots; k++)
    {
        t.RowOrder[static_cast<std::size_t>(k)] = k + 1;
        t.ColumnOrder[static_cast<std::size_t>(k)] = k + 1;
    }
    t.Cells.Fill(0.0);
}

// Rows "Non réponse", the row question's categories and "TOTAL".
void LayOutCategoryRows(ResultTable& t, int question, int noAnswer, const char* noAnswerText, int total)
{
    const SurveyDocument& doc = EngineSurvey();
    // The cap keeps n + 2 below ResultSlots, with index 0 left out of the numbering. With 3
    // categories, row 1 is the no-answer row, rows 2 to 4 are the categories and row 5 is the
    // total.
    const int n = std::clamp(doc.Question(question).NbModalites, 0, ResultSlots - 3);
    t.RowCount = n + 2;
    t.RowLabels[1] = PaperText(noAnswer, noAnswerText);
    for (int k = 1; k <= n; k++)
        t.RowLabels[static_cast<std::size_t>(k + 1)] = GetCategoryLabel(doc, question, k);
    t.RowLabels[static_cast<std::size_t>(n + 2)] = PaperText(total, "TOTAL");
    for (int i = 1; i <= n + 1; i++)
        t.RowFlags[static_cast<std::size_t>(i)] |= FlagData;
    t.RowFlags[static_cast<std::size_t>(n + 2)] |= FlagTotal;
}

// RowCount and ColumnCount must be set before the call. Counters start at 0 and cells at 1, hence
// the shift by one; the last row is summed from the cells above it.
void FillDataRowsAndTotals(ResultTable& t, const CompoundDefinition& d)
{
    const int last = t.RowCount;
    for (int i = 1; i < last; i++)
        for (int j = 1; j <= t.ColumnCount; j++)
            t.Cells[i][j] = CountAt(d, i - 1, j - 1);
    for (int j = 1; j <= t.ColumnCount; j++)
    {
        double sum = 0.0;
        for (int i = 1; i < last; i++)
            sum += t.Cells[i][j];
        t.Cells[last][j] = std::round(sum);
    }
}

std::string ColumnTitle(const SurveyDocument& doc, int question, int category)
{
    return std::string(doc.Question(question).Variable.Get()) + " " + GetCategoryLabel(doc, question, category);
}

// Names are separated by commas and closed with a full stop; an empty list gives the full stop
// alone.
std::string JoinedNames(const SurveyDocument& doc, const std::vector<std::int32_t>& questions)
{
    std::string names;
    for (std::size_t i = 0; i < questions.size(); i++)
        names += (i == 0 ? "" : ", ") + GetQuestionName(doc, questions[i]);
    return names + ".";
}

} // namespace

void LayoutJoinedTable()
{
    auto [t, d] = CurrentDefinition();
    const SurveyDocument& doc = EngineSurvey();
    if (!t || d->lists[0].empty())
        return;
    const std::vector<std::int32_t>& questions = d->lists[0];
    const int count = std::min(static_cast<int>(questions.size()), ResultSlots - 3);
    // The comparison below is strict, so among questions with equally many categories the earliest
    // is kept. When that is the first question, its category labels head the columns; otherwise
    // the headings are numbered from 1 to n.
    int widest = questions.front();
    for (int i = 0; i < count; i++)
        if (doc.Question(questions[static_cast<std::size_t>(i)]).NbModalites > doc.Question(widest).NbModalites)
            widest = questions[static_cast<std::size_t>(i)];
    const int n = std::clamp(doc.Question(widest).NbModalites, 0, ResultSlots - 3);
    ResetOrders(*t);
    t->RowCount = count + 1;
    t->ColumnCount = n + 2;
    t->ColumnHeaders[1] = PaperText(577, "Non réponse");
    for (int k = 1; k <= n; k++)
        t->ColumnHeaders[static_cast<std::size_t>(k + 1)] =
            widest == questions.front() ? GetCategoryLabel(doc, widest, k)
                                        : FillPlaceholders(PaperText(578, "ECHELON #"), {std::to_string(k)});
    t->ColumnHeaders[static_cast<std::size_t>(n + 2)] = PaperText(579, "TOTAL");
    for (int j = 1; j <= n + 1; j++)
        t->ColumnFlags[static_cast<std::size_t>(j)] |= FlagData;
    t->ColumnFlags[static_cast<std::size_t>(n + 2)] |= FlagTotal;
    for (int i = 1; i <= count; i++)
    {
        t->RowLabels[static_cast<std::size_t>(i)] = QuestionRowTitle(doc, questions[static_cast<std::size_t>(i - 1)]);
        t->RowFlags[static_cast<std::size_t>(i)] |= FlagData;
    }
    t->RowLabels[static_cast<std::size_t>(count + 1)] = PaperText(580, "Ensemble");
    t->RowFlags[static_cast<std::size_t>(count + 1)] |= FlagTotal;
    const int selected = SelectedObservationCount();
    for (int i = 1; i <= count; i++)
    {
        for (int j = 1; j < t->ColumnCount; j++)
            t->Cells[i][j] = CountAt(*d, i - 1, j - 1);
        // The total is the number of selected observations and not the sum of the row, as the two
        // can differ when a question takes several answers. Column 0 keeps the question's index
        // for the row.
        t->Cells[i][t->ColumnCount] = selected;
        t->Cells[i][0] = questions[static_cast<std::size_t>(i - 1)];
    }
    ComputeResultTable();
    bool noneInFirst = true;
    for (int i = 1; i <= count; i++)
        noneInFirst = noneInFirst && t->Cells[i][1] == 0.0;
    // The no-answer column goes when it is 0 for every question or when the option asks for it.
    // The second computation is needed because the first one included that column.
    if (t->ColumnCount > 1 && (noneInFirst || Tabulation().options.removeNonResponses))
    {
        RemoveResultColumn(*t, 1);
        ComputeResultTable();
    }
    t->NonResponsesAsZero() = 0;
}

void LayoutJuxtaposedTable()
{
    auto [t, d] = CurrentDefinition();
    const SurveyDocument& doc = EngineSurvey();
    if (!t || !IsValidQuestionIndex(doc, d->words[0]) || d->lists[1].empty())
        return;
    ResetOrders(*t);
    LayOutCategoryRows(*t, d->words[0], 573, "Non réponse", 574);
    int j = 0;
    for (int q : d->lists[1])
    {
        if (!IsValidQuestionIndex(doc, q))
            continue;
        const int n = doc.Question(q).NbModalites;
        // k starts at 0, so a block opens with its no-answer column. The limit stops at
        // ResultSlots - 3 columns, which leaves a place just past ColumnCount for the number of
        // selected observations stored further down.
        for (int k = 0; k <= n && j + 1 < ResultSlots - 2; k++)
        {
            j++;
            t->ColumnHeaders[static_cast<std::size_t>(j)] = ColumnTitle(doc, q, k);
            t->ColumnFlags[static_cast<std::size_t>(j)] |= FlagData | (k == n ? FlagBlockEnd : 0u);
        }
    }
    t->ColumnCount = j;
    FillDataRowsAndTotals(*t, *d);
    const int selected = SelectedObservationCount();
    for (int i = 1; i <= t->RowCount; i++)
        t->Cells[i][t->ColumnCount + 1] = selected;
    ComputeResultTable();
    t->NonResponsesAsZero() = 0;
    bool removed = false;
    // Goes from right to left, so that removing column c leaves the columns still to be tested in
    // their places. Only column 1 and the block ends can go, when their last row holds 0; a zero
    // column inside a block stays, and the table keeps at least one column.
    for (int c = t->ColumnCount; c >= 1; c--)
        if (t->Cells[t->RowCount][c] == 0.0 && (c == 1 || (t->ColumnFlags[static_cast<std::size_t>(c)] & FlagBlockEnd)) &&
            t->ColumnCount > 1)
        {
            RemoveResultColumn(*t, c);
            removed = true;
        }
    if (removed)
        ComputeResultTable();
}

void LayoutBrokenDownTable()
{
    auto [t, d] = CurrentDefinition();
    const SurveyDocument& doc = EngineSurvey();
    if (!t || !IsValidQuestionIndex(doc, d->words[0]) || d->lists[1].empty())
        return;
    ResetOrders(*t);
    LayOutCategoryRows(*t, d->words[0], 575, "Non réponse", 576);
    int j = 0;
    for (int code : d->lists[1])
    {
        int q = -1;
        int v = -1;
        j++;
        if (j >= ResultSlots - 2)
            break;
        // A code that names no question still takes its column. The counters are indexed by the
        // definition's position in the list, so skipping one would put the following headings over
        // the wrong counts.
        t->ColumnHeaders[static_cast<std::size_t>(j)] =
            DecodeColumnDefinition(doc, code, q, v) ? ColumnTitle(doc, q, v) : std::string("???");
        t->ColumnFlags[static_cast<std::size_t>(j)] |= FlagData;
    }
    t->ColumnCount = j;
    FillDataRowsAndTotals(*t, *d);
    ComputeResultTable();
    t->NonResponsesAsZero() = 0;
    const int checked = std::max(1, t->ColumnCount - 1);
    if (t->RowCount > 1 && (Tabulation().options.removeNonResponses || t->Cells[1][checked] == 0.0))
    {
        RemoveResultRow(*t, 1);
        ComputeResultTable();
    }
}

void BuildJoinedTitle()
{
    auto [t, d] = CurrentDefinition();
    if (!t)
        return;
    t->Title += PaperText(581, "TABLEAUX ACCOLES") + "\r\n" + JoinedNames(EngineSurvey(), d->lists[0]) + "\r\n";
}

void BuildJuxtaposedTitle()
{
    auto [t, d] = CurrentDefinition();
    if (!t)
        return;
    const SurveyDocument& doc = EngineSurvey();
    std::string heading = PaperText(582, "TABLEAUX CROISES JUXTAPOSES%0D : # est croisé avec");
    // The marks are replaced before the question's name is filled in, so a name holding the same
    // characters is left alone. The new text does not contain the mark, so searching from the
    // start each time comes to an end.
    for (std::size_t at = heading.find("%0D"); at != std::string::npos; at = heading.find("%0D"))
        heading.replace(at, 3, "\r\n");
    t->Title += FillPlaceholders(heading, {GetQuestionName(doc, d->words[0])}) + " " + JoinedNames(doc, d->lists[1]) +
                "\r\n";
}

// Needs only a current result, not an attached definition, unlike the two titles above.
void BuildBrokenDownTitle()
{
    if (ResultTable* t = CurrentResult())
        t->Title += PaperText(583, "TABLEAU VENTILE") + " \r\n";
}

} // namespace quorin
