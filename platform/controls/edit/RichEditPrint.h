#pragma once

#include "platform/controls/edit/EditState.h"
#include "platform/win/WinTypes.h"

// EM_FORMATRANGE: the text from a position laid out in a rectangle of a
// context (a printer page), with the control's font scaled from the screen to
// the context's resolution and each paragraph's alignment and tab stops. At
// least one line goes on each call, so that a page loop always ends.

namespace platform {
struct FORMATRANGE;
}

namespace platform::controls {

// The position of the first character that did not fit (the end of the range when all did).
LRESULT FormatRange(HWND hwnd, const EditState& s, bool render, const FORMATRANGE* range);

} // namespace platform::controls
