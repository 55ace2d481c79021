/*
 * Publishes a small study through Document::PublishCopy with a fake host and checks what would be
 * sent, in which order, and what the run leaves in the document. The fixture writes the study, its
 * questionnaire, a translation and a picture into a test folder; a test then sets the fake's
 * public fields, publishes, and compares the list of steps the fake kept. Two further traces are
 * read back from disk: the summary page publication.htm and the addresses handed to the shell
 * opener. The opener runs as a separate process, so its record has to be waited for.
 */
#include "study/document/Document.h"
#include "core/text/StdString.h"
#include "core/time/DateTime.h"

#include "platform/win/MessageBox.h"
#include "study/profiles/Report.h"
#include "study/online/StudyOnlineServices.h"
#include "survey/files/DBase.h"
#include "survey/SystemVariables.h"
#include "tests/study/files/StudyFileTestSupport.h"
#include "tests/study/StudyTestSupport.h"
#include "ui/sys/ShellServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <filesystem>
#include <fstream>
#include <string>

using namespace studytest;

namespace
{

// Records what would go to the host.
class FakePublication : public PublicationSession
{
public:
    bool IsFormMode() const override { return true; }
    String GetPageName() const override { return "etude-web"; }
    int GetControlSwitch(int which) const override { return switches[which]; }
    String GetBaseUrl() const override { return "https://host/etude/"; }
    bool Prepare(const String&, const String&, int, bool) override { return true; }
    // Keeps the observation count for the test and answers with confirm. The call adds nothing to
    // sent, so a cancelled publication can be recognised by an empty list.
    bool ShowCopyDialog(int observations, std::int64_t) override
    {
        shownWith = observations;
        return confirm;
    }
    int GetAnswersMode() const override { return 0; }
    bool SendsReferencedFiles() const override { return false; }
    void RequestClose() override { sent.push_back("close"); }
    bool Connect() override
    {
        sent.push_back("connect");
        return true;
    }
    bool SendQuestionnaire(const String&, int) override
    {
        sent.push_back("questionnaire");
        return true;
    }
    bool SendFile(const String& local, const String& remote, bool scripts) override
    {
        // An entry reads: local name without its folder, ">", remote name, then a mark when
        // scripts is true. The translation file thus gives "etudeEN.txt>etude-webEN.txt
        // (scripts)".
        sent.push_back(ToStdString(File(local).GetName()) + ">" + ToStdString(remote) + (scripts ? " (scripts)" : ""));
        return true;
    }
    String GetOpenAddress() const override { return "https://host/etude/etude-web.hyp?query=home&pwd=x"; }
    String GetDestinationText() const override { return destination; }
    String GetManagementAddress() const override { return management; }
    String GetServiceAccountAddress() const override { return serviceAccount; }
    bool OpensSummaryPage() const override { return summaryOnOpen; }
    bool IsLocalExport() const override { return local; }
    bool WritePages(Study&, Sheet*, Report* report) override
    {
        sent.push_back(report ? "write pages of " + ToStdString(report->name) : std::string("write pages"));
        return true;
    }
    bool PrepareFolders() override
    {
        sent.push_back("folders");
        return true;
    }
    bool SendApplet() override
    {
        sent.push_back("applet");
        return true;
    }
    bool SendPages() override
    {
        sent.push_back("pages");
        return true;
    }

