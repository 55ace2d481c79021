/*
 * Result cells that take font and colour from their owner and may carry a format, a coloured
 * marker strip or a bar. Construction sets the owner's look and the text; ApplyFormat is a
 * separate later step that overwrites colours and font, so it has to follow ApplyStyle if the
 * format is to win. The marker check is shared by layout, measuring, painting and HTML, which must
 * agree on the strip's width. Totals cells replace the look after the base constructor, and part
 * cells paint a bar beneath their text.
 */
#include "objects/results/cells/ResultsCell.h"

#include "objects/ObjectServices.h"
#include "objects/results/cells/ResultsCellOwner.h"
#include "objects/results/formats/ResultsFormat.h"
#include "ui/draw/DC.h"

#include "core/MissingValue.h"
#include "core/text/Variant.h"
#include "platform/image/Bitmap.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlEscape.h"

#include <algorithm>
#include <cstdlib>

namespace
{

inline constexpr int MarkerWidth = 8;

const Translation* TranslationOf(const ResultsCellOwner& owner)
{
    const ObjectStudy* study = owner.GetCellStudy();
    return study ? study->GetTranslation() : nullptr;
}

// A cell's font has no handle before its first paint: the owner's
// description is assigned into the face's buffer, without Font::Copy's second copy.
void TakeResultsCellFont(Font& font, const FontDescription& description)
{
    // Only the description part is assigned; anything else the Font holds stays untouched.
    static_cast<FontDescription&>(font) = description;
}

} // namespace

ResultsCell::ResultsCell(const ResultsCellOwner& owner, const ResultsFormat* format, const String& text,
                         int alignment, bool wrap)
    : Cell(alignment, wrap), owner(owner), format(format)
{
    TakeResultsCellFont(font, owner.GetTableFont());
    colour = owner.GetTableTextColour();
    SetText(text, TranslationOf(owner));
}

ResultsCell::ResultsCell(const ResultsCellOwner& owner, const ResultsFormat* format, const String& text,
                         int alignment, bool wrap, std::int32_t markerValue)
    : ResultsCell(owner, format, text, alignment, wrap)
{
    markerOn = true;
    this->markerValue = markerValue;
}

ResultsCell::ResultsCell(const ResultsCellOwner& owner) : ResultsCell(owner, nullptr, String(), 0, true) {}

ResultsCell::~ResultsCell() = default;

// The sign of the value selects which of the owner's switches applies, and a value of 0 never
// shows a marker. The owner is asked on every call, so a changed switch also calls for a new
// layout.
bool ResultsCell::IsMarkerShown() const
{
    if (!markerOn)
        return false;
    return (markerValue > 0 && owner.ShowsPositiveMarkers()) || (markerValue < 0 && owner.ShowsNegativeMarkers());
}

// The magnitude is the colour and the sign only the direction: -255 and 255 both give 255.
// Widening comes first because the smallest 32-bit value has no positive counterpart in 32 bits.
int ResultsCell::GetMarkerColour() const
{
    return static_cast<int>(std::llabs(static_cast<long long>(markerValue)) & 0xFFFFFFFF);
}

// The text is laid out in what the strip leaves, 92 pixels of a cell 100 wide, and the rectangle
// is then restored so that the table still sees the full cell.
void ResultsCell::Layout(DC& dc)
{
    if (!IsMarkerShown())
        return Cell::Layout(dc);
    rect.right -= MarkerWidth;
    Cell::Layout(dc);
    rect.right += MarkerWidth;
}

int ResultsCell::GetMinimumWidth(DC& dc)
{
    return Cell::GetMinimumWidth(dc) + (IsMarkerShown() ? MarkerWidth : 0);
}

// The shift matches the width taken off in Layout. It is undone afterwards, or each repaint would
// narrow the cell further.
void ResultsCell::Paint(DC& dc)
{
    if (!IsMarkerShown())
        return Cell::Paint(dc);
    rect.left += MarkerWidth;
    Cell::Paint(dc);
    rect.left -= MarkerWidth;
}

// These are the font and text colour tests of ApplyFormat and have to change with them; the fill
// colour is left out because it is not part of the font text.
bool ResultsCell::FormatSetsFont() const
{
    return format && (format->textColor != -1 || !format->fontName.IsEmpty() || format->fontSize != -1 ||
                      format->fontStyle != -1);
}

// While the marker shows, the outer td written by WriteHTMLCell carries the declarations, so
// nothing is given here, not even the base text.
String ResultsCell::CellStyleText(const String& base, int tableBorderColour, bool padding)
{
    if (IsMarkerShown())
        return String();
    String css = base;
    // The format's font comes after the base text, since the later of two CSS declarations for one
    // property wins.
    if (FormatSetsFont())
        css += "; " + FontCss();
    return Cell::CellStyleText(css, tableBorderColour, padding);
}

void ResultsCell::WriteHTMLCell(HTMLOutputStream& html, const Translation* table, int tableBorderColour)
{
    if (!IsMarkerShown())
        return Cell::WriteHTMLCell(html, table, tableBorderColour);
    // The marker is switched off for this one call, because CellStyleText returns nothing while it
    // shows. It must be on again before WriteCellElement runs below.
    markerOn = false;
    const String css = CellStyleText(String(), tableBorderColour, false);
    markerOn = true;
    String attributes;
    if (!css.IsEmpty())
        attributes = "style=\"" + EscapeHtmlAttribute(css.MidToEnd(2)) + "\"";
    if (columnSpan > 1)
        attributes += " colspan=\"" + Variant(columnSpan).ToString() + "\"";
    // Without any CSS the text would begin with the blank before colspan.
    attributes.TrimLeft();
    html.WriteTagWithAttributes("td", attributes, false);
    html.WriteTagWithAttributes("table",
                                "border=\"0\" width=\"100%\" height=\"100%\" cellspacing=\"0\" " +
                                    GetStyleAttribute(false),
                                false);
    html.WriteTag("tr", false);
    // The width written here has to match MarkerWidth.
    html.WriteTagWithAttributes("td", FormatBgColorAttribute(GetMarkerColour()) + " width=\"8\"", false);
    html.WriteTag("/td", false);
    WriteCellElement(html, table, tableBorderColour);
    html.WriteTag("/tr", false);
    html.WriteTag("/table", false);
    html.WriteTag("/td", true);
}

