#pragma once

#include "platform/controls/ControlSupport.h"

// The small pictures of the file dialogs' lists: a folder or a page before
// each name, drawn with plain shapes so that no image has to be shipped.

namespace platform::filedialog {

// 16 x 16 at (x, y).
void DrawFolderGlyph(DeviceContext& dc, int x, int y);
void DrawPageGlyph(DeviceContext& dc, int x, int y);
// One owner-drawn entry of a file list: item data 0 is a file, others folders.
void DrawFileEntry(const DRAWITEMSTRUCT& item);

} // namespace platform::filedialog
