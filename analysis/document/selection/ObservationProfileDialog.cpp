/*
 * Runs the dialog that edits a filter record as a list of conditions, for strata, the active
 * selection, panelists and presentation conditions. Control notices go through
 * HandleProfileCommand to small functions that change the current condition at once and rewrite
 * its line in the list. Showing a condition goes the other way, from record to controls, under the
 * filling flag. Since the record is edited in place, the callers that open the dialog keep a copy
 * and restore it on cancel. The list lines, the record's conditions and the current index must
 * stay in step.
 */
#include "analysis/document/selection/ObservationProfileDialog.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/ProfileEditor.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/help/Help.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/NumberFormat.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace quorin
{

namespace
{

constexpr int TextLimit = 256;
// ShowCurrentCondition hides these before the function for the question's type shows its own. A
// control missing here would stay visible after a change of question.
constexpr int TypeDependentControls[] = {ProfileCategories, ProfileHolds, ProfileContrary, ProfileRankLabel,
                                         ProfileRank, ProfileBetween, ProfileNoAnswer, ProfileAmong,
                                         ProfileAnd, ProfileLowerBound, ProfileUpperBound, ProfileListText};
// The position in the array is the Operateur value: 0 for and, 1 for or, 2 for except.
// ShowConnector relies on this order.
constexpr int ConnectorButtons[] = {ProfileConnectorAnd, ProfileConnectorOr, ProfileConnectorExcept};
// The position is the Numerique value: 0 for bounds, 1 for a list of values, 2 for no answer.
constexpr int NumericModeButtons[] = {ProfileBetween, ProfileAmong, ProfileNoAnswer};

// Lives in RunProfileDialog for the length of the modal run, and the dialog procedure reaches it
// through a stored pointer. An n of -1 means a stratum being added. comboQuestions turns a combo
// line into a question index.
struct ProfileDialogState
{
    SurveyDocument* doc = nullptr;
    FilterRecord* record = nullptr;
    ProfileDialogMode mode = ProfileDialogMode::Stratum;
    int n = -1;
    int current = 0;
    std::vector<int> comboQuestions;
    std::string heading;
    // Set while the dialog fills its own edits, whose change notices are not the user's.
    bool filling = false;

    // Valid only while the record has at least one condition and current lies within the list.
    // RunProfileDialog and DeleteCondition keep it so.
    FilterCondition& Condition() { return record->conditions[static_cast<std::size_t>(current)]; }
    int Count() const { return static_cast<int>(record->conditions.size()); }
};

// Numbers from the strata already stored: with four in the list, the suggested name carries 5.
std::string NewStratumName(const SurveyDocument& doc)
{
    return FillPlaceholders(PaperText("Strate n° #"), {std::to_string(doc.selection.strata.size() + 1)});
}

// A condition without a valid question gets type 0, which matches none of the type tests, so no
// type-dependent control is shown for it.
int QuestionType(const ProfileDialogState& s, int q)
{
    return q >= 0 && q < s.doc->QuestionCount() ? s.doc->Question(q).Type : 0;
}

bool IsClosedConditionType(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

// The same mapping as in the condition text. Showing and parsing a bound must use the same kind,
// or a date typed here would be read differently from how it is displayed.
int DateKind(const SurveyDocument& doc, int q)
{
    const int kind = doc.runtime[static_cast<std::size_t>(q)].dateFormatKind;
    return kind == 3 || kind == 4 ? 4 : 1;
}

// The condition's connector and question survive the reset the Part's way:
// the connector is -1 only for the first condition.
void ResetEditedCondition(ProfileDialogState& s)
{
    const int connector = s.Condition().Operateur;
    ResetCondition(s.Condition());
    s.Condition().Operateur = s.current == 0 ? -1 : connector;
}

// Selects the line again after replacing it, so the list selection keeps matching s.current.
void RewriteLine(platform::HWND dialog, ProfileDialogState& s)
{
    ReplaceListItem(dialog, ProfileConditions, s.current, ConditionListLine(*s.doc, s.Condition()));
    (void)SetListSelection(dialog, ProfileConditions, s.current);
}

// The message stays up until the next click or selection change, when HandleProfileCommand hides
// it.
void ShowMessageLine(platform::HWND dialog, const char* text)
{
    SetDlgItemString(dialog, ProfileMessage, text);
    (void)ShowDlgItem(dialog, ProfileMessage);
    PlayAlertSound(3);
}

void ShowClosedCondition(platform::HWND dialog, ProfileDialogState& s, int q)
{
    const QuestionRecord& question = s.doc->Question(q);
    FilterCondition& c = s.Condition();
    (void)ClearList(dialog, ProfileCategories);
    const int count = std::clamp(question.NbModalites, 0, MaxModalityCount);
    for (int i = 0; i <= count; i++)
    {
        (void)AddListString(dialog, ProfileCategories, GetCategoryLabel(*s.doc, q, i));
        if (c.Modalites[static_cast<std::size_t>(i)] != 0)
            (void)SelectListItems(dialog, ProfileCategories, i, true);
    }
    for (int id : {ProfileCategories, ProfileHolds, ProfileContrary})
        (void)ShowDlgItem(dialog, id);
    (void)CheckDlgItem(dialog, ProfileHolds, c.Compris != 2 ? 1 : 0);
    (void)CheckDlgItem(dialog, ProfileContrary, c.Compris == 2 ? 1 : 0);
    if (question.Type != 3)
        return;
    (void)ShowDlgItem(dialog, ProfileRankLabel);
    (void)ShowDlgItem(dialog, ProfileRank);
    // A rank outside 1 to MaxReponses, the unset value included, shows as an empty edit.
    const bool ranked = c.Rang >= 1 && c.Rang <= question.MaxReponses;
    SetDlgItemString(dialog, ProfileRank, ranked ? std::to_string(c.Rang) : std::string());
}

// An absent bound shows as an empty edit, and absence is 0 for a date but UnsetNumber for a
// number. So a numeric bound of 0 shows as "0", and 12.50 shows as "12.5".
std::string BoundText(const SurveyDocument& doc, int q, double bound)
{
    if (doc.Question(q).Type == 8)
        return bound == 0 ? std::string() : FormatDateValue(bound, DateKind(doc, q));
    if (bound == UnsetNumber)
        return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "%g", bound);
    return text;
}

// The bounds can be typed in mode 0 and the list in mode 1. In mode 2 the three edits are disabled
// and the focus stays where it is.
void EnableNumericEdits(platform::HWND dialog, const FilterCondition& c)
{
    (void)EnableDlgItemIf(dialog, ProfileLowerBound, c.Numerique == 0);
    (void)EnableDlgItemIf(dialog, ProfileUpperBound, c.Numerique == 0);
    (void)EnableDlgItemIf(dialog, ProfileListText, c.Numerique == 1);
    for (int mode = 0; mode < 3; mode++)
        (void)CheckDlgItem(dialog, NumericModeButtons[mode], c.Numerique == mode ? 1 : 0);
    if (c.Numerique == 0 || c.Numerique == 1)
        (void)FocusDlgItem(dialog, c.Numerique == 1 ? ProfileListText : ProfileLowerBound);
}

void ShowNumberOrDateCondition(platform::HWND dialog, ProfileDialogState& s, int q)
{
    FilterCondition& c = s.Condition();
    // Dates mark a missing bound with 0, so a freshly reset condition is converted before
    // BoundText formats it.
    if (QuestionType(s, q) == 8)
    {
        c.BorneInf = c.BorneInf == UnsetNumber ? 0 : c.BorneInf;
        c.BorneSup = c.BorneSup == UnsetNumber ? 0 : c.BorneSup;
    }
    for (int id : {ProfileBetween, ProfileLowerBound, ProfileAnd, ProfileUpperBound, ProfileAmong, ProfileListText,
                   ProfileNoAnswer})
        (void)ShowDlgItem(dialog, id);
    SetDlgItemString(dialog, ProfileListText, c.Parmi.Get());
    SetDlgItemString(dialog, ProfileLowerBound, BoundText(*s.doc, q, c.BorneInf));
    SetDlgItemString(dialog, ProfileUpperBound, BoundText(*s.doc, q, c.BorneSup));
    EnableNumericEdits(dialog, c);
}

void ShowTextCondition(platform::HWND dialog, ProfileDialogState& s)
{
    const FilterCondition& c = s.Condition();
    for (int id : {ProfileListText, ProfileHolds, ProfileContrary})
        (void)ShowDlgItem(dialog, id);
    SetDlgItemString(dialog, ProfileListText, c.Parmi.Get());
    // The list edit is shared with numeric conditions, where EnableNumericEdits may have left it
    // disabled.
    EnableDlgItem(dialog, ProfileListText);
    (void)FocusDlgItem(dialog, ProfileListText);
    (void)CheckDlgItem(dialog, ProfileHolds, c.Compris != 2 ? 1 : 0);
    (void)CheckDlgItem(dialog, ProfileContrary, c.Compris == 2 ? 1 : 0);
}

// The first condition has nothing to be joined to: its buttons are disabled, and its connector of
// -1 checks none of them.
void ShowConnector(platform::HWND dialog, const ProfileDialogState& s)
{
    const int connector = s.record->conditions[static_cast<std::size_t>(s.current)].Operateur;
    for (int k = 0; k < 3; k++)
    {
        (void)EnableDlgItemIf(dialog, ConnectorButtons[k], s.current > 0);
        (void)CheckDlgItem(dialog, ConnectorButtons[k], connector == k ? 1 : 0);
    }
}

// Fills the controls from the current condition. This is needed after each change of condition,
// question or list length, since the controls do not follow the record by themselves.
void ShowCurrentCondition(platform::HWND dialog, ProfileDialogState& s)
{
    // Setting an edit's text sends EN_CHANGE straight back to the dialog. Without the flag,
    // filling the lower bound would be taken for typing and written into the condition.
    s.filling = true;
    const int q = s.Condition().Variable;
    // A question that is not in the combo, as in a blank condition, clears the combo selection
    // with -1.
    const auto at = std::find(s.comboQuestions.begin(), s.comboQuestions.end(), q);
    (void)SetComboSelection(dialog, ProfileQuestion,
                            at == s.comboQuestions.end() ? -1 : static_cast<int>(at - s.comboQuestions.begin()));
    for (int id : TypeDependentControls)
        (void)HideDlgItem(dialog, id);
    const int type = QuestionType(s, q);
    if (IsClosedConditionType(type))
        ShowClosedCondition(dialog, s, q);
    else if (type == 4 || type == 8)
        ShowNumberOrDateCondition(dialog, s, q);
    else if (type == 6 || type == 7)
        ShowTextCondition(dialog, s);
    ShowConnector(dialog, s);
    // The list line comes last because the functions above may have normalised the condition.
    RewriteLine(dialog, s);
    s.filling = false;
}

const char* ModeCaption(ProfileDialogMode mode)
{
    switch (mode)
    {
    case ProfileDialogMode::Panelists: return "Profil des pan\xE9listes";
    // The literal is split after \xE9 because the "f" that follows is a hex digit and would
    // otherwise be read as part of the escape.
    case ProfileDialogMode::PresentationConditions: return "D\xE9""finir des conditions de pr\xE9sentation";
    default: return "D\xE9""finir un profil d'observation";
    }
}

std::string ModeHeading(ProfileDialogMode mode)
{
    if (mode == ProfileDialogMode::Panelists)
        return "Indiquer les profil des pan\xE9listes \xE0 s\xE9lectionner pour l'enqu\xEAte en cours";
    return "S\xE9lectionner les r\xE9ponses telles que";
}

// Prepares the controls that stay the same during the run, then shows the last condition. The
// "other" button appears only when a stratum is being added.
void OpenProfileDialog(platform::HWND dialog, ProfileDialogState& s)
{
    (void)ShowDlgItemIf(dialog, ProfileOther, s.n == -1);
    (void)HideDlgItem(dialog, ProfileMessage);
    s.comboQuestions = ListedQuestions(*s.doc, 1);
    (void)MakeQuestionCombo(*s.doc, dialog, ProfileQuestion, s.comboQuestions);
    SetDlgItemString(dialog, ProfileName, s.record->Nom.Get());
    // Lines are added in record order because a line's index is used directly as the condition's
    // index.
    for (FilterCondition& c : s.record->conditions)
        (void)AddListString(dialog, ProfileConditions, ConditionListLine(*s.doc, c));
    s.current = s.Count() - 1;
    if (s.mode == ProfileDialogMode::Stratum)
    {
        (void)platform::SetWindowText(dialog, "D\xE9""finir une strate");
        (void)HideDlgItem(dialog, ProfileHeading);
    }
    else
    {
        (void)platform::SetWindowText(dialog, ModeCaption(s.mode));
        SetDlgItemString(dialog, ProfileHeading, s.heading);
        // The name edit is hidden but keeps the record's name, which ValidateProfile still reads
        // when the dialog ends.
        for (int id : {ProfileName, ProfileNameLabel, ProfileApply, ProfileOther})
            (void)HideDlgItem(dialog, id);
    }
    ShowCurrentCondition(dialog, s);
}

// Picking the question already in use changes nothing. For another question the condition is reset
// first, because flags, bounds or text set for the old question have no meaning for the new one.
void ChooseConditionQuestion(platform::HWND dialog, ProfileDialogState& s)
{
    const int line = GetComboSelection(dialog, ProfileQuestion);
    if (line < 0 || line >= static_cast<int>(s.comboQuestions.size()))
        return;
    const int q = s.comboQuestions[static_cast<std::size_t>(line)];
    if (q == s.Condition().Variable)
        return;
    ResetEditedCondition(s);
    s.Condition().Variable = q;
    ShowCurrentCondition(dialog, s);
}

void ChooseCondition(platform::HWND dialog, ProfileDialogState& s)
{
    const int line = GetListSelection(dialog, ProfileConditions);
    // The current line is skipped, since its controls already show it. No saving is needed before
    // the switch because edits reach the record as they are made.
    if (line < 0 || line >= s.Count() || line == s.current)
        return;
    s.current = line;
    ShowCurrentCondition(dialog, s);
}

// Copies the whole list selection on each notice instead of tracking the line that changed, so
// several lines selected at once are covered too.
void ReadCategories(platform::HWND dialog, ProfileDialogState& s)
{
    FilterCondition& c = s.Condition();
    const int count = GetListCount(dialog, ProfileCategories);
    for (int i = 0; i < count && i < FilterModalityFlags; i++)
        c.Modalites[static_cast<std::size_t>(i)] = IsListItemSelected(dialog, ProfileCategories, i) == 1 ? 1 : 0;
    RewriteLine(dialog, s);
}

void ReadBound(platform::HWND dialog, ProfileDialogState& s, int id)
{
    FilterCondition& c = s.Condition();
    const int q = c.Variable;
    std::string text;
    (void)GetDlgItemString(dialog, id, &text, TextLimit);
    double value = UnsetNumber;
    if (QuestionType(s, q) == 8)
    {
        // Text that does not parse as a date becomes 0, that is, no bound. This also lets a
        // half-typed date pass without a message while the user goes on typing.
        if (ParseDateText(text.c_str(), DateKind(*s.doc, q), &value) != 0)
            value = 0;
    }
    else if (QuestionType(s, q) == 4)
        value = ParseNumberText(text.c_str());
    else
        return;
    (id == ProfileLowerBound ? c.BorneInf : c.BorneSup) = value;
    RewriteLine(dialog, s);
}

// Serves numeric lists and text patterns alike, as both are kept in Parmi.
void ReadListText(platform::HWND dialog, ProfileDialogState& s)
{
    std::string text;
    (void)GetDlgItemString(dialog, ProfileListText, &text, TextLimit);
    s.Condition().Parmi.Set(text.c_str());
    RewriteLine(dialog, s);
}

void ReadRank(platform::HWND dialog, ProfileDialogState& s)
{
    FilterCondition& c = s.Condition();
    if (QuestionType(s, c.Variable) != 3)
        return;
    std::string text;
    (void)GetDlgItemString(dialog, ProfileRank, &text, TextLimit);
    const int rank = ParseLeadingInt(text);
    // With MaxReponses at 3, a typed 2 is kept while 0 or 4 leaves the condition without a rank.
    c.Rang = rank < 1 || rank > s.doc->Question(c.Variable).MaxReponses ? UnsetRank : rank;
    RewriteLine(dialog, s);
}

// Refuses to go on while the current condition is incomplete. Conditions elsewhere in the list are
// checked by ValidateProfile at the end.
void AddCondition(platform::HWND dialog, ProfileDialogState& s)
{
    if (DescribeCondition(*s.doc, s.Condition()) == 0)
        return ShowMessageLine(dialog, IncompleteConditionText);
    if (s.Count() >= MaxFilterConditions)
        return ShowMessageLine(dialog, TooManyConditionsText);
    // Growing the vector can move its elements, so the new condition is fetched again through
    // Condition() and no earlier reference may be used.
    s.record->conditions.emplace_back();
    s.current = s.Count() - 1;
    ResetCondition(s.Condition());
    // A new condition starts with the "and" connector. The empty list line added next gives
    // RewriteLine something to replace when the condition is shown.
    s.Condition().Operateur = 0;
    (void)AddListString(dialog, ProfileConditions, "");
    ShowCurrentCondition(dialog, s);
}

// The last remaining condition is blanked instead of removed, because the rest of the dialog needs
// at least one.
void DeleteCondition(platform::HWND dialog, ProfileDialogState& s)
{
    if (s.Count() == 1)
    {
        ResetCondition(s.Condition());
        return ShowCurrentCondition(dialog, s);
    }
    s.record->conditions.erase(s.record->conditions.begin() + s.current);
    (void)DeleteListItem(dialog, ProfileConditions, s.current);
    // If the first condition was deleted, its successor takes its place and must lose its
    // connector.
    s.record->conditions[0].Operateur = -1;
    // After a deletion the following condition becomes current, or the previous one at the end of
    // the list. With three conditions, deleting index 2 leaves 1, and deleting index 1 also leaves
    // 1.
    s.current = std::min(s.current, s.Count() - 1);
    // The line of the new first condition loses its connector word.
    ReplaceListItem(dialog, ProfileConditions, 0, ConditionListLine(*s.doc, s.record->conditions[0]));
    ShowCurrentCondition(dialog, s);
}

// The first incomplete condition blocks the end of the dialog; then the name.
bool ValidateProfile(platform::HWND dialog, ProfileDialogState& s)
{
    // Presentation conditions may be left blank, so a single condition is accepted there as it
    // stands. With two or more, completeness is checked as in the other modes.
    const bool emptyAllowed = s.mode == ProfileDialogMode::PresentationConditions && s.Count() == 1;
    for (int i = 0; i < s.Count() && !emptyAllowed; i++)
    {
        if (DescribeCondition(*s.doc, s.record->conditions[static_cast<std::size_t>(i)]) != 0)
            continue;
        // Makes the incomplete condition current, so the message appears beside the controls that
        // need filling in.
        s.current = i;
        ShowCurrentCondition(dialog, s);
        ShowMessageLine(dialog, IncompleteConditionText);
        return false;
    }
    std::string name;
    (void)GetDlgItemString(dialog, ProfileName, &name, TextLimit);
    // An unnamed record with one condition takes that condition's text as its name if it is under
    // 50 characters. A longer text, or several conditions, gives a numbered name instead.
    if (name.empty() && s.Count() == 1)
    {
        std::string text;
        (void)DescribeCondition(*s.doc, s.record->conditions[0], &text);
        if (text.size() < 50)
            name = text;
    }
    if (name.empty())
        name = NewStratumName(*s.doc);
    s.record->Nom.Set(name.c_str());
    return true;
}

// Buttons are grouped by the field they set: Compris, Numerique or Operateur. A connector click on
// the first condition is ignored, which keeps its -1.
void SetFromButton(platform::HWND dialog, ProfileDialogState& s, int id)
{
    FilterCondition& c = s.Condition();
    if (id == ProfileHolds || id == ProfileContrary)
        c.Compris = id == ProfileHolds ? 1 : 2;
    else if (id == ProfileBetween || id == ProfileAmong || id == ProfileNoAnswer)
    {
        c.Numerique = id == ProfileBetween ? 0 : (id == ProfileAmong ? 1 : 2);
        EnableNumericEdits(dialog, c);
    }
    else if (s.current > 0)
        c.Operateur = id == ProfileConnectorAnd ? 0 : (id == ProfileConnectorOr ? 1 : 2);
    RewriteLine(dialog, s);
}

bool HandleEditChange(platform::HWND dialog, ProfileDialogState& s, int id)
{
    switch (id)
    {
    case ProfileLowerBound:
    case ProfileUpperBound: ReadBound(dialog, s, id); return true;
    case ProfileListText: ReadListText(dialog, s); return true;
    case ProfileRank: ReadRank(dialog, s); return true;
    default: return false;
    }
}

bool HandleProfileCommand(platform::HWND dialog, ProfileDialogState& s, int id, int code)
{
    // EN_CHANGE has to be tested first because its code is above 1 and the next test would drop
    // it. While the dialog fills its own edits, the notice is reported as handled and goes no
    // further.
    if (code == static_cast<int>(platform::EN_CHANGE))
        return s.filling || HandleEditChange(dialog, s, id);
    // Clicks (0) and selection changes (1) only; focus notices change nothing.
    if (code > 1)
        return false;
    (void)HideDlgItem(dialog, ProfileMessage);
    switch (id)
    {
    case ProfileQuestion: ChooseConditionQuestion(dialog, s); return true;
    case ProfileConditions: ChooseCondition(dialog, s); return true;
    case ProfileCategories: ReadCategories(dialog, s); return true;
    case ProfileAdd: AddCondition(dialog, s); return true;
    case ProfileDelete: DeleteCondition(dialog, s); return true;
    // The three buttons validate alike, and the dialog stays open if that fails. The button's own
    // id is the end code, by which EditOneStratum and EditStratumProfile tell them apart.
    case platform::IDOK:
    case ProfileApply:
    case ProfileOther:
        if (ValidateProfile(dialog, s))
            (void)platform::EndDialog(dialog, id);
        return true;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, platform::IDCANCEL); return true;
    default: break;
    }
    for (int button : {ProfileHolds, ProfileContrary, ProfileBetween, ProfileAmong, ProfileNoAnswer,
                       ProfileConnectorAnd, ProfileConnectorOr, ProfileConnectorExcept})
        if (id == button)
        {
            SetFromButton(dialog, s, id);
            return true;
        }
    return false;
}

// WM_INITDIALOG brings the state pointer in lParam, and later messages find it in the window's
// user slot.
platform::INT_PTR ObservationProfileProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                         platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Stored before the controls are filled, because notices sent during the filling come back
        // through this procedure and need the state.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        OpenProfileDialog(dialog, *reinterpret_cast<ProfileDialogState*>(lParam));
        return 1;
    }
    auto* s = reinterpret_cast<ProfileDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    // Some messages arrive before WM_INITDIALOG, when no state has been stored yet.
    if (s == nullptr)
        return 0;
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {ProfileMessage}, GetPaletteColor(-2));
    if (message != platform::WM_COMMAND)
        return 0;
    return HandleProfileCommand(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam)) ? 1 : 0;
}