// The larger of the two ratios decides, and a picture is shrunk but never enlarged. An 80 by 40
// picture in an area of 100 by 20 has g = 2 and becomes 40 by 20; a 16 by 16 one in 100 by 30
// keeps its size and sits 7 pixels down. The minimum of 1 prevents a division by zero in an empty
// area.
platform::Rect FitPictogram(int width, int height, const platform::Rect& area)
{
    double w = width;
    double h = height;
    const double g = std::max(h / std::max(area.Height(), 1), w / std::max(area.Width(), 1));
    if (g > 1)
    {
        w /= g;
        h /= g;
    }
    platform::Rect placed;
    placed.left = area.left + 1;
    placed.top = area.top + (area.Height() - static_cast<int>(h)) / 2;
    placed.right = placed.left + static_cast<int>(w);
    placed.bottom = placed.top + static_cast<int>(h);
    return placed;
}

// A fill colour in the format takes precedence over its pictogram.
void ResultsCell::PaintPictogram(DC& dc, const platform::Rect& area)
{
    if (!format || format->fillColor != -1 || format->pictogram.IsEmpty())
        return;
    // The rule keeps its loaded picture: the cell reads it through a const pointer.
    std::shared_ptr<platform::Bitmap> picture = const_cast<ResultsFormat*>(format)->GetPictogram(owner.GetCellStudy());
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0)
        return;
    dc.DrawImageRect(*picture, FitPictogram(picture->Width(), picture->Height(), area));
}

void ResultsCell::PaintBackground(DC& dc, const platform::Rect& area)
{
    Cell::PaintBackground(dc, area);
    PaintPictogram(dc, area);
    if (!IsMarkerShown())
        return;
    // For an area starting at 100 the strip runs from 102 to 108: the inset applies to the left,
    // top and bottom, and the right edge is moved back to where the text begins.
    platform::Rect marker{area.left, area.top, area.left + MarkerWidth, area.bottom};
    marker.Inflate(-2, -2);
    marker.right += 2;
    dc.FillRectangle(marker, GetMarkerColour());
}

// A value of -1 or an empty font name means the format leaves that property alone.
void ResultsCell::ApplyFormat()
{
    if (!format)
        return;
    if (format->fillColor != -1)
        background = format->fillColor;
    if (format->textColor != -1)
        colour = format->textColor;
    if (!format->fontName.IsEmpty())
        font.face = format->fontName;
    if (format->fontSize != -1)
        font.size = format->fontSize;
    if (format->fontStyle != -1)
        font.style = format->fontStyle;
}

TotalCell::TotalCell(const ResultsCellOwner& owner, const ResultsFormat* format, const String& text, int alignment,
                     bool wrap)
    : ResultsCell(owner, format, text, alignment, wrap)
{
    TakeTotalsLook();
}

TotalCell::TotalCell(const ResultsCellOwner& owner, const ResultsFormat* format, const String& text, int alignment,
                     bool wrap, std::int32_t markerValue)
    : ResultsCell(owner, format, text, alignment, wrap, markerValue)
{
    TakeTotalsLook();
}

// Runs in the constructor body, after the base has set the table's font and colour, so the totals'
// look replaces them.
void TotalCell::TakeTotalsLook()
{
    TakeResultsCellFont(font, owner.GetTotalsFont());
    colour = owner.GetTotalsTextColour();
}

void TotalCell::ApplyFormat()
{
    ResultsCell::ApplyFormat();
    // Set last, a distinct totals background overrides the format's fill; when both backgrounds
    // are equal, the format's fill stays.
    if (owner.GetTotalsBackground() != owner.GetTableBackground())
        background = owner.GetTotalsBackground();
}

PartCell::PartCell(const ResultsCellOwner& owner, const ResultsFormat* format, const String& text, int barColour,
                   double barValue)
    : ResultsCell(owner, format, text, 2, true), barColour(barColour), barValue(barValue)
{
}

// The value is a percentage of the cell width: in a cell 200 wide, 25 gives 50 pixels, 150 is
// capped at 200 and a negative value gives 0. The cell must have been laid out first.
platform::Rect PartCell::BarRect() const
{
    if (barValue == MissingValue)
        return platform::Rect{};
    const int width = rect.Width();
    const double scaled = std::min(width * barValue / 100.0, static_cast<double>(width));
    platform::Rect bar = rect;
    bar.right = rect.left + std::max(0, static_cast<int>(scaled));
    return bar;
}

void PartCell::Paint(DC& dc)
{
    // The bar is filled before the base paints, so the text stays readable on top of it.
    if (barValue != MissingValue)
    {
        platform::Rect bar = BarRect();
        bar.Inflate(1, 1);
        dc.FillRectangle(bar, barColour);
    }
    ResultsCell::Paint(dc);
}

void PartCell::WriteHTMLCell(HTMLOutputStream&, const Translation*, int) {}
