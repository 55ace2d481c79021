/*
 * Places a sheet's content objects by the chosen method: best fit, one per page, columns or rows,
 * or a circle. PlaceObjects sizes the objects if asked and then calls the method, which gets its
 * starting area from GetPlacementArea and moves the objects one by one. The flowing methods share
 * a contract: FlowRows and FlowColumns remove what they placed from the list, and
 * PlaceInColumnsOrRows offers the rest to the next page until nothing is left. Sizes must be
 * recalculated before positions are worked out, because the flow reads the resulting rectangles.
 */
#include "sheets/Sheet.h"
#include "sheets/SheetEllipse.h"

#include "core/Service.h"
#include "objects/Object.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace
{

// The obstacles of best fit and the test that a rectangle meets none.
class Obstacles
{
public:
    void Add(const platform::Rect& rect) { rects.push_back(rect); }

    bool IsFree(const platform::Rect& r) const
    {
        // Strict comparisons let rectangles touch: one from 0 to 10 and one from 10 to 20 do not
        // collide.
        for (const platform::Rect& o : rects)
            if (r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom)
                return false;
        return true;
    }

private:
    std::vector<platform::Rect> rects;
};

// Slides the rectangle towards the area's edge one pixel at a time while it
// stays free; after a collision it backs off by the spacing. Then checks the
// room for the spacing on the other side. False when the place is rejected.
bool SlideAndCheck(platform::Rect& r, const Obstacles& obstacles, int limit, int spacing, bool horizontal)
{
    auto offset = [&](int d) { horizontal ? r.Offset(d, 0) : r.Offset(0, d); };
    auto edge = [&] { return horizontal ? r.left : r.top; };
    // Stops at the limit or on the first pixel of overlap.
    while (edge() > limit && obstacles.IsFree(r))
        offset(-1);
    if (!obstacles.IsFree(r))
    {
        // Backing off starts from that one pixel of overlap: with an obstacle ending at 50 and a
        // spacing of 5, the left edge goes from 49 to 54. A spacing of 0 would leave the rectangle
        // in collision.
        offset(spacing);
        if (!obstacles.IsFree(r))
            return false;
    }
    // Only a trial move, undone before returning. After a rejection the rectangle may still have
    // slid, so the caller must restore it.
    offset(spacing);
    const bool room = obstacles.IsFree(r);
    offset(-spacing);
    return room;
}

// The smallest W + k (W + spacing) that holds the width.
int SpanFor(int objectWidth, int columnWidth, int spacing)
{
    // With columns of 100 and a spacing of 10, a width of 230 takes 100, 210, then 320, that is
    // three columns. The step must be positive or the loop would not end; callers pass a column
    // width above 0.
    int span = columnWidth;
    while (span < objectWidth)
        span += columnWidth + spacing;
    return span;
}

// Takes back the placed objects whose top is that of the row or line that
// did not fit: they stay to be placed on the next page.
void TakeBack(std::vector<Object*>& placed, int top)
{
    // Comparing tops works because the objects of a row are all moved to the same y, and callers
    // pass that y.
    placed.erase(std::remove_if(placed.begin(), placed.end(), [top](Object* o) { return o->rect.top == top; }),
                 placed.end());
}

void RemovePlaced(ObjectList& list, const std::vector<Object*>& placed)
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](Object* o) { return std::find(placed.begin(), placed.end(), o) != placed.end(); }),
               list.end());
}

} // namespace

void Sheet::CollectContentObjects(bool selectedOnly, ObjectList& list) const
{
    CollectObjectsInOrder(ContentKinds, selectedOnly, false, list);
}

