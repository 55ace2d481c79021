/*
 * Crosses the categories of two questions into a table of weighted counts, then tests, describes
 * and sorts it. Compute gets the frequencies of both questions, sizes the table by their shown
 * rows and counts the records by the fastest way that fits; another constructor builds the table
 * from a list of frequencies instead. Totals exist in two forms: those stored while counting and
 * those summed from the cells by GetMargins, and the two can differ. GetExpected supplies the
 * chi-square figures to the tests and cell marks. The row and column frequencies may be shared, so
 * they are cloned before being reordered.
 */
#include "stats/frequencies/StatisticFF.h"

#include "core/MissingValue.h"
#include "stats/Probability.h"
#include "stats/frequencies/CodeCounts.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/StatisticKinds.h"
#include "stats/Statistics.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "ui/texts/StringID.h"

#include <cmath>
#include <string>
#include <typeinfo>

std::unique_ptr<StatisticF> CloneFrequencies(const StatisticF* f)
{
    if (!f)
        return nullptr;
    // Through Clone, so that item and class frequencies keep their kind.
    std::unique_ptr<Statistic> copy = f->Clone();
    auto* typed = dynamic_cast<StatisticF*>(copy.get());
    if (!typed)
        return nullptr;
    // Ownership is released only after the cast has succeeded. On failure copy still owns the
    // object and deletes it.
    copy.release();
    return std::unique_ptr<StatisticF>(typed);
}

namespace
{
// The sign tells whether the cell is above or below its expected count, and 2 instead of 1 that it
// is significant. The caller must exclude an expected count of 0. A count of 30 against 20 gives z
// = 2.24 and a p of about 2.5 percent.
int CellMark(double count, double expected, const double* levels, const StatisticXX& test)
{
    double z = (count - expected) / std::sqrt(expected);
    double p = (1.0 - NormalTwoSided(std::fabs(z))) * 100.0;
    int mark = test.PassesLevel(p, levels[0]) || test.PassesLevel(p, levels[1]) ? 2 : 1;
    return z < 0 ? -mark : mark;
}

int CellClass(double count, double expected, const double* levels, const StatisticXX& test)
{
    // A cell with nothing expected gets the neutral class, which also avoids dividing by zero.
    if (expected == 0)
        return 1;
    double z = (count - expected) / std::sqrt(expected);
    double p = (1.0 - NormalTwoSided(std::fabs(z))) * 100.0;
    int c = 1;
    // The levels are tried in order and the first one passed decides, giving 4, 3 or 2; 1 means
    // none was passed. The sign is added afterwards.
    if (test.PassesLevel(p, levels[0]))
        c = 4;
    else if (test.PassesLevel(p, levels[1]))
        c = 3;
    else if (test.PassesLevel(p, levels[2]))
        c = 2;
    return z < 0 ? -c : c;
}
} // namespace

StatisticFF::StatisticFF(Statistics* owner, const Samples& samples, const Question* first, const Question* second,
                         const StatisticRules& firstRules, const StatisticRules& secondRules)
    : StatisticFF(owner, KindFF, samples, first, second, firstRules, secondRules)
{
}

StatisticFF::StatisticFF(Statistics* owner, int kind, const Samples& samples, const Question* first,
                         const Question* second, const StatisticRules& firstRules,
                         const StatisticRules& secondRules)
    : StatisticXX(owner, kind, samples, first, second, firstRules, secondRules)
{
}

namespace
{
// The labels of the frequencies without their no-answer category.
Strings AnsweredLabels(const StatisticF& f)
{
    Strings out;
    // When shown, no answer is row 0, so the answered categories start at 1.
    for (int k = f.IsMissingShown() ? 1 : 0; k < f.GetCategoryCount(); k++)
        out.AddString(f.GetLabels().GetAt(k));
    return out;
}

Array<int> Identity(int n)
{
    Array<int> map;
    for (int i = 0; i < n; i++)
        map.Add(i);
    return map;
}
} // namespace

