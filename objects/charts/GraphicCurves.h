#pragma once

#include "objects/charts/GraphicBars.h"

#include <vector>

// One point of a series line, in component coordinates.
struct CurvePoint
{
    platform::Point point;
    double value;
    // The line was broken before this point.
    bool startsLine;
};

// Curves through one point per category, categories along the horizontal
// axis, on the column layout; series s is the value at position s of every
// category.
class GraphicHCurve : public GraphicHistogram
{
public:
    GraphicHCurve();
    void Layout(DC& dc) override;
    void Paint(DC& dc) override;
    void ComputeScale(int length) override;
    virtual bool IsArea() const { return false; }

    int SeriesCount() const;
    std::vector<CurvePoint> SeriesPoints(int s) const;

    bool markers = true;
};

// Each series filled down to the zero line at half opacity.
class GraphicArea : public GraphicHCurve
{
public:
    bool IsArea() const override { return true; }
};

// Curves with the categories down the vertical axis, on the bar layout.
class GraphicVCurve : public GraphicBars
{
public:
    GraphicVCurve();
    void Layout(DC& dc) override;
    void Paint(DC& dc) override;
    void ComputeScale(int length) override;

    int SeriesCount() const;
    std::vector<CurvePoint> SeriesPoints(int s) const;

    bool markers = true;
};

// The side-by-side scale the curves share: every present value between 0
// and the chart's extremes.
void ComputeSideBySideScale(GraphicBars& chart, int length);