// Yields a part of a single page, starting no higher than y. Mode -1 stands for the caller's
// default, 0 takes the whole page, 1 the visible part and 2 the rectangle around the objects.
platform::Rect Sheet::GetPlacementArea(int mode, int defaultMode, int y, bool includeMask, bool fullHeight) const
{
    if (mode == -1)
        mode = defaultMode;
    auto target = [&](int n) { return includeMask ? GetContentRect(n) : GetBodyRect(n); };
    platform::Rect frame;
    if (mode == 0)
    {
        const int n = PageOfY(y);
        // When y is at or below the end of this page's usable part, the next page is taken.
        frame = GetFullPageRect(y >= target(n).bottom ? n + 1 : n);
    }
    else if (mode == 1)
        frame = GetVisibleRect();
    else if (mode == 2)
    {
        const unsigned others = static_cast<unsigned>(AllButRelations);
        frame = GetObjectsRect(others, HasSelectedObjects(others, includeMask), includeMask);
    }
    if (frame.top < y)
        frame.top = y;
    const int n = PageOfY(frame.top);
    platform::Rect bounds = target(n);
    // A top that falls in the margin under the usable part would give an empty intersection, so
    // the following page bounds the area instead.
    if (frame.top >= bounds.bottom)
        bounds = target(n + 1);
    platform::Rect area = platform::IntersectRects(frame, bounds);
    // Lets a flow run down to the page's end even if the visible part or the objects' rectangle
    // ends higher.
    if (fullHeight)
        area.bottom = bounds.bottom;
    return area;
}

void Sheet::PlaceObjects(int mode, int y, bool selectedOnly)
{
    // The sizes placement gives are not a card growing over its neighbours.
    const bool wasReplacing = std::exchange(replacing, true);
    PlaceSizedObjects(mode, y, selectedOnly);
    // Puts back the earlier value rather than false, so a call made while the flag is already set
    // does not clear it.
    replacing = wasReplacing;
}

void Sheet::PlaceSizedObjects(int mode, int y, bool selectedOnly)
{
    // Size 1, the column or page width, is left to the methods, since only they know that width.
    if (placementSize == 2 || placementSize == 3)
    {
        ObjectList list;
        CollectContentObjects(selectedOnly, list);
        // The next layout sizes each object from its content.
        for (Object* object : list)
            object->Resize(placementSize == 2 ? 1 : 0, 0);
        // The largest size can be found only after the content sizes have been worked out.
        Recalculate(true);
        if (placementSize == 2)
        {
            ResizeObjectsToLargest(ContentKinds, selectedOnly, false);
            Recalculate(true);
        }
    }
    switch (placementMethod)
    {
    case 0: PlaceBestFit(mode, y, selectedOnly); break;
    case 1: PlaceOnePerPage(mode, y, selectedOnly); break;
    case 2:
    case 3: PlaceInColumnsOrRows(mode, y, selectedOnly); break;
    case 4: PlaceInCircle(mode, y, selectedOnly); break;
    default: break;
    }
}

// Objects still waiting in the list are not obstacles to the one being placed, so their old places
// can be reused; once placed, an object blocks those after it.
void Sheet::PlaceBestFit(int mode, int y, bool selectedOnly)
{
    ObjectList list;
    CollectContentObjects(selectedOnly, list);
    SortForPlacement(list);
    while (!list.empty())
    {
        Object* object = list.front();
        list.erase(list.begin());
        PlaceOneBestFit(mode, y, object, &list);
    }
}

