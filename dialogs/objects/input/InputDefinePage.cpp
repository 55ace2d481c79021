/*
 * Edits what defines a single question: label, variable name, type, categories and instruction.
 * Loading finds the question and fills the fields; applying first checks the required ones, then
 * writes those that differ, noting each change. Type and categories can change only while the
 * owner is newly made. The chosen type decides whether the category controls show, even before it
 * is applied.
 */
#include "dialogs/objects/input/InputDefinePage.h"

#include "dialogs/objects/ObjectProperties.h"
#include "forms/question/InputObject.h"
#include "platform/win/Messages.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/window/ControlFunctions.h"

namespace {

// Trim works in place, so a copy is trimmed and the caller's text stays as it was.
String Trimmed(const String& text)
{
    String trimmed = text;
    trimmed.Trim();
    return trimmed;
}

// The categories are shown as the questionnaire writes them; typed line breaks are read as separators too.
String JoinedCategories(const Question& question)
{
    const Strings categories = question.GetModalities();
    String text;
    for (int i = 0; i < categories.GetCount(); ++i)
    {
        // The separator goes between entries only: Oui and Non give "Oui ; Non", and no categories
        // give an empty text. SplitTypedCategories takes the field apart again on apply.
        if (i > 0)
            text += " ; ";
        text += *categories[i];
    }
    return text;
}

} // namespace

InputDefinePage::InputDefinePage(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_INPUTDEFINE")
{
    SetTitle(Literal("Définition").GetText());
}

void InputDefinePage::PrepareControls() { FillComboBox(GetItem(TypeId).GetHandle(), QuestionTypeTexts()); }

bool InputDefinePage::TypeMayChange() const { return GetOwner().IsMadeNew(); }

void InputDefinePage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    target = FindInputTarget(*this, kind, defaultStyle, selectionOnly);
    const Question* question = target.question;
    BeginUpdate();
    SetItemText(LabelId, question ? question->GetLabel() : String());
    SetItemText(NameId, question ? question->GetName() : String());
    SetComboSelection(TypeId, question ? IndexOfQuestionType(question->GetType()) : -1);
    SetItemText(CategoriesId, question ? JoinedCategories(*question) : String());
    SetItemText(InstructionId, question ? question->GetInstruction() : String());
    EndUpdate();
    for (int id : {LabelId, NameId, InstructionId})
        EnableItem(id, question != nullptr);
    // These need a newly made owner as well as a question, the condition ApplyToObjects tests
    // before it touches type or categories.
    for (int id : {TypeId, CategoriesId})
        EnableItem(id, question != nullptr && TypeMayChange());
    // The question and category dialogs they would open are not offered here.
    for (int id : {TypeButtonId, CategoriesButtonId})
        EnableItem(id, false);
    // Comes after the type has been selected, because it reads the list and not the question.
    ShowCategories();
}

void InputDefinePage::ShowCategories() const
{
    const bool closed = (QuestionTypeOfIndex(GetComboSelection(TypeId)) & ClosedTypes) != 0;
    for (int id : {CategoriesLabelId, CategoriesId, CategoriesButtonId})
        ShowItem(id, closed);
}

// Warns about the first missing entry only and returns true if there is one. Label and name may
// not be blank after trimming; categories are required only when the type may change and is a
// closed one.
bool InputDefinePage::Refuses() const
{
    const char* warning = nullptr;
    if (Trimmed(GetItemText(LabelId)).IsEmpty())
        warning = "Veuillez saisir une libellé.";
    else if (Trimmed(GetItemText(NameId)).IsEmpty())
        warning = "Veuillez saisir un nom de variable.";
    else if (TypeMayChange() && (QuestionTypeOfIndex(GetComboSelection(TypeId)) & ClosedTypes) != 0 &&
             SplitTypedCategories(GetItemText(CategoriesId)).GetCount() == 0)
        warning = "Veuillez saisir les modalités de la question.";
    if (warning == nullptr)
        return false;
    (void)ShowWarning(Literal(warning));
    return true;
}

bool InputDefinePage::ApplyToObjects(unsigned, bool defaultStyle, bool)
{
    Question* question = target.question;
    if (question == nullptr || defaultStyle)
        return true;
    // All checks run before the first write, so a refusal leaves the question unchanged.
    if (Refuses())
        return false;
    const String label = Trimmed(GetItemText(LabelId));
    if (label != question->GetLabel())
    {
        question->SetLabel(label);
        NoteDirectChange();
    }
    Survey* survey = question->GetOwner();
    const String typed = Trimmed(GetItemText(NameId));
    // The name stored may differ from the one typed, since the survey makes it unique among its
    // questions. A question without a survey takes the typed name as it is.
    const String name = survey ? survey->MakeUniqueQuestionName(typed, survey->IndexOf(question), question) : typed;
    if (name.Compare(question->GetName(), true) != 0)
    {
        // With a study the renaming goes through it; only without one is the name set directly on
        // the question.
        if (Study* study = GetStudy())
            study->RenameVariable(*question, name);
        else
            question->SetNameText(name);
        NoteDirectChange();
    }
    // Neither trimmed nor required: an emptied field clears the instruction.
    const String instruction = GetItemText(InstructionId);
    if (instruction != question->GetInstruction())
    {
        question->SetInstruction(instruction);
        NoteDirectChange();
    }
    if (!TypeMayChange())
        return true;
    const unsigned type = QuestionTypeOfIndex(GetComboSelection(TypeId));
    // The type is set before the categories, which are dealt with below only if the new type is a
    // closed one.
    if (type != question->GetType())
    {
        question->SetType(type);
        NoteDirectChange();
    }
    if ((type & ClosedTypes) == 0)
        return true;
    const Strings categories = SplitTypedCategories(GetItemText(CategoriesId));
    // Unchanged categories end here, so neither the study nor the object is disturbed.
    if (categories.Equals(question->GetModalities(), true))
        return true;
    if (Study* study = GetStudy())
        study->SetModalities(*question, categories);
    else
        question->SetModalities(categories);
    NoteDirectChange();
    // The object is recomputed only after its question has received the new categories.
    if (target.object != nullptr)
        target.object->Recompute();
    return true;
}

bool InputDefinePage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    // Only a type chosen by the user is handled here; during a load, LoadFromObjects calls
    // ShowCategories itself once the fields are filled.
    if (control != nullptr && !IsUpdating() && static_cast<int>(id) == TypeId && code == platform::CBN_SELCHANGE)
    {
        ShowCategories();
        return true;
    }
    return ObjectPage::OnCommand(id, code, control);
}
