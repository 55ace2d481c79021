/*
 * Counts the weighted answers to a closed question by category and turns the counts into the rows
 * to show. The constructor lays out one label and one count per category, no answer first. Compute
 * fills the counts, Finish groups, merges and drops categories, and Sort then reorders what
 * remains. Three parallel members carry the state: labels and counts have one entry per shown row,
 * while categoryMap leads from a counted code to its row, or to -1 when the code has none. The
 * free functions at the end compare labels, parse the grouping text and pick the rows of a table
 * column.
 */
#include "stats/frequencies/StatisticF.h"

#include "core/MissingValue.h"
#include "core/text/Variant.h"
#include "core/time/DateTime.h"
#include "stats/Probability.h"
#include "stats/frequencies/CodeCounts.h"
#include "stats/StatisticKinds.h"
#include "stats/Statistics.h"
#include "survey/Question.h"
#include "ui/texts/StringID.h"

#include <cmath>

namespace
{
// A target for Designate that is neither a group number (1 and up) nor an exclusion (-1): the
// category opens a group under its own label.
constexpr int OwnGroup = -2;

String NoAnswerLabel()
{
    return StringID(Literal("Non réponse").GetText());
}
} // namespace

StatisticF::StatisticF(Statistics* owner, int kind, const Samples& samples, const Question* question,
                       const StatisticRules& rules)
    : StatisticX(owner, kind, samples, question, rules)
{
    // No answer takes index 0 and the question's categories follow from 1, so an answer code can
    // be used directly as an index into labels and counts.
    labels.AddString(NoAnswerLabel());
    if (question && question->IsClosed())
        labels.AppendCopies(question->GetModalities());
    counts.SetCount(labels.GetCount());
    for (double& c : counts)
        c = 0;
}

std::unique_ptr<Statistic> StatisticF::Clone() const
{
    return std::make_unique<StatisticF>(*this);
}

void StatisticF::AddRecord(int record)
{
    CountClosedAnswer(record, counts.GetData(), counts.GetCount());
}

// Tries the bulk count first and loops over the records only when it declines. The bulk count
// declines before it adds anything, so no record is counted twice.
void StatisticF::Compute()
{
    double* data = counts.GetData();
    int n = counts.GetCount();
    if (question && !CountEveryRecordOnce(data, n))
        ForEachRecord([this, data, n](int r) { CountClosedAnswer(r, data, n); });
    CompleteCounts();
}

bool StatisticF::CountEveryRecordOnce(double* countData, int countCount)
{
    // One slot for each value that a single stored byte can take.
    std::uint64_t codes[256];
    if (rules.weightQuestion || !RecordFilter(samples, question, rules).AcceptsAll() ||
        !CountFirstCodes(*question, GetRecordCount(), codes))
        return false;
    for (int c = 0; c < 256; c++)
    {
        if (codes[c] == 0)
            continue;
        // The number of records stands in for their summed weight, as each weighs one here. If 40
        // records hold a byte that CountedCode turns into 0, then totalWeight, missingWeight and
        // countData[0] all grow by 40.
        const double w = static_cast<double>(codes[c]);
        const int code = CountedCode(*question, c);
        totalWeight += w;
        if (code == 0)
            missingWeight += w;
        // The bound guards the array only. A code past the last category has already gone into
        // totalWeight, just as in CountClosedAnswer.
        if (code < countCount)
            countData[code] += w;
    }
    return true;
}

void StatisticF::CompleteCounts()
{
    // Assigned, not added: the counting step has already put the weight of code 0 into this entry.
    counts[0] = missingWeight;
    distinctCount = 0;
    for (int i = 1; i < counts.GetCount(); i++)
    {
        if (counts[i] != 0)
            distinctCount++;
    }
}

