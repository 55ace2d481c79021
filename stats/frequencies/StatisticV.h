#pragma once

#include "stats/multivariate/Vector.h"

#include <atomic>

// The distinct values of a numeric variable with the summed weight of each,
// kept in strictly increasing order of value, and the usual summaries over
// them. It knows nothing of questions: the statistics feed it (value, weight)
// pairs. A summary that cannot be computed is MissingValue.
class StatisticV
{
public:
    StatisticV() = default;
    StatisticV(const StatisticV& other);
    StatisticV& operator=(const StatisticV& other);

    // Enters one observation. The numeric missing value of questions (32767)
    // and a value that is not a number enter nothing; a weight of 0 still
    // enters the value.
    void Add(double value, double weight);
    // Enters every value of other with its weight, with the result of an Add
    // of each in turn, in one merge of the two ordered lists.
    void AddAll(const StatisticV& other);
    // The same for several, in their order.
    void AddAll(const StatisticV* const* parts, int count);

    // The summed weight of all values (0 when empty).
    [[nodiscard]] double TotalWeight() const;
    [[nodiscard]] double Minimum() const;
    [[nodiscard]] double Maximum() const;
    // The value of the largest weight (the smallest of equally heavy ones) and
    // that weight; MissingValue and 0 when no value weighs more than 0.
    [[nodiscard]] double Mode(double& weight) const;
    // Interpolated percentile, x from 0 to 100. When the position falls before
    // the first value (a total weight below 1), the first value.
    [[nodiscard]] double Percentile(double x) const;
    // The 50th percentile.
    [[nodiscard]] double Median() const;
    // Mean of the values between the percentiles low and high, both included.
    [[nodiscard]] double TrimmedMean(double low, double high) const;
    // Sums of weight x value and weight x value x value over the values of
    // non-zero weight; MissingValue when there is none.
    [[nodiscard]] double WeightedSum() const;
    [[nodiscard]] double WeightedSumOfSquares() const;
    [[nodiscard]] double Mean() const;
    // Sample standard deviation with the weights taken as frequencies; missing
    // unless the total weight is above 1.
    [[nodiscard]] double StandardDeviation() const;
    // Population variance with the weights taken as frequencies.
    [[nodiscard]] double Variance() const;

    [[nodiscard]] int GetValueCount() const { return values.GetCount(); }
    [[nodiscard]] const Vector& GetValues() const { return values; }
    [[nodiscard]] const Vector& GetWeights() const { return weights; }

private:
    // Sum of weight x (value - centre)^2 over every value.
    [[nodiscard]] double SquaredDeviations(double centre) const;
    [[nodiscard]] double ComputeStandardDeviation() const;
    [[nodiscard]] double ComputeVariance() const;

    // Summaries kept until the next Add: tables and ranks ask for them once
    // per cell and per compared cell. Filled lazily from const readers, which
    // the study server's page workers may run at once on a shared statistic;
    // every filler writes the same value, so relaxed slots behind one
    // released bit per summary suffice.
    enum SummaryBit : unsigned
    {
        SumsKnown = 1,
        DeviationKnown = 2,
        VarianceKnown = 4,
        MedianKnown = 8
    };
    void FillSums() const;
    void CopySummariesFrom(const StatisticV& other);
    template <class Compute>
    double CachedSummary(SummaryBit bit, std::atomic<double>& slot, Compute compute) const;

    Vector values;
    Vector weights;
    mutable std::atomic<unsigned> known{0};
    mutable std::atomic<double> totalWeight{0.0};
    mutable std::atomic<double> weightedSum{0.0};
    mutable std::atomic<double> weightedSumOfSquares{0.0};
    mutable std::atomic<double> standardDeviation{0.0};
    mutable std::atomic<double> variance{0.0};
    mutable std::atomic<double> median{0.0};
};
