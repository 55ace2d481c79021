/*
 * Checks how a study is published, from the choice of address to the files stored on the server or
 * in a local folder. The first tests cover plain helpers: comparing study fingerprints, finding
 * files linked from a page and keeping the list of recent servers. The fixture tests then call
 * PrepareDestination, which sets baseURL and may ask about replacing a study, before they upload
 * anything. Results are read from the loopback server's site folder, its counters and the message
 * box log. A last test loads the online account from a settings file of its own.
 */
#include "web/publish/Publisher.h"
#include "web/publish/PublishingAccounts.h"

#include "core/io/FileSystem.h"
#include "core/text/StdString.h"
#include "platform/win/MessageBox.h"
#include "shell/settings/Setup.h"
#include "tests/web/publish/PublishTestSupport.h"
#include "ui/sys/SettingsFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{

std::string Std(const String& text) { return ToStdString(text); }

TEST(CompareFingerprints, NamesEachKindOfDifference)
{
    struct Case
    {
        const char* a;
        const char* b;
        const char* expected;
    } cases[] = {
        {"C5N2", "C5N2", ""},
        {"C5N2", "C6N2", "Le type de code est diff\xE9rent pour V1.\n"},
        {"C5N2F3", "C5N2F3N1", "Le nombre de questions est diff\xE9rent.\n"},
        {"F3F4N2", "F5F4N3", "Le nombre de modalit\xE9s est diff\xE9rent pour V1.\nLe type de nombre est diff\xE9rent pour V3.\n"},
        {"C5F3N2", "N5F3C2", "Le type de question est diff\xE9rent pour V1, V3.\n"},
        // A second number differing on a question already listed is not listed twice.
        {"F3.1F2.1", "F4.2F2.2", "Le type de question est diff\xE9rent pour V2.\nLe nombre de modalit\xE9s est diff\xE9rent pour V1.\n"},
        {"", "C1", "Le nombre de questions est diff\xE9rent.\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(Std(CompareFingerprints(c.a, c.b)), c.expected);
    }
}

TEST(FindLinkedFile, TakesTheBareNameInThePageFolder)
{
    struct Case
    {
        const char* attributes;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"src=\"logo.gif\"", "gif", "/site/logo.gif"},
        {"src=\"img/logo.gif\"", "gif", "/site/logo.gif"},
        {"style=\"background:url(fond.png)\"", "png", "/site/fond.png"},
        {"href=\"suite.html\"", "htm", ""},
        {"href=\"suite.html\"", "html", "/site/suite.html"},
        {"src=\"LOGO.GIF\"", "gif", ""},
        {".gif\"", "gif", ""},
        {"src=logo.gif\"", "gif", ""},
        {"src=\"a\\logo.gif\"", "gif", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        EXPECT_EQ(Std(FindLinkedFile(c.attributes, c.extension, File("/site"))), c.expected);
    }
}

TEST(RecentServers, KeepsEightMostRecentFirstWithoutDuplicates)
{
    std::vector<PublishingServer> list;
    // RecentServers works on the caller's vector, which is why the stored form can be inspected
    // through list further down.
    RecentServers servers(list);
    for (int i = 1; i <= 9; ++i)
        servers.Add(FromStdString("http://h" + std::to_string(i)), false, "u", "p");
    // Nine additions leave eight entries: h9 is first, h2 last, and h1 has been pushed out.
    ASSERT_EQ(servers.GetCount(), 8);
    EXPECT_EQ(Std(servers.GetAddress(0)), "http://h9");
    EXPECT_EQ(Std(servers.GetAddress(7)), "http://h2");
    // Adding a known address moves its entry to the front with the new user and password instead
    // of creating a second one.
    servers.Add("http://h5", false, "new", "secret");
    ASSERT_EQ(servers.GetCount(), 8);
    EXPECT_EQ(Std(servers.GetAddress(0)), "http://h5");
    EXPECT_EQ(Std(servers.GetUser(0)), "new");
    EXPECT_EQ(Std(servers.GetPassword(0)), "secret");
    EXPECT_EQ(Std(servers.GetAddress(1)), "http://h9");
    // The ISAPI flag is part of an entry's identity. This h9 is new and goes in front of h5, the
    // plain h9 slips to index 2, and h2 drops off the end to keep eight.
    servers.Add("http://h9", true, "u", "p");
    ASSERT_EQ(servers.GetCount(), 8);
    EXPECT_TRUE(servers.IsISAPI(0));
    EXPECT_EQ(Std(servers.GetAddress(0)), "http://h9");
    ASSERT_FALSE(list.empty());
    // The flag is stored as a suffix of the address, which GetAddress removes again.
    EXPECT_EQ(Std(list[0].address), "http://h9 (ISAPI)");
    EXPECT_FALSE(servers.IsISAPI(2));
    EXPECT_EQ(Std(servers.GetAddress(2)), "http://h9");
    // An index past the end yields an empty text rather than an error.
    EXPECT_EQ(Std(servers.GetAddress(8)), "");
}

class PublisherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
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
    void TearDown() override { platform::SetMessageBoxEcho(true); }

    File Local(const std::string& relative, const std::string& bytes)
    {
        // Sources live under local/ so that they cannot be confused with what the server stores in
        // Pages and Etudes of the same site.
        const std::string path = server.site.Path("local/" + relative);
        (void)File(FromStdString(path)).GetDirectory().CreateDirectories();
        std::ofstream(path, std::ios::binary) << bytes;
        return File(FromStdString(path));
    }
    // Texts come back in the order shown and include everything since the log was last cleared, so
    // a test that expects one message must count the earlier ones as well.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const platform::MessageBoxRecord& record : platform::GetMessageBoxLog())
            texts.push_back(record.text);
        return texts;
    }

    PublishTestServer server;
    MemorySettingsStore store;
    ::Setup setup;
    // Built from setup and store, so it is declared after them. The settings written in SetUp are
    // still seen, as they are read when needed.
    Publisher publisher{false, true, setup, store};
};

