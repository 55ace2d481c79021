/*
 * Runs the two "Calcul" pages, which leave the rule controls to a CardRulesBinding and the rest to
 * ObjectProfilePage. The group page has two modes, chosen in its list: entry 0 shows the rules
 * block and applies it to the cards, while a later entry hides the block and edits one question's
 * rules in the working lists of CardQuestionsPage. Those lists reach the card only when
 * ApplyToObjects copies them. The characteristics page has the first mode only.
 */
#include "dialogs/objects/cards/CardRulesPages.h"

#include "dialogs/objects/cards/CardQuestionsPage.h"
#include "dialogs/study/computation/StatisticRulesDialog.h"
#include "forms/pages/FormPageServices.h"
#include "objects/cards/group/GroupObject.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "ui/window/ControlFunctions.h"

namespace {

// The last control of the rules block.
constexpr int LastRuleControl = static_cast<int>(GroupRulesPage::BlockBase) + static_cast<int>(RulesBlock::Count) - 1;

// The question whose categories the grouping pages show: the first one
// when every question of the card is closed with the same categories.
const Question* CommonClosedQuestion(const GroupObject& card)
{
    const unsigned closed = TypeClosed | TypeMultiple | TypeOrdered | TypeScale;
    const Question* first = nullptr;
    for (int i = 0; i < static_cast<int>(card.variables.size()); ++i)
    {
        const Question* question = card.GetQuestion(i);
        // One missing question, or one with none of these types, rules out a common list for the
        // whole card.
        if (question == nullptr || (question->GetType() & closed) == 0)
            return nullptr;
        // Categories are compared by position, so A, B against B, A counts as different.
        if (first == nullptr)
            first = question;
        else if (question->GetModalities().GetCount() != first->GetModalities().GetCount())
            return nullptr;
        else
            for (int m = 0; m < first->GetModalities().GetCount(); ++m)
                if (question->GetModalities().GetAt(m) != first->GetModalities().GetAt(m))
                    return nullptr;
    }
    return first;
}

} // namespace

// The binding touches no control until Prepare. With BlockBase 15, its two boxes at offsets -2 and
// -1 are controls 13 and 14.
GroupRulesPage::GroupRulesPage(ObjectProperties& owner)
    : ObjectProfilePage(owner, "IDD_OBJPAGE_GROUPRULES"), rules(*this, BlockBase, FirstRule, TypeProperty)
{
    SetTitle(Literal("Calcul").GetText());
}

void GroupRulesPage::PrepareControls()
{
    // Builds the block that LoadFromObjects later uses without testing for it.
    rules.Prepare();
    ObjectProfilePage::PrepareControls();
}

void GroupRulesPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    ObjectProfilePage::LoadFromObjects(kind, defaultStyle, selectionOnly);
    rules.Load(kind, defaultStyle, selectionOnly);
    // Depends on rules.Load, which has just chosen the single card; without one the cast gives
    // null and the list of questions is hidden.
    const auto* card = dynamic_cast<const GroupObject*>(rules.GetSingleCard());
    rules.groupingQuestion = card != nullptr ? CommonClosedQuestion(*card) : nullptr;
    ShowItem(RulesForLabelId, card != nullptr);
    ShowItem(RulesForId, card != nullptr);
    RefreshList();
}

bool GroupRulesPage::OnSetActive()
{
    const bool result = ObjectProfilePage::OnSetActive();
    // The questions may have changed on the other page meanwhile. Rebuilding the list also returns
    // the choice to entry 0.
    if (Window::GetHandle() != nullptr)
        RefreshList();
    return result;
}

void GroupRulesPage::RefreshList()
{
    Strings entries;
    entries.AddString(Literal("Toutes les variables"));
    if (CardQuestionsPage* content = CardQuestionsPage::Of(GetOwner(), KindGroupCard))
    {
        content->TakeCardLists(rules.GetSingleCard());
        const bool numbered = NumberedQuestionNames();
        const Survey* survey = GetSurvey();
        for (const String& name : content->names)
        {
            const Question* question = survey != nullptr ? survey->FindQuestion(name) : nullptr;
            // An unknown question keeps its raw name instead of being dropped, since entry n + 1
            // has to stay matched to names[n] and rules[n].
            entries.AddString(question != nullptr ? question->GetName(numbered) : name);
        }
    }
    FillComboBox(GetItem(RulesForId).GetHandle(), entries);
    SetComboSelection(RulesForId, 0);
    // Selecting from code sends no CBN_SELCHANGE, so the controls are switched here.
    OnRulesFor();
}

