/*
 * Gives a label a single width by returning the same value as minimum, preferred and maximum, and
 * leaves preferred and maximum to Label when the fixed width is 0.
 */
#include "objects/labels/FixedLabel.h"

#include "core/draw/ScreenUnits.h"

#include <algorithm>

FixedLabel::FixedLabel(int fixedWidth, int alignment, bool wrap) : Label(alignment, wrap, false), fixedWidth(fixedWidth)
{
}

int FixedLabel::GetMinimumWidth(DC& dc)
{
    const int content = Label::GetMinimumWidth(dc);
    return fixedWidth != 0 ? std::max(content, ScreenMmTenthsToPixelsX(fixedWidth)) : content;
}

int FixedLabel::GetPreferredWidth(DC& dc)
{
    return fixedWidth != 0 ? GetMinimumWidth(dc) : Label::GetPreferredWidth(dc);
}

int FixedLabel::GetMaximumWidth(DC& dc)
{
    return fixedWidth != 0 ? GetMinimumWidth(dc) : Label::GetMaximumWidth(dc);
}
