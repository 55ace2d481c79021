/*
 * Provides two dialogs for identifying respondents: one assigns up to three form sheets to the
 * study, the other edits a text file of identifiers. The first writes to the study on OK. The
 * second works on the caller's File object directly, so choosing a file changes it at once, and
 * New, Open, OK and Cancel first pass through CloseWithChanges, which may save or stop the action.
 */
#include "web/publish/wizard/PublishIdentDialogs.h"

#include "core/Service.h"
#include "core/io/DurableFile.h"
#include "core/io/InputStream.h"
#include "core/text/NumberText.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "study/StudyServices.h"
#include "ui/sys/FileQuestions.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/window/ControlFunctions.h"

namespace
{

constexpr char IdentFilesFilter[] = "Fichiers texte (*.txt)|*.txt|Tous fichiers (*.*)|*.*||";

// The study's screen forms, in their order (the order their numbers count).
std::vector<Sheet*> IdentFormSheets(const Study& study)
{
    // A study without a sheet list gives an empty result, so callers that loop over it need no
    // null test of their own.
    std::vector<Sheet*> forms;
    if (study.sheets)
        for (int i = 0; i < study.sheets->GetCount(); ++i)
            if (Sheet* sheet = study.sheets->GetAt(i); sheet != nullptr && sheet->kind == 5)
                forms.push_back(sheet);
    return forms;
}

bool ChooseIdentFile(const char* title, bool save, File& chosen)
{
    FileChooser* chooser = Service<FileChooser>::Find(); // none on a run without a desktop: nothing to ask
    if (!chooser)
        return false;
    FileQuestion question;
    question.save = save;
    question.title = Literal(title);
    question.filter = IdentFilesFilter;
    question.proposedName = File("Identificateurs.txt");
    question.defaultExtension = "txt";
    // Opening demands an existing file, while saving accepts a new name and asks before
    // overwriting.
    question.fileMustExist = !save;
    question.overwritePrompt = save;
    return chooser->Choose(question, &chosen);
}

} // namespace

PublishIdentFormsDialog::PublishIdentFormsDialog(Study& study) : Dialog("IDD_PUBLISH_IDENTFORMS"), study(study)
{
    // Check boxes and combos alternate in their numbering, hence the step of 2: row 1 has check
    // box 5 and combo 6.
    for (int i = 0; i < 3; ++i)
        MapCommand(FirstCheck + 2 * i, [this] { EnableCombos(); });
}

bool PublishIdentFormsDialog::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    Strings names;
    for (Sheet* sheet : IdentFormSheets(study))
        names.AddString(study.sheets->GetName(sheet));
    for (int i = 0; i < 3; ++i)
    {
        FillComboBox(GetItem(FirstCombo + 2 * i).GetHandle(), names);
        const int number = study.identForms[i];
        CheckItem(FirstCheck + 2 * i, number > 0);
        // Stored numbers count from 1, with 0 for none, and combo rows count from 0: number 2
        // selects row 1. A number beyond the present forms, perhaps after a sheet was removed,
        // falls back to the first row.
        SetComboSelection(FirstCombo + 2 * i, number > 0 && number <= names.GetCount() ? number - 1 : 0);
    }
    EnableCombos();
    return result;
}

void PublishIdentFormsDialog::EnableCombos()
{
    for (int i = 0; i < 3; ++i)
        EnableItem(FirstCombo + 2 * i, IsItemChecked(FirstCheck + 2 * i));
}

void PublishIdentFormsDialog::OnOK()
{
    for (int i = 0; i < 3; ++i)
    {
        const int chosen = GetComboSelection(FirstCombo + 2 * i);
        // An unchecked box stores 0, and so does a combo without a selection, as happens when the
        // study has no forms. Row 1 is stored as 2, the reverse of the shift made when filling.
        study.identForms[i] = IsItemChecked(FirstCheck + 2 * i) && chosen >= 0 ? chosen + 1 : 0;
    }
    Dialog::OnOK();
}

const char* PublishInputIDsDialog::NewFileHeader() { return "Identificateur=V1=V2=...\r\n"; }

