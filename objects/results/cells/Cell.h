#pragma once

#include "objects/labels/Label.h"

struct CellStyle;
class Pen;

// One cell of a results table: a label with a background, an opacity, an
// optional fixed width and the cell style the table applied (not owned: it
// belongs to the table's style copy and is read again when painting and
// writing).
class Cell : public Label
{
public:
    // Left-aligned, wrapping, plain text.
    Cell();
    Cell(int alignment, bool wrap);
    ~Cell() override;

    int GetPreferredWidth(DC& dc) override;
    int GetMaximumWidth(DC& dc) override;
    int GetMinimumWidth(DC& dc) override;

    // The td element of the cell and a line break.
    virtual void WriteHTMLCell(HTMLOutputStream& html, const Translation* table, int tableBorderColour);
    // The cell's CSS declarations after the base text, each preceded by "; ".
    virtual String CellStyleText(const String& base, int tableBorderColour, bool padding);
    virtual void PaintBackground(DC& dc, const platform::Rect& area);
    virtual void PaintBorders(DC& dc, Pen& tablePen);

    // Takes over what the style sets (colours, face, size, style bits).
    void ApplyStyle(const CellStyle* style);

    int background = -1;
    int opacity = 100;
    int fixedWidth = 0;
    const CellStyle* style = nullptr;

protected:
    // The Cell writer, whatever a derived cell adds.
    void WriteCellElement(HTMLOutputStream& html, const Translation* table, int tableBorderColour);
    // The CSS font text of the cell's font and colour.
    String FontCss() const;
};

// The background after an opacity in percent: each byte moves towards white.
int BlendWithWhite(int colour, int opacity);