void Sheet::PlaceOneBestFit(int mode, int y, Object* object, const ObjectList* pending)
{
    int sx = 0;
    int sy = 0;
    GetSpacing(placementSpacing[0], placementSpacing[1], sx, sy);
    // At least 1, because the search steps by these values and SlideAndCheck backs off by them;
    // with 0 the search would stand still.
    sx = std::max(sx, 1);
    sy = std::max(sy, 1);
    platform::Rect area = GetPlacementArea(mode, 1, y, object->mask != 0, true);
    int page = PageOfY(area.top);

    Obstacles obstacles;
    for (const auto& other : objects)
    {
        // Relations never block. Mask objects block only other mask objects, so ordinary ones may
        // lie over them.
        if (other.get() == object || other->GetKind() == KindRelation || (other->mask && !object->mask))
            continue;
        if (pending && std::find(pending->begin(), pending->end(), other.get()) != pending->end())
            continue;
        obstacles.Add(other->rect);
    }

    platform::Rect r = object->rect;
    r.Offset(area.left - r.left, area.top - r.top);
    for (;;)
    {
        // An object too tall for the page is still tried at the top; without the second test it
        // would be sent from page to page for ever.
        if (r.bottom > area.bottom && r.top != area.top)
        {
            area = GetNextPageBody(page++, area);
            r.Offset(0, area.top - r.top);
        }
        const platform::Point candidate{r.left, r.top};
        // Slides left first, then up from where that ended. An object at least as wide or as high
        // as the area may stick out on that side, since no other place would hold it.
        if (obstacles.IsFree(r) && SlideAndCheck(r, obstacles, area.left, sx, true) &&
            SlideAndCheck(r, obstacles, area.top, sy, false) &&
            (r.right <= area.right || r.Width() >= area.Width()) &&
            (r.bottom <= area.bottom || r.Height() >= area.Height()))
        {
            object->MoveTo(r.left, r.top);
            return;
        }
        // Undoes the sliding, so the search goes on from its own grid and not from a rejected
        // place.
        r.Offset(candidate.x - r.left, candidate.y - r.top);
        // Steps right by the spacing, then starts a new line lower down at the left edge.
        if (r.right + sx <= area.right)
            r.Offset(sx, 0);
        else
            r.Offset(area.left - r.left, sy);
    }
}

void Sheet::PlaceOnePerPage(int mode, int y, bool selectedOnly)
{
    ObjectList list;
    CollectContentObjects(selectedOnly, list);
    if (list.empty())
        return;
    SortForPlacement(list);
    if (placementSize == 1)
    {
        const int bodyWidth = GetBodyRect(0).Width();
        for (Object* object : list)
            object->Resize(bodyWidth, object->rect.Height());
        // A new width can change the height, which the centring below reads.
        Recalculate(true);
    }
    const int first = PageOfY(GetPlacementArea(mode, 0, y, false, true).top);
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const platform::Rect body = GetBodyRect(first + static_cast<int>(i));
        const platform::Rect& r = list[i]->rect;
        // Comes to body left plus body right minus the object's width, halved: in a body from 100
        // to 700, an object 200 wide starts at 300.
        list[i]->MoveTo((r.left + body.right + body.left - r.right) / 2, (r.top + body.bottom + body.top - r.bottom) / 2);
    }
}

