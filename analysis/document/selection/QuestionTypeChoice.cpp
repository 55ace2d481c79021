/*
 * Asks for a set of question types and a way of combining them, then updates the selection marks
 * in doc.runtime. ChooseQuestionTypes runs the dialog on a local ChoiceState: ChoiceProc shows the
 * initial choice and replaces it with the controls' values on OK. The marks are touched after the
 * dialog has ended with OK, so cancelling changes none of them. ApplyQuestionTypeChoice needs no
 * dialog and can be called with a choice built elsewhere.
 */
#include "analysis/document/selection/QuestionTypeChoice.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

constexpr int ModeCombo = 3;
constexpr int ClosedCheck = 4;
constexpr int ScalesCheck = 5;
constexpr int NumericCheck = 6;
constexpr int TextsCheck = 7;
constexpr int CodesCheck = 8;
// "Compléter", "Remplacer", "Affiner".
constexpr int FirstModeText = 8704;

struct ChoiceState
{
    SurveyDocument* doc = nullptr;
    QuestionTypeChoice choice;
};

void ShowChoice(platform::HWND dialog, const QuestionTypeChoice& c)
{
    // The texts are added in the order of the Mode values, 8704 for 0 up to 8706 for 2, so a combo
    // position is the mode itself.
    for (int m = 0; m < 3; m++)
        AddComboString(dialog, ModeCombo, LoadScreenString(FirstModeText + m));
    (void)SetComboSelection(dialog, ModeCombo, c.mode);
    (void)CheckDlgItem(dialog, ClosedCheck, c.closed ? 1 : 0);
    (void)CheckDlgItem(dialog, ScalesCheck, c.scales ? 1 : 0);
    (void)CheckDlgItem(dialog, NumericCheck, c.numeric ? 1 : 0);
    (void)CheckDlgItem(dialog, TextsCheck, c.texts ? 1 : 0);
    (void)CheckDlgItem(dialog, CodesCheck, c.codes ? 1 : 0);
}

QuestionTypeChoice ReadChoice(platform::HWND dialog)
{
    QuestionTypeChoice c;
    const int mode = GetComboSelection(dialog, ModeCombo);
    // Without a selection the combo gives no position from 0 to 2, and the mode becomes Replace.
    c.mode = mode >= 0 && mode <= 2 ? mode : QuestionTypeChoice::Replace;
    c.closed = IsDlgItemChecked(dialog, ClosedCheck) == 1;
    c.scales = IsDlgItemChecked(dialog, ScalesCheck) == 1;
    c.numeric = IsDlgItemChecked(dialog, NumericCheck) == 1;
    c.texts = IsDlgItemChecked(dialog, TextsCheck) == 1;
    c.codes = IsDlgItemChecked(dialog, CodesCheck) == 1;
    return c;
}

platform::INT_PTR ChoiceProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                             platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        ShowChoice(dialog, reinterpret_cast<ChoiceState*>(lParam)->choice);
        return 1;
    }
    auto* s = reinterpret_cast<ChoiceState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
    {
        s->choice = ReadChoice(dialog);
        platform::EndDialog(dialog, platform::IDOK);
    }
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

} // namespace

// The closed box covers three types at once; a type outside 1 to 7 gives false.
bool ChoiceTicksType(const QuestionTypeChoice& c, int type)
{
    switch (type)
    {
    case 1:
    case 2:
    case 3: return c.closed;
    case 4: return c.numeric;
    case 5: return c.scales;
    case 6: return c.texts;
    case 7: return c.codes;
    default: return false;
    }
}

void ApplyQuestionTypeChoice(SurveyDocument& doc, const QuestionTypeChoice& choice)
{
    // This clears marks of every type, type 8 included, whereas the loop below leaves types
    // outside 1 to 7 alone.
    if (choice.mode == QuestionTypeChoice::Replace)
        for (QuestionRuntime& r : doc.runtime)
            r.selected = 0;
    // The bound on runtime's size matters when it holds fewer entries than there are questions.
    for (int q = 0; q < doc.QuestionCount() && static_cast<std::size_t>(q) < doc.runtime.size(); q++)
    {
        const int type = doc.Question(q).Type;
        if (type < 1 || type > 7)
            continue;
        int& mark = doc.runtime[static_cast<std::size_t>(q)].selected;
        // With marks on a type 1 and a type 4 question and numeric alone ticked, Complete keeps
        // both, while Narrow keeps the type 4 mark and clears the other.
        if (ChoiceTicksType(choice, type))
            mark = 1;
        else if (choice.mode == QuestionTypeChoice::Narrow)
            mark = 0;
    }
}

bool ChooseQuestionTypes(SurveyDocument& doc)
{
    // Every opening starts from "Remplacer" and no type ticked.
    ChoiceState state{&doc, QuestionTypeChoice{}};
    // The launcher notes in LastDialogOk whether the dialog ended with OK.
    if (RunModalDialog(QuestionTypeChoiceTemplate, ChoiceProc, reinterpret_cast<platform::LPARAM>(&state)) != platform::IDOK)
        return false;
    ApplyQuestionTypeChoice(doc, state.choice);
    return true;
}

} // namespace quorin
