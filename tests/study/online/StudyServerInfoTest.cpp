/*
 * Checks what a study does when it is served online: reporting load as XML, opening from a path,
 * filling a shortcut page, reading companion settings, importing answers and translations, and
 * creating a record at login. The server report is driven by a fake whose clock and exchange list
 * are set before the report is written, and its text is then searched tag by tag. The file-based
 * tests write their inputs to a test folder first, call the study, then compare the study's state
 * or the files on disk. A second fake answers for the network import.
 */
#include "study/Study.h"
#include "core/text/StdString.h"

#include "study/online/StudyOnlineServices.h"
#include "study/online/StudyRequest.h"
#include "survey/files/DBase.h"
#include "tests/study/files/StudyFileTestSupport.h"
#include "tests/study/StudyTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace studytest;

namespace
{

// With the default values start and now are equal, so the server has run for zero seconds. A test
// that wants traffic sets the times and the exchanges before it calls Info.
class FakeServer : public ServerInfoSource
{
public:
    String GetProgramVersion() const override { return "9.1.0.2"; }
    String GetProgramFile() const override { return String(); }
    // A lone byte above ASCII. The escape stops before t, which is not a hex digit, so the name
    // has four bytes.
    String GetHost() const override { return "h\xF4te"; }
    String GetAccountsUrl() const override { return "https://a/"; }
    std::int64_t GetStartTime() const override { return start; }
    std::int64_t GetNow() const override { return now; }
    std::vector<ServerExchange> GetExchanges() const override { return exchanges; }
    String GetLanguageCode() const override { return "FR"; }

    std::int64_t start = 1000000;
    std::int64_t now = 1000000;
    std::vector<ServerExchange> exchanges;
};

// Returns the text between the first opening and first closing tag of that name, or "(none)" when
// either is absent, so a missing element shows up plainly in a failed comparison. A tag with
// attributes is not matched, which is why the values element is looked up with find instead.
std::string Element(const std::string& xml, const std::string& name)
{
    const std::size_t start = xml.find("<" + name + ">");
    const std::size_t end = xml.find("</" + name + ">");
    if (start == std::string::npos || end == std::string::npos)
        return "(none)";
    // The 2 stands for the angle brackets of the opening tag. For <ko_in>0</ko_in>, start is 0 and
    // end is 8, so the text begins at 0 + 5 + 2 = 7 and is 8 - 0 - 5 - 2 = 1 character long.
    return xml.substr(start + name.size() + 2, end - start - name.size() - 2);
}

class StudyServerInfoTest : public ::testing::Test
{
protected:
    StudyServerInfoTest()
    {
        study.SetDatabase(MakeDatabase("/tmp/info.que"));
        study.version = "9.0";
    }
    std::string Info()
    {
        String out;
        study.WriteServerInfo(out, "http://server/", server);
        return ToStdString(out);
    }

