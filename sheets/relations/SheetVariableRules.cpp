// The statistic rules that a graph sheet's variable cards share, and the
// removal of the cards that are left without a relation.
#include "sheets/Sheet.h"

#include "objects/Object.h"
#include "objects/cards/variable/VariableObject.h"
#include "stats/StatisticRules.h"

namespace
{

// The rules' properties of a variable card; the bit views 202 to 205 of 201 stay out.
constexpr int VariableRulesRanges[][2] = {{182, 201}, {206, 212}};

} // namespace

// A card that is never attached holds the record, so that each property
// reaches its field through the card's own table.
void Sheet::GetVariableRules(StatisticRules& rules) const
{
    const Object* style = GetDefaultObject(KindVariableCard);
    if (!style)
        return;
    VariableObject scratch(const_cast<Sheet*>(this), String(), KindVariableCard);
    scratch.rules = rules;
    for (const auto& [first, last] : VariableRulesRanges)
        for (int number = first; number <= last; ++number)
            scratch.SetProperty(number, style->GetProperty(number));
    rules = scratch.rules;
}

void Sheet::SetVariableRules(const StatisticRules& rules, bool selectedOnly)
{
    VariableObject scratch(this, String(), KindVariableCard);
    scratch.rules = rules;
    for (bool toStyle : {true, false})
        for (const auto& [first, last] : VariableRulesRanges)
            for (int number = first; number <= last; ++number)
                SetObjectsProperty(KindVariableCard, number, scratch.GetProperty(number), toStyle, selectedOnly, true);
}

void Sheet::RemoveUnrelatedVariables(const Object* keep, std::vector<Question*>& questions)
{
    ObjectList cards;
    CollectObjectsInOrder(KindVariableCard, true, true, cards);
    for (Object* card : cards)
    {
        if (card == keep || CountRelationsOf(card) > 0)
            continue;
        if (const auto* variable = dynamic_cast<const VariableObject*>(card))
            if (Question* question = variable->question ? variable->question : variable->FindQuestion())
                questions.push_back(question);
        RemoveObject(card);
    }
}
