// The demo's sample study: the sample survey of data/samples with a screen
// form of three pages, written by the study writer. The copy kept in
// data/samples is the writer's own output, and the study server serves it to
// a respondent over loopback from the files alone.
#include "core/Service.h"
#include "../QuietStudyNeighbours.h"
#include "core/io/FileSystem.h"
#include "core/text/StdString.h"
#include "forms/question/InputObject.h"
#include "forms/question/QuestionObjectServices.h"
#include "objects/Object.h"
#include "objects/cards/ResultCardKinds.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/media/MediaObjectKinds.h"
#include "platform/net/Socket.h"
#include "script/ScriptServices.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "sheets/SheetServices.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "study/StudySettings.h"
#include "study/StudyServices.h"
#include "study/StudyShellValues.h"
#include "survey/files/DBase.h"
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
#include <map>
#include <regex>
#include <set>
#include <thread>

namespace
{

constexpr int SampleFormPages = 3;
const char* const SampleFiles[] = {"enquete.que", "enquete.rep", "enquete.ouv"};

class SampleSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 128; }
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 80; }
};

// Every file of the sample study lies in the study's folder: the study names
// them without a folder, so that the study opens wherever it is copied.
class SampleStudySettings : public PlainStudySettings
{
public:
    String MakeRelativePath(const String& path, const String&) const override { return File(path).GetName(); }
};

std::string SampleFileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path SampleSourceFolder() { return std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "samples"; }

// The sample study written into folder beside a copy of the sample survey:
// study "DEMO1", a screen form "Questionnaire" holding one control per
// question over three pages, and a thank-you message after the save.
bool WriteSampleStudy(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    for (const char* name : SampleFiles)
        std::filesystem::copy_file(SampleSourceFolder() / name, folder / name,
                                   std::filesystem::copy_options::overwrite_existing);
    Study study;
    study.path = FromNativePath((folder / "enquete.hyp").c_str());
    auto database = std::make_unique<DBase>(FromNativePath((folder / "enquete.que").c_str()), "enquete");
    if (!database->Open(0, false, nullptr))
        return false;
    // The study names its survey by the file's name alone, as a study copied
    // with its survey expects; the survey's own file stays where it was opened.
    const File questionnaire = database->GetFile();
    database->SetSource(File("enquete.que"), "enquete");
    database->SetDatabaseFile(questionnaire);
    const int questions = database->GetQuestionCount();
    study.SetDatabase(std::move(database));
    study.id = "DEMO1";
    study.afterSaveType = 1;
    SetLanguageText(study.messages, "Merci de votre participation !");
    Sheet* form = study.sheets->AppendSheet(5);
    SetLanguageText(form->names, "Questionnaire");
    const int height = form->GetFullPageRect(0).Height();
    const int perPage = (questions + SampleFormPages - 1) / SampleFormPages;
    for (int q = 0; q < questions; ++q)
    {
        auto made = std::make_unique<InputObject>(form);
        InputObject* input = made.get();
        form->AttachObject(std::move(made));
        input->survey = study.database.get();
        input->AddName(study.database->GetQuestion(q)->GetName());
        input->Recompute();
        const int page = q / perPage;
        const int place = q % perPage;
        input->rect = {20, page * height + 30 + place * 110, 520, page * height + 130 + place * 110};
        input->pageIndex = page;
    }
    return study.Save();
}

// The study text with the sheets' identifiers masked: each save draws new ones.
std::string SampleComparable(std::string text)
{
    static const std::regex identifier("\t\tID=[^\r\n]*");
    return std::regex_replace(text, identifier, "\t\tID=*");
}

std::string SampleExchange(int port, const std::string& request)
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

std::string SampleBody(const std::string& reply)
{
    const std::size_t at = reply.find("\r\n\r\n");
    return at == std::string::npos ? std::string() : reply.substr(at + 4);
}

std::string SampleHidden(const std::string& html, const std::string& name)
{
    const std::regex field("type=\"hidden\" name=\"" + name + "\" value=\"([^\"]*)\"");
    std::smatch match;
    return std::regex_search(html, match, field) ? match[1].str() : std::string();
}

