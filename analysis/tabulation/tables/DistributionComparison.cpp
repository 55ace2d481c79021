/*
 * Compares two lines of a result table with a chi-square and words the outcome as a note, and
 * computes Cronbach's alpha for a set of questions. Alpha has two routes to the same sums:
 * CronbachAlpha uses the question counts plus a pass of its own over the selected records, while
 * CronbachAlphaGatherer collects everything from records handed to it. The gatherer needs Start,
 * then Add for each record, then Finish. CronbachAlphaOf turns the sums of either route into the
 * coefficient.
 */
#include "analysis/tabulation/tables/DistributionComparison.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/tables/CompareDialog.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/Probability.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/counting/SelectedRecordBlocks.h"
#include "analysis/tabulation/windows/TableView.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/significance/Significance.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cmath>

namespace quorin
{

namespace
{

// Marks a missing answer, weight, category value or deviation; it must be tested before any
// arithmetic, as it would otherwise count as an ordinary number.
constexpr double ComparisonMissing = 32767.0;

std::string ComparisonNumber(double value) { return FormatDecimalText(true, Display().numberDecimals, value); }

// The first and the last selected element of the axis; the total when only
// one is selected; -1 when none is.
std::pair<int, int> ComparedElements(const ResultTable& t, bool rows)
{
    // Elements run from 1 to total - 1 and the margin sits at index total, so the loop leaves the
    // margin out.
    const int total = rows ? t.RowCount : t.ColumnCount;
    int first = -1, last = -1;
    for (int i = 1; i < total; i++)
        if (t.SelectionMarks[static_cast<std::size_t>(i)])
        {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return {-1, -1};
    // Elements selected between the first and the last are ignored: 2, 3 and 5 compare 2 with 5.
    // With RowCount 6 and only row 2 selected, the result is {2, 6}.
    return {first, last == first ? total : last};
}

} // namespace

// Uses the shortcut chi2 = (S - 1) * U, where S sums each squared cell over the product of its two
// margins and U is the grand total. For lines (10, 20) and (20, 10), each product is 30 * 30 =
// 900, S = 1000 / 900 and U = 60, so chi2 is about 6.67 with 1 degree of freedom.
DistributionComparison CompareDistributions(const ResultTable& t)
{
    DistributionComparison result;
    const bool rows = t.SelectionAxis != SelectionColumns;
    auto [s1, s2] = ComparedElements(t, rows);
    if (s1 < 0)
        return result;
    // Cells of the compared elements along the other axis, with their totals.
    const int across = rows ? t.ColumnCount - 1 : t.RowCount - 1;
    auto cell = [&](int element, int j) { return rows ? t.Cells[element][j] : t.Cells[j][element]; };
    auto total = [&](int element) { return cell(element, across + 1); };
    double S = 0.0;
    for (int element : {s1, s2})
        for (int j = 1; j <= across; j++)
        {
            const double d = (cell(s1, j) + cell(s2, j)) * total(element);
            // An empty category or an empty line would divide by zero, so the result goes back
            // with compared still false and no sentence.
            if (d == 0.0)
                return result;
            S += cell(element, j) * cell(element, j) / d;
        }
    const double U = total(s1) + total(s2);
    result.degrees = across - 1;
    result.chiSquare = (S - 1.0) * U;
    result.confidence = ChiSquareConfidence(result.degrees, result.chiSquare);
    const auto& labels = rows ? t.RowLabels : t.ColumnHeaders;
    const std::string wording = SignificanceWording(result.confidence, 8, 2);
    const std::string chi = ComparisonNumber(result.chiSquare);
    const std::string shown = CapHundredPercent(ComparisonNumber(100.0 * result.confidence));
    const bool againstAll = s2 == (rows ? t.RowCount : t.ColumnCount);
    std::string text =
        againstAll
            ? FillPlaceholders(PaperText(518, "La différence des répartitions entre '#' et l'ensemble #.%0D(chi2= #, 1-p = #%)"),
                               {labels[static_cast<std::size_t>(s1)], wording, chi, shown})
            : FillPlaceholders(PaperText(519, "La différence des répartitions entre '#' et '#' #.%0D(chi2= #, 1-p = #%)"),
                               {labels[static_cast<std::size_t>(s1)], labels[static_cast<std::size_t>(s2)], wording, chi,
                                shown});
    // The line break marker is replaced after the placeholders are filled. The replacement does
    // not contain the marker, so searching again from the same place moves on.
    for (std::size_t at = text.find("%0D"); at != std::string::npos; at = text.find("%0D", at))
        text.replace(at, 3, "\r\n");
    result.sentence = text + "\r\n\r\n";
    result.compared = true;
    return result;
}

int CompareSelectedDistributions()
{
    ResultTable* table = CurrentResult();
    if (!table)
        return 0;
    const DistributionComparison comparison = CompareDistributions(*table);
    if (!comparison.compared)
    {
        // The message is for a selection that could not be compared; with nothing selected the
        // function returns 0 silently.
        if (SelectedElementCount(*table) > 0)
            (void)ShowMessage(1064, 0);
        return 0;
    }
    if (CompareDialog(comparison.sentence) != 1)
        return 0;
    table->Notes += comparison.sentence;
    return 1;
}

double CronbachAlpha(const std::vector<int>& questions, bool withNonResponses)
{
    SurveyDocument& doc = EngineSurvey();
    if (questions.size() < 2)
        return 0.0;
    // The per-question statistics read below come from these counts, so they must be up to date
    // first.
    EnsureQuestionCounts();
    CronbachAlphaSums sums;
    for (int q : questions)
    {
        const QuestionAccumulator* record = QuestionCounts(q);
        if (!record)
            return 0.0;
        sums.items.push_back(record->stats);
    }
    (void)ForEachSelectedRecord(doc, nullptr, [&](const unsigned char* record, int) {
        double t = 0.0;
        for (int q : questions)
        {
            const double value = GetAnswerValue(doc, q, record);
            // This leaves the lambda, not the function: a record with one missing answer is
            // dropped from the totals and the pass goes on.
            if (value == ComparisonMissing)
                return;
            t += value;
        }
        sums.totalSum += t;
        sums.totalSquares += t * t;
        sums.complete += 1.0;
    });
    return CronbachAlphaOf(sums, withNonResponses);
}

// Computes k / (k - 1) * (1 - sum of item variances / variance of the total). Three items of
// variance 1 and a total of variance 6 give 1.5 * (1 - 3 / 6) = 0.75. A result of 0 also stands
// for fewer than two items, a missing deviation or a total that does not vary.
double CronbachAlphaOf(const CronbachAlphaSums& sums, bool withNonResponses)
{
    const int k = static_cast<int>(sums.items.size());
    if (k < 2)
        return 0.0;
    double V = 0.0;
    for (const auto& stats : sums.items)
    {
        const double s = AccumulatorStdDev(stats, withNonResponses);
        if (s == ComparisonMissing)
            return 0.0;
        V += s * s;
    }
    const double s = StandardDeviation(sums.totalSum, sums.totalSquares, sums.complete);
    if (s == ComparisonMissing || s * s == 0.0)
        return 0.0;
    return (k / (k - 1.0)) * (1.0 - V / (s * s));
}

void CronbachAlphaGatherer::Start(const SurveyDocument& survey, const std::vector<int>& questions)
{
    // Only the address is kept, and Finish reads category values through it, so the survey must
    // outlive the gathering.
    doc = &survey;
    items.clear();
    totals = CronbachAlphaSums{};
    covered = true;
    for (int q : questions)
    {
        if (q < 0 || q >= survey.QuestionCount())
        {
            // A skipped question leaves items shorter than the list given, which would shift the
            // values passed to Add; Add therefore does nothing once covered is false.
            covered = false;
            continue;
        }
        const QuestionRecord& record = survey.Question(q);
        Item item;
        item.question = q;
        item.closed = record.Type == 1 || record.Type == 5;
        covered = covered && (item.closed || record.Type == 4);
        item.offset = record.fieldOffset;
        // A closed answer is read from a single byte, so codes above 255 cannot occur. Slot 0 of
        // codeWeights holds the weight of records without an answer.
        item.categories = std::clamp(record.NbModalites, 0, 255);
        if (item.closed)
            item.codeWeights.assign(static_cast<std::size_t>(item.categories) + 1, 0.0);
        items.push_back(std::move(item));
    }
    weighted = WeightingOn(survey);
    weightOffset = weighted ? survey.Question(survey.weightQuestion).fieldOffset : 0;
    weightKind = weighted ? survey.Question(survey.weightQuestion).TypeNombre : 0;
}

// The values must follow the order of the questions given to Start, with 32767 for a missing one.
void CronbachAlphaGatherer::Add(const unsigned char* record, const double* values)
{
    if (!covered)
        return;
    double w = 1.0;
    if (weighted)
    {
        w = answer_layout::LoadNumericField(record + weightOffset, weightKind);
        // A record whose weight is missing adds nothing to the item statistics, though it still
        // counts in the unweighted totals if its answers are complete.
        if (w == ComparisonMissing)
            w = 0.0;
    }
    double t = 0.0;
    bool complete = true;
    for (std::size_t i = 0; i < items.size(); i++)
    {
        Item& item = items[i];
        const double value = values[i];
        complete = complete && value != ComparisonMissing;
        // A missing marker may enter this sum, but complete is then false and the sum is discarded
        // below.
        t += value;
        if (item.closed)
        {
            // A code past the categories counts as no answer, as in the counts.
            const int stored = record[item.offset];
            item.codeWeights[static_cast<std::size_t>(stored <= item.categories ? stored : 0)] += w;
        }
        else if (value == ComparisonMissing)
            item.stats[5] += w;
        else
        {
            // Slot 6 gathers the weight of the answers, slot 3 their weighted sum, slot 4 their
            // weighted squares and slot 5 the weight without an answer.
            item.stats[6] += w;
            item.stats[3] += w * value;
            item.stats[4] += w * value * value;
        }
    }
    // Item statistics keep what an incomplete record did answer; only the totals require every
    // answer.
    if (!complete)
        return;
    totals.totalSum += t;
    totals.totalSquares += t * t;
    totals.complete += 1.0;
}

// Works on copies, so the gathered state stays intact and more records can be added afterwards.
CronbachAlphaSums CronbachAlphaGatherer::Finish() const
{
    CronbachAlphaSums sums = totals;
    for (const Item& item : items)
    {
        std::array<double, 10> stats = item.stats;
        // Closed: by category, in the order the counts finish them.
        for (int k = 0; item.closed && k <= item.categories; k++)
        {
            const double w = item.codeWeights[static_cast<std::size_t>(k)];
            const double value = k == 0 ? ComparisonMissing : GetCategoryValue(*doc, item.question, k);
            // A category without a numeric value counts as no answer. Code weights {1, 4, 2} with
            // category values 1 and 2 add 1 to slot 5, 6 to slot 6, 8 to slot 3 and 12 to slot 4.
            if (k == 0 || value == ComparisonMissing)
            {
                stats[5] += w;
                continue;
            }
            stats[6] += w;
            stats[3] += w * value;
            stats[4] += w * value * value;
        }
        sums.items.push_back(stats);
    }
    return sums;
}

} // namespace quorin
