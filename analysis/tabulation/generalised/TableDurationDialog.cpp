/*
 * Lets the user turn a date table into durations measured against a reference, either another date
 * question or a typed value. Opening the dialog copies the Generalised() settings into the
 * controls, commands refresh which controls are enabled or visible and rewrite the formula, and OK
 * stores the choices. The list of date questions ties these steps together, since a position in
 * the combo is used as an index into it. The first chosen question supplies the variable side of
 * the formula and the date kind.
 */
#include "analysis/tabulation/generalised/GeneralisedDialogs.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/generalised/GeneralisedAnswers.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"

#include <string>
#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr int Since = 3;
constexpr int Until = 4;
constexpr int ComputeCheck = 5;
constexpr int ByVariable = 6;
constexpr int ByValue = 7;
constexpr int VariableCombo = 8;
constexpr int ValueEdit = 10;
constexpr int UnitCombo = 12;
constexpr int Formula = 13;
// The index here is the value kept in durationUnit, so the order must not change: 0 is seconds, 3
// days, 6 years. The last literal is split because the 'e' after \xE9 is a hexadecimal digit and
// would be read as part of the escape.
const char* const UnitNames[] = {"Secondes", "Minutes", "Heures", "Jours", "Semaines", "Mois", "Ann\xE9" "es"};

// The date questions the reference can be taken from, in order.
std::vector<int> DateQuestions()
{
    std::vector<int> questions;
    const SurveyDocument& doc = EngineSurvey();
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (doc.Question(q).Type == 8)
            questions.push_back(q);
    return questions;
}

// -1 means that no question is chosen; QuestionName turns it into an empty name, and the other
// uses test for it.
int FirstChosen() { return Generalised().chosen.empty() ? -1 : Generalised().chosen.front(); }

std::string QuestionName(int q)
{
    const SurveyDocument& doc = EngineSurvey();
    return q >= 0 && q < doc.QuestionCount() ? std::string(doc.Question(q).Variable.Get()) : std::string();
}

// "variable - reference", the other way round when counting since the reference.
void ShowFormula(HWND dialog, const std::vector<int>& questions)
{
    std::string reference;
    if (IsDlgItemChecked(dialog, ByVariable))
    {
        const int k = GetComboSelection(dialog, VariableCombo);
        reference = k >= 0 && k < static_cast<int>(questions.size()) ? QuestionName(questions[static_cast<std::size_t>(k)])
                                                                      : std::string();
    }
    else
        (void)GetDlgItemString(dialog, ValueEdit, &reference, 256);
    const std::string variable = QuestionName(FirstChosen());
    const bool since = IsDlgItemChecked(dialog, Since) != 0;
    // With variable BIRTH and reference VISIT, Since gives "VISIT - BIRTH" and Until gives "BIRTH
    // - VISIT".
    SetDlgItemString(dialog, Formula, (since ? reference : variable) + " - " + (since ? variable : reference));
}

void ShowDurationControls(HWND dialog, const std::vector<int>& questions)
{
    const bool on = IsDlgItemChecked(dialog, ComputeCheck) != 0;
    for (int id : {Since, Until, ByVariable, ByValue, VariableCombo, ValueEdit, UnitCombo, Formula})
        (void)EnableDlgItemIf(dialog, id, on);
    // The two reference inputs take turns: one is shown and the other hidden, even while the
    // unticked box keeps both grey.
    const bool byVariable = IsDlgItemChecked(dialog, ByVariable) != 0;
    (void)ShowDlgItemIf(dialog, VariableCombo, byVariable);
    (void)ShowDlgItemIf(dialog, ValueEdit, !byVariable);
    ShowFormula(dialog, questions);
}

