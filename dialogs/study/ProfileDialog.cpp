/*
 * Edits the name and the selection rule of a profile, either as simple conditions or as a free
 * script expression. Both forms are kept side by side: RebuildExpression writes the text from the
 * conditions, and ParseExpression makes conditions from the text when it can. The handlers work on
 * the condition at the index current, while the loading flag keeps values set by the code from
 * being read back as the user's. OnMode decides which set of controls is visible, and OnOK runs
 * the checks before it writes to the profile.
 */
#include "dialogs/study/ProfileDialog.h"

#include "forms/pages/FormPageServices.h"

#include "core/text/NumberIntervals.h"
#include "core/text/Variant.h"
#include "dialogs/study/ProfileDialogControls.h"
#include "platform/controls/Static.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "script/language/BasicTokens.h"
#include "script/runtime/Basic.h"
#include "script/runtime/BasicVariable.h"
#include "script/runtime/ScriptLock.h"
#include "script/study/QuorinBasic.h"
#include "script/study/QuorinBasicVariables.h"
#include "study/profiles/Profile.h"
#include "survey/Survey.h"
#include "survey/controls/SurveyControls.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <cmath>
#include <mutex>

using namespace profiledialog;

namespace {

// "Expression booléenne attendue".
constexpr int ProfileBooleanExpected = 8;
constexpr const char* ProfileIncomplete = "Définition de filtre incomplète";
constexpr const char* ProfileNumberExpected = "Définition de filtre incorrect (nombre attendu)";
constexpr const char* ProfileDateExpected = "Définition de filtre incorrect (date attendue)";

// OnMode shows all of these in both criteria modes; LoadCondition and ShowValueControls then hide
// the ones the current condition has no use for.
constexpr int ConditionControls[] = {GroupBox,     AndRadio,     OrRadio,     QuestionCombo, IsRadio,    IsNotRadio,
                                     OperatorCombo, WholeWordCheck, RankLabel, RankCombo,    SingleList, MultipleList,
                                     ValueEdit,    TextEdit,     ValuesHint,  WordsHint,     ConditionsList};
constexpr int ExpressionControls[] = {ExpressionEdit, HelpCategories, HelpItems, HelpItemCategories, SyntaxText,
                                      HelpText};
// What the compact layout keeps out of sight.
constexpr int CompactHidden[] = {NameEdit,  TypeCombo,    AndRadio,       OrRadio,   IsRadio,        IsNotRadio,
                                 AddButton, RemoveButton, ConditionsList, ExpressionEdit, HelpCategories, HelpItems,
                                 HelpItemCategories, SyntaxText, HelpText};

} // namespace

