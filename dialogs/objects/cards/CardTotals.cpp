/*
 * Translates one totals number into a box and two lists and back; the values 0 to 3 and 5 to 7
 * survive the round trip.
 */
#include "dialogs/objects/cards/CardTotals.h"

#include "dialogs/objects/ObjectPage.h"
#include "platform/win/WinConstants.h"

#include <algorithm>

namespace {

constexpr int TotalsFirstBit = 4;

} // namespace

void LoadCardTotals(const ObjectPage& page, int check, int kindList, int placeList, const Variant& value)
{
    page.SetCheck(check, value.IsEmpty() ? Variant() : Variant(value.ToInt() != 0 ? 1 : 0));
    const int totals = value.IsEmpty() ? 0 : value.ToInt();
    // 7 selects entry 2, while 0 gives -1 raised to 0, so the list already has a choice when the
    // box is ticked.
    page.SetComboSelection(kindList, value.IsEmpty() ? -1 : std::max((totals & ~TotalsFirstBit) - 1, 0));
    page.SetComboSelection(placeList, value.IsEmpty() ? -1 : (totals & TotalsFirstBit) != 0 ? 1 : 0);
}

Variant ReadCardTotals(const ObjectPage& page, int check, int kindList, int placeList)
{
    const int state = page.GetCheckState(check);
    if (state == platform::BST_INDETERMINATE)
        return Variant();
    if (state != platform::BST_CHECKED)
        return Variant(0);
    const int kind = page.GetComboSelection(kindList);
    const int place = page.GetComboSelection(placeList);
    if (kind < 0 || place < 0)
        return Variant();
    // Entry 1 with the totals placed first gives 1 + 1 + 4 = 6.
    return Variant(kind + 1 + (place == 1 ? TotalsFirstBit : 0));
}
