/*
 * Builds the printed title and comment of a multiple regression and of a two-variable correlation
 * from the shared `Regression()` state and the display options of the map block.
 * UpdateRegressionTitles hands them to the current result table, choosing the pair of texts by the
 * table's kind. RegressionComment selects the blocks that suit the display mode, and the line
 * helpers it joins return text already ended by a line break, or an empty string when they have
 * nothing to report. Variables are named by entry, 0 being the variable to explain. The texts
 * describe the last pass and model, so both must be up to date beforehand.
 */
#include "analysis/analyses/regression/RegressionTexts.h"

#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/tables/DistributionComparison.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/significance/Significance.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorin
{

namespace
{

constexpr const char* RegLineEnd = "\r\n";
// A coefficient this small against its standard error is of little influence.
constexpr double RegWeakRatio = 1.96;

int RegDecimals() { return CurrentSettings().ratioDecimals; }
// Means and deviations are written as the means tables write them.
int MeanDecimals() { return Display().numberDecimals; }

// A negative `decimals`, the default, stands for the ratio decimals of the settings; 0 is a real
// choice and is passed on as it is.
std::string RegNumber(double value, int decimals = -1)
{
    return FormatDecimalText(true, decimals < 0 ? RegDecimals() : decimals, value);
}

// A number with its sign always written, as the terms of an equation read.
std::string RegSigned(double value, int decimals)
{
    // The sign is written apart and the digits come from the absolute value: -0.8333 with 3
    // decimals gives "-" and then 0.833. signbit also catches a negative zero, which a comparison
    // with 0 would miss.
    return (std::signbit(value) ? "-" : "+") + FormatDecimalText(false, decimals, std::fabs(value));
}

// The '#' places are filled with the arguments in order, and the line marks are expanded last. A
// reworded text must keep the number and order of its '#' places.
std::string RegText(int n, const char* french, const std::vector<std::string>& arguments = {})
{
    return ExpandRegressionLineMarks(FillPlaceholders(PaperText(n, french), arguments));
}

bool RegIsWeak(const RegressionVariable& v)
{
    // A zero standard error counts as not weak, which also avoids the division. With a coefficient
    // of 0.9 and an error of 0.5 the ratio is 1.8, so the term is weak; 1.0 against 0.5 gives 2
    // and is not.
    return v.standardError != 0.0 && std::fabs(v.coefficient / v.standardError) < RegWeakRatio;
}

// `heading` and `line` are text numbers: the matrix and the profiles displays share this layout
// but each passes its own pair.
std::string RegMeansLines(int heading, int line)
{
    const RegressionState& s = Regression();
    std::string text = RegText(heading, "Moyennes et écarts-types des critères :") + RegLineEnd;
    for (int i = 0; i < s.work.n; i++)
        text += RegText(line, "'#' : moy = #, ect = #",
                     {RegressionVariableName(i), RegNumber(s.work.means[static_cast<std::size_t>(i)], MeanDecimals()),
                      RegNumber(s.work.deviations[static_cast<std::size_t>(i)], MeanDecimals())}) +
                RegLineEnd;
    return text;
}

std::string RegAlphaLine()
{
    // Not const: the alpha is computed at the first request and kept in the state, so a redisplay
    // does not compute it again. `alphaKnown` has to be cleared whenever the questions or the data
    // change. The range below needs at least one question, which RegressionComment checks before
    // calling.
    RegressionState& s = Regression();
    const std::vector<int> explanatory(s.questions.begin() + 1, s.questions.end());
    if (!s.alphaKnown && explanatory.size() >= 2)
        s.alpha = CronbachAlpha(explanatory, s.nonResponseAsZero);
    s.alphaKnown = true;
    // One item has no reliability to speak of.
    const std::string alpha = explanatory.size() < 2 ? std::string("-") : RegNumber(s.alpha);
    return RegText(632, "Alpha de Cronbach des critères explicatifs : #", {alpha}) + RegLineEnd;
}

// `weak` is only ever set here, not cleared, so the caller can run through all the terms and then
// know whether one of them was weak.
std::string RegTermLine(const RegressionModel& m, int i, bool& weak)
{
    const RegressionVariable& v = m.variables[static_cast<std::size_t>(i)];
    std::string mark;
    if (RegIsWeak(v))
    {
        weak = true;
        mark = m.stepwise ? RegText(624, "(Peu influent)") : RegText(626, "(Peu influent)");
    }
    // The stepwise line also reports what the term added to the explained variance and its partial
    // F.
    if (m.stepwise)
        return RegText(623, "'#' : coefficient = #, écart-type = #, variation SCR = #, F partiel = # #",
                    {RegressionVariableName(i), RegNumber(v.coefficient), RegNumber(v.standardError), RegNumber(v.r2Gain),
                     RegNumber(v.partialF), mark}) +
               RegLineEnd;
    return RegText(625, "'#' : coefficient = #, écart-type = # #",
                {RegressionVariableName(i), RegNumber(v.coefficient), RegNumber(v.standardError), mark}) +
           RegLineEnd;
}

// Finds the two terms of the model with the largest absolute correlation and warns about that pair
// only. On a tie the pair met first stays, as the comparison is strict.
std::string RegStrongPairLine(const RegressionModel& m)
{
    const RegressionState& s = Regression();
    int a = -1, b = -1;
    double best = 0.0;
    for (std::size_t p = 0; p < m.terms.size(); p++)
        for (std::size_t q = p + 1; q < m.terms.size(); q++)
            if (const double r = std::fabs(s.work.R(m.terms[p], m.terms[q])); r > best)
            {
                best = r;
                a = m.terms[p];
                b = m.terms[q];
            }
    // The threshold is a percentage while the correlation lies between 0 and 1: with a threshold
    // of 70, 0.85 gives 85 and the warning appears, 0.70 does not exceed it. `a` stays -1 when the
    // model has fewer than two terms or no pair correlates at all.
    if (a < 0 || 100.0 * best <= RegressionMap().linkThresholds[0])
        return "";
    return RegText(628,
                "Attention, les variables '#' et '#' sont fortement corrélées (coefficient de corrélation de #)",
                {RegressionVariableName(a), RegressionVariableName(b), RegNumber(best)}) +
           RegLineEnd;
}

std::string RegLeftOutLine(const RegressionModel& m)
{
    std::vector<std::string> names;
    // A variable offered to the model (`inModel` 1) whose entry order is still -1 was not taken in
    // by the stepwise method. Entry 0 is skipped because it is the variable to explain.
    for (int i = 1; i < static_cast<int>(m.variables.size()); i++)
        if (m.variables[static_cast<std::size_t>(i)].inModel == 1 && m.variables[static_cast<std::size_t>(i)].entryOrder == -1)
            names.push_back(RegressionVariableName(i));
    if (names.empty())
        return "";
    std::string joined;
    for (std::size_t k = 0; k < names.size(); k++)
        joined += (k ? ", " : "") + names[k];
    const std::string text =
        names.size() == 1
            ? RegText(630, "La variable # n'est pas significative et n'a pas été prise en compte dans la régression pas à pas.",
                   {joined})
            : RegText(629,
                   "Les variables # ne sont pas significatives et n'ont pas été prises en compte dans la régression pas à pas.",
                   {joined});
    return text + RegLineEnd + RegLineEnd;
}

std::string RegModelComment()
{
    const RegressionState& s = Regression();
    const RegressionModel& m = s.model;
    std::string text = RegText(618, "Equation de la régression :") + RegLineEnd;
    text += RegressionEquation() + RegLineEnd + RegLineEnd + RegLineEnd;
    if (m.stepwise)
        text += RegText(619,
                     "Le calcul est fait selon la méthode 'pas à pas ascendante'.%0DLes termes sont classés dans "
                     "l'ordre de leur importance pour l'explication de #.",
                     {RegressionVariableName(0)}) +
                RegLineEnd;
    // R2 is a fraction and is shown as a percentage with one decimal: 0.8734 reads 87.3.
    text += RegText(620, "Les # variables expliquent #% de la variance de #",
                 {std::to_string(m.TermCount()), FormatDecimalText(false, 1, 100.0 * m.R2()), RegressionVariableName(0)}) +
            RegLineEnd;
    text += RegText(621, "Coefficient de corrélation multiple :R = #", {RegNumber(m.multipleR)}) + RegLineEnd + RegLineEnd;
    text += RegText(622, "Significativité des paramètres :") + RegLineEnd;
    bool weak = false;
    for (int i : m.terms)
        text += RegTermLine(m, i, weak);
    text += RegLineEnd;
    if (weak)
        text += RegText(627, "Certains termes de l'équation sont peu influents, leur rapport coefficient / écart-type "
                          "est inférieur à 1,96") +
                RegLineEnd;
    text += RegStrongPairLine(m);
    // Without the stepwise method no variable is left out by the calculation, so the line has no
    // place there.
    if (m.stepwise)
        text += RegLeftOutLine(m);
    return text;
}

std::string RegMissingLine()
{
    const RegressionState& s = Regression();
    // `missingCount` decides whether there is anything to tell. When missing answers count as 0 no
    // observation is lost, so the rule is stated instead of the number left out.
    if (s.missingCount == 0)
        return "";
    if (s.nonResponseAsZero)
        return RegText(16, "La valeur 0 est attribuée aux non-réponses.") + RegLineEnd;
    return RegText(635, "# observations ne sont pas prises en compte (non-réponse à au moins un des critères).",
                {std::to_string(s.excludedCount)}) +
           RegLineEnd;
}

} // namespace

std::string ExpandRegressionLineMarks(std::string text)
{
    // The search resumes one character after the start of the replacement, which holds no mark
    // itself, so the loop ends. Both marks are 3 characters long, the length that is replaced.
    for (const auto& [mark, replacement] : {std::pair{"%0D", "\r\n"}, std::pair{"%09", "\t"}})
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
            text.replace(at, 3, replacement);
    return text;
}

std::string RegressionEquation(bool listOrder)
{
    const RegressionModel& m = Regression().model;
    // A copy is sorted, so the model keeps its terms in the order of entry.
    std::vector<int> terms = m.terms;
    if (listOrder)
        std::sort(terms.begin(), terms.end());
    std::string text = RegressionVariableName(0) + " = ";
    for (int i : terms)
        text += RegSigned(m.variables[static_cast<std::size_t>(i)].coefficient, 3) + " * " + RegressionVariableName(i) + " ";
    // Entry 0 of the model's variables carries the constant of the equation, not a slope, and is
    // therefore written last without a name.
    if (!m.variables.empty())
        text += RegSigned(m.variables[0].coefficient, 3);
    return text;
}

std::string RegressionTitle()
{
    const RegressionState& s = Regression();
    if (!s.allocated || s.questions.empty())
        return "";
    std::string text = RegText(639, "Régression multiple de # %0Dpour les variables", {RegressionVariableName(0)}) + " ";
    bool first = true;
    // The title goes by the `inModel` flags rather than by the terms, so under the stepwise method
    // it also names variables that were offered but did not enter.
    for (int i = 1; i < static_cast<int>(s.model.variables.size()); i++)
        if (s.model.variables[static_cast<std::size_t>(i)].inModel == 1)
        {
            text += (first ? "" : ", ") + RegressionVariableName(i);
            first = false;
        }
    return text + ".";
}

std::string RegressionComment()
{
    const MapBlock& d = RegressionMap();
    const RegressionState& s = Regression();
    if (!s.allocated || s.questions.size() < 2)
        return "";
    // The two-criteria chart has no comment at all, not even the line on missing answers.
    if (d.displayMode == RegressionProfilesMode && (d.displayFlags & RegressionTwoCriteriaBit) != 0)
        return "";
    std::string text;
    if (d.displayMode == RegressionCorrelationsMode && (d.displayFlags & RegressionMatrixBit) != 0)
        text = RegAlphaLine() + RegMeansLines(633, 634);
    else if (d.displayMode == RegressionProfilesMode && (d.displayFlags & RegressionProfileBit) != 0)
        text = RegMeansLines(636, 637);
    else if (d.displayMode == RegressionEquationMode && s.model.anyInModel)
        text = RegModelComment();
    // Displays without a block of their own, such as the diagram, still get the missing-answers
    // line and the closing line break.
    return text + RegMissingLine() + RegLineEnd;
}

std::string TwoVariableTitle()
{
    if (Regression().questions.size() < 2)
        return "";
    return RegText(360, "Corrélation # / #", {RegressionVariableName(0), RegressionVariableName(1)});
}

// Entry 1 is the abscissa and entry 0 the ordinate. The number of points is the selected
// observations less the excluded ones.
std::string TwoVariableComment(bool lineShown)
{
    const RegressionState& s = Regression();
    const MapBlock* b = CurrentMapBlock();
    if (s.questions.size() < 2 || b == nullptr)
        return "";
    const MapBlock& d = *b;
    const std::string x = RegressionVariableName(1);
    const std::string y = RegressionVariableName(0);
    std::string text = RegText(350, "Le graphique montre les # points de coordonnées # ; #",
                            {std::to_string(static_cast<long long>(s.Count())), x, y}) +
                       RegLineEnd;
    // Exactly two entries, the constant and one slope, make a straight line; with anything else
    // the equation block is left out.
    if (lineShown && s.model.variables.size() == 2)
    {
        const RegressionVariable& slope = s.model.variables[1];
        const double r = s.model.multipleR;
        text += RegText(385, "La dépendance #.", {SignificanceWording(r, 6, 2)}) + RegLineEnd + RegLineEnd;
        text += RegText(351, "Equation de la droite de régression : # = # * # + #",
                     {y, RegNumber(slope.coefficient), x, RegNumber(s.model.variables[0].coefficient)}) +
                RegLineEnd;
        // The multiple R carries no direction, so its sign is taken from the slope: 0.75 with a
        // slope of -1.2 is shown as negative. The percentage is cut, not rounded: 0.75 gives
        // 56.25, written 56.
        text += RegText(352, "Coefficient de corrélation : # (# explique #% de la variance de #)",
                     {RegSigned(slope.coefficient < 0.0 ? -std::fabs(r) : std::fabs(r), RegDecimals()), x, std::to_string(static_cast<int>(100.0 * r * r)), y}) +
                RegLineEnd;
        text += RegText(353, "Ecart-type du coefficient de régression : # #",
                     {RegNumber(slope.standardError), RegIsWeak(slope) ? RegText(354, "(Peu influent)") : std::string()}) +
                RegLineEnd + RegLineEnd;
    }
    if (s.excludedCount > 0)
        text += RegText(355, "# observations ne sont pas prises en compte (non-réponse à au moins un des critères).",
                     {std::to_string(s.excludedCount)}) +
                RegLineEnd;
    // Colours are mentioned only for ungrouped points, and only while the colour question is still
    // a valid index of the survey. On the grid, sizes take precedence over printed counts if both
    // options are set.
    if ((d.observationDisplay & RegroupOnGrid) == 0)
    {
        text += RegText(358, "Chaque observation est représentée par un point.") + RegLineEnd;
        if ((d.observationDisplay & ColourByQuestion) != 0 && IsValidQuestionIndex(EngineSurvey(), d.colourQuestion))
            text += RegText(359, "Les couleurs (ou motifs) sont les modalités de la question '#'.",
                         {GetQuestionName(EngineSurvey(), d.colourQuestion)}) +
                    RegLineEnd;
    }
    else if ((d.observationDisplay & SizeByCellCount) != 0)
        text += RegText(356, "Les points sont de taille proportionnelle au nombre d'observations pour chaque maille de la "
                          "grille.") +
                RegLineEnd;
    else if ((d.observationDisplay & PrintCellCount) != 0)
        text += RegText(357, "Les nombres sont les nombres d'observations dans chaque maille de la grille.") + RegLineEnd;
    return text;
}

void UpdateRegressionTitles()
{
    ResultTable* table = CurrentResult();
    // A table whose texts are frozen keeps the title and notes it has, whatever is recomputed.
    if (table == nullptr || table->TextsFrozen)
        return;
    if (table->Kind == RegressionResultKind)
    {
        table->Title = RegressionTitle();
        table->Notes = RegressionComment();
    }
    else if (table->Kind == CorrelationResultKind)
    {
        table->Title = TwoVariableTitle();
        table->Notes = TwoVariableComment(RegressionLineShown());
    }
}

} // namespace quorin