// The order matters. Grouping and simplification work with no answer still at index 0, which is
// why their loops stop at 1; the entry is removed last, when no later step depends on the
// numbering.
void StatisticF::Finish()
{
    // Each counted code starts out as its own row. The category edits below keep the map up to
    // date, so that a record's code can still be placed after rows were merged or removed.
    categoryMap.SetCount(labels.GetCount());
    for (int i = 0; i < categoryMap.GetCount(); i++)
        categoryMap[i] = i;
    otherIndex = -1;
    int flags = rules.simplifyFlags;
    const OwnedText* ownItems = question ? &question->GetRecord().Regroupements : nullptr;
    // The items of the rules win over those stored with the question. Unscored categories are
    // dropped only when neither grouping applies.
    if ((flags & 1) && !rules.items.IsEmpty())
        GroupByItems(rules.items);
    else if ((flags & 1) && ownItems && HasText(*ownItems))
        GroupByItems(**ownItems);
    else
        DropUnscoredCategories();
    if (flags & 2)
        SimplifyByCount();
    if (flags & 4)
        SimplifyByPercentage();
    if (flags & 8)
        SimplifyByRows();
    // The no-answer row survives only if the rules do not ignore it and it has some weight;
    // otherwise it is deleted below.
    if (rules.ignoreMissing == 0 && missingWeight != 0)
    {
        missingShown = 1;
        return;
    }
    missingShown = 0;
    DeleteCategory(0, -1);
    // DeleteCategory corrects the map but not otherIndex. With row 0 gone, a collecting row at 4
    // now stands at 3.
    if (otherIndex >= 0)
        otherIndex--;
}

// Removes row i and redirects the codes that led to it. mapValue is stored as it is, so it must
// already be a position in the numbering after the removal. Deleting row 2 with mapValue 1 turns
// the map 0, 1, 2, 3 into 0, 1, 1, 2.
void StatisticF::DeleteCategory(int i, int mapValue)
{
    if (i < 0 || i >= labels.GetCount())
        return;
    // The string is freed while the list still holds its pointer; after RemoveAt it could no
    // longer be reached from here.
    delete labels[i];
    labels.RemoveAt(i);
    counts.RemoveAt(i);
    for (int& e : categoryMap)
    {
        if (e == i)
            e = mapValue;
        else if (e > i)
            e--;
    }
}

// Moves row i into the row other and returns where that row ends up, which the caller must keep
// for its next call. With other at -1 a new row is appended first: merging row 3 of five appends
// row 5, which slides to 4 once row 3 is gone.
int StatisticF::MergeCategory(int i, const String& label, int other)
{
    // With no collecting row yet and no label to give it, the category is dropped instead of
    // merged.
    if (other == -1 && label.IsEmpty())
    {
        DeleteCategory(i, -1);
        return -1;
    }
    if (other == -1)
    {
        labels.AddString(label);
        counts.Add(0.0);
        other = labels.GetCount() - 1;
    }
    // Has to precede the deletion, which removes counts[i] and may shift other.
    counts[other] += counts[i];
    // The collecting category is normally after i and moves down with it.
    int after = other > i ? other - 1 : other;
    DeleteCategory(i, after);
    return after;
}

void StatisticF::SwapCategories(int i, int j)
{
    String* t = labels[i];
    labels[i] = labels[j];
    labels[j] = t;
    SwapDoubles(counts[i], counts[j]);
    // The map holds row positions, so codes that led to i must now lead to j and the reverse.
    for (int& e : categoryMap)
    {
        if (e == i)
            e = j;
        else if (e == j)
            e = i;
    }
}

// Every closed question counted by its own categories (single, multiple,
// ordered and scales as categories). Classes of numbers (Fn) and items (Fi)
// are no categories of the question, so a category score says nothing of them.
void StatisticF::DropUnscoredCategories()
{
    if (!rules.ignoreNotConcerned || !question || !question->IsClosed() || (kind != KindF && kind != KindFm))
        return;
    const QuestionRecord& record = question->GetRecord();
    if (!record.weightsPresent)
        return;
    // Runs downwards so that the rows still to be visited keep their original index, which is also
    // their index in Ponderations. The list of scores may be shorter than the labels, hence the
    // size test.
    for (int i = labels.GetCount() - 1; i >= 1; i--)
    {
        if (i < static_cast<int>(record.Ponderations.size()) && record.Ponderations[static_cast<size_t>(i)] == 32767)
            DeleteCategory(i, -1);
    }
}

