/*
 * Splits an address into its parts and picks the client that can read it. The scheme and host are
 * both cut from the head that SplitURL returns, so they are empty when it holds no "://". The
 * stream opener compares schemes without regard to case and falls back to local files, while the
 * whole-body reader chooses only between the TLS client and the plain one.
 */
#include "web/client/URL.h"

#include "web/client/InternetClient.h"
#include "web/client/TlsClient.h"

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "mailto:x", "news:y": a scheme of two letters or more before the first ":"
// (one letter is a drive, as in "C:\\dir").
bool HasOtherScheme(const String& text)
{
    int colon = text.FindChar(':');
    if (colon < 2)
        return false;
    for (int i = 0; i < colon; i++)
    {
        char c = text[i];
        // Digits and signs count only after the first letter. In "dir/a:b" the slash fails the
        // test, so the text remains a file path.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && (IsDigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

URL::URL() : File("", '/') {}

URL::URL(const char* text) : File(text, '/') {}

URL::URL(const String& text) : File(text, '/') {}

String URL::GetSchemeAndHost() const
{
    String head;
    SplitURL(*this, &head, nullptr, nullptr);
    return head;
}

String URL::GetHost() const
{
    String head = GetSchemeAndHost();
    int mark = head.FindText("://");
    return mark < 0 ? String() : head.MidToEnd(mark + 3);
}

String URL::GetScheme() const
{
    String head = GetSchemeAndHost();
    int mark = head.FindText("://");
    return mark < 0 ? String() : head.Left(mark);
}

File URL::GetPath() const
{
    return GetURLPath(*this);
}

int URL::GetPort() const
{
    int port = 0;
    SplitURL(*this, nullptr, nullptr, &port);
    return port;
}

// Gives a stream that is already open, owned by the caller, or null when the scheme is unknown or
// opening fails.
std::unique_ptr<InputStream> URL::OpenStream(const URL& url)
{
    String scheme = url.GetScheme();
    if (scheme.Compare("ftp", false) == 0)
    {
        auto stream = std::make_unique<FTPInputStream>();
        return stream->Open(url, String(), String()) ? std::move(stream) : nullptr;
    }
    if (scheme.Compare("http", false) == 0)
    {
        auto stream = std::make_unique<HTTPInputStream>();
        return stream->Open(url) ? std::move(stream) : nullptr;
    }
    if (scheme.Compare("https", false) == 0)
    {
        auto stream = std::make_unique<HTTPSInputStream>();
        return stream->Get(url) ? std::move(stream) : nullptr;
    }
    // "file:" or no scheme at all: a local file. A text such as "mailto:x" has
    // a scheme but no "//": it is not a file path either.
    String path = url;
    if (scheme.Compare("file", false) == 0)
        path = url.MidToEnd(7);
    else if (!scheme.IsEmpty() || HasOtherScheme(url))
        return nullptr;
    auto stream = std::make_unique<FileInputStream>();
    return stream->Open(path) ? std::move(stream) : nullptr;
}

String ReadURL(const URL& url)
{
    if (url.GetScheme().Compare("https", false) == 0)
        return ReadHTTPS(url);
    // Any scheme other than https ends up here, so callers choose the scheme beforehand.
    return ReadHTTP(url);
}
