// Publishing a study to a web host: the control variables, the action after
// saving, then the study's files in a fixed order and the summary page.
#include "study/document/Document.h"

#include "core/io/FileSystem.h"
#include "core/io/OutputStream.h"
#include "core/time/DateTime.h"
#include "study/online/StudyOnlineServices.h"
#include "study/StudySettings.h"
#include "survey/files/DBase.h"
#include "ui/sys/ShellServices.h"
#include "html/HTMLOutputStream.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace
{

// The error code overload makes an unreadable path answer false instead of throwing.
bool PublishFileExists(const String& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(ToNativePath(path), error);
}

// Replaces what the file held. If it cannot be opened, the stream is already failed, the write
// does nothing and the result is false.
bool WritePublishFile(const String& path, const String& bytes)
{
    std::ofstream out(ToNativePath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.GetText(), bytes.GetLength());
    return static_cast<bool>(out);
}

// The action after saving an answer, tidied for the web by its type. The
// page of a "file" action is sent with the pages: when publishing its address
// is taken from the host's root, not from the script that stores the answers.
void TidyAfterSave(Study& study, const String& root)
{
    switch (study.afterSaveType)
    {
    case 1: // message
        study.afterSaveParam1 = -1;
        study.afterSaveParam2.Clear();
        study.afterSaveUrl.Clear();
        break;
    case 2: study.afterSaveParam1 = -1; break; // file
    case 3:                                   // url
    case 5:                                   // script
    case 6:                                   // scriptpost
        study.afterSaveParam1 = -1;
        study.afterSaveParam2.Clear();
        break;
    case 4: study.afterSaveUrl.Clear(); break; // form
    default: break;
    }
    // Any action after saving, whatever its type, turns showKey off.
    if (study.afterSaveType != 0)
        study.showKey = 0;
    // Only the file's name follows the root: "pages/merci.htm" with an empty root gives
    // "merci.htm". This replaces whatever address the study held.
    if (study.afterSaveType == 2)
        study.afterSaveUrl = root + File(study.afterSaveParam2).GetName();
}

// The summary's date line: day name, day, month name and year.
String PublishSummaryDate(const DateTime& date)
{
    static const char* const days[] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
    static const char* const months[] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                         "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    // Day 0 is Monday in the table; a value outside 0 to 6 falls back to it rather than reading
    // past the end.
    const int weekday = date.GetDayOfWeek();
    // Months count from 1 and the table from 0, so 3 gives index 2, "mars". A month out of range
    // is shown as "janvier".
    const int month = date.month >= 1 && date.month <= 12 ? date.month - 1 : 0;
    return Literal(days[weekday >= 0 && weekday < 7 ? weekday : 0]) + " " + date.Format("j") + " " +
           Literal(months[month]) + " " + date.Format("aaaa");
}

// True when one of the study's shortcuts opens the host's home query.
bool PublishHasHomeShortcut(const Strings& requests)
{
    for (const String* request : requests)
        if (request->Find("query=home", true) >= 0)
            return true;
    return false;
}

// The files of a folder and its sub-folders.
void CollectPageFiles(const String& folder, std::vector<String>& files)
{
    // Files are appended to what the list already holds, and a missing folder adds nothing. A
    // failure to move on ends the walk and keeps the files found so far.
    std::error_code error;
    const std::filesystem::path root(ToNativePath(folder));
    if (!std::filesystem::is_directory(root, error))
        return;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file(error))
            files.push_back(FromNativePath(it->path().string().c_str()));
}

// Step 8 of a local export, while each part succeeds: the folders of a
// form's pages, the applet, the pages' own files, the after-save file, then
// the pages themselves.
bool SendLocalExportPages(Study& study, PublicationSession& publication)
{
    // Form mode needs its folders before anything is sent into them; other modes skip the step.
    if (publication.IsFormMode() && !publication.PrepareFolders())
        return false;
    if (!publication.SendApplet())
        return false;
    std::vector<String> pageFiles;
    CollectPageFiles(File(study.path.GetDirectory()) + "/multimedia/pages", pageFiles);
    // Files go under their bare names, so "images/logo.png" is sent as "logo.png" and the
    // sub-folder is not kept.
    for (const String& file : pageFiles)
        if (!publication.SendFile(file, File(file).GetName(), false))
            return false;
    // Only action type 2 has a file to send, and only once its path is filled in.
    if (publication.IsFormMode() && study.afterSaveType == 2 && !study.afterSaveParam2.IsEmpty() &&
        !publication.SendFile(study.ResolvePath(study.afterSaveParam2, false), File(study.afterSaveParam2).GetName(),
                              false))
        return false;
    return publication.SendPages();
}

} // namespace

