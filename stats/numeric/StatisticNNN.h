#pragma once

#include "core/containers/Array.h"
#include "core/containers/Table.h"
#include "core/text/Strings.h"
#include "stats/multivariate/Vector.h"
#include "stats/hooks/Sample.h"

#include <cstdint>
#include <memory>

class StatisticN;
class StatisticFN;
struct StatisticRules;

// Numeric summaries, one per category of something (a closed question, the
// cells of a table, the items of a scale), with aggregates over them and the
// tests of each category against the whole. Value types: 0 mean, 1 standard
// deviation, 2 minimum, 3 maximum, 4 weighted sum, 5 share, 6 median, 7 total
// weight, 8 t value.
class StatisticNNN
{
public:
    StatisticNNN() = default;
    // Shares the summaries of other.
    StatisticNNN(const StatisticNNN& other);
    StatisticNNN& operator=(const StatisticNNN&) = delete;
    // One merged summary per row of the table (every category of every cell).
    explicit StatisticNNN(const TableOf<StatisticFN>& table);
    // One merged summary per category index over the cells of the row.
    StatisticNNN(const TableOf<StatisticFN>& table, int row);
    // The summaries of one category of each cell of the row, shared.
    StatisticNNN(const TableOf<StatisticFN>& table, int row, int category);
    virtual ~StatisticNNN();

    // A copy owning clones of the summaries.
    [[nodiscard]] virtual std::unique_ptr<StatisticNNN> CloneList() const;
    // One mark per category: +-1 above or below the reference, doubled when
    // the category differs significantly from the whole.
    virtual void CategoryMarks(int type, const StatisticNNN* reference, Array<std::int8_t>& marks) const;

    void Clear();
    // Appends a category; the list takes it over when it owns its summaries.
    void AddCategory(StatisticN* category, const String& label);
    void SetOwns(bool value) { owns = value ? 1 : 0; }
    // Exchanges two categories with their labels.
    void SwapCategories(int a, int b);

    double GetTotalWeight() const;
    double GetCategoryWeight(int i) const;
    double GetWeightedSum() const;
    double GetWeightedSumOfSquares() const;
    double GetMean() const;
    double GetStandardDeviation() const;
    double GetMinimum() const;
    double GetMaximum() const;
    double GetPercentile(double x) const;
    double GetCategoryShare(int i) const;
    double GetValue(int type) const;
    double GetCategoryValue(int type, int i) const;
    double GetCategoryT(int i) const;
    int CountAbove(int type, int i) const;
    int CountBelow(int type, int i) const;
    int GetRank(int type, int i) const;
    void SortCategories(int type, const StatisticRules& rules);
    // Groups and simplifies the categories (named by labels) as the rules do
    // for frequencies; with a row limit, the categories of the highest values
    // of the type stay. Grouped categories are merged into owned summaries.
    void RegroupCategories(int type, const StatisticRules& rules, const Strings& names);
    // Alpha of the items (one summary per item question) over the records of
    // the samples that answer every item.
    double CronbachAlpha(const Samples& samples) const;

    int GetCategoryCount() const { return categories.GetCount(); }
    const StatisticN* GetCategory(int i) const { return categories[i]; }
    const Strings& GetCategoryLabels() const { return labels; }
    bool OwnsCategories() const { return owns != 0; }

protected:
    // The whole's summaries that a category's share and t value compare
    // with, taken once for a pass over every category (only those the value
    // type needs).
    struct WholeSummaries
    {
        double weightedSum = 0.0;
        double mean = 0.0;
        double deviation = 0.0;
        double weight = 0.0;
    };
    WholeSummaries GetWholeSummaries(int type) const;
    double CategoryValueAgainst(int type, int i, const WholeSummaries& whole) const;
    double CategoryTAgainst(int i, const WholeSummaries& whole) const;

    void CloneCategoriesFrom(const StatisticNNN& other);
    // The count of each category that the regrouping ranks by.
    Vector RegroupCounts(int type, const StatisticRules& rules) const;

    Strings labels;
    int owns = 0;
    ArrayList<StatisticN> categories;
};
