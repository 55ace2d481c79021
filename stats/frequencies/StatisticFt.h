#pragma once

#include "core/text/Strings.h"
#include "stats/frequencies/StatisticF.h"

class Dictionary;
class Lexicon;

// The answers (textMode 0) or the words (textMode 1) of a text question
// counted as categories, by decreasing weight.
class StatisticFt : public StatisticF
{
public:
    StatisticFt(Statistics* owner, int kind, const Samples& samples, const Question* question,
                const StatisticRules& rules);
    StatisticFt(const StatisticFt& other) = default;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    bool Equals(const Statistic& other) const override;
    void AddRecord(int record) override;
    void Compute() override;
    void GetCategoriesOfRecord(int record, Array<int>& list) override;

    // The parts a text answer counts for; an empty text gives one empty part.
    void SplitText(const String& text, Strings& list) const;

    const Lexicon* GetStopWords() const { return stopWords; }
    const Dictionary* GetKeepDictionary() const { return keepDictionary; }
    const Dictionary* GetDropDictionary() const { return dropDictionary; }

private:
    void CountText(int record);

    Lexicon* lexicon = nullptr;         // only during Compute
    const Lexicon* stopWords = nullptr; // in the process cache
    const Dictionary* keepDictionary = nullptr;
    const Dictionary* dropDictionary = nullptr;
};

// The words of a UTF-8 text cut at the separators (code page bytes), in
// order, without stop words, only those the keep dictionary matches (as its
// keys) and without those the drop dictionary matches. Any filter may be null.
void SplitWords(const String& text, const String& separators, const Lexicon* stopWords,
                const Dictionary* keepDictionary, const Dictionary* dropDictionary, Strings& list);