    // Members are built in this order and destroyed in reverse, so the environment exists before
    // the study and outlives it.
    StudyEnvironment environment;
    Study study;
    FakeServer server;
};

// Uptime is zero here, so a load computed over the elapsed time would divide by zero; the report
// must give 0% in the four windows instead.
TEST_F(StudyServerInfoTest, NoTrafficGivesZeroEvenInTheFirstSecond)
{
    const std::string xml = Info();
    EXPECT_EQ(Element(xml, "charge"), "0%, 0%, 0%, 0%");
    EXPECT_EQ(Element(xml, "ko_in"), "0, 0, 0, 0");
    EXPECT_EQ(Element(xml, "ko_out"), "0, 0, 0, 0");
    EXPECT_EQ(Element(xml, "nrequests"), "0, 0, 0, 0");
    EXPECT_EQ(Element(xml, "nrequests10"), "0, 0, 0, 0");
    EXPECT_EQ(Element(xml, "urlserver"), "http://server/");
    EXPECT_EQ(Element(xml, "variables"), "Q1;Q2;Age");
    EXPECT_EQ(xml.find("<values"), std::string::npos);
    // If <talvek> were missing, find would return npos, the largest value, and the comparison
    // would fail.
    EXPECT_LT(xml.find("<talvek>"), xml.find("<study>"));
}

// The four figures of an element are cumulative windows, shortest first. The divisors used for the
// load below are milliseconds per percent, so 3000, 6000, 18000 and 36000 mean windows of 300,
// 600, 1800 and 3600 seconds. An exchange 500 s old is therefore left out of the first figure and
// counted in the other three.
TEST_F(StudyServerInfoTest, LoadAndTrafficByWindow)
{
    // An uptime of 100000 s is longer than the widest window, so the server has been running for
    // the whole of each one.
    server.start = 0;
    server.now = 100000;
    // 100 s ago, 500 s ago and 1000 s ago.
    server.exchanges = {{server.now - 100, 12000, 2048, 1024},
                        {server.now - 500, 3000, 1024, 512},
                        {server.now - 1000, 600000, 512, 0}};
    const std::string xml = Info();
    EXPECT_EQ(Element(xml, "nrequests"), "1, 2, 3, 3");
    // Counts the exchanges that took more than ten seconds: those of 12000 ms and 600000 ms
    // qualify, the one of 3000 ms does not.
    EXPECT_EQ(Element(xml, "nrequests10"), "1, 1, 2, 2");
    // Bytes are summed per window and shown in units of 1024: 2048 gives 2, 3072 gives 3, and
    // 3584, which is 3.5, shows as 4.
    EXPECT_EQ(Element(xml, "ko_in"), "2, 3, 4, 4");
    EXPECT_EQ(Element(xml, "ko_out"), "1, 2, 2, 2");
    // 12000 / 3000, 15000 / 6000, 615000 / 18000, 615000 / 36000.
    EXPECT_EQ(Element(xml, "charge"), "4%, 2%, 34%, 17%");
}

// A signature is stored with its two-letter language code in front of the text. The code becomes
// the element name in lower case and the rest goes into a CDATA section.
TEST_F(StudyServerInfoTest, HostedValuesAndSignatures)
{
    study.maxReplies = 50;
    study.signatures.AddString("FRBonjour");
    const std::string xml = Info();
    EXPECT_NE(xml.find("<values maxrep=\"50\" expire=\"\"/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<fr><![CDATA[Bonjour]]></fr>"), std::string::npos) << xml;
}

// A questionnaire with no study file beside it still opens as a study. A path with nothing behind
// it, or one whose .hyp neighbour is not a study, gives null.
TEST(StudyServerOpenTest, OpensStudyFilesAndBareQuestionnaires)
{
    StudyEnvironment environment;
    ShellValuesScope shell;
    const std::string folder = TestFolder("online_open");
    const File questionnaire((folder + "/bare.que").c_str());
    {
        // The database lives in this inner block so that it is gone before the server opens the
        // same file.
        auto database = MakeDatabase(questionnaire);
        ASSERT_TRUE(database->WriteQuestionnaireFile(questionnaire, true));
    }
    std::unique_ptr<Study> bare = Studies::OpenForServer(questionnaire, false);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->GetSurvey()->GetQuestionCount(), 3);
    EXPECT_FALSE(Studies::OpenForServer(File((folder + "/none.que").c_str()), true));
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the study is opened.
        std::ofstream(folder + "/broken.hyp") << "not a study";
    }
    EXPECT_FALSE(Studies::OpenForServer(File((folder + "/broken.que").c_str()), true));
}

TEST(StudyShortcutTest, TemplateTakesTheAddressAndTheQuery)
{
    StudyEnvironment environment;
    const std::string folder = TestFolder("online_shortcut");
    const std::string file = folder + "/Raccourci.htm";
    std::ofstream(file, std::ios::binary) << "<a href=\"EnqueteQuorin/x\">RequeteQuorin</a>\nEnqueteQuorin\n";
    environment.settings.languageFiles["Raccourci.htm"] = file;
    Study study;
    String html;
    study.BuildShortcutPage(html, "t", "http://h/s/", "?query=home");
    EXPECT_EQ(ToStdString(html), "<a href=\"http://h/s/x\">?query=home</a>\r\nhttp://h/s\r\n");
}

