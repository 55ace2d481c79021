/*
 * Lets the user define a structured list, builds it as an HTML page and opens that page outside
 * the program. The list dialog holds one current definition, which typing, choosing a saved one
 * and the editor dialog change in place. A rebuild joins it with the sort controls and the samples
 * gathered at construction, writes the page to a temporary file and hands that to the desktop.
 * Saved definitions live in the study, so saving and removing change the study itself.
 * InstallValueListDialog has to run before the rest of the program can reach the dialog through
 * the ViewValueList service.
 */
#include "dialogs/ValueListDialog.h"

#include "core/Service.h"
#include "core/io/DurableFile.h"
#include "core/io/FileSystem.h"
#include "core/text/Strings.h"
#include "dialogs/ValueListHtml.h"
#include "forms/pages/FormPageServices.h"
#include "objects/Object.h"
#include "objects/results/ProfileObject.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "survey/hooks/ProgressDialogs.h"
#include "shell/view/ViewValueList.h"
#include "platform/win/Menus.h"
#include "ui/sys/ClipboardServices.h"
#include "ui/sys/FileQuestions.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/sys/ShellServices.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <filesystem>

namespace
{

// Serves two dialog templates, which is why 3 and 5 occur twice: in the editor they are the name
// list and the completing button, in the list dialog the page area and the definitions.
enum ValueListControl
{
    ValueListArea = 3,
    ValueListDefinitions = 5,
    ValueListBuild = 6,
    ValueListEdit = 7,
    ValueListSave = 8,
    ValueListRemove = 9,
    ValueListSort = 10,
    ValueListOrder = 11,
    ValueListEditNames = 3,
    ValueListEditText = 4,
    ValueListEditComplete = 5,
    ValueListPageMenu = 12,
};

// Starts at 1 because the menu call gives 0 when the menu is closed without a choice.
enum ValueListPageCommand
{
    ValueListPageSave = 1,
    ValueListPagePrint = 2,
    ValueListPageCopy = 3,
};

// Result and question objects.
constexpr unsigned ValueListObjectKinds = 56;
constexpr unsigned ValueListQuestionKind = 16;
// Larger surveys are listed only on request.
constexpr int ValueListAutomaticLimit = 500;
constexpr platform::UINT_PTR ValueListEditorTimer = 1;

// An object that is no ProfileObject leaves samples as they were.
void ValueListCollectSamples(const Object& object, Samples& samples)
{
    if (const auto* profiled = dynamic_cast<const ProfileObject*>(&object))
        profiled->CollectSamples(samples, true);
}

// The names keep the survey's order with none left out, since InsertChosenName takes the list
// position as the question's index.
Strings ValueListQuestionNames(const Survey& survey, bool numbered)
{
    Strings names;
    for (int i = 0; i < survey.GetQuestionCount(); ++i)
        names.Add(survey.GetQuestion(i)->GetName(numbered).GetText());
    return names;
}

} // namespace

// The definition editor.

DBaseListEditDialog::DBaseListEditDialog(Survey* survey, String& definition, bool numbered)
    : Dialog(platform::MAKEINTRESOURCE(32803)), survey(survey), definition(definition), numbered(numbered)
{
    MapControl(ValueListEditNames, platform::LBN_DBLCLK, [this] { InsertChosenName(); });
    // Replaces the whole text, including what was typed before.
    MapCommand(ValueListEditComplete, [this] {
        if (this->survey)
            SetItemText(ValueListEditText, CompleteRecord(*this->survey));
    });
}

// Questions AGE and SEX give the lines "AGE : [AGE]" and "SEX : [SEX]", then 80 dashes. The line
// ends are \r\n because a Windows edit control does not break at \n alone.
String DBaseListEditDialog::CompleteRecord(const Survey& survey)
{
    String text;
    for (int i = 0; i < survey.GetQuestionCount(); ++i)
    {
        const String name = survey.GetQuestion(i)->GetName();
        text += name + " : [" + name + "]\r\n";
    }
    text += String('-', 80);
    return text;
}

bool DBaseListEditDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    FillListBox(GetItem(ValueListEditNames).GetHandle(), survey ? ValueListQuestionNames(*survey, numbered) : Strings());
    // Definitions are kept with carets escaped; OnOK escapes again what is unescaped here, so the
    // two calls must stay a pair.
    SetItemText(ValueListEditText, definition.UnescapeCaret());
    return true;
}

