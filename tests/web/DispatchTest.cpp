/*
 * Drives the server's dispatch inside the test process: raw request bytes go into an HTTPRequest,
 * the server serves it on the calling thread, and the reply bytes, status, chosen file, site
 * folders and log lines are compared with exact expectations. Most tests share the Dispatch
 * fixture, whose fake clock fixes the Date header so that whole replies can be compared as
 * strings. A request has to be reported complete by AddReceived before ServeInline is called on
 * it. Server classes that override a hook stand in for page generation, account checks and failing
 * handlers, and a few tests exercise the router, the parameter readers and the login throttle
 * directly.
 */
#include "web/http/HTTPRequest.h"
#include "web/http/HTTPServer.h"
#include "web/http/HttpDate.h"

#include "platform/sys/PasswordHash.h"
#include "tests/web/ServerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// Records the generated pages it is asked for.
class RecordingServer : public HTTPServer
{
public:
    // Returning true tells the server that the query was answered. The reply has no Content-type
    // or length, so a generated page compares equal to Head("200 OK") plus a blank line and the
    // word "generated".
    bool HandleQuery(HTTPRequest& request, const std::string& file) override
    {
        generatedFiles.push_back(file);
        request.WriteStatusLine(200);
        request.EndHead();
        request.WriteText("generated");
        return true;
    }
    // Grows across requests until a test clears it, so a test that counts per case has to clear it
    // before each one.
    std::vector<std::string> generatedFiles;
};

// GoogleTest builds a new fixture object for each TEST_F, so limits, accounts and switches changed
// by one test do not reach the next.
class Dispatch : public ::testing::Test
{
protected:
    // The server gets its folders from the site tree and keeps using the fixture's clock through
    // the pointer. The two account lists are parallel: the password at an index belongs to the
    // user at the same index.
    Dispatch()
    {
        site.Configure(server);
        server.SetClock(&clock);
        server.users = {"u"};
        server.passwords = {"p"};
    }

    // Feeds the bytes to a request of the server and serves it on this thread.
    std::string Serve(const std::string& bytes)
    {
        // The request is destroyed when Serve returns, which also gives back the body bytes it
        // held. That is why the status and file are copied out before the reply is returned.
        std::unique_ptr<HTTPRequest> request(new HTTPRequest(server));
        request->clientAddress = "127.0.0.1";
        // False means that more bytes are awaited, and the marker returned matches no HTTP reply,
        // so a wrong Content-Length in a test shows up clearly. lastStatus and lastFile then keep
        // the values of the request before. A head refused at once counts as complete, as the
        // upload without its body in LimitsGive400 shows.
        if (!request->AddReceived(bytes))
            return "(incomplete)";
        server.ServeInline(*request);
        lastStatus = request->status;
        lastFile = request->file;
        return request->reply;
    }

    // Gives the lines common to the replies and stops before the blank line, so callers append
    // further headers and the closing "\r\n" themselves.
    std::string Head(const std::string& status) const
    {
        return "HTTP/1.0 " + status + "\r\nServer: talvek\r\nDate: " + FormatHttpDate(clock.seconds) + "\r\n";
    }

    // An answer without body; an upload's 200 says its body is empty.
    std::string UploadAnswer(const std::string& status) const
    {
        // For a refusal this equals Head(status) plus the blank line; the length is added just for
        // the exact text "200 OK".
        return Head(status) + (status == "200 OK" ? "Content-length: 0\r\n" : "") + "\r\n";
    }

    // Members are destroyed in reverse order, so the server goes before the clock it points to and
    // the site folders it was configured with. Keep the server declared after both.
    SiteTree site;
    FakeClock clock;
    RecordingServer server;
    int lastStatus = 0;
    std::string lastFile;
};

TEST_F(Dispatch, StaticFileHasTheExactHead)
{
    site.Write("Pages/index.htm", "0123456789");
    // A fixed modification time makes Last-Modified predictable and gives the conditional requests
    // below an exact second to stand on either side of.
    site.SetModified("Pages/index.htm", 1277000000);
    const std::string head = Head("200 OK") + "Content-type: text/html\r\nContent-length: 10\r\nLast-Modified: " +
                             FormatHttpDate(1277000000) + "\r\n\r\n";
    EXPECT_EQ(Serve("GET / HTTP/1.0\r\n\r\n"), head + "0123456789");
    // HEAD announces the same headers as GET, including the length of 10, but sends no body.
    EXPECT_EQ(Serve("HEAD / HTTP/1.0\r\n\r\n"), head);
    // A form posted to a page gets the page whole, never a head without its body.
    EXPECT_EQ(Serve("POST /index.htm HTTP/1.0\r\nContent-Length: 3\r\n\r\na=1"), head + "0123456789");
    // A date equal to the file's own means unchanged: the 304 has neither body nor content
    // headers.
    EXPECT_EQ(Serve("GET /index.htm HTTP/1.0\r\nIf-Modified-Since: " + FormatHttpDate(1277000000) + "\r\n\r\n"),
              Head("304 Not modified") + "\r\n");
    // One second older than the file is enough to get it in full. The header name is in lower case
    // here to show that names are matched without regard to case.
    EXPECT_EQ(Serve("GET /index.htm HTTP/1.0\r\nif-modified-since: " + FormatHttpDate(1276999999) + "\r\n\r\n"),
              head + "0123456789");
    // A date that cannot be read is no condition.
    EXPECT_EQ(Serve("GET /index.htm HTTP/1.0\r\nIf-Modified-Since: never\r\n\r\n"), head + "0123456789");
}

TEST_F(Dispatch, RefusalsAndMissingFiles)
{
    site.Write("secret.txt", "s");
    // "Pages2" begins with the name of the pages folder, so a guard that compared just the start
    // of the path text would take it for a part of the site.
    site.Write("Pages2/x.htm", "x");
    site.Write("Pages/.hidden/a.htm", "h");
    site.Write("Pages/.profile", "h");
    // Gives the folder a file but no index page, so a request for the folder itself has nothing to
    // show and must not list it.
    site.Write("Pages/empty/readme.txt", "r");
    // The link lies inside the pages folder while its target lies outside, so the name alone looks
    // acceptable and the refusal has to come from following it.
    std::filesystem::create_symlink(site.Path("secret.txt"), site.Path("Pages/link.txt"));
    struct Case
    {
        const char* request;
        const char* status;
    };
    // The rows fall into three groups. Paths that leave the site folder, plainly, percent-encoded
    // or through a link, and paths with control bytes get 400. A plain missing file gets 404.
    // Names starting with a dot, and folders without an index page, get 403; "/" belongs to these
    // because this test writes no Pages/index.htm.
    const Case cases[] = {
        {"GET /../secret.txt HTTP/1.0\r\n\r\n", "400 Bad request"},
        {"GET /%2E%2E/secret.txt HTTP/1.0\r\n\r\n", "400 Bad request"},
        {"GET /%2e%2e/%2e%2e/secret.txt HTTP/1.0\r\n\r\n", "400 Bad request"},
        {"GET /../Pages2/x.htm HTTP/1.0\r\n\r\n", "400 Bad request"},
        {"GET /a%00.htm HTTP/1.0\r\n\r\n", "400 Bad request"},
        {"GET /a%01b.htm HTTP/1.0\r\n\r\n", "400 Bad request"},
        {"GET /link.txt HTTP/1.0\r\n\r\n", "400 Bad request"},
        {"GET /missing.htm HTTP/1.0\r\n\r\n", "404 Not found"},
        {"GET /.hidden/a.htm HTTP/1.0\r\n\r\n", "403 Forbidden"},
        {"GET /.profile HTTP/1.0\r\n\r\n", "403 Forbidden"},
        {"GET /empty HTTP/1.0\r\n\r\n", "403 Forbidden"},
        {"GET / HTTP/1.0\r\n\r\n", "403 Forbidden"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.request);
        // The whole reply is compared, so a refusal that carried a body or any extra header would
        // fail too.
        EXPECT_EQ(Serve(c.request), UploadAnswer(c.status));
    }
}

