/*
 * Finds the statistic behind a relation drawn between two variable cards. The lookup goes from the
 * cards to their questions, then to the first card's study and its statistics, and gives null at
 * the first step that fails, so a caller has to handle null.
 */
#include "sheets/relations/RelationStatistics.h"

#include "objects/ObjectServices.h"
#include "objects/cards/variable/VariableObject.h"

#include "stats/StatisticXX.h"
#include "stats/hooks/Sample.h"
#include "stats/Statistics.h"

StatisticXX* VariableCardStatistics::GetRelationStatistic(const Object& first, const Object& second, int kind) const
{
    const auto* a = dynamic_cast<const VariableObject*>(&first);
    const auto* b = dynamic_cast<const VariableObject*>(&second);
    // A card is never related to itself, and the study comes from the first card alone.
    if (!a || !b || a == b || !a->study)
        return nullptr;
    const Question* qa = a->FindQuestion();
    const Question* qb = b->FindQuestion();
    Statistics* statistics = a->study->GetStatistics();
    if (!qa || !qb || qa == qb || !statistics)
        return nullptr;
    Samples samples;
    a->CollectSamples(samples, true);
    b->CollectSamples(samples, false);
    StatisticXX* pair = statistics->GetStatisticXX(samples, *qa, *qb, a->rules, b->rules);
    // Kind 0 accepts whatever kind the pair has; another value must match it exactly.
    if (!pair || (kind != 0 && pair->GetKind() != kind))
        return nullptr;
    return pair;
}

VariableCardStatistics& GetVariableCardStatistics()
{
    static VariableCardStatistics statistics;
    return statistics;
}