// Builds a table with one row per statistic of the list. The first statistic serves as a model for
// both sides and must exist; without it the table stays empty and has no row or column
// frequencies.
StatisticFF::StatisticFF(Statistics* owner, const Samples& samples, const ArrayList<StatisticF>& list,
                         const Strings& rowLabels)
    : StatisticFF(owner, KindFF, samples, nullptr, nullptr, StatisticRules(), StatisticRules())
{
    if (list.GetCount() == 0 || !list[0])
        return;
    // Both sides are clones because their labels, map and counts are replaced below, which must
    // not alter the statistics in the list.
    ownedRow = CloneFrequencies(list[0]);
    ownedColumn = CloneFrequencies(list[0]);
    rowStatistic = ownedRow.get();
    columnStatistic = ownedColumn.get();
    rowStatistic->SetLabels(rowLabels);
    rowStatistic->SetCategoryMap(Identity(rowLabels.GetCount()));
    rowStatistic->SetMissingShown(false);

    Strings columns = AnsweredLabels(*list[0]);
    bool same = true;
    bool anyMissing = false;
    int widest = 0;
    for (const StatisticF* f : list)
    {
        if (!f)
            continue;
        Strings own = AnsweredLabels(*f);
        same = same && own.Equals(columns, true);
        anyMissing = anyMissing || f->IsMissingShown();
        widest = own.GetCount() > widest ? own.GetCount() : widest;
    }
    // The columns keep their labels only if all the statistics agree on them. Otherwise they are
    // numbered up to the widest: one with 3 categories and one with 5 give columns 1 to 5.
    if (!same)
    {
        columns.RemoveAll();
        for (int k = 1; k <= widest; k++)
            columns.Add(std::to_string(k).c_str());
    }
    Array<int> map = columnStatistic->GetCategoryMap();
    if (anyMissing)
    {
        columns.InsertCopy(0, StringID(Literal("Non réponse").GetText()));
        // The new no-answer column pushes the others one to the right, so the map has to follow,
        // while dropped codes stay at -1. If the first statistic already shows no answer, its map
        // already allows for it.
        if (!columnStatistic->IsMissingShown())
        {
            for (int& e : map)
                e = e >= 0 ? e + 1 : e;
        }
    }
    columnStatistic->SetLabels(columns);
    columnStatistic->SetCategoryMap(map);
    columnStatistic->SetMissingShown(anyMissing);
    // Comes last because the table is sized by the categories just set.
    FillFromList(list, anyMissing);
}

void StatisticFF::FillFromList(const ArrayList<StatisticF>& list, bool noAnswerColumn)
{
    int rows = rowStatistic->GetCategoryCount();
    int columns = columnStatistic->GetCategoryCount();
    counts = Matrix(rows, columns);
    rowTotals = Vector(rows);
    columnTotals = Vector(columns);
    total = 0;
    // Labels and list may differ in length. A row without a statistic keeps its place with zero
    // counts.
    for (int m = 0; m < rows && m < list.GetCount(); m++)
    {
        const StatisticF* f = list[m];
        if (!f)
            continue;
        // This is the weight of all the records fed to the statistic, which can exceed the sum of
        // the row's cells when no answer is not shown.
        rowTotals[m] = f->GetTotalWeight();
        // Column 0 is reserved for no answer, so a statistic that does not show it starts at
        // column 1.
        int shift = noAnswerColumn && !f->IsMissingShown() ? 1 : 0;
        const Vector& own = f->GetCounts();
        for (int k = 0; k < own.GetCount() && k + shift < columns; k++)
        {
            counts(m, k + shift) = own[k];
            columnTotals[k + shift] += own[k];
            total += own[k];
        }
    }
    // The copies' counts follow the table so that their readers agree with it.
    rowStatistic->SetCounts(rowTotals);
    columnStatistic->SetCounts(columnTotals);
}

// Clones whatever the other table points to, owned or shared, so a copy has its own frequencies on
// both sides and can be sorted without affecting the original.
StatisticFF::StatisticFF(const StatisticFF& other)
    : StatisticXX(other), ownedRow(CloneFrequencies(other.rowStatistic)),
      ownedColumn(CloneFrequencies(other.columnStatistic)), counts(other.counts), rowTotals(other.rowTotals),
      columnTotals(other.columnTotals), total(other.total)
{
    // The pointers must lead to the clones; the other table's frequencies may be destroyed before
    // this copy.
    rowStatistic = ownedRow.get();
    columnStatistic = ownedColumn.get();
}

StatisticFF::~StatisticFF() = default;

std::unique_ptr<Statistic> StatisticFF::Clone() const
{
    return std::make_unique<StatisticFF>(*this);
}

