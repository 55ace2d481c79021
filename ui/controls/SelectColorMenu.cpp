/*
 * Lays out and draws the items of the colour menu and turns the picked one into a colour. One
 * index runs through all items: the palette cells, the custom cells if there are any, then the
 * text rows. GetItemRect, DrawItem and PickColour each interpret that index, so a change to the
 * order must be made in all of them. The palette and custom colours are held by pointer and must
 * outlive the menu; the captions are shared by all menus.
 */
#include "ui/controls/SelectColorMenu.h"

#include "platform/controls/dialogs/ColorDialog.h"
#include "platform/win/Dialogs.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "ui/draw/DC.h"
#include "ui/draw/Font.h"
#include "ui/draw/PlatformObjects.h"

#include <algorithm>
#include <array>

using namespace platform;

namespace
{

// A colour's position here is its menu index, so reordering the table moves the cells.
constexpr int Palette[DefaultPaletteCount] = {
    0x000000, 0x003399, 0x003333, 0x003300, 0x663300, 0x800000, 0x993333, 0x333333,
    0x000080, 0x0066FF, 0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0x808080,
    0x0000FF, 0x0099FF, 0x00CC99, 0x669933, 0xCCCC33, 0xFF6633, 0x800080, 0x969696,
    0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFCC00, 0x663399, 0xC0C0C0,
    0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF,
};

// Process-wide picker state; user-interface thread only.
struct PickerTexts
{
    String transparent;
    String more = "...";
};

PickerTexts& Texts()
{
    static PickerTexts texts;
    return texts;
}

int TextRowHeight()
{
    // The high word is the height of the system font: 0x00100008 gives 16. The mask removes what a
    // sign extension could add.
    return static_cast<int>((static_cast<unsigned long>(GetDialogBaseUnits()) >> 16) & 0xFFFF);
}

} // namespace

const int* DefaultPalette()
{
    return Palette;
}

ColorRef* ProcessCustomColours()
{
    // White marks an unused entry: the constructor shows the custom cells only once some entry
    // differs from it.
    static std::array<ColorRef, SelectColorMenu::CustomCount> custom = [] {
        std::array<ColorRef, SelectColorMenu::CustomCount> white;
        white.fill(0xFFFFFF);
        return white;
    }();
    return custom.data();
}

void SetColourMenuTexts(const String& transparentText, const String& moreText)
{
    Texts().transparent = transparentText;
    Texts().more = moreText;
}

const String& GetTransparentText()
{
    return Texts().transparent;
}

const String& GetMoreColoursText()
{
    return Texts().more;
}

// Without a palette pointer the count becomes 0, whatever was passed. hasCustom is settled here
// once, so it does not follow later changes to the array.
SelectColorMenu::SelectColorMenu(bool transparentRow, bool moreRow, int paletteCount, const int* paletteColours,
                                 ColorRef* customColours)
    : transparentRow(transparentRow), moreRow(moreRow), paletteCount(paletteColours ? std::max(paletteCount, 0) : 0),
      paletteColours(paletteColours), customColours(customColours)
{
    if (customColours)
        for (int i = 0; i < CustomCount; ++i)
            if ((customColours[i] & 0xFFFFFF) != 0xFFFFFF)
                hasCustom = true;
}

// Tells which text row an index means: 0 transparent, 1 more colours, -1 neither. With 40 palette
// cells, no custom cells and both rows, 40 gives 0 and 41 gives 1; without the transparent row, 40
// gives 1.
int SelectColorMenu::TextRowOf(int index) const
{
    index -= CellCount();
    if (index < 0)
        return -1;
    if (transparentRow)
    {
        if (index == 0)
            return 0;
        return index == 1 && moreRow ? 1 : -1;
    }
    return index == 0 && moreRow ? 1 : -1;
}

Rect SelectColorMenu::GetItemRect(int index)
{
    if (index < 0)
        return Rect{};
    auto cell = [](int i, int top) {
        const int left = (i % Columns) * CellSize, y = top + (i / Columns) * CellSize;
        return Rect{left, y, left + CellSize, y + CellSize};
    };
    if (index < paletteCount)
        return cell(index, 0);
    // A last palette row that is not full still takes its whole row.
    int top = ((paletteCount + Columns - 1) / Columns) * CellSize;
    int rest = index - paletteCount;
    if (hasCustom)
    {
        if (rest < CustomCount)
            return cell(rest, top);
        // The 2 is the number of cell rows the custom colours take and has to agree with
        // CustomCount and Columns.
        top += 2 * CellSize;
        rest -= CustomCount;
    }
    const int row = TextRowOf(index);
    if (row < 0)
        return Rect{};
    const int height = TextRowHeight();
    // The more-colours row moves up to the first line when there is no transparent row above it.
    const int line = (row == 1 && transparentRow) ? 1 : 0;
    return Rect{0, top + line * height, Columns * CellSize, top + (line + 1) * height};
}

// The index must be that of a cell, as both callers check first; past the palette it reads
// customColours, which may be null when no custom cells are shown.
int SelectColorMenu::ColourOf(int index) const
{
    if (index < paletteCount)
        return paletteColours[index];
    return static_cast<int>(customColours[index - paletteCount] & 0xFFFFFF);
}

void SelectColorMenu::DrawItem(DC& dc, const Rect& rect, int index)
{
    if (index < 0)
        return;
    if (index < CellCount())
    {
        Rect swatch = rect;
        swatch.Inflate(-3, -3);
        dc.FillDrawRectangle(swatch, ColourOf(index), GetBlackPen());
        return;
    }
    const int row = TextRowOf(index);
    if (row < 0)
        return;
    const String& text = row == 0 ? Texts().transparent : Texts().more;
    ::Font& font = ::GetUIFont();
    // A caption wider than the row gets a negative offset and sticks out equally on both sides.
    const int width = dc.MeasureTextWidth(font, text);
    const int ascent = GetFontTextMetrics(font).ascent;
    dc.DrawText(font, static_cast<int>(GetSysColor(COLOR_WINDOWTEXT)), text, rect.left + (rect.Width() - width) / 2,
                rect.top + ascent);
}

bool SelectColorMenu::AskSystemColour(HWND owner, int& colour)
{
    CHOOSECOLOR choose;
    choose.hwndOwner = owner;
    choose.rgbResult = static_cast<ColorRef>(colour);
    // The dialog reads and updates this array, so custom colours defined in it through
    // ProcessCustomColours() can appear in the next menu.
    choose.lpCustColors = customColours;
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColor(&choose))
        return false;
    // The mask keeps the result from being negative, and so apart from the -1 for transparent.
    colour = static_cast<int>(choose.rgbResult & 0xFFFFFF);
    return true;
}

// On false the caller's colour is unchanged, whether the menu or the system's colour dialog was
// cancelled.
bool SelectColorMenu::PickColour(HWND parent, int x, int y, int& colour)
{
    const int index = Pick(parent, x, y);
    if (index < 0)
        return false;
    if (index < CellCount())
    {
        colour = ColourOf(index);
        return true;
    }
    const int row = TextRowOf(index);
    if (row == 0)
    {
        colour = -1;
        return true;
    }
    if (row == 1)
        return AskSystemColour(parent, colour);
    return false;
}
