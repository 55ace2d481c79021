/*
 * Reads and writes a plain-text library of scripts, and runs the dialog that chooses, edits and
 * deletes them. The constructor loads the file into three parallel lists. Choosing a model goes
 * through OnModelChosen, which shows its texts and calls Substitute, and that leaves the code with
 * its placeholders replaced in produced. Typing goes straight into the lists, but the file is
 * written in OnOK alone. While the filling flag is set, the handlers take text changes for the
 * dialog's own and ignore them.
 */
#include "dialogs/study/computation/BasicModelsDialog.h"

#include "dialogs/study/computation/ShownQuestionName.h"

#include "core/io/DurableFile.h"
#include "core/io/InputStream.h"
#include "core/text/Strings.h"
#include "core/text/Variant.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "script/runtime/Basic.h"
#include "script/language/BasicTokens.h"
#include "script/study/QuorinBasic.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "ui/draw/Font.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

namespace {

// The text's lines without their ends; a last line without a line break counts.
std::vector<String> ModelLines(const String& text)
{
    std::vector<String> lines;
    const char* start = text.GetText();
    // The loop has no end condition: the terminating zero closes the last line and returns.
    // "a\r\n\r\nb" gives "a", an empty line and "b", while "a\r\n" gives just "a", so a final line
    // break adds no empty line.
    for (const char* at = start;; ++at)
        if (*at == '\n' || *at == '\0')
        {
            String line = String::FromBytes(start, static_cast<int>(at - start));
            if (line.GetLength() > 0 && line[line.GetLength() - 1] == '\r')
                line = line.Left(line.GetLength() - 1);
            if (*at == '\0')
            {
                if (!line.IsEmpty())
                    lines.push_back(line);
                return lines;
            }
            lines.push_back(line);
            start = at + 1;
        }
}

String ModelTrimmed(String text)
{
    text.TrimRight();
    return text;
}

} // namespace

// One flag is enough to tell a name from a description. The lines 'A, 'note, x = 1, 'B give model
// A with description "note" and code "x = 1", then model B, because the code line set the flag
// again.
ScriptModels ReadScriptModels(const String& text)
{
    ScriptModels models;
    bool afterCode = true; // no model open yet counts as after code
    for (const String& line : ModelLines(text))
    {
        const bool quoted = line.GetLength() > 0 && line[0] == '\'';
        if (quoted && afterCode)
        {
            // The three lists grow together, so back() means the same model in each of them and
            // one index serves all three.
            models.names.push_back(line.MidToEnd(1));
            models.descriptions.emplace_back();
            models.codes.emplace_back();
            afterCode = false;
        }
        else if (quoted)
            models.descriptions.back() += line.MidToEnd(1) + "\r\n";
        else if (!models.names.empty())
        {
            models.codes.back() += line + "\r\n";
            afterCode = true;
        }
    }
    return models;
}

String WriteScriptModels(const ScriptModels& models)
{
    String text;
    for (int i = 0; i < models.GetCount(); i++)
    {
        const auto at = static_cast<size_t>(i);
        text += "'" + models.names[at] + "\r\n";
        // Line ends and blanks at the end are cut here and in the code, so reading and writing a
        // library again and again does not pile up empty lines.
        const String description = ModelTrimmed(models.descriptions[at]);
        if (!description.IsEmpty())
            for (const String& line : ModelLines(description))
                text += "'" + line + "\r\n";
        const String code = ModelTrimmed(models.codes[at]);
        // A model without code keeps one empty code line: otherwise the next
        // model's name would read back as a line of this description.
        if (code.IsEmpty())
            text += "\r\n";
        for (const String& line : ModelLines(code))
            text += line + "\r\n";
    }
    return text;
}

String SubstituteScriptPlaceholders(const String& code, const Survey* survey, const ScriptPlaceholders& chosen,
                                    std::array<bool, ScriptPlaceholderCount>* used)
{
    if (used)
        used->fill(false);
    // Replacing tokens instead of searching the text leaves alone a longer name that merely
    // contains a placeholder's name. Without a survey the loop does not run, and the code comes
    // back formatted with no placeholder marked.
    QuorinBasic program;
    String prefix;
    Basic::LoadFormula(program, code, &prefix);
    for (int i = 0; survey && i < program.GetCount(); i++)
    {
        BasicCode* token = program[i];
        if (!token || token->type != TokenName)
            continue;
        const Question* found = survey->FindQuestionByVariable(token->text);
        // A name found as the survey's third question gives n = 3 and uses entry 2 of both arrays.
        // An unknown name gives 0 and a sixth question 6; both are left as written.
        const int n = found ? survey->IndexOf(found) + 1 : 0;
        if (n < 1 || n > ScriptPlaceholderCount)
            continue;
        if (used)
            (*used)[static_cast<size_t>(n - 1)] = true;
        // Each token is visited once, so a name put in here is not taken for a placeholder in its
        // turn, even when it belongs to one of the first five questions. Without a chosen question
        // the placeholder keeps its name, though it is still marked as used.
        if (const Question* question = chosen[static_cast<size_t>(n - 1)])
            token->text = question->GetName();
    }
    String text = program.ToText();
    // What the formula compiler put in front is not the model's.
    if (!prefix.IsEmpty() && text.FindText(prefix) == 0)
        text = text.MidToEnd(prefix.GetLength());
    return text;
}

