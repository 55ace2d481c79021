#pragma once

#include "objects/charts/Graphic.h"

#include <utility>
#include <vector>

// Horizontal bars: one row per category, values growing to the right; a
// category's values are stacked segments and seriesCount bars form a group.
// Labels come in pairs: category label 2i, value label 2i+1.
class GraphicBars : public Graphic
{
public:
    void Layout(DC& dc) override;
    void Paint(DC& dc) override;

    virtual int CategoryCount() const;
    int CategoryLabelWidth(int category) const override;
    void PaintScaleAcross(DC& dc, int top, int bottom) override;
    // The stacked scale over an axis of that length (curves: side by side).
    virtual void ComputeScale(int length);

    void AddExtraLines(int category, int count) { extraLines.emplace_back(category, count); }
    void ClearExtraLines() { extraLines.clear(); }
    // Applies the dual modes once, sets the thicknesses and fits them to
    // the wanted length (0: natural); answers the total length.
    int FitThickness(DC& dc, int wanted);
    int TotalLength() const;
    void BalanceScale(int length);
    void DrawBarSegment(DC& dc, int k, int y, int x0, int x1, double value);

    // The first value index of a category and its number of values.
    int CategoryStart(int category) const;
    int GroupSize(int category) const;
    int ExtraLinesOf(int category) const;
    // The end of a category's last segment, 0 without one.
    int LastSegmentEnd(int category) const;
    // The largest last segment end of the group holding the category, at least zeroPosition.
    int GroupEnd(int category) const;

    bool noAxis = false;
    int seriesCount = 1;
    int barThickness = 0;
    int groupGap = 0;
    int depth = 0;
    int zeroPosition = 0;
    double scaleMin = 0;
    double scaleMax = 0;
    std::vector<std::vector<int>> segmentEnds;
    std::vector<int> groupSizes;
    std::vector<std::pair<int, int>> extraLines;
    bool dualApplied = false;

protected:
    void CombineDualSeries();
    bool ApplyLimits();
    // Tick lines and values along the value axis: x for bars, y for columns;
    // the lines of bars run from top to bottom on the page.
    void PaintValueAxis(DC& dc, bool vertical);
    void PaintValueAxis(DC& dc, bool vertical, int top, int bottom);
    // The zero line (a wall in relief) and the value axis of horizontal bars.
    void PaintBarAxes(DC& dc);
    void PaintTargetLine(DC& dc, bool vertical);
    int SegmentStart(int category, int j) const;
};

// Vertical columns, values growing upwards; category labels turn by 90
// degrees when there is one series.
class GraphicHistogram : public GraphicBars
{
public:
    GraphicHistogram();
    void Layout(DC& dc) override;
    void Paint(DC& dc) override;
    void AddStyledLabel(const String& text, const Font& styled, int colour) override;
    void AddLabel(const String& text) override;
    // Columns keep their labels under the plot: no margin beside it.
    int CategoryLabelWidth(int) const override { return 0; }
    void PaintScaleAcross(DC&, int, int) override {}

    void DrawColumnSegment(DC& dc, int k, int x, int y0, int y1);

protected:
    // The zero line (a floor in relief) and the value axis of columns.
    void PaintColumnAxes(DC& dc);
};

// 100-percent bars showing only the two outer parts of each category;
// labels in triples: category 3i, left 3i+1, right 3i+2.
class GraphicBarometer : public GraphicBars
{
public:
    void Layout(DC& dc) override;
    void Paint(DC& dc) override;
    int CategoryCount() const override;
    // Labels stand on both sides of a barometer: no shared margin, no axis.
    int CategoryLabelWidth(int) const override { return 0; }
    void PaintScaleAcross(DC&, int, int) override {}
};
