#pragma once

#include "platform/gdi/Forward.h"
#include "platform/gdi/Geometry.h"

#include <string>
#include <vector>

// The vertical bar charts of the current result: bars of a flat table,
// grouped bars of a cross table, stacked bars, and the class histogram of a
// numeric question whose bars are as wide as their classes. Each lays its
// chart out from the chart origin and stores the chart rectangle in
// graphRect; a chart with nothing to show keeps the previous rectangle.
namespace quorin
{

struct ResultTable;

struct BarChartLayout
{
    bool drawn = false;
    platform::Rect chart{};
    int scale = 0;
    int barWidth = 0; // grouped bars: the width of one bar
    int baseline = 0;
    // The bars (stacked: the segments) in drawing order, before any 3D raise.
    std::vector<platform::Rect> bars;
};

BarChartLayout DrawFlatBars(platform::DeviceContext& dc, ResultTable& t, platform::Point origin);
BarChartLayout DrawGroupedBars(platform::DeviceContext& dc, ResultTable& t, platform::Point origin);
BarChartLayout DrawStackedBars(platform::DeviceContext& dc, ResultTable& t, platform::Point origin);
BarChartLayout DrawClassHistogram(platform::DeviceContext& dc, ResultTable& t, platform::Point origin);

// The value a full-height bar stands for, from the largest value.
int BarScale(const ResultTable& t, int largest);
// The label over a bar of that value in a row (or total) of that amount: its
// percentage of the amount or its count, as the chart options ask.
std::string BarValueLabel(const ResultTable& t, double value, double base);

} // namespace quorin