// Sizes the table by the shown categories and discards earlier counts. A side without frequencies
// counts as 0 categories, which leaves an empty table that can still be queried.
void StatisticFF::PrepareTable()
{
    int rows = rowStatistic ? rowStatistic->GetCategoryCount() : 0;
    int columns = columnStatistic ? columnStatistic->GetCategoryCount() : 0;
    counts = Matrix(rows, columns);
    rowTotals = Vector(rows);
    columnTotals = Vector(columns);
    total = 0;
}

void StatisticFF::Compute()
{
    // A group table has no questions to count: it is complete when built.
    if (!first && !second && ownedRow)
        return;
    // The frequencies come first: their grouping and simplification decide how many rows and
    // columns the table has.
    rowStatistic = FrequenciesOf(first, firstRules, ownedRow);
    columnStatistic = FrequenciesOf(second, secondRules, ownedColumn);
    PrepareTable();
    if (!rowStatistic || !columnStatistic)
        return;
    const Array<int>* rowMap = SingleCodeMap(rowStatistic, first, firstRules);
    const Array<int>* columnMap = SingleCodeMap(columnStatistic, second, secondRules);
    // The fastest way is tried first and refuses before it has added anything, so the record loops
    // below start from a clean table.
    if (rowMap && columnMap && CountEveryPairOnce(*rowMap, *columnMap))
        return;
    if (rowMap && columnMap)
        ForEachRecord([this, rowMap, columnMap](int r) { CountSingle(r, GetWeight(r), *rowMap, *columnMap); });
    else
        ForEachRecord([this](int r) { CountPair(r, GetWeight(r)); });
}

// Returns the map for reading the question by one code per record, or null when the general way
// through GetCategoriesOfRecord is needed. typeid demands exactly StatisticF, as a derived class
// may read its records differently.
const Array<int>* StatisticFF::SingleCodeMap(const StatisticF* f, const Question* q, const StatisticRules& r)
{
    // Only plain frequencies of one-answer questions map a code straight to
    // its shown category; any other kind goes through its own reading.
    if (!f || !q || typeid(*f) != typeid(StatisticF) || q->GetPositions() != 1 || r.answerRank > 1)
        return nullptr;
    // Points into the statistic itself, so its categories must not be edited while the map is in
    // use for counting.
    return &f->GetCategoryMap();
}

bool StatisticFF::CountEveryPairOnce(const Array<int>& rowMap, const Array<int>& columnMap)
{
    // A question of several positions is unanswered by all of them, not by
    // its first code alone.
    Samples none;
    // The samples are checked once, together with the first question. The second question's filter
    // gets an empty set and so tests its own rules alone.
    if (firstRules.weightQuestion || first->GetPositions() != 1 || second->GetPositions() != 1 ||
        !RecordFilter(samples, first, firstRules).AcceptsAll() || !RecordFilter(none, second, secondRules).AcceptsAll())
        return false;
    std::vector<std::uint32_t> pairs;
    if (!CountFirstCodePairs(*first, *second, GetRecordCount(), pairs))
        return false;
    for (int a = 0; a < 256; a++)
        for (int b = 0; b < 256; b++)
        {
            // The pairs form a flat 256 by 256 table with the first code as the row: codes 2 and 3
            // are found at 2 * 256 + 3 = 515.
            const std::uint32_t n = pairs[static_cast<std::size_t>(a) * 256 + static_cast<std::size_t>(b)];
            if (n == 0)
                continue;
            const int i = CountedCode(*first, a);
            const int j = CountedCode(*second, b);
            const double w = static_cast<double>(n);
            // A record counts as unanswered once, even when both sides are empty.
            if (i == 0 || j == 0)
                noAnswerWeight += w;
            CountCodes(i, j, w, rowMap, columnMap);
        }
    return true;
}

void StatisticFF::CountSingle(int record, double w, const Array<int>& rowMap, const Array<int>& columnMap)
{
    AddNoAnswer(record, w);
    CountCodes(first->GetClosedAnswer(record, 0), second->GetClosedAnswer(record, 0), w, rowMap, columnMap);
}