// The guard looks at each component below the site folder once and lets the
// file handler use its look at the last: a link there is still followed and
// guarded, and a file served from the cache and then replaced on disk (by a
// link or another file) is served as it now is.
TEST_F(Dispatch, LinksAndReplacedFilesAreFollowedAndGuarded)
{
    namespace fs = std::filesystem;
    site.Write("secret.txt", "secret");
    site.Write("Pages/target.htm", "target");
    site.Write("Pages/folder/a.htm", "in a folder");
    fs::create_symlink(site.Path("Pages/target.htm"), site.Path("Pages/inside.htm"));
    fs::create_directory_symlink(site.Path("Pages/folder"), site.Path("Pages/linked"));
    // This link leads to the site's root, one level above the pages, so /up/secret.txt names a
    // file that really exists and is refused for its place, not for being absent.
    fs::create_directory_symlink(site.root, site.Path("Pages/up"));
    site.Write("Pages/page.htm", "first");
    // Joins the status and whatever follows the blank line, so a refusal without body reads "400 "
    // with a trailing space. A reply without a blank line is shown whole.
    const auto body = [this](const std::string& request) {
        const std::string reply = Serve(request);
        const std::size_t end = reply.find("\r\n\r\n");
        return std::to_string(lastStatus) + " " + (end == std::string::npos ? reply : reply.substr(end + 4));
    };
    // The old name has to go first, because create_symlink fails when the name already exists.
    const auto replaceWithLink = [this](const std::string& target) {
        fs::remove(site.Path("Pages/page.htm"));
        fs::create_symlink(site.Path(target), site.Path("Pages/page.htm"));
    };
    // Writes under another name and renames it over the page. The page may be a link to target.htm
    // at that moment; writing through it would change the target, while the rename replaces the
    // link itself.
    const auto replaceWithFile = [this](const std::string& bytes) {
        site.Write("Pages/next.tmp", bytes);
        fs::rename(site.Path("Pages/next.tmp"), site.Path("Pages/page.htm"));
    };
    struct Case
    {
        const char* what;
        // A null entry becomes an empty std::function, which tests false, so those rows leave the
        // disk as the row before left it.
        std::function<void()> change; // before the request, when given
        const char* request;
        const char* expected; // status and body
    };
    // The rows share one server and one tree, and their order matters: page.htm is served twice so
    // that the cache holds it, then it is swapped for a link out, a link inside, another file and
    // finally nothing. Each swap happens between two requests for the same path, so an answer from
    // a stale cache entry would show.
    const Case cases[] = {
        {"a link inside, last", nullptr, "GET /inside.htm HTTP/1.0\r\n\r\n", "200 target"},
        {"a link inside, on the way", nullptr, "GET /linked/a.htm HTTP/1.0\r\n\r\n", "200 in a folder"},
        {"a link leading out, on the way", nullptr, "GET /up/secret.txt HTTP/1.0\r\n\r\n", "400 "},
        {"a file", nullptr, "GET /page.htm HTTP/1.0\r\n\r\n", "200 first"},
        {"the file again, from the cache", nullptr, "GET /page.htm HTTP/1.0\r\n\r\n", "200 first"},
        {"replaced by a link leading out", [&] { replaceWithLink("secret.txt"); }, "GET /page.htm HTTP/1.0\r\n\r\n",
         "400 "},
        {"replaced by a link inside", [&] { replaceWithLink("Pages/target.htm"); },
         "GET /page.htm HTTP/1.0\r\n\r\n", "200 target"},
        {"replaced by another file", [&] { replaceWithFile("second"); }, "GET /page.htm HTTP/1.0\r\n\r\n",
         "200 second"},
        {"removed", [&] { fs::remove(site.Path("Pages/page.htm")); }, "GET /page.htm HTTP/1.0\r\n\r\n", "404 "},
        {"below a file", nullptr, "GET /target.htm/x HTTP/1.0\r\n\r\n", "404 "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.change)
            c.change();
        EXPECT_EQ(body(c.request), c.expected);
    }
}

TEST_F(Dispatch, LimitsGive400)
{
    // The header of 200 letters alone exceeds this head limit of 100 bytes.
    server.limits.maxHeadBytes = 100;
    server.limits.maxContentLength = 10;
    EXPECT_EQ(Serve("GET / HTTP/1.0\r\nX: " + std::string(200, 'x')), Head("400 Bad request") + "\r\n");
    // No body is sent, yet the answer comes at once: a length of 11 against a limit of 10 is
    // refused from the head without waiting for the bytes.
    EXPECT_EQ(Serve("PUT /u/f.txt HTTP/1.0\r\nContent-Length: 11\r\n\r\n"), Head("400 Bad request") + "\r\n");
}

