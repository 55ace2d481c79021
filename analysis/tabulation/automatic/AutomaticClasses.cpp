#include "analysis/tabulation/automatic/AutomaticClasses.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/counting/SelectedRecordBlocks.h"
#include "analysis/tabulation/counting/StoredNumbers.h"
#include "core/Avx2Clones.h"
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

constexpr double RangeMissing = 32767.0;
constexpr int AutomaticClassCount = 6;

bool StoresDecimals(const QuestionRecord& q) { return q.TypeNombre == 3 || q.TypeNombre == 4; }

void WidenRange(ValueRange& range, double value)
{
    if (range.smallest == NotCounted || value < range.smallest)
        range.smallest = value;
    if (range.largest == NotCounted || value > range.largest)
        range.largest = value;
}

using RangePlan = RangeFinder::Plan;

// The smallest and largest of n integers stored as T (the missing value
// left out), four at a time in lanes of 32 bits: no branch a value, and the
// loop takes the processor's vector form. False when every value is missing.
template <typename T>
inline __attribute__((always_inline)) bool IntegerRangeAs(const unsigned char* field, std::size_t stride, int n,
                                                          double& smallest, double& largest)
{
    using Lanes = std::int32_t __attribute__((vector_size(4 * sizeof(std::int32_t))));
    const Lanes missing = Lanes{} + static_cast<std::int32_t>(RangeMissing);
    Lanes low = Lanes{} + std::numeric_limits<std::int32_t>::max();
    Lanes high = Lanes{} + std::numeric_limits<std::int32_t>::min();
    Lanes found{};
    const std::size_t count = static_cast<std::size_t>(n);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const Lanes v = {filebytes::Load<T>(field + i * stride), filebytes::Load<T>(field + (i + 1) * stride),
                         filebytes::Load<T>(field + (i + 2) * stride), filebytes::Load<T>(field + (i + 3) * stride)};
        const Lanes answered = v != missing; // all ones where answered
        low = answered ? (v < low ? v : low) : low;
        high = answered ? (v > high ? v : high) : high;
        found |= answered;
    }
    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    std::int32_t highest = std::numeric_limits<std::int32_t>::min();
    bool any = false;
    for (int k = 0; k < 4; k++)
        if (found[k] != 0)
        {
            lowest = std::min(lowest, low[k]);
            highest = std::max(highest, high[k]);
            any = true;
        }
    for (; i < count; i++)
    {
        const std::int32_t v = filebytes::Load<T>(field + i * stride);
        if (v == static_cast<std::int32_t>(RangeMissing))
            continue;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        any = true;
    }
    smallest = lowest;
    largest = highest;
    return any;
}

// Kind 1 (16 bits) or 2 (32 bits); the AVX2 form is chosen at start where
// the processor has it.
AVX2_CLONES
bool IntegerRange(const unsigned char* field, std::size_t stride, int n, int kind, double& smallest, double& largest)
{
    return kind == 1 ? IntegerRangeAs<std::int16_t>(field, stride, n, smallest, largest)
                     : IntegerRangeAs<std::int32_t>(field, stride, n, smallest, largest);
}

// The smallest and largest of n decimals stored as T (float or double), the
// missing value left out, four at a time without a branch a value. The range
// is then the same as one widened value by value, in order, unless a value's
// place in it depends on that order: a NaN, or a value equal to NotCounted,
// sends the piece back (false); a zero at an end is the first zero met, whose
// sign the widening in order keeps.
template <typename T>
inline __attribute__((always_inline)) bool DecimalRangeAs(const unsigned char* field, std::size_t stride, int n,
                                                          bool& any, double& smallest, double& largest)
{
    using Lanes = double __attribute__((vector_size(4 * sizeof(double))));
    using Mask = std::int64_t __attribute__((vector_size(4 * sizeof(std::int64_t))));
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const Lanes missing = Lanes{} + RangeMissing;
    const Lanes unset = Lanes{} + NotCounted;
    Lanes low = Lanes{} + infinity;
    Lanes high = Lanes{} - infinity;
    Mask found{};
    Mask unordered{};
    const std::size_t count = static_cast<std::size_t>(n);
    auto at = [&](std::size_t i) { return static_cast<double>(filebytes::Load<T>(field + i * stride)); };
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const Lanes v = {at(i), at(i + 1), at(i + 2), at(i + 3)};
        const Mask answered = v != missing;
        unordered |= (v != v) | (v == unset);
        low = (answered & (v < low)) ? v : low;
        high = (answered & (v > high)) ? v : high;
        found |= answered;
    }
    if ((unordered[0] | unordered[1] | unordered[2] | unordered[3]) != 0)
        return false;
    any = false;
    smallest = infinity;
    largest = -infinity;
    for (int k = 0; k < 4; k++)
        if (found[k] != 0)
        {
            smallest = std::min(smallest, low[k]);
            largest = std::max(largest, high[k]);
            any = true;
        }
    for (; i < count; i++)
    {
        const double v = at(i);
        if (v != v || v == NotCounted)
            return false;
        if (v == RangeMissing)
            continue;
        smallest = std::min(smallest, v);
        largest = std::max(largest, v);
        any = true;
    }
    if (any && (smallest == 0.0 || largest == 0.0))
    {
        std::size_t z = 0;
        while (at(z) != 0.0)
            z++;
        if (smallest == 0.0)
            smallest = at(z);
        if (largest == 0.0)
            largest = at(z);
    }
    return true;
}