// Leads both codes through their maps and adds the weight. If only the row is shown, rowTotals and
// total still grow while no cell does, which is one reason why the stored totals can exceed the
// sums of the cells.
void StatisticFF::CountCodes(int a, int b, double w, const Array<int>& rowMap, const Array<int>& columnMap)
{
    int i = a >= 0 && a < rowMap.GetCount() ? rowMap[a] : -1;
    int j = b >= 0 && b < columnMap.GetCount() ? columnMap[b] : -1;
    bool row = i >= 0 && i < counts.GetRowCount();
    bool column = j >= 0 && j < counts.GetColumnCount();
    if (row && column)
        counts(i, j) += w;
    if (row)
        rowTotals[i] += w;
    if (column)
        columnTotals[j] += w;
    total += w;
}

void StatisticFF::AddRecord(int record)
{
    // Both frequencies must exist and the table must have its size before records are fed, because
    // CountPair uses them directly.
    if (rowStatistic && columnStatistic)
        CountPair(record, GetWeight(record));
}

// Counts every combination of the record's row and column categories. With 2 rows and 3 columns
// the weight goes into 6 cells, 2 row totals and 3 column totals, but into total only once.
void StatisticFF::CountPair(int record, double w)
{
    AddNoAnswer(record, w);
    // The two lists are members reused from record to record, and GetCategoriesOfRecord appends to
    // them, so they have to be emptied first.
    rowCategories.SetCount(0);
    columnCategories.SetCount(0);
    rowStatistic->GetCategoriesOfRecord(record, rowCategories);
    columnStatistic->GetCategoriesOfRecord(record, columnCategories);
    int rows = counts.GetRowCount();
    int columns = counts.GetColumnCount();
    for (int i : rowCategories)
    {
        if (i < 0 || i >= rows)
            continue;
        for (int j : columnCategories)
        {
            if (j >= 0 && j < columns)
                counts(i, j) += w;
        }
        rowTotals[i] += w;
    }
    // A loop of its own: inside the row loop a column total would grow once per row category of
    // the same record.
    for (int j : columnCategories)
    {
        if (j >= 0 && j < columns)
            columnTotals[j] += w;
    }
    total += w;
}

// Sums the cells themselves and returns their grand total. Unlike the stored totals, these margins
// match the table exactly, but a record with several answers enters them several times.
double StatisticFF::GetMargins(Vector& rowSums, Vector& columnSums) const
{
    int rows = counts.GetRowCount();
    int columns = counts.GetColumnCount();
    rowSums = Vector(rows);
    columnSums = Vector(columns);
    double sum = 0;
    for (int i = 0; i < rows; i++)
    {
        for (int j = 0; j < columns; j++)
        {
            double c = counts(i, j);
            rowSums[i] += c;
            columnSums[j] += c;
            sum += c;
        }
    }
    return sum;
}

int StatisticFF::GetDegreesOfFreedom() const
{
    Vector rowSums;
    Vector columnSums;
    GetMargins(rowSums, columnSums);
    int rows = 0;
    int columns = 0;
    // Rows and columns without any count do not take part in the test. A table of 4 by 3 with one
    // empty row has (3 - 1) * (3 - 1) = 4 degrees of freedom.
    for (double s : rowSums)
        rows += s != 0;
    for (double s : columnSums)
        columns += s != 0;
    return (columns - 1) * (rows - 1);
}

// The percentage of cells counted below 5, leaving out empty rows and columns, which would
// otherwise add zeros. It looks at the observed counts, not the expected ones: 3 small cells of 12
// give 25.
double StatisticFF::GetSmallCellPercentage() const
{
    Vector rowSums;
    Vector columnSums;
    GetMargins(rowSums, columnSums);
    int cells = 0;
    int small = 0;
    for (int i = 0; i < counts.GetRowCount(); i++)
    {
        for (int j = 0; j < counts.GetColumnCount(); j++)
        {
            if (rowSums[i] == 0 || columnSums[j] == 0)
                continue;
            cells++;
            small += counts(i, j) < 5;
        }
    }
    return cells == 0 ? 0.0 : small * 100.0 / cells;
}

// Stored totals matter only if a question can hold several answers per record, since the cell sums
// then count answers instead of records.
bool StatisticFF::UsesStoredTotals(bool storedTotals) const
{
    auto several = [](const Question* q) { return q && (q->GetType() & SeveralPositionTypes) != 0; };
    return storedTotals && (several(first) || several(second));
}

