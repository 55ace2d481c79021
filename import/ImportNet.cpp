/*
 * Downloads web pages into temporary files and presents each as a record of an import. Download
 * opens an address through OpenNetPage, reads it under the control of a wait object and, on
 * success, adds the page to three lists that share one index: pages, cacheFiles and dates.
 * ReadRecord later reads the file again and takes text, META tags and links out of it.
 * ExtractLinks passes each candidate through NetCompletedLink, which answers a complete address or
 * nothing. Close deletes the files, so records have to be read before it.
 */
#include "import/ImportNet.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/text/Variant.h"
#include "ui/texts/Translation.h"
#include "web/client/InternetClient.h"
#include "web/client/TlsClient.h"
#include "web/client/URL.h"
#include "html/HTMLInputStream.h"
#include "web/http/HttpDate.h"

#include <cstdio>

namespace {

// The HTTP client with the reply's Last-Modified header.
class ImportNetHttp : public HTTP
{
public:
    // Gives the first Last-Modified header that holds a valid date, passing over those that do not
    // parse.
    std::optional<DateTime> GetLastModified() const
    {
        const String wanted = "last-modified:";
        Strings lines;
        lines.Split(rawHead.GetText(), '\n');
        for (int i = 0; i < lines.GetCount(); i++)
        {
            String line = lines.GetAt(i);
            if (line.Left(wanted.GetLength()).Compare(wanted, false) != 0)
                continue;
            String value = line.MidToEnd(wanted.GetLength());
            value.Trim();
            const DateTime date = ParseHttpDate(value.GetText());
            if (IsValidDate(date))
                return date;
        }
        return std::nullopt;
    }
};

// An open page: its stream and, over http, the reply's date.
struct ImportNetSource
{
    std::unique_ptr<InputStream> stream;
    // Points into the object that stream owns, so it must not be used once stream is gone. Null
    // for https and ftp, whose pages therefore get no date.
    ImportNetHttp* http = nullptr;
};

class ImportNetHttpStream : public InputStream
{
public:
    int Available() override { return 0; }
    void Close() override { http.Close(); }
    int Read(void* buffer, int n) override { return http.Read(buffer, n); }
    void Reset() override { http.Rewind(); }
    int Skip(int n) override { return http.Skip(n); }
    ImportNetHttp http;
};

// Picks the client by scheme; a null stream is the sign of failure, and an https reply counts only
// with status 200.
ImportNetSource OpenNetPage(const String& url)
{
    ImportNetSource source;
    if (!IsDownloadableAddress(url))
        return source;
    const URL address(url);
    const String scheme = address.GetScheme();
    if (scheme.Compare("http", false) == 0)
    {
        auto stream = std::make_unique<ImportNetHttpStream>();
        int status = -1;
        if (!stream->http.Request(address, "GET", String(), nullptr, 0, &status, nullptr))
            return source;
        // Taken before the move, since stream is null afterwards; the object itself stays where it
        // is, so the pointer remains valid.
        source.http = &stream->http;
        source.stream = std::move(stream);
        return source;
    }
    if (scheme.Compare("https", false) == 0)
    {
        auto stream = std::make_unique<HTTPSInputStream>();
        if (!stream->Get(address) || stream->GetStatus() != 200)
            return source;
        source.stream = std::move(stream);
        return source;
    }
    source.stream = URL::OpenStream(address);
    return source;
}

// Name and label of the ten shared columns. ReadRecord adds its values in this same order, so a
// row moved or added here needs the same change there.
const char* const netVariables[][2] = {
    {"URL", "URL"},
    {"SITE", "Site"},
    {"URL_RELATIVE", "URL relative"},
    {"DATE_MODIFICATION", "Date de dernière modification"},
    {"TEXTE_INTEGRAL", "Texte intégral"},
    {"TEXTE_SANS_BALISE", "Texte sans balise"},
    {"LIENS_INTERNES", "Liens internes"},
    {"LIENS_EXTERNES", "Liens externes"},
    {"NB_LIENS", "Nombre de liens"},
    {"META", "Balises META"},
};

// The values of the attribute text: each "=" starts one, quoted to the next
// double quote (dropped when that is missing) or up to the next blank.
Strings NetAttributeValues(const String& attributes)
{
    // HREF="p.asp?x=1" TARGET=top gives "p.asp?x=1" and "top": the search goes on after the
    // closing quote, so a "=" inside a value starts no other. The attribute names are not
    // returned.
    Strings values;
    const int length = attributes.GetLength();
    int at = attributes.FindChar('=');
    while (at >= 0 && at < length)
    {
        int next = at + 1;
        if (next < length && attributes[next] == '"')
        {
            const int close = attributes.FindChar('"', next + 1);
            if (close < 0)
            {
                at = attributes.FindChar('=', next + 1);
                continue;
            }
            values.AddString(attributes.Mid(next + 1, close - next - 1));
            next = close + 1;
        }
        else
        {
            int end = next;
            while (end < length && attributes[end] != ' ' && attributes[end] != '\t' && attributes[end] != '\r' &&
                   attributes[end] != '\n')
                end++;
            values.AddString(attributes.Mid(next, end - next));
            next = end;
        }
        at = next < length ? attributes.FindChar('=', next) : -1;
    }
    return values;
}

// The path of a link or URL up to its query.
String NetPathOf(const String& link, bool hasHost)
{
    String path = hasHost ? String(GetURLPath(link)) : link;
    // The query is cut so that a dot or slash in it cannot pass for part of the file name:
    // "a.asp?f=x.gif" has the extension "asp".
    const int query = path.FindChar('?');
    return query >= 0 ? path.Left(query) : path;
}

String NetExtension(const String& path)
{
    // Looks only behind the last slash, so "v1.2/page" has no extension.
    const int slash = path.FindLastChar('/');
    const String name = slash >= 0 ? path.MidToEnd(slash + 1) : path;
    const int dot = name.FindLastChar('.');
    return dot >= 0 ? name.MidToEnd(dot + 1) : String();
}

bool IsNetPageExtension(const String& extension)
{
    if (extension.Compare("htm", false) == 0 || extension.Compare("html", false) == 0)
        return true;
    for (const char* other : {"shtm", "shtml", "asp", "txt"})
        if (extension.ToLower() == other)
            return true;
    return false;
}

// "a/b/../c/./d" as "a/c/d"; ".." never climbs above the root.
String NetNormalisedPath(const String& path)
{
    Strings parts;
    parts.Split(path.GetText(), '/');
    Strings kept;
    for (int i = 0; i < parts.GetCount(); i++)
    {
        const String part = parts.GetAt(i);
        // Empty parts go, so "a//b" becomes "a/b", but an empty last one stays and puts back the
        // final slash of "a/".
        if (part == "." || (part.IsEmpty() && i + 1 < parts.GetCount()))
            continue;
        if (part == "..")
        {
            if (kept.GetCount() > 0)
                kept.RemoveAndDelete(kept.GetCount() - 1);
            continue;
        }
        kept.AddString(part);
    }
    String joined;
    for (int i = 0; i < kept.GetCount(); i++)
        joined += (i > 0 ? "/" : "") + kept.GetAt(i);
    return joined;
}

// The link as an address to keep, or empty when it is dropped.
String NetCompletedLink(String candidate, const String& pageUrl)
{
    // Without its fragment "p.htm#top" equals "p.htm" and is listed once; "#top" alone becomes
    // empty and is dropped.
    const int hash = candidate.FindChar('#');
    if (hash >= 0)
        candidate = candidate.Left(hash);
    candidate.Trim();
    if (candidate.IsEmpty())
        return String();
    const String origin = NetOrigin(candidate);
    const String extension = NetExtension(NetPathOf(candidate, !origin.IsEmpty()));
    if (!IsNetPageExtension(extension))
    {
        const bool http = URL(candidate).GetScheme().Compare("http", false) == 0;
        return http && extension.IsEmpty() ? candidate : String();
    }
    if (!origin.IsEmpty() && !URL(candidate).GetHost().IsEmpty())
        return candidate;
    if (candidate.FindText("://") >= 0 || candidate.FindChar(':') >= 0)
        return String(); // a scheme without host (mailto:, file:///)
    const String pageOrigin = NetOrigin(pageUrl);
    if (pageOrigin.IsEmpty())
        return String();
    String path;
    if (candidate[0] == '/')
        path = candidate.MidToEnd(1);
    else
    {
        const String pagePath = GetURLPath(pageUrl);
        const int slash = pagePath.FindLastChar('/');
        path = (slash >= 0 ? pagePath.Left(slash + 1) : String()) + candidate;
    }
    return pageOrigin + "/" + NetNormalisedPath(path);
}

String NetDateText(const DateTime& date)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", date.day, date.month, date.year, date.hour,
                  date.minute, date.second);
    return String(text);
}

} // namespace

