// Editing operations of a sheet: selection stepping, alignment,
// distribution, widths, scaling, stacking order, deletion, the page mask,
// text sizes, pictures, profiles and the page-format change.
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "objects/media/MediaObject.h"
#include "objects/results/ProfileObject.h"
#include "sheets/editing/SheetEditingServices.h"
#include "ui/draw/ScreenDC.h"

#include <algorithm>
#include <cmath>

namespace
{

// Every kind but nodes and relations: what the width commands change.
constexpr unsigned ArrangeSizeKinds = 7919;
// Shapes, text boxes and media: the kinds that can belong to the page mask.
constexpr unsigned ArrangeMaskKinds = 2051;
constexpr int ArrangePictureMiddle = 50;

// Direction 1 compares left edges; any other value compares top edges.
bool ArrangeBeforeByEdge(const Object* a, const Object* b, int direction)
{
    return direction == 1 ? a->rect.left < b->rect.left : a->rect.top < b->rect.top;
}

void EditingStep(int& sx, int& sy)
{
    Service<SheetEditingShell>::Get().GetEditingStep(sx, sy);
}

} // namespace

void Sheet::SelectAllObjects()
{
    DeselectAll();
    SelectObjects(0, false, true);
}

// Steps from the first selected object in reading order; with none selected, the first object is
// chosen whatever the step. Overshooting lands on the opposite end, not at a remainder: among 5
// objects, a step of 3 from index 4 gives index 0, and a step of -1 from index 0 gives index 4.
void Sheet::SelectNextObject(int step)
{
    ObjectList list;
    CollectObjects(0, false, false, list);
    SortReadingOrder(list);
    if (list.empty())
        return;
    const int n = static_cast<int>(list.size());
    int target = 0;
    for (int i = 0; i < n; ++i)
        if (list[static_cast<std::size_t>(i)]->selected)
        {
            target = i + step;
            break;
        }
    if (target < 0)
        target = n - 1;
    else if (target >= n)
        target = 0;
    Object* chosen = list[static_cast<std::size_t>(target)];
    DeselectAll();
    chosen->SetSelected(true);
    if (view)
        view->BringIntoView(chosen->rect);
}

// Horizontal 1, 2 and 3 mean left, centre and right, vertical 1, 2 and 3 top, middle and bottom;
// other values leave that axis alone. The reference is the rectangle around the objects, measured
// once before the first move so that it stays fixed. If it spans 100 to 500, an object 80 wide is
// centred at left 300 - 40 = 260.
void Sheet::AlignObjects(int horizontal, int vertical, bool selectedOnly, bool includeMask)
{
    const unsigned others = static_cast<unsigned>(AllButRelations);
    const platform::Rect united = GetObjectsRect(others, selectedOnly, includeMask);
    const int cx = (united.left + united.right) / 2;
    const int cy = (united.top + united.bottom) / 2;
    ObjectList list;
    CollectObjects(others, selectedOnly, includeMask, list);
    for (Object* object : list)
    {
        const platform::Rect r = object->rect;
        int left = r.left;
        int top = r.top;
        if (horizontal == 1)
            left = united.left;
        else if (horizontal == 2)
            left = cx - r.Width() / 2;
        else if (horizontal == 3)
            left = r.left + (united.right - r.right);
        if (vertical == 1)
            top = united.top;
        else if (vertical == 2)
            top = cy - r.Height() / 2;
        else if (vertical == 3)
            top = r.top + (united.bottom - r.bottom);
        object->MoveTo(left, top);
    }
}

// Spreads the objects over the placement area with equal gaps, along x for direction 1 and along y
// otherwise, in the order of their edges. Widths of 100, 60 and 40 in an area of 400 leave gaps of
// (400 - 200) / 2 = 100, so the objects start at 0, 200 and 360 from its left. When the objects
// need more room than the area has, the gap is negative and they overlap.
void Sheet::DistributeObjects(int direction, int areaMode, bool selectedOnly)
{
    ObjectList list;
    CollectObjects(static_cast<unsigned>(AllButRelations), selectedOnly, false, list);
    int totalWidth = 0;
    int totalHeight = 0;
    ObjectList sorted;
    for (Object* object : list)
    {
        totalWidth += object->rect.Width();
        totalHeight += object->rect.Height();
        // Before the first one whose edge is not smaller (equal edges: the newer first).
        auto at = std::find_if(sorted.begin(), sorted.end(),
                               [&](const Object* placed) { return !ArrangeBeforeByEdge(placed, object, direction); });
        sorted.insert(at, object);
    }
    const int n = static_cast<int>(sorted.size());
    // The gap is divided by n - 1, which would be zero for a single object.
    if (n < 2)
        return;
    const platform::Rect target = GetPlacementArea(areaMode, -1, 0, false, false);
    const int gap = direction == 1 ? (target.Width() - totalWidth) / (n - 1) : (target.Height() - totalHeight) / (n - 1);
    int position = direction == 1 ? target.left : target.top;
    for (Object* object : sorted)
    {
        if (direction == 1)
        {
            object->MoveTo(position, object->rect.top);
            position += object->rect.Width() + gap;
        }
        else
        {
            object->MoveTo(object->rect.left, position);
            position += object->rect.Height() + gap;
        }
    }
}

