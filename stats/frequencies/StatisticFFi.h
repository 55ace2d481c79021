#pragma once

#include "core/text/Strings.h"
#include "stats/frequencies/StatisticFF.h"

#include <vector>

// The cross table of two item lists: each item is one chosen category of one
// question, and every record weighs 1.
class StatisticFFi : public StatisticFF
{
public:
    struct Items
    {
        Questions questions; // not owned
        Array<int> codes;
        Strings labels;
        std::vector<StatisticRules> rules;
    };

    StatisticFFi(Statistics* owner, const Samples& samples, const Items& rows, const Items& columns);
    StatisticFFi(const StatisticFFi& other) = default;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    bool Equals(const Statistic& other) const override;
    void AddRecord(int record) override;
    void Compute() override;

    const Items& GetRowItems() const { return rowItems; }
    const Items& GetColumnItems() const { return columnItems; }

private:
    StatisticF* ItemFrequencies(const Items& items, bool allowSingleQuestion);
    void CountItems(int record);

    Items rowItems;
    Items columnItems;
};