String NetOrigin(const String& url)
{
    const URL address(url);
    String origin = address.GetSchemeAndHost();
    if (!origin.IsEmpty() && address.GetPort() != 0)
        origin += ":" + Variant(address.GetPort()).ToString();
    return origin;
}

// OpenNetPage asks this before it opens anything: an address needs a host and one of the three
// schemes, so a "file:" address goes no further.
bool IsDownloadableAddress(const String& url)
{
    const URL address(url);
    if (address.GetHost().IsEmpty())
        return false;
    const String scheme = address.GetScheme();
    for (const char* allowed : {"http", "https", "ftp"})
        if (scheme.Compare(allowed, false) == 0)
            return true;
    return false;
}

ImportNet::ImportNet(WaitMaker maker) : maker(std::move(maker)) {}

ImportNet::~ImportNet() { ImportNet::Close(); }

// Empties the three lists together, since an index must mean the same page in each; a failed
// deletion is ignored.
void ImportNet::Close()
{
    for (const File& file : cacheFiles)
        (void)file.Delete();
    cacheFiles.clear();
    pages.RemoveAll();
    dates.clear();
}

// Never answers null: without a maker, or when the maker gives null, a plain ImportNetWait is
// used.
std::unique_ptr<ImportNetWait> ImportNet::MakeWait(const char* title, int total) const
{
    const String text = InterfaceText(title);
    if (maker)
        if (std::unique_ptr<ImportNetWait> wait = maker(text, total))
            return wait;
    return std::make_unique<ImportNetWait>(text, total);
}

