// Painting a group card, writing it into a page, and its commentary.
#include "objects/cards/group/GroupObject.h"

#include "objects/ObjectServices.h"
#include "objects/charts/Graphic.h"
#include "objects/charts/Graphic2.h"
#include "objects/labels/Label.h"
#include "objects/labels/Legend.h"
#include "objects/results/CardHtmlRows.h"
#include "objects/results/cells/Cells.h"

#include "stats/numeric/MeansByCategory.h"
#include "stats/frequencies/StatisticFF.h"
#include "stats/StatisticKinds.h"
#include "stats/numeric/StatisticNN.h"
#include "stats/multivariate/StatisticXXX.h"
#include "ui/draw/DC.h"
#include "ui/draw/PlatformObjects.h"
#include "html/HTMLOutputStream.h"

namespace
{

// Renders a GroupObject in three independent ways from the same members: strokes on a DC, an HTML
// table, and a French text. PaintFor and WriteHTML first check IsVisibleFor for the record, then
// walk the optional labels, table, legends and charts, taking backgrounds from groups, so a part
// added to one usually needs its counterpart in the other. CommentText reads the statistics and
// questions instead of the visible parts. WriteHTML also hands results back through its counter
// and files arguments.
const char* const GroupLevelTexts[5] = {
    "La relation ne peut pas être évaluée.", "La relation n'est pas significative.",
    "La relation est peu significative.", "La relation est significative.", "La relation est très significative."};

// The second colour of a chart's frame: the outside library draws its
// picture on white, the charts of our own engine need none.
int GroupChartSecondColour(const Graphic& chart)
{
    // The pointer form of the cast yields null instead of throwing for other kinds of Graphic, so
    // those get the same -1 that the label frames pass.
    return dynamic_cast<const GraphicDundas*>(&chart) ? 0xFFFFFF : -1;
}

// One line through the charts' markers in chart order; charts without one are passed over.
void JoinGroupChartMarkers(DC& dc, const std::vector<Graphic*>& charts)
{
    // Stays false until a non-empty marker is met, so the line starts at the first real marker and
    // not necessarily at the first chart.
    bool started = false;
    for (const Graphic* chart : charts)
    {
        const platform::Rect mark = chart->MarkerRect();
        // Skipping leaves the pen where it was, so the line bridges the gap: with three charts and
        // an empty marker in the middle, it runs straight from the first to the third.
        if (mark.IsEmpty())
            continue;
        // The line passes through marker centres: left 10 and right 20 give x = 15. Integer
        // division drops any half pixel.
        const int x = (mark.left + mark.right) / 2, y = (mark.top + mark.bottom) / 2;
        if (started)
            dc.LineTo(x, y, GetBlackPen());
        else
            dc.MoveTo(x, y);
        started = true;
    }
}

} // namespace

// Works from back to front: frames, then the shared scale, then the base class painting, then the
// line through the markers. Changing this order changes what covers what.
void GroupObject::PaintFor(DC& dc, int record)
{
    if (!IsVisibleFor(record))
        return;
    // Either label may be null, and the name and variables parts share the header colour.
    for (Label* part : {nameLabel, variablesLabel})
        if (part)
            DrawFrame(dc, rect, part->cell, headerColour, true, -1);
    if (table)
        DrawFrame(dc, rect, table->cell, groups[TableGroup].background, true, -1);
    if (commentLabel)
        DrawFrame(dc, rect, commentLabel->cell, groups[ValuesGroup].background, true, -1);
    const int chartBackground = groups[ChartGroup].background;
    if (legends)
        DrawFrame(dc, rect, legends->cell, chartBackground, true, -1);
    for (Label* part : chartLabels)
        DrawFrame(dc, rect, part->cell, chartBackground, true, -1);
    for (Graphic* chart : charts)
        DrawFrame(dc, rect, chart->cell, chartBackground, true, GroupChartSecondColour(*chart));
    if (mapMessage)
        DrawFrame(dc, rect, mapMessage->cell, chartBackground, true, -1);
    // With two or more charts, the first one paints a single scale over the whole stack, from its
    // own top to the last one's bottom: tops at 40 and 170 with bottoms at 160 and 290 give 40 to
    // 290. This relies on charts being ordered from top to bottom.
    if (charts.size() >= 2)
        charts.front()->PaintScaleAcross(dc, charts.front()->rect.top, charts.back()->rect.bottom);
    CardObject::PaintFor(dc, record);
    // Comes after the base class painting so that the joining line lies over whatever that draws.
    if (charts.size() >= 2)
        JoinGroupChartMarkers(dc, charts);
}