// The name and the expression are edited as copies. Members are built in the order of the class,
// so helpSurvey is already set when help receives it.
ProfileDialog::ProfileDialog(Profile& profile, Survey* survey, Statistics* statistics, const Translation* translation,
                             int layout)
    : Dialog(platform::MAKEINTRESOURCE(static_cast<unsigned>(layout))), profile(profile), survey(survey),
      helpSurvey(survey),
      statistics(statistics), translation(translation), name(profile.GetDisplayName(survey, translation)),
      expression(profile.expression), layout(layout), expressionFont(String("Courier New"), 10, 0),
      help(*this, {ExpressionEdit, HelpCategories, HelpItems, HelpItemCategories}, helpSurvey)
{
    compact = IsCompact(layout);
    ParseExpression();
    // A text that yields no conditions can only be shown as typed, so it opens in Expression. An
    // empty rule, or one that parses, opens in MultiCriteria.
    mode = !expression.IsEmpty() && conditions.empty() ? Expression : MultiCriteria;
    MapControl(TypeCombo, platform::CBN_SELCHANGE, [this] { OnMode(); });
    MapControl(QuestionCombo, platform::CBN_SELCHANGE, [this] { OnQuestion(); });
    MapControl(RankCombo, platform::CBN_SELCHANGE, [this] { OnRank(); });
    MapControl(OperatorCombo, platform::CBN_SELCHANGE, [this] { OnOperator(); });
    MapControl(ConditionsList, platform::LBN_SELCHANGE, [this] { OnConditionChosen(); });
    MapControl(ExpressionEdit, platform::EN_CHANGE, [this] { OnExpressionEdited(); });
    MapControl(HelpCategories, platform::LBN_SELCHANGE, [this] { help.OnCategory(); });
    MapControl(HelpItems, platform::LBN_SELCHANGE, [this] {
        help.OnItem();
        const ScriptCatalogueItem* item = help.ChosenItem();
        SetItemText(SyntaxText, item ? item->syntax : String());
        SetItemText(HelpText, item ? item->help : String());
    });
    MapControl(HelpItems, platform::LBN_DBLCLK, [this] { help.InsertItem(); });
    MapControl(HelpItemCategories, platform::LBN_DBLCLK, [this] { help.InsertItemCategory(); });
    MapCommand(AddButton, [this] { OnAdd(); });
    MapCommand(RemoveButton, [this] { OnRemove(); });
    // Ticks, lists and boxes all lead to UpdateCondition, which reads the whole condition again
    // instead of the one control that changed.
    for (const int id : {AndRadio, OrRadio, IsRadio, IsNotRadio, WholeWordCheck})
        MapCommand(static_cast<platform::UINT>(id), [this] { UpdateCondition(); });
    for (const int id : {SingleList, MultipleList})
        MapControl(static_cast<platform::UINT>(id), platform::LBN_SELCHANGE, [this] { UpdateCondition(); });
    for (const int id : {ValueEdit, TextEdit})
        MapControl(static_cast<platform::UINT>(id), platform::EN_CHANGE, [this] { UpdateCondition(); });
}

ProfileDialog::~ProfileDialog() = default;

// To be called before the dialog is shown, as OnInitDialog copies mode into the type box. The
// question is looked up by name in this dialog's survey; when it is not found, the rule stays as
// the constructor left it.
void ProfileDialog::StartWithQuestion(const Question& question)
{
    Question* found = survey != nullptr ? survey->FindQuestion(question.GetName()) : nullptr;
    if (found == nullptr)
        return;
    SampleCondition condition;
    condition.join = TokenAnd;
    condition.question = found;
    condition.name = found->GetName();
    SetDefaultOperator(condition);
    conditions = {condition};
    current = 0;
    mode = SingleCriterion;
    RebuildExpression();
}

// All or nothing: a text that does not parse leaves no conditions and current at -1, and one that
// does starts on its first condition.
void ProfileDialog::ParseExpression()
{
    conditions.clear();
    SampleConditions parsed;
    if (survey != nullptr && parsed.Parse(*survey, expression))
        for (int i = 0; i < parsed.GetCount(); ++i)
            conditions.push_back(parsed.GetAt(i));
    current = conditions.empty() ? -1 : 0;
}

bool ProfileDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetItemText(NameEdit, name);
    Strings modes;
    // The order must follow the Mode values, because OnMode casts the index in the box back to a
    // Mode.
    for (const char* text : {"Mono-critère", "Multi-critères", "Expression"})
        modes.AddString(InterfaceText(text));
    FillComboBox(GetItem(TypeCombo).GetHandle(), modes);
    // Set before OnMode runs, which takes the mode from this box and not from the member.
    SetComboSelection(TypeCombo, mode);
    if (survey != nullptr)
        ::FillComboBox(*survey, GetItem(QuestionCombo).GetHandle(), AnyQuestionType, NumberedQuestionNames());
    SetItemFont(ExpressionEdit, expressionFont);
    help.Fill();
    ShowItem(MessageLine, false);
    OnMode();
    if (compact)
        PutOutOfSight();
    // The value control took the focus when one is shown.
    const platform::HWND focus = platform::GetFocus();
    // True lets Windows choose the first control to focus, so it is returned only when no child of
    // this dialog has the focus yet.
    return focus == nullptr || !platform::IsChild(Window::GetHandle(), focus);
}

