/*
 * Draws the text panel from one table that gives each button its font and its painter. When the
 * panel opens, the table is used to set fonts and hover handling; each later draw request looks
 * its button up again by identifier. The headings and the stratum line are hidden controls that
 * only hold text and position, and the panel's own paint step draws them over the background.
 */
#include "analysis/document/textpanel/TextPanelLook.h"

#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/Fonts.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/look/LookPainters.h"
#include "analysis/shell/look/PanelLook.h"
#include "analysis/shell/panels/PanelPictures.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

struct ButtonLook
{
    int id;
    int font;
    TextPanelPainter painter;
};

// Font 0 means the button keeps its own font and gets no hover handling, as with 2005, 2015 and
// 2016; the painter still applies to it.
constexpr ButtonLook ButtonLooks[] = {
    {1001, 5, TextPanelPainter::Small},  {1002, 5, TextPanelPainter::Small},  {1005, 5, TextPanelPainter::Small},
    {2002, 5, TextPanelPainter::Small},  {2001, 7, TextPanelPainter::Icon},   {2003, 7, TextPanelPainter::Icon},
    {2004, 7, TextPanelPainter::Icon},   {2011, 7, TextPanelPainter::Icon},   {2012, 7, TextPanelPainter::Icon},
    {2013, 7, TextPanelPainter::Icon},   {2014, 7, TextPanelPainter::Icon},   {2006, 7, TextPanelPainter::Icon},
    {35, 7, TextPanelPainter::Icon},     {36, 7, TextPanelPainter::Icon},     {1006, 7, TextPanelPainter::Icon},
    {21, 10, TextPanelPainter::Centred}, {26, 10, TextPanelPainter::Small},   {27, 10, TextPanelPainter::Small},
    {2005, 0, TextPanelPainter::Icon},   {2015, 0, TextPanelPainter::Icon},   {2016, 0, TextPanelPainter::Icon},
};

constexpr int StratumLine = 8;
// Each control hidden through this list must also be drawn in PaintTextPanel, or its text
// disappears from the panel.
constexpr int PaintedStatics[] = {StratumLine, 104, 105, 30, 34};

const ButtonLook* FindLook(int id)
{
    for (const ButtonLook& look : ButtonLooks)
        if (look.id == id)
            return &look;
    return nullptr;
}

} // namespace

int TextPanelButtonFont(int id)
{
    const ButtonLook* look = FindLook(id);
    // The result 0 covers both a button listed without a look font and an identifier that is not
    // in the table.
    return look != nullptr ? look->font : 0;
}

TextPanelPainter TextPanelButtonPainter(int id)
{
    const ButtonLook* look = FindLook(id);
    return look != nullptr ? look->painter : TextPanelPainter::None;
}

void ApplyTextPanelLook(platform::HWND panel)
{
    for (const ButtonLook& look : ButtonLooks)
    {
        const platform::HWND button = platform::GetDlgItem(panel, look.id);
        // The table may name buttons that the dialog does not have, so a missing one is passed
        // over.
        if (button == nullptr || look.font == 0)
            continue;
        (void)platform::SendMessage(button, platform::WM_SETFONT, reinterpret_cast<platform::WPARAM>(LookFont(look.font)), 0);
        (void)SubclassHoverButton(panel, look.id);
    }
    // Left visible, these controls would draw themselves as well as being painted by the panel.
    for (const int id : PaintedStatics)
        if (const platform::HWND item = platform::GetDlgItem(panel, id))
            (void)platform::ShowWindow(item, platform::SW_HIDE);
}

void DrawTextPanelItem(const platform::DRAWITEMSTRUCT& item)
{
    // A button missing from the table gets the painter None, and nothing is drawn for it.
    switch (TextPanelButtonPainter(static_cast<int>(item.CtlID)))
    {
    case TextPanelPainter::Small: DrawSmallIconButton(item); break;
    case TextPanelPainter::Icon: DrawIconButton(item, 3200, 20); break;
    case TextPanelPainter::Centred: DrawCentredButton(item); break;
    case TextPanelPainter::None: break;
    }
}

bool PaintTextPanel(platform::HWND panel)
{
    platform::PAINTSTRUCT paint;
    platform::HDC dc = platform::BeginPaint(panel, &paint);
    // Without a drawing context there is nothing to end; past this point each BeginPaint needs its
    // EndPaint, so no return may be added before it.
    if (dc == nullptr)
        return false;
    // The background has to come first, as it would cover whatever was painted before it.
    DrawPanelBackground(panel, *dc, 1, 1);
    DrawHomeLogo(panel, *dc, 0);
    DrawDlgItemText(panel, StratumLine, GetSharedFont(SharedFont::InterfaceBold), *dc, platform::DT_WORDBREAK,
                    LookColors().staticText);
    const platform::ColorRef headings = GetPaletteColor(-10);
    for (const int id : {104, 105, 34})
        DrawDlgItemText(panel, id, LookFont(8), *dc, platform::DT_WORDBREAK, headings);
    DrawDlgItemText(panel, 30, LookFont(7), *dc, platform::DT_WORDBREAK, headings);
    (void)platform::EndPaint(panel, &paint);
    return true;
}

} // namespace quorin
