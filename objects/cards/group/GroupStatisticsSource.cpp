/*
 * Passes requests for statistics, analyses and samples on to the Statistics object given at
 * construction and returns its pointers unchanged. Only a reference to that object is held, so it
 * must outlive the adapter; GroupObject::Recompute makes one for a single run. Nothing is checked
 * or stored here, so a null answer reaches the caller as it is.
 */
#include "objects/cards/group/GroupStatisticsSource.h"

#include "stats/Statistics.h"
#include "stats/multivariate/StatisticXXX.h"
#include "survey/Question.h"

Statistic* CacheStatisticsSource::GetStatisticX(const Samples& samples, const Question& question,
                                                const StatisticRules& rules)
{
    return statistics.GetStatisticX(samples, question, rules);
}

StatisticXX* CacheStatisticsSource::GetStatisticXX(const Samples& samples, const Question& first,
                                                   const Question& second, const StatisticRules& firstRules,
                                                   const StatisticRules& secondRules)
{
    return statistics.GetStatisticXX(samples, first, second, firstRules, secondRules);
}

// The rules follow the order of the questions, the numeric ones last. All three have the same
// type, so exchanging them would still compile.
StatisticFFN* CacheStatisticsSource::GetStatisticFFN(const Samples& samples, const Question& first,
                                                     const Question& second, const Question& numeric,
                                                     const StatisticRules& firstRules,
                                                     const StatisticRules& secondRules,
                                                     const StatisticRules& numericRules)
{
    return statistics.GetStatisticFFN(samples, first, second, numeric, firstRules, secondRules, numericRules);
}

StatisticXXX* CacheStatisticsSource::GetFactorialAnalysis(const Samples& samples, const Questions& questions,
                                                          const ArrayList<StatisticRules>& rules,
                                                          const FactorAnalysisOptions& options)
{
    return statistics.GetStatisticXXX(samples, questions, rules, options);
}

Sample* CacheStatisticsSource::GetSample(const Survey& survey, const String& expression)
{
    return statistics.GetSample(survey, expression, -1);
}
