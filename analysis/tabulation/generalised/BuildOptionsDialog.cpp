/*
 * Runs the modal dialog that sets how answers are cut into values, and keeps its controls in step
 * with the shared generalised settings. Opening copies the settings into the controls, a click on
 * a radio or the exclusion check only changes what is visible, and OK copies the controls back.
 * The number of chosen variables decides which options can be used: sequence, minimum and name
 * prefix need at least two.
 */
#include "analysis/tabulation/generalised/GeneralisedDialogs.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "analysis/tabulation/generalised/OptionTexts.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"

#include <algorithm>
#include <string>

namespace quorin
{

namespace
{

using platform::HWND;

// The three radios need consecutive ids: CheckRadioButton and the range test in the dialog
// procedure both take OneAnswer to Sequence as one span.
constexpr int OneAnswer = 10;
constexpr int OneWord = 11;
constexpr int Sequence = 12;
constexpr int MinimumCheck = 5;
constexpr int MinimumEdit = 6;
constexpr int MinimumLabel = 13;
constexpr int NamesCheck = 7;
constexpr int ExclusionCheck = 8;
constexpr int ExclusionEdit = 14;

bool Several() { return Generalised().chosen.size() >= 2; }

// What each radio and check leaves visible; the sequence options need two questions.
void ShowBuildOptions(HWND dialog)
{
    const bool several = Several();
    const bool sequence = several && IsDlgItemChecked(dialog, Sequence) != 0;
    (void)ShowDlgItemIf(dialog, Sequence, several);
    for (int id : {MinimumCheck, MinimumEdit, MinimumLabel})
        (void)ShowDlgItemIf(dialog, id, sequence);
    (void)ShowDlgItemIf(dialog, NamesCheck, several && IsDlgItemChecked(dialog, OneWord) == 0);
    (void)ShowDlgItemIf(dialog, ExclusionEdit, IsDlgItemChecked(dialog, ExclusionCheck) != 0);
}

void InitBuildOptions(HWND dialog)
{
    GeneralisedSettings& s = Generalised();
    // This changes the shared settings at once, so with fewer than two variables the three options
    // stay off even after Cancel.
    if (!Several())
        s.sequenceMode = s.namePrefix = s.minimumOn = false;
    // Sequence wins if both modes are set, since only one radio can be checked.
    const int radio = s.sequenceMode ? Sequence : s.wordMode ? OneWord : OneAnswer;
    platform::CheckRadioButton(dialog, OneAnswer, Sequence, radio);
    (void)CheckDlgItem(dialog, MinimumCheck, s.minimumOn ? 1 : 0);
    SetDlgItemNumber(dialog, MinimumEdit, s.minimumValues);
    (void)CheckDlgItem(dialog, NamesCheck, s.namePrefix ? 1 : 0);
    (void)CheckDlgItem(dialog, ExclusionCheck, s.exclusionOn ? 1 : 0);
    SetDlgItemString(dialog, ExclusionEdit, JoinExclusionEntries(s.exclusions));
    // Comes last because visibility is worked out from the check states set above.
    ShowBuildOptions(dialog);
}

void ConfirmBuildOptions(HWND dialog)
{
    GeneralisedSettings& s = Generalised();
    const bool several = Several();
    s.wordMode = IsDlgItemChecked(dialog, OneWord) != 0;
    // A hidden control keeps its check state, so each option that needs several variables is
    // tested for that again here.
    s.sequenceMode = several && IsDlgItemChecked(dialog, Sequence) != 0;
    s.minimumOn = several && IsDlgItemChecked(dialog, MinimumCheck) != 0;
    int minimum = 0;
    (void)ReadDlgItemInt(dialog, MinimumEdit, &minimum);
    s.minimumValues = std::max(0, minimum);
    // Word mode excludes the name prefix, the same rule that hides its check box; wordMode must be
    // read first.
    s.namePrefix = several && !s.wordMode && IsDlgItemChecked(dialog, NamesCheck) != 0;
    s.exclusionOn = IsDlgItemChecked(dialog, ExclusionCheck) != 0;
    std::string text;
    (void)GetDlgItemString(dialog, ExclusionEdit, &text, 256);
    s.exclusions = ParseExclusionEntries(text);
}

} // namespace

platform::INT_PTR BuildOptionsDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                         platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        InitBuildOptions(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK || id == platform::IDCANCEL)
    {
        if (id == platform::IDOK)
            ConfirmBuildOptions(dialog);
        platform::EndDialog(dialog, id);
        return 1;
    }
    if ((id >= OneAnswer && id <= Sequence) || id == ExclusionCheck)
        ShowBuildOptions(dialog);
    return 0;
}

bool RunBuildOptionsDialog() { return RunModalDialog("IDD_157_GLOBALTT", BuildOptionsDialogProc) == platform::IDOK; }

} // namespace quorin
