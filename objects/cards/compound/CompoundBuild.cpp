// Building a compound card's parts from a sorted copy of its table, laying
// them out, painting them and writing them into a page.
#include "objects/cards/compound/CompoundObject.h"

#include "objects/ObjectServices.h"
#include "objects/charts/Graphic.h"
#include "objects/charts/GraphicBars.h"
#include "objects/charts/GraphicCard.h"
#include "objects/labels/Label.h"
#include "objects/labels/Legend.h"
#include "objects/results/CardHtmlRows.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/ResultsSetup.h"
#include "objects/results/ResultsTexts.h"

#include "core/Service.h"
#include "stats/multivariate/CorrespondenceAnalysis.h"
#include "stats/multivariate/PrincipalComponents.h"
#include "stats/StatisticCompound.h"
#include "stats/Statistics.h"
#include "html/HTMLOutputStream.h"

// Builds the card's visible parts and keeps them in step with the current record. BuildOnce sorts
// a clone of the table, turns it into labels, table, legend, chart or message, and hands them to
// PlaceParts, which gives each a grid position and stores a plain pointer to it. If nothing at all
// was placed, the title is switched on, which stays set in parts, and the build runs again.
// Painting and HTML output both go through ShowForRecord first, because a new record rebuilds the
// children and replaces those pointers. Layout may run a second pass once the table's line counts
// are known.
void CompoundObject::BuildChildren()
{
    BuildOnce();
    if (GetChildCount() == 0)
    {
        parts[TitlePart] = 1;
        BuildOnce();
    }
}

std::unique_ptr<Legends> CompoundObject::MakeLegend(const CompoundFigures& figures) const
{
    const int kind = GetChartKind();
    const Statistics* statistics = study ? study->GetStatistics() : nullptr;
    const bool compatible = statistics && statistics->GetCompatible() != 0;
    // The legend has to name the axis that carries the series colours, so this choice mirrors
    // OrientCompoundChart. With the Compatible option transpose decides; otherwise kinds 3, 4, 5
    // and 7 colour the columns and the other kinds colour the rows.
    const bool ofRows = compatible ? transpose != 0 : (kind != 3 && kind != 4 && kind != 5 && kind != 7);
    const Strings& labels = ofRows ? figures.rowLabels : figures.columnLabels;
    // Only rows are cut by LimitCount, as in the chart feeder; columns are listed in full.
    int count = ofRows ? LimitCount(labels.GetCount()) : labels.GetCount();
    auto legend = std::make_unique<Legends>();
    const Translation* translation = GetStudyTranslation();
    const int limit = Service<ResultsSetup>::Get().GetLabelMaximumLength();
    for (int i = 0; i < count; ++i)
    {
        // A kind 5 legend over columns keeps just the two end entries. With five columns, entries
        // 0 and 4 remain, and they still pass their own index and the full count to SeriesColour,
        // so their colours match the chart's.
        if (!ofRows && kind == 5 && i != 0 && i != count - 1)
            continue;
        legend->Add(labels.GetAt(i).Abbreviate(limit), groups[ChartGroup].font, SeriesColour(palette, i, count),
                    translation);
    }
    return legend;
}

