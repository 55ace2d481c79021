#pragma once

#include "core/text/String.h"
#include "platform/gdi/Geometry.h"

class Sheet;
class View;

// The windows of sheets: a sheet is shown in at most one window, a frame
// holding one View; the sheet reaches it through its view pointer. The
// frames are top-level windows owned by the main frame (the desktop has no
// multiple-document client): activating one brings it to the front.

// Activates the sheet's window, or makes one. False when it cannot be made.
bool ShowSheet(Sheet* sheet);
// Closes the window that shows the sheet; nothing without one.
void CloseSheetView(Sheet* sheet);
void MaximiseSheetWindow(Sheet* sheet);
// The system's show command on the sheet's frame; nothing without a window.
void ShowSheetWindow(Sheet* sheet, int command);
// 0, and nothing done, for a sheet without a window; else 1.
int UpdateSheetTitle(Sheet* sheet);
// The title of a sheet's window: the study's name, " - ", the folder and
// " - " when there is a folder, the sheet's name, and " *" when modified.
String MakeSheetTitle(const Sheet& sheet);
// The sheet of the preview while one is shown, else of the active sheet window.
Sheet* GetActiveSheet();
// The view of a sheet's window, null without one.
View* FindSheetView(const Sheet* sheet);
// Registered while a print preview is shown.
void SetPreviewView(View* view);
// Where a new window opens when its sheet saved none.
inline constexpr platform::Rect DefaultSheetWindowRect{40, 40, 840, 640};

// Prints one sheet (record -1 none, page from 0 or -1 all, skipping the
// print dialog when direct) and leaves the windows as they were: a window
// opened for it is closed, the sheet active before is shown again. False
// when the print was refused or failed.
bool PrintSheet(Sheet* sheet, int record, int page, bool direct);
