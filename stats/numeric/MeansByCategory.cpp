/*
 * Summarises a numeric question within the categories of one closed question, or within the cells
 * of two crossed ones, and tests whether the category means differ. Compute obtains the
 * frequencies of the closed questions, creates one empty summary per category or cell in the same
 * order, then passes over the records. Category numbers from the frequencies serve directly as
 * positions in the summaries, so both must keep the same order. AddRecord adds a single record to
 * that structure and does nothing until Compute has built it.
 */
#include "stats/numeric/MeansByCategory.h"

#include "core/MissingValue.h"
#include "stats/Probability.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFF.h"
#include "stats/StatisticKinds.h"
#include "stats/numeric/StatisticN.h"
#include "stats/numeric/StatisticNN.h"
#include "survey/Question.h"

#include <cmath>

StatisticFN::StatisticFN(Statistics* owner, const Samples& samples, const Question* closed, const Question* numeric,
                         const StatisticRules& closedRules, const StatisticRules& numericRules)
    : StatisticXX(owner, KindFN, samples, closed, numeric, closedRules, numericRules)
{
}

// The frequencies pointer may refer to a statistic the source doesn't own, so the copy takes its
// own clone and points there. The category summaries are cloned separately, since the list base
// starts empty.
StatisticFN::StatisticFN(const StatisticFN& other)
    : StatisticXX(other), StatisticNNN(),
      owned(CloneFrequencies(other.frequencies))
{
    frequencies = owned.get();
    CloneCategoriesFrom(other);
}

StatisticFN::~StatisticFN() = default;

std::unique_ptr<Statistic> StatisticFN::Clone() const
{
    return std::make_unique<StatisticFN>(*this);
}

std::unique_ptr<StatisticNNN> StatisticFN::CloneList() const
{
    return std::make_unique<StatisticFN>(*this);
}

void StatisticFN::Compute()
{
    frequencies = FrequenciesOf(first, firstRules, owned);
    // The old summaries go before the frequencies are tested, so a failed lookup leaves an empty
    // list and not the previous results.
    Clear();
    labels.RemoveAll();
    owns = 1;
    if (!frequencies)
        return;
    Samples none;
    // The summaries get empty samples because records are already filtered by this statistic's own
    // loop.
    for (int i = 0; i < frequencies->GetCategoryCount(); i++)
        AddCategory(new StatisticN(owner, KindN, none, second, secondRules), *frequencies->GetLabels()[i]);
    ForEachRecord([this](int r) { CountRecord(r); });
}

void StatisticFN::AddRecord(int record)
{
    if (frequencies)
        CountRecord(record);
}

void StatisticFN::CountRecord(int record)
{
    double w = GetWeight(record);
    // Done before the missing test, so that records without a number are seen here too.
    AddNoAnswer(record, w);
    if (!second || second->IsMissing(record, false))
        return;
    scratch.SetCount(0);
    // A record in several categories adds its full value and weight to each of them, so the
    // category weights can add up to more than the weight of the records.
    frequencies->GetCategoriesOfRecord(record, scratch);
    double v = NumericValueOf(*second, record);
    for (int c : scratch)
    {
        if (c >= 0 && c < categories.GetCount())
            categories[c]->StatisticV::Add(v, w);
    }
}

