/*
 * Turns the sums, sums of squares and counts of a table of means into its shown values, variance
 * analysis and significance marks. ComputeCategoryMeans runs the steps in a fixed order: variances
 * first, then the marks that read them, then the total row, then the shown values, whose shares
 * divide by that row. Cell tests go through CompareMeansCells, which works on the current table
 * and leaves t and its confidence in two shared variables for the caller to read next.
 */
#include "analysis/analyses/means/MeansComputation.h"

#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/tabulation/Probability.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/significance/Significance.h"

#include <cmath>

namespace quorin
{

namespace
{

constexpr int ComparisonOfMeans = 4;
constexpr int AnalysisOfVariance = 7;

// The fourth threshold of the test kind is the one a confidence must exceed for a mark.
double SignificanceLevel(int testKind) { return SignificanceThresholds()[static_cast<std::size_t>(testKind)][3]; }

// Replaces the last row with the sums of the category rows above it. The counts P of the criteria
// are set to 0 when missing answers are taken as zero; column 0 keeps its sum in both cases.
void RebuildTotalRow(ResultTable& t, CategoryMeansRecord& m)
{
    const int total = t.RowCount;
    const bool asZero = MeansAsZero(t);
    m.P[total][0] = 0.0;
    for (int r = 1; r < total; r++)
        m.P[total][0] += m.P[r][0];
    for (int c = 1; c <= t.ColumnCount; c++)
    {
        double S = 0.0, Q = 0.0, P = 0.0;
        for (int r = 1; r < total; r++)
        {
            S += m.S[r][c];
            Q += m.Q[r][c];
            P += m.P[r][c];
        }
        m.S[total][c] = S;
        m.Q[total][c] = Q;
        m.P[total][c] = asZero ? 0.0 : P;
    }
}

// Needs a non-zero n, which FillShownValues checks first. Shares also need the rebuilt total row:
// a sum of 30 in a column totalling 120 gives 25.
double ShownValue(const ResultTable& t, const CategoryMeansRecord& m, int r, int c, double n)
{
    switch (MeansContent(t))
    {
    case ShowMeans: return m.S[r][c] / n;
    case ShowDeviations: return MeansStandardDeviation(m.S[r][c], m.Q[r][c], n);
    case ShowCounts: return n;
    case ShowSums: return m.S[r][c];
    case ShowShares:
    {
        // A column summing to 0 has no shares: the cell shows "-".
        const double total = m.S[t.RowCount][c];
        return total != 0.0 ? m.S[r][c] * 100.0 / total : MeansMissingValue;
    }
    default: return MeansMissingValue;
    }
}

void FillShownValues(ResultTable& t, CategoryMeansRecord& m)
{
    const int content = MeansContent(t);
    // Counts are whole numbers; for sums the first criterion alone decides for the whole table,
    // and a table without criteria keeps the decimal display.
    const bool integers = content == ShowCounts ||
                          (content == ShowSums && !m.criteria.empty() &&
                           !IsDecimalNumericQuestion(EngineSurvey(), m.criteria.front()));
    t.DisplayFlags() = integers ? (t.DisplayFlags() | MeansIntegerDisplay) : (t.DisplayFlags() & ~MeansIntegerDisplay);
    for (int r = 1; r <= t.RowCount; r++)
        for (int c = 1; c <= t.ColumnCount; c++)
        {
            const double n = MeansCellCount(t, m, r, c);
            if (n == 0.0)
            {
                m.means[r][c] = MeansMissingValue;
                // An empty cell is a real count of 0, but it has no mean, deviation, sum or share
                // to show.
                t.ShownValues[r][c] = content == ShowCounts ? 0.0 : MeansMissingValue;
                continue;
            }
            m.means[r][c] = m.S[r][c] / n;
            t.ShownValues[r][c] = ShownValue(t, m, r, c, n);
        }
}

} // namespace

// Returned by reference so that CompareMeansCells can write it. The value lasts until the next
// comparison that reaches a test, so read it straight after the call.
double& LastMeansT()
{
    static double t = 0.0;
    return t;
}

double& LastMeansConfidence()
{
    static double confidence = 0.0;
    return confidence;
}

// One-way analysis of variance for each criterion, with the categories as groups. For example,
// answers 1, 3 in one category and 5, 7 in another give S = 4 and 12, Q = 10 and 74, and M = 4.
// The sum of squares within is 2 + 2 = 4 over 2 degrees of freedom, the one between is 8 + 8 = 16
// over 1, so F = 16 / 2 = 8.
void ComputeMeansVariance(ResultTable& t, CategoryMeansRecord& m)
{
    // One marker serves the whole table: a single empty cell or empty column in it turns the
    // marker to -1.
    double& marker = m.counts.stats[EmptyCellMarker];
    marker = 0.0;
    const int total = t.RowCount;
    for (int c = 1; c <= t.ColumnCount; c++)
    {
        MeansVariance& v = m.variance[static_cast<std::size_t>(c)];
        v = MeansVariance{};
        const double N = MeansCellCount(t, m, total, c);
        if (N == 0.0)
            marker = -1.0;
        const double M = N != 0.0 ? m.S[total][c] / N : 0.0;
        const int k = total - 1;
        int dfInter = k - 1;
        // Weighted, N is a total of weights, taken as it is: its integer
        // part would change V_intra and F themselves.
        const double dfIntra = N - k;
        double ssIntra = 0.0, ssInter = 0.0;
        for (int r = 1; r < total; r++)
        {
            const double n = MeansCellCount(t, m, r, c);
            if (n == 0.0)
            {
                marker = -1.0;
                // An empty category is not a group to compare: four categories with one empty
                // leave 2 degrees of freedom between, not 3.
                dfInter--;
                continue;
            }
            const double mean = m.S[r][c] / n;
            ssIntra += m.Q[r][c] - m.S[r][c] * m.S[r][c] / n;
            ssInter += n * (mean - M) * (mean - M);
        }
        // Leaves the record in its reset state, since the divisions below need both degrees of
        // freedom and a non-zero sum of squares within.
        if (N == 0.0 || dfIntra < 1 || dfInter < 1 || ssIntra == 0.0)
            continue;
        v.inter = ssInter / dfInter;
        v.intra = ssIntra / dfIntra;
        v.F = v.inter / v.intra;
        v.confidence = FisherCDF(v.F, dfInter, dfIntra);
        if (!std::isfinite(v.F))
            v = MeansVariance{};
    }
}

// Student's t between two cells of the current table. Gives -1 when there is no table or a cell is
// empty, 0 when the spread allows no test, and 1 when t was computed. The shared t and confidence
// and `direction` are written only in the last case; equal means give direction 1.
int CompareMeansCells(int r1, int r2, int c1, int c2, int* direction)
{
    const ResultTable* t = CurrentResult();
    const CategoryMeansRecord* m = CurrentCategoryMeans();
    if (!t || !m)
        return -1;
    const double na = MeansCellCount(*t, *m, r1, c1);
    const double nb = MeansCellCount(*t, *m, r2, c2);
    if (na == 0.0 || nb == 0.0)
        return -1;
    const double ma = m->S[r1][c1] / na;
    const double mb = m->S[r2][c2] / nb;
    // Variances with the divisor n.
    const double va = (m->Q[r1][c1] - m->S[r1][c1] * m->S[r1][c1] / na) / na;
    const double vb = (m->Q[r2][c2] - m->S[r2][c2] * m->S[r2][c2] / nb) / nb;
    if (va == 0.0 && vb == 0.0)
        return 0;
    // With S = 4, Q = 10, n = 2 against S = 12, Q = 74, n = 2, both variances are 1, the spread is
    // 0.5 + 0.5 = 1, and means 2 and 6 give t = 4 with 2 degrees of freedom.
    const double spread = va / na + vb / nb;
    // Rounding can leave a spread of 0 or below: no test then.
    if (!(spread > 0.0))
        return 0;
    LastMeansT() = std::fabs(ma - mb) / std::sqrt(spread);
    LastMeansConfidence() = StudentConfidence(LastMeansT(), na + nb - 2.0);
    if (direction)
        *direction = ma >= mb ? 1 : 2;
    return 1;
}

// The table and record passed must be the current ones, because CompareMeansCells fetches its own.
// Marks are cleared first, row 0 and column 0 included, so that none survives from an earlier run
// or a test since switched off.
void MarkSignificantMeans(ResultTable& t, CategoryMeansRecord& m)
{
    for (int r = 0; r <= t.RowCount; r++)
        for (int c = 0; c <= t.ColumnCount; c++)
            t.CellMarks[r][c] = 0;
    const int tests = MeansTestFlags(t);
    if (tests & MarkDiscriminatingCriteria)
        for (int c = 1; c <= t.ColumnCount; c++)
        {
            const MeansVariance& v = m.variance[static_cast<std::size_t>(c)];
            if (v.confidence > SignificanceLevel(AnalysisOfVariance) && v.intra != 0.0)
                t.CellMarks[0][c] |= DiscriminatingCriterion;
        }
    if (!(tests & MarkDifferentMeans) || t.RowCount < 2)
        return;
    // Each category is compared with the total row of the same criterion, so direction 1 means the
    // category's mean is at or above the whole sample's.
    for (int r = 1; r < t.RowCount; r++)
        for (int c = 1; c <= t.ColumnCount; c++)
        {
            int direction = 0;
            if (CompareMeansCells(r, t.RowCount, c, c, &direction) != 1 ||
                !(LastMeansConfidence() > SignificanceLevel(ComparisonOfMeans)))
                continue;
            t.CellMarks[r][c] |= MarkFramed | (direction == 1 ? MarkAbove : MarkBelow);
        }
}

void ComputeCategoryMeans()
{
    ResultTable* table = CurrentResult();
    CategoryMeansRecord* m = CurrentCategoryMeans();
    // Rows and columns are indexed from 1 up to and including their counts, so both counts must
    // stay below ResultSlots.
    if (!table || !m || table->RowCount < 1 || table->RowCount >= ResultSlots || table->ColumnCount >= ResultSlots)
        return;
    // The principal components were drawn from the earlier figures; clearing the bit has them
    // computed again before the map is next drawn.
    table->StateWord &= ~MeansPcaComputedBit;
    ComputeMeansVariance(*table, *m);
    MarkSignificantMeans(*table, *m);
    RebuildTotalRow(*table, *m);
    FillShownValues(*table, *m);
}

// Works the value out from the sums instead of reading ShownValues, and gives 0 where the table
// would hold the missing value, so a caller cannot tell an empty cell from a true 0.
double MeansCellValue(int r, int c)
{
    const ResultTable* t = CurrentResult();
    const CategoryMeansRecord* m = CurrentCategoryMeans();
    if (!t || !m || r < 0 || c < 0 || r >= ResultSlots || c >= ResultSlots)
        return 0.0;
    const double n = MeansCellCount(*t, *m, r, c);
    if (n == 0.0)
        return 0.0;
    switch (MeansContent(*t))
    {
    case ShowMeans: return m->S[r][c] / n;
    case ShowDeviations: return MeansStandardDeviation(m->S[r][c], m->Q[r][c], n);
    case ShowCounts: return n;
    case ShowSums: return m->S[r][c];
    case ShowShares:
    {
        const double total = m->S[t->RowCount][c];
        return total != 0.0 ? m->S[r][c] * 100.0 / total : 0.0;
    }
    default: return 0.0;
    }
}

} // namespace quorin
