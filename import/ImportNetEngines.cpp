/*
 * Fills the page cache of three web engines: a depth-first crawl of one site, the links of a local
 * HTML file, and the results of a search engine. Each Open first closes the previous import, then
 * makes one wait and shares it with its downloads, so that a cancel or a stop ends the whole run.
 * A table is named only when some page was kept and nothing was cancelled. False therefore means
 * cancelled; an import that found nothing returns true with no table and an empty error.
 */
#include "import/ImportNet.h"

#include "core/io/InputStream.h"
#include "core/text/Variant.h"
#include "ui/texts/Translation.h"
#include "web/client/URL.h"
#include "html/HTMLInputStream.h"
#include "html/UrlCoding.h"

namespace {

// The integer of token n (from 0) of the options, or the fallback.
int NetOptionNumber(const String& options, int n, int fallback)
{
    // Empty tokens are skipped without being counted, so doubled blanks do not shift the
    // positions: in "search 1  50" token 2 is still 50, and asking for token 3 gives the fallback.
    Strings tokens;
    tokens.SplitAny(options.GetText(), String(" \t"));
    int seen = 0;
    for (int i = 0; i < tokens.GetCount(); i++)
    {
        if (tokens.GetAt(i).IsEmpty())
            continue;
        if (seen++ == n)
            return Variant(tokens.GetAt(i)).ToInt();
    }
    return fallback;
}

String NetQuoted(const String& text) { return "\"" + text + "\""; }

// Reading a local file (the links file) whole, up to the index size.
String ReadNetLocalFile(const String& path)
{
    String text;
    FileInputStream in;
    if (!in.Open(path))
        return text;
    char block[ImportNet::BlockBytes];
    int n = 0;
    // The size is tested before each read, so after a short read the text can pass MaxIndexBytes,
    // by less than one block.
    while (text.GetLength() < ImportNet::MaxIndexBytes && (n = in.Read(block, sizeof block)) > 0)
        text.AppendBytes(block, n);
    in.Close();
    return text;
}

} // namespace

bool ImportNetExplore::Open(const String& source, const String& options, Strings& tables, String& error,
                            bool& cancelled)
{
    Close();
    error = String();
    cancelled = false;
    const int depth = NetOptionNumber(options, 1, 0);
    String start = WithoutNetExtension(source);
    start.Trim();
    if (start.FindText("://") < 0)
        start = "http://" + start;
    std::unique_ptr<ImportNetWait> wait = MakeWait("Exploration d'un site", 0);
    wait->ShowMessage(InterfaceText("Recherche du site"));
    const String page = ReadIndexPage(start);
    Strings list;
    Explore(page, start, depth, 0, list, *wait);
    // Sized only now that the crawl has fixed the number of pages: CountCallers indexes it by page
    // number.
    callers.assign(static_cast<size_t>(pages.GetCount()), 0);
    cancelled = wait->IsCancelled();
    if (pages.GetCount() > 0 && !cancelled)
    {
        CountCallers(start);
        tables.AddString(InterfaceText("Exploration du site") + " " + NetQuoted(start));
    }
    return !cancelled;
}

// The depth falls by one a level and 1 ends the descent: with 2, the start page's links are
// downloaded and theirs are not followed. An unlimited 0 goes on to -1, -2 and so on, never
// meeting 1, so MaxLevels alone bounds the recursion.
void ImportNetExplore::Explore(const String& page, const String& pageUrl, int depth, int level, Strings& list,
                               ImportNetWait& wait)
{
    Strings links;
    ExtractLinks(page, pageUrl, links);
    const String origin = NetOrigin(pageUrl);
    Strings added;
    for (int i = 0; i < links.GetCount(); i++)
    {
        const String link = links.GetAt(i);
        // The list is shared by the whole crawl, so pages that link to each other do not make it
        // loop; other hosts, schemes or ports are left out.
        if (list.IndexOf(link, false) >= 0 || NetOrigin(link) != origin)
            continue;
        list.AddString(link);
        // All the page's new links enter the list before the first is followed, so a deeper page
        // cannot claim its siblings.
        added.AddString(link);
    }
    if (depth == 1 || level >= MaxLevels)
        return;
    // Raised after the depth test, so that links which will not be downloaded do not swell the
    // total.
    wait.total += added.GetCount();
    for (int i = 0; i < added.GetCount() && wait.Update(); i++)
    {
        const String text = Download(added.GetAt(i), wait);
        Explore(text, added.GetAt(i), depth - 1, level + 1, list, wait);
    }
}

// Extracts the links of each cached page again and counts them by target. ExtractLinks adds an
// address once to the page's fresh list, so a page linking twice to another counts as one caller:
// if pages 0 and 2 link to page 1, callers[1] is 2.
void ImportNetExplore::CountCallers(const String& startUrl)
{
    for (int n = 0; n < pages.GetCount(); n++)
    {
        Strings links;
        ExtractLinks(ReadCachedPage(n), startUrl, links);
        for (int i = 0; i < links.GetCount(); i++)
        {
            const int called = pages.IndexOf(links.GetAt(i), false);
            if (called >= 0)
                callers[static_cast<size_t>(called)]++;
        }
    }
}