// What a browser posts back from a form page: its hidden fields, the answers
// of the controls it shows (1: the first category, or the number 1) and "next".
std::string SamplePostBack(const std::string& page)
{
    std::string body;
    for (const char* name : {"query", "form", "id", "lang", "ref", "starttime", "cs", "page", "pages", "key"})
    {
        const std::string value = SampleHidden(page, name);
        if (!value.empty())
            body += std::string(body.empty() ? "" : "&") + name + "=" + value;
    }
    body += "&nextpage=0";
    const std::regex control("name=\"(v[0-9]+)\"");
    std::set<std::string> seen;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), control); it != std::sregex_iterator(); ++it)
        if (seen.insert((*it)[1].str()).second)
            body += "&" + (*it)[1].str() + "=1";
    return "POST /enquete.hyp HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The observations table (1) or the summary (3) of the sample study.
std::string SampleTable(int port, const char* table)
{
    return SampleBody(
        SampleExchange(port, std::string("GET /enquete.hyp?query=table&frames=no&table=") + table + " HTTP/1.0\r\n\r\n"));
}

int SampleRows(const std::string& table)
{
    int rows = 0;
    const std::string row = "onMouseOver=\"HighlightOn(this);\"";
    for (std::size_t at = table.find(row); at != std::string::npos; at = table.find(row, at + 1))
        ++rows;
    return rows;
}

// The count of "Homme" in the summary; -1 when it shows none.
int SampleMen(const std::string& summary)
{
    std::smatch match;
    static const std::regex men("Homme \\(([0-9]+) ; ");
    return std::regex_search(summary, match, men) ? std::stoi(match[1].str()) : -1;
}

class SampleStudyTest : public ::testing::Test
{
protected:
    // The object kinds the main program registers at start: the study
    // writer writes a default style for each kind known, so a study written
    // with fewer kinds known would not be the one the program writes.
    SampleStudyTest()
    {
        RegisterDrawnObjectKinds();
        RegisterMediaObjectKinds();
        RegisterQuestionObjectKinds();
        RegisterResultCardKinds();
        InstallScriptServices();
        site.Configure(server);
    }
    ~SampleStudyTest() override
    {
        running = false;
        server.WakeLoop();
        if (loop.joinable())
            loop.join();
        server.Stop();
    }

    // The server on a free port of 127.0.0.1, its loop on a thread of its own.
    int StartServer()
    {
        server.bindAddress = "127.0.0.1";
        server.port = 0;
        if (server.Start() != HTTPServer::StartOk)
            return -1;
        loop = std::thread([this] {
            while (running)
                server.Poll(50);
        });
        return server.ListeningPort();
    }

    SampleStudySettings studySettings;
    ScopedService<StudySettings> installedSettings{&studySettings};
    SampleSheetSettings sheetSettings;
    ScopedService<SheetSettings> installedSheetSettings{&sheetSettings};
    InstalledPageNeighbours neighbours;
    SiteTree site;
    Server server;
    ScopedSheetPageServices pageServices{server};
    StudyFileOpener opener;
    ScopedService<StudyOpener> installedOpener{&opener};
    std::atomic<bool> running{true};
    std::thread loop;
};

} // namespace

TEST_F(SampleStudyTest, TheKeptSampleStudyIsTheWritersOwnOutput)
{
    const std::filesystem::path folder = site.Path("Regenerated");
    ASSERT_TRUE(WriteSampleStudy(folder));
    const std::string written = SampleFileText(folder / "enquete.hyp");
    ASSERT_NE(written.find("Questionnaire"), std::string::npos) << written;
    if (SampleComparable(written) == SampleComparable(SampleFileText(SampleSourceFolder() / "enquete.hyp")))
        return;
    // Kept in the build's output for whoever brings data/samples up to date.
    const std::filesystem::path fresh = std::filesystem::path(SUITE_OUTPUT_DIR) / "enquete.hyp";
    std::filesystem::create_directories(fresh.parent_path());
    std::filesystem::copy_file(folder / "enquete.hyp", fresh, std::filesystem::copy_options::overwrite_existing);
    ADD_FAILURE() << "the study writer's output changed: copy " << fresh.string() << " over data/samples/enquete.hyp";
}