// What the dialog changes of a record, to put back on "Annuler".
struct SavedProfile
{
    // The conditions are copied by value, so edits made in place during the dialog do not reach
    // the copy.
    explicit SavedProfile(const FilterRecord& record) : name(record.Nom.Get()), conditions(record.conditions) {}
    void Restore(FilterRecord& record) const
    {
        record.Nom.Set(name.c_str());
        record.conditions = conditions;
    }
    std::string name;
    std::vector<FilterCondition> conditions;
};

// Question combos show every type while the editor runs.
struct AllQuestionTypesShown
{
    AllQuestionTypesShown()
    {
        // The current filters must be saved before the mask is widened, or the destructor would
        // bring back the wide one. Copying is ruled out because a second destructor would restore
        // a second time.
        SaveQuestionTypeFilters();
        SetQuestionTypeFilter(1, 0xFFu);
    }
    ~AllQuestionTypesShown() { RestoreQuestionTypeFilters(); }
    AllQuestionTypesShown(const AllQuestionTypesShown&) = delete;
    AllQuestionTypesShown& operator=(const AllQuestionTypesShown&) = delete;
};

void SaveStrata(SurveyDocument& doc)
{
    doc.modified = true;
    // Hooks may not be installed. The document then stays marked as modified without being saved
    // here.
    if (DocumentHooks* hooks = FindDocumentHooks())
        hooks->SaveSurvey();
}

