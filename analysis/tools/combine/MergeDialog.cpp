/*
 * Runs the dialog that chooses the questions to merge and the type of fusion. ShowMergeVariables
 * lists the closed questions in a state object and opens the dialog; each change of selection or
 * type goes through Update, which derives the whole display again from the controls. OK passes the
 * raw entries to PrepareMergeTemplate, which either returns a message to show or leaves the
 * template and settings ready. The variable itself is added only after the dialog has closed.
 */
#include "analysis/tools/combine/CombineDialogs.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/combine/CombineSettings.h"
#include "analysis/tools/combine/CombineTools.h"
#include "analysis/tools/combine/MergeValues.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin::tools
{

namespace
{

using platform::HWND;

constexpr int QuestionList = 3;
constexpr int ClearButton = 12;
constexpr int CountText = 14;
constexpr int AnswersEdit = 8;
constexpr int AnswersText = 5;
constexpr int MessageEdit = 7;
constexpr int DescriptionText = 20;
constexpr int NameByVariable = 41;
constexpr int NameByLabel = 42;
constexpr int ValuesEdit = 44;

// Radio button of each fusion type.
constexpr int TypeRadios[][2] = {{CrossedFusion, 11}, {SimpleFusion, 10}, {ComposedFusion, 13}, {MultipleFusion, 15}};

// Lives on the stack of ShowMergeVariables while the modal dialog runs; the dialog keeps only a
// pointer to it.
struct MergeState
{
    SurveyDocument* doc = nullptr;
    // Question index of each list row: row k shows admitted[k], so the list must keep the order in
    // which it was filled.
    std::vector<int> admitted;
};

int CheckedType(HWND dialog)
{
    for (const auto& r : TypeRadios)
        if (IsDlgItemChecked(dialog, r[1]) == 1)
            return r[0];
    // With no radio button checked, the type falls back to the crossed fusion.
    return CrossedFusion;
}

std::vector<int> Selected(HWND dialog, const MergeState& s)
{
    std::vector<int> chosen;
    for (std::size_t k = 0; k < s.admitted.size(); k++)
        if (IsListItemSelected(dialog, QuestionList, static_cast<int>(k)) > 0)
            chosen.push_back(s.admitted[k]);
    return chosen;
}

const char* Description(int type)
{
    switch (type)
    {
    case SimpleFusion:
        return "La nouvelle variable, fermée multiple, aura l'ensemble des modalités de chacune des deux variables à "
               "fusionner";
    case ComposedFusion: return "La nouvelle variable, fermée multiple, aura les modalités de la première variable à fusionner ";
    case MultipleFusion: return "La nouvelle variable, fermée multiple, aura comme modalités les variables à fusionner";
    default:
        return "La nouvelle variable, fermée unique ou multiple, aura comme modalités tous les croisements des "
               "modalités des deux variables à fusionner";
    }
}

// Call it after any change of selection or type. It also hides the message of an earlier refusal,
// which no longer applies.
void Update(HWND dialog, const MergeState& s)
{
    (void)HideDlgItem(dialog, MessageEdit);
    const std::vector<int> chosen = Selected(dialog, s);
    SetDlgItemString(dialog, CountText, SelectionCountText(static_cast<int>(chosen.size())));
    const int type = CheckedType(dialog);
    // The proposed number replaces whatever was typed in the field, at each change. Without a
    // selection it is 0, and the field is emptied and disabled.
    const int answers = PossibleAnswers(*s.doc, type, chosen);
    SetDlgItemString(dialog, AnswersEdit, answers != 0 ? std::to_string(answers) : std::string());
    (void)EnableDlgItemIf(dialog, AnswersEdit, answers != 0);
    SetDlgItemString(dialog, DescriptionText, FrenchText(Description(type)));
    // A multiple fusion takes its number of answers from the number of questions, so that field
    // gives way to the naming and value controls.
    const bool multiple = type == MultipleFusion;
    (void)ShowDlgItemIf(dialog, AnswersText, !multiple);
    (void)ShowDlgItemIf(dialog, AnswersEdit, !multiple);
    // Ids 40 to 45 form the group used by the multiple fusion, including the two naming buttons
    // and the values field.
    for (int id = 40; id <= 45; id++)
        (void)ShowDlgItemIf(dialog, id, multiple);
}

// Returns true when the dialog may close. The entries are passed on as typed, since
// PrepareMergeTemplate does the checking.
bool Accept(HWND dialog, MergeState& s)
{
    MergeChoice choice;
    choice.type = CheckedType(dialog);
    choice.questions = Selected(dialog, s);
    (void)GetDlgItemString(dialog, AnswersEdit, &choice.possibleAnswers, 16);
    choice.categoryNaming = IsDlgItemChecked(dialog, NameByLabel) == 1 ? 1 : 0;
    (void)GetDlgItemString(dialog, ValuesEdit, &choice.valuesToMark, 256);
    const std::string message = PrepareMergeTemplate(*s.doc, choice);
    if (message.empty())
        return true;
    // On a refusal the dialog stays open with its entries, and the message remains until the next
    // Update.
    SetDlgItemString(dialog, MessageEdit, message);
    (void)ShowDlgItem(dialog, MessageEdit);
    return false;
}

platform::INT_PTR MergeProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Stored first, so that the messages that follow can find the state again.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto& s = *reinterpret_cast<MergeState*>(lParam);
        for (int q : s.admitted)
            (void)AddListString(dialog, QuestionList, GetQuestionListLabel(*s.doc, q));
        for (const auto& r : TypeRadios)
            (void)CheckDlgItem(dialog, r[1], r[0] == Combine().fusionType ? 1 : 0);
        (void)CheckDlgItem(dialog, NameByVariable, Combine().categoryNaming == 0 ? 1 : 0);
        (void)CheckDlgItem(dialog, NameByLabel, Combine().categoryNaming == 1 ? 1 : 0);
        // The first time, category number 1 is proposed as the value to mark; later the last
        // values come back.
        if (Combine().valuesToMark.empty())
            Combine().valuesToMark = "1 ;";
        SetDlgItemString(dialog, ValuesEdit, Combine().valuesToMark);
        // Comes last, because it reads the list and the radio buttons filled above.
        Update(dialog, s);
        return 1;
    }
    auto* s = reinterpret_cast<MergeState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    // Messages that arrive before WM_INITDIALOG find no state yet and are left to the default
    // handling.
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    // The rows are deselected here, and the Update at the end of the chain then shows the empty
    // selection.
    if (id == ClearButton)
        (void)SelectListItems(dialog, QuestionList, -1, false);
    if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    else if (id == platform::IDOK)
    {
        if (Accept(dialog, *s))
            platform::EndDialog(dialog, platform::IDOK);
    }
    else if (id == ClearButton || id == QuestionList || id == 10 || id == 11 || id == 13 || id == 15)
        Update(dialog, *s);
    return 1;
}

} // namespace

int ShowMergeVariables(SurveyDocument& doc, bool multiple)
{
    // Asking for the multiple fusion preselects it; otherwise the dialog opens on the last type
    // used. The user can still change it.
    if (multiple)
        Combine().fusionType = MultipleFusion;
    // Paired with the restore below, which also runs when the dialog is cancelled.
    SaveQuestionTypeFilters();
    MergeState state;
    state.doc = &doc;
    // Merging works on category codes, so only closed questions are offered.
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (IsClosedQuestion(doc, q))
            state.admitted.push_back(q);
    const bool ok = RunModalDialog("IDD_280_FUSION", MergeProc, reinterpret_cast<platform::LPARAM>(&state)) ==
                    platform::IDOK;
    RestoreQuestionTypeFilters();
    // PrepareMergeTemplate has filled the template by the time OK closes the dialog; a cancel
    // returns -1 and adds nothing.
    return ok ? AppendMergedVariable(doc) : -1;
}

} // namespace quorin::tools
