#pragma once

#include "stats/numeric/StatisticNNN.h"
#include "stats/StatisticXX.h"
#include "stats/multivariate/Vector.h"

#include <cstdint>
#include <memory>

class StatisticF;

// The means of a numeric question by the categories of a closed one: one
// numeric summary per category, and the one-way analysis of variance as test.
// The first question is the closed one, the second the numeric one.
class StatisticFN : public StatisticXX, public StatisticNNN
{
public:
    StatisticFN(Statistics* owner, const Samples& samples, const Question* closed, const Question* numeric,
                const StatisticRules& closedRules, const StatisticRules& numericRules);
    StatisticFN(const StatisticFN& other);
    ~StatisticFN() override;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    [[nodiscard]] std::unique_ptr<StatisticNNN> CloneList() const override;
    void AddRecord(int record) override;
    void Compute() override;
    // The category of the largest mean, then that of the smallest.
    bool MainElements(Array<int>& list) const override;
    int SignificanceClass() const override;
    double TestValue() const override;
    void SignText(String& out) const override;
    void CategoryMarks(int type, const StatisticNNN* reference, Array<std::int8_t>& marks) const override;

    // Probability in percent of an F at least as large, and F.
    void GetAnalysisOfVariance(double& testValue, double& f) const;
    // (mean of the category - mean) / standard deviation, one per category.
    void GetStandardisedDifferences(Vector& out) const;

    const StatisticF* GetFrequencies() const { return frequencies; }

private:
    void CountRecord(int record);

    StatisticF* frequencies = nullptr; // the list's or owned
    std::unique_ptr<StatisticF> owned;
    Array<int> scratch;
};

// The means of a numeric question by the cells of two closed questions: one
// summary per cell (row-major), and one per row and per column category. It
// has no global test.
class StatisticFFN : public StatisticXX, public StatisticNNN
{
public:
    StatisticFFN(Statistics* owner, const Samples& samples, const Question* first, const Question* second,
                 const Question* numeric, const StatisticRules& firstRules, const StatisticRules& secondRules,
                 const StatisticRules& numericRules);
    StatisticFFN(const StatisticFFN& other);
    ~StatisticFFN() override;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    [[nodiscard]] std::unique_ptr<StatisticNNN> CloneList() const override;
    bool Equals(const Statistic& other) const override;
    void AddRecord(int record) override;
    void Compute() override;
    void CellMarks(int type, const StatisticNNN* reference, Table<std::int8_t>& marks) const;

    int GetRowCount() const { return rowCount; }
    int GetColumnCount() const { return columnCount; }
    double GetCellWeight(int i, int j) const { return GetCategoryWeight(Cell(i, j)); }
    double GetCellShare(int i, int j) const { return GetCategoryShare(Cell(i, j)); }
    double GetCellT(int i, int j) const { return GetCategoryT(Cell(i, j)); }
    double GetCellValue(int type, int i, int j) const { return GetCategoryValue(type, Cell(i, j)); }
    using StatisticNNN::CountAbove;
    using StatisticNNN::CountBelow;
    using StatisticNNN::GetRank;
    int CountAbove(int type, int i, int j) const { return CountAbove(type, Cell(i, j)); }
    int CountBelow(int type, int i, int j) const { return CountBelow(type, Cell(i, j)); }
    int GetRank(int type, int i, int j) const { return GetRank(type, Cell(i, j)); }
    double GetRowValue(int type, int i) const;
    double GetColumnValue(int type, int j) const;
    // Sorts the rows by the value of their first cell.
    void SortRows(int type, const StatisticRules& rules);

    const StatisticF* GetRowStatistic() const { return rowStatistic; }
    const StatisticF* GetColumnStatistic() const { return columnStatistic; }
    const Question* GetNumericQuestion() const { return numeric; }

private:
    // -1 outside the table, which every accessor reads as missing.
    int Cell(int i, int j) const
    {
        return i >= 0 && i < rowCount && j >= 0 && j < columnCount ? i * columnCount + j : -1;
    }
    void CountRecord(int record);
    void SwapRows(int a, int b);

    StatisticF* rowStatistic = nullptr;    // the list's or owned
    StatisticF* columnStatistic = nullptr; // the list's or owned
    std::unique_ptr<StatisticF> ownedRow;
    std::unique_ptr<StatisticF> ownedColumn;
    const Question* numeric; // not owned
    StatisticRules numericRules;
    std::unique_ptr<StatisticNNN> rowList;
    std::unique_ptr<StatisticNNN> columnList;
    int rowCount = 0;
    int columnCount = 0;
    Array<int> rowScratch;
    Array<int> columnScratch;
};