void StatisticF::SimplifyByCount()
{
    // Going down is safe while rows are merged: a deletion shifts only the rows above i, and a new
    // collecting row is appended at the end, behind the loop.
    for (int i = labels.GetCount() - 1; i >= 1; i--)
    {
        if (i == otherIndex)
            continue;
        double c = counts[i];
        // A limit of 0 is switched off, and the limits themselves are allowed: with minCount 5, a
        // category of 5 stays and one of 4 is merged.
        if ((rules.minCount != 0 && rules.minCount > c) || (rules.maxCount != 0 && c > rules.maxCount))
            otherIndex = MergeCategory(i, rules.otherLabel, otherIndex);
    }
}

void StatisticF::SimplifyByPercentage()
{
    Vector percentages;
    // Taken once before any merge, so every category is judged on the same base. Mode 2 sums the
    // current rows, no answer included: counts of 10, 30 and 60 give 10, 30 and 60 percent.
    GetPercentages(2, percentages);
    for (int i = labels.GetCount() - 1; i >= 1; i--)
    {
        if (i == otherIndex || i >= percentages.GetCount())
            continue;
        double p = percentages[i];
        // A total of 0 makes the percentages MissingValue, which the maximum test must not take
        // for a large number.
        if ((rules.minPercentage != 0 && rules.minPercentage > p) ||
            (rules.maxPercentage != 0 && p != MissingValue && p > rules.maxPercentage))
            otherIndex = MergeCategory(i, rules.otherLabel, otherIndex);
    }
}

void StatisticF::SimplifyByRows()
{
    // A negative limit acts like 0, which merges all the answered categories.
    if (rules.maxRows < 0)
        rules.maxRows = 0;
    for (;;)
    {
        // Neither no answer nor the collecting row counts towards the limit. Eight labels with a
        // collecting row leave 6 candidates, so a limit of 4 takes two merges. Each merge lowers
        // the number by one, which ends the loop.
        int candidates = labels.GetCount() - 1 - (otherIndex >= 1 ? 1 : 0);
        if (candidates <= rules.maxRows)
            return;
        int smallest = -1;
        for (int i = 1; i < labels.GetCount(); i++)
        {
            // With <= the later of two equal categories is chosen, so the earlier one stays
            // visible longer.
            if (i != otherIndex && (smallest < 0 || counts[i] <= counts[smallest]))
                smallest = i;
        }
        if (smallest < 0)
            return;
        otherIndex = MergeCategory(smallest, rules.otherLabel, otherIndex);
    }
}

void StatisticF::GroupByItems(const String& text)
{
    // Keeps the labels from before the grouping. Their positions are counted codes, which lets
    // GetCategoryOfText find a category whose own row no longer exists.
    groupedLabels = labels;
    Strings groupLabels;
    Array<int> m = ParseItems(labels, text, groupLabels);
    // Exclusions go first. m loses the same entry as labels, so that both keep the same index for
    // categories not yet grouped.
    for (int i = m.GetCount() - 1; i >= 1; i--)
    {
        if (m[i] == -1)
        {
            DeleteCategory(i, -1);
            m.RemoveAt(i);
        }
    }
    // Each group's row is appended behind the ungrouped ones, so the rows end up in group order
    // after no answer. With m as 0, 1, 2, 1 the first and third categories merge into group 1,
    // then the second becomes group 2.
    for (int g = 1; g <= groupLabels.GetCount(); g++)
    {
        int other = -1;
        int i = 1;
        while (i < m.GetCount())
        {
            if (m[i] == g)
            {
                other = MergeCategory(i, *groupLabels[g - 1], other);
                // i stays where it is, because the next category has just slid into this position.
                m.RemoveAt(i);
            }
            else
            {
                i++;
            }
        }
    }
}

void StatisticF::Sort(const StatisticRules& sortRules)
{
    int mode = 0;
    if (!sortRules.GetSortMode(question, mode))
        return;
    int first = missingShown ? 1 : 0;
    int last = labels.GetCount() - 1;
    // The collecting row is the last one, since MergeCategory appends it; leaving it out of the
    // range keeps it at the bottom whatever the sort mode.
    if (otherIndex >= 0)
        last--;
    SortRange(mode, first, last);
}

