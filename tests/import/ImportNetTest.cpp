/*
 * Exercises the web and FTP import engines against servers that the tests start on 127.0.0.1. The
 * options given to Open steer an engine, such as "explore" with a depth or "search" with a mode
 * and a limit, and the source carries a ".net" ending that is taken off. Pages are downloaded into
 * a cache, GetPages lists their addresses, and ReadFields followed by ReadRecord turns a cached
 * page into a record, until Close drops them. A wait object counts successes and failures and lets
 * a test answer in the user's place.
 */
#include "import/ImportNet.h"
#include "import/ImportNetSurvey.h"

#include "tests/web/client/ClientTestSupport.h"
#include "tests/web/client/FakeFtpServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The length is taken from the body, so the two cannot disagree. Any extra text must consist of
// whole header lines ending in CR LF, because the blank line that closes the head follows it
// directly.
std::string NetReply(const std::string& status, const std::string& body, const std::string& extra = "")
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra + "\r\n" +
           body;
}

// The request line's path ("/a.htm").
std::string NetRequestPath(const std::string& request)
{
    // In "GET /a.htm HTTP/1.1" the first space is at 3, so start is 4; the next space is at 10,
    // and the 6 characters between give "/a.htm". A query string stays part of the path, which the
    // search test relies on.
    const size_t start = request.find(' ') + 1;
    return request.substr(start, request.find(' ', start) - start);
}

// Serves the pages by path; anything else is 404.
LocalServer::Handler NetSite(std::map<std::string, std::string> site)
{
    // The map is captured by copy, so the handler does not depend on the argument after this
    // function has returned.
    return [site](const std::string& request) {
        const auto page = site.find(NetRequestPath(request));
        return page == site.end() ? NetReply("404 Not Found", "no") : NetReply("200 OK", page->second);
    };
}

std::vector<std::string> NetList(const Strings& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.GetCount(); i++)
        lines.push_back(Std(list.GetAt(i)));
    return lines;
}

// A wait whose user presses "Ignorer" on the download of one page and
// answers the question as told.
class NetSkippingWait : public ImportNetWait
{
public:
    NetSkippingWait(std::string skipped, bool abandon) : ImportNetWait("t", 0), skipped(std::move(skipped)), abandon(abandon) {}
    void ShowDownload(const String& url) override
    {
        // Matches by containment, so a whole address or just a part of it selects the page to
        // skip.
        if (Std(url).find(skipped) != std::string::npos)
            Skip();
    }
    // True gives the page up and it counts as failed; false lets the download finish and the page
    // is stored.
    bool AskAbandon(const String& url) override
    {
        asked.push_back(Std(url));
        return abandon;
    }
    std::string skipped;
    bool abandon;
    std::vector<std::string> asked;
};

// A wait on a clock the test sets.
class NetClockWait : public ImportNetWait
{
public:
    // The 10 is the number of pages expected, from which the remaining time is worked out.
    NetClockWait() : ImportNetWait("t", 10) {}
    std::int64_t now = 5000;

protected:
    // Time moves only when a test changes "now", so durations can be checked exactly and without
    // sleeping.
    std::int64_t GetTickMilliseconds() const override { return now; }
};

std::string NetPort(const LocalServer& server) { return "http://127.0.0.1:" + PortText(server.GetPort()); }

} // namespace

TEST(ImportNetLinks, ExtractLinksKeepsPageAndSiteLinksOnlyOnce)
{
    struct Case
    {
        const char* page;
        const char* base;
        std::vector<std::string> links;
    };
    // Links are resolved against the base: "../up.html" seen from /a/b/p.htm becomes /a/up.html,
    // and the port stays. The fragment is cut and case ignored when looking for duplicates, so
    // "page.htm#part" and "PAGE.HTM" leave one link. A folder without an extension is kept, while
    // a picture and the file, mailto and ftp addresses are dropped. Without a base a relative link
    // has nothing to be resolved against and is left out, and a quote that never closes gives no
    // link.
    const Case cases[] = {
        {"<a href=\"a.htm\" target=\"main\">x</a>", "http://h/dir/p.htm", {"http://h/dir/a.htm"}},
        {"<A HREF=/y.htm>", "http://h/dir/p.htm", {"http://h/y.htm"}},
        {"<a href=\"page.htm#part\"><a href=\"PAGE.HTM\">", "http://h/p.htm", {"http://h/page.htm"}},
        {"<frame src=\"../up.html\"><area href=\"./t.txt\">", "http://h:81/a/b/p.htm",
         {"http://h:81/a/up.html", "http://h:81/a/b/t.txt"}},
        {"<a href=\"http://other/x.asp\"><a href=\"http://site/folder\"><a href=\"http://site/pic.gif\">",
         "http://h/", {"http://other/x.asp", "http://site/folder"}},
        {"<a href=\"file:///etc/x.htm\"><a href=\"mailto:a@b.html\"><a href=\"ftp:x.htm\">", "http://h/", {}},
        {"<a href=\"rel.htm\"><a href=\"http://abs/p.htm\">", "", {"http://abs/p.htm"}},
        {"<a href=\"unclosed.htm>", "http://h/", {}},
        {"<a title=\"t\" href=", "http://h/", {}},
        {"<p href=\"no.htm\">", "http://h/", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.page);
        Strings links;
        ImportNet::ExtractLinks(c.page, c.base, links);
        EXPECT_EQ(NetList(links), c.links);
    }
}