void InitDuration(HWND dialog, const std::vector<int>& questions)
{
    const GeneralisedSettings& s = Generalised();
    (void)CheckDlgItem(dialog, ComputeCheck, s.durationOn ? 1 : 0);
    platform::CheckRadioButton(dialog, Since, Until, s.since ? Since : Until);
    platform::CheckRadioButton(dialog, ByVariable, ByValue, s.referenceIsVariable ? ByVariable : ByValue);
    (void)MakeQuestionCombo(EngineSurvey(), dialog, VariableCombo, questions);
    // A stored question that is no longer in the list matches nothing, and no entry is selected
    // here.
    for (std::size_t k = 0; k < questions.size(); k++)
        if (questions[k] == s.referenceQuestion)
            (void)SetComboSelection(dialog, VariableCombo, static_cast<int>(k));
    for (const char* unit : UnitNames)
        AddComboString(dialog, UnitCombo, unit);
    (void)SetComboSelection(dialog, UnitCombo, s.durationUnit >= 0 && s.durationUnit < 7 ? s.durationUnit : 3);
    std::string value = s.referenceText;
    // Without a stored reference the current date is offered, written in the format of the first
    // chosen question's date kind; with no question chosen the field stays empty.
    if (value.empty() && FirstChosen() >= 0)
    {
        SurveyGeneralisedAnswers answers(EngineSurvey());
        value = FormatDateValue(GetCurrentDateValue(), answers.DateKind(FirstChosen()));
    }
    SetDlgItemString(dialog, ValueEdit, value);
    // Comes last because it reads the box, the radio buttons, the combo and the value set above.
    ShowDurationControls(dialog, questions);
}

void ConfirmDuration(HWND dialog, const std::vector<int>& questions)
{
    GeneralisedSettings& s = Generalised();
    s.durationOn = IsDlgItemChecked(dialog, ComputeCheck) != 0;
    // Switching durations off changes only durationOn and dateFormat; the reference, direction and
    // unit are kept for the next time the dialog opens.
    if (!s.durationOn)
    {
        const int kind = FirstChosen() >= 0 ? SurveyGeneralisedAnswers(EngineSurvey()).DateKind(FirstChosen()) : 0;
        s.dateFormat = kind == 3 || kind == 4 ? 7 : 0;
        return;
    }
    s.referenceIsVariable = IsDlgItemChecked(dialog, ByVariable) != 0;
    const int k = GetComboSelection(dialog, VariableCombo);
    // Without a valid selection the earlier referenceQuestion stays, and the test below judges
    // that one. If it is negative too, the typed value becomes the reference.
    if (k >= 0 && k < static_cast<int>(questions.size()))
        s.referenceQuestion = questions[static_cast<std::size_t>(k)];
    // A reference variable that is not there measures nothing: the value is used.
    s.referenceIsVariable = s.referenceIsVariable && s.referenceQuestion >= 0;
    s.since = IsDlgItemChecked(dialog, Since) != 0;
    const int unit = GetComboSelection(dialog, UnitCombo);
    // Anything outside 0..6 falls back to days, as when the dialog is filled.
    s.durationUnit = unit >= 0 && unit < 7 ? unit : 3;
    (void)GetDlgItemString(dialog, ValueEdit, &s.referenceText, 256);
    s.dateFormat = 10;
}

} // namespace

platform::INT_PTR TableDurationDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                         platform::LPARAM lParam)
{
    // Rebuilt for each message instead of being stored with the dialog. The combo positions stay
    // matched to it as long as the survey's questions do not change while the dialog is open.
    const std::vector<int> questions = DateQuestions();
    if (message == platform::WM_INITDIALOG)
    {
        InitDuration(dialog, questions);
        return 1;
    }
    // The formula stands out in the highlight colour.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {Formula}, GetPaletteColor(-1));
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK || id == platform::IDCANCEL)
    {
        if (id == platform::IDOK)
            ConfirmDuration(dialog, questions);
        platform::EndDialog(dialog, id);
        return 1;
    }
    // Of the value field's notices only a text change matters to the formula. The refresh below
    // does not write to that field, so it cannot set off another change notice.
    if (id == ValueEdit && platform::HIWORD(wParam) != platform::EN_CHANGE)
        return 0;
    ShowDurationControls(dialog, questions);
    return 0;
}

bool RunTableDurationDialog() { return RunModalDialog("IDD_157_DUREETT", TableDurationDialogProc) == platform::IDOK; }

} // namespace quorin