void DBaseListEditDialog::InsertChosenName()
{
    // LB_GETCURSEL gives -1 when nothing is selected, which the range check below turns away.
    const int chosen = static_cast<int>(
        platform::SendMessage(GetItem(ValueListEditNames).GetHandle(), platform::LB_GETCURSEL, 0, 0));
    if (!survey || chosen < 0 || chosen >= survey->GetQuestionCount())
        return;
    // EM_REPLACESEL puts the name at the caret or over the selected text, and its 1 lets the user
    // undo that. The string is a named variable so that its characters outlive the call.
    const std::string inserted = ("[" + survey->GetQuestion(chosen)->GetName() + "]").GetText();
    (void)platform::SendMessage(GetItem(ValueListEditText).GetHandle(), platform::EM_REPLACESEL, 1,
                                reinterpret_cast<platform::LPARAM>(inserted.c_str()));
}

void DBaseListEditDialog::OnOK()
{
    // This is the caller's own string, held by reference: it changes on OK alone, and a cancelled
    // editor leaves it untouched.
    definition = GetItemText(ValueListEditText).EscapeCaret();
    Dialog::OnOK();
}

// The list.

DBaseListDialog::DBaseListDialog(Study& study, Sheet& sheet, Object* object, bool numbered)
    : Dialog(platform::MAKEINTRESOURCE(32802)), study(study), sheet(sheet), numbered(numbered), samples(std::make_unique<Samples>()),
      page(File::MakeTempFile())
{
    // A given object is the sole one considered; the sheet is searched only without one.
    ObjectList found;
    if (object)
        found.push_back(object);
    else
        (void)sheet.FindObjects(ValueListObjectKinds, sheet.FindFirstObject(0, true, true) != nullptr, true, found);
    // Exactly one object lists its own samples. With none or several, the sheet's profiles decide
    // instead.
    if (found.size() == 1)
        ValueListCollectSamples(*found.front(), *samples);
    else
        sheet.GetProfiles(*samples);
    if (Survey* survey = study.GetSurvey())
    {
        // The first definition names the questions that the found objects use, in survey order and
        // once each however many objects share them. Objects using C and A of a survey A, B, C
        // give "[A] ; [C]".
        for (int i = 0; i < survey->GetQuestionCount(); ++i)
        {
            const Question& question = *survey->GetQuestion(i);
            for (const Object* candidate : found)
                if (candidate->UsesQuestion(question))
                {
                    if (!definition.IsEmpty())
                        definition += " ; ";
                    definition += "[" + question.GetName() + "]";
                    break;
                }
        }
        // When no question was matched and the first object found is of the question kind, the
        // survey's first question serves, so that the list does not start empty.
        if (definition.IsEmpty() && !found.empty() && found.front()->GetKind() == ValueListQuestionKind &&
            survey->GetQuestionCount() > 0)
            definition = "[" + survey->GetQuestion(0)->GetName() + "]";
    }
    MapControl(ValueListDefinitions, platform::CBN_EDITCHANGE, [this] { TakeTypedDefinition(); });
    MapControl(ValueListDefinitions, platform::CBN_SELCHANGE, [this] { TakeChosenDefinition(); });
    MapControl(ValueListSort, platform::CBN_SELCHANGE, [this] { Rebuild(); });
    MapControl(ValueListOrder, platform::CBN_SELCHANGE, [this] { Rebuild(); });
    MapCommand(ValueListBuild, [this] { Rebuild(); });
    MapCommand(ValueListEdit, [this] { EditDefinition(); });
    MapCommand(ValueListSave, [this] { SaveDefinition(); });
    MapCommand(ValueListRemove, [this] { RemoveDefinition(); });
    MapCommand(ValueListPageMenu, [this] { ShowPageMenu(); });
}

DBaseListDialog::~DBaseListDialog()
{
    // The overload with an error code does not throw on a failed removal, as a destructor must
    // not; a page that cannot be removed is simply left.
    std::error_code ignored;
    if (!page.IsEmpty())
        std::filesystem::remove(ToNativePath(page), ignored);
}

bool DBaseListDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    Strings sorts;
    // Entry 0 stands for the order of the observations, so question i is entry i + 1. BuildPage
    // subtracts that 1 again.
    sorts.Add(InterfaceText("Observations").GetText());
    if (Survey* survey = study.GetSurvey())
        for (int i = 0; i < survey->GetQuestionCount(); ++i)
            sorts.Add(survey->GetQuestion(i)->GetName(numbered).GetText());
    FillComboBox(GetItem(ValueListSort).GetHandle(), sorts);
    SetComboSelection(ValueListSort, 0);
    Strings orders;
    orders.Add(InterfaceText("Ordre croissant").GetText());
    orders.Add(InterfaceText("Ordre décroissant").GetText());
    FillComboBox(GetItem(ValueListOrder).GetHandle(), orders);
    SetComboSelection(ValueListOrder, 0);
    FillDefinitions();
    // There is nothing new to save until a definition is typed or edited.
    EnableItem(ValueListSave, false);
    // The timer message arrives after this method has returned, so the editor opens over a dialog
    // that is already set up. With saved definitions the list is built at once if the survey is
    // small.
    if (study.structuredLists.GetCount() == 0)
        (void)platform::SetTimer(Window::GetHandle(), ValueListEditorTimer, 100, nullptr);
    else
        (void)RebuildWhenSmall();
    return true;
}

