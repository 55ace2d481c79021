/*
 * Converts one remembered analysis between an array of 577 words, its stored bytes and the survey
 * file's record, and words it as a line of text. Stored data comes in through DecodeHistoryEntry
 * or HistoryEntryOf, and both finish with BoundLists, so later code can loop over the lists
 * without checking lengths again. What the second list holds depends on the type;
 * SecondListQuestions settles that for bounding and naming alike.
 */
#include "analysis/tabulation/history/AnalysisHistoryEntry.h"

#include "analysis/shell/ShellMessages.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>

namespace quorin
{

namespace
{

constexpr int FirstListWord = 3;
constexpr int SecondListWord = FirstListWord + HistoryListCapacity;

void SetList(AnalysisHistoryEntry& entry, int lengthWord, int firstWord, const std::vector<int>& questions)
{
    // Questions past the 256th are dropped, and unused slots are zeroed so that equal lists match
    // in each slot SameHistoryEntry compares. {5, 9} gives length 2 and slots 5, 9, 0, 0... As 0
    // is also a question index, the length tells which slots count.
    const int n = std::min<int>(static_cast<int>(questions.size()), HistoryListCapacity);
    entry.words[lengthWord] = n;
    for (int i = 0; i < HistoryListCapacity; ++i)
        entry.words[firstWord + i] = i < n ? questions[i] : 0;
}

// A broken-down table's second list holds its columns' codes; a structured
// listing's its sort question and then two of its options; a table of
// numbers' its column count and its group's number.
constexpr int BrokenDownType = 6;
constexpr int ListingType = 18;
constexpr int NumbersType = 21;

// How many slots of the second list name questions.
int SecondListQuestions(const AnalysisHistoryEntry& e)
{
    // The remaining slots must not be treated as questions: a group number of 12 in a survey of 10
    // questions would be turned into "no question".
    switch (e.Type())
    {
    case BrokenDownType: case NumbersType: return 0;
    case ListingType: return std::min(e.SecondCount(), 1);
    default: return e.SecondCount();
    }
}

// The names of a list's questions, joined by commas.
std::string ListNames(const AnalysisHistoryEntry& e, bool second, const std::function<std::string(int)>& name)
{
    // Slots naming no question leave no stray comma: 5, -1, 7 gives two names and one separator.
    const int n = second ? SecondListQuestions(e) : e.FirstCount();
    std::string text;
    for (int i = 0; i < n; ++i)
    {
        const std::int32_t q = second ? e.Second(i) : e.First(i);
        if (q == NoHistoryQuestion)
            continue;
        if (!text.empty())
            text += ", ";
        text += name(q);
    }
    return text;
}

// A slot past the first list, or one naming no question, gives an empty string, so the arguments
// after it still meet their own placeholders.
std::string Named(const AnalysisHistoryEntry& e, int i, const std::function<std::string(int)>& name)
{
    return i < e.FirstCount() && e.First(i) != NoHistoryQuestion ? name(e.First(i)) : std::string();
}

// List lengths clamped to 0..256, a question slot outside the questions
// read as none.
void BoundLists(AnalysisHistoryEntry& e, int questionCount)
{
    for (int lengthWord : {1, 2})
    {
        // Clamped before SecondListQuestions or the loop below reads it.
        e.words[lengthWord] = std::clamp(e.words[lengthWord], 0, HistoryListCapacity);
        const int first = lengthWord == 1 ? FirstListWord : SecondListWord;
        const int questions = lengthWord == 1 ? e.words[lengthWord] : SecondListQuestions(e);
        // A missing question is replaced in place and not taken out, so the other slots keep their
        // positions.
        for (int i = 0; i < questions; ++i)
            if (e.words[first + i] < 0 || e.words[first + i] >= questionCount)
                e.words[first + i] = NoHistoryQuestion;
    }
}

std::string Fill(const char* french, const std::vector<std::string>& arguments)
{
    // The wording is looked up before the # marks are filled, so the lookup sees the constant
    // text.
    return FillPlaceholders(PaperText(UnnumberedText, french), arguments);
}

} // namespace

void AnalysisHistoryEntry::SetFirst(const std::vector<int>& questions) { SetList(*this, 1, FirstListWord, questions); }
void AnalysisHistoryEntry::SetSecond(const std::vector<int>& questions) { SetList(*this, 2, SecondListWord, questions); }

bool SameHistoryEntry(const AnalysisHistoryEntry& a, const AnalysisHistoryEntry& b)
{
    // The comparison stops at word 515, where the settings start: the same analysis run with other
    // settings or another non-response rule counts as equal.
    return std::equal(a.words.begin(), a.words.begin() + SecondListWord + HistoryListCapacity, b.words.begin());
}

void AppendHistoryWord(std::string& bytes, std::int32_t value)
{
    // The shifts work on the unsigned value, so a negative word keeps its bit pattern: 258 gives
    // bytes 2, 1, 0, 0 and -1 gives four bytes of 255.
    const auto w = static_cast<std::uint32_t>(value);
    for (int b = 0; b < 4; ++b)
        bytes.push_back(static_cast<char>((w >> (8 * b)) & 0xFF));
}

std::int32_t ReadHistoryWord(const std::string& bytes, std::size_t at)
{
    std::uint32_t w = 0;
    // Built from the highest byte down; the cast stops a byte above 127 from spreading its sign
    // over the word.
    for (int b = 3; b >= 0; --b)
        w = (w << 8) | static_cast<unsigned char>(bytes[at + b]);
    return static_cast<std::int32_t>(w);
}

std::string EncodeHistoryEntry(const AnalysisHistoryEntry& entry)
{
    std::string bytes;
    bytes.reserve(HistoryEntryBytes);
    for (const std::int32_t w : entry.words)
        AppendHistoryWord(bytes, w);
    return bytes;
}

std::optional<AnalysisHistoryEntry> DecodeHistoryEntry(const std::string& bytes, std::size_t offset, int questionCount)
{
    // The offset is tested first because the subtraction is unsigned and would wrap to a huge
    // size.
    if (offset > bytes.size() || bytes.size() - offset < static_cast<std::size_t>(HistoryEntryBytes))
        return std::nullopt;
    AnalysisHistoryEntry e;
    for (int i = 0; i < HistoryEntryWords; ++i)
        e.words[i] = ReadHistoryWord(bytes, offset + 4 * static_cast<std::size_t>(i));
    BoundLists(e, questionCount);
    return e;
}

AnalysisRecord HistoryRecordOf(const AnalysisHistoryEntry& e)
{
    AnalysisRecord r;
    r.Type = e.Type();
    r.NbVariables1 = e.FirstCount();
    r.NbVariables2 = e.SecondCount();
    // All 256 slots are copied whatever the lengths, so the zeros after each list survive the
    // round trip and later comparisons.
    for (int i = 0; i < HistoryListCapacity; ++i)
    {
        r.Variables1[static_cast<std::size_t>(i)] = e.First(i);
        r.Variables2[static_cast<std::size_t>(i)] = e.Second(i);
    }
    for (int s = 0; s < HistorySettingCount; ++s)
        r.Attributs[static_cast<std::size_t>(s)] = e.Setting(s);
    r.NonReponses = e.NonResponseRule();
    return r;
}

AnalysisHistoryEntry HistoryEntryOf(const AnalysisRecord& r, int questionCount)
{
    // Words after the non-response rule stay zero from the initialiser, as in a freshly made
    // entry, so comparing whole word arrays works.
    AnalysisHistoryEntry e;
    e.SetType(r.Type);
    e.words[1] = r.NbVariables1;
    e.words[2] = r.NbVariables2;
    for (int i = 0; i < HistoryListCapacity; ++i)
    {
        e.words[FirstListWord + i] = r.Variables1[static_cast<std::size_t>(i)];
        e.words[SecondListWord + i] = r.Variables2[static_cast<std::size_t>(i)];
    }
    for (int s = 0; s < HistorySettingCount; ++s)
        e.SetSetting(s, r.Attributs[static_cast<std::size_t>(s)]);
    e.SetNonResponseRule(r.NonReponses);
    // The record may name questions outside the survey's present range; here they become "no
    // question".
    BoundLists(e, questionCount);
    return e;
}

std::string HistoryEntryText(const AnalysisHistoryEntry& e, const std::function<std::string(int)>& name)
{
    // For types 6 and 21 second comes out empty, as their second list names no questions. Types
    // without a case below, such as 1 and 21, read as the bare names of the first list.
    const std::string first = ListNames(e, false, name);
    const std::string second = ListNames(e, true, name);
    switch (e.Type())
    {
    // A cross table reads as in the list of cross tables.
    case 2: return second.empty() ? first : first + " ==> " + second;
    case 3: return Fill("TABLEAU DE MOYENNES : # (#)", {first, second});
    case 4: case 12: case 13: case 14: return Fill("TABLEAUX ACCOLES : #", {first});
    case 5: return Fill("TABLEAUX CROISES JUXTAPOSES : # / #", {first, second});
    case 6: return Fill("TABLEAU CROISE VENTILE : #", {first});
    case 7: return Fill("TABLEAU DE CARACTERISTIQUES : # (#)", {first, second});
    case 8: return Fill("ANALYSE EN COMPOSANTES PRINCIPALES : #", {first});
    case 9: return Fill("ANALYSE DES CORRESPONDANCES MULTIPLES : #", {first});
    case 10: return Fill("CORRELATION : # / #", {first, second});
    case 11: return Fill("CORRELATIONS MULTIPLES : # / (#)", {first, second});
    case 18:
    {
        // The listing's sort question sits in the second list's first slot.
        std::string text = Fill("LISTE STRUCTUREE : #", {first});
        if (e.SecondCount() > 0 && e.Second(0) != NoHistoryQuestion)
            text += " " + PaperText(UnnumberedText, "TRIEES PAR RAPPORT A") + " " + name(e.Second(0));
        return text;
    }
    case 19: return PaperText(UnnumberedText, "TABLEAU COMPOSE");
    case 20:
        // The three questions are taken by position, so a missing one leaves its quotes empty and
        // does not shift the others.
        return Fill("TABLEAU CROISE DE MOYENNES '#' x '#' (pour '#')",
                    {Named(e, 0, name), Named(e, 1, name), Named(e, 2, name)});
    case 22: return Fill("TABLEAU GENERALISE : #", {first});
    default: return first;
    }
}

} // namespace quorin