// One run of the stratum dialog; the end code.
platform::INT_PTR EditOneStratum(SurveyDocument& doc, int n)
{
    FilterRecord* record = nullptr;
    // Kept so that cancelling a new stratum can put the previous current filter back.
    FilterRecord* before = doc.selection.currentFilter;
    std::unique_ptr<SavedProfile> saved;
    if (n == -1)
    {
        record = NewFilter(doc);
        record->Nom.Set(NewStratumName(doc).c_str());
    }
    else
    {
        record = doc.selection.strata[static_cast<std::size_t>(n - 1)].get();
        doc.selection.currentFilter = record;
        // The copy is made only for an existing stratum. After a cancel, a null pointer here means
        // the record was new and is to be discarded.
        saved = std::make_unique<SavedProfile>(*record);
    }
    const platform::INT_PTR end = RunObservationProfileDialog(doc, *record, ProfileDialogMode::Stratum, n);
    // A negative end code means the dialog did not run, and it is treated like a cancel.
    if (end == platform::IDCANCEL || end < 0)
    {
        if (saved)
            saved->Restore(*record);
        else
        {
            // The current filter is put back first, so it cannot stay on the record that the next
            // line destroys.
            doc.selection.currentFilter = before;
            doc.selection.pendingFilter.reset();
        }
    }
    else
    {
        int index = n;
        if (n == -1)
        {
            // Until here the new record is owned by pendingFilter. Once it is in the list, the
            // list size is its number, as strata count from 1.
            doc.selection.strata.push_back(std::move(doc.selection.pendingFilter));
            index = static_cast<int>(doc.selection.strata.size());
        }
        // "Apply" makes the stratum current. "OK" applies it only if it is the current one
        // already: editing stratum 3 while 1 is current stores the change without switching.
        if (end == ProfileApply || (end == platform::IDOK && index == doc.selection.currentStratum))
        {
            doc.selection.currentStratum = index;
            ApplyCurrentStratum(doc);
        }
    }
    SaveStrata(doc);
    return end;
}

