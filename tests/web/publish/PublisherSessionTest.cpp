/*
 * Drives PublisherSession through a publication against a loopback upload server and checks where
 * files land and which addresses are offered to the user. The full path is Prepare,
 * ShowCopyDialog, Connect, then SendFile for each file; the tests on addresses query a new session
 * without those steps. The copy dialog and the wait window are callbacks passed in by the tests,
 * so nothing waits for a user. Settings, store and server belong to the fixture and are shared by
 * the publishers each test builds.
 */
#include "web/publish/PublisherSession.h"

#include "core/text/StdString.h"
#include "platform/win/MessageBox.h"
#include "shell/settings/Setup.h"
#include "tests/web/publish/PublishTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{

class SessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops here if the server could not listen, since the port is written into the store
        // below.
        ASSERT_GT(server.ListeningPort(), 0);
        server.users = {"acc"};
        server.passwords = {"pw"};
        store.values["Serveur/H\xF4te"] = "127.0.0.1";
        store.values["Serveur/Port"] = std::to_string(server.ListeningPort());
        setup.SetSetting("Publication", "Destination", "1");
        setup.SetSetting("Publication", "Utilisateur", "acc");
        setup.SetSetting("Publication", "MotDePasse", "pw");
        publisher.studyName = "s";
        platform::ClearMessageBoxLog();
        platform::SetMessageBoxEcho(false);
    }
    // The echo switch is global to the message box layer, so it is turned on again for the tests
    // that follow.
    void TearDown() override { platform::SetMessageBoxEcho(true); }

    String Local(const std::string& name, const std::string& bytes)
    {
        // Sources are written straight into the server's site folder, so files created by separate
        // calls are neighbours and a page finds its links beside it.
        const std::string path = server.site.Path(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return FromStdString(path);
    }

    PublishTestServer server;
    MemorySettingsStore store;
    ::Setup setup;
    // The first argument false selects a publication to a server; the tests pass true for a local
    // copy.
    Publisher publisher{false, true, setup, store};
};

TEST_F(SessionTest, StudyFilesGoToScriptsWithTheStudyFieldsAndPagesBringTheirLinks)
{
    int dialogs = 0;
    // The callback counts its calls and accepts each time, as the incremented counter is above
    // zero.
    PublisherSession session(publisher, [&](Publisher&, bool, std::int64_t) { return ++dialogs > 0; });
    ASSERT_TRUE(session.Prepare("ID7", "C1", 3, false));
    // The session's base address ends with a slash, unlike the publisher's own baseURL.
    EXPECT_EQ(ToStdString(session.GetBaseUrl()), server.Base() + "/acc/s/");
    EXPECT_EQ(ToStdString(session.GetPageName()), "s");
    // Small referenced files are always sent, whatever the dialog says.
    publisher.sendDictionaries = false;
    ASSERT_TRUE(session.ShowCopyDialog(0, 20000));
    EXPECT_TRUE(session.SendsReferencedFiles());
    EXPECT_EQ(dialogs, 1);
    ASSERT_TRUE(session.Connect());
    // With the last argument false the name decides the area: s.hyp goes to Etudes with the
    // study's id and question count, while page.htm below goes to Pages.
    ASSERT_TRUE(session.SendFile(Local("etude.hyp", "H"), "s.hyp", false));
    EXPECT_EQ(server.site.Read("Etudes/acc/s/s.hyp"), "H");
    EXPECT_EQ(server.lastId, "ID7");
    EXPECT_EQ(server.lastNq, 3);
    (void)Local("pic.png", "PNG");
    // pic.png is never sent by name here; it arrives because the page refers to it.
    ASSERT_TRUE(session.SendFile(Local("page.htm", "<img src=\"pic.png\">"), "page.htm", false));
    EXPECT_EQ(server.site.Read("Pages/acc/s/page.htm"), "<img src=\"pic.png\">");
    EXPECT_EQ(server.site.Read("Pages/acc/s/pic.png"), "PNG");
    // With the last argument true, even a .txt file is stored in Etudes beside the study.
    ASSERT_TRUE(session.SendFile(Local("ids.txt", "x"), "ids.txt", true));
    EXPECT_EQ(server.site.Read("Etudes/acc/s/ids.txt"), "x");
    // The opened management page logs the browser in from its query, as the
    // host expects; the summary's link to it carries no password.
    const std::string opening = ToStdString(session.GetOpenAddress());
    EXPECT_NE(opening.find("query=home"), std::string::npos) << opening;
    EXPECT_EQ(opening.substr(opening.size() - 7), "&pwd=pw") << opening;
    EXPECT_FALSE(session.OpensSummaryPage());
    EXPECT_TRUE(ToStdString(session.GetServiceAccountAddress()).empty());
    // The summary's lines: the destination with its place, the management page without the password.
    EXPECT_EQ(ToStdString(session.GetDestinationText()),
              "Serveur d'enqu\xEAtes \"" + server.Base() + "\" (" + server.Base() + "/acc/s)");
    const std::string management = ToStdString(session.GetManagementAddress());
    EXPECT_NE(management.find("query=home"), std::string::npos) << management;
    // Searching for the bare letters rules out both the pwd parameter name and the password value.
    EXPECT_EQ(management.find("pw"), std::string::npos);
}

