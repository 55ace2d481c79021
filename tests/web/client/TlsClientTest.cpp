/*
 * Drives the HTTPS client against in-process peers and checks both what it returns and the exact
 * bytes it sent. The fixture points SSL_CERT_FILE at a CA made at run time, so the LocalServer
 * certificate can be verified for localhost and 127.0.0.1. Proxy tests put a FakeProxy in front of
 * the server and hand over its port through ProxySettings. Requests are compared after the client
 * call returns, when the peer has already recorded them.
 */
#include "web/client/TlsClient.h"

#include "tests/web/client/ClientTestSupport.h"

#include <cstdlib>
#include <unistd.h>
#include <gtest/gtest.h>

namespace
{

// Gives each test its own CA and puts SSL_CERT_FILE back afterwards, since the environment is
// shared by the whole process.
class TlsClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(certificates.IsValid());
        const char* old = std::getenv("SSL_CERT_FILE");
        // Copied because setenv may invalidate the pointer from getenv. hadCertFile keeps an unset
        // variable apart from an empty one, which TearDown must restore differently.
        savedCertFile = old ? old : "";
        hadCertFile = old != nullptr;
        setenv("SSL_CERT_FILE", certificates.GetCaFile().c_str(), 1);
    }
    void TearDown() override
    {
        if (hadCertFile)
            setenv("SSL_CERT_FILE", savedCertFile.c_str(), 1);
        else
            unsetenv("SSL_CERT_FILE");
    }

    // The length is taken from the body, so "hello" is announced as 5 bytes.
    static std::string Reply(const std::string& status, const std::string& body)
    {
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    // Outlives the servers that borrow its SSL context, as those are locals of the test body.
    TestCertificates certificates;
    std::string savedCertFile;
    bool hadCertFile = false;
};

TEST_F(TlsClientTest, GetSendsTheRequestHeadAndReadsTheBody)
{
    ClientSettingsScope scope;
    LocalServer server([](const std::string&) { return Reply("200 OK", "hello"); }, 1,
                       certificates.GetServerContext());
    String url = ("https://localhost:" + PortText(server.GetPort()) + "/a/b.txt").c_str();
    EXPECT_EQ(Std(ReadHTTPS(url)), "hello");
    std::vector<std::string> requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    // The whole head is compared, so header order and spelling count. Host is expected without the
    // port, although the URL has one.
    EXPECT_EQ(requests[0], "GET /a/b.txt HTTP/1.1\r\nAccept: */*\r\nUser-Agent: *\r\nHost: localhost\r\n"
                           "Cache-Control: no-cache\r\nConnection: close\r\n\r\n");
}

TEST_F(TlsClientTest, BodiesTable)
{
    struct Case
    {
        const char* name;
        std::string reply;
        std::string body;
    };
    // Covers the ways a body can end: by length, by chunks and by the close of the connection. The
    // chunks of 4 and 2 bytes, "exis" and "t2", join to "exist2". A 404 page still counts as a
    // body, and 100000 bytes exceed one TLS record of at most 16384, so several reads are needed.
    const Case cases[] = {
        {"not found page", Reply("404 Not Found", "<p>absent</p>"), "<p>absent</p>"},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nexis\r\n2\r\nt2\r\n0\r\n\r\n", "exist2"},
        {"until close", "HTTP/1.0 200 OK\r\n\r\nall of it", "all of it"},
        {"big", Reply("200 OK", std::string(100000, 'x')), std::string(100000, 'x')},
    };
    ClientSettingsScope scope;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string reply = c.reply;
        // Each case gets a fresh server on its own port, good for one connection.
        LocalServer server([reply](const std::string&) { return reply; }, 1, certificates.GetServerContext());
        String url = ("https://127.0.0.1:" + PortText(server.GetPort()) + "/x").c_str();
        EXPECT_EQ(Std(ReadHTTPS(url)), c.body);
    }
}

