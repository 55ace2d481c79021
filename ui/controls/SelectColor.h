#pragma once

#include "core/containers/Array.h"
#include "ui/controls/IconButton.h"

// An icon button that holds a colour and opens the colour grid under itself.
// With a picture the colour shows as a band under it; without one, as a
// swatch beside a drop-down arrow.
class SelectColor : public IconButton
{
public:
    // No colour chosen yet.
    static constexpr int NoColour = -2;
    static constexpr int Transparent = -1;

    SelectColor();

    [[nodiscard]] bool Attach(platform::HWND parent, int controlId, bool offerTransparent, bool offerMore);

    void SetColor(int colour);
    // False while no colour was chosen; else true with the colour (-1 transparent).
    [[nodiscard]] bool GetColor(int& colour) const;
    int GetRawColor() const { return colour; }

    // The button's own palette; empty uses the default one and the custom colours.
    Array<int>& GetPalette() { return palette; }

    // Opens the grid at (rect left, rect top + 22) of the screen; true when a colour was chosen.
    bool PickAt(platform::HWND parent, const platform::Rect& rect);
    // The grid under the button.
    bool Pick();

    void DrawItem(const platform::DRAWITEMSTRUCT& item) override;

private:
    void DrawBand(DC& dc, const platform::Rect& item);
    void DrawArrowAndSwatch(DC& dc, const platform::DRAWITEMSTRUCT& item, bool selected);

    unsigned char offerTransparent = 0;
    unsigned char offerMore = 0;
    int colour = NoColour;
    Array<int> palette;
};
