#pragma once

#include "platform/gdi/Forward.h"
#include "platform/gdi/Geometry.h"

#include <string>
#include <vector>

// Pies ("Secteurs") and rings ("Anneaux") of the current result: one sector
// per category of a flat table, or of the first selected row or column of a
// cross table, with a legend, value labels around the pie and, for pies in
// 3D, a tilted pie with a visible side. Angles are in degrees clockwise from
// 12 o'clock.
namespace quorin
{

struct ResultTable;

// centre + (r sin a, -r cos a), each cut toward zero.
platform::Point PointOnCircle(int cx, int cy, int radius, double angle);
// The same on the ellipse inscribed in the box (its half-axes).
platform::Point PointOnEllipse(int cx, int cy, const platform::Rect& box, double angle);

int PieSectorCount(const ResultTable& t);
// Sector i from 1; a percentage of the pie's total with percentages shown.
double PieSectorValue(const ResultTable& t, int i);
double PieDegreesPerUnit(const ResultTable& t);
std::string PieSectorLabel(const ResultTable& t, int i);
std::string PieChartTitle(ResultTable& t);
// Empty for 0; the count, or the percentage, as the chart's options ask.
std::string PieValueLabel(const ResultTable& t, double value);

struct PieLayout
{
    platform::Rect chart{};
    platform::Rect box{};
    platform::Point centre{};
    // Per sector: its start and sweep as drawn, whether it was filled, its label's place.
    std::vector<double> starts;
    std::vector<double> sweeps;
    std::vector<bool> filled;
    std::vector<platform::Point> labels;
    platform::Rect innerDisc{}; // rings only
};

PieLayout DrawPieChart(platform::DeviceContext& dc, ResultTable& t, platform::Point origin);
PieLayout DrawRingChart(platform::DeviceContext& dc, ResultTable& t, platform::Point origin);

} // namespace quorin
