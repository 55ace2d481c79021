/*
 * Drives the two dialogs that start transformations. In the first, the type of the selected
 * question decides which radios are enabled, and OK stores the source, the kind and the dichotomy
 * form in Transform() and Pipeline(). TransformVariable reads them back once the dialog has closed
 * and lets RunTransform do the work, so the document's questions are not changed while the dialog
 * is open. The second dialog chooses several closed questions and passes them to
 * DichotomiseQuestions.
 */
#include "analysis/tools/transform/TransformVariable.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/categories/CategoryRegroup.h"
#include "analysis/tools/combine/CombineSettings.h"
#include "analysis/tools/combine/SelectionDialog.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "analysis/tools/transform/DichotomousTools.h"
#include "analysis/tools/transform/Derivations.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin::tools
{

namespace
{

using platform::HWND;

constexpr int RegroupRadio = 3;
constexpr int RankScaleRadio = 4;
constexpr int QuestionComboId = 6;
constexpr int DichotomyRadio = 7;
constexpr int FormCombo = 8;
constexpr int CountRadio = 13;
constexpr int PositionRadio = 14;
// The radios are kept exclusive by code that walks this list, so a new radio has to be added here
// as well as in KindOfRadio.
constexpr int Radios[] = {RegroupRadio, DichotomyRadio, RankScaleRadio, PositionRadio, CountRadio};

// Lives on the stack of TransformVariable for as long as the modal dialog runs; questions maps
// each combo row to a question index.
struct TransformDialog
{
    SurveyDocument* doc = nullptr;
    std::vector<int> questions;
};

// Gives -1 when nothing is selected or the row has no question; callers test for it or replace it
// with 0.
int ChosenQuestion(HWND dialog, const TransformDialog& s)
{
    const int k = GetComboSelection(dialog, QuestionComboId);
    return k >= 0 && k < static_cast<int>(s.questions.size()) ? s.questions[static_cast<std::size_t>(k)] : -1;
}

// Adapts the radios to the selected question. Without a valid one the type is taken as 0, which
// disables all five.
void ShowChoices(HWND dialog, const TransformDialog& s)
{
    const int q = ChosenQuestion(dialog, s);
    const TransformChoices c = ChoicesForType(q >= 0 && q < s.doc->QuestionCount() ? s.doc->Question(q).Type : 0);
    (void)EnableDlgItemIf(dialog, RegroupRadio, c.closed);
    (void)EnableDlgItemIf(dialog, DichotomyRadio, c.closed);
    (void)EnableDlgItemIf(dialog, RankScaleRadio, c.ordered);
    (void)EnableDlgItemIf(dialog, PositionRadio, c.ordered);
    (void)EnableDlgItemIf(dialog, CountRadio, c.multiple);
    // A choice made for the previous question may not suit this one, so the dialog goes back to
    // regrouping, or to no radio at all for an open question. The form list belongs to the
    // dichotomy and is hidden with it.
    for (int radio : Radios)
        (void)CheckDlgItem(dialog, radio, 0);
    (void)CheckDlgItem(dialog, RegroupRadio, c.closed ? 1 : 0);
    (void)ShowDlgItemIf(dialog, FormCombo, false);
}

void Init(HWND dialog, TransformDialog& s)
{
    for (int q = 0; q < s.doc->QuestionCount(); q++)
        s.questions.push_back(q);
    (void)MakeQuestionCombo(*s.doc, dialog, QuestionComboId, s.questions);
    (void)SetComboSelection(dialog, QuestionComboId, Transform().source);
    // The order of these two entries fixes the values of categoryForm: row 0 is the pair, row 1
    // the category itself.
    AddComboString(dialog, FormCombo, PaperText("Oui ; Non ;"));
    AddComboString(dialog, FormCombo, PaperText("Modalité i ;"));
    (void)SetComboSelection(dialog, FormCombo, Transform().dichotomy.categoryForm);
    (void)EnableDlgItemIf(dialog, ChangeTypeButton, CanChangeType());
    // Comes last because it reads the selection made above.
    ShowChoices(dialog, s);
}

// Returns 0 when no radio is checked, which KindOfRadio turns into -1.
int CheckedRadio(HWND dialog)
{
    for (int radio : Radios)
        if (IsDlgItemChecked(dialog, radio) == 1)
            return radio;
    return 0;
}

void Command(HWND dialog, TransformDialog& s, int id, unsigned code)
{
    switch (id)
    {
    case QuestionComboId:
        // The combo sends other notifications too; reacting to them would reset the radio the user
        // has just chosen.
        if (code == platform::CBN_SELCHANGE)
            ShowChoices(dialog, s);
        break;
    case RegroupRadio:
    case DichotomyRadio:
    case RankScaleRadio:
    case PositionRadio:
    case CountRadio:
        for (int radio : Radios)
            (void)CheckDlgItem(dialog, radio, radio == id ? 1 : 0);
        (void)ShowDlgItemIf(dialog, FormCombo, id == DichotomyRadio);
        break;
    case ChangeTypeButton:
        // Without a selection the first question is taken, so the source is not negative.
        Transform().source = std::max(0, ChosenQuestion(dialog, s));
        platform::EndDialog(dialog, ChangeTypeButton);
        break;
    case platform::IDOK:
    {
        const int kind = KindOfRadio(CheckedRadio(dialog));
        Pipeline().combinationKind = kind;
        // The dialog stays open when no transformation or no question is chosen.
        if (kind < 0 || ChosenQuestion(dialog, s) < 0)
            break;
        Transform().source = ChosenQuestion(dialog, s);
        // The form list is read for the dichotomy alone; a list without a selection counts as form
        // 0.
        if (kind == DichotomyKind)
            Transform().dichotomy.categoryForm = std::max(0, GetComboSelection(dialog, FormCombo));
        // The template is reset here because CreateAnswerCountVariable keeps a name it finds
        // there; one left by an earlier tool would otherwise be reused.
        auto fresh = InitQuestion();
        CopyQuestion(*fresh, s.doc->questionTemplate);
        platform::EndDialog(dialog, platform::IDOK);
        break;
    }
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); break;
    default: break;
    }
}

// The state pointer arrives with WM_INITDIALOG and is kept in the window. Windows sends some
// messages before that, such as WM_SETFONT, so the pointer can still be null and is tested before
// use.
platform::INT_PTR TransformProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        Init(dialog, *reinterpret_cast<TransformDialog*>(lParam));
        return 1;
    }
    auto* s = reinterpret_cast<TransformDialog*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    Command(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam));
    return 1;
}