TEST(ImportNetDownload, CapsThePageStoresItsDateAndDeletesTheCacheOnClose)
{
    ClientSettingsScope scope;
    const std::string big(50000, 'x');
    const std::string page = "<html><head><meta name=\"k\" content=\"v\"><title>T &amp; U</title></head>"
                             "<body><a href=\"b.htm\">B</a><a href=\"http://ext/e.htm\">E</a></body></html>";
    // The handler refers to both page texts, so they are declared before the server and outlive
    // it.
    LocalServer server(
        [&](const std::string& request) {
            if (NetRequestPath(request) == "/big.htm")
                return NetReply("200 OK", big);
            return NetReply("200 OK", page, "Last-Modified: Tue, 15 Nov 1994 08:12:31 GMT\r\n");
        },
        2);
    ImportNetLinks engine;
    ImportNetWait wait("t", 2);
    // The server sends 50000 bytes, but only 31744, which is 31 times 1024, are returned, and the
    // cache is checked below for the same length.
    EXPECT_EQ(Std(engine.Download((NetPort(server) + "/big.htm").c_str(), wait)).size(), 31744u);
    EXPECT_FALSE(engine.Download((NetPort(server) + "/dir/p.htm").c_str(), wait).IsEmpty());
    EXPECT_EQ(wait.downloaded, 2);
    ASSERT_EQ(engine.GetPages().GetCount(), 2);
    EXPECT_EQ(Std(engine.ReadCachedPage(0)).size(), 31744u);

    Strings names;
    Strings labels;
    // There is one record for each cached page, hence 2. The order of the names matters, as the
    // values below are picked by index.
    ASSERT_EQ(engine.ReadFields(String(), names, labels), 2);
    EXPECT_EQ(NetList(names), (std::vector<std::string>{"URL", "SITE", "URL_RELATIVE", "DATE_MODIFICATION",
                                                        "TEXTE_INTEGRAL", "TEXTE_SANS_BALISE", "LIENS_INTERNES",
                                                        "LIENS_EXTERNES", "NB_LIENS", "META"}));
    Strings values;
    // Pages keep the order of their downloads, so index 1 is "/dir/p.htm".
    engine.ReadRecord(1, values);
    ASSERT_EQ(values.GetCount(), 10);
    EXPECT_EQ(Std(values.GetAt(1)), "127.0.0.1");
    // The relative address loses the host and the slash after it.
    EXPECT_EQ(Std(values.GetAt(2)), "dir/p.htm");
    // Taken from the Last-Modified header and rewritten as day/month/year, with the hour kept as
    // the server sent it.
    EXPECT_EQ(Std(values.GetAt(3)), "15/11/1994 08:12:31");
    EXPECT_EQ(Std(values.GetAt(4)), page);
    // The tags are removed, entities are decoded and the pieces of text are joined with slashes:
    // the title "T &amp; U" and the link texts "B" and "E" give this line.
    EXPECT_EQ(Std(values.GetAt(5)), "T & U/B/E");
    // "b.htm" is resolved against the page's own folder and counts as internal because it stays on
    // the same host; the link to "ext" is external, which makes 2 links in all.
    EXPECT_EQ(Std(values.GetAt(6)), NetPort(server) + "/dir/b.htm");
    EXPECT_EQ(Std(values.GetAt(7)), "http://ext/e.htm");
    EXPECT_EQ(Std(values.GetAt(8)), "2");
    EXPECT_EQ(Std(values.GetAt(9)), "name=\"k\" content=\"v\"\r\n");
    Strings none;
    engine.ReadRecord(2, none);
    EXPECT_EQ(none.GetCount(), 0);

    // Notes that the cache had content before Close, so that the empty read afterwards can only
    // come from closing.
    const std::string cache = Std(engine.ReadCachedPage(0)).empty() ? "" : "kept";
    EXPECT_EQ(cache, "kept");
    engine.Close();
    EXPECT_EQ(engine.GetPages().GetCount(), 0);
    EXPECT_TRUE(engine.ReadCachedPage(0).IsEmpty());
}