// A posted form has limits of its own, its body and its fields: over either
// it is refused 413 before anything parses or generates it; an upload posted
// as a form keeps the limit of bodies.
TEST_F(Dispatch, PostedFormsOverTheirLimitsGet413)
{
    server.limits.maxFormBytes = 200;
    server.limits.maxFormFields = 20;
    const auto post = [](const std::string& target, const std::string& body) {
        return "POST " + target + " HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    // Builds a body of exactly count fields. The first is query=save, hence the loop from 1:
    // fields(20) ends with v19.
    const auto fields = [](int count) {
        std::string body = "query=save";
        for (int i = 1; i < count; ++i)
            body += "&v" + std::to_string(i) + "=1";
        return body;
    };
    struct Case
    {
        const char* name;
        std::string body;
        int status;
    };
    // The text "query=save&v=" is 13 bytes long, so 187 letters make a body of exactly 200 bytes,
    // which passes, and 188 make 201, which does not. In the last row 20 separators after the
    // first field make 21 fields in a body of just 30 bytes, so it is the field limit that refuses
    // it.
    const Case cases[] = {
        {"at the byte limit", "query=save&v=" + std::string(200 - 13, 'x'), 200},
        {"one byte over", "query=save&v=" + std::string(200 - 12, 'x'), 413},
        {"at the field limit", fields(20), 200},
        {"one field over", fields(21), 413},
        {"empty fields count too", "query=save" + std::string(20, '&'), 413},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this the count checked below would include the pages generated for earlier rows.
        server.generatedFiles.clear();
        const std::string reply = Serve(post("/etude.hyp", c.body));
        EXPECT_EQ(lastStatus, c.status) << reply;
        // A refused form must leave no trace in the handler: one page for a 200, none for a 413.
        EXPECT_EQ(server.generatedFiles.size(), c.status == 200 ? 1u : 0u);
        if (c.status == 413)
        {
            EXPECT_EQ(reply, Head("413 Payload too large") + "\r\n");
        }
    }
    // An upload posted as a form is no form: its content may pass the form limits.
    const std::string content(5000, 'u');
    // The NUL is appended as a character because one inside the literal would end the text when
    // the std::string is built from it. The fields before it stay under 200 bytes, while the 5000
    // bytes after it are content.
    const std::string upload = std::string("method=PUT&user=u&password=p&where=pages&ext=txt&nq=0") + '\0' + content;
    EXPECT_EQ(Serve(post("/u/big.txt", upload)), UploadAnswer("200 OK"));
    EXPECT_EQ(site.Read("Pages/u/big.txt"), content);
    // Its fields are not: past the form limits, or without the NUL that ends them, it is refused.
    const std::string longFields = "method=PUT&user=u&password=p&where=pages&ext=txt&nq=0&x=" + std::string(300, 'x');
    // Here the NUL is present, but the 300 letters before it take the fields past the limit of 200
    // bytes.
    EXPECT_EQ(Serve(post("/u/long.txt", longFields + '\0' + "data")), Head("413 Payload too large") + "\r\n");
    // Without a NUL the whole body counts as fields, so the 5000 bytes of content are measured
    // against the form limit.
    EXPECT_EQ(Serve(post("/u/none.txt", "method=PUT&user=u&password=p&where=pages&nq=0" + content)),
              Head("413 Payload too large") + "\r\n");
    EXPECT_FALSE(site.Exists("Pages/u/long.txt"));
    EXPECT_FALSE(site.Exists("Pages/u/none.txt"));
}

TEST_F(Dispatch, EmptyPagesFolderGives400)
{
    // With no folder to resolve a path against, even "/" is refused as a bad request rather than
    // reported as missing.
    server.pagesFolder.clear();
    EXPECT_EQ(Serve("GET / HTTP/1.0\r\n\r\n"), Head("400 Bad request") + "\r\n");
}

TEST_F(Dispatch, RoutingToTheSiteFolders)
{
    // The two files of the same name hold different bytes in different folders: the one asked for
    // at the root comes from Modules, the one under styles/ from Pages.
    site.Write("Modules/talvek.css", "m");
    site.Write("Pages/styles/talvek.css", "p");
    site.Write("charts/swf/pie.swf", "c");
    site.Write("Pages/etude/index.htm", "folder");
    site.Write("Etudes/etude.qvnx", "<study/>");
    struct Case
    {
        const char* request;
        std::string file;
        int status;
    };
    // A study wins over a pages folder of the same name, so /etude gives etude.qvnx although
    // Pages/etude has an index page. A .hyp path goes to the handler even when no such file
    // exists, as autre.hyp shows, and /etude.hyp gives the existing etude.qvnx instead of its own
    // name.
    const Case cases[] = {
        {"GET /talvek.css HTTP/1.0\r\n\r\n", site.Path("Modules/talvek.css"), 200},
        {"GET /styles/talvek.css HTTP/1.0\r\n\r\n", site.Path("Pages/styles/talvek.css"), 200},
        {"GET /charts/swf/pie.swf HTTP/1.0\r\n\r\n", site.Path("charts/swf/pie.swf"), 200},
        {"GET /etude HTTP/1.0\r\n\r\n", site.Path("Etudes/etude.qvnx"), 200},
        {"GET /autre.hyp HTTP/1.0\r\n\r\n", site.Path("Etudes/autre.hyp"), 200},
        {"GET /etude.hyp?query=home HTTP/1.0\r\n\r\n", site.Path("Etudes/etude.qvnx"), 200},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.request);
        Serve(c.request);
        EXPECT_EQ(lastFile, c.file);
        EXPECT_EQ(lastStatus, c.status);
    }
    // The last three rows are the generated ones; the first three are static files and do not
    // reach the handler.
    EXPECT_EQ(server.generatedFiles.size(), 3u);
    // Without the study, the path is the folder of the pages.
    std::filesystem::remove(site.Path("Etudes/etude.qvnx"));
    EXPECT_EQ(Serve("GET /etude HTTP/1.0\r\n\r\n").substr(0, 15), "HTTP/1.0 200 OK");
    EXPECT_EQ(lastFile, site.Path("Pages/etude/index.htm"));
}

