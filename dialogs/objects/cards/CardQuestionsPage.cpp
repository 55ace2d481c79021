/*
 * Runs the content pages of cards that hold a list of questions. A load fills the boxes and copies
 * the single card's questions and rules into working lists; the list buttons edit only those
 * copies, and ApplyToObjects hands them to the card through WriteCard. The base class works from a
 * Layout table, while the derived pages supply the reading, writing and naming of their card type.
 * Names and rules correspond by index, so an edit that moves or removes a name must do the same to
 * its rules. Boxes go through properties for the whole scope, the lists only to a single card.
 */
#include "dialogs/objects/cards/CardQuestionsPage.h"

#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/study/computation/StatisticRulesDialog.h"
#include "forms/dialogs/CardProfileDialogs.h"
#include "forms/pages/FormPageServices.h"
#include "objects/cards/characteristics/CharacteristicsObject.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/variable/VariableObject.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "ui/window/ControlFunctions.h"

#include <utility>

namespace {

constexpr int CardNameProperty = 142;
constexpr int CardWidthsProperty = 58;
constexpr unsigned CardUpIcon = 33031;
constexpr unsigned CardDownIcon = 32949;
constexpr unsigned CardAddIcon = 32984;
constexpr unsigned CardRemoveIcon = 32940;

} // namespace

CardQuestionsPage::CardQuestionsPage(ObjectProperties& owner, const char* templateName, Layout layout)
    : ObjectPage(owner, templateName), layout(std::move(layout))
{
    SetTitle(Literal("Contenu").GetText());
}

// Returns the first page whose layout has the wanted kind; the cast alone would not do, since
// group and characteristics pages share this base class.
CardQuestionsPage* CardQuestionsPage::Of(const ObjectProperties& owner, unsigned kind)
{
    for (int i = 0; i < owner.GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CardQuestionsPage*>(owner.GetPage(i)); page != nullptr && page->layout.kind == kind)
            return page;
    return nullptr;
}

void CardQuestionsPage::PrepareControls()
{
    const platform::HWND self = Window::GetHandle();
    (void)up.SubclassWithIcon(UpId, CardUpIcon, self);
    (void)down.SubclassWithIcon(DownId, CardDownIcon, self);
    (void)add.SubclassWithIcon(AddId, CardAddIcon, self);
    (void)remove.SubclassWithIcon(RemoveId, CardRemoveIcon, self);
    Strings references;
    // ReferenceKindId is loaded and applied by combo index, so the order of these texts gives the
    // stored value its meaning. Reordering them would change what existing cards show.
    for (const char* text : {"Nom de variable", "Libellé", "Libellé court", "Numéro de variable"})
        references.AddString(Literal(text));
    FillComboBox(GetItem(ReferenceKindId).GetHandle(), references);
    // OnQuestionChosen uses the combo position as the question's index in the survey, so these
    // names must stay in survey order.
    FillComboBox(GetItem(QuestionId).GetHandle(), CardQuestionNames(GetSurvey()));
    ObjectPage::PrepareControls();
}

void CardQuestionsPage::RequestTick(int id)
{
    // True means the box was ticked in a live window. A tick that only waits needs no Refresh: the
    // next load takes it and refreshes the page then.
    if (pending.Request(*this, id))
        Refresh();
}

Variant CardQuestionsPage::ReadTick(int id) const { return pending.Read(*this, id); }

void CardQuestionsPage::TakeCardLists(const Object* card)
{
    // The card is compared by address only, and copied is never dereferenced. A null card also
    // counts as taken, with empty lists.
    if (layout.keepsEdits && listsTaken && copied == card)
        return;
    // Both lists must be empty before ReadCard, because the characteristics version appends its
    // names instead of replacing them.
    names.clear();
    rules.clear();
    if (card != nullptr)
        ReadCard(*card, names, rules);
    copied = card;
    listsTaken = true;
}

void CardQuestionsPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    single = SingleObject(layout.kind, defaultStyle, selectionOnly);
    const auto read = [&](int number) { return ReadProperty(kind, number, defaultStyle, selectionOnly); };
    // Filling the name box can raise EN_CHANGE, which OnCommand would answer by ticking
    // NameShownId. While the update lasts, OnCommand passes such notifications to the base class
    // instead.
    BeginUpdate();
    SetItemText(NameId, single != nullptr ? CardName(*single) : String());
    EnableItem(NameId, single != nullptr);
    for (const Box& box : layout.boxes)
    {
        // For a tickable box, a waiting tick wins over the value read and is used up by this load.
        // A request for a box that is not tickable is not taken here.
        if (box.id == ReferenceKindId)
            SetComboIndex(box.id, read(box.number));
        else
            SetCheck(box.id, box.tickable ? pending.Take(box.id, read(box.number)) : read(box.number));
        if (box.id == layout.tableId)
            SetCheckText(layout.widthsOnId, layout.widthsId, read(CardWidthsProperty));
    }
    EndUpdate();
    // Relies on the ids from ListId (13) to RemoveId (18) being consecutive. ShowList below then
    // narrows the buttons to what the selected entry allows.
    for (int id = ListId; id <= RemoveId; ++id)
        EnableItem(id, single != nullptr);
    // Forgetting the earlier copy makes TakeCardLists read the card again, which drops edits not
    // yet applied. Layouts that keep edits skip this, and their lists survive a reload of the same
    // card.
    if (!layout.keepsEdits)
        listsTaken = false;
    TakeCardLists(single);
    ShowList(0);
    Refresh();
}

bool CardQuestionsPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const auto write = [&](int number, const Variant& value) {
        WriteProperty(kind, number, value, defaultStyle, selectionOnly);
    };
    if (single != nullptr && !defaultStyle)
    {
        const String name = GetItemText(NameId);
        // Only a name that differs is stored and reported, so an untouched box leaves the title
        // alone.
        if (name != CardName(*single))
        {
            single->SetTitle(name);
            NoteDirectChange();
        }
    }
    for (const Box& box : layout.boxes)
        write(box.number, box.id == ReferenceKindId ? GetComboIndex(box.id) : GetCheck(box.id));
    write(CardWidthsProperty, GetCheckedText(layout.widthsOnId, layout.widthsId));
    if (single != nullptr && !defaultStyle)
    {
        // With rulesWhenAny, three names and no rules pass null, and WriteCard leaves the card's
        // own rules in place. No names and no rules pass the empty list, which empties the card's
        // rules as well.
        const bool withRules = !layout.rulesWhenAny || !rules.empty() || names.empty();
        WriteCard(*single, names, withRules ? &rules : nullptr);
        if (withRules)
            rules.clear();
        single->MarkModified();
        NoteDirectChange();
    }
    return true;
}

void CardQuestionsPage::Refresh() const
{
    const bool table = IsItemChecked(layout.tableId);
    ShowItem(layout.widthsOnId, table);
    ShowItem(layout.widthsId, table);
    EnableItem(layout.widthsId, IsItemChecked(layout.widthsOnId));
}

int CardQuestionsPage::SelectedEntry() const
{
    // Gives -1 both for no selection and for a position beyond the working list, so callers need
    // only test the sign before indexing names. The rules list needs its own bounds check.
    const int i = GetListSelection(ListId);
    return i >= 0 && i < static_cast<int>(names.size()) ? i : -1;
}

bool CardQuestionsPage::EntryUsable(int entry) const
{
    if (entry < 0)
        return false;
    return !layout.needsQuestion || CardQuestionIndex(GetSurvey(), names[static_cast<std::size_t>(entry)]) >= 0;
}

void CardQuestionsPage::ShowList(int selected)
{
    const Survey* survey = GetSurvey();
    const bool numbered = NumberedQuestionNames();
    Strings texts;
    for (const String& name : names)
    {
        // A name that no question carries is shown as stored.
        const Question* question = survey != nullptr ? survey->FindQuestion(name) : nullptr;
        texts.AddString(question != nullptr ? question->GetName(numbered) : name);
    }
    FillListBox(GetItem(ListId).GetHandle(), texts);
    // The clamp keeps a selection after a removal: deleting entry 2 of three leaves two names, and
    // min(2, 1) selects entry 1. An empty list selects nothing.
    SetListSelection(ListId, names.empty() ? -1 : std::min(selected, static_cast<int>(names.size()) - 1));
    // In Windows a selection set by code sends no LBN_SELCHANGE, so the dependent controls are
    // updated by hand.
    OnSelection();
}

void CardQuestionsPage::OnSelection()
{
    const int i = SelectedEntry();
    const int n = static_cast<int>(names.size());
    SetComboSelection(QuestionId, i >= 0 ? CardQuestionIndex(GetSurvey(), names[static_cast<std::size_t>(i)]) : -1);
    // Without a single card the load has already disabled the list controls, and returning here
    // keeps them so.
    if (single == nullptr)
        return;
    const bool usable = EntryUsable(i);
    EnableItem(QuestionId, usable);
    EnableItem(RemoveId, usable);
    // With three entries, entry 0 can only go down, entry 2 only up, and entry 1 both ways.
    EnableItem(UpId, usable && i >= 1);
    EnableItem(DownId, usable && i <= n - 2);
    Refresh();
}