// One-way analysis of variance from weights, sums and sums of squares. Values 1, 3 and 5, 7 in two
// categories give a within sum of 2 + 2 = 4, hence msw = 4 / (4 - 2) = 2; around the overall mean
// 4 the between sum is 2 * 4 + 2 * 4 = 16, hence f = 16 / 1 / 2 = 8. The initial 100 and 0 stand
// whenever no ratio can be formed.
void StatisticFN::GetAnalysisOfVariance(double& testValue, double& f) const
{
    testValue = 100.0;
    f = 0;
    double w = 0;
    double s = 0;
    double ssw = 0;
    int k = 0;
    for (const StatisticN* c : categories)
    {
        double wi = c->TotalWeight();
        double si = c->WeightedSum();
        double qi = c->WeightedSumOfSquares();
        // Empty categories are not counted in k, so they take no degree of freedom.
        if (wi == 0 || si == MissingValue || qi == MissingValue)
            continue;
        k++;
        w += wi;
        s += si;
        // The squares around the category's own mean, obtained without a second pass over the
        // records: for 1 and 3, 10 - 16 / 2 = 2.
        ssw += qi - si * si / wi;
    }
    if (k == 0 || w - k == 0)
        return;
    double mean = s / w;
    double msw = ssw / (w - k);
    double ssb = 0;
    for (const StatisticN* c : categories)
    {
        double wi = c->TotalWeight();
        double si = c->WeightedSum();
        if (wi == 0 || si == MissingValue)
            continue;
        double d = si / wi - mean;
        ssb += wi * d * d;
    }
    double msb = k == 1 ? 0 : ssb / (k - 1);
    if (msw == 0)
        return;
    f = msb / msw;
    testValue = (1.0 - FDistribution(f, k - 1, w - k)) * 100.0;
}

double StatisticFN::TestValue() const
{
    double test = 100;
    double f = 0;
    GetAnalysisOfVariance(test, f);
    return test;
}

// Returns 4 when the first level is passed, 3 or 2 for the next ones, 1 when none is, and 0 when
// strict mode finds too little total weight to judge. The first level that passes wins, so their
// order matters.
int StatisticFN::SignificanceClass() const
{
    TestSettings s = GetTestSettings();
    if (s.strict && s.strictMinimumTotal > GetTotalWeight())
        return 0;
    double v = TestValue();
    for (int k = 0; k < 3; k++)
    {
        if (PassesLevel(v, s.fnLevels[k]))
            return 4 - k;
    }
    return 1;
}

// Adds the category with the highest mean, then the one with the lowest: means 5, 2, 9 give 2, 1.
// Categories below the minimum weight or without a mean are passed over. The list is not emptied
// first and the result tells whether it holds anything, so it should arrive empty.
bool StatisticFN::MainElements(Array<int>& list) const
{
    int significance = SignificanceClass();
    TestSettings s = GetTestSettings();
    if (significance == 0 || (s.principalElements[0] && significance <= 2) || categories.GetCount() == 0)
        return false;
    int largest = -1;
    int smallest = -1;
    for (int i = 0; i < categories.GetCount(); i++)
    {
        double m = categories[i]->Mean();
        if (categories[i]->TotalWeight() < s.principalElements[1] || m == MissingValue)
            continue;
        if (smallest < 0 || m < categories[smallest]->Mean())
            smallest = i;
    }
    for (int i = 0; i < categories.GetCount(); i++)
    {
        double m = categories[i]->Mean();
        // Leaving out the smallest keeps one category from being listed twice. If only one
        // qualifies, it is listed as the smallest.
        if (categories[i]->TotalWeight() < s.principalElements[1] || m == MissingValue || i == smallest)
            continue;
        if (largest < 0 || m > categories[largest]->Mean())
            largest = i;
    }
    if (largest >= 0)
        list.Add(largest);
    if (smallest >= 0)
        list.Add(smallest);
    return !list.IsEmpty();
}

void StatisticFN::SignText(String& out) const
{
    out = String();
}

void StatisticFN::CategoryMarks(int type, const StatisticNNN* reference, Array<std::int8_t>& marks) const
{
    StatisticNNN::CategoryMarks(type, reference, marks);
    // When the table as a whole reaches class 2 at most, strong marks are weakened: 2 becomes 1
    // and -2 becomes -1.
    if (SignificanceClass() > 2)
        return;
    for (std::int8_t& m : marks)
    {
        if (m == 2 || m == -2)
            m = static_cast<std::int8_t>(m / 2);
    }
}