TEST_F(SampleStudyTest, ARespondentFillsTheSampleFormAndTheResultsShowTheRecord)
{
    const std::filesystem::path studies = site.Path("Etudes");
    std::filesystem::create_directories(studies);
    for (const char* name : {"enquete.hyp", "enquete.que", "enquete.rep", "enquete.ouv"})
        std::filesystem::copy_file(SampleSourceFolder() / name, studies / name,
                                   std::filesystem::copy_options::overwrite_existing);
    const std::uintmax_t answersBefore = std::filesystem::file_size(studies / "enquete.rep");
    const int port = StartServer();
    ASSERT_GT(port, 0);
    const int rowsBefore = SampleRows(SampleTable(port, "1"));
    const int menBefore = SampleMen(SampleTable(port, "3"));
    ASSERT_GT(rowsBefore, 0);
    ASSERT_GE(menBefore, 0);

    std::string reply = SampleExchange(port, "GET /enquete.hyp?query=input&form=Questionnaire HTTP/1.0\r\n\r\n");
    ASSERT_EQ(reply.compare(0, 15, "HTTP/1.0 200 OK"), 0) << reply.substr(0, 400);
    std::string page = SampleBody(reply);
    EXPECT_EQ(SampleHidden(page, "id"), "DEMO1");
    for (int p = 1; p <= SampleFormPages; ++p)
    {
        ASSERT_EQ(SampleHidden(page, "page"), std::to_string(p)) << page;
        ASSERT_NE(page.find("name=\"v"), std::string::npos) << "page " << p << " shows no control";
        reply = SampleExchange(port, SamplePostBack(page));
        ASSERT_EQ(reply.compare(0, 15, "HTTP/1.0 200 OK"), 0) << reply.substr(0, 400);
        page = SampleBody(reply);
    }
    EXPECT_NE(page.find("Merci de votre participation !"), std::string::npos) << page;

    reply = SampleExchange(port, "GET /enquete.hyp?query=flush HTTP/1.0\r\n\r\n");
    EXPECT_NE(reply.find("ok"), std::string::npos) << reply;
    EXPECT_GT(std::filesystem::file_size(studies / "enquete.rep"), answersBefore) << "the record is in the answers file";

    // The results side reads the new record: one more row in the table, and
    // the summary counts one more "Homme".
    EXPECT_EQ(SampleRows(SampleTable(port, "1")), rowsBefore + 1);
    EXPECT_EQ(SampleMen(SampleTable(port, "3")), menBefore + 1);
}

// The boxes of "Loisirs (2 au plus)" as a browser sends them, one field each
// under the question's name: every box goes on to the next page, which carries
// them in a hidden field; more than two boxes bring the page back with the
// question's message, however the page's script let them through.
TEST_F(SampleStudyTest, EveryBoxOfAMultipleQuestionGoesOnToTheNextPage)
{
    const std::filesystem::path studies = site.Path("Etudes");
    std::filesystem::create_directories(studies);
    for (const char* name : {"enquete.hyp", "enquete.que", "enquete.rep", "enquete.ouv"})
        std::filesystem::copy_file(SampleSourceFolder() / name, studies / name,
                                   std::filesystem::copy_options::overwrite_existing);
    const int port = StartServer();
    ASSERT_GT(port, 0);
    const struct
    {
        const char* boxes;
        const char* shownPage;
        const char* carried; // the hidden v3 of the page shown
        const char* message;
    } cases[] = {
        {"&v3=1&v3=3", "2", "1;3", nullptr},
        {"&v3=3&v3=1", "2", "3;1", nullptr},
        {"&v3=4", "2", "4", nullptr},
        {"&v3=2%3B4", "2", "2;4", nullptr},
        {"&v3=1&v3=2&v3=3", "1", "", "Cocher 2 cases au maximum."},
        {"&v3=1;2&v3=4", "1", "", "Cocher 2 cases au maximum."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.boxes);
        const std::string first =
            SampleBody(SampleExchange(port, "GET /enquete.hyp?query=input&form=Questionnaire HTTP/1.0\r\n\r\n"));
        ASSERT_EQ(SampleHidden(first, "page"), "1") << first.substr(0, 400);
        std::string body;
        for (const char* name : {"query", "form", "id", "lang", "ref", "starttime", "cs", "page"})
            body += std::string(body.empty() ? "" : "&") + name + "=" + SampleHidden(first, name);
        body += std::string("&nextpage=0&v1=2&v2=3") + c.boxes;
        const std::string reply = SampleExchange(
            port, "POST /enquete.hyp HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\n\r\n" + body);
        ASSERT_EQ(reply.compare(0, 15, "HTTP/1.0 200 OK"), 0) << reply.substr(0, 400);
        const std::string shown = SampleBody(reply);
        EXPECT_EQ(SampleHidden(shown, "page"), c.shownPage);
        EXPECT_EQ(SampleHidden(shown, "v3"), c.carried);
        if (c.message != nullptr)
        {
            EXPECT_NE(shown.find(std::string("<p class=\"message\">") + c.message + "</p>"), std::string::npos)
                << shown.substr(0, 2000);
        }
    }
}