String ImportNet::WithoutNetExtension(const String& source)
{
    const int length = source.GetLength();
    // Takes off one ending, in any case: "list.NET" gives "list".
    if (length >= 4 && source.Right(4).Compare(".net", false) == 0)
        return source.Left(length - 4);
    return source;
}

String ImportNet::ReadIndexPage(const String& url)
{
    String text;
    ImportNetSource source = OpenNetPage(url);
    if (!source.stream)
        return text;
    char block[BlockBytes];
    int n = 0;
    // The limit is tested before each read, so the text can pass MaxIndexBytes by less than one
    // block. Unlike in Download, nothing is cached.
    while (text.GetLength() < MaxIndexBytes && (n = source.stream->Read(block, sizeof block)) > 0)
        text.AppendBytes(block, n);
    source.stream->Close();
    return text;
}

// Answers the page text, or an empty text on failure, and raises either wait.failed or
// wait.downloaded by one. A page that cannot be written to its cache file counts as failed,
// because ReadRecord works from that file.
String ImportNet::Download(const String& url, ImportNetWait& wait)
{
    wait.ShowDownload(url);
    String text;
    ImportNetSource source = OpenNetPage(url);
    bool abandoned = false;
    if (source.stream)
    {
        char block[BlockBytes];
        int n = 0;
        while ((n = source.stream->Read(block, sizeof block)) > 0)
        {
            // The block that would pass MaxPageBytes is not added, and what came before it is kept
            // as the page.
            if (text.GetLength() + n > MaxPageBytes || !wait.Update())
                break;
            // The question is put only after a skip request; when the answer is no, the block in
            // hand is still added.
            if (wait.TakeSkip() && wait.AskAbandon(url))
            {
                abandoned = true;
                break;
            }
            text.AppendBytes(block, n);
        }
    }
    File cache;
    if (wait.IsRunning() && !abandoned && !text.IsEmpty())
    {
        cache = File::MakeTempFile();
        FileOutputStream out;
        // Each step runs only if the one before succeeded, and a short write counts as failure, so
        // that a partial file is deleted below and never listed.
        const bool written = !cache.IsEmpty() && out.Create(cache) && out.Write(text.GetText(), text.GetLength()) == text.GetLength();
        out.Close();
        if (!written)
        {
            if (!cache.IsEmpty())
                (void)cache.Delete();
            cache = File();
        }
    }
    if (cache.IsEmpty())
        text.Clear();
    else
    {
        // The three lists grow together, which keeps their indexes equal. The date is fetched here
        // while the stream that http points into still exists.
        pages.AddString(url);
        cacheFiles.push_back(cache);
        dates.push_back(source.http ? source.http->GetLastModified() : std::nullopt);
    }
    if (source.stream)
        source.stream->Close();
    if (text.IsEmpty())
        wait.failed++;
    else
        wait.downloaded++;
    return text;
}

