/*
 * Counts the answers of a question as codes cut from their text. ReduceCode picks characters by a
 * bit mask and may replace the result by a dictionary token; Compute gathers the weight per code
 * in a temporary lexicon and takes the sorted labels and counts from it. Later lookups reduce
 * their text the same way.
 */
#include "stats/frequencies/StatisticFc.h"

#include "stats/Lexicon.h"
#include "stats/Statistics.h"
#include "survey/files/Dictionary.h"
#include "survey/Question.h"

#include <memory>

namespace
{
// A code holds at most the first 32 characters, one per bit.
constexpr int MaximumCodePositions = 32;
} // namespace

StatisticFc::StatisticFc(Statistics* owner, int kind, const Samples& samples, const Question* question,
                         const StatisticRules& rules)
    : StatisticF(owner, kind, samples, question, rules)
{
    if (owner && this->rules.useCodeDictionary && !this->rules.codeDictionary.IsEmpty())
        dictionary = owner->GetDictionaries().Get(File(this->rules.codeDictionary), true);
}

std::unique_ptr<Statistic> StatisticFc::Clone() const
{
    return std::make_unique<StatisticFc>(*this);
}

bool StatisticFc::Equals(const Statistic& other) const
{
    if (!StatisticX::Equals(other))
        return false;
    const auto* c = dynamic_cast<const StatisticFc*>(&other);
    return c && c->dictionary == dictionary;
}

String StatisticFc::ReduceCode(const String& text, int& value) const
{
    String code;
    unsigned bits = static_cast<unsigned>(rules.codeCharacters);
    if (bits != 0)
    {
        // Bit k keeps character k: mask 5 turns "ABCD" into "AC". The limit of 32 also keeps the
        // shift within the width of the mask.
        for (int k = 0; k < text.GetLength() && k < MaximumCodePositions; k++)
        {
            if (bits & (1u << k))
                code.AppendChar(text[k]);
        }
    }
    else
        code = text;
    value = -1;
    if (!code.IsEmpty() && dictionary)
    {
        String token;
        int entryValue = -1;
        if (dictionary->GetToken(code, rules.codeDictionaryColumn, token, &entryValue))
        {
            // Codes that share a token merge into one category; a code not found stays as it is,
            // with value -1.
            code = token;
            value = entryValue;
        }
    }
    return code;
}

void StatisticFc::CountCode(int record)
{
    bool missing = question->IsMissing(record, false);
    // Weights are added before the early return so that missing records are weighed too.
    double w = AddWeights(record, missing);
    if (missing || !lexicon)
        return;
    int value = -1;
    String code = ReduceCode(question->GetValueText(record, -1), value);
    // A text too short for the mask can leave nothing, as mask 4 does with "AB"; its weight then
    // counts as missing.
    if (code.IsEmpty())
        missingWeight += w;
    else
        lexicon->Add(code, value, w);
}

void StatisticFc::AddRecord(int record)
{
    if (question)
        CountCode(record);
}

void StatisticFc::Compute()
{
    auto codes = std::make_unique<LexiconCode>();
    lexicon = codes.get();
    if (question)
        ForEachRecord([this](int r) { CountCode(r); });
    // The member only borrows the local lexicon, so it is cleared before that object is destroyed.
    lexicon = nullptr;
    CompleteCounts();
    codes->GetSorted(labels, counts);
    distinctCount = codes->GetEntryCount();
}

int StatisticFc::GetCategoryOfText(const String& text)
{
    int value = -1;
    // Labels hold reduced codes, so a raw text must be reduced before it can match one.
    return StatisticF::GetCategoryOfText(ReduceCode(text, value));
}

void StatisticFc::GetCategoriesOfRecord(int record, Array<int>& list)
{
    if (!question)
        return;
    int c = GetCategoryOfText(question->GetValueText(record, -1));
    // Adds at most one category; -1 means that the text has none.
    if (c != -1)
        list.Add(c);
}