// Appends one value per category, 0 for an empty one, so that positions match the categories. With
// mean 10 and deviation 4, a category mean of 12 gives 0.5. Nothing is appended if the overall
// mean or deviation is unusable.
void StatisticFN::GetStandardisedDifferences(Vector& out) const
{
    double mean = GetMean();
    double sd = GetStandardDeviation();
    if (mean == MissingValue || sd == MissingValue || sd == 0)
        return;
    for (const StatisticN* c : categories)
    {
        double m = c->Mean();
        out.Add(c->TotalWeight() == 0 || m == MissingValue ? 0.0 : (m - mean) / sd);
    }
}

// Both margin lists exist from construction on, so Compute and the copy constructor use them
// without a null test.
StatisticFFN::StatisticFFN(Statistics* owner, const Samples& samples, const Question* first, const Question* second,
                           const Question* numeric, const StatisticRules& firstRules,
                           const StatisticRules& secondRules, const StatisticRules& numericRules)
    : StatisticXX(owner, KindFFN, samples, first, second, firstRules, secondRules), numeric(numeric),
      numericRules(numericRules), rowList(std::make_unique<StatisticNNN>()),
      columnList(std::make_unique<StatisticNNN>())
{
}

StatisticFFN::StatisticFFN(const StatisticFFN& other)
    : StatisticXX(other), StatisticNNN(), ownedRow(CloneFrequencies(other.rowStatistic)),
      ownedColumn(CloneFrequencies(other.columnStatistic)), numeric(other.numeric),
      numericRules(other.numericRules), rowList(other.rowList->CloneList()),
      columnList(other.columnList->CloneList()), rowCount(other.rowCount), columnCount(other.columnCount)
{
    rowStatistic = ownedRow.get();
    columnStatistic = ownedColumn.get();
    CloneCategoriesFrom(other);
}

StatisticFFN::~StatisticFFN() = default;

std::unique_ptr<Statistic> StatisticFFN::Clone() const
{
    return std::make_unique<StatisticFFN>(*this);
}

std::unique_ptr<StatisticNNN> StatisticFFN::CloneList() const
{
    return std::make_unique<StatisticFFN>(*this);
}

bool StatisticFFN::Equals(const Statistic& other) const
{
    const auto* ffn = dynamic_cast<const StatisticFFN*>(&other);
    // The numeric questions are compared first, so both rule sets are then compared for the same
    // question.
    return ffn && StatisticXX::Equals(other) && ffn->numeric == numeric &&
           numericRules.Equals(ffn->numericRules, numeric);
}

void StatisticFFN::Compute()
{
    rowStatistic = FrequenciesOf(first, firstRules, ownedRow);
    columnStatistic = FrequenciesOf(second, secondRules, ownedColumn);
    Clear();
    labels.RemoveAll();
    owns = 1;
    rowList->Clear();
    rowList->SetOwns(true);
    columnList->Clear();
    columnList->SetOwns(true);
    // Zeroed before the test below, so a table that can't be built has no rows or columns.
    rowCount = columnCount = 0;
    if (!rowStatistic || !columnStatistic || !numeric)
        return;
    rowCount = rowStatistic->GetCategoryCount();
    columnCount = columnStatistic->GetCategoryCount();
    Samples none;
    auto summary = [this, &none]() { return new StatisticN(owner, KindN, none, numeric, numericRules); };
    // Cells are added row by row, with no label of their own; names belong to the margins. In a
    // table of 2 rows and 3 columns, row 1, column 2 is the sixth cell added.
    for (int i = 0; i < rowCount; i++)
    {
        for (int j = 0; j < columnCount; j++)
            AddCategory(summary(), String());
        rowList->AddCategory(summary(), *rowStatistic->GetLabels()[i]);
    }
    for (int j = 0; j < columnCount; j++)
        columnList->AddCategory(summary(), *columnStatistic->GetLabels()[j]);
    ForEachRecord([this](int r) { CountRecord(r); });
}

