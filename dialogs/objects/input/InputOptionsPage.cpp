/*
 * Edits how a question behaves: entry, obligation, automatic value, category conditions, optical
 * reading and visibility. Loading finds the single object and question of the scope and keeps them
 * in target, which the commands and the apply step then use. Shared properties travel through
 * ReadProperty and WriteProperty, while the question's own values are written directly and
 * reported with NoteDirectChange. The base page loads and applies its part last.
 */
#include "dialogs/objects/input/InputOptionsPage.h"

#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/study/ItemsVisibilityDialog.h"
#include "forms/question/InputObject.h"
#include "platform/win/Messages.h"
#include "script/study/ScannerLibrary.h"
#include "sheets/Sheet.h"
#include "survey/Question.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

namespace {

constexpr int ReadingProperty = 66;
constexpr int NotEnterableProperty = 73;
constexpr int MandatoryProperty = 74;
constexpr int PrintedForm = 4;

} // namespace

InputOptionsPage::InputOptionsPage(ObjectProperties& owner) : ObjectVisibilityPage(owner, "IDD_OBJPAGE_INPUTOPTIONS")
{
    SetTitle(Literal("Fonctionnement").GetText());
}

// Asked again on each use instead of being stored, so showing the controls and writing their
// values follow the same test.
bool InputOptionsPage::OffersReading() const
{
    const Sheet& sheet = GetObjectSheet();
    return sheet.kind == PrintedForm && sheet.scanner && IsScannerLibraryLoaded();
}

void InputOptionsPage::PrepareControls()
{
    // The entries stand in the order of the kind numbers, so a system kind serves directly as a
    // list index and back.
    FillComboBox(GetItem(AutomaticKindId).GetHandle(), AutomaticKindTexts());
    Strings modes;
    for (const char* mode : {"Ecriture imprimée", "Ecriture manuscrite", "Code-barres"})
        modes.AddString(Literal(mode));
    FillComboBox(GetItem(ReadingModeId).GetHandle(), modes);
    for (int id : {ReadingId, ReadingModeId, SpecialFormatLabelId, SpecialFormatId})
        ShowItem(id, OffersReading());
}

void InputOptionsPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    target = FindInputTarget(*this, kind, defaultStyle, selectionOnly);
    const Question* question = target.question;
    BeginUpdate();
    SetCheck(NotEnterableId, ReadProperty(kind, NotEnterableProperty, defaultStyle, selectionOnly));
    SetCheck(MandatoryId, ReadProperty(kind, MandatoryProperty, defaultStyle, selectionOnly));
    // Here -1 stands both for a question that is not automatic and for no question at all.
    const int automatic = question ? question->GetSystemKind() : -1;
    CheckItem(AutomaticId, automatic >= 0);
    // A question that is not automatic shows entry 0; the unchecked box keeps that entry from
    // being applied.
    SetComboSelection(AutomaticKindId, std::max(automatic, 0));
    // A working copy: the dialog is opened on this text, and the question's record is written on
    // apply.
    dynamicConditions = question ? question->GetRecord().RestrictionMod.value_or(String()) : String();
    // Testing the question is enough, since FindInputTarget gives a question only together with
    // its object.
    CheckItem(DynamicId, question != nullptr && target.object->dynamicItems != 0);
    for (int id : {AutomaticId, DynamicId})
        EnableItem(id, question != nullptr);
    SetCheckCombo(ReadingId, ReadingModeId, ReadProperty(kind, ReadingProperty, defaultStyle, selectionOnly));
    SetItemText(SpecialFormatId, target.object ? target.object->ocrFormat : String());
    EnableItem(SpecialFormatId, target.object != nullptr);
    EndUpdate();
    UpdateControls();
    ObjectVisibilityPage::LoadFromObjects(kind, defaultStyle, selectionOnly);
}

