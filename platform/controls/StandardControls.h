#pragma once

// Registers the standard control classes ("Static", "Button", "Edit",
// "ListBox", "ComboBox", "ScrollBar"), the tab control ("SysTabControl32")
// the progress bar ("msctls_progress32"), the tooltip ("tooltips_class32"),
// the list view ("SysListView32") and the tree view ("SysTreeView32")
// once for the process. False when a class of one of
// these names exists with another procedure.

namespace platform {

[[nodiscard]] bool RegisterStandardControls();

} // namespace platform
