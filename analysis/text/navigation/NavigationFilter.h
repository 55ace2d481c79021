#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The lexical conditions on the marked words of the lexicon that the text
// workshop's navigation, listings and variables apply to an answer: the
// eight observation filters and the per-answer lexical statistics.
namespace quorin
{

class TextLexicon;
struct SurveyDocument;

enum NavigationFilterKind
{
    AllObservations = 0,
    AnyMarkedWord = 1,
    AllMarkedWords = 2,
    ConsecutiveMarkedWords = 3,
    NoMarkedWord = 4,
    ActiveWordFilter = 5,
    CooccurrenceFilter = 6,
    RemarkableFilter = 7,
};

struct NavigationSettings
{
    int filter = AnyMarkedWord;
    int minMarkedWords = 3;
    bool sameSentence = true;
    bool distinctMarkedWords = true;
    bool activeWordRequired = false;
    int maxDistance = 0; // 0 no limit
    int remarkableCount = 10;
    int remarkableMeasure = 0; // 0 words, 1 marked words, 2 banality, 3 intensity, 4 richness
    bool remarkableSmallest = false;
    bool remarkableStale = true;
    std::vector<char> remarkableSet; // per observation
    // The verbatim and recoding passes test the marks themselves even when none is marked.
    bool ownPass = false;
};
NavigationSettings& Navigation();

// Which words of the lexicon an answer met, cleared in constant time
// between answers (the walks over every observation would otherwise clear
// a flag per word for each one).
class MetWords
{
public:
    void Start(int wordCount);
    bool Met(int n) const { return stamps[static_cast<std::size_t>(n)] == generation; }
    void Set(int n) { stamps[static_cast<std::size_t>(n)] = generation; }

private:
    std::vector<std::uint32_t> stamps;
    std::uint32_t generation = 0;
};

struct AnswerStatistics
{
    int words = 0;
    int lexiconWords = 0;
    int distinctWords = 0;
    int markedWords = 0;
    double banality = 0;
    double intensity = -1;
};

// The statistics of one answer against the lexicon.
AnswerStatistics ComputeAnswerStatistics(const TextLexicon& lexicon, const std::string& answer);
// Filters 1 to 6 on the answer.
bool MatchesMarkedWords(const TextLexicon& lexicon, const NavigationSettings& settings, const std::string& answer);
// The whole test of observation i whose answer is given: filter 0 (or no
// lexicon pane) passes, an answer without a word character fails, filter 7
// asks the remarkable set, the others the marked words. In the workshop's
// expression mode the expression filter decides instead.
bool MatchesObservationFilter(const TextLexicon& lexicon, NavigationSettings& settings, int observation,
                              const std::string& answer, bool expressionMode = false);
// The expression filter on this answer (the workshop's own current answer
// and its marks are kept).
bool MatchesExpressionFilter(const std::string& answer);

// The value of the remarkable measure of an answer, 32767 when undefined.
double RemarkableValue(const AnswerStatistics& statistics, int measure);
// Recomputes the remarkable set over the answers given by read (true when
// the observation is selected).
void ComputeRemarkableSet(const TextLexicon& lexicon, NavigationSettings& settings, int observationCount,
                          const std::function<bool(int, std::string&)>& read);

// The combo texts of the filters 0 to 7.
std::string FilterText(int filter);
// The combo texts of the expression filters 0 to 2.
std::string ExpressionFilterText(int filter);
// The text of the filter in force: the expression filter's in expression mode.
std::string CurrentFilterText(bool expressionMode);

// Installs the browsers' ObservationTextFilter over the workshop's lexicon.
void InstallNavigationFilter();

} // namespace quorin
