/*
 * Runs the tab that decides what a click on one object does, along with the object's calculation,
 * its presentation and its text-box or media settings. Loading copies the target object into the
 * controls. From then on visibility is derived from the controls alone, and each handled command
 * refreshes it. Applying rewrites the target's action fields from the controls and marks it
 * modified only if a before and after snapshot differ. param1 and param2 change meaning with the
 * action, so loading and applying must stay mirror images. The lists have to be filled first,
 * because selections are mapped back through parallel vectors by index.
 */
#include "dialogs/objects/ObjectRulesPage.h"

#include "core/Service.h"
#include "dialogs/objects/LibraryParameters.h"
#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/study/computation/BasicDialog.h"
#include "dialogs/study/requests/RequestDialog.h"
#include "objects/Object.h"
#include "objects/drawn/TextBox.h"
#include "objects/media/MediaObject.h"
#include "platform/controls/Static.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "study/StudyServices.h"
#include "study/StudySettings.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "survey/files/DBase.h"
#include "survey/files/Dictionary.h"
#include "ui/sys/FileQuestions.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int PresentationProperty = 11;
// Index of "Demander" in the record list. The same number is stored in param1, so reordering that
// list would change the meaning of saved objects.
constexpr int AskRecord = 4;
// Index of "Appeler un script externe" in the calculation mode list; index 0 is the formula.
constexpr int ExternalScript = 1;
// Win32 packs a colour as 0x00BBGGRR, so the high byte here is blue, not red.
constexpr platform::ColorRef HintColour = 0xFF0000; // blue

// The action list, by action code from 1.
constexpr const char* ActionLabels[] = {
    "Terminer / Enregistrer", "Annuler", "Imprimer", "Atteindre une observation", "Aller à la page précédente",
    "Aller à la page suivante", "Aller à la page", "Aller à la vue", "Modifier une variable", "Montrer une page",
    "Activer un lien", "Exécuter une requête", "Autre action",
};

Strings Labels(std::initializer_list<const char*> labels)
{
    Strings texts;
    for (const char* label : labels)
        texts.AddString(Literal(label));
    return texts;
}

// For these actions param2 holds the new-window choice, "blank" or empty. Other actions keep
// something else there, such as a question name or a category number, so param2 must not be read
// as that choice without this test.
bool OpensWindow(int action)
{
    return action == ActionGoToView || action == ActionWebPage || action == ActionAddress || action == ActionQuery;
}

// The actions that may carry a formula or a script. ApplyAction leaves both fields empty for the
// others.
bool HasCalculation(int action)
{
    return action == ActionFinish || action == ActionPreviousPage || action == ActionNextPage ||
           action == ActionPageNumber;
}

String Decimal(int value) { return Variant(value).ToString(); }

// What the apply compares to tell whether the object changed.
struct ActionFields
{
    // A field that ApplyAction starts to write must also be added here, to the comparison and to
    // FieldsOf, or a change to it alone would not mark the object modified.
    int action;
    String param1, param2, calculate, script;
    int editable;
    bool dynamic;
    String pattern;

    bool operator==(const ActionFields& other) const
    {
        return action == other.action && param1 == other.param1 && param2 == other.param2 &&
               calculate == other.calculate && script == other.script && editable == other.editable &&
               dynamic == other.dynamic && pattern == other.pattern;
    }
};

// Takes a snapshot by value, so it survives the rewriting of the object. Settings the object does
// not have get fixed neutral values (0, false, empty) and so compare equal before and after.
ActionFields FieldsOf(const Object& object)
{
    // The kind is tested as well as the class: a LegendObject of another kind yields 0 for
    // editable, in line with ApplyAction, which leaves that field alone for such an object.
    const auto* box = object.GetKind() == KindTextBox ? dynamic_cast<const LegendObject*>(&object) : nullptr;
    const auto* media = dynamic_cast<const MediaObject*>(&object);
    return {object.action,     object.param1, object.param2, object.calculate, object.script,
            box ? box->editable : 0, media ? media->dynamic : false, media ? String(media->dynamicFile) : String()};
}

} // namespace

ObjectRulesPage::ObjectRulesPage(ObjectProperties& owner)
    : ObjectVisibilityPage(owner, "IDD_OBJPAGE_ACTION"), request(owner.GetObjectSheet().GetStudy()),
      textBoxSheet(owner.GetKind() == KindTextBox)
{
    SetTitle(Literal("Fonctionnement").GetText());
}

