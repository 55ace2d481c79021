#pragma once

#include "core/MissingValue.h"
#include "platform/gdi/Geometry.h"

// How a chart's data coordinates land in its plot rectangle. The chart engine
// fills the rectangle and the scales; the bounds are collected by Include.
struct PlotMapping
{
    platform::Rect plot;
    double minimumX = MissingValue;
    double minimumY = MissingValue;
    double maximumX = MissingValue;
    double maximumY = MissingValue;
    // Device units per data unit; 0 when the axis has no extent.
    double scaleX = 0;
    double scaleY = 0;

    void Reset();
    void Include(double x, double y);
    // The device point of a data point, each coordinate held within
    // -32767..32767 so that the drawing calls accept it.
    platform::Point ToDevice(double x, double y) const;

    // The chart engine's names of the two operations above.
    void Extend(double x, double y) { Include(x, y); }
    platform::Point Map(double x, double y) const { return ToDevice(x, y); }
    // Stores the plot and derives the scales from the bounds (0 for an axis
    // without extent).
    void SetRect(const platform::Rect& rectangle);
    // The device point, and whether it lies inside the plot; false while
    // there are no bounds.
    bool MapInside(double x, double y, platform::Point& point) const;
};

// The point at the fraction of the radius of the ellipse in the rectangle,
// angle 0 at the top and angles growing clockwise on the screen.
platform::Point PolarPoint(const platform::Rect& rectangle, double angle, double radiusFraction);

// The direction of an angle (0 to 2 pi) for placing a label: 0 (up) to 7,
// even numbers within pi/8 of an axis.
int AngleOctant(double angle);
