/*
 * Shows the dialog that gathers what to replace, by what, in which variables and for which
 * observations, and leaves the answers themselves alone. ShowReplaceDialog hands the document's
 * address to ReplaceProc, which keeps it in the window's user slot, where the helpers fetch it
 * back. The choices live in the settings shared through Replacing(), so they reappear the next
 * time, apart from the range. On OK, AcceptReplace copies the controls into those settings, then
 * checks the texts and the scope; a refusal shows a message and keeps the dialog open.
 */
#include "analysis/tools/replace/ReplaceValues.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/ObservationProfileDialog.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin::tools
{

namespace
{

using platform::HWND;

// These ids must agree with the dialog template that ShowReplaceDialog opens, or the helpers would
// act on the wrong control.
constexpr int AllVariablesRadio = 5;
constexpr int OneVariableRadio = 6;
constexpr int QuestionCombo = 7;
constexpr int StratumRadio = 8;
constexpr int ProfileRadio = 9;
constexpr int RangeRadio = 10;
constexpr int EditProfileButton = 11;
constexpr int ProfileText = 12;
constexpr int KindCombo = 13;
constexpr int SearchEdit = 21;
constexpr int ReplacementEdit = 22;
constexpr int FromEdit = 23;
constexpr int ToEdit = 24;
constexpr int WholeWordCheck = 25;
constexpr int MessageLine = 26;
constexpr int MatchCaseCheck = 27;
constexpr int KindHint = 30;

// Usable only once WM_INITDIALOG has stored the pointer in the window's user slot; the document is
// borrowed, not owned.
SurveyDocument& DialogDocument(HWND dialog)
{
    return *reinterpret_cast<SurveyDocument*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

// The kind the dialog shows: the chosen variable's, or the kind combo's.
int ShownKind(HWND dialog)
{
    SurveyDocument& doc = DialogDocument(dialog);
    if (IsDlgItemChecked(dialog, OneVariableRadio) == 1)
    {
        const int q = GetComboSelection(dialog, QuestionCombo);
        // A variable whose type has no kind gives -1 and is shown as numeric; IsReplaceTarget then
        // compares -1 with 0 and refuses it, so nothing in it changes.
        return q >= 0 && q < doc.QuestionCount() ? std::max(0, ReplaceKindOfType(doc.Question(q).Type)) : NumericKind;
    }
    return std::clamp(GetComboSelection(dialog, KindCombo), 0, 4);
}

// Derives the state of the dependent controls from the radios and combos alone, so it can be
// called again after any change.
void UpdateReplaceControls(HWND dialog)
{
    SurveyDocument& doc = DialogDocument(dialog);
    // Indexed by ShownKind, so the order must follow ReplaceKind, as must the rows of the kind
    // combo.
    static const char* const Hints[] = {"Indiquer les valeurs numériques.", "Indiquer les chaînes de caractères.",
                                        "Indiquer les codes.", "Indiquer les dates.",
                                        "Indiquer les numéros de modalités."};
    const bool one = IsDlgItemChecked(dialog, OneVariableRadio) == 1;
    (void)ShowDlgItemIf(dialog, QuestionCombo, one);
    (void)ShowDlgItemIf(dialog, KindCombo, !one);
    const int kind = ShownKind(dialog);
    // The hidden kind combo follows the chosen variable, so going back to all variables starts
    // from the same kind.
    if (one)
        (void)SetComboSelection(dialog, KindCombo, kind);
    SetDlgItemString(dialog, KindHint, FrenchText(Hints[kind]));
    (void)ShowDlgItemIf(dialog, WholeWordCheck, kind == TextKind);
    (void)ShowDlgItemIf(dialog, MatchCaseCheck, kind == TextKind);
    const bool range = IsDlgItemChecked(dialog, RangeRadio) == 1;
    (void)EnableDlgItemIf(dialog, FromEdit, range);
    (void)EnableDlgItemIf(dialog, ToEdit, range);
    const bool profile = IsDlgItemChecked(dialog, ProfileRadio) == 1;
    std::string description;
    if (HasActiveFilter(doc) && doc.selection.activeFilter)
        description = DescribeFilter(doc, *doc.selection.activeFilter);
    SetDlgItemString(dialog, ProfileText, description);
    (void)ShowDlgItemIf(dialog, ProfileText, profile);
    (void)ShowDlgItemIf(dialog, EditProfileButton, profile);
}

void ShowReplaceMessage(HWND dialog, const std::string& text)
{
    SetDlgItemString(dialog, MessageLine, text);
    (void)ShowDlgItem(dialog, MessageLine);
}

std::string ReadText(HWND dialog, int id)
{
    std::string text;
    (void)GetDlgItemString(dialog, id, &text, 256);
    return text.substr(0, 255);
}

// Step 5 of OK: the scope and the filter's part in the selection. Empty, or the message.
std::string AcceptScope(HWND dialog, ReplaceSettings& s)
{
    // Profile and range are tested first and the stratum is the fallback. filterActive outlives
    // the dialog: ReplaceInAnswers reads it to decide whether the filter's membership has to be
    // computed.
    SurveyDocument& doc = DialogDocument(dialog);
    if (IsDlgItemChecked(dialog, ProfileRadio) == 1)
    {
        if (!HasActiveFilter(doc))
            return FrenchText("Définir le profil d'observations.");
        s.scope = 1;
        doc.selection.filterActive = true;
        return std::string();
    }
    if (IsDlgItemChecked(dialog, RangeRadio) == 1)
    {
        int from = 0;
        int to = 0;
        if (ReadDlgItemInt(dialog, FromEdit, &from) == 0)
            from = 0;
        if (ReadDlgItemInt(dialog, ToEdit, &to) == 0)
            to = 0;
        // A bound that can't be read counts as 0. Both blank give 0 and 0, which is refused; a
        // blank start with an end of 10 is accepted and covers observations 1 to 10, since numbers
        // start at 1.
        if (!(from < to))
            return FrenchText("Définir la plage des observations à modifier.");
        s.scope = 2;
        s.rangeFrom = from;
        s.rangeTo = to;
        doc.selection.filterActive = false;
        return std::string();
    }
    s.scope = 0;
    doc.selection.filterActive = false;
    return std::string();
}

bool AcceptReplace(HWND dialog)
{
    SurveyDocument& doc = DialogDocument(dialog);
    ReplaceSettings& s = Replacing();
    s.allVariables = IsDlgItemChecked(dialog, AllVariablesRadio) == 1;
    s.search = ReadText(dialog, SearchEdit);
    s.replacement = ReadText(dialog, ReplacementEdit);
    s.wholeWord = IsDlgItemChecked(dialog, WholeWordCheck) == 1;
    s.matchCase = IsDlgItemChecked(dialog, MatchCaseCheck) == 1;
    s.variable = std::max(0, GetComboSelection(dialog, QuestionCombo));
    // Must be set before CheckReplaceTexts, which judges both texts by this kind.
    s.kind = ShownKind(dialog);
    std::string message = CheckReplaceTexts(doc, s);
    // A date is shown back in its normal form.
    SetDlgItemString(dialog, SearchEdit, s.search);
    // Setting an edit's text can send a change notification to ReplaceProc, which hides the
    // message line; both edits are therefore written before any message is shown.
    SetDlgItemString(dialog, ReplacementEdit, s.replacement);
    // The scope waits until the texts pass, so a refused text leaves the document's filter switch
    // as it was.
    if (message.empty())
        message = AcceptScope(dialog, s);
    if (!message.empty())
    {
        ShowReplaceMessage(dialog, message);
        return false;
    }
    return true;
}

void InitReplaceDialog(HWND dialog)
{
    SurveyDocument& doc = DialogDocument(dialog);
    const ReplaceSettings& s = Replacing();
    SetDlgItemString(dialog, SearchEdit, s.search);
    SetDlgItemString(dialog, ReplacementEdit, s.replacement);
    // The row number is used directly as the question index, so each question gets a row, in
    // order. A remembered index beyond this survey's questions falls back to the first row.
    for (int q = 0; q < doc.QuestionCount(); q++)
        AddComboString(dialog, QuestionCombo, GetQuestionListLabel(doc, q));
    (void)SetComboSelection(dialog, QuestionCombo, s.variable < doc.QuestionCount() ? s.variable : 0);
    for (const char* kind : {"Numériques", "Textes", "Codes", "Dates", "Fermées"})
        AddComboString(dialog, KindCombo, FrenchText(kind));
    (void)SetComboSelection(dialog, KindCombo, std::clamp(s.kind, 0, 4));
    (void)CheckDlgItem(dialog, AllVariablesRadio, s.allVariables ? 1 : 0);
    (void)CheckDlgItem(dialog, OneVariableRadio, s.allVariables ? 0 : 1);
    (void)CheckDlgItem(dialog, StratumRadio, s.scope == 0 ? 1 : 0);
    (void)CheckDlgItem(dialog, ProfileRadio, s.scope == 1 ? 1 : 0);
    (void)CheckDlgItem(dialog, RangeRadio, s.scope == 2 ? 1 : 0);
    SetDlgItemIntOrBlank(dialog, FromEdit, s.rangeFrom);
    SetDlgItemIntOrBlank(dialog, ToEdit, s.rangeTo);
    (void)CheckDlgItem(dialog, WholeWordCheck, s.wholeWord ? 1 : 0);
    (void)CheckDlgItem(dialog, MatchCaseCheck, s.matchCase ? 1 : 0);
    (void)HideDlgItem(dialog, MessageLine);
    // Comes last because it reads the radios and combos set above.
    UpdateReplaceControls(dialog);
}

// The id must belong to the group, otherwise the whole group ends up unchecked.
void CheckOnly(HWND dialog, int id, std::initializer_list<int> group)
{
    for (int other : group)
        (void)CheckDlgItem(dialog, other, other == id ? 1 : 0);
}

platform::INT_PTR ReplaceProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Stored before the initialisation, which already reaches the document through this slot.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        InitReplaceDialog(dialog);
        return 1;
    }
    // The hints in the information colour, the refusals in the message colour.
    if (message == platform::WM_CTLCOLORSTATIC)
    {
        // A result other than 0 answers the message; 0 means the control was not one of the hints,
        // and the message line is tried next.
        const platform::INT_PTR hint = platform::ColourStaticsText(wParam, lParam, {KindHint, 32}, GetPaletteColor(-1));
        return hint != 0 ? hint : platform::ColourStaticsText(wParam, lParam, {MessageLine}, GetPaletteColor(-2));
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    // The notification code is not looked at, so any notification from the two edits hides the
    // message, not just a change of text.
    switch (id)
    {
    case SearchEdit:
    case ReplacementEdit: (void)HideDlgItem(dialog, MessageLine); break;
    case AllVariablesRadio:
    case OneVariableRadio:
        CheckOnly(dialog, id, {AllVariablesRadio, OneVariableRadio});
        UpdateReplaceControls(dialog);
        break;
    case StratumRadio:
    case ProfileRadio:
    case RangeRadio:
        CheckOnly(dialog, id, {StratumRadio, ProfileRadio, RangeRadio});
        UpdateReplaceControls(dialog);
        break;
    case QuestionCombo:
    case KindCombo: UpdateReplaceControls(dialog); break;
    case EditProfileButton:
        (void)EditSelectionProfile(DialogDocument(dialog));
        // The active filter may have changed in the profile dialog, so its description is rebuilt.
        UpdateReplaceControls(dialog);
        break;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); break;
    case platform::IDOK:
        if (AcceptReplace(dialog))
            platform::EndDialog(dialog, platform::IDOK);
        break;
    default: break;
    }
    return 1;
}

} // namespace

int ShowReplaceDialog(SurveyDocument& doc)
{
    ReplaceSettings& s = Replacing();
    // The bounds are reset at each opening, unlike the other settings, which keep their last
    // values.
    s.rangeFrom = NoRangeBound;
    s.rangeTo = NoRangeBound;
    // The question type filter is changed just while the dialog is up; the save and the restore
    // must stay paired around the modal call.
    SaveQuestionTypeFilters();
    SetQuestionTypeFilter(1, 0xFF);
    const bool confirmed =
        RunModalDialog("IDD_131_REMPLACE", ReplaceProc, reinterpret_cast<platform::LPARAM>(&doc)) == platform::IDOK;
    RestoreQuestionTypeFilters();
    Pipeline().nameConfirmed = confirmed;
    return confirmed ? 1 : 0;
}

} // namespace quorin::tools
