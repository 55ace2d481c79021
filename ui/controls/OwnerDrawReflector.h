#pragma once

#include "platform/controls/ControlSupport.h"
#include "platform/win/WinTypes.h"

// Owner-drawn controls draw themselves: a control sends WM_DRAWITEM to its
// parent, and the parent's procedure, hooked once per parent, hands the
// record back to the control's object when it is an OwnerDrawn one. Other
// items, and every other message, go on to the parent's own procedure.

class OwnerDrawn
{
public:
    virtual ~OwnerDrawn() = default;
    virtual void DrawItem(const platform::DRAWITEMSTRUCT& item) = 0;
};

// The object drawing a control (one bound through the framework and derived
// from OwnerDrawn), or null.
OwnerDrawn* OwnerDrawnOf(platform::HWND control);

// Hooks the parent once (a second call does nothing); false when it is no window.
[[nodiscard]] bool ReflectOwnerDraw(platform::HWND parent);