// A quicksort over the rows first to last, both included. Rows that tie may change places.
void StatisticF::SortRange(int mode, int first, int last)
{
    if (first >= last)
        return;
    int mid = (first + last) / 2;
    // Copied, because the swaps below may move the pivot's own row.
    String pivotLabel = *labels[mid];
    double pivotCount = counts[mid];
    int i = first;
    int j = last;
    while (i <= j)
    {
        // The bounds keep a pivot that compares with nothing (a missing count) inside the range.
        while (i < last && !CompareCategories(question, mode, pivotLabel, *labels[i], pivotCount, counts[i]))
            i++;
        // CompareCategories is also true for a tie, so its negation means strictly after the
        // pivot. Both scans therefore stop at rows equal to it.
        while (j > first && !CompareCategories(question, mode, *labels[j], pivotLabel, counts[j], pivotCount))
            j--;
        if (i <= j)
        {
            if (i != j)
                SwapCategories(i, j);
            i++;
            j--;
        }
    }
    if (first < j)
        SortRange(mode, first, j);
    if (i < last)
        SortRange(mode, i, last);
}

// The base of the percentages. If 100 records give 200 answers and 80 of them name one category,
// that category has 80 percent of the records in mode 1 but 40 percent of the answers in mode 2.
double StatisticF::GetTotal(int mode) const
{
    bool multiple = question && (question->GetType() & (TypeMultiple | TypeOrdered)) != 0;
    if (mode == 1 || (mode == 0 && multiple))
        return totalWeight;
    double sum = 0;
    for (double c : counts)
        sum += c;
    return sum;
}

void StatisticF::GetPercentages(int mode, Vector& out) const
{
    double total = GetTotal(mode);
    out.SetCount(counts.GetCount());
    for (int i = 0; i < counts.GetCount(); i++)
        out[i] = Percentage(counts[i], total);
}

double StatisticF::GetMeanCount() const
{
    if (counts.IsEmpty())
        return MissingValue;
    // The count each row would have if the shown answers were spread evenly: 100 answers over 4
    // rows give 25. It serves as the reference for the significance marks.
    return GetTotal(2) / counts.GetCount();
}

int StatisticF::GetCategoryAtRank(int rank) const
{
    int n = counts.GetCount();
    if (rank < 0 || rank >= n)
        return -1;
    Array<int> order;
    for (int i = 0; i < n; i++)
    {
        int k = order.GetCount();
        // The strict test leaves equal counts in category order: counts 5, 9, 5 are ranked as
        // categories 1, 0, 2.
        while (k > 0 && counts[order[k - 1]] < counts[i])
            k--;
        order.Insert(k, i);
    }
    int category = order[rank];
    // A category without any count has no rank, even when the requested rank exists.
    return counts[category] == 0 ? -1 : category;
}

int StatisticF::GetLargestCategory(double& count) const
{
    int best = -1;
    // Starting from 0 with a strict test means that all-zero counts return -1 and that the first
    // of several equal maxima wins.
    count = 0;
    for (int i = 0; i < counts.GetCount(); i++)
    {
        if (counts[i] > count)
        {
            best = i;
            count = counts[i];
        }
    }
    return best;
}

int StatisticF::CountGreater(int i) const
{
    int n = 0;
    for (int k = 0; k < counts.GetCount(); k++)
    {
        if (k != i && counts[k] > counts[i])
            n++;
    }
    return n;
}

int StatisticF::CountSmaller(int i) const
{
    int n = 0;
    for (int k = 0; k < counts.GetCount(); k++)
    {
        if (k != i && counts[k] < counts[i])
            n++;
    }
    return n;
}

int StatisticF::GetShownCategory(int counted) const
{
    if (counted < 0 || counted >= categoryMap.GetCount())
        return -1;
    return categoryMap[counted];
}

// The reverse of GetShownCategory. A merged row has several codes, and the lowest is returned. A
// row with no code gives the size of the map, which GetShownCategory in turn answers with -1.
int StatisticF::GetCountedCategory(int shown) const
{
    for (int k = 0; k < categoryMap.GetCount(); k++)
    {
        if (categoryMap[k] == shown)
            return k;
    }
    return categoryMap.GetCount();
}

