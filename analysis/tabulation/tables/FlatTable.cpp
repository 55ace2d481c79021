/*
 * Lays out, fills and computes the flat table of one question in CurrentResult(). Counts sit in
 * odd columns, each followed by an even column with its frequency or, in the last one, the content
 * chosen by CellContentMode(). Cells keeps the raw counts and ShownValues what is displayed, so
 * totals, cumulated values and percentages can be derived again from Cells at each computation.
 * BuildFlatTable fills the counts once, then removes or sorts rows and asks for a new computation
 * after each change. ComputeFlatTable does the totals first, then the chi-square, then the columns
 * from left to right, because each step reads the one before.
 */
#include "analysis/tabulation/tables/FlatTable.h"
#include "analysis/tabulation/tables/ShareCarryingCells.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/Probability.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/tables/RowShares.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cmath>

namespace quorin
{

namespace
{

// Stored as the mean rank of a row that has none.
constexpr double FlatMissing = 32767.0;

// Null when the row question is outside the document; the callers then treat the table as an
// ordinary one with single answers, or stop.
const QuestionRecord* FlatQuestion(const ResultTable& t)
{
    const SurveyDocument& doc = EngineSurvey();
    int q = t.RowQuestion();
    return q >= 0 && q < doc.QuestionCount() ? &doc.Question(q) : nullptr;
}

bool IsRankedFlat(const ResultTable& t)
{
    const QuestionRecord* q = FlatQuestion(t);
    return q && q->Type == 3;
}

// The bounds keep at least one rank and, at 127 ranks, a width of 2 * 127 + 2 = 256 columns.
int FlatMaxAnswers(const ResultTable& t)
{
    const QuestionRecord* q = FlatQuestion(t);
    return q ? std::clamp(q->MaxReponses, 1, 127) : 1;
}

// The percentage base of observations: the selected count, or the weighted
// count when weighting is on.
double ObservationBase()
{
    return Counts().weighted ? WeightedObservationCount()
                             : static_cast<double>(SelectedObservationCount());
}

// An ordered question has a pair of columns per rank, then a pair for the sum: with 3 ranks there
// are 8 columns, rank 2 in columns 3 and 4, the sum in 7 and 8. Other questions have a single
// pair. In both layouts counts are odd, frequencies even, and the last count is at ColumnCount -
// 1, which the rest of the code relies on.
void LayOutFlatColumns(ResultTable& t, const QuestionRecord& q)
{
    if (q.Type == 3)
    {
        int m = FlatMaxAnswers(t);
        t.ColumnWidth = 50;
        t.ColumnCount = 2 * m + 2;
        for (int k = 1; k <= m; k++)
        {
            std::string rank = std::to_string(k);
            t.ColumnHeaders[static_cast<std::size_t>(2 * k - 1)] = PaperText(UnnumberedText, "Nb. cit.") + "\r\n (" + PaperText(UnnumberedText, "rang") + " " + rank + ")";
            t.ColumnHeaders[static_cast<std::size_t>(2 * k)] = PaperText(UnnumberedText, "Fréquence") + "\r\n(" + PaperText(UnnumberedText, "rang") + " " + rank + ")";
        }
        t.ColumnHeaders[static_cast<std::size_t>(2 * m + 1)] = PaperText(UnnumberedText, "Nb. cit.") + "\r\n" + PaperText(UnnumberedText, "(somme)");
        t.ColumnHeaders[static_cast<std::size_t>(2 * m + 2)] = PaperText(UnnumberedText, "Fréquence (somme)");
    }
    else
    {
        t.ColumnCount = 2;
        t.ColumnHeaders[1] = PaperText(UnnumberedText, "Nb. cit.");
        t.ColumnHeaders[2] = PaperText(UnnumberedText, "Fréq.");
    }
    for (int j = 2; j <= t.ColumnCount; j += 2)
        t.ColumnFlags[static_cast<std::size_t>(j)] |= FlagProportion | FlagPercentSign;
}

// Takes out row 1, which is the non-response row only as long as no other row has been removed or
// sorted. The totals included it, hence the new computation.
void RemoveFlatNonResponseRow(ResultTable& t)
{
    RemoveResultRow(t, 1);
    ComputeResultTable();
}

// Marks rows with a zero count in the last count column, then deletes them together, so the
// indexes stay valid during the loop. With 4 rows, the 3 data rows all empty, the first two are
// marked and the third stays with the total.
void RemoveEmptyFlatRows(ResultTable& t)
{
    ResetTableSelection(t);
    t.SelectionAxis = 1;
    int left = t.RowCount;
    for (int i = 1; i < t.RowCount; i++)
    {
        if (t.Cells[i][t.ColumnCount - 1] != 0.0)
            continue;
        // Never fewer than two rows: the total row and one more.
        if (left - 1 < 2)
            break;
        t.SelectionMarks[static_cast<std::size_t>(i)] = 1;
        left--;
    }
    DeleteMarkedRows(t);
    // The marks refer to positions that the deletion has shifted, so they are cleared before the
    // table is computed again.
    ResetTableSelection(t);
    ComputeResultTable();
}

// Fills one count column. The total row ends up with two meanings: Cells keeps the sum of the
// citations, ShownValues the percentage base, which the frequency and interval columns read as
// their divisor.
void FlatCountColumn(ResultTable& t, int j, bool ranked)
{
    int R = t.RowCount;
    double total = 0.0;
    for (int i = 1; i < R; i++)
        total += t.Cells[i][j];
    t.Cells[R][j] = total;
    for (int i = 1; i <= R; i++)
        t.ShownValues[i][j] = t.Cells[i][j];
    double base = t.PercentageBase() == 1 ? total : ObservationBase();
    t.ShownValues[R][j] = base;
    t.RowLabels[static_cast<std::size_t>(R)] =
        t.PercentageBase() == 1 ? PaperText(UnnumberedText, "TOTAL CIT.") : PaperText(UnnumberedText, "TOTAL OBS.");
    // Running sums go into ShownValues alone: counts 10, 20, 5 show 10, 30, 35, while the tests
    // still find the raw counts in Cells. The total row is left out, as it already holds the base.
    if (t.Cumulate())
        for (int i = 2; i < R; i++)
            t.ShownValues[i][j] += t.ShownValues[i - 1][j];
    if (ranked && j == t.ColumnCount - 1)
    {
        // BuildFlatTable starts with RowOrder[0] at 1, so the flags begin at row 2 and the
        // non-response row shows no mean rank. Row 1 gets one when RowOrder[0] is -1.
        int from = t.RowOrder[0] == -1 ? 1 : 2;
        for (int i = from; i < R; i++)
            t.RowFlags[static_cast<std::size_t>(i)] |= FlagMeanRank;
        t.ColumnFlags[static_cast<std::size_t>(j)] |= FlagMeanRank;
    }
    // Sums of weights are rarely whole, so they show decimals unless the options round them.
    if (Counts().weighted && !Tabulation().options.roundWeighted)
    {
        t.ColumnFlags[static_cast<std::size_t>(j)] |= FlagDecimals;
        for (int i = 1; i <= R; i++)
            t.RowFlags[static_cast<std::size_t>(i)] |= FlagDecimals;
    }
}

// The flag is set on the column and on the total row, which cross at the one cell concerned.
void BlankTotalOf(ResultTable& t, int j)
{
    t.ColumnFlags[static_cast<std::size_t>(j)] |= FlagBlank;
    t.RowFlags[static_cast<std::size_t>(t.RowCount)] |= FlagBlank;
}

// Divides the shown counts of column j - 1 by the base in their total row, so cumulated counts
// give cumulated frequencies. A base of 0 gives zeros.
void FlatFrequencyColumn(ResultTable& t, int j, bool rankColumn)
{
    int R = t.RowCount;
    if (rankColumn)
        BlankTotalOf(t, j);
    else if (t.PercentageBase() == 2)
    {
        // On a base of observations the total reads 100% only if there is one citation per
        // selected observation. With 130 citations for 100 observations, or after rows were
        // removed, the percentages do not add up to it and the total is blanked.
        double truncated = 0.0;
        for (int i = 1; i < R; i++)
            truncated += std::trunc(t.Cells[i][j - 1]);
        if (truncated != static_cast<double>(SelectedObservationCount()))
            BlankTotalOf(t, j);
    }
    t.ColumnFlags[static_cast<std::size_t>(j)] |= FlagProportion | FlagPercentSign;
    // Another content may have left its own heading here, so it is written again. Ordered
    // questions keep the headings with their ranks.
    if (!IsRankedFlat(t))
        t.ColumnHeaders[static_cast<std::size_t>(j)] = PaperText(UnnumberedText, "Fréq.");
    double base = t.ShownValues[R][j - 1];
    for (int i = 1; i <= R; i++)
        t.ShownValues[i][j] = base != 0.0 ? t.ShownValues[i][j - 1] / base : 0.0;
}

// The proportion goes into ShownValues and the half-width of its interval into Cells, in
// hundredths of a percent. With p = 0.5, a base of 100 and z = 2 the half-width is 10000 * 2 *
// 0.05 = 1000, that is 10 points. Cells in this column is therefore not a count. The max() keeps
// the root valid when p exceeds 1, as cumulated multiple answers can make it.
void FlatIntervalColumn(ResultTable& t, int j)
{
    int R = t.RowCount;
    t.ColumnFlags[static_cast<std::size_t>(j)] |= FlagInterval | FlagBlank;
    t.RowFlags[static_cast<std::size_t>(R)] |= FlagBlank;
    t.ColumnHeaders[static_cast<std::size_t>(j)] = PaperText(UnnumberedText, "Intervalles de confiance");
    double base = t.ShownValues[R][j - 1];
    double z = NormalCriticalValue(IntervalConfidenceLevel());
    for (int i = 1; i <= R; i++)
    {
        double p = base != 0.0 ? t.ShownValues[i][j - 1] / base : 0.0;
        t.ShownValues[i][j] = p;
        // A base of 0 has no interval: the cell text then reads "-".
        double variance = base > 0.0 ? std::max(0.0, p * (1.0 - p)) / base : 0.0;
        t.Cells[i][j] = std::trunc(10000.0 * z * std::sqrt(variance));
    }
}

// Fills the last column with a figure of the chi-square test. For a count of 30 where 20 are
// expected, the contribution is 100 / 20 = 5, the deviation +10 and, if X is 20, the share +25%; a
// count below the expected one makes share and deviation negative. X must be positive, which
// ComputeFlatTable ensures by changing the mode otherwise.
void FlatTestValues(ResultTable& t, int j, int mode, double X)
{
    int R = t.RowCount;
    BlankTotalOf(t, j);
    t.ColumnFlags[static_cast<std::size_t>(j)] |= FlagSigned;
    bool signedValues = mode == FlatDeviations || mode == FlatShares;
    for (int i = 1; i < R; i++)
        if (signedValues)
            t.RowFlags[static_cast<std::size_t>(i)] |= FlagSigned;
    switch (mode)
    {
    case FlatContributions: t.ColumnHeaders[static_cast<std::size_t>(j)] = PaperText(UnnumberedText, "Chi2 partiel"); break;
    case FlatShares: t.ColumnHeaders[static_cast<std::size_t>(j)] = PaperText(UnnumberedText, "% du chi2") + "\r\n" + PaperText(UnnumberedText, "total"); break;
    case FlatDeviations: t.ColumnHeaders[static_cast<std::size_t>(j)] = PaperText(UnnumberedText, "Ecart"); break;
    default: t.ColumnHeaders[static_cast<std::size_t>(j)] = PaperText(UnnumberedText, "Eff. théo."); break;
    }
    for (int i = 1; i < R; i++)
    {
        double O = t.Cells[i][j - 1];
        double E = FlatExpectedCount(t, i);
        double term = E > 0.0 ? (E - O) * (E - O) / E : 0.0;
        double v = 0.0;
        if (mode == FlatContributions)
            v = term;
        else if (mode == FlatShares)
            v = (E > O ? -100.0 : 100.0) * term / X;
        else if (mode == FlatDeviations)
            v = O - E;
        else
            v = E;
        t.ShownValues[i][j] = v;
    }
}

// Frames the cells that carry most of the chi-square, provided the test's confidence passes the
// boxing threshold. Each share is the row's part of X, signed by the direction of the difference.
// X is a divisor and must be positive.
void BoxFlatCells(ResultTable& t, int j, double X)
{
    int R = t.RowCount;
    double confidence = ChiSquareConfidence(FlatDegreesOfFreedom(t), X);
    if (!(confidence > FlatBoxingThreshold()))
        return;
    std::vector<double> shares;
    for (int i = 1; i < R; i++)
    {
        double O = t.Cells[i][j - 1];
        double E = FlatExpectedCount(t, i);
        double c = E > 0.0 ? (E - O) * (E - O) / E / X : 0.0;
        shares.push_back(O > E ? c : -c);
    }
    // The shares are numbered from 0 and the rows from 1, hence k + 1.
    for (int k : ShareCarryingCells(shares, Tabulation().framingShare))
        t.CellMarks[k + 1][j] |= MarkFramed | (shares[static_cast<std::size_t>(k)] > 0.0 ? MarkAbove : MarkBelow);
}

} // namespace

// With 0x20 the row's share, in thousandths, is applied to the total: 250 of 200 citations is 50.
// Otherwise the total is spread evenly over the R - 1 data rows: 200 over 4 rows is also 50. The
// total row of the last count column must be filled beforehand.
double FlatExpectedCount(const ResultTable& t, int row)
{
    int R = t.RowCount;
    double total = t.Cells[R][t.ColumnCount - 1];
    if (t.Profile[18] & 0x20)
        return RowShares()[static_cast<std::size_t>(std::clamp(row, 0, 255))] * total / 1000.0;
    return R > 1 ? total / (R - 1) : 0.0;
}

// Data rows less one, plus one for multiple answers (types 2 and 3): a table of 5 data rows has R
// = 6, so 4 degrees, or 5 with multiple answers.
int FlatDegreesOfFreedom(const ResultTable& t)
{
    const QuestionRecord* q = FlatQuestion(t);
    return t.RowCount - 2 + (q && (q->Type == 2 || q->Type == 3) ? 1 : 0);
}

// Copies the counts of the counting pass into Cells. Row i takes code i - 1, row 1 being the
// non-response, so this must run before rows are removed or sorted.
void FillFlatCounts()
{
    ResultTable* table = CurrentResult();
    const QuestionRecord* q = table ? FlatQuestion(*table) : nullptr;
    if (!q || !table->Source)
        return;
    ResultTable& t = *table;
    const QuestionAccumulator& record = *t.Source;
    if (q->Type != 3)
    {
        for (int i = 1; i < t.RowCount; i++)
            t.Cells[i][1] = AccumulatorCount(record, i - 1);
        return;
    }
    int n = std::clamp(q->NbModalites, 0, 255);
    int m = FlatMaxAnswers(t);
    for (int i = 1; i < t.RowCount; i++)
    {
        double sum = 0.0;
        for (int k = 1; k <= m; k++)
        {
            // Each rank has a block of n + 1 counts, non-response first. With 4 categories, row 3
            // at rank 2 reads index 5 * 1 + 2 = 7.
            double count = AccumulatorCount(record, (n + 1) * (k - 1) + i - 1);
            t.Cells[i][2 * k - 1] = count;
            sum += std::trunc(count);
        }
        t.Cells[i][2 * m + 1] = sum;
    }
    // The raw non-response of rank k counts every observation with fewer
    // than k answers: each rank keeps those with exactly k - 1.
    double corrected = std::trunc(t.Cells[1][1]);
    // Raw non-responses of 5, 12 and 20 become 5, 7 and 8: corrected holds what the earlier ranks
    // already account for. The ranks must be taken in rising order.
    for (int k = 2; k <= m; k++)
    {
        t.Cells[1][2 * k - 1] -= corrected;
        corrected += std::trunc(t.Cells[1][2 * k - 1]);
    }
    // Replaces the sum made in the loop above: the observations without any answer are those of
    // rank 1, and adding the later ranks would count short answers as non-responses.
    t.Cells[1][2 * m + 1] = t.Cells[1][1];
}

// Leaves the statistic in Statistics()[0]. It is 0 with fewer than two data rows and -1 as soon as
// an expected count is 0, so readers must test for a positive value before using it.
void FlatChiSquare()
{
    ResultTable* table = CurrentResult();
    if (!table)
        return;
    ResultTable& t = *table;
    int R = t.RowCount;
    double X = 0.0;
    if (R - 2 >= 1)
        for (int i = 1; i < R; i++)
        {
            double E = FlatExpectedCount(t, i);
            if (E == 0.0)
            {
                X = -1.0;
                break;
            }
            double O = t.Cells[i][t.ColumnCount - 1];
            X += (O - E) * (O - E) / E;
        }
    t.Statistics()[0] = X;
}

// Derives everything shown from the raw counts, so it can be run again after any change of rows or
// content.
void ComputeFlatTable()
{
    ResultTable* table = CurrentResult();
    if (!table || table->RowCount < 1 || table->ColumnCount < 2)
        return;
    ResultTable& t = *table;
    int R = t.RowCount;
    int C = t.ColumnCount;
    bool ranked = IsRankedFlat(t);
    for (int j = 1; j < C; j += 2)
    {
        double sum = 0.0;
        for (int i = 1; i < R; i++)
            sum += t.Cells[i][j];
        // The totals have to be in place before FlatChiSquare, whose expected counts are taken
        // from the total row.
        t.Cells[R][j] = std::trunc(sum);
    }
    FlatChiSquare();
    double X = t.Statistics()[0];
    if (ranked)
    {
        int m = FlatMaxAnswers(t);
        // The mean is over the observations that answered, so the non-responses are taken off the
        // selection.
        double answered = SelectedObservationCount() - (t.Source ? t.Source->stats[5] : 0.0);
        for (int i = 1; i < R; i++)
        {
            double score = 0.0;
            double citations = 0.0;
            for (int k = 1; k <= m; k++)
            {
                // First place is worth m points and the last one 1. With 3 ranks, 10, 4 and 2
                // citations score 30 + 8 + 2 = 40; over 20 respondents that gives 2. Not being
                // cited adds nothing, so a higher figure means cited earlier or more often. The
                // result goes into column 0 of ShownValues.
                score += (m - k + 1) * t.Cells[i][2 * k - 1];
                citations += std::trunc(t.Cells[i][2 * k - 1]);
            }
            t.ShownValues[i][0] = citations == 0.0 || answered <= 0.0 ? FlatMissing : score / answered;
        }
    }
    // A reference into the table: the fallback to frequencies below is stored there, and
    // ColumnNote later reads the mode really shown.
    int& mode = t.CellContentMode();
    for (int j = 1; j <= C; j++)
    {
        if (j % 2 == 1)
        {
            FlatCountColumn(t, j, ranked);
            continue;
        }
        if (!(X > 0.0) && (mode == FlatContributions || mode == FlatDeviations || mode == FlatShares || mode == FlatExpected))
            mode = FlatFrequencies;
        // The frequency columns of single ranks ignore the chosen content; it applies to the last
        // column alone.
        bool rankColumn = ranked && j != C;
        if (rankColumn || (mode != FlatIntervals && mode != FlatContributions && mode != FlatDeviations &&
                           mode != FlatShares && mode != FlatExpected))
            FlatFrequencyColumn(t, j, rankColumn);
        else if (mode == FlatIntervals)
            FlatIntervalColumn(t, j);
        else
            FlatTestValues(t, j, mode, X);
        if (j == C && (t.DisplayFlags() & 8) && X > 0.0)
            BoxFlatCells(t, j, X);
    }
}

// Builds the table from the survey question: rows, columns, raw counts, then the removals and the
// sort asked for in the options. Does nothing when there is no current table or its question is
// outside the document.
void BuildFlatTable()
{
    ResultTable* table = CurrentResult();
    SurveyDocument& doc = EngineSurvey();
    if (!table)
        return;
    ResultTable& t = *table;
    int question = t.RowQuestion();
    if (question < 0 || question >= doc.QuestionCount())
        return;
    const QuestionRecord& q = doc.Question(question);
    // With the non-response and total rows added, 253 categories make 255 rows.
    int n = std::clamp(q.NbModalites, 0, 253);
    if (q.Type >= 1 && q.Type <= 5)
    {
        t.RowCount = n + 2;
        t.RowLabels[1] = PaperText(528, "Non réponse");
        for (int k = 1; k <= n; k++)
            t.RowLabels[static_cast<std::size_t>(k + 1)] = GetCategoryLabel(doc, question, k);
        t.RowLabels[static_cast<std::size_t>(n + 2)] = PaperText(529, "TOTAL");
        for (int i = 1; i <= n + 1; i++)
            t.RowFlags[static_cast<std::size_t>(i)] |= FlagData;
        t.RowFlags[static_cast<std::size_t>(n + 2)] |= FlagTotal;
    }
    LayOutFlatColumns(t, q);
    for (int i = 1; i < t.RowCount; i++)
        for (int j = 1; j < t.ColumnCount; j++)
            t.Cells[i][j] = 0.0;
    for (int k = 0; k < ResultSlots; k++)
        t.RowOrder[static_cast<std::size_t>(k)] = k + 1;
    FillFlatCounts();
    ComputeResultTable();
    const TabulationOptions& options = Tabulation().options;
    // An empty non-response row goes even when the option is off. At least one other data row must
    // remain. This comes before the other removals and the sort, while the non-response is still
    // row 1.
    if (t.RowCount > 2 && (options.removeNonResponses || t.Cells[1][t.ColumnCount - 1] == 0.0))
        RemoveFlatNonResponseRow(t);
    if (options.removeEmpty)
        RemoveEmptyFlatRows(t);
    // Numeric classes and scale categories (types 4 and 5) keep their natural order. The table is
    // computed again because cumulated values follow the order of the rows.
    if (options.sortByCount && q.Type >= 1 && q.Type <= 3)
    {
        SortRowsByDecreasing(t, t.ColumnCount - 1);
        ComputeResultTable();
    }
    // Turns the minimum and maximum line on for numeric questions and off for scales;
    // FlatStatisticsLines prints it for type 4 alone.
    if (q.Type == 4)
        t.StatisticsFlags() |= 2;
    else if (q.Type == 5)
        t.StatisticsFlags() &= ~2;
}

} // namespace quorin
