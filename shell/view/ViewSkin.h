#pragma once

#include <memory>

namespace platform
{
class Bitmap;
}

// What the main view draws of a form's skin: the height of its top band,
// which moves the pages down, and the background picture tiled behind them.
struct ViewSkin
{
    int topBand = 0;
    std::shared_ptr<platform::Bitmap> background;
};
