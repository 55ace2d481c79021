#pragma once

#include "stats/frequencies/StatisticF.h"
#include "survey/Question.h"

#include <vector>

// One chosen category of each of several questions, each counted as an item
// (category k + 1 for item k). Every record weighs 1.
class StatisticFi : public StatisticF
{
public:
    // The item lists run in parallel; labels name the items.
    StatisticFi(Statistics* owner, const Samples& samples, const Questions& questions, const Array<int>& codes,
                const Strings& labels, const ArrayList<StatisticRules>& rules);
    StatisticFi(const StatisticFi& other);

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    bool Equals(const Statistic& other) const override;
    void AddRecord(int record) override;
    void Compute() override;
    void GetCategoriesOfRecord(int record, Array<int>& list) override;

    int GetItemCount() const { return itemQuestions.GetCount(); }

private:
    bool ItemMatches(int item, int record) const;
    void CountItems(int record);

    Questions itemQuestions; // not owned
    Array<int> itemCodes;
    std::vector<StatisticRules> itemRules;
};