// Lets code that knows only the ObservationProfileEditor interface open this dialog. Panel mode
// edits a stored stratum as a panelist profile, while the other mode goes through
// EditStratumProfile, which also accepts -1 to add one.
class DialogProfileEditor : public ObservationProfileEditor
{
public:
    bool EditObservationProfile(SurveyDocument& description, int stratum, bool panelMode) override
    {
        auto& strata = description.selection.strata;
        if (!panelMode)
        {
            const int end = EditStratumProfile(description, stratum);
            return end > 0 && end != platform::IDCANCEL;
        }
        if (stratum < 1 || stratum > static_cast<int>(strata.size()))
            return false;
        FilterRecord& record = *strata[static_cast<std::size_t>(stratum - 1)];
        return EditRecordProfile(description, record, ProfileDialogMode::Panelists) != platform::IDCANCEL;
    }
};

} // namespace

std::string ConditionListLine(const SurveyDocument& doc, FilterCondition& condition)
{
    static const char* const Words[] = {"et", "ou", "sauf"};
    const int k = condition.Operateur;
    std::string word = k >= 0 && k <= 2 ? PaperText(Words[k]) : std::string();
    // Padding on the left lines the condition texts up: "et" becomes "  et", and a first condition
    // without a connector gets four blanks. A longer word is not cut.
    if (word.size() < 4)
        word.insert(0, 4 - word.size(), ' ');
    std::string text;
    (void)DescribeCondition(doc, condition, &text);
    return word + " " + text;
}

