/*
 * Gives the start screen its appearance: button fonts, list row height, background picture and the
 * texts drawn over it. ApplyStartScreenLook prepares the controls once, after which
 * OnStartScreenLookMessage answers the drawing, colour and mouse messages. The text controls are
 * hidden but keep their strings and places, which each paint reads again.
 */
#include "analysis/shell/start/StartScreenLook.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/Fonts.h"
#include "analysis/shell/look/LookPainters.h"
#include "analysis/shell/look/PanelLook.h"
#include "analysis/shell/panels/HomePanel.h"
#include "analysis/shell/panels/PanelPictures.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

// The groups by their id's thousand, each with the look font that goes with
// its painter (icon, light text, stage, centred, text).
struct StartButtonGroup
{
    // First id of the group, which spans StartGroupSize ids: 2000 stands for 2000 to 2099.
    int first;
    int font;
};
constexpr StartButtonGroup StartButtonGroups[] = {{2000, 7}, {3000, 4}, {4000, 5}, {5000, 10}, {9000, 8}};
constexpr int StartGroupSize = 100; // 2003 and the recent surveys 2011 to 2016 in one group
// This one list drives both the hiding and the painting, so an id added here is hidden as a
// control and drawn as text.
constexpr int StartDrawnTexts[] = {1001, 1002, 1003, 1005, 1006, 1007, 1008};
constexpr int StartRowsShown = 4;

void SetListRowHeight(platform::HWND dialog, int list)
{
    const platform::HWND item = platform::GetDlgItem(dialog, list);
    if (item == nullptr)
        return;
    platform::Rect client{};
    (void)platform::GetClientRect(item, &client);
    const int height = StartListRowHeight(client.bottom - client.top);
    // A list less than 8 pixels high gives 0 or less (7 / 4 - 1 = 0), and its row height is then
    // left alone.
    if (height > 0)
        (void)platform::SendMessage(item, platform::LB_SETITEMHEIGHT, 0, static_cast<platform::LPARAM>(height));
}

// The background picture, then the texts over it: their controls only hold text and place.
bool PaintStartScreen(platform::HWND dialog)
{
    platform::PAINTSTRUCT paint;
    platform::HDC dc = platform::BeginPaint(dialog, &paint);
    if (dc == nullptr)
        return false;
    // The background goes first, or it would cover the texts.
    DrawPanelBackground(dialog, *dc, 0, 1);
    const platform::HFONT font = platform::GetDialogFont(dialog);
    for (const int id : StartDrawnTexts)
        DrawDlgItemText(dialog, id, font, *dc, platform::DT_LEFT | platform::DT_WORDBREAK, LookColors().staticText);
    (void)platform::EndPaint(dialog, &paint);
    return true;
}

} // namespace

// Id 2011 falls in the 2000 group and gives font 7; id 2100 lies past every group and gives 0.
int StartButtonFont(int id)
{
    for (const StartButtonGroup& group : StartButtonGroups)
        if (id >= group.first && id < group.first + StartGroupSize)
            return group.font;
    return 0;
}

// A list 100 pixels high gets rows of 100 / 4 - 1 = 24, so four rows take 96 and fit without being
// cut.
int StartListRowHeight(int listHeight) { return listHeight / StartRowsShown - 1; }

void ApplyStartScreenLook(platform::HWND dialog, int recentList)
{
    for (const StartButtonGroup& group : StartButtonGroups)
        TrackButtonRange(dialog, group.first, StartGroupSize, LookFont(group.font));
    for (const int id : StartDrawnTexts)
        (void)HideDlgItem(dialog, id);
    SetListRowHeight(dialog, recentList);
}

// True means the message is dealt with and *result is the answer to return; on false *result is
// left untouched.
bool OnStartScreenLookMessage(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                              platform::LPARAM lParam,
                              platform::INT_PTR* result)
{
    switch (message)
    {
    case platform::WM_DRAWITEM:
        if (const auto* item = reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam))
            DrawHomePanelItem(*item);
        *result = 1;
        return true;
    case platform::WM_CTLCOLORBTN:
    case platform::WM_CTLCOLORLISTBOX:
        // Text without a fill of its own, over whatever lies beneath.
        if (const auto dc = reinterpret_cast<platform::HDC>(wParam))
            dc->SetBkMode(platform::TRANSPARENT);
        *result = 1;
        return true;
    case platform::WM_MOUSEMOVE:
        // A move that reaches the dialog itself is not over a button, so no button may stay
        // highlighted.
        ClearHoveredButton();
        *result = 0;
        return true;
    case platform::WM_DESTROY:
        // Only the picture is released here; false lets the message go on to its usual handling.
        FreePanelBackground();
        return false;
    case platform::WM_PAINT:
        *result = PaintStartScreen(dialog) ? 1 : 0;
        return true;
    default: return false;
    }
}

} // namespace quorin
