/*
 * Edits the options that decide how tables are counted, and keeps the survey's weighting setting
 * in step with them. The dialog works through an OptionsState on the stack of
 * TabulationOptionsDialog, but the values themselves live in shared settings and in the document,
 * which Accept changes directly. ShowTabulationOptions wraps the dialog: after OK or the compute
 * button it closes the active view, records the weighting variable and, for the compute button,
 * runs the quota tool. Cancel skips all of that.
 */
#include "analysis/tools/options/TabulationOptions.h"

#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/panels/Panels.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/panels/ManagementPanelDialog.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tools/quotas/Quotas.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <vector>

namespace quorin::tools
{

namespace
{

using platform::HWND;

constexpr int SuppressEmptyCheck = 3;
constexpr int SuppressNonResponseCheck = 4;
constexpr int SortCheck = 5;
constexpr int WeightingCheck = 6;
constexpr int WeightCombo = 7;
constexpr int ComputeButton = 8;
constexpr int ReferenceCombo = 9;
constexpr int RoundingCheck = 10;
constexpr int NumberDecimalsEdit = 15;
constexpr int PercentDecimalsEdit = 16;
constexpr int MostDecimals = 8;

// Links the weight combo to the document: position k in the list is question numeric[k]. With
// numeric = {2, 5, 9}, position 1 means question 5.
struct OptionsState
{
    SurveyDocument* doc = nullptr;
    std::vector<int> numeric;
};

// The compute button also needs the quota tool registered with a callable handler; an empty
// handler greys it just as a missing one does.
void UpdateTabulationOptionsControls(HWND dialog)
{
    const bool on = IsDlgItemChecked(dialog, WeightingCheck) == 1;
    (void)EnableDlgItemIf(dialog, WeightCombo, on);
    (void)EnableDlgItemIf(dialog, RoundingCheck, on);
    const auto& tools = ManagementTools();
    const auto quotas = tools.find(QuotaTool);
    (void)EnableDlgItemIf(dialog, ComputeButton, on && quotas != tools.end() && quotas->second);
}

void Open(HWND dialog, const OptionsState& s)
{
    const TabulationOptions& o = Tabulation().options;
    (void)CheckDlgItem(dialog, SuppressEmptyCheck, o.removeEmpty ? 1 : 0);
    (void)CheckDlgItem(dialog, SuppressNonResponseCheck, o.removeNonResponses ? 1 : 0);
    (void)CheckDlgItem(dialog, SortCheck, o.sortByCount ? 1 : 0);
    (void)CheckDlgItem(dialog, WeightingCheck, s.doc->weightingOn ? 1 : 0);
    (void)CheckDlgItem(dialog, RoundingCheck, o.roundWeighted ? 1 : 0);
    SetDlgItemNumber(dialog, NumberDecimalsEdit, Display().numberDecimals);
    SetDlgItemNumber(dialog, PercentDecimalsEdit, CurrentSettings().percentDecimals);
    // Stays -1 when the weighting variable is not among the numeric questions, so the combo opens
    // with nothing selected.
    int shown = -1;
    for (std::size_t k = 0; k < s.numeric.size(); k++)
    {
        AddComboString(dialog, WeightCombo, GetQuestionListLabel(*s.doc, s.numeric[k]));
        if (s.numeric[k] == s.doc->weightQuestion)
            shown = static_cast<int>(k);
    }
    (void)SetComboSelection(dialog, WeightCombo, shown);
    for (const char* text : {"Nom de variable", "Libellé"})
        AddComboString(dialog, ReferenceCombo, TranslateScreenText(FrenchText(text)));
    (void)SetComboSelection(dialog, ReferenceCombo, SummaryReference());
    // Comes last, because it reads the weighting check box set above.
    UpdateTabulationOptionsControls(dialog);
}

void Accept(HWND dialog, const OptionsState& s)
{
    SurveyDocument& doc = *s.doc;
    TabulationOptions& o = Tabulation().options;
    SummaryReference() = GetComboSelection(dialog, ReferenceCombo) == 1 ? 1 : 0;
    Display().numberDecimals = ReadDlgItemClamped(dialog, NumberDecimalsEdit, 0, MostDecimals);
    CurrentSettings().percentDecimals = ReadDlgItemClamped(dialog, PercentDecimalsEdit, 0, MostDecimals);
    // Both boxes are read before the weighting and rounding are stored: recount compares them with
    // the old values, which the assignments below overwrite. It is false only when the weighting
    // is off before and after and the rounding is unchanged.
    const bool weighting = IsDlgItemChecked(dialog, WeightingCheck) == 1;
    const bool rounding = IsDlgItemChecked(dialog, RoundingCheck) == 1;
    // Counts made under the old weighting no longer hold.
    const bool recount = doc.weightingOn || rounding != o.roundWeighted || weighting;
    o.roundWeighted = rounding;
    o.removeEmpty = IsDlgItemChecked(dialog, SuppressEmptyCheck) == 1;
    o.removeNonResponses = IsDlgItemChecked(dialog, SuppressNonResponseCheck) == 1;
    o.sortByCount = IsDlgItemChecked(dialog, SortCheck) == 1;
    doc.weightingOn = weighting;
    // With no selection the document keeps its weighting question.
    const int chosen = GetComboSelection(dialog, WeightCombo);
    if (chosen >= 0 && chosen < static_cast<int>(s.numeric.size()))
        doc.weightQuestion = s.numeric[static_cast<std::size_t>(chosen)];
    // Suppressing non-responses clears the engine's counts on every OK, even when neither
    // weighting nor rounding changed.
    if (recount || o.removeNonResponses)
        if (DocumentHooks* hooks = FindDocumentHooks())
            hooks->ClearEngineCounts();
}

platform::INT_PTR OptionsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        Open(dialog, *reinterpret_cast<OptionsState*>(lParam));
        return 1;
    }
    // Windows sends some messages before WM_INITDIALOG; the pointer is still null then, and they
    // go to the default handling.
    auto* s = reinterpret_cast<OptionsState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case WeightingCheck: UpdateTabulationOptionsControls(dialog); break;
    case platform::IDOK:
        Accept(dialog, *s);
        platform::EndDialog(dialog, platform::IDOK);
        break;
    case ComputeButton:
        // This path does not pass through Accept: the weighting is turned on and the other
        // controls are not read.
        s->doc->weightingOn = true;
        platform::EndDialog(dialog, ComputeWeightsResult);
        break;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); break;
    default: break;
    }
    return 1;
}

} // namespace

