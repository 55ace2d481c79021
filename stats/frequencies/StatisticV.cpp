/*
 * Accumulates weighted numbers in two parallel lists, the values in strictly increasing order and
 * their summed weights, and derives summaries from them. Add and the merge behind AddAll clear the
 * known bits, so the next reader computes afresh. The readers are const and fill atomic slots on
 * demand: the three sums in one pass, the variance, deviation and median through CachedSummary.
 * Several threads may read at once, but the lists themselves have no lock, so a write must not
 * overlap a read or another write.
 */
#include "stats/frequencies/StatisticV.h"

#include "core/MissingValue.h"

#include <cmath>
#include <utility>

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
        // With values 1, 3, 5 and v = 4 the base moves to 3 and then stays, since 5 is not below
        // 4; the last test adds 1 and gives position 2.
        int half = length / 2;
        base = base[half] < v ? base + half : base;
        length -= half;
    }
    return static_cast<int>(base - data) + (*base < v ? 1 : 0);
}

} // namespace

StatisticV::StatisticV(const StatisticV& other) : values(other.values), weights(other.weights)
{
    CopySummariesFrom(other);
}

StatisticV& StatisticV::operator=(const StatisticV& other)
{
    if (this == &other)
        return *this;
    values = other.values;
    weights = other.weights;
    CopySummariesFrom(other);
    return *this;
}

void StatisticV::CopySummariesFrom(const StatisticV& other)
{
    constexpr auto relaxed = std::memory_order_relaxed;
    // The bits are read before the slots: a bit seen set guarantees that its slot is already
    // written. A summary finished by another reader during the copy is merely left unknown here
    // and computed again.
    unsigned bits = other.known.load(std::memory_order_acquire);
    totalWeight.store(other.totalWeight.load(relaxed), relaxed);
    weightedSum.store(other.weightedSum.load(relaxed), relaxed);
    weightedSumOfSquares.store(other.weightedSumOfSquares.load(relaxed), relaxed);
    standardDeviation.store(other.standardDeviation.load(relaxed), relaxed);
    variance.store(other.variance.load(relaxed), relaxed);
    median.store(other.median.load(relaxed), relaxed);
    known.store(bits, std::memory_order_release);
}

template <class Compute>
double StatisticV::CachedSummary(SummaryBit bit, std::atomic<double>& slot, Compute compute) const
{
    if ((known.load(std::memory_order_acquire) & bit) != 0)
        return slot.load(std::memory_order_relaxed);
    double value = compute();
    slot.store(value, std::memory_order_relaxed);
    // Only this bit is added, because compute may have set others on the way, such as SumsKnown.
    // The slot is stored first, so a reader that sees the bit also sees the value.
    known.fetch_or(bit, std::memory_order_release);
    return value;
}

// One pass for the three sums, each accumulated in the order of the values
// as a pass of its own would.
void StatisticV::FillSums() const
{
    if ((known.load(std::memory_order_acquire) & SumsKnown) != 0)
        return;
    bool any = false;
    double total = 0.0;
    double sum = 0.0;
    double squares = 0.0;
    for (int i = 0; i < values.GetCount(); i++)
    {
        double w = weights[i];
        total += w;
        // The flag separates a true sum of 0 from a list without any non-zero weight, whose two
        // sums are MissingValue while the total stays an ordinary number.
        if (w != 0.0)
        {
            double v = values[i];
            sum += w * v;
            squares += w * v * v;
            any = true;
        }
    }
    totalWeight.store(total, std::memory_order_relaxed);
    weightedSum.store(any ? sum : MissingValue, std::memory_order_relaxed);
    weightedSumOfSquares.store(any ? squares : MissingValue, std::memory_order_relaxed);
    known.fetch_or(SumsKnown, std::memory_order_release);
}

void StatisticV::Add(double value, double weight)
{
    if (value == QuestionMissingNumber || std::isnan(value))
        return;
    known.store(0, std::memory_order_release);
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
        // Both lists must keep the same length, so a value whose weight found no room is taken out
        // again.
        values.RemoveAt(at);
        return;
    }
    weights.GetData()[at] += weight;
}

