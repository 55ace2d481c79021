#include "web/client/InternetClient.h"

#include "tests/web/client/ClientTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

std::string Reply(const std::string& status, const std::string& body, const std::string& extra = "")
{
    // The length is computed from the body, so the client can tell the end without a close. The
    // extra headers must bring their own CR LF, because the blank line that ends the head follows
    // them directly.
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra + "\r\n" +
           body;
}

std::string RequestLine(const std::string& request)
{
    return request.substr(0, request.find("\r\n"));
}

std::string Base(const LocalServer& server)
{
    return "http://127.0.0.1:" + PortText(server.GetPort());
}

TEST(HTTPClient, GetSendsTheHeadersAndReadsTheBody)
{
    ClientSettingsScope scope;
    LocalServer server([](const std::string&) { return Reply("200 OK", "body text"); }, 1);
    EXPECT_EQ(Std(ReadHTTP((Base(server) + "/page.htm").c_str())), "body text");
    std::vector<std::string> requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(RequestLine(requests[0]), "GET /page.htm HTTP/1.1");
    // The CR LF on both sides makes the search match a whole header line, not a part of a longer
    // one.
    EXPECT_NE(requests[0].find("\r\nAccept: */*\r\n"), std::string::npos);
    EXPECT_NE(requests[0].find("\r\nUser-Agent: *\r\n"), std::string::npos);
}

TEST(HTTPClient, ExtraHeadersFollowTheFixedOnes)
{
    ClientSettingsScope scope;
    LocalServer server([](const std::string&) { return Reply("200 OK", ""); }, 1);
    HTTP http;
    int status = 0;
    // The caller's headers come as one text with a CR LF after each line. Looking for all four
    // lines as one piece checks their order as well.
    EXPECT_TRUE(http.Request((Base(server) + "/h").c_str(), "GET", "X-A: 1\r\nX-B: 2\r\n", nullptr, 0, &status,
                             nullptr));
    std::vector<std::string> requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find("\r\nAccept: */*\r\nUser-Agent: *\r\nX-A: 1\r\nX-B: 2\r\n"), std::string::npos);
}

TEST(HTTPClient, RedirectTable)
{
    struct Case
    {
        const char* location;
        const char* status;
        const char* secondLine;
    };
    // "/new" and "new" lead to the same place because the first request, "/old", lies at the root.
    // The third case shows that the query is kept.
    const Case cases[] = {
        {"/new", "302 Found", "GET /new HTTP/1.1"},
        {"new", "302 Found", "GET /new HTTP/1.1"},
        {"/moved?x=1", "301 Moved Permanently", "GET /moved?x=1 HTTP/1.1"},
        {"/other", "303 See Other", "GET /other HTTP/1.1"},
    };
    ClientSettingsScope scope;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.location);
        std::string location = c.location;
        std::string status = c.status;
        LocalServer server(
            [location, status](const std::string& request) {
                // The blank after "/old" ends the path, so no longer name matches. Other paths get
                // a 200, and a wrongly resolved target then shows up in the request line below.
                if (request.rfind("GET /old ", 0) == 0)
                    return Reply(status, "", "Location: " + location + "\r\n");
                return Reply("200 OK", "arrived");
            },
            2);
        HTTP http;
        int code = 0;
        ASSERT_TRUE(http.Request((Base(server) + "/old").c_str(), "GET", String(), nullptr, 0, &code, nullptr));
        EXPECT_EQ(code, 200);
        // The body must be that of the last reply, with nothing from the redirect before it.
        char buffer[32];
        int n = http.Read(buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), "arrived");
        std::vector<std::string> requests = server.GetRequests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(RequestLine(requests[1]), c.secondLine);
    }
}

TEST(HTTPClient, RedirectsAreBoundedAndStayOnTheWeb)
{
    ClientSettingsScope scope;
    // The server is given more turns than the client may use, so it is the client's limit that
    // ends the loop. The count is the first request plus MaxRedirects followed ones.
    LocalServer loop([](const std::string&) { return Reply("302 Found", "", "Location: /again\r\n"); },
                     HTTP::MaxRedirects + 5);
    HTTP http;
    int code = 0;
    EXPECT_FALSE(http.Request((Base(loop) + "/start").c_str(), "GET", String(), nullptr, 0, &code, nullptr));
    EXPECT_EQ(loop.GetRequests().size(), static_cast<size_t>(HTTP::MaxRedirects + 1));

    // A redirect may not leave the web: following a file address would let a server make the
    // client read local files.
    LocalServer elsewhere([](const std::string&) { return Reply("302 Found", "", "Location: file:///etc/passwd\r\n"); },
                          1);
    EXPECT_FALSE(http.Request((Base(elsewhere) + "/x").c_str(), "GET", String(), nullptr, 0, &code, nullptr));
}

