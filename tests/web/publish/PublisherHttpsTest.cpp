/*
 * Uploads a study file through Publisher to a loopback TLS server, then checks either the raw
 * request received or the text shown on a refusal. The fixture changes process-wide state before
 * each test, namely the certificate variable, the client settings and the message box echo, and
 * puts it back afterwards. Each test starts a LocalServer with a canned reply, builds baseURL from
 * its port and calls UploadStudyFile.
 */
#include "web/publish/Publisher.h"

#include "core/io/FileSystem.h"
#include "core/text/StdString.h"
#include "platform/win/MessageBox.h"
#include "shell/settings/Setup.h"
#include "tests/web/client/TestPeers.h"
#include "tests/web/publish/PublishTestSupport.h"
#include "web/client/ClientSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

// An own server given as an https address: the PUT form goes over the TLS
// client to the target itself.
class PublisherHttpsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(certificates.IsValid());
        // The value is copied into a string before setenv runs, because the pointer from getenv
        // may not survive a change to the environment.
        const char* old = std::getenv("SSL_CERT_FILE");
        // Kept apart from the saved text so that TearDown can tell a variable that was unset from
        // one that was set but empty.
        hadCertFile = old != nullptr;
        savedCertFile = old ? old : "";
        // OpenSSL takes its default CA file from this variable, so the client can verify the test
        // server's certificate.
        setenv("SSL_CERT_FILE", certificates.GetCaFile().c_str(), 1);
        // The uploads go straight to the loopback server, whatever proxy an
        // earlier dialog of the run gave the clients.
        savedClients = GetClientSettings();
        ClientSettings direct = savedClients;
        direct.proxy = ProxySettings();
        SetClientSettings(direct);
        setup.SetSetting("Publication", "Destination", "1");
        setup.SetSetting("Publication", "Utilisateur", "u");
        setup.SetSetting("Publication", "MotDePasse", "p&q");
        platform::ClearMessageBoxLog();
        platform::SetMessageBoxEcho(false);
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        SetClientSettings(savedClients);
        if (hadCertFile)
            setenv("SSL_CERT_FILE", savedCertFile.c_str(), 1);
        else
            unsetenv("SSL_CERT_FILE");
    }

    File LocalFile(const std::string& bytes)
    {
        const String path = GetRunTempFolder() + "/https-study.que";
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the File is returned. A second call overwrites the same path.
        std::ofstream(ToNativePath(path), std::ios::binary) << bytes;
        return File(path);
    }

    static std::string Reply(const std::string& status, const std::string& body)
    {
        // Content-Length comes from the body itself, so an empty body announces 0 and the client
        // need not wait for the connection to close.
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    TestCertificates certificates;
    std::string savedCertFile;
    bool hadCertFile = false;
    ClientSettings savedClients;
    MemorySettingsStore store;
    ::Setup setup;
    // Declared last because it is built from setup and store, which must exist first and be
    // destroyed after it.
    Publisher publisher{false, true, setup, store};
};

TEST_F(PublisherHttpsTest, PutFormGoesOverTlsToTheTargetItself)
{
    LocalServer server([](const std::string&) { return Reply("200 OK", ""); }, 1, certificates.GetServerContext());
    store.values["Serveur/H\xF4te"] = "https://localhost";
    store.values["Serveur/Port"] = std::to_string(server.GetPort());
    publisher.studyName = "s";
    publisher.baseURL = URL(FromStdString("https://localhost:" + std::to_string(server.GetPort()) + "/acc/s"));
    ASSERT_TRUE(publisher.UploadStudyFile(LocalFile("abc"), "study.que", nullptr, "FR", "ID1", String(), 12));
    const std::vector<std::string> requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& request = requests[0];
    // rfind with position 0 can match only at the start, so this is a prefix test on the request
    // line.
    EXPECT_EQ(request.rfind("PUT /acc/s/study.que HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("Accept: */*\r\n"), std::string::npos);
    EXPECT_NE(request.find("User-Agent: *\r\n"), std::string::npos);
    // The PUT form has no escape: the password goes as typed.
    const std::string body = std::string("u:p&q:scripts:FR:ID1::12\0", 25) + "abc";
    // Without this check a short request would make the unsigned subtraction below wrap, and
    // substr would throw.
    ASSERT_GE(request.size(), body.size());
    EXPECT_EQ(request.substr(request.size() - body.size()), body);
}

TEST_F(PublisherHttpsTest, RefusalOverTlsShowsTheServersText)
{
    LocalServer server([](const std::string&) { return Reply("401 Unauthorized", "Compte inconnu"); }, 1,
                       certificates.GetServerContext());
    publisher.baseURL = URL(FromStdString("https://localhost:" + std::to_string(server.GetPort()) + "/acc/s"));
    EXPECT_FALSE(publisher.UploadStudyFile(LocalFile("abc"), "study.que", nullptr, "FR", "ID1", String(), 12));
    const std::vector<platform::MessageBoxRecord> log = platform::GetMessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "Copie de \"study.que\" impossible.\nCompte inconnu");
}

} // namespace
