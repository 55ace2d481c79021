#pragma once

#include "core/containers/Table.h"
#include "stats/multivariate/Matrix.h"
#include "stats/StatisticXX.h"

#include <cstdint>
#include <memory>

class StatisticF;

// A copy of the frequencies of their own kind; null for null.
std::unique_ptr<StatisticF> CloneFrequencies(const StatisticF* f);

// The cross table of two closed questions: weighted counts of every pair of
// categories with the chi-square test and the analyses of its cells. The
// categories are those of the two questions' frequencies; a table that orders
// them works on its own copies so that the list's frequencies keep theirs.
class StatisticFF : public StatisticXX
{
public:
    StatisticFF(Statistics* owner, const Samples& samples, const Question* first, const Question* second,
                const StatisticRules& firstRules, const StatisticRules& secondRules);
    // The table of a group card: row m holds the category counts of the m-th
    // frequencies; the columns are the first one's categories when all share
    // them, else numbered. The table owns copies of the frequencies and is
    // complete at once (no questions to count).
    StatisticFF(Statistics* owner, const Samples& samples, const ArrayList<StatisticF>& list,
                const Strings& rowLabels);
    StatisticFF(const StatisticFF& other);
    ~StatisticFF() override;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    void AddRecord(int record) override;
    void Compute() override;
    bool MainElements(Array<int>& list) const override;
    int SignificanceClass() const override;
    // The probability in percent of a chi-square at least as large.
    double TestValue() const override;
    void SignText(String& out) const override;
    // Sorts rows and columns by the sort mode of each dimension's rules.
    virtual void OrderCategories(const StatisticRules& rowRules, const StatisticRules& columnRules);

    // Row and column sums of the counts; their grand sum.
    double GetMargins(Vector& rowSums, Vector& columnSums) const;
    int GetDegreesOfFreedom() const;
    double GetSmallCellPercentage() const;
    // Expected counts and contributions; the chi-square. With storedTotals and a
    // question of several answers the margins are the weights counted per
    // category rather than the sums of the cells.
    double GetExpected(Matrix& expected, Matrix& contributions, bool storedTotals) const;
    double ChiSquare() const;
    // Type 0, 1, 4 by row; 2, 5 (and above 5) by column; 3 of the total. Types
    // 4 and 5 take the stored totals as margins.
    void GetPercentages(int type, Matrix& percentages, Vector& rowMargin, Vector& columnMargin) const;
    void GetCellMarks(Table<std::int8_t>& marks, bool storedTotals) const;
    // Two-sided probability in percent of each cell's deviation; missing when
    // its expected count is 0.
    void GetCellProbabilities(Matrix& out) const;
    // 1 contribution, 2 share of the chi-square, 3 expected, 4 deviation, 5 cell
    // class, 6 probability; 0 for another type.
    void GetCellValues(int type, Matrix& out) const;
    // Adds one row of flags per row of the table below the existing ones.
    void FlagCells(bool test, double level, double minimumCount, bool overRepresentedOnly,
                   Table<std::int8_t>& flags) const;
    // Scope 1 the row, 2 the column, else the table; the first non-null table is
    // compared.
    int CountCellsAbove(int scope, int row, int column, const Matrix* a, const Matrix* b, const Matrix* c) const;
    int CountCellsBelow(int scope, int row, int column, const Matrix* a, const Matrix* b, const Matrix* c) const;

    const StatisticF* GetRowStatistic() const { return rowStatistic; }
    const StatisticF* GetColumnStatistic() const { return columnStatistic; }
    const Matrix& GetCounts() const { return counts; }
    const Vector& GetRowTotals() const { return rowTotals; }
    const Vector& GetColumnTotals() const { return columnTotals; }
    double GetTotal() const { return total; }
    bool OwnsStatistics() const { return ownedRow != nullptr; }

protected:
    StatisticFF(Statistics* owner, int kind, const Samples& samples, const Question* first,
                const Question* second, const StatisticRules& firstRules, const StatisticRules& secondRules);
    void PrepareTable();
    void CountPair(int record, double w);
    // The fast count of two one-answer questions through their category maps.
    static const Array<int>* SingleCodeMap(const StatisticF* f, const Question* q, const StatisticRules& r);
    void CountSingle(int record, double w, const Array<int>& rowMap, const Array<int>& columnMap);
    // One record's step for its two counted codes (no-answer weight apart).
    void CountCodes(int a, int b, double w, const Array<int>& rowMap, const Array<int>& columnMap);
    // The loop for every record at weight one: the pairs of codes counted
    // whole, then each pair through the record's step. False when the records
    // are filtered or weighted, or the codes not single bytes.
    bool CountEveryPairOnce(const Array<int>& rowMap, const Array<int>& columnMap);
    // The cells by decreasing contribution, a later cell first among equals.
    Array<int> OrderByContribution(const Matrix& contributions, const Matrix& expected, bool filter) const;
    bool UsesStoredTotals(bool storedTotals) const;
    void MakeOwnCopies();
    void FillFromList(const ArrayList<StatisticF>& list, bool noAnswerColumn);
    void SortRows(const StatisticRules& rules);
    void SortColumns(const StatisticRules& rules);
    void SwapRows(int i, int j);
    void SwapColumns(int i, int j);

    StatisticF* rowStatistic = nullptr;    // the list's or ownedRow
    StatisticF* columnStatistic = nullptr; // the list's or ownedColumn
    std::unique_ptr<StatisticF> ownedRow;
    std::unique_ptr<StatisticF> ownedColumn;
    Matrix counts;
    Vector rowTotals;
    Vector columnTotals;
    double total = 0;
    Array<int> rowCategories;    // scratch of AddRecord
    Array<int> columnCategories; // scratch of AddRecord
};
