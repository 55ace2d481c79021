/*
 * Ties a sheet to its window and keeps zoom, scroll position and visible area consistent. The zoom
 * lives in the sheet, the scroll position here; GetMapping combines them afresh at each call, and
 * the conversions between logical and device points go through it. Changes of size or zoom pass
 * through UpdateScrollSizes, which clamps the scroll position and updates the bars. The view also
 * keeps bare pointers to objects of the sheet, which are cleared or checked against the sheet's
 * list when objects go.
 */
#include "shell/view/View.h"
#include "shell/view/ViewPreview.h"

#include "core/io/File.h"
#include "objects/Object.h"
#include "platform/framework/DocumentBase.h"
#include "platform/win/Paint.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "shell/view/ViewSkin.h"
#include "shell/view/edit/ViewTextEditor.h"
#include "study/Study.h"
#include "ui/draw/GDIHandleFactory.h"

#include <algorithm>

View::View(Sheet& shown) : sheet(&shown)
{
    sheet->view = this;
}

View::~View()
{
    CloseViewPreview(this);
    // Undo and redo steps are files on disk, which go with the view.
    DeleteFiles(undoFiles);
    DeleteFiles(redoFiles);
    // The sheet may be gone or point to another view by now; only a link to this view is cut.
    if (sheet && sheet->view == this)
        sheet->view = nullptr;
}

bool View::RouteCommand(platform::UINT id, platform::CommandState* update)
{
    if (ViewBase::RouteCommand(id, update))
        return true;
    // The study is tried only for a view without a document of its own.
    if (GetDocument() != nullptr || sheet == nullptr)
        return false;
    auto* study = dynamic_cast<platform::DocumentBase*>(sheet->GetStudy());
    return study != nullptr && study->OnCmdMsg(id, update);
}

void View::DeleteFiles(Strings& list)
{
    for (int i = 0; i < list.GetCount(); ++i)
        (void)File(list.GetAt(i)).Delete();
    list.RemoveAll();
}

void View::SetSkin(std::shared_ptr<const ViewSkin> newSkin)
{
    skin = std::move(newSkin);
    UpdateScrollSizes();
}

platform::Size View::GetClientSize() const
{
    platform::Rect client;
    if (!hwnd || !platform::GetClientRect(hwnd, &client))
        return {};
    return {client.Width(), client.Height()};
}

int View::GetZoomPercent() const
{
    const platform::Rect document = sheet->GetPagesRect();
    return ComputeZoomPercent(sheet->zoom[0], sheet->zoom[1], GetClientSize(), {document.Width(), document.Height()});
}

platform::Size View::GetZoomedDocumentSize() const
{
    const platform::Rect document = sheet->GetPagesRect();
    const int percent = GetZoomPercent();
    return {MulDiv(document.Width(), percent, 100), MulDiv(document.Height(), percent, 100)};
}

ViewMapping View::GetMapping() const
{
    ViewMapping mapping;
    mapping.percent = GetZoomPercent();
    mapping.scroll = scroll;
    mapping.centring = CentringOffset(GetClientSize().cx, GetZoomedDocumentSize().cx);
    mapping.top = skin ? skin->topBand : 0;
    return mapping;
}

platform::Point View::LogicalToDevice(platform::Point point) const { return GetMapping().ToDevice(point); }

platform::Point View::DeviceToLogical(platform::Point point) const { return GetMapping().ToLogical(point); }

platform::Rect View::GetVisibleRect() const
{
    // The window can reach beyond the pages, as when they are centred in a wide client area; the
    // intersection leaves only the part on them.
    const platform::Size client = GetClientSize();
    const platform::Rect logical = DeviceToLogical(platform::Rect{0, 0, client.cx, client.cy});
    return platform::IntersectRects(logical, sheet->GetPagesRect());
}

void View::UpdateScrollSizes()
{
    platform::Size total = GetZoomedDocumentSize();
    total.cy += skin ? skin->topBand : 0;
    // An unchanged total returns early even if the client area changed, so OnSize clamps the
    // scroll position itself.
    if (total == totalSize)
        return;
    totalSize = total;
    scroll = ClampScroll(scroll, totalSize, GetClientSize());
    UpdateScrollBars();
}

void View::ScrollTo(platform::Point position)
{
    const platform::Point next = ClampScroll(position, totalSize, GetClientSize());
    if (next == scroll)
        return;
    scroll = next;
    UpdateScrollBars();
    Invalidate(nullptr);
}

bool View::ScrollToLogical(platform::Point point)
{
    const platform::Point device = LogicalToDevice(point);
    // Scroll positions count from the start of the zoomed document, so the present scroll is added
    // to the point's place in the window.
    const platform::Point wanted{device.x + scroll.x, device.y + scroll.y};
    const platform::Point next = ClampScroll(wanted, totalSize, GetClientSize());
    if (next == scroll)
        return false;
    scroll = next;
    UpdateScrollBars();
    Invalidate(nullptr);
    // Paints at once instead of waiting for the next paint message.
    if (hwnd)
        (void)platform::UpdateWindow(hwnd);
    return true;
}

bool View::MakeVisible(const platform::Rect& rect)
{
    const platform::Rect visible = GetVisibleRect();
    // A rect already inside the visible part leaves the union unchanged, and nothing scrolls.
    if (platform::UnionRects(visible, rect) == visible)
        return false;
    (void)sheet->Recalculate(false);
    // Centres the rect: with 400 units visible, a rect from 480 to 520 has its middle at 500 and
    // the left edge goes to 300.
    const int x = (rect.left + rect.right) / 2 - visible.Width() / 2;
    const int y = (rect.top + rect.bottom) / 2 - visible.Height() / 2;
    return ScrollToLogical({x, y});
}