// Stops at the first file that fails and returns false, without taking back what was already sent.
// Optional parts that are absent are passed over and do not count as failures.
bool Document::SendPublishedFiles(PublicationSession& publication, const std::vector<String>& shortcutFiles)
{
    const String page = publication.GetPageName();
    const File base = path.GetPathWithoutExtension();
    const int answersMode = publication.GetAnswersMode();
    // Study files take the publication's page name on the host: "sante.hyp" published as page
    // "enq1" arrives as "enq1.hyp". A form the study does not have on disk is skipped.
    for (const char* extension : {".hyp", ".qvnx"})
        if (PublishFileExists(base + extension) && !publication.SendFile(base + extension, page + extension, false))
            return false;
    // Mode 0 sends an empty answers file and mode 2 the study's own; in other modes no answers
    // file is sent from here.
    if (UsesXMLFormat() && (answersMode == 0 || answersMode == 2))
    {
        String answers = base + ".qvnd";
        if (answersMode == 0)
        {
            // The host's answers start empty.
            answers = GetRunTempFolder() + "/" + page + ".qvnd";
            if (!WritePublishFile(answers, String()))
                return false;
        }
        const bool sent = publication.SendFile(answers, page + ".qvnd", false);
        // The temporary file is removed before the result is tested, so a failed send does not
        // leave it behind. In mode 2 the path is the study's own answers file and must stay.
        if (answersMode == 0)
            std::filesystem::remove(ToNativePath(answers));
        if (!sent)
            return false;
    }
    if (!model.IsEmpty() && !publication.SendFile(ResolvePath(model, false), File(model).GetName(), false))
        return false;
    if (!identifierFile.IsEmpty() &&
        !publication.SendFile(ResolvePath(identifierFile, false), File(identifierFile).GetName(), true))
        return false;
    for (const String* language : languages)
    {
        // The language text is joined directly to the base name: "sante" and "_en" give
        // "sante_en.txt". A language without a translation file is skipped.
        const String translation = base + *language + ".txt";
        if (PublishFileExists(translation) && !publication.SendFile(translation, page + *language + ".txt", true))
            return false;
    }
    // The session decides whether media go along; the total is not needed here because the copy
    // dialog has already shown one.
    if (publication.SendsReferencedFiles())
    {
        Strings files;
        std::int64_t total = 0;
        CollectFiles(files, total);
        for (const String* file : files)
            if (!publication.SendFile(*file, File(*file).GetName(), false))
                return false;
    }
    if (sheets)
    {
        Strings webFiles;
        std::int64_t webTotal = 0;
        sheets->CollectWebFiles(webFiles, webTotal);
        for (const String* file : webFiles)
            if (!publication.SendFile(*file, File(*file).GetName(), false))
                return false;
    }
    std::vector<String> pageFiles;
    CollectPageFiles(File(path.GetDirectory()) + "/multimedia/pages", pageFiles);
    for (const String& file : pageFiles)
        if (!publication.SendFile(file, File(file).GetName(), false))
            return false;
    if (publication.IsFormMode() && afterSaveType == 2 && !afterSaveParam2.IsEmpty() &&
        !publication.SendFile(ResolvePath(afterSaveParam2, false), File(afterSaveParam2).GetName(), false))
        return false;
    // Written by PublishCopy, which also removes them, so this method only sends them.
    for (size_t i = 0; i < shortcutFiles.size(); i++)
        if (!publication.SendFile(shortcutFiles[i], File(shortcutFiles[i]).GetName(), false))
            return false;
    return true;
}

// Builds the whole page in memory, then writes it in one go over any earlier summary. The result
// of the write is ignored, so a summary that cannot be written does not turn a finished
// publication into a failure.
void Document::WritePublicationSummary(PublicationSession& publication)
{
    String html;
    // The buffer writes into html, so html has to be declared before both streams and outlive
    // them.
    BufferOutputStream buffer(html);
    HTMLOutputStream out(buffer);
    out.BeginPage(Study::GetTitle(), GetStudySettings().GetCommonHeadText(), String(), String());
    out.WriteHeading(2, "Etude \"" + publication.GetPageName() + "\"", 0);
    DateTime now;
    now.SetNow();
    out.WriteText(PublishSummaryDate(now));
    out.WriteTag("br/", true);
    const String destination = publication.GetDestinationText();
    // An empty destination leaves out the line and its break.
    if (!destination.IsEmpty())
    {
        out.WriteText(destination);
        out.WriteTag("br/", true);
    }
    out.WriteText(Literal("Ce fichier HTML se trouve dans le répertoire de l'enquête"));
    out.WriteTag("ul", true);
    for (const String* page : pages)
    {
        // Each page of the study gets its full address, for example the base address followed by
        // "sante.htm", used as both link and visible text.
        const String url = publication.GetBaseUrl() + *page + ".htm";
        out.WriteTagWithAttributes("li", String(), false);
        out.WriteTagWithAttributes("a", HtmlAttribute("href", url) + " target=\"_blank\"", false);
        out.WriteText(url);
        out.WriteTag("/a", false);
        out.WriteTag("/li", true);
    }
    out.WriteTag("/ul", true);
    const String management = publication.GetManagementAddress();
    // Needs both an address and a shortcut with the home query, as the study otherwise publishes
    // no way into that page.
    if (!management.IsEmpty() && PublishHasHomeShortcut(requests))
    {
        out.WriteTagWithAttributes("a", HtmlAttribute("href", management) + " target=\"_blank\"", false);
        out.WriteText(Literal("Accéder à l'environnement de gestion"));
        out.WriteTag("/a", true);
    }
    const String account = publication.GetServiceAccountAddress();
    if (!account.IsEmpty())
    {
        out.WriteTagWithAttributes("a", HtmlAttribute("href", account) + " target=\"_blank\"", false);
        out.WriteText(Literal("Accéder à QuorinOnline"));
        out.WriteTag("/a", true);
    }
    // Ends the page before html is written out, so the file holds its closing tags.
    out.EndPage(true);
    (void)WritePublishFile(GetPublicationSummaryFile(), html);
}

