// The relation commands of graph sheets: orientation, the label switches,
// deletion and the selection of relations and of isolated cards.
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "objects/Object.h"

#include <algorithm>

namespace
{

// The values 8 and 18 are repeated as constants of the relation tests in SheetRelationTests.cpp,
// so both places have to change together.
constexpr int RelationCommandOrientation = 8;
constexpr int RelationCommandElements = 17;
constexpr int RelationCommandSignificance = 18;

struct RelationCommandEnds
{
    Object* first;
    Object* second;
};

// Reads ends 1 and 2 in that order. Callers allow for a null end, either through
// RelationCommandIsCard or by a test of their own.
RelationCommandEnds RelationCommandEndsOf(const Object& relation)
{
    const SheetObjectRoles& roles = Service<SheetObjectRoles>::Get();
    return {roles.GetRelationEnd(relation, 1), roles.GetRelationEnd(relation, 2)};
}

// Kinds are bits, so one bit shared with CardKinds is enough. A null object gives false, which
// lets callers dereference an end once it has passed.
bool RelationCommandIsCard(const Object* object)
{
    return object && (object->GetKind() & CardKinds) != 0;
}

} // namespace

// Works on the selected relations. As a query it writes nothing and returns true at the first
// relation whose orientation differs, that is, when the command would change something. Applying
// the command returns false, so the result has a meaning only for a query.
bool Sheet::SetRelationOrientation(int orientation, bool query)
{
    ObjectList relations;
    CollectObjects(KindRelation, true, false, relations);
    for (Object* relation : relations)
    {
        if (query)
        {
            if (relation->GetProperty(RelationCommandOrientation).ToInt() != orientation)
                return true;
            continue;
        }
        relation->SetProperty(RelationCommandOrientation, Variant(orientation));
    }
    return false;
}

// One relation with the property on is enough to switch the whole set off. Values 0, 1, 0 become
// 0, 0, 0, and the next call makes them 1, 1, 1. The choice is made before the first write, so a
// mixed set ends up uniform.
void Sheet::ToggleRelationElements(bool selectedOnly)
{
    ObjectList relations;
    CollectObjects(KindRelation, selectedOnly, false, relations);
    const bool any = std::any_of(relations.begin(), relations.end(), [](const Object* relation) {
        return relation->GetProperty(RelationCommandElements).ToInt() != 0;
    });
    for (Object* relation : relations)
        relation->SetProperty(RelationCommandElements, Variant(any ? 0 : 1));
}

void Sheet::ToggleRelationSignificance(bool selectedOnly)
{
    ObjectList relations;
    CollectObjects(KindRelation, selectedOnly, false, relations);
    const bool any = std::any_of(relations.begin(), relations.end(), [](const Object* relation) {
        return relation->GetProperty(RelationCommandSignificance).ToInt() != 0;
    });
    // The default mode is never 0, so relations switched on here count as on at the next call.
    const int mode = any ? 0 : GetDefaultSignificanceMode();
    for (Object* relation : relations)
        relation->SetProperty(RelationCommandSignificance, Variant(mode));
}

// The filters add up: both ends must be cards, one end must be object when it is given, and both
// ends must be selected when selectedEndsOnly is set. A query stops at the first match; after a
// deletion the result is false.
bool Sheet::DeleteRelations(Object* object, bool selectedEndsOnly, bool query)
{
    ObjectList relations;
    CollectObjects(KindRelation, false, true, relations);
    // The loop runs over a collected list, not over the sheet's own objects, so RemoveObject does
    // not disturb it.
    for (Object* relation : relations)
    {
        const RelationCommandEnds ends = RelationCommandEndsOf(*relation);
        // This test comes first because the selection test below dereferences both ends.
        if (!RelationCommandIsCard(ends.first) || !RelationCommandIsCard(ends.second))
            continue;
        if (object && ends.first != object && ends.second != object)
            continue;
        if (selectedEndsOnly && (!ends.first->selected || !ends.second->selected))
            continue;
        if (query)
            return true;
        RemoveObject(relation);
    }
    return false;
}

