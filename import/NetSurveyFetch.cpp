/*
 * Copies a survey's questionnaire, answers and open answers from a server or local path into
 * temporary files sharing one base name. ImportNetSurvey deletes the previous files, reduces the
 * address to its base, then tries each extension in turn and records the files that came. That
 * record is guarded by a mutex, and the files stay on disk until the next fetch,
 * DeleteFetchedFiles or the destructor.
 */
#include "import/NetSurveyFetch.h"

#include "core/Service.h"
#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/text/Variant.h"
#include "web/client/InternetClient.h"
#include "web/client/URL.h"

#include <memory>

namespace
{

// The questionnaire must stay first: ImportNetSurvey compares with entry 0 to tell the required
// file from the optional ones.
const char* const netSurveyExtensions[] = {".que", ".rep", ".ouv"};

bool HasNetSurveyHost(const String& address)
{
    const int colon = address.FindChar(':');
    return colon > 1 && address.FindText("://") == colon;
}

// An FTP file fetched with the login; the client's reason on failure.
bool FetchNetSurveyFtpFile(const String& address, const String& user, const String& password, const File& target,
                           String& error)
{
    FTP ftp;
    const bool got = ftp.Connect(URL(address), user, password) && ftp.GetFile(URL(address), target);
    if (!got)
        error = ftp.GetError();
    ftp.Close();
    return got;
}

// The resource copied into the file; a partial copy is removed so that a
// missing answers file is not read as an empty one.
bool FetchNetSurveyFile(const String& address, const String& user, const String& password, const File& target,
                        String& error)
{
    // Only this branch fills error; a failure further down leaves it as the caller set it.
    if (URL(address).GetScheme().Compare("ftp", false) == 0 && (!user.IsEmpty() || !password.IsEmpty()))
        return FetchNetSurveyFtpFile(address, user, password, target, error);
    std::unique_ptr<InputStream> in = URL::OpenStream(URL(address));
    if (!in)
        return false;
    FileOutputStream out;
    if (!out.Create(target))
        return false;
    char buffer[65536];
    bool written = true;
    int n = 0;
    // A short write ends the loop with written false; an empty resource leaves an empty file that
    // counts as fetched.
    while (written && (n = in->Read(buffer, sizeof buffer)) > 0)
        written = out.Write(buffer, n) == n;
    out.Close();
    in->Close();
    if (!written)
        (void)target.Delete();
    return written;
}

} // namespace

String NetSurveyRemoteBase(const String& address)
{
    const URL url(address);
    const bool file = url.GetScheme().Compare("file", false) == 0;
    if (file || !HasNetSurveyHost(address))
        return File(file ? address.MidToEnd(7) : address, '/').GetPathWithoutExtension();
    // The port stays: a survey served on another port than the scheme's own
    // is fetched from there.
    String base = url.GetSchemeAndHost();
    if (url.GetPort() != 0)
        base += ":" + Variant(url.GetPort()).ToString();
    return base + "/" + File(url.GetPath(), '/').GetPathWithoutExtension();
}

NetSurveyFetch::~NetSurveyFetch()
{
    DeleteFetchedFiles();
}

void NetSurveyFetch::DeleteFetchedFiles()
{
    std::lock_guard<std::mutex> guard(lock);
    for (const File& file : fetched)
        (void)file.Delete();
    fetched.clear();
}

bool NetSurveyFetch::ImportNetSurvey(const String& address, String& questionnaire)
{
    String error;
    return ImportNetSurvey(address, String(), String(), questionnaire, error);
}

bool NetSurveyFetch::ImportNetSurvey(const String& address, const String& user, const String& password,
                                     String& questionnaire, String& error)
{
    error = String();
    // Must come before the guard below: DeleteFetchedFiles locks the same mutex, which is not
    // recursive.
    DeleteFetchedFiles();
    const File temporary = File::MakeTempFile();
    if (temporary.IsEmpty())
        return false;
    // Only the name of the temporary file is used: its path without extension becomes the base of
    // the three local files.
    const String localBase = temporary.GetPathWithoutExtension();
    (void)temporary.Delete();
    const String remoteBase = NetSurveyRemoteBase(address);
    std::lock_guard<std::mutex> guard(lock);
    for (const char* extension : netSurveyExtensions)
    {
        const File local(localBase + extension, '/');
        String reason;
        const bool got = FetchNetSurveyFile(remoteBase + extension, user, password, local, reason);
        if (got)
            fetched.push_back(local);
        else if (extension == netSurveyExtensions[0])
        {
            // The questionnaire is tried first, so nothing has been recorded yet when this
            // returns, and the caller's questionnaire is left unchanged.
            error = reason;
            return false;
        }
    }
    questionnaire = localBase + netSurveyExtensions[0];
    return true;
}

String NetSurveyName(const String& address)
{
    const URL url(address);
    const bool file = url.GetScheme().Compare("file", false) == 0;
    const bool hosted = !file && HasNetSurveyHost(address);
    String path = file ? address.MidToEnd(7) : hosted ? String(url.GetPath()) : address;
    // Cut before the slashes are stripped, so that "surveys/?x=1" ends as "surveys". Local paths
    // are not cut, since '?' or '#' there belongs to the path.
    const int end = hosted ? path.FindAnyOf("?#") : -1;
    if (end >= 0)
        path = path.Left(end);
    // "http://host/surveys/" names the folder, not an empty last part.
    while (!path.IsEmpty() && path[path.GetLength() - 1] == '/')
        path = path.Left(path.GetLength() - 1);
    const String name = File(path, '/').GetNameWithoutExtension();
    return name.IsEmpty() && hosted ? url.GetHost() : name;
}

void InstallNetSurveyImporter()
{
    // Lives until the program ends, when its destructor deletes the last fetched files; the
    // service gets a plain pointer to it.
    static NetSurveyFetch fetch;
    Service<NetSurveyImporter>::Install(&fetch);
}
