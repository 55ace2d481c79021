#include "stats/numeric/StatisticNNN.h"

#include "core/MissingValue.h"
#include "stats/Probability.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/StatisticKinds.h"
#include "stats/numeric/MeansByCategory.h"
#include "stats/numeric/StatisticN.h"
#include "stats/Statistics.h"
#include "stats/StatisticsSettings.h"
#include "survey/Question.h"
#include "survey/Survey.h"

#include <cmath>
#include <vector>

namespace
{
// A summary merging every given summary; the caller owns it.
StatisticN* Merge(const ArrayList<StatisticN>& parts)
{
    return new StatisticN(parts);
}
} // namespace

StatisticNNN::StatisticNNN(const StatisticNNN& other) : labels(other.labels), owns(other.owns)
{
    for (StatisticN* s : other.categories)
        categories.Add(s);
}

StatisticNNN::StatisticNNN(const TableOf<StatisticFN>& table) : owns(1)
{
    for (int r = 0; r < table.GetRowCount(); r++)
    {
        ArrayList<StatisticN> parts;
        for (int c = 0; c < table.GetColumnCount(); c++)
        {
            if (const StatisticFN* fn = table(r, c))
            {
                for (int k = 0; k < fn->GetCategoryCount(); k++)
                    parts.Add(const_cast<StatisticN*>(fn->GetCategory(k)));
            }
        }
        categories.Add(Merge(parts));
    }
}

StatisticNNN::StatisticNNN(const TableOf<StatisticFN>& table, int row) : owns(1)
{
    if (row < 0 || row >= table.GetRowCount() || table.GetColumnCount() == 0 || !table(row, 0))
        return;
    int n = table(row, 0)->GetCategoryCount();
    for (int k = 0; k < n; k++)
    {
        ArrayList<StatisticN> parts;
        for (int c = 0; c < table.GetColumnCount(); c++)
        {
            const StatisticFN* fn = table(row, c);
            if (fn && k < fn->GetCategoryCount())
                parts.Add(const_cast<StatisticN*>(fn->GetCategory(k)));
        }
        categories.Add(Merge(parts));
    }
}

StatisticNNN::StatisticNNN(const TableOf<StatisticFN>& table, int row, int category)
{
    if (row < 0 || row >= table.GetRowCount())
        return;
    for (int c = 0; c < table.GetColumnCount(); c++)
    {
        const StatisticFN* fn = table(row, c);
        if (fn && category >= 0 && category < fn->GetCategoryCount())
            categories.Add(const_cast<StatisticN*>(fn->GetCategory(category)));
    }
}

StatisticNNN::~StatisticNNN()
{
    Clear();
}

std::unique_ptr<StatisticNNN> StatisticNNN::CloneList() const
{
    auto copy = std::make_unique<StatisticNNN>();
    copy->CloneCategoriesFrom(*this);
    return copy;
}

void StatisticNNN::CloneCategoriesFrom(const StatisticNNN& other)
{
    Clear();
    labels = other.labels;
    for (const StatisticN* s : other.categories)
        categories.Add(new StatisticN(*s));
    owns = 1;
}

void StatisticNNN::Clear()
{
    if (owns)
        categories.RemoveAll();
    else
        categories.SetCount(0);
    owns = 0;
}

void StatisticNNN::AddCategory(StatisticN* category, const String& label)
{
    if (!categories.Add(category))
    {
        if (owns)
            delete category;
        return;
    }
    labels.AddString(label);
}

double StatisticNNN::GetTotalWeight() const
{
    double w = 0;
    for (const StatisticN* s : categories)
        w += s->TotalWeight();
    return w;
}

double StatisticNNN::GetCategoryWeight(int i) const
{
    return i >= 0 && i < categories.GetCount() ? categories[i]->TotalWeight() : MissingValue;
}

double StatisticNNN::GetWeightedSum() const
{
    double sum = MissingValue;
    for (const StatisticN* s : categories)
    {
        double v = s->WeightedSum();
        if (v != MissingValue)
            sum = sum == MissingValue ? v : sum + v;
    }
    return sum;
}