void ImportNetExplore::Close()
{
    ImportNet::Close();
    callers.clear();
}

void ImportNetExplore::AppendOwnValues(int n, Strings& values) const
{
    // Numbers outside the counts, as after Close, give 0 rather than reading past the vector.
    const int count = n >= 0 && n < static_cast<int>(callers.size()) ? callers[static_cast<size_t>(n)] : 0;
    values.AddString(Variant(count).ToString());
}

bool ImportNetLinks::Open(const String& source, const String&, Strings& tables, String& error, bool& cancelled)
{
    Close();
    error = String();
    cancelled = false;
    const String path = WithoutNetExtension(source);
    std::unique_ptr<ImportNetWait> wait = MakeWait("Liens d'un fichier", 0);
    wait->ShowMessage(InterfaceText("Parcours des liens"));
    Strings links;
    // With no page address, relative links cannot be completed, so only full addresses are taken
    // from the file.
    ExtractLinks(ReadNetLocalFile(path), String(), links);
    wait->total += links.GetCount();
    for (int i = 0; i < links.GetCount() && wait->Update(); i++)
        (void)Download(links.GetAt(i), *wait);
    cancelled = wait->IsCancelled();
    if (pages.GetCount() > 0 && !cancelled)
        tables.AddString(InterfaceText("Liens du fichier") + " " + NetQuoted(path));
    return !cancelled;
}

ImportNetSearch::ImportNetSearch(String engine, WaitMaker maker) : ImportNet(std::move(maker)), engine(std::move(engine))
{
}

String ImportNetSearch::MakeQuery(const String& text, int mode) const
{
    static const char* const keys[] = {"q=", "as_oq=", "as_epq="};
    // A mode outside 0 to 2 falls back to 0. The text is encoded so that its blanks or "&" cannot
    // break the query: mode 2 gives engine + "/search?as_epq=" + text.
    const char* key = keys[mode >= 0 && mode <= 2 ? mode : 0];
    return engine + "/search?" + key + String(UrlEncode(text.GetText()).c_str());
}

int ImportNetSearch::ReadResults(const String& results, int limit, int& count, ImportNetWait& wait)
{
    BufferInputStream bytes(results);
    HTMLInputStream html(bytes);
    String tag;
    String attributes;
    bool afterParagraph = false;
    int found = 0;
    while (count < limit && wait.IsRunning() && html.Next())
    {
        const bool isTag = html.GetTag(tag, attributes);
        // A result is an A tag, starting with href, that directly follows a P tag. The flag still
        // describes the previous token here, so it must be updated after this test; text between
        // the two tags clears it.
        const bool result = afterParagraph && isTag && tag == "A" && attributes.Left(5).Compare("href=", false) == 0;
        afterParagraph = isTag && tag == "P";
        if (!result)
            continue;
        // The address, without the quotes and what follows it.
        String link = attributes.MidToEnd(5);
        link.Trim();
        if (!link.IsEmpty() && (link[0] == '"' || link[0] == '\''))
        {
            const int close = link.FindChar(link[0], 1);
            link = close > 0 ? link.Mid(1, close - 1) : link.MidToEnd(1);
        }
        const int blank = link.FindAnyOf(" \t\r\n");
        if (blank >= 0)
            link = link.Left(blank);
        if (link.IsEmpty() || pages.IndexOf(link, false) >= 0)
            continue;
        // Counted before the download, so failed pages use up the limit too and a run of failures
        // cannot go on without end.
        count++;
        found++;
        (void)Download(link, wait);
    }
    return found;
}

bool ImportNetSearch::Open(const String& source, const String& options, Strings& tables, String& error,
                           bool& cancelled)
{
    Close();
    error = String();
    cancelled = false;
    const String text = WithoutNetExtension(source);
    const int mode = NetOptionNumber(options, 1, 0);
    const int limit = NetOptionNumber(options, 2, 100);
    // The limit serves as the total from the start, whereas the two other engines raise theirs as
    // links are found.
    std::unique_ptr<ImportNetWait> wait = MakeWait("Recherche de pages", limit);
    wait->ShowMessage(InterfaceText("Interrogation de Google"));
    const String query = MakeQuery(text, mode);
    int count = 0;
    for (int start = 0; count < limit && wait->IsRunning(); start += 10)
    {
        const String address = start == 0 ? query : query + "&start=" + Variant(start).ToString();
        // A results page that brings no new address ends the search; otherwise an engine repeating
        // its last page would be asked again and again.
        if (ReadResults(ReadIndexPage(address), limit, count, *wait) == 0)
            break;
    }
    cancelled = wait->IsCancelled();
    if (pages.GetCount() > 0 && !cancelled)
        tables.AddString(InterfaceText("Recherche de ") + NetQuoted(text));
    return !cancelled;
}