    bool local = false;
    String destination;
    String management;
    String serviceAccount;
    bool summaryOnOpen = false;
    int switches[6] = {1, 1, 0, 0, 0, 0};
    bool confirm = true;
    int shownWith = -1;
    // Grows over successive publications, as nothing here empties it. Tests that publish in a loop
    // therefore look at the document or at the opened addresses instead.
    std::vector<std::string> sent;
};

class DocumentPublishTest : public ::testing::Test
{
protected:
    DocumentPublishTest()
    {
        folder = TestFolder("online_publish");
        const File questionnaire((folder + "/etude.que").c_str());
        auto database = MakeDatabase(questionnaire);
        // A question named CLE that is no key.
        AddQuestion(*database, TypeText, "CLE");
        // The file is written while database still owns the survey; the next line moves it into
        // the document and leaves this pointer null.
        EXPECT_TRUE(database->WriteQuestionnaireFile(questionnaire, true));
        document.SetDatabase(std::move(database));
        document.path = File((folder + "/etude.hyp").c_str());
        // Two languages are declared but only the EN file is created below. The expected list of
        // sent files has no entry for DE, so a language without a file is passed over.
        document.languages.AddString("EN");
        document.languages.AddString("DE");
        std::ofstream(folder + "/etude.hyp") << "study";
        std::ofstream(folder + "/etudeEN.txt") << "translations";
        // The picture lies two folders below multimedia, yet is expected as "pic.png>pic.png": the
        // search goes down into sub-folders and the remote name drops them.
        std::filesystem::create_directories(folder + "/multimedia/pages/more");
        std::ofstream(folder + "/multimedia/pages/more/pic.png") << "png";
        document.pages.AddString("questionnaire");
        document.requests.AddString("query=input&form=0");
        document.afterSaveType = 1;
        // The two parameters and showKey start away from the values expected after publishing (-1,
        // empty and 0), so that their reset can be seen.
        document.afterSaveParam1 = 2;
        document.afterSaveParam2 = "x";
        document.showKey = 1;
        // What the publication opens at its end is recorded, not shown.
        // Each test its own files: an opener still running from the test
        // before cannot write into this one's record.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        opened = folder + "/opened-" + test + ".txt";
        const std::string opener = folder + "/opener-" + test + ".sh";
        // The script adds its first argument as a line of its own, and >> keeps the earlier ones,
        // so several openings give several lines. The path stands in single quotes for the shell
        // and must not contain one.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        SetShellOpener(opener.c_str());
    }
    ~DocumentPublishTest() override { SetShellOpener(""); }

    // The addresses opened so far, once as many as expected have come (the
    // opener runs on its own); a short wait when none is expected.
    std::vector<std::string> Opened(std::size_t expected)
    {
        std::vector<std::string> lines;
        // With something expected the loop polls up to 300 times 10 ms, about 3 s, and leaves as
        // soon as enough lines are there. With none expected it runs its full 300 times 1 ms,
        // giving an unwanted opening about 0.3 s to show up. The file is read from its start at
        // each pass, hence the clear.
        for (int i = 0; i < 300; i++)
        {
            lines.clear();
            std::ifstream in(opened);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            if (expected > 0 && lines.size() >= expected)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(expected > 0 ? 10 : 1));
        }
        // A test that publishes several times must not count an address twice. Removing a file
        // that was never written is no error.
        std::filesystem::remove(opened);
        return lines;
    }

    StudyEnvironment environment;
    ShellValuesScope shell;
    std::string folder;
    std::string opened;
    Document document;
    FakePublication publication;
};

TEST_F(DocumentPublishTest, TheSheetsWebFilesGoAfterTheReferencedFiles)
{
    std::ofstream(folder + "/lien.htm") << "page";
    Sheets(document).webFiles = {folder + "/lien.htm"};
    ASSERT_TRUE(document.PublishCopy(nullptr, nullptr, publication, false));
    const auto& sent = publication.sent;
    const auto web = std::find(sent.begin(), sent.end(), "lien.htm>lien.htm");
    const auto translation = std::find(sent.begin(), sent.end(), "etudeEN.txt>etude-webEN.txt (scripts)");
    const auto pages = std::find(sent.begin(), sent.end(), "pic.png>pic.png");
    ASSERT_NE(web, sent.end());
    EXPECT_LT(translation, web);
    EXPECT_LT(web, pages);
}