namespace
{

// Merges the ordered lists a and b into out (room for both), as an Add of
// each value of b in turn would; the count written.
int MergeStatisticVLists(const double* a, const double* aw, int count, const double* b, const double* bw, int added,
                         double* out, double* outWeights)
{
    // Values 1, 3 of weights 2, 1 merged with 3, 4 of weights 5, 1 give 1, 3, 4 of weights 2, 6,
    // 1.
    int i = 0;
    int j = 0;
    int n = 0;
    while (i < count || j < added)
    {
        if (j < added && (b[j] == QuestionMissingNumber || std::isnan(b[j])))
        {
            j++;
            continue;
        }
        if (j == added || (i < count && a[i] < b[j]))
        {
            out[n] = a[i];
            outWeights[n++] = aw[i++];
        }
        else if (i < count && a[i] == b[j])
        {
            out[n] = a[i];
            outWeights[n++] = aw[i++] + bw[j++];
        }
        else
        {
            // As a new value enters: 0, then its weight added.
            out[n] = b[j];
            outWeights[n++] = 0.0 + bw[j++];
        }
    }
    return n;
}

} // namespace

void StatisticV::AddAll(const StatisticV& other)
{
    const int count = values.GetCount();
    const int added = other.values.GetCount();
    if (added == 0)
        return;
    // Sized for two lists without a common value, then cut to n. The lists of this object change
    // only once the merge is done, so other may be this same object, which doubles the weights.
    Vector mergedValues;
    Vector mergedWeights;
    if (!mergedValues.SetCount(count + added) || !mergedWeights.SetCount(count + added))
    {
        // No room for the merge: one value at a time.
        for (int k = 0; k < added; k++)
            Add(other.values[k], other.weights[k]);
        return;
    }
    known.store(0, std::memory_order_release);
    const int n = MergeStatisticVLists(values.GetData(), weights.GetData(), count, other.values.GetData(),
                                       other.weights.GetData(), added, mergedValues.GetData(),
                                       mergedWeights.GetData());
    (void)mergedValues.SetCount(n);
    (void)mergedWeights.SetCount(n);
    values = std::move(mergedValues);
    weights = std::move(mergedWeights);
}

void StatisticV::AddAll(const StatisticV* const* parts, int count)
{
    for (int p = 0; p < count; p++)
        AddAll(*parts[p]);
}

double StatisticV::TotalWeight() const
{
    FillSums();
    return totalWeight.load(std::memory_order_relaxed);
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
        // Strictly greater, so the first of equal weights wins: weights 2, 3, 3 give the second
        // value.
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
    // Observations stand at positions 0 to W - 1 and p is the position asked for. For 10 and 20 of
    // weight 1 each, x = 50 gives p = 0.5 and the result 15; weights 3 and 1 give p = 1.5, still
    // inside the run of tens, so 10.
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
    // s now includes the weight of values[i - 1], whose last unit stands at s - 1: before that
    // point the value holds, after it the result moves towards the next value. The loop has run at
    // least once, so i - 1 is a valid index.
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
        // A value on or between the bounds counts with its full weight. For 1, 2, 3, 10 of weight
        // 1 and the percentiles 25 and 75 the bounds are 1.75 and 4.75, so the mean is 2.5.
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
    FillSums();
    return weightedSum.load(std::memory_order_relaxed);
}

double StatisticV::WeightedSumOfSquares() const
{
    FillSums();
    return weightedSumOfSquares.load(std::memory_order_relaxed);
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
    return CachedSummary(VarianceKnown, variance, [this] { return ComputeVariance(); });
}

double StatisticV::StandardDeviation() const
{
    return CachedSummary(DeviationKnown, standardDeviation, [this] { return ComputeStandardDeviation(); });
}

double StatisticV::Median() const
{
    return CachedSummary(MedianKnown, median, [this] { return Percentile(50.0); });
}

double StatisticV::ComputeVariance() const
{
    double mean = Mean();
    if (mean == MissingValue)
        return MissingValue;
    // Divides by W where the standard deviation divides by W - 1, so that one is not the root of
    // this: 1 and 3 of weight 1 give variance 1 and deviation 1.414.
    return SquaredDeviations(mean) / TotalWeight();
}

double StatisticV::ComputeStandardDeviation() const
{
    double total = TotalWeight();
    if (!(total > 1.0))
        return MissingValue;
    // Deviations from the mean rather than S2 - S1 * S1 / W: the same quantity
    // without the cancellation that turns a constant variable's variance
    // negative (and its square root into NaN).
    double deviations = SquaredDeviations(WeightedSum() / total);
    // Negative weights can make the sum negative, and its root would be NaN.
    if (deviations < 0.0)
        deviations = 0.0;
    return std::sqrt(deviations / (total - 1.0));
}
