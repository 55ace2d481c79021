#pragma once

#include "core/text/String.h"
#include "platform/gdi/Color.h"
#include "ui/controls/SelectMenu.h"

// The colour grid of the colour pickers: the palette in rows of 8 cells of
// 18 x 18 pixels, then the 16 custom colours when one of them is set, then
// the text rows "transparent" and "more colours" (the system colour dialog).
class SelectColorMenu : public SelectMenu
{
public:
    static constexpr int CellSize = 18;
    static constexpr int Columns = 8;
    static constexpr int CustomCount = 16;

    // The palette (count colours) and the custom colours (16, or null) stay
    // the caller's; the colour dialog updates the custom colours.
    SelectColorMenu(bool transparentRow, bool moreRow, int paletteCount, const int* paletteColours,
                    platform::ColorRef* customColours);

    platform::Rect GetItemRect(int index) override;
    void DrawItem(DC& dc, const platform::Rect& rect, int index) override;

    // Runs the grid at (x, y) of the screen. True with the colour chosen (-1
    // for the transparent row); false when nothing was chosen or the colour
    // dialog was cancelled. colour is the colour dialog's starting colour.
    [[nodiscard]] bool PickColour(platform::HWND parent, int x, int y, int& colour);

    bool HasCustom() const { return hasCustom; }

private:
    // Which text row an index past the cells is: 0 transparent, 1 more, -1 none.
    int TextRowOf(int index) const;
    int CellCount() const { return paletteCount + (hasCustom ? CustomCount : 0); }
    int ColourOf(int index) const;
    [[nodiscard]] bool AskSystemColour(platform::HWND owner, int& colour);

    bool transparentRow;
    bool moreRow;
    bool hasCustom = false;
    int paletteCount;
    const int* paletteColours;
    platform::ColorRef* customColours;
};

// The 40 colours of the default palette, row by row.
constexpr int DefaultPaletteCount = 40;
const int* DefaultPalette();
// The process-wide custom colours (16), all white at start.
platform::ColorRef* ProcessCustomColours();
// The texts of the two text rows ("" and "..." until the application sets them).
void SetColourMenuTexts(const String& transparentText, const String& moreText);
const String& GetTransparentText();
const String& GetMoreColoursText();