TEST_F(TlsClientTest, StreamGivesStatusAndBody)
{
    ClientSettingsScope scope;
    LocalServer server([](const std::string&) { return Reply("404 Not Found", "nope"); }, 1,
                       certificates.GetServerContext());
    HTTPSInputStream stream;
    ASSERT_TRUE(stream.Get(("https://localhost:" + PortText(server.GetPort()) + "/x").c_str()));
    EXPECT_EQ(stream.GetStatus(), 404);
    char buffer[16];
    // The first read returns the four bytes of "nope" though the buffer holds 16; the 0 after it
    // marks the end.
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 4);
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0);
}

TEST_F(TlsClientTest, UntrustedCertificateFailsTheOpen)
{
    ClientSettingsScope scope;
    // Replaces the path set by SetUp, so the test CA is not found; TearDown restores the variable
    // all the same.
    setenv("SSL_CERT_FILE", "/nonexistent/ca.pem", 1);
    LocalServer server([](const std::string&) { return Reply("200 OK", "secret"); }, 1,
                       certificates.GetServerContext());
    TlsConnection connection;
    EXPECT_FALSE(connection.Open(("https://localhost:" + PortText(server.GetPort()) + "/").c_str()));
    EXPECT_FALSE(connection.IsOpen());
}

TEST_F(TlsClientTest, WrongHostNameFailsTheOpen)
{
    LocalServer server([](const std::string&) { return Reply("200 OK", "x"); }, 1, certificates.GetServerContext());
    // The tunnel leads to the test server, whose certificate names localhost only.
    FakeProxy proxy("HTTP/1.0 200 Connection established\r\n\r\n", server.GetPort());
    ProxySettings settings;
    settings.on = true;
    settings.host = "127.0.0.1";
    settings.port = proxy.GetPort();
    ClientSettingsScope scope(settings);
    TlsConnection connection;
    // The proxy ignores the requested name and connects to its own target port, so the name need
    // not resolve and the TLS handshake is reached.
    EXPECT_FALSE(connection.Open(("https://other.invalid:" + PortText(server.GetPort()) + "/").c_str()));
    // Shows that the client got as far as asking for the tunnel, so the failure does not come from
    // an earlier step.
    EXPECT_NE(proxy.GetRequest().find("CONNECT other.invalid:"), std::string::npos);
}

TEST_F(TlsClientTest, RefusedConnectionAndBadUrlsFail)
{
    ClientSettingsScope scope;
    int port = 0;
    int fd = ListenLocal(port);
    ASSERT_GE(fd, 0);
    close(fd); // nothing listens there any more
    // A refused port, an empty host, and a path with a line break that would add a header line if
    // it were sent as it stands.
    const std::string texts[] = {"https://127.0.0.1:" + PortText(port) + "/x", "https:///x",
                                 "https://localhost:1/a\r\nX: y"};
    for (const std::string& text : texts)
    {
        SCOPED_TRACE(text);
        TlsConnection connection;
        EXPECT_FALSE(connection.Open(text.c_str()));
        EXPECT_EQ(Std(ReadHTTPS(text.c_str())), "");
    }
}

TEST_F(TlsClientTest, PutSendsLengthPrefixAndFile)
{
    ClientSettingsScope scope;
    LocalServer server([](const std::string&) { return Reply("200 OK", "stored"); }, 1,
                       certificates.GetServerContext());
    TempFile file("0123456789");
    int status = 0;
    String answer;
    String url = ("https://localhost:" + PortText(server.GetPort()) + "/up/f.rep").c_str();
    EXPECT_TRUE(PutHTTPS(file.GetPath(), url, "a:b", status, &answer));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(Std(answer), "stored");
    std::vector<std::string> requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    // The length of 14 is the 4 bytes of "a:b" with its closing NUL plus the 10 bytes of the file.
    // The explicit 4 keeps that NUL in the expected string, which would otherwise stop before it.
    EXPECT_EQ(requests[0], std::string("PUT /up/f.rep HTTP/1.1\r\nAccept: */*\r\nUser-Agent: *\r\nHost: localhost\r\n"
                                       "Cache-Control: no-cache\r\nContent-Length: 14\r\nConnection: close\r\n\r\n") +
                               std::string("a:b\0", 4) + "0123456789");
}

