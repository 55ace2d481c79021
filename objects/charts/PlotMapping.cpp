/*
 * Converts values to pixels, on a rectangular plot and around a circle. A PlotMapping collects its
 * bounds with Reset and Include; SetRect then derives the scales, so it has to follow the last
 * Include and come before ToDevice or MapInside. PolarPoint and AngleOctant keep no state and
 * share angles counted clockwise from twelve o'clock.
 */
#include "objects/charts/PlotMapping.h"

#include <cmath>
#include <numbers>

namespace
{

constexpr double DeviceLimit = 32767;

// Limits the value before the cast, since converting a double outside the range of int is
// undefined.
int ToDeviceCoordinate(double value)
{
    if (!(value >= -DeviceLimit)) // NaN lands on the lower limit too
        value = -DeviceLimit;
    if (value > DeviceLimit)
        value = DeviceLimit;
    return static_cast<int>(value);
}

} // namespace

void PlotMapping::Reset()
{
    minimumX = minimumY = maximumX = maximumY = MissingValue;
}

// A missing bound means no point so far, so the first point sets both the minimum and the maximum.
void PlotMapping::Include(double x, double y)
{
    if (IsMissingValue(minimumX) || minimumX > x)
        minimumX = x;
    if (IsMissingValue(maximumX) || maximumX < x)
        maximumX = x;
    if (IsMissingValue(minimumY) || minimumY > y)
        minimumY = y;
    if (IsMissingValue(maximumY) || maximumY < y)
        maximumY = y;
}

// A zero scale, from absent or equal bounds, puts the point in the middle of the plot.
platform::Point PlotMapping::ToDevice(double x, double y) const
{
    const double h = scaleX != 0 ? plot.left + scaleX * (x - minimumX) : (plot.left + plot.right) / 2;
    const double v = scaleY != 0 ? plot.bottom - scaleY * (y - minimumY) - 1 : (plot.top + plot.bottom) / 2;
    return {ToDeviceCoordinate(h), ToDeviceCoordinate(v)};
}

void PlotMapping::SetRect(const platform::Rect& rectangle)
{
    plot = rectangle;
    const bool bounded = !IsMissingValue(minimumX) && !IsMissingValue(maximumX);
    // One pixel less than the width, as the right edge lies outside: with a width of 101 and
    // bounds 0 to 10 the scale is 10, and 10 lands on the last pixel, 100.
    scaleX = bounded && minimumX < maximumX ? (plot.right - plot.left - 1) / (maximumX - minimumX) : 0;
    const bool boundedY = !IsMissingValue(minimumY) && !IsMissingValue(maximumY);
    scaleY = boundedY && minimumY < maximumY ? (plot.bottom - plot.top - 1) / (maximumY - minimumY) : 0;
}

bool PlotMapping::MapInside(double x, double y, platform::Point& point) const
{
    // The point is filled in even when the answer is false.
    point = ToDevice(x, y);
    if (IsMissingValue(minimumX) || IsMissingValue(minimumY))
        return false;
    return plot.Contains(point);
}

platform::Point PolarPoint(const platform::Rect& rectangle, double angle, double radiusFraction)
{
    // The ellipse point at pi/2 - angle, counted counter-clockwise from the
    // right with the screen's y axis pointing down.
    const double turned = std::numbers::pi / 2 - angle;
    // Dividing by 2.0 keeps half pixels until the final rounding.
    const double cx = (rectangle.left + rectangle.right) / 2.0;
    const double cy = (rectangle.top + rectangle.bottom) / 2.0;
    const double rx = rectangle.Width() / 2.0 * radiusFraction;
    const double ry = rectangle.Height() / 2.0 * radiusFraction;
    return {static_cast<int>(std::lround(cx + rx * std::cos(turned))),
            static_cast<int>(std::lround(cy - ry * std::sin(turned)))};
}

// Even results lie within pi/8 of twelve, three, six and nine o'clock; odd ones are the diagonals
// between. The even ones are tested first, so 50 degrees, 40 away from three o'clock, falls
// through to 1. Angles are expected from 0 to 2 pi.
int AngleOctant(double angle)
{
    constexpr double pi = std::numbers::pi;
    constexpr double tolerance = pi / 8;
    if (angle < tolerance || std::fabs(angle - 2 * pi) <= tolerance)
        return 0;
    if (std::fabs(angle - pi / 2) <= tolerance)
        return 2;
    if (std::fabs(angle - pi) <= tolerance)
        return 4;
    if (std::fabs(angle - 3 * pi / 2) <= tolerance)
        return 6;
    if (angle < pi / 2)
        return 1;
    if (angle < pi)
        return 3;
    if (angle < 3 * pi / 2)
        return 5;
    return 7;
}
