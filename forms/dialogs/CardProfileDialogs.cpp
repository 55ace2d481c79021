/*
 * Runs the modal dialogs that edit a card's filter profile, with the question of a variable card
 * or the list of questions of a group card. The base dialog edits a working copy, and its Commit
 * checks this copy and stores it in the card. The derived dialogs call Commit first on OK and
 * store their own part only if it succeeds, so a refused filter leaves the card untouched and the
 * dialog open.
 */
#include "forms/dialogs/CardProfileDialogs.h"

#include "core/Service.h"
#include "forms/dialogs/ProfileModeDialog.h"
#include "forms/pages/FormPageServices.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/variable/VariableObject.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/window/ControlFunctions.h"

#include <utility>

namespace
{

constexpr int CardProfileCheck = 3;
constexpr int CardProfileName = 4;
constexpr int CardProfileDescription = 5;
constexpr int CardProfileModify = 6;
constexpr int CardProfileMode = 7;
constexpr int CardProfileDescriptionLength = 60;
constexpr int VariableProfileTemplate = 32917;
constexpr int VariableProfileQuestion = 8;
constexpr int GroupProfileTemplate = 33119;
constexpr int GroupProfileList = 8;
constexpr int GroupProfileUp = 9;
constexpr int GroupProfileDown = 10;
constexpr int GroupProfileQuestion = 11;
constexpr unsigned GroupProfileUpIcon = 33031;
constexpr unsigned GroupProfileDownIcon = 32949;

Study* CardProfileStudy(const Object& object)
{
    // A card that is not on a Sheet has no study; the callers have to handle null.
    const auto* sheet = dynamic_cast<const Sheet*>(object.GetSheet());
    return sheet != nullptr ? sheet->GetStudy() : nullptr;
}

} // namespace

ObjectProfileDialog::ObjectProfileDialog(ProfileObject& object, int templateId)
    : Dialog(platform::MAKEINTRESOURCE(templateId)), object(object), mode(object.profileMode)
{
    MapCommand(CardProfileCheck, [this] { OnProfileRule(); });
    MapCommand(CardProfileModify, [this] { EditCondition(); });
    MapCommand(CardProfileMode, [this] { EditMode(); });
}

Survey* ObjectProfileDialog::GetSurvey() const
{
    // A survey set on the card itself goes before the one of its sheet.
    if (object.survey != nullptr)
        return object.survey;
    const auto* sheet = dynamic_cast<const Sheet*>(object.GetSheet());
    return sheet != nullptr ? sheet->GetSurvey() : nullptr;
}

bool ObjectProfileDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    // From here on the dialog changes only this copy, so Cancel leaves the card's profile as it
    // was.
    working.active = object.profile.active;
    working.names = object.profile.names;
    working.expression = object.profile.expression;
    CheckItem(CardProfileCheck, working.active != 0);
    BeginUpdate();
    SetItemText(CardProfileName, GetLanguageText(working.names, GetSurvey()));
    EndUpdate();
    // Called once by hand, so that the controls match the check box from the start.
    OnProfileRule();
    return true;
}

void ObjectProfileDialog::OnProfileRule()
{
    // The check box holds the current state; Commit copies it into the working profile.
    const bool active = IsItemChecked(CardProfileCheck);
    EnableItem(CardProfileName, active);
    ShowItem(CardProfileDescription, active);
    EnableItem(CardProfileModify, active);
    ShowDescription();
}

void ObjectProfileDialog::ShowDescription()
{
    const Study* study = CardProfileStudy(object);
    // The description is shortened before the prefix is added, so the prefix is neither cut nor
    // counted in the limit of 60.
    String text = working.Describe(String(), GetSurvey(), study != nullptr ? study->translation : nullptr, true)
                      .Abbreviate(CardProfileDescriptionLength);
    // A card computed on its own profile alone says so.
    if (!mode.IsEmpty() && mode.ToInt() != ProfileObject::CombineWithSheet)
        text = Literal("Absolu : ") + text;
    SetItemText(CardProfileDescription, text);
}