namespace
{

platform::INT_PTR RunProfileDialog(SurveyDocument& doc, FilterRecord& record, ProfileDialogMode mode, int n,
                                   const std::string& heading)
{
    // The dialog works on a current condition from the start, so an empty record is given a blank
    // one.
    if (record.conditions.empty())
    {
        record.conditions.resize(1);
        ResetCondition(record.conditions[0]);
    }
    ProfileDialogState state;
    state.doc = &doc;
    state.record = &record;
    state.mode = mode;
    state.n = n;
    state.heading = heading;
    // The help page differs for strata and for profiles.
    const bool helpBefore = Help().conditionForProfile;
    // Set for the length of the modal run and put back afterwards, so a dialog opened from another
    // context leaves that context's help as it was.
    Help().conditionForProfile = mode != ProfileDialogMode::Stratum;
    const platform::INT_PTR end = RunModalDialog(ObservationProfileTemplate, ObservationProfileProc,
                                                 reinterpret_cast<platform::LPARAM>(&state));
    Help().conditionForProfile = helpBefore;
    return end;
}

// Edits a record that need not be in the strata list. It is made the current filter for the run,
// and the previous one returns whatever the end code. Passing 0 as the number keeps the "other"
// button hidden.
int EditRecordInMode(SurveyDocument& doc, FilterRecord& record, ProfileDialogMode mode, const std::string& heading)
{
    AllQuestionTypesShown allTypes;
    FilterRecord* before = doc.selection.currentFilter;
    doc.selection.currentFilter = &record;
    // Taken before RunProfileDialog can add its blank condition, so a cancel also returns an empty
    // record to having none.
    const SavedProfile saved(record);
    const platform::INT_PTR end = RunProfileDialog(doc, record, mode, 0, heading);
    if (end == platform::IDCANCEL || end < 0)
        saved.Restore(record);
    doc.selection.currentFilter = before;
    return static_cast<int>(end);
}

} // namespace