bool ObjectRulesPage::IsFormSheet() const
{
    // Form sheets offer the calculation and the media's dynamic file, other sheets the editable
    // check. FillLists offers only kinds 0 to 3 as views to go to, so these two kinds are not
    // among them.
    const int sheetKind = GetObjectSheet().GetKind();
    return sheetKind == 4 || sheetKind == 5;
}

void ObjectRulesPage::PrepareControls()
{
    FillLists();
    ObjectVisibilityPage::PrepareControls();
}

// Several lists are stored by index, so their order is part of the data: an action is its index
// plus 1, and a record choice is its plain index.
void ObjectRulesPage::FillLists()
{
    Strings actions;
    for (const char* label : ActionLabels)
        actions.AddString(Literal(label));
    FillComboBox(GetItem(ActionList).GetHandle(), actions);
    FillComboBox(GetItem(RecordList).GetHandle(),
                 Labels({"Première observation", "Observation précédente", "Observation suivante",
                         "Dernière observation", "Demander"}));
    Strings questions;
    Strings closed;
    // Holds borrowed pointers to the survey's questions, in step with the closed list: entry i of
    // the variable list is variables[i]. Both must be filled in the same branch.
    variables.clear();
    if (const Survey* survey = GetSurvey())
        for (int i = 0; i < survey->GetQuestionCount(); ++i)
        {
            const Question* question = survey->GetQuestion(i);
            questions.AddString(question->GetName());
            // One matching type bit is enough. Only such questions are offered for "Modifier une
            // variable", while the ask list takes all the survey's questions.
            if ((question->GetType() & (TypeClosed | TypeMultiple | TypeOrdered | TypeScale)) != 0)
            {
                closed.AddString(question->GetName());
                variables.push_back(question);
            }
        }
    FillComboBox(GetItem(AskList).GetHandle(), questions);
    FillComboBox(GetItem(VariableList).GetHandle(), closed);
    Strings views;
    if (const Study* study = GetStudy(); study != nullptr && study->sheets)
        for (int i = 0; i < study->sheets->GetCount(); ++i)
            if (const Sheet* view = study->sheets->GetAt(i); view != nullptr && view->GetKind() >= 0 && view->GetKind() <= 3)
                views.AddString(view->GetNameInCurrentLanguage());
    FillComboBox(GetItem(ViewBox).GetHandle(), views);
    FillComboBox(GetItem(CalculationMode).GetHandle(), Labels({"Exécuter un calcul", "Appeler un script externe"}));
    FillComboBox(GetItem(PresentationList).GetHandle(), Labels({"Bouton", "Lien"}));
    LoadLibraryList();
    request.Fill(*this, RequestOffset, false);
}

// Keeps each library's key in libraryNames at the position of its label in the list, since the
// label is what the user sees and the key is what param1 stores. When no file is found, both end
// up empty.
void ObjectRulesPage::LoadLibraryList()
{
    libraryNames.clear();
    Strings shown;
    const String path = GetStudySettings().FindLanguageFile("DLLExternes.txt");
    if (!path.IsEmpty())
    {
        Dictionary libraries{File(path), false};
        ArrayList<DictionaryEntry> entries;
        libraries.GetEntriesByValue(entries);
        for (DictionaryEntry* entry : entries)
        {
            const String key = entry->GetKey();
            String label;
            // An entry whose first token is absent or empty is shown under its key, so the list
            // has no blank line.
            if (!entry->GetToken(0, label) || label.IsEmpty())
                label = key;
            libraryNames.push_back(key);
            shown.AddString(label);
        }
    }
    FillComboBox(GetItem(LibraryList).GetHandle(), shown);
}

// With no valid variable chosen the list is filled with nothing, which removes the categories of
// the previous variable.
void ObjectRulesPage::FillCategories()
{
    const int chosen = GetComboSelection(VariableList);
    Strings categories;
    if (chosen >= 0 && chosen < static_cast<int>(variables.size()))
        categories = variables[static_cast<std::size_t>(chosen)]->GetModalities();
    FillComboBox(GetItem(CategoryList).GetHandle(), categories);
}

