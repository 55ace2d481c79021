#pragma once

#include "core/containers/Array.h"
#include "stats/StatisticRules.h"
#include "stats/multivariate/Vector.h"
#include "stats/hooks/Sample.h"
#include "stats/hooks/ScriptHooks.h"
#include "survey/Question.h"

#include <memory>

class Statistics;
class Survey;

// The root of every statistic: its kind, the samples a record must pass, and
// the list that made it. A statistic is computed once and then only read.
class Statistic
{
public:
    Statistic(Statistics* owner, int kind, const Samples& samples);
    Statistic(const Statistic& other);
    Statistic& operator=(const Statistic&) = delete;
    virtual ~Statistic();

    // A copy sharing the question, the samples, the owner and the dictionaries.
    [[nodiscard]] virtual std::unique_ptr<Statistic> Clone() const = 0;
    virtual bool Equals(const Statistic& other) const;
    virtual bool UsesFile(const String& file) const;
    virtual void AddRecord(int record);
    virtual void Compute();
    virtual void Finish();
    // The shown category of a text, or -1.
    virtual int GetCategoryOfText(const String& text);
    // Appends the shown categories of a record.
    virtual void GetCategoriesOfRecord(int record, Array<int>& list);
    virtual void Sort(const StatisticRules& rules);

    int GetKind() const { return kind; }
    const Samples& GetSamples() const { return samples; }
    Statistics* GetOwner() const { return owner; }
    // Given by the list when the statistic enters it; never reused there.
    int GetSerial() const { return serial; }
    void SetSerial(int value) { serial = value; }

protected:
    int kind;
    Samples samples; // not owned
    Statistics* owner;
    int serial = 0;
};

// Which records of the survey a one-question statistic counts: the samples,
// the questionnaire's filter of the question and its skip routing.
class RecordFilter
{
public:
    RecordFilter(const Samples& samples, const Question* question, const StatisticRules& rules);
    RecordFilter(const RecordFilter&) = delete;
    RecordFilter& operator=(const RecordFilter&) = delete;
    ~RecordFilter();

    bool Accepts(int record) const { return acceptsAll || Check(record); }
    // Whether every record passes (no samples, conditions or routing).
    bool AcceptsAll() const { return acceptsAll; }

private:
    bool Check(int record) const;

    const Samples& samples;
    const Question* question;
    std::unique_ptr<SimpleConditions> conditions;
    bool routing;
    bool acceptsAll;
};

// One question counted under one rules record.
class StatisticX : public Statistic
{
public:
    StatisticX(Statistics* owner, int kind, const Samples& samples, const Question* question,
               const StatisticRules& rules);
    StatisticX(const StatisticX& other) = default;

    bool Equals(const Statistic& other) const override;
    bool UsesFile(const String& file) const override;
    void AddRecord(int record) override;
    void Compute() override;

    // 100 when nothing was fed.
    double GetMissingPercentage() const;
    // One value per accepted record: its number, or MissingValue.
    void GetRecordValues(Vector& list) const;

    const Question* GetQuestion() const { return question; }
    const StatisticRules& GetRules() const { return rules; }
    double GetMissingWeight() const { return missingWeight; }
    double GetTotalWeight() const { return totalWeight; }
    int GetDistinctCount() const { return distinctCount; }

protected:
    int GetRecordCount() const;
    // The weight of every record under the rules, shared by the statistics of
    // the owner list; null without weighting question or owner.
    const double* GetWeightsOfRecords(int count) const;
    // Calls count(record) for every record that the filter accepts; the
    // counting loops of the subclasses run through it without virtual calls.
    template <class Count>
    void ForEachRecord(Count count)
    {
        RecordFilter filter(samples, question, rules);
        int n = GetRecordCount();
        weights = GetWeightsOfRecords(n);
        for (int r = 0; r < n; r++)
        {
            if (filter.Accepts(r))
                count(r);
        }
        weights = nullptr;
    }
    // The same loop for a reader that counts nothing.
    template <class Visit>
    void ForEachRecordConst(Visit visit) const
    {
        RecordFilter filter(samples, question, rules);
        int n = GetRecordCount();
        for (int r = 0; r < n; r++)
        {
            if (filter.Accepts(r))
                visit(r);
        }
    }
    // The base step: the weight of the record into the totals; the weight.
    double AddWeights(int record, bool missing)
    {
        double w = weights ? weights[record] : rules.GetWeight(record);
        totalWeight += w;
        if (missing)
            missingWeight += w;
        return w;
    }

    const Question* question; // not owned
    StatisticRules rules;
    double missingWeight = 0;
    double totalWeight = 0;
    int distinctCount = 0;
    // Set only while ForEachRecord runs.
    const double* weights = nullptr;
};

// The texts of significance classes: "X", then "NS", "PS", "S", "TS".
String GetSignificanceText(int significanceClass);
int SignificanceClassOfProbability(double value, const double levels[3]);
int SignificanceClassOfCorrelation(double value, const double levels[3]);
