/*
 * Edits the entry rules of question objects and, when one question is found for the scope, the
 * limits and automatic kind kept in its record. Loading finds that target and fills the controls;
 * the condition and the category conditions are held in members until the page is applied.
 * Applying writes the shared rules to the scope as properties, then the question's own data
 * straight into its record. The formula is the exception: its editor acts on the question at once.
 * Which controls show depends on the question's type and on the ticked boxes.
 */
#include "dialogs/objects/input/InputControlPage.h"

#include "dialogs/objects/ObjectPageProfiles.h"
#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/study/ItemsVisibilityDialog.h"
#include "forms/question/InputObject.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "survey/Question.h"
#include "survey/xml/QuestionXML.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

namespace {

constexpr int ActiveProperty = 3;
constexpr int ConditionProperty = 4;
constexpr int CodeListProperty = 67;
constexpr int NotEnterableProperty = 73;
constexpr int MandatoryProperty = 74;
constexpr int CodeListFileProperty = 78;
constexpr platform::ColorRef HintColour = 0xFF0000; // blue

// ClosedTypes is a mask, so one test covers the closed types together. Type 0, which
// UpdateControls uses when there is no question, gives false.
bool IsClosedType(unsigned type) { return (type & ClosedTypes) != 0; }

} // namespace

InputControlPage::InputControlPage(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_INPUTCONTROL")
{
    SetTitle(Literal("Contrôle").GetText());
}

void InputControlPage::PrepareControls() { FillComboBox(GetItem(AutomaticKindId).GetHandle(), AutomaticKindTexts()); }

void InputControlPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // Must be set first: LoadQuestion, UpdateControls and the apply methods work on this target
    // until the next load.
    target = FindInputTarget(*this, kind, defaultStyle, selectionOnly);
    BeginUpdate();
    SetCheck(NotEnterableId, ReadProperty(kind, NotEnterableProperty, defaultStyle, selectionOnly));
    SetCheck(MandatoryId, ReadProperty(kind, MandatoryProperty, defaultStyle, selectionOnly));
    // A default style has no condition of its own here, so its controls are hidden and neither
    // condition property is read or written.
    for (int id : {ConditionId, ConditionButtonId, ConditionTextId})
        ShowItem(id, !defaultStyle);
    if (!defaultStyle)
    {
        Variant active = ReadProperty(kind, ActiveProperty, false, selectionOnly);
        const Variant condition = ReadProperty(kind, ConditionProperty, false, selectionOnly);
        // Without a condition the active state is emptied too, whatever was read, and
        // ApplyCondition writes nothing for an empty state.
        if (condition.IsEmpty())
            active = Variant();
        // Keeps the expression between loading and applying; the text control shows only a
        // description of it.
        working.expression = condition.IsEmpty() ? String() : condition.ToString();
        SetCheck(ConditionId, active);
        SetItemText(ConditionTextId, DescribePageProfile(*this, working));
    }
    LoadQuestion();
    SetCheck(CodeListId, ReadProperty(kind, CodeListProperty, defaultStyle, selectionOnly));
    SetItemText(CodeListFileId, target.object ? target.object->GetProperty(CodeListFileProperty).ToString() : String());
    EndUpdate();
    UpdateControls();
}

// Fills the fields that belong to one question. Without a question the record is null, and the
// same lines clear the texts and untick the boxes.
void InputControlPage::LoadQuestion()
{
    const Question* question = target.question;
    const QuestionRecord* record = question ? &question->GetRecord() : nullptr;
    // A single answer is one answer, whatever the record says of more.
    const bool several = question && (question->GetType() == TypeMultiple || question->GetType() == TypeOrdered);
    SetItemText(CountId, record ? Variant(several ? std::max(record->MaxReponses, 1) : 1).ToString() : String());
    SetItemText(MinimumId, record ? FormatQuestionBound(record->MinNombre) : String());
    SetItemText(MaximumId, record ? FormatQuestionBound(record->MaxNombre) : String());
    SetItemText(StartId, record ? FormatStoredDate(*question, record->MinDate) : String());
    SetItemText(EndId, record ? FormatStoredDate(*question, record->MaxDate) : String());
    // A negative value means no automatic kind. Kind 2 ticks the box and selects row 2; -1 unticks
    // it but selects row 0, so that ticking it later starts from a valid row.
    const int automatic = question ? question->GetSystemKind() : -1;
    CheckItem(AutomaticId, automatic >= 0);
    SetComboSelection(AutomaticKindId, std::max(automatic, 0));
    SetItemText(FormulaTextId, record ? record->Basic.value_or(String()) : String());
    CheckItem(OtherId, record && (record->Attributs & QuestionOtherPrecise) != 0);
    CheckItem(DynamicId, question && target.object->dynamicItems != 0);
    dynamicConditions = record ? record->RestrictionMod.value_or(String()) : String();
}

