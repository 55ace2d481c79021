/*
 * Lets the user type, paste or load a table of counts, then opens it as an analysis. On OK the
 * dialog procedure leaves the text in PendingCountTableText and ends with 1; OpenCountTable waits
 * for that code before it builds the result and shows the window. The pending text is the only
 * channel for the table between the two, and it is emptied before the dialog and after a cancel.
 */
#include "analysis/tabulation/tables/CountTableDialog.h"

#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/tables/CountTable.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

using platform::HWND;

enum CountTableControl
{
    TableEdit = 3,
    OpenButton = 4,
    ExplanationLabel = 10,
    PathLabel = 12,
};

constexpr int CountTableFileKind = 22;
constexpr int TableTextCapacity = 1 << 24;

std::string& CountTableFolder()
{
    static std::string folder;
    return folder;
}

// A remembered import path wins: its file is read again into the edit. Without one, the text kept
// in the current result is shown, if there is any.
void CountTableInit(HWND dialog)
{
    const std::string& path = CountTableImportPath();
    SetDlgItemString(dialog, PathLabel, path);
    if (!path.empty())
        (void)LoadTextFileIntoDlgItem(dialog, TableEdit, path, 0);
    else if (const ResultTable* table = CurrentResult(); table != nullptr && !table->CountTableText.empty())
        SetDlgItemString(dialog, TableEdit, table->CountTableText);
    (void)FocusDlgItem(dialog, TableEdit);
}

void CountTableOpenFile(HWND dialog)
{
    std::string path;
    // Any answer but 1 leaves the path and the edit as they were.
    if (ChooseFileToOpen(path, CountTableFileKind, CountTableFolder()) != 1)
        return;
    CountTableImportPath() = path;
    SetDlgItemString(dialog, PathLabel, path);
    (void)LoadTextFileIntoDlgItem(dialog, TableEdit, path, 0);
}

// An empty edit keeps the dialog open.
void CountTableConfirm(HWND dialog)
{
    std::string text;
    (void)GetDlgItemString(dialog, TableEdit, &text, TableTextCapacity);
    CollapseWhitespace(text, false);
    if (text.empty())
        return;
    PendingCountTableText() = text;
    // OpenCountTable tests for this 1; the Cancel button ends with 2.
    platform::EndDialog(dialog, 1);
}

} // namespace

platform::INT_PTR CountTableDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        CountTableInit(dialog);
        return 0; // the focus is on the edit
    }
    // The explanation in the program's first interface colour.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {ExplanationLabel}, GetPaletteColor(-1));
    if (message != platform::WM_COMMAND)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case OpenButton: CountTableOpenFile(dialog); return 1;
    case platform::IDOK: CountTableConfirm(dialog); return 1;
    case platform::IDCANCEL: platform::EndDialog(dialog, 2); return 1;
    default: return 0;
    }
}

int OpenCountTable()
{
    // Drops a text left by an earlier caller, so that what is opened can come only from this
    // dialog.
    PendingCountTableText().clear();
    if (RunModalDialog(CountTableTemplate, CountTableDialogProc) != 1)
    {
        PendingCountTableText().clear();
        return 0;
    }
    OpenCountTableAnalysis();
    // A window that could not be opened also gives 0, although the new result already exists by
    // then.
    return OpenAnalysisWindowOnResult() != nullptr ? 1 : 0;
}

} // namespace quorin
