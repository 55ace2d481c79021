/*
 * Holds the default behaviour of a statistic and the weighted counting of one question's records.
 * StatisticX::Compute passes the survey's records through a RecordFilter and hands the accepted
 * ones to AddRecord, which adds their weights to the totals. The missing percentage is read from
 * those totals afterwards. Two helpers at the end turn a probability or a correlation into a class
 * from 1 to 4, which GetSignificanceText puts into words.
 */
#include "stats/Statistic.h"

#include "core/MissingValue.h"
#include "stats/QuestionFilter.h"
#include "stats/Statistics.h"
#include "survey/Survey.h"
#include "ui/texts/StringID.h"

Statistic::Statistic(Statistics* owner, int kind, const Samples& given) : kind(kind), owner(owner)
{
    for (Sample* s : given)
        samples.Add(s);
}

Statistic::Statistic(const Statistic& other) : kind(other.kind), owner(other.owner), serial(other.serial)
{
    for (Sample* s : other.samples)
        samples.Add(s);
}

Statistic::~Statistic() = default;

bool Statistic::Equals(const Statistic& other) const
{
    // Owner and serial take no part: equality is about what is counted, not which object counts
    // it.
    return kind == other.kind && samples.SameAs(other.samples);
}

bool Statistic::UsesFile(const String&) const
{
    return false;
}

void Statistic::AddRecord(int)
{
}

void Statistic::Compute()
{
}

void Statistic::Finish()
{
}

int Statistic::GetCategoryOfText(const String&)
{
    return -1;
}

void Statistic::GetCategoriesOfRecord(int, Array<int>&)
{
}

void Statistic::Sort(const StatisticRules&)
{
}

// The filter keeps a reference to the samples, so they must outlive it. Conditions and routing
// stay off unless the rules ignore records not concerned.
RecordFilter::RecordFilter(const Samples& samples, const Question* question, const StatisticRules& rules)
    : samples(samples), question(question), routing(false)
{
    if (question && rules.ignoreNotConcerned)
    {
        conditions = QuestionFilterConditions(*question);
        const Survey* survey = question->GetOwner();
        routing = survey && !survey->GetHeader().jumps.empty();
    }
    // Depends on the conditions and routing set above, so it comes last; when true, Accepts skips
    // Check for each record.
    acceptsAll = samples.IsEmpty() && !conditions && !routing;
}

RecordFilter::~RecordFilter() = default;

bool RecordFilter::Check(int record) const
{
    if (!samples.Accepts(record))
        return false;
    if (conditions && !conditions->Accepts(record))
        return false;
    // The walk through the jumps comes last, so it runs just for records that passed the rest.
    // Routing is true only with a question, so the pointer is valid here.
    return !routing || IsQuestionReached(*question, record);
}

StatisticX::StatisticX(Statistics* owner, int kind, const Samples& samples, const Question* question,
                       const StatisticRules& rules)
    : Statistic(owner, kind, samples), question(question), rules(rules)
{
}

bool StatisticX::Equals(const Statistic& other) const
{
    if (!Statistic::Equals(other))
        return false;
    const auto* x = dynamic_cast<const StatisticX*>(&other);
    // The cast rejects a statistic of another class that shares the kind and samples.
    return x && x->question == question && rules.Equals(x->rules, question);
}

bool StatisticX::UsesFile(const String& file) const
{
    return rules.UsesDictionaryFile(file, question);
}

void StatisticX::AddRecord(int record)
{
    AddWeights(record, question && question->IsMissing(record, false));
}

void StatisticX::Compute()
{
    // AddRecord is virtual, so a subclass's own step runs here. The totals are added to and not
    // reset, so a second run on the same object would count the weights twice.
    ForEachRecord([this](int r) { AddRecord(r); });
}

double StatisticX::GetMissingPercentage() const
{
    // Guards the division; otherwise 30 missing out of 120 gives 25.
    if (totalWeight == 0)
        return 100.0;
    return missingWeight * 100.0 / totalWeight;
}

void StatisticX::GetRecordValues(Vector& list) const
{
    if (!question)
        return;
    ForEachRecordConst([this, &list](int r) {
        double v = question->GetNumericValue(r, -1);
        list.Add(v == MissingNumber ? MissingValue : v);
    });
}

int StatisticX::GetRecordCount() const
{
    const Survey* survey = question ? question->GetOwner() : nullptr;
    return survey ? survey->GetRecordCount() : 0;
}

const double* StatisticX::GetWeightsOfRecords(int count) const
{
    // On null, AddWeights asks the rules for the weight of each record instead.
    if (!owner || !rules.weightQuestion)
        return nullptr;
    return owner->GetWeightsOfRecords(rules, count);
}

String GetSignificanceText(int significanceClass)
{
    switch (significanceClass)
    {
    // "X" (not computed) is no word to translate; the classes are, in the
    // secondary language as the tables that show them are.
    case 0: return "X";
    case 1: return StringID2(IDS_SIGNIFICANCE_NONE);
    case 2: return StringID2(IDS_SIGNIFICANCE_LOW);
    case 3: return StringID2(IDS_SIGNIFICANCE_SIGNIFICANT);
    case 4: return StringID2(IDS_SIGNIFICANCE_HIGH);
    default: return String();
    }
}

// The levels must increase, since the first one that holds decides: with 0.01, 0.05 and 0.1, a
// value of 0.03 gives 3 and 0.2 gives 1.
int SignificanceClassOfProbability(double value, const double levels[3])
{
    if (value <= levels[0])
        return 4;
    if (value <= levels[1])
        return 3;
    if (value <= levels[2])
        return 2;
    return 1;
}

// Here the levels must decrease: with 0.5, 0.3 and 0.1, a value of 0.35 gives 3. The sign counts,
// so a negative value gives 1 with such levels.
int SignificanceClassOfCorrelation(double value, const double levels[3])
{
    if (value >= levels[0])
        return 4;
    if (value >= levels[1])
        return 3;
    if (value >= levels[2])
        return 2;
    return 1;
}
