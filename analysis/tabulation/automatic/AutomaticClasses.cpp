/*
 * Reads the answer records once to find the smallest and largest value of each question, then
 * divides those ranges into labelled classes. A finder first turns the survey's questions into a
 * list of fields to read. The pass then feeds it the file in cache-sized pieces, with a row list
 * when only some observations are selected, and the ranges build up across the pieces. Classes
 * come last, since they need finished ranges. Ranges are indexed by question number, so the
 * question list must stay the same from the finder's creation until the classes are applied.
 */
#include "analysis/tabulation/automatic/AutomaticClasses.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/automatic/FieldRanges.h"
#include "analysis/tabulation/counting/SelectedRecordBlocks.h"
#include "analysis/tabulation/counting/StoredNumbers.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace quorin
{

namespace
{

// The stored value of a missing answer; it must not reach a range, or it would pass for the
// largest value.
constexpr double RangeMissing = 32767.0;
constexpr int AutomaticClassCount = 6;

// These two kinds are held as float and double. An integer kind can still have NbDecimales above
// 0, which is tested separately when the class step is rounded.
bool StoresDecimals(const QuestionRecord& q) { return q.TypeNombre == 3 || q.TypeNombre == 4; }

void WidenRange(ValueRange& range, double value)
{
    // NotCounted marks an end not set yet. Both ends are tested independently because the first
    // value has to set the two of them.
    if (range.smallest == NotCounted || value < range.smallest)
        range.smallest = value;
    if (range.largest == NotCounted || value > range.largest)
        range.largest = value;
}

using RangePlan = RangeFinder::Plan;

// One question's values in count records of a piece (those listed in rows
// when it is not null), in order, into its range.
void WidenRangeOfPiece(const RangePlan& plan, const std::vector<double>& scaleValues, const unsigned char* records,
                       int recordSize, int count, const int* rows, RangePassResult& result)
{
    ValueRange& range = result.ranges[static_cast<std::size_t>(plan.question)];
    const std::size_t size = static_cast<std::size_t>(recordSize);
    // The fast search steps through the records at a fixed distance, so it cannot follow a row
    // list.
    if (plan.type == 4 && rows == nullptr && plan.numberKind >= 1 && plan.numberKind <= 4)
    {
        const field_ranges::PieceRange found =
            field_ranges::Find(records, recordSize, plan.offset, count, plan.numberKind);
        // A piece holding a NaN or a value equal to NotCounted comes back unordered, because its
        // effect depends on where it stands: a NaN met first stays as both ends, one met later
        // changes nothing. Such a piece falls through to the value-by-value loop below.
        if (found.ordered)
        {
            // When every value is missing, the two ends found mean nothing and must not widen the
            // range.
            if (found.any)
            {
                WidenRange(range, found.smallest);
                WidenRange(range, found.largest);
            }
            return;
        }
    }
    if (plan.type == 4)
    {
        // Held here over the piece, so that each value waits on no store.
        ValueRange widened = range;
        ForEachStoredNumber(records, recordSize, plan.offset, plan.numberKind, count, rows,
                            [&](double value) __attribute__((always_inline)) {
                                if (value != RangeMissing)
                                    WidenRange(widened, value);
                            });
        range = widened;
        return;
    }
    for (int i = 0; i < count; i++)
    {
        const unsigned char* field = records + static_cast<std::size_t>(rows ? rows[i] : i) * size + plan.offset;
        if (plan.type == 5)
        {
            // A byte above the category count is treated as code 0, which keeps the index inside
            // the table of categoryCount + 1 values. With 5 categories, a byte of 9 is skipped
            // like an unanswered question.
            int code = field[0] <= plan.categoryCount ? field[0] : 0;
            double value = scaleValues[static_cast<std::size_t>(code)];
            if (code != 0 && value != RangeMissing)
                WidenRange(range, value);
        }
        else if (field[0] == ' ')
            result.categoryError = true;
    }
}

// The cache lines of count records that hold bytes first to last of each,
// asked for before the plans read them: a plan's reads, each waiting on lines
// of its own, would bring them in a few lines at a time.
void PrefetchPiece(const unsigned char* records, std::size_t size, int count, int first, int last)
{
    constexpr int Line = 64;
    for (std::size_t r = 0; r < static_cast<std::size_t>(count); r++)
    {
        const unsigned char* record = records + r * size;
        for (int at = first; at < last; at += Line)
            __builtin_prefetch(record + at);
        // The loop can step over the last line. From byte 60 to byte 130 of an aligned record it
        // asks for 60 and 124, while byte 130 lies on the next line.
        __builtin_prefetch(record + last);
    }
}

std::string ClassBoundText(double bound, int decimals) { return FormatDecimalText(true, decimals, bound); }

// The labels of classes 1..n over bounds 1..n-1, joined as category texts are.
std::string AutomaticClassLabels(const QuestionRecord& q, int n)
{
    int decimals = 0;
    double narrowest = 0.0;
    // Only the inner classes have a width, the first and last being open. With one or two classes
    // the width stays 0 and the bounds are written without decimals.
    for (int k = 2; k < n; k++)
    {
        double width = q.Classes[static_cast<std::size_t>(k)] - q.Classes[static_cast<std::size_t>(k - 1)];
        if (k == 2 || width < narrowest)
            narrowest = width;
    }
    if (narrowest > 0.0 && narrowest < 1.0)
        decimals = Display().numberDecimals;
    auto bound = [&](int k) { return ClassBoundText(q.Classes[static_cast<std::size_t>(k)], decimals); };
    std::string text;
    for (int k = 1; k <= n; k++)
    {
        std::string label;
        if (k == 1)
            label = FrenchText("Moins de ") + bound(1);
        else if (k == n)
            label = bound(n - 1) + FrenchText(" et plus");
        else
            label = FrenchText("De ") + bound(k - 1) + FrenchText(" à ") + bound(k);
        // Each label is closed by a semicolon, the last one too: bounds 10 and 20 with n = 3 give
        // "Moins de 10 ; De 10 à 20 ; 20 et plus ;".
        text += label + (k < n ? " ; " : " ;");
    }
    return text;
}

// Gives each whole number its own class, for a range below 6. From 3 to 5, n is 3, the bounds run
// 3, 4, 5, 6, 7 and the labels are "val = 3" to "val = 5".
void SetUnitClasses(QuestionRecord& q, double smallest, double range)
{
    const int n = static_cast<int>(range) + 1;
    std::string text;
    for (int k = 0; k <= n + 1; k++)
        q.Classes[static_cast<std::size_t>(k)] = smallest + k;
    for (int k = 0; k < n; k++)
    {
        char label[48];
        std::snprintf(label, sizeof label, "val = %ld", static_cast<long>(q.Classes[static_cast<std::size_t>(k)]));
        text += std::string(label) + (k + 1 < n ? " ; " : " ;");
    }
    q.NbModalites = n;
    q.Modalites.Set(text.c_str());
}

} // namespace

bool NeedsRangePass(const SurveyDocument& doc)
{
    // The second pass finds every other range itself: only classes still to
    // lay out need the values read once more before it.
    for (int i = 0; i < doc.QuestionCount(); i++)
        if (doc.Question(i).Type == 4 && !HasClassBounds(doc.Question(i)))
            return true;
    return false;
}

RangeFinder::RangeFinder(SurveyDocument& doc, bool onlyUnclassed)
{
    // Questions that are not read get an unset range too, so that a range's index is its
    // question's number.
    result.ranges.assign(static_cast<std::size_t>(doc.QuestionCount()), ValueRange{});
    for (int i = 0; i < doc.QuestionCount(); i++)
    {
        const QuestionRecord& q = doc.Question(i);
        const bool wanted = onlyUnclassed ? (q.Type == 4 && !HasClassBounds(q)) || q.Type == 7
                                          : q.Type == 4 || q.Type == 5 || q.Type == 7;
        if (wanted)
        {
            plans.push_back({i, q.Type, q.fieldOffset, q.TypeNombre, std::clamp(q.NbModalites, 0, 255)});
            // At least one byte, so that the last byte never falls before the field's start.
            const int width = q.Type == 4 ? std::max(1, answer_layout::NumericFieldWidth(q.TypeNombre)) : 1;
            // The first plan sets the start outright: a minimum taken with the initial 0 would
            // stay 0.
            firstByte = plans.size() == 1 ? q.fieldOffset : std::min(firstByte, q.fieldOffset);
            lastByte = std::max(lastByte, q.fieldOffset + width - 1);
        }
    }
    // Runs parallel to the plans and stays empty for questions that are not scales. Entry 0 is the
    // missing value, so entry k belongs to category k.
    scaleValues.resize(plans.size());
    for (std::size_t p = 0; p < plans.size(); p++)
        if (plans[p].type == 5)
            for (int k = 0; k <= plans[p].categoryCount; k++)
                scaleValues[p].push_back(k == 0 ? RangeMissing : GetCategoryValue(doc, plans[p].question, k));
}

void RangeFinder::Prefetch(const unsigned char* records, int recordSize, int count) const
{
    if (!plans.empty())
        PrefetchPiece(records, static_cast<std::size_t>(recordSize), count, firstByte, lastByte);
}

void RangeFinder::Widen(const unsigned char* records, int recordSize, int count, const int* rows)
{
    for (std::size_t p = 0; p < plans.size(); p++)
        WidenRangeOfPiece(plans[p], scaleValues[p], records, recordSize, count, rows, result);
}

bool RunRangePass(SurveyDocument& doc, PassProgress* progress, RangePassResult& result)
{
    RangeFinder finder(doc, false);
    // A piece of a block at a time, one question after another: each
    // question's values still come in the records' order.
    const bool everyone = EveryObservationSelected(doc);
    std::vector<int> selected;
    const bool completed = ForEachRecordBlockInFile(
        doc.answersFileName, doc.recordSize, doc.observationCount, progress,
        [&](const unsigned char* records, int n, int first) {
            const std::size_t size = static_cast<std::size_t>(doc.recordSize);
            ForEachCachedPiece(n, doc.recordSize, [&](int from, int m) {
                const unsigned char* piece = records + static_cast<std::size_t>(from) * size;
                selected.clear();
                // Selection is asked by the observation's number in the whole file, but the rows
                // kept are relative to the piece.
                if (!everyone)
                    for (int r = 0; r < m; r++)
                        if (IsObservationSelected(doc, first + from + r))
                            selected.push_back(r);
                // An empty selection may give a null pointer, which otherwise means every record;
                // the count of 0 then keeps anything from being read.
                const int* rows = everyone ? nullptr : selected.data();
                const int count = everyone ? m : static_cast<int>(selected.size());
                if (everyone)
                    finder.Prefetch(piece, doc.recordSize, m);
                finder.Widen(piece, doc.recordSize, count, rows);
            });
        });
    // Copied even when the pass was stopped, so the caller must look at the returned value before
    // relying on the ranges.
    result = finder.Result();
    return completed;
}

bool HasClassBounds(const QuestionRecord& question)
{
    for (int k = 0; k < 10; k++)
        if (question.Classes[static_cast<std::size_t>(k)] != 0.0)
            return true;
    return false;
}

double RoundClassStep(double width, bool decimals)
{
    if (decimals || width < 2.0 || width >= 1000000.0)
        return width;
    if (width < 10.0)
        return 2.0;
    // Finds the largest power of ten not above the width, then keeps whole multiples of it: 437
    // gives unit 100 and a step of 400, 57 gives 50. Widths from 2 up to 10 have already become 2.
    double unit = 10.0;
    while (width >= unit * 10.0)
        unit *= 10.0;
    return unit * std::trunc(std::trunc(width) / unit);
}

void SetAutomaticClasses(QuestionRecord& q, double smallest, double largest)
{
    // Old bounds must go, since the class count below is taken from the last non-zero one.
    q.Classes.fill(0.0);
    const double range = largest - smallest;
    if (!StoresDecimals(q) && range < AutomaticClassCount)
    {
        SetUnitClasses(q, smallest, range);
        return;
    }
    double width = range / AutomaticClassCount;
    q.Classes[0] = smallest;
    if (StoresDecimals(q))
        for (int k = 1; k <= AutomaticClassCount; k++)
            q.Classes[static_cast<std::size_t>(k)] = q.Classes[static_cast<std::size_t>(k - 1)] + width;
    else
    {
        // Whole numbers reach this point only with a range of 6 or more, so the width is at least
        // 1 and the division below is never by 0.
        width = RoundClassStep(width, q.NbDecimales > 0);
        // The first multiple of the step above a positive smallest value. From 13 to 73 the step
        // is 10, the bounds are 20 to 70, and the classes run from "Moins de 20" to "70 et plus".
        q.Classes[1] = (std::trunc(smallest / width) + 1.0) * width;
        for (int k = 2; k <= AutomaticClassCount; k++)
            q.Classes[static_cast<std::size_t>(k)] = q.Classes[static_cast<std::size_t>(k - 1)] + width;
    }
    // Six inner bounds separate seven classes; a non-zero largest value in this place makes the
    // count below 7.
    q.Classes[AutomaticClassCount + 1] = largest;
    int n = 0;
    for (int k = 0; k < static_cast<int>(q.Classes.size()) && k < 256; k++)
        if (q.Classes[static_cast<std::size_t>(k)] != 0.0)
            n = k;
    // Every bound 0 (a survey whose values are all 0) still leaves one class.
    q.NbModalites = std::max(n, 1);
    // The labels are built from the bounds and the count, so both must be final here.
    q.Modalites.Set(AutomaticClassLabels(q, q.NbModalites).c_str());
}

void ApplyAutomaticClasses(SurveyDocument& doc, const RangePassResult& result)
{
    for (int i = 0; i < doc.QuestionCount() && static_cast<std::size_t>(i) < result.ranges.size(); i++)
    {
        QuestionRecord& q = doc.Question(i);
        const ValueRange& range = result.ranges[static_cast<std::size_t>(i)];
        // A question without any value keeps what it had: there is no range to divide.
        if (q.Type != 4 || HasClassBounds(q) || range.smallest == NotCounted)
            continue;
        SetAutomaticClasses(q, range.smallest, range.largest);
    }
}

} // namespace quorin
