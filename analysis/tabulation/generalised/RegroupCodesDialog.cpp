/*
 * Edits the code-regrouping part of the shared Generalised() settings in a modal dialog.
 * Initialisation copies the settings into the controls and loads the code list if its file is
 * there; the check box then greys or frees the controls that depend on it, and OK reads the
 * choices back. Cancel writes nothing to the settings. The caller learns the outcome from the
 * button identifier given to EndDialog.
 */
#include "analysis/tabulation/generalised/GeneralisedDialogs.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/tabulation/generalised/CodeList.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "analysis/tabulation/generalised/OptionTexts.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

// Control identifiers, which must match those of the dialog template.
constexpr int PositionsEdit = 210;
constexpr int CodeListCheck = 31;
constexpr int CodeCount = 32;
constexpr int DictionariesButton = 33;
constexpr int CodeListText = 34;
constexpr int CodeListPath = 35;
constexpr int ColumnLabel = 36;
constexpr int ColumnCombo = 37;

void EnableCodeListControls(HWND dialog)
{
    const bool on = IsDlgItemChecked(dialog, CodeListCheck) != 0;
    // The column can only be chosen when the file is there, so it stays grey without it even with
    // the box ticked, while the path line is still enabled to show its message.
    const bool exists = CodeFileExists(Generalised().codeListFile);
    for (int id : {CodeCount, CodeListText, CodeListPath})
        (void)EnableDlgItemIf(dialog, id, on);
    for (int id : {ColumnLabel, ColumnCombo})
        (void)EnableDlgItemIf(dialog, id, on && exists);
    // The dictionary manager comes with the text analysis.
    DisableDlgItem(dialog, DictionariesButton);
}

// Existence is tested first, so LoadCodeList runs only on a file that is there, and
// CurrentCodeList() is read only after a load that returned non-zero. Column names are added
// without emptying the combo, so this should run once per dialog.
void ShowCodeList(HWND dialog)
{
    const GeneralisedSettings& s = Generalised();
    if (s.codeListFile.empty())
        SetDlgItemString(dialog, CodeListPath, "Pas de dictionnaire ouvert");
    else if (!CodeFileExists(s.codeListFile) || LoadCodeList(s.codeListFile) == 0)
        SetDlgItemString(dialog, CodeListPath, "Dictionnaire introuvable");
    else
    {
        const CodeList& list = CurrentCodeList();
        SetDlgItemString(dialog, CodeListPath, s.codeListFile);
        SetDlgItemString(dialog, CodeListText, list.text);
        // Counts the '\r' between lines, plus one for the last line: "1\r\n2\r\n3" gives 3.
        const int lines = static_cast<int>(std::count(list.text.begin(), list.text.end(), '\r')) + 1;
        SetDlgItemString(dialog, CodeCount, std::to_string(lines) + " codes");
        const std::vector<std::string> names = CodeColumnNames();
        for (const std::string& name : names)
            AddComboString(dialog, ColumnCombo, name);
        (void)SetComboSelection(dialog, ColumnCombo,
                                s.codeColumn >= 0 && s.codeColumn < static_cast<int>(names.size()) ? s.codeColumn : 0);
    }
}

void InitRegroup(HWND dialog)
{
    const GeneralisedSettings& s = Generalised();
    SetDlgItemString(dialog, PositionsEdit, s.positionsOn ? FormatCodePositions(s.positions) : std::string());
    (void)CheckDlgItem(dialog, CodeListCheck, s.codeListOn ? 1 : 0);
    ShowCodeList(dialog);
    // Comes after the box has been set, since it reads the box's state.
    EnableCodeListControls(dialog);
}

void ConfirmRegroup(HWND dialog)
{
    GeneralisedSettings& s = Generalised();
    std::string text;
    (void)GetDlgItemString(dialog, PositionsEdit, &text, 1024);
    s.positions.assign(256, false);
    // The switch follows the text: when no number in 1..255 is found, the positions are turned
    // off.
    s.positionsOn = ParseCodePositions(text, s.positions);
    s.codeListOn = IsDlgItemChecked(dialog, CodeListCheck) != 0;
    // A negative selection is stored as column 0, so the setting is never below zero.
    s.codeColumn = std::max(0, GetComboSelection(dialog, ColumnCombo));
}

} // namespace

platform::INT_PTR RegroupCodesDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                         platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        InitRegroup(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK || id == platform::IDCANCEL)
    {
        if (id == platform::IDOK)
            ConfirmRegroup(dialog);
        platform::EndDialog(dialog, id);
        return 1;
    }
    if (id == CodeListCheck)
        EnableCodeListControls(dialog);
    return 0;
}

bool RunRegroupCodesDialog()
{
    return RunModalDialog("IDD_157_REGROUPERTT", RegroupCodesDialogProc) == platform::IDOK;
}

} // namespace quorin
