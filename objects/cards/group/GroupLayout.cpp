// The group card's layout: the base's, then the charts kept level with the
// table rows and the map's computed limits taken back into the card.
#include "objects/cards/group/GroupObject.h"

#include "objects/charts/GraphicBars.h"
#include "objects/charts/GraphicCard.h"
#include "objects/results/cells/Cells.h"

#include <algorithm>

namespace
{

// A bar chart of one series per category beside the table gets one extra
// line per extra line of each row heading; true when that changed.
bool AlignGroupBarsWithRows(const GroupObject& card)
{
    if (!card.table || card.charts.empty() || card.chartPosition != 0 || card.fixedHeightOn)
        return false;
    const int kind = GroupObject::ChartKind(card.chartModel);
    auto* bars = dynamic_cast<GraphicBars*>(card.charts.front());
    if (!bars || (kind != 3 && kind != 5 && kind != 7))
        return false;
    const int series = bars->groupSizes.empty() ? bars->seriesCount : bars->groupSizes.front();
    if (series != 1)
        return false;
    const auto saved = bars->extraLines;
    bars->ClearExtraLines();
    for (int i = 0; i < card.table->GetCellCount(); ++i)
    {
        const Cell* cell = card.table->GetCell(i);
        if (cell->column != 0 || cell->row == 0)
            continue;
        const int lines = cell->GetLineCount();
        if (lines > 1)
            bars->AddExtraLines(cell->row - 1, lines - 1);
    }
    return bars->extraLines != saved;
}

// Stacked charts read against one another: every chart keeps the room of
// the widest ninth category label beside its plot; true when a margin changed.
bool AlignGroupChartMargins(const GroupObject& card)
{
    if (card.charts.size() < 2)
        return false;
    int widest = 0;
    for (const Graphic* chart : card.charts)
        widest = std::max(widest, chart->CategoryLabelWidth(8));
    if (widest == 0)
        return false;
    const int margin = widest + card.charts.front()->fontHeight;
    bool changed = false;
    for (Graphic* chart : card.charts)
        if (chart->categoryLabelMargin != margin)
        {
            chart->categoryLabelMargin = margin;
            changed = true;
        }
    return changed;
}

} // namespace

void GroupObject::Layout(DC& dc)
{
    CardObject::Layout(dc);
    if (AlignGroupBarsWithRows(*this))
        CardObject::Layout(dc);
    if (AlignGroupChartMargins(*this))
        CardObject::Layout(dc);
    // Limits the map computed stay with the card unless they are fixed.
    if (ChartKind(chartModel) == 11 && map.fitting != 2 && !charts.empty())
        if (const auto* mapped = dynamic_cast<const GraphicCard*>(charts.front()))
        {
            map.left = mapped->xMin;
            map.bottom = mapped->yMin;
            map.right = mapped->xMax;
            map.top = mapped->yMax;
            map.verticalAxisX = mapped->xOrigin;
            map.horizontalAxisY = mapped->yOrigin;
        }
}