// The width comes from the other objects with the same left edge on the same page, whether or not
// they are selected. The object's own width does not count.
void Sheet::FitToColumnWidth(bool selectedOnly)
{
    ObjectList all;
    CollectObjects(ArrangeSizeKinds, false, false, all);
    ObjectList list;
    CollectObjects(ArrangeSizeKinds, selectedOnly, false, list);
    for (Object* object : list)
    {
        int widest = 0;
        for (const Object* other : all)
            if (other != object && other->pageIndex == object->pageIndex && other->rect.left == object->rect.left)
                widest = std::max(widest, other->rect.Width());
        // Zero means that nothing else with a width stands in this column, and the object keeps
        // its own.
        if (widest != 0)
            object->Resize(widest, object->rect.Height());
    }
}

void Sheet::FitToPageWidth(bool selectedOnly, bool includeMask)
{
    // The body of the first page gives the left edge and width for objects on all pages; their
    // tops and heights stay.
    const platform::Rect body = GetBodyRect(0);
    ObjectList list;
    CollectObjects(ArrangeSizeKinds, selectedOnly, includeMask, list);
    for (Object* object : list)
    {
        object->MoveTo(body.left, object->rect.top);
        object->Resize(body.Width(), object->rect.Height());
    }
}

// The left edge moves back by half the horizontal step, so the width grows on both sides while the
// height grows downwards. With a step of 10, an object from 100 to 150 then spans 95 to 155.
void Sheet::GrowObjects(bool selectedOnly, bool includeMask)
{
    int sx = 0;
    int sy = 0;
    EditingStep(sx, sy);
    ObjectList list;
    CollectObjects(ArrangeSizeKinds, selectedOnly, includeMask, list);
    for (Object* object : list)
    {
        object->MoveTo(object->rect.left - sx / 2, object->rect.top);
        object->Resize(object->rect.Width() + sx, object->rect.Height() + sy);
    }
}

void Sheet::ShrinkObjects(bool selectedOnly, bool includeMask)
{
    int sx = 0;
    int sy = 0;
    EditingStep(sx, sy);
    ScreenDC dc;
    dc.SetGdiPlusMode(UsesAntiAliasing());
    ObjectList list;
    CollectObjects(ArrangeSizeKinds, selectedOnly, includeMask, list);
    for (Object* object : list)
    {
        const int left = object->rect.left;
        const int right = object->rect.right;
        // At least one unit remains in each direction, however large the step.
        object->Resize(std::max(object->rect.Width() - sx, 1), std::max(object->rect.Height() - sy, 1));
        // The layout comes before the centring because it may settle on another size than the one
        // asked for. If a span of 100 to 200 ends up as 100 to 194, the offset is (0 + 6) / 2 = 3
        // and the object moves to 103.
        object->Layout(dc);
        // The new width centred on the old span.
        object->MoveTo(left + ((object->rect.left - left) + (right - object->rect.right)) / 2, object->rect.top);
    }
}

void Sheet::ScalePositions(double factor, bool selectedOnly, bool includeMask)
{
    ObjectList list;
    CollectObjects(ArrangeSizeKinds, selectedOnly, includeMask, list);
    if (list.empty())
        return;
    // Edges taken one by one: a line or an object without size still counts,
    // where a union of rectangles would skip it as empty.
    platform::Rect bounds = list.front()->rect;
    for (const Object* object : list)
    {
        bounds.left = std::min(bounds.left, object->rect.left);
        bounds.top = std::min(bounds.top, object->rect.top);
        bounds.right = std::max(bounds.right, object->rect.right);
        bounds.bottom = std::max(bounds.bottom, object->rect.bottom);
    }
    const int cx = (bounds.left + bounds.right) / 2;
    const int cy = (bounds.top + bounds.bottom) / 2;
    // Only positions are scaled, from the top left corner of each object; sizes stay. With a
    // centre at 300 and a factor of 1.5, a left edge at 200 goes to 300 - 150 = 150. Truncation
    // towards zero rounds alike on both sides of the centre.
    for (Object* object : list)
        object->MoveTo(cx + static_cast<int>(std::trunc(factor * (object->rect.left - cx))),
                       cy + static_cast<int>(std::trunc(factor * (object->rect.top - cy))));
}