namespace
{

// The sample study with two views of results: "Vue A"
// shows a link to "Vue B" and one to the observations table. The browser
// tests serve the copy kept in tests/fixtures/browser/views.
bool WriteStudyWithViews(const std::filesystem::path& studies)
{
    std::filesystem::create_directories(studies);
    for (const char* name : {"enquete.hyp", "enquete.que", "enquete.rep", "enquete.ouv"})
        std::filesystem::copy_file(SampleSourceFolder() / name, studies / name,
                                   std::filesystem::copy_options::overwrite_existing);
    RegisterDrawnObjectKinds();
    Study study;
    if (!study.Load(FromNativePath((studies / "enquete.hyp").c_str())))
        return false;
    for (const char* name : {"Vue A", "Vue B"})
        SetLanguageText(study.sheets->AppendSheet(3)->names, name);
    Sheet* first = study.sheets->GetAt(study.sheets->GetCount() - 2);
    Object* toView = first->AddTextBox(String("Vers B"), false);
    toView->action = ActionGoToView;
    toView->param1 = "Vue B";
    Object* toTable = first->AddTextBox(String("Observations"), false);
    toTable->action = ActionQuery;
    toTable->param1 = "query=table&table=1";
    return study.Save();
}

} // namespace

// The objects of a served view link with the connection of the request that
// showed it: the language and login go on to the next view and to a query,
// which, written off line, had no link at all.
TEST_F(SampleStudyTest, TheLinksOfAServedViewCarryTheConnection)
{
    ASSERT_TRUE(WriteStudyWithViews(site.Path("Etudes")));
    const int port = StartServer();
    ASSERT_GT(port, 0);
    const std::string page = SampleBody(SampleExchange(
        port, "GET /enquete.hyp?query=results&view=Vue+A&frames=0&lang=EN&style=2 HTTP/1.0\r\n\r\n"));
    ASSERT_NE(page.find("Vers B"), std::string::npos) << page.substr(0, 2000);
    // "Vue B" is the second view; the page's own parameters go on with it.
    EXPECT_NE(page.find("href=\"enquete.hyp?query=results&amp;view=1&amp;lang=EN&amp;frames=0&amp;style=2\""),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("href=\"enquete.hyp?query=table&amp;table=1&amp;lang=EN\""), std::string::npos) << page;

}

namespace
{

// A view of the sample study: its kind, and whether the results query serves it.
struct MixedView
{
    const char* name;
    int kind;
    bool served;
};

// The views of kinds 0 to 3 in the study's order; "Vue A" links to each.
constexpr MixedView MixedViews[] = {
    {"Page", 0, false}, {"Vue A", 3, true}, {"Tableaux", 1, false}, {"Graphe", 2, false}, {"Vue B", 3, true}};

bool WriteStudyWithMixedViews(const std::filesystem::path& studies)
{
    std::filesystem::create_directories(studies);
    for (const char* name : {"enquete.hyp", "enquete.que", "enquete.rep", "enquete.ouv"})
        std::filesystem::copy_file(SampleSourceFolder() / name, studies / name,
                                   std::filesystem::copy_options::overwrite_existing);
    RegisterDrawnObjectKinds();
    Study study;
    if (!study.Load(FromNativePath((studies / "enquete.hyp").c_str())))
        return false;
    std::vector<Sheet*> made;
    for (const MixedView& view : MixedViews)
    {
        Sheet* sheet = study.sheets->AppendSheet(view.kind);
        if (sheet == nullptr)
            return false;
        SetLanguageText(sheet->names, view.name);
        (void)sheet->AddTextBox(String("Ici ") + String(view.name), false);
        made.push_back(sheet);
    }
    for (const MixedView& view : MixedViews)
    {
        Object* link = made[1]->AddTextBox(String("Vers ") + String(view.name), false);
        link->action = ActionGoToView;
        link->param1 = view.name;
    }
    return study.Save();
}

// The view number of each link of a page to a view, by the link's text (less
// a leading "Vers "); "&amp;" read as "&".
std::map<std::string, int> SampleViewLinks(const std::string& page)
{
    std::map<std::string, int> numbers;
    const std::regex link("href=\"[^\"]*query=results(?:&amp;|&)view=([0-9]+)[^\"]*\"[^>]*>(?:<[^>]*>)*(?:Vers )?([^<]+)<");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator(); ++it)
        numbers[(*it)[2].str()] = std::stoi((*it)[1].str());
    return numbers;
}

