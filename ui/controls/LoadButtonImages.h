#pragma once

#include <memory>

namespace platform
{
class Bitmap;
}

// The eight process-wide pictures of the font controls' buttons, in the order
// bold, italic, underline, left, centre, right, colour A, colour B.
constexpr int ButtonImageCount = 8;
// The ids the application passes.
constexpr unsigned DefaultButtonImageIds[ButtonImageCount] = {33179, 33210, 33260, 32924, 32923, 32925, 33190, 33193};

// Loads each PNG resource; a missing one leaves its picture null. True when all eight loaded.
bool LoadButtonImages(const unsigned (&resourceIds)[ButtonImageCount]);
// Picture 1 to 8 (null before loading or out of range).
std::shared_ptr<platform::Bitmap> GetButtonImage(int number);
// Forgets the pictures (at the end of the program).
void FreeButtonImages();
