/*
 * Shows a survey's structure in one modal dialog with two views, a table of questions and a
 * detailed text. ShowStructure builds all the texts first, writes two of them to temporary files
 * and passes everything to ViewerProc through a ViewerState on its stack. The radio buttons only
 * switch which control is visible, while the transfer button hands over the file that belongs to
 * the visible view. The files must last until the modal dialog returns, and are removed after
 * that.
 */
#include "analysis/tools/varlist/VariableListTools.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/SurveyStructure.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/ListViewText.h"
#include "analysis/shell/util/FileUtilities.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstdio>

namespace quorin::tools
{

namespace
{

using platform::HWND;

constexpr int DetailEdit = 3;
constexpr int QuestionListView = 4;
constexpr int ListRadio = 5;
constexpr int DetailRadio = 7;
constexpr int TransferButton = 6;

// The choice of the two views, kept for the run.
bool& DetailShown()
{
    static bool detail = false;
    return detail;
}

// The table exists in two forms: listText goes to the transfer file as built, while listShown adds
// the title line and the blanks that the list view needs.
struct ViewerState
{
    std::string listFile;
    std::string detailFile;
    std::string listText;
    std::string listShown;
    std::string detailText;
};

void ShowChoice(HWND dialog)
{
    // Both radios and both controls are set from the one stored choice, so exactly one view is
    // left visible.
    const bool detail = DetailShown();
    (void)CheckDlgItem(dialog, ListRadio, detail ? 0 : 1);
    (void)CheckDlgItem(dialog, DetailRadio, detail ? 1 : 0);
    (void)ShowDlgItemIf(dialog, DetailEdit, detail);
    (void)ShowDlgItemIf(dialog, QuestionListView, !detail);
}

platform::INT_PTR ViewerProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        // Both controls are filled once here; later switches between the views need no rebuilding.
        auto& s = *reinterpret_cast<ViewerState*>(lParam);
        SetDlgItemString(dialog, DetailEdit, s.detailText);
        (void)FillListViewFromText(nullptr, platform::GetDlgItem(dialog, QuestionListView), s.listShown, nullptr,
                                   FitColumnsToContentAndHeader, true);
        ShowChoice(dialog);
        return 1;
    }
    auto* s = reinterpret_cast<ViewerState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case ListRadio:
    case DetailRadio:
        // The choice is stored before ShowChoice, which reads it back, and the transfer button
        // relies on it too.
        DetailShown() = platform::LOWORD(wParam) == DetailRadio;
        ShowChoice(dialog);
        break;
    case TransferButton: (void)TransferTextFile(DetailShown() ? s->detailFile : s->listFile, 0); break;
    case platform::IDCANCEL: platform::EndDialog(dialog, 2); break;
    default: break;
    }
    return 1;
}

} // namespace

bool& StructureViewerOpen()
{
    static bool open = false;
    return open;
}

int ShowStructure(SurveyDocument& doc)
{
    // Refuses a second viewer while one is open, and any viewer without an active stage.
    if (WorkStage() < 0 || StructureViewerOpen())
        return 0;
    ViewerState state;
    if (MakeTempFileName(&state.listFile) == 0 || MakeTempFileName(&state.detailFile) == 0)
        return 0;
    state.detailText = BuildSurveyStructure(doc);
    // The view takes its column titles from its first line; an empty cell
    // (an open question's categories) holds a blank so that the cells after
    // it stay in their columns.
    state.listShown = QuestionListingHeader() + "\r\n";
    // Three questions add three lines to listText, while listShown ends with four because its
    // title line is already there.
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        const std::string line = BuildQuestionListingLine(doc, q);
        state.listText += line + "\r\n";
        state.listShown += BlankEmptyListCells(line) + "\r\n";
    }
    (void)ReplaceFileDurably(state.detailFile, state.detailText);
    (void)ReplaceFileDurably(state.listFile, state.listText);
    // The question type filters are saved just before the dialog and restored after it, so a
    // change made meanwhile does not outlast the viewer.
    SaveQuestionTypeFilters();
    StructureViewerOpen() = true;
    (void)RunModalDialog("IDD_333_VOIRVAR", ViewerProc, reinterpret_cast<platform::LPARAM>(&state));
    // The modal call returns only when the dialog has closed, so the flag covers its whole life.
    StructureViewerOpen() = false;
    RestoreQuestionTypeFilters();
    (void)std::remove(state.listFile.c_str());
    (void)std::remove(state.detailFile.c_str());
    // Means that the viewer was shown; the dialog's own end code is not used.
    return 1;
}

} // namespace quorin::tools
