#pragma once

#include "objects/results/cells/Cell.h"

#include <cstdint>

class ResultsCellOwner;
class ResultsFormat;

// The cell that result cards put into their tables: fonts and colours of the
// card, the highlighting rule that matched it (not owned) and an optional
// significance marker drawn over 8 pixels at its left.
class ResultsCell : public Cell
{
public:
    // Alignment 0 left, 1 centre, 2 right; no marker.
    ResultsCell(const ResultsCellOwner& owner, const ResultsFormat* format, const String& text, int alignment,
                bool wrap);
    // With a marker: positive for over-, negative for under-representation;
    // the absolute value is the marker colour.
    ResultsCell(const ResultsCellOwner& owner, const ResultsFormat* format, const String& text, int alignment,
                bool wrap, std::int32_t markerValue);
    // An empty left-aligned cell.
    explicit ResultsCell(const ResultsCellOwner& owner);
    ~ResultsCell() override;

    void Layout(DC& dc) override;
    int GetMinimumWidth(DC& dc) override;
    void Paint(DC& dc) override;
    void WriteHTMLCell(HTMLOutputStream& html, const Translation* table, int tableBorderColour) override;
    String CellStyleText(const String& base, int tableBorderColour, bool padding) override;
    void PaintBackground(DC& dc, const platform::Rect& area) override;
    // Takes the fill, text colour and font of the attached rule.
    virtual void ApplyFormat();

    bool IsMarkerShown() const;
    int GetMarkerColour() const;

    const ResultsCellOwner& owner;
    const ResultsFormat* format;
    bool markerOn = false;
    std::int32_t markerValue = 0;

protected:
    bool FormatSetsFont() const;
    void PaintPictogram(DC& dc, const platform::Rect& area);
};

// The cell of a totals row or column: the totals font and colours.
class TotalCell : public ResultsCell
{
public:
    TotalCell(const ResultsCellOwner& owner, const ResultsFormat* format, const String& text, int alignment,
              bool wrap);
    TotalCell(const ResultsCellOwner& owner, const ResultsFormat* format, const String& text, int alignment,
              bool wrap, std::int32_t markerValue);

    void ApplyFormat() override;

private:
    void TakeTotalsLook();
};

// A right-aligned cell with a horizontal bar behind its text, proportional to
// a percentage; it writes no HTML.
class PartCell : public ResultsCell
{
public:
    // The missing value as bar value draws no bar.
    PartCell(const ResultsCellOwner& owner, const ResultsFormat* format, const String& text, int barColour,
             double barValue);

    void Paint(DC& dc) override;
    void WriteHTMLCell(HTMLOutputStream& html, const Translation* table, int tableBorderColour) override;

    // The bar's rectangle before it is inflated; empty when no bar is drawn.
    platform::Rect BarRect() const;

    int barColour;
    double barValue;
};

// Where a pictogram of that size goes in a cell: one pixel right of its left
// edge, centred vertically, shrunk to fit keeping its aspect, never enlarged.
platform::Rect FitPictogram(int width, int height, const platform::Rect& area);
