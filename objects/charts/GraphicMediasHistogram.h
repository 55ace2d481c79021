#pragma once

#include "objects/charts/Graphic.h"

#include <memory>
#include <vector>

namespace platform
{
class Bitmap;
}

// Columns made of pictures whose areas are proportional to the values.
// Labels in pairs: category 2i, value 2i+1; category i takes value i and
// the picture of its group index (its position without groups).
class GraphicMediasHistogram : public Graphic
{
public:
    GraphicMediasHistogram();
    void Layout(DC& dc) override;
    void Paint(DC& dc) override;

    int CategoryCount() const { return LabelCount() / 2; }
    // Fills the column sizes for the available width; answers the tallest.
    int ComputeColumns(int available);
    // The picture category i shows; null without pictures.
    const platform::Bitmap* PictureOf(int category) const;

    // Made by the card from its picture files.
    std::vector<std::shared_ptr<platform::Bitmap>> medias;
    std::vector<int> columnWidths;
    std::vector<int> columnHeights;
};