double StatisticNNN::GetWeightedSumOfSquares() const
{
    double sum = MissingValue;
    for (const StatisticN* s : categories)
    {
        double v = s->WeightedSumOfSquares();
        if (v != MissingValue)
            sum = sum == MissingValue ? v : sum + v;
    }
    return sum;
}

double StatisticNNN::GetMean() const
{
    double w = GetTotalWeight();
    double s = GetWeightedSum();
    if (w == 0 || s == MissingValue)
        return MissingValue;
    return s / w;
}

double StatisticNNN::GetStandardDeviation() const
{
    double w = GetTotalWeight();
    double s = GetWeightedSum();
    double q = GetWeightedSumOfSquares();
    if (w <= 1 || s == MissingValue || q == MissingValue)
        return MissingValue;
    double v = (q - s * s / w) / (w - 1);
    return v > 0 ? std::sqrt(v) : 0.0;
}

double StatisticNNN::GetMinimum() const
{
    double m = MissingValue;
    for (const StatisticN* s : categories)
    {
        double v = s->Minimum();
        if (v != MissingValue && (m == MissingValue || v < m))
            m = v;
    }
    return m;
}

double StatisticNNN::GetMaximum() const
{
    double m = MissingValue;
    for (const StatisticN* s : categories)
    {
        double v = s->Maximum();
        if (v != MissingValue && (m == MissingValue || v > m))
            m = v;
    }
    return m;
}

double StatisticNNN::GetPercentile(double x) const
{
    StatisticN merged(categories);
    return merged.Percentile(x);
}

double StatisticNNN::GetCategoryShare(int i) const
{
    if (i < 0 || i >= categories.GetCount())
        return MissingValue;
    return Percentage(categories[i]->WeightedSum(), GetWeightedSum());
}

double StatisticNNN::GetValue(int type) const
{
    switch (type)
    {
    case 0: return GetMean();
    case 1: return GetStandardDeviation();
    case 2: return GetMinimum();
    case 3: return GetMaximum();
    case 4: return GetWeightedSum();
    case 5: return 100.0;
    case 7: return GetTotalWeight();
    default: return MissingValue;
    }
}

StatisticNNN::WholeSummaries StatisticNNN::GetWholeSummaries(int type) const
{
    WholeSummaries whole;
    if (type == 5)
        whole.weightedSum = GetWeightedSum();
    else if (type == 8)
    {
        whole.mean = GetMean();
        whole.deviation = GetStandardDeviation();
        whole.weight = GetTotalWeight();
    }
    return whole;
}

double StatisticNNN::GetCategoryValue(int type, int i) const
{
    return CategoryValueAgainst(type, i, GetWholeSummaries(type));
}

double StatisticNNN::CategoryValueAgainst(int type, int i, const WholeSummaries& whole) const
{
    if (i < 0 || i >= categories.GetCount())
        return MissingValue;
    const StatisticN* s = categories[i];
    switch (type)
    {
    case 0: return s->Mean();
    case 1: return s->StandardDeviation();
    case 2: return s->Minimum();
    case 3: return s->Maximum();
    case 4: return s->WeightedSum();
    case 5: return Percentage(s->WeightedSum(), whole.weightedSum);
    case 6: return s->Median();
    case 7: return s->TotalWeight();
    case 8: return CategoryTAgainst(i, whole);
    default: return MissingValue;
    }
}

double StatisticNNN::GetCategoryT(int i) const
{
    return CategoryTAgainst(i, GetWholeSummaries(8));
}

double StatisticNNN::CategoryTAgainst(int i, const WholeSummaries& whole) const
{
    if (i < 0 || i >= categories.GetCount())
        return MissingValue;
    const StatisticN* s = categories[i];
    double si = s->StandardDeviation();
    double mi = s->Mean();
    double wi = s->TotalWeight();
    double m = whole.mean;
    double sd = whole.deviation;
    double w = whole.weight;
    if (si == MissingValue || si == 0 || mi == MissingValue || m == MissingValue || sd == MissingValue ||
        wi == 0 || w == 0)
        return MissingValue;
    double d = std::sqrt(si * si / wi + sd * sd / w);
    return d == 0 ? MissingValue : std::fabs(mi - m) / d;
}

