/*
 * Runs two modal dialogs: one for the settings of the combination search, and one that shows a
 * result and offers to make a variable of it. The first fills its controls from the stored
 * settings and writes them back before a calculation and on closing. A calculation reads, checks,
 * computes and shows the text, then appends the variable if the second dialog ended with its
 * create button. Each dialog reaches its state through a pointer kept in its window data, which
 * points to a local of the function that opened it.
 */
#include "analysis/tools/combine/BestCombinations.h"

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/Service.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstdio>

namespace quorin::tools
{

namespace
{

using platform::HWND;

constexpr int VariableCombo = 20;
constexpr int StratumCheck = 30;
constexpr int EvaluateButton = 31;
constexpr int FindButton = 32;
constexpr int EvaluateRadio = 40;
constexpr int CombinationEdit = 41;
constexpr int FindRadio = 42;
constexpr int SizeEdit = 43;
constexpr int BestEdit = 44;
constexpr int OverlapRadio = 45;
constexpr int WholeRadio = 46;
constexpr int ResultEdit = 3;
constexpr int CopyButton = 4;
constexpr int CreateButton = 5;
constexpr int CloseButton = 2;

// The state of the settings dialog. multiple maps a row of the combo box to a question index, so
// rows must be added in the same order.
struct CombinationDialog
{
    SurveyDocument* doc = nullptr;
    std::vector<int> multiple;
    std::string result;
};

// Enables only the fields of the chosen mode. It reads the radio button itself, so it must run
// after the buttons are set.
void UpdateMode(HWND dialog)
{
    const bool find = IsDlgItemChecked(dialog, FindRadio) == 1;
    for (int id : {BestEdit, SizeEdit, FindButton})
        (void)EnableDlgItemIf(dialog, id, find);
    for (int id : {CombinationEdit, EvaluateButton})
        (void)EnableDlgItemIf(dialog, id, !find);
}

void ReadSettings(HWND dialog, const CombinationDialog& d, CombinationSettings& s)
{
    const int chosen = GetComboSelection(dialog, VariableCombo);
    // No selection, or a row beyond the list, becomes -1, which the check reports as error 1.
    s.question = chosen >= 0 && chosen < static_cast<int>(d.multiple.size()) ? d.multiple[static_cast<std::size_t>(chosen)]
                                                                            : -1;
    s.mode = IsDlgItemChecked(dialog, FindRadio) == 1 ? 2 : 1;
    int value = 0;
    // A field that cannot be read as a number becomes 0. In mode 2 the check then refuses it,
    // instead of the previous value being used again.
    s.best = ReadDlgItemInt(dialog, BestEdit, &value) != 0 ? value : 0;
    s.size = ReadDlgItemInt(dialog, SizeEdit, &value) != 0 ? value : 0;
    s.text.clear();
    (void)GetDlgItemString(dialog, CombinationEdit, &s.text, 256);
    s.whole = IsDlgItemChecked(dialog, WholeRadio) == 1;
    s.onlyCurrentStratum = IsDlgItemChecked(dialog, StratumCheck) == 1;
    // The pipeline has its own copy of the option; writing both here keeps them equal for a
    // variable created later.
    Pipeline().onlyCurrentStratum = s.onlyCurrentStratum;
}

platform::INT_PTR ResultsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Keeps the pointer to the caller's text, which stays alive because the caller waits for
        // this modal dialog to end.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        SetDlgItemString(dialog, ResultEdit, *reinterpret_cast<std::string*>(lParam));
        return 1;
    }
    // The pointer is null for messages that arrive before WM_INITDIALOG has stored it; these are
    // left unhandled.
    auto* text = reinterpret_cast<std::string*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || text == nullptr)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    // Copying leaves the dialog open, so the variable can still be created afterwards.
    case CopyButton: CopyTextToClipboard(*text); break;
    case CreateButton:
        // Only a yes closes the dialog, with the button's number as its result. That number tells
        // Calculate to append the variable; after a no the result stays on screen.
        if (Service<DocumentPrompts>::Get().AskYesNo(0, FrenchText("Créer la variable correspondante ?").c_str()))
            platform::EndDialog(dialog, CreateButton);
        break;
    case CloseButton: platform::EndDialog(dialog, CloseButton); break; // also Escape
    default: break;
    }
    return 1;
}