TEST_F(TlsClientTest, PutFailures)
{
    ClientSettingsScope scope;
    LocalServer server([](const std::string&) { return Reply("401 Unauthorized", "mot de passe"); }, 1,
                       certificates.GetServerContext());
    TempFile file("x");
    int status = 0;
    String answer;
    String url = ("https://localhost:" + PortText(server.GetPort()) + "/up").c_str();
    // An error status makes the call fail, but the status and the answer are still handed back.
    EXPECT_FALSE(PutHTTPS(file.GetPath(), url, "p", status, &answer));
    EXPECT_EQ(status, 401);
    EXPECT_EQ(Std(answer), "mot de passe");
    // Cleared so that the 404 below can only come from the second call. A missing local file is
    // reported with that status, and the answer pointer may be null.
    status = 0;
    EXPECT_FALSE(PutHTTPS(File("/nonexistent/file"), url, "p", status, nullptr));
    EXPECT_EQ(status, 404);
}

TEST_F(TlsClientTest, ProxyTunnelWithBasicAuthentication)
{
    LocalServer server([](const std::string&) { return Reply("200 OK", "tunnelled"); }, 1,
                       certificates.GetServerContext());
    FakeProxy proxy("HTTP/1.0 200 Connection established\r\n\r\n", server.GetPort());
    ProxySettings settings;
    settings.on = true;
    settings.host = "127.0.0.1";
    settings.port = proxy.GetPort();
    settings.user = "u";
    settings.password = "p";
    ClientSettingsScope scope(settings);
    std::string target = "localhost:" + PortText(server.GetPort());
    EXPECT_EQ(Std(ReadHTTPS(("https://" + target + "/t").c_str())), "tunnelled");
    // "dTpw" is the Base64 form of "u:p", the user and password joined by a colon.
    EXPECT_EQ(proxy.GetRequest(),
              "CONNECT " + target + " HTTP/1.0\r\nHOST " + target + "\r\nProxy-Authorization: Basic dTpw\r\n\r\n");
}

TEST_F(TlsClientTest, RefusedTunnelFallsBackToTheServer)
{
    LocalServer server([](const std::string&) { return Reply("200 OK", "direct"); }, 1,
                       certificates.GetServerContext());
    // The proxy closes after a 407 without relaying, so the one request the server records must
    // have come over a direct connection.
    FakeProxy proxy("HTTP/1.0 407 Proxy Authentication Required\r\n\r\n", server.GetPort());
    ProxySettings settings;
    settings.on = true;
    settings.host = "127.0.0.1";
    settings.port = proxy.GetPort();
    ClientSettingsScope scope(settings);
    std::string target = "localhost:" + PortText(server.GetPort());
    EXPECT_EQ(Std(ReadHTTPS(("https://" + target + "/t").c_str())), "direct");
    // With no user set, the request carries no Proxy-Authorization line.
    EXPECT_EQ(proxy.GetRequest(), "CONNECT " + target + " HTTP/1.0\r\nHOST " + target + "\r\n\r\n");
    EXPECT_EQ(server.GetRequests().size(), 1u);
}

TEST_F(TlsClientTest, UnreachableProxyFails)
{
    LocalServer server([](const std::string&) { return Reply("200 OK", "direct"); }, 1,
                       certificates.GetServerContext());
    int port = 0;
    int fd = ListenLocal(port);
    ASSERT_GE(fd, 0);
    // Closing the socket leaves a port that was free a moment ago and now refuses connections.
    close(fd);
    ProxySettings settings;
    settings.on = true;
    settings.host = "127.0.0.1";
    settings.port = port;
    ClientSettingsScope scope(settings);
    // Unlike a refused tunnel, a proxy that cannot be reached gives no fallback: the server is up
    // and would have answered "direct", yet the result is empty.
    EXPECT_EQ(Std(ReadHTTPS(("https://localhost:" + PortText(server.GetPort()) + "/t").c_str())), "");
}

} // namespace
