#include "sheets/Sheet.h"

#include "core/draw/ScreenUnits.h"
#include "objects/Object.h"
#include "study/Study.h"
#include "survey/Survey.h"
#include "ui/draw/ScreenDC.h"

#include <algorithm>

namespace
{

constexpr int CustomPaper = 74;

// Clears the flag of the objects of one group (relations or the others) and
// runs the step on them; the number of objects the step ran on.
template <class Flag, class Step>
int RunMarked(const std::vector<std::unique_ptr<Object>>& objects, bool relations, Flag flag, Step step)
{
    int count = 0;
    // By index: a step may add objects at the end.
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        Object& object = *objects[i];
        if ((object.GetKind() == KindRelation) != relations || !(object.*flag))
            continue;
        object.*flag = false;
        step(object);
        ++count;
    }
    return count;
}

bool Meet(const platform::Rect& a, const platform::Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A result card about to be laid out again, and the place it had.
struct CardBefore
{
    const Object* card;
    platform::Rect rect;
};

std::vector<CardBefore> CardsLaidOutAgain(const std::vector<std::unique_ptr<Object>>& objects)
{
    std::vector<CardBefore> cards;
    for (const auto& object : objects)
        if (object->needsLayout && object->laidOut && !object->mask &&
            (object->GetKind() & ResultCardKinds) != 0)
            cards.push_back({object.get(), object->rect});
    return cards;
}

// The objects that placement moves and that a card which changed size now
// meets while it did not before.
ObjectList CoveredNeighbours(const std::vector<CardBefore>& cards, const std::vector<std::unique_ptr<Object>>& objects)
{
    ObjectList covered;
    for (const CardBefore& before : cards)
    {
        const platform::Rect now = before.card->rect;
        if (now.Width() == before.rect.Width() && now.Height() == before.rect.Height())
            continue;
        for (const auto& other : objects)
            if (other.get() != before.card && !other->mask && (other->GetKind() & ContentKinds) != 0 &&
                Meet(now, other->rect) && !Meet(before.rect, other->rect) &&
                std::find(covered.begin(), covered.end(), other.get()) == covered.end())
                covered.push_back(other.get());
    }
    return covered;
}

// The objects are placed in the free room the others leave, the selection
// given back as it was.
void PlaceCoveredObjects(Sheet& sheet, const ObjectList& covered)
{
    ObjectList selection;
    for (const auto& object : sheet.GetObjects())
        if (object->selected)
            selection.push_back(object.get());
    sheet.DeselectAll();
    for (Object* object : covered)
        object->SetSelected(true);
    sheet.PlaceObjects(0, 0, true);
    sheet.DeselectAll();
    for (Object* object : selection)
        object->SetSelected(true);
}

} // namespace

bool Sheet::Recalculate(bool notify)
{
    if (recalculating)
        return false;
    recalculating = true;

    const platform::Rect content = GetContentRect(0);
    if (content.Width() < 1 || content.Height() < 1)
    {
        // A page that holds nothing becomes a custom page whose content area is one pixel square.
        paper = CustomPaper;
        width = height = 0;
        const platform::Rect measured = GetContentRect(0);
        width = ScreenPixelsToMmTenthsX(1 - measured.Width());
        height = ScreenPixelsToMmTenthsY(1 - measured.Height());
    }

    weightingQuestion = weightingVariable.IsEmpty() || !survey ? nullptr : survey->FindQuestion(weightingVariable);

    MarkRelationsOfModified();
    auto recompute = [](Object& object) { object.Recompute(); };
    RunMarked(objects, false, &Object::modified, recompute);
    RunMarked(objects, true, &Object::modified, recompute);

    MarkRelationsForLayout();
    const std::vector<CardBefore> cards = CardsLaidOutAgain(objects);
    ScreenDC dc;
    dc.SetGdiPlusMode(UsesAntiAliasing());
    auto layout = [&dc](Object& object) {
        object.BuildChildren();
        object.Layout(dc);
        object.laidOut = true;
    };
    int laidOut = RunMarked(objects, false, &Object::needsLayout, layout);
    laidOut += RunMarked(objects, true, &Object::needsLayout, layout);

    if (laidOut > 0 && notify && study)
        study->SetModified(true, this);

    pageCount = PageOfY(GetObjectsRect(0, false, false).bottom) + 1;
    recalculating = false;
    if (const ObjectList covered = replacing ? ObjectList() : CoveredNeighbours(cards, objects); !covered.empty())
    {
        // A card that grew over its neighbours: graphs are organised again,
        // rows, columns and the other flows run again from the first page;
        // the best fit places only the neighbours covered, so that a view
        // arranged by hand keeps its arrangement.
        replacing = true;
        if (kind == 2)
            OrganiseObjects(0, nullptr, false);
        else if (placementMethod == 0)
            PlaceCoveredObjects(*this, covered);
        else
            PlaceObjects(0, 0, false);
        (void)Recalculate(notify);
        replacing = false;
    }
    return true;
}

void Sheet::ShiftObjectsBelow(int dy, int y, bool select, bool graph)
{
    const bool arrange = kind == 2 ? graph : select;
    if (arrange)
        DeselectAll();
    ObjectList moved;
    for (const auto& object : objects)
        if (object->rect.bottom > y)
            moved.push_back(object.get());
    for (Object* object : moved)
    {
        object->MoveBy(0, dy, true);
        if (arrange)
            object->SetSelected(true);
    }
    // Graph sheets are organised by their own layouts; the others are placed again.
    if (!arrange)
        return;
    if (kind == 2)
        OrganiseObjects(y + dy, nullptr, true);
    else
        PlaceObjects(-1, y + dy, true);
}

void Sheet::InsertPageBreak(int y, bool select, bool graph)
{
    const int next = GetBodyRect(PageOfY(y) + 1).top;
    int first = next;
    for (const auto& object : objects)
        if (object->rect.bottom > y)
            first = std::min(first, object->rect.top);
    ShiftObjectsBelow(next - first, y, select, graph);
}

void Sheet::RemoveEmptyPages()
{
    const int pageHeight = GetPageHeight();
    // Each removal takes one page away, so no more removals than pages.
    int removals = pageCount;
    for (int page = 0; page < pageCount - 1 && removals > 0;)
    {
        const bool used = std::any_of(objects.begin(), objects.end(), [page](const auto& object) {
            return !object->mask && object->pageIndex == page;
        });
        if (used)
        {
            ++page;
            continue;
        }
        const int bottom = GetFullPageRect(page).bottom;
        const bool below = std::any_of(objects.begin(), objects.end(),
                                       [bottom](const auto& object) { return object->rect.bottom > bottom; });
        if (!below)
            break;
        ShiftObjectsBelow(-pageHeight, bottom, false, false);
        --removals;
        (void)Recalculate(true);
    }
}

void Sheet::RemovePage(int y)
{
    ShiftObjectsBelow(-GetPageHeight(), GetBodyRect(PageOfY(y)).top, false, false);
}

void Sheet::MoveObjects(int dx, int dy, bool selectedOnly)
{
    ObjectList list;
    CollectObjectsInOrder(0, selectedOnly, true, list);
    for (Object* object : list)
        object->MoveBy(dx, dy, true);
}