void Sheet::PlaceInColumnsOrRows(int mode, int y, bool selectedOnly)
{
    int sx = 0;
    int sy = 0;
    GetSpacing(placementSpacing[0], placementSpacing[1], sx, sy);
    platform::Rect area = GetPlacementArea(mode, 0, y, false, true);
    int page = PageOfY(area.top);
    ObjectList list;
    CollectContentObjects(selectedOnly, list);
    if (list.empty())
        return;
    SortForPlacement(list);

    const bool columns = placementMethod == 2;
    int count = columns ? std::max(placementColumns, 1) : 1;
    auto columnWidth = [&] {
        // Three columns in an area of 640 with a spacing of 20 are (640 - 40) / 3 = 200 wide each.
        const int w = (area.Width() - (count - 1) * sx) / count;
        // An area narrower than the spacings between its columns: one column of its width.
        if (w <= 0)
        {
            count = 1;
            return area.Width();
        }
        return w;
    };
    int w = columns ? columnWidth() : 0;
    if (placementSize == 1)
    {
        for (Object* object : list)
            object->Resize(w, object->rect.Height());
        Recalculate(true);
    }
    // Looks for objects still wider than a column. A form gives up a column and widens the rest;
    // elsewhere the object is stretched over several columns.
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        Object* object = list[i];
        const int objectWidth = object->rect.Width();
        if (objectWidth > w && count > 1)
        {
            if (IsForm())
            {
                // With 640 and a spacing of 20, an object 250 wide turns three columns of 200 into
                // two of 310. The count falls at each restart and the test needs more than one
                // column, so this ends.
                --count;
                w = columnWidth();
                // The loop's ++i wraps this to 0.
                i = static_cast<std::size_t>(-1); // examine again from the first
            }
            else if (placementSize == 1)
                object->Resize(SpanFor(objectWidth, w, sx), object->rect.Height());
        }
        else if (objectWidth <= w && placementSize == 1)
            object->Resize(w, object->rect.Height());
    }
    if (placementSize == 1)
        Recalculate(true);

    const bool parts = placementQuestionnaireOrder && placementRestartAtPart;
    if (parts && placementSize == 1)
    {
        // Titles head a whole part, so they take the full width instead of one column.
        for (Object* object : list)
            if (object->GetKind() == KindTitle)
                object->Resize(area.Width(), object->rect.Height());
        Recalculate(true);
    }

    platform::Point cursor{area.left, area.top};
    while (!list.empty())
    {
        ObjectList group;
        Object* heading = nullptr;
        if (parts)
        {
            // Starting at 1 always takes the first object, title or not, so the list shrinks on
            // each turn.
            std::size_t end = 1;
            while (end < list.size() && list[end]->GetKind() != KindTitle)
                ++end;
            group.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(end));
            list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(end));
            if (group.front()->GetKind() == KindTitle)
            {
                heading = group.front();
                group.erase(group.begin());
            }
        }
        else
            group.swap(list);

        const std::size_t groupSize = group.size();
        for (;;)
        {
            if (heading)
            {
                heading->MoveTo(cursor.x, cursor.y);
                const int u = sy + heading->rect.Height();
                // The flow accepts any object at the area's top, even one too tall. Moving the top
                // below the heading keeps that rule for the first object under it; otherwise a
                // tall one would be refused on page after page.
                if (cursor.y == area.top)
                    area.top += u;
                cursor.y += u;
            }
            // Only forms fill column by column; other sheets go row by row, keeping the column
            // widths if columns were chosen.
            if (IsForm() && columns)
                FlowColumns(group, area, w, cursor);
            else
                FlowRows(group, area, columns ? w : 0, cursor);
            if (group.empty())
                break;
            area = GetNextPageBody(page++, area);
            cursor = {area.left, area.top};
            // The heading goes with its group only when none of it could be placed.
            if (group.size() != groupSize)
                heading = nullptr;
        }
        if (kind == 5 && !list.empty() && list.front()->GetKind() == KindTitle &&
            Service<SheetObjectRoles>::Get().StartsNewPage(*list.front()))
        {
            area = GetNextPageBody(page++, area);
            cursor = {area.left, area.top};
        }
    }
    // CollectFormFields reads this to browse in questionnaire order (2), by columns (0) or by rows
    // (1).
    if (IsForm())
        browseFirst = placementQuestionnaireOrder ? 2 : (columns ? 0 : 1);
}

// Fills rows from the cursor and leaves in the list what did not fit. The cursor's y ends below
// the lowest object, ready for the next group; its x stays.
void Sheet::FlowRows(ObjectList& list, const platform::Rect& area, int columnWidth, platform::Point& cursor)
{
    int sx = 0;
    int sy = 0;
    GetSpacing(placementSpacing[0], placementSpacing[1], sx, sy);
    int x = cursor.x;
    int y = cursor.y;
    int next = y;
    std::vector<Object*> placed;
    for (std::size_t i = 0; i < list.size();)
    {
        Object* object = list[i];
        const int objectWidth = object->rect.Width();
        int span = objectWidth;
        if (columnWidth <= 0)
            object->MoveTo(x, y);
        else
        {
            span = SpanFor(objectWidth, columnWidth, sx);
            // Centres an object narrower than its span.
            object->MoveTo(x + (span - objectWidth) / 2, y);
        }
        // An object wider than the area stays at the start of its row; wrapping it would repeat
        // without end.
        if (x + span > area.right && x != area.left && x != cursor.x)
        {
            x = cursor.x;
            y = next;
            // The same object is tried again on the new row.
            continue;
        }
        // A row moves to the next page as a whole, so neighbours stay side by side. At the area's
        // top it is kept even if too tall, because another page would not help.
        if (y + object->rect.Height() > area.bottom && y != area.top)
        {
            TakeBack(placed, y);
            break;
        }
        placed.push_back(object);
        x += span + sx;
        next = std::max(next, y + object->rect.Height() + sy);
        ++i;
    }
    RemovePlaced(list, placed);
    cursor.y = next;
}

