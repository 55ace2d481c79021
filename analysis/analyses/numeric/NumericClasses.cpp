/*
 * Keeps the class limits of one numeric variable in step with their handles, counts and histogram
 * bars while they are laid out, edited and saved. OrderNumericValues comes first, because the
 * range and sorted values feed the rest; SetInitialClasses then picks a layout and LayOutClasses
 * sets scale, limits and handles. CountClasses must follow a layout; adding, removing, setting and
 * dragging a limit call it themselves and raise the modified flag, which SaveClassesToQuestion
 * tests and clears. Limit 0 is the minimum, limit classCount lies just above the maximum, and
 * those between are the inner limits.
 */
#include "analysis/analyses/numeric/NumericClasses.h"

#include "analysis/analyses/numeric/ValueOrder.h"

#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/automatic/AutomaticClasses.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorin
{

namespace
{

std::size_t LimitAt(int k)
{
    return static_cast<std::size_t>(k);
}

ClassLimit& LimitOf(NumericClasses& study, int k)
{
    return study.limits[LimitAt(k)];
}

// Pixels per unit of value: an area from 20 to 580 over a range of 100 gives 5.6. A range of zero
// takes 1.0, which avoids dividing by zero here and in DragLimit.
void SetHistogramScale(NumericClasses& study)
{
    const double range = study.maximum - study.minimum;
    const int width = study.areaRight - study.areaLeft;
    study.scale = range > 0.0 ? width / range : 1.0;
}

void SelectFirstInnerLimit(NumericClasses& study)
{
    for (ClassLimit& limit : study.limits)
        limit.selected = false;
    if (study.classCount >= 2)
        LimitOf(study, 1).selected = true;
}

} // namespace

// The lowest inner limit flagged as selected. Without a flag it falls back to limit 1, and to -1
// when there is a single class and so no inner limit, which is why callers test for less than 1.
int NumericClasses::SelectedLimit() const
{
    for (int k = 1; k < classCount; k++)
        if (limits[LimitAt(k)].selected)
            return k;
    return classCount >= 2 ? 1 : -1;
}

NumericClasses& NumericStudy()
{
    static NumericClasses study;
    return study;
}

void OrderNumericValues(NumericClasses& study)
{
    study.ordered = OrderedValues(study.values, study.counted);
    // Without counted values the minimum and maximum keep what they held before.
    if (study.ordered.empty())
        return;
    study.minimum = study.ordered.front();
    study.maximum = study.ordered.back();
}

bool HasStoredClasses(const QuestionRecord& question)
{
    return HasClassBounds(question);
}

// NbModalites is left alone; the bounds alone are reset.
void ClearStoredClassLimits(QuestionRecord& question)
{
    question.Classes.fill(0.0);
}

void SetInitialClasses(NumericClasses& study, const QuestionRecord& question)
{
    // Stored limits are taken when their first and last bounds enclose the present values;
    // otherwise some values would lie outside the classes.
    const int stored = question.NbModalites;
    if (HasStoredClasses(question) && stored >= 2 && stored < ModalityArraySize &&
        question.Classes[0] <= study.minimum && question.Classes[LimitAt(stored)] >= study.maximum)
    {
        study.classCount = stored;
        LayOutClasses(study, StoredLimits, &question);
        return;
    }
    // The range is cut to a whole number: 4.7 gives 4 classes, 0.5 gives 1, and 6 or more gives 6.
    const double range = study.maximum - study.minimum;
    // At least one class: a range below 1 still shows its counts.
    study.classCount = range < 6.0 ? std::max(1, static_cast<int>(std::trunc(range))) : 6;
    LayOutClasses(study, RoundedWidths, &question);
}

// KeptLimits matches no branch below, so inner limits stay and just the outer limits, scale,
// handles and selection are renewed. Neither the counts nor the modified flag are touched.
void LayOutClasses(NumericClasses& study, int mode, const QuestionRecord* question)
{
    // The scale must be set before PlaceHandle uses it further down.
    SetHistogramScale(study);
    const int c = std::clamp(study.classCount, 1, MaxNumericClasses);
    study.classCount = c;
    LimitOf(study, 0).value = study.minimum;
    double width = (study.maximum - study.minimum) / c;
    if (mode == RoundedWidths)
    {
        if (!study.decimalStorage)
            width = RoundClassStep(width, false);
        // The first inner limit is a multiple of the step, so the limits fall on round values: a
        // minimum of 13 with a step of 10 gives 20, then 30, 40 and so on.
        if (c >= 2)
            LimitOf(study, 1).value = (std::trunc(study.minimum / width) + 1.0) * width;
        for (int k = 2; k < c; k++)
            LimitOf(study, k).value = LimitOf(study, k - 1).value + width;
    }
    else if (mode == EqualWidths)
    {
        for (int k = 1; k < c; k++)
            LimitOf(study, k).value = LimitOf(study, k - 1).value + width;
    }
    else if (mode == StoredLimits && question)
    {
        for (int k = 1; k < c; k++)
            LimitOf(study, k).value = question->Classes[LimitAt(k)];
    }
    LimitOf(study, c).value = study.maximum + LastLimitMargin;
    for (int k = 0; k <= c; k++)
        PlaceHandle(study, k);
    SelectFirstInnerLimit(study);
}

// Centres the handle on the value's position. With minimum 0, scale 5.6, left edge 20 and width
// 16, the value 50 gives a handle from 292 to 308, centred on 300.
void PlaceHandle(NumericClasses& study, int k)
{
    ClassLimit& limit = LimitOf(study, k);
    const int w = study.HandleWidth();
    limit.handle.left =
        static_cast<int>(std::trunc((limit.value - study.minimum) * study.scale)) - w / 2 + study.areaLeft;
    limit.handle.right = limit.handle.left + w;
    limit.handle.top = study.Baseline();
    limit.handle.bottom = study.Baseline() + study.lineHeight;
}

// Uses the same rule as ComputeClassAnswer, a value on a limit going to the class above, but gives
// missing values no special treatment.
int ClassOfValue(const NumericClasses& study, double value)
{
    int k = 1;
    while (k < study.classCount && value >= study.Value(k))
        k++;
    return k;
}

// Needs ordered sorted and the handles placed, since bar positions come from the handles. With
// counts hidden, the counts are zeroed and the bars left as they were.
void CountClasses(NumericClasses& study)
{
    const int c = study.classCount;
    for (int k = 0; k <= c && k < ClassLimitSlots; k++)
        LimitOf(study, k).count = 0;
    if (!study.countsShown)
        return;
    // The values are in order: class k ends where the first value at or
    // above its upper limit stands (a limit below an earlier one leaves its
    // class empty, as a value's class is the first limit it stays under).
    std::size_t end = 0;
    for (int k = 1; k <= c; k++)
    {
        const std::size_t start = end;
        // The last class takes all the remaining values, so the counts add up to the size of
        // ordered. For 1, 2, 10, 15, 20 with limits 10 and 20 the counts are 2, 2 and 1.
        if (k == c)
            end = study.ordered.size();
        else
            end = std::max(end, static_cast<std::size_t>(std::lower_bound(study.ordered.begin(), study.ordered.end(),
                                                                          study.Value(k)) -
                                                         study.ordered.begin()));
        LimitOf(study, k).count = static_cast<int>(end - start);
    }
    int largest = 0;
    double densest = 0.0;
    for (int j = 1; j <= c; j++)
    {
        largest = std::max(largest, LimitOf(study, j).count);
        // Histogram bars show count per unit of value, so wide classes do not look fuller: 10
        // values over a width of 5 give 2, over a width of 20 give 0.5. A class without width is
        // left out to avoid dividing by zero.
        const double width = study.Value(j) - study.Value(j - 1);
        if (width > 0.0)
            densest = std::max(densest, LimitOf(study, j).count / width);
    }
    // The tallest bar gets this height, which keeps two text lines free above it.
    const int height = study.Baseline() - study.areaTop - 2 * study.lineHeight;
    for (int j = 1; j <= c; j++)
    {
        ClassLimit& cls = LimitOf(study, j);
        const int from = (LimitOf(study, j - 1).handle.left + LimitOf(study, j - 1).handle.right) / 2;
        const int to = (cls.handle.left + cls.handle.right) / 2;
        if (study.histogramMode)
        {
            const double width = study.Value(j) - study.Value(j - 1);
            const double density = width > 0.0 ? cls.count / width : 0.0;
            cls.barTop = study.Baseline() - (densest > 0.0 ? static_cast<int>(density / densest * height) : 0);
            cls.barX = from;
        }
        else
        {
            // Outside histogram mode the height follows the plain count, and a bar of fixed width
            // is centred in its class.
            cls.barTop = study.Baseline() -
                         (largest > 0 ? static_cast<int>(static_cast<double>(cls.count) / largest * height) : 0);
            cls.barX = (from + to) / 2 - study.barWidth / 2;
        }
    }
}

void SelectLimit(NumericClasses& study, int k)
{
    // An outer limit cannot be selected; the call then leaves the selection as it is.
    if (k < 1 || k >= study.classCount)
        return;
    for (ClassLimit& limit : study.limits)
        limit.selected = false;
    LimitOf(study, k).selected = true;
}

// Splits the class above the selected limit at its middle. With limits 0, 10, 20, 50 and limit 1
// selected, the new limit is 15 and becomes the selected one. A single class is split from limit
// 0.
int AddLimit(NumericClasses& study)
{
    if (study.classCount >= MaxNumericClasses)
        return TooManyClasses;
    const int s = study.classCount >= 2 ? study.SelectedLimit() : 0;
    const int c = study.classCount;
    // Runs from the top down so that no limit is overwritten before it has been moved.
    for (int k = c; k > s; k--)
        study.limits[LimitAt(k + 1)] = study.limits[LimitAt(k)];
    ClassLimit& added = LimitOf(study, s + 1);
    const ClassLimit& below = LimitOf(study, s);
    const ClassLimit& above = LimitOf(study, s + 2);
    added.value = (below.value + above.value) / 2.0;
    added.handle = below.handle;
    added.handle.left = (below.handle.left + above.handle.left) / 2;
    added.handle.right = added.handle.left + study.HandleWidth();
    // The count must grow before SelectLimit, which would refuse the new limit when it is the
    // highest inner one.
    study.classCount = c + 1;
    SelectLimit(study, s + 1);
    study.modified = true;
    CountClasses(study);
    return LimitAccepted;
}

int RemoveLimit(NumericClasses& study)
{
    // At least two classes remain, so there is still an inner limit to select.
    if (study.classCount <= 2)
        return TooFewClasses;
    const int s = study.SelectedLimit();
    const int c = study.classCount;
    for (int k = s; k < c; k++)
        study.limits[LimitAt(k)] = study.limits[LimitAt(k + 1)];
    study.classCount = c - 1;
    LimitOf(study, study.classCount).value = study.maximum + LastLimitMargin;
    PlaceHandle(study, study.classCount);
    // The next higher limit has moved into slot s and becomes selected; when the highest inner
    // limit was removed, the one below it is selected instead.
    SelectLimit(study, std::min(s, study.classCount - 1));
    study.modified = true;
    CountClasses(study);
    return LimitAccepted;
}

int SetSelectedLimit(NumericClasses& study, double value)
{
    const int s = study.SelectedLimit();
    // The value must lie strictly between its neighbours; the negated test also refuses a NaN.
    if (s < 1 || !(value > study.Value(s - 1) && value < study.Value(s + 1)))
        return LimitOutOfOrder;
    LimitOf(study, s).value = value;
    PlaceHandle(study, s);
    study.modified = true;
    CountClasses(study);
    return LimitAccepted;
}

void DragLimit(NumericClasses& study, int x)
{
    const int s = study.SelectedLimit();
    if (s < 1)
        return;
    const int w = study.HandleWidth();
    int left = x - w / 2;
    // The handle keeps one pixel from its neighbours' handles, then its centre is held inside the
    // drawing area.
    left = std::max(left, LimitOf(study, s - 1).handle.left + 1);
    left = std::min(left, LimitOf(study, s + 1).handle.left - 1);
    left = std::clamp(left, study.areaLeft - w / 2, study.areaRight - w / 2);
    ClassLimit& limit = LimitOf(study, s);
    limit.handle.left = left;
    limit.handle.right = left + w;
    // The reverse of PlaceHandle: the value is read from the handle's centre, so at scale 5.6 one
    // pixel is worth about 0.18.
    double value = (left + w / 2 - study.areaLeft) / study.scale + study.minimum;
    limit.value = std::clamp(value, study.minimum, study.maximum);
    study.modified = true;
    CountClasses(study);
}

bool SaveClassesToQuestion(NumericClasses& study, QuestionRecord& question)
{
    if (!study.modified || question.Type != 4)
        return false;
    const int c = std::min(study.classCount, ModalityArraySize - 1);
    question.NbModalites = c;
    question.Classes.fill(0.0);
    // Both outer limits are written too, because SetInitialClasses checks them against the range
    // before it takes the stored limits.
    for (int k = 0; k <= c; k++)
        question.Classes[LimitAt(k)] = study.Value(k);
    study.modified = false;
    return true;
}

int LimitDecimals(const NumericClasses& study)
{
    // Over a range of 1 or less, whole numbers could not tell the limits apart.
    if (study.decimalLimits || study.decimalStorage || study.maximum - study.minimum <= 1.0)
        return Display().numberDecimals;
    return 0;
}

std::string FormatLimit(int decimals, double value)
{
    if (value == NumericMissing || value == NumericNotCounted)
        return Display().nonResponseText;
    char text[400];
    // Without decimals the value is rounded down, not to the nearest: 12.7 shows as 12 and -0.5 as
    // -1.
    if (decimals <= 0)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(std::floor(value)));
    else
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out = text;
    if (Display().decimalComma)
        std::replace(out.begin(), out.end(), '.', ',');
    return out;
}

} // namespace quorin
