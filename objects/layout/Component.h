#pragma once

#include "platform/gdi/Geometry.h"

class DC;

// Alignment flags of a component in its grid cell; without a horizontal or a
// vertical flag the component is centred that way. Left wins over right and
// top over bottom.
enum ComponentAlign : int
{
    AlignLeft = 1,
    AlignRight = 2,
    AlignTop = 4,
    AlignBottom = 8,
};

// A rectangle drawn on a sheet: laid out for a drawing context, it reports the
// widths it can take, moves and paints itself. Its grid placement (row to
// cell) is read only by the container that holds it.
class Component
{
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Sets the bottom (and for some kinds the right) from the left, top and
    // width the caller gave.
    virtual void Layout(DC& dc);
    virtual int GetPreferredWidth(DC& dc);
    virtual int GetMaximumWidth(DC& dc);
    virtual int GetMinimumWidth(DC& dc);
    virtual void Offset(int dx, int dy);
    virtual void Paint(DC& dc);

    platform::Rect rect;
    int row = 0;
    int column = 0;
    // 0 covers up to the last row or column in use.
    int rowSpan = 1;
    int columnSpan = 1;
    int align = 0;
    // Left, top, right and bottom margins.
    platform::Rect margins;
    // The cell the container gave at its last layout.
    platform::Rect cell;
};

inline constexpr int ComponentMaximumWidth = 0x7fff;
