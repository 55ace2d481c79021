/*
 * Gathers the objects of one kind from every page of the card's sheet, then steps the name on
 * until no other of them bears it; without a sheet the name comes back unchanged.
 */
#include "objects/cards/CardNames.h"

#include "objects/Object.h"
#include "objects/ObjectServices.h"

#include <vector>

String FreeCardName(const Object& card, unsigned kind, String name,
                    const std::function<bool(const Object& other, const String& name)>& bears)
{
    std::vector<Object*> others;
    if (const ObjectSheet* sheet = card.GetSheet())
        for (int page = 0; page < sheet->GetPageCount(); ++page)
            sheet->CollectPageObjects(kind, page, others);
    auto taken = [&](const String& candidate) {
        // The card itself is passed over, so the name it already bears does not count as taken.
        for (const Object* other : others)
            if (other != &card && bears(*other, candidate))
                return true;
        return false;
    };
    while (taken(name))
        name = NextNumberedName(name);
    return name;
}
