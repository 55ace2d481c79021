/*
 * Turns mouse, wheel and keyboard input into changes of the sheet. A left press starts one of four
 * gestures: placing the objects in trackedObjects, dragging dragObject, moving a band line, or
 * drawing the selection rectangle. Each move updates that gesture and draws a preview over the
 * last paint, and the release commits it. For an insertion, trackState is -1 while the tool is
 * armed and 0, 2 or 8 once it is placed; for a drag it is the handle held. Commits take their
 * snapshot before they alter the sheet, and pointers to objects are dropped or checked again after
 * steps that may remove objects.
 */
#include "shell/view/View.h"

#include "core/text/String.h"
#include "objects/Object.h"
#include "objects/ObjectFactory.h"
#include "objects/drawn/Polyline.h"
#include "objects/drawn/Relation.h"
#include "objects/drawn/TextBox.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Paint.h"
#include "ui/sys/MessageBoxes.h"
#include "core/Service.h"
#include "shell/view/ViewDottedFrame.h"
#include "shell/view/ViewObjectProperties.h"
#include "shell/view/commands/ViewCommandTable.h"
#include "shell/view/commands/ViewKeys.h"
#include "shell/view/edit/ViewTextEditor.h"

#include <algorithm>

namespace
{

constexpr unsigned ViewAutoScrollTimer = 1;
// The selection rectangle, a Windows colour (blue).
constexpr int GestureBlue = 0xFF0000;

// Kinds placed by a click rather than drawn by dragging a corner.
bool PlacedByClick(unsigned kind)
{
    return kind == KindTitle || kind == KindVariableCard || kind == KindGroupCard || kind == KindEntry;
}

// A rectangle dragged up or to the left has its corners reversed: left 80 and right 20 become left
// 20 and right 80.
platform::Rect NormalisedGestureRect(platform::Rect rect)
{
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    return rect;
}

} // namespace

// The flag is kept even when there is no window, so the view's own state follows the gesture in
// either case.
void View::Capture(bool on)
{
    captured = on;
    if (!hwnd)
        return;
    if (on)
        (void)platform::SetCapture(hwnd);
    else
        (void)platform::ReleaseCapture();
}

// Closes whatever is unfinished: the text being edited, an insertion, and media that are playing.
// With snapshot set it also opens a new undoable step, so callers use true just before they change
// the sheet and false when they only change the selection or the tool.
void View::EndEdit(bool snapshot)
{
    // Taken first, so that the snapshot holds the sheet as it was before the edit is closed and
    // empty objects are removed.
    if (snapshot)
        TakeSnapshot();
    if (editObject)
    {
        // The object may have left the sheet since editing began; Owns is asked before the pointer
        // is used.
        auto* box = Owns(editObject) ? dynamic_cast<LegendObject*>(editObject) : nullptr;
        if (box && editWindow)
            box->EndEdit(*editWindow);
        // The editor is released only after the box has been given it in EndEdit.
        editWindow.reset();
        editObject = nullptr;
        // Removing empty objects can delete some that the view still points to, so the two calls
        // belong together in this order.
        sheet->RemoveEmptyObjects();
        ForgetMissingObjects();
    }
    if (!trackedObjects.empty())
    {
        // In state -1 BeginTracking has not been called on the objects, so there is no tracking to
        // end.
        if (trackState != -1)
            for (const auto& object : trackedObjects)
                (void)object->EndTracking(true);
        trackedObjects.clear();
    }
    StopMedia();
}

void View::ArmInsertion(std::vector<std::unique_ptr<Object>> objects)
{
    // This must come before the assignment, because EndEdit clears trackedObjects and would
    // destroy the new tool.
    EndEdit(false);
    trackedObjects = std::move(objects);
    // State -1 makes the next left press place the objects; an empty list leaves no tool armed.
    trackState = trackedObjects.empty() ? 0 : -1;
}