// Rebuilds from nothing. Table, map analysis and chart all read the same sorted copy, so they
// agree on row and column order, while the card's own statistic keeps its order.
void CompoundObject::BuildOnce()
{
    RemoveAll();
    // RemoveAll has just dropped the children, so every part pointer is cleared before anything
    // can read it. PlaceParts sets only the ones it places, and a null pointer is how the other
    // methods know a part is absent.
    titlePart = nullptr;
    descriptionLabel = nullptr;
    label = nullptr;
    tablePart = nullptr;
    valuesPart = nullptr;
    legendPart = nullptr;
    chartPart = nullptr;
    mapMessage = nullptr;
    positiveMarkers = false;
    negativeMarkers = false;

    std::unique_ptr<StatisticCompound> copy;
    CompoundFigures figures;
    if (statistic)
    {
        // The clone comes back as a base pointer, so ownership is released and taken over under
        // the derived type. The cast is unchecked and relies on statistic being a
        // StatisticCompound.
        copy.reset(static_cast<StatisticCompound*>(statistic->Clone().release()));
        SortAndMeasure(*copy, figures);
    }
    std::unique_ptr<StatisticXXX> mapAnalysis;
    Statistics* statistics = study ? study->GetStatistics() : nullptr;
    // Only a kind 10 chart needs an analysis. Content 1 takes a correspondence analysis; other
    // content takes principal components, with a separate class for exactly two columns. With
    // fewer than two columns mapAnalysis stays null and is passed on to BuildChart that way.
    if (copy && GetChartKind() == 10 && content != 2 && statistics && survey)
    {
        if (content == 1)
            mapAnalysis = std::make_unique<StatisticAFC>(statistics, *copy);
        else if (copy->GetColumnCount() >= 3)
            mapAnalysis = std::make_unique<StatisticACP>(statistics, KindACP, *copy, *survey);
        else if (copy->GetColumnCount() == 2)
            mapAnalysis = std::make_unique<StatisticACP2>(statistics, *copy, *survey);
        if (mapAnalysis)
            mapAnalysis->Compute();
    }
    descriptionFrameColour = groups[DescriptionGroup].background;

    std::unique_ptr<Label> title;
    if (parts[TitlePart])
    {
        title = MakeGroupLabel(DescriptionGroup, String(), true);
        title->SetText(GetName(), GetStudyTranslation());
    }
    std::unique_ptr<Cells> table = copy ? MakeTable(*copy, figures) : nullptr;
    std::unique_ptr<Label> message;
    std::unique_ptr<Graphic> chart = BuildChart(copy.get(), figures, mapAnalysis.get(), message);
    std::unique_ptr<Legends> legend;
    // A legend is made only for a chart that stands without a table, so a table and a legend are
    // not placed together by this build.
    if (!table && chart && chartLegend)
        legend = MakeLegend(figures);
    PlaceParts(std::move(title), MakeDescriptionLabel(), MakeLabel(), std::move(table), std::move(legend),
               std::move(chart), std::move(message));
}

// Fills the grid from the top, one row for each text that exists, then the table, legend and
// chart. With a title, a table and a chart, chartPosition 0 gives the title row 0, the table row 1
// column 0 and the chart row 1 column 1; another position puts the chart in row 2, column 0.
void CompoundObject::PlaceParts(std::unique_ptr<Label> title, std::unique_ptr<Label> description,
                                std::unique_ptr<Label> text, std::unique_ptr<Cells> table,
                                std::unique_ptr<Legends> legend, std::unique_ptr<Graphic> chart,
                                std::unique_ptr<Label> message)
{
    int row = 0;
    if (title)
    {
        // The plain pointer is taken before the move, since the unique_ptr is empty afterwards.
        // The same order holds for each part below.
        titlePart = title.get();
        AddComponent(std::move(title), row++, 0, 1, 1);
    }
    if (description)
    {
        descriptionLabel = description.get();
        AddComponent(std::move(description), row++, 0, 1, 1);
    }
    if (text)
    {
        label = text.get();
        AddComponent(std::move(text), row++, 0, 1, 1);
    }
    int chartRow = row;
    int column = 0;
    if (table)
    {
        tablePart = table.get();
        AddComponent(std::move(table), row, 0, 1, 1);
        if (chartPosition == 0)
            column = 1;
        else
            chartRow = ++row;
    }
    if (legend)
    {
        legendPart = legend.get();
        // The legend uses up a column, so the chart that follows lands to its right in the same
        // row.
        AddComponent(std::move(legend), chartRow, column++, 1, 1);
    }
    if (chart)
    {
        chartPart = chart.get();
        Component* placed = AddComponent(std::move(chart), chartRow, column, 1, 1);
        if (chartPosition == 0)
            placed->align = AlignLeft | AlignBottom;
    }
    if (message)
    {
        mapMessage = message.get();
        // Tests the member chartPart because the local chart has been moved from. The message goes
        // under the chart, or takes the chart's place when there is none.
        AddComponent(std::move(message), chartPart ? chartRow + 1 : chartRow, column, 1, 1);
    }
}