// Just the first non-empty line can be the header. "Identificateur=V1", an empty line, "A=1" and
// "B=2" count as 2; without the header line, "A=1" and "B=2" still count as 2.
int CountIdentifierLines(const String& text)
{
    int count = 0;
    bool first = true;
    StringTokens lines(text.GetText(), '\n');
    for (int i = 0; i < lines.GetCount(); ++i)
    {
        String line = lines.GetAt(i);
        line.Trim();
        if (line.IsEmpty())
            continue;
        // 14 is the length of "Identificateur", so the columns after it do not matter.
        if (first && line.Left(14).Equals("Identificateur", false))
        {
            first = false;
            continue;
        }
        // Once a line has been counted, a later one starting with the header word counts as an
        // identifier.
        first = false;
        ++count;
    }
    return count;
}

PublishInputIDsDialog::PublishInputIDsDialog(File& file) : Dialog("IDD_PUBLISH_INPUTIDS"), file(file)
{
    MapCommand(NewButton, [this] { OnNew(); });
    MapCommand(OpenButton, [this] { OnOpen(); });
    MapControl(TextEdit, platform::EN_CHANGE, [this] { OnTextChanged(); });
}

bool PublishInputIDsDialog::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    String text;
    // No file, or one that cannot be read, starts the editor with just the header line.
    if (file.IsEmpty() || !ReadFileBytes(file, text))
        text = NewFileHeader();
    // filling tells OnTextChanged that the program, not the user, is setting the text.
    filling = true;
    SetItemText(TextEdit, text);
    filling = false;
    changed = false;
    OnTextChanged();
    // The direct call to OnTextChanged refreshes the count, but it also sets changed because
    // filling is already off. Clearing it again lets an untouched dialog close without a question.
    changed = false;
    return result;
}

void PublishInputIDsDialog::OnTextChanged()
{
    if (!filling)
        changed = true;
    SetItemText(CountLabel, IntegerText(CountIdentifierLines(GetItemText(TextEdit))) + " " +
                                Literal("identificateur(s)"));
}

void PublishInputIDsDialog::OnNew()
{
    if (!CloseWithChanges())
        return;
    File chosen;
    if (!ChooseIdentFile("Nouveau fichier d'identificateurs de saisie", true, chosen))
        return;
    file = chosen;
    filling = true;
    SetItemText(TextEdit, NewFileHeader());
    filling = false;
    // The chosen file is not written yet. Marking the text as changed makes closing ask to save
    // it, even if nothing is typed.
    changed = true;
    OnTextChanged();
}

void PublishInputIDsDialog::OnOpen()
{
    if (!CloseWithChanges())
        return;
    File chosen;
    String text;
    if (!ChooseIdentFile("Ouvrir un fichier d'identificateurs de saisie", false, chosen))
        return;
    // file is replaced after the read succeeds, so a failed open leaves the dialog on its earlier
    // file and text.
    if (!ReadFileBytes(chosen, text))
    {
        (void)ShowWarning(Literal("Fichier \"") + chosen.GetName() + Literal("\" introuvable."));
        return;
    }
    file = chosen;
    filling = true;
    SetItemText(TextEdit, text);
    filling = false;
    changed = false;
    OnTextChanged();
}

bool PublishInputIDsDialog::Save()
{
    // Text that has no file yet needs a name first. Cancelling that question returns false, which
    // also stops the action that asked for the save.
    if (file.IsEmpty())
    {
        File chosen;
        if (!ChooseIdentFile("Créer un fichier d'identificateurs de saisie", true, chosen))
            return false;
        file = chosen;
    }
    const String text = GetItemText(TextEdit);
    if (!WriteFileDurably(file, text.GetText(), static_cast<std::size_t>(text.GetLength())))
    {
        (void)ShowWarning(Literal("Impossible d'enregistrer \"") + file.GetName() + "\".");
        // changed stays set here, so the next attempt to close asks again.
        return false;
    }
    changed = false;
    return true;
}

// Yes goes on only if the save succeeds, No drops the changed mark and goes on, and Cancel returns
// false so that the caller does nothing.
bool PublishInputIDsDialog::CloseWithChanges()
{
    if (!changed)
        return true;
    switch (AskYesNoCancel(Literal("Enregistrer les modifications ?")))
    {
    case platform::IDYES: return Save();
    case platform::IDNO: changed = false; return true;
    default: return false;
    }
}

void PublishInputIDsDialog::OnOK()
{
    if (CloseWithChanges())
        Dialog::OnOK();
}

void PublishInputIDsDialog::OnCancel()
{
    // Cancel asks about changes too, so typed text is not lost without a question.
    if (CloseWithChanges())
        Dialog::OnCancel();
}