// Fills in the expected counts and each cell's share of the chi-square, and returns the sum. With
// margins 40 and 30 and n = 100, 12 are expected; a count of 18 then contributes 6 * 6 / 12 = 3.
double StatisticFF::GetExpected(Matrix& expected, Matrix& contributions, bool storedTotals) const
{
    int rows = counts.GetRowCount();
    int columns = counts.GetColumnCount();
    Vector rowMargin;
    Vector columnMargin;
    double n = 0;
    if (UsesStoredTotals(storedTotals))
    {
        rowMargin = rowTotals;
        columnMargin = columnTotals;
        n = total;
    }
    else
        n = GetMargins(rowMargin, columnMargin);
    // Leaves both matrices as they came in. Callers detect this by comparing their size with the
    // table's.
    if (n == 0)
        return 0;
    expected = Matrix(rows, columns);
    contributions = Matrix(rows, columns);
    double chi = 0;
    for (int i = 0; i < rows; i++)
    {
        for (int j = 0; j < columns; j++)
        {
            double e = rowMargin[i] * columnMargin[j] / n;
            expected(i, j) = e;
            if (e != 0)
            {
                double d = counts(i, j) - e;
                contributions(i, j) = d * d / e;
                chi += contributions(i, j);
            }
        }
    }
    return chi;
}

double StatisticFF::ChiSquare() const
{
    Matrix expected;
    Matrix contributions;
    return GetExpected(expected, contributions, false);
}

double StatisticFF::TestValue() const
{
    // The risk of error in percent: the smaller the value, the stronger the link between the two
    // questions.
    return (1.0 - ChiSquareDistribution(ChiSquare(), GetDegreesOfFreedom())) * 100.0;
}

int StatisticFF::SignificanceClass() const
{
    TestSettings s = GetTestSettings();
    // In strict mode, a table with too small a total or too many small cells gets class 0, meaning
    // not testable, as opposed to 1 for tested but not significant.
    if (s.strict)
    {
        Vector rowSums;
        Vector columnSums;
        if (GetMargins(rowSums, columnSums) < s.strictMinimumTotal ||
            GetSmallCellPercentage() > s.strictMaximumPercentage)
            return 0;
    }
    double v = TestValue();
    if (PassesLevel(v, s.ffLevels[0]))
        return 4;
    if (PassesLevel(v, s.ffLevels[1]))
        return 3;
    if (PassesLevel(v, s.ffLevels[2]))
        return 2;
    return 1;
}

// Returns the cells by falling contribution as a flat list of row and column pairs, so entry k / 2
// starts at an even k. The filter leaves out cells below the minimum count and, if so set, those
// below their expected count.
Array<int> StatisticFF::OrderByContribution(const Matrix& contributions, const Matrix& expected, bool filter) const
{
    TestSettings s = GetTestSettings();
    Array<int> list;
    for (int i = 0; i < counts.GetRowCount(); i++)
    {
        for (int j = 0; j < counts.GetColumnCount(); j++)
        {
            double c = counts(i, j);
            if (filter && (c < s.principalElements[1] || (s.principalElements[2] && c < expected(i, j))))
                continue;
            double own = contributions(i, j);
            int at = 0;
            while (at < list.GetCount() && contributions(list[at], list[at + 1]) > own)
                at += 2;
            // The column goes in first and the row then takes the same place, pushing the column
            // behind it.
            list.Insert(at, j);
            list.Insert(at, i);
        }
    }
    return list;
}

bool StatisticFF::MainElements(Array<int>& list) const
{
    int significance = SignificanceClass();
    TestSettings s = GetTestSettings();
    // Class 0 yields no elements at all. With the first setting on, the table must also reach
    // class 3.
    if (significance == 0 || (s.principalElements[0] && significance <= 2))
        return false;
    Matrix expected;
    Matrix contributions;
    double chi = GetExpected(expected, contributions, false);
    if (chi == 0)
        return false;
    Array<int> ordered = OrderByContribution(contributions, expected, true);
    double share = 0;
    for (int k = 0; k + 1 < ordered.GetCount(); k += 2)
    {
        // Tested before a cell is added, so the cell that crosses 60 percent is still included:
        // shares of 0.35, 0.20, 0.15 and 0.10 keep the first three.
        if (k / 2 >= s.principalElements[3] || share >= 0.6)
            break;
        share += contributions(ordered[k], ordered[k + 1]) / chi;
        list.Add(ordered[k]);
        list.Add(ordered[k + 1]);
    }
    // The list is appended to and not cleared, so it must be empty on entry for this result to
    // mean that elements were found.
    return !list.IsEmpty();
}