// Beyond the right edge of the dialog, whatever later shows them.
void ProfileDialog::PutOutOfSight()
{
    const platform::Rect client = GetClientRect();
    for (const int id : CompactHidden)
    {
        const platform::HWND control = GetItem(id).GetHandle();
        if (control == nullptr)
            continue;
        // In a client area 300 wide, a control at left 20 moves to 330. Showing it again, as
        // OnMode does, therefore does not bring it into view.
        const platform::Rect r = GetItemRect(id);
        (void)platform::MoveWindow(control, client.right + r.left + 10, r.top, r.Width(), r.Height(), false);
        EnableItem(id, false);
    }
}

void ProfileDialog::OnMode()
{
    // A box without a selection gives -1, which the clamp turns into SingleCriterion.
    mode = static_cast<Mode>(std::clamp(GetComboSelection(TypeCombo), 0, 2));
    const bool criteria = mode != Expression;
    RefillConditionsList();
    // The expression is written again from the conditions, so a typed text that did not parse is
    // dropped here. With three conditions, SingleCriterion uses the first one, but the other two
    // stay in the vector and count again in MultiCriteria.
    if (criteria)
        RebuildExpression();
    else
    {
        // Setting the text of an edit control raises EN_CHANGE; the flag makes OnExpressionEdited
        // pass over it.
        loading = true;
        SetItemText(ExpressionEdit, expression);
        loading = false;
    }
    for (const int id : ConditionControls)
        ShowItem(id, criteria);
    for (const int id : ExpressionControls)
        ShowItem(id, !criteria);
    for (const int id : {AddButton, RemoveButton})
        ShowItem(id, mode == MultiCriteria);
    EnableItem(ConditionsList, mode == MultiCriteria);
    if (!criteria)
        return;
    // The criteria modes need a condition to edit. OnAdd creates one, selects it and loads it,
    // which is all that would remain to do here.
    if (conditions.empty())
    {
        OnAdd();
        return;
    }
    current = mode == MultiCriteria ? std::clamp(current, 0, static_cast<int>(conditions.size()) - 1) : 0;
    SetListSelection(ConditionsList, current);
    LoadCondition();
}

// Null when current names no condition. The pointer goes into the vector, so it must not be used
// after a condition has been added or removed.
SampleCondition* ProfileDialog::Current()
{
    return current >= 0 && current < static_cast<int>(conditions.size()) ? &conditions[static_cast<size_t>(current)]
                                                                          : nullptr;
}

void ProfileDialog::RefillConditionsList()
{
    Strings texts;
    const std::size_t shown = mode == MultiCriteria ? conditions.size() : std::min<std::size_t>(conditions.size(), 1);
    for (std::size_t i = 0; i < shown; ++i)
        texts.AddString(DisplayText(conditions[i], i == 0));
    FillListBox(GetItem(ConditionsList).GetHandle(), texts);
}

void ProfileDialog::RebuildExpression()
{
    const std::size_t used = mode == SingleCriterion ? std::min<std::size_t>(conditions.size(), 1) : conditions.size();
    String text;
    for (std::size_t i = 0; i < used; ++i)
    {
        if (i > 0)
            text += " ";
        conditions[i].ToExpression(text, i == 0, used >= 2);
    }
    // Written again from its own parse: an incomplete or inconsistent
    // condition does not come back the same, and leaves no rule.
    SampleConditions scratch;
    String again;
    // Without a survey nothing is parsed, again stays empty, and the expression ends up empty too.
    if (survey != nullptr && scratch.Parse(*survey, text))
        scratch.ToExpression(again, false);
    expression = again == text ? text : String();
}

void ProfileDialog::OnAdd()
{
    SampleCondition added;
    added.join = TokenAnd;
    conditions.push_back(added);
    current = static_cast<int>(conditions.size()) - 1;
    RebuildExpression();
    RefillConditionsList();
    SetListSelection(ConditionsList, current);
    LoadCondition();
    // The new condition takes the question shown in the box, with that question's default
    // operator, and its row in the list is written again.
    OnQuestion();
}