// Makes the bars follow table rows that wrap onto several lines. It works only for a chart beside
// the table, without a fixed height, and with one bar per category. It must run after a layout,
// and it asks for another through needsLayout.
void CompoundObject::AlignBarsWithRows()
{
    auto* bars = dynamic_cast<GraphicBars*>(chartPart);
    const int kind = GetChartKind();
    if (!tablePart || !bars || chartPosition != 0 || fixedHeightOn || (kind != 3 && kind != 5 && kind != 7))
        return;
    // Ungrouped bar charts get their sizes from the feeder's AddGroupSize; seriesCount is the
    // fallback when that list is empty.
    const int series = bars->groupSizes.empty() ? bars->seriesCount : bars->groupSizes.front();
    if (series != 1)
        return;
    const auto saved = bars->extraLines;
    bars->ClearExtraLines();
    for (int i = 0; i < tablePart->GetCellCount(); ++i)
    {
        const Cell* cell = tablePart->GetCell(i);
        if (cell->column != 0 || cell->row == 0)
            continue;
        const int lines = cell->GetLineCount();
        // Row 0 is skipped as the heading, so table row r matches category r - 1. A first-column
        // cell in row 3 that takes two lines adds one extra line to category 2.
        if (lines > 1)
            bars->AddExtraLines(cell->row - 1, lines - 1);
    }
    // Compared with the previous values so that an unchanged result does not cost a second layout.
    if (bars->extraLines != saved)
        needsLayout = true;
}

void CompoundObject::Layout(DC& dc)
{
    CardObject::Layout(dc);
    AlignBarsWithRows();
    if (needsLayout)
    {
        // Cleared before the second pass, and the alignment is not repeated, so one call lays out
        // at most twice.
        needsLayout = false;
        CardObject::Layout(dc);
    }
    // Copies the limits and axis origin the chart ended up with back into the map settings. With
    // fitting 2 the stored values are left untouched.
    if (GetChartKind() == 10 && map.fitting != 2)
        if (const auto* mapped = dynamic_cast<const GraphicCard*>(chartPart))
        {
            map.left = mapped->xMin;
            map.bottom = mapped->yMin;
            map.right = mapped->xMax;
            map.top = mapped->yMax;
            map.verticalAxisX = mapped->xOrigin;
            map.horizontalAxisY = mapped->yOrigin;
        }
}

// Does nothing when the record is already shown. Otherwise the order matters: figures are
// recomputed, parts are rebuilt from them, and the new parts are laid out if there is a device
// context. Part pointers read before this call may no longer be valid.
void CompoundObject::ShowForRecord(int number, DC* dc)
{
    if (number == record)
        return;
    record = number;
    if (!statistic)
        return;
    Recompute();
    BuildChildren();
    if (dc)
        Layout(*dc);
}

void CompoundObject::PaintFor(DC& dc, int number)
{
    if (!IsVisibleFor(number))
        return;
    ShowForRecord(number, &dc);
    // Backgrounds are drawn before the base class paints, so that the parts appear on top of them.
    if (titlePart)
        DrawFrame(dc, rect, titlePart->cell, groups[DescriptionGroup].background, true, -1);
    if (tablePart)
        DrawFrame(dc, rect, tablePart->cell, groups[TableGroup].background, false, -1);
    if (legendPart)
        DrawFrame(dc, rect, legendPart->cell, groups[ChartGroup].background, false, -1);
    if (chartPart)
        DrawFrame(dc, rect, chartPart->cell, groups[ChartGroup].background, false, -1);
    if (mapMessage)
        DrawFrame(dc, rect, mapMessage->cell, groups[ChartGroup].background, false, -1);
    CardObject::PaintFor(dc, number);
}