TEST_F(PublisherTest, NothingPublishedUnderTheNameGoesOnWithoutAsking)
{
    ASSERT_TRUE(publisher.PrepareDestination("ID1", "C5N2", 2, false));
    // An empty comparison means that no study was found under the name, whereas a study with the
    // same questions gives the text "=".
    EXPECT_TRUE(publisher.comparison.IsEmpty());
    EXPECT_EQ(Std(publisher.baseURL), server.Base() + "/acc/s");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PublisherTest, PublishedStudyIsComparedAndReplacedOnlyWhenTheUserSaysYes)
{
    // The line end after the fingerprint is ignored, so this answer still counts as equal to C5N2.
    server.existAnswer = "C5N2\r\n";
    // The answer has to be queued before the call, because the question is asked inside
    // PrepareDestination.
    platform::QueueMessageBoxAnswer(platform::IDNO);
    EXPECT_FALSE(publisher.PrepareDestination("ID1", "C5N2", 2, false));
    EXPECT_EQ(Std(publisher.comparison), "=");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0],
              "Une enqu\xEAte portant ce nom a d\xE9j\xE0 \xE9t\xE9 publi\xE9" "e. Voulez-vous la remplacer ?");
    EXPECT_EQ(server.Checks(), 0);

    // V1 changes from C5 to C6. The user accepts this time, so the call succeeds and the
    // difference stays readable in comparison.
    server.existAnswer = "C6N2";
    platform::QueueMessageBoxAnswer(platform::IDYES);
    EXPECT_TRUE(publisher.PrepareDestination("ID1", "C5N2", 2, false));
    EXPECT_EQ(Std(publisher.comparison), "Le type de code est diff\xE9rent pour V1.\n");
}