// The name is fixed, so studies kept in one folder share this file and the latest publication
// replaces it.
String Document::GetPublicationSummaryFile() const { return File(path.GetDirectory()) + "/publication.htm"; }

// Runs in a strict order: prepare the session, build pages, ask the user, adapt and save the
// study, connect, then send. Returns false when the user cancels or a step fails; the online name
// set at the start is kept even then.
bool Document::PublishCopy(Sheet* sheet, Report* report, PublicationSession& publication, bool open)
{
    Survey* survey = GetSurvey();
    if (!survey)
        return false;
    // Set before Prepare and marked as a change, so the name is part of what gets saved later.
    onlineName = publication.GetPageName();
    SetModified(true, nullptr);
    if (!publication.Prepare(id, survey->GetRecordFingerprint(false, false), survey->GetQuestionCount(),
                             UsesXMLFormat()))
        return false;
    const bool local = publication.IsLocalExport();
    // A local export writes its pages now; a publication keeps the shortcut
    // pages in temporary files until they are sent.
    if (local && !publication.WritePages(*this, sheet, report))
        return false;
    std::vector<String> shortcutFiles;
    // Page n goes with request n, and the loop ends with the shorter list: three pages and two
    // requests give two shortcut files. A local export skips it entirely.
    for (int n = 0; !local && n < pages.GetCount() && n < requests.GetCount(); n++)
    {
        String html;
        BuildShortcutPage(html, Study::GetTitle(), publication.GetBaseUrl(), "?" + *requests[n]);
        const String file = GetRunTempFolder() + "/" + File(*pages[n]).GetName() + ".htm";
        // Only files really written enter the list, so the later send and clean-up do not meet a
        // missing one.
        if (WritePublishFile(file, html))
            shortcutFiles.push_back(file);
    }
    // Only the total is used, for the dialog; the files themselves are collected again when they
    // are sent.
    Strings files;
    std::int64_t total = 0;
    CollectFiles(files, total);
    if (sheets)
        sheets->CollectWebFiles(files, total);
    // Captures the list by reference, and must run on both the cancelled path and the path after
    // sending.
    auto removeTemporary = [&shortcutFiles] {
        for (const String& file : shortcutFiles)
            std::filesystem::remove(ToNativePath(file));
    };
    if (!publication.ShowCopyDialog(survey->GetRecordCount(), total))
    {
        removeTemporary();
        return false;
    }
    if (publication.IsFormMode())
    {
        // A local export has no host root, so the after-save page is addressed by its name alone.
        TidyAfterSave(*this, local ? String() : publication.GetBaseUrl());
        // Answers mode 1 leaves the survey's variables and keys as they are.
        if (publication.GetAnswersMode() != 1)
        {
            int switches[6];
            for (int i = 0; i < 6; i++)
                switches[i] = publication.GetControlSwitch(i);
            // Runs ahead of the key generation and in its own statement, so adding variables does
            // not prevent keys from being made in mode 2.
            const bool added = AddControlVariables(switches);
            const bool keyed = publication.GetAnswersMode() == 2 && survey->GenerateKeys(false);
            // One save covers both changes, and none is made when neither call changed anything.
            if (added || keyed)
                (void)SaveAndRefresh();
        }
    }
    (void)QuerySave(true);
    publication.RequestClose();
    bool done = publication.Connect();
    const File questionnaire = database->GetFile();
    // The questionnaire goes before the other files. Its question count is asked for again because
    // the control variables may have changed the survey since Prepare.
    if (done && publication.IsFormMode() && PublishFileExists(questionnaire))
        done = publication.SendQuestionnaire(questionnaire, survey->GetQuestionCount());
    // After a failed connection or questionnaire nothing more is sent.
    done = done && (local ? SendLocalExportPages(*this, publication) : SendPublishedFiles(publication, shortcutFiles));
    // Done before the result is tested, so the temporary pages go whether or not sending worked.
    removeTemporary();
    if (!done)
        return false;
    // The management page's address may carry the host's password: it goes
    // to the opener as one argument and is never logged.
    if (local)
    {
        if (open)
            (void)ShellOpen(publication.GetOpenAddress());
        return true;
    }
    WritePublicationSummary(publication);
    // The host's address opens only if the caller asked for it and the session does not prefer the
    // summary; otherwise the summary just written is shown.
    if (open && !publication.OpensSummaryPage())
        (void)ShellOpen(publication.GetOpenAddress());
    else
        (void)ShellOpen(GetPublicationSummaryFile());
    return true;
}
