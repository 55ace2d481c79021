#include "study/document/Document.h"

#include "platform/framework/DocumentTemplate.h"
#include "platform/sys/TerminationRequests.h"

#include "core/BusyCursor.h"
#include "core/Service.h"
#include "core/io/InputStream.h"
#include "script/study/NewStudyRequest.h"
#include "study/document/DocumentShell.h"
#include "study/StudyDialogs.h"
#include "study/StudyShellValues.h"
#include "survey/files/DBase.h"
#include "ui/sys/FileQuestions.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/StringID.h"

namespace
{

int SurveyOpenMode()
{
    return Service<StudyShellValues>::Get().GetSurveyOpenMode();
}

// The source of the next new study (user-interface thread only).
File pendingSource;
String pendingParameters;

std::unique_ptr<DBase> TakeNewStudySource(StudyDialogs& dialogs)
{
    if (pendingSource.IsEmpty())
        return dialogs.ChooseImportSource();
    auto database = std::make_unique<DBase>(pendingSource, pendingParameters);
    if (database->IsQuestionnaireFile())
        database->SetDatabaseFile(pendingSource);
    pendingSource = File();
    pendingParameters.Clear();
    return database;
}

bool SameWithoutExtension(const File& a, const File& b)
{
    return a.GetPathWithoutExtension().Compare(b.GetPathWithoutExtension(), false) == 0;
}

} // namespace

Document::~Document()
{
    // The study's sheets go with it: no window may keep painting one of them.
    CloseShownSheets();
}

void Document::DeleteContents()
{
    ScopedBusyCursor busy;
    CloseShownSheets();
    Clear();
}

void Document::SetModified(bool modified, Sheet* sheet)
{
    Study::SetModified(modified, sheet);
    if (modified)
        SetModifiedFlag(true);
    else if (!sheet)
        SetModifiedFlag(false);
}

int Document::QuerySave(bool silent)
{
    if (!IsModified() || SurveyOpenMode() != 2)
        return 6;
    // The program is being ended: what the user has not saved is not saved.
    if (platform::IsTerminationRequested())
        return 7;
    if (!silent)
    {
        const int answer = AskYesNoCancel(String(StringID(IDS_STUDY_SAVE_CHANGES)).Format1(GetName()));
        if (answer != 6)
            return answer;
    }
    return DoFileSave() ? 6 : 2;
}

bool Document::SaveModified()
{
    return QuerySave(false) != 2;
}

bool Document::CloseIfAllowed()
{
    if (QuerySave(false) == 2)
        return false;
    OnCloseDocument();
    // An opened study belongs to the framework's template: it goes with its
    // close, so that neither a closed study stays among the open ones nor the
    // program's end frees it twice. This object may be gone below.
    if (platform::DocumentTemplate* owner = GetDocumentTemplate())
        owner->CloseDocument(this);
    return true;
}

bool Document::OnSaveDocument(const std::string& file)
{
    path = File(file.c_str());
    if (!Save())
        return false;
    SetModified(false, nullptr);
    return true;
}

bool Document::DoSave(const std::string& file)
{
    return DoSave(file, true);
}

bool Document::DoSave(const std::string& file, bool replace)
{
    File target(file.c_str());
    bool chosen = false;
    bool moved = false;
    File formerQuestionnaire;
    bool existedBefore = false;
    if (target.IsEmpty())
    {
        File proposed = path;
        if (replace && proposed.IsEmpty())
            proposed = File(GetFilePath().GetPathWithoutExtension() + ".hyp");
        target = AskSaveFileName(IDS_STUDY_SAVE_AS_TITLE, IDS_STUDY_SAVE_AS_FILTER, proposed, "hyp");
        chosen = !target.IsEmpty();
        existedBefore = chosen && target.Exists();
        if (chosen && database && !SameWithoutExtension(target, database->GetFile()))
        {
            // The survey's files follow the study under its new name.
            database->Unlock();
            formerQuestionnaire = database->GetFile();
            database->SetDatabaseFile(File(target.GetPathWithoutExtension() + ".que"));
            moved = true;
        }
    }
    if (!target.IsEmpty() && OnSaveDocument(std::string(target.GetText())))
    {
        if (replace)
            SetPathName(std::string(target.GetText()));
        if (moved)
            (void)database->LockFile(database->GetFile(), SurveyOpenMode(), false);
        return true;
    }
    // Only a file that this save created goes: one that stood at the chosen
    // path was never replaced, as study files are written whole or not at all.
    if (chosen && !existedBefore && target.Exists())
        (void)target.Delete();
    if (moved)
    {
        database->SetDatabaseFile(formerQuestionnaire);
        (void)database->LockFile(formerQuestionnaire, SurveyOpenMode(), false);
    }
    return false;
}

