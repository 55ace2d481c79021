// Data-entry queries of a sheet: marking the reading items of the input
// objects, the object whose click action answers at a point, and the combo
// boxes of the variable cards.
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "objects/cards/variable/VariableObject.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"

namespace
{
// A mask object placed on a page for one hit test, put back on every road out.
class ActionTestMaskPlacement
{
public:
    // Sets the page before the move, so the hit test sees the mask as an object of that page. On
    // page 2 of pages 1000 pixels high it is moved down by 2000.
    ActionTestMaskPlacement(Object& placed, int page, int dy) : object(placed), offset(dy)
    {
        object.pageIndex = page;
        if (offset != 0)
            object.MoveBy(0, offset, false);
    }
    // Moves back by the same offset and resets the page index to 0, not to a remembered value, so
    // only objects that belong to page 0 may be passed in.
    ~ActionTestMaskPlacement()
    {
        if (offset != 0)
            object.MoveBy(0, -offset, false);
        object.pageIndex = 0;
    }
    // A copy would undo the move a second time.
    ActionTestMaskPlacement(const ActionTestMaskPlacement&) = delete;
    ActionTestMaskPlacement& operator=(const ActionTestMaskPlacement&) = delete;

private:
    Object& object;
    int offset;
};

// The variable cards in the combo's order: front-most first, mask objects excluded.
ObjectList VariableCardsForCombo(const Sheet& sheet)
{
    // The index in this list is the position in the combo, so the three combo methods must all
    // build it here. It is rebuilt on each call: if cards are added, removed or reordered after
    // filling, or if the combo sorts its strings, positions point at other cards.
    ObjectList cards;
    const auto& objects = sheet.GetObjects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if ((*it)->GetKind() == KindVariableCard && !(*it)->mask)
            cards.push_back(it->get());
    return cards;
}

String VariableCardComboName(const Object& card)
{
    // A card of another class still gets an entry, with an empty name, which keeps the later
    // positions in step.
    const auto* variable = dynamic_cast<const VariableObject*>(&card);
    return variable ? variable->variableName : String();
}
} // namespace

void Sheet::MarkInputItems(const std::vector<const Question*>& questions, int value)
{
    const SheetObjectRoles* roles = Service<SheetObjectRoles>::Find();
    if (!roles)
        return;
    for (const auto& object : objects)
        if (object->GetKind() == KindEntry && !object->mask)
            if (SheetInput* input = roles->AsInput(*object))
                input->MarkReadingItems(questions, value);
}

Object* Sheet::FindActionObjectAt(int x, int y, unsigned kindMask, int extra, int page)
{
    const int pageHeight = GetPageHeight();
    auto hits = [&](Object& object) {
        if (!object.mask)
            return object.HitAction(x, y, extra, page);
        const ActionTestMaskPlacement placed(object, page, page * pageHeight);
        return object.HitAction(x, y, extra, page);
    };
    // Walks from the front, so the topmost object that answers wins. Relations wait for the second
    // walk and lose to every other object hit, even one behind them.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    {
        Object& object = **it;
        const unsigned objectKind = object.GetKind();
        if (objectKind == KindRelation || (kindMask != 0 && (objectKind & kindMask) == 0))
            continue;
        if (hits(object))
            return &object;
    }
    // Relations are tried only for mask 0, which admits all kinds, or a mask that includes them.
    if (kindMask != 0 && (kindMask & KindRelation) == 0)
        return nullptr;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if ((*it)->GetKind() == KindRelation && hits(**it))
            return it->get();
    return nullptr;
}

void Sheet::FillVariableCardCombo(platform::HWND combo) const
{
    for (const Object* card : VariableCardsForCombo(*this))
    {
        const String name = VariableCardComboName(*card);
        platform::SendMessage(combo, platform::CB_ADDSTRING, 0, reinterpret_cast<platform::LPARAM>(name.GetText()));
    }
}

void Sheet::SelectVariableCardInCombo(platform::HWND combo, const Object* card) const
{
    const ObjectList cards = VariableCardsForCombo(*this);
    // Stays -1 when the card is null, a mask or not in the sheet; CB_SETCURSEL then clears the
    // selection.
    int position = -1;
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards[i] == card)
            position = static_cast<int>(i);
    platform::SendMessage(combo, platform::CB_SETCURSEL, static_cast<platform::WPARAM>(position), 0);
}

Object* Sheet::GetVariableCardFromCombo(platform::HWND combo) const
{
    // Kept signed because CB_GETCURSEL answers -1 when nothing is selected; that must be caught
    // before the cast to an index.
    const auto position = static_cast<long long>(platform::SendMessage(combo, platform::CB_GETCURSEL, 0, 0));
    const ObjectList cards = VariableCardsForCombo(*this);
    if (position < 0 || position >= static_cast<long long>(cards.size()))
        return nullptr;
    return cards[static_cast<std::size_t>(position)];
}