TEST(StudyShortcutTest, CompanionSettingsAreReadOverTheStudys)
{
    StudyEnvironment environment;
    const std::string folder = TestFolder("online_companion");
    Study study;
    study.path = File((folder + "/etude.hyp").c_str());
    // No etude.xml exists beside the study yet, so there is nothing to read and the call reports
    // false.
    EXPECT_FALSE(study.ReloadPublishSettings());
    std::ofstream(folder + "/etude.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<quorin><talvek version=\"9.0.0.0\"><publish>"
           "<login1>secret</login1><forbidden>input</forbidden></publish></talvek></quorin>\r\n";
    ASSERT_TRUE(study.ReloadPublishSettings());
    EXPECT_EQ(ToStdString(study.forbiddenPages), "input");
    // A clear password of the companion file is only kept as its hash.
    EXPECT_EQ(ToStdString(study.accessPasswords[1]).find("secret"), std::string::npos);
    // The mask 2 is 1 << 1, the bit of password 1. The login is given the clear word, so it must
    // match what was stored as a hash.
    study.accessMask = 2;
    EXPECT_EQ(study.CheckLogin(1, "secret", false), 1);
}

} // namespace

namespace
{

// Hands out a questionnaire that the test wrote.
class FakeNetImporter : public NetSurveyImporter
{
public:
    // With no file set the import reports failure, which the study turns into -1; the test relies
    // on this for its first call.
    bool ImportNetSurvey(const String& address, String& questionnaire) override
    {
        asked = ToStdString(address);
        questionnaire = file.c_str();
        return !file.empty();
    }
    std::string file;
    std::string asked;
};

// The study starts with five records and the fetched file has three, which are appended as records
// 5 to 7. Q1 and Age exist on both sides and are copied by name; Q2 is absent from the fetched
// file and stays missing, and Other has no counterpart in the study.
TEST(StudySurveyImportTest, PairsQuestionsByName)
{
    StudyEnvironment environment;
    ShellValuesScope shell;
    const std::string folder = TestFolder("online_survey_import");
    const File fetchedFile((folder + "/fetched.que").c_str());
    {
        DBase fetched(fetchedFile, "test");
        fetched.SetDatabaseFile(fetchedFile);
        fetched.SetRecordCount(3);
        SetCodes(*AddQuestion(fetched, TypeClosed, "Q1", "a;b;c"), {3, 2, 1});
        SetNumbers(*AddQuestion(fetched, TypeNumeric, "Age"), {61, 62, 63});
        AddQuestion(fetched, TypeText, "Other");
        ASSERT_TRUE(fetched.WriteQuestionnaireFile(fetchedFile, true));
    }
    const File own((folder + "/own.que").c_str());
    Study study;
    study.SetDatabase(MakeDatabase(own));
    ASSERT_TRUE(study.GetSurvey()->WriteQuestionnaireFile(own, true));
    FakeNetImporter importer;
    ScopedService<NetSurveyImporter> installed(&importer);
    EXPECT_EQ(study.ImportSurveyAnswers("ftp://h/fetched.que", false), -1);
    importer.file = ToStdString(fetchedFile);
    EXPECT_EQ(study.ImportSurveyAnswers("ftp://h/fetched.que", false), 3);
    // The reference is used again after the replacing import, so the study must keep the same
    // survey object through it.
    Survey& survey = *study.GetSurvey();
    ASSERT_EQ(survey.GetRecordCount(), 8);
    EXPECT_EQ(survey.FindQuestion("Q1")->GetClosedAnswer(5, 0), 3);
    EXPECT_EQ(survey.FindQuestion("Age")->GetNumericValue(7, 0), 63);
    EXPECT_TRUE(survey.FindQuestion("Q2")->IsMissing(6, false));
    // Replacing: the answers file on disk keeps none of the former answers.
    EXPECT_EQ(study.ImportSurveyAnswers("ftp://h/fetched.que", true), 3);
    EXPECT_EQ(survey.GetRecordCount(), 3);
    DBase reread(own, "test");
    reread.SetDatabaseFile(own);
    ASSERT_EQ(reread.ReadQuestionnaireFile(own, 0, false), SurveyReadResult::Read);
    ASSERT_EQ(reread.ReadDataFile(own, false), SurveyReadResult::Read);
    EXPECT_EQ(reread.GetRecordCount(), 3);
}

// The login key is looked up in the panel, and the values of the record that holds it are copied
// to a new record of the study. An empty key, or one the panel does not hold, gives -1.
TEST(StudyLinkedLoginTest, LinkedStudyGivesTheObservationItsValues)
{
    StudyEnvironment environment;
    ShellValuesScope shell;
    const std::string folder = TestFolder("online_linked");
    std::ofstream(folder + "/panel.hyp") << "linked";
    Study panel;
    panel.path = File((folder + "/panel.hyp").c_str());
    panel.SetDatabase(MakeDatabase(File((folder + "/panel.que").c_str())));
    Question* key = AddQuestion(*panel.GetSurvey(), TypeCode, "CLE");
    key->SetSystemKind(2);
    key->SetValueText(3, "P-4", -1);

    Study study;
    study.path = File((folder + "/etude.hyp").c_str());
    study.SetDatabase(MakeDatabase(File((folder + "/etude.que").c_str())));
    study.identifierSource = 3;
    study.identifierStudy = "panel";
    study.identifierAccount = folder.c_str();
    String message;
    EXPECT_EQ(study.CreateRecordForLogin(StudyRequest::FromText(""), "", "", message), -1);
    EXPECT_EQ(study.CreateRecordForLogin(StudyRequest::FromText(""), "P-9", "", message), -1);
    const int o = study.CreateRecordForLogin(StudyRequest::FromText(""), "P-4", "", message);
    // Records count from 0 and the study had five, so 5 also shows that the two refused logins
    // added none.
    ASSERT_EQ(o, 5);
    // Observation 3 of the panel: Q1 3, Q2 1, Age 50.
    EXPECT_EQ(study.GetSurvey()->FindQuestion("Q1")->GetClosedAnswer(o, 0), 3);
    EXPECT_EQ(study.GetSurvey()->FindQuestion("Age")->GetNumericValue(o, 0), 50);
}

} // namespace