// Needs at least one object in trackedObjects. It places the armed objects at the point and starts
// tracking them until the button is released.
void View::StartInsertion(platform::Point point)
{
    Object& first = *trackedObjects.front();
    if (first.GetKind() == KindRelation)
    {
        Object* end = sheet->ObjectAt(point.x, point.y, static_cast<unsigned>(AllButRelations));
        auto* relation = dynamic_cast<RelationObject*>(&first);
        // A relation has to start on an object. A press on empty ground drops the tool and leaves
        // the sheet unchanged.
        if (!end || !relation)
        {
            Capture(false);
            trackedObjects.clear();
            trackState = 0;
            return;
        }
        relation->end1 = end;
        relation->endId1 = end->id;
        relation->BeginTracking(point.x, point.y, true);
        Capture(true);
        trackState = 2;
        return;
    }
    // Objects made of points track in state 2, those placed by a click in state 0, and the rest in
    // state 8, where the drag draws a corner. A title therefore gets 0 and a text box 8.
    trackState = first.UsesPoints() ? 2 : PlacedByClick(first.GetKind()) ? 0 : 8;
    const platform::Rect limits = sheet->GetTrackingLimits();
    for (const auto& object : trackedObjects)
    {
        const unsigned kind = object->GetKind();
        object->BeginTracking(point.x, point.y, kind != KindVariableCard && kind != KindEntry);
        // Tracking once at the starting point gives each object a place even if the mouse never
        // moves before the release.
        object->Track(limits, point.x, point.y, trackState, nullptr);
    }
    Capture(true);
}

void View::StartObjectGesture(Object& object, int handle, platform::Point point, const GestureKeys& keys)
{
    // With Control the press edits a point of a line or starts a relation, and it never begins a
    // drag.
    if (keys.control)
    {
        if (object.UsesPoints())
        {
            EndEdit(true);
            object.SetSelected(true);
            if (auto* line = dynamic_cast<PolylineObject*>(&object))
                line->EditPointAt(point.x, point.y);
            Invalidate(nullptr);
            return;
        }
        // A relation starts from any object but mask objects and tree nodes.
        if (object.mask || object.GetKind() == KindTreeNode)
            return;
        std::vector<std::unique_ptr<Object>> relation;
        relation.push_back(MakeObject(KindRelation, sheet));
        if (!relation.back())
            return;
        trackedObjects = std::move(relation);
        // The relation is put in the armed state and started at once, so that this same press
        // fixes its first end. LeftButtonDown has already ended any edit, so the list that was
        // replaced held nothing.
        trackState = -1;
        StartInsertion(point);
        return;
    }
    // Shift toggles the object alone. Without Shift, a press on an object already selected keeps
    // the whole selection, so that several objects can be dragged together.
    if (keys.shift)
        object.SetSelected(!object.selected);
    else if (!object.selected)
    {
        sheet->DeselectAll();
        object.SetSelected(true);
    }
    // An object that Shift has just deselected cannot be dragged, and a click action that returns
    // true has used up the press.
    if (!object.selected || RunSelectedClick(object, point, keys))
        return;
    trackState = handle;
    dragObject = &object;
    sheet->StartTracking(point.x, point.y);
    Capture(true);
}