platform::INT_PTR RunObservationProfileDialog(SurveyDocument& doc, FilterRecord& record, ProfileDialogMode mode,
                                              int n)
{
    return RunProfileDialog(doc, record, mode, n, ModeHeading(mode));
}

std::string PresentationConditionsHeading(const SurveyDocument& doc, const std::vector<int>& questions)
{
    const char* const tail = " que si l'observation pr\xE9sente le profil ci-dessous";
    if (questions.empty())
        return std::string();
    const std::string first = GetQuestionName(doc, questions.front());
    if (questions.size() == 1)
        return "La question " + first + " ne sera pr\xE9sent\xE9""e dans les \xE9""crans de saisie" + tail;
    // Two questions are both named, as in 'Q1, Q2'. For more, the first and last are named with
    // dots between: five questions give "Les 5 questions 'Q1, ..., Q5'".
    const char* separator = questions.size() == 2 ? ", " : ", ..., ";
    return "Les " + std::to_string(questions.size()) + " questions '" + first + separator +
           GetQuestionName(doc, questions.back()) + "' ne seront pr\xE9sent\xE9""es dans les \xE9""crans de saisie" +
           tail;
}

int EditPresentationConditions(SurveyDocument& doc, FilterRecord& record, const std::vector<int>& questions)
{
    return EditRecordInMode(doc, record, ProfileDialogMode::PresentationConditions,
                            PresentationConditionsHeading(doc, questions));
}