void ProfileDialog::OnRemove()
{
    if (Current() == nullptr)
        return;
    conditions.erase(conditions.begin() + current);
    RebuildExpression();
    RefillConditionsList();
    // Removing the only condition adds a new one at once, so the controls still have something to
    // edit.
    if (conditions.empty())
    {
        OnAdd();
        return;
    }
    // Removing the last of three leaves current at 2, which becomes 1. Removing an earlier one
    // keeps the index, which now names the condition that followed.
    current = std::min(current, static_cast<int>(conditions.size()) - 1);
    SetListSelection(ConditionsList, current);
    LoadCondition();
}

void ProfileDialog::OnConditionChosen()
{
    const int chosen = GetListSelection(ConditionsList);
    if (chosen < 0 || chosen >= static_cast<int>(conditions.size()))
        return;
    current = chosen;
    LoadCondition();
}

void ProfileDialog::OnExpressionEdited()
{
    if (loading || mode != Expression)
        return;
    const String typed = GetItemText(ExpressionEdit);
    // A real change is parsed at once, so the conditions are ready if the user switches to a
    // criteria mode; a text that does not parse empties them.
    if (typed == expression)
        return;
    expression = typed;
    ParseExpression();
}

void ProfileDialog::UpdateCondition()
{
    SampleCondition* condition = Current();
    // While loading is set the controls are only partly filled, and reading them now would
    // overwrite the condition with a mixture of old and new values.
    if (loading || condition == nullptr)
        return;
    // The first condition follows nothing: its join radios are hidden, so its join is left alone.
    if (current > 0)
        condition->join = IsItemChecked(OrRadio) ? TokenOr : TokenAnd;
    condition->negated = IsItemChecked(IsNotRadio);
    ReadValue();
    RebuildExpression();
    // Outside MultiCriteria the list holds row 0 at most, so no other row may be touched.
    if (mode == MultiCriteria || current == 0)
    {
        // A list box has no message to change a row's text, so the row is deleted and inserted
        // again at the same index. That loses the selection, which is then set again.
        const platform::HWND list = GetItem(ConditionsList).GetHandle();
        (void)platform::SendMessage(list, platform::LB_DELETESTRING, static_cast<platform::WPARAM>(current), 0);
        const String text = DisplayText(*condition, current == 0);
        (void)platform::SendMessage(list, platform::LB_INSERTSTRING, static_cast<platform::WPARAM>(current),
                                    reinterpret_cast<platform::LPARAM>(text.GetText()));
        SetListSelection(ConditionsList, current);
    }
}

// On refusal, failed is the index of the condition at fault, which OnOK uses to select it; it is
// -1 when all of them pass.
String ProfileDialog::CheckConditions(int& failed) const
{
    const std::size_t used = mode == SingleCriterion ? std::min<std::size_t>(conditions.size(), 1) : conditions.size();
    for (std::size_t i = 0; i < used; ++i)
    {
        failed = static_cast<int>(i);
        const SampleCondition& c = conditions[i];
        const QuestionKind kind = KindOf(c.question);
        const bool missing = c.valueType == TokenNonResponse;
        // A text question may have an empty value under TokenEqual, since that is how ReadValue
        // stores a missing text answer. For the other kinds a missing answer is marked by the
        // value type, and an empty value without that mark is incomplete.
        if (kind == QuestionKind::None || (kind != QuestionKind::Text && c.value.IsEmpty() && !missing) ||
            (kind == QuestionKind::Text && (c.op == TokenWith || c.op == TokenWithWords) && c.value.IsEmpty()))
            return Literal(ProfileIncomplete);
        std::vector<BasicInterval> intervals;
        // Applies whatever the operator, so a single number also has to read as an interval list.
        if (kind == QuestionKind::Numeric && !missing && !ParseIntervalList(c.value, intervals))
            return Literal(ProfileNumberExpected);
        if (kind == QuestionKind::Date && c.op == TokenIn && c.valueType != TokenString && !missing)
            return Literal(ProfileDateExpected);
    }
    failed = -1;
    return String();
}

