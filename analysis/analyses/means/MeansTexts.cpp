/*
 * Turns the computed table of means into text: one string per cell, then the title and the comment
 * under the table. The functions read the current result and its category means record, and write
 * nothing when either is missing. The title and comment are appended to what the table already
 * holds, so a second call on the same table would repeat them. The comment looks at the cell
 * marks, so these must be set before it is built.
 */
#include "analysis/analyses/means/MeansTexts.h"

#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/significance/Significance.h"

#include <cstdio>

namespace quorin
{

namespace
{

constexpr int ComparisonOfMeans = 4;

std::string CellFigure(const ResultTable& t, double value, bool withPercent = true)
{
    // The integer display returns here, so a share shown this way has neither decimals nor a
    // percent sign.
    if (MeansDisplayFlags(t) & MeansIntegerDisplay)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(ToStoredInt(value)));
        return text;
    }
    std::string text = MeansNumberText(value);
    if (withPercent && MeansContent(t) == ShowShares)
        text += "%";
    return text;
}

std::string ContentSentence(const ResultTable& t)
{
    // The rule for non-responses changes only the sentences for means and deviations; counts, sums
    // and shares have one wording each.
    const bool zero = MeansAsZero(t);
    switch (MeansContent(t))
    {
    case ShowMeans:
        return zero ? PaperText(330, "Les valeurs du tableau sont les moyennes calculées en attribuant une valeur 0 aux non-réponses.")
                    : PaperText(329, "Les valeurs du tableau sont les moyennes calculées sans tenir compte des non-réponses.");
    case ShowDeviations:
        return zero ? PaperText(332, "Les valeurs du tableau sont les écarts-types calculés en attribuant une valeur 0 aux non-réponses.")
                    : PaperText(331, "Les valeurs du tableau sont les écarts-types calculés sans tenir compte des non-réponses.");
    case ShowCounts:
        return PaperText(333, "Les valeurs du tableau sont, pour chaque critère et chaque modalité, le nombre "
                              "d'observations hormis les non-réponses.");
    case ShowSums: return PaperText(334, "Les valeurs du tableau sont les sommes pour chaque catégorie.");
    case ShowShares: return PaperText(335, "Les valeurs du tableau sont les parts pour chaque catégorie.");
    default: return "";
    }
}

// Writes one line per criterion, with column c of the record's variances matched to header c; both
// are counted from 1. The confidence is a fraction, so 0.95 is multiplied to 95 before the percent
// sign is added and the text goes through the cap.
void AppendFisherLines(ResultTable& t, const CategoryMeansRecord& m)
{
    t.Notes += PaperText(339, "Résultats du test de Fisher :") + "\r\n";
    const std::string form = PaperText(340, "V_inter = #, V_intra = #, F = #, 1-p = #");
    for (int c = 1; c <= t.ColumnCount; c++)
    {
        const MeansVariance& v = m.variance[static_cast<std::size_t>(c)];
        const std::string figures = FillPlaceholders(
            form, {MeansNumberText(v.inter), MeansNumberText(v.intra), MeansNumberText(v.F),
                   CapHundredPercent(MeansNumberText(v.confidence * 100.0) + "%")});
        t.Notes += t.ColumnHeaders[static_cast<std::size_t>(c)] + " : " + figures + "\r\n";
    }
    t.Notes += "\r\n";
}

} // namespace

std::string MeansNumberText(double value) { return FormatDecimalText(true, Display().numberDecimals, value); }

std::string FormatMeansCell(int row, int column)
{
    const ResultTable* table = CurrentResult();
    const CategoryMeansRecord* m = CurrentCategoryMeans();
    // Both indexes are bounded by the slots of the value arrays, not by the table's own row and
    // column counts.
    if (!table || !m || row < 0 || column < 0 || row >= ResultSlots || column >= ResultSlots)
        return "";
    const ResultTable& t = *table;
    // This test comes before the header and label cases, so a row with this flag gives empty text
    // in every column, its label included.
    if (t.RowFlags[static_cast<std::size_t>(row)] & 0x80u)
        return "";
    if (row == 0)
        return t.ColumnHeaders[static_cast<std::size_t>(column)];
    if (column == 0)
        return t.RowLabels[static_cast<std::size_t>(row)];
    const double value = t.ShownValues[row][column];
    // The missing value is a marker compared exactly; it must be caught before formatting or it
    // would be printed as a figure.
    if (value == MeansMissingValue)
        return Display().nonResponseText;
    std::string text = CellFigure(t, value);
    // The mean is added only when the cell shows something else. A share of 12 with a mean of 3
    // gives the 12 with its percent sign, then the 3 in brackets without one, because a mean is
    // not a percentage. A missing mean puts the non-response text in the brackets.
    if ((MeansDisplayFlags(t) & MeansMeanInBrackets) && MeansContent(t) != ShowMeans)
    {
        const double mean = m->means[row][column];
        text += " (" + (mean == MeansMissingValue ? Display().nonResponseText : CellFigure(t, mean, false)) + " )";
    }
    return text;
}

void BuildMeansTitle()
{
    ResultTable* t = CurrentResult();
    const CategoryMeansRecord* m = CurrentCategoryMeans();
    if (!t || !m)
        return;
    const SurveyDocument& doc = EngineSurvey();
    t->Title += FillPlaceholders(PaperText(327, "Tableau de moyennes de #"), {GetQuestionName(doc, m->counts.rowQuestion)});
    t->Title += "\r\n" + PaperText(328, "Critères évalués :") + " ";
    // The comma goes before each name but the first, so a single criterion gets none and the
    // closing full stop follows directly.
    for (std::size_t c = 0; c < m->criteria.size(); c++)
        t->Title += (c > 0 ? ", " : "") + GetQuestionName(doc, m->criteria[c]);
    t->Title += ".";
}

void BuildMeansComment()
{
    ResultTable* table = CurrentResult();
    const CategoryMeansRecord* m = CurrentCategoryMeans();
    if (!table || !m)
        return;
    ResultTable& t = *table;
    // An unknown content gives an empty sentence, and then no blank line is added.
    const std::string content = ContentSentence(t);
    if (!content.empty())
        t.Notes += content + "\r\n";
    const int tests = MeansTestFlags(t);
    if (tests & MarkDiscriminatingCriteria)
    {
        bool any = false;
        // Row 0 holds the criteria names, so a framed mark there means that the criterion
        // discriminates. One such column is enough to choose the first sentence.
        for (int c = 1; c <= t.ColumnCount; c++)
            any = any || (t.CellMarks[0][c] & MarkFramed) != 0;
        t.Notes += (any ? PaperText(336, "Les noms des critères discriminants sont encadrés.")
                        : PaperText(337, "Aucun critère ne permet de discriminer les catégories.")) +
                   "\r\n";
    }
    if (tests & MarkDifferentMeans)
        t.Notes += FillPlaceholders(PaperText(338, "Les nombres encadrés correspondent à des moyennes par catégorie "
                                                   "significativement différentes (test t) de l'ensemble de "
                                                   "l'échantillon (au risque de #)."),
                                    {FormatThreshold(SignificanceThresholds()[ComparisonOfMeans][3], ComparisonOfMeans)}) +
                   "\r\n";
    if (tests & WriteFisherResults)
        AppendFisherLines(t, *m);
}

} // namespace quorin