void StatisticFFN::AddRecord(int record)
{
    if (rowStatistic && columnStatistic && numeric)
        CountRecord(record);
}

void StatisticFFN::CountRecord(int record)
{
    double w = GetWeight(record);
    AddNoAnswer(record, w);
    if (numeric->IsMissing(record, false))
        return;
    rowScratch.SetCount(0);
    columnScratch.SetCount(0);
    rowStatistic->GetCategoriesOfRecord(record, rowScratch);
    columnStatistic->GetCategoriesOfRecord(record, columnScratch);
    double v = numeric->GetNumericValue(record, -1);
    for (int i : rowScratch)
    {
        // Each pair of row and column adds to its cell and to both margins, so a margin is the sum
        // of its cells. A record in row 0 and columns 1 and 2 enters row margin 0 twice, and one
        // without a column category enters no row margin.
        for (int j : columnScratch)
        {
            int cell = Cell(i, j);
            if (cell < 0)
                continue;
            categories[cell]->StatisticV::Add(v, w);
            // The list hands out const summaries, but they were created as modifiable objects for
            // this table, so the cast is valid.
            const_cast<StatisticN*>(rowList->GetCategory(i))->StatisticV::Add(v, w);
            const_cast<StatisticN*>(columnList->GetCategory(j))->StatisticV::Add(v, w);
        }
    }
}

double StatisticFFN::GetRowValue(int type, int i) const
{
    return rowList->GetCategoryValue(type, i);
}

double StatisticFFN::GetColumnValue(int type, int j) const
{
    return columnList->GetCategoryValue(type, j);
}

// The base marks the cells as one flat list, which is then laid out by row and column. A cell
// beyond the end of that list keeps the table's initial value.
void StatisticFFN::CellMarks(int type, const StatisticNNN* reference, Table<std::int8_t>& marks) const
{
    Array<std::int8_t> flat;
    StatisticNNN::CategoryMarks(type, reference, flat);
    marks = Table<std::int8_t>(rowCount, columnCount);
    for (int i = 0; i < rowCount; i++)
    {
        for (int j = 0; j < columnCount; j++)
        {
            int cell = Cell(i, j);
            if (cell < flat.GetCount())
                marks(i, j) = flat[cell];
        }
    }
}

// A bubble sort on the names or on the first column's value, depending on the mode. For values 1,
// 3, 2 sorted downwards, the first pass lifts 3 to the top and gives 3, 1, 2, and the second gives
// 3, 2, 1.
void StatisticFFN::SortRows(int type, const StatisticRules& rules)
{
    int mode = 0;
    if (!rules.GetSortMode(first, mode) || categories.GetCount() == 0 || columnCount == 0 || !rowStatistic)
        return;
    // The sorted order belongs to this table only.
    if (!ownedRow)
    {
        ownedRow = CloneFrequencies(rowStatistic);
        rowStatistic = ownedRow.get();
    }
    for (int i = 0; i < rowCount; i++)
    {
        for (int j = rowCount - 1; j > i; j--)
        {
            // Read again at each step, because a swap also moves the names.
            const Strings& names = rowStatistic->GetLabels();
            if (!CompareCategories(first, mode, *names[j - 1], *names[j], GetCellValue(type, j - 1, 0),
                                   GetCellValue(type, j, 0)))
                SwapRows(j - 1, j);
        }
    }
}

// The cells, the row margin and the row frequencies must move together: later comparisons take
// names from the frequencies, and CountRecord takes row numbers from them. Column margins don't
// depend on the order of rows. Only pointers change places among the cells, so ownership is
// unaffected.
void StatisticFFN::SwapRows(int a, int b)
{
    for (int j = 0; j < columnCount; j++)
    {
        StatisticN* t = categories[Cell(a, j)];
        categories[Cell(a, j)] = categories[Cell(b, j)];
        categories[Cell(b, j)] = t;
    }
    rowList->SwapCategories(a, b);
    rowStatistic->SwapCategories(a, b);
}