int StatisticNNN::CountAbove(int type, int i) const
{
    const WholeSummaries whole = GetWholeSummaries(type);
    double own = CategoryValueAgainst(type, i, whole);
    if (own == MissingValue)
        return 32767;
    int n = 0;
    for (int k = 0; k < categories.GetCount(); k++)
    {
        double v = k == i ? MissingValue : CategoryValueAgainst(type, k, whole);
        n += v != MissingValue && v > own;
    }
    return n;
}

int StatisticNNN::CountBelow(int type, int i) const
{
    const WholeSummaries whole = GetWholeSummaries(type);
    double own = CategoryValueAgainst(type, i, whole);
    if (own == MissingValue)
        return 32767;
    int n = 0;
    for (int k = 0; k < categories.GetCount(); k++)
    {
        double v = k == i ? MissingValue : CategoryValueAgainst(type, k, whole);
        n += v != MissingValue && v < own;
    }
    return n;
}

int StatisticNNN::GetRank(int type, int i) const
{
    if (GetCategoryValue(type, i) == MissingValue)
        return 0;
    return 1 + CountAbove(type, i);
}

namespace
{
double MarkConfidence(const StatisticN* first)
{
    const Statistics* list = first ? first->GetOwner() : nullptr;
    if (list)
        return list->GetCompatible() ? 100.0 - list->GetFNLevels()[1] : list->significantCells[1];
    return 100.0 - GetStatisticsSettings().thresholds[7];
}
} // namespace

void StatisticNNN::CategoryMarks(int type, const StatisticNNN* reference, Array<std::int8_t>& marks) const
{
    int n = categories.GetCount();
    if (!marks.SetCount(n))
        return;
    double v = GetValue(type);
    if (v == MissingValue || n == 0)
        return;
    double e = MarkConfidence(categories[0]);
    double w = GetTotalWeight();
    bool useReference = reference && reference->GetCategoryCount() > 0;
    const WholeSummaries whole = GetWholeSummaries(type);
    const WholeSummaries forT = GetWholeSummaries(8);
    const WholeSummaries referenceWhole = useReference ? reference->GetWholeSummaries(type) : WholeSummaries();
    for (int g = 0; g < n; g++)
    {
        double h = CategoryValueAgainst(type, g, whole);
        if (h == MissingValue)
            continue;
        int mark = 0;
        if (useReference)
            mark = reference->CategoryValueAgainst(type, g, referenceWhole) <= h ? 1 : -1;
        else
            mark = h >= v ? 1 : -1;
        double t = CategoryTAgainst(g, forT);
        if (t != MissingValue && StudentDistribution(t, GetCategoryWeight(g) + w - 2) * 100.0 > e)
            mark *= 2;
        marks[g] = static_cast<std::int8_t>(mark);
    }
}

void StatisticNNN::SortCategories(int type, const StatisticRules& rules)
{
    int mode = 0;
    if (!rules.GetSortMode(nullptr, mode))
        return;
    int last = categories.GetCount() - 1;
    for (int i = 0; i <= last; i++)
    {
        for (int j = last; j > i; j--)
        {
            String a = j - 1 < labels.GetCount() ? *labels[j - 1] : String();
            String b = j < labels.GetCount() ? *labels[j] : String();
            if (CompareCategories(nullptr, mode, a, b, GetCategoryValue(type, j - 1), GetCategoryValue(type, j)))
                continue;
            SwapCategories(j - 1, j);
        }
    }
}

void StatisticNNN::SwapCategories(int a, int b)
{
    if (a < 0 || b < 0 || a >= categories.GetCount() || b >= categories.GetCount())
        return;
    StatisticN* s = categories[a];
    categories[a] = categories[b];
    categories[b] = s;
    if (a < labels.GetCount() && b < labels.GetCount())
    {
        String* t = labels[a];
        labels[a] = labels[b];
        labels[b] = t;
    }
}