// Adds to links without clearing it, so calls for several pages can gather one list; an address
// already there, in any case, is not added again.
void ImportNet::ExtractLinks(const String& page, const String& pageUrl, Strings& links)
{
    BufferInputStream bytes(page);
    HTMLInputStream html(bytes);
    String tag;
    String attributes;
    while (html.Next())
    {
        if (!html.GetTag(tag, attributes) || (tag != "A" && tag != "FRAME" && tag != "AREA"))
            continue;
        // The values of all attributes are tried, not just the addresses: the "_blank" of a TARGET
        // has no page extension, so NetCompletedLink drops it.
        const Strings candidates = NetAttributeValues(attributes);
        for (int i = 0; i < candidates.GetCount(); i++)
        {
            const String link = NetCompletedLink(candidates.GetAt(i), pageUrl);
            if (!link.IsEmpty() && links.IndexOf(link, false) < 0)
                links.AddString(link);
        }
    }
}

String ImportNet::ReadCachedPage(int n) const
{
    String text;
    // A bad index and an unreadable file both give an empty text.
    if (n < 0 || n >= static_cast<int>(cacheFiles.size()) ||
        !ReadFileBytes(cacheFiles[static_cast<size_t>(n)], text))
        return String();
    return text;
}

int ImportNet::ReadFields(const String&, Strings& names, Strings& labels)
{
    for (const auto& variable : netVariables)
    {
        names.Add(variable[0]);
        labels.AddString(InterfaceText(variable[1]));
    }
    if (HasCallers())
    {
        names.Add("NB_APPELANTS");
        labels.AddString(InterfaceText("Nombre d'appelants"));
    }
    return pages.GetCount();
}

void ImportNet::ReadRecord(int n, Strings& values)
{
    if (n < 0 || n >= pages.GetCount())
        return;
    const String url = pages.GetAt(n);
    // Parsed twice below, once for text and META tags and once for links. If the file cannot be
    // read, the record still gets its ten values, so the columns stay in place.
    const String page = ReadCachedPage(n);
    String plain;
    String meta;
    {
        BufferInputStream bytes(page);
        HTMLInputStream html(bytes);
        String tag;
        String attributes;
        String text;
        while (html.Next())
        {
            if (html.GetText(text))
                plain += (plain.IsEmpty() ? "" : "/") + text;
            else if (html.GetTag(tag, attributes) && tag == "META")
                meta += attributes + "\r\n";
        }
    }
    Strings links;
    ExtractLinks(page, url, links);
    const String host = URL(url).GetHost();
    String internal;
    String external;
    for (int i = 0; i < links.GetCount(); i++)
    {
        // The host alone decides; a link with another scheme on the page's host is internal.
        String& list = URL(links.GetAt(i)).GetHost() == host ? internal : external;
        list += (list.IsEmpty() ? "" : "\r\n") + links.GetAt(i);
    }
    const std::optional<DateTime>& date = dates[static_cast<size_t>(n)];
    values.AddString(url);
    values.AddString(URL(url).GetHost());
    values.AddString(GetURLPath(url));
    values.AddString(date ? NetDateText(*date) : String());
    values.AddString(page);
    values.AddString(plain);
    values.AddString(internal);
    values.AddString(external);
    values.AddString(Variant(links.GetCount()).ToString());
    values.AddString(meta);
    // Called last, so that whatever it adds follows the ten shared values, where ReadFields puts
    // NB_APPELANTS.
    AppendOwnValues(n, values);
}
