/*
 * Adds two mouse drags to the question list by replacing its window procedure. A press in the left
 * margin moves the selected rows, and a press further right extends the selection from the pressed
 * row. Each drag runs its own message loop until the left button is released, with the mouse
 * captured so that positions outside the list still arrive. DragHitRow turns positions into a row,
 * -2 for above or -1 for below; -3 stands for no drop. SubclassQuestionList must come before the
 * drags and ForgetQuestionList before the list is destroyed.
 */
#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/Groups.h"
#include "analysis/design/model/StructuralEdits.h"
#include "analysis/design/view/QuestionnaireView.h"
#include "analysis/design/view/ViewParts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/draw/PictureCursors.h"
#include "platform/controls/lists/ListView.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr int DragMargin = 9;
constexpr int CursorMargin = 8;
constexpr int FirstScrollDelay = 30;

// Maps each subclassed list to the window procedure it had before, which DragListProc calls for
// whatever it does not handle itself.
std::map<HWND, platform::WNDPROC>& ListProcs()
{
    static std::map<HWND, platform::WNDPROC> procs;
    return procs;
}

int TopRow(HWND list) { return static_cast<int>(platform::SendMessage(list, platform::LVM_GETTOPINDEX, 0, 0)); }

int VisibleRows(HWND list) { return static_cast<int>(platform::SendMessage(list, platform::LVM_GETCOUNTPERPAGE, 0, 0)); }

void Scroll(HWND list, int rows, int delay)
{
    platform::Rect first{};
    // LVM_GETITEMRECT reads from the left field which rectangle is wanted, so it is set before the
    // call.
    first.left = platform::LVIR_BOUNDS;
    (void)platform::SendMessage(list, platform::LVM_GETITEMRECT, 0, reinterpret_cast<platform::LPARAM>(&first));
    (void)platform::SendMessage(list, platform::LVM_SCROLL, 0, rows * (first.bottom - first.top));
    (void)platform::InvalidateRect(list, nullptr, true);
    // The pause sets the scrolling speed: a delay of 30 waits 15 ms. It blocks the thread, so
    // delays must stay short.
    std::this_thread::sleep_for(std::chrono::milliseconds(delay / 2));
}

// The drop line where the row under the point is drawn; the last row's bottom below the rows.
void ShowDropLine(HWND list, int hit)
{
    if (hit >= 0)
        SetDropIndicator(hit, -2);
    else if (hit == -1 && RowCount() > 0)
        SetDropIndicator(RowCount() - 1, -1);
    else
        SetDropIndicator(-1, -3);
    (void)platform::InvalidateRect(list, nullptr, true);
}

// A mouse above or below the list scrolls it one row at a time, faster
// while it stays there.
void ScrollOutside(HWND list, int hit, int& previous, int& delay)
{
    // Moving to another row or to the other side starts again at the slow speed. Each scroll then
    // shortens the delay by one, from 30 down to 2, which is a pause of 1 ms.
    if (hit != previous)
        delay = FirstScrollDelay;
    previous = hit;
    if (hit == -2 && TopRow(list) > 0)
        Scroll(list, -1, delay--);
    else if (hit == -1 && TopRow(list) + VisibleRows(list) < RowCount())
        Scroll(list, 1, delay--);
    delay = std::max(delay, 2);
}

// Follows the mouse until a button is released; the row it was released on
// (-2 above the list, -1 below the rows), or -3 when the drag was given up.
int FollowDrag(HWND list)
{
    int delay = FirstScrollDelay;
    int previous = -3;
    int hit = -3;
    platform::MSG msg;
    while (platform::GetMessage(&msg, nullptr, 0, 0) > 0)
    {
        // The loop takes messages straight from the queue, so Escape has to be caught here to give
        // up the drag.
        if (msg.message == platform::WM_KEYDOWN && msg.wParam == platform::VK_ESCAPE)
            return -3;
        if (msg.message != platform::WM_MOUSEMOVE && msg.message != platform::WM_LBUTTONUP)
        {
            (void)platform::DispatchMessage(&msg);
            continue;
        }
        // The coordinates are read as signed numbers: with the mouse captured, a point above the
        // list has a negative y, which DragHitRow reports as -2.
        hit = DragHitRow(list, platform::Point{platform::GET_X_LPARAM(msg.lParam), platform::GET_Y_LPARAM(msg.lParam)});
        if (msg.message == platform::WM_LBUTTONUP)
            return hit;
        ScrollOutside(list, hit, previous, delay);
        ShowDropLine(list, hit);
    }
    return -3;
}

// The rows between the anchor and the row under the mouse are selected (the
// anchor too) until the button is released; the release goes to the list.
void ExtendByDrag(HWND list, int anchor, platform::WNDPROC own)
{
    DesignerState& d = Designer();
    int delay = FirstScrollDelay;
    int previous = -3;
    platform::MSG msg;
    while (platform::GetMessage(&msg, nullptr, 0, 0) > 0)
    {
        if (msg.message != platform::WM_MOUSEMOVE && msg.message != platform::WM_LBUTTONUP)
        {
            (void)platform::DispatchMessage(&msg);
            continue;
        }
        const int hit = DragHitRow(list, platform::Point{platform::GET_X_LPARAM(msg.lParam), platform::GET_Y_LPARAM(msg.lParam)});
        if (msg.message == platform::WM_MOUSEMOVE)
            ScrollOutside(list, hit, previous, delay);
        const int visibleEnd = std::min(RowCount() - 1, TopRow(list) + VisibleRows(list) - 1);
        // An empty range to begin with: no row satisfies both limits until a case below sets them.
        int from = 1;
        int to = 0;
        if (hit == -1)
            from = anchor + 1, to = visibleEnd;
        else if (hit == -2)
            from = TopRow(list), to = anchor;
        else if (hit >= 0)
            from = std::min(anchor + 1, hit), to = std::max(anchor - 1, hit);
        // With anchor 5, a hit on 8 gives rows 6 to 8 and a hit on 2 gives rows 2 to 4. The loop
        // leaves the anchor out, so it keeps its selection, and a hit on 5 leaves it alone
        // selected.
        d.selected.resize(d.rows.size(), 0);
        for (int r = 0; r < RowCount(); r++)
            if (r != anchor)
                d.selected[static_cast<std::size_t>(r)] = r >= from && r <= to ? 1 : 0;
        if (d.refreshView)
            d.refreshView();
        if (msg.message == platform::WM_LBUTTONUP)
        {
            // The list handled the press itself, so its own procedure also gets the release, to
            // end its handling of the click.
            if (own)
                (void)platform::CallWindowProc(own, list, msg.message, msg.wParam, msg.lParam);
            return;
        }
    }
}

