/*
 * Writes the words that go with a flat table: title lines, statistics lines, the notes under it,
 * scale notations and a sentence comparing two rows. FlatTableComment drives the notes, calling
 * FlatStatisticsLines, DescribeQuestion, ChiSquareTest, ColumnNote and BaseNotes in that order,
 * and each appends to the text fields of CurrentResult(). The figures are read from the table as
 * its computation left them (chi-square, total row, shown base, column mode), so the table must be
 * computed first. Questions and labels come from EngineSurvey(). The notation and comparison
 * functions return their text and leave the table untouched.
 */
#include "analysis/tabulation/tables/FlatComment.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/tables/FlatTable.h"
#include "analysis/tabulation/Probability.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/tables/RowShares.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/significance/Significance.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorin
{

// A cell count of 0 is replaced by 1 in the division, so an empty table gives 0% instead of
// dividing by zero. 3 small cells out of 8 give 37.5%.
std::string SmallCellsText(int small, int cells)
{
    return std::to_string(small) + " (" + FormatDecimalText(false, 1, 100.0 * small / std::max(cells, 1)) + "%)";
}

namespace
{

// A category weight equal to this value stands for "no value": ScaleNotationText then writes the
// non-response text in place of the number.
constexpr double FlatTextMissing = 32767.0;

std::string Number(double value, int decimals) { return FormatDecimalText(true, decimals, value); }

int NumberDecimals() { return Display().numberDecimals; }

// Points into the survey document, so the caller must not keep or free it. Null when the table's
// row question is outside the document, which the public functions take as "nothing to write".
const QuestionRecord* CommentQuestion(const ResultTable& t)
{
    const SurveyDocument& doc = EngineSurvey();
    int q = t.RowQuestion();
    return q >= 0 && q < doc.QuestionCount() ? &doc.Question(q) : nullptr;
}

// Takes a proportion, not a percentage: 0.953 becomes 95.3 before rounding. CapHundredPercent
// works on the finished text, after the rounding that can bring a value just below 1 up to 100.
std::string HundredTimes(double p) { return CapHundredPercent(Number(100.0 * p, NumberDecimals())); }

// Appends the sentences that depend on the question type; types other than 3, 4 and 5 add nothing.
// For scales and numeric questions it also tells how non-responses enter the calculations, but
// just when there are some.
void DescribeQuestion(ResultTable& t, const QuestionRecord& q, int question)
{
    std::string& notes = t.Notes;
    // stats[5] holds the non-responses. A table without a source counts as having none, so the
    // sentence on their treatment is left out.
    bool nonResponses = t.Source && t.Source->stats[5] > 0.0;
    if (q.Type == 3)
    {
        notes += FillPlaceholders(PaperText(UnnumberedText, "La question est à # réponses multiples ordonnées."), {std::to_string(q.MaxReponses)}) + "\r\n";
        notes += PaperText(UnnumberedText, "Le tableau donne les effectifs pour chaque rang et pour la somme.") + "\r\n";
        notes += PaperText(UnnumberedText, "Le rang moyen de citation de chaque modalité est indiqué entre parenthèses dans "
                                "l'avant-dernière colonne.") + "\r\n";
    }
    else if (q.Type == 5)
    {
        notes += PaperText(UnnumberedText, "La question est à réponse unique sur une échelle.") + "\r\n";
        notes += ScaleNotationText(question) + "\r\n";
        if (nonResponses)
            notes += (t.NonResponsesAsZero() == 1
                          ? PaperText(UnnumberedText, "Les calculs sont effectués en attribuant la valeur 0 aux non-réponses.")
                          : PaperText(UnnumberedText, "Les calculs sont effectués sans tenir compte des non-réponses.")) + "\r\n";
    }
    else if (q.Type == 4)
    {
        std::string classes = std::to_string(q.NbModalites);
        // Classes of a question whose Calculee is 0 are described as having equal width; otherwise
        // the sentence gives their number and makes no claim on their width.
        notes += (q.Calculee == 0
                      ? FillPlaceholders(PaperText(UnnumberedText, "La question est à réponse ouverte numérique. Les observations "
                                                        "sont regroupées en # classes d'égale amplitude."), {classes})
                      : FillPlaceholders(PaperText(UnnumberedText, "# classes ont été identifiées."), {classes})) + "\r\n";
        if (nonResponses)
            notes += (t.NonResponsesAsZero() == 1
                          ? PaperText(UnnumberedText, "La moyenne et l'écart-type sont calculés en attribuant la valeur 0 aux non-réponses")
                          : PaperText(UnnumberedText, "La moyenne et l'écart-type sont calculés sans tenir compte des non-réponses.")) + "\r\n";
    }
}

// Compares the counts with the reference distribution and words the result. Nothing is written
// unless the test was asked for (0x10) and X is positive, which also shuts out the -1 that
// FlatChiSquare stores when an expected count is zero and the 0 it leaves for a table with too few
// rows.
void ChiSquareTest(ResultTable& t, const QuestionRecord& q)
{
    double X = t.Statistics()[0];
    if (!(t.StatisticsFlags() & 0x10) || !(X > 0.0))
        return;
    int R = t.RowCount;
    // Counts the data rows, the total row R excluded, whose expected count is below 5.
    int small = 0;
    for (int i = 1; i < R; i++)
        if (FlatExpectedCount(t, i) < 5.0)
            small++;
    int df = FlatDegreesOfFreedom(t);
    double p = ChiSquareConfidence(df, X);
    std::string& notes = t.Notes;
    notes += FillPlaceholders(PaperText(UnnumberedText, "La différence avec la répartition de référence #."), {SignificanceWording(p, 8, 2)});
    notes += " ";
    notes += FillPlaceholders(PaperText(503, "chi2 = #, ddl = #, 1-p = #%."),
                              {Number(X, NumberDecimals()), std::to_string(df), HundredTimes(p)});
    // Warns when more than a fifth of the cells are small. The integer division does not change
    // that rule: 8 cells give 1, so 2 small cells (25%) warn and 1 does not; 4 cells give 0, so a
    // single one warns.
    if (small > (R - 1) / 5)
    {
        notes += "\r\n";
        if (small == 1)
            notes += PaperText(504, "Attention, 1 case a un effectif théorique inférieur à 5, les règles du chi2 ne sont "
                                    "pas réellement applicables.");
        else
        {
            notes += FillPlaceholders(PaperText(505, "Attention, # cases ont un effectif théorique inférieur à 5, les "
                                                     "règles du chi2 ne sont pas réellement applicables."),
                                      {SmallCellsText(small, R - 1)});
        }
    }
    notes += "\r\n";
    // With 0x20 the reference is a set of given shares, listed here; without it the expected
    // counts are equal. FlatExpectedCount makes the same choice, so the text and the test must
    // change together. Shares are in thousandths, hence the division by 10: 250 is shown as 25%.
    if (t.StatisticsFlags() & 0x20)
    {
        notes += PaperText(UnnumberedText, "Le Chi2 est calculé avec la répartition théorique suivante :") + " ";
        // The punctuation goes on the number only: the sentence's own full
        // stop must not turn into a decimal comma.
        for (int i = 1; i < R; i++)
            notes += t.RowLabels[static_cast<std::size_t>(i)] + " (" +
                     FormatDecimalText(true, CurrentSettings().percentDecimals, RowShares()[static_cast<std::size_t>(i)] / 10.0) +
                     (i + 1 < R ? "%), " : "%).");
    }
    else
        notes += PaperText(UnnumberedText, "Le chi2 est calculé avec des effectifs théoriques égaux pour chaque modalité.");
    notes += "\r\n";
    (void)q;
}

// Explains what the last column shows. ComputeFlatTable can put the mode back to FlatFrequencies
// when the chi-square is not positive, so this must run after it, or the note could describe a
// column that is not there. Plain frequencies need no note unless they are cumulated.
void ColumnNote(ResultTable& t)
{
    std::string text;
    switch (t.CellContentMode())
    {
    case FlatFrequencies:
        if (t.Cumulate())
            text = PaperText(UnnumberedText, "Les valeurs du tableau sont les effectifs et fréquences cumulés.");
        break;
    case FlatIntervals:
        text = FillPlaceholders(PaperText(UnnumberedText, "L'intervalle de confiance à # est donné pour chaque modalité."),
                                {FormatThreshold(IntervalConfidenceLevel(), 2)});
        break;
    case FlatContributions:
        text = PaperText(394, "La colonne 'Chi2 partiel' donne pour chaque modalité sa contribution au Chi2 (en valeur absolue).");
        break;
    case FlatShares:
        text = PaperText(UnnumberedText, "La colonne '% du Chi2 total' donne pour chaque modalité sa contribution au Chi2 (en valeur "
                              "relative). Le signe représente l'écart à l'indépendance.");
        break;
    case FlatDeviations: text = PaperText(UnnumberedText, "La colonne 'Ecart' donne pour chaque modalité l'écart à l'effectif théorique."); break;
    case FlatExpected: text = PaperText(UnnumberedText, "La colonne 'Eff.Théo.' donne pour chaque modalité l'effectif théorique."); break;
    default: break;
    }
    if (!text.empty())
        t.Notes += text + "\r\n";
}

// Explains why the percentages may not add up to 100, by comparing the table's citations with the
// selected observations. Under weighting the table holds sums of weights, which cannot be set
// against a plain number of observations, so nothing is said.
void BaseNotes(ResultTable& t, const QuestionRecord& q)
{
    if (WeightingOn(EngineSurvey()))
        return;
    // The last count column sits just before the last column; for an ordered question it is the
    // sum over the ranks. Its total row in Cells keeps the citations, whereas ShownValues holds
    // the percentage base there.
    int N = static_cast<int>(std::trunc(t.Cells[t.RowCount][t.ColumnCount - 1]));
    int selected = SelectedObservationCount();
    std::string& notes = t.Notes;
    // Base 2 divides by the observations: 80 citations for 100 observations add up to 80%. Any
    // other base here is the citations, where the note gives the number of observations behind the
    // table instead.
    if (t.PercentageBase() == 2)
    {
        if (N < selected)
            notes += PaperText(UnnumberedText, "La somme des pourcentages est inférieure à 100% du fait des suppressions.") + "\r\n";
        else if (q.Type == 2 || q.Type == 3)
            notes += FillPlaceholders(PaperText(UnnumberedText, "Le nombre de citations est supérieur au nombre d'observations du "
                                                     "fait de réponses multiples (# au maximum)."),
                                      {std::to_string(q.MaxReponses)}) + "\r\n";
    }
    else if (N != selected)
    {
        notes += FillPlaceholders(PaperText(UnnumberedText, "Le tableau est construit sur # observations."), {std::to_string(selected)}) + "\r\n";
        notes += PaperText(UnnumberedText, "Les pourcentages sont calculés par rapport au nombre de citations.") + "\r\n";
    }
    // The flags are those of the range (2), mean (4), standard deviation (8) and sum (0x40). These
    // figures come from the counting pass and do not follow rows taken out of the table, so a
    // total that differs from the selection brings the warning.
    if ((q.Type == 4 || q.Type == 5) && (t.StatisticsFlags() & (2 | 4 | 8 | 0x40)) && N != selected)
        notes += PaperText(UnnumberedText, "Les paramètres affichés ne sont plus valides, des cases non vides du tableau ont été supprimées.") + "\r\n";
}

// Number types 3 and 4 are shown with the decimals of the display settings, the others as whole
// numbers.
std::string ValueWithDecimals(const QuestionRecord& q, double value)
{
    return Number(value, q.TypeNombre == 3 || q.TypeNombre == 4 ? NumberDecimals() : 0);
}

} // namespace

// Adds two lines to the title: the question's name, then its label. With notesSetting 1 the label
// is empty but its line break stays, so the title keeps the same number of lines. The text is
// appended, so a second call repeats it.
void FlatTableTitle()
{
    ResultTable* table = CurrentResult();
    if (!table)
        return;
    const SurveyDocument& doc = EngineSurvey();
    int q = table->RowQuestion();
    if (q < 0 || q >= doc.QuestionCount())
        return;
    std::string label = Tabulation().notesSetting == 1 ? std::string() : std::string(doc.Question(q).Libelle.Get());
    table->Title += GetQuestionName(doc, q) + "\r\n" + label + "\r\n";
}

// Range and sum are for numeric questions (type 4); mean and standard deviation also for scales
// (type 5). Each line has its own bit in StatisticsFlags().
void FlatStatisticsLines()
{
    ResultTable* table = CurrentResult();
    const QuestionRecord* q = table ? CommentQuestion(*table) : nullptr;
    if (!q || !table->Source || table->StatisticsLinesDone)
        return;
    ResultTable& t = *table;
    // Set after the checks above, so a call made before the table has its question and source does
    // not use up the single writing.
    t.StatisticsLinesDone = true;
    const auto& s = t.Source->stats;
    bool zero = t.NonResponsesAsZero() == 1;
    int flags = t.StatisticsFlags();
    std::string& out = t.StatisticsText;
    if (q->Type == 4)
    {
        if (flags & 2)
        {
            // Minimum and maximum are in s[1] and s[2]. When non-responses count as 0 and there
            // are some, the minimum is written as 0.
            std::string line = PaperText(UnnumberedText, "Minimum = #, Maximum = #");
            // Nothing counted: the line keeps its placeholders.
            if (s[1] != NotCounted)
                line = FillPlaceholders(line, {zero && s[5] > 0.0 ? std::string("0") : ValueWithDecimals(*q, s[1]),
                                               ValueWithDecimals(*q, s[2])});
            out += line + "\r\n";
        }
        // The sum takes no account of the zero setting, since non-responses read as 0 would add
        // nothing to it.
        if (flags & 0x40)
            out += FillPlaceholders(PaperText(UnnumberedText, "Somme = #"), {ValueWithDecimals(*q, s[3])}) + "\r\n";
    }
    if (q->Type == 4 || q->Type == 5)
    {
        if (flags & 4)
            out += FillPlaceholders(PaperText(UnnumberedText, "Moyenne = #"), {Number(AccumulatorMean(s, zero), NumberDecimals())}) + "\r\n";
        if (flags & 8)
            out += FillPlaceholders(PaperText(UnnumberedText, "Ecart-type = #"), {Number(AccumulatorStdDev(s, zero), NumberDecimals())}) + "\r\n";
    }
}

// Entry point for the commentary. Questions of type 7 get none. notesSetting 1 drops the
// description and the test but keeps the statistics lines and the notes on the column and the
// base. The notes are appended without a done flag, so calling this twice on one table doubles
// them.
void FlatTableComment()
{
    ResultTable* table = CurrentResult();
    const QuestionRecord* q = table ? CommentQuestion(*table) : nullptr;
    if (!q || q->Type == 7)
        return;
    ResultTable& t = *table;
    FlatStatisticsLines();
    if (Tabulation().notesSetting != 1)
    {
        DescribeQuestion(t, *q, t.RowQuestion());
        ChiSquareTest(t, *q);
    }
    ColumnNote(t);
    BaseNotes(t, *q);
}

// Gives the values attached to the categories, in a short form "first to last" when they rise by
// one, otherwise as a full list. Weights 2, 3, 4 give "2 (...) à 4 (...)"; 1, 3, 5 or the
// descending 3, 2, 1 are listed. An index outside the document gives an empty text.
std::string ScaleNotationText(int question)
{
    const SurveyDocument& doc = EngineSurvey();
    if (question < 0 || question >= doc.QuestionCount())
        return "";
    const QuestionRecord& q = doc.Question(question);
    int n = std::clamp(q.NbModalites, 0, 255);
    bool valued = HasCategoryWeights(q);
    // Without weights the categories are worth their own numbers, from 1, and the loop below is
    // skipped. A fractional first weight is cut here, 1.5 to 1, and then fails the comparison at i
    // = 1, so it ends in the list form.
    int first = valued ? static_cast<int>(q.Ponderations[1]) : 1;
    bool consecutive = true;
    for (int i = 1; valued && i <= n; i++)
        if (q.Ponderations[static_cast<std::size_t>(i)] != static_cast<double>(first + i - 1))
            consecutive = false;
    if (consecutive)
        return FillPlaceholders(PaperText(UnnumberedText, "Les paramètres sont établis sur une notation de # (#) à # (#)."),
                                {std::to_string(first), GetCategoryLabel(doc, question, 1), std::to_string(first + n - 1),
                                 GetCategoryLabel(doc, question, n)});
    std::string text = PaperText(UnnumberedText, "Les paramètres sont établis sur la notation :") + " ";
    for (int i = 1; i <= n; i++)
    {
        double value = q.Ponderations[static_cast<std::size_t>(i)];
        char number[64];
        // %g writes whole weights without decimals: 3 gives "3" and 2.5 keeps its fraction.
        std::snprintf(number, sizeof number, "%g", value);
        std::string shown = value == FlatTextMissing ? NonResponseText() : std::string(number);
        std::string entry = GetCategoryLabel(doc, question, i) + " (" + shown + (i < n ? "), " : ").");
        // Keeps the text under 256 bytes by stopping before the first entry that would not fit, so
        // entries are never cut in the middle, but a long list ends early, after a comma.
        if (text.size() + entry.size() >= 256)
            break;
        text += entry;
    }
    return text;
}

// One sentence when all the questions share a notation, otherwise one line per run of neighbours
// with the same notation, headed by their names. Notations A, A, B, A give three lines: the first
// two questions, the third, the fourth. The order of the list thus decides the grouping.
std::string ScaleNotationOfQuestions(const std::vector<int>& questions)
{
    const SurveyDocument& doc = EngineSurvey();
    std::vector<std::string> notations;
    for (int q : questions)
    {
        // A single question that is missing or not a scale empties the whole answer. Since none is
        // skipped, notations[k] belongs to questions[k], which the grouping below relies on.
        if (q < 0 || q >= doc.QuestionCount() || !IsScaleQuestion(doc, q))
            return "";
        notations.push_back(ScaleNotationText(q));
    }
    if (notations.empty())
        return "";
    if (std::all_of(notations.begin(), notations.end(), [&](const std::string& s) { return s == notations[0]; }))
        return notations[0];
    std::string text;
    for (std::size_t start = 0; start < notations.size();)
    {
        std::size_t end = start;
        std::string names;
        while (end < notations.size() && notations[end] == notations[start])
        {
            names += (end > start ? ", " : "") + GetQuestionName(doc, questions[end]);
            end++;
        }
        text += (start > 0 ? "\r\n" : "") + names + " : " + notations[start];
        start = end;
    }
    return text;
}

// When notations differ, the grouped text begins with question names and so cannot equal the first
// question's own sentence; that comparison detects the common scale. The empty list is tested
// first because front() needs an element.
std::string DescribeCommonScale(const std::vector<int>& questions)
{
    const std::string text = ScaleNotationOfQuestions(questions);
    return questions.empty() || text != ScaleNotationText(questions.front()) ? std::string() : text;
}

std::string CompareSelectedRowsText()
{
    ResultTable* table = CurrentResult();
    if (!table)
        return "";
    ResultTable& t = *table;
    // a takes the first marked row and b the last, and marked rows between them are ignored: marks
    // on 2, 4 and 5 compare 2 with 5. The total row is not looked at.
    int a = -1, b = -1;
    for (int i = 1; i < t.RowCount; i++)
        if (t.SelectionMarks[static_cast<std::size_t>(i)])
        {
            if (a < 0)
                a = i;
            b = i;
        }
    if (a < 0 || b == a)
        return "";
    int C = t.ColumnCount;
    // The shown total is the percentage base, citations or observations as the table is set. The
    // counts below come from Cells, since the shown ones may be cumulated. With a base of 200,
    // counts of 50 and 30 give 0.25 and 0.15.
    double base = t.ShownValues[t.RowCount][C - 1];
    if (!(base > 0.0))
        return "";
    double pa = t.Cells[a][C - 1] / base;
    double pb = t.Cells[b][C - 1] / base;
    double z = TwoProportionZ(pa, pb, base, base);
    // An undefined difference gives no confidence: the missing text stands for it.
    std::string shown = z == UndefinedStatistic ? NonResponseText() : HundredTimes(TwoSidedNormalConfidence(z));
    std::string wording = z == UndefinedStatistic ? std::string() : SignificanceWording(TwoSidedNormalConfidence(z), 8, 2);
    return FillPlaceholders(PaperText(UnnumberedText, "La différence des fréquences entre '#' et '#' # (1-p = #%)"),
                            {t.RowLabels[static_cast<std::size_t>(a)], t.RowLabels[static_cast<std::size_t>(b)], wording, shown}) +
           "\r\n\r\n";
}

} // namespace quorin