void Sheet::FlowColumns(ObjectList& list, const platform::Rect& area, int columnWidth, platform::Point& cursor)
{
    int sx = 0;
    int sy = 0;
    GetSpacing(placementSpacing[0], placementSpacing[1], sx, sy);
    // A width of 0 or less (an area narrower than its spacings): one column of the area's width.
    const int w = columnWidth > 0 ? columnWidth : std::max(area.Width(), 1);
    int total = 0;
    for (Object* object : list)
        total += object->rect.Height() + sy;
    const int columns = std::max(area.Width() / w, 1);
    // The level where columns should end if the heights were shared evenly: a total of 900 over
    // three columns from y 100 gives 400.
    const int balanced = total / columns + cursor.y;
    int x = cursor.x;
    int y = cursor.y;
    int next = y;
    std::vector<Object*> placed;
    for (std::size_t i = 0; i < list.size();)
    {
        Object* object = list[i];
        const int h = object->rect.Height();
        object->MoveTo(x + (w - object->rect.Width()) / 2, y);
        // The next column would start at x + w + sx and end one width further on.
        const bool anotherColumn = x + sx + 2 * w <= area.right;
        // A column ends early when the object's middle would pass the balanced level: at 350, a
        // height of 120 has its middle at 410, beyond 400. The last column ignores that level and
        // runs to the area's bottom.
        if (y == area.top || (y + h <= area.bottom && !(y + h / 2 > balanced && anotherColumn)))
        {
            placed.push_back(object);
            y += h + sy;
            next = std::max(next, y);
            ++i;
            continue;
        }
        // Kept because y is reset before TakeBack needs the top of the object that did not fit.
        const int top = y;
        x += w + sx;
        y = cursor.y;
        if (x + w > area.right)
        {
            TakeBack(placed, top);
            break;
        }
    }
    RemovePlaced(list, placed);
    cursor.y = next;
}

void Sheet::PlaceInCircle(int mode, int y, bool selectedOnly)
{
    ObjectList list;
    CollectContentObjects(selectedOnly, list);
    SortForPlacement(list);
    PutCentresOnEllipse(list, GetPlacementArea(mode, 1, y, false, false));
}

// Like PlaceInCircle but without the placement sort, so the objects go round in the order they
// were collected.
void ArrangeOnEllipse(Sheet& sheet, int mode, int y, bool selectedOnly)
{
    ObjectList list;
    sheet.CollectObjectsInOrder(ContentKinds, selectedOnly, false, list);
    PutCentresOnEllipse(list, sheet.GetPlacementArea(mode, 1, y, false, false));
}

void PutCentresOnEllipse(const ObjectList& list, const platform::Rect& area)
{
    const int cx = (area.left + area.right) / 2;
    const int cy = (area.top + area.bottom) / 2;
    const double rx = (area.right - area.left) / 2;
    const double ry = (area.bottom - area.top) / 2;
    const int n = static_cast<int>(list.size());
    // An empty list skips the loop, and with it the division by n.
    for (int i = 0; i < n; ++i)
    {
        // Starts at the top and goes clockwise: four objects land at the top, right, bottom and
        // left.
        const double angle = std::numbers::pi / 2 - 2 * std::numbers::pi * i / n;
        const int tx = cx + static_cast<int>(std::cos(angle) * rx);
        // Subtracted because y grows downwards on the sheet.
        const int ty = cy - static_cast<int>(std::sin(angle) * ry);
        const platform::Rect& r = list[static_cast<std::size_t>(i)]->rect;
        // Moves by the distance between the centres, so objects of different sizes still have
        // their middles on the ellipse.
        list[static_cast<std::size_t>(i)]->MoveBy(tx - (r.left + r.right) / 2, ty - (r.top + r.bottom) / 2, true);
    }
}
