#pragma once

#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticV.h"

// Numbers, or scales read as numbers, counted in classes: every distinct
// value, equal widths, fractions of the standard deviation, equal weights or
// given limits.
class StatisticFn : public StatisticF, public StatisticV
{
public:
    StatisticFn(Statistics* owner, int kind, const Samples& samples, const Question* question,
                const StatisticRules& rules);
    StatisticFn(const StatisticFn& other) = default;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    void AddRecord(int record) override;
    void Compute() override;
    void GetCategoriesOfRecord(int record, Array<int>& list) override;

    // The shown category of a value, -1 when none.
    int GetCategoryOfValue(double value) const;
    // The counted class of a value: 0 for the missing number, -1 when none.
    int GetClass(double value) const;

    void MakeClasses();
    void MakeValueClasses();
    void MakeLimitClasses(const Strings& texts);
    void MakeEqualWidthClasses(int n);
    void MakeDeviationClasses(int n, double fraction);
    void MakeEqualWeightClasses(int n);
    String FormatValue(double value) const;

    const Vector& GetLimits() const { return limits; }
    bool LimitsAreValues() const { return limitsAreValues != 0; }

private:
    void CountValue(int record)
    {
        double v = question->GetNumericValue(record, -1);
        double w = AddWeights(record, v == 32767.0);
        StatisticV::Add(v, w);
    }
    void MakeLimitLabels();
    void AddPairLabel(double lo, double hi);
    bool IntegerStorage() const;

    Vector limits;
    int limitsAreValues = 0;
};