void ObjectRulesPage::SelectQuestion(int list, const String& name)
{
    (void)SelectComboString(GetItem(list).GetHandle(), name);
}

// The target has to be set first, since the loading steps read it; it may be null, and then the
// action part is disabled. The update bracket makes OnCommand pass notifications raised by the
// filling straight to the base class, so the single refresh comes after EndUpdate, once the
// controls agree with each other.
void ObjectRulesPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    target = SingleObject(ActionKinds, defaultStyle, selectionOnly);
    BeginUpdate();
    LoadAction();
    LoadOwnSettings();
    if (textBoxSheet)
        SetComboIndex(PresentationList, ReadProperty(kind, PresentationProperty, defaultStyle, selectionOnly));
    EndUpdate();
    RefreshAction();
    ObjectVisibilityPage::LoadFromObjects(kind, defaultStyle, selectionOnly);
}

void ObjectRulesPage::LoadAction()
{
    EnableItem(ActionCheck, target != nullptr);
    SetComboSelection(RecordList, 0);
    SetComboSelection(ViewBox, 0);
    for (int edit : {PageEdit, FileEdit, UrlEdit})
        SetItemText(edit, String());
    // Unchecking the action is enough to make ChosenAction answer ActionNone, so the refresh hides
    // the controls that depend on an action.
    if (target == nullptr)
    {
        CheckItem(ActionCheck, false);
        return;
    }
    const int action = target->action;
    CheckItem(ActionCheck, action != ActionNone);
    // Codes start at 1 and list indexes at 0: code 5 selects index 4, "Aller à la page
    // précédente". The max keeps an object without an action on the first entry, not on index -1.
    SetComboSelection(ActionList, std::max(action - 1, 0));
    switch (action)
    {
    case ActionRecord:
        // A stored number outside the list is pulled to its nearest end, so "9" selects index 4,
        // "Demander".
        SetComboSelection(RecordList, std::clamp(Variant(target->param1).ToInt(), 0, AskRecord));
        if (target->param1 == String("4"))
            SelectQuestion(AskList, target->param2);
        break;
    case ActionPageNumber: SetItemText(PageEdit, target->param1); break;
    case ActionGoToView: SetItemText(ViewBox, target->param1); break;
    case ActionWebPage: SetItemText(FileEdit, target->param1); break;
    case ActionAddress:
    case ActionQuery: SetItemText(UrlEdit, target->param1); break;
    case ActionSetItem:
        // The order matters: FillCategories reads the variable just selected, and the category can
        // be selected only once its list is filled. param2 counts from 1, so "3" selects index 2.
        SelectQuestion(VariableList, target->param1);
        FillCategories();
        SetComboSelection(CategoryList, Variant(target->param2).ToInt() - 1);
        break;
    case ActionEntryLibrary:
    {
        // Stays -1, meaning no selection, when the stored name matches no listed library.
        int shown = -1;
        for (std::size_t i = 0; i < libraryNames.size(); ++i)
            if (libraryNames[i].Equals(target->param1, false))
                shown = static_cast<int>(i);
        SetComboSelection(LibraryList, shown);
        break;
    }
    default: break;
    }
    CheckItem(NewWindowCheck, OpensWindow(action) && !target->param2.IsEmpty());
    request.Read(GetItemText(UrlEdit));
    const bool calculation = !target->calculate.IsEmpty() || !target->script.IsEmpty();
    CheckItem(CalculationCheck, calculation);
    // The script mode is chosen only when there is no formula, so an object holding both opens on
    // its formula.
    SetComboSelection(CalculationMode, target->calculate.IsEmpty() && !target->script.IsEmpty() ? ExternalScript : 0);
    SetItemText(CalculationEdit, target->calculate);
    SetItemText(ScriptEdit, target->script);
}

// Values are loaded even into controls that stay hidden. ApplyAction repeats the form test before
// writing them back, so what is not offered on this sheet is left as it was.
void ObjectRulesPage::LoadOwnSettings()
{
    const bool form = IsFormSheet();
    const auto* box = target && target->GetKind() == KindTextBox ? dynamic_cast<LegendObject*>(target) : nullptr;
    const auto* media = target ? dynamic_cast<MediaObject*>(target) : nullptr;
    ShowItem(EditableCheck, box != nullptr && !form);
    CheckItem(EditableCheck, box != nullptr && box->editable != 0);
    ShowItem(DynamicCheck, media != nullptr && form);
    CheckItem(DynamicCheck, media != nullptr && media->dynamic);
    SetItemText(DynamicEdit, media != nullptr ? String(media->dynamicFile) : String());
    ShowItem(PresentationLabel, textBoxSheet);
    ShowItem(PresentationList, textBoxSheet);
}

