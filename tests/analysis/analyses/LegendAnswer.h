/*
 * Queues on the headless display one step that plays the user in the legend dialog. The step first
 * copies what the dialog shows into the caller's LegendAnswer, then fills in the controls and
 * posts the button's command. Queue it before the code that opens the dialog, and check the answer
 * once that code has returned.
 */
#pragma once

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/tabulation/windows/ResultDialogs.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <string>

// The title and comment dialog as the analysis windows' "Légende" button
// opens it: what it showed, then what the test types and the button pressed.
struct LegendAnswer
{
    // Stays false when the step never ran, or when the active window had no title box.
    bool opened = false;
    bool frozenTicked = false;
    std::string shownTitle;
    std::string shownComment;
};

inline void QueueLegendAnswer(LegendAnswer& seen, const std::string& title, const std::string& comment, bool frozen,
                              int button = platform::IDOK)
{
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // The answer is captured by reference and must outlive the step; the texts are copied.
    display.QueueStep([&seen, title, comment, frozen, button] {
        const platform::HWND dialog = platform::GetActiveWindow();
        seen.opened = platform::GetDlgItem(dialog, quorin::LegendTitleEdit) != nullptr;
        seen.frozenTicked = platform::IsDlgButtonChecked(dialog, quorin::LegendFrozenCheck) != 0;
        (void)quorin::GetDlgItemString(dialog, quorin::LegendTitleEdit, &seen.shownTitle, 4096);
        (void)quorin::GetDlgItemString(dialog, quorin::LegendCommentEdit, &seen.shownComment, 4096);
        // Typing comes after the reads above, which would otherwise return the test's own texts.
        quorin::SetDlgItemString(dialog, quorin::LegendTitleEdit, title);
        quorin::SetDlgItemString(dialog, quorin::LegendCommentEdit, comment);
        (void)platform::CheckDlgButton(dialog, quorin::LegendFrozenCheck, frozen ? 1 : 0);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
    });
}
