/*
 * Turns the state of the principal components analysis into the wording printed with its result.
 * UpdateAcpTexts drives the rest: it counts the shown and hidden observations, then has the notes,
 * the title and the commentary built from the current map block, the computation's counters and
 * the survey document. Each sentence is looked up by number through FactorPaperText and has its
 * "#" filled by FillFactorText, which works on the argument slots shared with the program's
 * messages. The notes go to the analysis state, where the window reads them; the title and the
 * commentary go to the result table.
 */
#include "analysis/analyses/factor/AcpTexts.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/tables/DistributionComparison.h"

#include <cstdio>
#include <vector>

namespace quorin
{

namespace
{

// Texts 20001 to 20003 of the factorial results share their numbers with
// older paper texts of the table ("Total" ...): they are taken by text.
constexpr int FirstNumberedFactorText = 20004;

// Takes the arguments already formatted: their strings are complete before FillFactorText touches
// the shared message slots.
std::string AcpFilled(int number, const char* french, std::vector<std::string> arguments)
{
    return FillFactorText(FactorPaperText(number, french), arguments);
}

// Shares are stored in hundredths of a percent: an entry of 4523 gives 45.23.
double AcpShare(const MapBlock& b, int axis) { return b.Factor(axis, FactorShareEntry) / 100.0; }

// Gives the number alone; the "%" belongs to the sentence it is put into.
std::string AcpPercent(double value)
{
    return FormatDecimalText(false, 2, value);
}

// Adds the lines that hold for the map display only; in the other modes the text stays as it was.
// The share of inertia is given for the two axes now on the map, so it changes when the user moves
// to another axis.
void AcpCommentMapLines(std::string& text, const MapBlock& b, int hiddenByAngle)
{
    const SurveyDocument& doc = EngineSurvey();
    const bool observations = (b.displayFlags & ShowObservations) != 0;
    if (b.displayMode == 3)
    {
        const double both = AcpShare(b, b.horizontalAxis) + AcpShare(b, b.verticalAxis);
        text += AcpFilled(20018, "Part d'inertie expliquée par les deux axes : #%.", {AcpPercent(both)}) + "\r\n";
        if (observations)
        {
            // With regrouping on, one point stands for a grid cell, and the sentence depends on
            // whether the cell's count is printed or shown by the point's size. Without it each
            // point is one observation.
            if (b.observationDisplay & RegroupOnGrid)
                text += (b.observationDisplay & PrintCellCount)
                            ? AcpFilled(20019, "Les nombres indiquent l'effectif de chaque maille de la grille.", {})
                            : AcpFilled(20020, "La taille des points est proportionnelle à l'effectif de chaque maille de la grille.", {});
            else
                text += AcpFilled(20021, "Chaque point représente une observation.", {});
            text += "\r\n";
            // The colour bit can be set while the question index is not valid, so both are checked
            // before the name is read.
            if ((b.observationDisplay & ColourByQuestion) && IsValidQuestionIndex(doc, b.colourQuestion))
                text += AcpFilled(20022, "Les points sont coloriés selon les modalités de '#'.",
                                  {GetQuestionName(doc, b.colourQuestion)}) + "\r\n";
            // Both values are needed: the threshold may be on and hide nothing, and then the line
            // is left out. The byte B0 is the degree sign in the Windows Latin code page; it is
            // added to the argument, not to the UTF-8 French literal.
            if (b.projectionThresholdOn && hiddenByAngle > 0)
                text += AcpFilled(20023, "# observations éloignées du plan ne sont pas représentées (seuil de projection : #).",
                                  {std::to_string(hiddenByAngle), std::to_string(b.projectionAngle) + "\xB0"}) + "\r\n";
        }
    }
}

} // namespace

// Works on its own copy of the text and returns it.
std::string FillFactorText(std::string text, const std::vector<std::string>& arguments)
{
    // The slots are shared with other messages, so they are emptied first; otherwise a text with
    // more "#" than arguments could pick up values of an earlier message. Arguments beyond the
    // number of slots are dropped.
    ClearMessageArguments();
    for (std::size_t i = 0; i < arguments.size() && i < MessageArguments().size(); i++)
        MessageArguments()[i] = arguments[i];
    FillPlaceholders(text);
    return text;
}

// Numbers below 20004 are looked up by their French text, the others by their offset from
// PaperTextBase. Callers with no number pass UnnumberedText itself, which comes back unchanged as
// long as it stays below 20004.
std::string FactorPaperText(int number, const char* frenchUtf8)
{
    return PaperText(number >= FirstNumberedFactorText ? number - PaperTextBase : UnnumberedText, frenchUtf8);
}

// For two criteria named Age and Revenu the second line reads "Variables : Age, Revenu." and ends
// with a line break.
std::string AcpNotesText()
{
    const SurveyDocument& doc = EngineSurvey();
    std::string text = FactorPaperText(20001, "Analyse en composantes principales%0DVariables :");
    // The loaded texts turn %0D into a line break; the French literal keeps it.
    for (std::size_t at = text.find("%0D"); at != std::string::npos; at = text.find("%0D"))
        text.replace(at, 3, "\r\n");
    const std::vector<int>& criteria = AcpCriteria();
    for (std::size_t i = 0; i < criteria.size(); i++)
        text += (i == 0 ? " " : ", ") + GetQuestionName(doc, criteria[i]);
    return text + ".\r\n";
}

// In mode 1 the matrix bit alone decides, and anything else is the diagram. A map showing neither
// observations nor criteria has an empty title, as has an unknown mode.
std::string AcpTitle(const MapBlock& b)
{
    const bool observations = (b.displayFlags & ShowObservations) != 0;
    const bool criteria = (b.displayFlags & ShowCriteria) != 0;
    switch (b.displayMode)
    {
    case 1:
        return (b.displayFlags & ShowCorrelationMatrix) ? FactorPaperText(20002, "Matrice des corrélations")
                                                         : FactorPaperText(20003, "Diagramme des corrélations");
    case 2: return FactorPaperText(20004, "Tableau des contributions");
    case 3:
        if (observations && criteria)
            return FactorPaperText(20005, "Cartes des observations et des critères");
        if (observations)
            return FactorPaperText(20006, "Carte des observations");
        if (criteria)
            return FactorPaperText(20007, "Carte des critères");
        return "";
    default: return "";
    }
}

// The sentence carries its own line break, so AcpCommentText can append the result without testing
// whether it is empty.
std::string WeightNotAppliedSentence()
{
    const SurveyDocument& doc = EngineSurvey();
    if (!WeightingOn(doc))
        return std::string();
    return AcpFilled(UnnumberedText,
                     "La pondération (#) n'est pas appliquée : l'analyse compte chaque observation une fois.",
                     {GetQuestionName(doc, doc.weightQuestion)}) +
           "\r\n";
}

// Builds the commentary from top to bottom: what the display mode shows, how non-responses were
// treated, the map's details, then the weight. Each sentence ends with its own line break, so a
// part can be absent without leaving a blank line.
std::string AcpCommentText(const MapBlock& b, int shown, int hiddenByAngle)
{
    const AcpState& s = Acp();
    std::string text;
    const int n = s.work.Criteria();
    if (b.displayMode == 1)
    {
        // Cronbach's alpha is given only when allScales is set.
        if (s.allScales)
            text += AcpFilled(UnnumberedText, "Alpha de Cronbach : #",
                              {FormatDecimalText(true, CurrentSettings().ratioDecimals,
                                                 CronbachAlpha(AcpCriteria(), false))}) + "\r\n";
        text += (b.displayFlags & ShowCorrelationMatrix)
                    ? AcpFilled(20009, "La matrice donne les coefficients de corrélation des critères deux à deux.", {})
                    : AcpFilled(20010, "L'épaisseur du trait joignant deux critères est proportionnelle à la corrélation de ces deux critères.", {});
        text += "\r\n";
    }
    else if (b.displayMode == 2)
        text += AcpFilled(20011, "Contributions des critères aux # premiers facteurs.", {std::to_string(b.factorCount)}) +
                "\r\n";
    else if (b.displayMode == 3)
    {
        const bool observations = (b.displayFlags & ShowObservations) != 0;
        const bool criteria = (b.displayFlags & ShowCriteria) != 0;
        if (observations && criteria)
            text += AcpFilled(20012, "La carte représente # critères et # observations.",
                              {std::to_string(n), std::to_string(shown)});
        else if (observations)
            text += AcpFilled(20013, "La carte représente # observations.", {std::to_string(shown)});
        else
            text += AcpFilled(20014, "La carte représente # critères.", {std::to_string(n)});
        text += "\r\n";
    }
    // Exclusion goes first because it has a count to report; the rule for replaced non-responses
    // is stated only when no observation was excluded.
    if (s.work.excluded > 0)
        text += AcpFilled(20015, "# observations ayant des non-réponses sont ignorées.", {std::to_string(s.work.excluded)}) +
                "\r\n";
    else if (s.work.replaced > 0)
        text += (s.nonResponseRule == 0 ? AcpFilled(20016, "La valeur 0 est attribuée aux non-réponses.", {})
                                        : AcpFilled(20017, "Les observations ayant des non-réponses sont ignorées.", {})) +
                "\r\n";
    AcpCommentMapLines(text, b, hiddenByAngle);
    text += WeightNotAppliedSentence();
    return text;
}

// Does nothing without a current result and its map block, so a refresh may call it at any moment.
void UpdateAcpTexts()
{
    ResultTable* t = CurrentResult();
    const MapBlock* b = CurrentMapBlock();
    if (t == nullptr || b == nullptr)
        return;
    const ObservationArrays& a = Observations();
    int shown = 0;
    int hidden = 0;
    // Unselected and excluded observations enter neither count. With 100 selected, 3 of them
    // excluded and 10 hidden by the threshold, shown is 87 and hidden is 10.
    for (int i = 0; i < a.count; i++)
    {
        if (!IsObservationSelected(EngineSurvey(), i) || a.excluded[static_cast<std::size_t>(i)])
            continue;
        // The mode bit is tested before the hidden flags are read; without coordinates an
        // observation counts as shown.
        if ((a.mode & ArrayCoordinates) && a.hidden[static_cast<std::size_t>(i)])
            hidden++;
        else
            shown++;
    }
    // Set before the frozen test, so the window's title strip follows the criteria even when the
    // table keeps the user's texts.
    Acp().notesText = AcpNotesText();
    // The legend dialog's "Ne plus modifier" keeps the user's title and comment.
    if (t->TextsFrozen)
        return;
    t->Title = AcpTitle(*b);
    t->Notes = AcpCommentText(*b, shown, hidden);
}

} // namespace quorin
