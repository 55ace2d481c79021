/*
 * Tests whether the means of one question, crossed by two others, differ by more than chance, then
 * turns the outcome into cell marks and French sentences. The counts, sums and sums of squares of
 * the current table feed MeansAnalysisOfVariance, which fills the Anova results of the current
 * MeansRecord and a status in the table's statistics. MarkMeansTable and MeansTableComment read
 * these results, so the analysis has to run before them. The test of a single cell against the
 * whole sample stands apart: it works straight from the sums and leaves its value and confidence
 * in two shared variables.
 */
#include "analysis/tabulation/means/MeansAnova.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/Probability.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/significance/Significance.h"
#include "analysis/tabulation/tables/CrossTable.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cmath>

namespace quorin
{

namespace
{

// The whole-table effects sit at indexes that leave 1 when divided by 3, which keeps them clear of
// the per-row and per-column effects stored in the same arrays.
constexpr int AnovaRowsA = 1;
constexpr int AnovaColumnsB = 4;
constexpr int AnovaMainA = 7;
constexpr int AnovaMainB = 10;
constexpr int AnovaInteraction = 13;

// Rows take the multiples of 3 and columns the indexes leaving 2, so rows 1 and 2 go to 3 and 6,
// columns 1 and 2 to 2 and 5. Changing either formula or the constants above can make two effects
// overwrite each other.
int RowEffect(int i) { return 3 * i; }
int ColumnEffect(int j) { return 3 * j - 1; }

// Reads the table's counts and sums by cell. Data cells run from 1 to RowCount - 1 and 1 to
// ColumnCount - 1; row RowCount and column ColumnCount hold the totals, so the same accessors
// serve cells, margins and the whole sample.
struct MeansSums
{
    const ResultTable& t;
    const MeansRecord& m;
    double n(int i, int j) const { return MeansCellCount(i, j); }
    double S(int i, int j) const { return m.SumsGrid[i][j]; }
    double Q(int i, int j) const { return m.SquaresGrid[i][j]; }
    // Sum of squares about the mean, kept at 0 or above against rounding.
    double Within(int i, int j) const
    {
        // The values 2, 4 and 6 give n = 3, S = 12 and Q = 56, hence 56 - 144 / 3 = 8. An empty
        // cell counts as 0.
        double count = n(i, j);
        return count > 0.0 ? std::max(0.0, Q(i, j) - S(i, j) * S(i, j) / count) : 0.0;
    }
};

// An effect is set only with degrees of freedom and a within variance above
// 0, so no division by zero reaches the test.
void SetAnovaEffect(AnovaResults& a, int e, double between, int df1, double intra, int df2)
{
    // The negated comparison also turns away a NaN variance. A row or column whose index reaches
    // AnovaEffects is dropped here without notice, and EffectAbove applies the same bound, so such
    // a line simply gets no mark.
    if (e < 0 || e >= AnovaEffects || df1 <= 0 || df2 <= 0 || !(intra > 0.0) || !std::isfinite(intra))
        return;
    // The interaction is obtained by subtraction and can come out below 0; it then counts as no
    // effect, with F = 0.
    double inter = std::max(0.0, between) / df1;
    double F = inter / intra;
    if (!std::isfinite(F))
        return;
    a.Inter[static_cast<std::size_t>(e)] = inter;
    a.Intra[static_cast<std::size_t>(e)] = intra;
    a.F[static_cast<std::size_t>(e)] = F;
    a.Confidence[static_cast<std::size_t>(e)] = FisherCDF(F, df1, df2);
    a.Computed[static_cast<std::size_t>(e)] = true;
}

bool EffectAbove(const AnovaResults& a, int e, double threshold)
{
    // The comparison is strict: a confidence equal to the threshold does not count as above it.
    return e >= 0 && e < AnovaEffects && a.Computed[static_cast<std::size_t>(e)] &&
           a.Confidence[static_cast<std::size_t>(e)] > threshold;
}

// One factor over the margins of the other axis: rows (byRows) use the row
// totals of column C, columns those of row R. Returns SSB and fills SSW.
double MarginBetween(const MeansSums& s, bool byRows, double mean, double& within)
{
    // Each category adds its count times the squared gap between its mean and the general mean.
    // With counts 3 and 1, means 4 and 8 and a general mean of 5, the result is 3 * 1 + 1 * 9 =
    // 12. The spread inside a category is taken on the margin, so it includes whatever the other
    // factor causes.
    int R = s.t.RowCount;
    int C = s.t.ColumnCount;
    double between = 0.0;
    within = 0.0;
    int last = byRows ? R : C;
    for (int k = 1; k < last; k++)
    {
        int i = byRows ? k : R;
        int j = byRows ? C : k;
        double n = s.n(i, j);
        within += s.Within(i, j);
        if (n > 0.0)
            between += n * (s.S(i, j) / n - mean) * (s.S(i, j) / n - mean);
    }
    return between;
}

// Within one data row (column): the effect of the other factor.
void WithinLineEffect(const MeansSums& s, AnovaResults& a, bool row, int line)
{
    int R = s.t.RowCount;
    int C = s.t.ColumnCount;
    // The line's own total cell gives its count and mean, so the categories are compared with the
    // mean of this line and not with that of the whole table.
    int ti = row ? line : R;
    int tj = row ? C : line;
    double nLine = s.n(ti, tj);
    if (nLine <= 0.0)
        return;
    double mean = s.S(ti, tj) / nLine;
    double within = 0.0, between = 0.0;
    int last = row ? C : R;
    for (int k = 1; k < last; k++)
    {
        int i = row ? line : k;
        int j = row ? k : line;
        double n = s.n(i, j);
        within += s.Within(i, j);
        if (n > 0.0)
            between += n * (s.S(i, j) / n - mean) * (s.S(i, j) / n - mean);
    }
    // last counts the total as well, so there are last - 1 categories. With ColumnCount = 4 and a
    // row of 20 answers, df1 is 2 and df2 is 20 - 3 = 17.
    int df1 = last - 2;
    int df2 = static_cast<int>(nLine) - (last - 1);
    if (within == 0.0 || df2 <= 0)
        return;
    SetAnovaEffect(a, row ? RowEffect(line) : ColumnEffect(line), between, df1, within / df2, df2);
}

std::string MeansNumber(double value) { return FormatDecimalText(true, Display().numberDecimals, value); }

std::string MeansConfidence(double q) { return CapHundredPercent(MeansNumber(100.0 * q) + "%"); }

std::string MeansVariable(int q)
{
    const SurveyDocument& doc = EngineSurvey();
    return q >= 0 && q < doc.QuestionCount() ? std::string(doc.Question(q).Variable.Get()) : std::string("???");
}

// The text's '#' are filled in order: first the names given by the caller, then the wording,
// V_inter, V_intra, F and 1-p. A text therefore needs five placeholders more than it has names.
// The names are taken by value because the list is extended here.
void AppendEffectSentence(std::string& notes, const std::string& text, std::vector<std::string> names,
                          const AnovaResults& a, int e, int form)
{
    // An effect without degrees of freedom has nothing to report.
    if (!a.Computed[static_cast<std::size_t>(e)])
        return;
    std::size_t k = static_cast<std::size_t>(e);
    names.push_back(SignificanceWording(a.Confidence[k], 7, form));
    names.push_back(MeansNumber(a.Inter[k]));
    names.push_back(MeansNumber(a.Intra[k]));
    names.push_back(MeansNumber(a.F[k]));
    names.push_back(MeansConfidence(a.Confidence[k]));
    notes += FillPlaceholders(text, names) + "\r\n";
}

std::string MeansContentWord(int mode)
{
    switch (mode)
    {
    case 1: return PaperText(846, "moyennes");
    case 2: return PaperText(847, "écarts-types");
    case 3: return PaperText(848, "effectifs");
    case 4: return PaperText(849, "sommes");
    case 5: return PaperText(850, "parts");
    default: return "#";
    }
}

void AnovaSentences(ResultTable& t, const MeansRecord& m)
{
    std::string& notes = t.Notes;
    const AnovaResults& a = m.Anova;
    std::string nameA = MeansVariable(m.A);
    std::string nameB = MeansVariable(m.B);
    notes += PaperText(852, "Analyse de la variance à un facteur :") + "\r\n";
    std::string global = PaperText(853, "   - L'effet global de '#' # (V_inter = #, V_intra = #, F = #, 1-p = #)");
    AppendEffectSentence(notes, global, {nameA}, a, AnovaRowsA, 1);
    AppendEffectSentence(notes, global, {nameB}, a, AnovaColumnsB, 1);
    notes += FillPlaceholders(PaperText(854, "   - Les modalités discriminantes (au risque de #) sont encadrées"),
                              {FormatThreshold(SignificanceThresholds()[7][3], 7)}) +
             "\r\n\r\n";
    notes += PaperText(855, "Analyse de la variance à deux facteurs : ") + "\r\n";
    std::string main = PaperText(856, "   - L'effet principal de '#' # (V_inter = #, V_intra = #, F = #, 1-p = #)");
    AppendEffectSentence(notes, main, {nameA}, a, AnovaMainA, 1);
    AppendEffectSentence(notes, main, {nameB}, a, AnovaMainB, 1);
    AppendEffectSentence(notes,
                         PaperText(857, "   - L'interaction de '#' et '#' # (V_inter = #, V_intra = #, F = #, 1-p = #)"),
                         {nameA, nameB}, a, AnovaInteraction, 2);
    notes += "\r\n";
}

// r and c are the numbers of data rows and columns, totals excluded: 3 rows and 4 columns give (4
// - 1) * (3 - 1) = 6 degrees of freedom.
void ChiSquareSentence(ResultTable& t, const MeansRecord& m, int r, int c)
{
    double X = t.Statistics()[0];
    // The cells still hold the pairs' counts the chi-square was computed on.
    if (X == -1.0)
    {
        t.Notes += ChiSquareLeftOutSentence(t, r, c);
        return;
    }
    int df = (c - 1) * (r - 1);
    double q = ChiSquareConfidence(df, X);
    t.Notes += FillPlaceholders(PaperText(858, "Attention, la dépendance entre '#' et '#' #."),
                                {MeansVariable(m.A), MeansVariable(m.B), SignificanceWording(q, 8, 2)}) +
               " ";
    std::string sentence = FillPlaceholders(PaperText(859, "chi2 = #, ddl = #, 1-p = #%."),
                                            {MeansNumber(X), std::to_string(df), CapHundredPercent(MeansNumber(100.0 * q))});
    // Only the sentence with the figures is kept for the automatic analysis, cut to 1023
    // characters, without the warning that precedes it in the notes.
    if (Tabulation().buildingAutomaticAnalysis)
        t.SavedSignificance = sentence.substr(0, 1023);
    t.Notes += sentence;
}

} // namespace

// Holds the statistic of the last cell tested by CellMeanTest. The next successful test overwrites
// it, and a test that returns -1 leaves the earlier value in place, so check the return value
// before reading it.
double& CellTestValue()
{
    static double value = 0.0;
    return value;
}

double& CellTestConfidence()
{
    static double value = 0.0;
    return value;
}

// Splits the variation of the measured question between the two factors, their interaction and the
// remainder, then tests each row and each column on its own. Old results are cleared first, so an
// early return leaves no effect from a previous table.
void MeansAnalysisOfVariance()
{
    ResultTable* table = CurrentResult();
    MeansRecord* means = CurrentMeans();
    if (!table || !means)
        return;
    ResultTable& t = *table;
    AnovaResults& a = means->Anova;
    a.Clear();
    // Slot 5 tells MeansTableComment how this went: -1 means a data cell without observations, in
    // which case no effect at all is computed.
    double& status = t.Statistics()[5];
    status = 0.0;
    int R = t.RowCount;
    int C = t.ColumnCount;
    MeansSums s{t, *means};
    for (int i = 1; i < R; i++)
        for (int j = 1; j < C; j++)
            if (s.n(i, j) == 0.0)
            {
                status = -1.0;
                return;
            }
    double N = s.n(R, C);
    if (N <= 0.0)
        return;
    int Nt = static_cast<int>(N);
    double T = s.S(R, C);
    double mean = T / N;
    double SSW = 0.0;
    for (int i = 1; i < R; i++)
        for (int j = 1; j < C; j++)
            SSW += s.Within(i, j);
    // One degree of freedom goes to each data cell. With 2 rows, 3 columns and 60 observations,
    // dfW is 60 - 6 = 54, while dfA is 58 and dfB is 57.
    int dfW = Nt - (R - 1) * (C - 1);
    // A variance of 0 makes SetAnovaEffect refuse every effect that relies on it, so too few
    // observations need no separate test.
    double MSW = dfW > 0 ? SSW / dfW : 0.0;
    double withinA = 0.0, withinB = 0.0;
    double SSBA = MarginBetween(s, true, mean, withinA);
    double SSBB = MarginBetween(s, false, mean, withinB);
    int dfA = Nt - (R - 1);
    int dfB = Nt - (C - 1);
    // Each factor is tested twice with the same between sum. The one-factor effect is set against
    // the spread inside its own categories, the main effect against the spread inside the crossed
    // cells, from which the other factor has been removed.
    SetAnovaEffect(a, AnovaRowsA, SSBA, R - 2, dfA > 0 ? withinA / dfA : 0.0, dfA);
    SetAnovaEffect(a, AnovaMainA, SSBA, R - 2, MSW, dfW);
    SetAnovaEffect(a, AnovaColumnsB, SSBB, C - 2, dfB > 0 ? withinB / dfB : 0.0, dfB);
    SetAnovaEffect(a, AnovaMainB, SSBB, C - 2, MSW, dfW);
    double total = std::max(0.0, s.Q(R, C) - T * T / N);
    // The interaction is what remains of the total variation once both factors and the spread
    // inside the cells are taken off. With 2 rows and 3 columns it has 1 * 2 = 2 degrees of
    // freedom.
    SetAnovaEffect(a, AnovaInteraction, total - SSBA - SSBB - SSW, (R - 2) * (C - 2), MSW, dfW);
    for (int i = 1; i < R; i++)
        WithinLineEffect(s, a, true, i);
    for (int j = 1; j < C; j++)
        WithinLineEffect(s, a, false, j);
}

// Compares a cell's mean with that of the whole sample; total rows and columns are accepted too.
// Returns 1 when tested and -1 when there is no current table, the indexes are out of bounds or a
// count is 0. The direction becomes 1 above and 2 below, and is left untouched when the means are
// equal, so the caller must initialise it.
int CellMeanTest(int i, int j, int* direction)
{
    ResultTable* table = CurrentResult();
    MeansRecord* means = CurrentMeans();
    if (!table || !means || i < 0 || j < 0 || i >= ResultSlots || j >= ResultSlots)
        return -1;
    MeansSums s{*table, *means};
    int R = table->RowCount;
    int C = table->ColumnCount;
    double n = s.n(i, j);
    double N = s.n(R, C);
    if (n == 0.0 || N == 0.0)
        return -1;
    double cellMean = s.S(i, j) / n;
    double cellVariance = s.Within(i, j) / n;
    double mean = s.S(R, C) / N;
    double variance = s.Within(R, C) / N;
    // A cell of 25 answers with mean 12 and variance 4, against 100 answers with mean 10 and
    // variance 9, gives a spread of sqrt(0.16 + 0.09) = 0.5, a value of 4 and 123 degrees of
    // freedom. Both variances divide by the count itself, not by the count less one.
    double spread = std::sqrt(cellVariance / n + variance / N);
    // No spread at all means every value is the same: no difference.
    CellTestValue() = spread > 0.0 ? std::fabs(cellMean - mean) / spread : 0.0;
    CellTestConfidence() = StudentConfidence(CellTestValue(), static_cast<int>(N + n - 2.0));
    if (direction && cellMean > mean)
        *direction = 1;
    else if (direction && cellMean < mean)
        *direction = 2;
    return 1;
}

void MarkMeansTable()
{
    ResultTable* table = CurrentResult();
    MeansRecord* means = CurrentMeans();
    if (!table || !means)
        return;
    ResultTable& t = *table;
    int R = t.RowCount;
    int C = t.ColumnCount;
    // Headers and totals are cleared along with the data cells, since marks can be set on them
    // below and would otherwise outlive a change of flags or results.
    for (int i = 0; i <= R; i++)
        std::fill(t.CellMarks[i], t.CellMarks[i] + C + 1, 0u);
    const AnovaResults& a = means->Anova;
    int flags = t.StatisticsFlags();
    // This part marks only row 0 and column 0 from the stored effects, and the next one only cells
    // from 1 up, so either flag works without the other.
    if (flags & 0x200)
    {
        double t7 = RetainedLevel(7);
        for (int j = 1; j < C; j++)
            if (EffectAbove(a, ColumnEffect(j), t7))
                t.CellMarks[0][j] = 0x2400;
        for (int i = 1; i < R; i++)
            if (EffectAbove(a, RowEffect(i), t7))
                t.CellMarks[i][0] = 0x2400;
        if (EffectAbove(a, AnovaColumnsB, t7))
            t.CellMarks[0][C] = 0x4400;
        if (EffectAbove(a, AnovaRowsA, t7))
            t.CellMarks[R][0] = 0x4400;
    }
    if (flags & 0x100)
    {
        double t4 = RetainedLevel(4);
        for (int i = 1; i <= R; i++)
            for (int j = 1; j <= C; j++)
            {
                int direction = 0;
                // The confidence must be read before the next call of CellMeanTest replaces it.
                // Empty cells return -1 and stay unmarked.
                if (CellMeanTest(i, j, &direction) != 1 || !(CellTestConfidence() > t4))
                    continue;
                t.CellMarks[i][j] |= MarkFramed | (direction == 1 ? MarkAbove : MarkBelow);
            }
    }
}

void MeansTableTitle()
{
    ResultTable* table = CurrentResult();
    MeansRecord* means = CurrentMeans();
    if (!table || !means)
        return;
    table->Title += FillPlaceholders(PaperText(861, "Interaction de '#' et '#' pour '#'"),
                                     {MeansVariable(means->A), MeansVariable(means->B), MeansVariable(means->V)});
}

// Appends to the notes in a fixed order: what the values are, the analysis of variance, the
// chi-square, then the meaning of the frames. The table's flags choose the parts after the first.
void MeansTableComment()
{
    ResultTable* table = CurrentResult();
    MeansRecord* means = CurrentMeans();
    if (!table || !means)
        return;
    ResultTable& t = *table;
    int r = t.RowCount - 1;
    int c = t.ColumnCount - 1;
    int flags = t.StatisticsFlags();
    t.Notes += FillPlaceholders(PaperText(845, "Les valeurs du tableau sont les # de la variable # pour chaque "
                                               "couple de citations."),
                                {MeansContentWord(t.CellContentMode()), MeansVariable(means->V)}) +
               "\r\n\r\n";
    // A factor with a single category has nothing to compare. Both returns in this block end the
    // whole comment, so the chi-square and the sentence on framed values are left out as well.
    if (flags & 0x400)
    {
        if (c < 2 || r < 2)
            return;
        if (t.Statistics()[5] == -1.0)
        {
            t.Notes += PaperText(851, "Certaines cases ont une effectif nul. L'analyse de la variance est impossible.") + "\r\n";
            return;
        }
        AnovaSentences(t, *means);
    }
    if (flags & 0x10)
        ChiSquareSentence(t, *means, r, c);
    t.Notes += "\r\n\r\n";
    if (flags & 0x100)
        t.Notes += FillPlaceholders(PaperText(860, "Les nombres encadrés correspondent à des moyennes par catégorie "
                                                   "significativement différentes de l'ensemble de l'échantillon (au "
                                                   "risque de #)."),
                                    {FormatThreshold(SignificanceThresholds()[4][3], 4)}) +
                   "\r\n";
}

} // namespace quorin