int& BasicModelsDialog::RememberedModel()
{
    static int model = 0;
    return model;
}

BasicModelsDialog::BasicModelsDialog(Survey* survey, File modelsFile)
    : Dialog("IDD_STUDY_BASICMODELS"), survey(survey), modelsFile(std::move(modelsFile)),
      codeFont(std::make_unique<Font>(String("Courier New"), 10, 0))
{
    // The code below needs this-> because the parameter of the same name was moved into the member
    // and may no longer hold the path.
    String bytes;
    // A file that does not open gives an empty library.
    if (!this->modelsFile.IsEmpty() && ReadFileBytes(this->modelsFile, bytes))
        models = ReadScriptModels(bytes);
    MapControl(ModelCombo, platform::CBN_SELCHANGE, [this] { OnModelChosen(); });
    MapControl(ModelCombo, platform::CBN_EDITCHANGE, [this] { OnNameTyped(); });
    MapControl(ModelCombo, platform::CBN_DROPDOWN, [this] { OnListOpened(); });
    MapCommand(NewButton, [this] { OnNew(); });
    MapCommand(EditButton, [this] { SetEditing(true); });
    MapCommand(DeleteButton, [this] { OnDelete(); });
    MapControl(DescriptionEdit, platform::EN_CHANGE, [this] { OnDescriptionEdited(); });
    MapControl(CodeEdit, platform::EN_CHANGE, [this] { OnCodeEdited(); });
    // The combos have consecutive ids, 16 to 20. Choosing a question takes the same path as
    // editing the code, which ends in Substitute.
    for (int n = 0; n < ScriptPlaceholderCount; n++)
        MapControl(FirstPlaceholderCombo + n, platform::CBN_SELCHANGE, [this] { OnCodeEdited(); });
}

// Defined here because the header merely declares Font, and unique_ptr needs the full type to
// delete it.
BasicModelsDialog::~BasicModelsDialog() = default;

bool BasicModelsDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    (void)icons.Attach(*this, NewButton, StudyIconButtons::NewIcon, Literal("Nouveau modèle"));
    (void)icons.Attach(*this, EditButton, StudyIconButtons::EditIcon, Literal("Modifier le modèle"));
    (void)icons.Attach(*this, DeleteButton, StudyIconButtons::DeleteIcon, Literal("Supprimer le modèle"));
    for (int id : {CodeView, CodeEdit})
        SetItemFont(id, *codeFont);
    // Substitute uses a combo's position as the question's index, so the list must hold every
    // question in survey order.
    Strings questions;
    for (int i = 0; survey && i < survey->GetQuestionCount(); i++)
        questions.Add(ShownQuestionName(*survey->GetQuestion(i)).GetText());
    for (int n = 0; n < ScriptPlaceholderCount; n++)
        FillComboBox(GetItem(FirstPlaceholderCombo + n).GetHandle(), questions);
    // The remembered index can come from a longer library, or be -1 after the last model was
    // deleted; either falls back to the first model.
    if (RememberedModel() < 0 || RememberedModel() >= models.GetCount())
        RememberedModel() = 0;
    OnListOpened();
    return true;
}

// Callers test for -1 before they index the lists.
int BasicModelsDialog::Chosen() const
{
    // Typing in the box leaves the chosen model as it was.
    return current >= 0 && current < models.GetCount() ? current : -1;
}

void BasicModelsDialog::OnModelChosen()
{
    const int selected = GetComboSelection(ModelCombo);
    current = selected >= 0 && selected < models.GetCount() ? selected : -1;
    const int chosen = Chosen();
    if (chosen >= 0)
        RememberedModel() = chosen;
    ShowModelTexts();
    for (int id : {EditButton, DeleteButton, DescriptionView, DescriptionEdit, CodeView, CodeEdit})
        EnableItem(id, chosen >= 0);
    Substitute();
    // Choosing a model ends editing, so code that wants a model opened for editing must call
    // SetEditing(true) after this, as OnNew does.
    SetEditing(false);
}

void BasicModelsDialog::ShowModelTexts()
{
    const int chosen = Chosen();
    const String description = chosen >= 0 ? models.descriptions[static_cast<size_t>(chosen)] : String();
    const String code = chosen >= 0 ? models.codes[static_cast<size_t>(chosen)] : String();
    // Setting a text can raise the same change notification as typing, and the handlers would then
    // write it back to the model.
    filling = true;
    SetItemText(DescriptionView, description);
    SetItemText(DescriptionEdit, description);
    SetItemText(CodeView, code);
    SetItemText(CodeEdit, code);
    filling = false;
}

