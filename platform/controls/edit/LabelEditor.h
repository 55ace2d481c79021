#pragma once

#include <string>

#include "platform/win/WinConstants.h"
#include "platform/win/WinTypes.h"

// The in-place "Edit" a list or tree view opens over an item's label. Return
// and Escape in it post LabelEditorDone to the owner (wParam 1 = keep the text,
// 0 = cancel); losing the focus keeps the text, as the owner decides.

namespace platform::controls {

constexpr UINT LabelEditorDone = WM_USER + 0x3F0;

// A bordered edit child of the owner over the rectangle, holding the text all selected and focused.
HWND OpenLabelEditor(HWND owner, const Rect& rect, const std::string& text);
std::string LabelEditorText(HWND edit);

} // namespace platform::controls
