/*
 * Builds the French texts shown around the lexicon list from counts read out of a TextLexicon or
 * from a single answer. Nothing here touches a window or changes the lexicon: the functions return
 * strings or small decisions, and only TypeAhead keeps state between calls. Lines are joined with
 * \r\n, and accented letters are written as single-byte hex escapes, so the strings are not UTF-8.
 * Figures with decimals go through FormatDecimalText, with divisions guarded against an empty
 * lexicon.
 */
#include "analysis/text/workshop/LexiconPaneTexts.h"

#include "analysis/shell/util/NumberFormat.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/navigation/NavigationFilter.h"

#include <cstdio>

namespace quorin
{

std::string MarkedWordsLine(int markedCount, int markedOccurrences, int listedOccurrences)
{
    // The product is taken in double, so large counts do not overflow an int. With 30 marked
    // occurrences out of 200 listed the share is 15; an empty list gives 0 instead of a division
    // by zero.
    const double percent = listedOccurrences > 0 ? markedOccurrences * 100.0 / listedOccurrences : 0.0;
    char buffer[128];
    std::snprintf(buffer, sizeof buffer,
                  markedCount > 1 ? "%d mots marqu\xE9s\r\n(%d occ.= %s%%)" : "%d mot marqu\xE9\r\n(%d occ.= %s%%)",
                  markedCount, markedOccurrences, FormatDecimalText(false, 1, percent).c_str());
    return buffer;
}

std::string MarkedWordsLine(const TextLexicon& lexicon)
{
    int marked = 0;
    int markedOccurrences = 0;
    int listedOccurrences = 0;
    // Only the first LexiconListRowLimit rows are counted, so the percentage is relative to those
    // rows and can differ from one over the whole lexicon.
    for (int i = 0; i < lexicon.listedCount && i < LexiconListRowLimit; i++)
    {
        // displayOrder turns a row of the list into an index in words; the two differ as soon as
        // the list is sorted.
        const LexiconWord& w =
            lexicon.words[static_cast<std::size_t>(lexicon.displayOrder[static_cast<std::size_t>(i)])];
        listedOccurrences += w.occurrences;
        if (w.marked)
        {
            marked++;
            markedOccurrences += w.occurrences;
        }
    }
    return MarkedWordsLine(marked, markedOccurrences, listedOccurrences);
}

namespace
{

std::string Average(long long total, long long count, int decimals)
{
    // A zero count gives 0, which covers a lexicon whose words are all deleted.
    return FormatDecimalText(false, decimals, count > 0 ? static_cast<double>(total) / static_cast<double>(count) : 0.0);
}

std::string ObservationLine(int observation, int observationCount, const std::string& answer)
{
    // The observation comes in from 0 and is shown from 1: index 0 of 50 reads 1/50. The length is
    // the byte count of the answer.
    return "Observation n\xB0 " + std::to_string(observation + 1) + "/" + std::to_string(observationCount) + " (" +
           std::to_string(answer.size()) + " car.)";
}

} // namespace

std::string LexiconSummaryText(const TextLexicon& lexicon, int decimals)
{
    // Unlike MarkedWordsLine, this sum runs over every listed word, without the row limit.
    long long listed = 0;
    for (int i = 0; i < lexicon.listedCount; i++)
        listed += lexicon.words[static_cast<std::size_t>(lexicon.displayOrder[static_cast<std::size_t>(i)])].occurrences;
    const long long tokens = lexicon.tokenCount;
    const long long ignored = lexicon.ignoredTokenCount;
    const int words = lexicon.WordCount();
    const bool deleted = lexicon.listedCount != words;
    const std::string n = std::to_string(lexicon.listedCount);
    // Three forms follow: nothing removed, occurrences ignored only, and words missing from the
    // list. The order of the tests matters, as the last form assumes that listedCount differs from
    // the word count.
    if (!deleted && ignored == 0)
        return "Corpus : " + std::to_string(tokens) + "\r\nLexique : " + std::to_string(words) +
               "\r\nR\xE9p. moyenne : " + Average(tokens, words, decimals);
    // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
    // and the d of "duit" is one.
    if (!deleted)
        return "Corpus r\xE9" "duit: " + std::to_string(tokens - ignored) + " (" + std::to_string(ignored) +
               " ignor\xE9s)\r\nLexique r\xE9" "duit : " + n + "\r\nR\xE9p. moyenne : " + Average(listed, words, decimals);
    // What is neither listed nor ignored counts as deleted: 1000 tokens with 900 listed and 40
    // ignored give 60 deleted.
    const std::string removed = ignored == 0 ? " (" + std::to_string(tokens - listed) + " supprim\xE9s)"
                                             : " (" + std::to_string(ignored) + " ignor\xE9s, " +
                                                   std::to_string(tokens - listed - ignored) + " supprim\xE9s)";
    // The first average covers the words still listed; the one in brackets covers all words before
    // deletion, with ignored occurrences left out of both.
    return "Corpus r\xE9" "duit: " + std::to_string(listed) + removed + "\r\nLexique r\xE9" "duit : " + n + " (" +
           std::to_string(words) + ")\r\nR\xE9p. moyenne : " + Average(listed, lexicon.listedCount, decimals) + " (" +
           Average(tokens - ignored, words, decimals) + ")";
}

std::string ObservationPanelText(const TextLexicon& lexicon, int observation, int observationCount,
                                 const std::string& answer, int decimals)
{
    std::string text = ObservationLine(observation, observationCount, answer);
    const AnswerStatistics s = ComputeAnswerStatistics(lexicon, answer);
    // An answer without lexicon words stops at the observation line, since the figures below would
    // have nothing to describe.
    if (s.lexiconWords == 0)
        return text;
    text += "\r\n" + std::to_string(s.words) + " mots";
    if (s.words > s.lexiconWords)
        text += " - " + std::to_string(s.words - s.lexiconWords) + " ignor\xE9s";
    if (lexicon.markedCount > 0)
        text += " - " + std::to_string(s.markedWords) + " marqu\xE9s";
    text += " - Banalit\xE9 : " + FormatDecimalText(false, decimals, s.banality) +
            " - Richesse : " + std::to_string(s.distinctWords);
    // A negative intensity means there is no value to show, so the line is left out. Otherwise it
    // is a fraction: 0.25 is shown as 25%.
    if (s.intensity >= 0)
        text += "\r\nIntensit\xE9 des mots marqu\xE9s : " + FormatDecimalText(false, decimals, 100.0 * s.intensity) + "%";
    return text;
}

std::string ExpressionPanelText(int observation, int observationCount, const std::string& answer,
                                const std::string& selectedExpression, int selectedCount)
{
    std::string text = ObservationLine(observation, observationCount, answer);
    if (!selectedExpression.empty())
    {
        std::string marks;
        // marks is there for the call's signature; with CountOnly just the returned number is
        // used.
        const int n = CountExpressionIn(answer, marks, selectedExpression, CountOnly);
        text += "\r\n'" + ExpressionItemText(selectedExpression, true) + "' appara\xEEt " + std::to_string(n) + " fois";
    }
    return text + "\r\n" + std::to_string(selectedCount) +
           (selectedCount > 1 ? " expressions marqu\xE9" "es" : " expression marqu\xE9" "e");
}

std::string ActiveWordLine(const std::string& word)
{
    return word.empty() ? std::string() : "'" + word + "' est actif";
}

int NextSortOrder(int sortOrder)
{
    // Any value outside 0..2 goes to 0, so 3 wraps round and an invalid order also ends on a valid
    // one.
    return sortOrder >= 0 && sortOrder < 3 ? sortOrder + 1 : 0;
}

bool AsksLargeLexiconQuestion(int wordCount, bool ctrlDown)
{
    return wordCount > LexiconListRowLimit && !ctrlDown;
}

std::string LargeLexiconQuestion(int wordCount)
{
    // The maximum in this sentence is fixed text, not taken from LexiconListRowLimit.
    return "Ce texte contient trop de mots diff\xE9rents (" + std::to_string(wordCount) +
           ") pour \xEAtre ouvert dans l'atelier lexical. Le maximum est de 32767. Continuer ?";
}

// The buffer restarts instead of dropping its oldest character: after "abcdefgh", typing i leaves
// "i". Typing a twice leaves "a" both times, so the search text stays a single letter.
void TypeAhead::Add(char c)
{
    if (text.size() >= 8)
        text.clear();
    // A letter typed twice steps through the words that begin with it.
    if (text.size() == 1 && text[0] == c)
        text.clear();
    text += c;
}

} // namespace quorin
