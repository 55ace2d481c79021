/*
 * Lays out, computes and comments the table crossing two questions, and shares its computing steps
 * with other table kinds. BuildCrossTableLayout sets labels and flags, copies the counters into
 * Cells, then removes or sorts lines. ComputeCrossTable derives margins, chi-square and displayed
 * values in that order, each step reading the one before. Data cells start at 1 and totals sit at
 * r + 1 and c + 1, while row 0 and column 0 hold the observations behind each category.
 * Statistics()[0] carries the chi-square to the comment, with -1 when it could not be computed.
 */
#include "analysis/tabulation/tables/CrossTable.h"
#include "analysis/tabulation/tables/ShareCarryingCells.h"
#include "analysis/tabulation/tables/FlatComment.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/tables/DistributionComparison.h"
#include "analysis/tabulation/tables/EmptyElements.h"
#include "analysis/tabulation/Probability.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/significance/Significance.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace quorin
{

namespace
{

// Marks a place with no figure, such as the mean rank of a pair nobody gave.
constexpr double CrossMissing = 32767.0;

// Null for an index outside the questionnaire; the helpers below then answer false or 0 instead of
// failing.
const QuestionRecord* CrossQuestion(int q)
{
    const SurveyDocument& doc = EngineSurvey();
    return q >= 0 && q < doc.QuestionCount() ? &doc.Question(q) : nullptr;
}

bool IsOrdered(int q)
{
    const QuestionRecord* r = CrossQuestion(q);
    return r && r->Type == 3;
}

bool AcceptsSeveral(int q)
{
    const QuestionRecord* r = CrossQuestion(q);
    return r && (r->Type == 2 || r->Type == 3);
}

bool IsChoice(int q)
{
    const QuestionRecord* r = CrossQuestion(q);
    return r && r->Type >= 1 && r->Type <= 3;
}

// Capped at 253, so that the non-response and the total bring a table to 255 lines at most.
int CategoryCount(int q)
{
    const QuestionRecord* r = CrossQuestion(q);
    return r ? std::clamp(r->NbModalites, 0, 253) : 0;
}

// The observations that gave category k (0 the non-response); an ordered
// question counts its categories at any rank.
double CategoryObservations(int q, int k)
{
    const QuestionAccumulator* record = QuestionCounts(q);
    if (!record)
        return 0.0;
    if (k == 0 || !IsOrdered(q))
        return AccumulatorCount(*record, k);
    int n = CategoryCount(q);
    // An ordered question keeps n + 1 counters per rank. With n = 4 and 3 ranks, category 2 is the
    // sum of counters 2, 7 and 12.
    int ranks = std::max(1, CrossQuestion(q)->MaxReponses);
    double sum = 0.0;
    for (int s = 0; s < ranks; s++)
        sum += AccumulatorCount(*record, s * (n + 1) + k);
    return sum;
}

// What Cramer's V divides the chi-square by: the count the cells add up to.
// Weighted, the cells add up weights, so the total weight and not the
// number of observations, else V would pass 100 %.
double CrossBaseCount(const ResultTable& t)
{
    // A typed table of counts has no survey observations behind it, so its own grand total serves.
    if (t.Kind == 15)
        return t.Cells[t.RowCount][t.ColumnCount];
    if (Counts().weighted)
        return WeightedObservationCount();
    return static_cast<double>(SelectedObservationCount());
}

double Ratio(double a, double b) { return b != 0.0 ? a / b : 0.0; }

// The bits reach the total line too, at r + 1 or c + 1. They are added to those already set, and
// nothing is cleared here.
void SetOnAll(ResultTable& t, int r, int c, std::uint32_t bits, bool rows, bool columns)
{
    if (rows)
        for (int i = 1; i <= r + 1; i++)
            t.RowFlags[static_cast<std::size_t>(i)] |= bits;
    if (columns)
        for (int j = 1; j <= c + 1; j++)
            t.ColumnFlags[static_cast<std::size_t>(j)] |= bits;
}

// Writes proportions, 1.0 standing for 100 %. Base 2 divides by observations, any other by the
// citations in the margins. A row with 30 citations from 20 observations and a cell of 15 gives 15
// / 30 = 50 % on citations and 15 / 20 = 75 % on observations.
void FillPercentages(ResultTable& t, int mode, int r, int c)
{
    bool weighted = Counts().weighted;
    double N = static_cast<double>(SelectedObservationCount());
    // Weighted, the observation base is the weighted count that the
    // numerators use, so that the percentages add up to 100.
    double base = weighted ? WeightedObservationCount() : N;
    if (t.Kind == 15)
        base = t.Cells[r + 1][c + 1];
    double T = t.Cells[r + 1][c + 1];
    int percentBase = t.PercentageBase();
    for (int i = 1; i <= r + 1; i++)
        for (int j = 1; j <= c + 1; j++)
        {
            double O = t.Cells[i][j];
            double Ri = t.Cells[i][c + 1];
            double Cj = t.Cells[r + 1][j];
            double& v = t.ShownValues[i][j];
            if (mode == CrossRowPercent && percentBase != 2)
                v = Ri != 0.0 ? O / Ri : 0.0;
            else if (mode == CrossRowPercent)
            {
                // On observations the cells of a row may add up to more than 1, as one observation
                // can cite several categories. The total is therefore set to 1 and not summed.
                if (j == c + 1)
                    v = 1.0;
                else if (i <= r)
                    v = Ri != 0.0 ? Ratio(O, t.Cells[i][0]) : 0.0;
                else
                    v = Ratio(t.Cells[0][j], base);
            }
            else if (mode == CrossColumnPercent && percentBase != 2)
                v = Cj != 0.0 ? O / Cj : 0.0;
            else if (mode == CrossColumnPercent)
            {
                // Same rule as for rows, turned round: the total row is 1, and the total column
                // shows each row category's observations over the base.
                if (i == r + 1)
                    v = 1.0;
                else if (j <= c)
                    v = Cj != 0.0 ? Ratio(O, t.Cells[0][j]) : 0.0;
                else
                    v = Ratio(t.Cells[i][0], base);
            }
            else if (percentBase != 2)
                v = Ratio(O, T);
            else
                v = Ratio(O, base);
        }
    if (mode == CrossRowPercent)
        SetOnAll(t, r, c, FlagProportion, true, false);
    else if (mode == CrossColumnPercent)
        SetOnAll(t, r, c, FlagProportion, false, true);
    else
    {
        SetOnAll(t, r, c, FlagProportion, true, true);
        if (percentBase == 2)
        {
            // On the observation base the totals are flagged blank. Where a question accepts
            // several answers, its margin adds up citations, which is no share of the
            // observations, so the figure itself is replaced by the missing mark.
            t.RowFlags[static_cast<std::size_t>(r + 1)] |= FlagBlank;
            t.ColumnFlags[static_cast<std::size_t>(c + 1)] |= FlagBlank;
            if (AcceptsSeveral(t.ColumnQuestion()))
                for (int i = 1; i <= r; i++)
                    t.ShownValues[i][c + 1] = CrossMissing;
            if (AcceptsSeveral(t.RowQuestion()))
                for (int j = 1; j <= c; j++)
                    t.ShownValues[r + 1][j] = CrossMissing;
        }
    }
}

// Expected count E is row total times column total over the grand total. With totals 40, 30 and
// 120, E = 10; an observed 16 gives a deviation of 6, a contribution of 36 / 10 = 3.6 and, for a
// chi-square of 12, a share of 30. An observed 4 gives the same share with a minus sign. X must
// not be 0, and the margins keep the values already in ShownValues.
void FillStatisticalView(ResultTable& t, int mode, int r, int c, double X)
{
    double T = t.Cells[r + 1][c + 1];
    for (int i = 1; i <= r; i++)
        for (int j = 1; j <= c; j++)
        {
            double O = t.Cells[i][j];
            double E = Ratio(t.Cells[i][c + 1] * t.Cells[r + 1][j], T);
            double term = E != 0.0 ? (E - O) * (E - O) / E : 0.0;
            double& v = t.ShownValues[i][j];
            if (mode == CrossContributions)
                v = term;
            else if (mode == CrossDeviations)
                v = O - E;
            else if (mode == CrossShares)
                v = (O < E ? -100.0 : 100.0) * term / X;
            else
                v = E;
        }
    if (mode == CrossDeviations || mode == CrossExpected)
        SetOnAll(t, r, c, FlagDecimals | FlagSigned, true, true);
    else if (mode == CrossShares)
        SetOnAll(t, r, c, FlagSigned, true, true);
}

// Running sums over the displayed values: 2, 3, 5 becomes 2, 5, 10. The last column, or the last
// row for column percentages, is left out because it already is a total. Modes other than the
// three tested are left as they are.
void CumulateCross(ResultTable& t, int mode)
{
    int R = t.RowCount;
    int C = t.ColumnCount;
    if (mode == CrossCounts || mode == CrossRowPercent)
        for (int i = 1; i <= R; i++)
        {
            for (int j = 2; j < C; j++)
                t.ShownValues[i][j] += t.ShownValues[i][j - 1];
            // The total column of cumulated counts shows the number of selected observations, not
            // a sum of citations.
            if (mode == CrossCounts)
                t.ShownValues[i][C] = static_cast<double>(SelectedObservationCount());
        }
    else if (mode == CrossColumnPercent)
        for (int j = 1; j <= C; j++)
            for (int i = 2; i < R; i++)
                t.ShownValues[i][j] += t.ShownValues[i - 1][j];
}

void FrameCrossCells(ResultTable& t, int r, int c, double X)
{
    double T = t.Cells[r + 1][c + 1];
    // No cell is framed unless the whole table departs from independence with more confidence than
    // the threshold.
    if (!(ChiSquareConfidence((c - 1) * (r - 1), X) > FlatBoxingThreshold()))
        return;
    // Row by row, as the ties are settled.
    std::vector<double> shares;
    for (int i = 1; i <= r; i++)
        for (int j = 1; j <= c; j++)
        {
            double O = t.Cells[i][j];
            double E = Ratio(t.Cells[i][c + 1] * t.Cells[r + 1][j], T);
            // Each cell's part of the chi-square, the parts adding up to 1 in absolute value. The
            // sign keeps the direction: positive when more was observed than expected.
            double v = E != 0.0 ? (E - O) * (E - O) / E / X : 0.0;
            shares.push_back(O > E ? v : -v);
        }
    // The list is flat, row by row, so the position gives the cell back: with c = 3, k = 4 is row
    // 2, column 2.
    for (int k : ShareCarryingCells(shares, Tabulation().framingShare))
        t.CellMarks[k / c + 1][k % c + 1] |= MarkFramed | (shares[static_cast<std::size_t>(k)] > 0.0 ? MarkAbove : MarkBelow);
}

std::string CommentNumber(double value, int decimals) { return FormatDecimalText(true, decimals, value); }

std::string ContentSentence(ResultTable& t, int mode)
{
    // The sentences on counts and percentages are meant for kind 2 tables; those on the chi-square
    // views below serve the other kinds as well.
    if ((mode == 1 || mode == 2 || mode == 4 || mode == 8) && t.Kind != 2)
        return "";
    switch (mode)
    {
    case 1: return PaperText(506, "Les valeurs du tableau sont les nombres de citations de chaque couple de modalités.");
    case 2:
    case 4:
    case 8:
    {
        std::string direction = mode == 2 ? PaperText(512, "en ligne") : mode == 4 ? PaperText(513, "en colonne") : PaperText(514, "au total");
        // The base named in the sentence follows the percentage base: the grand total of
        // citations, or the number of selected observations.
        bool citations = t.PercentageBase() == 1;
        int count = citations ? static_cast<int>(t.Cells[t.RowCount][t.ColumnCount]) : SelectedObservationCount();
        return FillPlaceholders(PaperText(511, "Les valeurs du tableau sont les pourcentages # établis sur # #."),
                                {direction, std::to_string(count),
                                 citations ? PaperText(515, "citations") : PaperText(516, "observations")});
    }
    case 64: return PaperText(507, "Les valeurs du tableau sont les contributions de chaque case au chi-deux.");
    case 128: return PaperText(509, "Les valeurs du tableau sont les écarts aux effectifs théoriques.");
    case 256:
        return PaperText(508, "Les valeurs du tableau sont les pourcentages chi2 partiel / chi2 total. Le signe représente "
                              "l'écart à l'indépendance.");
    case 512: return PaperText(510, "Les valeurs du tableau sont les effectifs théoriques.");
    default: return "";
    }
}

// Expects a chi-square that was really computed, as its caller checks, and margins that are up to
// date, since expected counts are worked out again from them.
void DependenceSentences(ResultTable& t, int r, int c, double X2)
{
    int A = Display().numberDecimals;
    int df = (c - 1) * (r - 1);
    double q = ChiSquareConfidence(df, X2);
    std::string& notes = t.Notes;
    notes += FillPlaceholders(PaperText(502, "La dépendance #."), {SignificanceWording(q, 8, 2)}) + " ";
    std::string sentence = FillPlaceholders(PaperText(503, "chi2 = #, ddl = #, 1-p = #%."),
                                            {CommentNumber(X2, A), std::to_string(df), CapHundredPercent(CommentNumber(100.0 * q, A))});
    // Keeps the figures of the test with the result, at most 1023 characters, while an automatic
    // analysis is being built.
    if (Tabulation().buildingAutomaticAnalysis)
        t.SavedSignificance = sentence.substr(0, 1023);
    notes += sentence;
    // The same flag makes ComputeCrossTable look for cells to frame, so the legend goes with the
    // frames.
    if (t.DisplayFlags() & 8)
        notes += "\r\n" + PaperText(922, "Les cases encadrées en bleu (rose) sont celles pour lesquelles l'effectif réel est "
                                         "nettement supérieur (inférieur) à l'effectif théorique.");
    double T = t.Cells[r + 1][c + 1];
    int small = 0;
    for (int i = 1; i <= r; i++)
        for (int j = 1; j <= c; j++)
            if (Ratio(t.Cells[i][c + 1] * t.Cells[r + 1][j], T) < 5.0)
                small++;
    // Warns when more than a fifth of the cells expect fewer than 5. The division is whole: 3 x 4
    // cells give 12 / 5 = 2, so the warning starts at 3 cells. A single small cell is enough only
    // below 5 cells, as in a 2 x 2 table.
    if (small > c * r / 5)
    {
        notes += "\r\n";
        if (small == 1)
            notes += PaperText(504, "Attention, 1 case a un effectif théorique inférieur à 5, les règles du chi2 ne sont "
                                    "pas réellement applicables.");
        else
        {
            notes += FillPlaceholders(PaperText(505, "Attention, # cases ont un effectif théorique inférieur à 5, les "
                                                     "règles du chi2 ne sont pas réellement applicables."),
                                      {SmallCellsText(small, c * r)});
        }
    }
    if (AcceptsSeveral(t.RowQuestion()) || AcceptsSeveral(t.ColumnQuestion()))
        notes += "\r\n" + PaperText(921, "Le chi2 est calculé sur le tableau des citations (effectifs marginaux égaux à la "
                                         "somme des effectifs lignes/colonnes).");
}

// Juxtaposed tables of scale questions only (column 0 holds each data row's
// question) measure how consistently the questions are answered.
void CronbachSentence(ResultTable& t, int r)
{
    std::vector<int> questions;
    for (int i = 1; i <= r; i++)
    {
        // In these tables column 0 holds a question index, not the observation count a cross table
        // keeps there. One row from a question that is not a scale drops the whole sentence.
        const int q = static_cast<int>(t.Cells[i][0]);
        if (!IsScaleQuestion(EngineSurvey(), q))
            return;
        // A question may fill several rows but must enter the coefficient once.
        if (std::find(questions.begin(), questions.end(), q) == questions.end())
            questions.push_back(q);
    }
    if (questions.empty())
        return;
    t.Notes += FillPlaceholders(PaperText(517, "Alpha de Cronbach : #"),
                                {CommentNumber(CronbachAlpha(questions, false), Display().numberDecimals)}) +
               "\r\n";
}

void AssociationSentences(ResultTable& t, int r, int c, double X2)
{
    if (t.Kind == 4)
        CronbachSentence(t, r);
    if (t.Kind != 2)
        return;
    int B = CurrentSettings().ratioDecimals;
    std::string& notes = t.Notes;
    // The odds ratio exists for 2 x 2 tables, and the test on the product keeps the divisor from
    // being 0. Cells 30, 10 over 20, 40 give 30 x 40 / (20 x 10) = 6.
    if (r == 2 && c == 2 && t.Cells[2][1] * t.Cells[1][2] != 0.0)
    {
        double odds = t.Cells[1][1] * t.Cells[2][2] / (t.Cells[2][1] * t.Cells[1][2]);
        if (odds != CrossMissing)
            notes += "\r\n" + FillPlaceholders(PaperText(1015, "Odd-ratio : #"), {CommentNumber(odds, B)});
    }
    // Cramer's V is the root of chi-square over N times the smaller dimension less one. For 3 x 4
    // cells, N = 200 and a chi-square of 16, that is the root of 16 / 400, so 20 %. A single row
    // or column makes k 0 and skips the sentence.
    int k = std::min(r, c) - 1;
    double N = CrossBaseCount(t);
    if (k > 0 && N > 0.0 && X2 / (k * N) != CrossMissing)
        notes += "\r\n" + FillPlaceholders(PaperText(1014, "% de variance expliquée (V de Cramer) : #%"),
                                           {CommentNumber(100.0 * std::sqrt(std::fabs(X2 / (k * N))), B)}) + "\r\n";
}

} // namespace

// Explains a chi-square of -1. Rows are searched before columns and the first one with a zero
// total is named, even if others are empty too. The result is "" when neither reason applies.
std::string ChiSquareLeftOutSentence(const ResultTable& t, int r, int c)
{
    if (r < 2 || c < 2)
        return PaperText(UnnumberedText, "Le chi2 n'est pas calculé : le tableau n'a qu'une ligne ou qu'une colonne.") +
               "\r\n";
    std::string label;
    for (int i = 1; i <= r && label.empty(); i++)
        if (t.Cells[i][c + 1] == 0.0)
            label = t.RowLabels[static_cast<std::size_t>(i)];
    for (int j = 1; j <= c && label.empty(); j++)
        if (t.Cells[r + 1][j] == 0.0)
            label = t.ColumnHeaders[static_cast<std::size_t>(j)];
    if (label.empty())
        return "";
    return FillPlaceholders(PaperText(UnnumberedText, "Le chi2 n'est pas calculé : la modalité '#' n'a aucun effectif "
                                                      "dans les observations retenues, ses effectifs théoriques sont nuls."),
                            {label}) +
           "\r\n";
}

void FillCrossCounts()
{
    ResultTable* table = CurrentResult();
    if (!table || !table->Source)
        return;
    ResultTable& t = *table;
    int R = t.RowCount;
    int C = t.ColumnCount;
    // The counters run row by row with C - 1 per row, non-response first. With C = 5, cell [2][3]
    // reads counter 4 x 1 + 2 = 6. This holds for the full layout only, so the counts must be
    // copied before any line is removed or sorted.
    for (int i = 1; i < R; i++)
        for (int j = 1; j < C; j++)
            t.Cells[i][j] = AccumulatorCount(*t.Source, (C - 1) * (i - 1) + (j - 1));
    // Column 0 and row 0 receive the observations of each category, which FillPercentages divides
    // by on the observation base.
    for (int i = 1; i < R; i++)
        t.Cells[i][0] = CategoryObservations(t.RowQuestion(), i - 1);
    for (int j = 1; j < C; j++)
        t.Cells[0][j] = CategoryObservations(t.ColumnQuestion(), j - 1);
}

void BuildCrossTableLayout()
{
    ResultTable* table = CurrentResult();
    SurveyDocument& doc = EngineSurvey();
    if (!table || !table->Source)
        return;
    ResultTable& t = *table;
    int A = t.RowQuestion();
    int B = t.ColumnQuestion();
    if (!CrossQuestion(A) || !CrossQuestion(B))
        return;
    int nA = CategoryCount(A);
    int nB = CategoryCount(B);
    // Row 1 is the non-response, category k sits at row k + 1 and the total comes last, hence the
    // 2 extra rows. Columns follow the same plan.
    t.RowCount = nA + 2;
    t.RowLabels[1] = PaperText(528, "Non réponse");
    for (int k = 1; k <= nA; k++)
        t.RowLabels[static_cast<std::size_t>(k + 1)] = GetCategoryLabel(doc, A, k);
    t.RowLabels[static_cast<std::size_t>(nA + 2)] = PaperText(529, "TOTAL");
    for (int i = 1; i <= nA + 1; i++)
        t.RowFlags[static_cast<std::size_t>(i)] |= FlagData;
    t.RowFlags[static_cast<std::size_t>(nA + 2)] |= FlagTotal;
    t.ColumnCount = nB + 2;
    t.ColumnHeaders[1] = PaperText(530, "Non réponse");
    for (int k = 1; k <= nB; k++)
        t.ColumnHeaders[static_cast<std::size_t>(k + 1)] = GetCategoryLabel(doc, B, k);
    t.ColumnHeaders[static_cast<std::size_t>(nB + 2)] = PaperText(531, "TOTAL");
    for (int j = 1; j <= nB + 1; j++)
        t.ColumnFlags[static_cast<std::size_t>(j)] |= FlagData;
    t.ColumnFlags[static_cast<std::size_t>(nB + 2)] |= FlagTotal;
    t.Cells.Fill(0.0);
    // Starts from the natural order, element k at line k + 1. RowsInCategoryOrder later compares
    // with this to detect removals and sorting.
    for (int k = 0; k < ResultSlots; k++)
    {
        t.RowOrder[static_cast<std::size_t>(k)] = k + 1;
        t.ColumnOrder[static_cast<std::size_t>(k)] = k + 1;
    }
    // Counts and mean ranks are placed by category code, so both need the complete, unsorted
    // table. The margins come next because the removals below test them.
    FillCrossCounts();
    ComputeMeanRanks();
    ComputeResultTable();
    const TabulationOptions& options = Tabulation().options;
    // The non-response row goes when the option asks for it or when it is empty. Recomputing at
    // once takes its counts out of the column totals, which the test on the non-response column
    // then reads.
    if (t.RowCount > 1 && (options.removeNonResponses || t.Cells[1][t.ColumnCount] == 0.0))
    {
        RemoveResultRow(t, 1);
        ComputeResultTable();
    }
    if (t.ColumnCount > 1 && (options.removeNonResponses || t.Cells[t.RowCount][1] == 0.0))
    {
        RemoveResultColumn(t, 1);
        ComputeResultTable();
    }
    if (options.removeEmpty)
        RemoveEmptyElements(t);
    if (options.sortByCount)
    {
        // Only choice questions are sorted; the classes of a numeric question keep their order.
        // Rows are ranked by the total column and columns by the total row.
        if (IsChoice(A))
            SortRowsByDecreasing(t, t.ColumnCount);
        if (IsChoice(B))
            SortColumnsByDecreasing(t, t.RowCount);
        ComputeResultTable();
    }
    ResetTableSelection(t);
}

// Gives 1 while rows still follow the categories. A -1 in slot 0 means the non-response row was
// removed, so category i is expected at row i; otherwise it is expected at i + 1. Any other
// removal or a sort gives 0, and no current result counts as in order.
int RowsInCategoryOrder()
{
    const ResultTable* table = CurrentResult();
    if (!table)
        return 1;
    int n = table->Source ? CategoryCount(table->RowQuestion()) : table->RowCount - 1;
    bool removed = table->RowOrder[0] == -1;
    for (int i = 1; i <= n && i < ResultSlots; i++)
        if (table->RowOrder[static_cast<std::size_t>(i)] != (removed ? i : i + 1))
            return 0;
    return 1;
}

void SetRowWidths()
{
    ResultTable* table = CurrentResult();
    if (!table)
        return;
    // Type 4 questions have class bounds, and a row's width is the gap between two of them: bounds
    // 10 and 25 give 15. All other questions get equal widths of 1.
    const QuestionRecord* q = CrossQuestion(table->RowQuestion());
    if (q && q->Type == 4)
    {
        // While the non-response row is present it takes slot 0, so the classes start one slot
        // further.
        int o = table->RowOrder[0] != -1 ? 1 : 0;
        for (int k = 0; k <= 252; k++)
            table->RowWidths[static_cast<std::size_t>(k + o)] =
                q->Classes[static_cast<std::size_t>(k + 1)] - q->Classes[static_cast<std::size_t>(k)];
        return;
    }
    for (int k = 0; k <= 252; k++)
        table->RowWidths[static_cast<std::size_t>(k)] = 1.0;
}

std::unique_ptr<char[]> NewQuestionMarksText()
{
    // Three marks and the terminating zero, owned by the caller.
    auto text = std::make_unique<char[]>(4);
    std::memcpy(text.get(), "???", 4);
    return text;
}

// Rebuilds the margins from the data cells and overwrites the old ones, so it can be run again
// after each change. Sizes that would put the totals outside the table leave everything untouched.
void ComputeCrossTableMargins()
{
    ResultTable* table = CurrentResult();
    if (!table)
        return;
    ResultTable& t = *table;
    int r = ResultTableDataRows(t);
    int c = ResultTableDataColumns(t);
    if (r < 0 || c < 0 || r + 1 >= ResultSlots || c + 1 >= ResultSlots)
        return;
    // Starts at 0 so that the observation counts in row 0 are totalled too; the next loop does the
    // same for column 0.
    for (int i = 0; i <= r; i++)
    {
        double sum = 0.0;
        for (int j = 1; j <= c; j++)
            sum += t.Cells[i][j];
        t.Cells[i][c + 1] = sum;
    }
    for (int j = 0; j <= c; j++)
    {
        double sum = 0.0;
        for (int i = 1; i <= r; i++)
            sum += t.Cells[i][j];
        t.Cells[r + 1][j] = sum;
    }
    // Neither loop above reaches the corner, so the grand total is summed from the row totals.
    double total = 0.0;
    for (int i = 1; i <= r; i++)
        total += t.Cells[i][c + 1];
    t.Cells[r + 1][c + 1] = total;
}

// Reads the margins, which must be current. With no degree of freedom the statistic is set to -1.
// For cells 10, 20 over 20, 10 each expected count is 15 and each gap 5, so the sum is 4 x 25 / 15
// = 6.67.
void ComputeChiSquare()
{
    ResultTable* table = CurrentResult();
    if (!table)
        return;
    ResultTable& t = *table;
    int r = ResultTableDataRows(t);
    int c = ResultTableDataColumns(t);
    double& X = t.Statistics()[0];
    if (r < 1 || c < 1 || (c - 1) * (r - 1) == 0)
    {
        X = -1.0;
        return;
    }
    // The sum of (observed - expected)^2 / expected: the same value as
    // N (sum of O^2 / (row x column) - 1), without its cancellation, which
    // loses most digits of a small chi-square over many observations.
    const double n = t.Cells[r + 1][c + 1];
    double sum = 0.0;
    for (int i = 1; i <= r; i++)
        for (int j = 1; j <= c; j++)
        {
            double d = t.Cells[i][c + 1] * t.Cells[r + 1][j];
            // A row or column without any count has expected values of 0, which cannot be divided
            // by; the whole statistic is given up, not just the cell.
            if (d == 0.0)
            {
                X = -1.0;
                return;
            }
            const double expected = d / n;
            const double gap = t.Cells[i][j] - expected;
            sum += gap * gap / expected;
        }
    X = sum;
}

void ComputeCrossTable()
{
    ResultTable* table = CurrentResult();
    if (!table)
        return;
    ResultTable& t = *table;
    // The margins come first because the chi-square reads them.
    ComputeCrossTableMargins();
    ComputeChiSquare();
    int r = ResultTableDataRows(t);
    int c = ResultTableDataColumns(t);
    if (r < 0 || c < 0 || r + 1 >= ResultSlots || c + 1 >= ResultSlots)
        return;
    double X = t.Statistics()[0];
    // A reference: falling back to counts changes the result's own setting, so the comment written
    // later describes what is really shown.
    int& mode = t.CellContentMode();
    if (mode == CrossMeanRanks && !IsOrdered(t.ColumnQuestion()))
        mode = CrossCounts;
    if (mode == CrossRowPercent || mode == CrossColumnPercent || mode == CrossTotalPercent)
        SetOnAll(t, r, c, FlagPercentSign, true, true);
    // Every view starts from the counts. Views that fill the data cells alone keep the counts in
    // their margins, and a view that cannot be computed shows plain counts.
    for (int i = 1; i <= r + 1; i++)
        for (int j = 1; j <= c + 1; j++)
            t.ShownValues[i][j] = t.Cells[i][j];
    // These four views rest on the chi-square. When it is -1 or 0 they are not filled, which also
    // avoids dividing by it.
    bool statistical = mode == CrossContributions || mode == CrossDeviations || mode == CrossShares || mode == CrossExpected;
    if (mode == CrossMeanRanks)
    {
        SetOnAll(t, r, c, FlagDecimals, true, true);
        for (int i = 1; i <= r + 1; i++)
            for (int j = 1; j <= c + 1; j++)
                t.ShownValues[i][j] = t.Ranks[i][j];
    }
    else if (mode == CrossRowPercent || mode == CrossColumnPercent || mode == CrossTotalPercent)
        FillPercentages(t, mode, r, c);
    else if (statistical && X > 0.0)
        FillStatisticalView(t, mode, r, c, X);
    else if (Counts().weighted && t.Kind != 15 && !Tabulation().options.roundWeighted)
        SetOnAll(t, r, c, FlagDecimals, true, true);
    // Comes after the view is filled, since it adds up displayed values. Framing works from Cells
    // and is not affected by it.
    if (t.Cumulate() == 1)
        CumulateCross(t, mode);
    if ((t.DisplayFlags() & 8) && X > 0.0)
        FrameCrossCells(t, r, c, X);
}

// Averages the rank at which each category of an ordered question was given, for each category of
// the other question. A category ranked first by one observation and third by another has a mean
// of (1 + 3) / 2 = 2.
void ComputeMeanRanks()
{
    ResultTable* table = CurrentResult();
    if (!table)
        return;
    ResultTable& t = *table;
    // Set before the checks below, so that a table without an ordered question, or with a type 4
    // one, ends with missing ranks and not with old ones.
    t.Ranks.Fill(CrossMissing);
    int A = t.RowQuestion();
    int B = t.ColumnQuestion();
    const QuestionRecord* a = CrossQuestion(A);
    const QuestionRecord* b = CrossQuestion(B);
    if (!a || !b || a->Type == 4 || b->Type == 4 || (!IsOrdered(A) && !IsOrdered(B)))
        return;
    // When both questions are ordered, the column question is the one whose ranks are averaged.
    int ranked = IsOrdered(B) ? B : A;
    int category = ranked == B ? A : B;
    const QuestionRecord& rq = EngineSurvey().Question(ranked);
    const QuestionRecord& cq = EngineSurvey().Question(category);
    // One line past the last category gathers all observations together and becomes the total line
    // of the ranks.
    int totalRow = std::clamp(cq.NbModalites, 0, 253) + 1;
    std::vector<double> sum(255 * 255, 0.0), count(255 * 255, 0.0);
    SurveyDocument& doc = EngineSurvey();
    ScanObservations(doc, 13, [&](unsigned char* record, int observation) {
        if (!IsObservationSelected(doc, observation))
            return;
        // Codes are capped at 254, the last index of the 255 x 255 accumulators.
        int g = std::min(GetCategoryCode(record + cq.fieldOffset), 254);
        // One byte per rank, so the loop stops at the field's width even if more answers are
        // allowed. The first 0 ends the answers of this observation.
        for (int k = 0; k < std::max(1, rq.MaxReponses) && k < rq.fieldWidth; k++)
        {
            int h = GetCategoryCode(record + rq.fieldOffset + k);
            if (h == 0)
                break;
            h = std::min(h, 254);
            for (int row : {g, totalRow})
            {
                sum[static_cast<std::size_t>(row * 255 + h)] += k + 1;
                count[static_cast<std::size_t>(row * 255 + h)] += 1.0;
            }
        }
    });
    // Rank [category code][ranked code] sits at table cell [code + 1][code + 1]
    // (row question first), so it moves with its row and column.
    for (int g = 0; g < 255; g++)
        for (int h = 0; h < 255; h++)
        {
            double n = count[static_cast<std::size_t>(g * 255 + h)];
            // A pair nobody gave is missing; a 0 would read as a rank.
            double mean = n > 0.0 ? sum[static_cast<std::size_t>(g * 255 + h)] / n : CrossMissing;
            // The accumulators are category first, but the table is row question first, so the
            // indexes swap when the ranked question is in the rows.
            int row = ranked == B ? g + 1 : h + 1;
            int column = ranked == B ? h + 1 : g + 1;
            if (row < ResultSlots && column < ResultSlots)
                t.Ranks[row][column] = mean;
        }
}

void BuildCrossTableTitle()
{
    ResultTable* table = CurrentResult();
    if (!table)
        return;
    const SurveyDocument& doc = EngineSurvey();
    int A = table->RowQuestion();
    int B = table->ColumnQuestion();
    if (!CrossQuestion(A) || !CrossQuestion(B))
        return;
    table->Title += GetQuestionName(doc, A) + " x " + GetQuestionName(doc, B) + "\r\n";
    std::string a = doc.Question(A).Libelle.Get();
    std::string b = doc.Question(B).Libelle.Get();
    // At notes level 3 both wordings share one line; otherwise each has its own.
    table->Title += Tabulation().notesLevel == 3 ? a + " - " + b : a + " \r\n " + b;
    table->Title += "\r\n";
}

// Appends to the notes from the statistics already computed, so the table must be computed first.
// Flag 16 asks for the dependence test, or for the reason it is left out, and flag 2048 for the
// association measures. The sentence on the cell contents comes last and does not depend on the
// chi-square.
void BuildCrossTableComment()
{
    ResultTable* table = CurrentResult();
    if (!table)
        return;
    ResultTable& t = *table;
    int r = ResultTableDataRows(t);
    int c = ResultTableDataColumns(t);
    double X2 = t.Statistics()[0];
    if (X2 != -1.0 && r + 1 < ResultSlots && c + 1 < ResultSlots)
    {
        if (t.StatisticsFlags() & 16)
            DependenceSentences(t, r, c, X2);
        if (t.StatisticsFlags() & 2048)
            AssociationSentences(t, r, c, X2);
    }
    else if (X2 == -1.0 && (t.StatisticsFlags() & 16) && r + 1 < ResultSlots && c + 1 < ResultSlots)
        t.Notes += ChiSquareLeftOutSentence(t, r, c);
    std::string sentence = ContentSentence(t, t.CellContentMode());
    if (!sentence.empty())
        t.Notes += "\r\n" + sentence + "\r\n";
}

} // namespace quorin