platform::LRESULT DragListProc(HWND list, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    const platform::WNDPROC own = ListProcs()[list];
    if (message == platform::WM_LBUTTONDOWN && platform::GET_X_LPARAM(lParam) >= DragMargin &&
        (wParam & (platform::MK_CONTROL | platform::MK_SHIFT)) == 0 && own)
    {
        // The list handles the press first, so that the test below sees the new selection. Only a
        // single selected row under the mouse can become the anchor.
        const platform::LRESULT handled = platform::CallWindowProc(own, list, message, wParam, lParam);
        const int row = DragHitRow(list, platform::Point{platform::GET_X_LPARAM(lParam), platform::GET_Y_LPARAM(lParam)});
        if (row >= 0 && CountSelectedRows(3) == 1 && IsRowSelected(row))
        {
            (void)platform::SetCapture(list);
            ExtendByDrag(list, row, own);
            (void)platform::ReleaseCapture();
        }
        return handled;
    }
    if (message == platform::WM_LBUTTONDOWN && platform::GET_X_LPARAM(lParam) < DragMargin)
    {
        const int row = DragHitRow(list, platform::Point{platform::GET_X_LPARAM(lParam), platform::GET_Y_LPARAM(lParam)});
        if (row >= 0)
        {
            // Pressing a row that is already selected keeps the selection, so several rows can be
            // moved together. The press is not passed to the list, which could change the
            // selection.
            if (!IsRowSelected(row))
                SelectRow(row, 3, 0);
            MoveRowsByDrag(list);
            return 0;
        }
    }
    if (message == platform::WM_SETCURSOR)
    {
        platform::Point at{};
        (void)platform::GetCursorPos(&at);
        (void)platform::ScreenToClient(list, &at);
        // Returning 1 tells Windows that the cursor is set; the list's own handling would replace
        // it.
        if (at.x < CursorMargin)
        {
            (void)platform::SetCursor(DragCursor());
            return 1;
        }
    }
    return own ? platform::CallWindowProc(own, list, message, wParam, lParam) : 0;
}

} // namespace

// A point level with or below the top that meets no row also gives -1, as does an item the model
// no longer has.
int DragHitRow(HWND list, platform::Point at)
{
    platform::Rect client{};
    platform::GetClientRect(list, &client);
    if (at.y < 0)
        return -2;
    platform::LVHITTESTINFO info;
    info.pt = at;
    const int item = static_cast<int>(platform::SendMessage(list, platform::LVM_HITTEST, 0, reinterpret_cast<platform::LPARAM>(&info)));
    if (item >= 0 && item < RowCount())
        return item;
    return -1;
}

platform::HCURSOR DragCursor()
{
    return LoadPictureCursor(DragCursorId, platform::Point{0, 0});
}

void MoveRowsByDrag(HWND list)
{
    Designer().currentRow = GetSelectedRowIndex(3);
    (void)platform::SetCursor(DragCursor());
    (void)platform::SetCapture(list);
    const int hit = FollowDrag(list);
    (void)platform::ReleaseCapture();
    // The drop line is cleared before the result is tested, so it also vanishes when the drag was
    // given up.
    SetDropIndicator(-1, -3);
    (void)platform::InvalidateRect(list, nullptr, true);
    if (hit == -3)
        return;
    SurveyDocument& doc = TheSurvey();
    // The values -2 and -1 are passed on as well, for drops above or below the rows. Groups are
    // rebuilt after the move because they have to match the new order, and the view is refreshed
    // last.
    MoveSelectedRows(doc, hit, true);
    RebuildQuestionGroups(doc);
    if (Designer().refreshView)
        Designer().refreshView();
}

void SubclassQuestionList(HWND list)
{
    // A second subclassing would store DragListProc as the list's own procedure, and it would then
    // call itself without end.
    if (list == nullptr || ListProcs().count(list) != 0)
        return;
    ListProcs()[list] = reinterpret_cast<platform::WNDPROC>(
        platform::SetWindowLongPtr(list, platform::GWL_WNDPROC, reinterpret_cast<platform::LONG_PTR>(&DragListProc)));
}

// Puts the former procedure back and drops the entry. Windows can reuse a handle, and a leftover
// entry would stop a new list with the same handle from being subclassed.
void ForgetQuestionList(HWND list)
{
    const auto found = ListProcs().find(list);
    if (found == ListProcs().end())
        return;
    (void)platform::SetWindowLongPtr(list, platform::GWL_WNDPROC, reinterpret_cast<platform::LONG_PTR>(found->second));
    ListProcs().erase(found);
}

} // namespace quorin
