#include "analysis/text/workshop/WorkshopSplitters.h"

#include "analysis/text/workshop/TextWorkshop.h"
#include "platform/controls/Static.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdint>

namespace quorin
{

namespace
{

using platform::HWND;

bool& Dragging()
{
    static bool dragging = false;
    return dragging;
}

int ClientX(platform::LPARAM lParam)
{
    return platform::GET_X_LPARAM(lParam);
}

void MoveBar(HWND pane, int x)
{
    platform::Rect client;
    (void)platform::GetClientRect(pane, &client);
    const HWND bar = platform::GetDlgItem(pane, SplitterBarId);
    (void)platform::SetWindowPos(bar, platform::HWND_TOP, std::max(0, x), 0, SplitterBand, client.bottom - client.top,
                                 platform::SWP_SHOWWINDOW);
}

} // namespace

void CreateSplitterBar(HWND pane)
{
    (void)platform::ShowWindow(CreateWorkshopControl(pane, platform::StaticClassName, SplitterBarId, platform::SS_GRAYRECT),
                               platform::SW_HIDE);
}

bool OnLexiconBorder(int x)
{
    const WorkshopSession& w = Workshop();
    const int border = w.lexiconPaneWidth;
    return (w.view == ObservationsView || w.view == CorpusView) && x >= border && x < border + SplitterBand;
}

bool HandleSplitterMessage(HWND pane, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    (void)wParam;
    switch (message)
    {
    case platform::WM_SETCURSOR:
    {
        platform::Point p;
        (void)platform::GetCursorPos(&p);
        (void)platform::ScreenToClient(pane, &p);
        if (!Dragging() && !OnLexiconBorder(p.x))
            return false;
        platform::SetCursor(platform::LoadCursor(nullptr, platform::MAKEINTRESOURCE(platform::IDC_SIZEWE)));
        return true;
    }
    case platform::WM_LBUTTONDOWN:
        if (!OnLexiconBorder(ClientX(lParam)))
            return false;
        Dragging() = true;
        (void)platform::SetCapture(pane);
        MoveBar(pane, ClientX(lParam));
        return true;
    case platform::WM_MOUSEMOVE:
        if (!Dragging())
            return false;
        MoveBar(pane, ClientX(lParam));
        return true;
    case platform::WM_LBUTTONUP:
    case platform::WM_CAPTURECHANGED:
    {
        if (!Dragging())
            return false;
        Dragging() = false;
        (void)platform::ShowWindow(platform::GetDlgItem(pane, SplitterBarId), platform::SW_HIDE);
        if (message == platform::WM_LBUTTONUP)
        {
            Workshop().lexiconPaneWidth = std::max(0, ClientX(lParam));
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
