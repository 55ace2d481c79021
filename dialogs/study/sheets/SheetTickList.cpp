/*
 * Gives an ordinary list box a tick on each line, kept as 1 or 0 in the line's item data so that
 * no separate array has to follow the list. Filling and setting write that value, and the query
 * and the drawing read it back. The drawing only happens if the owning dialog passes its draw
 * requests on.
 */
#include "dialogs/study/sheets/SheetTickList.h"

#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "ui/window/ControlFunctions.h"

namespace {

constexpr int TickBoxSize = 11;

} // namespace

void FillTickList(platform::HWND list, const Strings& names, const std::vector<bool>& ticks)
{
    // The lines must exist before their item data can be set. Names beyond the end of ticks are
    // given no tick value here.
    FillListBox(list, names);
    for (int line = 0; line < names.GetCount() && line < static_cast<int>(ticks.size()); ++line)
        (void)platform::SendMessage(list, platform::LB_SETITEMDATA, static_cast<platform::WPARAM>(line),
                                    ticks[static_cast<std::size_t>(line)] ? 1 : 0);
}

bool IsTickListLineTicked(platform::HWND list, int line)
{
    // Comparing with 1 also gives false for a line that does not exist, where the message returns
    // -1.
    return platform::SendMessage(list, platform::LB_GETITEMDATA, static_cast<platform::WPARAM>(line), 0) == 1;
}

// Changing item data does not repaint a list box, so the list is invalidated as well.
void SetTickListLine(platform::HWND list, int line, bool ticked)
{
    (void)platform::SendMessage(list, platform::LB_SETITEMDATA, static_cast<platform::WPARAM>(line), ticked ? 1 : 0);
    (void)platform::InvalidateRect(list, nullptr, true);
}

void DrawTickListLine(const platform::DRAWITEMSTRUCT& item)
{
    // Windows sends an item number of -1 when an empty list box gets the focus; there is no line
    // to draw then.
    if (item.hDC == nullptr || static_cast<int>(item.itemID) < 0)
        return;
    platform::DeviceContext& dc = *item.hDC;
    const platform::Rect& r = item.rcItem;
    const bool selected = (item.itemState & platform::ODS_SELECTED) != 0;
    dc.FillRect(r, platform::GetSysColor(platform::COLOR_WINDOW));
    const int top = r.top + (r.bottom - r.top - TickBoxSize) / 2;
    const platform::Rect box{r.left + 2, top, r.left + 2 + TickBoxSize, top + TickBoxSize};
    dc.FrameRect(box, *platform::CreateSolidBrush(0x000000));
    // The mark is inset by 3 on each side, which leaves a 5 by 5 square in the box of 11.
    if (item.itemData == 1)
        dc.FillRect(platform::Rect{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3}, 0x000000);
    platform::Rect text{box.right + 4, r.top, r.right, r.bottom};
    // The highlight starts after the box, so the black frame and mark stay on the window colour.
    if (selected)
        dc.FillRect(text, platform::GetSysColor(platform::COLOR_HIGHLIGHT));
    (void)dc.SetBkMode(platform::TRANSPARENT);
    (void)dc.SetTextColor(platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHTTEXT : platform::COLOR_WINDOWTEXT));
    text.left += 2;
    const String line = GetListBoxText(item.hwndItem, static_cast<int>(item.itemID));
    (void)dc.DrawText(line.GetText(), text, platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_VCENTER |
                                                platform::DT_NOPREFIX);
}
