#include "stats/numeric/StatisticNN.h"

#include "core/MissingValue.h"
#include "stats/StatisticKinds.h"
#include "stats/numeric/StatisticN.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"

#include <cmath>

double NumericValueOf(const Question& question, int record)
{
    if (question.GetType() == TypeText)
        return CountWords(question.GetValueText(record, -1));
    return question.GetNumericValue(record, -1);
}

StatisticNN::StatisticNN(Statistics* owner, const Samples& samples, const Question* first, const Question* second,
                         const StatisticRules& firstRules, const StatisticRules& secondRules)
    : StatisticXX(owner, KindNN, samples, first, second, firstRules, secondRules)
{
}

std::unique_ptr<Statistic> StatisticNN::Clone() const
{
    return std::make_unique<StatisticNN>(*this);
}

void StatisticNN::CountRecord(int record)
{
    double w = GetWeight(record);
    AddNoAnswer(record, w);
    if (!first || !second || first->IsMissing(record, true) || second->IsMissing(record, true))
        return;
    double x = NumericValueOf(*first, record);
    double y = NumericValueOf(*second, record);
    // Every sum weighted: a weight acts as that many identical records, so W
    // stays the count of the summed records.
    sumX += w * x;
    sumXX += w * x * x;
    sumY += w * y;
    sumYY += w * y * y;
    sumXY += w * x * y;
    sumW += w;
}

void StatisticNN::AddRecord(int record)
{
    CountRecord(record);
}

void StatisticNN::Compute()
{
    ForEachRecord([this](int r) { CountRecord(r); });
    Complete();
}

void StatisticNN::Complete()
{
    double c = sumXX * sumW - sumX * sumX;
    if (c == 0)
    {
        slope = MissingValue;
        intercept = MissingValue;
    }
    else
    {
        slope = (sumW * sumXY - sumX * sumY) / c;
        intercept = (sumY * sumXX - sumXY * sumX) / c;
    }
    correlation = 0;
    if (sumW != 0)
    {
        double v = (sumYY - sumY * sumY / sumW) * (sumXX - sumX * sumX / sumW);
        if (v > 0)
            correlation = (sumXY - sumY * sumX / sumW) / std::sqrt(v);
    }
}

bool StatisticNN::MainElements(Array<int>&) const
{
    int significance = SignificanceClass();
    TestSettings s = GetTestSettings();
    return significance != 0 && (!s.principalElements[0] || significance > 2) && sumW >= s.principalElements[1];
}

int StatisticNN::SignificanceClass() const
{
    TestSettings s = GetTestSettings();
    if (s.strict && s.strictMinimumTotal > sumW)
        return 0;
    double v = std::fabs(correlation);
    for (int k = 0; k < 3; k++)
    {
        if (PassesLevel(v, s.nnLevels[k]))
            return 4 - k;
    }
    return 1;
}

double StatisticNN::TestValue() const
{
    return std::fabs(correlation);
}

void StatisticNN::SignText(String& out) const
{
    out = slope >= 0 ? "+" : "-";
}

bool StatisticNN::PassesLevel(double value, double level) const
{
    return value >= level;
}
