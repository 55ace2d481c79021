#pragma once

#include "objects/labels/Label.h"

// A label of a fixed width in tenths of a millimetre (0: none), which it
// neither grows beyond nor shrinks below its content.
class FixedLabel : public Label
{
public:
    FixedLabel(int fixedWidth, int alignment, bool wrap);

    int GetPreferredWidth(DC& dc) override;
    int GetMaximumWidth(DC& dc) override;
    int GetMinimumWidth(DC& dc) override;

    int fixedWidth;
};