TEST_F(Dispatch, PutUploads)
{
    // An upload body is a list of fields separated by colons, a NUL, then the content. The first
    // three fields are the user, the password and the kind of folder.
    const std::string stored = std::string("u:p:pages:FR:ID::0") + '\0' + "abc\r\n";
    const auto put = [](const std::string& target, const std::string& body) {
        return "PUT " + target + " HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    // The folder s does not exist yet and is created by the upload. The line end that closes the
    // content is not stored, so "abc\r\n" is read back as "abc".
    EXPECT_EQ(Serve(put("/u/s/f.txt", stored)), UploadAnswer("200 OK"));
    EXPECT_EQ(site.Read("Pages/u/s/f.txt"), "abc");

    struct Case
    {
        const char* name;
        std::string target;
        std::string fields;
        const char* status;
        const char* file;
    };
    // The user name is matched without regard to case and the password with it. The account must
    // also own the first folder of the path: u with the right password is still refused for /v/.
    // The word "scripts" sends the file to Etudes instead of Pages.
    const Case cases[] = {
        {"password differs in case", "/u/g.txt", "u:P:pages", "401 Unauthorized", "Pages/u/g.txt"},
        {"unknown user", "/x/g.txt", "x:p:pages", "401 Unauthorized", "Pages/x/g.txt"},
        {"another account's folder", "/v/g.txt", "u:p:pages", "401 Unauthorized", "Pages/v/g.txt"},
        {"user differs in case", "/u/h.txt", "U:p:pages", "200 OK", "Pages/u/h.txt"},
        {"studies folder", "/u/e.que", "u:p:scripts", "200 OK", "Etudes/u/e.que"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Serve(put(c.target, c.fields + '\0' + "data")), UploadAnswer(c.status));
        // The file must exist exactly when the answer was 200, so a refusal that had already
        // written something would fail.
        EXPECT_EQ(site.Exists(c.file), std::string(c.status) == "200 OK");
    }
    // Any other "where", or none, names no folder: refused, never served as a GET.
    site.Write("Pages/u/z.txt", "page");
    // The three forms are an unknown word, an empty third field and no third field at all. The
    // account and password are right in each, so the refusal comes from the folder word.
    for (const std::string& fields : {std::string("u:p:elsewhere"), std::string("u:p:"), std::string("u:p")})
    {
        SCOPED_TRACE(fields);
        EXPECT_EQ(Serve(put("/u/z.txt", fields + '\0' + "data")), Head("400 Bad request") + "\r\n");
        EXPECT_EQ(site.Read("Pages/u/z.txt"), "page");
    }
    // The upload can also be asked for by a method parameter in the address, with the other fields
    // in the posted body. The unknown folder word still gives 400 and not the page that exists at
    // that path.
    const std::string posted = "where=elsewhere&user=u&password=p";
    EXPECT_EQ(Serve("POST /u/z.txt?method=PUT HTTP/1.0\r\nContent-Length: " + std::to_string(posted.size()) +
                    "\r\n\r\n" + posted),
              Head("400 Bad request") + "\r\n");
}

// A kept connection's request object serves its next exchange once
// restarted: whatever the exchange before left in it, each answer, status,
// file and log line is the one a new request gets.
TEST_F(Dispatch, ARestartedRequestAnswersAsANewOne)
{
    site.Write("Pages/index.htm", "0123456789");
    site.SetModified("Pages/index.htm", 1277000000);
    const std::string upload = std::string("u:p:pages:FR:ID::0") + '\0' + "abc";
    const std::string posted = "query=save&v1=secret";
    // The order puts requests that leave something behind before ones that would show it. If the
    // date of the conditional GET survived, the plain GET after it would answer 304; if the
    // upload's body or the posted form did, the replies or log lines that follow would differ.
    const std::string requests[] = {
        "POST /index.htm?form=2 HTTP/1.0\r\nContent-Length: " + std::to_string(posted.size()) + "\r\n\r\n" + posted,
        "GET /index.htm HTTP/1.0\r\nIf-Modified-Since: " + FormatHttpDate(1277000000) + "\r\n\r\n",
        "GET /index.htm HTTP/1.0\r\n\r\n",
        "PUT /u/s/f.txt HTTP/1.0\r\nContent-Length: " + std::to_string(upload.size()) + "\r\n\r\n" + upload,
        "GET /index.htm?page=3 HTTP/1.0\r\n\r\n",
        "GET /a%00.htm HTTP/1.0\r\n\r\n",
        "GET /index.htm HTTP/1.0\nX: a bare line feed\r\n\r\n",
        "HEAD / HTTP/1.0\r\n\r\n",
        "GET /etude.qvnx?form=1 HTTP/1.0\r\n\r\n",
        "GET /missing.htm HTTP/1.0\r\n\r\n",
        "GET /.hidden.htm HTTP/1.0\r\n\r\n",
        "GET /index.htm HTTP/1.0\r\n\r\n",
    };
    site.Write("Etudes/etude.qvnx", "<study/>");
    // This one object serves the whole list, while Serve builds a new request for each entry as
    // the reference.
    HTTPRequest restarted(server);
    restarted.clientAddress = "127.0.0.1";
    bool first = true;
    for (const std::string& bytes : requests)
    {
        SCOPED_TRACE(bytes.substr(0, bytes.find('\r')));
        // Both servings append to the same list of pending lines, so it is emptied before each of
        // them to let the two sets be compared. The upload is carried out twice with the same
        // bytes, which leaves the same file and the same answer.
        server.pendingLogLines.clear();
        const std::string fresh = Serve(bytes);
        const std::vector<std::string> freshLog = server.pendingLogLines;
        server.pendingLogLines.clear();
        // Restart belongs between two exchanges, so the first one runs on the object as it was
        // built.
        if (!first)
            restarted.Restart();
        first = false;
        // The body the exchange before held is no longer counted.
        EXPECT_EQ(server.HeldBodyBytes(), 0);
        ASSERT_TRUE(restarted.AddReceived(bytes));
        server.ServeInline(restarted);
        EXPECT_EQ(restarted.reply, fresh);
        EXPECT_EQ(restarted.status, lastStatus);
        EXPECT_EQ(restarted.file, lastFile);
        EXPECT_EQ(server.pendingLogLines, freshLog);
    }
}

TEST_F(Dispatch, PostUploadKeepsTrailingBlanks)
{
    // The password p&q is written p%26q because a bare & would end the field; it has to be decoded
    // before it is checked against the stored hash.
    const std::string body = std::string("method=PUT&user=u&password=p%26q&where=pages&ext=txt&lang=FR&id=I&mail=&nq=0") +
                             '\0' + "line  \t\r\n";
    server.passwords = {platform::HashPassword("p&q", 1000)};
    EXPECT_EQ(Serve("POST /u/s/f.hyp HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body),
              UploadAnswer("200 OK"));
    // Just the closing line end is dropped; the two blanks and the tab before it are content. The
    // file ends in .txt although the target ends in .hyp, because the ext field decides.
    EXPECT_EQ(site.Read("Pages/u/s/f.txt"), "line  \t");
    // An extension may not lead out of the folder.
    const std::string evil = std::string("method=PUT&user=u&password=p%26q&where=pages&ext=/../../../x&nq=0") + '\0' + "x";
    EXPECT_EQ(Serve("POST /u/f.hyp HTTP/1.0\r\nContent-Length: " + std::to_string(evil.size()) + "\r\n\r\n" + evil),
              Head("400 Bad request") + "\r\n");
}

TEST_F(Dispatch, UploadThatCannotBeWrittenGives500)
{
    // A plain file takes the name that the upload needs as a folder. The account and path are in
    // order, so the request passes the checks and fails at creating the folder.
    site.Write("Pages/u/blocked", "a file where a folder is needed");
    const std::string body = std::string("u:p:pages") + '\0' + "abc";
    EXPECT_EQ(Serve("PUT /u/blocked/f.txt HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body),
              Head("500 Internal server error") + "\r\n");
}

class AnsweringServer : public HTTPServer
{
public:
    // Refuses every account and hands back a text through the last parameter, which the server
    // then sends as the body of the 401.
    bool CheckAccount(const std::string&, const std::string&, const std::string&, const std::string&,
                      const std::string&, const std::string&, int, std::string& answer) override
    {
        // The text is in a single-byte encoding where the byte E9 is an accented e.
        answer = "Compte refus\xE9";
        return false;
    }
};

TEST(DispatchAnswer, RefusedAccountAnswerIsUtf8Text)
{
    SiteTree site;
    FakeClock clock;
    AnsweringServer server;
    site.Configure(server);
    server.SetClock(&clock);
    std::unique_ptr<HTTPRequest> request(new HTTPRequest(server));
    // The body ends with the separator and has no content, which is enough for the account check
    // to run.
    const std::string body = std::string("u:p:pages") + '\0';
    ASSERT_TRUE(request->AddReceived("PUT /u/f.txt HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) +
                                     "\r\n\r\n" + body));
    server.ServeInline(*request);
    // The single byte E9 has become the two bytes C3 A9, its UTF-8 form. A refusal that has a text
    // gets a Content-type and a body, while the refusals elsewhere in these tests stop at the
    // blank line.
    EXPECT_EQ(request->reply, "HTTP/1.0 401 Unauthorized\r\nServer: talvek\r\nDate: " + FormatHttpDate(clock.seconds) +
                                  "\r\nContent-type: text/plain\r\n\r\nCompte refus\xC3\xA9");
}

TEST_F(Dispatch, ReplyWriters)
{
    HTTPRequest request(server);
    request.WriteStatusLine(418);
    EXPECT_EQ(request.reply, Head(""));
    // The writers append to the reply, so the text of the call before has to be cleared away.
    request.reply.clear();
    // The carriage return and line feed are removed from the target. What follows them stays as
    // part of the Location value and cannot begin a header line of its own.
    request.Redirect("/next?a=1\r\nSet-Cookie: x");
    EXPECT_EQ(request.reply, Head("302 Redirection") + "Location: /next?a=1Set-Cookie: x\r\n\r\n");
    EXPECT_EQ(request.status, 302);
}

TEST_F(Dispatch, TrafficLogLineHasElevenRedactedFields)
{
    site.Write("Pages/index.htm", "0123456789");
    Serve("GET /index.htm?a=1&pwd=secret&Login=me HTTP/1.0\r\n\r\n");
    const std::string body = std::string("method=PUT&user=u&password=p&where=pages&nq=0") + '\0' + "upload-bytes";
    Serve("POST /u/up.txt?keypwd=k HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    // Serving just queues the log lines; this call writes them to the day's file in Logs, which is
    // why the file is read after it.
    server.Housekeeping();
    const std::string log = site.Read("Logs/" + LogFileDate(UnixToLocal(clock.seconds), false));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.find("secret"), std::string::npos);
    EXPECT_EQ(log.find("upload-bytes"), std::string::npos);
    EXPECT_EQ(log.find("password=p"), std::string::npos);
    std::vector<std::string> lines;
    // Each line must end with "\r\n", the last one included, so a line cut short fails the
    // assertion instead of being skipped.
    for (std::size_t start = 0; start < log.size();)
    {
        const std::size_t end = log.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(log.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_EQ(lines.size(), 2u);
    std::vector<std::string> fields;
    // The loop ends after taking the piece behind the last tab, so an empty last field would still
    // be counted: ten tabs make eleven fields.
    for (std::size_t start = 0;;)
    {
        const std::size_t tab = lines[0].find('\t', start);
        fields.push_back(lines[0].substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    ASSERT_EQ(fields.size(), 11u);
    // The closing blank line of the head is not counted: this request is logged with 49 bytes, the
    // request line and its line end.
    const std::string bytesIn = std::to_string(std::string("GET /index.htm?a=1&pwd=secret&Login=me HTTP/1.0\r\n").size());
    EXPECT_EQ(fields[0], "200");
    EXPECT_EQ(fields[1], FormatLogDate(UnixToLocal(clock.seconds)));
    EXPECT_EQ(fields[2], "127.0.0.1");
    EXPECT_EQ(fields[3], "/index.htm");
    // The address field holds the path alone and this one the parameter names in their order, each
    // with a leading & and without its value.
    EXPECT_EQ(fields[4], "&a&pwd&Login");
    EXPECT_EQ(fields[7], bytesIn);
    // Field 5 is the total of fields 7 and 8, so the three have to be changed together.
    EXPECT_EQ(std::stoll(fields[5]), std::stoll(fields[7]) + std::stoll(fields[8]));
    EXPECT_EQ(fields[10], "1"); // the request itself is still open while its line is built
    // The tabs on both sides prove that this is the entire field: the names and values in the
    // upload's own body are not listed.
    EXPECT_NE(lines[1].find("\t&keypwd\t"), std::string::npos);
    EXPECT_TRUE(server.pendingLogLines.empty());
}

// Answers are personal data: the log line names the parameters of a request,
// in order, and keeps only the values that tell the form and page.
TEST_F(Dispatch, TrafficLogKeepsParameterNamesNotValues)
{
    site.Write("Pages/index.htm", "x");
    // Names are recognised without regard to case but logged as they were sent, as QUERY shows.
    // Posted fields follow those of the address. Empty pieces and words without an equals sign,
    // such as v8 and justavalue, are dropped.
    const struct
    {
        const char* query;
        const char* body; // posted form; null for a GET
        // Escapes are read when names are looked for but stay escaped in the log. So %70age counts
        // as page and keeps its value 4, the escaped = and & in k%3Dv%26page%3D3 separate k from
        // page=3, and %0D%0A cannot break the log line in two.
        const char* logged;
    } cases[] = {
        {"query=page&form=Questionnaire&page=2&v3=1&v3=3", nullptr, "&query=page&form=Questionnaire&page=2&v3&v3"},
        {"QUERY=save", "v7=R%E9ponse+envoy%E9e&v5=42&pwd=s3cret", "&QUERY=save&v7&v5&pwd"},
        {"v5=", "v6=&&v8", "&v5&v6"},
        {"k%3Dv%26page%3D3", nullptr, "&k&page=3"},
        {"%70age=4&x=%0Ay", nullptr, "&%70age=4&x"},
        {"justavalue", nullptr, ""},
        {"a=1&page=1%0D%0Ainjected", nullptr, "&a&page=1%0D%0Ainjected"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.query);
        server.pendingLogLines.clear();
        if (c.body == nullptr)
            Serve(std::string("GET /index.htm?") + c.query + " HTTP/1.0\r\n\r\n");
        else
            Serve(std::string("POST /index.htm?") + c.query + " HTTP/1.0\r\nContent-Length: " +
                  std::to_string(std::strlen(c.body)) + "\r\n\r\n" + c.body);
        // With one line exactly, front() is surely the line of the request just served.
        ASSERT_EQ(server.pendingLogLines.size(), 1u);
        const std::string& line = server.pendingLogLines.front();
        // Finds the parameter field by the path field before it, so the test does not depend on
        // how many fields come earlier in the line.
        const std::size_t field = line.find("\t/index.htm\t");
        ASSERT_NE(field, std::string::npos);
        const std::size_t from = field + std::strlen("\t/index.htm\t");
        EXPECT_EQ(line.substr(from, line.find('\t', from) - from), c.logged);
    }
}

TEST_F(Dispatch, NoLogsFolderDropsThePendingLines)
{
    std::filesystem::remove_all(site.Path("Logs"));
    site.Write("Pages/index.htm", "x");
    Serve("GET /index.htm HTTP/1.0\r\n\r\n");
    EXPECT_EQ(server.pendingLogLines.size(), 1u);
    // With nowhere to write, the lines are thrown away rather than kept for later, so the list
    // does not grow. The folder is not created again either.
    server.Housekeeping();
    EXPECT_TRUE(server.pendingLogLines.empty());
    EXPECT_FALSE(site.Exists("Logs"));
}

TEST_F(Dispatch, StatisticsExpireAfterAnHour)
{
    // The boundary is inclusive: an entry of exactly 3600 seconds is kept and one of 3601 is
    // dropped. The four lists are parallel, one position per exchange, so they must lose the same
    // entries; a list trimmed alone would pair times with the wrong figures.
    server.statTimes = {clock.seconds - 3601, clock.seconds - 3600, clock.seconds};
    server.statWorkTimes = {1, 2, 3};
    server.statBytesIn = {1, 2, 3};
    server.statBytesOut = {1, 2, 3};
    server.Housekeeping();
    EXPECT_EQ(server.statTimes, (std::deque<std::int64_t>{clock.seconds - 3600, clock.seconds}));
    EXPECT_EQ(server.statWorkTimes, (std::deque<std::int64_t>{2, 3}));
}

TEST_F(Dispatch, StatisticsKeepTheNewestExchangesUpToTheirLimit)
{
    server.maxStatistics = 3;
    // The factors 1, 10 and 100 give each list its own range, so values stored in the wrong list
    // would show. With a limit of 3, exchanges 1 and 2 are pushed out from the front and 3 to 5
    // remain.
    for (std::int64_t i = 1; i <= 5; ++i)
        server.RecordExchange(clock.seconds, i, 10 * i, 100 * i);
    EXPECT_EQ(server.statWorkTimes, (std::deque<std::int64_t>{3, 4, 5}));
    EXPECT_EQ(server.statBytesIn, (std::deque<std::int64_t>{30, 40, 50}));
    EXPECT_EQ(server.statBytesOut, (std::deque<std::int64_t>{300, 400, 500}));
    EXPECT_EQ(server.statTimes.size(), 3u);
}

TEST_F(Dispatch, BaseAccountCheck)
{
    // One password is stored as plain text and the other as a hash, so both forms are checked by
    // the same call.
    server.users = {"\xC9lise", "bob"};
    server.passwords = {"Secret", platform::HashPassword("pw", 1000)};
    std::string answer;
    struct Case
    {
        const char* path;
        const char* user;
        const char* password;
        bool accepted;
    };
    // The first folder of the path must be the account's name as the settings spell it. ELISE may
    // log in for the folder with the accented capital, because user names ignore case and accents,
    // but the folder "/elise" is refused even with the right name and password. In the last row
    // bob's own password is right and the folder is not his.
    const Case cases[] = {
        // The user name is matched as the settings compare names; the
        // folder byte for byte, as the file system does.
        {"/\xC9lise/a.txt", "ELISE", "Secret", true},
        {"/\xC9lise/a.txt", "elise", "Secret", true},
        {"/elise/a.txt", "\xC9lise", "Secret", false},
        {"/\xC9LISE/a.txt", "\xC9lise", "Secret", false},
        {"/BOB/a.txt", "bob", "pw", false},
        {"/elise/a.txt", "elise", "secret", false},
        {"/bob/a.txt", "bob", "pw", true},
        {"/bob/a.txt", "bob", "PW", false},
        {"/bob/a.txt", "carol", "pw", false},
        {"/elise/a.txt", "bob", "pw", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.user) + " " + c.path);
        // Calls the check directly, without a request, so the path is given as the bytes to be
        // compared and not as an address to decode.
        EXPECT_EQ(server.CheckAccount(c.path, c.user, c.password, "", "", "", 0, answer), c.accepted);
    }
}

TEST_F(Dispatch, GeneratedPageAlsoLogsBesideTheStudy)
{
    site.Write("Etudes/etude.qvnx", "<study/>");
    // The log beside the study is read straight after this without a call to Housekeeping: unlike
    // the lines of the site's own log, this one is written as the page is served.
    EXPECT_EQ(Serve("GET /etude?query=home HTTP/1.0\r\n\r\n"), Head("200 OK") + "\r\ngenerated");
    const std::string log = site.Read("Etudes/Logs/" + LogFileDate(UnixToLocal(clock.seconds), false));
    EXPECT_EQ(log.substr(0, 4), "200\t");
    EXPECT_NE(log.find("\t/etude\t&query=home\t"), std::string::npos);
}

TEST_F(Dispatch, DebugLogsOnlyWhenAsked)
{
    site.Write("Pages/index.htm", "x");
    Serve("GET /index.htm?pwd=x HTTP/1.0\r\n\r\n");
    // The clock stands still, so this one name fits the files before and after the switches are
    // set.
    const std::string name = LogFileDate(UnixToLocal(clock.seconds), false);
    EXPECT_FALSE(site.Exists("Logs/http-" + name));
    server.debugHTTP = true;
    server.debugLog = true;
    Serve("GET /index.htm HTTP/1.0\r\n\r\n");
    const std::string received = site.Read("Logs/http-" + name);
    EXPECT_EQ(received.substr(0, 13), "------------ ");
    // The bytes received follow the title line unchanged, and one more line end closes the entry,
    // hence three in a row.
    EXPECT_NE(received.find(" ------------\r\nGET /index.htm HTTP/1.0\r\n\r\n\r\n"), std::string::npos);
    // The examination pre-log: status 0, nothing sent yet.
    EXPECT_EQ(site.Read("Logs/~" + name).substr(0, 2), "0\t");
}

// Reads in binary mode so that line ends arrive as stored. A file that cannot be opened gives an
// empty string and no error, so callers have to check for that.
std::string Fixture(const char* name)
{
    std::ifstream in(std::string(SUITE_FIXTURES_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(Dispatch, HostileRequestsGetTheir4xxAndChangeNothing)
{
    site.Write("Pages/index.htm", "home");
    server.users = {"alice"};
    server.passwords = {"secret"};
    struct Case
    {
        const char* fixture;
        const char* status;
    };
    // The first two fail as requests and get 400. The other two are well-formed uploads that get
    // as far as the account check and are refused there.
    const Case cases[] = {
        {"server-empty-request-line.req", "400 Bad request"},
        {"server-method-only.req", "400 Bad request"},
        {"server-upload-dotdot.req", "401 Unauthorized"},
        {"hostile/server-upload-case-folded.req", "401 Unauthorized"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fixture);
        const std::string bytes = Fixture(c.fixture);
        // Catches a fixture that is absent or cannot be read, which would otherwise be served as
        // an empty request and fail with a misleading message.
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(Serve(bytes), UploadAnswer(c.status));
    }
    EXPECT_EQ(site.Read("Pages/index.htm"), "home");
    // No folder may appear under another spelling of the account's name, since folders are matched
    // byte for byte.
    EXPECT_FALSE(site.Exists("Pages/ALICE"));
}

TEST_F(Dispatch, UploadAccountCheckRunsOnTheNormalisedPath)
{
    site.Write("Pages/index.htm", "home");
    site.Write("Pages/v/keep.txt", "v");
    std::filesystem::create_directories(site.Path("Pages/u"));
    // Puts a way into the folder of v inside the folder of u, so the path begins with the right
    // account while the file would land in another one.
    std::filesystem::create_directory_symlink(site.Path("Pages/v"), site.Path("Pages/u/link"));
    struct Case
    {
        const char* target;
        const char* status;
        const char* written; // the file the upload creates, or null
    };
    // The account is compared with the path after escapes, dots and links are resolved. So
    // /u/../index.htm counts as /index.htm and is refused, while /v/../u/c.txt counts as /u/c.txt
    // and is accepted. Climbing above the site folder is a bad request, not a refused account. The
    // path /u names the folder itself with no file below it.
    const Case cases[] = {
        {"/u/../index.htm", "401 Unauthorized", nullptr},
        {"/u/%2e%2e/index.htm", "401 Unauthorized", nullptr},
        {"/u/%2E%2E/v/x.txt", "401 Unauthorized", nullptr},
        {"/u/link/x.txt", "401 Unauthorized", nullptr},
        {"/u/%2e%2e%2f%2e%2e/x.txt", "400 Bad request", nullptr},
        {"/x.txt", "401 Unauthorized", nullptr},
        {"/u", "401 Unauthorized", nullptr},
        {"/u/./s/a.txt", "200 OK", "Pages/u/s/a.txt"},
        {"/./u//b.txt", "200 OK", "Pages/u/b.txt"},
        {"/v/../u/c.txt", "200 OK", "Pages/u/c.txt"},
        {"/u/%64.txt", "200 OK", "Pages/u/d.txt"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.target);
        // The user and password are right in every row, so a 401 can come just from where the path
        // leads.
        const std::string body = std::string("u:p:pages") + '\0' + "new";
        EXPECT_EQ(Serve(std::string("PUT ") + c.target + " HTTP/1.0\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n" + body),
                  UploadAnswer(c.status));
        if (c.written != nullptr)
        {
            EXPECT_EQ(site.Read(c.written), "new");
        }
    }
    EXPECT_EQ(site.Read("Pages/index.htm"), "home");
    // This is where the upload through the link, and the one through %2E%2E/v, would have landed.
    EXPECT_FALSE(site.Exists("Pages/v/x.txt"));
    EXPECT_FALSE(site.Exists("Pages/x.txt"));
}

TEST_F(Dispatch, UploadBodyWithoutSeparatorWritesNothing)
{
    // Both bodies name a valid account and folder, so the missing NUL is the sole reason for the
    // refusal. The form is short enough to stay within the form limits, hence 400 and not 413.
    const std::string put = "u:p:pages";
    const std::string form = "method=PUT&user=u&password=p&where=pages&ext=txt&nq=0";
    EXPECT_EQ(Serve("PUT /u/f.txt HTTP/1.0\r\nContent-Length: " + std::to_string(put.size()) + "\r\n\r\n" + put),
              Head("400 Bad request") + "\r\n");
    EXPECT_EQ(Serve("POST /u/g.hyp HTTP/1.0\r\nContent-Length: " + std::to_string(form.size()) + "\r\n\r\n" + form),
              Head("400 Bad request") + "\r\n");
    EXPECT_FALSE(site.Exists("Pages/u/f.txt"));
    // The name to look for ends in .txt, since the ext field would have replaced .hyp.
    EXPECT_FALSE(site.Exists("Pages/u/g.txt"));
}

TEST_F(Dispatch, UploadTemporaryFilesAreHiddenAndRemovedAtStart)
{
    // These stand for uploads interrupted halfway, one below each of the two folders that receive
    // uploads.
    site.Write("Pages/u/.upload-big.htm.Ab12Cd", "half");
    site.Write("Etudes/u/.upload-e.que.Zz99Yy", "half");
    site.Write("Pages/u/.profile", "kept");
    EXPECT_EQ(Serve("GET /u/.upload-big.htm.Ab12Cd HTTP/1.0\r\n\r\n"), Head("403 Forbidden") + "\r\n");
    // Port 0 lets the system pick a free port, so the test does not depend on a fixed one being
    // available.
    server.bindAddress = "127.0.0.1";
    server.port = 0;
    ASSERT_EQ(server.Start(), HTTPServer::StartOk);
    server.Stop();
    EXPECT_FALSE(site.Exists("Pages/u/.upload-big.htm.Ab12Cd"));
    EXPECT_FALSE(site.Exists("Etudes/u/.upload-e.que.Zz99Yy"));
    // The cleaning goes by the .upload- prefix, not by the leading dot, so other hidden files
    // stay.
    EXPECT_TRUE(site.Exists("Pages/u/.profile"));
    // A finished upload leaves only its file.
    const std::string body = std::string("u:p:pages") + '\0' + "abc";
    EXPECT_EQ(Serve("PUT /u/t.txt HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body),
              UploadAnswer("200 OK"));
    std::size_t entries = 0;
    // Calling rfind with position 0 tests whether the name begins with the prefix, without
    // searching the rest of it.
    for (const auto& entry : std::filesystem::directory_iterator(site.Path("Pages/u")))
        entries += entry.path().filename().string().rfind(".upload-", 0) == 0 ? 1 : 0;
    EXPECT_EQ(entries, 0u);
}

TEST_F(Dispatch, BodiesOverTheSharedCapGet503)
{
    server.maxHeldBodyBytes = 10;
    std::unique_ptr<HTTPRequest> holder(new HTTPRequest(server));
    // Two of the eight bytes have arrived, so the request stays incomplete and keeps its share.
    // The share is the announced length: 8 is counted, not 2.
    ASSERT_FALSE(holder->AddReceived("PUT /u/a.txt HTTP/1.0\r\nContent-Length: 8\r\n\r\nab"));
    EXPECT_EQ(server.HeldBodyBytes(), 8);
    // 8 bytes already held and 3 more make 11, one over the cap of 10.
    EXPECT_EQ(Serve("PUT /u/b.txt HTTP/1.0\r\nContent-Length: 3\r\n\r\nabc"),
              Head("503 Service Unavailable") + "\r\n");
    // Destroying a request that was not finished gives back its share.
    holder.reset();
    EXPECT_EQ(server.HeldBodyBytes(), 0);
    // Nine characters and the NUL make exactly 10 bytes, so a body that fills the whole cap is
    // still accepted.
    const std::string body = std::string("u:p:pages") + '\0';
    EXPECT_EQ(Serve("PUT /u/b.txt HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body),
              UploadAnswer("200 OK"));
    EXPECT_EQ(server.HeldBodyBytes(), 0);
}

class ThrowingServer : public RecordingServer
{
public:
    bool HandleQuery(HTTPRequest& request, const std::string&) override
    {
        // The status line is written before the throw, so the test also shows that a half-written
        // 200 is replaced and not sent in front of the 500.
        request.WriteStatusLine(200);
        throw std::runtime_error("page generator failed");
    }
};

TEST(DispatchGuard, AFailingHandlerGives500AndTheServerGoesOn)
{
    SiteTree site;
    FakeClock clock;
    ThrowingServer server;
    site.Configure(server);
    server.SetClock(&clock);
    site.Write("Etudes/etude.qvnx", "<study/>");
    site.Write("Pages/index.htm", "x");
    // The first request reaches the failing handler. The second is a static file served by the
    // same server object, which shows that the failure left it usable.
    for (const char* bytes : {"GET /etude HTTP/1.0\r\n\r\n", "GET /index.htm HTTP/1.0\r\n\r\n"})
    {
        SCOPED_TRACE(bytes);
        std::unique_ptr<HTTPRequest> request(new HTTPRequest(server));
        ASSERT_TRUE(request->AddReceived(bytes));
        server.ServeInline(*request);
        EXPECT_TRUE(request->done);
        // Both expected texts are 21 characters long, to fit the part of the reply compared.
        EXPECT_EQ(request->reply.substr(0, 21), std::string(bytes).find("etude") != std::string::npos
                                                    ? "HTTP/1.0 500 Internal"
                                                    : "HTTP/1.0 200 OK\r\nServ");
    }
    // The failed exchange is logged like the other one.
    EXPECT_EQ(server.pendingLogLines.size(), 2u);
}

TEST(DispatchRouter, QueryCommandsAreHandlersRegisteredOnTheRouter)
{
    SiteTree site;
    FakeClock clock;
    // A plain HTTPServer is used because its own HandleQuery has to run: that is what passes the
    // query to the router, and the other server classes here override it.
    HTTPServer server;
    site.Configure(server);
    server.SetClock(&clock);
    site.Write("Etudes/etude.qvnx", "<study/>");
    std::vector<std::string> files;
    server.GetRouter().Add("home", [&](HTTPRequest& request, const std::string& file) {
        files.push_back(file);
        request.WriteStatusLine(200);
        request.EndHead();
        request.WriteText("home page");
        return true;
    });
    // A handler that returns false has not answered, and the request ends as 404, the same as a
    // command that nobody registered.
    server.GetRouter().Add("declined", [](HTTPRequest&, const std::string&) { return false; });
    const auto serve = [&](const std::string& target) {
        std::unique_ptr<HTTPRequest> request(new HTTPRequest(server));
        EXPECT_TRUE(request->AddReceived("GET " + target + " HTTP/1.0\r\n\r\n"));
        server.ServeInline(*request);
        return request->reply;
    };
    struct Case
    {
        const char* target;
        const char* start;
    };
    // Both the parameter name and the command are matched without regard to case, so QUERY=Home
    // finds the handler added as "home".
    const Case cases[] = {
        {"/etude?query=home", "HTTP/1.0 200 OK"},
        {"/etude?QUERY=Home", "HTTP/1.0 200 OK"},
        {"/etude?query=declined", "HTTP/1.0 404 Not found"},
        {"/etude?query=unknown", "HTTP/1.0 404 Not found"},
        {"/etude", "HTTP/1.0 404 Not found"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(serve(c.target).substr(0, std::string(c.start).size()), c.start);
    }
    // Just the first two rows reached the handler, each with the path of the study file rather
    // than the address asked for.
    EXPECT_EQ(files, (std::vector<std::string>{site.Path("Etudes/etude.qvnx"), site.Path("Etudes/etude.qvnx")}));
    // The fallback takes commands without a handler of their own, so the address that gave 404
    // above now gives 200.
    server.GetRouter().SetFallback([](HTTPRequest& request, const std::string&) {
        request.WriteStatusLine(200);
        request.EndHead();
        return true;
    });
    EXPECT_EQ(serve("/etude?query=unknown").substr(0, 15), "HTTP/1.0 200 OK");
}

TEST(RequestFromText, ParameterReaders)
{
    HTTPRequest request("query=home&lang=FR&Lang=EN&x=a%20b");
    // When a name occurs twice in different case, the first one wins.
    EXPECT_EQ(request.GetParameter("LANG").GetTextValue(), "FR");
    EXPECT_EQ(request.GetParameter("x").GetTextValue(), "a b");
    EXPECT_TRUE(request.GetParameter("absent").IsEmpty());
    // Removes the parameter from the request and returns the others as text. That text is encoded
    // anew, so the blank sent as %20 comes back as +.
    EXPECT_EQ(request.RemoveParameter("query"), "lang=FR&Lang=EN&x=a+b");
    EXPECT_FALSE(request.HasParameter("query"));
    // Removing a name that is not there changes nothing and still returns the full text.
    EXPECT_EQ(request.RemoveParameter("absent"), "lang=FR&Lang=EN&x=a+b");
}

} // namespace

namespace
{

// The one lockout rule: addresses locked out for a delay that doubles,
// accounts slowed but never locked for an address that has not failed.
TEST(LoginThrottleRule, AddressesAreLockedOutAndAccountsSlowedForGrowingDelays)
{
    LoginThrottle throttle;
    // The throttle is given the time in milliseconds on each call and keeps no clock, so the test
    // can move it freely.
    std::int64_t now = 1000;
    for (int i = 0; i < LoginThrottle::MaxFailures - 1; ++i)
        throttle.RecordFailure("10.0.0.1", "alice", now);
    EXPECT_FALSE(throttle.IsBlocked("10.0.0.1", "alice", now));
    // The account is spelled in capitals and the address is new, yet this completes the account's
    // count, as names are compared without regard to case. Neither address has reached its own
    // limit.
    throttle.RecordFailure("10.0.0.2", "ALICE", now);
    // The fifth failure of the account, from another address: an address
    // that never failed is still checked, at once and every time.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(throttle.IsBlocked("10.0.0.3", "alice", now));
    EXPECT_FALSE(throttle.IsBlocked("10.0.0.2", now));
    EXPECT_FALSE(throttle.IsBlocked("10.0.0.3", "bob", now));
    // From the addresses that failed, the account's checks are spaced.
    EXPECT_FALSE(throttle.IsBlocked("10.0.0.1", "alice", now));
    EXPECT_TRUE(throttle.IsBlocked("10.0.0.2", "alice", now + LoginThrottle::SpacingMs - 1));
    EXPECT_FALSE(throttle.IsBlocked("10.0.0.2", "alice", now + LoginThrottle::SpacingMs));
    EXPECT_FALSE(throttle.IsBlocked("10.0.0.1", "bob", now + LoginThrottle::SpacingMs)) << "other accounts as before";
    // The account's slowing ends with its lockout time.
    EXPECT_FALSE(throttle.IsBlocked("10.0.0.1", "alice", now + LoginThrottle::BlockMs));
    // Asking twice at the same moment is deliberate: if the account were still slowed, the first
    // check would take the turn and this one would be blocked.
    EXPECT_FALSE(throttle.IsBlocked("10.0.0.1", "alice", now + LoginThrottle::BlockMs));

    // An address's fifth failure locks it out for every account; each lockout
    // that follows lasts twice as long as the one before.
    std::int64_t delay = LoginThrottle::BlockMs;
    for (int round = 0; round < 8; ++round)
    {
        SCOPED_TRACE(round);
        // Moves to the end of the previous lockout, so that the failures below start a new one.
        now += delay;
        // The first lockout lasts BlockMs and each later one twice the one before, until
        // MaxBlockMs stops the growth.
        delay = round == 0 ? delay : std::min(delay * 2, LoginThrottle::MaxBlockMs);
        for (int i = 0; i < LoginThrottle::MaxFailures; ++i)
            throttle.RecordFailure("10.0.0.9", "alice", now);
        // The account bob has no failures of its own; it is the address that is shut out. The
        // lockout covers its last millisecond and ends exactly at the delay.
        EXPECT_TRUE(throttle.IsBlocked("10.0.0.9", "bob", now + delay - 1));
        EXPECT_FALSE(throttle.IsBlocked("10.0.0.9", "bob", now + delay));
        EXPECT_FALSE(throttle.IsBlocked("10.0.0.8", "alice", now)) << "the account's owner elsewhere";
    }
    // A long quiet time forgets the doubling.
    now += delay + LoginThrottle::ForgetMs;
    for (int i = 0; i < LoginThrottle::MaxFailures; ++i)
        throttle.RecordFailure("10.0.0.9", "alice", now);
    // Back to the first, shortest delay: with the doubling remembered, the address would still be
    // blocked at this moment.
    EXPECT_FALSE(throttle.IsBlocked("10.0.0.9", now + LoginThrottle::BlockMs));
}

} // namespace

TEST_F(Dispatch, WrongUploadPasswordsLockTheAddressOutButNotTheAccountsOwner)
{
    server.users = {"u", "v"};
    server.passwords = {"p", "q"};
    // Serve uses one fixed client address, so this helper takes the address as a parameter. It
    // returns 0, which is no HTTP status, if the request was left incomplete.
    const auto upload = [this](const std::string& client, const std::string& fields, const std::string& target) {
        const std::string body = fields + '\0' + "data";
        std::unique_ptr<HTTPRequest> request(new HTTPRequest(server));
        request->clientAddress = client;
        if (!request->AddReceived("PUT " + target + " HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) +
                                  "\r\n\r\n" + body))
            return 0;
        server.ServeInline(*request);
        return request->status;
    };
    for (int i = 0; i < LoginThrottle::MaxFailures; ++i)
        EXPECT_EQ(upload("10.0.0.1", "u:wrong" + std::to_string(i) + ":pages", "/u/a.txt"), 401);
    // The right password is refused now from that address; the owner, from
    // an address that never failed, is not kept out.
    EXPECT_EQ(upload("10.0.0.1", "u:p:pages", "/u/a.txt"), 401);
    EXPECT_FALSE(site.Exists("Pages/u/a.txt"));
    EXPECT_EQ(upload("10.0.0.2", "u:p:pages", "/u/a.txt"), 200);
    EXPECT_EQ(site.Read("Pages/u/a.txt"), "data");
    // Another account from another address goes on; from the locked address it does not.
    EXPECT_EQ(upload("10.0.0.2", "v:q:pages", "/v/b.txt"), 200);
    // A different account with its right password is refused as well, because the lockout belongs
    // to the address.
    EXPECT_EQ(upload("10.0.0.1", "v:q:pages", "/v/c.txt"), 401);
    // The query protocol hears the same rule: the address is locked out there too.
    EXPECT_TRUE(server.Throttle().IsBlocked("10.0.0.1", clock.milliseconds));
    // Ends the first lockout. The two uploads refused during it did not lengthen it, or the next
    // one would still get 401.
    clock.milliseconds += LoginThrottle::BlockMs;
    EXPECT_EQ(upload("10.0.0.1", "u:p:pages", "/u/d.txt"), 200);
    EXPECT_EQ(site.Read("Pages/u/d.txt"), "data");
}