void GroupRulesPage::OnRulesFor()
{
    const bool question = rules.GetSingleCard() != nullptr && GetComboSelection(RulesForId) >= 1;
    ShowItem(QuestionRulesId, question);
    // Relies on the ids being consecutive from the frame to the block's last control, the two
    // boxes before the block included.
    for (int id = IgnoreFrameId; id <= LastRuleControl; ++id)
        ShowItem(id, !question);
    if (!question)
        rules.UpdateLayout();
}

void GroupRulesPage::EditQuestionRules()
{
    CardQuestionsPage* content = CardQuestionsPage::Of(GetOwner(), KindGroupCard);
    const int entry = GetComboSelection(RulesForId) - 1;
    // Entry 0 has become -1 and is refused, as is a missing selection; entry 3 edits rules[2].
    if (content == nullptr || entry < 0 || entry >= static_cast<int>(content->rules.size()))
        return;
    const Survey* survey = GetSurvey();
    const String& name = content->names[static_cast<std::size_t>(entry)];
    const Question* question = survey != nullptr ? survey->FindQuestion(name) : nullptr;
    StatisticRulesDialog dialog(content->rules[static_cast<std::size_t>(entry)], GetStudy(), question);
    (void)dialog.DoModal(Window::GetHandle());
}

bool GroupRulesPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    auto* card = dynamic_cast<GroupObject*>(rules.GetSingleCard());
    // With a question chosen, the block's shared rules are not written; the card takes the whole
    // working list, not just the chosen question's rules.
    if (card != nullptr && GetComboSelection(RulesForId) >= 1)
    {
        CardQuestionsPage* content = CardQuestionsPage::Of(GetOwner(), KindGroupCard);
        // Empty rules beside existing names leave nothing to copy, and copying them would erase
        // the card's rules. When both are empty, the card's list is emptied too.
        if (content != nullptr && (!content->rules.empty() || content->names.empty()))
        {
            card->rules = content->rules;
            // While names remain, the emptied list makes the test above fail on a second Apply
            // until it is filled again.
            content->rules.clear();
            card->MarkModified();
            NoteDirectChange();
        }
    }
    else if (!defaultStyle)
        rules.Apply(kind, defaultStyle, selectionOnly);
    return ObjectProfilePage::ApplyToObjects(kind, defaultStyle, selectionOnly);
}

bool GroupRulesPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    if (control != nullptr && !IsUpdating())
    {
        if (item == RulesForId && code == platform::CBN_SELCHANGE)
        {
            OnRulesFor();
            return true;
        }
        if (item == QuestionRulesId && code == platform::BN_CLICKED)
        {
            EditQuestionRules();
            return true;
        }
        if (rules.OnCommand(item, code))
            return true;
    }
    return ObjectProfilePage::OnCommand(id, code, control);
}

platform::LRESULT GroupRulesPage::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // Windows expects a brush in answer to this message; zero means the binding has none for this
    // control.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = rules.ColourHints(wParam, lParam))
            return brush;
    return ObjectProfilePage::WindowProc(message, wParam, lParam);
}

// Uses the same binding with other numbers: base 10 puts the two boxes at 8 and 9, and first rule
// 192 makes the class limits property 203.
CharacteristicsRulesPage::CharacteristicsRulesPage(ObjectProperties& owner)
    : ObjectProfilePage(owner, "IDD_OBJPAGE_CHARRULES"), rules(*this, BlockBase, FirstRule, TypeProperty)
{
    SetTitle(Literal("Calcul").GetText());
}

void CharacteristicsRulesPage::PrepareControls()
{
    rules.Prepare();
    ObjectProfilePage::PrepareControls();
}

void CharacteristicsRulesPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    ObjectProfilePage::LoadFromObjects(kind, defaultStyle, selectionOnly);
    // Nothing sets groupingQuestion on this page, so the grouping is edited without a question's
    // categories.
    rules.Load(kind, defaultStyle, selectionOnly);
}

bool CharacteristicsRulesPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    if (!defaultStyle)
        rules.Apply(kind, defaultStyle, selectionOnly);
    return ObjectProfilePage::ApplyToObjects(kind, defaultStyle, selectionOnly);
}

bool CharacteristicsRulesPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    // IsUpdating is not tested here because the binding tests it itself.
    if (control != nullptr && rules.OnCommand(static_cast<int>(id), code))
        return true;
    return ObjectProfilePage::OnCommand(id, code, control);
}

platform::LRESULT CharacteristicsRulesPage::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                                       platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = rules.ColourHints(wParam, lParam))
            return brush;
    return ObjectProfilePage::WindowProc(message, wParam, lParam);
}
