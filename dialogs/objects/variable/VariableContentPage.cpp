/*
 * Carries the contents of variable cards between their numbered properties and the controls of one
 * page: a load fills the controls and an apply writes them back under the same numbers. The
 * question is the exception, since it is set directly on one card, which the page keeps from the
 * load to the apply. Ticks asked for by other pages are merged in by the load. What shows and what
 * is enabled is worked out from the boxes after a load, a tick or a click.
 */
#include "dialogs/objects/variable/VariableContentPage.h"

#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/study/QuestionDialog.h"
#include "forms/dialogs/CardProfileDialogs.h"
#include "objects/cards/variable/VariableObject.h"
#include "platform/win/WinConstants.h"
#include "survey/Survey.h"
#include "ui/window/ControlFunctions.h"

namespace {

struct CheckProperty
{
    int id;
    int number;
};
// In the order they are read.
constexpr CheckProperty Checks[] = {
    {VariableContentPage::TitleId, 142},       {VariableContentPage::VariableNameId, 180},
    {VariableContentPage::NumberId, 181},      {VariableContentPage::DescriptionId, 143},
    {VariableContentPage::ColumnTitlesId, 230},
};
// The boxes the other pages may tick.
constexpr CheckProperty TickedChecks[] = {
    {VariableContentPage::ValuesId, 144},
    {VariableContentPage::TableId, 145},
    {VariableContentPage::ChartId, 146},
};
constexpr int TitleTextProperty = 179;
constexpr int WidthsProperty = 58;

} // namespace

VariableContentPage::VariableContentPage(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_VARCONTENT")
{
    SetTitle(Literal("Contenu").GetText());
}

VariableContentPage* VariableContentPage::Of(const ObjectProperties& owner)
{
    // The cast gives null for a page of another class, so the first content page found is the
    // answer.
    for (int i = 0; i < owner.GetPageCount(); ++i)
        if (auto* page = dynamic_cast<VariableContentPage*>(owner.GetPage(i)))
            return page;
    return nullptr;
}

void VariableContentPage::PrepareControls()
{
    Strings texts;
    texts.AddString(Literal("Libellé"));
    texts.AddString(Literal("Libellé court"));
    FillComboBox(GetItem(TitleTextId).GetHandle(), texts);
    FillComboBox(GetItem(QuestionId).GetHandle(), CardQuestionNames(GetSurvey()));
    ObjectPage::PrepareControls();
}

void VariableContentPage::RequestTick(int id)
{
    // Only a tick made at once needs the refresh: a box ticked by code sends no click, so
    // OnCommand would not do it.
    if (pending.Request(*this, id))
        Refresh();
}

Variant VariableContentPage::ReadTick(int id) const { return pending.Read(*this, id); }

void VariableContentPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // Null when there is no single object or it is of another class; the question controls are
    // then disabled and the apply leaves the question alone.
    single = dynamic_cast<VariableObject*>(SingleObject(kind, defaultStyle, selectionOnly));
    const auto read = [&](int number) { return ReadProperty(kind, number, defaultStyle, selectionOnly); };
    BeginUpdate();
    for (const CheckProperty& check : Checks)
        SetCheck(check.id, read(check.number));
    SetCheckCombo(TitleTextOnId, TitleTextId, read(TitleTextProperty));
    // A waiting tick wins over the value read, so a part another page asked for is ticked even if
    // the cards have it off.
    for (const CheckProperty& check : TickedChecks)
        SetCheck(check.id, pending.Take(check.id, read(check.number)));
    SetCheckText(WidthsOnId, WidthsId, read(WidthsProperty));
    SetComboSelection(QuestionId, single != nullptr ? CardQuestionIndex(GetSurvey(), single->variableName) : -1);
    EndUpdate();
    for (int id : {QuestionLabelId, QuestionId, QuestionButtonId})
        EnableItem(id, single != nullptr);
    Refresh();
}

bool VariableContentPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const auto write = [&](int number, const Variant& value) {
        WriteProperty(kind, number, value, defaultStyle, selectionOnly);
    };
    for (const CheckProperty& check : Checks)
        write(check.number, GetCheck(check.id));
    write(TitleTextProperty, GetCheckCombo(TitleTextOnId, TitleTextId));
    for (const CheckProperty& check : TickedChecks)
        write(check.number, GetCheck(check.id));
    write(WidthsProperty, GetCheckedText(WidthsOnId, WidthsId));
    const Survey* survey = GetSurvey();
    // The row serves as the question's index in the survey, so the list must keep the survey's
    // order. With 3 questions, rows 0 to 2 pass, while -1 (no choice) changes nothing.
    const int chosen = GetComboSelection(QuestionId);
    if (single != nullptr && !defaultStyle && survey != nullptr && chosen >= 0 && chosen < survey->GetQuestionCount())
    {
        const String name = survey->GetQuestion(chosen)->GetName();
        // Compared first so that applying the same question again does not mark the card modified.
        if (name != single->variableName)
        {
            single->variableName = name;
            single->MarkModified();
            NoteDirectChange();
        }
    }
    return true;
}

void VariableContentPage::Refresh() const
{
    // Two levels: the title box decides whether its details show, and the text's own box whether
    // the text list can be used. The table and its widths work the same way.
    const bool title = IsItemChecked(TitleId);
    for (int id : {TitleTextOnId, TitleTextId, VariableNameId, NumberId})
        ShowItem(id, title);
    EnableItem(TitleTextId, IsItemChecked(TitleTextOnId));
    const bool table = IsItemChecked(TableId);
    for (int id : {ColumnTitlesId, WidthsOnId, WidthsId})
        ShowItem(id, table);
    EnableItem(WidthsId, IsItemChecked(WidthsOnId));
}

bool VariableContentPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    if (control != nullptr && code == platform::BN_CLICKED &&
        (item == TitleId || item == TitleTextOnId || item == TableId || item == WidthsOnId))
    {
        Refresh();
        return true;
    }
    if (control != nullptr && code == platform::BN_CLICKED && item == QuestionButtonId)
    {
        EditChosenQuestion();
        return true;
    }
    return ObjectPage::OnCommand(id, code, control);
}

// A new name and new labels go through the study; the list is filled again
// with the question still chosen.
void VariableContentPage::EditChosenQuestion()
{
    Survey* survey = GetSurvey();
    const int chosen = GetComboSelection(QuestionId);
    if (single == nullptr || survey == nullptr || chosen < 0 || chosen >= survey->GetQuestionCount())
        return;
    Question& question = *survey->GetQuestion(chosen);
    if (!EditQuestionInStudy(Window::GetHandle(), GetStudy(), question))
        return;
    NoteDirectChange();
    BeginUpdate();
    FillComboBox(GetItem(QuestionId).GetHandle(), CardQuestionNames(survey));
    // The edit may have renamed the question, so its row is looked up by the name it has now.
    SetComboSelection(QuestionId, CardQuestionIndex(survey, question.GetName()));
    EndUpdate();
}