// Takes -1 to add a stratum or a number from 1 to the list size to edit one; other numbers return
// 0 without opening the dialog. Otherwise the result is the last dialog's end code.
int EditStratumProfile(SurveyDocument& doc, int n)
{
    if (n != -1 && (n < 1 || n > static_cast<int>(doc.selection.strata.size())))
        return 0;
    AllQuestionTypesShown allTypes;
    platform::INT_PTR end = 0;
    do
    {
        // Tested on each pass, since the pass before may have added a stratum.
        if (doc.selection.strata.size() >= static_cast<std::size_t>(MaxStrata))
        {
            ShowShellMessage(0, "Le nombre de strates est limit\xE9. Vous pouvez supprimer les strates inutiles.", {});
            return end == 0 ? 0 : static_cast<int>(end);
        }
        end = EditOneStratum(doc, n);
        // The "other" button stores the stratum just defined and asks for one more, so the
        // following passes add instead of editing.
        n = -1;
    } while (end == ProfileOther);
    return static_cast<int>(end);
}

int EditRecordProfile(SurveyDocument& doc, FilterRecord& record, ProfileDialogMode mode)
{
    return EditRecordInMode(doc, record, mode, ModeHeading(mode));
}

int EditSelectionProfile(SurveyDocument& doc)
{
    auto& active = doc.selection.activeFilter;
    if (!active)
    {
        // The active filter is created on first use. Its blank condition exists before
        // EditRecordInMode takes its copy, so a cancel leaves the filter with that one condition.
        active = std::make_unique<FilterRecord>();
        active->conditions.resize(1);
        ResetCondition(active->conditions[0]);
    }
    return EditRecordProfile(doc, *active, ProfileDialogMode::ObservationProfile);
}

void InstallObservationProfileEditor()
{
    // Static because Install is given its address, which has to stay valid after this function
    // returns.
    static DialogProfileEditor editor;
    Service<ObservationProfileEditor>::Install(&editor);
}

} // namespace quorin
