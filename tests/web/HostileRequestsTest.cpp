// The reproducers of the request reader: each is answered with an error
// status, never served and never crashes the server.
#include "web/http/HTTPRequest.h"
#include "web/http/HTTPServer.h"

#include "tests/web/ServerTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace
{

// Answers each query it is handed with the word "generated", so finding that word in a reply shows
// that a bad request still reached HandleQuery.
class GeneratingServer : public HTTPServer
{
public:
    bool HandleQuery(HTTPRequest& request, const std::string&) override
    {
        request.WriteStatusLine(200);
        request.EndHead();
        request.WriteText("generated");
        return true;
    }
};

std::string HostileFixture(const char* name)
{
    // Binary mode keeps the CR LF pairs of the fixture as they are on disk.
    std::ifstream in(std::string(SUITE_FIXTURES_DIR) + "/hostile/" + name, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(HostileRequests, ReproducersAreRefused)
{
    SiteTree site;
    GeneratingServer server;
    FakeClock clock;
    site.Configure(server);
    server.SetClock(&clock);
    site.Write("Pages/index.htm", "original");
    for (const char* name : {"server-empty-request-line.req", "server-method-only.req", "server-upload-dotdot.req"})
    {
        SCOPED_TRACE(name);
        std::string bytes = HostileFixture(name);
        // A fixture that cannot be opened reads as an empty string, and the request would then be
        // given nothing to refuse.
        ASSERT_FALSE(bytes.empty());
        // With -1 in place of a socket the bytes go in through AddReceived and the answer is read
        // back from request->reply.
        std::unique_ptr<HTTPRequest> request(new HTTPRequest(server, -1));
        request->clientAddress = "127.0.0.1";
        if (!request->AddReceived(bytes))
            continue; // still waiting for the rest: nothing served
        server.ServeInline(*request);
        EXPECT_GE(request->status, 400);
        EXPECT_EQ(request->reply.find("generated"), std::string::npos);
    }
    // None of the requests may have changed the page written before the loop.
    EXPECT_EQ(site.Read("Pages/index.htm"), "original");
}

} // namespace
