/*
 * Builds the text results of the text analysis as strings and can write one of them to a temporary
 * file. The builders share a pattern: a title whose "#" places are filled, then rows, words or
 * expressions formatted by the tables and the lexicon, then TableEnd. VerbatimResultText is the
 * exception: it joins the title, the lexicon figures, the cited elements and the answers of
 * ListVerbatimAnswers, and adds no end mark after the answers. The expression and workshop texts
 * read shared state, so they show what is current when they are called.
 */
#include "analysis/text/verbatim/LexicalResultFile.h"

#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/tables/LexicalTable.h"
#include "analysis/text/verbatim/VerbatimListing.h"
#include "analysis/text/verbatim/VerbatimSettings.h"
#include "analysis/text/workshop/LexicalSummary.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "analysis/text/workshop/WorkshopViews.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace quorin
{

namespace
{

constexpr const char* TableEnd = "\r\n \r\n";

// Three characters become two and the search resumes at the replacement, which cannot match again:
// "a%0Db" gives "a", CR LF, "b".
std::string LineBreaks(std::string text)
{
    // "%0D" in a text is a line break, as the text loaders give it.
    for (std::size_t at = text.find("%0D"); at != std::string::npos; at = text.find("%0D", at))
        text.replace(at, 3, "\r\n");
    return text;
}

// The question and the figures of its lexicon, counted on the selected observations.
std::string LexicalSummaryText(const TextLexicon& lexicon, const VerbatimSource& source)
{
    // Counts the observations for which the source's read returns true; without a read function
    // the loop does not run and the count stays 0.
    int selected = 0;
    std::string answer;
    for (int i = 0; i < source.observationCount && source.read; i++)
    {
        // The buffer serves all observations, so the previous answer is emptied before the next
        // read. Its text is not used here, just the result of the read.
        answer.clear();
        selected += source.read(i, answer) ? 1 : 0;
    }
    return source.questionName + " - " + source.questionLabel + "\r\n\r\n" + LexiconFiguresText(lexicon, selected) +
           "\r\n\r\n";
}

} // namespace

std::string LexicalTableResultText(const LexicalTable& t, const TextLexicon& lexicon, const LexicalTableSettings& s,
                                   const std::string& questionName)
{
    // A kind that is neither the specific words nor the category summary takes the title of the
    // crossed lexical table.
    const std::string title =
        t.tableKind == SpecificWordsList ? PaperText(449, "'#' x '#' : Liste des mots spécifiques")
        : t.tableKind == CategorySummary ? PaperText(450, "'#' x '#' : Bilan pour chaque modalité")
                                         : PaperText(448, "'#' x '#' : Tableau lexical croisé");
    std::string text = FillPlaceholders(title, {questionName, t.criterionName}) + "\r\n\r\n";
    text += FormatTableHeader(t, s);
    const int rows = PresentedRowCount(t, lexicon, s);
    // The line break goes before the row, not after it, so the last row runs straight into
    // TableEnd.
    for (int k = 0; k < rows; k++)
        text += "\r\n" + FormatTableRow(t, lexicon, s, k, true);
    return text + TableEnd;
}

std::string CitedWordsText(const TextLexicon& lexicon, const VerbatimSettings& s)
{
    // The restriction counts only when a word is marked; with none marked, the whole listed
    // lexicon is written instead of an empty list.
    const bool markedOnly = s.Has(OnlyConcernedElements) && lexicon.markedCount > 0;
    const bool occurrences = lexicon.options.showOccurrences;
    const bool answers = lexicon.options.countObservations;
    // The note tells which figures follow the words. With neither figure shown, a single space
    // takes its place in the title.
    const std::string counts =
        occurrences && answers
            ? PaperText(473, "(avec les nombres d'occurrences et les nombres de réponses pour chaque mot)")
        : occurrences ? PaperText(474, "(avec les nombres d'occurrences pour chaque mot)")
        : answers     ? PaperText(475, "(avec les nombres de réponses pour chaque mot)")
                      : std::string(" ");
    // The values fill the "#" in order: the count, a space or nothing, "marqués" or nothing, the
    // note. Twelve marked words give "Liste des 12 mots marqués du lexique", and the "%0D" then
    // puts the note on its own line.
    std::string text = LineBreaks(FillPlaceholders(
        PaperText(471, "Liste des # mots## du lexique %0D#"),
        {std::to_string(markedOnly ? lexicon.markedCount : lexicon.listedCount), markedOnly ? " " : "",
         markedOnly ? PaperText(472, "marqués") : std::string(), counts}));
    text += "\r\n";
    int written = 0;
    for (int k = 0; k < lexicon.listedCount; k++)
    {
        // k is the place in the displayed list and w the word's index in the lexicon: the mark is
        // read by w, but FormatListedWord takes k.
        const int w = lexicon.displayOrder[static_cast<std::size_t>(k)];
        if (markedOnly && !lexicon.words[static_cast<std::size_t>(w)].marked)
            continue;
        text += FormatListedWord(lexicon, k);
        written++;
        // The separator depends on the words written, not on k, so skipped words leave no holes in
        // the columns. With 3 elements per line, words 1 and 2 are followed by a tab and word 3 by
        // a line break. The test above 0 also protects the modulo.
        const bool columns = s.Has(CitedOnColumns) && s.elementsPerLine > 0;
        text += columns && written % s.elementsPerLine != 0 ? "\t" : "\r\n";
    }
    return text + TableEnd;
}

std::string CitedExpressionsText(const VerbatimSettings& s)
{
    // The recount comes first because the selection test and the lines below read the list it
    // works on.
    StripOrRecountAll(true);
    // As for the words, the restriction is dropped when no expression is selected.
    const bool selectedOnly = s.Has(OnlyConcernedElements) && SelectedExpressionCount() > 0;
    std::string text = PaperText(476, "Liste d'expressions") + "\r\n";
    for (int k = 0; k < ExpressionCount(); k++)
        if (!selectedOnly || IsExpressionSelected(k))
            text += "\r\n" + Expressions().items[static_cast<std::size_t>(k)];
    return text + TableEnd;
}

// The listing is handed to the caller's pointer only when the answer texts are asked for;
// otherwise the target is left as it was.
std::string VerbatimResultText(const TextLexicon& lexicon, const VerbatimSettings& s, const SimilarityRules& rules,
                               const VerbatimSource& source, VerbatimListing* out)
{
    std::string text;
    if (s.characteristicAnswers)
        text = FillPlaceholders(PaperText(453, "'#' x '#' : Réponses caractéristiques"),
                                {source.questionName, source.groupingName});
    else
        text = FillPlaceholders(PaperText(454, "Textes extraits de '#'"), {source.questionName});
    // The stratum is added before the line breaks, so it stays on the title's line.
    if (!source.stratumName.empty())
        text += FillPlaceholders(PaperText(452, " (pour la strate #)"), {source.stratumName});
    text += "\r\n\r\n";
    if (s.lexicalSummary || s.Has(LexicalSummaryFlag))
        text += LexicalSummaryText(lexicon, source);
    if (s.Has(ListCitedElements))
        text += source.expressionMode ? CitedExpressionsText(s) : CitedWordsText(lexicon, s);
    if (s.Has(ListAnswerTexts))
    {
        VerbatimListing listing = ListVerbatimAnswers(lexicon, s, rules, source);
        // The text is taken before the listing is moved out, since the move may leave it empty.
        text += listing.text;
        if (out != nullptr)
            *out = std::move(listing);
    }
    return text;
}

std::string CitedElementsAndAnswerText(const TextLexicon& lexicon, const VerbatimSettings& s, bool expressionMode,
                                       const std::string& answer)
{
    return (expressionMode ? CitedExpressionsText(s) : CitedWordsText(lexicon, s)) + "\r\n\r\n" + answer;
}

std::string WorkshopViewResultText(const std::string& questionName, const std::string& stratumName)
{
    const int view = Workshop().view;
    // The range test relies on the order of the view constants, with the lexical table first and
    // the index last.
    if (view < LexicalTableView || view > IndexView)
        return std::string();
    const WorkshopViewRows built = BuildWorkshopViewRows(view);
    if (!built.failure.empty())
        return std::string();
    const std::string criterion = CurrentLexicalTable().criterionName;
    // Titled by the table shown: the expressions' lexical table stands in "Bilan par contexte".
    const int kind = WorkshopTableKind(view, Workshop().expressionMode);
    // The index is tested before the table kind because it is titled by the question alone.
    const std::string title = view == IndexView              ? PaperText(447, "'#' : Index")
                              : kind == SpecificWordsList ? PaperText(449, "'#' x '#' : Liste des mots spécifiques")
                              : kind == CategorySummary
                                  ? PaperText(450, "'#' x '#' : Bilan pour chaque modalité")
                                  : PaperText(448, "'#' x '#' : Tableau lexical croisé");
    std::string text = FillPlaceholders(title, {questionName, criterion}) + "\r\n\r\n";
    if (!stratumName.empty())
        text += FillPlaceholders(PaperText(451, "Strate : '#'"), {stratumName}) + "\r\n";
    for (std::size_t k = 0; k < built.rows.size(); k++)
        text += (k == 0 ? "" : "\r\n") + built.rows[k];
    return text + TableEnd;
}

// On success the file is left on disk and nothing here removes it later; the caller receives its
// path.
std::string WriteTemporaryResultFile(const std::string& text)
{
    std::string path;
    if (MakeTempFileName(&path) == 0)
        return std::string();
    // Binary mode keeps the CR LF of the text as they are; text mode on Windows would turn each
    // into CR CR LF.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f != nullptr && (text.empty() || std::fwrite(text.data(), 1, text.size(), f) == text.size());
    // fclose stands before the && so that the file is closed even after a failed write. Its result
    // counts too, because buffered data may fail to reach the disk only at closing.
    if (f != nullptr)
        ok = std::fclose(f) == 0 && ok;
    // A partly written file is deleted, so a failure returns no path to an incomplete result.
    if (!ok)
    {
        (void)DeleteNamedFile(path);
        return std::string();
    }
    return path;
}

} // namespace quorin