void StatisticF::GetConfidenceIntervals(int mode, double confidence, Vector& out) const
{
    double base = GetTotal(mode);
    double z = NormalQuantile(confidence / 100.0);
    out.SetCount(counts.GetCount());
    for (int i = 0; i < counts.GetCount(); i++)
    {
        double percentage = Percentage(counts[i], base);
        if (base == 0 || percentage == MissingValue)
        {
            out[i] = 0;
            continue;
        }
        // Without the clamp a share above 1 would make p * (1 - p) negative and the root
        // undefined. For p = 0.5, a base of 100 and z = 1.96 the half-width is 9.8 points.
        double p = std::fmin(std::fmax(percentage / 100.0, 0.0), 1.0);
        out[i] = std::sqrt(p * (1 - p) / base) * z * 100.0;
    }
}

void StatisticF::GetSignificanceMarks(Array<std::int8_t>& marks, const Vector& reference) const
{
    GetValueSignificanceMarks(marks, counts, reference);
}

void StatisticF::GetValueSignificanceMarks(Array<std::int8_t>& marks, const Vector& values,
                                           const Vector& reference) const
{
    double mean = GetMeanCount();
    int n = counts.GetCount();
    marks.SetCount(n);
    for (int i = 0; i < n; i++)
    {
        double value = i < values.GetCount() ? values[i] : 0;
        // Without a reference each count is compared with the mean count and values is not used.
        // With one, an entry absent from either vector is read as 0.
        double ref = reference.IsEmpty() ? mean : (i < reference.GetCount() ? reference[i] : 0);
        if (reference.IsEmpty())
            value = counts[i];
        marks[i] = ref <= value ? 1 : -1;
    }
    MarkSignificant(marks, owner ? owner->GetFFLevels()[1] : 5.0);
}

// Doubles the marks of significant rows and so keeps their sign: 1 becomes 2, -1 becomes -2. The
// test sets the row's share against an even share, for example 0.40 against 0.25 for 40 of 100
// answers in 4 rows, whatever values gave the sign.
void StatisticF::MarkSignificant(Array<std::int8_t>& marks, double level) const
{
    double total = GetTotal(2);
    if (total == 0)
        return;
    double mean = GetMeanCount();
    for (int i = 0; i < counts.GetCount() && i < marks.GetCount(); i++)
    {
        double z = ProportionsZ(counts[i] / total, mean / total, total, total);
        if (level >= (1 - NormalTwoSided(z)) * 100)
            marks[i] = static_cast<std::int8_t>(marks[i] * 2);
    }
}

int StatisticF::GetCategoryOfText(const String& text)
{
    if (text.IsEmpty())
        return GetShownCategory(0);
    // After a grouping the text is sought among the original labels and led through the map.
    // Otherwise it is sought among the shown rows, and a text not found there is placed in the
    // collecting row, if there is one.
    if (!groupedLabels.IsEmpty())
    {
        int index = groupedLabels.IndexOf(text, true);
        return index < 0 ? -1 : GetShownCategory(index);
    }
    int index = labels.IndexOf(text, true);
    return index >= 0 ? index : otherIndex;
}

void StatisticF::AppendShown(int counted, Array<int>& list) const
{
    int shown = GetShownCategory(counted);
    if (shown != -1)
        list.Add(shown);
}

void StatisticF::GetCategoriesOfRecord(int record, Array<int>& list)
{
    if (!question)
        return;
    // answerRank counts from 1 and positions from 0, so rank 2 reads position 1. A rank outside
    // the question's positions takes all the answers.
    int rank = rules.answerRank;
    if (rank > 0 && rank <= question->GetPositions())
    {
        AppendShown(question->GetClosedAnswer(record, rank - 1), list);
        return;
    }
    for (int code : question->GetAnswerCodeList(record))
        AppendShown(code, list);
}

double Percentage(double a, double b)
{
    if (a == MissingValue || b == MissingValue || b == 0)
        return MissingValue;
    return a * 100.0 / b;
}