void View::LeftButtonDown(platform::Point point, const GestureKeys& keys)
{
    if (!trackedObjects.empty() && trackState == -1)
    {
        StartInsertion(point);
        return;
    }
    // A second press during a gesture is ignored; otherwise it would replace state that the
    // release still has to commit.
    if (dragObject || bandRect || rubberBand)
        return;
    EndEdit(false);
    int handle = -1;
    if (Object* object = sheet->HandleAt(point.x, point.y, handle))
    {
        // A handle of -1 becomes 0, which stands for moving the whole object.
        StartObjectGesture(*object, std::max(handle, 0), point, keys);
        return;
    }
    if (const int band = sheet->BandLineAt(point.x, point.y))
    {
        bandId = band;
        // BandLineAt returns 0 for no line, 1 for the header's line and another value for the
        // trailer's.
        bandRect = std::make_unique<platform::Rect>(band == 1 ? sheet->GetHeaderRect(0) : sheet->GetTrailerRect(0));
        Invalidate(nullptr);
        Capture(true);
        return;
    }
    // A press on empty ground also sets where the next paste goes, with its offset back at zero.
    pasteAnchor = point;
    pasteOffset = {0, 0};
    if (!keys.shift)
        sheet->DeselectAll();
    rubberBand = std::make_unique<platform::Rect>(platform::Rect{point.x, point.y, point.x, point.y});
    Capture(true);
    Invalidate(nullptr);
}

// Updates the gesture first and draws its preview second. The update has to happen even when there
// is nothing to draw on, since the release commits it.
void View::DrawGestureStep(platform::Point point)
{
    const platform::Rect limits = sheet->GetTrackingLimits();
    if (!trackedObjects.empty())
    {
        // Objects made of points follow the mouse in state 2 only, the others in any state but -1.
        const bool line = trackedObjects.front()->UsesPoints();
        if ((line && trackState == 2) || (!line && trackState != -1))
            for (const auto& object : trackedObjects)
                object->Track(limits, point.x, point.y, trackState, nullptr);
    }
    else if (dragObject)
    {
        // Only a point of a line is tracked by the object alone; moves and the handles of other
        // objects go through the sheet, which tracks the selection.
        if (dragObject->UsesPoints() && trackState != 0)
            dragObject->Track(limits, point.x, point.y, trackState, dragObject);
        else
            sheet->TrackSelection(limits, point.x, point.y, trackState, dragObject);
    }
    else if (bandRect)
        sheet->TrackBandLine(*bandRect, bandId, &point);
    else if (rubberBand)
        sheet->SelectInRectangle(*rubberBand, &point, false);
    else
        return;

    const platform::Size client = GetClientSize();
    if (!backBuffer || client.cx <= 0 || client.cy <= 0)
        return;
    // The preview is drawn on a fresh copy of the last paint, so the ghosts of earlier steps do
    // not pile up.
    DC dc(client.cx, client.cy);
    dc.DrawImage(*backBuffer, 0, 0);
    const ViewMapping mapping = GetMapping();
    const platform::Rect document = sheet->GetPagesRect();
    const platform::Size zoomed = GetZoomedDocumentSize();
    // The document's left edge in window pixels: with a centring margin of 40 and a scroll of 100
    // it lies at -60.
    const int x = mapping.centring - mapping.scroll.x;
    const int y = mapping.top - mapping.scroll.y;
    // Maps document units onto the zoomed size. The minimum of 1 keeps an empty document from
    // giving a zero extent.
    dc.SetMapping({0, 0, std::max(document.Width(), 1), std::max(document.Height(), 1)},
                  {x, y, x + std::max(zoomed.cx, 1), y + std::max(zoomed.cy, 1)});
    dc.SetOpacity(0.2);
    if (!trackedObjects.empty())
        for (const auto& object : trackedObjects)
            object->DrawTrackingGhost(dc);
    else if (dragObject)
        sheet->PaintTrackingGhosts(dc);
    else if (rubberBand)
    {
        // The rectangle may be dragged past the pages, so only the part within the document is
        // filled.
        const platform::Rect band = platform::IntersectRects(NormalisedGestureRect(*rubberBand), document);
        Pen blue(GestureBlue);
        dc.FillDrawRectangle(band, GestureBlue, blue);
    }
    dc.SetOpacity(1);
    if (bandRect)
    {
        platform::Rect line = *bandRect;
        line.Inflate(0, 1);
        DrawViewDottedFrame(dc, line);
    }
    ShowGestureFrame(dc);
}