// The editor acts on the question itself, so the formula is read back from the record and the
// change is noted now rather than on apply. If computed comes back false the automatic box is
// unticked, and ApplyQuestion then removes the kind.
void InputControlPage::EditFormula()
{
    bool computed = true;
    if (!EditAutomaticFormula(*this, *target.question, computed))
        return;
    NoteDirectChange();
    SetItemText(FormulaTextId, target.question->GetRecord().Basic.value_or(String()));
    if (!computed)
        CheckItem(AutomaticId, false);
    UpdateControls();
}

void InputControlPage::UpdateControls() const
{
    const Question* question = target.question;
    const unsigned type = question ? question->GetType() : 0;
    for (int id : {CountLabelId, CountId})
        ShowItem(id, IsClosedType(type));
    // The count can be typed only for multiple or ordered questions, and only while the owner is
    // newly made; ApplyQuestion tests the latter again before storing it.
    EnableItem(CountId, (type == TypeMultiple || type == TypeOrdered) && GetOwner().IsMadeNew());
    // Ids 6 to 9 take in both numeric bounds, and 10 to 14 below both dates, so each range follows
    // one question type.
    for (int id = 6; id <= 9; ++id)
        ShowItem(id, type == TypeNumeric);
    for (int id = 10; id <= 14; ++id)
        ShowItem(id, type == TypeDate);
    EnableItem(SkipButtonId, IsItemChecked(SkipId));
    const bool automatic = question != nullptr && IsItemChecked(AutomaticId);
    EnableItem(AutomaticId, question != nullptr);
    EnableItem(AutomaticKindId, automatic);
    // Only row 0 of the automatic kinds goes with a formula; any other row hides the formula's
    // text and button.
    const bool formula = automatic && GetComboSelection(AutomaticKindId) == 0;
    ShowItem(FormulaTextId, formula);
    ShowItem(FormulaButtonId, formula);
    EnableItem(FormulaButtonId, formula);
    EnableItem(DynamicId, question != nullptr);
    EnableItem(DynamicButtonId, question != nullptr && IsItemChecked(DynamicId));
    EnableItem(OtherId, question != nullptr);
    EnableItem(ConditionButtonId, IsItemChecked(ConditionId));
    ShowItem(ConditionTextId, IsItemChecked(ConditionId) && !GetOwner().IsDefaultStyle());
    const bool codeList = target.object != nullptr && IsItemChecked(CodeListId);
    for (int id : {CodeListButtonId, CodeListFileId})
        EnableItem(id, codeList);
}

// Writes the shared rules for the scope given, and the question's data only outside a default
// style. It returns true in all cases, so this page never holds back the apply.
bool InputControlPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    WriteProperty(kind, NotEnterableProperty, GetCheck(NotEnterableId), defaultStyle, selectionOnly);
    WriteProperty(kind, MandatoryProperty, GetCheck(MandatoryId), defaultStyle, selectionOnly);
    if (!defaultStyle)
        ApplyCondition(kind, selectionOnly);
    if (target.question != nullptr && !defaultStyle)
        ApplyQuestion();
    WriteProperty(kind, CodeListProperty, GetCheck(CodeListId), defaultStyle, selectionOnly);
    if (target.object != nullptr && !defaultStyle)
    {
        const Variant file = GetText(CodeListFileId);
        // An empty field leaves the stored file as it is, and an equal one is skipped so that no
        // change is noted.
        if (!file.IsEmpty() && file.ToString() != target.object->GetProperty(CodeListFileProperty).ToString())
        {
            target.object->SetProperty(CodeListFileProperty, file);
            NoteDirectChange();
        }
    }
    return true;
}

void InputControlPage::ApplyCondition(unsigned kind, bool selectionOnly)
{
    Variant active = GetCheck(ConditionId);
    // A ticked condition without an expression brings a warning and writes neither property; the
    // rest of the page is still applied.
    if (!active.IsEmpty() && active.ToInt() != 0 && working.expression.IsEmpty())
    {
        (void)ShowWarning(Literal("La définition du filtre est incomplète"));
        return;
    }
    // An empty state writes nothing, so the objects keep the conditions they have.
    if (active.IsEmpty())
        return;
    WriteProperty(kind, ActiveProperty, active, false, selectionOnly);
    // Written for an unticked box as well: the condition becomes inactive, but its expression is
    // kept.
    WriteProperty(kind, ConditionProperty, Variant(working.expression), false, selectionOnly);
}