bool IsClosedType(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

} // namespace

// Type 1 or 5 allows regrouping and dichotomising, type 2 adds the answer count, and type 3 allows
// all five choices.
TransformChoices ChoicesForType(int type)
{
    return {IsClosedType(type), type == 3, type == 2 || type == 3};
}

int KindOfRadio(int radio)
{
    switch (radio)
    {
    case PositionRadio: return RankPositionKind;
    case RankScaleRadio: return RankScaleKind;
    case RegroupRadio: return RegroupKind;
    case DichotomyRadio: return DichotomyKind;
    case CountRadio: return AnswerNumberKind;
    default: return -1;
    }
}

// Looks for the program at each call: once to enable the button and again just before it is
// launched.
bool CanChangeType()
{
    std::string program;
    return FindProgramFile(MergeProgram, "exe", &program, false) == 1;
}

// Passes on the result of the function it calls, with -1 for an unknown kind or a source outside
// the question list. TransformVariable counts any result from 0 up as success.
int RunTransform(SurveyDocument& doc, int kind)
{
    const int source = Transform().source;
    if (source < 0 || source >= doc.QuestionCount())
        return -1;
    switch (kind)
    {
    case RegroupKind: return RegroupCategories(doc, source);
    case RankScaleKind: return CreateRankScaleVariables(doc);
    // The confirmation is asked here, whereas DichotomiseQuestions skips it because it handles a
    // whole list.
    case DichotomyKind: return CreateDichotomousVariables(doc, true);
    case AnswerNumberKind: return CreateAnswerCountVariable(doc);
    case RankPositionKind: return CreateRankPositionVariables(doc);
    default: return -1;
    }
}

int TransformVariable(SurveyDocument& doc)
{
    // The active view is closed before the question count is tested, so this happens even for an
    // empty survey.
    if (Handlers().survey.closeActiveView)
        (void)Handlers().survey.closeActiveView(false);
    if (doc.QuestionCount() == 0)
        return 0;
    TransformDialog state;
    state.doc = &doc;
    // Clears the kind left by an earlier tool; OK replaces it.
    Pipeline().combinationKind = -1;
    const auto result = RunModalDialog("IDD_280_TRANSVAR", TransformProc, reinterpret_cast<platform::LPARAM>(&state));
    // The merge tool receives the question's number counted from 1: index 4 is passed as 5.
    if (result == ChangeTypeButton)
        return CanChangeType() ? RunMergeTool(Transform().source + 1, 1, false) : 0;
    if (result != platform::IDOK)
        return 0;
    return RunTransform(doc, Pipeline().combinationKind) >= 0 ? 1 : 0;
}

// Both lists grow together, so line k of the dialog stands for question admitted[k].
int ShowDichotomise(SurveyDocument& doc)
{
    SelectionDialog s;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (IsClosedType(doc.Question(q).Type))
        {
            s.admitted.push_back(q);
            s.lines.push_back(GetQuestionListLabel(doc, q));
        }
    // The selection is shared with the combine tools: it opens with the last one made there or
    // here.
    s.initiallySelected = Combine().selected;
    s.open = [](HWND dialog) {
        const DichotomyOptions& o = Transform().dichotomy;
        // Controls 10, 11 and 12 stand for namings 0, 1 and 2.
        for (int k = 0; k < 3; k++)
            (void)CheckDlgItem(dialog, 10 + k, o.naming == k ? 1 : 0);
        (void)CheckDlgItem(dialog, 14, o.categoryForm == 0 ? 1 : 0);
        (void)CheckDlgItem(dialog, 15, o.categoryForm == 1 ? 1 : 0);
        (void)CheckDlgItem(dialog, 21, o.ignoreUnanswered ? 1 : 0);
    };
    s.accept = [](HWND dialog) {
        DichotomyOptions& o = Transform().dichotomy;
        // Control 12 is tested before 11, and anything else, including no check at all, gives
        // naming 0.
        o.naming = IsDlgItemChecked(dialog, 12) == 1 ? 2 : (IsDlgItemChecked(dialog, 11) == 1 ? 1 : 0);
        o.categoryForm = IsDlgItemChecked(dialog, 15) == 1 ? 1 : 0;
        o.ignoreUnanswered = IsDlgItemChecked(dialog, 21) == 1;
        return true;
    };
    if (!RunSelectionDialog("IDD_280_DICHOTOMISER", s))
        return 0;
    // Kept after the dialog is accepted, so cancelling leaves the earlier selection as it was.
    Combine().selected = s.chosen;
    Pipeline().combinationKind = DichotomyKind;
    return DichotomiseQuestions(doc, s.chosen);
}

} // namespace quorin::tools
