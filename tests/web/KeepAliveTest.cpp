/*
 * Runs a real server on a loopback port and checks when a connection stays open between requests,
 * what the replies say about it and when it is closed. Client and server share one thread: nothing
 * is accepted, read or answered until a helper calls server.Poll, so the client's reads are
 * non-blocking and alternate with turns of the loop. A test connects, sends raw bytes with
 * SendText, then reads through ReadReply, which cuts replies by their length and leaves surplus
 * bytes in pending for the next call. The idle timeout is tested by moving the fake clock.
 */
#include "web/http/HTTPRequest.h"
#include "web/http/HTTPServer.h"

#include "platform/net/Socket.h"
#include "tests/web/ServerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <strings.h>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <vector>

namespace
{

// Generated pages answer their own path as the body.
class EchoServer : public HTTPServer
{
public:
    // The echoed path lets a test tell which request a reply belongs to, as "page /one" for /one.
    bool HandleQuery(HTTPRequest& request, const std::string&) override
    {
        request.WriteStatusLine(200);
        request.WriteContentType("text/plain");
        request.EndHead();
        request.WriteText("page " + request.path);
        return true;
    }
};

// The value of a head field of a reply, "" when absent.
std::string FieldOf(const std::string& reply, const std::string& name)
{
    // The search starts at the end of the status line and stops at the blank line, so neither the
    // first line nor the body can pass for a field. The character after the name must be a colon,
    // which keeps a longer name from matching. The value is taken two characters past the name:
    // for "Connection: close" the name has 10 characters and the value starts at 12, so a blank is
    // expected after the colon.
    const std::size_t end = reply.find("\r\n\r\n");
    std::size_t at = reply.find("\r\n");
    while (at != std::string::npos && at < end)
    {
        at += 2;
        const std::size_t lineEnd = reply.find("\r\n", at);
        const std::string line = reply.substr(at, lineEnd - at);
        if (line.size() > name.size() && line[name.size()] == ':' &&
            strncasecmp(line.c_str(), name.c_str(), name.size()) == 0)
            return line.substr(name.size() + 2);
        at = lineEnd;
    }
    return "";
}

// Starts a fresh server for each test. The server is given the clock's address and is declared
// after the clock, so it is destroyed first and never outlives it.
class KeepAlive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        site.Write("Pages/page.htm", "<p>static</p>");
        // The generated paths requested below, /echo, /again, /one and /two, each have a file of
        // that name here.
        for (const char* study : {"echo", "again", "one", "two"})
            site.Write(std::string("Etudes/") + study + ".qvnx", "<study/>");
        site.Configure(server);
        server.SetClock(&clock);
        server.bindAddress = "127.0.0.1";
        // Port 0 lets the system pick a free port, so the real one has to be asked for after
        // Start.
        server.port = 0;
        ASSERT_EQ(server.Start(), HTTPServer::StartOk);
        port = server.ListeningPort();
        ASSERT_GT(port, 0);
    }

    int Connect()
    {
        // A failure is only recorded here, since the fatal ASSERT macros need a function returning
        // void; the caller then gets the negative descriptor.
        const int fd = platform::ConnectTo("127.0.0.1", port);
        EXPECT_GE(fd, 0);
        ++connections;
        return fd;
    }

    void SendText(int fd, const std::string& bytes)
    {
        // MSG_NOSIGNAL turns a send to a closed peer into an error instead of a SIGPIPE that would
        // end the test program. A failed ASSERT leaves this helper only, and the calling test goes
        // on.
        ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }

    // One whole reply read from fd, the server's loop turned meanwhile: its
    // head, then the body its length gives ("" when none comes in time).
    std::string ReadReply(int fd)
    {
        // Looks in pending before turning the loop, because an earlier read may already have
        // brought this reply in. The count of turns bounds the wait when the server never answers.
        for (int i = 0; i < 1000; ++i)
        {
            const std::size_t end = pending.find("\r\n\r\n");
            if (end != std::string::npos)
            {
                const std::string length = FieldOf(pending, "Content-length");
                // The head, its 4-byte blank line ending and the body: with the blank line found
                // at 34 and a length of 2, the reply is whole at 34 + 4 + 2 = 40 bytes. A missing
                // length converts to 0, hence the separate test that it is not empty.
                const std::size_t whole = end + 4 + static_cast<std::size_t>(std::atoll(length.c_str()));
                if (!length.empty() && pending.size() >= whole)
                {
                    std::string reply = pending.substr(0, whole);
                    // What follows this reply stays for the next call, which is how replies
                    // arriving together are told apart.
                    pending.erase(0, whole);
                    return reply;
                }
            }
            server.Poll(5);
            char buffer[4096];
            // A negative result mostly means that nothing has arrived yet, so the loop simply
            // turns again; 0 means the server closed its side.
            const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0)
                pending.append(buffer, static_cast<std::size_t>(n));
            else if (n == 0)
                break;
        }
        std::string rest;
        // After a close or too many turns, the caller gets whatever came, possibly a partial reply
        // or one without a length. The swap empties pending so that those bytes don't start the
        // next reply.
        rest.swap(pending);
        return rest;
    }

    // Bytes read until the server closes fd (the loop turned meanwhile).
    std::string ReadUntilClosedPolling(int fd)
    {
        // Collects into its own string and leaves pending alone, so bytes that ReadReply kept back
        // are not part of the result.
        std::string text;
        for (int i = 0; i < 1000; ++i)
        {
            server.Poll(5);
            char buffer[4096];
            const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0)
                text.append(buffer, static_cast<std::size_t>(n));
            else if (n == 0)
                break;
        }
        return text;
    }

    // Whether the server has closed its side of fd (the loop turned meanwhile).
    bool ClosedByServer(int fd)
    {
        // Any byte still to be read counts as not closed, and is consumed. The replies expected
        // must therefore be read before asking.
        for (int i = 0; i < 200; ++i)
        {
            server.Poll(5);
            char byte = 0;
            const ssize_t n = recv(fd, &byte, 1, MSG_DONTWAIT);
            if (n == 0)
                return true;
            if (n > 0)
                return false;
        }
        return false;
    }

    // Counts on the server's side, where a connection closed by the client remains until the loop
    // has noticed it.
    std::size_t OpenConnections() const { return server.OpenRequestCount(); }

    SiteTree site;
    FakeClock clock;
    EchoServer server;
    int port = 0;
    int connections = 0;
    std::string pending;
};

