#pragma once

#include "stats/frequencies/StatisticF.h"

// Frequencies of the answers of multiple and ordered closed questions, with
// the rank points of each category (the first cited answer earns the most).
class StatisticFm : public StatisticF
{
public:
    StatisticFm(Statistics* owner, int kind, const Samples& samples, const Question* question,
                const StatisticRules& rules);
    StatisticFm(const StatisticFm& other) = default;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    void AddRecord(int record) override;
    void Compute() override;
    void Finish() override;
    void Sort(const StatisticRules& rules) override;

    // The rank points of a shown category over the weight of the respondents.
    double GetScore(int i) const;
    void ComputeScores();
    const Array<int>& GetRankPoints() const { return rankPoints; }

private:
    void CountAnswers(int record);

    Array<int> rankPoints;
    Vector scores;
};
