#pragma once

#include "stats/frequencies/StatisticF.h"

class Dictionary;
class LexiconCode;

// The distinct codes of a code question, optionally reduced to some of their
// characters and translated by a dictionary column.
class StatisticFc : public StatisticF
{
public:
    StatisticFc(Statistics* owner, int kind, const Samples& samples, const Question* question,
                const StatisticRules& rules);
    StatisticFc(const StatisticFc& other) = default;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    bool Equals(const Statistic& other) const override;
    void AddRecord(int record) override;
    void Compute() override;
    int GetCategoryOfText(const String& text) override;
    void GetCategoriesOfRecord(int record, Array<int>& list) override;

    // The code a text counts as; value receives its dictionary entry's value,
    // -1 when it has none.
    String ReduceCode(const String& text, int& value) const;

    const Dictionary* GetDictionary() const { return dictionary; }

private:
    void CountCode(int record);

    LexiconCode* lexicon = nullptr; // only during Compute
    const Dictionary* dictionary = nullptr;
};