// Covers both protocol versions, with and without a Connection field, for static, generated,
// posted, missing and malformed requests. A 1.1 request is kept unless it says close or is
// malformed, a 1.0 request only when it asks; a missing page does not end the connection.
TEST_F(KeepAlive, TheClientsRequestDecides)
{
    struct Case
    {
        const char* name;
        std::string request;
        bool kept;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"1.1 static", "GET /page.htm HTTP/1.1\r\nHost: h\r\n\r\n", true, "<p>static</p>"},
        {"1.1 generated", "GET /echo HTTP/1.1\r\nHost: h\r\n\r\n", true, "page /echo"},
        {"1.0 asking", "GET /page.htm HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n", true, "<p>static</p>"},
        {"1.1 posted", "POST /echo HTTP/1.1\r\nContent-Length: 3\r\n\r\na=1", true, "page /echo"},
        {"1.1 missing", "GET /none.htm HTTP/1.1\r\n\r\n", true, ""},
        {"1.1 closing", "GET /page.htm HTTP/1.1\r\nConnection: close\r\n\r\n", false, "<p>static</p>"},
        {"1.0 plain", "GET /echo HTTP/1.0\r\n\r\n", false, "page /echo"},
        {"1.1 malformed", "GET /a%00b HTTP/1.1\r\n\r\n", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int fd = Connect();
        SendText(fd, c.request);
        // A kept connection has no end to read up to, so its reply is cut by length; the others
        // are read until the server closes.
        const std::string reply = c.kept ? ReadReply(fd) : ReadUntilClosedPolling(fd);
        // The status line says HTTP/1.0 whichever version the request named.
        ASSERT_EQ(reply.compare(0, 9, "HTTP/1.0 "), 0) << reply;
        const std::size_t end = reply.find("\r\n\r\n");
        ASSERT_NE(end, std::string::npos) << reply;
        // An empty body in the table means that the body is not compared, as for the error
        // replies.
        if (!c.body.empty())
        {
            EXPECT_EQ(reply.substr(end + 4), c.body);
        }
        EXPECT_EQ(FieldOf(reply, "Connection"), c.kept ? "keep-alive" : "");
        if (c.kept)
        {
            // max is the number of requests the connection may still send: 999 after the first
            // answer and 998 after the second.
            EXPECT_EQ(FieldOf(reply, "Keep-Alive"), "timeout=5, max=999");
            EXPECT_EQ(FieldOf(reply, "Content-length"), std::to_string(reply.size() - end - 4));
            // The connection takes another request at once.
            SendText(fd, "GET /again HTTP/1.1\r\n\r\n");
            const std::string again = ReadReply(fd);
            EXPECT_EQ(again.substr(again.find("\r\n\r\n") + 4), "page /again");
            EXPECT_EQ(FieldOf(again, "Keep-Alive"), "timeout=5, max=998");
        }
        else
            EXPECT_EQ(reply.find("Keep-Alive"), std::string::npos);
        platform::CloseSocket(fd);
    }
}

