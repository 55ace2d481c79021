#pragma once

#include "platform/controls/ControlSupport.h"
#include "platform/win/WinTypes.h"

// Owner-drawn controls draw themselves: a control sends WM_DRAWITEM to its
// parent, and the parent's procedure, hooked once per parent, hands the
// record back to the control's object when it is an OwnerDrawn one. Other
// items, and every other message, go on to the parent's own procedure.

struct OwnerDrawItem;

class OwnerDrawn
{
public:
    virtual ~OwnerDrawn() = default;
    virtual void DrawItem(const platform::DRAWITEMSTRUCT& item) = 0;
};

// The object drawing a control (one bound through the framework and derived
// from OwnerDrawn), or null.
OwnerDrawn* OwnerDrawnOf(platform::HWND control);

// The record in the form the drawing code takes.
OwnerDrawItem ToOwnerDrawItem(const platform::DRAWITEMSTRUCT& item);

// Hooks the parent once (a second call does nothing); false when it is no window.
[[nodiscard]] bool ReflectOwnerDraw(platform::HWND parent);
