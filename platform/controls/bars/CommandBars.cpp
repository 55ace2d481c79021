/*
 * Keeps a flat list of toolbars, each tagged with a row number, and turns it into window positions
 * on the frame. The list order is the left-to-right order within a row, so adding, hosting or
 * hiding is a change to the list or the maps followed by RecalcLayout. FillButtons rebuilds a
 * toolbar from its stored ids, looking up the hosted controls and icon indexes that the bars share
 * by command id. Those maps must therefore be updated before FillButtons runs, and the buttons
 * must exist before RecalcLayout asks the toolbar where they are.
 */
#include "platform/controls/bars/CommandBars.h"

#include "platform/controls/bars/Toolbar.h"
#include "platform/controls/lists/ImageList.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int CommandBarButtonWidth = 24;
// Used both as the separator's width in the toolbar and in BarWidth, so the window is sized for
// what it holds.
constexpr int CommandBarSeparatorWidth = 8;

} // namespace

CommandBars::CommandBars(HWND frame) : frame(frame) {}

CommandBars::~CommandBars()
{
    // The image list is the only handle released here; the menu, the toolbar windows and the
    // hosted controls are left alone.
    if (images != nullptr)
        (void)ImageList_Destroy(images);
}

void CommandBars::SetMenuBar(HMENU menu)
{
    menuBar = menu;
    if (frame != nullptr)
        SetMenu(frame, menu);
}

CommandBars::Bar* CommandBars::Find(HWND bar)
{
    for (Bar& b : bars)
        if (b.window == bar)
            return &b;
    return nullptr;
}

const CommandBars::Bar* CommandBars::Find(HWND bar) const
{
    for (const Bar& b : bars)
        if (b.window == bar)
            return &b;
    return nullptr;
}

HWND CommandBars::AddToolBar(const std::string& title, HWND beside)
{
    if (!RegisterToolbarClass())
        return nullptr;
    const DWORD style = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE | CCS_NODIVIDER;
    HWND window = CreateWindowEx(0, ToolbarClassName, title.c_str(), style, 0, 0, 100, RowHeight, frame, nullptr,
                                 nullptr, nullptr);
    if (window == nullptr)
        return nullptr;
    Bar bar;
    bar.window = window;
    bar.title = title;
    // Points into bars, so its row has to be read before the insert below, which may move the
    // elements. A null or unknown beside finds nothing and opens a new row.
    const Bar* other = Find(beside);
    if (other == nullptr)
    {
        bar.row = rowCount++;
        bars.push_back(bar);
    }
    else
    {
        bar.row = other->row;
        // Just right of the other bar: before the bars that were already right of it.
        auto at = std::find_if(bars.begin(), bars.end(), [&](const Bar& b) { return b.window == beside; });
        // With A and B in the row, adding C beside A gives A, C, B.
        bars.insert(at + 1, bar);
    }
    RecalcLayout();
    return window;
}

std::string CommandBars::GetTitle(HWND bar) const
{
    const Bar* b = Find(bar);
    return b != nullptr ? b->title : std::string();
}