namespace
{
bool ReadNumber(const String& label, double& value)
{
    Variant v(label);
    if (!v.IsNumeric())
        return false;
    value = v.ToDouble();
    return true;
}

bool ReadDays(const String& label, double& days)
{
    DateTime date;
    if (!date.Parse(label.GetText()))
        return false;
    days = date.ToDays();
    return true;
}

// -1, 0 or 1 by the natural order of two labels.
int CompareLabels(const Question* question, const String& a, const String& b, bool caseSensitive)
{
    double x = 0, y = 0;
    // Numbers are compared by value only if both labels can be read; 9 then comes before 10, which
    // text order would reverse. Dates follow the same rule.
    if (question && question->GetType() == TypeNumeric && ReadNumber(a, x) && ReadNumber(b, y))
        return x < y ? -1 : x > y ? 1 : 0;
    if (question && question->GetType() == TypeDate && ReadDays(a, x) && ReadDays(b, y))
        return x < y ? -1 : x > y ? 1 : 0;
    int c = a.Compare(b, caseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Mode 2 is falling and mode 3 rising by value, both with missing values last; mode 4 is falling
// by label and any other mode rising. Ties are true, so a sort that swaps only on false leaves
// them alone.
bool CompareInOrder(const Question* question, int mode, const String& labelA, const String& labelB, double countA,
                    double countB, bool caseSensitive)
{
    // Two missing values keep their order, so that sorts leave them as they are.
    if (countA == MissingValue && countB == MissingValue && (mode == 2 || mode == 3))
        return true;
    if (mode == 2)
        return countA != MissingValue && (countB == MissingValue || countA >= countB);
    if (mode == 3)
        return countA != MissingValue && (countB == MissingValue || countA <= countB);
    int c = CompareLabels(question, labelA, labelB, caseSensitive);
    return mode == 4 ? c >= 0 : c <= 0;
}
} // namespace

bool CompareCategories(const Question* question, int mode, const String& labelA, const String& labelB,
                       double countA, double countB)
{
    return CompareInOrder(question, mode, labelA, labelB, countA, countB, true);
}

bool CompareCaptions(const Question* question, int mode, const String& captionA, const String& captionB,
                     double valueA, double valueB)
{
    return CompareInOrder(question, mode, captionA, captionB, valueA, valueB, false);
}

namespace
{
// A category index or label of an items text; -1 when it names none.
int ResolveItem(const Strings& labels, String item)
{
    item.Trim();
    bool quoted = item.GetLength() > 1 && item[0] == '"' && item[item.GetLength() - 1] == '"';
    // Quotes force a label, which allows naming a category whose label looks like a number.
    // Unquoted, an integer is taken as a category index before any label is tried.
    if (quoted)
        return labels.IndexOf(item.Mid(1, item.GetLength() - 2), true);
    Variant v(item);
    if (v.IsInteger())
        return v.ToInt();
    return labels.IndexOf(item, true);
}

void Designate(const Strings& labels, Array<int>& m, int k, int target, Strings& groupLabels)
{
    // The first group to claim a category keeps it, while an excluded one may still be claimed.
    // Index 0, no answer, can be neither grouped nor excluded.
    if (k < 1 || k >= m.GetCount() || (m[k] != 0 && m[k] != -1))
        return;
    if (target == OwnGroup)
    {
        groupLabels.AddString(*labels[k]);
        // The label was added just before, so the count is the group's number, starting at 1.
        m[k] = groupLabels.GetCount();
    }
    else
    {
        m[k] = target;
    }
}

void DesignateItem(const Strings& labels, Array<int>& m, String item, int target, Strings& groupLabels)
{
    item.Trim();
    bool quoted = item.GetLength() > 1 && item[0] == '"' && item[item.GetLength() - 1] == '"';
    int dash = item.FindChar('-');
    // A quoted label may contain a dash without being read as a range.
    if (quoted || dash < 0)
    {
        Designate(labels, m, ResolveItem(labels, item), target, groupLabels);
        return;
    }
    int last = labels.GetCount() - 1;
    int from = ResolveItem(labels, item.Left(dash));
    int to = ResolveItem(labels, item.MidToEnd(dash + 1));
    // A range running past the end is cut: 3-99 with 8 labels covers 3 to 7. If either end names
    // no category, the whole range is ignored.
    if (from > last)
        from = last;
    if (to > last)
        to = last;
    if (from <= 0 || to <= 0)
        return;
    for (int k = from; k <= to; k++)
        Designate(labels, m, k, target, groupLabels);
}
} // namespace

// Parts are separated by semicolons: a name followed by =items forms a group, an item in
// parentheses is excluded, and a plain item keeps its own row. With categories A to D,
// "Top=1=2;(3)" gives 0, 1, 1, -1, 2 and the group labels Top and D.
Array<int> ParseItems(const Strings& labels, const String& text, Strings& groupLabels)
{
    Array<int> m(labels.GetCount());
    Strings parts;
    parts.Split(text.GetText(), ';');
    parts.TrimAll();
    bool plainSeen = false;
    for (const String* part : parts)
    {
        // An empty part (a trailing ';') names nothing and must not act as a plain part.
        if (part->IsEmpty())
            continue;
        if (part->FindChar('=') < 0 && (*part)[0] != '(')
        {
            // The first plain part turns the text into a list of what to keep, so everything
            // unclaimed is excluded. Groups set by earlier parts stay, and later parts can still
            // claim excluded categories. "1;3" on four categories gives 0, 1, -1, 2, -1.
            if (!plainSeen)
            {
                plainSeen = true;
                for (int i = 1; i < m.GetCount(); i++)
                {
                    if (m[i] == 0)
                        m[i] = -1;
                }
            }
            DesignateItem(labels, m, *part, OwnGroup, groupLabels);
        }
        else if (part->FindChar('=') < 0)
        {
            String rest = part->MidToEnd(1);
            if (!rest.IsEmpty() && rest[rest.GetLength() - 1] == ')')
                rest = rest.Left(rest.GetLength() - 1);
            DesignateItem(labels, m, rest, -1, groupLabels);
        }
        else
        {
            Strings elements;
            elements.Split(part->GetText(), '=');
            groupLabels.AddString(*elements[0]);
            int target = groupLabels.GetCount();
            for (int e = 1; e < elements.GetCount(); e++)
                DesignateItem(labels, m, *elements[e], target, groupLabels);
        }
    }
    // Categories that no part mentions keep a row of their own. After a plain part none is left at
    // 0, so this adds nothing.
    for (int i = 1; i < m.GetCount(); i++)
    {
        if (m[i] == 0)
            Designate(labels, m, i, OwnGroup, groupLabels);
    }
    return m;
}

Array<int> SelectPrincipalElements(int column, bool tested, double threshold, double minimumCount,
                                   bool positiveOnly, const Matrix& counts, const Matrix& tests,
                                   const Table<std::int8_t>& marks)
{
    Array<int> rows;
    if (column < 0 || column >= counts.GetColumnCount())
        return rows;
    // The tables must cover the rows and the column that are read. When a test is requested
    // without a fitting table, the result is an empty list.
    bool withTests = tested && tests.GetRowCount() >= counts.GetRowCount() && column < tests.GetColumnCount();
    bool withMarks = marks.GetRowCount() >= counts.GetRowCount() && column < marks.GetColumnCount();
    for (int i = 0; i < counts.GetRowCount(); i++)
    {
        if (counts(i, column) < minimumCount)
            continue;
        if (tested)
        {
            if (!withTests || tests(i, column) == MissingValue || tests(i, column) > threshold)
                continue;
            if (positiveOnly && (!withMarks || marks(i, column) <= 0))
                continue;
        }
        rows.Add(i);
    }
    // Stable: a neighbour moves only when strictly out of order.
    auto outOfOrder = [&](int a, int b) {
        if (withTests)
        {
            double x = tests(a, column), y = tests(b, column);
            // With tests the smallest value comes first and missing ones last; without them the
            // largest count leads.
            return x == MissingValue ? false : (y == MissingValue || x < y);
        }
        return counts(a, column) > counts(b, column);
    };
    for (int i = 0; i < rows.GetCount(); i++)
    {
        for (int j = rows.GetCount() - 1; j > i; j--)
        {
            if (outOfOrder(rows[j], rows[j - 1]))
                SwapValues(rows[j], rows[j - 1]);
        }
    }
    return rows;
}
