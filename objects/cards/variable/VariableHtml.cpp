// Laying out, painting and writing a one-variable card into a page.
#include "objects/cards/variable/VariableObject.h"

#include "objects/ObjectServices.h"
#include "objects/RenderFlags.h"
#include "objects/charts/Graphic.h"
#include "objects/charts/GraphicBars.h"
#include "objects/charts/GraphicCard.h"
#include "objects/labels/Label.h"
#include "objects/results/CardHtmlRows.h"
#include "objects/results/cells/Cells.h"

#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"
#include "html/HTMLOutputStream.h"

#include <algorithm>

namespace
{

// A one-series bar chart beside the table gets one extra line per extra line
// of each row title, so that its bars stay level with their rows; true when
// that changed.
bool AlignVariableBarsWithRows(const VariableObject& card, const Cells* table, Graphic* chart)
{
    // Rows and bars can line up only when the chart stands beside the table and its height is free
    // to grow.
    if (!table || !chart || card.chartPosition != 0 || card.fixedHeightOn)
        return false;
    const int type = VariableObject::ChartTypeOfName(card.nominalChart);
    auto* bars = dynamic_cast<GraphicBars*>(chart);
    // A chart with a reference drawn as second series has a seriesCount of 2 and is left as it is.
    if (!bars || (type != 3 && type != 6) || bars->seriesCount != 1)
        return false;
    // The old lines are kept for the comparison at the end and then cleared, or each new layout
    // would add to those of the last one.
    const auto saved = bars->extraLines;
    bars->ClearExtraLines();
    for (int i = 0; i < table->GetCellCount(); ++i)
    {
        const Cell* cell = table->GetCell(i);
        // Only the row titles in column 0 count, and the heading row has no bar of its own.
        if (cell->column != 0 || (card.columnTitles && cell->row == 0))
            continue;
        const int lines = cell->GetLineCount();
        // Bars are numbered without the heading row: with column titles on, a three-line title in
        // row 3 adds 2 lines to bar 2.
        if (lines > 1)
            bars->AddExtraLines(cell->row - (card.columnTitles ? 1 : 0), lines - 1);
    }
    return bars->extraLines != saved;
}

} // namespace

void VariableObject::Layout(DC& dc)
{
    // The first layout settles how many lines each row title takes. Only if that changes the bars'
    // extra lines is a second layout needed to place everything again.
    CardObject::Layout(dc);
    if (AlignVariableBarsWithRows(*this, table, chart))
        CardObject::Layout(dc);
    // The extent and axis origin the map ended up with are copied back into the card's settings,
    // after the last layout so that they are final. Fitting 2 keeps the stored ones untouched.
    if (UsesMapping() && chart && map.fitting != 2)
        if (const auto* mapped = dynamic_cast<const GraphicCard*>(chart))
        {
            map.left = mapped->xMin;
            map.bottom = mapped->yMin;
            map.right = mapped->xMax;
            map.top = mapped->yMax;
            map.verticalAxisX = mapped->xOrigin;
            map.horizontalAxisY = mapped->yOrigin;
        }
}

void VariableObject::PaintTitleSeparators(DC& dc)
{
    // The caller must have checked titleLabelComponent, which is used below without a test. A
    // border with no colour or style 0 draws no separators either.
    if (border.color == -1 || border.style == 0)
        return;
    // Along the title's bottom and right sides, where they are not the card's own edges.
    const platform::Rect& title = titleLabelComponent->cell;
    Pen line(border.color, 0, 1);
    // With rect.bottom at 100, a title ending at 98 gets its line, and one ending at 99 or 100
    // does not, as it already meets the card's edge.
    if (title.bottom < rect.bottom - 1)
    {
        // A title as wide as the card stops on its last column, not on the page beside it.
        dc.MoveTo(title.left, title.bottom);
        dc.LineTo(std::min(title.right, rect.right - 1), title.bottom, line);
    }
    // A title that reaches the card's last column has no right-hand line, for the same reason.
    if (title.right < rect.right - 1)
    {
        dc.MoveTo(title.right, title.top);
        dc.LineTo(title.right, title.bottom, line);
    }
}

