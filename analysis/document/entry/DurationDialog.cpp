/*
 * Runs the duration dialog and adds the resulting variable. RunDurationDialog lists the date
 * questions, checks the remembered settings and opens the modal dialog; the dialog procedure gets
 * the state through the window's user data and passes commands on. Each relevant change refreshes
 * the preview, and OK gathers the controls and hands them to AcceptDurationDialog, which either
 * refuses with an error number or prepares the settings and the document's question template. Only
 * after such an accepted OK is the variable appended.
 */
#include "analysis/document/entry/DurationDialog.h"

#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/Durations.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/util/Dates.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

// These numbers must match the control ids of the dialog template.
constexpr int DurationA = 3;
constexpr int DurationB = 4;
constexpr int DurationSinceRadio = 5;
constexpr int DurationUntilRadio = 6;
constexpr int DurationError = 7;
constexpr int DurationValueRadio = 12;
constexpr int DurationValueEdit = 13;
constexpr int DurationVariableRadio = 14;
constexpr int DurationPreview = 15;
constexpr int DurationUnitCombo = 20;
constexpr int DurationRound = 21;
// Date questions only (type 8, bit 7) in the combos.
constexpr unsigned DurationComboTypes = 1u << 7;

struct DurationDialogState
{
    SurveyDocument* doc = nullptr;
    std::vector<int> dates; // the combos' questions, in order
};

// Null until WM_INITDIALOG has stored the pointer, since Windows sends a dialog some messages
// before that one.
DurationDialogState* DurationStateOf(HWND dialog)
{
    return reinterpret_cast<DurationDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

// Turns a combo line into a question index through the dates list, so the combo and the list must
// keep the same order; -1 when nothing is selected.
int DurationComboQuestion(HWND dialog, int id, const DurationDialogState& s)
{
    const int line = GetComboSelection(dialog, id);
    return line >= 0 && line < static_cast<int>(s.dates.size()) ? s.dates[static_cast<std::size_t>(line)] : -1;
}

// The way back, from question to line. A question not in the list takes the fallback line, and a
// fallback past the end selects nothing: with a single date question, B's fallback 1 becomes -1.
void DurationShowQuestion(HWND dialog, int id, const DurationDialogState& s, int q, int fallbackLine)
{
    const auto at = std::find(s.dates.begin(), s.dates.end(), q);
    int line = at != s.dates.end() ? static_cast<int>(at - s.dates.begin()) : fallbackLine;
    if (line >= static_cast<int>(s.dates.size()))
        line = -1;
    (void)SetComboSelection(dialog, id, line);
}

// Minutes for a time of day, days for a calendar date.
void SetUnitByA(HWND dialog, const DurationDialogState& s)
{
    const int a = DurationComboQuestion(dialog, DurationA, s);
    // With no question chosen in A, the index test skips the lookup and the unit becomes days.
    const bool time = a >= 0 && IsTimeQuestion(*s.doc, a) != 0;
    (void)SetComboSelection(dialog, DurationUnitCombo, time ? DurationMinutes : DurationDays);
}

std::string DurationComboText(HWND dialog, int id)
{
    const int line = GetComboSelection(dialog, id);
    std::string text;
    if (line >= 0)
        GetComboItemText(dialog, id, line, &text);
    return text;
}

// Fills the controls from the settings of the last accepted dialog. The unit combo must have its
// lines before one is selected, and the preview comes last because it reads the combos, the radios
// and the edit.
void InitDurationDialog(HWND dialog, DurationDialogState& s)
{
    DurationSettings& settings = TheDurationSettings();
    for (int id : {DurationA, DurationB})
        (void)MakeQuestionCombo(*s.doc, dialog, id, s.dates);
    DurationShowQuestion(dialog, DurationA, s, settings.from, 0);
    DurationShowQuestion(dialog, DurationB, s, settings.to, 1);
    (void)HideDlgItem(dialog, DurationError);
    (void)CheckDlgItem(dialog, settings.toValue ? DurationValueRadio : DurationVariableRadio, 1);
    // The first time, today's date is proposed as the typed value.
    if (settings.valueText.empty())
        settings.valueText = FormatTodayDate();
    SetDlgItemString(dialog, DurationValueEdit, settings.valueText);
    FillDurationUnitCombo(dialog, DurationUnitCombo);
    SetUnitByA(dialog, s);
    (void)CheckDlgItem(dialog, DurationRound, 1);
    (void)CheckDlgItem(dialog, settings.since ? DurationSinceRadio : DurationUntilRadio, 1);
    UpdateDurationPreview(dialog);
}

bool DurationChecked(HWND dialog, int id) { return IsDlgItemChecked(dialog, id) == 1; }

// Copies the controls into a DurationDialogInput without judging them; the checks are all in
// AcceptDurationDialog.
void OnDurationOk(HWND dialog, DurationDialogState& s)
{
    DurationDialogInput in;
    in.a = DurationComboQuestion(dialog, DurationA, s);
    in.withValue = DurationChecked(dialog, DurationValueRadio);
    (void)GetDlgItemString(dialog, DurationValueEdit, &in.valueText, 21);
    in.b = DurationComboQuestion(dialog, DurationB, s);
    // No selected line would give -1, which is not a unit, so it becomes 0, seconds. Line numbers
    // serve as DurationUnit values because the combo is filled in that order.
    in.unit = std::max(0, GetComboSelection(dialog, DurationUnitCombo));
    in.round = DurationChecked(dialog, DurationRound);
    in.since = DurationChecked(dialog, DurationSinceRadio);
    // On a refusal the message is shown and the dialog stays open for correction; the next command
    // hides the message again.
    if (const int error = AcceptDurationDialog(*s.doc, in, s.doc->questionTemplate); error != 0)
    {
        SetDlgItemString(dialog, DurationError, DurationErrorText(error));
        (void)ShowDlgItem(dialog, DurationError);
        return; // the dialog stays
    }
    // RunDurationDialog takes 1 as accepted; cancelling ends with 2.
    platform::EndDialog(dialog, 1);
}

void OnDurationCommand(HWND dialog, DurationDialogState& s, int id, unsigned code)
{
    (void)HideDlgItem(dialog, DurationError);
    switch (id)
    {
    case DurationA:
    case DurationB:
        if (code == platform::CBN_SELCHANGE)
        {
            // A change in either combo puts the unit back to the default for A's kind, replacing a
            // unit chosen by hand.
            SetUnitByA(dialog, s);
            UpdateDurationPreview(dialog);
        }
        break;
    case DurationSinceRadio:
    case DurationUntilRadio:
    case DurationValueRadio:
    case DurationVariableRadio: UpdateDurationPreview(dialog); break;
    case DurationValueEdit:
        if (code == platform::EN_CHANGE)
            UpdateDurationPreview(dialog);
        break;
    case platform::IDOK: OnDurationOk(dialog, s); break;
    case platform::IDCANCEL: platform::EndDialog(dialog, 2); break;
    default: break;
    }
}

} // namespace

