/*
 * Shifts or stretches a dialog's child controls by the change in client size since the previous
 * call. The caller keeps laidOut between calls and must give it the initial client size first,
 * since a negative width stops the work.
 */
#include "analysis/tools/entry/ControlGrowth.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin::tools
{

bool FollowClientGrowth(platform::HWND dialog, platform::Size& laidOut, const ControlGrowthRule& rule)
{
    if (laidOut.cx < 0)
        return false;
    platform::Rect client;
    platform::GetClientRect(dialog, &client);
    const int dx = client.Width() - laidOut.cx;
    const int dy = client.Height() - laidOut.cy;
    // Stored before the controls move, so the next call measures only further growth. From 400 to
    // 450 wide, dx is 50; shrinking gives negative amounts.
    laidOut = {client.Width(), client.Height()};
    if (dx == 0 && dy == 0)
        return false;
    for (platform::HWND child = platform::GetWindow(dialog, platform::GW_CHILD); child != nullptr;
         child = platform::GetWindow(child, platform::GW_HWNDNEXT))
    {
        const int id = platform::GetDlgCtrlID(child);
        const EntryControlGrowth growth = rule(id);
        if (!(growth.right || growth.down || growth.wider || growth.taller))
            continue;
        platform::Rect r;
        GetDlgItemRect(dialog, id, &r);
        const EntryRect grown = GrowEntryControl({r.left, r.top, r.right, r.bottom}, growth, dx, dy);
        MoveDlgItem(dialog, id, {grown.left, grown.top, grown.right, grown.bottom});
    }
    return true;
}

} // namespace quorin::tools
