/*
 * Runs a structured list inside a host window it does not own: it fills the host's controls,
 * builds the page from them and shows it in an embedded viewer. The constructor only reserves the
 * page file. Start must come next, since it takes the host and makes the viewer that the other
 * methods work with. Typing, choosing and editing change the public definition, and Rebuild turns
 * it into the page file and navigates to it. Saving to a file and copying build the page anew
 * through BuildPage instead of reading that file.
 */
#include "dialogs/database/DatabaseListControls.h"

#include "core/Service.h"
#include "core/io/DurableFile.h"
#include "core/io/FileSystem.h"
#include "core/text/Strings.h"
#include "dialogs/database/DatabaseExportFile.h"
#include "dialogs/database/ValueListDialog.h"
#include "dialogs/database/ValueListHtml.h"
#include "dialogs/study/Browser.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "survey/hooks/ProgressDialogs.h"
#include "ui/sys/ClipboardServices.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/sys/ShellServices.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <filesystem>

namespace
{

// Larger surveys are listed only on request.
constexpr int ListControlsAutomaticLimit = 500;

// A file of the run's temporary folder named as a page, so that the desktop's
// browser shows it as one.
File MakePageFile()
{
    // The temporary file reserves a unique name, and ".htm" is added behind it, so "x.tmp" becomes
    // "x.tmp.htm". If the renaming fails the reserved file is removed again, and the empty result
    // makes Rebuild and OpenPageOutside do nothing.
    const File reserved = File::MakeTempFile();
    if (reserved.IsEmpty())
        return File();
    const File page(reserved + ".htm");
    std::error_code failed;
    std::filesystem::rename(ToNativePath(reserved), ToNativePath(page), failed);
    if (!failed)
        return page;
    std::filesystem::remove(ToNativePath(reserved), failed);
    return File();
}

} // namespace

DBaseListControls::DBaseListControls(Study& study, bool numbered, std::function<void(Samples&)> collect)
    : study(study), numbered(numbered), collect(std::move(collect)), page(MakePageFile())
{
}

DBaseListControls::~DBaseListControls()
{
    std::error_code ignored;
    if (!page.IsEmpty())
        std::filesystem::remove(ToNativePath(page), ignored);
}

void DBaseListControls::Start(const Window& window)
{
    host = window;
    browser = std::make_unique<Browser>();
    // Without a viewer the list still works: the page is written and can be opened outside.
    if (!browser->CreateOver(host.GetHandle(), PageArea))
        browser.reset();
    Strings sorts;
    // This entry shifts the questions by one, so question i is entry i + 1; BuildPage takes the 1
    // off again.
    sorts.Add(InterfaceText("Observations").GetText());
    if (Survey* survey = study.GetSurvey())
        for (int i = 0; i < survey->GetQuestionCount(); ++i)
            sorts.Add(survey->GetQuestion(i)->GetName(numbered).GetText());
    FillComboBox(host.GetItem(Sort).GetHandle(), sorts);
    host.SetComboSelection(Sort, 0);
    Strings orders;
    orders.Add(InterfaceText("Ordre croissant").GetText());
    orders.Add(InterfaceText("Ordre décroissant").GetText());
    FillComboBox(host.GetItem(Order).GetHandle(), orders);
    host.SetComboSelection(Order, 0);
    FillDefinitions();
    host.EnableItem(Save, false);
    // The wait lets the host finish its own set-up before the modal editor opens over it. The host
    // must pass its timer messages to OnTimer for this to happen.
    if (study.structuredLists.GetCount() == 0)
        (void)platform::SetTimer(host.GetHandle(), EditorTimer, 100, nullptr);
    else
        (void)RebuildWhenSmall();
}

bool DBaseListControls::OnTimer(platform::UINT_PTR id)
{
    // Another timer of the host is left for the host to handle. The editor's is stopped before the
    // editor opens, as its message loop would otherwise deliver it again and again.
    if (id != EditorTimer)
        return false;
    (void)platform::KillTimer(host.GetHandle(), EditorTimer);
    EditDefinition();
    return true;
}

void DBaseListControls::FillDefinitions()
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
    FillComboBox(host.GetItem(Definitions).GetHandle(), saved);
    host.SetComboSelection(Definitions, current);
    // Text that matches no saved definition is put back after the selection was cleared, so that
    // it is not lost from view.
    if (current < 0)
        host.SetItemText(Definitions, definition);
}

void DBaseListControls::TakeTypedDefinition()
{
    definition = host.GetItemText(Definitions);
    host.EnableItem(Save, true);
}

