/*
 * Composes the title, the commentary and the entry labels shown with a multiple correspondence
 * result. UpdateMcaTexts counts the selected observations, has BuildMcaTitle and BuildMcaComment
 * make the two texts, and stores them in the state shared through Mca() and, when the current
 * result is of this kind, in that result too. The builders append to one string; the numbered
 * sentences come through McaText, which gets the French wording alongside the number. The
 * commentary follows the map block's display mode, flags and axes, so the update has to run again
 * after these change.
 */
#include "analysis/analyses/mca/McaTexts.h"

#include "analysis/shell/util/NumberFormat.h"
#include "analysis/analyses/factor/AcpTexts.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/analyses/mca/McaData.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace quorin
{

namespace
{

constexpr const char* MtLineEnd = "\r\n";

// The caller gives two text numbers because each display has its own pair: 29 and 30 for the map,
// 39 and 40 for the contributions, 42 and 43 for the Burt table. Option 0 takes the first, another
// value the second.
std::string MtNonResponseSentence(int ignored, int counted)
{
    return Mca().nonResponseOption == 0
               ? McaText(ignored, "Les non-réponses ont été ignorées.")
               : McaText(counted, "Les non-réponses ont été prises en compte dans le calcul mais ne sont pas dessinées.");
}

void MtLine(std::string& text, const std::string& line) { text += line + MtLineEnd; }

// Pairs the short label of every entry with its category text, all on one line, with two spaces
// after each pair.
std::string MtLegend(const MapBlock& b)
{
    (void)b;
    std::string text;
    for (const McaEntry& e : Mca().entries)
        text += McaShortLabel(e) + " : " + McaCategoryLabel(e) + "  ";
    return text;
}

// Expects excluded and hidden to be separate parts of selected. With 200 selected and 15 excluded
// the text speaks of 185 observations; those hidden by the angle threshold are still among them
// and are reported by the last sentence.
void MtMapComment(std::string& text, const MapBlock& b, int selected, int excluded, int hidden)
{
    const McaState& s = Mca();
    const bool categories = (b.displayFlags & ShowCategories) != 0;
    const bool observations = (b.displayFlags & ShowObservations) != 0;
    const std::string n = std::to_string(s.entries.size());
    const std::string shown = std::to_string(selected - excluded);
    if (!categories)
        MtLine(text, McaText(27, "La carte montre les coordonnées des # observations.", {shown}));
    else if (observations)
        MtLine(text, McaText(25, "La carte montre les positions des # modalités et les coordonnées des # observations.",
                           {n, shown}));
    else
        MtLine(text, McaText(26, "La carte montre les positions des # modalités.", {n}));
    char total[32];
    // The two shares are added before the division by 100: 4512 and 2030 give the value 65.42.
    std::snprintf(total, sizeof total, "%s",
                  FormatDecimalText(false, 2, (b.Factor(b.horizontalAxis, FactorShareEntry) +
                                               b.Factor(b.verticalAxis, FactorShareEntry)) / 100.0)
                      .c_str());
    MtLine(text, McaText(28, "#% de la variance est expliquée par les deux axes représentés.", {total}));
    MtLine(text, MtNonResponseSentence(29, 30));
    if (s.removedCategories > 0 && categories)
        MtLine(text, McaText(31, "# modalités n'ont pas été prises en compte (effectif nul).",
                           {std::to_string(s.removedCategories)}));
    if (excluded != 0 && observations)
        MtLine(text, McaText(32, "# observations ne sont pas représentées (non-réponse à l'une au moins des questions).",
                           {std::to_string(excluded)}));
    // The remaining sentences describe the observation points, so a map of categories alone ends
    // here.
    if (!observations)
        return;
    const SurveyDocument& doc = EngineSurvey();
    // Off the grid an observation has its own point and can take the colour of a question's
    // category. On the grid the size by cell count is tested first, so it wins when both grid
    // options are set.
    if (!(b.observationDisplay & RegroupOnGrid))
    {
        MtLine(text, McaText(35, "Chaque observation est représentée par un point."));
        if ((b.observationDisplay & ColourByQuestion) && IsValidQuestionIndex(doc, b.colourQuestion))
            MtLine(text, McaText(36, "Les couleurs (ou motifs) sont les modalités de la question '#'",
                               {GetQuestionName(doc, b.colourQuestion)}));
    }
    else if (b.observationDisplay & SizeByCellCount)
        MtLine(text, McaText(33, "Les points sont de taille proportionnelle au nombre d'observations pour chaque maille de la grille."));
    else if (b.observationDisplay & PrintCellCount)
        MtLine(text, McaText(34, "Les nombres sont les nombres d'observations dans chaque maille de la grille."));
    if (b.projectionThresholdOn && hidden != 0)
    {
        // The degree sign in the program's code page.
        const std::string angle = std::to_string(b.projectionAngle) + "\xB0";
        MtLine(text, McaText(37, "Pour # observations, l'effet de perspective est supérieur au seuil indiqué (angle > #). Ces observations ne sont pas représentées.",
                           {std::to_string(hidden), angle}));
    }
}

} // namespace

std::string McaText(int n, const char* frenchUtf8, std::initializer_list<std::string> arguments)
{
    std::string text = FillFactorText(PaperText(n, frenchUtf8), std::vector<std::string>(arguments));
    // Each search resumes where the last replacement began. The inserted line break holds no
    // percent sign, so the loop moves on and ends.
    for (std::size_t at = text.find("%0D"); at != std::string::npos; at = text.find("%0D", at))
        text.replace(at, 3, MtLineEnd);
    return text;
}

std::string McaShortLabel(const McaEntry& e)
{
    const std::string name = GetQuestionName(EngineSurvey(), e.question);
    // A name beginning with A and code 3 give "A3". With an empty name substr(0, 1) is empty as
    // well, which leaves the code alone.
    return name.substr(0, 1) + std::to_string(e.code);
}

std::string McaCategoryLabel(const McaEntry& e)
{
    return e.nonResponse ? NonResponseText() : GetCategoryLabel(EngineSurvey(), e.question, e.code);
}

std::string McaEntryLabel(const McaEntry& e, const MapBlock& b)
{
    return b.shortCategoryNames ? McaShortLabel(e) : McaCategoryLabel(e);
}

std::string BuildMcaTitle()
{
    const SurveyDocument& doc = EngineSurvey();
    std::string text = McaText(24, "Analyse des correspondances multiples%0DVariables :");
    const std::vector<int>& questions = Mca().questions;
    // The heading ends in a colon without a space, hence the different first separator: two
    // questions read "Variables : Q1, Q2."
    for (std::size_t i = 0; i < questions.size(); i++)
        text += (i == 0 ? " " : ", ") + GetQuestionName(doc, questions[i]);
    return text + ".";
}

std::string BuildMcaComment(const MapBlock& b, int selected, int excluded, int hidden)
{
    const McaState& s = Mca();
    std::string text;
    // Mode 3 is the map and mode 2 the contributions; whatever else the mode holds gets the Burt
    // table's wording.
    if (b.displayMode == 3)
        MtMapComment(text, b, selected, excluded, hidden);
    else if (b.displayMode == 2)
    {
        // Axes are numbered from 0, so axes 0 and 2 announce the first 3 axes.
        MtLine(text, McaText(38, "Le tableau donne, pour les # premiers axes factoriels, les contributions relatives (positives et négatives) des modalités.",
                           {std::to_string(std::max(b.horizontalAxis, b.verticalAxis) + 1)}));
        MtLine(text, MtNonResponseSentence(39, 40));
    }
    else
    {
        MtLine(text, McaText(41, "Le tableau est le tableau des effectifs (tableau de Burt) pour les # modalités.",
                           {std::to_string(s.entries.size())}));
        MtLine(text, MtNonResponseSentence(42, 43));
        if (s.removedCategories > 0)
            MtLine(text, McaText(44, "# modalités n'ont pas été prises en compte (effectif nul).",
                               {std::to_string(s.removedCategories)}));
    }
    // The Burt table gets the legend whatever the naming option; the other two displays get it
    // only when their entries carry short names.
    if (b.displayMode != 3 && b.displayMode != 2)
        MtLine(text, MtLegend(b));
    else if (b.shortCategoryNames)
        MtLine(text, MtLegend(b));
    text += WeightNotAppliedSentence();
    return text;
}

void UpdateMcaTexts()
{
    McaState& s = Mca();
    // Without a map block there is no display to describe, and the earlier texts stay as they are.
    const MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
        return;
    const SurveyDocument& doc = EngineSurvey();
    const ObservationArrays& a = Observations();
    int selected = 0, excluded = 0, hidden = 0;
    for (int i = 0; i < a.count; i++)
        if (IsObservationSelected(doc, i))
        {
            selected++;
            excluded += a.excluded[static_cast<std::size_t>(i)] != 0;
            // An excluded observation is not counted as hidden, which keeps the two figures from
            // overlapping. The hidden marks are read only when the arrays hold coordinates.
            hidden += !a.excluded[static_cast<std::size_t>(i)] && (a.mode & ArrayCoordinates) &&
                      a.hidden[static_cast<std::size_t>(i)] != 0;
        }
    ResultTable* t = CurrentResult();
    // A result of another kind must keep its own title and notes. From here on a null t means that
    // only the analysis state is written.
    if (t != nullptr && t->Kind != McaResultKind)
        t = nullptr;
    // The legend dialog's "Ne plus modifier" keeps the user's title and comment.
    if (t != nullptr && t->TextsFrozen)
    {
        // The copy runs from the table to the state here, because the window's title strip is
        // filled from notesText.
        s.notesText = t->Title;
        s.commentText = t->Notes;
        return;
    }
    s.notesText = BuildMcaTitle();
    s.commentText = BuildMcaComment(*b, selected, excluded, hidden);
    if (t != nullptr)
    {
        t->Title = s.notesText;
        t->Notes = s.commentText;
    }
}

} // namespace quorin
