/*
 * Runs the modal dialog that lists the survey's remembered analyses and returns the user's choice
 * without carrying it out. ChooseHistoryEntry owns the answer and passes its address to
 * ResumeProc, which keeps it in the window's user slot and lets End fill it in. List lines serve
 * as history indexes, so the list is rebuilt after a removal.
 */
#include "analysis/tabulation/history/ResumeAnalysisDialog.h"

#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/tabulation/AnalysisStageCommands.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/windows/ResultTableText.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

constexpr int EntryList = 3;
constexpr int RemoveButton = 4;
constexpr int FlatTablesButton = 5;
constexpr int CrossTablesButton = 6;
constexpr int OtherAnalysesButton = 7;

bool HasAnalysisChooser()
{
    // A command registered with an empty handler counts as absent.
    const auto& commands = Handlers().analysis.commands;
    const auto found = commands.find(AnalysisChooserCommand);
    return found != commands.end() && found->second;
}

void FillEntries(platform::HWND dialog, int selected)
{
    (void)ClearList(dialog, EntryList);
    SurveyAnalysisHistory& history = TheAnalysisHistory();
    // Lines are added in history order, since the selected line number is later used as the
    // entry's index.
    for (int i = 0; i < history.Count(); ++i)
        (void)AddListString(dialog, EntryList, HistoryEntryText(history.Entry(i), ResultQuestionName));
    if (selected >= 0)
        (void)SetListSelection(dialog, EntryList, selected);
}

void End(platform::HWND dialog, ResumeAnswer& answer, ResumeChoice choice)
{
    answer.choice = choice;
    answer.entry = GetListSelection(dialog, EntryList);
    // Resuming with no line selected leaves the dialog open; the other choices close it even when
    // entry is -1.
    if (choice == ResumeChoice::Resume && answer.entry < 0)
        return;
    platform::EndDialog(dialog, platform::IDOK);
}

platform::INT_PTR ResumeProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                             platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // A command arriving before this is stored finds a null answer below and is not handled.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        FillEntries(dialog, TheAnalysisHistory().Current());
        (void)EnableDlgItemIf(dialog, OtherAnalysesButton, HasAnalysisChooser());
        return 1;
    }
    auto* answer = reinterpret_cast<ResumeAnswer*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || answer == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    const unsigned code = platform::HIWORD(wParam);
    if ((id == EntryList && code == platform::LBN_DBLCLK) || id == platform::IDOK)
        End(dialog, *answer, ResumeChoice::Resume);
    else if (id == RemoveButton)
    {
        const int selected = GetListSelection(dialog, EntryList);
        if (selected >= 0)
        {
            TheAnalysisHistory().Remove(selected);
            FillEntries(dialog, std::min(selected, TheAnalysisHistory().Count() - 1));
        }
    }
    else if (id == FlatTablesButton)
        End(dialog, *answer, ResumeChoice::FlatTables);
    else if (id == CrossTablesButton)
        End(dialog, *answer, ResumeChoice::CrossTables);
    else if (id == OtherAnalysesButton && HasAnalysisChooser())
        End(dialog, *answer, ResumeChoice::OtherAnalyses);
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

} // namespace

ResumeAnswer ChooseHistoryEntry()
{
    ResumeAnswer answer;
    // An ending other than IDOK drops whatever End had already written, such as a Resume tried
    // with no line selected.
    if (RunModalDialog("IDD_300_HISTORIQ", ResumeProc, reinterpret_cast<platform::LPARAM>(&answer)) != platform::IDOK)
        return {};
    return answer;
}

} // namespace quorin