// The sign of a mark compares count and expected count, and a mark of 2 is significant. In
// compatible mode each cell is tested by itself; otherwise cells are doubled in order of
// contribution, provided the table as a whole reaches class 3.
void StatisticFF::GetCellMarks(Table<std::int8_t>& marks, bool storedTotals) const
{
    int rows = counts.GetRowCount();
    int columns = counts.GetColumnCount();
    marks = Table<std::int8_t>(rows, columns);
    Matrix expected;
    Matrix contributions;
    double chi = GetExpected(expected, contributions, storedTotals);
    // Nothing could be expected from an empty table, so the marks stay as created.
    if (expected.GetRowCount() != rows || expected.GetColumnCount() != columns)
        return;
    TestSettings s = GetTestSettings();
    for (int i = 0; i < rows; i++)
    {
        for (int j = 0; j < columns; j++)
        {
            double e = expected(i, j);
            int mark = 0;
            if (e != 0)
            {
                if (s.compatible)
                    mark = CellMark(counts(i, j), e, s.ffLevels, *this);
                else
                    mark = e <= counts(i, j) ? 1 : -1;
            }
            marks(i, j) = static_cast<std::int8_t>(mark);
        }
    }
    if (s.compatible || chi == 0 || SignificanceClass() <= 2)
        return;
    Array<int> ordered = OrderByContribution(contributions, expected, false);
    double share = 0;
    for (int k = 0; k + 1 < ordered.GetCount(); k += 2)
    {
        // The limit is a percentage of the chi-square. As it is checked before doubling, the cell
        // that reaches it is doubled too.
        if (share >= s.significantCells[0])
            break;
        int i = ordered[k];
        int j = ordered[k + 1];
        marks(i, j) = static_cast<std::int8_t>(marks(i, j) * 2);
        share += contributions(i, j) * 100.0 / chi;
    }
}

// Gives the direction of cell (0, 0) alone. The text stays empty when there is no such cell or
// nothing was expected in it.
void StatisticFF::SignText(String& out) const
{
    out = String();
    if (counts.GetRowCount() == 0 || counts.GetColumnCount() == 0)
        return;
    Table<std::int8_t> marks;
    GetCellMarks(marks, false);
    if (marks.GetRowCount() == 0 || marks.GetColumnCount() == 0 || marks(0, 0) == 0)
        return;
    out = marks(0, 0) < 0 ? "-" : "+";
}

void StatisticFF::GetCellProbabilities(Matrix& out) const
{
    int rows = counts.GetRowCount();
    int columns = counts.GetColumnCount();
    out = Matrix(rows, columns);
    Matrix expected;
    Matrix contributions;
    GetExpected(expected, contributions, true);
    // With a total of 0 no expected counts exist, and each cell is then reported as missing.
    bool filled = expected.GetRowCount() == rows && expected.GetColumnCount() == columns;
    for (int i = 0; i < rows; i++)
    {
        for (int j = 0; j < columns; j++)
        {
            double e = filled ? expected(i, j) : 0;
            out(i, j) = e == 0 ? MissingValue
                               : (1.0 - NormalTwoSided(std::fabs(counts(i, j) - e) / std::sqrt(e))) * 100.0;
        }
    }
}

void StatisticFF::GetCellValues(int type, Matrix& out) const
{
    int rows = counts.GetRowCount();
    int columns = counts.GetColumnCount();
    // Probabilities are handled apart because they use the stored totals where several answers are
    // possible, while the values below rest on the cell margins.
    if (type == 6)
    {
        GetCellProbabilities(out);
        return;
    }
    out = Matrix(rows, columns);
    Matrix expected;
    Matrix contributions;
    double chi = GetExpected(expected, contributions, false);
    if (expected.GetRowCount() != rows || expected.GetColumnCount() != columns)
    {
        // Replaces the matrices that GetExpected left unfilled, so that the loop can read them at
        // any cell.
        expected = Matrix(rows, columns);
        contributions = Matrix(rows, columns);
    }
    TestSettings s = GetTestSettings();
    for (int i = 0; i < rows; i++)
    {
        for (int j = 0; j < columns; j++)
        {
            double e = expected(i, j);
            double v = 0;
            switch (type)
            {
            case 1: v = contributions(i, j); break;
            // The cell's part of the whole chi-square in percent, for example 25 for a
            // contribution of 3 out of 12.
            case 2: v = chi == 0 ? 0 : contributions(i, j) * 100.0 / chi; break;
            case 3: v = e; break;
            case 4: v = counts(i, j) - e; break;
            case 5: v = CellClass(counts(i, j), e, s.ffLevels, *this); break;
            default: break;
            }
            out(i, j) = v;
        }
    }
}

