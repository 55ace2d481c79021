#include "platform/controls/StandardControls.h"

#include "platform/controls/Animation.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/DockPane.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Header.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ListView.h"
#include "platform/controls/MdiClient.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/RichEdit.h"
#include "platform/controls/ScrollBarControl.h"
#include "platform/controls/Static.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/Tooltip.h"
#include "platform/controls/Trackbar.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/UpDown.h"

namespace platform {

bool RegisterStandardControls()
{
    bool ok = RegisterStaticClass();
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