void View::ShowGestureFrame(DC& frame)
{
    // The step is drawn over the last paint straight onto the window; the next paint replaces it.
    const std::shared_ptr<platform::Bitmap> bitmap = frame.GetBitmap();
    // Without a window or a bitmap the step is simply not shown; the gesture itself goes on.
    if (!hwnd || !bitmap)
        return;
    if (platform::HDC window = platform::GetDC(hwnd))
    {
        window->DrawBitmap(*bitmap, 0, 0);
        (void)platform::ReleaseDC(hwnd, window);
    }
}

void View::MouseMove(platform::Point point, const GestureKeys& keys)
{
    // The tick repeats the move where the cursor is on the window, which the scroll maps further on.
    lastMove = LogicalToDevice(point);
    lastKeys = keys;
    // Every move stops the running timer and sets it again only if scrolling is still called for,
    // so at most one is pending.
    if (autoScrolling && hwnd)
        (void)platform::KillTimer(hwnd, ViewAutoScrollTimer);
    autoScrolling = false;
    if (keys.leftButton)
    {
        const platform::Rect visible = GetVisibleRect();
        const platform::Point step = AutoScrollStep(visible, point);
        // The timer is set only when the pointer asks for a step and ScrollToLogical returns true,
        // which ends the repetition once it returns false.
        if ((step.x != 0 || step.y != 0) && ScrollToLogical({visible.left + step.x, visible.top + step.y}))
        {
            autoScrolling = true;
            if (hwnd)
                (void)platform::SetTimer(hwnd, ViewAutoScrollTimer, 10, nullptr);
        }
    }
    if (trackedObjects.empty() && !dragObject && !bandRect && !rubberBand)
        return;
    DrawGestureStep(point);
}

// The stored window position is converted with the current scroll, so a resting pointer reaches
// further into the document at each tick. MouseMove then sets the timer for the next one.
void View::AutoScrollTick()
{
    if (autoScrolling)
        MouseMove(DeviceToLogical(lastMove), lastKeys);
}

void View::FinishInsertion(platform::Point point)
{
    Capture(false);
    bool accepted = true;
    // Each new object takes its tracked place (an object that did not move keeps its own).
    for (const auto& object : trackedObjects)
        (void)object->EndTracking(true);
    Object& first = *trackedObjects.front();
    if (auto* relation = first.GetKind() == KindRelation ? dynamic_cast<RelationObject*>(&first) : nullptr)
    {
        Object* end = sheet->ObjectAt(point.x, point.y, static_cast<unsigned>(AllButRelations));
        // The second end must be an object other than the first, and the two must not be joined
        // already.
        accepted = end && end != relation->end1 && !sheet->FindRelationBetween(relation->end1, end);
        if (accepted)
        {
            relation->end2 = end;
            relation->endId2 = end->id;
        }
    }
    else if (first.GetKind() == KindTitle && trackedObjects.size() > 1 &&
             AskYesNo(Literal("Ajouter toutes les questions de la partie ?")) != platform::IDYES)
        std::erase_if(trackedObjects, [](const auto& o) { return o->GetKind() != KindTitle; });
    // Nothing has been attached or recorded yet, so a refused relation vanishes together with the
    // list.
    if (!accepted)
    {
        trackedObjects.clear();
        trackState = 0;
        return;
    }
    // The objects are moved out before EndEdit, which clears trackedObjects and would otherwise
    // destroy them. EndEdit then takes the snapshot while the sheet is still without them.
    std::vector<std::unique_ptr<Object>> added = std::move(trackedObjects);
    trackedObjects.clear();
    trackState = 0;
    EndEdit(true);
    sheet->DeselectAll();
    Object* firstAdded = added.front().get();
    std::vector<Object*> placed;
    for (auto& object : added)
    {
        // AttachObject takes over the owning pointer, so the plain one is kept for selecting the
        // object and offering it to a group.
        Object* raw = object.get();
        placed.push_back(raw);
        sheet->AttachObject(std::move(object));
        raw->SetSelected(true);
    }
    (void)sheet->Recalculate(true);
    if (firstAdded->GetKind() == KindTextBox)
        contextObject = firstAdded;
    else
        OfferToGroupCard(point, placed);
    Invalidate(nullptr);
}