void StatisticFF::GetPercentages(int type, Matrix& percentages, Vector& rowMargin, Vector& columnMargin) const
{
    int rows = counts.GetRowCount();
    int columns = counts.GetColumnCount();
    Vector rowSums;
    Vector columnSums;
    double n = GetMargins(rowSums, columnSums);
    // Types 4 and 5 divide by the stored totals, so that with several answers per record the base
    // is the records.
    if (type == 4 || type == 5)
    {
        rowSums = rowTotals;
        columnSums = columnTotals;
        n = total;
    }
    // The types choose the base: 0, 1 and 4 the row, 2, 5 and above the column, and the rest the
    // grand total.
    bool byRow = type == 0 || type == 1 || type == 4;
    bool byColumn = type == 2 || type == 5 || type > 5;
    percentages = Matrix(rows, columns);
    for (int i = 0; i < rows; i++)
    {
        for (int j = 0; j < columns; j++)
        {
            double base = byRow ? rowSums[i] : (byColumn ? columnSums[j] : n);
            percentages(i, j) = Percentage(counts(i, j), base);
        }
    }
    rowMargin = Vector(rows);
    // Along the chosen direction the margin is 100 by definition; otherwise it is the row's part
    // of the grand total, such as 20 for 40 of 200.
    for (int i = 0; i < rows; i++)
        rowMargin[i] = byRow ? 100.0 : Percentage(rowSums[i], n);
    columnMargin = Vector(columns);
    for (int j = 0; j < columns; j++)
        columnMargin[j] = byColumn ? 100.0 : Percentage(columnSums[j], n);
}

// Appends this table's flags below the rows already present, so several tables can be stacked by
// repeated calls. Flags with another number of columns are left untouched.
void StatisticFF::FlagCells(bool test, double level, double minimumCount, bool overRepresentedOnly,
                            Table<std::int8_t>& flags) const
{
    int rows = counts.GetRowCount();
    int columns = counts.GetColumnCount();
    if (flags.GetColumnCount() != columns && flags.GetRowCount() != 0)
        return;
    int start = flags.GetRowCount();
    if (!flags.SetSize(start + rows, columns))
        return;
    Matrix probabilities;
    Table<std::int8_t> marks;
    if (test)
    {
        // Both calls work from the stored totals where those apply, so the probability and the
        // direction of a cell rest on the same expected count.
        GetCellProbabilities(probabilities);
        if (overRepresentedOnly)
            GetCellMarks(marks, true);
    }
    for (int i = 0; i < rows; i++)
    {
        for (int j = 0; j < columns; j++)
        {
            // The minimum count applies with or without a test. A cell without a probability
            // cannot pass the test.
            bool set = counts(i, j) >= minimumCount;
            if (set && test)
            {
                double p = probabilities(i, j);
                set = p != MissingValue && p <= level && (!overRepresentedOnly || marks(i, j) > 0);
            }
            flags(start + i, j) = set ? 1 : 0;
        }
    }
}

namespace
{
const Matrix* FirstTable(const Matrix* a, const Matrix* b, const Matrix* c)
{
    return a ? a : (b ? b : c);
}

// Counts the cells that compare as requested with the given one, which is itself left out. Scope 1
// stays in its row, scope 2 in its column, and any other value covers the whole table. A missing
// table, a different size or a position outside gives 0.
template <class Compare>
int CountCells(const Matrix& counts, int scope, int row, int column, const Matrix* values, Compare compare)
{
    if (!values || values->GetRowCount() != counts.GetRowCount() ||
        values->GetColumnCount() != counts.GetColumnCount() || row < 0 || column < 0 ||
        row >= values->GetRowCount() || column >= values->GetColumnCount())
        return 0;
    double own = (*values)(row, column);
    int n = 0;
    for (int i = 0; i < values->GetRowCount(); i++)
    {
        for (int j = 0; j < values->GetColumnCount(); j++)
        {
            if ((i == row && j == column) || (scope == 1 && i != row) || (scope == 2 && j != column))
                continue;
            n += compare((*values)(i, j), own);
        }
    }
    return n;
}
} // namespace

