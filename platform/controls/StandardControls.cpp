/*
 * Registers the window classes of the controls, one after another, and reports whether they all
 * succeeded. It has to run before windows of these classes are created, since a window can't be
 * created from an unknown class name.
 */
#include "platform/controls/StandardControls.h"

#include "platform/controls/Animation.h"
#include "platform/controls/Button.h"
#include "platform/controls/lists/ComboBox.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/bars/DockPane.h"
#include "platform/controls/edit/Edit.h"
#include "platform/controls/lists/Header.h"
#include "platform/controls/lists/ListBox.h"
#include "platform/controls/lists/ListView.h"
#include "platform/controls/bars/MdiClient.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/edit/RichEdit.h"
#include "platform/controls/ScrollBarControl.h"
#include "platform/controls/Static.h"
#include "platform/controls/bars/StatusBar.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/bars/Toolbar.h"
#include "platform/controls/bars/Tooltip.h"
#include "platform/controls/Trackbar.h"
#include "platform/controls/lists/TreeView.h"
#include "platform/controls/UpDown.h"

namespace platform {

// A failure doesn't end the run: the remaining classes are still registered, and the result is
// false if one or more failed. It doesn't say which.
bool RegisterStandardControls()
{
    bool ok = RegisterStaticClass();
    // The call stands to the left of && on purpose. With ok first, short-circuiting would skip the
    // remaining registrations after the first failure.
    ok = RegisterButtonClass() && ok;
    ok = RegisterEditClass() && ok;
    ok = RegisterRichEditClass() && ok;
    ok = RegisterListBoxClass() && ok;
    ok = RegisterComboBoxClass() && ok;
    ok = RegisterScrollBarClass() && ok;
    ok = RegisterTabControlClass() && ok;
    ok = RegisterProgressBarClass() && ok;
    ok = RegisterTooltipClass() && ok;
    ok = RegisterListViewClass() && ok;
    ok = RegisterTreeViewClass() && ok;
    ok = RegisterToolbarClass() && ok;
    ok = RegisterHeaderClass() && ok;
    ok = RegisterUpDownClass() && ok;
    ok = RegisterTrackbarClass() && ok;
    ok = RegisterStatusBarClass() && ok;
    ok = RegisterDateTimePickerClass() && ok;
    ok = RegisterAnimationClass() && ok;
    ok = RegisterDockPaneClass() && ok;
    ok = RegisterMdiClientClass() && ok;
    return ok;
}

} // namespace platform
