#pragma once

#include "platform/win/WinTypes.h"

namespace platform
{
struct DRAWITEMSTRUCT;
}

// The text-analysis panel's look: its buttons drawn by the panel in the look
// fonts, its headings and stratum line painted over the panel's background.
namespace quorin
{

enum class TextPanelPainter
{
    None,
    Small,   // small picture then label
    Icon,    // picture 3200, label 20 pixels in
    Centred, // label centred
};

// The look font (1-12, 0 none) and the painter of one of the panel's buttons.
int TextPanelButtonFont(int id);
TextPanelPainter TextPanelButtonPainter(int id);

// At the panel's opening: fonts and hover on the buttons that exist, and the
// statics the panel paints itself hidden (they keep their text and place).
void ApplyTextPanelLook(platform::HWND panel);
void DrawTextPanelItem(const platform::DRAWITEMSTRUCT& item);
bool PaintTextPanel(platform::HWND panel);

} // namespace quorin
