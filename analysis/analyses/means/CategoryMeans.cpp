/*
 * Owns the single record behind a table of means and makes, finds and releases it.
 * CreateCategoryMeansTable resets the record and ties a new result table to it through Source;
 * CurrentCategoryMeans uses that tie to tell whether the current table is the record's own. The
 * sums are left at zero here, for a later pass to fill.
 */
#include "analysis/analyses/means/CategoryMeans.h"

#include "analysis/analyses/factor/TableAcp.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace quorin
{

namespace
{

std::unique_ptr<CategoryMeansRecord>& MeansRecordSlot()
{
    static std::unique_ptr<CategoryMeansRecord> record;
    return record;
}

} // namespace

CategoryMeansRecord* LastCategoryMeans() { return MeansRecordSlot().get(); }

// The kind alone is not enough: Source must also point into this record, else the answer is null.
CategoryMeansRecord* CurrentCategoryMeans()
{
    ResultTable* t = CurrentResult();
    CategoryMeansRecord* m = MeansRecordSlot().get();
    if (!t || !m || t->Kind != CategoryMeansKind || t->Source != &m->counts)
        return nullptr;
    return m;
}

void ReleaseCategoryMeans()
{
    // The table points into the record: it goes first.
    if (CurrentCategoryMeans())
        FreeResultTable();
    MeansRecordSlot().reset();
    ReleaseTableAcp();
}

double& MeansFixedMinimum()
{
    static double minimum = 1.0;
    return minimum;
}

double& MeansFixedMaximum()
{
    static double maximum = 5.0;
    return maximum;
}

double MeansCellCount(const ResultTable& t, const CategoryMeansRecord& m, int row, int column)
{
    if (row < 0 || column < 0 || row >= ResultSlots || column >= ResultSlots)
        return 0.0;
    // With a row weight of 12, of which 3 without a value, the count is 9, or 12 when
    // non-responses count as 0.
    return MeansAsZero(t) ? m.P[row][0] : m.P[row][0] - m.P[row][column];
}

double MeansStandardDeviation(double S, double Q, double n)
{
    if (n == 0.0)
        return MeansMissingValue;
    // Avoids the divisor n - 1, which would be 0. The max keeps a tiny negative rounding error
    // from reaching the square root.
    if (n == 1.0)
        return std::sqrt(std::max(0.0, Q - S * S));
    // The shared deviation of the counting records (divisor n - 1).
    return StandardDeviation(S, Q, n);
}

int CreateCategoryMeansTable(int rowQuestion, const std::vector<int>& criteria)
{
    const SurveyDocument& doc = EngineSurvey();
    if (rowQuestion < 0 || rowQuestion >= doc.QuestionCount() || criteria.empty() ||
        static_cast<int>(criteria.size()) > ResultSlots - 3)
        return 0;
    // All checks come before the first change, so a refused call leaves the current table and its
    // record intact.
    for (int c : criteria)
        if (c < 0 || c >= doc.QuestionCount())
            return 0;
    // The record's planes are kept from one table to the next: making them
    // again costs more than the pass over a large survey's answers.
    std::unique_ptr<CategoryMeansRecord> record = std::move(MeansRecordSlot());
    FreeResultTable();
    if (!record)
        record = std::make_unique<CategoryMeansRecord>();
    for (ResultGrid<double>* plane : {&record->S, &record->P, &record->Q})
        plane->Fill(0.0);
    std::fill(record->variance.begin(), record->variance.end(), MeansVariance{});
    std::fill(record->columnWords.begin(), record->columnWords.end(), 0u);
    record->counts = QuestionAccumulator{};
    record->counts.rowQuestion = rowQuestion;
    record->counts.stats.fill(0.0);
    record->criteria = criteria;
    record->categoryCount = std::clamp(doc.Question(rowQuestion).NbModalites, 0, ResultSlots - 3);
    // Four categories and three criteria make 5 x 3 = 15 accumulators, the extra row being the
    // non-response.
    record->accumulators.assign(static_cast<std::size_t>(record->categoryCount + 1) * criteria.size(), MeansAccumulator{});
    record->means.Fill(MeansMissingValue);
    ResultTable& t = NewResultTable(CategoryMeansKind);
    t.Source = &record->counts;
    // Moving the pointer does not move the record, so the address in Source stays valid.
    MeansRecordSlot() = std::move(record);
    return 1;
}

} // namespace quorin
