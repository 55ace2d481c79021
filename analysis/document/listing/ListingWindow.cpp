/*
 * Shows a listing file in a modal dialog and keeps its controls fitted to the window.
 * RunListingWindow hands the content to ListingWindowProc, which fills the controls once at
 * initialisation and then reacts to resizing, the tab key and the closing buttons. Layout works by
 * growth, not from absolute positions, so the last client size is remembered in one shared record
 * and updated after each resize. The tab width is shared too and outlives the window.
 */
#include "analysis/document/listing/ListingWindow.h"

#include "analysis/shell/dialogs/DialogLauncher.h"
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

// With a count of 1, EM_SETTABSTOPS repeats the one distance: 32 puts stops at 32, 64, 96 and so
// on. The message does not redraw the text, so a change made while the window is visible needs an
// InvalidateRect after it.
void ApplyListingTabs(platform::HWND dialog)
{
    int width = ListingTabWidth();
    platform::SendDlgItemMessage(dialog, ListingTextField, platform::EM_SETTABSTOPS, 1,
                                 reinterpret_cast<platform::LPARAM>(&width));
}

// A child's rectangle in its dialog's client coordinates.
platform::Rect ListingChildRect(platform::HWND dialog, platform::HWND child)
{
    // GetWindowRect answers in screen coordinates, but MoveWindow places a child relative to its
    // parent's client area, hence the conversion of both corners.
    platform::Rect r;
    platform::GetWindowRect(child, &r);
    platform::Point topLeft{r.left, r.top};
    platform::Point bottomRight{r.right, r.bottom};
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
    platform::ShowWindow(platform::GetDlgItem(dialog, ListingTooLongNote), shown < 0 ? platform::SW_SHOW : platform::SW_HIDE);
    // Recoding is offered only for a listing limited to a random sample.
    platform::EnableWindow(platform::GetDlgItem(dialog, ListingRecodeButton), content.randomLimit);
    return shown;
}

bool OnListingKey(platform::HWND dialog, unsigned virtualKey, bool shift)
{
    if (virtualKey != platform::VK_F5)
        return false;
    int& width = ListingTabWidth();
    // There is no upper limit here. Narrowing stops at 1, so the distance sent to the control
    // stays positive.
    width = shift ? (width > 1 ? width - 1 : 1) : width + 1;
    ApplyListingTabs(dialog);
    platform::InvalidateRect(platform::GetDlgItem(dialog, ListingTextField), nullptr, true);
    return true;
}

// Growth is added to where each control stands now, so it must be the change since the previous
// layout, and a negative value shrinks. With a grownHeight of 40, a text bottom at 300 goes to 340
// and a button top at 310 goes to 350, which keeps their gap of 10.
void LayoutListingDialog(platform::HWND dialog, int grownWidth, int grownHeight)
{
    for (int id = 1; id <= 25; id++)
    {
        platform::HWND child = platform::GetDlgItem(dialog, id);
        if (child == nullptr)
            continue;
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

namespace
{

// The client size the last layout was made for, by window.
struct ListingWindowSize
{
    platform::HWND dialog = nullptr;
    int width = 0;
    int height = 0;
};

// There is one record for all listing windows, so the dialog handle in it tells whose size it is.
ListingWindowSize& ListingLastSize()
{
    static ListingWindowSize size;
    return size;
}

void ListingRememberSize(platform::HWND dialog)
{
    platform::Rect r;
    platform::GetClientRect(dialog, &r);
    ListingLastSize() = {dialog, r.right - r.left, r.bottom - r.top};
}

} // namespace

platform::INT_PTR ListingWindowProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_INITDIALOG:
        (void)FillListingWindow(dialog, *reinterpret_cast<const ListingWindowContent*>(lParam));
        // Taken after filling and before any layout, this size is the base from which the first
        // resize is measured.
        ListingRememberSize(dialog);
        return 1;
    case platform::WM_SIZE:
        // A WM_SIZE that comes before initialisation finds no matching handle and is skipped, as
        // there is no earlier size to compare with.
        if (ListingLastSize().dialog == dialog)
        {
            const int width = platform::LOWORD(static_cast<platform::WPARAM>(lParam));
            const int height = platform::HIWORD(static_cast<platform::WPARAM>(lParam));
            LayoutListingDialog(dialog, width - ListingLastSize().width, height - ListingLastSize().height);
            ListingLastSize().width = width;
            ListingLastSize().height = height;
        }
        return 1;
    case platform::WM_KEYDOWN:
        return OnListingKey(dialog, static_cast<unsigned>(wParam), platform::GetKeyState(platform::VK_SHIFT) < 0) ? 1
                                                                                                                 : 0;
    case platform::WM_COMMAND:
    {
        const int id = platform::LOWORD(wParam);
        // The close box reaches a dialog as IDCANCEL, so it gives the same result 4 as the OK
        // button.
        if (id == 4 || id == platform::IDCANCEL || id == platform::IDOK)
            platform::EndDialog(dialog, 4);
        else if (id == 12)
            platform::EndDialog(dialog, 12);
        return 1;
    }
    case platform::WM_DESTROY:
        // Window handles can be reused, so the record is cleared lest a later dialog be laid out
        // from this one's size.
        if (ListingLastSize().dialog == dialog)
            ListingLastSize() = {};
        return 0;
    default: return 0;
    }
}

int RunListingWindow(const ListingWindowContent& content)
{
    // The content is passed by address and read during WM_INITDIALOG. It stays valid because the
    // modal call returns only after the dialog has ended.
    return static_cast<int>(RunModalDialog("IDD_260_LISTER", ListingWindowProc,
                                           reinterpret_cast<platform::LPARAM>(&content)));
}

} // namespace quorin