TEST_F(SessionTest, TheOnlineServiceAndALocalCopyHaveNoManagementPage)
{
    setup.SetSetting("Publication", "Destination", "0");
    PublisherSession online(publisher, nullptr);
    EXPECT_TRUE(ToStdString(online.GetManagementAddress()).empty());
    // Destination is still 0 here, so the first constructor argument alone makes this publisher a
    // local copy.
    Publisher local(true, true, setup, store);
    PublisherSession copy(local, nullptr);
    EXPECT_TRUE(ToStdString(copy.GetDestinationText()).empty());
    EXPECT_TRUE(ToStdString(copy.GetManagementAddress()).empty());
}

TEST_F(SessionTest, TheServiceAccountPageNamesTheOwnAccountByItsLoginOnly)
{
    setup.SetSetting("Publication", "Destination", "0");
    setup.SetSetting("Fichiers", "CompteTest", "essai");
    // A recognisable password, so the loop can check that it never leaks into the account page's
    // address.
    setup.onlineAccount.password = "secret-pw";
    struct Case
    {
        const char* name;
        const char* page;
        const char* login;
        bool testAccount;
        bool local;
        const char* address;
        bool opensSummary;
    };
    // The login is escaped, so the ampersand becomes %26, and it is joined with ? or, when the
    // page already has a query, with &. A test account, a local copy, an empty page or an empty
    // login gives no address, and only the test account opens the summary page instead.
    const Case cases[] = {
        {"own account", "https://svc/comptes", "jean&co", false, false, "https://svc/comptes?login=jean%26co", false},
        {"page with a query", "https://svc/c?lang=FR", "jean&co", false, false, "https://svc/c?lang=FR&login=jean%26co", false},
        {"test account", "https://svc/comptes", "jean&co", true, false, "", true},
        {"no accounts page", "", "jean&co", false, false, "", false},
        {"local copy", "https://svc/comptes", "jean&co", false, true, "", false},
        {"no login", "https://svc/comptes", "", false, false, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        setup.SetSetting("Fichiers", "Comptes", c.page);
        setup.onlineAccount.flag = c.testAccount;
        setup.onlineAccount.login = c.login;
        Publisher target(c.local, true, setup, store);
        PublisherSession session(target, nullptr);
        const std::string address = ToStdString(session.GetServiceAccountAddress());
        EXPECT_EQ(address, c.address);
        EXPECT_EQ(address.find("secret"), std::string::npos);
        EXPECT_EQ(session.OpensSummaryPage(), c.opensSummary);
    }
}

TEST_F(SessionTest, CancelledCopyDialogStopsThePublication)
{
    // A dialog returning false stands for the user's Cancel, and ShowCopyDialog must hand that
    // result on so the caller stops.
    PublisherSession session(publisher, [](Publisher&, bool, std::int64_t) { return false; });
    ASSERT_TRUE(session.Prepare("ID7", "C1", 3, false));
    EXPECT_FALSE(session.ShowCopyDialog(2, 100000));
}

TEST_F(SessionTest, TheWaitWindowOpensWhenTheCopyStartsNotWhileTheCopyDialogAsks)
{
    // Declared before the session because both callbacks hold references to it.
    std::vector<std::string> titles;
    PublisherSession session(publisher, [&](Publisher&, bool, std::int64_t) {
        EXPECT_TRUE(titles.empty());
        return true;
    });
    // Returning null means no real window is made; the session has to go on without one.
    session.SetWaitOpener([&](const String& title) -> WaitCopyDialog* {
        titles.push_back(ToStdString(title));
        return nullptr;
    });
    ASSERT_TRUE(session.Prepare("ID7", "C1", 3, false));
    ASSERT_TRUE(session.ShowCopyDialog(0, 100));
    EXPECT_TRUE(titles.empty());
    // RequestClose is what triggers the opener here. Comparing the whole vector also proves that
    // the window was asked for exactly once.
    session.RequestClose();
    EXPECT_EQ(titles, std::vector<std::string>{"Copie des fichiers..."});
}

} // namespace
