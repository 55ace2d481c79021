#include "import/NetSurveyFetch.h"

#include "core/Service.h"
#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/text/Variant.h"
#include "web/client/URL.h"

#include <memory>

namespace
{

const char* const netSurveyExtensions[] = {".que", ".rep", ".ouv"};

bool HasNetSurveyHost(const String& address)
{
    const int colon = address.FindChar(':');
    return colon > 1 && address.FindText("://") == colon;
}

// The resource copied into the file; a partial copy is removed so that a
// missing answers file is not read as an empty one.
bool FetchNetSurveyFile(const String& address, const File& target)
{
    std::unique_ptr<InputStream> in = URL::OpenStream(URL(address));
    if (!in)
        return false;
    FileOutputStream out;
    if (!out.Create(target))
        return false;
    char buffer[65536];
    bool written = true;
    int n = 0;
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
    DeleteFetchedFiles();
    const File temporary = File::MakeTempFile();
    if (temporary.IsEmpty())
        return false;
    const String localBase = temporary.GetPathWithoutExtension();
    (void)temporary.Delete();
    const String remoteBase = NetSurveyRemoteBase(address);
    std::lock_guard<std::mutex> guard(lock);
    for (const char* extension : netSurveyExtensions)
    {
        const File local(localBase + extension, '/');
        const bool got = FetchNetSurveyFile(remoteBase + extension, local);
        if (got)
            fetched.push_back(local);
        else if (extension == netSurveyExtensions[0])
            return false;
    }
    questionnaire = localBase + netSurveyExtensions[0];
    return true;
}

void InstallNetSurveyImporter()
{
    static NetSurveyFetch fetch;
    Service<NetSurveyImporter>::Install(&fetch);
}
