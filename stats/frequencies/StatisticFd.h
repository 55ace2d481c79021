#pragma once

#include "stats/frequencies/StatisticF.h"
#include "stats/multivariate/Vector.h"

class LexiconDate;

// The distinct dates of a date question, or their periods (years, months,
// weekdays, quarters, given limits ...), in date order.
class StatisticFd : public StatisticF
{
public:
    StatisticFd(Statistics* owner, int kind, const Samples& samples, const Question* question,
                const StatisticRules& rules);
    StatisticFd(const StatisticFd& other) = default;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    void AddRecord(int record) override;
    void Compute() override;
    void GetCategoriesOfRecord(int record, Array<int>& list) override;

    // The period text of a date; day becomes the day number that orders it.
    String GetPeriod(const String& text, double& day) const;
    virtual int GetCategoryOfDate(const String& text, double day);

    void MakeDateLabels();
    void MakeDatePeriods(const Strings& texts);
    // The class of a day number among the period limits: 0 for 0, -1 for none.
    int GetDateClass(double day) const;

    const Vector& GetPeriodLimits() const { return periodLimits; }
    double GetFirstDate() const { return firstDate; }
    double GetLastDate() const { return lastDate; }
    // The mean date once computed.
    double GetDateSum() const { return dateSum; }

private:
    void CountDate(int record);
    void CountPeriodClasses(const LexiconDate& dates);

    LexiconDate* lexicon = nullptr; // only during Compute
    Vector periodLimits;
    double firstDate;
    double lastDate;
    double dateSum = 0;
};

// Translated names: months 1 to 12, days 0 (Monday) to 6; empty outside.
String GetMonthName(int month);
String GetDayName(int day);
