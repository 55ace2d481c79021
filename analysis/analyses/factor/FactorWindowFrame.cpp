/*
 * Runs the common part of the dialogs around a factor map and leaves the rest to the caller's
 * handlers. FactorWindowMessage routes dialog messages to those handlers and turns a key press
 * into a command number through FactorMapKeyCommand. LayoutFactorWindow shifts or stretches the
 * child windows by the difference between the present client area and the one the caller kept, so
 * that state lives with the caller. SetFactorWindowCaption completes the current sample's
 * description and writes it into the title.
 */
#include "analysis/analyses/factor/FactorWindowFrame.h"

#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/tabulation/SampleCaption.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

int FactorMapKeyCommand(unsigned key, bool shift)
{
    switch (key)
    {
    case platform::VK_F12: return 1;
    // Shift picks the lower number on F5 to F8 (F5 gives 3, Shift+F5 gives 2) but the higher one
    // on F11 (10, with Shift 11).
    case platform::VK_F5: return shift ? 2 : 3;
    case platform::VK_F6: return shift ? 4 : 5;
    case platform::VK_F7: return shift ? 6 : 7;
    case platform::VK_F8: return shift ? 8 : 9;
    case platform::VK_F11: return shift ? 11 : 10;
    case platform::VK_F4: return 14;
    default: return 0;
    }
}

void SetFactorWindowCaption(platform::HWND dialog, const std::string& baseCaption, int resultKind, int selectedCount)
{
    const SurveyDocument& doc = EngineSurvey();
    SampleDescription sample = CurrentSample(doc);
    sample.resultKind = resultKind;
    // Zero is a real count and is kept; a negative one asks for the counting pass's.
    sample.selectedCount = selectedCount >= 0 ? selectedCount : SelectedObservationCount();
    sample.passingCount = sample.selectedCount;
    SetTitleWithSampleInfo(dialog, baseCaption, sample);
}

void LayoutFactorWindow(platform::HWND dialog, platform::HWND map, int mapPlace, platform::Rect& client,
                        const std::function<bool(int id)>& moves)
{
    platform::Rect now;
    // An empty client means no earlier layout to compare with. It is left as it is here, so the
    // caller must store the first client area itself.
    if (!platform::GetClientRect(dialog, &now) || client.IsEmpty())
        return;
    // From 400 x 300 to 450 x 320, dx is 50 and dy 20: a 300 x 200 map becomes 350 x 220, and a
    // control at x 310 that moves goes to 360.
    const int dx = now.Width() - client.Width();
    const int dy = now.Height() - client.Height();
    client = now;
    if (dx == 0 && dy == 0)
        return;
    for (platform::HWND child = platform::GetWindow(dialog, platform::GW_CHILD); child != nullptr;
         child = platform::GetWindow(child, platform::GW_HWNDNEXT))
    {
        const int id = platform::GetDlgCtrlID(child);
        platform::Rect r;
        (void)platform::GetWindowRect(child, &r);
        // GetWindowRect answers in screen coordinates while MoveWindow places a child in its
        // parent's client coordinates, hence the conversion.
        platform::Point topLeft{r.left, r.top};
        (void)platform::ScreenToClient(dialog, &topLeft);
        if (child == map || id == mapPlace)
            (void)platform::MoveWindow(child, topLeft.x, topLeft.y, std::max(1, r.Width() + dx),
                                       std::max(1, r.Height() + dy), true);
        else if (moves(id))
            (void)platform::MoveWindow(child, topLeft.x + dx, topLeft.y, r.Width(), r.Height(), true);
    }
}

platform::INT_PTR FactorWindowMessage(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam, const FactorWindowHandlers& h)
{
    // Calling an empty std::function throws, so each handler must be set before its message can
    // arrive. Returning 0 leaves the message to the dialog's default handling.
    switch (message)
    {
    case platform::WM_INITDIALOG: h.init(dialog); return 1;
    case platform::WM_ACTIVATE: h.activate(platform::LOWORD(wParam) != platform::WA_INACTIVE); return 0;
    case platform::WM_SYSCOLORCHANGE: h.refresh(); return 1;
    case platform::WM_SIZE: h.layout(dialog); return 1;
    case platform::WM_WINDOWPOSCHANGING:
        KeepWindowInPlace(reinterpret_cast<platform::WINDOWPOS*>(lParam));
        return 1;
    case platform::WM_KEYDOWN:
        // The close is posted, not sent, so this key message is finished before the close handler
        // runs.
        if (wParam == platform::VK_ESCAPE)
            (void)platform::PostMessage(dialog, platform::WM_CLOSE, 0, 0);
        else
            (void)h.key(FactorMapKeyCommand(static_cast<unsigned>(wParam), platform::GetKeyState(platform::VK_SHIFT) < 0),
                        platform::GetKeyState(platform::VK_CONTROL) < 0);
        return 1;
    case platform::WM_COMMAND: h.command(dialog, platform::LOWORD(wParam)); return 1;
    case platform::WM_CLOSE: h.close(dialog); return 1;
    default:
        if (message == 0xC001)
        {
            h.recompute(dialog);
            return 1;
        }
        return 0;
    }
}

} // namespace quorin
