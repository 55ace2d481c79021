/*
 * Builds a cross table whose rows and columns come from chosen categories of several questions.
 * Compute asks the owner for one frequencies object per side, prepares the table, then passes the
 * accepted records to CountItems, which asks both objects for the record's categories and raises
 * the cells and stored totals they meet. AddRecord takes the same step for a single record, but
 * only once both sides exist.
 */
#include "stats/frequencies/StatisticFFi.h"

#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFi.h"
#include "stats/StatisticKinds.h"
#include "stats/Statistics.h"
#include "survey/Survey.h"

namespace
{
StatisticFFi::Items CopyItems(const StatisticFFi::Items& items)
{
    StatisticFFi::Items copy;
    for (Question* q : items.questions)
        copy.questions.Add(q);
    copy.codes = items.codes;
    copy.labels = items.labels;
    copy.rules = items.rules;
    return copy;
}

// Order counts, and questions are matched by pointer. Labels are not compared, so two lists that
// differ only in their labels are the same.
bool SameItems(const StatisticFFi::Items& a, const StatisticFFi::Items& b)
{
    if (a.questions.GetCount() != b.questions.GetCount() || a.codes.GetCount() != b.codes.GetCount() ||
        a.rules.size() != b.rules.size())
        return false;
    for (int i = 0; i < a.questions.GetCount(); i++)
    {
        if (a.questions[i] != b.questions[i])
            return false;
    }
    for (int i = 0; i < a.codes.GetCount(); i++)
    {
        if (a.codes[i] != b.codes[i])
            return false;
    }
    for (size_t i = 0; i < a.rules.size(); i++)
    {
        // A rule is compared in the context of the question at its own index, or of null when
        // there are more rules than questions.
        const Question* q = static_cast<int>(i) < a.questions.GetCount() ? a.questions[static_cast<int>(i)] : nullptr;
        if (!a.rules[i].Equals(b.rules[i], q))
            return false;
    }
    return true;
}
} // namespace

StatisticFFi::StatisticFFi(Statistics* owner, const Samples& samples, const Items& rows, const Items& columns)
    : StatisticFF(owner, KindFFi, samples, nullptr, nullptr, StatisticRules(), StatisticRules()),
      rowItems(CopyItems(rows)), columnItems(CopyItems(columns))
{
}

std::unique_ptr<Statistic> StatisticFFi::Clone() const
{
    return std::make_unique<StatisticFFi>(*this);
}

bool StatisticFFi::Equals(const Statistic& other) const
{
    const auto* ffi = dynamic_cast<const StatisticFFi*>(&other);
    return ffi && Statistic::Equals(other) && SameItems(rowItems, ffi->rowItems) &&
           SameItems(columnItems, ffi->columnItems);
}

StatisticF* StatisticFFi::ItemFrequencies(const Items& items, bool allowSingleQuestion)
{
    if (!owner || items.questions.IsEmpty())
        return nullptr;
    // A lone question whose first code is 0 stands for all its categories, so its ordinary
    // frequencies serve as the side. Only the rows allow this; the result is null if the owner
    // returns another kind of statistic.
    if (allowSingleQuestion && items.questions.GetCount() == 1 && !items.codes.IsEmpty() && items.codes[0] == 0)
    {
        StatisticRules r = items.rules.empty() ? StatisticRules() : items.rules[0];
        return dynamic_cast<StatisticF*>(owner->GetStatisticX(samples, *items.questions[0], r));
    }
    ArrayList<StatisticRules> list;
    for (const StatisticRules& r : items.rules)
        list.Add(const_cast<StatisticRules*>(&r));
    return owner->GetStatisticFi(samples, items.questions, items.codes, items.labels, list);
}

void StatisticFFi::Compute()
{
    rowStatistic = ItemFrequencies(rowItems, true);
    columnStatistic = ItemFrequencies(columnItems, false);
    PrepareTable();
    if (!rowStatistic || !columnStatistic)
        return;
    // A row statistic exists only if the row list has a question, so index 0 is valid here.
    const Survey* survey = rowItems.questions[0]->GetOwner();
    int n = survey ? survey->GetRecordCount() : 0;
    for (int r = 0; r < n; r++)
    {
        if (samples.Accepts(r))
            CountItems(r);
    }
}

void StatisticFFi::AddRecord(int record)
{
    if (rowStatistic && columnStatistic)
        CountItems(record);
}

void StatisticFFi::CountItems(int record)
{
    // The scratch lists are emptied first because categories are appended to them.
    rowCategories.SetCount(0);
    columnCategories.SetCount(0);
    rowStatistic->GetCategoriesOfRecord(record, rowCategories);
    columnStatistic->GetCategoriesOfRecord(record, columnCategories);
    // Every record handed in counts in the total, even one without a category on one side, which
    // also goes to the no-answer weight.
    total += 1;
    if (rowCategories.IsEmpty() || columnCategories.IsEmpty())
    {
        noAnswerWeight += 1;
        return;
    }
    for (int i : rowCategories)
    {
        if (i < 0 || i >= counts.GetRowCount())
            continue;
        for (int j : columnCategories)
        {
            if (j >= 0 && j < counts.GetColumnCount())
                counts(i, j) += 1;
        }
        // Once per row category, however many columns the record meets. A record in rows 0 and 2
        // and columns 1 and 3 adds 1 to four cells, but 1 to each of the two row totals, so totals
        // can be less than the sum of their cells.
        rowTotals[i] += 1;
    }
    // Kept outside the row loop so that a column total grows once per record, not once per row
    // category.
    for (int j : columnCategories)
    {
        if (j >= 0 && j < columnTotals.GetCount())
            columnTotals[j] += 1;
    }
}
