/*
 * Holds the colour table of the look, reads button labels and picks their text colour for the
 * painters, and tracks which button is under the mouse. LoadLookColors fills the table that
 * LookTextColor reads, so it has to run first: until then every slot is 0, which is black.
 * SubclassHoverButton puts HoverButtonProc in front of a button's own procedure; mouse moves then
 * change the shared HoveredButton, repaint the old and new buttons and tell the parent by
 * WM_COMMAND. Leaving the buttons altogether is not detected by that procedure, so the dialog
 * reports it through ClearHoveredButton.
 */
#include "analysis/shell/look/PanelLook.h"

#include "analysis/shell/draw/PictureCursors.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/system/Companions.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <map>

namespace quorin
{

namespace
{

// Red goes in the lowest byte, as in a Windows COLORREF: LookRgb(15, 60, 147) gives 0x00933C0F.
constexpr LookColor LookRgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

constexpr LookColor LookWhite = LookRgb(255, 255, 255);
constexpr LookColor LookBlack = 0;
constexpr unsigned HoverCommand = 1515;
constexpr unsigned HoverEdgeCommand = 1516;
constexpr int HoverEdgeWidth = 10;
constexpr int HoverFirstRecent = 2011;
constexpr int HoverLastRecent = 2014;
constexpr unsigned HoverCursorId = 130;
constexpr platform::Point HoverCursorHotSpot{6, 1}; // the tip of the pointing finger

// One colour of the table with its value under each look. When standardSet is false the standard
// look leaves the slot as it was and the standard member is ignored.
struct LookSlot
{
    const char* key; // its [OEM] key
    LookColor LookColorTable::*slot;
    LookColor customised;
    bool standardSet;
    LookColor standard;
};

const LookSlot LookSlots[] = {
    {"STDtraits", &LookColorTable::stdLines, LookRgb(0, 0, 0), true, LookRgb(42, 34, 37)},
    {"STDfond", &LookColorTable::stdBackground, LookRgb(239, 243, 255), false, 0},
    {"STDpolice", &LookColorTable::stdText, LookRgb(0, 0, 0), true, LookRgb(42, 34, 37)},
    {"ACTIFtraits", &LookColorTable::activeLines, LookRgb(15, 60, 147), false, 0},
    {"ACTIFfond", &LookColorTable::activeBackground, LookRgb(221, 224, 244), false, 0},
    {"ACTIFpolice", &LookColorTable::activeText, LookRgb(15, 60, 147), true, LookRgb(67, 18, 69)},
    {"ROLLOVERtraits", &LookColorTable::rolloverLines, LookRgb(15, 60, 147), false, 0},
    {"ROLLOVERfond", &LookColorTable::rolloverBackground, LookRgb(221, 224, 244), true, LookRgb(255, 243, 239)},
    {"ROLLOVERpolice", &LookColorTable::rolloverText, LookRgb(255, 104, 62), true, LookRgb(255, 148, 0)},
    {"INACTIFtraits", &LookColorTable::inactiveLines, LookRgb(15, 15, 15), false, 0},
    {"INACTIFfond", &LookColorTable::inactiveBackground, LookRgb(239, 243, 255), false, 0},
    {"INACTIFpolice", &LookColorTable::inactiveText, LookRgb(15, 15, 15), true, LookRgb(128, 128, 128)},
    {"CARTOUCHEtraits", &LookColorTable::boxLines, LookRgb(15, 60, 147), false, 0},
    {"CARTOUCHEfond", &LookColorTable::boxBackground, LookRgb(221, 224, 244), false, 0},
    {"CARTOUCHEpolice", &LookColorTable::boxText, LookRgb(0, 0, 0), false, 0},
    {"STATICpolice", &LookColorTable::staticText, LookRgb(15, 60, 147), true, LookRgb(67, 18, 69)},
    {"STATICfond", &LookColorTable::staticBackground, LookRgb(239, 243, 255), false, 0},
};

// The window procedure each tracked button had before, by handle. An entry must go when its window
// is destroyed, because Windows can reuse the handle and SubclassHoverButton would then take the
// new button for one already tracked.
std::map<platform::HWND, platform::WNDPROC>& HoverProcs()
{
    static std::map<platform::HWND, platform::WNDPROC> procs;
    return procs;
}

void RepaintHover(platform::HWND button)
{
    if (button != nullptr && platform::IsWindow(button))
        (void)platform::InvalidateRect(button, nullptr, true);
}

// The edge message goes out on each move, before the test for an unchanged button, since the mouse
// can cross the edge zone without leaving the button. For button 2012, x = 4 sends index 1 and x =
// 10 sends -1; buttons outside 2011 to 2014 send -1 at any x.
void TrackHover(platform::HWND button, platform::LPARAM lParam)
{
    const platform::HWND parent = platform::GetParent(button);
    const int id = platform::GetDlgCtrlID(button);
    // The cast to short keeps the sign: with the mouse captured, a position left of the button is
    // negative.
    const int x = static_cast<short>(platform::LOWORD(static_cast<std::uintptr_t>(lParam)));
    const bool nearEdge = x < HoverEdgeWidth && id >= HoverFirstRecent && id <= HoverLastRecent;
    (void)platform::SendMessage(parent, platform::WM_COMMAND,
                                platform::MAKEWPARAM(HoverEdgeCommand, 0),
                                static_cast<platform::LPARAM>(nearEdge ? id - HoverFirstRecent : -1));
    if (HoveredButton() == button)
        return;
    // The shared handle changes before the repaints, so that a painter that consults it finds the
    // new state for both buttons. The parent hears of the change last.
    const platform::HWND previous = HoveredButton();
    HoveredButton() = button;
    RepaintHover(previous);
    RepaintHover(button);
    (void)platform::SendMessage(parent, platform::WM_COMMAND, platform::MAKEWPARAM(HoverCommand, 0),
                                reinterpret_cast<platform::LPARAM>(button));
}

platform::LRESULT HoverButtonProc(platform::HWND button, platform::UINT message, platform::WPARAM wParam,
                                  platform::LPARAM lParam)
{
    // The former procedure is copied out before the message is handled: WM_NCDESTROY erases the
    // map entry, yet the message must still reach that procedure.
    const auto found = HoverProcs().find(button);
    const platform::WNDPROC own = found != HoverProcs().end() ? found->second : nullptr;
    if (message == platform::WM_SETCURSOR)
    {
        // Returning 1 without calling the former procedure ends the cursor handling; passing the
        // message on would let the default cursor replace the hand.
        ShowLookHandCursor();
        return 1;
    }
    else if (message == platform::WM_MOUSEMOVE)
        TrackHover(button, lParam);
    else if (message == platform::WM_NCDESTROY)
    {
        if (HoveredButton() == button)
            HoveredButton() = nullptr;
        HoverProcs().erase(button);
    }
    return own != nullptr ? platform::CallWindowProc(own, button, message, wParam, lParam)
                          : platform::DefWindowProc(button, message, wParam, lParam);
}

std::string RemoveLineFeeds(std::string text)
{
    std::erase(text, '\n');
    return text;
}

} // namespace

LookColorTable& LookColors()
{
    static LookColorTable table;
    return table;
}

void LoadLookColors(bool customised)
{
    LookColorTable& table = LookColors();
    std::string oemFile;
    const bool hasOemFile = customised && FindProgramFile("oem", "ini", &oemFile, false) == 1;
    for (const LookSlot& slot : LookSlots)
    {
        if (customised)
        {
            // The key's text is read but never turned into a colour: the customised default stands.
            if (hasOemFile)
                (void)ReadIniString("OEM", slot.key, "", oemFile);
            table.*slot.slot = slot.customised;
        }
        else if (slot.standardSet)
            table.*slot.slot = slot.standard;
    }
    // The customised look leaves this colour as it was, since no slot of the list covers it.
    if (!customised)
        table.pictureIdleText = LookRgb(110, 90, 120);
    // Derived from two slots the loop may have just changed, so it has to stay after the loop.
    table.secondRolloverText = customised ? table.rolloverText : table.staticText;
}

// The steps run in a fixed order: line feeds out, "#" mark cut, "x" test, split at the first
// carriage return. For the Text painter "Open\r\nfile#1" becomes "Open\rfile#1", then an active
// label with the lines "Open" and "file". Centred and SmallIcon take the text whole, on one line.
LookLabel ReadLookLabel(LookPainter painter, const std::string& text)
{
    const bool dropLineFeeds = painter == LookPainter::TextLight || painter == LookPainter::Text ||
                               painter == LookPainter::Stage || painter == LookPainter::LargeIcon;
    const bool cutAtMark = painter != LookPainter::Centred && painter != LookPainter::SmallIcon;
    const bool xHides = painter == LookPainter::TextLight || painter == LookPainter::Text;
    const bool splits = cutAtMark;
    LookLabel label;
    std::string shown = dropLineFeeds ? RemoveLineFeeds(text) : text;
    if (cutAtMark)
    {
        const std::size_t mark = shown.find('#');
        if (mark != std::string::npos)
        {
            // Any other text after "#" is cut as well but leaves the label inactive.
            label.active = shown.compare(mark, 2, "#1") == 0;
            shown.resize(mark);
        }
    }
    // Tested after the cut, so "x#1" hides the label too.
    if (xHides && (shown == "x" || shown == "X"))
    {
        label.hidden = true;
        return label;
    }
    const std::size_t cr = splits ? shown.find('\r') : std::string::npos;
    if (cr == std::string::npos)
    {
        label.first = shown;
        return label;
    }
    label.twoLines = true;
    label.first = shown.substr(0, cr);
    label.second = shown.substr(cr + 1);
    return label;
}

// The first condition that holds wins: disabled, then active, then hovered. The active mark counts
// only for Stage and LargeIcon, and SmallIcon has no disabled colour. LoadLookColors must have
// filled the table.
LookColor LookTextColor(LookPainter painter, bool disabled, bool active, bool hovered)
{
    const LookColorTable& c = LookColors();
    switch (painter)
    {
    case LookPainter::TextLight: return disabled ? c.inactiveText : hovered ? c.rolloverText : LookWhite;
    case LookPainter::Text:
    case LookPainter::Icon: return disabled ? c.inactiveText : hovered ? c.rolloverText : c.activeText;
    case LookPainter::Centred: return disabled ? c.inactiveText : hovered ? c.staticText : LookWhite;
    case LookPainter::Stage:
    case LookPainter::LargeIcon:
        return disabled ? c.inactiveText : active ? c.activeText : hovered ? c.rolloverText : c.pictureIdleText;
    case LookPainter::SmallIcon: return hovered ? c.rolloverText : c.activeText;
    case LookPainter::Rounded: return disabled ? c.inactiveText : LookBlack;
    }
    return LookBlack;
}

platform::HWND& HoveredButton()
{
    static platform::HWND hovered = nullptr;
    return hovered;
}

int SubclassHoverButton(platform::HWND dialog, int id)
{
    const platform::HWND button = platform::GetDlgItem(dialog, id);
    if (button == nullptr)
        return 0;
    // A second replacement would record HoverButtonProc as the button's former procedure, and it
    // would then call itself without end.
    if (HoverProcs().count(button) != 0)
        return 1;
    HoverProcs()[button] = reinterpret_cast<platform::WNDPROC>(
        platform::SetWindowLongPtr(button, platform::GWL_WNDPROC, reinterpret_cast<platform::LONG_PTR>(&HoverButtonProc)));
    return 1;
}

void TrackButtonRange(platform::HWND dialog, int first, int count, platform::HFONT font)
{
    // Identifiers without a control are skipped, so the range may have gaps.
    for (int id = first; id < first + count; ++id)
    {
        const platform::HWND button = platform::GetDlgItem(dialog, id);
        if (button == nullptr)
            continue;
        (void)SubclassHoverButton(dialog, id);
        // The button does not take ownership of the font, which must outlive its use there; the
        // final 1 asks for an immediate redraw.
        if (font != nullptr)
            (void)platform::SendMessage(button, platform::WM_SETFONT, reinterpret_cast<platform::WPARAM>(font), 1);
    }
}

void ClearHoveredButton()
{
    const platform::HWND previous = HoveredButton();
    HoveredButton() = nullptr;
    RepaintHover(previous);
}

void ShowLookHandCursor() { (void)platform::SetCursor(LoadPictureCursor(HoverCursorId, HoverCursorHotSpot)); }

int MakeLookButton(platform::HWND dialog, int id, platform::HFONT font)
{
    const platform::HWND button = platform::GetDlgItem(dialog, id);
    if (button == nullptr)
        return 0;
    // The button type is a number in the low style bits, not a set of separate flags, so the old
    // type is cleared before BS_OWNERDRAW goes in.
    const auto style = static_cast<unsigned long>(platform::GetWindowLong(button, platform::GWL_STYLE));
    (void)platform::SetWindowLong(button, platform::GWL_STYLE,
                                  static_cast<long>((style & ~platform::BS_TYPEMASK) | platform::BS_OWNERDRAW));
    if (font != nullptr)
        (void)platform::SendMessage(button, platform::WM_SETFONT, reinterpret_cast<platform::WPARAM>(font), 1);
    return SubclassHoverButton(dialog, id);
}

} // namespace quorin
