/*
 * Counts the words of text answers, or the parts between answer separators, according to the text
 * mode. The constructor fetches the word filters once; SplitText then cuts each record's text in
 * the same way for counting and for lookup, so the parts looked up are those that were counted.
 * Compute gathers the parts in a lexicon that lives only for that call and takes its sorted
 * entries as labels and counts.
 */
#include "stats/frequencies/StatisticFt.h"

#include "core/Service.h"
#include "stats/Lexicon.h"
#include "stats/Statistics.h"
#include "stats/hooks/MediaFiles.h"
#include "survey/files/DBase.h"
#include "survey/files/Dictionary.h"
#include "survey/Question.h"

#include <memory>

namespace
{
// The stop-word file is found like a media file of the study: in the study
// folder (the survey's folder when the list names none), its "multimedia"
// folder, the settings' media folders, then the program folder. Empty when it
// exists nowhere.
File LocateStopWordFile(const Statistics* owner, const Question* question)
{
    String studyFolder = owner ? owner->GetStudyFolder() : String();
    if (studyFolder.IsEmpty())
        if (const auto* database = question ? dynamic_cast<const DBase*>(question->GetOwner()) : nullptr)
            studyFolder = database->GetFile().GetDirectory();
    return File(Service<MediaFileLookup>::Get().FindMediaFile(GetStopWordFile(), studyFolder));
}
} // namespace

StatisticFt::StatisticFt(Statistics* owner, int kind, const Samples& samples, const Question* question,
                         const StatisticRules& rules)
    : StatisticF(owner, kind, samples, question, rules)
{
    // The stop words and dictionaries are applied only in text mode 1, so the other modes load
    // none.
    if (this->rules.textMode != 1)
        return;
    if (this->rules.ignoreStopWords && !GetStopWordFile().IsEmpty())
    {
        File stopWordFile = LocateStopWordFile(owner, question);
        // When the file is found nowhere, no stop-word list is fetched and the words are counted
        // unfiltered.
        if (!stopWordFile.IsEmpty())
            stopWords = GetLexicons().Get(stopWordFile, true);
    }
    if (owner && this->rules.textDictionaryMode != 0 && !this->rules.textDictionary.IsEmpty())
    {
        const Dictionary* d = owner->GetDictionaries().Get(File(this->rules.textDictionary), false);
        // A statistic uses at most one of the two dictionaries: mode 1 keeps only words it
        // matches, mode 2 leaves those words out.
        if (this->rules.textDictionaryMode == 1)
            keepDictionary = d;
        else if (this->rules.textDictionaryMode == 2)
            dropDictionary = d;
    }
}

std::unique_ptr<Statistic> StatisticFt::Clone() const
{
    return std::make_unique<StatisticFt>(*this);
}

bool StatisticFt::Equals(const Statistic& other) const
{
    if (!StatisticX::Equals(other))
        return false;
    const auto* t = dynamic_cast<const StatisticFt*>(&other);
    return t && t->stopWords == stopWords && t->keepDictionary == keepDictionary;
}

// Cuts a text by the rules of the text mode; only mode 1 passes filters on.
void StatisticFt::SplitText(const String& text, Strings& list) const
{
    if (text.IsEmpty())
    {
        // SplitWords would give nothing for an empty text, so one empty part is added here to keep
        // such a record among the entries.
        list.AddString(String());
        return;
    }
    if (rules.textMode == 1)
        SplitWords(text, rules.wordSeparators, stopWords, keepDictionary, dropDictionary, list);
    else
        SplitWords(text, rules.answerSeparators, nullptr, nullptr, nullptr, list);
}

void StatisticFt::CountText(int record)
{
    bool missing = question->IsMissing(record, false);
    double w = AddWeights(record, missing);
    // The record's weight is already added at this point; without a lexicon, as outside Compute,
    // the words are not gathered.
    if (missing || !lexicon)
        return;
    Strings parts;
    SplitText(question->GetValueText(record, -1), parts);
    lexicon->AddWords(parts, w);
}

void StatisticFt::AddRecord(int record)
{
    if (question)
        CountText(record);
}

void StatisticFt::Compute()
{
    auto words = std::make_unique<Lexicon>();
    lexicon = words.get();
    if (question)
        ForEachRecord([this](int r) { CountText(r); });
    // Cleared before the local lexicon is freed, so that a later AddRecord cannot reach it.
    lexicon = nullptr;
    CompleteCounts();
    words->GetSorted(labels, counts);
    distinctCount = words->GetEntryCount();
}

void StatisticFt::GetCategoriesOfRecord(int record, Array<int>& list)
{
    if (!question)
        return;
    Strings parts;
    SplitText(question->GetValueText(record, -1), parts);
    // A text is looked up part by part, so a word that occurs twice puts its category in the list
    // twice.
    for (const String* part : parts)
    {
        int c = GetCategoryOfText(*part);
        if (c != -1)
            list.Add(c);
    }
}

void SplitWords(const String& text, const String& separators, const Lexicon* stopWords,
                const Dictionary* keepDictionary, const Dictionary* dropDictionary, Strings& list)
{
    // The text is decoded so that it can be compared with the separators one char at a time; each
    // word found goes back to UTF-8 before the filters see it.
    String decoded = text.FromUTF8();
    const char* p = decoded.GetText();
    int n = decoded.GetLength();
    int start = -1;
    // Runs one step past the end so that a word reaching the end is closed too; the test i == n
    // comes first, so p[n] is not read.
    for (int i = 0; i <= n; i++)
    {
        bool separator = i == n || separators.FindChar(p[i]) >= 0 || p[i] == 0;
        if (!separator && start < 0)
            start = i;
        // A word ends only at a separator with a start set, so runs of separators give no empty
        // words: "a, bc" split at comma and space gives "a" and "bc".
        if (!separator || start < 0)
            continue;
        String word = decoded.Substring(start, i - start).ToUTF8();
        start = -1;
        // The filters run in the order stop words, keep, drop, and a word is listed only if it
        // passes each one given.
        if (stopWords && stopWords->Matches(word))
            continue;
        if (keepDictionary && !keepDictionary->MatchToken(word))
            continue;
        // The drop test works on a copy, so whatever it does to its argument, the listed word
        // stays as the earlier steps left it.
        String probe = word;
        if (dropDictionary && dropDictionary->MatchToken(probe))
            continue;
        list.AddString(word);
    }
}