String ProfileDialog::CheckExpression(const String& checked) const
{
    // An empty rule passes, and so does any text when there is no survey to parse it against.
    if (checked.IsEmpty() || survey == nullptr)
        return String();
    SampleConditions parsed;
    // A rule made of simple conditions is accepted on its parse alone; only the other expressions
    // are run by the script engine.
    if (parsed.Parse(*survey, checked))
        return String();
    // Held until the method returns, so it covers loading, running and reading the result. Being
    // recursive, it can be taken again by a thread that already holds it.
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    QuorinBasic program;
    Basic::LoadCondition(program, checked);
    QuorinBasicVariables table(survey, statistics, nullptr, 3, false);
    // The trial run is placed on record 0, or on -1 when the survey has no records.
    table.Reset(nullptr, survey->GetRecordCount() > 0 ? 0 : -1);
    const int error = Basic::Execute(program, table, -1);
    if (error != 0)
        return Basic::GetErrorText(error);
    Variant result;
    if (BasicVariables::GetResult(table, result))
    {
        // A whole number counts as boolean: 1 and 2.0 pass, while 2.5 or a text is refused. An
        // expression that leaves no result is accepted.
        const bool whole = result.GetType() == Variant::TypeInteger ||
                           (result.GetType() == Variant::TypeReal &&
                            result.GetRealValue() == std::floor(result.GetRealValue()));
        if (!whole)
            return Basic::GetErrorText(ProfileBooleanExpected);
    }
    return String();
}

// True when there is a text to refuse, so OnOK can use the call as its exit test. An empty text
// clears the stored message and returns false.
bool ProfileDialog::Refuse(const String& text)
{
    message = text;
    if (message.IsEmpty())
        return false;
    SetItemText(MessageLine, message);
    ShowItem(MessageLine, true);
    platform::Beep();
    return true;
}

void ProfileDialog::OnOK()
{
    if (mode == Expression)
    {
        expression = GetItemText(ExpressionEdit);
        expression.Trim();
    }
    else
    {
        int failed = -1;
        // This check has to come before CheckExpression: RebuildExpression empties the expression
        // of an incomplete condition, and an empty expression passes there, so the condition would
        // be saved as no rule at all.
        const String refused = CheckConditions(failed);
        if (!refused.IsEmpty() && failed >= 0)
        {
            // In SingleCriterion only condition 0 is checked, and it is already the current one.
            if (mode == MultiCriteria)
            {
                current = failed;
                SetListSelection(ConditionsList, current);
            }
            // Puts the refused condition back in the controls and moves the focus to its value.
            LoadCondition();
            (void)Refuse(refused);
            return;
        }
    }
    if (Refuse(CheckExpression(expression)))
        return;
    profile.SetName(GetItemText(NameEdit));
    profile.expression = expression;
    EndDialog(platform::IDOK);
}

platform::LRESULT ProfileDialog::WindowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (msg == platform::WM_CTLCOLORSTATIC)
    {
        // The colour's low byte is red and its high byte blue, so 0x0000FF shows the message in
        // red and 0xFF0000 below shows the hints in blue.
        if (const platform::LRESULT brush = platform::ColourStaticsText(wParam, lParam, {MessageLine}, 0x0000FF))
            return brush;
        if (const platform::LRESULT brush =
                platform::ColourStaticsText(wParam, lParam, {ValuesHint, WordsHint, SyntaxText, HelpText}, 0xFF0000))
            return brush;
    }
    // Any command of the user hides the message.
    if (msg == platform::WM_COMMAND && platform::LOWORD(static_cast<platform::DWORD>(wParam)) != platform::IDOK &&
        !loading)
        ShowItem(MessageLine, false);
    return Dialog::WindowProc(msg, wParam, lParam);
}