// Hands the same window and point to each chart in order; with no charts it does nothing.
void GroupObject::ForwardToCharts(platform::HWND view, int x, int y)
{
    for (Graphic* chart : charts)
        chart->ShowInWindow(view, x, y);
}

// Builds one outer table, one row per part. The graphics row is the exception: it may continue the
// row of the card's table, and it may hold a nested table. Opening and closing tags must stay
// paired along each of these paths.
void GroupObject::WriteHTML(HTMLOutputStream& html, DC*, const String&, int record, int page, bool fillCell,
                            const String& imageBase, int& counter, Strings& files)
{
    if (!IsVisibleFor(record))
        return;
    const Translation* translation = GetStudyTranslation();
    const bool hasGraphics = legends || !charts.empty();
    // Non-empty only when the table and the graphics sit side by side. The outer table then has
    // two columns, so the one-cell rows must span both; otherwise each row has a single cell and
    // needs no attribute.
    const String span = chartPosition == 0 && table && hasGraphics ? String(" colspan=\"2\"") : String();
    html.WriteTagWithAttributes("table", GetHTMLTableAttributes(fillCell), true);
    if (nameLabel)
        WriteCardPartRowHTML(html, *nameLabel, headerColour, span, translation);
    if (variablesLabel)
        WriteCardPartRowHTML(html, *variablesLabel, headerColour, span, translation);
    if (descriptionLabel)
        WriteCardPartRowHTML(html, *descriptionLabel, groups[DescriptionGroup].background, span, translation);
    if (label)
    {
        // The expanded string is not read afterwards; the call is made for label, which is written
        // next. Stored source text takes precedence over the current text.
        String expanded;
        (void)ExpandText(expanded, sourceText.IsEmpty() ? GetText() : sourceText, label, record, page, nullptr);
        WriteCardPartRowHTML(html, *label, background, span, translation);
    }
    if (table)
        WriteCardTableCellHTML(html, *table, groups[TableGroup].background, span, translation);
    const int chartBackground = groups[ChartGroup].background;
    if (hasGraphics)
    {
        // Side by side, the graphics go into the row already begun for the table, so a new row is
        // opened only when there is no span. The closing tag further down serves both cases.
        if (span.IsEmpty())
            html.WriteTag("tr", true);
        // Legends and charts together are wrapped in one cell with its own table, so they count as
        // a single column of the outer table.
        const bool nested = legends && !charts.empty();
        if (nested)
        {
            html.WriteTag("td", false);
            html.WriteTagWithAttributes("table", GetHTMLTableAttributes(false), true);
            html.WriteTag("tr", true);
        }
        if (legends)
        {
            html.WriteTagWithAttributes("td", Cells::GetHTMLBgColorAttribute(chartBackground), false);
            // The entries' table takes the look of the first entry.
            auto* first = legends->GetChildCount() > 0 ? dynamic_cast<Legend*>(legends->GetChild(0)) : nullptr;
            html.WriteTagWithAttributes("table",
                                        "border=\"0\" width=\"100%\" cellspacing=\"0\" " +
                                            (first ? first->GetStyleAttribute(false) : String()),
                                        true);
            for (int i = 0; i < legends->GetChildCount(); ++i)
                if (auto* entry = dynamic_cast<Legend*>(legends->GetChild(i)))
                    entry->WriteHTMLRow(html, translation);
            html.WriteTag("/table", true);
            html.WriteTag("/td", true);
        }
        // Writes one complete cell, so a row must be open when it is called. It captures by
        // reference and thereby updates the caller's counter and files.
        auto writeChart = [&](Graphic& chart) {
            html.WriteTagWithAttributes("td", Cells::GetHTMLBgColorAttribute(chartBackground) + " align=\"center\"",
                                        false);
            // The running counter makes image names distinct: base "img" with counter 3 gives
            // "img3", then "img4" for the next chart. A background of -1 is replaced by white, and
            // without a sheet the format is 0 and the quality 80.
            const String file = chart.WriteImage(html, imageBase + Variant(counter).ToString(),
                                                 chartBackground == -1 ? 0xFFFFFF : chartBackground,
                                                 sheet && sheet->UsesAntiAliasing(), sheet ? sheet->GetImageFormat() : 0,
                                                 sheet ? sheet->GetImageQuality() : 80);
            html.WriteTag("/td", true);
            // Only a non-empty name is added to files. An empty one makes the sheet note that the
            // page needs its active content script, and the counter advances either way.
            if (!file.IsEmpty())
                files.AddString(file);
            else if (sheet)
                sheet->SetNeedsActiveContentScript();
            ++counter;
        };
        // A single chart puts its cell straight into the current row; several are gathered in an
        // inner table, so they still take up one cell there.
        if (charts.size() == 1)
            writeChart(*charts.front());
        else if (charts.size() > 1)
        {
            html.WriteTagWithAttributes("td", Cells::GetHTMLBgColorAttribute(chartBackground) + " align=\"center\"",
                                        false);
            html.WriteTagWithAttributes("table", "border=\"0\"", true);
            html.WriteTag("tr", true);
            for (Graphic* chart : charts)
                writeChart(*chart);
            html.WriteTag("/tr", true);
            html.WriteTag("/table", true);
            html.WriteTag("/td", true);
        }
        if (nested)
        {
            html.WriteTag("/tr", true);
            html.WriteTag("/table", true);
            html.WriteTag("/td", true);
        }
        html.WriteTag("/tr", true);
    }
    if (mapMessage)
        WriteCardPartRowHTML(html, *mapMessage, chartBackground, span, translation);
    if (commentLabel)
        WriteCardPartRowHTML(html, *commentLabel, groups[ValuesGroup].background, span, translation);
    html.WriteTag("/table", true);
}

