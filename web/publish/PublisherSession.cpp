/*
 * Carries out the steps of a study's publish operation by handing them to a Publisher, which sends
 * files to a server or copies them to a folder. Prepare comes first: it keeps the study's id,
 * question count and format, which later uploads and addresses use, and has the publisher fix its
 * base address. RequestClose then opens the wait window that the file steps pass on, and asks the
 * server to close the study. The address methods build on the publisher's study address and return
 * an empty text where the destination has no such page.
 */
#include "web/publish/PublisherSession.h"

#include "core/text/StdString.h"
#include "shell/settings/Setup.h"
#include "ui/sys/MessageBoxes.h"
#include "web/client/URL.h"
#include "html/UrlCoding.h"
#include "web/publish/PublishingAccounts.h"
#include "web/study/QueryContext.h"
#include "web/study/QueryLinks.h"

namespace
{

// Files with these extensions are sent with the language, study id and question count, which the
// other files go without.
bool IsStudyFileName(const String& name)
{
    const String extension = File(name).GetExtension().ToLower();
    return extension == "hyp" || extension == "qvnx" || extension == "qvnd";
}

} // namespace

PublisherSession::PublisherSession(Publisher& publisher, CopyDialogRunner copyDialog)
    : publisher(publisher), copyDialog(std::move(copyDialog))
{
}

String PublisherSession::GetLanguage() const
{
    const String& code = publisher.GetSetup().interfaceCode;
    return code.IsEmpty() ? String("FR") : code;
}

String PublisherSession::GetPageName() const { return publisher.local ? publisher.pageName : publisher.studyName; }

int PublisherSession::GetControlSwitch(int which) const
{
    // The switches are numbered 0 to 5; a number outside that range reads as off instead of going
    // past the array.
    return which >= 0 && which < 6 ? publisher.controlVariables[which] : 0;
}

String PublisherSession::GetBaseUrl() const { return String(publisher.baseURL) + "/"; }

bool PublisherSession::Prepare(const String& id, const String& structure, int questions, bool xmlFormat)
{
    // Kept before the destination is prepared, because SendFile and the address methods get none
    // of these three values from their callers.
    studyId = id;
    questionCount = questions;
    xml = xmlFormat;
    return publisher.PrepareDestination(id, structure, questions, xmlFormat);
}

bool PublisherSession::ShowCopyDialog(int observations, std::int64_t totalBytes)
{
    // The limit is included: 32767 bytes switch the referenced files on, while 32768 leave the
    // setting as it was. This comes before the dialog, which receives the same publisher.
    if (totalBytes <= SmallReferencedFiles)
        publisher.sendDictionaries = true;
    if (publisher.local)
        return true;
    // Without a dialog runner the publication goes ahead as if accepted.
    return !copyDialog || copyDialog(publisher, observations > 0, totalBytes);
}

void PublisherSession::RequestClose()
{
    // A window set earlier through SetWaitDialog is kept. This comes before the local return
    // because a local copy reports its file names there too.
    if (!waitDialog && waitOpener)
        waitDialog = waitOpener(Literal("Copie des fichiers..."));
    if (publisher.local)
        return;
    QueryContext context;
    context.lang = ToStdString(GetLanguage());
    LinkSettings links;
    links.context = &context;
    (void)ReadURL(URL(String(publisher.GetStudyURL(xml)) + FromStdString(CloseLink(links))));
}

bool PublisherSession::Connect()
{
    // A web publication has nothing to open here, since its files go out one request at a time; a
    // local one needs its folder.
    if (!publisher.local || publisher.CreateLocalFolder())
        return true;
    (void)ShowError(Literal("Copie vers \"%s\" impossible.").Format1(publisher.baseURL));
    return false;
}

bool PublisherSession::SendQuestionnaire(const String& file, int questions)
{
    // Replaces the count given to Prepare, so study files sent after the questionnaire carry the
    // new number.
    questionCount = questions;
    const File questionnaire(file);
    // Open answers are recognised by a ".ouv" file beside the questionnaire with the same base
    // name.
    const bool openAnswers = File(questionnaire.GetPathWithoutExtension() + ".ouv").Exists();
    return publisher.UploadSurveyData(questionnaire, openAnswers, waitDialog, GetLanguage(), studyId, String(),
                                      questions);
}

bool PublisherSession::SendFile(const String& local, const String& remoteName, bool scriptsFolder)
{
    const File file(local);
    // The remote name decides, not the local one, which may be a temporary file. Study files are
    // not scanned for links.
    if (IsStudyFileName(remoteName))
        return publisher.UploadStudyFile(file, remoteName, waitDialog, GetLanguage(), studyId, String(),
                                         questionCount);
    if (!publisher.UploadFile(file, remoteName, String(), waitDialog, scriptsFolder ? "scripts" : "pages", String(),
                              String(), String(), 0))
        return false;
    // Files for the scripts folder end here; for the others UploadLinkedFiles looks at the
    // extension itself and scans just "htm" and "html".
    return scriptsFolder || publisher.UploadLinkedFiles(file, waitDialog);
}

String PublisherSession::GetOpenAddress() const
{
    // The empty page name is enough, as GetPageURL answers a local publication with the home page.
    if (publisher.local)
        return publisher.GetPageURL(String());
    QueryContext context;
    context.lang = ToStdString(GetLanguage());
    LinkSettings links;
    links.context = &context;
    String address = String(publisher.GetStudyURL(xml)) + FromStdString(HomeLink(links));
    // The host logs the browser in from its query, as it expects.
    const String password = publisher.GetSetup().GetSetting("Publication", "MotDePasse");
    if (!password.IsEmpty())
        address += "&pwd=" + FromStdString(UrlEncode(ToStdString(password)));
    return address;
}

String PublisherSession::GetDestinationText() const
{
    if (publisher.local)
        return String();
    return publisher.GetDestinationTitle() + " (" + String(publisher.baseURL) + ")";
}

String PublisherSession::GetManagementAddress() const
{
    // This address exists for the user's own server alone; local exports and the online service
    // get an empty text.
    if (publisher.local || !publisher.IsOwnServer())
        return String();
    QueryContext context;
    context.lang = ToStdString(GetLanguage());
    LinkSettings links;
    links.context = &context;
    return String(publisher.GetStudyURL(xml)) + FromStdString(HomeLink(links));
}

bool PublisherSession::UsesOwnServiceAccount() const
{
    // Differs from OpensSummaryPage in the account flag alone: on the online service one of the
    // two holds, and for a local export or an own server neither does.
    return !publisher.local && !publisher.IsOwnServer() && !publisher.GetSetup().onlineAccount.flag;
}

bool PublisherSession::OpensSummaryPage() const
{
    return !publisher.local && !publisher.IsOwnServer() && publisher.GetSetup().onlineAccount.flag;
}

String PublisherSession::GetServiceAccountAddress() const
{
    // The accounts page names the account by its login alone: the password
    // never goes into a link, which the browser's history would keep.
    const String page = publisher.GetSetup().GetSetting("Fichiers", "Comptes");
    const String login = GetOnlineLogin(publisher.GetSetup());
    if (!UsesOwnServiceAccount() || page.IsEmpty() || login.IsEmpty())
        return String();
    // A page setting that already contains a "?" takes the login as a further parameter after "&";
    // otherwise the login starts the query.
    return page + (page.Find("?", true) >= 0 ? "&" : "?") + "login=" + FromStdString(UrlEncode(ToStdString(login)));
}
