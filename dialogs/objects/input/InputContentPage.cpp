/*
 * Edits how question objects show their parts and, when the scope gives one question object, which
 * questions it holds. Loading copies properties into controls through a table, and copies the
 * object's question names into a list kept by the page. Clicks and choices then change only the
 * controls and that list, except for the question dialog, which changes the question at once.
 * Applying writes the table's properties back, then the media file, random draw and names of the
 * single object. One refresh derives what is shown and enabled from the current state.
 */
#include "dialogs/objects/input/InputContentPage.h"

#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/input/InputZoneFields.h"
#include "dialogs/study/QuestionDialog.h"
#include "dialogs/study/insertion/MediaFileChoice.h"
#include "forms/question/InputObject.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

namespace {

constexpr int LabelShownProperty = 33;
constexpr int OpacityProperty = 43;
// Row of "En fond" in the position list, counted from 0; it depends on the order of the texts
// given in PrepareControls.
constexpr int BackgroundPosition = 2;
// The colour value keeps blue in its high byte and red in its low byte.
constexpr platform::ColorRef HintColour = 0xFF0000; // blue

// Each row gives a property number, the sort of control and the control's id, and serves both
// loading and applying. {41, Text, 9}, for example, ties property 41 to LabelWidthId. Properties
// 33 and 43 are left out because the page handles them itself: one spans a check box and a list,
// the other is shown as a percentage.
constexpr ZoneField Fields[] = {
    {32, ZoneControl::Check, 3},  {34, ZoneControl::Check, 6},  {35, ZoneControl::Check, 7},
    {40, ZoneControl::Check, 8},  {41, ZoneControl::Text, 9},   {36, ZoneControl::Check, 10},
    {37, ZoneControl::Check, 11}, {38, ZoneControl::Check, 12}, {42, ZoneControl::Combo, 16},
    {45, ZoneControl::Check, 17}, {46, ZoneControl::Text, 18},  {44, ZoneControl::Combo, 19},
    {39, ZoneControl::Radio, 22}, {72, ZoneControl::Check, 24},
};

void FillTexts(const ObjectPage& page, int id, std::initializer_list<const char*> texts)
{
    Strings list;
    for (const char* text : texts)
        list.AddString(Literal(text));
    FillComboBox(page.GetItem(id).GetHandle(), list);
}

} // namespace

InputContentPage::InputContentPage(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_INPUTCONTENT")
{
    SetTitle(Literal("Contenu").GetText());
}

void InputContentPage::PrepareControls()
{
    FillTexts(*this, LabelKindId, {"Libellé", "Libellé court"});
    FillTexts(*this, PositionId, {"A gauche", "Au-dessus", "En fond"});
    FillTexts(*this, BackgroundModeId, {"Centrer", "Etirer", "Répéter"});
    FillQuestionNames();
    // Up and down arrows, a plus and the delete cross; a button whose picture is missing keeps its caption.
    const std::pair<int, unsigned> pictures[] = {{UpId, 33031}, {DownId, 32949}, {AddId, 33132}, {RemoveId, 32940}};
    // One index walks both arrays, so the pictures and listButtons must keep the same number of
    // entries.
    for (std::size_t i = 0; i < listButtons.size(); ++i)
        (void)listButtons[i].ReplaceWithIcon(pictures[i].first, pictures[i].second, Window::GetHandle());
}

// Rebuilds questionNames in survey order and fills both lists from it, so a row number in either
// list is also an index into questionNames. The selections and lookups of the other methods rely
// on this.
void InputContentPage::FillQuestionNames()
{
    questionNames.RemoveAll();
    if (const Survey* survey = GetSurvey())
        for (int i = 0; i < survey->GetQuestionCount(); ++i)
            questionNames.AddString(survey->GetQuestion(i)->GetName());
    FillComboBox(GetItem(QuestionId).GetHandle(), questionNames);
    FillComboBox(GetItem(PickerId).GetHandle(), questionNames);
}

void InputContentPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // Null when there is no single InputObject; the controls that concern one object are then
    // cleared and disabled below.
    target = dynamic_cast<InputObject*>(SingleObject(kind, defaultStyle, selectionOnly));
    BeginUpdate();
    LoadZoneFields(*this, Fields, kind, defaultStyle, selectionOnly);
    SetCheckCombo(LabelId, LabelKindId, ReadProperty(kind, LabelShownProperty, defaultStyle, selectionOnly));
    const Variant opacity = ReadProperty(kind, OpacityProperty, defaultStyle, selectionOnly);
    SetItemText(OpacityId, opacity.IsEmpty() ? String(IndeterminateText) : FormatPercent(opacity.ToDouble(), 0));
    SetItemText(MediaFileId, target ? target->mediaFile : String());
    // The group is used only from two names up. An object holding {A} leaves it empty and shows A
    // in the question list; one holding {A, B} copies both names into it.
    group.RemoveAll();
    if (target != nullptr && target->names.GetCount() > 1)
        group.Assign(target->names);
    SetComboSelection(QuestionId, target && target->names.GetCount() > 0
                                      ? questionNames.IndexOf(target->names.GetAt(0), false)
                                      : -1);
    CheckItem(DrawId, target != nullptr && !target->randomDraw.IsEmpty());
    SetItemText(DrawListId, target ? target->randomDraw : String());
    for (int id : {MediaFileId, MediaButtonId, QuestionId, GroupId, PickerId, DrawId, DrawListId})
        EnableItem(id, target != nullptr);
    EndUpdate();
    // Must come before UpdateControls, which reads the selected row to set the picker and the
    // arrows. With an empty group, -1 selects nothing.
    FillGroup(group.GetCount() > 0 ? 0 : -1);
    UpdateControls();
}

