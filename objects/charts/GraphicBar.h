#pragma once

#include "objects/charts/Graphic.h"

#include <vector>

// One horizontal bar split into segments proportional to the values, the
// labels alternating above and below it.
class GraphicBar : public Graphic
{
public:
    void Layout(DC& dc) override;
    void Paint(DC& dc) override;

    // Width of each value's segment, 0 for a missing value.
    std::vector<int> segmentWidths;

private:
    // One placement pass; false when the plot changed and the pass must repeat.
    bool PlaceSegmentsAndLabels(int remaining);
};