// While editing, each change of the name is stored at once, and the drop-down list shows it when
// OnListOpened next fills it. Otherwise the typed text is undone by putting the stored name back.
void BasicModelsDialog::OnNameTyped()
{
    const int model = Chosen();
    if (filling || model < 0)
        return;
    if (editing)
        models.names[static_cast<size_t>(model)] = GetItemText(ModelCombo);
    else
    {
        filling = true;
        SetItemText(ModelCombo, models.names[static_cast<size_t>(model)]);
        filling = false;
    }
}

void BasicModelsDialog::OnListOpened()
{
    Strings names;
    for (const String& name : models.names)
        names.Add(name.GetText());
    FillComboBox(GetItem(ModelCombo).GetHandle(), names);
    SetComboSelection(ModelCombo, models.GetCount() > 0 ? RememberedModel() : -1);
    // Selecting from code sends no CBN_SELCHANGE, so the handler is called directly.
    OnModelChosen();
}

void BasicModelsDialog::OnNew()
{
    models.names.push_back(Literal("Modèle n°") + Variant(models.GetCount() + 1).ToString());
    models.descriptions.emplace_back();
    models.codes.emplace_back();
    RememberedModel() = models.GetCount() - 1;
    OnListOpened();
    SetEditing(true);
}

void BasicModelsDialog::OnDelete()
{
    const int chosen = Chosen();
    if (chosen < 0 || AskOkCancel(Literal("Supprimer ce modèle ?")) != platform::IDOK)
        return;
    const auto at = static_cast<std::ptrdiff_t>(chosen);
    models.names.erase(models.names.begin() + at);
    models.descriptions.erase(models.descriptions.begin() + at);
    models.codes.erase(models.codes.begin() + at);
    // The model that followed takes the deleted one's place. Deleting the last of three (index 2)
    // chooses index 1, and deleting the sole model gives -1, which is no selection.
    RememberedModel() = std::min(chosen, models.GetCount() - 1);
    modified = true;
    OnListOpened();
}

void BasicModelsDialog::SetEditing(bool on)
{
    editing = on;
    // Set as soon as editing starts, even if nothing is typed, and not cleared when it ends. The
    // edit handlers leave the flag alone and depend on this.
    if (on)
        modified = true;
    ShowItem(DescriptionView, !on);
    ShowItem(CodeView, !on);
    ShowItem(DescriptionEdit, on);
    ShowItem(CodeEdit, on);
}

// DescriptionView is not refreshed here. It is hidden during editing, and OnModelChosen, which
// ends editing, fills it again before showing it.
void BasicModelsDialog::OnDescriptionEdited()
{
    const int chosen = Chosen();
    if (!filling && chosen >= 0)
        models.descriptions[static_cast<size_t>(chosen)] = GetItemText(DescriptionEdit);
}

void BasicModelsDialog::OnCodeEdited()
{
    const int chosen = Chosen();
    if (filling || chosen < 0)
        return;
    models.codes[static_cast<size_t>(chosen)] = GetItemText(CodeEdit);
    filling = true;
    SetItemText(CodeView, models.codes[static_cast<size_t>(chosen)]);
    filling = false;
    Substitute();
}

void BasicModelsDialog::Substitute()
{
    const int chosen = Chosen();
    // Stays all false without a chosen model, so the loop at the end hides every label and combo.
    std::array<bool, ScriptPlaceholderCount> used{};
    produced = String();
    if (chosen >= 0)
    {
        ScriptPlaceholders questions{};
        for (int n = 0; n < ScriptPlaceholderCount; n++)
        {
            // A combo with no selection leaves a null entry, and its placeholder stays in the
            // text.
            const int question = GetComboSelection(FirstPlaceholderCombo + n);
            if (survey && question >= 0 && question < survey->GetQuestionCount())
                questions[static_cast<size_t>(n)] = survey->GetQuestion(question);
        }
        produced = SubstituteScriptPlaceholders(models.codes[static_cast<size_t>(chosen)], survey, questions, &used);
    }
    for (int n = 0; n < ScriptPlaceholderCount; n++)
    {
        // Label and combo of one placeholder lie five ids apart: when just the second is found, 12
        // and 17 are shown.
        ShowItem(FirstPlaceholderLabel + n, used[static_cast<size_t>(n)]);
        ShowItem(FirstPlaceholderCombo + n, used[static_cast<size_t>(n)]);
    }
}

void BasicModelsDialog::OnOK()
{
    // The produced text needs no work here, since each change of model, code or question has
    // already gone through Substitute.
    if (modified && !modelsFile.IsEmpty())
    {
        // An unwritable file loses the edits without a word.
        const String text = WriteScriptModels(models);
        (void)WriteFileDurably(modelsFile, text.GetText(), static_cast<std::size_t>(text.GetLength()));
    }
    Dialog::OnOK();
}

bool BasicModelsDialog::PreTranslateMessage(platform::MSG& msg)
{
    icons.RelayMouse(msg);
    return Dialog::PreTranslateMessage(msg);
}
