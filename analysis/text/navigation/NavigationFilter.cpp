/*
 * Decides whether an observation's open answer passes the workshop's current filter.
 * MatchesObservationFilter settles the simple cases and leaves the rest to the expression filter,
 * the remarkable set or a walk over the answer's words. The walk cuts words by character class,
 * maps each to its lexicon root and stops at the first verdict. The remarkable set ranks all
 * observations against each other, so it must be computed before it is asked. Settings are shared
 * through Navigation(); the tables of met words are per thread.
 */
#include "analysis/text/navigation/NavigationFilter.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/entry/viewer/ObservationNavigation.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/lexicon/AnswerWords.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "core/Service.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace quorin
{

namespace
{

// Kept between answers so that the table isn't allocated each time; Start must run before a walk,
// or words of the previous answer would count as met.
MetWords& Scratch()
{
    thread_local MetWords met;
    return met;
}

// The scratch of the statistics, apart from the walk's: a walk may compute them.
MetWords& StatisticsScratch()
{
    thread_local MetWords met;
    return met;
}

bool HasWordCharacter(const TextLexicon& lexicon, const std::string& answer)
{
    return std::any_of(answer.begin(), answer.end(),
                       [&](char c) { return lexicon.CharClassOf(static_cast<unsigned char>(c)) == 0; });
}

// The walk of filters 1 to 6.
struct MarkedWalk
{
    const TextLexicon& lexicon;
    const NavigationSettings& s;
    int occurrences = 0;
    int distinct = 0;
    bool previousMarked = false; // the previous found word of the group
    // Co-occurrence.
    int environment = 0;
    bool started = false;
    int gap = 0;
    int largestGap = 0;
    bool activeMet = false;

    // 1 pass, -1 fail, 0 go on.
    int Word(int w)
    {
        MetWords& met = Scratch();
        const bool marked = lexicon.words[static_cast<std::size_t>(w)].marked;
        // Read before Set below, so that a first occurrence still counts as new: marked words A B
        // A give occurrences 3 and distinct 2.
        const bool metBefore = met.Met(w);
        int verdict = 0;
        if (marked)
        {
            occurrences++;
            if (!metBefore)
                distinct++;
        }
        // Filter 4 falls to the default, since no single word can prove that no mark follows;
        // MatchesMarkedWords decides it at the end.
        switch (s.filter)
        {
        case AnyMarkedWord: verdict = marked ? 1 : 0; break;
        // Under ownPass markedCount can be 0, and 0 >= 0 would pass at the first word.
        case AllMarkedWords: verdict = distinct >= lexicon.markedCount && lexicon.markedCount > 0 ? 1 : 0; break;
        // A word without an accepted root never gets here, so it doesn't separate two marked
        // words.
        case ConsecutiveMarkedWords: verdict = marked && previousMarked ? 1 : 0; break;
        case ActiveWordFilter: verdict = lexicon.activeWord >= 0 && w == lexicon.Root(lexicon.activeWord) ? 1 : 0; break;
        case CooccurrenceFilter: verdict = Cooccurrence(w, marked, metBefore); break;
        default: break;
        }
        met.Set(w);
        previousMarked = marked;
        return verdict;
    }

    int Cooccurrence(int w, bool marked, bool metBefore)
    {
        if (started)
            gap++;
        if (marked && (!s.distinctMarkedWords || !metBefore))
        {
            largestGap = std::max(largestGap, gap);
            // Neighbouring words have a gap of 1, hence the + 1: with maxDistance 2, two words
            // between marked ones give a gap of 3 and are allowed, three give 4 and fail the whole
            // answer.
            if (started && s.maxDistance != 0 && largestGap > s.maxDistance + 1)
                return -1;
            gap = 0;
            started = true;
            environment++;
        }
        if (lexicon.activeWord >= 0 && w == lexicon.Root(lexicon.activeWord))
            activeMet = true;
        // A minimum of 0 would pass at the first word without a mark, so it is raised to 1.
        if (environment >= std::max(1, s.minMarkedWords) && (!s.activeWordRequired || activeMet))
            return 1;
        return 0;
    }

    void GroupEnd() { previousMarked = false; }
    void SentenceEnd()
    {
        previousMarked = false;
        if (s.sameSentence)
            environment = 0;
    }
};

} // namespace

// Moving to a new generation makes older stamps count as not met. The table grows to wordCount and
// never shrinks.
void MetWords::Start(int wordCount)
{
    if (static_cast<int>(stamps.size()) < wordCount)
        stamps.resize(static_cast<std::size_t>(wordCount), 0);
    // New stamps are 0, so 0 can't serve as a generation. When the counter wraps, the old stamps
    // are wiped, as their numbers will be used again.
    if (++generation == 0)
    {
        std::fill(stamps.begin(), stamps.end(), 0);
        generation = 1;
    }
}

NavigationSettings& Navigation()
{
    static NavigationSettings settings;
    return settings;
}

AnswerStatistics ComputeAnswerStatistics(const TextLexicon& lexicon, const std::string& answer)
{
    AnswerStatistics s;
    MetWords& met = StatisticsScratch();
    met.Start(lexicon.WordCount());
    double sum = 0;
    ForEachAnswerWord(lexicon, answer, [&](const AnswerWord& word) {
        s.words++;
        const int r = AcceptedRoot(lexicon, word.text);
        if (r < 0)
            return;
        const LexiconWord& w = lexicon.words[static_cast<std::size_t>(r)];
        s.lexiconWords++;
        sum += w.occurrences;
        if (w.marked)
            s.markedWords++;
        if (!met.Met(r))
        {
            met.Set(r);
            s.distinctWords++;
        }
    });
    // The mean lexicon frequency of the recognised words, repeats included: words occurring 10 and
    // 30 times give 20.
    s.banality = s.lexiconWords > 0 ? sum / s.lexiconWords : 0;
    s.intensity = s.markedWords > 0 && s.lexiconWords > 0 ? static_cast<double>(s.markedWords) / s.lexiconWords : -1;
    return s;
}

bool MatchesMarkedWords(const TextLexicon& lexicon, const NavigationSettings& settings, const std::string& answer)
{
    // Without marks there is nothing to test and the answer passes, whatever the filter.
    if (lexicon.markedCount == 0 && !settings.ownPass)
        return true;
    Scratch().Start(lexicon.WordCount());
    MarkedWalk walk{lexicon, settings};
    char buffer[LexiconWordBuffer];
    const std::size_t length = answer.size();
    std::size_t i = 0;
    while (i < length)
    {
        const int c = lexicon.CharClassOf(static_cast<unsigned char>(answer[i]));
        if (c != 0)
        {
            // Class 1 changes nothing: marked words on both sides of such a character can still be
            // consecutive.
            if (c == 2)
                walk.GroupEnd();
            else if (c >= 3)
                walk.SentenceEnd();
            i++;
            continue;
        }
        int n = 0;
        // A word too long for the buffer is cut, but i still runs to its end so that the tail
        // isn't read as another word.
        for (; i < length && lexicon.CharClassOf(static_cast<unsigned char>(answer[i])) == 0; i++)
            if (n < LexiconWordBuffer - 1)
                buffer[n++] = answer[i];
        buffer[n] = 0;
        const int root = AcceptedRoot(lexicon, buffer);
        if (root < 0)
            continue;
        const int verdict = walk.Word(root);
        if (verdict != 0)
            return verdict > 0;
    }
    return settings.filter == NoMarkedWord && walk.occurrences == 0;
}

bool MatchesObservationFilter(const TextLexicon& lexicon, NavigationSettings& settings, int observation,
                              const std::string& answer, bool expressionMode)
{
    if (expressionMode)
        return MatchesExpressionFilter(answer);
    if (settings.filter == AllObservations)
        return true;
    if (!HasWordCharacter(lexicon, answer))
        return false;
    // The set is only looked up here; the caller must have refreshed it. An observation outside
    // it, even a negative one, fails.
    if (settings.filter == RemarkableFilter)
    {
        const auto k = static_cast<std::size_t>(observation);
        return k < settings.remarkableSet.size() && settings.remarkableSet[k] != 0;
    }
    return MatchesMarkedWords(lexicon, settings, answer);
}

bool MatchesExpressionFilter(const std::string& answer)
{
    ExpressionTexts& texts = Expressions().texts;
    // PassesExpressionFilter takes no argument and works on the shared texts, so the answer is
    // swapped in and the workshop's own answer and marks are put back afterwards.
    std::string current = std::move(texts.answer);
    std::string currentMarks = std::move(texts.answerMarks);
    texts.answer = answer;
    texts.answerMarks.clear();
    const bool passes = PassesExpressionFilter();
    texts.answer = std::move(current);
    texts.answerMarks = std::move(currentMarks);
    return passes;
}

double RemarkableValue(const AnswerStatistics& s, int measure)
{
    switch (measure)
    {
    // A count of 0 becomes 32767, which ComputeRemarkableSet passes over, so such an answer can't
    // rank among the smallest.
    case 0: return s.lexiconWords == 0 ? 32767.0 : s.lexiconWords;
    case 1: return s.markedWords == 0 ? 32767.0 : s.markedWords;
    case 2: return s.banality;
    case 3: return s.intensity == 0 ? 32767.0 : s.intensity;
    default: return s.distinctWords == 0 ? 32767.0 : s.distinctWords;
    }
}

void ComputeRemarkableSet(const TextLexicon& lexicon, NavigationSettings& settings, int observationCount,
                          const std::function<bool(int, std::string&)>& read)
{
    std::vector<double> values(static_cast<std::size_t>(std::max(0, observationCount)), 32767.0);
    std::string answer;
    for (int i = 0; i < observationCount; i++)
    {
        answer.clear();
        if (read(i, answer))
            values[static_cast<std::size_t>(i)] = RemarkableValue(ComputeAnswerStatistics(lexicon, answer),
                                                                  settings.remarkableMeasure);
    }
    std::vector<int> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so that equal values keep observation order and the lower observation wins the last
    // place.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const double x = values[static_cast<std::size_t>(a)], y = values[static_cast<std::size_t>(b)];
        return settings.remarkableSmallest ? x < y : x > y;
    });
    settings.remarkableSet.assign(values.size(), 0);
    int taken = 0;
    for (int i : order)
    {
        if (taken >= settings.remarkableCount)
            break;
        // Skipped, not a stop, because 32767 sorts first when the largest are wanted: for values
        // 32767, 12, 40 and a count of 1, observation 0 is passed over and observation 2 taken.
        if (values[static_cast<std::size_t>(i)] == 32767.0)
            continue;
        settings.remarkableSet[static_cast<std::size_t>(i)] = 1;
        taken++;
    }
    settings.remarkableStale = false;
}

