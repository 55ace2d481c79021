/*
 * Builds the table of means, crossing two closed questions and giving each cell a statistic of a
 * measured one. NewMeansTable takes the questions from ChosenQuestions, allocates the record and
 * ties the result table to it through Source, the link CurrentMeans checks before handing the
 * record out. BuildMeansTable lays out the axes, scans the observations into the count cells and
 * three work grids, and drops unwanted rows and columns. ComputeMeansTable derives totals and
 * shown values from those grids, so a row or column must be moved or removed in the table and the
 * grids together.
 */
#include "analysis/tabulation/means/MeansTable.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/tables/CellText.h"
#include "analysis/tabulation/characteristics/CharacteristicsTable.h"
#include "analysis/tabulation/tables/CrossTable.h"
#include "analysis/tabulation/means/MeansAnova.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace quorin
{

namespace
{

// Stands for a missing answer on input and for an undefined statistic among the shown values.
constexpr double MeansMissing = 32767.0;

// The numbers are compared with CellContentMode(), and ComputeMeansTable tests the range from the
// first to the last, so they must stay contiguous.
enum MeansContent : int
{
    MeansOfValues = 1,
    MeansDeviations = 2,
    MeansCounts = 3,
    MeansSums = 4,
    MeansShares = 5,
};

// Owns the single record; the slot is empty until a table of means is made and again after its
// release.
std::unique_ptr<MeansRecord>& MeansSlot()
{
    static std::unique_ptr<MeansRecord> record;
    return record;
}

bool IsMeansClosedType(int type) { return type >= 1 && type <= 5; }

// The cap leaves room for row 0, the non-response, the total and one spare row that removals shift
// in. A question with ResultSlots - 4 categories has its total at index ResultSlots - 2.
int MeansCategoryCount(const QuestionRecord& q) { return std::clamp(q.NbModalites, 0, ResultSlots - 4); }

// Answer slots read per observation: the first always, later ones when filled.
int MeansSlotCount(const QuestionRecord& q)
{
    // At least one slot is kept, because the first one decides whether the observation is a
    // non-response.
    if (q.Type == 2 || q.Type == 3)
        return std::max(1, std::min(q.MaxReponses, q.fieldWidth));
    return 1;
}

// Whole rows move, column 0 included, so a row's missing-value count goes with it. With from = 2
// and last = 7, rows 3 to 7 land on 2 to 6 and row 7 is cleared.
template <typename T>
void MeansGridRowUp(ResultGrid<T>& grid, int from, int last)
{
    for (int i = from; i < last; i++)
        std::copy(grid[i + 1], grid[i + 1] + ResultSlots, grid[i]);
    std::fill(grid[last], grid[last] + ResultSlots, T{});
}

template <typename T>
void MeansGridColumnLeft(ResultGrid<T>& grid, int from, int last)
{
    // Starts at row 0 so that the missing-value counts of the columns move too.
    for (int i = 0; i < ResultSlots; i++)
    {
        T* row = grid[i];
        std::copy(row + from + 1, row + last + 1, row + from);
        row[last] = T{};
    }
}

template <typename T>
void MeansGridSwapRows(ResultGrid<T>& grid, int a, int b)
{
    std::swap_ranges(grid[a], grid[a] + ResultSlots, grid[b]);
}

template <typename T>
void MeansGridSwapColumns(ResultGrid<T>& grid, int a, int b)
{
    for (int i = 0; i < ResultSlots; i++)
        std::swap(grid[i][a], grid[i][b]);
}

// Exchanges the values a and b wherever they stand, not the entries at those indexes, so an entry
// follows its original row. From 1, 2, 3, exchanging 1 and 3 gives 3, 2, 1, and then 3 and 2 gives
// 2, 3, 1: the original first row now stands second.
void MeansSwapOrder(std::vector<int>& order, int a, int b)
{
    for (int& entry : order)
        entry = entry == a ? b : entry == b ? a : entry;
}

// A row (column) of the table and of the three work grids goes.
void RemoveMeansRow(ResultTable& t, MeansRecord& m, int i)
{
    // The shift reaches one past the total, so the total's old place is filled from the spare row
    // instead of keeping a stale sum. The row count is read here, before RemoveResultRow works on
    // the table.
    int last = std::min(t.RowCount, ResultSlots - 2) + 1;
    for (ResultGrid<double>* grid : {&m.SumsGrid, &m.SquaresGrid, &m.ValueCountsGrid})
        MeansGridRowUp(*grid, i, last);
    RemoveResultRow(t, i);
}

void RemoveMeansColumn(ResultTable& t, MeansRecord& m, int j)
{
    int last = std::min(t.ColumnCount, ResultSlots - 2) + 1;
    for (ResultGrid<double>* grid : {&m.SumsGrid, &m.SquaresGrid, &m.ValueCountsGrid})
        MeansGridColumnLeft(*grid, j, last);
    RemoveResultColumn(t, j);
}

// With 3 categories the non-response takes index 1, the categories 2 to 4 and the total 5, hence a
// count of n + 2. AccumulateMeans relies on this order when it adds 1 to a category code. Flags
// are only added, so those already set stay.
void LayOutMeansAxis(const SurveyDocument& doc, int q, bool rows, ResultTable& t)
{
    const QuestionRecord& question = doc.Question(q);
    int n = MeansCategoryCount(question);
    std::vector<std::string>& labels = rows ? t.RowLabels : t.ColumnHeaders;
    std::vector<std::uint32_t>& flags = rows ? t.RowFlags : t.ColumnFlags;
    labels[1] = rows ? PaperText(841, "Non réponse") : PaperText(843, "Non réponse");
    for (int k = 1; k <= n; k++)
        labels[static_cast<std::size_t>(k + 1)] = GetCategoryLabel(doc, q, k);
    labels[static_cast<std::size_t>(n + 2)] = rows ? PaperText(842, "TOTAL") : PaperText(844, "TOTAL");
    for (int k = 1; k <= n + 1; k++)
        flags[static_cast<std::size_t>(k)] |= FlagData;
    flags[static_cast<std::size_t>(n + 2)] |= FlagTotal;
    (rows ? t.RowCount : t.ColumnCount) = n + 2;
}

// The category stored in slot s of question q (numeric questions by class).
int MeansSlotCategory(const SurveyDocument& doc, const QuestionRecord& q, int question, int slot,
                      const unsigned char* record)
{
    // The slot is ignored here: MeansSlotCount gives such a question a single one.
    if (q.Type == 4)
        return GetRecordCategory(doc, question, record);
    return GetCategoryCode(record + q.fieldOffset + slot);
}

// Adds each selected observation to every cell its answers reach. One with two answers on the
// first question and one on the second enters two cells, so the totals count pairs of answers, not
// observations. Cells takes all these pairs, the sums and squares only those with a measured
// value.
void AccumulateMeans(SurveyDocument& doc, MeansRecord& m, ResultTable& t)
{
    const QuestionRecord& a = doc.Question(m.A);
    const QuestionRecord& b = doc.Question(m.B);
    int slotsA = MeansSlotCount(a);
    int slotsB = MeansSlotCount(b);
    int nA = MeansCategoryCount(a);
    int nB = MeansCategoryCount(b);
    int ca[256];
    int cb[256];
    ScanObservations(doc, 12, [&](unsigned char* record, int observation) {
        if (!IsObservationSelected(doc, observation))
            return;
        for (int s = 0; s < slotsA; s++)
            ca[s] = MeansSlotCategory(doc, a, m.A, s, record);
        for (int s = 0; s < slotsB; s++)
            cb[s] = MeansSlotCategory(doc, b, m.B, s, record);
        double v = GetAnswerValue(doc, m.V, record);
        for (int x = 0; x < slotsA; x++)
        {
            // Code 0 is a non-response in the first slot and no further answer in a later one,
            // where it is skipped. Codes above the category count have no row and are dropped.
            // Code 0 thus goes to row 1 and code 3 to row 4.
            if ((x > 0 && ca[x] == 0) || ca[x] > nA)
                continue;
            int i = ca[x] + 1;
            for (int y = 0; y < slotsB; y++)
            {
                if ((y > 0 && cb[y] == 0) || cb[y] > nB)
                    continue;
                int j = cb[y] + 1;
                // Each pair counts once, weighted or not.
                t.Cells[i][j] += 1.0;
                if (v == MeansMissing)
                {
                    // Missing values are tallied on the axes, outside the range ComputeMeansTable
                    // sums, so they stay out of the totals.
                    m.ValueCountsGrid[i][0] += 1.0;
                    m.ValueCountsGrid[0][j] += 1.0;
                    continue;
                }
                m.SumsGrid[i][j] += v;
                m.SquaresGrid[i][j] += v * v;
                m.ValueCountsGrid[i][j] += 1.0;
            }
        }
    });
}

// Marks first and removes afterwards from the highest index down, so that a removal does not shift
// the rows still to be visited. Rows and columns share SelectionMarks, which is why it is reset
// between the two halves.
void RemoveEmptyMeansRows(ResultTable& t, MeansRecord& m)
{
    ResetTableSelection(t);
    int R = t.RowCount;
    int marked = 0;
    for (int i = 1; i <= R; i++)
    {
        if (t.Cells[i][t.ColumnCount] != 0.0)
            continue;
        t.SelectionMarks[static_cast<std::size_t>(i)] = 1;
        // Marking stops when fewer than two rows would be left: with R = 5 and no counts at all,
        // rows 1 to 4 are marked and the total stays.
        if (R - ++marked < 2)
            break;
    }
    for (int i = R; i >= 1; i--)
        if (t.SelectionMarks[static_cast<std::size_t>(i)])
            RemoveMeansRow(t, m, i);
    ResetTableSelection(t);
    ComputeResultTable();
    // Read after the recomputation, because the column test needs the total row at its new place.
    int C = t.ColumnCount;
    marked = 0;
    for (int j = 1; j <= C; j++)
    {
        if (t.Cells[t.RowCount][j] != 0.0)
            continue;
        t.SelectionMarks[static_cast<std::size_t>(j)] = 1;
        if (C - ++marked < 2)
            break;
    }
    for (int j = C; j >= 1; j--)
        if (t.SelectionMarks[static_cast<std::size_t>(j)])
            RemoveMeansColumn(t, m, j);
    ComputeResultTable();
}

void SetOnMeansAxes(ResultTable& t, std::uint32_t bits)
{
    for (int i = 1; i <= t.RowCount; i++)
        t.RowFlags[static_cast<std::size_t>(i)] |= bits;
    for (int j = 1; j <= t.ColumnCount; j++)
        t.ColumnFlags[static_cast<std::size_t>(j)] |= bits;
}

// Totals go through the same formulas with their own n, S and Q, so a total mean is weighted by
// the counts: cells with n = 1, S = 10 and n = 3, S = 6 give 16 / 4 = 4, not the average of 10 and
// 2.
double MeansShownValue(int mode, double n, double S, double Q, double grandSum)
{
    switch (mode)
    {
    case MeansOfValues: return n > 0.0 ? S / n : MeansMissing;
    // Divides by n, not n - 1: the values 2 and 4 have n = 2, S = 6 and Q = 20, which gives (20 -
    // 18) / 2 = 1 and a deviation of 1.
    case MeansDeviations:
        // Rounding can leave the variance a hair below 0.
        return n > 0.0 ? std::sqrt(std::max(0.0, (Q - S * S / n) / n)) : MeansMissing;
    case MeansCounts: return n;
    case MeansSums: return S;
    // A grand sum of 0 leaves the shares undefined.
    case MeansShares: return grandSum != 0.0 ? S / grandSum : MeansMissing;
    default: return MeansMissing;
    }
}

bool MeansOnEither(const ResultTable& t, int i, int j, std::uint32_t bit)
{
    return (t.RowFlags[static_cast<std::size_t>(i)] & bit) || (t.ColumnFlags[static_cast<std::size_t>(j)] & bit);
}

bool MeansOnBoth(const ResultTable& t, int i, int j, std::uint32_t bit)
{
    return (t.RowFlags[static_cast<std::size_t>(i)] & bit) && (t.ColumnFlags[static_cast<std::size_t>(j)] & bit);
}

// A proportion flag on either axis wins over the decimals, which need their flag on both axes.
std::string MeansValueText(const ResultTable& t, int i, int j, double v)
{
    if (MeansOnEither(t, i, j, FlagProportion))
    {
        if (v == MeansMissing)
            return "-";
        // A share of exactly 1 is written without decimals.
        return FormatDecimalText(true, v == 1.0 ? 0 : CurrentSettings().percentDecimals, 100.0 * v);
    }
    if (MeansOnBoth(t, i, j, FlagDecimals))
        return v == MeansMissing ? std::string("-") : FormatDecimalText(true, Display().numberDecimals, v);
    char text[40];
    // Converting a value that is not finite to an integer is undefined in C++, hence the 0. Other
    // values are cut toward zero, so 2.9 shows as 2.
    long long whole = std::isfinite(v) ? static_cast<long long>(v) : 0;
    std::snprintf(text, sizeof text, MeansOnBoth(t, i, j, FlagSigned) ? "%+lld" : "%lld", whole);
    return text;
}

} // namespace

// Only the contents are reset; the vectors keep their size, so effect numbers remain valid
// indexes.
void AnovaResults::Clear()
{
    std::fill(Inter.begin(), Inter.end(), 0.0);
    std::fill(Intra.begin(), Intra.end(), 0.0);
    std::fill(F.begin(), F.end(), 0.0);
    std::fill(Confidence.begin(), Confidence.end(), 0.0);
    std::fill(Computed.begin(), Computed.end(), false);
}

// One shared choice: the variables dialog fills it, NewMeansTable and IsCriterionQuestion read it.
QuestionChoice& ChosenQuestions()
{
    static QuestionChoice choice;
    return choice;
}

// The kind alone is not enough: Source must point at this record's pairs, or the grids would
// belong to another table.
MeansRecord* CurrentMeans()
{
    ResultTable* t = CurrentResult();
    MeansRecord* m = MeansSlot().get();
    if (!t || !m || (t->Kind != 20 && t->Kind != 21) || t->Source != &m->pairs)
        return nullptr;
    return m;
}

// The checks come before anything is freed, so a question out of range or an axis that is not
// closed returns 0 and leaves the current table as it was. Only the first criterion is measured;
// further ones are ignored.
int NewMeansTable()
{
    const QuestionChoice& choice = ChosenQuestions();
    const SurveyDocument& doc = EngineSurvey();
    int A = choice.MeansRowQuestion;
    int B = choice.MeansColumnQuestion;
    int V = choice.CriteriaCount > 0 && !choice.CriteriaList.empty() ? choice.CriteriaList.front() : -1;
    auto valid = [&](int q) { return q >= 0 && q < doc.QuestionCount(); };
    if (!valid(A) || !valid(B) || !valid(V) || !IsMeansClosedType(doc.Question(A).Type) ||
        !IsMeansClosedType(doc.Question(B).Type))
        return 0;
    FreeResultTable();
    MeansSlot().reset();
    auto record = std::make_unique<MeansRecord>();
    record->A = A;
    record->B = B;
    record->V = V;
    record->pairs.rowQuestion = A;
    record->pairs.columnQuestion = B;
    record->pairs.stats.fill(0.0);
    ResultTable& t = NewResultTable(20);
    // The pointer stays good after the move below, since moving a unique_ptr hands over the same
    // heap object.
    t.Source = &record->pairs;
    MeansSlot() = std::move(record);
    return 1;
}

int CreateMeansTable()
{
    if (!NewMeansTable())
        return 0;
    ResetTableSelection(*CurrentResult());
    BuildResultLayout();
    ResetResultNotes();
    UpdateResultTitles();
    return 1;
}

void BuildMeansTable()
{
    ResultTable* table = CurrentResult();
    MeansRecord* means = CurrentMeans();
    if (!table || !means)
        return;
    ResultTable& t = *table;
    MeansRecord& m = *means;
    SurveyDocument& doc = EngineSurvey();
    LayOutMeansAxis(doc, m.A, true, t);
    LayOutMeansAxis(doc, m.B, false, t);
    t.Cells.Fill(0.0);
    for (int k = 0; k < ResultSlots; k++)
    {
        // Entry k starts with the index of row k + 1, and the exchanges keep it up to date. A
        // rebuild therefore forgets earlier sorts.
        t.RowOrder[static_cast<std::size_t>(k)] = k + 1;
        t.ColumnOrder[static_cast<std::size_t>(k)] = k + 1;
    }
    for (ResultGrid<double>* grid : {&m.SumsGrid, &m.SquaresGrid, &m.ValueCountsGrid})
        grid->Fill(0.0);
    AccumulateMeans(doc, m, t);
    // The tests below read the total row and column, so the table is computed now and again after
    // each removal.
    ComputeResultTable();
    const TabulationOptions& options = Tabulation().options;
    // The non-response row goes on request or when nothing fell in it; the first condition keeps a
    // lone row from being removed.
    if (t.RowCount > 1 && (options.removeNonResponses || t.Cells[1][t.ColumnCount] == 0.0))
    {
        RemoveMeansRow(t, m, 1);
        ComputeResultTable();
    }
    if (t.ColumnCount > 1 && (options.removeNonResponses || t.Cells[t.RowCount][1] == 0.0))
    {
        RemoveMeansColumn(t, m, 1);
        ComputeResultTable();
    }
    if (options.removeEmpty)
        RemoveEmptyMeansRows(t, m);
    ResetTableSelection(t);
}

// Gives the divisor of the statistics. Three pairs with one value missing and a sum of 10 give a
// mean of 10 / 3 = 3.33 when missing values weigh, and 10 / 2 = 5 when they do not. For a total,
// the margins must have been computed first.
double MeansCellCount(int i, int j)
{
    const ResultTable* t = CurrentResult();
    const MeansRecord* m = CurrentMeans();
    if (!t || !m || i < 0 || j < 0 || i >= ResultSlots || j >= ResultSlots)
        return 0.0;
    // A missing value weighs as a 0 under "&Valeur 0".
    bool asZero = t->Profile[19] != 0;
    return asZero ? t->Cells[i][j] : m->ValueCountsGrid[i][j];
}

void ComputeMeansTable()
{
    ResultTable* table = CurrentResult();
    MeansRecord* means = CurrentMeans();
    if (!table || !means)
        return;
    ResultTable& t = *table;
    MeansRecord& m = *means;
    int R = t.RowCount;
    int C = t.ColumnCount;
    if (R < 1 || C < 1 || R >= ResultSlots || C >= ResultSlots)
        return;
    // The margins of Cells come first because MeansCellCount may read them for the totals.
    ComputeCrossTableMargins();
    ComputeChiSquare();
    for (ResultGrid<double>* grid : {&m.SumsGrid, &m.SquaresGrid, &m.ValueCountsGrid})
    {
        // Clearing the last row and column keeps a second run, such as the one after a removal,
        // from adding to old totals.
        for (int i = 0; i <= R; i++)
            (*grid)[i][C] = 0.0;
        for (int j = 0; j <= C; j++)
            (*grid)[R][j] = 0.0;
        for (int i = 1; i < R; i++)
            for (int j = 1; j < C; j++)
            {
                double v = (*grid)[i][j];
                (*grid)[R][j] += v;
                (*grid)[i][C] += v;
                (*grid)[R][C] += v;
            }
    }
    int mode = t.CellContentMode();
    // Any other mode leaves the shown values and the flags as they are.
    if (mode >= MeansOfValues && mode <= MeansShares)
    {
        double grandSum = m.SumsGrid[R][C];
        for (int i = 1; i <= R; i++)
            for (int j = 1; j <= C; j++)
                t.ShownValues[i][j] = MeansShownValue(mode, MeansCellCount(i, j), m.SumsGrid[i][j], m.SquaresGrid[i][j], grandSum);
        // Counts get no flag here.
        if (mode == MeansShares)
            SetOnMeansAxes(t, FlagProportion | FlagPercentSign);
        else if (mode != MeansCounts)
            SetOnMeansAxes(t, FlagDecimals);
    }
    // The analysis goes first, since an effect it leaves unset is not marked.
    MeansAnalysisOfVariance();
    MarkMeansTable();
}

std::string MeansCellText(int i, int j)
{
    ResultTable* table = CurrentResult();
    if (!table || i < 0 || j < 0 || i >= ResultSlots || j >= ResultSlots)
        return "";
    ResultTable& t = *table;
    if (i == 0)
        return t.ColumnHeaders[static_cast<std::size_t>(j)];
    if (j == 0)
        return t.RowLabels[static_cast<std::size_t>(i)];
    if (MeansOnBoth(t, i, j, FlagBlank))
        return "";
    double v = t.ShownValues[i][j];
    std::string text = MeansValueText(t, i, j, v);
    // The interval replaces the formatted value; the percent sign is added afterwards, so it
    // follows either text.
    if (MeansOnEither(t, i, j, FlagInterval))
        text = ConfidenceIntervalText(t, i, j);
    if (MeansOnEither(t, i, j, FlagPercentSign) && !(t.DisplayFlags() & 0x20) && v != MeansMissing)
        text += "%";
    // The count is that of the pairs, missing values included, padded to a common width: at width
    // 3, a count of 7 is added as " (  7)". In count mode the cell already shows a count.
    if ((t.DisplayFlags() & 0x10) && t.CellContentMode() != MeansCounts)
    {
        char count[48];
        std::snprintf(count, sizeof count, " (%*lld)", DigitCount(std::max(1, SelectedObservationCount())),
                      static_cast<long long>(t.Cells[i][j]));
        text += count;
    }
    return text;
}

// Anything new that is kept per row must be exchanged here as well, or a sort would leave it
// behind.
void ExchangeMeansRows(ResultTable& t, int a, int b)
{
    if (a == b || a < 0 || b < 0 || a >= ResultSlots || b >= ResultSlots)
        return;
    std::swap(t.RowLabels[static_cast<std::size_t>(a)], t.RowLabels[static_cast<std::size_t>(b)]);
    std::swap(t.RowFlags[static_cast<std::size_t>(a)], t.RowFlags[static_cast<std::size_t>(b)]);
    std::swap(t.SelectionMarks[static_cast<std::size_t>(a)], t.SelectionMarks[static_cast<std::size_t>(b)]);
    MeansSwapOrder(t.RowOrder, a, b);
    MeansGridSwapRows(t.Cells, a, b);
    MeansGridSwapRows(t.ShownValues, a, b);
    MeansGridSwapRows(t.CellMarks, a, b);
    MeansGridSwapRows(t.Ranks, a, b);
    // The record belongs to the current result, so its grids are left alone when another table is
    // passed.
    if (MeansRecord* m = CurrentMeans(); m && &t == CurrentResult())
        for (ResultGrid<double>* grid : {&m->SumsGrid, &m->SquaresGrid, &m->ValueCountsGrid})
            MeansGridSwapRows(*grid, a, b);
}

void ExchangeMeansColumns(ResultTable& t, int a, int b)
{
    if (a == b || a < 0 || b < 0 || a >= ResultSlots || b >= ResultSlots)
        return;
    std::swap(t.ColumnHeaders[static_cast<std::size_t>(a)], t.ColumnHeaders[static_cast<std::size_t>(b)]);
    std::swap(t.ColumnFlags[static_cast<std::size_t>(a)], t.ColumnFlags[static_cast<std::size_t>(b)]);
    MeansSwapOrder(t.ColumnOrder, a, b);
    MeansGridSwapColumns(t.Cells, a, b);
    MeansGridSwapColumns(t.ShownValues, a, b);
    MeansGridSwapColumns(t.CellMarks, a, b);
    MeansGridSwapColumns(t.Ranks, a, b);
    if (MeansRecord* m = CurrentMeans(); m && &t == CurrentResult())
        for (ResultGrid<double>* grid : {&m->SumsGrid, &m->SquaresGrid, &m->ValueCountsGrid})
            MeansGridSwapColumns(*grid, a, b);
}

// The pointers reach into the record and are dead once a new table of means is made or the current
// result is released.
std::vector<ResultGrid<double>*> CurrentMeansWorkGrids()
{
    MeansRecord* m = CurrentMeans();
    if (!m)
        return {};
    return {&m->SumsGrid, &m->SquaresGrid, &m->ValueCountsGrid};
}

// Runs downward from the row above the total, which is not a candidate. The row count is read
// again at each step: with 4 rows, all 3 data rows marked and minimumLeft = 2, rows 3 and 2 go and
// row 1 stays. Totals are not recomputed here.
void DeleteMarkedMeansRows(int minimumLeft)
{
    ResultTable* t = CurrentResult();
    MeansRecord* m = CurrentMeans();
    if (!t || !m)
        return;
    for (int i = t->RowCount - 1; i >= 1; i--)
        if (t->SelectionMarks[static_cast<std::size_t>(i)] && t->RowCount > minimumLeft)
            RemoveMeansRow(*t, *m, i);
}

void DeleteMarkedMeansColumns(int minimumLeft)
{
    ResultTable* t = CurrentResult();
    MeansRecord* m = CurrentMeans();
    if (!t || !m)
        return;
    for (int j = t->ColumnCount - 1; j >= 1; j--)
        if (t->SelectionMarks[static_cast<std::size_t>(j)] && t->ColumnCount > minimumLeft)
            RemoveMeansColumn(*t, *m, j);
}

// The total row stays in place. With direction 0 the values 5, 3, 4 become 3, 5, 4 and then 3, 4,
// 5. An undefined value is compared as 32767, so it comes after smaller ones in increasing order.
// The current result may be of any kind.
void SortRowsByColumn(int direction, int column)
{
    ResultTable* table = CurrentResult();
    if (!table || column < 0 || column >= ResultSlots)
        return;
    ResultTable& t = *table;
    for (int k = 1; k <= t.RowCount - 2; k++)
    {
        int best = k;
        for (int i = k + 1; i <= t.RowCount - 1; i++)
        {
            double v = t.ShownValues[i][column];
            double w = t.ShownValues[best][column];
            if (direction == 0 ? v < w : v > w)
                best = i;
        }
        ExchangeMeansRows(t, best, k);
    }
}

void SortColumnsByRow(int direction, int row)
{
    ResultTable* table = CurrentResult();
    if (!table || row < 0 || row >= ResultSlots)
        return;
    ResultTable& t = *table;
    for (int k = 1; k <= t.ColumnCount - 2; k++)
    {
        int best = k;
        for (int j = k + 1; j <= t.ColumnCount - 1; j++)
        {
            double v = t.ShownValues[row][j];
            double w = t.ShownValues[row][best];
            if (direction == 0 ? v < w : v > w)
                best = j;
        }
        // ShownValues moves with the columns, so the row used as key stays right for the next
        // pass.
        ExchangeMeansColumns(t, best, k);
    }
}

void ReleaseResultTable()
{
    ResultTable* t = CurrentResult();
    if (t)
        ResetTableSelection(*t);
    // The tables point into their records: the table goes first.
    FreeResultTable();
    MeansSlot().reset();
    FreeCharacteristicsBuffers();
}

void CloseMeansTable() { ReleaseResultTable(); }

int IsCriterionQuestion(int question)
{
    const QuestionChoice& choice = ChosenQuestions();
    // Takes the smaller of the count and the list's size, so that too high a count cannot read
    // past the end.
    int n = std::min<int>(choice.CriteriaCount, static_cast<int>(choice.CriteriaList.size()));
    for (int k = 0; k < n; k++)
        if (choice.CriteriaList[static_cast<std::size_t>(k)] == question)
            return 1;
    return 0;
}

} // namespace quorin