void VariableObject::PaintFor(DC& dc, int record)
{
    if (!IsVisibleFor(record))
        return;
    if (titleLabelComponent)
    {
        // The expanded string is not used afterwards; the call is made for its effect on the title
        // label, so it has to precede the painting.
        String expanded;
        (void)ExpandText(expanded, MakeTitleText(), titleLabelComponent, record, pageIndex, &dc);
        DrawFrame(dc, rect, titleLabelComponent->cell, titleColour, true, -1);
        PaintTitleSeparators(dc);
    }
    // The frames of all parts are drawn before CardObject::PaintFor, so that the content painted
    // there lands on top of the backgrounds.
    if (summaryLabel)
        DrawFrame(dc, rect, summaryLabel->cell, groups[ValuesGroup].background, true, -1);
    if (table)
        DrawFrame(dc, rect, table->cell, groups[TableGroup].background, true, -1);
    if (chart)
        DrawFrame(dc, rect, chart->cell, groups[ChartGroup].background, true, chartBackground);
    if (chartNotice)
        DrawFrame(dc, rect, chartNotice->cell, groups[ChartGroup].background, true, -1);
    CardObject::PaintFor(dc, record);
    // A card whose question is gone shows nothing on screen.
    if (kind == KindVariableCard && !question)
        EraseBackground(dc);
}

void VariableObject::WriteHTML(HTMLOutputStream& html, DC*, const String&, int record, int page, bool fillCell,
                               const String& imageBase, int& counter, Strings& files)
{
    if (!IsVisibleFor(record))
        return;
    const Translation* translation = GetStudyTranslation();
    // Beside the table, the chart makes a second column, so the rows above must span both.
    const String span = chartPosition == 0 && table && chart ? String(" colspan=\"2\"") : String();
    html.WriteTagWithAttributes("table", GetHTMLTableAttributes(fillCell), true);
    if (titleLabelComponent)
    {
        String expanded;
        (void)ExpandText(expanded, MakeTitleText(), titleLabelComponent, record, page, nullptr);
        WriteCardPartRowHTML(html, *titleLabelComponent, titleColour, span, translation);
    }
    if (descriptionLabel)
        WriteCardPartRowHTML(html, *descriptionLabel, groups[DescriptionGroup].background, span, translation);
    if (label)
    {
        // The card's own text serves when there is no source text to expand.
        String expanded;
        (void)ExpandText(expanded, sourceText.IsEmpty() ? GetText() : sourceText, label, record, page, nullptr);
        WriteCardPartRowHTML(html, *label, background, span, translation);
    }
    if (summaryLabel)
        WriteCardPartRowHTML(html, *summaryLabel, groups[ValuesGroup].background, span, translation);
    if (table)
        WriteCardTableCellHTML(html, *table, groups[TableGroup].background, span, translation);
    if (chart)
    {
        // When a span is in use, the table cell has left its row open for the chart to join.
        // Otherwise the chart starts a row of its own; the row is closed below in both cases.
        if (span.IsEmpty())
            html.WriteTag("tr", true);
        html.WriteTagWithAttributes(
            "td", Cells::GetHTMLBgColorAttribute(groups[ChartGroup].background) + " align=\"center\"", false);
        // The counter makes the image name unique within the page. A card without a sheet falls
        // back on no anti-aliasing, format 0 and quality 80.
        const String file = chart->WriteImage(html, imageBase + Variant(counter).ToString(),
                                              groups[ChartGroup].background,
                                              sheet && sheet->UsesAntiAliasing(),
                                              sheet ? sheet->GetImageFormat() : 0, sheet ? sheet->GetImageQuality() : 80);
        html.WriteTag("/td", true);
        html.WriteTag("/tr", true);
        // An empty name means that no image file was produced; the sheet is then told that the
        // page needs its active content script.
        if (!file.IsEmpty())
            files.AddString(file);
        else
            if (sheet)
                sheet->SetNeedsActiveContentScript();
        // Goes up even when no file was written, so the caller's next chart always gets a fresh
        // number.
        ++counter;
    }
    if (chartNotice)
        WriteCardPartRowHTML(html, *chartNotice, groups[ChartGroup].background, String(), translation);
    html.WriteTag("/table", true);
}