// Index 0 is the back of the stack and the last index the front. An object that is not on the
// sheet gives the size of the list, which callers must test before using it as an index.
std::size_t Sheet::StackIndexOf(const Object* object) const
{
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].get() == object)
            return i;
    return objects.size();
}

// The position counts in the list without the object, and one past the end means the front. An
// object not on the sheet is ignored.
void Sheet::MoveInStack(Object* object, std::size_t position)
{
    const std::size_t from = StackIndexOf(object);
    if (from >= objects.size())
        return;
    // Ownership is taken out before the slot is erased; otherwise erasing it would destroy the
    // object.
    std::unique_ptr<Object> held = std::move(objects[from]);
    objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(from));
    position = std::min(position, objects.size());
    objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(position), std::move(held));
    object->Invalidate();
}

// A query changes nothing and tells whether the move is possible. Otherwise the result tells
// whether anything was selected, even if the order stays the same.
bool Sheet::SendToBack(bool query)
{
    Object* back = FindFirstObject(0, true, true);
    if (query)
        return back && back != objects.front().get();
    ObjectList selected;
    CollectObjects(0, true, true, selected);
    // Each object goes beneath the one moved before it, so the last of the list ends up at the
    // very back.
    for (Object* object : selected)
        MoveInStack(object, 0);
    return !selected.empty();
}

bool Sheet::SendBackward(bool query)
{
    Object* back = FindFirstObject(0, true, true);
    if (query || !back)
        return back && back != objects.front().get();
    // Nothing can go further back once the first selected object is at index 0.
    if (back == objects.front().get())
        return false;
    Object* front = FindObject(0, true, true);
    const std::size_t at = StackIndexOf(front);
    if (at > 0)
        MoveInStack(front, at - 1);
    return true;
}

bool Sheet::BringToFront(bool query)
{
    Object* front = FindObject(0, true, true);
    if (query)
        return front && front != objects.back().get();
    ObjectList selected;
    CollectObjectsInOrder(0, true, true, selected);
    // Appending one after another keeps the order of the list among the moved objects. The size
    // passed here is one too many once the object is taken out, and MoveInStack limits it.
    for (Object* object : selected)
        MoveInStack(object, objects.size());
    return !selected.empty();
}

bool Sheet::BringForward(bool query)
{
    Object* front = FindObject(0, true, true);
    const bool possible = front && front != objects.back().get();
    if (query || !possible)
        return possible;
    Object* back = FindFirstObject(0, true, true);
    // As the position counts without the object, index plus one passes exactly one neighbour: from
    // index 1 it goes to 2, and the former 2 becomes 1.
    MoveInStack(back, StackIndexOf(back) + 1);
    return true;
}

void Sheet::DeleteSelection()
{
    // The search starts afresh after each removal, so no pointer to a deleted object is kept. The
    // loop relies on RemoveObject taking the object off the sheet, or it would find the same one
    // again.
    while (Object* object = FindObject(0, true, true))
        RemoveObject(object);
}

void Sheet::SetMaskMembership(bool selectedOnly, bool putIn)
{
    ObjectList list;
    // Members of the mask are collected only when taking objects out; without them there would be
    // nothing to take out.
    CollectObjects(ArrangeMaskKinds, selectedOnly, !putIn, list);
    for (Object* object : list)
    {
        object->mask = putIn ? 1 : 0;
        object->Invalidate();
    }
}

void Sheet::StepTextSize(int step, bool selectedOnly, bool includeMask)
{
    ObjectList list;
    CollectObjects(0, selectedOnly, includeMask, list);
    for (Object* object : list)
        object->ChangeTextSize(step);
}

// The four values are differences added to the current settings of each picture, unlike
// ResetPictures, which sets them outright.
void Sheet::AdjustPictures(int dColour, int dBrightness, int dContrast, int dRotation, bool selectedOnly,
                           bool includeMask)
{
    ObjectList list;
    CollectObjects(KindMedia, selectedOnly, includeMask, list);
    for (Object* object : list)
        if (auto* media = dynamic_cast<MediaObject*>(object))
            media->SetAdjustments(media->saturation + dColour, media->lightness + dBrightness,
                                  media->contrast + dContrast, media->rotation + dRotation);
}