// Appends its sentences in a fixed order, and each block adds text only if its condition holds.
// The argument may be null, which just omits the line on the map method.
String GroupObject::CommentText(const StatisticXXX* given) const
{
    String text;
    // Means that no single significance applies; it fails both later tests on level.
    int level = -1;
    // A verdict is given only when a collection holds exactly one statistic, and the first match
    // wins. A 2 by 3 cross table is passed over, as is a 1 by 1 table with a null entry, and the
    // next collection is tried.
    if (crossStatistics.GetRowCount() == 1 && crossStatistics.GetColumnCount() == 1 && crossStatistics(0, 0))
        level = crossStatistics(0, 0)->SignificanceClass();
    else if (closedNumericStatistics.GetRowCount() == 1 && closedNumericStatistics.GetColumnCount() == 1 &&
             closedNumericStatistics(0, 0))
        level = closedNumericStatistics(0, 0)->SignificanceClass();
    else if (numericPairStatistics.GetCount() == 1 && numericPairStatistics[0])
        level = numericPairStatistics[0]->SignificanceClass();
    // Guards the array index: classes 0 to 4 match the five texts.
    if (level >= 0 && level <= 4)
        text += Literal(GroupLevelTexts[level]) + "\r\n";
    if (numericQuestions.GetCount() > 0)
    {
        std::vector<const Question*> scales;
        for (int i = 0; i < numericQuestions.GetCount(); ++i)
            if (numericQuestions[i]->GetType() == TypeScale)
                scales.push_back(numericQuestions[i]);
        text += ScaleValuationNote(scales);
    }
    if (closedQuestions.GetCount() > 0)
    {
        std::vector<const Question*> classed;
        std::vector<const StatisticRules*> classedRules;
        std::vector<const Question*> closed;
        std::vector<const StatisticRules*> closedOnes;
        for (int i = 0; i < closedQuestions.GetCount(); ++i)
        {
            const Question* q = closedQuestions[i];
            // The rules run parallel to closedQuestions, so both must keep the same order and
            // closedRules needs an entry for each question.
            const StatisticRules* r = closedRules[static_cast<std::size_t>(i)];
            // A numeric question goes into both pairs of lists: one numeric and one other question
            // give one entry in classed and two in closed.
            if (q->GetType() == TypeNumeric)
            {
                classed.push_back(q);
                classedRules.push_back(r);
            }
            closed.push_back(q);
            closedOnes.push_back(r);
        }
        text += NumericClassesNote(classed, classedRules);
        text += GroupedCategoriesNote(closed, closedOnes);
    }
    // A statistic carrying a message gets no method line.
    if (given && given->GetMessage().IsEmpty())
    {
        const char* method = nullptr;
        switch (given->GetKind())
        {
        case KindAFC: method = "Carte : analyse factorielle des correspondances sur le tableau croisé"; break;
        case KindAFCm: method = "Carte : analyse factorielle multiple sur la table des observations"; break;
        case KindACP:
        case KindACP2: method = "Carte : analyse en composantes principales sur le tableau des moyennes"; break;
        case KindACPm:
        case KindACP2m: method = "Carte : analyse en composantes principales sur la table des observations"; break;
        // Other kinds leave method null, so nothing is appended.
        default: break;
        }
        if (method)
            text += Literal(method) + "\r\n";
    }
    if (nnReference == 1)
        text += Literal("Référence : moyennes pour l'échantillon total") + "\r\n";
    // Only classes 3 and 4, the two significant verdicts, mention the colouring, and only if it is
    // switched on.
    if (HasSignificanceColouring() && level > 2)
        text += Literal("Les éléments sur (sous) représentés sont coloriés.") + "\r\n";
    return text;
}
