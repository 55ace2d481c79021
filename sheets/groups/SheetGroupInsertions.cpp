// Group cards made from question lists and from the short cycles of a graph.
#include "sheets/Sheet.h"

#include "core/BusyCursor.h"
#include "core/Service.h"
#include "objects/Object.h"
#include "objects/cards/characteristics/CharacteristicsObject.h"
#include "objects/cards/variable/VariableObject.h"
#include "sheets/groups/GroupCardServices.h"
#include "sheets/relations/SheetTree.h"
#include "stats/StatisticRules.h"
#include "ui/texts/StringID.h"

#include <algorithm>

namespace
{

// Moves the group by the distance between the two centres, in whole units. An area from 10 to 21
// has its centre at 15, a group from 0 to 10 at 5, so dx is 10.
void GroupInsertionCentreOn(Object& group, const platform::Rect& area)
{
    const int dx = (area.left + area.right) / 2 - (group.rect.left + group.rect.right) / 2;
    const int dy = (area.top + area.bottom) / 2 - (group.rect.top + group.rect.bottom) / 2;
    group.MoveBy(dx, dy, true);
}

} // namespace

Object* Sheet::InsertGroup(const Strings& questions, const String& title, const StatisticRules& rules, int flag,
                           bool place)
{
    // The card is attached selected below, so clearing first leaves it as the only selected
    // object.
    DeselectAll();
    GroupCardServices& groups = Service<GroupCardServices>::Get();
    std::unique_ptr<Object> made = groups.MakeGroupCard(*this, flag);
    for (int i = 0; i < questions.GetCount(); ++i)
        groups.AddQuestion(*made, questions.GetAt(i), rules);
    // Ownership passes to the sheet here and made is empty afterwards; the rest works through the
    // returned pointer.
    Object* group = AttachNew(std::move(made), true);
    if (place)
        PlaceOneBestFit(-1, 0, group, nullptr);
    group->SetTitle(title);
    return group;
}

Object* Sheet::InsertCharacteristics(const String& title, int pivot, const Strings& names,
                                     const StatisticRules& rules, int mode, bool place)
{
    DeselectAll();
    auto made = std::make_unique<CharacteristicsObject>(this, pivot);
    for (int i = 0; i < names.GetCount(); ++i)
        made->AddVariable(names.GetAt(i), rules);
    // Taken before the move, because AttachNew returns a plain Object and mode needs the concrete
    // type.
    CharacteristicsObject* card = made.get();
    AttachNew(std::move(made), true);
    if (place)
        PlaceOneBestFit(-1, 0, card, nullptr);
    card->mode = mode;
    card->SetTitle(title);
    return card;
}

Object* Sheet::AddIndependentVariablesGroup(const Strings& questions)
{
    GroupCardServices& groups = Service<GroupCardServices>::Get();
    // Attached unselected and without DeselectAll, so the user's current selection survives.
    // Placement is left to the caller.
    Object* group = AttachNew(groups.MakeGroupCard(*this, 1), false);
    // The statistic rules of the sheet's default-style variable card; plain rules without one.
    const auto* style = dynamic_cast<const VariableObject*>(GetDefaultObject(KindVariableCard));
    // Copied once, so that each question added below gets the same rules.
    const StatisticRules rules = style ? style->rules : StatisticRules();
    for (int i = 0; i < questions.GetCount(); ++i)
        groups.AddQuestion(*group, questions.GetAt(i), rules);
    group->SetTitle(StringID(Literal("Variables indépendantes").GetText()));
    for (const auto& [number, value] : {std::pair{142, 1}, {23, 65535}, {144, 0}, {145, 0}, {146, 0}})
        group->SetProperty(number, Variant(value));
    return group;
}

void Sheet::GroupCloseVariables(Object* pivot, int mode)
{
    ScopedBusyCursor busy;
    if (pivot)
    {
        DeselectAll();
        SheetTree root(pivot, 0);
        root.BuildFromRelations(*this, root);
        pivot->SetSelected(false);
    }
    ObjectList todo;
    // Mode 0 takes the cards whether selected or not; other modes take only the selected ones,
    // which after a pivot means those the tree build left selected, without the pivot itself.
    CollectObjectsInOrder(CardKinds, mode != 0, false, todo);
    GroupCardServices& groups = Service<GroupCardServices>::Get();
    ObjectList done;
    for (Object* card : todo)
    {
        if (std::find(done.begin(), done.end(), card) != done.end())
            continue;
        ObjectList collected;
        ObjectList path;
        // Pendants are looked for only when the card lies on no cycle.
        if (!FindCycles(card, collected, path, mode == 1))
            FindPendants(card, collected, mode == 1, mode == 1);
        // Tested before a group is made, so a card with no close neighbours stays as it is and no
        // empty group appears.
        if (collected.empty())
            continue;
        Object* group = AttachNew(groups.MakeGroupCard(*this, 1), true);
        platform::Rect united;
        for (Object* member : collected)
        {
            // The rectangle has to be read before MoveIntoGroup removes the member.
            united = platform::UnionRects(united, member->rect);
            done.push_back(member);
            MoveIntoGroup(*group, *member, false);
        }
        group->SetTitle(String());
        (void)Recalculate(true);
        // Centred after the recalculation, so that the group's final size is used.
        GroupInsertionCentreOn(*group, united);
    }
    DeselectAll();
}