std::string FilterText(int filter)
{
    // The literal is split after \xE9 where the next letter is a hexadecimal digit, such as c,
    // which the escape would otherwise swallow.
    static const char* const texts[] = {
        "Toutes les observations",
        "Observations ayant un des mots marqu\xE9s",
        "Observations ayant tous les mots marqu\xE9s",
        "Observations ayant deux mots marqu\xE9s cons\xE9" "cutifs",
        "Observations n'ayant aucun mot marqu\xE9",
        "Observations ayant le mot actif",
        "Observations ayant plusieurs mots marqu\xE9s...",
        "Observations les plus remarquables...",
    };
    return filter >= 0 && filter <= 7 ? texts[filter] : texts[0];
}

std::string ExpressionFilterText(int filter)
{
    static const char* const texts[] = {
        "Toutes les observations",
        "Observations ayant une des expressions marqu\xE9" "es",
        "Observations sans aucune des expressions",
    };
    return filter >= 0 && filter <= 2 ? texts[filter] : texts[0];
}

std::string CurrentFilterText(bool expressionMode)
{
    return expressionMode ? ExpressionFilterText(Expressions().filter) : FilterText(Navigation().filter);
}

namespace
{

// The browsers' navigation with flag 2: the workshop's filter on the studied
// question's answer; without an open workshop every observation passes.
class WorkshopObservationFilter : public ObservationTextFilter
{
public:
    int ExcludedQuestion() override { return -1; }
    bool AcceptsObservation(SurveyDocument& doc, int observation) override
    {
        WorkshopSession& w = Workshop();
        const int q = w.lexicon.studiedQuestion;
        if (TextWorkshopWindow() == nullptr || q < 0 || q >= doc.QuestionCount())
            return true;
        NavigationSettings& s = Navigation();
        // Done once for all observations; the stale flag keeps the following calls from ranking
        // the whole survey again.
        if (!w.expressionMode && s.filter == RemarkableFilter && s.remarkableStale)
            ComputeRemarkableSet(w.lexicon, s, doc.observationCount, DocumentAnswerReader(doc, q));
        std::string answer;
        const long long length = GetOpenAnswerText(doc, q, observation);
        if (length > 0)
            answer.assign(doc.openAnswers.current, 0, static_cast<std::size_t>(length));
        return MatchesObservationFilter(w.lexicon, s, observation, answer, w.expressionMode);
    }
};

} // namespace

void InstallNavigationFilter()
{
    // Static because the service is given its address and uses it after this function returns.
    static WorkshopObservationFilter filter;
    Service<ObservationTextFilter>::Install(&filter);
}

} // namespace quorin
