// Relations added between the cards of a sheet.
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "objects/drawn/Relation.h"

namespace
{

// A new relation gets 0. Values 1 and 2 are the number of the end that carries the arrow, counted
// as GetRelationEnd counts them.
constexpr int RelationArrowProperty = 8;

} // namespace

// The two objects may be given in either order. Masked relations are passed over, so a pair joined
// only by a masked one counts as unlinked and LinkCards adds another.
Object* Sheet::FindRelationBetween(const Object* first, const Object* second) const
{
    if (!first || !second || first == second)
        return nullptr;
    const SheetObjectRoles& roles = Service<SheetObjectRoles>::Get();
    for (const auto& relation : objects)
    {
        if (relation->GetKind() != KindRelation || relation->mask)
            continue;
        const Object* end1 = roles.GetRelationEnd(*relation, 1);
        const Object* end2 = roles.GetRelationEnd(*relation, 2);
        if ((end1 == first && end2 == second) || (end1 == second && end2 == first))
            return relation.get();
    }
    return nullptr;
}

Object* Sheet::AddRelation(Object* first, Object* second)
{
    auto made = std::make_unique<RelationObject>(this, first, second);
    // Taken before the move, which leaves made empty.
    Object* relation = made.get();
    AttachObject(std::move(made));
    relation->SetProperty(RelationArrowProperty, Variant(0));
    return relation;
}

// Without a card, every pair of collected cards is linked; with one, that card is linked to each
// of the others. With checkOnly nothing is changed, and the first missing link or wrong arrow
// gives true.
bool Sheet::LinkCards(Object* card, bool selectedOnly, bool checkOnly)
{
    ObjectList cards;
    CollectObjectsInOrder(KindVariableCard | KindGroupCard, selectedOnly, true, cards);
    bool changes = false;
    if (!card)
    {
        // Starting j after i visits each pair once: three cards give 0-1, 0-2 and 1-2.
        for (std::size_t i = 0; i < cards.size(); ++i)
            for (std::size_t j = i + 1; j < cards.size(); ++j)
            {
                if (FindRelationBetween(cards[i], cards[j]))
                    continue;
                if (checkOnly)
                    return true;
                AddRelation(cards[i], cards[j]);
                changes = true;
            }
        return changes;
    }
    const SheetObjectRoles& roles = Service<SheetObjectRoles>::Get();
    for (Object* other : cards)
    {
        if (other == card)
            continue;
        Object* relation = FindRelationBetween(card, other);
        if (!relation)
        {
            if (checkOnly)
                return true;
            relation = AddRelation(card, other);
            changes = true;
        }
        // The relation points to the other card.
        const int end = roles.GetRelationEnd(*relation, 1) == other ? 1 : 2;
        // An older relation may hold the two cards in the opposite order, so the end is looked up
        // each time. A relation just added still has 0 here and therefore gets its arrow too.
        if (relation->GetProperty(RelationArrowProperty).ToInt() != end)
        {
            if (checkOnly)
                return true;
            relation->SetProperty(RelationArrowProperty, Variant(end));
            changes = true;
        }
    }
    return changes;
}
