#include "sheets/Sheet.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "survey/Survey.h"

#include <unordered_map>
#include <utility>

namespace
{

// Adjacent-exchange sort: passes from the end of the list towards the front,
// at most one per object, stopping after a pass without exchange. The page
// writers' z-order follows it, so it stays this sort.
template <class OutOfOrder>
void ExchangeSort(ObjectList& list, OutOfOrder outOfOrder)
{
    const std::size_t count = list.size();
    for (std::size_t pass = 0; pass < count; ++pass)
    {
        bool exchanged = false;
        for (std::size_t i = count - 1; i > 0; --i)
            if (outOfOrder(*list[i - 1], *list[i]))
            {
                std::swap(list[i - 1], list[i]);
                exchanged = true;
            }
        if (!exchanged)
            break;
    }
}

// The last key exchanges equal values too.
bool ByPageTopLeft(const Object& a, const Object& b)
{
    if (a.pageIndex != b.pageIndex)
        return a.pageIndex > b.pageIndex;
    if (a.rect.top != b.rect.top)
        return a.rect.top > b.rect.top;
    return a.rect.left >= b.rect.left;
}

bool ByPageLeftTop(const Object& a, const Object& b)
{
    if (a.pageIndex != b.pageIndex)
        return a.pageIndex > b.pageIndex;
    if (a.rect.left != b.rect.left)
        return a.rect.left > b.rect.left;
    return a.rect.top >= b.rect.top;
}

struct OrderKey
{
    int place = -1; // of the question in the survey; -1 unbound
    int titleIndex = -1;
};

} // namespace

void SortReadingOrder(ObjectList& list)
{
    ExchangeSort(list, ByPageTopLeft);
}

void SortColumnOrder(ObjectList& list)
{
    ExchangeSort(list, ByPageLeftTop);
}

void Sheet::SortQuestionnaireOrder(ObjectList& list, bool pageFirst) const
{
    if (list.size() < 2)
        return;
    const SheetObjectRoles& roles = Service<SheetObjectRoles>::Get();
    // Each object's key is found once: the sort compares them many times.
    std::unordered_map<const Object*, OrderKey> keys;
    keys.reserve(list.size());
    for (const Object* object : list)
    {
        OrderKey key;
        const Question* question = roles.GetOrderQuestion(*object, key.titleIndex);
        key.place = question && survey ? survey->IndexOf(question) : -1;
        keys.emplace(object, key);
    }
    ExchangeSort(list, [&](const Object& a, const Object& b) {
        if (pageFirst && a.pageIndex != b.pageIndex)
            return a.pageIndex > b.pageIndex;
        const OrderKey& ka = keys.at(&a);
        const OrderKey& kb = keys.at(&b);
        if ((ka.place < 0) != (kb.place < 0))
            return ka.place < 0;
        if (ka.place != kb.place)
            return ka.place > kb.place;
        if (ka.place < 0)
            return false; // two objects without question keep their order
        const bool titleA = ka.titleIndex >= 0;
        const bool titleB = kb.titleIndex >= 0;
        if (titleA != titleB)
            return titleB;
        return titleA && ka.titleIndex > kb.titleIndex;
    });
}

void Sheet::SortForPlacement(ObjectList& list) const
{
    if (placementQuestionnaireOrder)
        SortQuestionnaireOrder(list, false);
    else if (IsForm())
        SortColumnOrder(list);
    else
        SortReadingOrder(list);
}