void View::OfferToGroupCard(platform::Point point, const std::vector<Object*>& objects)
{
    // A card taken into a group may leave the sheet: each is checked again first.
    for (Object* object : objects)
        if (Owns(object) && sheet->DropOnGroup(point.x, point.y, object, false))
            ForgetMissingObjects();
}

void View::FinishDrag(platform::Point point)
{
    // The call with false comes first to learn whether there is anything to commit, so that the
    // snapshot is taken before the call with true applies it. A plain click therefore leaves no
    // snapshot.
    if (sheet->CommitTracking(false))
        TakeSnapshot();
    Capture(false);
    (void)sheet->CommitTracking(true);
    // The moved cards are the selected ones: the group card under the cursor takes them.
    // Asked first: a group card under the cursor takes nothing when no card moved.
    if (trackState == 0 && dragObject && sheet->DropOnGroup(point.x, point.y, nullptr, true) &&
        sheet->DropOnGroup(point.x, point.y, nullptr, false))
        ForgetMissingObjects();
    dragObject = nullptr;
    Invalidate(nullptr);
}

void View::FinishBand()
{
    EndEdit(true);
    Capture(false);
    // A null point closes the band tracking that the moves carried on with a real one; the
    // rectangle is still needed here and is released afterwards.
    sheet->TrackBandLine(*bandRect, bandId, nullptr);
    sheet->MoveObjects(0, 0, false);
    bandRect.reset();
    Invalidate(nullptr);
}

void View::FinishRubberBand(const GestureKeys& keys)
{
    Capture(false);
    // Copied and put in order before the member is released. The null point marks the final
    // selection, and Shift turns off the last flag.
    platform::Rect band = NormalisedGestureRect(*rubberBand);
    rubberBand.reset();
    sheet->SelectInRectangle(band, nullptr, !keys.shift);
    Invalidate(nullptr);
}

void View::LeftButtonUp(platform::Point point, const GestureKeys& keys)
{
    if (!trackedObjects.empty())
    {
        // A release while the tool is only armed is ignored, so the tool waits for its first
        // press.
        if (trackState != -1)
            FinishInsertion(point);
    }
    else if (dragObject)
        FinishDrag(point);
    else if (bandRect)
        FinishBand();
    else if (rubberBand)
        FinishRubberBand(keys);
}

void View::RightButtonDown(platform::Point point, const GestureKeys& keys)
{
    EndEdit(false);
    contextPoint = point;
    contextObject = sheet->ObjectAt(point.x, point.y, 0);
    if (contextObject)
    {
        contextPart = contextObject->HitPart(point.x, point.y);
        // A right click on an object already selected keeps the whole selection for the context
        // menu; on another object it selects that one alone unless Shift is held.
        if (!contextObject->selected && !keys.shift)
            sheet->DeselectAll();
        contextObject->SetSelected(true);
    }
    else if (!keys.shift)
        sheet->DeselectAll();
    Invalidate(nullptr);
}

void View::DoubleClick(platform::Point point, const GestureKeys& keys)
{
    contextObject = sheet->ObjectAt(point.x, point.y, 0);
    contextPoint = point;
    if (!contextObject)
    {
        // A text box is drawn where the user double-clicked.
        std::vector<std::unique_ptr<Object>> tool;
        tool.push_back(MakeObject(KindTextBox, sheet));
        if (!tool.back())
            return;
        // Arming the tool and passing on the press starts the insertion at once, so the second
        // click's button can already drag out the box.
        ArmInsertion(std::move(tool));
        LeftButtonDown(point, keys);
        return;
    }
    contextPart = contextObject->HitPart(point.x, point.y);
    const bool editsText = contextObject->EditsTextOnDoubleClick(contextPart);
    sheet->DeselectAll();
    contextObject->SetSelected(true);
    Invalidate(nullptr);
    // Editing the text and the property sheet take the command's snapshot themselves;
    // the property sheet opens on the page of the part clicked.
    if (editsText)
        (void)EditText();
    else
        ShowContextProperties();
}

