/*
 * Keeps the single settings object the listing code shares, presets it for characteristic answers,
 * turns the typed words into marks in the lexicon and names the sort keys.
 */
#include "analysis/text/verbatim/VerbatimSettings.h"

#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/text/lexicon/TextLexicon.h"

namespace quorin
{

VerbatimSettings& Verbatim()
{
    static VerbatimSettings settings;
    return settings;
}

void PresetCharacteristicAnswers(VerbatimSettings& s, int contextVariable)
{
    s.groupingVariable = contextVariable;
    // 0x14A42 is NoHeaderLines, CutToPieces, GroupAnswers, LimitAnswers, OrderAnswers and
    // ListAnswerTexts.
    s.flags = s.confirmedFlags = 0x14A42;
    s.sortKey = SortByCharacteristicScore;
    s.characteristicAnswers = true;
}

int MarkPanelWords(TextLexicon& lexicon, VerbatimSettings& s)
{
    lexicon.ClearMarks();
    int found = 0;
    std::string word;
    // The added blank closes the last word: "eau;prix" yields "eau" at the semicolon and "prix" at
    // this blank.
    const std::string text = s.panelWords + " ";
    for (const char c : text)
    {
        if (c != ' ' && c != ';' && c != ',')
        {
            word += c;
            continue;
        }
        if (!word.empty())
        {
            int form = -1;
            if (lexicon.FindWord(word.c_str(), &form) >= 0 && form >= 0)
            {
                // The mark goes on the form's root, and a word typed twice counts twice.
                lexicon.SetMarked(lexicon.Root(form), true);
                found++;
            }
        }
        word.clear();
    }
    if (found > 0)
        s.flags |= OnlyConcernedElements;
    return found;
}

std::string SortKeyLabel(int key)
{
    static const char* const labels[] = {"Nombre de mots",
                                         "Nombre de mots marqués",
                                         "Valeurs de la variable illustrative",
                                         "Banalité de la réponse",
                                         "Intensité des mots marqués",
                                         "Réponses les plus caractéristiques"};
    // A key outside 0 to 5 gets the first label.
    return FrenchText(labels[key >= 0 && key <= 5 ? key : 0]);
}

} // namespace quorin
