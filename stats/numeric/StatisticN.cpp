#include "stats/numeric/StatisticN.h"

#include "stats/StatisticKinds.h"
#include "stats/StatisticsSettings.h"
#include "survey/Question.h"

#include <vector>

StatisticN::StatisticN(Statistics* owner, int kind, const Samples& samples, const Question* question,
                       const StatisticRules& rules)
    : StatisticX(owner, kind, samples, question, rules)
{
}

StatisticN::StatisticN(const ArrayList<StatisticN>& list)
    : StatisticX(nullptr, KindN, Samples(), nullptr, StatisticRules())
{
    std::vector<const StatisticV*> parts;
    parts.reserve(static_cast<std::size_t>(list.GetCount()));
    for (const StatisticN* s : list)
        parts.push_back(s);
    StatisticV::AddAll(parts.data(), list.GetCount());
}

std::unique_ptr<Statistic> StatisticN::Clone() const
{
    return std::make_unique<StatisticN>(*this);
}

void StatisticN::AddRecord(int record)
{
    CountValue(record);
}

void StatisticN::Compute()
{
    if (question)
        ForEachRecord([this](int r) { CountValue(r); });
    distinctCount = GetValueCount();
}

std::unique_ptr<Statistic> StatisticNt::Clone() const
{
    return std::make_unique<StatisticNt>(*this);
}

void StatisticNt::CountWordsOfRecord(int record)
{
    bool missing = question->IsMissing(record, false);
    double w = AddWeights(record, missing);
    if (!missing)
        StatisticV::Add(CountWords(question->GetValueText(record, -1)), w);
}

void StatisticNt::AddRecord(int record)
{
    CountWordsOfRecord(record);
}

void StatisticNt::Compute()
{
    if (question)
        ForEachRecord([this](int r) { CountWordsOfRecord(r); });
    distinctCount = GetValueCount();
}

int CountWords(const String& text)
{
    String decoded = text.FromUTF8();
    const String& separators = GetStatisticsSettings().wordSeparators;
    int words = 0;
    bool inWord = false;
    for (int i = 0; i < decoded.GetLength(); i++)
    {
        bool separator = separators.FindChar(decoded[i]) >= 0;
        if (!separator && !inWord)
            words++;
        inWord = !separator;
    }
    return words;
}