// Kind 3 (float) or 4 (double); the AVX2 form is chosen at start where the
// processor has it.
AVX2_CLONES
bool DecimalRange(const unsigned char* field, std::size_t stride, int n, int kind, bool& any, double& smallest,
                  double& largest)
{
    return kind == 3 ? DecimalRangeAs<float>(field, stride, n, any, smallest, largest)
                     : DecimalRangeAs<double>(field, stride, n, any, smallest, largest);
}

// One question's values in count records of a piece (those listed in rows
// when it is not null), in order, into its range.
void WidenRangeOfPiece(const RangePlan& plan, const std::vector<double>& scaleValues, const unsigned char* records,
                       int recordSize, int count, const int* rows, RangePassResult& result)
{
    ValueRange& range = result.ranges[static_cast<std::size_t>(plan.question)];
    const std::size_t size = static_cast<std::size_t>(recordSize);
    if (plan.type == 4 && rows == nullptr && (plan.numberKind == 1 || plan.numberKind == 2))
    {
        // Integers have no NaN: their range is the same in any order.
        double smallest = 0, largest = 0;
        if (IntegerRange(records + plan.offset, size, count, plan.numberKind, smallest, largest))
        {
            WidenRange(range, smallest);
            WidenRange(range, largest);
        }
        return;
    }
    if (plan.type == 4 && rows == nullptr && (plan.numberKind == 3 || plan.numberKind == 4))
    {
        bool any = false;
        double smallest = 0, largest = 0;
        if (DecimalRange(records + plan.offset, size, count, plan.numberKind, any, smallest, largest))
        {
            if (any)
            {
                WidenRange(range, smallest);
                WidenRange(range, largest);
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
            int code = field[0] <= plan.categoryCount ? field[0] : 0;
            double value = scaleValues[static_cast<std::size_t>(code)];
            if (code != 0 && value != RangeMissing)
                WidenRange(range, value);
        }
        else if (field[0] == ' ')
            result.categoryError = true;
    }
}

std::string ClassBoundText(double bound, int decimals) { return FormatDecimalText(true, decimals, bound); }

// The labels of classes 1..n over bounds 1..n-1, joined as category texts are.
std::string AutomaticClassLabels(const QuestionRecord& q, int n)
{
    int decimals = 0;
    double narrowest = 0.0;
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
        text += label + (k < n ? " ; " : " ;");
    }
    return text;
}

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
    result.ranges.assign(static_cast<std::size_t>(doc.QuestionCount()), ValueRange{});
    for (int i = 0; i < doc.QuestionCount(); i++)
    {
        const QuestionRecord& q = doc.Question(i);
        const bool wanted = onlyUnclassed ? (q.Type == 4 && !HasClassBounds(q)) || q.Type == 7
                                          : q.Type == 4 || q.Type == 5 || q.Type == 7;
        if (wanted)
            plans.push_back({i, q.Type, q.fieldOffset, q.TypeNombre, std::clamp(q.NbModalites, 0, 255)});
    }
    scaleValues.resize(plans.size());
    for (std::size_t p = 0; p < plans.size(); p++)
        if (plans[p].type == 5)
            for (int k = 0; k <= plans[p].categoryCount; k++)
                scaleValues[p].push_back(k == 0 ? RangeMissing : GetCategoryValue(doc, plans[p].question, k));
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
                if (!everyone)
                    for (int r = 0; r < m; r++)
                        if (IsObservationSelected(doc, first + from + r))
                            selected.push_back(r);
                const int* rows = everyone ? nullptr : selected.data();
                const int count = everyone ? m : static_cast<int>(selected.size());
                finder.Widen(piece, doc.recordSize, count, rows);
            });
        });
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
    double unit = 10.0;
    while (width >= unit * 10.0)
        unit *= 10.0;
    return unit * std::trunc(std::trunc(width) / unit);
}

void SetAutomaticClasses(QuestionRecord& q, double smallest, double largest)
{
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
        width = RoundClassStep(width, q.NbDecimales > 0);
        q.Classes[1] = (std::trunc(smallest / width) + 1.0) * width;
        for (int k = 2; k <= AutomaticClassCount; k++)
            q.Classes[static_cast<std::size_t>(k)] = q.Classes[static_cast<std::size_t>(k - 1)] + width;
    }
    q.Classes[AutomaticClassCount + 1] = largest;
    int n = 0;
    for (int k = 0; k < static_cast<int>(q.Classes.size()) && k < 256; k++)
        if (q.Classes[static_cast<std::size_t>(k)] != 0.0)
            n = k;
    // Every bound 0 (a survey whose values are all 0) still leaves one class.
    q.NbModalites = std::max(n, 1);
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