void ObjectProfileDialog::EditCondition()
{
    Study* study = CardProfileStudy(object);
    auto* sheet = dynamic_cast<Sheet*>(object.GetSheet());
    ConstraintProfileMenu* menu = Service<ConstraintProfileMenu>::Find();
    // Without a study, a sheet or a registered menu service the button does nothing.
    if (study == nullptr || sheet == nullptr || menu == nullptr)
        return;
    // The lower left corner of the button, in screen coordinates, is handed to the menu as its
    // position.
    const platform::Rect button = GetItem(CardProfileModify).GetWindowRect();
    // The typed name goes into the copy first, because after the edit the field is filled from the
    // copy again and would otherwise lose it.
    SetLanguageText(working.names, GetItemText(CardProfileName));
    if (!menu->EditConstraint(working, GetSurvey(), *study, *sheet, {button.left, button.bottom}))
        return;
    BeginUpdate();
    SetItemText(CardProfileName, GetLanguageText(working.names, GetSurvey()));
    EndUpdate();
    ShowDescription();
}

void ObjectProfileDialog::EditMode()
{
    ProfileModeDialog dialog(mode);
    // The chosen mode changes only the description for now; the card gets it in Commit.
    if (dialog.DoModal(Window::GetHandle()) == platform::IDOK)
        ShowDescription();
}

bool ObjectProfileDialog::Commit()
{
    working.active = IsItemChecked(CardProfileCheck) ? 1 : 0;
    // An active filter needs an expression. An inactive one may be empty, and whatever expression
    // it has is still stored.
    if (working.active != 0 && working.expression.IsEmpty())
    {
        (void)ShowWarning(Literal("La définition du filtre est incomplète"));
        return false;
    }
    SetLanguageText(working.names, GetItemText(CardProfileName));
    // Nothing below can refuse any more, so the card gets the whole profile or nothing of it.
    object.profile.active = working.active;
    object.profile.names = working.names;
    object.profile.expression = working.expression;
    // A mode chosen through "..." is kept with the profile; no choice keeps the card's.
    if (!mode.IsEmpty())
        object.profileMode = mode.ToInt();
    object.MarkModified();
    return true;
}

Strings CardQuestionNames(const Survey* survey)
{
    // The names stay in survey order, because the dialogs use a position in the combo box directly
    // as a question index. Without a survey the list is empty.
    const bool numbered = NumberedQuestionNames();
    Strings texts;
    for (int i = 0; survey != nullptr && i < survey->GetQuestionCount(); ++i)
        texts.Add(survey->GetQuestion(i)->GetName(numbered).GetText());
    return texts;
}

int CardQuestionIndex(const Survey* survey, const String& name)
{
    // The question is found by name first and its index then by comparing pointers. The result -1,
    // for an unknown name or no survey, selects nothing in a combo box.
    const Question* question = survey != nullptr ? survey->FindQuestion(name) : nullptr;
    for (int i = 0; question != nullptr && i < survey->GetQuestionCount(); ++i)
        if (survey->GetQuestion(i) == question)
            return i;
    return -1;
}

void ObjectProfileDialog::FillQuestions(int combo) const { FillComboBox(GetItem(combo).GetHandle(), CardQuestionNames(GetSurvey())); }

VariableProfileDialog::VariableProfileDialog(VariableObject& card)
    : ObjectProfileDialog(card, VariableProfileTemplate), card(card)
{
}

bool VariableProfileDialog::OnInitDialog()
{
    const bool result = ObjectProfileDialog::OnInitDialog();
    // The box has to be filled before an entry can be selected in it.
    FillQuestions(VariableProfileQuestion);
    SetComboSelection(VariableProfileQuestion, CardQuestionIndex(GetSurvey(), card.variableName));
    return result;
}

void VariableProfileDialog::OnOK()
{
    if (!Commit())
        return;
    const Survey* survey = GetSurvey();
    const int chosen = GetComboSelection(VariableProfileQuestion);
    // With nothing chosen, as when no question carries the stored name, the card keeps that name.
    if (survey != nullptr && chosen >= 0 && chosen < survey->GetQuestionCount())
        card.variableName = survey->GetQuestion(chosen)->GetName();
    EndDialog(platform::IDOK);
}

// The two lists are parallel: the rule at an index belongs to the name at the same index. They are
// edited here and go back to the card on OK.
GroupProfileDialog::GroupProfileDialog(GroupObject& card)
    : ObjectProfileDialog(card, GroupProfileTemplate), card(card), names(card.variables), rules(card.rules)
{
    MapControl(GroupProfileList, platform::LBN_SELCHANGE, [this] { OnSelection(); });
    MapControl(GroupProfileQuestion, platform::CBN_SELCHANGE, [this] { OnQuestionChosen(); });
    MapCommand(GroupProfileUp, [this] { Move(-1); });
    MapCommand(GroupProfileDown, [this] { Move(1); });
}