void InputControlPage::ApplyQuestion()
{
    Question& question = *target.question;
    QuestionRecord& record = question.GetRecord();
    // A copy by value, because record refers to the question's own data, which the lines below
    // edit.
    const QuestionRecord before = record;
    const unsigned type = question.GetType();
    if (IsClosedType(type) && GetOwner().IsMadeNew())
    {
        // Anything below 1 counts as 1: typing 0 gives 1, and typing 4 where the record holds 1
        // calls SetMaxAnswers(4).
        const int count = std::max(Variant(GetItemText(CountId)).ToInt(), 1);
        if (count != record.MaxReponses)
            question.SetMaxAnswers(count);
    }
    // Bounds and dates are read only for the type whose fields are shown; for other types the
    // record keeps its values.
    if (type == TypeNumeric)
    {
        record.MinNombre = ParseQuestionBound(GetItemText(MinimumId));
        record.MaxNombre = ParseQuestionBound(GetItemText(MaximumId));
    }
    if (type == TypeDate)
    {
        record.MinDate = ParseStoredDate(GetItemText(StartId));
        record.MaxDate = ParseStoredDate(GetItemText(EndId));
    }
    const int selected = GetComboSelection(AutomaticKindId);
    // An unticked box and a list without a selection both give -1, the value for no automatic
    // kind. Ticked with row 2 selected gives 2.
    const int automatic = IsItemChecked(AutomaticId) && selected >= 0 ? selected : -1;
    const bool kindChanged = automatic != question.GetSystemKind();
    if (kindChanged)
        question.SetSystemKind(automatic);
    // Sets or clears this one flag and leaves the other attributes as they were.
    record.Attributs = IsItemChecked(OtherId) ? (record.Attributs | QuestionOtherPrecise)
                                              : (record.Attributs & ~QuestionOtherPrecise);
    // Empty conditions are stored as no value at all, which LoadQuestion reads back as an empty
    // string.
    if (dynamicConditions.IsEmpty())
        record.RestrictionMod.reset();
    else
        record.RestrictionMod = dynamicConditions;
    const int dynamic = IsItemChecked(DynamicId) ? 1 : 0;
    // dynamicItems belongs to the object, not the record, so it has to be compared here before the
    // next statement overwrites it.
    const bool changed = kindChanged || dynamic != target.object->dynamicItems || record.MaxReponses != before.MaxReponses ||
                         record.MinNombre != before.MinNombre || record.MaxNombre != before.MaxNombre ||
                         record.MinDate != before.MinDate || record.MaxDate != before.MaxDate ||
                         record.Attributs != before.Attributs ||
                         record.RestrictionMod != before.RestrictionMod;
    target.object->dynamicItems = dynamic;
    if (changed)
        NoteDirectChange();
}

bool InputControlPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    // Without the update test, filling the fields during a load could be handled as if the user
    // had changed them.
    if (control == nullptr || IsUpdating())
        return ObjectPage::OnCommand(id, code, control);
    const int item = static_cast<int>(id);
    // Ticking the automatic box also ticks the not enterable box; unticking it does not undo that.
    // There is no return here, since the click must still reach the refresh below.
    if (code == platform::BN_CLICKED && item == AutomaticId && IsItemChecked(AutomaticId))
        CheckItem(NotEnterableId, true);
    if (code == platform::BN_CLICKED && item == ConditionButtonId)
    {
        // The description is rewritten only when the dialog reports success; the expression then
        // waits in working for ApplyCondition.
        if (EditPageProfile(*this, ConditionButtonId, working))
            SetItemText(ConditionTextId, DescribePageProfile(*this, working));
        return true;
    }
    if (code == platform::BN_CLICKED && item == FormulaButtonId && target.question != nullptr)
    {
        EditFormula();
        return true;
    }
    if (code == platform::BN_CLICKED && item == DynamicButtonId)
    {
        ItemsVisibilityDialog conditions(dynamicConditions);
        (void)conditions.DoModal(Window::GetHandle());
        return true;
    }
    if (code == platform::BN_CLICKED && item == CodeListButtonId)
    {
        EditCodeListFile(*this, CodeListFileId, GetStudy());
        return true;
    }
    // These are the controls that others depend on, so only they call for a refresh; whatever is
    // left goes to the base class.
    const bool rules = (code == platform::BN_CLICKED &&
                        (item == SkipId || item == AutomaticId || item == DynamicId || item == CodeListId ||
                         item == ConditionId)) ||
                       (code == platform::CBN_SELCHANGE && item == AutomaticKindId);
    if (!rules)
        return ObjectPage::OnCommand(id, code, control);
    UpdateControls();
    return true;
}

platform::LRESULT InputControlPage::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // Only the three texts listed get the hint colour; when no brush comes back, the base class
    // answers.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = platform::ColourStaticsText(
                wParam, lParam, {ConditionTextId, FormulaTextId, CodeListFileId}, HintColour))
            return brush;
    return ObjectPage::WindowProc(message, wParam, lParam);
}
