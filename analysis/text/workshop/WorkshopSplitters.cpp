/*
 * Turns mouse messages on the lexicon pane into new panel sizes. A press looks up the border under
 * the pointer and remembers it in one shared variable, moves slide a bar control, and the release
 * writes the size to the workshop session before the pane is laid out from it. The panels
 * themselves keep their size until that release.
 */
#include "analysis/text/workshop/WorkshopSplitters.h"

#include "analysis/text/workshop/TextWorkshop.h"
#include "platform/controls/Static.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdint>

namespace quorin
{

namespace
{

using platform::HWND;

// One drag at a time for the whole program; NoBorder means that none is running, and the move and
// release messages are then left to the pane.
SplitterBorder& Dragged()
{
    static SplitterBorder dragged = NoBorder;
    return dragged;
}

// The coordinates are signed: while the mouse is captured the pointer can be left of or above the
// pane, which gives negative values.
platform::Point ClientPoint(platform::LPARAM lParam)
{
    return {platform::GET_X_LPARAM(lParam), platform::GET_Y_LPARAM(lParam)};
}

// The upper end is excluded: with a band of 3 from 200, the values 200 to 202 are inside and 203
// is not.
bool Within(int v, int from)
{
    return v >= from && v < from + SplitterBand;
}

// The lexicon border gets a vertical bar over the pane's full height, the others a horizontal one
// as wide as the right area. HWND_TOP keeps it above the sibling controls, and SWP_SHOWWINDOW
// reveals it on the first call.
void MoveBar(HWND pane, SplitterBorder border, platform::Point p)
{
    platform::Rect client;
    (void)platform::GetClientRect(pane, &client);
    const HWND bar = platform::GetDlgItem(pane, SplitterBarId);
    const WorkshopArea area = WorkshopRightArea();
    if (border == LexiconColumnBorder)
        (void)platform::SetWindowPos(bar, platform::HWND_TOP, std::max(0, p.x), 0, SplitterBand,
                                     client.bottom - client.top, platform::SWP_SHOWWINDOW);
    else
        (void)platform::SetWindowPos(bar, platform::HWND_TOP, area.left, std::clamp(p.y, 0, client.bottom), area.width,
                                     SplitterBand, platform::SWP_SHOWWINDOW);
}

// The new size of the dragged border released at p.
void SetDraggedSize(SplitterBorder border, platform::Point p)
{
    WorkshopSession& w = Workshop();
    const WorkshopArea area = WorkshopRightArea();
    switch (border)
    {
    case LexiconColumnBorder: w.lexiconPaneWidth = std::max(0, p.x); break;
    case IllustrationBorder:
        // The band lies above the panel, so its thickness is taken off too: with the area's bottom
        // at 600 and a release at 497, the height is 600 - 497 - 3 = 100. A release at 590 would
        // give 7 and is raised to 20.
        w.illustrationHeight = std::max(LeastIllustrationHeight, area.bottom - p.y - SplitterBand);
        break;
    case CodingPanelBorder: w.codingPanelHeight = std::max(LeastCodingPanelHeight, p.y - area.top); break;
    default: break;
    }
}

} // namespace

void CreateSplitterBar(HWND pane)
{
    (void)platform::ShowWindow(CreateWorkshopControl(pane, platform::StaticClassName, SplitterBarId, platform::SS_GRAYRECT),
                               platform::SW_HIDE);
}

SplitterBorder SplitterBorderAt(int x, int y)
{
    // The other views have no draggable border.
    const WorkshopSession& w = Workshop();
    if (w.view != ObservationsView && w.view != CorpusView)
        return NoBorder;
    if (Within(x, w.lexiconPaneWidth))
        return LexiconColumnBorder;
    const WorkshopArea area = WorkshopRightArea();
    if (x < area.left || x >= area.left + area.width)
        return NoBorder;
    // A squeezed answer can bring both bands together: the upper one wins.
    if (area.codingBottom >= 0 && Within(y, area.codingBottom))
        return CodingPanelBorder;
    if (area.illustrationTop >= 0 && Within(y, area.illustrationTop - SplitterBand))
        return IllustrationBorder;
    return NoBorder;
}

// The same test as the first one in SplitterBorderAt, for callers that have no y.
bool OnLexiconBorder(int x)
{
    const WorkshopSession& w = Workshop();
    return (w.view == ObservationsView || w.view == CorpusView) && Within(x, w.lexiconPaneWidth);
}

bool HandleSplitterMessage(HWND pane, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    (void)wParam;
    switch (message)
    {
    case platform::WM_SETCURSOR:
    {
        // WM_SETCURSOR carries no position, so the pointer is read in screen pixels and converted.
        platform::Point p;
        (void)platform::GetCursorPos(&p);
        (void)platform::ScreenToClient(pane, &p);
        // During a drag the dragged border decides the arrow, even when the pointer has left its
        // band.
        const SplitterBorder border = Dragged() != NoBorder ? Dragged() : SplitterBorderAt(p.x, p.y);
        if (border == NoBorder)
            return false;
        const unsigned arrow = border == LexiconColumnBorder ? platform::IDC_SIZEWE : platform::IDC_SIZENS;
        platform::SetCursor(platform::LoadCursor(nullptr, platform::MAKEINTRESOURCE(arrow)));
        return true;
    }
    case platform::WM_LBUTTONDOWN:
    case platform::WM_LBUTTONDBLCLK: // a quick second press drags as well
    {
        const platform::Point p = ClientPoint(lParam);
        const SplitterBorder border = SplitterBorderAt(p.x, p.y);
        if (border == NoBorder)
            return false;
        Dragged() = border;
        (void)platform::SetCapture(pane);
        MoveBar(pane, border, p);
        return true;
    }
    case platform::WM_MOUSEMOVE:
        if (Dragged() == NoBorder)
            return false;
        MoveBar(pane, Dragged(), ClientPoint(lParam));
        return true;
    case platform::WM_LBUTTONUP:
    case platform::WM_CAPTURECHANGED:
    {
        const SplitterBorder border = Dragged();
        if (border == NoBorder)
            return false;
        // Cleared before ReleaseCapture, which itself sends WM_CAPTURECHANGED: that nested message
        // then finds no drag and returns. When the capture is lost in another way, the bar is
        // hidden and the old size stays.
        Dragged() = NoBorder;
        (void)platform::ShowWindow(platform::GetDlgItem(pane, SplitterBarId), platform::SW_HIDE);
        if (message == platform::WM_LBUTTONUP)
        {
            SetDraggedSize(border, ClientPoint(lParam));
            (void)platform::ReleaseCapture();
            LayOutTextWorkshop();
            (void)platform::InvalidateRect(pane, nullptr, true);
        }
        return true;
    }
    default: return false;
    }
}

} // namespace quorin