bool Document::OnNewDocument()
{
    DeleteContents();
    StudyDialogs& dialogs = Service<StudyDialogs>::Get();
    std::unique_ptr<DBase> chosen = TakeNewStudySource(dialogs);
    if (!chosen)
        return false;
    if (!dialogs.RunImportWizard(*chosen, nullptr, false, true, true))
        return false;
    if (!CheckSurveyPassword(GetName(), *chosen))
        return false;
    SetDatabase(std::move(chosen));
    (void)FoldLeftAnswerJournal();
    SetupProfiles();
    if (languages.GetCount() > 0)
        SetLanguage(languages.GetAt(0));
    SetTitle(std::string(database->GetName().GetText()));
    StudyShellValues& shell = Service<StudyShellValues>::Get();
    if (shell.IsRecomputeAsked())
    {
        (void)Recompute(nullptr, true);
        shell.ClearRecomputeAsked();
    }
    // A script's NouvelleEtude asks for the first sheet instead of the stage dialog.
    const NewStudyRequest& request = GetNewStudyRequest();
    if (request.sheetKind < 0)
        return dialogs.ShowStageDialog(*this);
    const int style = sheets ? sheets->FindStyleNumber(request.sheetKind, request.styleName) : 1;
    (void)CreateSheet(request.sheetKind, style, String(), 0, request.variables, String(), true, true);
    shell.EnableEditing();
    return true;
}

bool Document::OnOpenDocument(const std::string& file)
{
    DeleteContents();
    SetDatabase(std::make_unique<DBase>(File(), String()));
    path = File(file.c_str());
    if (!ReadStudyFile(path))
        return false;
    (void)FoldLeftAnswerJournal();
    return FinishOpening();
}

void Document::CloseShownSheets()
{
    // Without a desktop (the server, the tests of the study alone) no sheet is shown.
    DocumentShell* shell = Service<DocumentShell>::Find();
    for (int i = 0; shell && sheets && i < sheets->GetCount(); i++)
        if (Sheet* sheet = sheets->GetAt(i); sheet && shell->IsSheetShown(*sheet))
            shell->CloseSheetView(*sheet);
}

bool Document::FinishOpening()
{
    SetupProfiles();
    if (languages.GetCount() > 0)
        SetLanguage(languages.GetAt(0));
    StudyShellValues& shell = Service<StudyShellValues>::Get();
    shell.ShowStartSheet(*this);
    SetPathName(std::string(path.GetText()));
    if (shell.IsRecomputeAsked())
    {
        (void)Recompute(nullptr, true);
        shell.ClearRecomputeAsked();
    }
    if (!Service<StudyDialogs>::Get().ShowStageDialog(*this))
    {
        // The study is not opened after all: the start sheet shown above must
        // not stay on the screen over a study that is about to be freed.
        CloseShownSheets();
        return false;
    }
    // The explorer shows the strata and the languages of a study that has some.
    Service<DocumentShell>::Get().ExpandExplorerGroups(GetProfileCount() > 0, languages.GetCount() > 0);
    return true;
}

void Document::SetPendingSource(const File& source, const String& parameters)
{
    pendingSource = source;
    pendingParameters = parameters;
}

bool Document::ReassociateDatabase()
{
    if (!database)
        return false;
    auto copy = std::make_unique<DBase>(database->GetSource(), database->GetParameters());
    copy->SetDatabaseFile(database->GetFile());
    if (!Service<StudyDialogs>::Get().RunImportWizard(*copy, database.get(), false, false, false))
        return false;
    return SetDatabase(std::move(copy), true);
}