void CardQuestionsPage::OnQuestionChosen()
{
    const int i = SelectedEntry();
    const int chosen = GetComboSelection(QuestionId);
    const Survey* survey = GetSurvey();
    if (survey == nullptr || i < 0 || chosen < 0 || chosen >= survey->GetQuestionCount())
        return;
    // The entry keeps its rules.
    names[static_cast<std::size_t>(i)] = survey->GetQuestion(chosen)->GetName();
    ShowList(i);
}

void CardQuestionsPage::Move(int step)
{
    const int i = SelectedEntry();
    const int j = i + step;
    // The selection needs its own test: with none, i is -1 and a step of 1 gives j = 0, which
    // would pass the range check.
    if (i < 0 || j < 0 || j >= static_cast<int>(names.size()))
        return;
    std::swap(names[static_cast<std::size_t>(i)], names[static_cast<std::size_t>(j)]);
    // The rules list can be shorter than the names, so records are swapped only when both exist.
    if (i < static_cast<int>(rules.size()) && j < static_cast<int>(rules.size()))
        std::swap(rules[static_cast<std::size_t>(i)], rules[static_cast<std::size_t>(j)]);
    ShowList(j);
}

void CardQuestionsPage::Add()
{
    const Survey* survey = GetSurvey();
    if (single == nullptr || survey == nullptr || survey->GetQuestionCount() == 0)
        return;
    // Starts from the default variable card's rules when there is such a card, otherwise from a
    // default-constructed record.
    StatisticRules added;
    if (const auto* defaults = dynamic_cast<const VariableObject*>(GetObjectSheet().GetDefaultObject(KindVariableCard)))
        added = defaults->rules;
    // The card's common rules, when its records agree on how scales and numbers are counted.
    std::vector<String> cardNames;
    std::vector<StatisticRules> cardRules;
    // Reads the card's stored lists into fresh locals, so edits still waiting in the working lists
    // do not count.
    ReadCard(*single, cardNames, cardRules);
    // One record is not enough to count as agreement. Two records that both have scalesAsNumbers
    // set and numbersInClasses clear pass these on to the new entry; if either flag differs
    // between them, the defaults stay.
    bool common = cardRules.size() >= 2;
    for (const StatisticRules& r : cardRules)
        common = common && r.scalesAsNumbers == cardRules.front().scalesAsNumbers &&
                 r.numbersInClasses == cardRules.front().numbersInClasses;
    if (common)
    {
        const StatisticRules& first = cardRules.front();
        added.ignoreMissing = first.ignoreMissing;
        added.ignoreNotConcerned = first.ignoreNotConcerned;
        added.scalesAsNumbers = first.scalesAsNumbers;
        added.numbersInClasses = first.numbersInClasses;
    }
    // The new entry begins as the survey's first question and is selected, so the question combo
    // can change it at once. The same question may appear twice.
    names.push_back(survey->GetQuestion(0)->GetName());
    rules.push_back(added);
    ShowList(static_cast<int>(names.size()) - 1);
}

void CardQuestionsPage::Remove()
{
    const int i = SelectedEntry();
    if (i < 0)
        return;
    names.erase(names.begin() + i);
    if (i < static_cast<int>(rules.size()))
        rules.erase(rules.begin() + i);
    // The same index now holds the entry that followed the removed one; ShowList steps back when
    // the last one went.
    ShowList(i);
}

bool CardQuestionsPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    // Commands without a control, and those raised while a load fills the boxes, go to the base
    // class. Past this point, typing in the name box also ticks NameShownId.
    if (control == nullptr || IsUpdating())
        return ObjectPage::OnCommand(id, code, control);
    if (item == ListId && code == platform::LBN_SELCHANGE)
        OnSelection();
    else if (item == QuestionId && code == platform::CBN_SELCHANGE)
        OnQuestionChosen();
    else if (code == platform::BN_CLICKED && item == UpId)
        Move(-1);
    else if (code == platform::BN_CLICKED && item == DownId)
        Move(1);
    else if (code == platform::BN_CLICKED && item == AddId)
        Add();
    else if (code == platform::BN_CLICKED && item == RemoveId)
        Remove();
    else if (item == NameId && code == platform::EN_CHANGE)
        CheckItem(NameShownId, true);
    else if (code == platform::BN_CLICKED && (item == layout.tableId || item == layout.widthsOnId || item == ReferencesId))
        Refresh();
    else
        return ObjectPage::OnCommand(id, code, control);
    return true;
}

