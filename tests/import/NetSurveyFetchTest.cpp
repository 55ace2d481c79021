/*
 * Runs the survey fetch against real files and a small HTTP server on this machine. The helpers
 * build a folder holding a questionnaire (.que) and, on request, answers (.rep) and open answers
 * (.ouv). Each import is then judged by the bytes of the copies it leaves behind. The path handed
 * back by ImportNetSurvey leads to the other two copies, which differ from it only in extension.
 * Two table tests cover how an address is turned into a base and into a name, and the last test
 * covers the service slot.
 */
#include "import/NetSurveyFetch.h"

#include "core/Service.h"
#include "core/io/OutputStream.h"
#include "tests/support/TestOutput.h"
#include "tests/web/client/ClientTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

// A file that can't be opened gives an empty string rather than an error, so comparing with
// non-empty bytes also proves that the file exists.
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream closes on return, so the bytes are on disk before a fetch reads them.
void WriteWhole(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Swaps the last four characters for the extension, so the name must end in a dot and three
// letters: "poll.que" with ".rep" gives "poll.rep".
std::string WithExtension(const String& questionnaire, const char* extension)
{
    std::string path = Std(questionnaire);
    return path.substr(0, path.size() - 4) + extension;
}

// A survey folder of the test's own with the files asked for.
std::filesystem::path MakeSurveyFolder(bool answers, bool openAnswers)
{
    const std::filesystem::path folder = testsupport::PerTestOutput("netsurvey") / "surveys";
    // Clears what an earlier run left; otherwise an old poll.rep would still lie there when the
    // test asks for no answers.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    WriteWhole(folder / "poll.que", "questionnaire bytes");
    if (answers)
        WriteWhole(folder / "poll.rep", "answer bytes");
    if (openAnswers)
        WriteWhole(folder / "poll.ouv", "open bytes");
    return folder;
}

// Content-Length is counted from the body, so the client knows where the reply ends: "no" is
// announced as 2 bytes.
std::string HttpReply(const std::string& status, const std::string& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace

TEST(NetSurveyRemoteBase, KeepsHostPortAndFolderAndDropsTheExtension)
{
    struct Case
    {
        const char* address;
        const char* base;
    };
    const Case cases[] = {
        {"ftp://host/surveys/poll.que", "ftp://host/surveys/poll"},
        {"http://127.0.0.1:8080/a/b.que", "http://127.0.0.1:8080/a/b"},
        {"https://host.example/poll", "https://host.example/poll"},
        {"/data/x/poll.que", "/data/x/poll"},
        {"file:///data/x/poll.que", "/data/x/poll"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(Std(NetSurveyRemoteBase(c.address)), c.base);
    }
}

// The name a downloaded survey is proposed to be saved under; an address
// ending in "/" once gave an empty name (".que").
TEST(NetSurveyName, IsTheLastNamedPartOfThePathElseTheHost)
{
    struct Case
    {
        const char* address;
        const char* name;
    };
    // Query and fragment are cut before the last slash is looked for: "get.php?id=3/4" gives
    // "get", not "4". Trailing slashes are skipped, so "a/b//" gives "b". With no path part left
    // the host serves, without its port.
    const Case cases[] = {
        {"http://host.example/surveys/poll.que", "poll"},
        {"http://host.example/surveys/", "surveys"},
        {"ftp://host.example/a/b//", "b"},
        {"https://host.example", "host.example"},
        {"https://host.example/", "host.example"},
        {"http://127.0.0.1:8080/", "127.0.0.1"},
        {"http://host.example/get.php?id=3/4", "get"},
        {"http://host.example/?id=3", "host.example"},
        {"http://host.example/polls/#top", "polls"},
        {"/data/x/poll.que", "poll"},
        {"file:///data/x/", "x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(Std(NetSurveyName(c.address)), c.name);
    }
}

// One fetch object is used twice here, because the second import is what has to clear away the
// copies of the first.
TEST(NetSurveyFetch, LocalPathCopiesTheThreeFilesAndTheNextFetchRemovesThem)
{
    const std::filesystem::path folder = MakeSurveyFolder(true, true);
    NetSurveyFetch fetch;
    String questionnaire;
    ASSERT_TRUE(fetch.ImportNetSurvey((folder / "poll.que").string().c_str(), questionnaire));
    EXPECT_EQ(ReadWhole(Std(questionnaire)), "questionnaire bytes");
    EXPECT_EQ(ReadWhole(WithExtension(questionnaire, ".rep")), "answer bytes");
    EXPECT_EQ(ReadWhole(WithExtension(questionnaire, ".ouv")), "open bytes");
    // The fetched copies are the fetch's own, not the source files.
    EXPECT_NE(Std(questionnaire), (folder / "poll.que").string());

    String second;
    ASSERT_TRUE(fetch.ImportNetSurvey(("file://" + (folder / "poll.que").string()).c_str(), second));
    EXPECT_FALSE(std::filesystem::exists(Std(questionnaire)));
    EXPECT_FALSE(std::filesystem::exists(WithExtension(questionnaire, ".rep")));
    // Deleting takes the fetch's own copies and must leave the source folder alone.
    fetch.DeleteFetchedFiles();
    EXPECT_FALSE(std::filesystem::exists(Std(second)));
    EXPECT_TRUE(std::filesystem::exists(folder / "poll.que"));
}

// Only the questionnaire is required: absent answer files neither fail the import nor leave empty
// files beside the copy.
TEST(NetSurveyFetch, QuestionnaireAloneIsASurveyWithoutAnswers)
{
    const std::filesystem::path folder = MakeSurveyFolder(false, false);
    NetSurveyFetch fetch;
    String questionnaire;
    ASSERT_TRUE(fetch.ImportNetSurvey((folder / "poll.que").string().c_str(), questionnaire));
    EXPECT_EQ(ReadWhole(Std(questionnaire)), "questionnaire bytes");
    EXPECT_FALSE(std::filesystem::exists(WithExtension(questionnaire, ".rep")));
    EXPECT_FALSE(std::filesystem::exists(WithExtension(questionnaire, ".ouv")));
}

TEST(NetSurveyFetch, MissingQuestionnaireOrOtherSchemeFails)
{
    const std::filesystem::path folder = MakeSurveyFolder(true, true);
    const std::string missing = (folder / "absent.que").string();
    // A local file that isn't there and two schemes that are not handled have to fail in the same
    // way, with false and an empty path.
    for (const std::string& address : {missing, std::string("gopher://host/poll.que"), std::string("mailto:x")})
    {
        SCOPED_TRACE(address);
        NetSurveyFetch fetch;
        String questionnaire;
        EXPECT_FALSE(fetch.ImportNetSurvey(address.c_str(), questionnaire));
        EXPECT_TRUE(questionnaire.IsEmpty());
    }
}

// The server knows the questionnaire and the open answers but not the answers. The import must
// succeed all the same and go on to the third file after the refusal of the second.
TEST(NetSurveyFetch, HttpFetchesBesideTheQuestionnaireAndSkipsAMissingAnswersFile)
{
    ClientSettingsScope scope;
    LocalServer server(
        [](const std::string& request) {
            // rfind from position 0 tests for a prefix. The space after the path makes the match
            // exact, since it ends the path in an HTTP request line.
            if (request.rfind("GET /surveys/poll.que ", 0) == 0)
                return HttpReply("200 OK", "remote questionnaire");
            if (request.rfind("GET /surveys/poll.ouv ", 0) == 0)
                return HttpReply("200 OK", "remote open answers");
            // The request for poll.rep ends up here.
            return HttpReply("404 Not Found", "not here");
        },
        3);
    NetSurveyFetch fetch;
    String questionnaire;
    const std::string address = "http://127.0.0.1:" + PortText(server.GetPort()) + "/surveys/poll.que";
    ASSERT_TRUE(fetch.ImportNetSurvey(address.c_str(), questionnaire));
    EXPECT_EQ(ReadWhole(Std(questionnaire)), "remote questionnaire");
    EXPECT_FALSE(std::filesystem::exists(WithExtension(questionnaire, ".rep")));
    EXPECT_EQ(ReadWhole(WithExtension(questionnaire, ".ouv")), "remote open answers");
    const std::vector<std::string> requests = server.GetRequests();
    // Stops the test on a wrong count, since the next line indexes the list.
    ASSERT_EQ(requests.size(), 3u);
    // The second request is for the answers, which fixes the order: questionnaire first, then
    // .rep. Only the request line is compared, up to the first line break.
    EXPECT_EQ(requests[1].substr(0, requests[1].find("\r\n")), "GET /surveys/poll.rep HTTP/1.1");
}

// Every request is refused here, so a count of one shows that the import gave up after the
// questionnaire.
TEST(NetSurveyFetch, HttpQuestionnaireRefusedFailsWithoutFetchingTheOthers)
{
    ClientSettingsScope scope;
    LocalServer server([](const std::string&) { return HttpReply("404 Not Found", "no"); }, 3);
    NetSurveyFetch fetch;
    String questionnaire;
    const std::string address = "http://127.0.0.1:" + PortText(server.GetPort()) + "/poll.que";
    EXPECT_FALSE(fetch.ImportNetSurvey(address.c_str(), questionnaire));
    EXPECT_EQ(server.GetRequests().size(), 1u);
}

TEST(NetSurveyFetch, InstallFillsTheStudySlot)
{
    // The slot has to be empty at the start, or the check below could pass on an importer
    // installed elsewhere.
    ASSERT_EQ(Service<NetSurveyImporter>::Find(), nullptr);
    InstallNetSurveyImporter();
    // The cast gives null both for an empty slot and for an importer of another class, so one
    // check covers both.
    EXPECT_NE(dynamic_cast<NetSurveyFetch*>(Service<NetSurveyImporter>::Find()), nullptr);
    // Empties the slot again, because it outlives the test and a repeated run would fail on the
    // first line.
    Service<NetSurveyImporter>::Install(nullptr);
}