platform::LRESULT DBaseListDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // The timer is stopped before the editor opens: the editor's own message loop would go on
    // delivering it, and another editor would open every 100 ms.
    if (message == platform::WM_TIMER && wParam == ValueListEditorTimer)
    {
        (void)platform::KillTimer(Window::GetHandle(), ValueListEditorTimer);
        EditDefinition();
        return 0;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

// Selects the saved definition equal to the current one. Without a match the selection is cleared
// first and the text set afterwards, so that an unsaved definition stays visible.
void DBaseListDialog::FillDefinitions()
{
    Strings saved;
    int current = -1;
    for (int i = 0; i < study.structuredLists.GetCount(); ++i)
    {
        const String kept = study.structuredLists.GetAt(i);
        if (kept == definition)
            current = i;
        saved.Add(kept.GetText());
    }
    FillComboBox(GetItem(ValueListDefinitions).GetHandle(), saved);
    SetComboSelection(ValueListDefinitions, current);
    if (current < 0)
        SetItemText(ValueListDefinitions, definition);
}

void DBaseListDialog::TakeTypedDefinition()
{
    // Typing does not rebuild; the new text is used at the next build.
    definition = GetItemText(ValueListDefinitions);
    EnableItem(ValueListSave, true);
}

void DBaseListDialog::TakeChosenDefinition()
{
    // The position in the combo box is the index in structuredLists, because FillDefinitions adds
    // the saved definitions in that order without skipping one.
    const int chosen = GetComboSelection(ValueListDefinitions);
    if (chosen < 0 || chosen >= study.structuredLists.GetCount())
        return;
    definition = study.structuredLists.GetAt(chosen);
    (void)RebuildWhenSmall();
}

bool DBaseListDialog::RebuildWhenSmall()
{
    // 499 records are built at once, 500 wait for the build button. False means that nothing was
    // tried, not that a build failed.
    const Survey* survey = study.GetSurvey();
    if (!survey || survey->GetRecordCount() >= ValueListAutomaticLimit)
        return false;
    Rebuild();
    return true;
}

// Gathers the request from the controls as they stand now. False means html is not to be used, and
// the callers then stop without writing or copying.
bool DBaseListDialog::BuildPage(String& html)
{
    Survey* survey = study.GetSurvey();
    ValueListRequest request;
    request.samples = samples.get();
    request.definition = definition;
    const int sort = GetComboSelection(ValueListSort);
    // Sort entry 3 is question index 2. Entry 0, no selection or a missing survey gives null,
    // which leaves the list without a sort question.
    request.sortBy = survey && sort > 0 && sort <= survey->GetQuestionCount() ? survey->GetQuestion(sort - 1) : nullptr;
    request.descending = GetComboSelection(ValueListOrder) == 1;
    // Counted without a window where the program installs no wait dialog.
    ProgressDialogs* dialogs = Service<ProgressDialogs>::Find();
    std::unique_ptr<ProgressSteps> wait =
        dialogs ? dialogs->Open(InterfaceText("Construction du tableau"), survey ? survey->GetRecordCount() : 0, true)
                : nullptr;
    // Without a wait dialog the callback answers false at each call; with one it passes on what
    // Step returns.
    return BuildValueListHtml(study, request, html, [&wait] { return wait && wait->Step(); });
}

void DBaseListDialog::Rebuild()
{
    String html;
    // The page name is empty when no temporary file could be had, and then there is nowhere to
    // write.
    if (page.IsEmpty() || !BuildPage(html))
        return;
    // Opened only after a successful write, so the browser is not sent to a page that failed to be
    // written.
    if (WriteFileDurably(page, html.GetText(), static_cast<std::size_t>(html.GetLength())))
        (void)ShellOpen(page);
}

// Printing is the browser's own command: the page shown there prints from it.
void DBaseListDialog::ShowPageMenu()
{
    const platform::HMENU menu = platform::CreatePopupMenu();
    (void)platform::AppendMenu(menu, platform::MF_STRING, ValueListPageSave, InterfaceText("Enregistrer...").GetText());
    (void)platform::AppendMenu(menu, platform::MF_STRING | platform::MF_GRAYED, ValueListPagePrint,
                               InterfaceText("Imprimer...").GetText());
    (void)platform::AppendMenu(menu, platform::MF_STRING, ValueListPageCopy, InterfaceText("Copier").GetText());
    // Both the rectangle and the menu position are in screen coordinates, so the menu drops from
    // the button's lower left corner without conversion.
    platform::Rect button;
    (void)platform::GetWindowRect(GetItem(ValueListPageMenu).GetHandle(), &button);
    // TPM_RETURNCMD hands the choice back here instead of sending WM_COMMAND, where the ids 1 and
    // 2 would read as IDOK and IDCANCEL.
    const int chosen = platform::TrackPopupMenu(menu, platform::TPM_RETURNCMD | platform::TPM_NONOTIFY, button.left,
                                                button.bottom, 0, Window::GetHandle(), nullptr);
    (void)platform::DestroyMenu(menu);
    if (chosen == ValueListPageSave)
        SavePage();
    else if (chosen == ValueListPageCopy)
        CopyPage();
}

void DBaseListDialog::SavePage()
{
    FileChooser* chooser = Service<FileChooser>::Find();
    if (!chooser)
        return;
    FileQuestion question;
    question.save = true;
    question.title = InterfaceText("Exporter");
    question.filter = InterfaceText("Fichiers HTML (*.htm)|*.htm|Tous fichiers (*.*)|*.*||");
    question.proposedName = File(study.path.GetPathWithoutExtension() + ".htm");
    question.defaultExtension = "htm";
    question.overwritePrompt = true;
    File chosen;
    String html;
    // The name is asked for first, so a cancelled question costs no build.
    if (!chooser->Choose(question, &chosen) || !BuildPage(html))
        return;
    if (!WriteFileDurably(chosen, html.GetText(), static_cast<std::size_t>(html.GetLength())))
        (void)ShowError(InterfaceText("Impossible d'enregistrer le fichier."));
}

void DBaseListDialog::CopyPage()
{
    // Built afresh from the present controls, so the copy can be newer than the page last opened.
    String html;
    if (!BuildPage(html))
        return;
    (void)CopyHtmlToClipboard(html, true);
    (void)::CopyTextToClipboard(html, false);
}

void DBaseListDialog::EditDefinition()
{
    // The editor writes straight into definition, so after OK only the controls have to catch up.
    DBaseListEditDialog editor(study.GetSurvey(), definition, numbered);
    if (editor.DoModal(Window::GetHandle()) != platform::IDOK)
        return;
    FillDefinitions();
    EnableItem(ValueListSave, true);
    (void)RebuildWhenSmall();
}

void DBaseListDialog::SaveDefinition()
{
    if (definition.IsEmpty())
        return;
    // An exact match is already saved, and adding it again would show it twice in the combo box.
    for (int i = 0; i < study.structuredLists.GetCount(); ++i)
        if (study.structuredLists.GetAt(i) == definition)
            return;
    study.structuredLists.AddString(definition);
    // A study without a file keeps the definition until it is saved.
    if (!study.path.IsEmpty())
        (void)study.Save();
    FillDefinitions();
    EnableItem(ValueListSave, false);
}

void DBaseListDialog::RemoveDefinition()
{
    // Removes the first equal entry and leaves the loop at once, as the indexes behind it have
    // shifted.
    for (int i = 0; i < study.structuredLists.GetCount(); ++i)
        if (study.structuredLists.GetAt(i) == definition)
        {
            study.structuredLists.RemoveAndDelete(i);
            // Written with the study's next save.
            study.SetModified(true, nullptr);
            break;
        }
    // Cleared even when the definition was not among the saved ones; the rebuild that follows
    // ignores the automatic limit.
    definition.Clear();
    FillDefinitions();
    Rebuild();
}

namespace
{

class StudyViewValueList : public ViewValueList
{
public:
    void Show(Sheet& sheet, Object* object) override
    {
        Study* study = sheet.GetStudy();
        if (!study)
            return;
        const FormPageSettings* settings = Service<FormPageSettings>::Find();
        // Names are unnumbered when no settings are installed. The dialog lives for this call, and
        // its destructor removes the page file.
        DBaseListDialog dialog(*study, sheet, object, settings != nullptr && settings->UsesNumberedNames());
        (void)dialog.DoModal(nullptr);
    }
};

} // namespace

void InstallValueListDialog()
{
    // Static because the service is given its address, which must stay valid after this function
    // returns.
    static StudyViewValueList list;
    Service<ViewValueList>::Install(&list);
}
