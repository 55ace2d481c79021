// A publication's destination: the addresses of the study on the server or in
// the local folder, and the check for a study of the same name already there.
#include "web/publish/Publisher.h"

#include "core/io/FileSystem.h"
#include "core/text/StdString.h"
#include "platform/win/WinConstants.h"
#include "shell/settings/Setup.h"
#include "ui/sys/MessageBoxes.h"
#include "web/ServerSettings.h"
#include "web/client/InternetClient.h"
#include "web/client/TlsClient.h"
#include "web/publish/PublishingAccounts.h"
#include "web/study/PageWrapper.h"
#include "web/study/QueryContext.h"
#include "web/study/QueryLinks.h"

namespace
{

constexpr char PublisherServerSection[] = "Serveur";
constexpr char PublisherHostKey[] = "H\xF4te"; // Hôte, in the file's code page

std::string ReadServerValue(SettingsStore& store, const char* key, const std::string& fallback)
{
    std::string value;
    return store.Read(PublisherServerSection, key, value) ? value : fallback;
}

// The body of the exist2 answer; only a 200 answer counts, so that an error
// page is never taken for the fingerprint of a published study.
String ReadExistAnswer(const URL& url)
{
    if (!url.GetScheme().Equals("https", false))
        return ReadHTTP(url);
    HTTPSInputStream stream;
    String text;
    // Another status leaves the text empty, which PrepareDestination reads as no study under that
    // name.
    if (stream.Get(url) && stream.GetStatus() == 200)
    {
        char buffer[4096];
        int n;
        // Zero and negative results both end the loop, and n is the count appended, so a short
        // block adds no stale bytes from the buffer.
        while ((n = stream.Read(buffer, sizeof buffer)) > 0)
            text.AppendBytes(buffer, n);
    }
    stream.Close();
    return text;
}

} // namespace

Publisher::Publisher(bool local, bool forms, Setup& setup, SettingsStore& serverStore)
    : local(local), forms(forms), setup(setup), serverStore(serverStore)
{
}

bool Publisher::IsOwnServer() const { return setup.GetFlagSetting("Publication", "Destination"); }

String Publisher::GetOwnServerURL() const
{
    const std::string host = ReadServerValue(serverStore, PublisherHostKey, std::string());
    // The port stays 80 when the section holds no port text.
    int port = 80;
    const std::string portText = ReadServerValue(serverStore, "Port", std::string());
    if (!portText.empty())
        port = std::atoi(portText.c_str());
    return FromStdString(GetServerURL(host, port));
}

bool Publisher::HostIsHttps() const
{
    const String host = FromStdString(ReadServerValue(serverStore, PublisherHostKey, std::string()));
    return host.Left(8).Equals("https://", false);
}

String Publisher::UploadUser() const
{
    return IsOwnServer() ? setup.GetSetting("Publication", "Utilisateur") : GetOnlineLogin(setup);
}

String Publisher::UploadPassword() const
{
    return IsOwnServer() ? setup.GetSetting("Publication", "MotDePasse") : GetOnlinePassword(setup);
}

// On the server, studies are kept apart by account: user "anna" and study "survey" give
// "anna/survey". A local copy has no account part.
String Publisher::GetStudyPath() const
{
    if (local)
        return studyName;
    return UploadUser() + "/" + studyName;
}

URL Publisher::GetStudyBaseURL() const
{
    String server = IsOwnServer() ? GetOwnServerURL() : setup.GetSetting("Fichiers", "QuorinOnline");
    // One closing slash is dropped because the join below adds its own; otherwise the address
    // would hold a double slash.
    if (server.GetLength() > 0 && server[server.GetLength() - 1] == '/')
        server = server.Left(server.GetLength() - 1);
    return URL(server + "/" + GetStudyPath());
}

URL Publisher::GetStudyURL(bool xml) const
{
    // The study name appears twice, as folder and as file: base ".../anna/survey" becomes
    // ".../anna/survey/survey.hyp?". The closing "?" lets callers append a query text directly.
    return URL(String(GetStudyBaseURL()) + "/" + studyName + (xml ? ".qvnx" : ".hyp") + "?");
}

URL Publisher::GetPageURL(const String& page) const
{
    // A local export opens its home page whatever page is asked for, so callers may pass an empty
    // name.
    if (local)
        return URL(String(copyTo) + "/" + homePage.GetName());
    return URL(String(GetStudyBaseURL()) + "/" + page);
}

String Publisher::GetDestinationTitle() const
{
    if (IsOwnServer())
        return Literal("Serveur d'enquêtes \"%s\"").Format1(GetOwnServerURL());
    return "QuorinOnline";
}

// In a local publication baseURL holds the destination folder, so PrepareDestination must have run
// before this.
bool Publisher::CreateLocalFolder() { return File(baseURL).CreateDirectories(); }

bool Publisher::PrepareDestination(const String& /*studyId*/, const String& localFingerprint, int /*questionCount*/,
                                   bool xml)
{
    // A web publication keeps this temporary file as its home page; a local one replaces it below
    // with a file that bears the page name.
    homePage = File::MakeTempFile();
    comparison.Clear();
    if (local)
    {
        homePage = File(GetRunTempFolder() + "/" + pageName + ".htm");
        // The folder travels in the URL field so that UploadFile can join names to it in the same
        // way as to a server address.
        baseURL = URL(String(copyTo));
        return true;
    }
    QueryContext context;
    context.lang = ToStdString(setup.interfaceCode.IsEmpty() ? String("FR") : setup.interfaceCode);
    LinkSettings links;
    links.context = &context;
    String answer = ReadExistAnswer(URL(String(GetStudyURL(xml)) + FromStdString(Exist2Link(links))));
    answer.Trim();
    // Whatever text the server returns here counts as a study already published under this name.
    if (!answer.IsEmpty())
    {
        comparison = CompareFingerprints(localFingerprint, answer);
        // No difference is recorded as "=", since an empty comparison already stands for no
        // earlier study found.
        if (comparison.IsEmpty())
            comparison = "=";
        // A refusal leaves before baseURL is set, and the caller must not go on to the uploads.
        if (AskYesNoDefaultNo(Literal("Une enquête portant ce nom a déjà été publiée. Voulez-vous la remplacer ?")) !=
            platform::IDYES)
            return false;
    }
    baseURL = GetStudyBaseURL();
    return true;
}