TEST(ImportNetDownload, SkippedRefusedAndLocalPagesCountAsFailed)
{
    ClientSettingsScope scope;
    LocalServer server(NetSite({{"/a.htm", "aaa"}, {"/b.htm", "bbb"}}), 4);
    const TempFile local("local secret");
    struct Case
    {
        std::string url;
        bool abandon;
        bool stored;
    };
    const Case cases[] = {
        {NetPort(server) + "/a.htm", true, false},
        {NetPort(server) + "/b.htm", false, true},
        {NetPort(server) + "/missing.htm", true, false},
        {"file://" + Std(local.GetPath()), true, false},
        {Std(local.GetPath()), true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        ImportNetLinks engine;
        NetSkippingWait wait(c.url, c.abandon);
        const String text = engine.Download(c.url.c_str(), wait);
        EXPECT_EQ(!text.IsEmpty(), c.stored);
        EXPECT_EQ(engine.GetPages().GetCount(), c.stored ? 1 : 0);
        // One download raises exactly one of the two counters, and a failed one leaves no entry in
        // the page list.
        EXPECT_EQ(wait.downloaded, c.stored ? 1 : 0);
        EXPECT_EQ(wait.failed, c.stored ? 0 : 1);
    }
}

TEST(ImportNetWaitTimes, RemainingTimeFollowsThePagesDone)
{
    NetClockWait wait;
    // The base constructor cannot reach this class's clock, so the zero shows that the start time
    // is taken at the first reading.
    EXPECT_EQ(wait.GetElapsedSeconds(), 0);
    wait.now += 30000;
    // Failed pages count as done: 2 + 1 pages in 30 seconds make 10 seconds each, and the 7 left
    // of 10 need 70 seconds, written "00:01:10".
    wait.downloaded = 2;
    wait.failed = 1;
    const std::int64_t elapsed = wait.GetElapsedSeconds();
    EXPECT_EQ(elapsed, 30);
    EXPECT_EQ(Std(ImportNetWait::FormatDuration(wait.GetRemainingSeconds(elapsed))), "00:01:10");
    // 3725 is 3600 + 2 * 60 + 5.
    EXPECT_EQ(Std(ImportNetWait::FormatDuration(3725)), "01:02:05");
    wait.Stop();
    // Stopping and cancelling are kept apart: after Stop, Update says not to go on, yet the wait
    // does not report a cancel.
    EXPECT_FALSE(wait.Update());
    EXPECT_FALSE(wait.IsCancelled());
}

TEST(ImportNetExplore, DepthTwoDownloadsTheSitePagesButNotTheStartPage)
{
    ClientSettingsScope scope;
    LocalServer server(NetSite({{"/", "<a href=\"a.htm\"><a href=\"b.htm\"><a href=\"http://elsewhere/c.htm\">"},
                                {"/a.htm", "<a href=\"b.htm\">to b</a><a href=\"deep.htm\">"},
                                {"/b.htm", "<a href=\"a.htm\">to a</a>"},
                                {"/deep.htm", "deep"}}),
                       8);
    struct Case
    {
        int depth;
        std::vector<std::string> pages;
    };
    // Depth 1 yields no page. Depth 2 takes the start page's links on its own host, so the address
    // at "elsewhere" is left out, and so is "/deep.htm", which lies one step further.
    const Case cases[] = {
        {1, {}},
        {2, {NetPort(server) + "/a.htm", NetPort(server) + "/b.htm"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.depth);
        ImportNetExplore engine;
        Strings tables;
        String error;
        bool cancelled = true;
        const std::string start = "127.0.0.1:" + PortText(server.GetPort()) + "/";
        ASSERT_TRUE(engine.Open((start + ".net").c_str(), ("explore " + std::to_string(c.depth)).c_str(), tables,
                                error, cancelled));
        EXPECT_FALSE(cancelled);
        EXPECT_EQ(NetList(engine.GetPages()), c.pages);
        if (c.pages.empty())
        {
            EXPECT_EQ(tables.GetCount(), 0);
            continue;
        }
        EXPECT_EQ(NetList(tables), (std::vector<std::string>{"Exploration du site \"http://" + start + "\""}));
        // The counts run parallel to the page list. The start page links to both pages too, but is
        // not counted, or each would have 2.
        EXPECT_EQ(engine.GetCallers(), (std::vector<int>{1, 1})) << "a.htm and b.htm link to each other";
        Strings names;
        Strings labels;
        EXPECT_EQ(engine.ReadFields(tables.GetAt(0), names, labels), 2);
        // This engine adds its caller count as the last field, so a record has 10 + 1 = 11 values
        // and the count is at index 10.
        EXPECT_EQ(Std(names.GetAt(names.GetCount() - 1)), "NB_APPELANTS");
        Strings values;
        engine.ReadRecord(0, values);
        EXPECT_EQ(values.GetCount(), 11);
        EXPECT_EQ(Std(values.GetAt(10)), "1");
    }
}

TEST(ImportNetExplore, HostileOrEmptyStartPagesListNoTable)
{
    ClientSettingsScope scope;
    // 7919 is odd, so each run of 256 positions goes through all 256 byte values, zero included,
    // and the content is the same in every run of the test.
    std::string garbage(5000, '\0');
    for (size_t i = 0; i < garbage.size(); i++)
        garbage[i] = static_cast<char>((i * 7919) % 256);
    // The quote opened by the first link never closes, and the last tag breaks off right after
    // "href=".
    const std::string unclosed = "<a href=\"x.htm" + std::string(3000, '<') + "<<a href=";
    LocalServer server(NetSite({{"/garbage", garbage}, {"/unclosed", unclosed}}), 4);
    for (const char* path : {"/garbage", "/unclosed", "/missing"})
    {
        SCOPED_TRACE(path);
        ImportNetExplore engine;
        Strings tables;
        String error;
        bool cancelled = true;
        // A start page that is missing or has no usable link is no error: Open returns true and
        // simply lists no table.
        EXPECT_TRUE(engine.Open((NetPort(server) + path + ".net").c_str(), "explore 0", tables, error, cancelled));
        EXPECT_FALSE(cancelled);
        EXPECT_EQ(tables.GetCount(), 0);
    }
}

TEST(ImportNetLinks, DownloadsTheAbsoluteLinksOfTheFile)
{
    ClientSettingsScope scope;
    LocalServer server(NetSite({{"/one.htm", "one"}, {"/two.html", "two"}}), 4);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "importnet-links.htm";
    // The unnamed stream is closed at the end of the statement, so the file is complete when Open
    // reads it. Only the two http links are expected back: the relative one has no web address to
    // start from, the "file:" one is not followed, and "#x" is cut off.
    std::ofstream(file) << "<a href=\"" + NetPort(server) + "/one.htm\"><a href=\"rel.htm\"><a href=\"" +
                               NetPort(server) + "/two.html#x\"><a href=\"file:///etc/passwd.txt\">";
    ImportNetLinks engine;
    Strings tables;
    String error;
    bool cancelled = true;
    ASSERT_TRUE(engine.Open((file.string() + ".net").c_str(), "links", tables, error, cancelled));
    EXPECT_EQ(NetList(engine.GetPages()),
              (std::vector<std::string>{NetPort(server) + "/one.htm", NetPort(server) + "/two.html"}));
    EXPECT_EQ(NetList(tables), (std::vector<std::string>{"Liens du fichier \"" + file.string() + "\""}));
    std::filesystem::remove(file);
}

TEST(ImportNetSearch, AsksTheEngineAndPagesOnWhileNewResultsCome)
{
    ClientSettingsScope scope;
    // The port is known only once the server exists, so this is filled in afterwards. The handler
    // holds a reference and reads it at each request, which means it must be set before the first
    // one.
    std::string site;
    LocalServer server(
        [&site](const std::string& request) {
            const std::string path = NetRequestPath(request);
            // A result is a link that directly follows a "<p>": "/no.htm" has a "<b>" in between
            // and is passed over, while the unquoted upper-case HREF is accepted.
            if (path == "/search?as_epq=two+words")
                return NetReply("200 OK", "<p><a href=\"" + site + "/r1.htm\">1</a><p><b>x</b><a href=\"" + site +
                                              "/no.htm\"><p><A HREF=" + site + "/r2.htm>2</A>");
            if (path == "/search?as_epq=two+words&start=10")
                return NetReply("200 OK", "<p><a href=\"" + site + "/r1.htm\">again</a><p><a href=\"" + site +
                                              "/r3.htm\">3</a>");
            // This page repeats a known address and brings nothing new, which ends the paging.
            if (path == "/search?as_epq=two+words&start=20")
                return NetReply("200 OK", "<p><a href=\"" + site + "/r2.htm\">old</a>");
            return NetReply("200 OK", "page " + path);
        },
        10);
    site = NetPort(server);
    ImportNetSearch engine(site.c_str());
    // The number selects the query parameter: 0 gives "q", 1 gives "as_oq", and the 2 in the
    // options below gives "as_epq". Spaces are written as "+".
    EXPECT_EQ(Std(engine.MakeQuery("two words", 0)), site + "/search?q=two+words");
    EXPECT_EQ(Std(engine.MakeQuery("two words", 1)), site + "/search?as_oq=two+words");
    Strings tables;
    String error;
    bool cancelled = true;
    ASSERT_TRUE(engine.Open("two words.net", "search 2 100", tables, error, cancelled));
    EXPECT_EQ(NetList(engine.GetPages()), (std::vector<std::string>{site + "/r1.htm", site + "/r2.htm", site + "/r3.htm"}));
    EXPECT_EQ(NetList(tables), (std::vector<std::string>{"Recherche de \"two words\""}));
    std::vector<std::string> asked;
    // The server also records the downloads of the result pages, so only the search requests are
    // picked out, in the order they came.
    for (const std::string& request : server.GetRequests())
        if (NetRequestPath(request).rfind("/search", 0) == 0)
            asked.push_back(NetRequestPath(request));
    EXPECT_EQ(asked, (std::vector<std::string>{"/search?as_epq=two+words", "/search?as_epq=two+words&start=10",
                                               "/search?as_epq=two+words&start=20"}));

    ImportNetSearch limited(site.c_str());
    // The last number limits the pages: with 1, only the first result is kept.
    ASSERT_TRUE(limited.Open("two words.net", "search 2 1", tables, error, cancelled));
    EXPECT_EQ(NetList(limited.GetPages()), (std::vector<std::string>{site + "/r1.htm"}));
}

TEST(ImportNetSurvey, FtpWithLoginFetchesTheSurveyAndTheOptionsDropThePassword)
{
    FakeFtpServer server({{"poll.que", "questionnaire"}, {"poll.rep", "answers"}}, 6);
    ClientSettingsScope scope;
    ImportNetSurvey engine;
    Strings tables;
    String error;
    bool cancelled = true;
    const std::string url = "ftp://127.0.0.1:" + PortText(server.GetPort()) + "/surveys/poll.que";
    // The words after "survey" are the login and the password, which the server must receive as
    // USER and PASS.
    ASSERT_TRUE(engine.Open((url + ".net").c_str(), "survey ann secret", tables, error, cancelled)) << Std(error);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(tables.GetCount(), 1);
    // This is the path of a local copy, noted here because Close deletes the file and the test
    // then checks that it is gone.
    const std::string questionnaire = Std(engine.GetQuestionnaire());
    std::ifstream in(questionnaire);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "questionnaire");
    const std::vector<std::string> commands = server.GetCommands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "USER ann"), commands.end());
    EXPECT_NE(std::find(commands.begin(), commands.end(), "PASS secret"), commands.end());
    Strings names;
    Strings labels;
    // Open listed one table, yet a survey offers no records through this call.
    EXPECT_EQ(engine.ReadFields(String(), names, labels), 0);
    engine.Close();
    EXPECT_FALSE(std::filesystem::exists(questionnaire));

    struct Case
    {
        const char* options;
        const char* kept;
    };
    // Only the word after the login is dropped. The two spaces in "survey  bob" do not count as an
    // empty login: "bob" is kept and one space remains.
    for (const Case& c : {Case{"survey ann secret", "survey ann"}, Case{"survey", "survey"},
                          Case{"survey  bob", "survey bob"}})
    {
        SCOPED_TRACE(c.options);
        EXPECT_EQ(Std(NetSurveyOptionsWithoutPassword(c.options)), c.kept);
    }
}