// The three closing flags mean that an entry stays editable even if its question is gone, that
// edits survive a reload of the same card, and that the group's rules are replaced only when there
// are rules to give or no questions left.
GroupContentPage::GroupContentPage(ObjectProperties& owner)
    : CardQuestionsPage(owner, "IDD_OBJPAGE_GROUPCONTENT",
                        {KindGroupCard,
                         {{NameShownId, CardNameProperty, false},
                          {ReferencesId, 179, false},
                          {ReferenceKindId, 180, false},
                          {DescriptionId, 143, false},
                          {ValuesId, 144, true},
                          {TableId, 145, true},
                          {ChartId, 146, true}},
                         TableId, WidthsOnId, WidthsId, false, true, true})
{
}

void GroupContentPage::ReadCard(const Object& card, std::vector<String>& cardNames,
                                std::vector<StatisticRules>& cardRules) const
{
    if (const auto* group = dynamic_cast<const GroupObject*>(&card))
    {
        cardNames = group->variables;
        cardRules = group->rules;
    }
}

void GroupContentPage::WriteCard(Object& card, const std::vector<String>& cardNames,
                                 std::vector<StatisticRules>* cardRules) const
{
    if (auto* group = dynamic_cast<GroupObject*>(&card))
    {
        group->variables = cardNames;
        // Null means the group keeps its rules. EvenRules runs in either case, after both lists
        // are in place.
        if (cardRules != nullptr)
            group->rules = *cardRules;
        group->EvenRules();
    }
}

String GroupContentPage::CardName(const Object& card) const
{
    const auto* group = dynamic_cast<const GroupObject*>(&card);
    return group != nullptr ? group->GetName() : String();
}

// Here the list controls need an existing question, each load reads the card afresh, and the rules
// are passed on every apply. Property 144 belongs to CommentId on this page, but to ValuesId on
// the group page.
CharacteristicsContentPage::CharacteristicsContentPage(ObjectProperties& owner)
    : CardQuestionsPage(owner, "IDD_OBJPAGE_CHARCONTENT",
                        {KindCharacteristics,
                         {{NameShownId, CardNameProperty, false},
                          {ReferencesId, 179, false},
                          {ReferenceKindId, 180, false},
                          {DescriptionId, 143, false},
                          {TableId, 145, true},
                          {CommentId, 144, false},
                          {ChartId, 146, true}},
                         TableId, WidthsOnId, WidthsId, true, false, false})
{
}

// The base class calls this after a selection change and after a click on ReferencesId, which
// keeps the rules button and the reference combo in step with both.
void CharacteristicsContentPage::Refresh() const
{
    CardQuestionsPage::Refresh();
    EnableItem(ReferenceKindId, IsItemChecked(ReferencesId));
    const int entry = SelectedEntry();
    EnableItem(RulesId, GetSingleCard() != nullptr && EntryUsable(entry));
}

bool CharacteristicsContentPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int entry = SelectedEntry();
    // An entry without a rules record falls through to the base class, so the indexing below stays
    // in range.
    if (control == nullptr || code != platform::BN_CLICKED || static_cast<int>(id) != RulesId || entry < 0 ||
        entry >= static_cast<int>(rules.size()))
        return CardQuestionsPage::OnCommand(id, code, control);
    const Survey* survey = GetSurvey();
    const Question* question = survey != nullptr ? survey->FindQuestion(names[static_cast<std::size_t>(entry)]) : nullptr;
    // The dialog is given the working list's record, not the card's; the card receives the rules
    // on apply. The question is null when no survey question has the entry's name.
    StatisticRulesDialog dialog(rules[static_cast<std::size_t>(entry)], GetStudy(), question);
    (void)dialog.DoModal(Window::GetHandle());
    return true;
}

// Names are appended while rules are replaced, so the caller must pass an empty name list.
void CharacteristicsContentPage::ReadCard(const Object& card, std::vector<String>& cardNames,
                                          std::vector<StatisticRules>& cardRules) const
{
    if (const auto* table = dynamic_cast<const CharacteristicsObject*>(&card))
    {
        for (int i = 0; i < table->variables.GetCount(); ++i)
            cardNames.push_back(table->variables.GetAt(i));
        cardRules = table->rules;
    }
}

void CharacteristicsContentPage::WriteCard(Object& card, const std::vector<String>& cardNames,
                                           std::vector<StatisticRules>* cardRules) const
{
    if (auto* table = dynamic_cast<CharacteristicsObject*>(&card))
    {
        // The list is built afresh and then assigned whole, so names removed on the page also
        // leave the card.
        Strings list;
        for (const String& name : cardNames)
            list.AddString(name);
        table->variables = list;
        if (cardRules != nullptr)
            table->rules = *cardRules;
    }
}

String CharacteristicsContentPage::CardName(const Object& card) const
{
    const auto* table = dynamic_cast<const CharacteristicsObject*>(&card);
    return table != nullptr ? table->GetName() : String();
}
