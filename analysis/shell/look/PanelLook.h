#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

// The look of the panels' owner-drawn buttons: the colours by state and role
// of the standard and the customised looks, how a painter reads a label
// ("#" cut, "x" hidden, two lines), which colour its text takes, and the
// hover tracking that every such button gets.
namespace quorin
{

using LookColor = std::uint32_t; // 0x00BBGGRR

struct LookColorTable
{
    LookColor stdLines = 0, stdBackground = 0, stdText = 0;
    LookColor activeLines = 0, activeBackground = 0, activeText = 0;
    LookColor rolloverLines = 0, rolloverBackground = 0, rolloverText = 0;
    LookColor inactiveLines = 0, inactiveBackground = 0, inactiveText = 0;
    LookColor boxLines = 0, boxBackground = 0, boxText = 0;
    LookColor staticText = 0, staticBackground = 0;
    LookColor pictureIdleText = 0;
    LookColor secondRolloverText = 0;
};

LookColorTable& LookColors();
// Fills the table for the look: slots the look leaves unset keep their value.
// Under the customised look each slot's [OEM] key is read from the
// customisation file, and the customised default is used whatever it holds.
void LoadLookColors(bool customised);

enum class LookPainter
{
    TextLight,   // DrawTextButtonLight
    Text,        // DrawTextButton
    Stage,       // DrawStageButton
    LargeIcon,   // DrawLargeIconButton
    Icon,        // DrawIconButton
    Rounded,     // DrawRoundedButton
    Centred,     // DrawCentredButton
    SmallIcon,   // DrawSmallIconButton
};

// A label as a painter shows it: nothing drawn, or one or two lines.
struct LookLabel
{
    bool hidden = false;
    bool active = false; // marked "#1"
    std::string first;
    std::string second;
    bool twoLines = false;
};

LookLabel ReadLookLabel(LookPainter painter, const std::string& text);

// The text colour a painter takes (disabled or grayed, active mark, under the mouse).
LookColor LookTextColor(LookPainter painter, bool disabled, bool active, bool hovered);

// The button under the mouse, shared by all panels (null when none).
platform::HWND& HoveredButton();
// Replaces the control's window procedure by the hover tracking; 1 when the control exists.
int SubclassHoverButton(platform::HWND dialog, int id);
// The hover tracking for each existing button of first to first + count - 1,
// and the font when one is given (null keeps the dialog's).
void TrackButtonRange(platform::HWND dialog, int first, int count, platform::HFONT font);
// The mouse is over none of the buttons: the last one hovered loses its highlight.
void ClearHoveredButton();
// The program's pointing hand (cursor resource 130), shown over what a click runs.
void ShowLookHandCursor();
// Turns a push button of a template into an owner-drawn button of the look:
// its font (null keeps the dialog's) and the hover tracking; 1 when the
// control exists.
int MakeLookButton(platform::HWND dialog, int id, platform::HFONT font);

} // namespace quorin
