#include "analysis/tabulation/windows/CellListing.h"
#include "analysis/tabulation/multi/MultipleTables.h"
#include "analysis/document/answers/AnswerFiles.h"

#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/listing/BriefListing.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/tables/CountTableDialog.h"
#include "analysis/tabulation/tables/TableEditDialogs.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/ResultWindow.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "analysis/tabulation/windows/TableView.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>

namespace quorin
{

namespace
{

bool CellListingRowKind(int kind) { return kind == 1 || kind == 3 || kind == 7; }
bool CellListingCrossKind(int kind) { return kind == 2 || kind == 20; }

// The codes of one question's answers: one class for a numeric question,
// one entry per slot for a closed one.
int CellListingSlots(const SurveyDocument& doc, int q)
{
    if (q < 0 || q >= doc.QuestionCount())
        return 1;
    const QuestionRecord& r = doc.Question(q);
    return std::clamp(r.Type == 2 || r.Type == 3 ? r.MaxReponses : 1, 1, CellCodeSlots - 1);
}

void CollectQuestionCodes(const SurveyDocument& doc, int q, const unsigned char* record, bool keepEmpty,
                          std::uint32_t* codes, int room)
{
    if (q < 0 || q >= doc.QuestionCount())
        return;
    const QuestionRecord& r = doc.Question(q);
    if (r.Type == 4)
    {
        codes[0] = static_cast<std::uint32_t>(GetRecordCategory(doc, q, record) + 1);
        return;
    }
    if (r.Type < 1 || r.Type > 5)
        return;
    const int slots = std::min(CellListingSlots(doc, q), room);
    for (int k = 0; k < slots && k < r.fieldWidth; k++)
    {
        const int code = GetCategoryCode(record + r.fieldOffset + k);
        if (code == 0 && k > 0 && !keepEmpty)
            break;
        codes[k] = static_cast<std::uint32_t>(code + 1);
    }
}

// The categories the category-to-row (or column) map sends to an index.
std::vector<int> CellListingCategories(const std::vector<int>& order, int index)
{
    std::vector<int> categories;
    for (std::size_t k = 0; k < order.size(); k++)
        if (order[k] == index)
            categories.push_back(static_cast<int>(k));
    return categories;
}

std::string CellListingLabel(const std::vector<std::string>& labels, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < labels.size() ? labels[static_cast<std::size_t>(index)]
                                                                         : std::string();
}

// The value columns a cell may lie in: every one for the row kinds, all but
// the total column for the others.
int CellListingLastColumn(const ResultTable& t)
{
    // The juxtaposed and broken-down tables have no total column.
    if (CellListingRowKind(t.Kind) || t.Kind == 5 || t.Kind == 6)
        return t.ColumnCount;
    return t.ColumnCount - 1;
}

// The questions whose codes the cell members hold: most kinds list their
// own row and column questions; the joined flat tables list the clicked
// row's question, the juxtaposed and broken-down tables the question of the
// clicked column.
struct CellQuestions
{
    int row = -1;
    int column = -1;
    bool operator==(const CellQuestions&) const = default;
};

CellQuestions& CollectedQuestions()
{
    static CellQuestions collected;
    return collected;
}

CellQuestions TableCellQuestions(const ResultTable& t)
{
    return {t.RowQuestion(), CellListingCrossKind(t.Kind) || t.Kind == 21 ? t.ColumnQuestion() : -1};
}

bool CellListingBlockKind(int kind) { return kind == 4 || kind == 5 || kind == 6; }

// A column of a juxtaposed or broken-down table: its question and the
// categories of that question the column counts.
struct ListedColumn
{
    int question = -1;
    std::vector<int> categories;
};

// The question and category of entry k of the table's column cells.
std::pair<int, int> ColumnCell(const SurveyDocument& doc, const ResultTable& t, int k)
{
    const std::vector<std::int32_t>& list = t.compoundBlock->lists[1];
    if (t.Kind == 6)
    {
        int q = -1, v = -1;
        if (k < 0 || static_cast<std::size_t>(k) >= list.size() ||
            !DecodeColumnDefinition(doc, list[static_cast<std::size_t>(k)], q, v))
            return {-1, -1};
        return {q, v};
    }
    // Kind 5: one block of (categories + 1) cells per column question.
    int offset = 0;
    for (int q : list)
    {
        if (!IsValidQuestionIndex(doc, q))
            continue;
        const int width = doc.Question(q).NbModalites + 1;
        if (k < offset + width)
            return {q, k - offset};
        offset += width;
    }
    return {-1, -1};
}

ListedColumn ListedColumnOf(const SurveyDocument& doc, const ResultTable& t, int column)
{
    ListedColumn listed;
    if (!t.compoundBlock)
        return listed;
    for (int k : CellListingCategories(t.ColumnOrder, column))
    {
        const auto [q, v] = ColumnCell(doc, t, k);
        if (q < 0 || (listed.question >= 0 && q != listed.question))
            continue;
        listed.question = q;
        listed.categories.push_back(v);
    }
    return listed;
}

// The members of the questions, collected again unless they are held.
bool EnsureCellQuestions(SurveyDocument& doc, const CellQuestions& wanted)
{
    if (!CellCodesStale() && CollectedQuestions() == wanted)
        return true;
    CollectedQuestions() = wanted;
    if (!CollectAllCellMembers(doc))
        return false;
    CellCodesStale() = false;
    return true;
}

std::string PrepareBlockCellListing(const ResultTable& t, int row, int column)
{
    BriefListingCriterion& c = TheBriefListingCriterion();
    SurveyDocument& doc = EngineSurvey();
    const std::string columnLabel = CellListingLabel(t.ColumnHeaders, column);
    if (t.Kind == 4)
    {
        // A row is one question; its columns are that question's categories.
        const int q = row >= 1 && row < ResultSlots ? static_cast<int>(t.Cells[row][0]) : -1;
        if (!IsValidQuestionIndex(doc, q) || !EnsureCellQuestions(doc, {q, -1}))
            return std::string();
        c.rowCategories = CellListingCategories(t.ColumnOrder, column);
        return FillPlaceholders(PaperText(255, "Observations telles que # = '#'"), {GetQuestionName(doc, q), columnLabel});
    }
    const ListedColumn listed = ListedColumnOf(doc, t, column);
    const int A = t.RowQuestion();
    if (listed.question < 0 || !EnsureCellQuestions(doc, {A, listed.question}))
        return std::string();
    c.rowCategories = CellListingCategories(t.RowOrder, row);
    c.columnCategories = listed.categories;
    return FillPlaceholders(PaperText(254, "Observations telles que # = '#' et # = '#'"),
                            {GetQuestionName(doc, A), CellListingLabel(t.RowLabels, row),
                             GetQuestionName(doc, listed.question), columnLabel});
}

} // namespace

bool& CellCodesStale()
{
    static bool stale = true;
    return stale;
}

void CollectCellMembers(int observation, const unsigned char* record)
{
    const ResultTable* t = CurrentResult();
    ObservationCellCodes& codes = TheObservationCellCodes();
    if (t == nullptr || !codes.Holds(observation))
        return;
    std::uint32_t* rows = codes.Rows(observation);
    std::uint32_t* columns = codes.Columns(observation);
    if (!t->Source)
    {
        rows[0] = 0;
        columns[0] = 0;
        return;
    }
    const SurveyDocument& doc = EngineSurvey();
    const CellQuestions& listed = CollectedQuestions();
    const int A = listed.row;
    const bool ordered = A >= 0 && A < doc.QuestionCount() && doc.Question(A).Type == 3;
    CollectQuestionCodes(doc, A, record, ordered && t->Kind == 1, rows, codes.rowSlots);
    if (listed.column >= 0)
        CollectQuestionCodes(doc, listed.column, record, false, columns, codes.columnSlots);
}

bool CollectAllCellMembers(SurveyDocument& doc)
{
    const ResultTable* t = CurrentResult();
    // The joined, juxtaposed and broken-down tables choose their questions
    // by the clicked cell; the other kinds list their own.
    if (t != nullptr && !CellListingBlockKind(t->Kind))
        CollectedQuestions() = TableCellQuestions(*t);
    const CellQuestions& listed = CollectedQuestions();
    const int rowSlots = t ? CellListingSlots(doc, listed.row) : 1;
    const int columnSlots = t ? CellListingSlots(doc, listed.column) : 1;
    if (!ClearObservationCodes(doc, rowSlots, columnSlots))
        return false;
    (void)ScanObservations(doc, 15, [&doc](unsigned char* record, int observation) {
        if (IsObservationSelected(doc, observation))
            CollectCellMembers(observation, record);
    });
    return true;
}

std::string PrepareCellListing(const ResultTable& t, int row, int column)
{
    BriefListingCriterion& c = TheBriefListingCriterion();
    c = BriefListingCriterion{};
    c.kind = BriefListingCellMembers;
    if (t.Source && CellListingBlockKind(t.Kind))
        return PrepareBlockCellListing(t, row, column);
    if (!t.Source || (!CellListingRowKind(t.Kind) && !CellListingCrossKind(t.Kind)))
        return std::string();
    const SurveyDocument& doc = EngineSurvey();
    const int A = t.RowQuestion();
    c.rowCategories = CellListingCategories(t.RowOrder, row);
    const std::string rowLabel = CellListingLabel(t.RowLabels, row);
    if (CellListingRowKind(t.Kind))
    {
        std::string title = FillPlaceholders(PaperText(251, "Observations telles que # = '#'"),
                                             {GetQuestionName(doc, A), rowLabel});
        // A ranked question's flat table has a pair of columns per rank, then the sums.
        const int odd = column % 2 == 1 ? column : column - 1;
        if (t.Kind == 1 && A >= 0 && A < doc.QuestionCount() && doc.Question(A).Type == 3 && odd >= 1 &&
            odd < t.ColumnCount - 1)
        {
            c.rank = (odd - 1) / 2 + 1;
            title += " (" + PaperText(252, "au rang") + " " + std::to_string(c.rank) + ")";
        }
        return title;
    }
    c.columnCategories = CellListingCategories(t.ColumnOrder, column);
    return FillPlaceholders(PaperText(253, "Observations telles que # = '#' et # = '#'"),
                            {GetQuestionName(doc, A), rowLabel, GetQuestionName(doc, t.ColumnQuestion()),
                             CellListingLabel(t.ColumnHeaders, column)});
}

void StepListedCell(const ResultTable& t, int direction, int& row, int& column)
{
    // The walk stays on the data rows and columns.
    const int lastRow = std::max(1, t.RowCount - 1);
    if (CellListingRowKind(t.Kind))
    {
        row += direction;
        if (row > lastRow || row < 1)
            row = 1;
        return;
    }
    const int lastColumn = std::max(1, CellListingLastColumn(t));
    column += direction;
    if (column > lastColumn)
    {
        column = 1;
        row++;
    }
    else if (column < 1)
    {
        column = lastColumn;
        row--;
    }
    if (row > lastRow || row < 1)
    {
        row = 1;
        column = 1;
    }
}

bool FindCellAt(const ResultTable& t, int x, int y, int& row, int& column)
{
    const platform::Point p{x, y};
    const int lastColumn = CellListingLastColumn(t);
    // The cell itself first, then the cells widened by 30 pixels on each side.
    for (int widen : {0, 30})
        for (int i = 1; i <= t.RowCount && i < ResultSlots; i++)
            for (int j = 1; j <= lastColumn && j < ResultSlots; j++)
            {
                platform::Rect r = ResultCellRect(i, j);
                r.left -= widen;
                r.right += widen;
                if (r.right > r.left && r.Contains(p))
                {
                    row = i;
                    column = j;
                    return true;
                }
            }
    return false;
}

int ListCellObservations(int x, int y)
{
    ResultTable* t = CurrentResult();
    // The listing is the text analysis's; without it there is nothing to show.
    if (t == nullptr)
        return 0;
    // A double click on a label selects it alone first: it is renamed.
    if (SelectedElementCount(*t) == 1)
    {
        if (RenameMarkedElement() == 1 && AnalysisWindow() != nullptr)
        {
            RefreshResultWindow(RefreshKeepTexts);
            UpdateAnalysisButtons(AnalysisWindow());
        }
        return 0;
    }
    // A table of counts has no observations: its dialog is opened again to correct it.
    if (t->Kind == 15)
    {
        (void)OpenCountTable();
        return 0;
    }
    BriefListing* listing = Service<BriefListing>::Find();
    if (listing == nullptr)
        return 0;
    int row = 0, column = 0;
    if (!FindCellAt(*t, x, y, row, column))
        return 0;
    SurveyDocument& doc = EngineSurvey();
    // The joined, juxtaposed and broken-down tables collect by the clicked cell.
    if (CellCodesStale() && !CellListingBlockKind(t->Kind))
    {
        if (!CollectAllCellMembers(doc))
            return 0;
        CellCodesStale() = false;
    }
    int shown = 0;
    for (;;)
    {
        const std::string title = PrepareCellListing(*t, row, column);
        if (title.empty())
            return shown;
        const int answer = listing->Show(doc, title, BriefListingSteps);
        shown++;
        if (answer != 1 && answer != -1)
            return shown;
        StepListedCell(*t, answer, row, column);
    }
}

} // namespace quorin