std::string SampleStatus(const std::string& reply) { return reply.substr(0, reply.find("\r\n")); }

} // namespace

// View links, the views panel and the results query number the views alike:
// a view's position among the study's pages, tables, graphs and trees. A
// number that lands on a view the results query does not serve answers as
// an unknown view does.
TEST_F(SampleStudyTest, ViewLinksThePanelAndTheResultsQueryNumberTheViewsAlike)
{
    ASSERT_TRUE(WriteStudyWithMixedViews(site.Path("Etudes")));
    const int port = StartServer();
    ASSERT_GT(port, 0);
    const std::string page = SampleBody(
        SampleExchange(port, "GET /enquete.hyp?query=results&view=Vue+A&frames=0 HTTP/1.0\r\n\r\n"));
    ASSERT_NE(page.find("Ici Vue A"), std::string::npos) << page.substr(0, 2000);
    const std::map<std::string, int> links = SampleViewLinks(page);

    const std::string framed =
        SampleExchange(port, "GET /enquete.hyp?query=results&view=Vue+A HTTP/1.0\r\n\r\n");
    const std::size_t at = framed.find("<frame src=\"") + 12;
    ASSERT_GT(at, 12U) << framed.substr(0, 2000);
    const std::string panel = site.Read("Pages/" + framed.substr(at, framed.find('"', at) - at));
    ASSERT_NE(panel.find("Vues"), std::string::npos) << panel;
    const std::map<std::string, int> entries = SampleViewLinks(panel);

    const std::string unknown =
        SampleExchange(port, "GET /enquete.hyp?query=results&view=Inconnue&frames=0 HTTP/1.0\r\n\r\n");
    ASSERT_NE(SampleStatus(unknown), "HTTP/1.0 200 OK") << unknown.substr(0, 400);
    ASSERT_EQ(links.size(), std::size(MixedViews)) << page;
    ASSERT_EQ(entries.size(), std::size(MixedViews)) << panel;
    for (int position = 0; position < static_cast<int>(std::size(MixedViews)); ++position)
    {
        const MixedView& view = MixedViews[position];
        SCOPED_TRACE(view.name);
        EXPECT_EQ(links.at(view.name), position) << "the link to the view";
        EXPECT_EQ(entries.at(view.name), position) << "the panel's entry";
        const std::string reply = SampleExchange(port, "GET /enquete.hyp?query=results&view=" +
                                                           std::to_string(position) + "&frames=0 HTTP/1.0\r\n\r\n");
        if (view.served)
        {
            EXPECT_NE(SampleBody(reply).find(std::string("Ici ") + view.name), std::string::npos)
                << reply.substr(0, 2000);
        }
        else
        {
            EXPECT_EQ(SampleStatus(reply), SampleStatus(unknown));
            EXPECT_EQ(reply.find("Ici "), std::string::npos) << "no other view instead";
        }
    }
}

