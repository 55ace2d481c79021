#pragma once

#include "objects/charts/Graphic.h"

// A box plot of one numeric variable on a horizontal scale. Values by
// position: 0 minimum, 1 maximum, 2 median, 3 first and 4 third quartile,
// 5 mean, 6 and 7 the interval around the mean, 8 and 9 the scale. Colours:
// 0 the box, 1 the interval, 2 the mean mark.
class GraphicMoustache : public Graphic
{
public:
    void Layout(DC& dc) override;
    void Paint(DC& dc) override;

    // The scale of the box plot between top and bottom, for the group card.
    void BoxPlotScale(DC& dc, int top, int bottom);
    void PaintScaleAcross(DC& dc, int top, int bottom) override { BoxPlotScale(dc, top, bottom); }
    // The mean's mark.
    platform::Rect MarkerRect() const override;

    platform::Rect whisker;
    platform::Rect lowerBox;
    platform::Rect upperBox;
    platform::Rect meanMark;
    platform::Rect interval;
    double scaleStart = MissingValue;
    double scaleEnd = MissingValue;
    bool compact = false;
    int leftIndent = 0;
    int axisRoom = 0;

private:
    // One pass at the plot's width; false when a label moved the plot.
    bool PlaceParts();
    // Moves down the texts of close values that meet one another.
    void SeparateLabels();
    int ScaleX(double v) const;
};
