// The bars dialog of the view's command "Barre d'outils...", over this frame's bars.
#include "shell/frame/FrameWnd.h"

#include "shell/dialogs/ToolbarsDialog.h"

void FrameWnd::RunToolbarsDialog()
{
    std::array<ToolBar*, ToolbarsDialog::BarCount> bars{};
    for (int i = 0; i < BarCount; ++i)
        bars[static_cast<std::size_t>(i)] = &GetBar(i);
    bars[ToolbarsDialog::BarCount - 1] = &GetExplorer();
    ToolbarsDialog dialog(bars, *statusBar, setup);
    (void)dialog.DoModal(FrameWindow::GetHandle());
    // The choices take effect as the dialog's window goes; the frame lays them out.
    RecalcLayout();
}