// Fills the list box anew from group and selects a row again. LB_SETCURSEL sends no LBN_SELCHANGE,
// so the callers have to refresh the other controls themselves.
void InputContentPage::FillGroup(int selected) const
{
    FillListBox(GetItem(GroupId).GetHandle(), group);
    (void)platform::SendMessage(GetItem(GroupId).GetHandle(), platform::LB_SETCURSEL,
                                static_cast<platform::WPARAM>(selected), 0);
}

// LB_GETCURSEL answers LB_ERR, which is -1, when no row is selected, so callers test for a
// negative value.
int InputContentPage::GroupSelection() const
{
    return static_cast<int>(platform::SendMessage(GetItem(GroupId).GetHandle(), platform::LB_GETCURSEL, 0, 0));
}

void InputContentPage::UpdateControls() const
{
    const bool title = IsItemChecked(TitleId);
    ShowItemRange(*this, 4, 9, title);
    EnableItem(LabelKindId, IsItemChecked(LabelId));
    EnableItem(LabelWidthId, IsItemChecked(FixedLabelWidthId));
    const bool media = IsItemChecked(MediaId);
    const bool background = GetComboSelection(PositionId) == BackgroundPosition;
    ShowItemRange(*this, 13, 16, media);
    // A media width has a use only when the media is not behind the text. Media ticked with
    // position 2 therefore hides 17 and 18 and shows 19 to 21.
    ShowItems(*this, {FixedMediaWidthId, MediaWidthId}, media && !background);
    ShowItemRange(*this, 19, 21, media && background);
    EnableItem(MediaWidthId, IsItemChecked(FixedMediaWidthId));
    const bool grouped = group.GetCount() > 1;
    // A group of two or more outranks the draw box: with the box ticked and three names, draws is
    // false, the box is hidden and controls 28 to 34 show. Draw, single question and group are
    // layouts that exclude one another.
    const bool draws = IsItemChecked(DrawId) && !grouped;
    ShowItems(*this, {DrawId}, !grouped);
    ShowItems(*this, {DrawListId, DrawHintId}, draws);
    ShowItemRange(*this, 25, 27, !draws && group.GetCount() == 0);
    ShowItemRange(*this, 28, 34, !draws && group.GetCount() > 0);
    ShowItem(RandomOrderId, group.GetCount() >= 2 && !draws);
    EnableItem(QuestionButtonId, target != nullptr && GetComboSelection(QuestionId) >= 0);
    const int selected = GroupSelection();
    // The picker mirrors the selected entry. A name not found among the survey's questions gives a
    // negative row, which disables the picker.
    const int picked = selected >= 0 ? questionNames.IndexOf(group.GetAt(selected), false) : -1;
    SetComboSelection(PickerId, picked);
    EnableItem(PickerId, target != nullptr && picked >= 0);
    // Of three entries, row 0 can only go down and row 2 only up; with nothing selected both
    // arrows are disabled.
    EnableItem(UpId, target != nullptr && selected > 0);
    EnableItem(DownId, target != nullptr && selected >= 0 && selected < group.GetCount() - 1);
    EnableItem(AddId, target != nullptr && questionNames.GetCount() > 0);
    EnableItem(RemoveId, target != nullptr && group.GetCount() > 1);
}

