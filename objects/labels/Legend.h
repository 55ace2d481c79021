#pragma once

#include "objects/labels/Label.h"
#include "objects/layout/Container.h"

// One line of a chart or card legend: a colour swatch, then the text.
class Legend : public Label
{
public:
    Legend(const String& text, const Font& font, int swatchColour, const Translation* table);

    void Layout(DC& dc) override;
    int GetMaximumWidth(DC& dc) override;
    int GetMinimumWidth(DC& dc) override;
    void Paint(DC& dc) override;
    void WriteHTMLRow(HTMLOutputStream& html, const Translation* table);

    int swatchColour;
};

// Legends in one column, one per row.
class Legends : public Container
{
public:
    Legend* Add(const String& text, const Font& font, int swatchColour, const Translation* table);
};