void Sheet::ResetPictures(bool selectedOnly, bool includeMask)
{
    ObjectList list;
    CollectObjects(KindMedia, selectedOnly, includeMask, list);
    // Saturation, lightness and contrast return to their middle value and the rotation to zero,
    // whatever they were before.
    for (Object* object : list)
        if (auto* media = dynamic_cast<MediaObject*>(object))
            media->SetAdjustments(ArrangePictureMiddle, ArrangePictureMiddle, ArrangePictureMiddle, 0);
}

void Sheet::StepProfiles(int step, bool selectedOnly)
{
    ObjectList list;
    CollectObjects(CardKinds, selectedOnly, false, list);
    for (Object* object : list)
        if (auto* card = dynamic_cast<ProfileObject*>(object))
            card->StepProfile(step);
}

// One card that can step is enough for a yes; without cards the answer is no.
bool Sheet::CanStepProfiles(bool selectedOnly) const
{
    ObjectList list;
    CollectObjects(CardKinds, selectedOnly, false, list);
    return std::any_of(list.begin(), list.end(), [](const Object* object) {
        const auto* card = dynamic_cast<const ProfileObject*>(object);
        return card != nullptr && card->CanStepProfile();
    });
}

// Judges the selection, or the whole sheet when nothing is selected, by comparing the count of the
// wanted kinds with the count of all kinds: 2 out of 3 gives false. An empty sheet is refused
// first, since 0 would equal 0.
bool Sheet::SelectionIsOfKind(unsigned kindMask) const
{
    if (objects.empty())
        return false;
    const bool selectedOnly = HasSelection();
    return CountObjects(kindMask, selectedOnly, true) == CountObjects(0, selectedOnly, true);
}

// Keeps each object at the same offset from the content corner of its page. If that corner goes
// from (50, 1200) to (80, 900), the object moves by (30, -300). The old corners must be read
// before the paper fields change, because the content rectangle follows from them.
void Sheet::ChangePaper(int code, int paperWidth, int paperHeight, int paperOrientation,
                        const platform::Rect& paperMargins)
{
    // The content rectangles of each object's page before and after.
    std::vector<platform::Point> before;
    for (const auto& object : objects)
    {
        const platform::Rect r = GetContentRect(object->pageIndex);
        before.push_back({r.left, r.top});
    }
    paper = code;
    width = paperWidth;
    height = paperHeight;
    orientation = paperOrientation;
    margins = paperMargins;
    // The corners are matched to the objects by index, so the list must keep its order and length
    // between the two loops.
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        const platform::Rect r = GetContentRect(objects[i]->pageIndex);
        objects[i]->MoveBy(r.left - before[i].x, r.top - before[i].y, true);
    }
}

// The place an object takes among those saved, or -1 when it is not on the sheet. For the whole
// sheet this is its stack index; for a selection, unselected objects ahead of it are not counted.
int Sheet::GetSaveIndex(const Object* object, bool selectedOnly) const
{
    if (!selectedOnly)
    {
        const std::size_t at = StackIndexOf(object);
        return at < objects.size() ? static_cast<int>(at) : -1;
    }
    const SheetObjectRoles& roles = Service<SheetObjectRoles>::Get();
    int index = 0;
    for (const auto& other : objects)
    {
        if (other.get() == object)
            return index;
        if (!other->selected)
            continue;
        if (other->GetKind() == KindRelation)
        {
            const Object* a = roles.GetRelationEnd(*other, 1);
            const Object* b = roles.GetRelationEnd(*other, 2);
            // A selected relation counts only if both its ends are selected too. With a selected
            // card, a relation lacking one end and a second selected card, the second card gets
            // index 1.
            if (!a || !b || !a->selected || !b->selected)
                continue;
        }
        ++index;
    }
    return -1;
}

// Width and height are maxima taken separately and may come from different objects: 200 by 50 and
// 80 by 120 give 200 and 120. Both are zero when no object matches.
void Sheet::GetLargestSize(unsigned kindMask, bool selectedOnly, bool includeMask, int& largestWidth,
                           int& largestHeight) const
{
    largestWidth = 0;
    largestHeight = 0;
    ObjectList list;
    CollectObjects(kindMask, selectedOnly, includeMask, list);
    for (const Object* object : list)
    {
        largestWidth = std::max(largestWidth, object->rect.Width());
        largestHeight = std::max(largestHeight, object->rect.Height());
    }
}
