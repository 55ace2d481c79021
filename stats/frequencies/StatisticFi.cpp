/*
 * Counts one chosen answer from each of several questions as the items of a single table.
 * ItemMatches decides whether a record gave an item's answer, and both the counting and the lookup
 * of a record's categories rely on it. A record can match several items, so the item counts may
 * add up to more than the total weight. There is no single question behind the statistic, so
 * Compute takes its records from the survey of the first item.
 */
#include "stats/frequencies/StatisticFi.h"

#include "stats/StatisticKinds.h"
#include "survey/Survey.h"

StatisticFi::StatisticFi(Statistics* owner, const Samples& samples, const Questions& questions,
                         const Array<int>& codes, const Strings& itemLabels, const ArrayList<StatisticRules>& rules)
    : StatisticF(owner, KindFi, samples, nullptr, StatisticRules())
{
    int n = questions.GetCount();
    for (int k = 0; k < n; k++)
    {
        itemQuestions.Add(questions[k]);
        // A list shorter than the questions is filled up with code 0 or default rules, keeping the
        // item lists the same length so that one index serves them all.
        itemCodes.Add(k < codes.GetCount() ? codes[k] : 0);
        itemRules.push_back(k < rules.GetCount() && rules[k] ? *rules[k] : StatisticRules());
        // Item labels go behind those the base class made, while CountItems writes item k at k +
        // 1, so exactly one label must come first.
        labels.AddString(itemLabels.GetAt(k));
    }
    counts.SetCount(labels.GetCount());
    for (double& c : counts)
        c = 0;
}

StatisticFi::StatisticFi(const StatisticFi& other)
    : StatisticF(other), itemCodes(other.itemCodes), itemRules(other.itemRules)
{
    // The copy refers to the same questions; only the pointers are added.
    for (Question* q : other.itemQuestions)
        itemQuestions.Add(q);
}

std::unique_ptr<Statistic> StatisticFi::Clone() const
{
    return std::make_unique<StatisticFi>(*this);
}

bool StatisticFi::Equals(const Statistic& other) const
{
    if (!StatisticX::Equals(other))
        return false;
    const auto* fi = dynamic_cast<const StatisticFi*>(&other);
    // Equal lengths are checked first because the loop below indexes both sides with the same k.
    if (!fi || fi->itemQuestions.GetCount() != itemQuestions.GetCount() || !fi->itemCodes.Equals(itemCodes) ||
        fi->itemRules.size() != itemRules.size())
        return false;
    for (int k = 0; k < itemQuestions.GetCount(); k++)
    {
        if (fi->itemQuestions[k] != itemQuestions[k] ||
            !itemRules[static_cast<size_t>(k)].Equals(fi->itemRules[static_cast<size_t>(k)], itemQuestions[k]))
            return false;
    }
    return true;
}

bool StatisticFi::ItemMatches(int item, int record) const
{
    const Question* q = itemQuestions[item];
    int code = itemCodes[item];
    int rank = itemRules[static_cast<size_t>(item)].answerRank;
    // A rank outside 1 to the number of positions means that the code may stand anywhere in the
    // answer. With answers 3 then 1, code 1 matches at rank 0 or 2 but not at rank 1.
    if (rank < 1 || rank > q->GetPositions())
        return q->GetAnswerCodeList(record).IndexOf(code) >= 0;
    return q->GetClosedAnswer(record, rank - 1) == code;
}

void StatisticFi::CountItems(int record)
{
    const double w = 1.0;
    bool any = false;
    for (int k = 0; k < itemQuestions.GetCount(); k++)
    {
        if (ItemMatches(k, record))
        {
            counts[k + 1] += w;
            any = true;
        }
    }
    // A record is missing only when no item matches, and it enters the total once however many
    // items it matches.
    if (!any)
        missingWeight += w;
    totalWeight += w;
}

void StatisticFi::AddRecord(int record)
{
    CountItems(record);
}

void StatisticFi::Compute()
{
    // With no items there is no survey to read, so the loop runs zero times and CompleteCounts
    // still closes the empty table.
    const Survey* survey = itemQuestions.IsEmpty() ? nullptr : itemQuestions[0]->GetOwner();
    int n = survey ? survey->GetRecordCount() : 0;
    for (int r = 0; r < n; r++)
    {
        if (samples.Accepts(r))
            CountItems(r);
    }
    CompleteCounts();
}

void StatisticFi::GetCategoriesOfRecord(int record, Array<int>& list)
{
    for (int k = 0; k < itemQuestions.GetCount(); k++)
    {
        if (ItemMatches(k, record))
            AppendShown(k + 1, list);
    }
}
