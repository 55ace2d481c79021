#pragma once

#include "objects/labels/Label.h"

// A label drawn at an angle (tenths of a degree, counter-clockwise); it does
// not wrap. Its minimum width computes the rotated box that layout and
// painting then use.
class EscapementLabel : public Label
{
public:
    EscapementLabel(int angle, int alignment);

    void Layout(DC& dc) override;
    int GetMinimumWidth(DC& dc) override;
    void Paint(DC& dc) override;
    bool IsVertical() const override { return angle == -900; }

    int angle;
    int naturalWidth = 0;
    double cosine = 1;
    double sine = 0;
    int originX = 0;
    int originY = 0;
    int boxWidth = 0;
    int boxHeight = 0;
};
