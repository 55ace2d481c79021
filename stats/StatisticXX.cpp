/*
 * Gives statistics over two questions their common base: identity, a default computation that adds
 * up the weight of records lacking an answer, neutral test results to override, and access to
 * shared data. With an owning list, thresholds, record weights and frequencies come from that
 * list; without one, they come from the program settings, the rules or a private copy.
 */
#include "stats/StatisticXX.h"

#include "stats/frequencies/StatisticF.h"
#include "stats/StatisticKinds.h"
#include "stats/Statistics.h"
#include "stats/StatisticsSettings.h"
#include "survey/Question.h"
#include "survey/Survey.h"

StatisticXX::StatisticXX(Statistics* owner, int kind, const Samples& samples, const Question* first,
                         const Question* second, const StatisticRules& firstRules,
                         const StatisticRules& secondRules)
    : Statistic(owner, kind, samples), first(first), second(second), firstRules(firstRules),
      secondRules(secondRules)
{
}

// The pair is ordered, so A by B differs from B by A here. Each rule set is compared for its own
// question, which leaves out settings idle for that type.
bool StatisticXX::Equals(const Statistic& other) const
{
    if (!Statistic::Equals(other))
        return false;
    const auto* x = dynamic_cast<const StatisticXX*>(&other);
    return x && x->first == first && x->second == second && firstRules.Equals(x->firstRules, first) &&
           secondRules.Equals(x->secondRules, second);
}

bool StatisticXX::UsesFile(const String& file) const
{
    return firstRules.UsesDictionaryFile(file, first) || secondRules.UsesDictionaryFile(file, second);
}

void StatisticXX::AddRecord(int record)
{
    AddNoAnswer(record, GetWeight(record));
}

void StatisticXX::Compute()
{
    ForEachRecord([this](int r) { AddRecord(r); });
}

bool StatisticXX::MainElements(Array<int>&) const
{
    return false;
}

int StatisticXX::SignificanceClass() const
{
    return 0;
}

double StatisticXX::TestValue() const
{
    return 0.0;
}

void StatisticXX::SignText(String& out) const
{
    out = String();
}

// Smaller is better, as for a probability: 0.03 passes a level of 0.05.
bool StatisticXX::PassesLevel(double value, double level) const
{
    return value <= level;
}

bool StatisticXX::IsSignificant(double threshold) const
{
    const double value = TestValue();
    // A correlation is read the other way round: 0.95 is significant at a threshold of 0.9, while
    // a probability has to be at most its threshold.
    return GetKind() == KindNN ? value >= threshold : value <= threshold;
}

// The result points into the list or the settings and copies no levels, so it must not outlive
// them.
TestSettings StatisticXX::GetTestSettings() const
{
    if (owner)
        return TestSettings{owner->GetFFLevels(),          owner->GetFNLevels(),
                            owner->GetNNLevels(),          owner->strict,
                            owner->strictMinimumTotal,     owner->strictMaximumPercentage,
                            owner->principalElements,      owner->significantCells,
                            owner->GetCompatible()};
    const StatisticsSettings& s = GetStatisticsSettings();
    // Static because the returned structure keeps a pointer to it. The values match those that
    // Statistics::Reset gives a list.
    static const double cells[2] = {60.0, 95.0};
    // Positions 0 to 2 hold the single thresholds; the three levels of each test start at 3, 6 and
    // 9.
    return TestSettings{s.thresholds.data() + 3, s.thresholds.data() + 6, s.thresholds.data() + 9,
                        s.strict, s.strictMinimumTotal, s.strictMaximumPercentage,
                        s.principalElements.data(), cells, 1};
}

int StatisticXX::GetRecordCount() const
{
    // The first question supplies the survey; without it the count is 0 and ForEachRecord visits
    // nothing.
    const Survey* survey = first ? first->GetOwner() : nullptr;
    return survey ? survey->GetRecordCount() : 0;
}

// Null is a normal answer: GetWeight then asks the first question's rules record by record.
const double* StatisticXX::GetWeightsOfRecords(int count) const
{
    if (!owner || !firstRules.weightQuestion)
        return nullptr;
    return owner->GetWeightsOfRecords(firstRules, count);
}

// With a list, the list owns the result and own stays untouched; otherwise own holds it. Either
// way the caller must not delete the returned pointer. Null means no question, or rules that yield
// no StatisticF.
StatisticF* StatisticXX::FrequenciesOf(const Question* question, const StatisticRules& rules,
                                       std::unique_ptr<StatisticF>& own)
{
    if (!question)
        return nullptr;
    if (owner)
        return dynamic_cast<StatisticF*>(owner->GetStatisticX(samples, *question, rules));
    std::unique_ptr<Statistic> made =
        MakeStatisticX(nullptr, GetStatisticKind(*question, rules), samples, *question, rules);
    // The cast precedes the release, so a statistic of another class is still freed by made on the
    // early return.
    auto* f = dynamic_cast<StatisticF*>(made.get());
    if (!f)
        return nullptr;
    made.release();
    own.reset(f);
    // FindOrAdd does these two steps for a statistic of a list; here they have to be done by hand,
    // in the same order.
    f->Compute();
    f->Finish();
    return f;
}

