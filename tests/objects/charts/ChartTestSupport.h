#pragma once

#include "tests/objects/MeasuringDC.h"

#include "objects/charts/Graphic.h"

#include <vector>

// Fixed text metrics (10 pixels a character, 13 high) and a record of the
// filled shapes, so that chart layouts and paints read the same anywhere.
class ChartRecordingDC : public MeasuringDC
{
public:
    struct Filled
    {
        platform::Rect bounds;
        int colour;
    };

    void FillPolygon(std::span<const platform::Point> points, int color) override
    {
        Record(points, color);
    }
    void FillDrawPolygon(std::span<const platform::Point> points, int color, Pen&) override
    {
        Record(points, color);
    }
    void FillRectangle(const platform::Rect& rect, int color) override { filled.push_back({rect, color}); }
    void FillDrawRectangle(const platform::Rect& rect, int color, Pen&) override { filled.push_back({rect, color}); }

    std::vector<Filled> filled;

private:
    void Record(std::span<const platform::Point> points, int color)
    {
        if (points.empty())
            return;
        platform::Rect bounds{points[0].x, points[0].y, points[0].x, points[0].y};
        for (const platform::Point& p : points)
        {
            bounds.left = std::min(bounds.left, p.x);
            bounds.top = std::min(bounds.top, p.y);
            bounds.right = std::max(bounds.right, p.x);
            bounds.bottom = std::max(bounds.bottom, p.y);
        }
        filled.push_back({bounds, color});
    }
};

// Lays the chart out at that width with the fixed metrics.
inline void LayOutChart(Graphic& chart, ChartRecordingDC& dc, int width)
{
    chart.rect = {0, 0, width, 0};
    chart.Layout(dc);
}

inline bool LabelsOverlap(const Label& a, const Label& b)
{
    return !platform::IntersectRects(a.rect, b.rect).IsEmpty();
}
