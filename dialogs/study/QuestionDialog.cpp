/*
 * Edits the label, name and category labels of one question, with its type shown but locked.
 * Opening the dialog fills the controls and a working list of categories; selecting a line copies
 * it to the edit box, and typing there writes back to that line. On OK the label goes straight
 * into the question, while a new name and new categories are only recorded, for
 * EditQuestionInStudy to apply through the study or, without one, on the question itself.
 */
#include "dialogs/study/QuestionDialog.h"

#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "ui/texts/Translation.h"
#include "core/text/NumberText.h"
#include "ui/window/ControlFunctions.h"

namespace
{

struct QuestionTypeEntry
{
    const char* text;
    unsigned bit;
};

// "Fermée ordonnée" (4) is a type name but not offered here.
constexpr QuestionTypeEntry QuestionDialogTypes[] = {
    {"Fermée", 1}, {"Echelle", 8}, {"Fermée multiple", 2}, {"Numérique", 16},
    {"Texte", 32}, {"Code", 64},   {"Date", 128},
};

} // namespace

QuestionDialog::QuestionDialog(const Questions* questions, Question* question)
    : Dialog("IDD_STUDY_QUESTION"), questions(questions), question(question)
{
    MapControl(CategoriesId, platform::LBN_SELCHANGE, [this] { TakeSelectedCategory(); });
    MapControl(CategoryId, platform::EN_CHANGE, [this] { TakeTypedCategory(); });
}

// Semicolons are taken out before the empty test, so a label of just ";" at index 2 becomes
// "Modalité 3", with the word in the interface's language.
String QuestionDialog::NormalizedCategory(const String& label, int index)
{
    String shown = label;
    shown.Replace(";", "", true);
    if (shown.IsEmpty())
        shown = InterfaceText("Modalité") + " " + IntegerText(index + 1);
    return shown;
}

bool QuestionDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    Font font = GetItemFont(LabelId);
    for (int id : {NameId, CategoryId})
        SetItemFont(id, font);
    BeginUpdate();
    SetItemText(LabelId, question ? question->GetLabel() : String());
    SetItemText(NameId, question ? question->GetName() : String());
    Strings types;
    int chosen = -1;
    for (const QuestionTypeEntry& entry : QuestionDialogTypes)
    {
        // The first entry whose bit is set wins: type 2 selects index 2, while type 4 matches no
        // entry and leaves chosen at -1.
        if (question && (question->GetType() & entry.bit) != 0 && chosen < 0)
            chosen = types.GetCount();
        types.Add(InterfaceText(entry.text).GetText());
    }
    FillComboBox(GetItem(TypeId).GetHandle(), types);
    SetComboSelection(TypeId, chosen);
    EnableItem(TypeId, false);
    const bool closed = question && question->IsClosed();
    for (int id : {CategoriesLabelId, CategoriesId, CategoryId})
        ShowItem(id, closed);
    if (closed)
    {
        const Strings labels = question->GetModalities();
        for (int i = 0; i < labels.GetCount(); ++i)
            categories.push_back(labels.GetAt(i));
    }
    RebuildCategories();
    SetListSelection(CategoriesId, -1);
    EndUpdate();
    TakeSelectedCategory();
    return true;
}

// Refilling a list box drops its selection, so the index is read before and set again after;
// TakeTypedCategory needs it to know which category the next keystroke changes.
void QuestionDialog::RebuildCategories()
{
    for (std::size_t i = 0; i < categories.size(); ++i)
        categories[i] = NormalizedCategory(categories[i], static_cast<int>(i));
    const int selected = GetListSelection(CategoriesId);
    FillListBox(GetItem(CategoriesId).GetHandle(), GetCategories());
    SetListSelection(CategoriesId, selected);
}

void QuestionDialog::TakeSelectedCategory()
{
    const int selected = GetListSelection(CategoriesId);
    const bool any = selected >= 0 && selected < static_cast<int>(categories.size());
    // Setting the text of an edit box raises EN_CHANGE; the update bracket lets TakeTypedCategory
    // ignore it, so that only typing reaches the categories.
    BeginUpdate();
    SetItemText(CategoryId, any ? categories[static_cast<std::size_t>(selected)] : String());
    EndUpdate();
    EnableItem(CategoryId, any);
    if (!any)
        return;
    (void)platform::SendMessage(GetItem(CategoryId).GetHandle(), platform::EM_SETSEL, 0, -1);
    FocusItem(CategoryId);
}

// Runs at each change of the edit box. Emptying the box gives the category its numbered label in
// the list, while the box itself stays empty for further typing.
void QuestionDialog::TakeTypedCategory()
{
    const int selected = GetListSelection(CategoriesId);
    if (IsUpdating() || selected < 0 || selected >= static_cast<int>(categories.size()))
        return;
    categories[static_cast<std::size_t>(selected)] = GetItemText(CategoryId);
    RebuildCategories();
}

Strings QuestionDialog::GetCategories() const
{
    Strings labels;
    for (const String& label : categories)
        labels.AddString(label);
    return labels;
}

void QuestionDialog::OnOK()
{
    if (question)
    {
        question->SetLabel(GetItemText(LabelId).Left(MaxModalityLabel));
        const String typed = GetItemText(NameId);
        if (typed != question->GetName())
        {
            Survey* survey = question->GetOwner();
            // The recorded name can differ from the typed one, since a survey makes it unique
            // among its questions.
            newName = survey ? survey->MakeUniqueQuestionName(typed, survey->IndexOf(question), question) : typed;
            nameChanged = true;
        }
        if (question->IsClosed())
        {
            // The working labels are the normalized ones, so a stored label altered on opening
            // also counts as a change.
            categoriesChanged = !question->GetModalities().Equals(GetCategories(), true);
        }
    }
    Dialog::OnOK();
}

// True means OK was pressed, even if nothing was changed; the label is already written by then.
bool EditQuestionInStudy(platform::HWND parent, Study* study, Question& question)
{
    QuestionDialog dialog(nullptr, &question);
    if (dialog.DoModal(parent) != platform::IDOK)
        return false;
    if (dialog.IsNameChanged())
    {
        if (study)
            study->RenameVariable(question, dialog.GetNewName());
        else
            question.SetNameText(dialog.GetNewName());
    }
    if (dialog.AreCategoriesChanged())
    {
        if (study)
            study->SetModalities(question, dialog.GetCategories());
        else
            question.SetModalities(dialog.GetCategories());
    }
    return true;
}