TEST_F(PublisherTest, OnlineServiceUsesTheTestAccountWhileItsFlagIsSet)
{
    setup.SetSetting("Publication", "Destination", "0");
    // The configured address ends with a slash, yet the study address must contain only one
    // between server and account.
    setup.SetSetting("Fichiers", "QuorinOnline", FromStdString(server.Base() + "/"));
    setup.SetSetting("Fichiers", "CompteTest", "acc");
    setup.SetSetting("Fichiers", "MotDePasseTest", "pw");
    // While the flag is set the test account replaces the user's own login, so the address
    // contains acc and not mine.
    setup.onlineAccount.flag = true;
    setup.onlineAccount.login = "mine";
    EXPECT_EQ(Std(publisher.GetStudyBaseURL()), server.Base() + "/acc/s");
    EXPECT_EQ(Std(publisher.GetDestinationTitle()), "QuorinOnline");
    ASSERT_TRUE(publisher.PrepareDestination("ID1", "C1", 1, false));
    ASSERT_TRUE(publisher.UploadPage(Local("p.htm", "x"), nullptr));
    EXPECT_EQ(server.site.Read("Pages/acc/s/p.htm"), "x");
    setup.onlineAccount.flag = false;
    EXPECT_EQ(Std(GetOnlineLogin(setup)), "mine");
}

TEST_F(PublisherTest, SurveyDataFollowsTheAnswersMode)
{
    const File questionnaire = Local("etude.que", "Q");
    (void)Local("etude.rep", "R");
    (void)Local("etude.ouv", "O");
    ASSERT_TRUE(publisher.PrepareDestination("ID1", "C1", 1, false));
    struct Case
    {
        int mode;
        const char* rep;
    } cases[] = {{0, ""}, {2, "R"}};
    // The files are renamed after the study, so etude.que is stored as s.que. Mode 0 leaves the
    // answers empty and mode 2 sends both .rep and .ouv.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        publisher.answersMode = c.mode;
        ASSERT_TRUE(publisher.UploadSurveyData(questionnaire, true, nullptr, "FR", "ID1", String(), 1));
        EXPECT_EQ(server.site.Read("Etudes/acc/s/s.que"), "Q");
        EXPECT_EQ(server.site.Read("Etudes/acc/s/s.rep"), c.rep);
        EXPECT_EQ(server.site.Read("Etudes/acc/s/s.ouv"), std::string(c.rep).empty() ? "" : "O");
    }
    // Mode 2 has just stored R, so a different text is planted to show that mode 1 leaves the
    // server's answers untouched.
    server.site.Write("Etudes/acc/s/s.rep", "kept");
    publisher.answersMode = 1;
    ASSERT_TRUE(publisher.UploadSurveyData(questionnaire, true, nullptr, "FR", "ID1", String(), 1));
    EXPECT_EQ(server.site.Read("Etudes/acc/s/s.rep"), "kept");
}

TEST_F(PublisherTest, LocalCopyForALinuxHostKeepingAnswersSendsNoDataFile)
{
    Publisher copy(true, true, setup, store);
    copy.studyName = "s";
    copy.pageName = "index";
    copy.copyTo = File(FromStdString(server.site.Path("copy")));
    // With this setting at 1 the copy is laid out for another kind of host: the mode 0 upload
    // below writes s.txt and no s.que.
    setup.SetSetting("Publication", "CibleScript", "1");
    copy.answersMode = 1;
    ASSERT_TRUE(copy.PrepareDestination("ID1", "C1", 1, false));
    ASSERT_TRUE(copy.CreateLocalFolder());
    ASSERT_TRUE(copy.UploadSurveyData(Local("etude.que", "Q"), true, nullptr, "FR", "ID1", String(), 1));
    // Keeping the answers means that nothing at all is written, not even the questionnaire.
    EXPECT_TRUE(File(FromStdString(server.site.Path("copy"))).ListFiles(true).GetCount() == 0);
    copy.answersMode = 0;
    ASSERT_TRUE(copy.UploadSurveyData(Local("etude.que", "Q"), true, nullptr, "FR", "ID1", String(), 1));
    EXPECT_TRUE(server.site.Exists("copy/s.txt"));
    EXPECT_FALSE(server.site.Exists("copy/s.que"));
}

