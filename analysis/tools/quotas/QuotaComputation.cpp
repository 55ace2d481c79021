/*
 * Computes weights or random draws that bring a survey into line with its quotas, and measures how
 * far it is from them. Weights can be fitted to each quota's margin in turn; otherwise the
 * observations are sorted into the cells formed by crossing up to three questions, from which
 * weights, a maximum size and the number of takes per observation follow. Both ways leave their
 * result in one shared object, which the pipeline's computation then reads observation by
 * observation. That object must stay untouched until the variable is filled: starting another
 * computation or evaluating the fit replaces its content.
 */
#include "analysis/tools/quotas/Quotas.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/util/Random.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <numeric>

namespace quorin::tools
{

namespace
{

// Limits the rounds in Rake, so that margins that cannot be met together do not keep it running
// forever.
constexpr int MostIterations = 100;

std::size_t At(int k) { return static_cast<std::size_t>(k); }

// The stored category of quota question q in a record; a code past the
// question's categories counts as no answer.
int CategoryOf(const SurveyDocument& doc, int q, const unsigned char* record)
{
    const QuestionRecord& question = doc.Question(q);
    // A null record counts as no answer, category 0.
    const int code = record ? GetCategoryCode(record + question.fieldOffset) : 0;
    return code > question.NbModalites ? 0 : code;
}

// Per observation, the category of each quota question.
std::vector<std::array<int, MostQuotas>> QuotaCategories(SurveyDocument& doc, const QuotaSet& set)
{
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    // The entries start at 0, so places beyond set.count read as category 0.
    std::vector<std::array<int, MostQuotas>> out(At(std::max(0, doc.observationCount)));
    for (int i = 0; i < doc.observationCount; i++)
    {
        const unsigned char* record = GetAnswerField(doc, -1, i);
        for (int k = 0; k < set.count; k++)
            out[At(i)][At(k)] = CategoryOf(doc, set.questions[At(k)], record);
    }
    return out;
}

// One more than the number of categories, because category 0 holds the missing answers. An unused
// place has radix 1, which adds no cells and has 0 as its only index.
int Radix(const SurveyDocument& doc, const QuotaSet& set, int k)
{
    return k < set.count ? doc.Question(set.questions[At(k)]).NbModalites + 1 : 1;
}

// Cells, their counts and target shares (the product of the quotas' shares).
void CrossCells(SurveyDocument& doc, const QuotaSet& set, const std::vector<std::array<int, MostQuotas>>& categories,
                QuotaResults& r)
{
    const int b = Radix(doc, set, 1);
    const int c3 = Radix(doc, set, 2);
    // With the radices 3, 4 and 2 there are 3 * 4 * 2 = 24 cells.
    const int cells = Radix(doc, set, 0) * b * c3;
    r.cellCounts.assign(At(cells), 0.0);
    r.cellShares.assign(At(cells), 0.0);
    for (int cell = 0; cell < cells; cell++)
    {
        // Undoes the numbering used for the observations below. With the radices 3, 4 and 2, cell
        // 19 gives 19 / 8 = 2, (19 / 2) % 4 = 1 and 19 % 2 = 1.
        const int idx[MostQuotas] = {cell / (b * c3), (cell / c3) % b, cell % c3};
        // The quotas are treated as independent: shares of 0.5 and 0.4 give their common cell 0.2.
        double share = 1.0;
        for (int k = 0; k < set.count; k++)
            share *= set.shares[At(k)][At(idx[k])];
        r.cellShares[At(cell)] = share;
    }
    r.cells.assign(categories.size(), 0);
    for (std::size_t i = 0; i < categories.size(); i++)
    {
        // The categories 2, 1 and 1 with the radices 3, 4 and 2 give (2 * 4 + 1) * 2 + 1 = 19. The
        // formula must match the splitting above, or counts and shares would belong to different
        // cells.
        const int cell = (categories[i][0] * b + (set.count > 1 ? categories[i][1] : 0)) * c3 +
                         (set.count > 2 ? categories[i][2] : 0);
        r.cells[i] = cell;
        r.cellCounts[At(cell)] += 1.0;
    }
}

// r of the observations of a cell taken once, drawn from the program's generator.
void TakeAtRandom(QuotaResults& r, int cell, int count)
{
    // count must not exceed the size of the cell, since each turn takes a member not yet chosen.
    // Allocate keeps to this by passing either a number no larger than the cell or a remainder of
    // its size.
    const int n = r.observations;
    std::vector<char> chosen(At(n), 0);
    for (int t = 0; t < count; t++)
    {
        // Starts at a random observation and walks on, from the last to the first if needed, until
        // it meets a free member of the cell.
        int i = quorin::RandomNumber() % n;
        for (int walked = 0; walked < n && (r.cells[At(i)] != cell || chosen[At(i)]); walked++)
            i = (i + 1) % n;
        chosen[At(i)] = 1;
        r.takes[At(i)] += 1;
    }
}

void Allocate(QuotaResults& r, int total)
{
    r.takes.assign(At(r.observations), 0);
    for (std::size_t cell = 0; cell < r.cellCounts.size(); cell++)
    {
        const int have = static_cast<int>(r.cellCounts[cell]);
        // The fraction is dropped, so the final size can fall below the total: 10 spread over four
        // cells of 0.25 gives 2 each, 8 together.
        const int want = static_cast<int>(total * r.cellShares[cell]);
        if (have == 0)
        {
            // An empty cell is a shortfall only if at least one observation was wanted from it.
            r.shortfall = r.shortfall || want != 0;
            continue;
        }
        const int c = static_cast<int>(cell);
        // If 7 are wanted and 3 are there, each member is taken twice and 7 % 3 = 1 of them is
        // drawn once more.
        if (want > have)
        {
            for (int i = 0; i < r.observations; i++)
                if (r.cells[At(i)] == c)
                    r.takes[At(i)] = want / have;
            TakeAtRandom(r, c, want % have);
        }
        else
            TakeAtRandom(r, c, want);
    }
    r.finalSize = std::accumulate(r.takes.begin(), r.takes.end(), 0);
}

// The crossed computation (weights, M and the allocation); the result.
int ComputeCrossed(SurveyDocument& doc, const QuotaSet& set, QuotaResults& r)
{
    CrossCells(doc, set, QuotaCategories(doc, set), r);
    const double n = r.observations;
    const double s = set.size > 0 ? set.size : n;
    r.weights.assign(At(r.observations), 0.0);
    for (int i = 0; i < r.observations; i++)
    {
        const int cell = r.cells[At(i)];
        // Target share over observed share, scaled to the wanted size. With 200 observations, a
        // cell of 40 and a share of 0.3, this is 0.3 / 0.2 = 1.5 when no size is set. The count
        // cannot be 0, as the observation itself is in the cell.
        r.weights[At(i)] = r.cellShares[At(cell)] / (r.cellCounts[At(cell)] / n) * s / n;
    }
    int worst = -1;
    double gap = 0.0;
    for (std::size_t cell = 0; cell < r.cellCounts.size(); cell++)
    {
        // No weight or draw can fill a cell that has a share but no observation, so the
        // computation stops here.
        if (r.cellCounts[cell] == 0 && r.cellShares[cell] != 0)
        {
            r.missingCell = true;
            return 0;
        }
        const double g = r.cellShares[cell] - r.cellCounts[cell] / n;
        if (g > gap)
        {
            gap = g;
            worst = static_cast<int>(cell);
        }
    }
    // Count over share of the cell with the widest gap: 30 observations for a share of 0.25 give
    // 120. If no cell lies below its share, all observations can be kept.
    r.maximum = worst < 0 ? r.observations : static_cast<int>(r.cellCounts[At(worst)] / r.cellShares[At(worst)]);
    if (r.maximum == 0)
        return 0;
    // An extraction of fixed size must fit within the maximum. Substitution may take an
    // observation several times, so that limit does not apply to it.
    int total = r.maximum;
    if (set.method == ExtractSample && set.fixedSize)
    {
        if (set.size > r.maximum)
            return 0;
        total = set.size;
    }
    else if (set.method == SubstituteObservations)
        total = set.fixedSize ? set.size : r.observations;
    Allocate(r, total);
    return r.shortfall ? 0 : 1;
}

// Iterative fitting of the weights on each quota's margin in turn.
int Rake(SurveyDocument& doc, const QuotaSet& set, QuotaResults& r)
{
    const std::vector<std::array<int, MostQuotas>> categories = QuotaCategories(doc, set);
    const double n = r.observations;
    std::vector<double> w(At(r.observations), 1.0);
    std::array<double, 256> ratio{};
    ratio.fill(1.0);
    r.iterations = 0;
    r.converged = false;
    while (!r.converged && r.iterations < MostIterations)
    {
        for (int k = 0; k < set.count; k++)
        {
            std::array<double, 256> sums{};
            for (int i = 0; i < r.observations; i++)
                sums[At(categories[At(i)][At(k)])] += w[At(i)];
            r.converged = true;
            r.largestRatio = 0.0;
            for (std::size_t c = 0; c < sums.size(); c++)
            {
                // Nothing to adjust in this category, and skipping it avoids a division by zero.
                if (sums[c] == 0)
                    continue;
                // The target weight over the present one: 100 observations, a share of 0.3 and a
                // present sum of 20 give 30 / 20 = 1.5.
                ratio[c] = n * set.shares[At(k)][c] / sums[c];
                r.largestRatio = std::max(r.largestRatio, ratio[c]);
                // The first ten rounds demand a ratio within 1.001, later ones are content with
                // 1.01.
                if ((ratio[c] > 1.001 && r.iterations < 10) || ratio[c] > 1.01)
                    r.converged = false;
            }
            // Applied before the next quota is summed, so each quota works on weights already
            // adjusted. This can disturb the margins fitted earlier, which is why several rounds
            // are needed.
            for (int i = 0; i < r.observations; i++)
                w[At(i)] *= ratio[At(categories[At(i)][At(k)])];
        }
        r.iterations++;
    }
    // When the rounds run out, a last measured ratio below 1.1 is still accepted.
    if (r.largestRatio < 1.1)
        r.converged = true;
    const double s = set.size > 0 ? set.size : n;
    r.weights.resize(w.size());
    for (std::size_t i = 0; i < w.size(); i++)
        r.weights[i] = w[i] * s / n;
    return r.converged ? 1 : 0;
}

// The pipeline calls this for its current observation, and an index outside the results sets no
// value. An observation that was not drawn gets 0.
void ComputeQuotaValue(SurveyDocument&, const unsigned char*)
{
    const QuotaResults& r = LastQuotaResults();
    const int i = Pipeline().currentObservation;
    if (i < 0 || i >= r.observations)
        return;
    if (Quotas().method == WeightObservations)
        SetCurrentNumber(At(i) < r.weights.size() ? r.weights[At(i)] : 32767.0);
    else
        SetCurrentNumber(At(i) < r.takes.size() ? r.takes[At(i)] : 0);
}

// Splits the cell number as CrossCells does, so set must hold the same questions as the
// computation. The two numbers are the observations present and those expected: 200 observations
// and a share of 0.25 expect 50.
std::string CellDescription(const SurveyDocument& doc, const QuotaSet& set, const QuotaResults& r, int cell)
{
    const int b = Radix(doc, set, 1);
    const int c3 = Radix(doc, set, 2);
    const int idx[MostQuotas] = {cell / (b * c3), (cell / c3) % b, cell % c3};
    std::string text = "  - ";
    for (int k = 0; k < set.count; k++)
        text += (k > 0 ? " x " : "") + GetCategoryLabel(doc, set.questions[At(k)], idx[k]);
    char counts[64];
    std::snprintf(counts, sizeof counts, set.count == 3 ? " : %d /%d" : " : %d / %d",
                  static_cast<int>(r.cellCounts[At(cell)]), static_cast<int>(r.observations * r.cellShares[At(cell)]));
    return text + counts;
}

} // namespace

// One object for the whole program, so a reference to it sees its content change with the next
// computation.
QuotaResults& LastQuotaResults()
{
    static QuotaResults results;
    return results;
}

void FreeQuotaArrays() { LastQuotaResults() = QuotaResults{}; }

// Returns 1 when the chosen computation succeeds and 0 otherwise. The former results are gone in
// either case.
int ComputeQuotas(SurveyDocument& doc, const QuotaSet& set)
{
    FreeQuotaArrays();
    QuotaResults& r = LastQuotaResults();
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    r.observations = std::max(0, doc.observationCount);
    if (set.count == 0 || r.observations == 0)
        return 0;
    if (set.method == WeightObservations && set.marginMode == 1)
        return Rake(doc, set, r);
    return ComputeCrossed(doc, set, r);
}

// Always evaluates the crossed cells, on a copy of the set, whatever method it holds. The result
// of ComputeQuotas can be ignored because counts and shares are filled before a missing cell or a
// shortfall stops it. The shared results are empty afterwards.
QuotaFit EvaluateQuotaFit(SurveyDocument& doc, const QuotaSet& set)
{
    QuotaFit fit;
    QuotaSet crossed = set;
    crossed.method = ExtractSample;
    crossed.marginMode = 0;
    crossed.fixedSize = false;
    (void)ComputeQuotas(doc, crossed);
    const QuotaResults& r = LastQuotaResults();
    if (r.observations == 0)
        return fit;
    const double n = r.observations;
    // Cells without a share are left out, since the ratio divides by it.
    std::vector<int> order;
    for (std::size_t cell = 0; cell < r.cellShares.size(); cell++)
        if (r.cellShares[cell] != 0)
            order.push_back(static_cast<int>(cell));
    const auto ratio = [&r, n](int cell) { return r.cellCounts[At(cell)] / n / r.cellShares[At(cell)]; };
    // Puts the most under-represented cells first. Only the first ten are measured below.
    std::stable_sort(order.begin(), order.end(), [&ratio](int a, int b) { return ratio(a) < ratio(b); });
    double sum = 0;
    double largest = 0;
    int counted = 0;
    for (std::size_t k = 0; k < order.size() && k < 10; k++)
    {
        // A ratio of 0.6 is a deviation of 40 percent, and an empty cell one of 100.
        const double deviation = std::abs(ratio(order[k]) - 1.0) * 100.0;
        sum += deviation;
        counted++;
        largest = std::max(largest, deviation);
        if (deviation >= 25.0)
        {
            char shift[64];
            std::snprintf(shift, sizeof shift, FrenchText(" (décalage de %d%%)").c_str(), static_cast<int>(deviation));
            fit.text += CellDescription(doc, set, r, order[k]) + shift + "\r\n";
        }
    }
    // Without any cell that has a share there is nothing to be off by.
    fit.meanDeviation = counted > 0 ? static_cast<int>(sum / counted) : 0;
    fit.largestDeviation = static_cast<int>(largest);
    FreeQuotaArrays();
    return fit;
}

// Returns the share of each category among the selected observations, with entry 0 for missing or
// out-of-range answers. If none is selected, the shares stay 0.
std::vector<double> ObservedShares(SurveyDocument& doc, int q)
{
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    std::vector<double> shares(At(doc.Question(q).NbModalites + 1), 0.0);
    double total = 0;
    for (int i = 0; i < doc.observationCount; i++)
    {
        if (IsObservationSelected(doc, i) == 0)
            continue;
        shares[At(CategoryOf(doc, q, GetAnswerField(doc, -1, i)))] += 1.0;
        total += 1.0;
    }
    if (total > 0)
        for (double& share : shares)
            share /= total;
    return shares;
}

void RegisterQuotaKind() { RegisterKindComputation(QuotaKind, ComputeQuotaValue); }

} // namespace quorin::tools
