/*
 * Answers questions about one page of a sheet: which objects stand on it, in what order they are
 * read, what text they hold and where entry goes after it. The masked page collection is the base,
 * and the appending overload, the page text and the routing search build on it and sort its result
 * where reading order matters. FindNextEntryPage first asks GetRoutingTarget for a jump from the
 * page's inputs. Without one it steps on through FindNextShownPage, which skips pages whose inputs
 * are all hidden.
 */
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "objects/Object.h"

#include <algorithm>

namespace
{

// The routing search and the page search share this test, so routing picks a target only where the
// same object would also make its page count as shown.
bool IsVisibleWithContent(Object& object, SheetInput& input, int observation)
{
    return !object.IsEmpty() && input.GetVisibility(observation) == Visibility::Accepted;
}

} // namespace

void Sheet::CollectPageObjects(unsigned kindMask, bool selectedOnly, int page, ObjectList& list) const
{
    list.clear();
    // Walks the storage backwards, so the result starts with the object stored last; callers that
    // need another order sort afterwards.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    {
        const Object& object = **it;
        if (Matches(object, kindMask, selectedOnly, false) && (page == -1 || object.pageIndex == page))
            list.push_back(it->get());
    }
}

// Appends to the caller's list without clearing it, unlike the overload it calls.
void Sheet::CollectPageObjects(unsigned kindMask, int page, std::vector<Object*>& list) const
{
    ObjectList found;
    CollectPageObjects(kindMask, false, page, found);
    SortReadingOrder(found);
    list.insert(list.end(), found.begin(), found.end());
}

void Sheet::ReverseList(ObjectList& list)
{
    std::reverse(list.begin(), list.end());
}

void Sheet::SortByPage(ObjectList& list)
{
    // An exchange only when the later one has a smaller page: one page keeps its order.
    const std::size_t count = list.size();
    // Each pass carries the smallest remaining page to the front: pages 2, 0, 1 become 0, 2, 1 and
    // then 0, 1, 2. An empty list never reaches count - 1, which would wrap.
    for (std::size_t pass = 0; pass < count; ++pass)
    {
        bool exchanged = false;
        for (std::size_t i = count - 1; i > 0; --i)
            if (list[i]->pageIndex < list[i - 1]->pageIndex)
            {
                std::swap(list[i - 1], list[i]);
                exchanged = true;
            }
        if (!exchanged)
            break;
    }
}

// PlaceInColumnsOrRows sets browseFirst for forms, so the fields are browsed in the order they
// were laid out.
void Sheet::CollectFormFields(ObjectList& list) const
{
    CollectObjects(KindEntry, false, false, list);
    if (browseFirst == 0)
        SortColumnOrder(list);
    else if (browseFirst == 1)
        SortReadingOrder(list);
    else
        SortQuestionnaireOrder(list, true);
}

String Sheet::GetPageText(int flags, int page, bool selectedOnly) const
{
    ObjectList list;
    CollectPageObjects(0, selectedOnly, page, list);
    SortReadingOrder(list);
    String text;
    for (Object* object : list)
    {
        String part;
        object->GetPlainText(flags, part);
        text += part;
    }
    text.Replace("<B>", "", false);
    text.Replace("</B>", "", false);
    return text;
}

// A null result has two meanings: with routedToEnd set the form ends here, otherwise no jump
// applies and entry goes on normally.
Object* Sheet::GetRoutingTarget(int observation, Object& object, bool& routedToEnd) const
{
    routedToEnd = false;
    if (!enableRouting)
        return nullptr;
    const SheetObjectRoles& roles = Service<SheetObjectRoles>::Get();
    SheetInput* input = roles.AsInput(object);
    if (!input)
        return nullptr;
    const RoutingTarget target = input->GetRoutingTarget(observation);
    if (target.kind == RoutingTarget::EndOfForm)
    {
        routedToEnd = true;
        return nullptr;
    }
    if (target.kind != RoutingTarget::ToQuestion || !target.question)
        return nullptr;
    // The first stored object that can take an answer wins; if every candidate is locked, hidden
    // or without a control, the route is ignored.
    for (const auto& candidate : objects)
    {
        if (candidate->GetKind() != KindEntry || !candidate->UsesQuestion(*target.question))
            continue;
        SheetInput* other = roles.AsInput(*candidate);
        if (other && !other->IsLocked() && other->HasEntryControl() &&
            IsVisibleWithContent(*candidate, *other, observation))
            return candidate.get();
    }
    return nullptr;
}

// The page changes only when no input routes anywhere; a returned target leaves it as it was, and
// the caller reads the place from the object.
Object* Sheet::FindNextEntryPage(int observation, int& page, bool& routedToEnd) const
{
    routedToEnd = false;
    ObjectList inputs;
    CollectPageObjects(KindEntry, false, page, inputs);
    for (Object* input : inputs)
    {
        Object* target = GetRoutingTarget(observation, *input, routedToEnd);
        if (target || routedToEnd)
            return target;
    }
    if (page >= pageCount - 1)
    {
        routedToEnd = true;
        return nullptr;
    }
    page = FindNextShownPage(observation, page);
    return nullptr;
}

int Sheet::FindNextShownPage(int observation, int page) const
{
    ObjectList inputs;
    for (int next = page + 1; next < pageCount; ++next)
    {
        CollectPageObjects(KindEntry, false, next, inputs);
        // A page without entry objects, such as one of plain text, counts as shown.
        const bool shown = inputs.empty() || std::any_of(inputs.begin(), inputs.end(), [&](Object* object) {
                               SheetInput* input = Service<SheetObjectRoles>::Get().AsInput(*object);
                               return input && IsVisibleWithContent(*object, *input, observation);
                           });
        if (shown)
            return next;
    }
    // With all later pages hidden this still gives the next page. From the last page it would be
    // pageCount, which FindNextEntryPage rules out before calling.
    return page + 1;
}
