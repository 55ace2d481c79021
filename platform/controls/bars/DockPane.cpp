/*
 * Runs a pane whose right edge can be dragged to resize it. A press on the strip captures the
 * mouse and records the grip, each move is turned into a wanted width, and ResizeDockPane clamps
 * it, moves the window and calls the listener. The move brings a WM_SIZE, which lays the content
 * out again. The limits, drag flag and listener live in a state object kept per window.
 */
#include "platform/controls/bars/DockPane.h"

#include <algorithm>

#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"

namespace platform {

namespace {

using namespace controls;

struct DockPaneState
{
    int minWidth = 11;
    int maxWidth = 999;
    bool dragging = false;
    int grabOffset = 0; // from the mouse to the right edge, kept while dragging
    DockPaneWidthListener listener;
};

int DockPaneClientWidth(HWND hwnd)
{
    Rect client;
    GetClientRect(hwnd, &client);
    return client.Width();
}

bool OverDockSplitter(HWND hwnd, int x)
{
    const int width = DockPaneClientWidth(hwnd);
    return x >= width - DockPaneSplitterWidth && x < width;
}

void LayOutDockContent(HWND hwnd, int cx, int cy)
{
    // The content never gets a negative width: in a pane narrower than the 4-pixel strip it
    // shrinks to 0.
    if (HWND content = GetWindow(hwnd, GW_CHILD))
        MoveWindow(content, 0, 0, std::max(cx - DockPaneSplitterWidth, 0), cy, true);
}

void ResizeDockPane(HWND hwnd, DockPaneState& s, int wanted)
{
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const int width = std::clamp(wanted, s.minWidth, std::max(s.minWidth, s.maxWidth));
    Rect window;
    GetWindowRect(hwnd, &window);
    // An unchanged width stops here, so the listener hears only of real changes, not of every
    // mouse move at a limit.
    if (width == window.Width())
        return;
    // GetWindowRect answers in screen coordinates, but MoveWindow takes a child's position in its
    // parent's client area.
    Point corner{window.left, window.top};
    if (HWND parent = GetParent(hwnd))
        ScreenToClient(parent, &corner);
    MoveWindow(hwnd, corner.x, corner.y, width, window.Height(), true);
    if (s.listener)
        s.listener(width);
}

void PaintDockPane(HWND hwnd)
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    const Rect client = paint.Client();
    dc->FillRect(client, GetSysColor(COLOR_3DFACE));
    Rect splitter{client.right - DockPaneSplitterWidth, client.top, client.right, client.bottom};
    dc->DrawEdge(splitter, BDR_RAISEDINNER, BF_LEFT | BF_RIGHT);
}

LRESULT HandleDockPane(HWND hwnd, DockPaneState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case DPM_SETLIMITS:
        s.minWidth = std::max(static_cast<int>(static_cast<std::intptr_t>(wParam)), 0);
        // The largest width is raised to the smallest if needed: limits of 200 and 100 become 200
        // and 200. The present width stays until the next drag.
        s.maxWidth = std::max(static_cast<int>(lParam), s.minWidth);
        return 1;
    case DPM_GETWIDTH: return DockPaneClientWidth(hwnd);
    case DPM_ISDRAGGING: return s.dragging;
    case WM_SIZE: LayOutDockContent(hwnd, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam))); return 0;
    case WM_SETCURSOR:
    {
        Point at;
        GetCursorPos(&at);
        ScreenToClient(hwnd, &at);
        // While dragging, the sizing cursor stays even when the mouse has left the strip, as
        // happens once a limit stops the edge.
        if (!s.dragging && !OverDockSplitter(hwnd, at.x))
            break;
        SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_SIZEWE)));
        return 1;
    }
    case WM_LBUTTONDOWN:
    {
        const int x = GET_X_LPARAM(lParam);
        if (!OverDockSplitter(hwnd, x))
            return 0;
        s.dragging = true;
        // Keeps the edge from jumping to the mouse: in a pane 200 wide a press at 198 stores 2, so
        // a move to 250 asks for 252.
        s.grabOffset = DockPaneClientWidth(hwnd) - x;
        SetCapture(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s.dragging)
            ResizeDockPane(hwnd, s, GET_X_LPARAM(lParam) + s.grabOffset);
        return 0;
    case WM_LBUTTONUP:
        if (s.dragging)
        {
            ResizeDockPane(hwnd, s, GET_X_LPARAM(lParam) + s.grabOffset);
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this window.
            s.dragging = false;
            ReleaseCapture();
        }
        return 0;
    // Losing the capture to another window ends the drag too, and the width reached so far stays.
    case WM_CAPTURECHANGED: s.dragging = false; return 0;
    case WM_PAINT: PaintDockPane(hwnd); return 0;
    // WM_PAINT fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

void SetDockPaneWidthListener(HWND pane, DockPaneWidthListener listener)
{
    if (auto* state = StateOf<DockPaneState>(pane))
        state->listener = std::move(listener);
}

LRESULT DockPaneWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchWithState<DockPaneState>(hwnd, message, wParam, lParam, HandleDockPane);
}

bool RegisterDockPaneClass() { return RegisterControlClass(DockPaneClassName, DockPaneWindowProc, 0); }

} // namespace platform
