#pragma once

#include <memory>

#include "platform/gdi/GdiObjects.h"
#include "platform/win/WinTypes.h"

// What the dialog manager keeps of each dialog (not a public header).

namespace platform::detail {

struct DialogRecord
{
    DLGPROC proc = nullptr;
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    int defId = 0;                 // DM_GETDEFID; 0 = none set
    HWND visualDefault = nullptr;  // the push button drawn as the default now
    HWND lastFocus = nullptr;      // the control that had the focus when the dialog was left
    FontHandle font;               // owned here: the controls hold it by pointer
    int baseX = 6;
    int baseY = 13;
};

std::shared_ptr<DialogRecord> FindDialog(HWND hwnd);
// The push button drawn as the default follows the focus, and goes back to the default id's button.
void ShowDefaultButton(HWND dialog, HWND button);
// a * b / c rounded half away from zero, -1 when c is 0.
int MulDivRound(int a, int b, int c);

} // namespace platform::detail
