#pragma once

struct OwnerDrawItem;
class ObjectSheet;

// The items of the owner-drawn combos of the format pages. Each paints the
// item's background first and the focus frame last; item -1 (the empty box)
// paints nothing else.

// Border style n: a frame of that style as the sheet's objects draw it, in
// light grey; 0 "(aucune)", 6 the cell grid of questions.
void DrawBorderStyleItem(const OwnerDrawItem& item, ObjectSheet* sheet);
// Pen style n (0 continuous, 1 dashes, 2 dots, 3 dash-dot, 4 dash-dot-dot):
// a one-pixel line at mid-height from left + 3 to right - 3.
void DrawPenStyleItem(const OwnerDrawItem& item);
// Arrow heads: bit 1 at the right end, bit 2 at the left end of a line from
// left + 2 to right - 2.
void DrawArrowItem(const OwnerDrawItem& item);
// The alternative border of shapes: 0 "(aucune)", 1 a continuous line.
void DrawAlternativeBorderItem(const OwnerDrawItem& item);
