#pragma once

#include "core/containers/Array.h"

class Question;
class Questions;
class Sample;
class Samples;
class Statistic;
class Statistics;
class StatisticFFN;
class StatisticXX;
class StatisticXXX;
class String;
class Survey;
struct FactorAnalysisOptions;
struct StatisticRules;

// Where a group card takes its statistics from: the study's cache, which
// returns an equal statistic already computed or computes a new one. The
// statistics stay owned by the source. Tests put a recording source in place
// of the cache through GroupObject::statisticsSource.
class GroupStatisticsSource
{
public:
    virtual ~GroupStatisticsSource() = default;

    virtual Statistic* GetStatisticX(const Samples& samples, const Question& question,
                                     const StatisticRules& rules) = 0;
    virtual StatisticXX* GetStatisticXX(const Samples& samples, const Question& first, const Question& second,
                                        const StatisticRules& firstRules, const StatisticRules& secondRules) = 0;
    virtual StatisticFFN* GetStatisticFFN(const Samples& samples, const Question& first, const Question& second,
                                          const Question& numeric, const StatisticRules& firstRules,
                                          const StatisticRules& secondRules,
                                          const StatisticRules& numericRules) = 0;
    // Null when no analysis can be made of these questions.
    virtual StatisticXXX* GetFactorialAnalysis(const Samples& samples, const Questions& questions,
                                               const ArrayList<StatisticRules>& rules,
                                               const FactorAnalysisOptions& options) = 0;
    // The sample of an expression; null when it cannot be made.
    virtual Sample* GetSample(const Survey& survey, const String& expression) = 0;
};

// The source over a study's statistics cache.
class CacheStatisticsSource : public GroupStatisticsSource
{
public:
    explicit CacheStatisticsSource(Statistics& statistics) : statistics(statistics) {}

    Statistic* GetStatisticX(const Samples& samples, const Question& question, const StatisticRules& rules) override;
    StatisticXX* GetStatisticXX(const Samples& samples, const Question& first, const Question& second,
                                const StatisticRules& firstRules, const StatisticRules& secondRules) override;
    StatisticFFN* GetStatisticFFN(const Samples& samples, const Question& first, const Question& second,
                                  const Question& numeric, const StatisticRules& firstRules,
                                  const StatisticRules& secondRules, const StatisticRules& numericRules) override;
    StatisticXXX* GetFactorialAnalysis(const Samples& samples, const Questions& questions,
                                       const ArrayList<StatisticRules>& rules,
                                       const FactorAnalysisOptions& options) override;
    Sample* GetSample(const Survey& survey, const String& expression) override;

private:
    Statistics& statistics;
};