void CommandBars::FillButtons(Bar& bar)
{
    // Deletes the first button until none is left, so the new set never mixes with the old one.
    while (SendMessage(bar.window, TB_BUTTONCOUNT, 0, 0) > 0)
        SendMessage(bar.window, TB_DELETEBUTTON, 0, 0);
    std::vector<TBBUTTON> buttons;
    for (int id : bar.ids)
    {
        TBBUTTON button;
        // Set for separators too: a hosted control's separator keeps its command id, which is how
        // RecalcLayout finds its place.
        button.idCommand = id;
        if (id == 0)
        {
            button.fsStyle = TBSTYLE_SEP;
            // For a separator the toolbar reads iBitmap as a width in pixels, not as a picture
            // index.
            button.iBitmap = CommandBarSeparatorWidth;
        }
        else
        {
            auto host = hosted.find(id);
            button.fsState = TBSTATE_ENABLED;
            if (host != hosted.end())
            {
                // The hosted control sits over a separator of its own width.
                button.fsStyle = TBSTYLE_SEP;
                button.iBitmap = host->second.second;
            }
            else
            {
                auto icon = iconIndexes.find(static_cast<UINT>(id));
                // An index of -1 leaves the button without a picture until SetIcon supplies one
                // and refills the bar.
                button.iBitmap = icon != iconIndexes.end() ? icon->second : -1;
            }
        }
        buttons.push_back(button);
    }
    (void)SendMessage(bar.window, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    if (!buttons.empty())
        SendMessage(bar.window, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
}

void CommandBars::SetButtons(HWND bar, const std::vector<int>& ids)
{
    Bar* b = Find(bar);
    if (b == nullptr)
        return;
    b->ids = ids;
    FillButtons(*b);
    RecalcLayout();
}

std::vector<int> CommandBars::GetButtons(HWND bar) const
{
    const Bar* b = Find(bar);
    return b != nullptr ? b->ids : std::vector<int>();
}

void CommandBars::ShowBar(HWND bar, bool show)
{
    if (Find(bar) == nullptr)
        return;
    ShowWindow(bar, show ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

bool CommandBars::IsBarVisible(HWND bar) const
{
    // Reads the bar's own style bit, not IsWindowVisible, so bars count as visible and get laid
    // out even while the frame itself is hidden.
    return Find(bar) != nullptr && (GetWindowLong(bar, GWL_STYLE) & WS_VISIBLE) != 0;
}

int CommandBars::GetRow(HWND bar) const
{
    const Bar* b = Find(bar);
    return b != nullptr ? b->row : -1;
}

// Counts the bars of the same row that come earlier in the list, hidden ones included. An unknown
// bar gives -1.
int CommandBars::GetPositionInRow(HWND bar) const
{
    int position = 0;
    for (const Bar& b : bars)
    {
        if (b.window == bar)
            return position;
        if (b.row == GetRow(bar))
            ++position;
    }
    return -1;
}

std::vector<HWND> CommandBars::GetBars() const
{
    std::vector<HWND> out;
    for (const Bar& b : bars)
        out.push_back(b.window);
    return out;
}

bool CommandBars::HostControl(HWND bar, int command, HWND control, int width)
{
    Bar* b = Find(bar);
    // The command must already be among the bar's buttons, so SetButtons comes before HostControl.
    if (b == nullptr || control == nullptr || std::find(b->ids.begin(), b->ids.end(), command) == b->ids.end())
        return false;
    // Keyed by command alone: hosting a second control for the same command replaces the first
    // entry, whichever bar it was in.
    hosted[command] = {control, width};
    // RecalcLayout places the control in the bar's client coordinates, so the bar has to be its
    // parent by then.
    SetParent(control, bar);
    FillButtons(*b);
    RecalcLayout();
    return true;
}

HWND CommandBars::GetHostedControl(int command) const
{
    auto it = hosted.find(command);
    return it != hosted.end() ? it->second.first : nullptr;
}

void CommandBars::SetIcon(UINT command, std::shared_ptr<Bitmap> icon)
{
    if (!icon)
        return;
    if (images == nullptr)
        images = ImageList_Create(IconSize, IconSize, ILC_COLOR32 | ILC_MASK, 16, 16);
    // The buttons draw the picture of the image list, at the bars' size; a later icon replaces an earlier one.
    auto known = iconIndexes.find(command);
    // An index of -1 appends a picture, while a known index is overwritten in place, so the other
    // commands keep their indexes.
    const int index = ImageList_ReplaceIcon(images, known != iconIndexes.end() ? known->second : -1, icon.get());
    if (index >= 0)
        iconIndexes[command] = index;
    icons[command] = std::move(icon);
    // Only bars that show this command are refilled.
    for (Bar& bar : bars)
        if (std::find(bar.ids.begin(), bar.ids.end(), static_cast<int>(command)) != bar.ids.end())
            FillButtons(bar);
}

int CommandBars::GetIconIndex(UINT command) const
{
    auto it = iconIndexes.find(command);
    return it != iconIndexes.end() ? it->second : -1;
}

const Bitmap* CommandBars::GetIcon(UINT command) const
{
    auto it = icons.find(command);
    return it != icons.end() ? it->second.get() : nullptr;
}

// Sums the widths of the items plus 4 spare pixels. A plain button, a separator and a control
// hosted at width 100 give 4 + 24 + 8 + 100 = 136. An unknown bar gives 4.
int CommandBars::BarWidth(HWND bar) const
{
    const Bar* b = Find(bar);
    int width = 4;
    if (b == nullptr)
        return width;
    for (int id : b->ids)
    {
        auto host = hosted.find(id);
        if (id == 0)
            width += CommandBarSeparatorWidth;
        else if (host != hosted.end())
            width += host->second.second;
        else
            width += CommandBarButtonWidth;
    }
    return width;
}

// Works in two passes: bars first, then the hosted controls inside them. With rows 0 and 2 visible
// and row 1 all hidden, the tops are 0 and 26 and the result is 52.
int CommandBars::RecalcLayout()
{
    int top = 0;
    for (int row = 0; row < rowCount; ++row)
    {
        int left = 0;
        bool any = false;
        for (const Bar& b : bars)
        {
            if (b.row != row || !IsBarVisible(b.window))
                continue;
            const int width = BarWidth(b.window);
            MoveWindow(b.window, left, top, width, RowHeight, true);
            left += width;
            any = true;
        }
        if (any)
            top += RowHeight;
    }
    // Hosted controls follow their buttons.
    for (const auto& [command, host] : hosted)
    {
        for (const Bar& b : bars)
        {
            const LRESULT index = SendMessage(b.window, TB_COMMANDTOINDEX, static_cast<WPARAM>(command), 0);
            if (index < 0 || std::find(b.ids.begin(), b.ids.end(), command) == b.ids.end())
                continue;
            Rect rect;
            // The control sits one pixel below the top of its item and is 24 high (26 - 2), with
            // the width given to HostControl.
            if (SendMessage(b.window, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)))
                MoveWindow(host.first, rect.left, rect.top + 1, host.second, RowHeight - 2, true);
        }
    }
    return top;
}

} // namespace platform
