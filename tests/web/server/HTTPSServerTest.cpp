/*
 * Drives an HTTPSServer through real loopback sockets and checks its replies, the way connections
 * close, the moment silent ones are dropped and what Start returns for good and bad PEM files.
 * Tests set the certificate, phrase and limits first, then call Start, then ask ListeningPort for
 * the port, in that order. The client's side runs as a lambda inside ServeWhile, while PollUntil
 * and direct Poll calls move the server on between exchanges. The key callback's test needs no
 * server and calls the function alone.
 */
#include "web/server/HTTPSServer.h"

#include "platform/net/Socket.h"
#include "tests/web/ServerTestSupport.h"
#include "tests/web/server/TlsTestSupport.h"

#include <openssl/ssl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <sys/socket.h>
#include <thread>

namespace
{

const std::string Page = "<p>bonjour</p>";

class HTTPSServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        site.Write("Pages/index.htm", Page);
        // Configure comes first, so the address and port set below override whatever it chose.
        site.Configure(server);
        server.bindAddress = "127.0.0.1";
        // Port 0 makes the system pick a free port, so runs side by side don't collide.
        server.port = 0;
    }
    // Runs after a failed ASSERT too. Some tests have already stopped the server by then, so Stop
    // must bear a second call.
    void TearDown() override { server.Stop(); }

    // A PEM file in the site folder; its path.
    std::string Pem(const std::string& name, const TestPemOptions& options)
    {
        const std::string path = site.Path(name);
        // An ASSERT can't be used in a function that returns a value, so a failed write is
        // recorded and the path is returned all the same.
        EXPECT_TRUE(WriteTestPem(path, options));
        return path;
    }
    std::string Get(const std::string& request)
    {
        // Read before ServeWhile, so that the client's lambda holds a plain number and doesn't
        // touch the server.
        const int port = server.ListeningPort();
        return ServeWhile(server, [port, request] { return TlsExchange(port, request); });
    }

    // Members are destroyed in reverse order: the server goes before the site tree it was
    // configured with.
    SiteTree site;
    HTTPSServer server;
};