TEST_F(DocumentPublishTest, CancellingTheCopyDialogSendsNothing)
{
    publication.confirm = false;
    // Counted beforehand because publishing adds questions to the survey. After a refusal the
    // survey and the after-save settings have to be as they were.
    const int questions = document.GetSurvey()->GetQuestionCount();
    EXPECT_FALSE(document.PublishCopy(nullptr, nullptr, publication, false));
    EXPECT_EQ(publication.shownWith, 5);
    EXPECT_TRUE(publication.sent.empty());
    EXPECT_EQ(document.GetSurvey()->GetQuestionCount(), questions);
    EXPECT_EQ(document.afterSaveParam1, 2);
}

TEST_F(DocumentPublishTest, PublishingSendsTheFilesInOrder)
{
    const int questions = document.GetSurvey()->GetQuestionCount();
    ASSERT_TRUE(document.PublishCopy(nullptr, nullptr, publication, false));
    // The host is asked to close the study before the connection is made. The study and its
    // translation take the online page name, etude becoming etude-web with the EN suffix kept,
    // while the picture and the page named in the pages list keep theirs.
    const std::vector<std::string> expected = {"close",
                                               "connect",
                                               "questionnaire",
                                               "etude.hyp>etude-web.hyp",
                                               "etudeEN.txt>etude-webEN.txt (scripts)",
                                               "pic.png>pic.png",
                                               "questionnaire.htm>questionnaire.htm"};
    EXPECT_EQ(publication.sent, expected);
    // The key and the entry date were asked; the key takes a name of its own.
    Survey& survey = *document.GetSurvey();
    ASSERT_EQ(survey.GetQuestionCount(), questions + 2);
    // Looked up by kind, since by name CLE finds the plain question of the fixture. That question
    // keeps its name, and the added key moves on to CLE1.
    const Question* key = survey.FindQuestionBySystemKind(SystemKindKey);
    ASSERT_TRUE(key);
    EXPECT_EQ(ToStdString(key->GetName()), "CLE1");
    EXPECT_TRUE(survey.FindQuestionBySystemKind(SystemKindEntryDate));
    EXPECT_EQ(ToStdString(survey.FindQuestion("CLE")->GetName()), "CLE");
    // The message after saving keeps no page, text or address.
    EXPECT_EQ(document.afterSaveParam1, -1);
    EXPECT_TRUE(document.afterSaveParam2.IsEmpty());
    EXPECT_EQ(document.showKey, 0);
    EXPECT_EQ(ToStdString(document.onlineName), "etude-web");
    const std::string summary = ReadFileBytes(folder + "/publication.htm");
    EXPECT_NE(summary.find("href=\"https://host/etude/questionnaire.htm\""), std::string::npos) << summary;
}

TEST_F(DocumentPublishTest, AFileShownAfterSavingIsAddressedFromTheHostsRoot)
{
    std::ofstream(folder + "/merci.htm") << "merci";
    // A published copy gets the base address followed by the bare file name. A local export gets
    // the name alone, which a page in the same folder can follow.
    struct Case
    {
        bool local;
        const char* url;
    } cases[] = {{false, "https://host/etude/merci.htm"}, {true, "merci.htm"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.local);
        publication.local = c.local;
        document.afterSaveType = 2;
        document.afterSaveParam2 = String((folder + "/merci.htm").c_str());
        document.afterSaveUrl.Clear();
        ASSERT_TRUE(document.PublishCopy(nullptr, nullptr, publication, false));
        EXPECT_EQ(ToStdString(document.afterSaveUrl), c.url);
    }
}