TEST_F(PublisherTest, LinkedFilesComeFromThePageFolderAndCyclesAreSentOnce)
{
    // The two pages link to each other, so the walk must remember what it has sent or it would
    // never end. The logo is linked through img/ but taken from the page's own folder, and
    // gone.png does not exist.
    const File home = Local("site/home.htm", "<a href=\"other.htm\">x</a><img src=\"img/logo.gif\"><img src=\"gone.png\">");
    (void)Local("site/other.htm", "<a href=\"home.htm\">back</a><link href=\"s.css\">");
    (void)Local("site/logo.gif", "GIF");
    (void)Local("site/s.css", "p{}");
    ASSERT_TRUE(publisher.PrepareDestination("ID1", "C1", 1, false));
    ASSERT_TRUE(publisher.UploadPageWithLinks(home, nullptr));
    EXPECT_EQ(server.site.Read("Pages/acc/s/logo.gif"), "GIF");
    EXPECT_EQ(server.site.Read("Pages/acc/s/s.css"), "p{}");
    EXPECT_EQ(server.Accepted("/acc/s/home.htm"), 1);
    EXPECT_EQ(server.Accepted("/acc/s/other.htm"), 1);
    // The missing image gives one warning and does not make the whole upload fail.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Fichier \"" + server.site.Path("local/site/gone.png") + "\" introuvable.");
}

TEST_F(PublisherTest, PagesKeepTheirTreeBelowTheBaseFolder)
{
    ASSERT_TRUE(publisher.PrepareDestination("ID1", "C1", 1, false));
    const std::vector<File> files = {Local("mm/a.htm", "A"), Local("mm/sub/deep/b.gif", "B")};
    // The base folder is cut from each path, so local/mm/sub/deep/b.gif is stored as
    // sub/deep/b.gif under the study.
    ASSERT_TRUE(publisher.UploadPages(files, File(FromStdString(server.site.Path("local/mm"))), nullptr));
    EXPECT_EQ(server.site.Read("Pages/acc/s/a.htm"), "A");
    EXPECT_EQ(server.site.Read("Pages/acc/s/sub/deep/b.gif"), "B");
}

TEST_F(PublisherTest, PageThatCannotBeCreatedStopsThePublication)
{
    ASSERT_TRUE(publisher.PrepareDestination("ID1", "C1", 1, false));
    Strings texts;
    texts.Add("<p>one</p>");
    texts.Add("<p>two</p>");
    (void)Local("keep.txt", "");
    // Writing keep.txt created the local folder, so one.htm can be made, while the folder of
    // two.htm does not exist.
    const File made(FromStdString(server.site.Path("local/one.htm")));
    const File impossible(FromStdString(server.site.Path("absent/two.htm")));
    EXPECT_FALSE(publisher.WriteAndUploadPages(texts, {made, impossible}, nullptr));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Cr\xE9" "ation de la page Web \"two.htm\" impossible.");
    // The first page could be written, yet it was not uploaded either: the failure on the second
    // stops the work before any upload reaches the account check.
    EXPECT_EQ(server.Checks(), 0);
}

TEST(OnlineAccountSetting, ReadsFlagLoginOnlyWhileNoneIsHeldAndPassword)
{
    const std::string folder = std::string(GetRunTempFolder().GetText()) + "/qol";
    (void)File(FromStdString(folder)).CreateDirectories();
    const std::string ini = folder + "/Talvek.ini";
    // The value holds flag, login and password separated by semicolons, with the password in its
    // base 36 form.
    std::ofstream(ini, std::ios::binary) << "[Publication]\r\nQOL=0;login;" << Std(String("s3cr\xE9t").ToBase36Groups())
                                         << "\r\n";
    // Only EXPECT checks follow, so a failed one still reaches PopSettingsFile and the pushed file
    // does not affect later tests.
    PushSettingsFile(FromStdString(ini));
    ::Setup setup;
    setup.Load();
    EXPECT_FALSE(setup.onlineAccount.flag);
    EXPECT_EQ(Std(setup.onlineAccount.login), "login");
    EXPECT_EQ(Std(setup.onlineAccount.password), "s3cr\xE9t");
    // The second Load reads the same file, but a login already held wins over the one in it.
    setup.onlineAccount.login = "kept";
    setup.Load();
    EXPECT_EQ(Std(setup.onlineAccount.login), "kept");
    PopSettingsFile();
}

} // namespace
