#pragma once

#include "stats/Statistic.h"
#include "stats/frequencies/StatisticV.h"

// Numeric summary of a question (or of a scale read as numbers): the weighted
// distribution of its values.
class StatisticN : public StatisticX, public StatisticV
{
public:
    StatisticN(Statistics* owner, int kind, const Samples& samples, const Question* question,
               const StatisticRules& rules);
    // The merged distributions of several summaries; not computed, in no list.
    explicit StatisticN(const ArrayList<StatisticN>& list);
    StatisticN(const StatisticN& other) = default;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    void AddRecord(int record) override;
    void Compute() override;

protected:
    void CountValue(int record)
    {
        double v = question->GetNumericValue(record, -1);
        double w = AddWeights(record, v == 32767.0);
        StatisticV::Add(v, w);
    }
};

// Numeric summary of the number of words of the answers of a text question.
class StatisticNt : public StatisticN
{
public:
    using StatisticN::StatisticN;
    StatisticNt(const StatisticNt& other) = default;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    void AddRecord(int record) override;
    void Compute() override;

private:
    void CountWordsOfRecord(int record);
};

// The number of words of a text cut at the word separators of the settings.
int CountWords(const String& text);
