#pragma once

#include "objects/charts/Graphic.h"

#include <vector>

// Sectors around a hole; value, label and colour i describe sector i. The
// circle shrinks until every label placed around it fits in the chart.
class GraphicRing : public Graphic
{
public:
    void Layout(DC& dc) override;
    void Paint(DC& dc) override;

    // Places label i beside the anchor, clear of earlier labels; shrinks the
    // plot when the label leaves the component. True when the plot stayed.
    bool PlaceLabelAround(int i, double angle, platform::Point anchor);
    // The end angle of each sector, clockwise from twelve o'clock.
    void ComputeAngles();
    double StartAngle(int i) const { return i > 0 ? angles[static_cast<std::size_t>(i - 1)] : 0.0; }

    std::vector<double> angles;

protected:
    // Repeats the label placement until no label moves the plot: labels of
    // sectors at their middle angle, or (radar) of axes at their ends; a pie
    // in perspective has a plot half as high as wide.
    void FitLabelsAround(bool perspective, bool axes);
    void PaintSectors(DC& dc);
    void DeleteLabelsOfEmptyValues(bool withNegative);
};

// Sectors flat, or in 3D relief as an ellipse seen in perspective.
class GraphicPie : public GraphicRing
{
public:
    void Layout(DC& dc) override;
    void Paint(DC& dc) override;
};

// One polygon per series over one radial axis per label.
class GraphicRadar : public GraphicRing
{
public:
    GraphicRadar();
    void Layout(DC& dc) override;
    void Paint(DC& dc) override;

    int SeriesCount() const;
    // The points of series s in component coordinates, missing values skipped.
    std::vector<platform::Point> SeriesPoints(int s) const;

    bool radarMarkers = true;
    double radarMin = 0;
    double radarMax = 1;
};

// The outline of the ellipse in the rectangle, clockwise from twelve o'clock.
void EllipseOutline(const platform::Rect& rectangle, std::vector<platform::Point>& points);
// The outline points from the start angle's point to the end angle's, the
// search starting at the cursor, which is left at the end point.
void ArcPoints(const platform::Rect& rectangle, const std::vector<platform::Point>& outline, double startAngle,
               double endAngle, std::vector<platform::Point>& out, std::size_t& cursor);
