#pragma once

// Registers the standard control classes ("Static", "Button", "Edit",
// "ListBox", "ComboBox", "ScrollBar"), the tab control ("SysTabControl32")
// the progress bar ("msctls_progress32"), the tooltip ("tooltips_class32"),
// the list view ("SysListView32"), the tree view ("SysTreeView32") and the
// toolbar ("ToolbarWindow32"), the header ("SysHeader32"), the up-down
// ("msctls_updown32"), the trackbar ("msctls_trackbar32") and the status bar
// ("msctls_statusbar32"), the date and time picker ("SysDateTimePick32"),
// the rich edit ("RichEdit20A", "RICHEDIT") and the animation ("SysAnimate32"),
// the left docking area with its splitter ("DockPane")
// once for the process. False when a class of one of
// these names exists with another procedure.

namespace platform {

[[nodiscard]] bool RegisterStandardControls();

} // namespace platform
