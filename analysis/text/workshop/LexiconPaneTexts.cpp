#include "analysis/text/workshop/LexiconPaneTexts.h"

#include "analysis/shell/util/NumberFormat.h"
#include "analysis/text/lexicon/TextLexicon.h"

#include <cstdio>

namespace quorin
{

std::string MarkedWordsLine(int markedCount, int markedOccurrences, int listedOccurrences)
{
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
    for (int i = 0; i < lexicon.listedCount && i < LexiconListRowLimit; i++)
    {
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

std::string ActiveWordLine(const std::string& word)
{
    return word.empty() ? std::string() : "'" + word + "' est actif";
}

int NextSortOrder(int sortOrder)
{
    return sortOrder >= 0 && sortOrder < 3 ? sortOrder + 1 : 0;
}

bool AsksLargeLexiconQuestion(int wordCount, bool ctrlDown)
{
    return wordCount > LexiconListRowLimit && !ctrlDown;
}

std::string LargeLexiconQuestion(int wordCount)
{
    return "Ce texte contient trop de mots diff\xE9rents (" + std::to_string(wordCount) +
           ") pour \xEAtre ouvert dans l'atelier lexical. Le maximum est de 32767. Continuer ?";
}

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
