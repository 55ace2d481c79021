#pragma once

#include "stats/StatisticXX.h"

// Two numeric questions: the regression line of the second on the first and
// their correlation coefficient, whose absolute value is the test.
class StatisticNN : public StatisticXX
{
public:
    StatisticNN(Statistics* owner, const Samples& samples, const Question* first, const Question* second,
                const StatisticRules& firstRules, const StatisticRules& secondRules);
    StatisticNN(const StatisticNN& other) = default;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    void AddRecord(int record) override;
    void Compute() override;
    bool MainElements(Array<int>& list) const override;
    int SignificanceClass() const override;
    // |r|.
    double TestValue() const override;
    void SignText(String& out) const override;
    bool PassesLevel(double value, double level) const override;

    double GetSlope() const { return slope; }
    double GetIntercept() const { return intercept; }
    double GetCorrelation() const { return correlation; }
    double GetWeightTotal() const { return sumW; }

private:
    void CountRecord(int record);
    void Complete();

    double slope = 0;
    double intercept = 0;
    double correlation = 0;
    double sumX = 0;
    double sumXX = 0;
    double sumY = 0;
    double sumYY = 0;
    double sumXY = 0;
    double sumW = 0;
};

// The number of a question in a record for the numeric statistics: its value,
// or the number of words of the answer of a text question.
double NumericValueOf(const Question& question, int record);