void InputOptionsPage::UpdateControls() const
{
    const bool automatic = target.question != nullptr && IsItemChecked(AutomaticId);
    EnableItem(AutomaticKindId, automatic);
    // A formula goes with the first automatic kind only.
    EnableItem(FormulaButtonId, automatic && GetComboSelection(AutomaticKindId) == 0);
    EnableItem(DynamicButtonId, target.question != nullptr && IsItemChecked(DynamicId));
    EnableItem(ReadingModeId, IsItemChecked(ReadingId));
}

bool InputOptionsPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    WriteProperty(kind, NotEnterableProperty, GetCheck(NotEnterableId), defaultStyle, selectionOnly);
    WriteProperty(kind, MandatoryProperty, GetCheck(MandatoryId), defaultStyle, selectionOnly);
    if (Question* question = target.question; question != nullptr && !defaultStyle)
    {
        const int selected = GetComboSelection(AutomaticKindId);
        // An unchecked box or an empty selection both give -1, not automatic. A checked box with
        // entry 2 gives 2.
        const int automatic = IsItemChecked(AutomaticId) && selected >= 0 ? selected : -1;
        OwnedText& conditions = question->GetRecord().RestrictionMod;
        const OwnedText before = conditions;
        const int dynamic = IsItemChecked(DynamicId) ? 1 : 0;
        // Compared before the assignments below; afterwards old and new would be equal and the
        // change would go unnoticed.
        if (automatic != question->GetSystemKind() || dynamic != target.object->dynamicItems)
            NoteDirectChange();
        question->SetSystemKind(automatic);
        // No conditions are stored as an absent value, not as an empty text.
        if (dynamicConditions.IsEmpty())
            conditions.reset();
        else
            conditions = dynamicConditions;
        if (conditions != before)
            NoteDirectChange();
        target.object->dynamicItems = dynamic;
    }
    // What is not offered keeps its value.
    if (OffersReading())
        WriteProperty(kind, ReadingProperty, GetCheckCombo(ReadingId, ReadingModeId), defaultStyle, selectionOnly);
    // The special format belongs to the object, not to its question, so it is applied even when
    // the object holds no question.
    if (target.object != nullptr && OffersReading() && !defaultStyle)
    {
        const String format = GetItemText(SpecialFormatId);
        if (format != target.object->ocrFormat)
        {
            target.object->ocrFormat = format;
            NoteDirectChange();
        }
    }
    return ObjectVisibilityPage::ApplyToObjects(kind, defaultStyle, selectionOnly);
}

bool InputOptionsPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    if (control == nullptr || IsUpdating())
        return ObjectVisibilityPage::OnCommand(id, code, control);
    const int item = static_cast<int>(id);
    // An automatic question starts out as not enterable. Unchecking the automatic box later does
    // not undo this, and the click still goes on to UpdateControls below.
    if (code == platform::BN_CLICKED && item == AutomaticId && IsItemChecked(AutomaticId))
        CheckItem(NotEnterableId, true);
    if (code == platform::BN_CLICKED && item == FormulaButtonId && target.question != nullptr)
    {
        bool computed = true;
        if (EditAutomaticFormula(*this, *target.question, computed))
        {
            // Noted at once, because the formula dialog works on the question itself and does not
            // wait for the page to be applied.
            NoteDirectChange();
            // Accepted without a formula, the question has nothing to compute, so applying the
            // page will store it as not automatic.
            if (!computed)
                CheckItem(AutomaticId, false);
            UpdateControls();
        }
        return true;
    }
    if (code == platform::BN_CLICKED && item == DynamicButtonId)
    {
        ItemsVisibilityDialog conditions(dynamicConditions);
        (void)conditions.DoModal(Window::GetHandle());
        return true;
    }
    // These are the controls that UpdateControls reads to enable others; other commands go to the
    // base page.
    const bool rules = (code == platform::BN_CLICKED && (item == AutomaticId || item == DynamicId || item == ReadingId)) ||
                       (code == platform::CBN_SELCHANGE && item == AutomaticKindId);
    if (!rules)
        return ObjectVisibilityPage::OnCommand(id, code, control);
    UpdateControls();
    return true;
}