// Reorders the page's copy only; the object receives the new order on apply. In {A, B, C} with A
// selected and a step of 1, removing A leaves {B, C}, and inserting it at index 1 gives {B, A, C}.
void InputContentPage::MoveEntry(int step)
{
    const int selected = GroupSelection();
    const int other = selected + step;
    // Testing other alone would not do: with no selection, -1 plus a step of 1 gives 0, which lies
    // within the range.
    if (selected < 0 || other < 0 || other >= group.GetCount())
        return;
    // Copied before the removal, since the entry is gone afterwards.
    const String moved = group.GetAt(selected);
    group.RemoveAndDelete(selected);
    group.InsertCopy(other, moved);
    FillGroup(other);
}

// The survey's first question serves as a starting value and is selected, so the picker can
// replace it at once. The same name may appear twice.
void InputContentPage::AddEntry()
{
    if (questionNames.GetCount() == 0)
        return;
    group.AddString(questionNames.GetAt(0));
    FillGroup(group.GetCount() - 1);
}

void InputContentPage::RemoveEntry()
{
    const int selected = GroupSelection();
    if (selected < 0 || group.GetCount() <= 1)
        return;
    group.RemoveAndDelete(selected);
    // Keeps the same row selected, or the new last one: removing row 2 of three leaves two
    // entries, and min(2, 1) selects row 1.
    FillGroup(std::min(selected, group.GetCount() - 1));
}

// Replaces the selected entry by removing it and inserting the picked name at the same index, so
// the other entries keep their order.
void InputContentPage::PickEntry()
{
    const int selected = GroupSelection();
    const int picked = GetComboSelection(PickerId);
    if (selected < 0 || picked < 0)
        return;
    group.RemoveAndDelete(selected);
    group.InsertCopy(selected, questionNames.GetAt(picked));
    FillGroup(selected);
}

// The chosen question in the question dialog: a new name and new labels go
// through the study, and the list keeps the question chosen.
void InputContentPage::EditChosenQuestion()
{
    Survey* survey = GetSurvey();
    const int chosen = GetComboSelection(QuestionId);
    Question* question = survey && chosen >= 0 ? survey->FindQuestion(questionNames.GetAt(chosen)) : nullptr;
    if (!question)
        return;
    if (!EditQuestionInStudy(Window::GetHandle(), GetStudy(), *question))
        return;
    NoteDirectChange();
    // The selected row is read before the lists are refilled, so that it can be selected again
    // below.
    const int entry = GroupSelection();
    FillQuestionNames();
    BeginUpdate();
    // The dialog may have renamed the question, so its row is looked up with the current name in
    // the refilled list.
    SetComboSelection(QuestionId, questionNames.IndexOf(question->GetName(), false));
    EndUpdate();
    FillGroup(entry);
    UpdateControls();
}

void InputContentPage::ChooseMedia() const
{
    if (const Study* study = GetStudy())
    {
        // Only the text field changes here; the object gets the file in ApplyQuestions. An empty
        // choice leaves the field as it was.
        const File chosen = ChooseMediaFile(*study, MediaFileKind::Any);
        if (!chosen.IsEmpty())
            SetItemText(MediaFileId, chosen);
    }
}

