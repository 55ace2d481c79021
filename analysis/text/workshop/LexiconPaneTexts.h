#pragma once

#include <string>

// The texts and small rules of the lexicon pane: the marked-words and
// active-word lines, the F12 step of the sort order, the type-ahead buffer
// and the question before opening a lexicon too large for the list.
namespace quorin
{

class TextLexicon;

// "# mot marqué\r\n(# occ.= #%)" or the plural form for more than one word.
std::string MarkedWordsLine(int markedCount, int markedOccurrences, int listedOccurrences);
// "'#' est actif", empty without an active word.
std::string ActiveWordLine(const std::string& word);
// The marked words' occurrences and those of the listed words, read from the lexicon.
std::string MarkedWordsLine(const TextLexicon& lexicon);
// The lexicon summary: the corpus, the lexicon and the mean repetition,
// in their reduced forms once words are deleted or grouped away, or
// occurrences ignored; the averages with the decimals given.
std::string LexiconSummaryText(const TextLexicon& lexicon, int decimals);
// The current-observation panel of word mode: "Observation n° #/# (# car.)"
// (observation from 0), then, when the answer holds lexicon words, its
// words, ignored and marked ones, banality and richness, and the intensity
// of its marked words.
std::string ObservationPanelText(const TextLexicon& lexicon, int observation, int observationCount,
                                 const std::string& answer, int decimals);
// The same in expression mode: the occurrences in the answer of the
// selected expression (none: empty) and the number of selected ones.
std::string ExpressionPanelText(int observation, int observationCount, const std::string& answer,
                                const std::string& selectedExpression, int selectedCount);
// F12: 0, 1, 2, 3, then 0 again.
int NextSortOrder(int sortOrder);
// Text 16044 is asked past the list's row limit, unless Ctrl is held.
bool AsksLargeLexiconQuestion(int wordCount, bool ctrlDown);
std::string LargeLexiconQuestion(int wordCount);

// Characters typed in the list, at most 8.
class TypeAhead
{
public:
    void Add(char c);
    void Clear() { text.clear(); }
    const std::string& Text() const { return text; }

private:
    std::string text;
};

} // namespace quorin