void View::SetZoom(int mode, int percent)
{
    EndEdit(true);
    // Must be read before the zoom is stored, since the mapping takes its percentage from the
    // sheet.
    const platform::Rect visible = GetVisibleRect();
    const platform::Point centre{(visible.left + visible.right) / 2, (visible.top + visible.bottom) / 2};
    sheet->zoom[0] = mode;
    // With 0, as ZoomFit and ZoomToggle pass, the stored percentage is kept for later use.
    if (percent != 0)
        sheet->zoom[1] = percent;
    UpdateScrollSizes();
    // The noted centre goes to the middle of the window.
    const ViewMapping mapping = GetMapping();
    const platform::Size client = GetClientSize();
    // A centre at 300 zoomed to 200 percent lies at 600; without centring, an 800 pixel wide
    // client scrolls to 600 - 400 = 200. Clamping can then move the centre off the middle near the
    // edges.
    const platform::Point target{mapping.Zoomed(centre.x) + mapping.centring - client.cx / 2,
                                 mapping.Zoomed(centre.y) + mapping.top - client.cy / 2};
    scroll = ClampScroll(target, totalSize, client);
    UpdateScrollBars();
    Invalidate(nullptr);
}

void View::ZoomTyped(int percent)
{
    const ZoomChoice choice = TypedZoom(percent);
    SetZoom(choice.mode, choice.percent);
}

void View::ZoomStep(int step)
{
    const ZoomChoice choice = StepZoom(sheet->zoom[0], sheet->zoom[1], step);
    SetZoom(choice.mode, choice.percent);
}

void View::ZoomToggle() { SetZoom(ToggleZoom(sheet->zoom[0]).mode, 0); }

void View::Invalidate(const platform::Rect* rect)
{
    if (!hwnd)
        return;
    if (!rect)
    {
        (void)platform::InvalidateRect(hwnd, nullptr, false);
        return;
    }
    platform::Rect device = LogicalToDevice(*rect);
    // One pixel more on each side covers edges that rounding at the current zoom may shift.
    device.Inflate(1, 1);
    (void)platform::InvalidateRect(hwnd, &device, false);
}

platform::Rect View::GetFrameRect(const platform::Rect& rect) const
{
    const platform::HWND frame = hwnd ? platform::GetParent(hwnd) : nullptr;
    if (!frame)
        return rect;
    // An empty rectangle stands for a maximised frame; OnDestroy stores it in the sheet like any
    // other.
    if (IsFrameMaximised())
        return {};
    platform::Rect placed;
    if (!platform::GetWindowRect(frame, &placed))
        return rect;
    const platform::HWND parent = platform::GetParent(frame);
    // GetWindowRect answers in screen coordinates; with a parent the corners become relative to
    // its client area, otherwise they stay as they are.
    platform::Point corners[2] = {{placed.left, placed.top}, {placed.right, placed.bottom}};
    if (parent)
        (void)platform::MapWindowPoints(nullptr, parent, corners, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void View::OnSize(platform::UINT, int, int)
{
    // Under a positive mode, such as the 1 of ZoomFit, the document's size is worked out again for
    // the new client area.
    if (sheet->zoom[0] > 0)
        UpdateScrollSizes();
    scroll = ClampScroll(scroll, totalSize, GetClientSize());
    UpdateScrollBars();
}

void View::OnInitialUpdate()
{
    (void)sheet->Recalculate(false);
    UpdateScrollSizes();
    Invalidate(nullptr);
}

void View::OnDestroy()
{
    if (tooltip)
        (void)platform::DestroyWindow(tooltip);
    tooltip = nullptr;
    tooltipTool = false;
    if (sheet)
    {
        // The frame is measured while the window handle still exists; without a frame the saved
        // rectangle is passed back unchanged.
        sheet->viewRect = GetFrameRect(sheet->viewRect);
        EndEdit(false);
    }
}

bool View::Owns(const Object* object) const
{
    if (!object)
        return false;
    // Compares addresses only and never reads through the pointer, so an object already deleted
    // can be asked about.
    for (const auto& owned : sheet->GetObjects())
        if (owned.get() == object)
            return true;
    return false;
}

void View::ForgetObject(const Object* object)
{
    // Clears by address alone, without searching the sheet, so it works whether or not the object
    // is still listed there.
    if (contextObject == object)
        contextObject = nullptr;
    if (dragObject == object)
        dragObject = nullptr;
    if (editObject == object)
        editObject = nullptr;
}

void View::ForgetMissingObjects()
{
    // For when the sheet's objects may have changed as a whole: each pointer survives only if its
    // object is still in the list.
    if (!Owns(contextObject))
        contextObject = nullptr;
    if (!Owns(dragObject))
        dragObject = nullptr;
    if (!Owns(editObject))
        editObject = nullptr;
}

Object* View::GetContextObject()
{
    // Checked at each request, so callers get an object the sheet still holds or null.
    if (!Owns(contextObject))
        contextObject = nullptr;
    return contextObject;
}

bool View::IsFrameMaximised() const
{
    const platform::HWND frame = hwnd ? platform::GetParent(hwnd) : nullptr;
    if (!frame)
        return false;
    // A maximised frame covers its owner's work area: the frame reports it through its rectangle.
    return framedMaximised;
}
