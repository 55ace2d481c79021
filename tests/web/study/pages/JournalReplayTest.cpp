// What a crash leaves of a served study (its answer files as last saved and
// the journal of the submissions thanked since) brings every thanked
// submission back: replayed when the server opens the study, folded into the
// answer files when a server starts.
#include "core/Service.h"
#include "../QuietStudyNeighbours.h"
#include "core/io/File.h"
#include "core/io/FileSystem.h"
#include "forms/question/InputObject.h"
#include "forms/question/QuestionObjectServices.h"
#include "platform/net/Socket.h"
#include "script/ScriptServices.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/SheetList.h"
#include "sheets/SheetServices.h"
#include "study/StudySettings.h"
#include "study/StudyServices.h"
#include "study/StudyShellValues.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/web/ServerTestSupport.h"
#include "web/study/Server.h"
#include "web/study/SheetPageServices.h"
#include "web/study/StudyAdapter.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <thread>

namespace
{

// Fixed settings for drawing sheets. SetLastFormNumber drops its value, so GetLastFormNumber keeps
// answering 128 whatever a test does.
class JournalSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 128; }
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 80; }
};

class JournalStudySettings : public PlainStudySettings
{
public:
    // The base folder is ignored and just the file name is kept, so a study gives the same result
    // in whichever site tree it was copied to.
    String MakeRelativePath(const String& path, const String&) const override { return File(path).GetName(); }
};

// Sends one request on a new connection and reads until the server closes it. A failed connection
// or a partial send gives an empty reply. MSG_NOSIGNAL turns a write to a closed connection into
// an error instead of a signal that would end the test program.
std::string JournalExchange(int port, const std::string& request)
{
    const int fd = platform::ConnectTo("127.0.0.1", port);
    if (fd < 0)
        return {};
    std::string reply;
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size()))
        reply = ReadUntilClosed(fd);
    platform::CloseSocket(fd);
    return reply;
}

// Empty unless the status line begins with "HTTP/1.0 200 OK" (15 characters). An error redirect
// thus counts as no page, which is what ends the loops that post page after page.
std::string JournalBody(const std::string& reply)
{
    const std::size_t at = reply.find("\r\n\r\n");
    return reply.compare(0, 15, "HTTP/1.0 200 OK") != 0 || at == std::string::npos ? std::string()
                                                                                    : reply.substr(at + 4);
}

// Builds the next post from the page just received, as a browser would: the hidden fields are
// carried over with their values, text areas get mark and the remaining answer fields get 1.
// Values are not URL-encoded, so mark must be plain letters or digits.
std::string JournalPostBack(const std::string& page, const std::string& mark)
{
    std::string body;
    for (const char* name : {"query", "form", "id", "lang", "ref", "starttime", "cs", "page", "pages", "key"})
    {
        const std::regex field(std::string("type=\"hidden\" name=\"") + name + "\" value=\"([^\"]*)\"");
        std::smatch match;
        if (std::regex_search(page, match, field))
            body += std::string(body.empty() ? "" : "&") + name + "=" + match[1].str();
    }
    body += "&nextpage=0";
    // Text areas go first because the wider pattern below matches them too. Names already in seen
    // are skipped there, so a text area keeps mark instead of also being sent as 1, and a group of
    // radio buttons sharing one name is sent once.
    std::set<std::string> seen;
    static const std::regex area("<textarea[^>]*name=\"(v[0-9]+)\"");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), area); it != std::sregex_iterator(); ++it)
        if (seen.insert((*it)[1].str()).second)
            body += "&" + (*it)[1].str() + "=" + mark;
    static const std::regex control("name=\"(v[0-9]+)\"");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), control); it != std::sregex_iterator(); ++it)
        if (seen.insert((*it)[1].str()).second)
            body += "&" + (*it)[1].str() + "=1";
    return "POST /enquete.hyp HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

class JournalReplayTest : public ::testing::Test
{
protected:
    JournalReplayTest()
    {
        RegisterQuestionObjectKinds();
        InstallScriptServices();
    }

    // A server over the site's folders, its loop on a thread; stops at the end.
    class Running
    {
    public:
        // Port 0 lets the system pick a free port, which Port() then reports, so tests do not
        // collide on a fixed one. The thread is started only after a successful Start.
        explicit Running(const SiteTree& site)
        {
            site.Configure(server);
            server.bindAddress = "127.0.0.1";
            server.port = 0;
            started = server.Start() == HTTPServer::StartOk;
            if (started)
                loop = std::thread([this] {
                    while (running)
                        server.Poll(20);
                });
        }
        // The order matters: the flag is cleared first, WakeLoop ends a waiting Poll, and the join
        // comes before Stop so that the loop thread no longer polls a server being stopped. After
        // a failed start there is no thread, and joinable skips the join.
        ~Running()
        {
            running = false;
            server.WakeLoop();
            if (loop.joinable())
                loop.join();
            server.Stop();
        }
        // -1 stands for a failed start; the tests check for a port above 0 before sending
        // anything.
        int Port() const { return started ? server.ListeningPort() : -1; }

        Server server;
        // Declared after server, which it refers to, and therefore destroyed before it.
        ScopedSheetPageServices pageServices{server};
        bool started = false;
        std::atomic<bool> running{true};
        std::thread loop;
    };