// Reads the controls, not the object, so it follows unsaved choices. Index 0 gives code 1; no
// target, an unchecked box or no selection gives ActionNone.
int ObjectRulesPage::ChosenAction() const
{
    if (target == nullptr || !IsItemChecked(ActionCheck))
        return ActionNone;
    const int chosen = GetComboSelection(ActionList);
    return chosen < 0 ? ActionNone : chosen + 1;
}

// Derives what is shown and enabled from the current controls and can be called at any time after
// loading. Going to "Aller à la page suivante" on a form, for instance, gives code 6, which brings
// in the calculation controls.
void ObjectRulesPage::RefreshAction()
{
    const bool hasTarget = target != nullptr;
    const int action = ChosenAction();
    ShowItem(ActionCheck, true);
    ShowItem(ActionList, hasTarget);
    EnableItem(ActionList, hasTarget && IsItemChecked(ActionCheck));
    ShowItem(RecordList, action == ActionRecord);
    const bool ask = action == ActionRecord && GetComboSelection(RecordList) == AskRecord;
    ShowItem(AskLabel, ask);
    ShowItem(AskList, ask);
    for (int id : {PageLabel, PageEdit})
        ShowItem(id, action == ActionPageNumber);
    for (int id : {ViewLabel, ViewBox})
        ShowItem(id, action == ActionGoToView);
    for (int id : {VariableLabel, VariableList, CategoryLabel, CategoryList})
        ShowItem(id, action == ActionSetItem);
    ShowItem(NewWindowCheck, OpensWindow(action));
    // On a text-box sheet, presentation index 0 ("Bouton") disables the new-window check. Its tick
    // may remain, which is why ApplyAction also tests whether the control is enabled.
    EnableItem(NewWindowCheck, !(textBoxSheet && GetComboSelection(PresentationList) == 0));
    for (int id : {FileLabel, FileEdit, FileButton})
        ShowItem(id, action == ActionWebPage);
    for (int id : {UrlLabel, UrlEdit})
        ShowItem(id, action == ActionAddress);
    RefreshRequest(action == ActionQuery);
    for (int id : {LibraryList, ParametersButton})
        ShowItem(id, action == ActionEntryLibrary);
    RefreshCalculation(hasTarget && IsFormSheet() && HasCalculation(action));
    const bool dynamicShown = target != nullptr && target->GetKind() == KindMedia && IsFormSheet();
    ShowItem(DynamicEdit, dynamicShown && IsItemChecked(DynamicCheck));
    ShowItem(DynamicHint, dynamicShown && IsItemChecked(DynamicCheck));
}

// Hiding covers the whole range of request controls. When showing, only the first two and the
// button are shown here; the rest is left to the request, which reads its text from UrlEdit. That
// edit is hidden for a query but still holds the text that gets saved.
void ObjectRulesPage::RefreshRequest(bool shown)
{
    if (shown)
        request.Read(GetItemText(UrlEdit));
    else
        for (int id = RequestFirst; id <= RequestLast; ++id)
            ShowItem(id, false);
    ShowItem(RequestFirst, shown);
    ShowItem(RequestFirst + 1, shown);
    ShowItem(RequestButton, shown);
}

void ObjectRulesPage::RefreshCalculation(bool shown)
{
    const bool checked = IsItemChecked(CalculationCheck);
    const bool external = GetComboSelection(CalculationMode) == ExternalScript;
    ShowItem(CalculationCheck, shown);
    ShowItem(CalculationMode, shown);
    // The mode stays visible but greyed while the calculation is unchecked; the edits below it
    // disappear.
    EnableItem(CalculationMode, checked);
    ShowItem(CalculationEdit, shown && checked && !external);
    ShowItem(CalculationButton, shown && checked && !external);
    ShowItem(ScriptEdit, shown && checked && external);
}