namespace
{

// Columns are matched by the code in the header row, whatever its case or position: FR is the
// third column but fills list 0, and en fills list 1. The XX column is dropped. The header is not
// counted, so three lines give two texts.
TEST(StudyTranslationsImportTest, ColumnsByLanguageAndEmptyTextsForTheOthers)
{
    StudyEnvironment environment;
    ShellValuesScope shell;
    const std::string folder = TestFolder("online_translations");
    Study study;
    study.path = File((folder + "/etude.hyp").c_str());
    study.SetDatabase(MakeDatabase(File((folder + "/etude.que").c_str())));
    EXPECT_FALSE(study.ImportTranslations((folder + "/none.txt").c_str()));
    std::ofstream(folder + "/etudeEN.txt", std::ios::binary) << "en\tXX\tFR\r\nHello\tx\tBonjour\r\nYes\tx\tOui\r\n";
    ASSERT_TRUE(study.ImportTranslations((folder + "/etudeEN.txt").c_str()));
    const std::vector<Strings>& lists = Sheets(study).translations;
    ASSERT_EQ(lists.size(), 5u);
    ASSERT_EQ(lists[0].GetCount(), 2);
    EXPECT_EQ(ToStdString(*lists[0][0]), "Bonjour");
    ASSERT_EQ(lists[1].GetCount(), 2);
    EXPECT_EQ(ToStdString(*lists[1][1]), "Yes");
    ASSERT_FALSE(lists[2].IsEmpty());
    // A language with no column still gets entries, empty ones, so its list stays as long as the
    // others.
    EXPECT_EQ(ToStdString(*lists[2][0]), "");
    EXPECT_EQ(lists[4].GetCount(), 2);
    // The test did not write this file itself, so the import must have saved the study.
    EXPECT_TRUE(std::filesystem::exists(folder + "/etude.hyp"));
}

} // namespace