void Calculate(HWND dialog, CombinationDialog& d, int button)
{
    CombinationSettings& s = Combinations();
    ReadSettings(dialog, d, s);
    // The button pressed decides the mode, whatever the radio buttons gave ReadSettings. This has
    // to come before the check, which tests different fields for each mode.
    s.mode = button == FindButton ? 2 : 1;
    // An error number ends the calculation here with a message, and the settings dialog stays open
    // for a correction.
    if (const int error = CheckCombinationSettings(*d.doc, s))
    {
        char text[32];
        std::snprintf(text, sizeof text, "Erreur : %d", error);
        ShowShellMessage(0, text, {});
        return;
    }
    if (s.mode == 1)
        (void)EvaluateCombination(*d.doc, s);
    else if (!FindBestCombinations(*d.doc, s))
        return;
    std::string text = CombinationResultText(*d.doc, s);
    // The variable is built from the table just calculated, so appending comes straight after the
    // results dialog, before another calculation can replace it.
    if (RunModalDialog("IDD_280_VORANDEL2", ResultsProc, reinterpret_cast<platform::LPARAM>(&text)) == CreateButton)
        (void)AppendCombinationVariable(*d.doc, s);
}

platform::INT_PTR CombinationsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto& d = *reinterpret_cast<CombinationDialog*>(lParam);
        const CombinationSettings& s = Combinations();
        // Falls back to the first row when the question used last is not in the list.
        int shown = 0;
        for (std::size_t k = 0; k < d.multiple.size(); k++)
        {
            AddComboString(dialog, VariableCombo, GetQuestionListLabel(*d.doc, d.multiple[k]));
            if (d.multiple[k] == s.question)
                shown = static_cast<int>(k);
        }
        (void)SetComboSelection(dialog, VariableCombo, shown);
        (void)EnableDlgItemIf(dialog, StratumCheck, !d.doc->selection.strata.empty());
        (void)CheckDlgItem(dialog, StratumCheck, s.onlyCurrentStratum ? 1 : 0);
        (void)CheckDlgItem(dialog, FindRadio, s.mode == 2 ? 1 : 0);
        (void)CheckDlgItem(dialog, EvaluateRadio, s.mode == 1 ? 1 : 0);
        SetDlgItemNumber(dialog, BestEdit, s.best);
        SetDlgItemNumber(dialog, SizeEdit, s.size);
        SetDlgItemString(dialog, CombinationEdit, s.text);
        (void)CheckDlgItem(dialog, WholeRadio, s.whole ? 1 : 0);
        (void)CheckDlgItem(dialog, OverlapRadio, s.whole ? 0 : 1);
        // Comes last because it depends on the radio buttons checked above.
        UpdateMode(dialog);
        return 1;
    }
    auto* d = reinterpret_cast<CombinationDialog*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || d == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == FindRadio || id == EvaluateRadio)
        UpdateMode(dialog);
    else if (id == FindButton || id == EvaluateButton)
        Calculate(dialog, *d, id);
    else if (id == CloseButton || id == platform::IDOK)
    {
        // The entries are stored on closing as well as on OK, so the next opening shows them
        // either way.
        ReadSettings(dialog, *d, Combinations());
        platform::EndDialog(dialog, id == platform::IDOK ? platform::IDOK : CloseButton);
    }
    return 1;
}

} // namespace

// The list is built once before the dialog opens, and holds only questions that allow several
// answers. With none, the combo box is empty and a calculation ends in error 1.
int ShowBestCombinations(SurveyDocument& doc)
{
    CombinationDialog d;
    d.doc = &doc;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (IsMultipleQuestion(doc, q))
            d.multiple.push_back(q);
    const auto result = RunModalDialog("IDD_280_VORANDEL1", CombinationsProc, reinterpret_cast<platform::LPARAM>(&d));
    // Set on each run, so closing without OK also clears a confirmation left by an earlier one.
    Pipeline().nameConfirmed = result == platform::IDOK;
    return static_cast<int>(result);
}

} // namespace quorin::tools