TEST_F(KeepAlive, RequestsSentTogetherAreAnsweredInOrder)
{
    const int fd = Connect();
    // The posted body is the two bytes "x=", with the next GET directly behind them. Reading one
    // byte too many or too few would spoil the third request.
    SendText(fd, "GET /one HTTP/1.1\r\n\r\nPOST /two HTTP/1.1\r\nContent-Length: 2\r\n\r\nx=GET /page.htm HTTP/1.1\r\n\r\n");
    const std::string first = ReadReply(fd);
    const std::string second = ReadReply(fd);
    const std::string third = ReadReply(fd);
    EXPECT_EQ(first.substr(first.find("\r\n\r\n") + 4), "page /one");
    EXPECT_EQ(second.substr(second.find("\r\n\r\n") + 4), "page /two");
    EXPECT_EQ(third.substr(third.find("\r\n\r\n") + 4), "<p>static</p>");
    // All three were answered over one connection, which is still open.
    EXPECT_EQ(OpenConnections(), 1u);
    platform::CloseSocket(fd);
}

TEST_F(KeepAlive, TheLastRequestAllowedClosesTheConnection)
{
    // With a limit of 3 the replies announce max=2 and max=1, and the third carries no Keep-Alive
    // field because the server closes after it.
    server.maxRequestsPerConnection = 3;
    const int fd = Connect();
    for (int i = 1; i <= 3; ++i)
    {
        SCOPED_TRACE(i);
        SendText(fd, "GET /page.htm HTTP/1.1\r\n\r\n");
        const std::string reply = ReadReply(fd);
        EXPECT_EQ(reply.compare(0, 15, "HTTP/1.0 200 OK"), 0) << reply;
        EXPECT_EQ(FieldOf(reply, "Keep-Alive"), i < 3 ? "timeout=5, max=" + std::to_string(3 - i) : "");
    }
    EXPECT_TRUE(ClosedByServer(fd));
    platform::CloseSocket(fd);
}

TEST_F(KeepAlive, AnIdleKeptConnectionIsClosedAfterItsTimeout)
{
    const int fd = Connect();
    SendText(fd, "GET /page.htm HTTP/1.1\r\n\r\n");
    ASSERT_EQ(FieldOf(ReadReply(fd), "Connection"), "keep-alive");
    // The limit itself is still allowed: at exactly keepAliveIdleMs the connection survives a turn
    // of the loop, and one millisecond later it is closed.
    clock.milliseconds += server.keepAliveIdleMs;
    server.Poll(0);
    EXPECT_EQ(OpenConnections(), 1u);
    clock.milliseconds += 1;
    EXPECT_TRUE(ClosedByServer(fd));
    EXPECT_EQ(OpenConnections(), 0u);
    platform::CloseSocket(fd);
}

// A connection's exchange serves a later connection once it goes: what the
// first one left (a refusal, half a head, half a body, a kept exchange) is
// never seen by the next one, and the body bytes it held are given back.
TEST_F(KeepAlive, ANewConnectionStartsAfreshWhateverTheLastOneLeft)
{
    struct Case
    {
        const char* name;
        std::string left;
    };
    const std::vector<Case> cases = {
        {"refused", "GET /a%00b HTTP/1.1\r\n\r\n"},
        {"half a head", "POST /one HTTP/1.1\r\nContent-"},
        {"half a body", "POST /one HTTP/1.1\r\nContent-Length: 20\r\n\r\nx=12"},
        {"kept", "GET /one HTTP/1.1\r\n\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int first = Connect();
        SendText(first, c.left);
        // These turns let the server accept the connection and read the leftover bytes, so that
        // the close finds an exchange already under way.
        for (int i = 0; i < 20; ++i)
            server.Poll(5);
        platform::CloseSocket(first);
        // The server learns of the close only while its loop turns. The next connection must wait
        // for that, or the old exchange would not yet be free to serve it.
        for (int i = 0; i < 200 && OpenConnections() > 0; ++i)
            server.Poll(5);
        ASSERT_EQ(OpenConnections(), 0u);
        // In the half-body case 4 of the 20 announced bytes had arrived, and they must no longer
        // be counted.
        EXPECT_EQ(server.HeldBodyBytes(), 0);
        pending.clear();
        // One request without a body and one with a body, since a length or body left behind could
        // disturb either.
        for (const std::string& next : {std::string("GET /two HTTP/1.1\r\n\r\n"),
                                        std::string("POST /two HTTP/1.1\r\nContent-Length: 3\r\n\r\na=1")})
        {
            const int fd = Connect();
            SendText(fd, next);
            const std::string reply = ReadReply(fd);
            EXPECT_EQ(reply.compare(0, 15, "HTTP/1.0 200 OK"), 0) << reply;
            EXPECT_EQ(reply.substr(reply.find("\r\n\r\n") + 4), "page /two");
            // max=999 shows that the count of requests starts again with the connection.
            EXPECT_EQ(FieldOf(reply, "Keep-Alive"), "timeout=5, max=999");
            platform::CloseSocket(fd);
        }
    }
}

} // namespace
