// The home panel's painting: background, logo, then the texts the panel
// draws itself over the background (their controls only hold text and place).
#include "analysis/shell/panels/HomePanel.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/Fonts.h"
#include "analysis/shell/look/PanelLook.h"
#include "analysis/shell/panels/PanelPictures.h"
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

// These are the six ids PaintHomePanel draws itself, so the two must stay in step: an id hidden
// here but not drawn there would vanish, and one drawn but left visible would show twice.
constexpr int DrawnTexts[] = {1001, 1002, 1003, 1005, 1006, 1008};
constexpr int LogoPlace = 10000;

} // namespace

void HideDrawnTextControls(platform::HWND panel)
{
    // Ids the template lacks are skipped.
    for (const int id : DrawnTexts)
        if (const platform::HWND item = platform::GetDlgItem(panel, id))
            (void)platform::ShowWindow(item, platform::SW_HIDE);
    if (const platform::HWND logo = platform::GetDlgItem(panel, LogoPlace))
        (void)platform::ShowWindow(logo, platform::SW_HIDE);
}

// Answers a paint request: a successful BeginPaint must be paired with EndPaint, and it also
// clears the update region, without which Windows would keep sending WM_PAINT.
bool PaintHomePanel(platform::HWND panel)
{
    platform::PAINTSTRUCT paint;
    platform::HDC dc = platform::BeginPaint(panel, &paint);
    // With no device context nothing is drawn, and false tells the caller that the panel was not
    // painted.
    if (dc == nullptr)
        return false;
    // The background comes first because whatever is drawn before it would be covered; the texts
    // come last, over the logo.
    DrawPanelBackground(panel, *dc, 0, 0);
    DrawHomeLogo(panel, *dc, 0);
    const platform::ColorRef text = LookColors().staticText;
    const platform::HFONT font = platform::GetDialogFont(panel);
    DrawDlgItemText(panel, 1001, font, *dc, platform::DT_CENTER | platform::DT_WORDBREAK, text);
    DrawDlgItemText(panel, 1003, nullptr, *dc, platform::DT_CENTER | platform::DT_SINGLELINE, text);
    for (const int id : {1002, 1006, 1008})
        DrawDlgItemText(panel, id, font, *dc, platform::DT_LEFT | platform::DT_WORDBREAK, text);
    DrawDlgItemText(panel, 1005, font, *dc, platform::DT_CENTER | platform::DT_WORDBREAK, GetPaletteColor(-10));
    (void)platform::EndPaint(panel, &paint);
    return true;
}

} // namespace quorin
