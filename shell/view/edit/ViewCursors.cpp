/*
 * Chooses the mouse cursor for a point from the gesture in progress and from what lies under the
 * pointer, and hands the program's cursor pictures to the display. The choice reads the gesture
 * state that the view's mouse handlers keep and changes none of it. The tests run from the most
 * specific state to the least: objects being inserted, a drag, text editing, a band line, the
 * selection rectangle, and last the object at the point.
 */
#include "shell/view/View.h"

#include "objects/Object.h"
#include "objects/drawn/Polyline.h"
#include "objects/drawn/Relation.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Display.h"
#include "sheets/Sheet.h"
#include "shell/view/edit/ViewCursors.h"
#include "ui/draw/Images.h"

namespace
{

// The insertion cursor of a kind; 0 for a kind that keeps the cursor.
int InsertionCursorOfKind(unsigned kind)
{
    // The kind is compared as a whole and not as a mask, so the argument must be a single kind.
    switch (kind)
    {
    case KindShape: return CursorInsertShape;
    case KindTextBox: return CursorInsertTextBox;
    case KindVariableCard: return CursorInsertVariable;
    case KindTreeNode: return CursorInsertNode;
    case KindGroupCard: return CursorInsertGroup;
    case KindEntry: return CursorInsertInput;
    case KindMedia: return CursorInsertMedia;
    case KindOLE: return CursorInsertOLE;
    default: return 0;
    }
}

int RelationToolCursor(const Sheet& sheet, const Object& tool, int trackState, platform::Point point)
{
    Object* under = sheet.ObjectAt(point.x, point.y, static_cast<unsigned>(AllButRelations));
    // State 2 means that the first end is already fixed. The target cursor then needs an object
    // that is not an end of this relation; before that, any object under the pointer can be the
    // start.
    if (trackState == 2)
    {
        const auto* relation = dynamic_cast<const RelationObject*>(&tool);
        if (under && relation && under != relation->end1 && under != relation->end2)
            return CursorRelationTarget;
        return CursorRelation;
    }
    return under ? CursorRelation : CursorRelationStart;
}

} // namespace

int View::ChooseCursor(platform::Point point, const GestureKeys& keys) const
{
    if (!trackedObjects.empty())
    {
        Object& first = *trackedObjects.front();
        if (first.GetKind() == KindRelation)
            return RelationToolCursor(*sheet, first, trackState, point);
        // In state -1 the tool is armed but nothing has been placed, so no drop is offered. The
        // last argument true only asks whether a group would take the object.
        if (trackState != -1 && sheet->DropOnGroup(point.x, point.y, &first, true))
            return CursorDropIntoGroup;
        return InsertionCursorOfKind(first.GetKind());
    }
    if (dragObject)
    {
        // State 0 moves the whole object; while another handle is dragged, a group underneath does
        // not matter.
        if (trackState == 0 && (dragObject->GetKind() & CardKinds) &&
            sheet->DropOnGroup(point.x, point.y, dragObject, true))
            return CursorDropIntoGroup;
        return dragObject->GetCursor(trackState);
    }
    if (editObject)
        return CursorTextEdit;
    if (bandRect || sheet->BandLineAt(point.x, point.y))
        return CursorBand;
    if (rubberBand)
        return CursorCross;
    int handle = -1;
    Object* object = sheet->HandleAt(point.x, point.y, handle);
    if (!object)
        return CursorArrow;
    if (!keys.control)
        return object->GetCursor(handle);
    // With Control held, the cursor announces what StartObjectGesture would do: edit a point of a
    // line, or start a relation from a card.
    if (auto* line = dynamic_cast<PolylineObject*>(object))
    {
        const int cursor = line->GetPointEditCursor(point.x, point.y);
        return cursor ? cursor : CursorArrow;
    }
    if ((object->GetKind() & CardKinds) && !object->mask)
        return CursorRelation;
    return CursorArrow;
}

void InstallViewCursorPictures()
{
    constexpr int ownCursors[] = {CursorRemoveVertex, MoveCursorId,      CursorInsertGroup,   CursorDropIntoGroup,
                                  CursorInsertInput,  CursorAddVertex,   CursorInsertTextBox, CursorInsertMedia,
                                  CursorInsertNode,   CursorInsertOLE,   CursorRelationStart, CursorRelation,
                                  CursorRelationTarget, CursorInsertShape, CursorBand,        CursorInsertVariable};
    // A picture that fails to load is skipped and the remaining ones are still installed.
    for (int id : ownCursors)
        if (std::shared_ptr<platform::Bitmap> picture = LoadPngResource(static_cast<unsigned>(id)))
        {
            // The band cursor points with pixel 16, 16 of its picture, the others with their top
            // left corner.
            const platform::Point hotSpot = id == CursorBand ? platform::Point{16, 16} : platform::Point{0, 0};
            platform::GetDisplay().SetCursorImage(static_cast<unsigned>(id), *picture, hotSpot);
        }
}