bool GroupProfileDialog::OnInitDialog()
{
    const bool result = ObjectProfileDialog::OnInitDialog();
    (void)up.SubclassWithIcon(GroupProfileUp, GroupProfileUpIcon, Window::GetHandle());
    (void)down.SubclassWithIcon(GroupProfileDown, GroupProfileDownIcon, Window::GetHandle());
    // Must come before ShowList, which ends by selecting a question in this box.
    FillQuestions(GroupProfileQuestion);
    ShowList(0);
    return result;
}

void GroupProfileDialog::ShowList(int selected)
{
    const bool numbered = NumberedQuestionNames();
    const Survey* survey = GetSurvey();
    Strings texts;
    for (const String& name : names)
    {
        // A name that no question carries is shown as stored.
        const Question* question = survey != nullptr ? survey->FindQuestion(name) : nullptr;
        texts.Add(question != nullptr ? question->GetName(numbered).GetText() : name.GetText());
    }
    FillListBox(GetItem(GroupProfileList).GetHandle(), texts);
    SetListSelection(GroupProfileList, names.empty() ? -1 : selected);
    // Selecting by code sends no LBN_SELCHANGE, so the combo box and the buttons are brought up to
    // date by hand.
    OnSelection();
}

void GroupProfileDialog::OnSelection()
{
    const int i = GetListSelection(GroupProfileList);
    const int n = static_cast<int>(names.size());
    const bool selected = i >= 0 && i < n;
    const int question = selected ? CardQuestionIndex(GetSurvey(), names[static_cast<std::size_t>(i)]) : -1;
    SetComboSelection(GroupProfileQuestion, question);
    // An entry that no question carries cannot be moved.
    const bool exists = question >= 0;
    EnableItem(GroupProfileQuestion, exists);
    // Of three entries the first can only go down, the last only up and the middle one both ways.
    EnableItem(GroupProfileUp, exists && i >= 1);
    EnableItem(GroupProfileDown, exists && i <= n - 2);
}

void GroupProfileDialog::OnQuestionChosen()
{
    const int i = GetListSelection(GroupProfileList);
    const int chosen = GetComboSelection(GroupProfileQuestion);
    const Survey* survey = GetSurvey();
    // Covers a missing survey, no selected entry and no chosen question; the list then stays as it
    // is.
    if (survey == nullptr || i < 0 || i >= static_cast<int>(names.size()) || chosen < 0 ||
        chosen >= survey->GetQuestionCount())
        return;
    // The entry keeps its rules.
    names[static_cast<std::size_t>(i)] = survey->GetQuestion(chosen)->GetName();
    // Refills the list, as the entry's text has changed, and selects the same entry again.
    ShowList(i);
}

void GroupProfileDialog::Move(int step)
{
    const int i = GetListSelection(GroupProfileList);
    const int j = i + step;
    // The index itself needs a test too: with nothing selected, -1 and a step of 1 would give the
    // valid position 0.
    if (i < 0 || j < 0 || j >= static_cast<int>(names.size()))
        return;
    std::swap(names[static_cast<std::size_t>(i)], names[static_cast<std::size_t>(j)]);
    if (i < static_cast<int>(rules.size()) && j < static_cast<int>(rules.size()))
        std::swap(rules[static_cast<std::size_t>(i)], rules[static_cast<std::size_t>(j)]);
    // The selection follows the moved entry, so pressing the button again carries it further.
    ShowList(j);
}

void GroupProfileDialog::OnOK()
{
    if (!Commit())
        return;
    // These lists are stored after Commit has marked the card, which is then marked once more.
    card.variables = names;
    card.rules = rules;
    card.MarkModified();
    EndDialog(platform::IDOK);
}

bool RunCardProfileDialog(Object& card, platform::HWND owner)
{
    // The kind and the actual class must both fit. Any other card opens no dialog and gives false,
    // the same result as Cancel.
    if (auto* variable = card.GetKind() == KindVariableCard ? dynamic_cast<VariableObject*>(&card) : nullptr)
    {
        VariableProfileDialog dialog(*variable);
        return dialog.DoModal(owner) == platform::IDOK;
    }
    if (auto* group = card.GetKind() == KindGroupCard ? dynamic_cast<GroupObject*>(&card) : nullptr)
    {
        GroupProfileDialog dialog(*group);
        return dialog.DoModal(owner) == platform::IDOK;
    }
    return false;
}

bool DialogCardProfileEditor::Edit(Object& card) { return RunCardProfileDialog(card, platform::GetActiveWindow()); }