// Keys are tried in order as commands, as scroll keys and as arrows that move the selection. The
// result tells whether the key was used.
bool View::KeyDown(unsigned key, const GestureKeys& keys)
{
    // The arrangement keys run their command as the menus would.
    if (const unsigned command = FindViewKeyCommand(key, keys.shift, keys.control, keys.alt))
    {
        // The state is asked for as for a menu item, with no window behind it. A disabled command
        // does nothing but still uses up the key.
        platform::CommandState state(command, platform::HWND{});
        if (UpdateViewCommand(*this, command, state) && state.IsEnabled())
            (void)RunViewCommand(*this, command);
        return true;
    }
    if (ScrollKey(key, keys.control))
        return true;
    int dx = 0;
    int dy = 0;
    switch (key)
    {
    case platform::VK_LEFT: dx = -1; break;
    case platform::VK_UP: dy = -1; break;
    case platform::VK_RIGHT: dx = 1; break;
    case platform::VK_DOWN: dy = 1; break;
    default: return false;
    }
    if (keys.shift)
    {
        // With Shift an arrow moves by GridStep units instead of one, so Shift+Left gives dx =
        // -GridStep.
        dx *= GridStep;
        dy *= GridStep;
    }
    // The snapshot precedes the move, so each key press can be undone by itself.
    EndEdit(true);
    sheet->MoveObjects(dx, dy, true);
    Invalidate(nullptr);
    return true;
}

void View::Wheel(int delta, const GestureKeys& keys)
{
    if (keys.control)
    {
        ZoomStep(WheelZoomStep(delta));
        return;
    }
    // A positive delta scrolls up: from a scroll of 300, a delta of 120 leads to 180.
    ScrollTo({scroll.x, scroll.y - delta});
}

bool View::EditText()
{
    EndEdit(true);
    Object* target = GetContextObject();
    if (!target)
        return false;
    if (sheet->zoom[0] > 0)
    {
        // The in-place control would not follow the zoom: the properties edit the text instead.
        if (target->GetKind() != KindTextBox)
            return false;
        (void)Service<ViewObjectProperties>::Get().Open(*sheet, KindTextBox, Literal("Contenu"));
        return true;
    }
    auto* box = dynamic_cast<LegendObject*>(target);
    if (!box)
        return false;
    // The editor must exist before BeginEdit, which is given it. editObject is set only on
    // success, so after a failure EndEdit finds no edit to close.
    editWindow = std::make_unique<ViewTextEditor>(*this);
    if (!box->BeginEdit(*editWindow))
    {
        editWindow.reset();
        return false;
    }
    editObject = target;
    return true;
}

bool View::ForwardToEditor(unsigned message)
{
    if (!editObject || !editWindow || !editWindow->GetHandle())
        return false;
    // For the standard edit control, a selection from 0 to -1 covers the whole text. Other
    // messages are sent with zero parameters.
    if (message == platform::EM_SETSEL)
        (void)platform::SendMessage(editWindow->GetHandle(), message, 0, -1);
    else
        (void)platform::SendMessage(editWindow->GetHandle(), message, 0, 0);
    return true;
}

void View::SelectAll()
{
    // While text is being edited the command selects within the text, and otherwise it selects the
    // sheet's objects.
    if (ForwardToEditor(platform::EM_SETSEL))
        return;
    sheet->SelectAllObjects();
    Invalidate(nullptr);
}