int StatisticFF::CountCellsAbove(int scope, int row, int column, const Matrix* a, const Matrix* b,
                                 const Matrix* c) const
{
    return CountCells(counts, scope, row, column, FirstTable(a, b, c), [](double v, double own) { return v > own; });
}

int StatisticFF::CountCellsBelow(int scope, int row, int column, const Matrix* a, const Matrix* b,
                                 const Matrix* c) const
{
    return CountCells(counts, scope, row, column, FirstTable(a, b, c), [](double v, double own) { return v < own; });
}

// Frequencies not yet owned may be shared with other readers, who would see their categories move.
// Cloning them once is enough, and later calls keep the copies.
void StatisticFF::MakeOwnCopies()
{
    if (!ownedRow && rowStatistic)
    {
        ownedRow = CloneFrequencies(rowStatistic);
        rowStatistic = ownedRow.get();
    }
    if (!ownedColumn && columnStatistic)
    {
        ownedColumn = CloneFrequencies(columnStatistic);
        columnStatistic = ownedColumn.get();
    }
}

void StatisticFF::OrderCategories(const StatisticRules& rowRules, const StatisticRules& columnRules)
{
    if (!rowStatistic || !columnStatistic)
        return;
    // Must precede both sorts, since these reorder the frequencies in place.
    MakeOwnCopies();
    SortRows(rowRules);
    SortColumns(columnRules);
}

void StatisticFF::SortRows(const StatisticRules& rules)
{
    int mode = 0;
    if (!rules.GetSortMode(first, mode))
        return;
    Vector sums;
    Vector unused;
    // The sort uses the cell sums and not rowTotals, so the order agrees with the cells of the
    // table.
    GetMargins(sums, unused);
    const Strings& labels = rowStatistic->GetLabels();
    int last = counts.GetRowCount() - 1;
    // A shown no-answer row is skipped and stays on top. Each pass then carries the row that
    // belongs first up to i by swapping neighbours.
    for (int i = rowStatistic->IsMissingShown() ? 1 : 0; i <= last; i++)
    {
        for (int j = last; j > i; j--)
        {
            // Ties compare as true, so equal rows are not swapped and keep their order.
            if (!CompareCategories(first, mode, *labels[j - 1], *labels[j], sums[j - 1], sums[j]))
            {
                // SwapRows does not know this local vector, so it is swapped here. labels is a
                // reference to the live list and follows by itself.
                SwapDoubles(sums[j - 1], sums[j]);
                SwapRows(j - 1, j);
            }
        }
    }
}

void StatisticFF::SortColumns(const StatisticRules& rules)
{
    int mode = 0;
    if (!rules.GetSortMode(second, mode))
        return;
    Vector unused;
    Vector sums;
    // Here the second result, the sums by column, is the one used for sorting.
    GetMargins(unused, sums);
    const Strings& labels = columnStatistic->GetLabels();
    int last = counts.GetColumnCount() - 1;
    for (int i = columnStatistic->IsMissingShown() ? 1 : 0; i <= last; i++)
    {
        for (int j = last; j > i; j--)
        {
            if (!CompareCategories(second, mode, *labels[j - 1], *labels[j], sums[j - 1], sums[j]))
            {
                SwapDoubles(sums[j - 1], sums[j]);
                SwapColumns(j - 1, j);
            }
        }
    }
}

// The stored total, the cells and the category with its label, count and map entries must move
// together; leaving one behind would assign counts to the wrong label.
void StatisticFF::SwapRows(int i, int j)
{
    SwapDoubles(rowTotals[i], rowTotals[j]);
    for (int c = 0; c < counts.GetColumnCount(); c++)
        SwapDoubles(counts(i, c), counts(j, c));
    rowStatistic->SwapCategories(i, j);
}

void StatisticFF::SwapColumns(int i, int j)
{
    SwapDoubles(columnTotals[i], columnTotals[j]);
    for (int r = 0; r < counts.GetRowCount(); r++)
        SwapDoubles(counts(r, i), counts(r, j));
    // Changes the column frequencies directly, which is why OrderCategories makes sure beforehand
    // that they belong to this table.
    columnStatistic->SwapCategories(i, j);
}