TEST_F(DocumentPublishTest, TheSummaryDatesTheCopyAndLinksToTheManagementPage)
{
    publication.destination = "Serveur d'enquêtes \"http://h\" (http://h/acc/etude-web)";
    publication.management = "http://h/acc/etude-web/etude-web.hyp?lang=FR&query=home";
    document.pages.AddString("gestion");
    document.requests.AddString("query=home&lang=FR");
    ASSERT_TRUE(document.PublishCopy(nullptr, nullptr, publication, false));
    const std::string summary = ReadFileBytes(folder + "/publication.htm");
    // The accented months are spelled in the single-byte Windows encoding. "d\xE9" and "cembre"
    // are separate literals because c and e are hex digits and would be read into the escape.
    static const char* const months[] = {"janvier", "f\xE9vrier", "mars", "avril", "mai", "juin", "juillet",
                                         "ao\xFBt", "septembre", "octobre", "novembre", "d\xE9" "cembre"};
    DateTime now;
    now.SetNow();
    // The space in front keeps a day such as 3 from matching inside 13 or 23. The month counts
    // from 1 and the table from 0, hence the subtraction.
    const std::string dateLine = " " + std::to_string(now.day) + " " + months[now.month - 1] + " " +
                                 std::to_string(now.year);
    EXPECT_NE(summary.find(dateLine), std::string::npos) << summary;
    EXPECT_NE(summary.find("(http://h/acc/etude-web)"), std::string::npos);
    EXPECT_NE(summary.find("href=\"http://h/acc/etude-web/etude-web.hyp?lang=FR&query=home\""), std::string::npos)
        << summary;
}

TEST_F(DocumentPublishTest, ALocalExportWritesItsPagesAndNoSummary)
{
    publication.local = true;
    // A summary already in the folder would make the last check fail though this run wrote none.
    std::filesystem::remove(folder + "/publication.htm");
    ASSERT_TRUE(document.PublishCopy(nullptr, nullptr, publication, false));
    // Here the pages are written before anything is sent, and neither the .hyp nor the translation
    // appears in the list; the folders and the applet are sent instead.
    const std::vector<std::string> expected = {"write pages", "close",   "connect",         "questionnaire",
                                               "folders",     "applet",  "pic.png>pic.png", "pages"};
    EXPECT_EQ(publication.sent, expected);
    EXPECT_FALSE(std::filesystem::exists(folder + "/publication.htm"));
}

TEST_F(DocumentPublishTest, TheSummaryLinksToTheServiceAccountByItsLoginAlone)
{
    publication.serviceAccount = "https://service/comptes?login=moi";
    ASSERT_TRUE(document.PublishCopy(nullptr, nullptr, publication, false));
    const std::string summary = ReadFileBytes(folder + "/publication.htm");
    EXPECT_NE(summary.find("<a href=\"https://service/comptes?login=moi\" target=\"_blank\">Acc\xE9" "der \xE0 QuorinOnline</a>"),
              std::string::npos)
        << summary;
    EXPECT_EQ(summary.find("pwd"), std::string::npos);
    EXPECT_EQ(summary.find("environnement de gestion"), std::string::npos);
    (void)Opened(1);
}

TEST_F(DocumentPublishTest, TheEndOpensTheManagementPageOrTheSummaryOrTheExportedPage)
{
    const std::string summary = folder + "/publication.htm";
    const std::string management = "https://host/etude/etude-web.hyp?query=home&pwd=x";
    struct Case
    {
        const char* name;
        bool local;
        bool open;
        bool summaryOnOpen;
        std::vector<std::string> opened;
    };
    // With open set, the address from GetOpenAddress is opened, unless summaryOnOpen turns a
    // published copy to its summary. Without open, a published copy still shows the summary, and a
    // local export, which has none, opens nothing.
    const Case cases[] = {
        {"published, open", false, true, false, {management}},
        {"published, not open", false, false, false, {summary}},
        {"test account, open", false, true, true, {summary}},
        {"local, open", true, true, false, {management}},
        {"local, not open", true, false, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        publication.local = c.local;
        publication.summaryOnOpen = c.summaryOnOpen;
        ASSERT_TRUE(document.PublishCopy(nullptr, nullptr, publication, c.open));
        EXPECT_EQ(Opened(c.opened.size()), c.opened);
    }
}

TEST_F(DocumentPublishTest, ALocalExportOfAReportHandsTheReportToThePagesStep)
{
    publication.local = true;
    Report* report = document.AddReport();
    ASSERT_NE(report, nullptr);
    report->name = "Bilan";
    ASSERT_TRUE(document.PublishCopy(nullptr, report, publication, false));
    ASSERT_FALSE(publication.sent.empty());
    EXPECT_EQ(publication.sent.front(), "write pages of Bilan");
}

} // namespace
