#pragma once

struct OwnerDrawItem;

// One item of the owner-drawn line-width combos of the format pages: the
// background, then "(fine)" for item 0 or, for item n > 0, a line n pixels
// wide at mid-height, inset by 2n/3 + 3 pixels at each end; the focus frame.
// Item -1 (the empty box) shows only the background.
void DrawWidthItem(const OwnerDrawItem& item);
