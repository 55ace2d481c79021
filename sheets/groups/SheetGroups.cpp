// Group cards on graph sheets: grouping the selected cards, a drop on a
// group, the analysis of one relation.
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "objects/drawn/Relation.h"
#include "script/runtime/Basic.h"
#include "sheets/groups/GroupCardServices.h"

namespace
{

// Part codes of a group card's two headings (title, list of variables).
constexpr int GroupTitlePart = 3;
constexpr int GroupVariablesPart = 4;
constexpr int GroupOrientation = 8;
constexpr int GroupKeywordAnd = 271;

platform::Point GroupCentre(const platform::Rect& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void GroupCentreOn(Object& group, const platform::Rect& area)
{
    const platform::Point from = GroupCentre(group.rect);
    const platform::Point to = GroupCentre(area);
    group.MoveBy(to.x - from.x, to.y - from.y, true);
}

// Only the two headings accept a drop; a point on another part of the card does not count as a
// hit.
bool GroupHeadingAt(Object& group, int x, int y)
{
    const int part = group.HitPart(x, y);
    return part == GroupTitlePart || part == GroupVariablesPart;
}

String GroupFirstName(const GroupCardServices& groups, const Object& card)
{
    const Strings names = groups.GetQuestionNames(card);
    return names.GetCount() > 0 ? names.GetAt(0) : String();
}

// Joins two profile parts with the script language's "Et".
String GroupJoin(const String& first, const String& second)
{
    // An empty first part returns the second alone, so a caller can start from an empty string
    // without a leading keyword.
    if (first.IsEmpty())
        return second;
    return first + " " + Basic::GetKeywordName(GroupKeywordAnd) + " " + second;
}

} // namespace

// Hands the object to the sheet and returns a plain pointer to it. The pointer is taken before the
// move, since the unique_ptr is empty afterwards, and it serves only as long as the sheet keeps
// the object.
Object* Sheet::AttachNew(std::unique_ptr<Object> object, bool select)
{
    Object* attached = object.get();
    AttachObject(std::move(object));
    attached->SetSelected(select);
    return attached;
}

// Adds the card's questions to the group, reconnects its relations to the group, then removes the
// card. The card goes last because both earlier steps still need it.
void Sheet::MoveIntoGroup(Object& group, Object& card, bool rebuild)
{
    Service<GroupCardServices>::Get().AddCardQuestions(group, card, rebuild);
    ObjectList relations;
    GetRelationsOf(&card, relations);
    for (Object* relation : relations)
    {
        auto* joined = dynamic_cast<RelationObject*>(relation);
        // A relation is dropped if its end cannot be replaced or if it now repeats another. When A
        // and B are both related to C and go into the same group, A's relation becomes group to C;
        // B's would be the same pair again and is removed.
        if (!joined || !joined->ReplaceEnd(&card, &group) || IsDuplicateRelation(*relation))
            RemoveObject(relation);
    }
    RemoveObject(&card);
}

bool Sheet::GroupSelected(bool query)
{
    // With query set nothing changes: the answer is whether at least two cards are selected.
    if (query)
        return CountObjects(CardKinds, true, false) >= 2;
    // Measured now, because the cards are gone by the time the group is centred on their former
    // place.
    const platform::Rect united = GetObjectsRect(CardKinds, true, false);
    ObjectList cards;
    CollectObjectsInOrder(CardKinds, true, false, cards);
    // The new group is attached selected, so the cards had to be collected before it; otherwise it
    // could be moved into itself.
    Object* group = AttachNew(Service<GroupCardServices>::Get().MakeGroupCard(*this, 1), true);
    for (Object* card : cards)
        MoveIntoGroup(*group, *card, false);
    group->SetTitle(String());
    (void)Recalculate(true);
    GroupCentreOn(*group, united);
    return true;
}

bool Sheet::DropOnGroup(int x, int y, Object* dragged, bool query)
{
    ObjectList groups;
    CollectObjects(KindGroupCard, false, false, groups);
    // One dragged object is handled here; a null pointer means that the selected cards are being
    // dropped.
    if (dragged)
    {
        if ((dragged->GetKind() & CardKinds) == 0)
            return false;
        for (Object* group : groups)
        {
            // A group dropped on its own heading is passed over, as it cannot be absorbed by
            // itself.
            if (group == dragged || !GroupHeadingAt(*group, x, y))
                continue;
            if (query)
                return true;
            MoveIntoGroup(*group, *dragged, true);
            group->SetSelected(true);
            return true;
        }
        return false;
    }
    for (Object* group : groups)
    {
        // A selected group belongs to what is being dropped, so it is not a target.
        if (group->selected || !GroupHeadingAt(*group, x, y))
            continue;
        ObjectList cards;
        CollectObjectsInOrder(CardKinds, true, false, cards);
        // The first group whose heading is hit decides the answer; the drop succeeds only if there
        // are selected cards to move.
        if (query)
            return !cards.empty();
        for (Object* card : cards)
            MoveIntoGroup(*group, *card, true);
        group->SetSelected(true);
        return !cards.empty();
    }
    return false;
}

bool Sheet::AnalyseRelation(bool query)
{
    const SheetObjectRoles& roles = Service<SheetObjectRoles>::Get();
    Object* relation = nullptr;
    for (const auto& object : objects)
    {
        if (object->GetKind() != KindRelation || !object->selected)
            continue;
        const Object* a = roles.GetRelationEnd(*object, 1);
        const Object* b = roles.GetRelationEnd(*object, 2);
        // Only a relation between two variable cards qualifies; the first selected one in sheet
        // order is used.
        if (a && b && a->GetKind() == KindVariableCard && b->GetKind() == KindVariableCard)
        {
            relation = object.get();
            break;
        }
    }
    // The result answers the query only. When the command is carried out it returns false on every
    // path, so callers cannot read success from it.
    if (!relation || query)
        return relation != nullptr;
    DeselectAll();
    const int orientation = relation->GetProperty(GroupOrientation).ToInt();
    Object* a = roles.GetRelationEnd(*relation, 1);
    Object* b = roles.GetRelationEnd(*relation, 2);
    // Orientation 2 runs from the second end to the first, so the ends are exchanged: with ends X
    // and Y the title becomes "Y / X". Orientations 0 and 3 count as symmetric and give
    // construction flag 1; the others give 0, which keeps the question order.
    if (orientation == 2)
        std::swap(a, b);
    const bool symmetric = orientation == 0 || orientation == 3;
    GroupCardServices& groups = Service<GroupCardServices>::Get();
    const String nameA = GroupFirstName(groups, *a);
    const String nameB = GroupFirstName(groups, *b);
    const String title = nameA + " / " + nameB;

    ObjectList cards;
    CollectObjectsInOrder(KindGroupCard, false, true, cards);
    for (Object* group : cards)
    {
        const Strings names = groups.GetQuestionNames(*group);
        // An earlier analysis is reused if it has exactly two questions, the same title and the
        // same pair of names, in either order. It is then selected and shown, and no second card
        // is made.
        if (names.GetCount() != 2 || groups.GetTitle(*group).Compare(title, true) != 0)
            continue;
        const bool same = (names.GetAt(0).Compare(nameA, true) == 0 && names.GetAt(1).Compare(nameB, true) == 0) ||
                          (names.GetAt(0).Compare(nameB, true) == 0 && names.GetAt(1).Compare(nameA, true) == 0);
        if (same)
        {
            group->SetSelected(true);
            if (view)
                view->BringIntoView(group->rect);
            return false;
        }
    }

    Object* group = AttachNew(groups.MakeGroupCard(*this, symmetric ? 1 : 0), true);
    // Unlike MoveIntoGroup, this leaves both cards and their relation on the sheet, so a and b
    // remain usable down to the final centring.
    groups.AddCardQuestions(*group, *a, false);
    groups.AddCardQuestions(*group, *b, false);
    group->SetTitle(title);
    for (const auto& [number, value] : {std::pair{142, 1}, {179, 0}, {144, 1}, {145, 1}, {146, 0}, {182, 1}})
        group->SetProperty(number, Variant(value));
    groups.SetHighlighting(*group, true);
    const bool activeA = a->GetProperty(14).ToInt() != 0;
    const bool activeB = b->GetProperty(14).ToInt() != 0;
    if (activeA || activeB)
    {
        // Property 14 tells whether a card's name (15) and expression (16) are taken over. A card
        // without it contributes nothing, and GroupJoin then returns the other card's part alone.
        String name = activeA ? a->GetProperty(15).ToString() : String();
        String expression = activeA ? a->GetProperty(16).ToString() : String();
        if (activeB)
        {
            name = GroupJoin(name, b->GetProperty(15).ToString());
            const String other = b->GetProperty(16).ToString();
            // Expressions that differ only in case or accents are kept once: "x = 1" on both cards
            // stays "x = 1". The names are joined even when they are equal.
            if (other.ToLowerNoAccents().Compare(expression.ToLowerNoAccents(), true) != 0)
                expression = GroupJoin(expression, other);
        }
        group->SetProperty(14, Variant(1));
        group->SetProperty(15, Variant(name));
        group->SetProperty(16, Variant(expression));
    }
    (void)Recalculate(true);
    GroupCentreOn(*group, platform::UnionRects(a->rect, b->rect));
    if (view)
        view->BringIntoView(group->rect);
    return false;
}
