/*
 * Runs the modal dialog that chooses between numbering the observations and cutting them into
 * parts, then starts the chosen computation. PartsProc loads the controls from the shared
 * Numbering() settings on opening and writes them back only on an accepted OK, so Cancel or a
 * refused count leaves them as they were. RunPartsDialog reads the choice from the same settings
 * once the window has closed.
 */
#include "analysis/tools/numbering/Numbering.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin::tools
{

namespace
{

using platform::HWND;

constexpr int NumberRadio = 3;
constexpr int PartsRadio = 4;
constexpr int PartCountEdit = 6;
constexpr int OverAllRadio = 7;
constexpr int GroupingCombo = 8;
constexpr int EachValueRadio = 9;

// Each field follows its own radio button. The radios must be set before the call, because their
// state is read from the window.
void UpdatePartsControls(HWND dialog)
{
    (void)EnableDlgItemIf(dialog, GroupingCombo, IsDlgItemChecked(dialog, EachValueRadio) == 1);
    (void)EnableDlgItemIf(dialog, PartCountEdit, IsDlgItemChecked(dialog, PartsRadio) == 1);
}

// A result of 0 leaves the message to the default handling; 1 marks it as handled.
platform::INT_PTR PartsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        const SurveyDocument& doc = *reinterpret_cast<SurveyDocument*>(lParam);
        const NumberingSettings& s = Numbering();
        (void)CheckDlgItem(dialog, NumberRadio, s.numberObservations ? 1 : 0);
        (void)CheckDlgItem(dialog, PartsRadio, s.numberObservations ? 0 : 1);
        (void)CheckDlgItem(dialog, OverAllRadio, s.overAll ? 1 : 0);
        (void)CheckDlgItem(dialog, EachValueRadio, s.overAll ? 0 : 1);
        SetDlgItemNumber(dialog, PartCountEdit, s.partCount);
        // The questions are added in index order, as OK takes the list position for the question
        // index.
        for (int q = 0; q < doc.QuestionCount(); q++)
            AddComboString(dialog, GroupingCombo, GetQuestionListLabel(doc, q));
        (void)SetComboSelection(dialog, GroupingCombo, s.groupingQuestion);
        UpdatePartsControls(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == NumberRadio || id == PartsRadio || id == OverAllRadio || id == EachValueRadio)
        UpdatePartsControls(dialog);
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    else if (id == platform::IDOK)
    {
        NumberingSettings& s = Numbering();
        int count = 0;
        // Text that cannot be read counts as 0, which CheckPartCount refuses as below 1.
        if (ReadDlgItemInt(dialog, PartCountEdit, &count) == 0)
            count = 0;
        const bool parts = IsDlgItemChecked(dialog, PartsRadio) == 1;
        // An unusable part count is refused before anything is stored.
        if (parts && !CheckPartCount(count).empty())
        {
            ShowShellMessage(0, CheckPartCount(count).c_str(), {});
            return 1;
        }
        s.numberObservations = !parts;
        s.overAll = IsDlgItemChecked(dialog, OverAllRadio) == 1;
        s.partCount = count;
        // Without a selection the index is negative and falls back to question 0.
        s.groupingQuestion = std::max(0, GetComboSelection(dialog, GroupingCombo));
        platform::EndDialog(dialog, platform::IDOK);
    }
    return 1;
}

} // namespace

int RunPartsDialog(SurveyDocument& doc)
{
    // The filters are saved before the dialog and restored before its result is looked at, so
    // Cancel gets them back too.
    SaveQuestionTypeFilters();
    const bool ok = RunModalDialog("IDD_280_PARTIES", PartsProc, reinterpret_cast<platform::LPARAM>(&doc)) ==
                    platform::IDOK;
    RestoreQuestionTypeFilters();
    Pipeline().nameConfirmed = ok;
    if (!ok)
        return 0;
    return Numbering().numberObservations ? NumberObservations(doc) : MakeParts(doc);
}

} // namespace quorin::tools