bool InputContentPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    ApplyZoneFields(*this, Fields, kind, defaultStyle, selectionOnly);
    WriteProperty(kind, LabelShownProperty, GetCheckCombo(LabelId, LabelKindId), defaultStyle, selectionOnly);
    const Variant opacity = GetText(OpacityId);
    // An empty value writes nothing, so the objects keep the opacity they have.
    if (!opacity.IsEmpty())
        WriteProperty(kind, OpacityProperty, Variant(ParsePercent(opacity.ToString())), defaultStyle, selectionOnly);
    if (target != nullptr && !defaultStyle)
        ApplyQuestions();
    return true;
}

void InputContentPage::ApplyQuestions()
{
    InputObject& object = *target;
    // These copies are compared with the object at the end to tell whether anything really
    // changed.
    const Strings namesBefore = object.names;
    const String mediaBefore = object.mediaFile;
    const String drawBefore = object.randomDraw;
    object.mediaFile = GetItemText(MediaFileId);
    // Same rule as in UpdateControls: a tick left on the hidden box has no effect once the group
    // has two entries.
    const bool draws = IsItemChecked(DrawId) && group.GetCount() <= 1;
    object.randomDraw = draws ? GetItemText(DrawListId) : String();
    // The whole group is stored only if the object held several names and the page still lists
    // several. {A, B} reduced to {A} is stored as the one name A; an object holding {A}, with C
    // chosen in the question list, ends with {C}.
    if (draws || namesBefore.GetCount() < 2 || group.GetCount() < 2)
    {
        const int chosen = GetComboSelection(QuestionId);
        const String single = group.GetCount() == 1 ? group.GetAt(0) : questionNames.GetAt(chosen);
        if (group.GetCount() == 1 || chosen >= 0)
        {
            object.names.RemoveAll();
            object.names.AddString(single);
        }
    }
    else
        object.names.Assign(group);
    if (!object.names.Equals(namesBefore, true) || object.mediaFile != mediaBefore || object.randomDraw != drawBefore)
    {
        // Runs once names, media file and draw are all set, and only on a difference, so applying
        // an unchanged page leaves the object unmarked.
        object.MarkModified();
        object.Recompute();
        NoteDirectChange();
    }
}

bool InputContentPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    // BN_CLICKED is 0, the code that menu commands carry too, so a null control handle tells those
    // apart. During an update the messages come from filling the controls and must not count as
    // edits.
    if (control == nullptr || IsUpdating())
        return ObjectPage::OnCommand(id, code, control);
    const int item = static_cast<int>(id);
    if (code == platform::BN_CLICKED)
    {
        if (item == UpId || item == DownId)
            MoveEntry(item == UpId ? -1 : 1);
        else if (item == AddId)
            AddEntry();
        else if (item == RemoveId)
            RemoveEntry();
        else if (item == MediaButtonId)
            ChooseMedia();
        else if (item == QuestionButtonId)
            EditChosenQuestion();
        else if (item != TitleId && item != LabelId && item != FixedLabelWidthId && item != MediaId &&
                 item != FixedMediaWidthId && item != DrawId)
            return ObjectPage::OnCommand(id, code, control);
        // Reached by the buttons handled above and by the check boxes named in the last test,
        // whose only effect is on what is shown.
        UpdateControls();
        return true;
    }
    if ((code == platform::CBN_SELCHANGE && (item == PositionId || item == PickerId || item == QuestionId)) ||
        (code == platform::LBN_SELCHANGE && item == GroupId))
    {
        // Must precede the refresh, which sets the picker from the group's selected entry and
        // would undo the choice.
        if (item == PickerId)
            PickEntry();
        UpdateControls();
        return true;
    }
    return ObjectPage::OnCommand(id, code, control);
}

platform::LRESULT InputContentPage::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // A nonzero result is the brush Windows paints the background with; zero leaves the message to
    // the base class.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = platform::ColourStaticsText(wParam, lParam, {DrawHintId}, HintColour))
            return brush;
    return ObjectPage::WindowProc(message, wParam, lParam);
}
