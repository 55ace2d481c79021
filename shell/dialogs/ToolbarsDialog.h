#pragma once

#include "ui/window/DialogBases.h"

#include <array>

class Setup;
class ToolBar;

// The bars dialog (32915): which command bars, the explorer and the status
// bar are shown, and the automatic text of the last status pane. The choices
// take effect when the dialog's window goes, whatever closed it.
class ToolbarsDialog : public Dialog
{
public:
    static constexpr int BarCount = 7;
    // The bars in the order of the list: application, questionnaire,
    // insertion, format, graph and tree, image, explorer.
    ToolbarsDialog(const std::array<ToolBar*, BarCount>& bars, ToolBar& statusBar, Setup& setup, int unused = 0);

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnDestroy() override;

private:
    void EnableStatusTexts();
    void TakeStatusText();

    std::array<ToolBar*, BarCount> bars;
    ToolBar& statusBar;
    Setup& setup;
    int unused;
    // The box's chosen text, taken while the box still holds its items.
    String statusText;
};