namespace
{

std::string SampleLatin1(const std::string& utf8) { return ToStdString(Literal(utf8.c_str())); }

void SampleReplace(const std::filesystem::path& file, const std::string& from, const std::string& to)
{
    std::string text = SampleFileText(file);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The sample study with routing: a jump from "region" to "avis" (page 3) for
// those of the West (4), one from "sexe" to "loisirs" on the same page for
// women (2), and the questions of page 2 shown to men (1) only.
void WriteRoutedSample(const std::filesystem::path& studies)
{
    std::filesystem::create_directories(studies);
    for (const char* name : {"enquete.hyp", "enquete.que", "enquete.rep", "enquete.ouv"})
        std::filesystem::copy_file(SampleSourceFolder() / name, studies / name,
                                   std::filesystem::copy_options::overwrite_existing);
    SampleReplace(studies / "enquete.que", "Options\r\nFin\r\n",
                  SampleLatin1("Options\r\n\tRenvoisActifs=1\r\nFin\r\nRenvois\r\n\tRenvoi\r\n\t\tDépart=1\r\n"
                               "\t\tArrivée=6\r\n\t\tType=0\r\n\t\tStrate\r\n\t\t\tActive=0\r\n\t\t\tFiltre\r\n"
                               "\t\t\t\tOpérateur=-1\r\n\t\t\t\tVariable=1\r\n\t\t\t\tCompris=1\r\n"
                               "\t\t\t\tModalités=0 0 0 0 1\r\n\t\t\t\tNumérique=0\r\n\t\t\tFin\r\n\t\tFin\r\n"
                               "\tFin\r\n\tRenvoi\r\n\t\tDépart=0\r\n\t\tArrivée=2\r\n\t\tType=0\r\n"
                               "\t\tStrate\r\n\t\t\tActive=0\r\n\t\t\tFiltre\r\n\t\t\t\tOpérateur=-1\r\n"
                               "\t\t\t\tVariable=0\r\n\t\t\t\tCompris=1\r\n\t\t\t\tModalités=0 0 1\r\n"
                               "\t\t\t\tNumérique=0\r\n\t\t\tFin\r\n\t\tFin\r\n\tFin\r\nFin\r\n"));
    for (const char* variable : {"note", "age", "revenu"})
        SampleReplace(studies / "enquete.hyp", std::string("\t\t\tVariable=") + variable + "\r\n",
                      std::string("\t\t\tVariable=") + variable + "\r\n" +
                          SampleLatin1("\t\t\tVisibilité\r\n\t\t\t\tExpression=sexe = 1\r\n\t\t\tFin\r\n"));
}

// The post of a form page with its hidden fields, the given answers and "next".
std::string SamplePost(const std::string& page, const std::string& answers, int next)
{
    std::string body;
    for (const char* name : {"query", "form", "id", "lang", "ref", "starttime", "cs", "page", "pages"})
        body += std::string(body.empty() ? "" : "&") + name + "=" + SampleHidden(page, name);
    body += "&nextpage=" + std::to_string(next) + answers;
    return "POST /enquete.hyp HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace

// A web respondent goes where the desktop form takes them: past a jump, past
// a page whose questions are all hidden for their answers, and back to the
// page they came from.
TEST_F(SampleStudyTest, TheFormsJumpsAndHiddenPagesRouteTheRespondent)
{
    WriteRoutedSample(site.Path("Etudes"));
    const int port = StartServer();
    ASSERT_GT(port, 0);
    const struct
    {
        const char* answers; // of page 1
        const char* shown;   // the page that follows it
        const char* history; // the pages visited before it
    } cases[] = {
        {"&v1=1&v2=1", "2", "1"}, // no jump, page 2 shown to men
        {"&v1=1&v2=4", "3", "1"}, // the West jumps to "avis"
        {"&v1=2&v2=1", "3", "1"}, // a jump on page 1 itself, then page 2 hidden to women
        {"&v1=2&v2=4", "3", "1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.answers);
        const std::string first =
            SampleBody(SampleExchange(port, "GET /enquete.hyp?query=input&form=Questionnaire HTTP/1.0\r\n\r\n"));
        ASSERT_EQ(SampleHidden(first, "page"), "1") << first.substr(0, 400);
        const std::string shown = SampleBody(SampleExchange(port, SamplePost(first, c.answers, 0)));
        ASSERT_EQ(SampleHidden(shown, "page"), c.shown) << shown.substr(0, 2000);
        EXPECT_EQ(SampleHidden(shown, "pages"), c.history);
        // Back goes to the page the respondent came from.
        const std::string back = SampleBody(SampleExchange(port, SamplePost(shown, c.answers, -1)));
        EXPECT_EQ(SampleHidden(back, "page"), "1") << back.substr(0, 2000);
        EXPECT_EQ(SampleHidden(back, "pages"), "");
    }
    // A man of the South goes through page 2, then on to page 3, and back to 2.
    const std::string first =
        SampleBody(SampleExchange(port, "GET /enquete.hyp?query=input&form=Questionnaire HTTP/1.0\r\n\r\n"));
    const std::string second = SampleBody(SampleExchange(port, SamplePost(first, "&v1=1&v2=2", 0)));
    ASSERT_EQ(SampleHidden(second, "page"), "2");
    const std::string third = SampleBody(SampleExchange(port, SamplePost(second, "&v4=3&v5=40&v6=1500", 0)));
    ASSERT_EQ(SampleHidden(third, "page"), "3") << third.substr(0, 2000);
    EXPECT_EQ(SampleHidden(third, "pages"), "1;2");
    const std::string back = SampleBody(SampleExchange(port, SamplePost(third, "", -1)));
    EXPECT_EQ(SampleHidden(back, "page"), "2");
    EXPECT_EQ(SampleHidden(back, "pages"), "1");
}
