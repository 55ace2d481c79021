/*
 * Turns a lexicon's words, or the outcome of a segment search, into the text that the list view is
 * filled from. The two word kinds share one path: TakeTableWords filters the lexicon in display
 * order, and WordTableRows lays the pairs out in columns under a title and WordTableHeader. The
 * segments arrive as finished lines and only get their title and header. Taking words also writes
 * flags into the lexicon, so building a text is not free of side effects.
 */
#include "analysis/text/results/ResultTexts.h"

#include "analysis/shell/ShellMessages.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/segments/RepeatedSegments.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace quorin
{

namespace
{

// With categories, the word's display text without its "_X" when X is one
// of them (letter case ignored); nothing for a word of another category.
bool TakeCategoryWord(std::string& text, const std::string& categories)
{
    // No categories means no filter, and the text is left whole.
    if (categories.empty())
        return true;
    // At least one character must remain before the suffix: "a_V" qualifies, "_V" does not.
    if (text.size() < 3 || text[text.size() - 2] != '_')
        return false;
    // The cast keeps accented bytes from reaching toupper as negative values, which is undefined.
    // "manger_v" with "V" gives the letter V and leaves "manger".
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    if (categories.find(letter) == std::string::npos)
        return false;
    text.resize(text.size() - 2);
    return true;
}

} // namespace

std::vector<std::pair<std::string, int>> TakeTableWords(TextLexicon& lexicon, int maxWords, int minFrequency,
                                                        const std::string& categories)
{
    std::vector<std::pair<std::string, int>> taken;
    // The flags are cleared first, so they mark the words of the latest call alone.
    for (LexiconWord& w : lexicon.words)
        w.answerFlags = 0;
    for (int k = 0; k < lexicon.listedCount; k++)
    {
        LexiconWord& w = lexicon.words[static_cast<std::size_t>(lexicon.displayOrder[static_cast<std::size_t>(k)])];
        // The break relies on a display order of falling occurrences: the first word under the
        // minimum ends the table. The maximum counts taken words, so those of another category do
        // not use it up.
        if (w.occurrences < minFrequency || (maxWords > 0 && static_cast<int>(taken.size()) >= maxWords))
            break;
        std::string text = lexicon.DisplayText(lexicon.displayOrder[static_cast<std::size_t>(k)]);
        // Done before the category test, which looks at the last two characters: a trailing '#'
        // would hide the suffix.
        text.erase(std::remove(text.begin(), text.end(), '#'), text.end());
        if (!TakeCategoryWord(text, categories))
            continue;
        taken.emplace_back(text, w.occurrences);
        w.answerFlags = 1;
    }
    return taken;
}

std::string WordTableHeader()
{
    std::string header;
    // Each of the five columns is a word cell and a count cell, so a row has ten cells.
    for (int c = 0; c < WordTableColumns; c++)
        header += (c > 0 ? "\t" : "") + PaperText(864, "  \tNb");
    return header;
}

std::string WordTableRows(const std::vector<std::pair<std::string, int>>& words)
{
    // Also protects n - 1 below, which would wrap round for an unsigned zero.
    if (words.empty())
        return std::string();
    const std::size_t n = words.size();
    // Rounds up: 12 words in 5 columns give 11 / 5 + 1 = 3 rows. The first row then holds words 0,
    // 3, 6 and 9, and its fifth cell (word 12) is blank.
    const std::size_t rows = (n - 1) / WordTableColumns + 1;
    std::string text;
    for (std::size_t r = 0; r < rows; r++)
    {
        for (std::size_t c = 0; c < WordTableColumns; c++)
        {
            if (c > 0)
                text += '\t';
            const std::size_t k = c * rows + r;
            if (k >= n)
            {
                // The blank cell keeps its own TAB, so short rows have as many cells as full ones.
                text += " \t   ";
                continue;
            }
            char count[32];
            std::snprintf(count, sizeof count, "%4d  ", words[k].second);
            text += words[k].first + "\t" + count;
        }
        text += "\r\n";
    }
    return text;
}

std::string CategoryWordsResultText(TextLexicon& lexicon, const std::string& questionName,
                                    const bool (&ticked)[GrammaticalCategoryCount], int maxWords, int minFrequency)
{
    // A row of the table's C cells: the text, then a blank in each other cell.
    const auto row = [](const std::string& first) {
        std::string line = first;
        for (int c = 1; c < WordTableColumns; c++)
            line += "\t ";
        return line + "\r\n";
    };
    std::string text = FillPlaceholders(PaperText(863, "'#' : Principales catégories grammaticales"), {questionName}) +
                       "\r\n" + WordTableHeader() + "\r\n";
    for (int k = 0; k < GrammaticalCategoryCount; k++)
    {
        if (!ticked[k])
            continue;
        const GrammaticalCategory& category = GrammaticalCategories[k];
        text += row(" ") + row(" ") + row(PaperText(category.text, category.label)) + row(" ");
        // The words are taken afresh for each category, so the maximum holds per category: 50 with
        // three ticked gives up to 150 words. A category without words shows its label alone.
        text += WordTableRows(TakeTableWords(lexicon, maxWords, minFrequency, category.letters));
    }
    return text;
}

std::string WordListResultText(TextLexicon& lexicon, const std::string& questionName, int maxWords, int minFrequency,
                               bool lemmatised)
{
    const bool reduced = lexicon.options.ignoreToolWords;
    const std::string qualifier = lemmatised ? (reduced ? PaperText(876, "lemmatisé et réduit") : PaperText(877, "lemmatisé"))
                                  : reduced  ? PaperText(878, "réduit")
                                             : std::string();
    std::string title;
    // A minimum of 1 restricts nothing, so the title is then that of the full list, with its word
    // count.
    if (maxWords > 0 || minFrequency > 1)
        title = FillPlaceholders(PaperText(874, "'#' : Liste des #mots les plus fréquents du lexique #"),
                                 {questionName, std::string(), qualifier});
    else
        title = FillPlaceholders(PaperText(875, "'#' : Liste des # mots du lexique #"),
                                 {questionName, std::to_string(lexicon.listedCount), qualifier});
    return title + "\r\n" + WordTableHeader() + "\r\n" + WordTableRows(TakeTableWords(lexicon, maxWords, minFrequency));
}

std::string SegmentsResultText(const std::string& questionName, const SegmentSearchResult& result,
                               bool toolWordsIgnored, const std::string& lines)
{
    std::string text = FillPlaceholders(PaperText(871, "'#' : # Principaux #segments répétés"),
                                        {questionName, std::to_string(result.segments.size()),
                                         toolWordsIgnored ? PaperText(872, "quasi-") : std::string()});
    text += "\r\n" + PaperText(873, "Segments répétés\tNb") + "\r\n" + lines;
    // Runs over the whole text, so the colon of the title and any in the question's name become
    // TABs too.
    std::replace(text.begin(), text.end(), ':', '\t');
    return text;
}

} // namespace quorin
