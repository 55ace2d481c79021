#pragma once

#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

// Files dropped on a window: WM_DROPFILES goes to the window under the point
// that has WS_EX_ACCEPTFILES (or to its nearest ancestor that has it), with
// the drop handle in wParam. The receiver reads it and calls DragFinish.

namespace platform {

void DragAcceptFiles(HWND hwnd, bool accept);
// index 0xFFFFFFFF gives the number of files; otherwise the length of the
// path copied (the length needed when buffer is null). Paths are in the current code page.
UINT DragQueryFile(HDROP drop, UINT index, char* buffer, UINT size);
// The drop point in the client coordinates of the window that got it.
bool DragQueryPoint(HDROP drop, Point* point);
void DragFinish(HDROP drop);
// For displays: posts WM_DROPFILES for files dropped at a screen point; false when no window takes them.
bool DeliverDroppedFiles(Point screen, const std::vector<std::string>& files);

} // namespace platform
