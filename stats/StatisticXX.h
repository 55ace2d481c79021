#pragma once

#include "core/containers/Array.h"
#include "core/text/String.h"
#include "stats/Statistic.h"
#include "stats/StatisticRules.h"

#include <memory>

class StatisticF;

// The thresholds and switches the tests of two-variable statistics read: those
// of the owning list, or the program settings for a statistic without list.
struct TestSettings
{
    const double* ffLevels;
    const double* fnLevels;
    const double* nnLevels;
    int strict;
    int strictMinimumTotal;
    double strictMaximumPercentage;
    const int* principalElements; // above class 2 only, minimum count, over-represented only, maximum
    const double* significantCells; // share of the chi-square in percent, confidence in percent
    int compatible;
};

// A statistic over two questions of a survey: the record loop that both
// questions' filters bound, the weight of records without an answer to one of
// them, and the slots of its test.
class StatisticXX : public Statistic
{
public:
    StatisticXX(Statistics* owner, int kind, const Samples& samples, const Question* first,
                const Question* second, const StatisticRules& firstRules, const StatisticRules& secondRules);
    StatisticXX(const StatisticXX& other) = default;

    bool Equals(const Statistic& other) const override;
    bool UsesFile(const String& file) const override;
    void AddRecord(int record) override;
    void Compute() override;

    // Appends the main elements (pairs row, column for a table); whether any.
    virtual bool MainElements(Array<int>& list) const;
    // 0 (not computable) to 4 (very significant).
    virtual int SignificanceClass() const;
    virtual double TestValue() const;
    virtual void SignText(String& out) const;
    virtual bool PassesLevel(double value, double level) const;
    // Significant at a threshold of its test: a probability (closed by
    // closed, closed by numeric) at most the threshold, a correlation at least it.
    bool IsSignificant(double threshold) const;

    const Question* GetFirstQuestion() const { return first; }
    const Question* GetSecondQuestion() const { return second; }
    const StatisticRules& GetFirstRules() const { return firstRules; }
    const StatisticRules& GetSecondRules() const { return secondRules; }
    double GetNoAnswerWeight() const { return noAnswerWeight; }
    TestSettings GetTestSettings() const;

protected:
    int GetRecordCount() const;
    // The record's weight under the first question's rules.
    double GetWeight(int record) const
    {
        return weights ? weights[record] : firstRules.GetWeight(record);
    }
    // Calls count(record) for every record that passes the samples and, for a
    // question counted only where the questionnaire reaches it, its filter.
    template <class Count>
    void ForEachRecord(Count count)
    {
        RecordFilter firstFilter(samples, first, firstRules);
        Samples none;
        RecordFilter secondFilter(none, second, secondRules);
        int n = GetRecordCount();
        weights = GetWeightsOfRecords(n);
        for (int r = 0; r < n; r++)
        {
            if (firstFilter.Accepts(r) && secondFilter.Accepts(r))
                count(r);
        }
        weights = nullptr;
    }
    void AddNoAnswer(int record, double w)
    {
        if ((first && first->IsMissing(record, false)) || (second && second->IsMissing(record, false)))
            noAnswerWeight += w;
    }
    // The frequencies of the question from the list; without list, its own
    // computed copy held by own.
    StatisticF* FrequenciesOf(const Question* question, const StatisticRules& rules,
                              std::unique_ptr<StatisticF>& own);
    const double* GetWeightsOfRecords(int count) const;

    const Question* first;  // not owned
    const Question* second; // not owned
    StatisticRules firstRules;
    StatisticRules secondRules;
    double noAnswerWeight = 0;
    // Set only while ForEachRecord runs.
    const double* weights = nullptr;
};
