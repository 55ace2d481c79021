#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

// The program's own cursors, drawn as picture resources.
namespace quorin
{

// The cursor of the picture resource with its hot spot, handed to the display
// the first time; the arrow when the program has no such picture.
platform::HCURSOR LoadPictureCursor(unsigned id, platform::Point hotSpot);

} // namespace quorin