TEST(HTTPClient, StatusTable)
{
    struct Case
    {
        std::string reply;
        bool ok;
        int status;
        const char* answer;
    };
    // Of these failures only the 401 hands its body back as the answer. A 407 is reported as -1,
    // while 404 and 500 keep their number with an empty answer. On success the answer stays empty
    // too.
    const Case cases[] = {
        {Reply("401 Unauthorized", "Compte inconnu"), false, 401, "Compte inconnu"},
        {Reply("404 Not Found", "absent"), false, 404, ""},
        {Reply("407 Proxy Authentication Required", ""), false, -1, ""},
        {Reply("500 Internal Server Error", "x"), false, 500, ""},
        {Reply("200 OK", "fine"), true, 200, ""},
    };
    ClientSettingsScope scope;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reply);
        std::string reply = c.reply;
        LocalServer server([reply](const std::string&) { return reply; }, 1);
        HTTP http;
        int status = 0;
        String answer;
        EXPECT_EQ(http.Request((Base(server) + "/x").c_str(), nullptr, String(), nullptr, 0, &status, &answer), c.ok);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(Std(answer), c.answer);
    }
}

TEST(HTTPClient, ProxyPasswordPromptSendsAgain)
{
    ClientSettingsScope scope;
    // Acts as a proxy that asks for a password until the request carries the header, so two
    // exchanges are expected.
    LocalServer server(
        [](const std::string& request) {
            if (request.find("Proxy-Authorization:") == std::string::npos)
                return Reply("407 Proxy Authentication Required", "");
            return Reply("200 OK", "through");
        },
        2);
    ProxySettings proxy;
    proxy.on = true;
    proxy.host = "127.0.0.1";
    proxy.port = server.GetPort();
    // Starts from the current settings so that the short time limits of the scope stay in force;
    // the port is known only once the server exists.
    ClientSettings settings = GetClientSettings();
    settings.proxy = proxy;
    SetClientSettings(settings);
    int prompts = 0;
    // The prompt stores what was typed in the global settings, from which the repeated request
    // takes it. Returning true asks for that second try.
    SetProxyPasswordPrompt([&prompts] {
        prompts++;
        ClientSettings typed = GetClientSettings();
        typed.proxy.user = "u";
        typed.proxy.password = "p";
        SetClientSettings(typed);
        return true;
    });
    // Names under .invalid never resolve, so this answer can only have come through the proxy.
    EXPECT_EQ(Std(ReadHTTP("http://example.invalid/x")), "through");
    // The prompt refers to a local variable of this test and must not outlive it.
    SetProxyPasswordPrompt(nullptr);
    EXPECT_EQ(prompts, 1);
    std::vector<std::string> requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    // "dTpw" is the Base64 form of "u:p", the user and password typed above.
    EXPECT_NE(requests[1].find("\r\nProxy-Authorization: Basic dTpw\r\n"), std::string::npos);
}