void CompoundObject::WriteHTML(HTMLOutputStream& html, DC* dc, const String&, int number, int page, bool fillCell,
                               const String& imageBase, int& counter, Strings& files)
{
    if (!IsVisibleFor(number))
        return;
    ShowForRecord(number, dc);
    const Translation* translation = GetStudyTranslation();
    // Non-empty only when the table shares its row with a legend or chart. The rows above then
    // have to stretch over two columns. It is computed after ShowForRecord because it depends on
    // the rebuilt parts.
    const String span =
        chartPosition == 0 && tablePart && (legendPart || chartPart) ? String(" colspan=\"2\"") : String();
    html.WriteTagWithAttributes("table", GetHTMLTableAttributes(fillCell), true);
    if (titlePart)
        WriteCardPartRowHTML(html, *titlePart, groups[DescriptionGroup].background, span, translation);
    if (descriptionLabel)
        WriteCardPartRowHTML(html, *descriptionLabel, groups[DescriptionGroup].background, span, translation);
    if (label)
    {
        String expanded;
        (void)ExpandText(expanded, sourceText.IsEmpty() ? GetText() : sourceText, label, number, page, nullptr);
        WriteCardPartRowHTML(html, *label, background, span, translation);
    }
    if (tablePart)
        WriteCardTableCellHTML(html, *tablePart, groups[TableGroup].background, span, translation);
    if (legendPart || chartPart)
    {
        // An empty span means the chart does not share the table's row, so a new row is opened.
        // Either way the row is closed at the end of this block.
        if (span.IsEmpty())
            html.WriteTag("tr", true);
        // Legend and chart together are wrapped in a nested table, so they count as one cell of
        // the outer row and the two-column span stays right.
        const bool both = legendPart && chartPart;
        if (both)
        {
            html.WriteTag("td", false);
            html.WriteTagWithAttributes("table", GetHTMLTableAttributes(false), true);
            html.WriteTag("tr", true);
        }
        if (legendPart)
        {
            html.WriteTagWithAttributes("td", Cells::GetHTMLBgColorAttribute(groups[ChartGroup].background), false);
            // The table's style comes from the first legend entry; with no entries the style text
            // is empty.
            auto* first = legendPart->GetChildCount() > 0 ? dynamic_cast<Legend*>(legendPart->GetChild(0)) : nullptr;
            html.WriteTagWithAttributes("table",
                                        "border=\"0\" width=\"100%\" cellspacing=\"0\" " +
                                            (first ? first->GetStyleAttribute(false) : String()),
                                        true);
            for (int i = 0; i < legendPart->GetChildCount(); ++i)
                if (auto* entry = dynamic_cast<Legend*>(legendPart->GetChild(i)))
                    entry->WriteHTMLRow(html, translation);
            html.WriteTag("/table", true);
            html.WriteTag("/td", true);
        }
        if (chartPart)
        {
            html.WriteTagWithAttributes(
                "td", "align=\"center\" " + Cells::GetHTMLBgColorAttribute(groups[ChartGroup].background), false);
            const String file = chartPart->WriteImage(html, imageBase + Variant(counter).ToString(),
                                                      groups[ChartGroup].background, sheet && sheet->UsesAntiAliasing(),
                                                      sheet ? sheet->GetImageFormat() : 0,
                                                      sheet ? sheet->GetImageQuality() : 80);
            html.WriteTag("/td", true);
            // Only a name that was really returned is added to the files, but the counter moves on
            // regardless, so the next image gets a different name.
            if (!file.IsEmpty())
                files.AddString(file);
            ++counter;
        }
        if (both)
        {
            html.WriteTag("/tr", true);
            html.WriteTag("/table", true);
            html.WriteTag("/td", true);
        }
        html.WriteTag("/tr", true);
    }
    if (mapMessage)
        WriteCardPartRowHTML(html, *mapMessage, groups[ChartGroup].background, String(), translation);
    html.WriteTag("/table", true);
}