// Adds the lines in enum order, so that line number and unit value are the same; SetUnitByA and
// OnDurationOk rely on it.
void FillDurationUnitCombo(HWND dialog, int id)
{
    for (int unit = DurationSeconds; unit <= DurationYears; unit++)
        AddComboString(dialog, id, DurationUnitText(unit));
}

// Shows the edit or the second combo according to the radios, then writes the subtraction in the
// order in which it will be computed.
void UpdateDurationPreview(HWND dialog)
{
    const bool value = DurationChecked(dialog, DurationValueRadio);
    (void)ShowDlgItemIf(dialog, DurationValueEdit, value);
    (void)ShowDlgItemIf(dialog, DurationB, DurationChecked(dialog, DurationVariableRadio));
    std::string a = DurationComboText(dialog, DurationA);
    std::string b;
    if (value)
        (void)GetDlgItemString(dialog, DurationValueEdit, &b, 21);
    else
        b = DurationComboText(dialog, DurationB);
    if (DurationChecked(dialog, DurationSinceRadio))
        std::swap(a, b); // "Depuis" is B - A
    SetDlgItemString(dialog, DurationPreview, a + " - " + b);
}

platform::INT_PTR DurationDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The pointer is stored before the controls are filled, because filling them can send
        // commands back to this procedure, which needs the state.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        InitDurationDialog(dialog, *reinterpret_cast<DurationDialogState*>(lParam));
        return 1;
    }
    DurationDialogState* s = DurationStateOf(dialog);
    // Returning 0 leaves a message to the default handling; each WM_COMMAND counts as handled,
    // even for an id without a case.
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    OnDurationCommand(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam));
    return 1;
}

// The state can live on the stack because the modal call returns only after the dialog has closed.
int RunDurationDialog(SurveyDocument& doc)
{
    DurationDialogState state;
    state.doc = &doc;
    state.dates = ListedQuestionsOfTypes(doc, 1, DurationComboTypes);
    DurationSettings& settings = TheDurationSettings();
    // The settings outlast the dialog, so a remembered question may since be out of range or no
    // longer a date. It is reset to -1, and its combo then takes the fallback line.
    for (int* q : {&settings.from, &settings.to})
        if (*q >= doc.QuestionCount() || (*q >= 0 && IsDateQuestion(doc, *q) == 0))
            *q = -1;
    const auto end = RunModalDialog(DurationTemplate, DurationDialogProc, reinterpret_cast<platform::LPARAM>(&state));
    if (end != 1)
        return 0;
    return AppendNewVariable(doc, DurationComputation) ? 1 : 0;
}

} // namespace quorin