    void CopySample(const std::string& folder)
    {
        std::filesystem::create_directories(folder);
        const std::filesystem::path samples = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "samples";
        for (const char* name : {"enquete.hyp", "enquete.que", "enquete.rep", "enquete.ouv"})
            std::filesystem::copy_file(samples / name, folder + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
    }

    // A respondent through the form; true when thanked.
    bool Respond(int port, const std::string& mark)
    {
        std::string page =
            JournalBody(JournalExchange(port, "GET /enquete.hyp?query=input&form=Questionnaire HTTP/1.0\r\n\r\n"));
        // Posts at most three pages, each built from the reply to the one before, since the hidden
        // fields carry the state of the form. An empty page stops the loop early and makes the
        // result false.
        for (int p = 0; p < 3 && !page.empty(); ++p)
            page = JournalBody(JournalExchange(port, JournalPostBack(page, mark)));
        return page.find("Merci de votre participation !") != std::string::npos;
    }

    std::string Table(int port)
    {
        return JournalBody(JournalExchange(port, "GET /enquete.hyp?query=table&frames=no&table=1 HTTP/1.0\r\n\r\n"));
    }

    // Each settings object and the opener stand before the ScopedService that points to them.
    // Members are destroyed in reverse order, so the object is still alive when its ScopedService
    // goes.
    JournalStudySettings studySettings;
    ScopedService<StudySettings> installedSettings{&studySettings};
    JournalSheetSettings sheetSettings;
    ScopedService<SheetSettings> installedSheetSettings{&sheetSettings};
    InstalledPageNeighbours neighbours;
    StudyFileOpener opener;
    ScopedService<StudyOpener> installedOpener{&opener};
};

TEST_F(JournalReplayTest, ThankedSubmissionsComeBackFromTheJournal)
{
    SiteTree live;
    CopySample(live.Path("Etudes"));
    SiteTree crashed;
    {
        // The copy has to be made inside this block, while the server is still running. Once the
        // block ends the server has been stopped, and the folder may no longer look the way a kill
        // leaves it.
        Running server(live);
        ASSERT_GT(server.Port(), 0);
        ASSERT_TRUE(Respond(server.Port(), "JOURNALONE"));
        ASSERT_TRUE(Respond(server.Port(), "JOURNALTWO"));
        // What a kill leaves now: the answer files of the open (the save is
        // minutes away) and the journal.
        std::filesystem::copy(live.Path("Etudes"), crashed.Path("Etudes"),
                              std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    }
    ASSERT_TRUE(std::filesystem::exists(crashed.Path("Etudes/enquete.jnl")));
    const std::uintmax_t answersBefore = std::filesystem::file_size(crashed.Path("Etudes/enquete.rep"));
    // A second copy of the crashed state, made before a server opens the first one, because
    // opening replays the journal and may change the files. The two ways of recovery then start
    // from the same bytes.
    SiteTree copy;
    std::filesystem::copy(crashed.Path("Etudes"), copy.Path("Etudes"),
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);

    // Opened by a server: the study shows both submissions.
    {
        Running server(crashed);
        ASSERT_GT(server.Port(), 0);
        const std::string table = Table(server.Port());
        EXPECT_NE(table.find("JOURNALONE"), std::string::npos) << table;
        EXPECT_NE(table.find("JOURNALTWO"), std::string::npos);
    }
    // A server's start alone folds the journal into the answer files.
    {
        // This server is configured but never started, so no request can open the study and the
        // folding is the work of FoldAnswerJournals alone. It returns 1 although two submissions
        // are recovered: the count is of journals, not of submissions.
        Server server;
        copy.Configure(server);
        EXPECT_EQ(server.FoldAnswerJournals(), 1u);
    }
    EXPECT_GT(std::filesystem::file_size(copy.Path("Etudes/enquete.rep")), answersBefore);
    std::string ouv;
    {
        // Read as raw bytes: the marks typed into the text areas should now be in the .ouv file
        // itself, not just in a replayed study.
        std::ifstream in(copy.Path("Etudes/enquete.ouv"), std::ios::binary);
        ouv.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(ouv.find("JOURNALONE"), std::string::npos);
    EXPECT_NE(ouv.find("JOURNALTWO"), std::string::npos);
    // Folded: nothing is left to replay.
    Server again;
    // A new server over the same folders keeps nothing from the first in memory, so 0 shows that
    // the folding left its result on disk and that a restart does not add the answers twice.
    copy.Configure(again);
    EXPECT_EQ(again.FoldAnswerJournals(), 0u);
}

} // namespace

namespace
{

// A submission whose journal entry cannot be written is not thanked: the
// respondent gets the error page (500), never a thank-you for answers that
// are only in memory.
TEST_F(JournalReplayTest, WithoutItsJournalEntryASubmissionIsNotThanked)
{
    SiteTree live;
    CopySample(live.Path("Etudes"));
    // A folder where the journal should be: nothing can be appended to it.
    std::filesystem::create_directories(live.Path("Etudes/enquete.jnl"));
    // The folder must be in place before the server runs, so that the first attempt to write the
    // journal already fails.
    Running server(live);
    ASSERT_GT(server.Port(), 0);
    std::string page =
        JournalBody(JournalExchange(server.Port(), "GET /enquete.hyp?query=input&form=Questionnaire HTTP/1.0\r\n\r\n"));
    std::string last;
    for (int p = 0; p < 3 && !page.empty(); ++p)
    {
        // last keeps the whole reply, because JournalBody turns an error redirect into an empty
        // string. That empty page ends the loop with the refusal still in last, where the checks
        // below look for status=500.
        last = JournalExchange(server.Port(), JournalPostBack(page, "JOURNALNONE"));
        page = JournalBody(last);
    }
    EXPECT_EQ(last.find("Merci de votre participation !"), std::string::npos) << last;
    EXPECT_NE(last.find("status=500"), std::string::npos) << last.substr(0, 300);
}

} // namespace