TEST(HTTPClient, UploadsCarryPrefixNulAndFile)
{
    ClientSettingsScope scope;
    TempFile file("0123456789");
    struct Case
    {
        const char* name;
        bool post;
        const char* url;
        const char* line;
    };
    // Both cases use the same address, but a POST asks for the name with .hyp in place of .que,
    // while a PUT keeps it.
    const Case cases[] = {
        {"put", false, "/etudes/etude.que", "PUT /etudes/etude.que HTTP/1.1"},
        {"post", true, "/etudes/etude.que", "POST /etudes/etude.hyp HTTP/1.1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LocalServer server([](const std::string&) { return Reply("200 OK", ""); }, 1);
        int status = 0;
        String url = (Base(server) + c.url).c_str();
        bool ok = c.post ? PostHTTP(file.GetPath(), url, "a:b", status, nullptr)
                         : PutHTTP(file.GetPath(), url, "a:b", status, nullptr);
        EXPECT_TRUE(ok);
        EXPECT_EQ(status, 200);
        std::vector<std::string> requests = server.GetRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(RequestLine(requests[0]), c.line);
        // The 14 bytes are 3 of the prefix "a:b", one NUL and 10 of the file.
        EXPECT_NE(requests[0].find("\r\nContent-Length: 14\r\n"), std::string::npos);
        // An Expect header would make the client wait for an interim reply, which this server does
        // not send.
        EXPECT_EQ(requests[0].find("Expect:"), std::string::npos);
        EXPECT_EQ(requests[0].find("Content-Type:"), std::string::npos);
        std::string body = requests[0].substr(requests[0].find("\r\n\r\n") + 4);
        // The literal is split after the NUL because "\0" followed directly by digits would be
        // read as a longer octal escape.
        EXPECT_EQ(body, std::string("a:b\0" "0123456789", 14));
    }
    int status = 0;
    // A local file that cannot be read fails with -1, so the status does not keep the 0 it had
    // before.
    EXPECT_FALSE(PutHTTP(File("/nonexistent/f"), "http://127.0.0.1:1/x", "p", status, nullptr));
    EXPECT_EQ(status, -1);
}

TEST(HTTPClient, ServerClosingAfterTheUploadCountsAsSuccess)
{
    ClientSettingsScope scope;
    // The handler gives no reply bytes at all, and the upload must still report 200.
    LocalServer server([](const std::string&) { return std::string(); }, 1);
    TempFile file("data");
    int status = 0;
    EXPECT_TRUE(PutHTTP(file.GetPath(), (Base(server) + "/f").c_str(), "p", status, nullptr));
    EXPECT_EQ(status, 200);
}

TEST(HTTPClient, RefusedConnectionLeavesTheErrorNumber)
{
    ClientSettingsScope scope;
    int port = 0;
    // Binding a port and closing it again yields a number on which nobody listens, so the
    // connection is refused.
    int fd = ListenLocal(port);
    ASSERT_GE(fd, 0);
    close(fd);
    HTTP http;
    int status = 0;
    EXPECT_FALSE(http.Request(("http://127.0.0.1:" + PortText(port) + "/").c_str(), "GET", String(), nullptr, 0,
                              &status, nullptr));
    EXPECT_EQ(status, -1);
    // Searching backwards from position 0 is a test for the beginning of the text. The length
    // check then asks for something after the 5 characters of "ID = ".
    EXPECT_EQ(Std(http.GetError()).rfind("ID = ", 0), 0u);
    EXPECT_GT(http.GetError().GetLength(), 5);
    EXPECT_EQ(Std(ReadHTTP(("http://127.0.0.1:" + PortText(port) + "/").c_str())), "");
}

TEST(HTTPClient, ProxyCarriesCredentials)
{
    LocalServer proxy([](const std::string&) { return Reply("200 OK", "via proxy"); }, 1);
    ProxySettings settings;
    settings.on = true;
    settings.host = "127.0.0.1";
    settings.port = proxy.GetPort();
    settings.user = "u";
    settings.password = "p";
    // The scope comes after the server here because it needs the server's port.
    ClientSettingsScope scope(settings);
    EXPECT_EQ(Std(ReadHTTP("http://example.invalid/doc")), "via proxy");
    std::vector<std::string> requests = proxy.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    // A proxy gets the full address in the request line, not just the path. The credentials go out
    // with the first request, without waiting for a 407.
    EXPECT_EQ(RequestLine(requests[0]), "GET http://example.invalid/doc HTTP/1.1");
    EXPECT_NE(requests[0].find("\r\nProxy-Authorization: Basic dTpw\r\n"), std::string::npos);
}

TEST(HTTPClient, UnreachableProxyIsSwitchedOffForTheRun)
{
    LocalServer server([](const std::string&) { return Reply("200 OK", "direct"); }, 1);
    int port = 0;
    int fd = ListenLocal(port);
    ASSERT_GE(fd, 0);
    close(fd);
    ProxySettings settings;
    settings.on = true;
    settings.host = "127.0.0.1";
    settings.port = port;
    ClientSettingsScope scope(settings);
    // The proxy's port is closed, so the client must fall back to a direct connection and remember
    // this in the global switch, which the scope clears again.
    EXPECT_EQ(Std(ReadHTTP((Base(server) + "/d").c_str())), "direct");
    EXPECT_TRUE(IsProxyDisabledForRun());
}

TEST(HTTPClient, StreamRewindsSkipsAndDownloads)
{
    ClientSettingsScope scope;
    // One exchange is meant for the stream and one for the download, so the Reset in between must
    // not need a third.
    LocalServer server([](const std::string&) { return Reply("200 OK", "abcdef"); }, 2);
    HTTPInputStream stream;
    ASSERT_TRUE(stream.Open((Base(server) + "/f").c_str()));
    char buffer[8];
    EXPECT_EQ(stream.Skip(2), 2);
    EXPECT_EQ(stream.Read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "cd");
    // Skip returns what it really passed: 4 of the 6 bytes are used, so 2 are left, and the next
    // Read finds the end.
    EXPECT_EQ(stream.Skip(100), 2);
    EXPECT_EQ(stream.Read(buffer, 2), 0);
    stream.Reset();
    EXPECT_EQ(stream.Read(buffer, 8), 6);
    stream.Close();

    // The old content is longer than the 6 new bytes, so the size also shows that nothing of it
    // remains behind them.
    TempFile target("old content that is longer");
    EXPECT_TRUE(DownloadURL((Base(server) + "/f").c_str(), target.GetPath()));
    EXPECT_EQ(target.GetPath().GetSize(), 6);
}

} // namespace