bool ObjectRulesPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    if (!defaultStyle && target != nullptr)
    {
        // ApplyAction clears and rewrites the fields even when nothing was touched, so only a
        // comparison with this earlier copy tells a real change from a plain OK.
        const ActionFields before = FieldsOf(*target);
        ApplyAction();
        if (!(FieldsOf(*target) == before))
        {
            target->MarkModified();
            NoteDirectChange();
        }
    }
    // The presentation is a property of the objects concerned, not a field of the single target,
    // so it is written even without a target or for the default style.
    if (textBoxSheet)
        WriteProperty(kind, PresentationProperty, GetComboIndex(PresentationList), defaultStyle, selectionOnly);
    return ObjectVisibilityPage::ApplyToObjects(kind, defaultStyle, selectionOnly);
}

// Needs a non-null target, which ApplyToObjects checks. The parameters are cleared first, so a
// case that finds no valid selection leaves param1 empty and not holding the value of the former
// action.
void ObjectRulesPage::ApplyAction()
{
    Object& object = *target;
    const int action = ChosenAction();
    object.action = action;
    object.param1.Clear();
    // What a library wrote stays for it.
    if (action != ActionEntryLibrary)
        object.param2.Clear();
    switch (action)
    {
    case ActionRecord:
    {
        // With nothing selected, -1 becomes 0, the first observation.
        const int record = std::max(GetComboSelection(RecordList), 0);
        object.param1 = Decimal(record);
        if (record == AskRecord)
            object.param2 = GetComboBoxText(GetItem(AskList).GetHandle(), GetComboSelection(AskList));
        break;
    }
    case ActionPageNumber: object.param1 = GetItemText(PageEdit); break;
    case ActionGoToView: object.param1 = GetItemText(ViewBox); break;
    case ActionWebPage:
    {
        const String file = GetItemText(FileEdit);
        const Study* study = GetStudy();
        // The path is stored relative to the study when there is one; an empty path, or one
        // without a study, is stored as it stands.
        object.param1 = study != nullptr && !file.IsEmpty() ? study->MakeRelativePath(file, false) : file;
        break;
    }
    case ActionAddress:
    case ActionQuery: object.param1 = GetItemText(UrlEdit); break;
    case ActionSetItem:
    {
        const int chosen = GetComboSelection(VariableList);
        if (chosen < 0 || chosen >= static_cast<int>(variables.size()))
            break;
        object.param1 = variables[static_cast<std::size_t>(chosen)]->GetName();
        const int category = GetComboSelection(CategoryList);
        // Stored counting from 1, so index 2 is written as "3"; LoadAction subtracts the 1 again.
        // Without a category param2 stays empty.
        if (category >= 0)
            object.param2 = Decimal(category + 1);
        break;
    }
    case ActionEntryLibrary:
    {
        const int chosen = GetComboSelection(LibraryList);
        if (chosen >= 0 && chosen < static_cast<int>(libraryNames.size()))
            object.param1 = libraryNames[static_cast<std::size_t>(chosen)];
        break;
    }
    default: break;
    }
    // A tick counts only while the control is enabled, so a text box shown as a button stores an
    // empty param2 even if the tick remains from when it was a link.
    if (OpensWindow(action))
        object.param2 = IsItemChecked(NewWindowCheck) && platform::IsWindowEnabled(GetItem(NewWindowCheck).GetHandle()) ? String("blank") : String();
    // Both are emptied first and at most one is written back, so a saved object does not keep a
    // formula and a script together.
    object.calculate.Clear();
    object.script.Clear();
    if (IsFormSheet() && HasCalculation(action) && IsItemChecked(CalculationCheck))
    {
        if (GetComboSelection(CalculationMode) == ExternalScript)
            object.script = GetItemText(ScriptEdit);
        else
            object.calculate = GetItemText(CalculationEdit);
    }
    if (auto* box = object.GetKind() == KindTextBox ? dynamic_cast<LegendObject*>(&object) : nullptr;
        box != nullptr && !IsFormSheet())
        box->editable = IsItemChecked(EditableCheck) ? 1 : 0;
    if (auto* media = dynamic_cast<MediaObject*>(&object); media != nullptr && IsFormSheet())
    {
        media->dynamic = IsItemChecked(DynamicCheck);
        media->dynamicFile = GetItemText(DynamicEdit);
    }
}