// Returned by reference so that Accept can assign it; the value lasts as long as the program runs.
int& SummaryReference()
{
    static int reference = 0;
    return reference;
}

int IsWeightingActive(const SurveyDocument& doc)
{
    // The stored index may belong to a question that is not numeric, so the flag alone is not
    // enough.
    return doc.weightingOn && IsNumericQuestion(doc, doc.weightQuestion) ? 1 : 0;
}

void RecordWeightingVariable(const SurveyDocument& doc)
{
    // An inactive weighting writes an empty name, which takes the place of the one recorded
    // before.
    const std::string name = IsWeightingActive(doc) ? doc.Question(doc.weightQuestion).Variable.Get() : "";
    (void)WriteSurveySetting(doc, "weight", name);
}

int TabulationOptionsDialog(SurveyDocument& doc)
{
    OptionsState state;
    state.doc = &doc;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (IsNumericQuestion(doc, q))
            state.numeric.push_back(q);
    return static_cast<int>(RunModalDialog("IDD_140_OPTDEPOU", OptionsProc, reinterpret_cast<platform::LPARAM>(&state)));
}

int ShowTabulationOptions(SurveyDocument& doc)
{
    const int result = TabulationOptionsDialog(doc);
    // Any other result, such as Cancel, returns before the view is closed or the setting written.
    if (result != platform::IDOK && result != ComputeWeightsResult)
        return result;
    // Both end the dialog confirmed; the view in front is made again from
    // the new options when it is next opened.
    LastDialogOk() = true;
    CloseActiveView();
    RecordWeightingVariable(doc);
    if (result == ComputeWeightsResult)
    {
        const auto quotas = ManagementTools().find(QuotaTool);
        if (quotas != ManagementTools().end() && quotas->second)
            (void)quotas->second(0);
    }
    return result;
}

} // namespace quorin::tools
