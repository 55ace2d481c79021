#pragma once

#include "platform/scan/PageFrame.h"

namespace platform
{

// The dark share, in percent, of a zone of the image (image pixels) shrunk
// by a margin that leaves its printed outline out; an oval counts only the
// pixels inside its ellipse. -1 when the zone is empty or off the page.
int ZoneDarkness(const GreyPage& page, const ScanRectangle& zone, bool oval);
// The mark on a scale line (the zone in image pixels): its centre along the
// line from 1 to 100, 0 when nothing is marked.
int LineMarkPosition(const GreyPage& page, const ScanRectangle& zone);

// Reads the number drawn as squares in a code box (sheet units): bit 0 is
// the rightmost square, the side is the box height. True with the number, or
// false with the index of the first square that is neither filled nor empty.
bool ReadCodeBox(const GreyPage& page, const PageMap& map, const ScanRectangle& box, int& number, int& failed);

// Moves the zone (image pixels) onto the printed outline found within a few
// pixels of it; false, and the zone unchanged, when no outline is there.
bool AdjustZone(const GreyPage& page, ScanRectangle& zone, bool oval);

} // namespace platform
