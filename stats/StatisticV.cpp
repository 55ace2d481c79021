#include "stats/StatisticV.h"

#include "core/MissingValue.h"

#include <cmath>

namespace
{

// The numeric missing value of questions: never entered.
constexpr double QuestionMissingNumber = 32767.0;

// The first position whose value is not below v (count when all are below).
// The values are strictly increasing, so a binary search finds the position
// the linear scan would; this form has no data-dependent branch, which keeps
// the counting loop fast on values in random order.
int LowerBound(const double* data, int count, double v)
{
    if (count == 0)
        return 0;
    const double* base = data;
    int length = count;
    while (length > 1)
    {
        int half = length / 2;
        base = base[half] < v ? base + half : base;
        length -= half;
    }
    return static_cast<int>(base - data) + (*base < v ? 1 : 0);
}

} // namespace

void StatisticV::Add(double value, double weight)
{
    if (value == QuestionMissingNumber || std::isnan(value))
        return;
    int count = values.GetCount();
    int at = LowerBound(values.GetData(), count, value);
    if (at < count && values.GetData()[at] == value)
    {
        weights.GetData()[at] += weight;
        return;
    }
    if (!values.Insert(at, value))
        return;
    if (!weights.Insert(at, 0.0))
    {
        values.RemoveAt(at);
        return;
    }
    weights.GetData()[at] += weight;
}

double StatisticV::TotalWeight() const
{
    double total = 0.0;
    for (double w : weights)
        total += w;
    return total;
}

double StatisticV::Minimum() const
{
    return values.IsEmpty() ? MissingValue : values[0];
}

double StatisticV::Maximum() const
{
    return values.IsEmpty() ? MissingValue : values[values.GetCount() - 1];
}

double StatisticV::Mode(double& weight) const
{
    weight = 0.0;
    double mode = MissingValue;
    for (int i = 0; i < values.GetCount(); i++)
    {
        if (weights[i] > weight)
        {
            weight = weights[i];
            mode = values[i];
        }
    }
    return mode;
}

double StatisticV::Percentile(double x) const
{
    int count = values.GetCount();
    if (count == 0)
        return MissingValue;
    double p = (TotalWeight() - 1.0) * x / 100.0;
    // Undefined before the first value: that value is the nearest answer.
    if (!(p >= 0.0))
        return values[0];
    double s = 0.0;
    int i = 0;
    while (i < count && p >= s)
    {
        s += weights[i];
        i++;
    }
    if (p < s - 1.0 || i == count)
        return values[i - 1];
    return values[i - 1] + (values[i] - values[i - 1]) * (p - s + 1.0);
}

double StatisticV::TrimmedMean(double low, double high) const
{
    double lo = Percentile(low);
    double hi = Percentile(high);
    double sumWeights = 0.0;
    double sum = 0.0;
    for (int i = 0; i < values.GetCount(); i++)
    {
        if (lo <= values[i] && values[i] <= hi)
        {
            sumWeights += weights[i];
            sum += weights[i] * values[i];
        }
    }
    return sumWeights == 0.0 ? MissingValue : sum / sumWeights;
}

double StatisticV::WeightedSum() const
{
    bool any = false;
    double sum = 0.0;
    for (int i = 0; i < values.GetCount(); i++)
    {
        if (weights[i] != 0.0)
        {
            sum += weights[i] * values[i];
            any = true;
        }
    }
    return any ? sum : MissingValue;
}

double StatisticV::WeightedSumOfSquares() const
{
    bool any = false;
    double sum = 0.0;
    for (int i = 0; i < values.GetCount(); i++)
    {
        if (weights[i] != 0.0)
        {
            sum += weights[i] * values[i] * values[i];
            any = true;
        }
    }
    return any ? sum : MissingValue;
}

double StatisticV::Mean() const
{
    double total = TotalWeight();
    if (total == 0.0)
        return MissingValue;
    double sum = WeightedSum();
    return sum == MissingValue ? MissingValue : sum / total;
}

double StatisticV::SquaredDeviations(double centre) const
{
    double sum = 0.0;
    for (int i = 0; i < values.GetCount(); i++)
    {
        double d = values[i] - centre;
        sum += weights[i] * d * d;
    }
    return sum;
}

double StatisticV::Variance() const
{
    double mean = Mean();
    if (mean == MissingValue)
        return MissingValue;
    return SquaredDeviations(mean) / TotalWeight();
}

double StatisticV::StandardDeviation() const
{
    double total = TotalWeight();
    if (!(total > 1.0))
        return MissingValue;
    // Deviations from the mean rather than S2 - S1 * S1 / W: the same quantity
    // without the cancellation that turns a constant variable's variance
    // negative (and its square root into NaN).
    double deviations = SquaredDeviations(WeightedSum() / total);
    if (deviations < 0.0)
        deviations = 0.0;
    return std::sqrt(deviations / (total - 1.0));
}