double StatisticNNN::CronbachAlpha(const Samples& samples) const
{
    int k = categories.GetCount();
    if (k <= 1)
        return MissingValue;
    const Question* firstItem = categories[0]->GetQuestion();
    const Survey* survey = firstItem ? firstItem->GetOwner() : nullptr;
    if (!survey || survey->GetRecordCount() == 0)
        return MissingValue;
    for (const StatisticN* s : categories)
    {
        if (!s->GetQuestion())
            return MissingValue;
    }
    const StatisticRules& rules = categories[0]->GetRules();
    int n = survey->GetRecordCount();
    auto score = [this](int r, double& value) {
        value = 0;
        for (const StatisticN* s : categories)
        {
            if (s->GetQuestion()->IsMissing(r, true))
                return false;
            value += s->GetQuestion()->GetNumericValue(r, -1);
        }
        return true;
    };
    // Weighted mean and weighted squared deviations of the scores: with unit
    // weights the usual alpha.
    double sum = 0;
    double w = 0;
    for (int r = 0; r < n; r++)
    {
        double v = 0;
        if (samples.Accepts(r) && score(r, v))
        {
            double wr = rules.GetWeight(r);
            sum += wr * v;
            w += wr;
        }
    }
    if (w == 0)
        return MissingValue;
    double mean = sum / w;
    double d = 0;
    for (int r = 0; r < n; r++)
    {
        double v = 0;
        if (samples.Accepts(r) && score(r, v))
            d += rules.GetWeight(r) * (v - mean) * (v - mean);
    }
    if (d == 0)
        return MissingValue;
    double variances = 0;
    for (const StatisticN* s : categories)
    {
        double var = s->Variance();
        if (var != MissingValue)
            variances += var;
    }
    return k / (k - 1.0) * (1.0 - variances / (d / w));
}

Vector StatisticNNN::RegroupCounts(int type, const StatisticRules& rules) const
{
    int n = categories.GetCount();
    Vector out(n);
    if ((rules.simplifyFlags & 8) == 0)
    {
        for (int k = 0; k < n; k++)
            out[k] = GetCategoryWeight(k);
        return out;
    }
    // Wins in the pairwise comparison: the row limit then keeps the highest.
    for (int a = 0; a < n; a++)
    {
        for (int b = a + 1; b < n; b++)
        {
            if (GetCategoryValue(type, a) > GetCategoryValue(type, b))
                out[a] += 1;
            else
                out[b] += 1;
        }
    }
    return out;
}

void StatisticNNN::RegroupCategories(int type, const StatisticRules& rules, const Strings& names)
{
    StatisticRules own = rules;
    own.ignoreMissing = 1;
    Samples none;
    StatisticF f(nullptr, KindF, none, nullptr, own);
    int n = categories.GetCount();
    Strings fLabels = f.GetLabels(); // the no-answer category first
    Vector fCounts(n + 1);
    Vector wins = RegroupCounts(type, rules);
    for (int k = 0; k < n; k++)
    {
        fLabels.AddString(names.GetAt(k));
        fCounts[k + 1] = wins[k];
    }
    f.SetLabels(fLabels);
    f.SetCounts(fCounts);
    f.Finish();
    labels = f.GetLabels();
    if ((rules.simplifyFlags & 15) == 0)
        return;
    int groups = f.GetCategoryCount();
    std::vector<StatisticN*> merged(static_cast<size_t>(groups), nullptr);
    for (int k = 0; k < n; k++)
    {
        int g = f.GetShownCategory(k + 1);
        if (g < 0 || g >= groups || !categories[k])
            continue;
        StatisticN*& target = merged[static_cast<size_t>(g)];
        if (!target)
        {
            target = new StatisticN(*categories[k]);
            continue;
        }
        target->AddAll(*categories[k]);
    }
    Clear();
    Strings groupLabels = labels;
    labels.RemoveAll();
    for (int g = 0; g < groups; g++)
    {
        if (!merged[static_cast<size_t>(g)])
            continue;
        categories.Add(merged[static_cast<size_t>(g)]);
        labels.AddString(groupLabels.GetAt(g));
    }
    owns = 1;
}