// Compares the ends without regard to direction: a relation from A to B is a duplicate of one from
// B to A.
bool Sheet::IsDuplicateRelation(const Object& relation) const
{
    const RelationCommandEnds ends = RelationCommandEndsOf(relation);
    for (const auto& other : objects)
    {
        if (other.get() == &relation || other->GetKind() != KindRelation)
            continue;
        const RelationCommandEnds others = RelationCommandEndsOf(*other);
        const bool firstShared = ends.first == others.first || ends.first == others.second;
        const bool secondShared = ends.second == others.first || ends.second == others.second;
        if (firstShared && secondShared)
            return true;
    }
    return false;
}

// Starts from object or, when it is null, from the selected cards, and leaves both the start cards
// and the relations found selected.
bool Sheet::SelectNeighbourRelations(Object* object, bool query)
{
    ObjectList start;
    if (object)
        start.push_back(object);
    else
        CollectObjects(CardKinds, true, false, start);
    ObjectList found;
    for (Object* card : start)
    {
        ObjectList relations;
        GetRelationsOf(card, relations);
        for (Object* relation : relations)
        {
            const RelationCommandEnds ends = RelationCommandEndsOf(*relation);
            // The relation comes from the card's own list, so whichever end is not the card is the
            // neighbour.
            Object* other = ends.first == card ? ends.second : ends.first;
            if (relation->mask || !RelationCommandIsCard(other) || other->mask)
                continue;
            if (query)
                return true;
            found.push_back(relation);
        }
    }
    if (query)
        return false;
    // Everything has been gathered by now. Deselecting earlier would lose the selection that start
    // is read from.
    DeselectAll();
    for (Object* card : start)
        card->SetSelected(true);
    for (Object* relation : found)
        relation->SetSelected(true);
    return !found.empty();
}

bool Sheet::SelectUnrelatedVariables(bool query)
{
    ObjectList cards;
    CollectObjects(KindVariableCard, false, true, cards);
    ObjectList lonely;
    for (Object* card : cards)
    {
        ObjectList relations;
        GetRelationsOf(card, relations);
        if (relations.empty())
            lonely.push_back(card);
    }
    if (query)
        return !lonely.empty();
    // A query has already returned, so it leaves the selection alone.
    DeselectAll();
    for (Object* card : lonely)
        card->SetSelected(true);
    return !lonely.empty();
}

bool Sheet::SelectRelations(bool betweenSelectedOnly, bool query)
{
    ObjectList relations;
    CollectObjects(KindRelation, false, true, relations);
    if (!query)
        for (Object* relation : relations)
            relation->SetSelected(false);
    // The cards keep their selection during this loop because betweenSelectedOnly reads it from
    // the ends. They are deselected only afterwards.
    bool any = false;
    for (Object* relation : relations)
    {
        const RelationCommandEnds ends = RelationCommandEndsOf(*relation);
        if (betweenSelectedOnly && (!ends.first || !ends.second || !ends.first->selected || !ends.second->selected))
            continue;
        if (query)
            return true;
        relation->SetSelected(true);
        any = true;
    }
    if (!query)
        for (const auto& other : objects)
            if (other->GetKind() != KindRelation)
                other->SetSelected(false);
    return any;
}

// A null object selects nothing and keeps the current selection.
bool Sheet::SelectRelationsOf(Object* object, bool query)
{
    if (!object)
        return false;
    ObjectList relations;
    GetRelationsOf(object, relations);
    if (query)
        return !relations.empty();
    DeselectAll();
    for (Object* relation : relations)
        relation->SetSelected(true);
    return !relations.empty();
}

void Sheet::SelectCloseVariables(Object* object)
{
    ObjectList start;
    if (object)
        start.push_back(object);
    else
        CollectObjects(CardKinds, true, false, start);
    ObjectList collected;
    for (Object* card : start)
    {
        ObjectList path;
        // Pendants are looked for only when the card yields no cycle. All start cards add to the
        // same collected list, while path begins empty for each.
        if (!FindCycles(card, collected, path, false))
            FindPendants(card, collected, false, false);
    }
    DeselectAll();
    for (Object* card : collected)
        card->SetSelected(true);
    ObjectList relations;
    CollectObjects(KindRelation, false, false, relations);
    for (Object* relation : relations)
    {
        const RelationCommandEnds ends = RelationCommandEndsOf(*relation);
        // Only relations with both ends among the collected cards are selected; one that leads out
        // of the group stays deselected.
        const bool inside = std::find(collected.begin(), collected.end(), ends.first) != collected.end() &&
                            std::find(collected.begin(), collected.end(), ends.second) != collected.end();
        if (inside)
            relation->SetSelected(true);
    }
}
