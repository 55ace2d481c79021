/*
 * Fills a listing dialog from a text file, changes its tab stops on F5 and rearranges its controls
 * when the dialog grows. The tab width is one process-wide value: filling a window applies it and
 * the key handler alters it, so a width chosen in one listing carries over to the next. The
 * controls are found by their numeric ids.
 */
#include "analysis/document/ListingWindow.h"

#include "analysis/shell/dialogs/MenusAndViews.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

constexpr int ListingTitleField = 5;
constexpr int ListingTextField = 6;
constexpr int ListingRecodeButton = 12;
constexpr int ListingNotesField = 20;
constexpr int ListingTooLongNote = 21;

void ApplyListingTabs(platform::HWND dialog)
{
    // A count of 1 with the address of one int makes the edit control repeat that width across the
    // whole line.
    int width = ListingTabWidth();
    platform::SendDlgItemMessage(dialog, ListingTextField, platform::EM_SETTABSTOPS, 1,
                                 reinterpret_cast<platform::LPARAM>(&width));
}

// A child's rectangle in its dialog's client coordinates.
platform::Rect ListingChildRect(platform::HWND dialog, platform::HWND child)
{
    platform::Rect r;
    platform::GetWindowRect(child, &r);
    platform::Point topLeft{r.left, r.top};
    platform::Point bottomRight{r.right, r.bottom};
    // GetWindowRect answers in screen coordinates, while MoveWindow takes a child's position
    // relative to its parent.
    platform::ScreenToClient(dialog, &topLeft);
    platform::ScreenToClient(dialog, &bottomRight);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

} // namespace

int& ListingTabWidth()
{
    static int width = 32;
    return width;
}

int FillListingWindow(platform::HWND dialog, const ListingWindowContent& content)
{
    ApplyListingTabs(dialog);
    platform::SetDlgItemText(dialog, ListingTitleField, content.title.c_str());
    platform::SetDlgItemText(dialog, ListingNotesField, content.notes.c_str());
    const int shown = LoadTextFileIntoDlgItem(dialog, ListingTextField, content.file, 0);
    // A negative result from the loader shows the note; zero or more hides it, which also clears
    // one left by an earlier fill.
    platform::ShowWindow(platform::GetDlgItem(dialog, ListingTooLongNote), shown < 0 ? platform::SW_SHOW : platform::SW_HIDE);
    platform::EnableWindow(platform::GetDlgItem(dialog, ListingRecodeButton), content.randomLimit);
    return shown;
}

bool OnListingKey(platform::HWND dialog, unsigned virtualKey, bool shift)
{
    if (virtualKey != platform::VK_F5)
        return false;
    int& width = ListingTabWidth();
    // F5 widens by one and Shift+F5 narrows by one, never below 1: 32 becomes 33 or 31.
    width = shift ? (width > 1 ? width - 1 : 1) : width + 1;
    ApplyListingTabs(dialog);
    // Changing tab stops does not redraw text already on screen.
    platform::InvalidateRect(platform::GetDlgItem(dialog, ListingTextField), nullptr, true);
    return true;
}

void LayoutListingDialog(platform::HWND dialog, int grownWidth, int grownHeight)
{
    for (int id = 1; id <= 25; id++)
    {
        platform::HWND child = platform::GetDlgItem(dialog, id);
        if (child == nullptr)
            continue;
        // The growths are added to the child's present rectangle, so they are changes since the
        // last layout, not sizes. With a growth of 30 by 20, the text field's right edge goes from
        // 400 to 430 and its bottom from 300 to 320.
        platform::Rect r = ListingChildRect(dialog, child);
        const bool movesDown = id == 4 || (id >= 8 && id <= 12) || id == ListingNotesField || id == ListingTooLongNote;
        if (movesDown)
            r = {r.left, r.top + grownHeight, r.right, r.bottom + grownHeight};
        else if (id == ListingTitleField)
            r.right += grownWidth;
        else if (id == ListingTextField)
        {
            r.right += grownWidth;
            r.bottom += grownHeight;
        }
        else
            continue;
        platform::MoveWindow(child, r.left, r.top, r.right - r.left, r.bottom - r.top, true);
    }
}

} // namespace quorin
