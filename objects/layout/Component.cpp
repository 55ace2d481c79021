/*
 * Supplies neutral defaults: empty layout and paint, widths from 0 to ComponentMaximumWidth, and a
 * preferred width that follows the overridden maximum.
 */
#include "objects/layout/Component.h"

void Component::Layout(DC&)
{
}

int Component::GetPreferredWidth(DC& dc)
{
    return GetMaximumWidth(dc);
}

int Component::GetMaximumWidth(DC&)
{
    return ComponentMaximumWidth;
}

int Component::GetMinimumWidth(DC&)
{
    return 0;
}

void Component::Offset(int dx, int dy)
{
    rect.Offset(dx, dy);
}

void Component::Paint(DC&)
{
}