void DBaseListControls::TakeChosenDefinition()
{
    const int chosen = host.GetComboSelection(Definitions);
    // No selection gives a negative position; a valid one is the index in structuredLists, as
    // FillDefinitions fills in that order.
    if (chosen < 0 || chosen >= study.structuredLists.GetCount())
        return;
    definition = study.structuredLists.GetAt(chosen);
    (void)RebuildWhenSmall();
}

bool DBaseListControls::RebuildWhenSmall()
{
    const Survey* survey = study.GetSurvey();
    if (!survey || survey->GetRecordCount() >= ListControlsAutomaticLimit)
        return false;
    Rebuild();
    return true;
}

bool DBaseListControls::BuildPage(String& html)
{
    Survey* survey = study.GetSurvey();
    // Collected at each build, so the list follows what the host selects at that moment. The
    // request points to this local object, which lives until the page is made.
    Samples samples;
    if (collect)
        collect(samples);
    ValueListRequest request;
    request.samples = &samples;
    request.definition = definition;
    const int sort = host.GetComboSelection(Sort);
    // Entry 0 or no selection leaves sortBy null; entry 2 sorts by question index 1.
    request.sortBy = survey && sort > 0 && sort <= survey->GetQuestionCount() ? survey->GetQuestion(sort - 1) : nullptr;
    request.descending = host.GetComboSelection(Order) == 1;
    request.fontFace = fontFace;
    request.fontPoints = fontPoints;
    // Counted without a window where the program installs no wait dialog.
    ProgressDialogs* dialogs = Service<ProgressDialogs>::Find();
    std::unique_ptr<ProgressSteps> wait =
        dialogs ? dialogs->Open(InterfaceText("Construction du tableau"), survey ? survey->GetRecordCount() : 0, true)
                : nullptr;
    return BuildValueListHtml(study, request, html, [&wait] { return wait && wait->Step(); });
}

void DBaseListControls::Rebuild()
{
    String html;
    if (page.IsEmpty() || !BuildPage(html))
        return;
    // The viewer is tested after the write, so the file is brought up to date even when only the
    // outside browser can show it.
    if (WriteFileDurably(page, html.GetText(), static_cast<std::size_t>(html.GetLength())) && browser)
        (void)browser->Navigate(page);
}

void DBaseListControls::PrintPage()
{
    if (browser)
        (void)browser->Print();
}

void DBaseListControls::OpenPageOutside()
{
    if (!page.IsEmpty())
        (void)ShellOpen(page);
}

void DBaseListControls::SavePage()
{
    SaveDatabaseExport(study, "Fichiers HTML (*.htm)|*.htm|Tous fichiers (*.*)|*.*||", "htm",
                       [this](String& html) { return BuildPage(html); });
}

void DBaseListControls::CopyPage()
{
    String html;
    if (!BuildPage(html))
        return;
    (void)CopyHtmlToClipboard(html, true);
    (void)::CopyTextToClipboard(html, false);
}

void DBaseListControls::EditDefinition()
{
    // The editor changes definition itself on OK; after a cancel nothing here needs refreshing.
    DBaseListEditDialog editor(study.GetSurvey(), definition, numbered);
    if (editor.DoModal(host.GetHandle()) != platform::IDOK)
        return;
    FillDefinitions();
    host.EnableItem(Save, true);
    (void)RebuildWhenSmall();
}

void DBaseListControls::SaveDefinition()
{
    if (definition.IsEmpty())
        return;
    // A text already saved is not added a second time, and the study is then not written either.
    for (int i = 0; i < study.structuredLists.GetCount(); ++i)
        if (study.structuredLists.GetAt(i) == definition)
            return;
    study.structuredLists.AddString(definition);
    // A study without a file keeps the definition until it is saved; one
    // that cannot be written keeps it too, and says so.
    if (!study.path.IsEmpty() && !study.Save())
    {
        study.SetModified(true, nullptr);
        (void)ShowError(InterfaceText("L'étude n'a pas pu être enregistrée."));
    }
    FillDefinitions();
    host.EnableItem(Save, false);
}

void DBaseListControls::RemoveDefinition()
{
    // Stops at the first match, since removing it shifts the indexes behind it.
    for (int i = 0; i < study.structuredLists.GetCount(); ++i)
        if (study.structuredLists.GetAt(i) == definition)
        {
            study.structuredLists.RemoveAndDelete(i);
            // Written with the study's next save.
            study.SetModified(true, nullptr);
            break;
        }
    definition.Clear();
    FillDefinitions();
    // Builds whatever the survey's size, unlike the automatic builds, so the page no longer shows
    // the removed definition.
    Rebuild();
}