// Starts in the folder of the file already entered, else in the "Internet" folder under the
// program's. Cancelling, or having no chooser service, leaves the edit unchanged.
void ObjectRulesPage::ChooseFile()
{
    FileChooser* chooser = Service<FileChooser>::Find();
    if (chooser == nullptr)
        return;
    const File current(GetItemText(FileEdit));
    FileQuestion question;
    question.title = Literal("Ouvrir une page HTML");
    question.filter = Literal("Fichiers HTML (*.htm;*.html)|*.htm;*.html|Tous fichiers (*.*)|*.*||");
    const String folder = current.GetDirectory();
    question.initialFolder = folder.IsEmpty() ? File(String(platform::GetProgramFolder().c_str()) + "/Internet") : File(folder);
    question.fileMustExist = true;
    File chosen;
    if (chooser->Choose(question, &chosen))
        SetItemText(FileEdit, String(chosen));
}

void ObjectRulesPage::EditRequest()
{
    RequestDialog dialog(GetItemText(UrlEdit), GetStudy());
    if (dialog.DoModal(Window::GetHandle()) != platform::IDOK)
        return;
    SetItemText(UrlEdit, dialog.GetRequest());
    // The request is read again from the accepted text, so its controls on the page match what
    // UrlEdit now holds.
    request.Read(dialog.GetRequest());
}

void ObjectRulesPage::EditCalculation()
{
    // The dialog works on a local copy, which goes back into the edit only when it reports
    // success.
    String formula = GetItemText(CalculationEdit);
    if (EditStudyFormula(Window::GetHandle(), GetStudy(), formula))
        SetItemText(CalculationEdit, formula);
}

// Unlike the other edits of this page, this one works on the object's param2 directly and not
// through a control.
void ObjectRulesPage::EditParameters()
{
    const int chosen = GetComboSelection(LibraryList);
    if (target == nullptr || chosen < 0 || chosen >= static_cast<int>(libraryNames.size()))
        return;
    const Study* study = GetStudy();
    const String quePath = study != nullptr && study->database ? String(study->database->GetFile()) : String();
    // The change must be noticed here: ApplyToObjects takes its snapshot later, when param2
    // already has the new text, and would see no difference.
    const String before = target->param2;
    const LibraryParametersResult result =
        EditLibraryParameters(libraryNames[static_cast<std::size_t>(chosen)], quePath, target->param2);
    ReportLibraryParameters(result);
    // The library's change holds at once, whatever the sheet's end.
    if (target->param2 != before)
    {
        target->MarkModified();
        NoteDirectChange();
    }
}

// Commands without a control, and those raised while the page fills itself, go straight to the
// base class. The request sees the others first. What this page handles ends in RefreshAction, and
// anything it does not know goes to the base class.
bool ObjectRulesPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    if (control == nullptr || IsUpdating())
        return ObjectVisibilityPage::OnCommand(id, code, control);
    if (request.OnCommand(id, code, [this](const String& text) {
            // The text is set inside an update bracket, so a notification from UrlEdit does not
            // come back to the request that is just writing it.
            BeginUpdate();
            SetItemText(UrlEdit, text);
            EndUpdate();
        }))
        return true;
    const int item = static_cast<int>(id);
    const bool selection = code == platform::CBN_SELCHANGE;
    const bool clicked = code == platform::BN_CLICKED;
    if (clicked && item == FileButton)
        ChooseFile();
    else if (clicked && item == RequestButton)
        EditRequest();
    else if (clicked && item == ParametersButton)
        EditParameters();
    else if (clicked && item == CalculationButton)
        EditCalculation();
    else if (selection && item == VariableList)
        FillCategories();
    else if (!((clicked && (item == ActionCheck || item == CalculationCheck || item == DynamicCheck)) ||
               (selection && (item == ActionList || item == RecordList || item == CalculationMode ||
                              item == PresentationList))))
        return ObjectVisibilityPage::OnCommand(id, code, control);
    RefreshAction();
    return true;
}

platform::LRESULT ObjectRulesPage::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // A non-zero brush means the static is one of the two hints and has been coloured; zero lets
    // the base class handle the message for the other statics.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush =
                platform::ColourStaticsText(wParam, lParam, {DescriptionId, DynamicHint}, HintColour))
            return brush;
    return ObjectVisibilityPage::WindowProc(message, wParam, lParam);
}
