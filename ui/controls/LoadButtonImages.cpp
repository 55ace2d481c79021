/*
 * Keeps one table of shared button pictures, filled from PNG resources, looked up by numbers
 * counted from 1 and emptied on request.
 */
#include "ui/controls/LoadButtonImages.h"

#include "platform/image/Bitmap.h"
#include "ui/draw/Images.h"

#include <array>

namespace
{

// Process-wide; user-interface thread only.
std::array<std::shared_ptr<platform::Bitmap>, ButtonImageCount>& Pictures()
{
    static std::array<std::shared_ptr<platform::Bitmap>, ButtonImageCount> pictures;
    return pictures;
}

} // namespace

bool LoadButtonImages(const unsigned (&resourceIds)[ButtonImageCount])
{
    bool all = true;
    for (int i = 0; i < ButtonImageCount; ++i)
    {
        Pictures()[i] = LoadPngResource(resourceIds[i]);
        // A failed load turns the result false, but the remaining pictures are still loaded.
        all = all && Pictures()[i] != nullptr;
    }
    return all;
}

std::shared_ptr<platform::Bitmap> GetButtonImage(int number)
{
    if (number < 1 || number > ButtonImageCount)
        return nullptr;
    return Pictures()[number - 1];
}

void FreeButtonImages()
{
    // Drops only the table's reference; other holders keep their picture.
    for (auto& picture : Pictures())
        picture.reset();
}