TEST_F(HTTPSServerTest, WithoutCertificateServesPlainHttp)
{
    ASSERT_EQ(server.Start(), HTTPServer::StartOk);
    EXPECT_FALSE(server.IsSecure());
    EXPECT_EQ(server.TlsContext(), nullptr);
    const int port = server.ListeningPort();
    const std::string reply = ServeWhile(server, [port] { return PlainExchange(port, "GET / HTTP/1.0\r\n\r\n"); });
    // rfind with position 0 can match at the very start alone, so this is a "starts with" test.
    EXPECT_EQ(reply.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << reply;
    EXPECT_NE(reply.find(Page), std::string::npos);
}

TEST_F(HTTPSServerTest, ServesRootOverTls)
{
    server.certificateFile = Pem("server.pem", {"secret phrase"});
    server.keyPassPhrase = "secret phrase";
    ASSERT_EQ(server.Start(), HTTPServer::StartOk);
    EXPECT_NE(server.TlsContext(), nullptr);
    const std::string reply = Get("GET / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(reply.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << reply;
    // Must stop the test here: with a shorter reply the subtraction below would wrap around and
    // substr would throw.
    ASSERT_GE(reply.size(), Page.size());
    EXPECT_EQ(reply.substr(reply.size() - Page.size()), Page);
}

TEST_F(HTTPSServerTest, LargeReplyArrivesWholeAndInOrder)
{
    // A TLS record carries at most 16384 bytes of data, so this body needs at least seven of them.
    // The letters step by 7 and shift by one more every 1000 bytes: byte 1000 is 'h', where the
    // plain step would give 'g'. Pieces lost or swapped therefore tend to show.
    std::string big(100000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>('a' + (i * 7 + i / 1000) % 26);
    site.Write("Pages/big.txt", big);
    server.certificateFile = Pem("server.pem", {});
    ASSERT_EQ(server.Start(), HTTPServer::StartOk);
    const std::string reply = Get("GET /big.txt HTTP/1.0\r\n\r\n");
    const std::size_t bodyStart = reply.find("\r\n\r\n");
    // Without a blank line bodyStart would be npos, and adding 4 to it would wrap to 3.
    ASSERT_NE(bodyStart, std::string::npos) << reply.substr(0, 200);
    EXPECT_NE(reply.find("Content-length: 100000"), std::string::npos);
    // Compared inside EXPECT_TRUE so that a failure prints the size, not two bodies of 100000
    // bytes.
    EXPECT_TRUE(reply.substr(bodyStart + 4) == big) << "body of " << reply.size() - bodyStart - 4 << " bytes";
}

TEST_F(HTTPSServerTest, ReplyEndsWithACloseAlertNeverAReset)
{
    server.certificateFile = Pem("server.pem", {});
    ASSERT_EQ(server.Start(), HTTPServer::StartOk);
    const int port = server.ListeningPort();
    struct Case
    {
        const char* name;
        std::string request;
    };
    // Bytes past the request stay unread by the server: closing over them would reset.
    const Case cases[] = {
        {"page", "GET /index.htm HTTP/1.0\r\n\r\n"},
        {"page and unread bytes", "GET /index.htm HTTP/1.0\r\n\r\n" + std::string(60000, 'z')},
        {"refused head and unread bytes", "GET /../x HTTP/1.0\r\n\r\n" + std::string(60000, 'z')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string ending;
        const std::string reply =
            ServeWhile(server, [&] { return TlsExchange(port, c.request, 0, &ending); });
        // The status is left open because the last case is a refusal while the others are served.
        EXPECT_EQ(reply.rfind("HTTP/1.0 ", 0), 0u) << reply;
        EXPECT_EQ(ending, "close alert");
        // Waits for the server to let go of this connection, so the next case starts from none.
        EXPECT_TRUE(PollUntil(server, [&] { return server.OpenRequestCount() == 0; }));
    }
}

TEST_F(HTTPSServerTest, AfterARefusalTheServerHearsTheRestOutBeforeClosing)
{
    server.certificateFile = Pem("server.pem", {});
    // The head sent below announces 500000 bytes, far above this limit, so the refusal can come
    // from the head alone, before any body is sent.
    server.limits.maxContentLength = 1000;
    ASSERT_EQ(server.Start(), HTTPServer::StartOk);
    const int port = server.ListeningPort();
    std::string ending;
    // Stays -1 if the handshake fails, so the check for 0 below can't pass by accident.
    int failedWrites = -1;
    const std::string reply = ServeWhile(server, [&] {
        SSL_CTX* context = SSL_CTX_new(TLS_client_method());
        // The client doesn't verify the test certificate; how the connection ends is what counts
        // here.
        SSL_CTX_set_verify(context, SSL_VERIFY_NONE, nullptr);
        const int fd = platform::ConnectTo("127.0.0.1", port);
        SSL* tls = SSL_new(context);
        SSL_set_fd(tls, fd);
        std::string answer;
        if (SSL_connect(tls) == 1)
        {
            const std::string head = "PUT /u/f.txt HTTP/1.0\r\nContent-Length: 500000\r\n\r\n";
            (void)SSL_write(tls, head.data(), static_cast<int>(head.size()));
            char buffer[4096];
            int n;
            while ((n = SSL_read(tls, buffer, sizeof buffer)) > 0)
                answer.append(buffer, static_cast<std::size_t>(n));
            // SSL_ERROR_ZERO_RETURN means the peer sent its close alert. Any other ending, such as
            // a reset or a bare end of the stream, counts as a cut.
            ending = SSL_get_error(tls, n) == SSL_ERROR_ZERO_RETURN ? "close alert" : "reset or cut";
            // The body the client had begun still comes; a server closed over it would reset.
            failedWrites = 0;
            // Sent on the bare socket, beneath TLS, since the session has ended and just the TCP
            // side matters now. Ten chunks make 163840 bytes, still less than the head announced.
            const std::string chunk(16384, 'b');
            for (int i = 0; i < 10; ++i)
            {
                // A reset answers an earlier write and shows up in a later one, so the pauses give
                // it time to arrive.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                // MSG_NOSIGNAL turns a write to a closed connection into an error to count;
                // otherwise SIGPIPE would end the test program.
                failedWrites += send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0 ? 1 : 0;
            }
        }
        // SSL_set_fd leaves the socket with the caller, so freeing the session doesn't close it
        // and CloseSocket is still needed.
        SSL_free(tls);
        platform::CloseSocket(fd);
        SSL_CTX_free(context);
        return answer;
    });
    EXPECT_EQ(reply.rfind("HTTP/1.0 400 Bad request\r\n", 0), 0u) << reply;
    EXPECT_EQ(ending, "close alert");
    EXPECT_EQ(failedWrites, 0);
    EXPECT_TRUE(PollUntil(server, [&] { return server.OpenRequestCount() == 0; }));
}

TEST_F(HTTPSServerTest, RequestSentInPiecesIsServed)
{
    server.certificateFile = Pem("server.pem", {});
    ASSERT_EQ(server.Start(), HTTPServer::StartOk);
    const int port = server.ListeningPort();
    const std::string reply = ServeWhile(server, [port] {
        // Head split across records: each write is one TLS record.
        SSL_CTX* context = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_verify(context, SSL_VERIFY_NONE, nullptr);
        const int fd = platform::ConnectTo("127.0.0.1", port);
        SSL* tls = SSL_new(context);
        SSL_set_fd(tls, fd);
        std::string answer;
        if (SSL_connect(tls) == 1)
        {
            // The first cut falls inside the path, so the server has to join "/index" and ".htm"
            // and wait for the blank line before it can answer.
            for (const char* piece : {"GET /index", ".htm HTTP/1.0\r\n", "Host: x\r\n", "\r\n"})
                (void)SSL_write(tls, piece, static_cast<int>(std::char_traits<char>::length(piece)));
            char buffer[4096];
            int n;
            while ((n = SSL_read(tls, buffer, sizeof buffer)) > 0)
                answer.append(buffer, static_cast<std::size_t>(n));
        }
        SSL_free(tls);
        platform::CloseSocket(fd);
        SSL_CTX_free(context);
        return answer;
    });
    EXPECT_EQ(reply.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << reply;
}

TEST_F(HTTPSServerTest, VersionsBelowTls12AreRefused)
{
    server.certificateFile = Pem("server.pem", {});
    ASSERT_EQ(server.Start(), HTTPServer::StartOk);
    // Checks the setting itself; the exchange below checks its effect on a client held to TLS 1.1.
    EXPECT_EQ(SSL_CTX_get_min_proto_version(server.TlsContext()), TLS1_2_VERSION);
    const int port = server.ListeningPort();
    const std::string reply =
        ServeWhile(server, [port] { return TlsExchange(port, "GET / HTTP/1.0\r\n\r\n", TLS1_1_VERSION); });
    EXPECT_EQ(reply, "<handshake failed>");
}

TEST_F(HTTPSServerTest, PlainClientOnTlsPortGetsNoReply)
{
    server.certificateFile = Pem("server.pem", {});
    ASSERT_EQ(server.Start(), HTTPServer::StartOk);
    const int port = server.ListeningPort();
    const std::string reply = ServeWhile(server, [port] { return PlainExchange(port, "GET / HTTP/1.0\r\n\r\n"); });
    // Looks for HTTP text rather than an empty reply, so a TLS alert sent back to the client would
    // still pass.
    EXPECT_EQ(reply.find("HTTP/1.0"), std::string::npos);
    EXPECT_TRUE(PollUntil(server, [&] { return server.OpenRequestCount() == 0; }));
}

TEST_F(HTTPSServerTest, SilentClientIsDroppedAfterTheIdleLimit)
{
    FakeClock clock;
    // With the fake clock, time moves just when the test adds to it, so the limit can be met to
    // the millisecond.
    server.SetClock(&clock);
    server.certificateFile = Pem("server.pem", {});
    ASSERT_EQ(server.Start(), HTTPServer::StartOk);
    const int fd = platform::ConnectTo("127.0.0.1", server.ListeningPort());
    ASSERT_GE(fd, 0);
    // The connection must be accepted before the clock moves, or its idle time would start from
    // the later moment.
    ASSERT_TRUE(PollUntil(server, [&] { return server.OpenRequestCount() == 1; }));
    // Exactly at the limit the connection is kept; one millisecond more drops it.
    clock.milliseconds += HTTPServer::ReceiveTimeLimitMs;
    server.Poll(10);
    EXPECT_EQ(server.OpenRequestCount(), 1u);
    clock.milliseconds += 1;
    server.Poll(10);
    EXPECT_EQ(server.OpenRequestCount(), 0u);
    platform::CloseSocket(fd);
    // The clock is a local that dies before TearDown calls Stop, so the server must let go of it
    // here.
    server.SetClock(nullptr);
}

// A handshake begun and left (a ClientHello's record head, then nothing) has
// the deadline of a head, not the idle limit of a silent connection.
TEST_F(HTTPSServerTest, AnUnfinishedHandshakeIsDroppedAtTheHeadDeadline)
{
    FakeClock clock;
    server.SetClock(&clock);
    server.certificateFile = Pem("server.pem", {});
    ASSERT_EQ(server.Start(), HTTPServer::StartOk);
    const int fd = platform::ConnectTo("127.0.0.1", server.ListeningPort());
    ASSERT_GE(fd, 0);
    const unsigned char helloHead[] = {0x16, 0x03, 0x01, 0x00, 0xC8, 0x01, 0x00, 0x00, 0xC4, 0x03, 0x03};
    ASSERT_EQ(::send(fd, helloHead, sizeof helloHead, MSG_NOSIGNAL), static_cast<ssize_t>(sizeof helloHead));
    ASSERT_TRUE(PollUntil(server, [&] { return server.OpenRequestCount() == 1; }));
    // These rounds let the server read the bytes already sent. Until it has, the connection looks
    // like a silent one, which falls under the other limit.
    for (int i = 0; i < 5; ++i)
        server.Poll(10);
    // The same edge as for the idle limit: still open at the deadline itself, gone one millisecond
    // later.
    clock.milliseconds += server.headDeadlineMs;
    server.Poll(10);
    EXPECT_EQ(server.OpenRequestCount(), 1u);
    clock.milliseconds += 1;
    server.Poll(10);
    EXPECT_EQ(server.OpenRequestCount(), 0u);
    platform::CloseSocket(fd);
    server.SetClock(nullptr);
}

// One row of the Start table: the PEM file to write, the phrase the server is given and the result
// expected. With missingFile set, pem is ignored and the server is pointed at a file the test
// doesn't write.
struct StartCase
{
    const char* name;
    TestPemOptions pem;
    bool missingFile;
    std::string configuredPhrase;
    int expected;
};

TEST_F(HTTPSServerTest, StartResultsOfCertificateAndKey)
{
    // The key really is encrypted with this phrase and the server is given the same one, so length
    // is the sole reason for that row to fail.
    const std::string tooLong(2000, 'k');
    const StartCase cases[] = {
        {"plain key", {}, false, "", HTTPServer::StartOk},
        {"right phrase", {"juste"}, false, "juste", HTTPServer::StartOk},
        {"missing file", {}, true, "", HTTPServer::StartCertificate},
        {"no certificate in the file", {"", false, true}, false, "", HTTPServer::StartCertificate},
        {"no key in the file", {"", true, false}, false, "", HTTPServer::StartPrivateKey},
        {"wrong phrase", {"juste"}, false, "faux", HTTPServer::StartPrivateKey},
        {"no phrase given", {"juste"}, false, "", HTTPServer::StartPrivateKey},
        {"phrase longer than the library's buffer", {tooLong}, false, tooLong, HTTPServer::StartPrivateKey},
    };
    for (const StartCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row that writes a file overwrites the same case.pem, so the server must read it
        // anew at every Start.
        server.certificateFile = c.missingFile ? site.Path("absent.pem") : Pem("case.pem", c.pem);
        server.keyPassPhrase = c.configuredPhrase;
        EXPECT_EQ(server.Start(), c.expected);
        EXPECT_EQ(server.IsStarted(), c.expected == HTTPServer::StartOk);
        // A failed Start must leave no context behind, even where the certificate was accepted and
        // the key then refused.
        EXPECT_EQ(server.TlsContext() != nullptr, c.expected == HTTPServer::StartOk);
        // One server object serves the whole table, so Stop has to bring it back to a state from
        // which it can start again.
        server.Stop();
        EXPECT_EQ(server.TlsContext(), nullptr);
    }
}

// The callback returns the phrase's length without its ending zero, yet needs room for that zero:
// "abc" fits in 4 bytes and gives 3, while 3 bytes give 0. An empty phrase also gives 0, the same
// answer as a refusal.
TEST(TlsKeyCallbackTest, CopiesOnlyWhatFitsWithItsEndingZero)
{
    struct Case
    {
        const char* name;
        std::string phrase;
        int size;
        int expected;
    };
    const Case cases[] = {
        {"fits", "abc", 10, 3},
        {"exact fit", "abc", 4, 3},
        {"no room for the zero", "abc", 3, 0},
        {"empty phrase", "", 1, 0},
        {"no buffer", "abc", 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        char buffer[16];
        // Filled with 'x' so that a missing ending zero would show as extra letters in the
        // comparison below.
        std::fill(std::begin(buffer), std::end(buffer), 'x');
        EXPECT_EQ(HTTPSServer::TlsKeyCallback(buffer, c.size, c.phrase), c.expected);
        if (c.expected > 0)
        {
            EXPECT_EQ(std::string(buffer), c.phrase);
        }
    }
}

} // namespace
