#include <gtest/gtest.h>

#include "tests/dialogs/DialogsTestSupport.h"
#include "core/Service.h"
#include "dialogs/import/ImportFieldPages.h"
#include "dialogs/import/ImportNetWaitDialog.h"
#include "dialogs/import/ImportSourceWizard.h"
#include "dialogs/import/SurveyImport.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/WindowBase.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "SuiteResources.h"
#include "shell/settings/Setup.h"
#include "study/StudyShellValues.h"
#include "survey/files/DBase.h"
#include "survey/QuestionTypes.h"
#include "tests/support/SurveyAnswers.h"
#include "tests/support/TestOutput.h"
#include "tests/web/client/ClientTestSupport.h"
#include "tests/web/client/FakeFtpServer.h"
#include "ui/sys/FileQuestions.h"
#include "ui/window/ControlFunctions.h"
#include "ui/window/DialogBases.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string SourceWizUtf8(const String& text) { return text.ToUTF8().GetText(); }

platform::HeadlessDisplay& SourceWizScreen()
{
    return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
}

void SourceWizClick(Window& window, int id)
{
    (void)platform::SendMessage(window.GetHandle(), platform::WM_COMMAND,
                                platform::MAKEWPARAM(static_cast<unsigned>(id), platform::BN_CLICKED),
                                reinterpret_cast<platform::LPARAM>(window.GetItem(id).GetHandle()));
}

bool SourceWizShown(Window& window, int id) { return platform::IsWindowVisible(window.GetItem(id).GetHandle()); }

class SourceWizChooser : public FileChooser
{
public:
    bool Choose(const FileQuestion& question, File* chosen) override
    {
        titles.push_back(SourceWizUtf8(question.title));
        *chosen = answer;
        return !answer.IsEmpty();
    }
    File answer;
    std::vector<std::string> titles;
};

// The settings file's values of the web import, in memory.
class SourceWizWebSettings : public ImportWebSettings
{
public:
    std::vector<String> GetRecentUrls() const override { return urls; }
    void SetRecentUrls(const std::vector<String>& recent) override { urls = recent; }
    String GetSearchEngine() const override { return engine; }
    std::vector<String> urls;
    String engine;
};

// Each step acts on the wizard's active page, inside its modal loop.
using SourceWizStep = std::function<void(PropSheet&, Window&)>;

class SteppedSourceWizard : public ImportSourceWizard
{
public:
    std::vector<SourceWizStep> steps;
    int shown = 0;

protected:
    int RunWizard(PropSheet& wizard) override
    {
        for (auto& step : steps)
            SourceWizScreen().QueueStep([this, &wizard, &step] {
                Window page(wizard.GetActivePage()->GetHandle());
                shown++;
                step(wizard, page);
            });
        return static_cast<int>(wizard.DoModal(nullptr));
    }
};

std::string SourceWizTitle(PropSheet& wizard) { return SourceWizUtf8(wizard.GetActivePage()->GetTitle().c_str()); }

// Picks the choice whose radio button is given, then Next.
SourceWizStep SourceWizPick(const char* title, int radio)
{
    return [title, radio](PropSheet& wizard, Window& page) {
        EXPECT_EQ(SourceWizTitle(wizard), title);
        SourceWizClick(page, radio);
        wizard.PressButton(platform::ID_WIZNEXT);
    };
}

class ImportSourceWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testsupport::PerTestOutput("importsourcewizard");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        GetImportSourceChoices() = ImportSourceChoices();
    }
    void TearDown() override { platform::SetMessageBoxEcho(true); }

    String Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return String((folder / name).string().c_str());
    }

    // Runs the wizard; the database it filled, or null when it was cancelled.
    std::unique_ptr<DBase> Run(std::vector<SourceWizStep> steps)
    {
        SteppedSourceWizard wizard;
        wizard.steps = std::move(steps);
        const size_t count = wizard.steps.size();
        std::unique_ptr<DBase> database = ChooseSurveySource(&wizard);
        EXPECT_EQ(SourceWizScreen().PendingSteps(), 0u);
        EXPECT_EQ(static_cast<size_t>(wizard.shown), count);
        return database;
    }

    std::filesystem::path folder;
    dialogtest::QuietShellValues values;
    ScopedService<StudyShellValues> valuesService{&values};
    SourceWizChooser chooser;
    ScopedService<FileChooser> chooserService{&chooser};
    SourceWizWebSettings webSettings;
    ScopedService<ImportWebSettings> webSettingsService{&webSettings};
};

} // namespace

TEST_F(ImportSourceWizardTest, TheSelectionPageFinishesAtOnceForADatabaseOdbcOrAQuestionnaire)
{
    struct Case
    {
        const char* file; // null: no file asked
        int radio;
        const char* source;
    };
    const std::string mdb = SourceWizUtf8(Write("base.mdb", "x"));
    const std::string que = SourceWizUtf8(Write("etude.que", "x"));
    const Case cases[] = {{"base.mdb", 6, mdb.c_str()}, {"etude.que", 6, que.c_str()}, {nullptr, 8, "ODBC"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.source);
        chooser.answer = c.file ? File((folder / c.file).string().c_str()) : File();
        chooser.titles.clear();
        std::unique_ptr<DBase> database = Run({SourceWizPick("Associer une base de données", c.radio)});
        ASSERT_NE(database, nullptr);
        EXPECT_EQ(SourceWizUtf8(database->GetSource()), c.source);
        EXPECT_TRUE(database->GetParameters().IsEmpty());
        EXPECT_EQ(chooser.titles, c.file ? std::vector<std::string>{"Ouvrir une base de données"}
                                         : std::vector<std::string>{});
    }
    // The descriptions follow the choice; an icon picks and goes on.
    chooser.answer = File();
    GetImportSourceChoices() = ImportSourceChoices();
    std::unique_ptr<DBase> odbc = Run({[](PropSheet&, Window& page) {
        EXPECT_TRUE(SourceWizShown(page, 9));
        EXPECT_FALSE(SourceWizShown(page, 10));
        SourceWizClick(page, 7);
        EXPECT_TRUE(SourceWizShown(page, 10));
        EXPECT_FALSE(SourceWizShown(page, 9));
        SourceWizClick(page, 5);
    }});
    ASSERT_NE(odbc, nullptr);
    EXPECT_EQ(SourceWizUtf8(odbc->GetSource()), "ODBC");
    EXPECT_EQ(GetImportSourceChoices().sourceKind, 2) << "the choice is remembered";
}

TEST_F(ImportSourceWizardTest, ATextFileLeadsToItsFormatAndCancelLeavesNoSource)
{
    chooser.answer = File(Write("data.txt", "A\tB\n1\t2\n"));
    std::unique_ptr<DBase> database =
        Run({SourceWizPick("Associer une base de données", 6), [](PropSheet& wizard, Window& page) {
                 EXPECT_EQ(SourceWizTitle(wizard), "Format des données");
                 EXPECT_EQ(SourceWizUtf8(page.GetItemText(11)), "2 champ(s) correspondant(s) :");
                 wizard.PressButton(platform::ID_WIZFINISH);
             }});
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(SourceWizUtf8(database->GetParameters()), "1 1 0 9 10 -");

    std::unique_ptr<DBase> cancelled =
        Run({SourceWizPick("Associer une base de données", 6), [](PropSheet& wizard, Window&) {
                 wizard.PressButton(platform::ID_WIZBACK);
                 EXPECT_EQ(SourceWizTitle(wizard), "Associer une base de données");
                 wizard.PressButton(platform::IDCANCEL);
             }});
    EXPECT_EQ(cancelled, nullptr);
}

TEST_F(ImportSourceWizardTest, TheExplorationPageWritesTheSiteAndItsDepth)
{
    struct Case
    {
        const char* depth;
        const char* options;
        int remembered;
    };
    const Case cases[] = {{"0", "explore 1", 1}, {"(indéfini)", "explore 0", 0}, {"250", "explore 99", 99},
                          {"3", "explore 3", 3}};
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.depth);
        const std::string url = "http://site" + std::to_string(n++) + ".example/";
        std::unique_ptr<DBase> database =
            Run({SourceWizPick("Associer une base de données", 7), SourceWizPick("Données Internet", 7),
                 [&](PropSheet& wizard, Window& page) {
                     EXPECT_EQ(SourceWizTitle(wizard), "Exploration d'un site");
                     page.SetItemText(3, String(url.c_str()));
                     page.SetItemText(5, Literal(c.depth));
                     wizard.PressButton(platform::ID_WIZNEXT);
                 }});
        ASSERT_NE(database, nullptr);
        EXPECT_EQ(SourceWizUtf8(database->GetSource()), url + ".net");
        EXPECT_EQ(SourceWizUtf8(database->GetParameters()), c.options);
        EXPECT_EQ(GetImportSourceChoices().depth, c.remembered);
        EXPECT_EQ(SourceWizUtf8(webSettings.urls.at(0)), url);
    }
    EXPECT_EQ(webSettings.urls.size(), 4u) << "the settings keep the newest four";
    // An empty address stays on the page; the last one is offered again.
    std::unique_ptr<DBase> none =
        Run({SourceWizPick("Associer une base de données", 7), SourceWizPick("Données Internet", 7),
             [](PropSheet& wizard, Window& page) {
                 EXPECT_EQ(SourceWizUtf8(page.GetItemText(3)), "http://site3.example/");
                 EXPECT_EQ(SourceWizUtf8(page.GetItemText(5)), "3");
                 page.SetItemText(3, String());
                 wizard.PressButton(platform::ID_WIZNEXT);
                 EXPECT_EQ(SourceWizTitle(wizard), "Exploration d'un site");
                 wizard.PressButton(platform::IDCANCEL);
             }});
    EXPECT_EQ(none, nullptr);
}

TEST_F(ImportSourceWizardTest, TheSearchPageChecksTheTextBeforeWritingIt)
{
    struct Case
    {
        const char* text;
        int mode; // radio 4 to 6
        int answer; // to the operators question, 0 when none is asked
        const char* message; // the refusal shown, or null
        const char* options; // null: the page stays
    };
    const Case cases[] = {
        {"chats chiens", 4, 0, nullptr, "search 0 100"},
        {"cats AND dogs", 5, platform::IDNO, nullptr, nullptr},
        {"cats AND dogs", 5, platform::IDYES, nullptr, "search 1 100"},
        {"\"open quote", 4, 0, "La formulation des mots clés est invalide (guillemets manquant à la fin).", nullptr},
        {"\"two words\"", 6, 0, "Vous ne pouvez pas utiliser des guillemets avec le mode expression exacte.",
         nullptr},
        {"two words", 6, 0, nullptr, "search 2 100"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        platform::ClearMessageBoxLog();
        if (c.answer != 0)
            platform::QueueMessageBoxAnswer(c.answer);
        std::unique_ptr<DBase> database =
            Run({SourceWizPick("Associer une base de données", 7), SourceWizPick("Données Internet", 9),
                 [&c](PropSheet& wizard, Window& page) {
                     EXPECT_EQ(SourceWizTitle(wizard), "Recherche de pages");
                     page.SetItemText(3, Literal(c.text));
                     for (int radio = 4; radio <= 6; radio++)
                         page.CheckItem(radio, radio == c.mode);
                     wizard.PressButton(platform::ID_WIZNEXT);
                     if (c.options == nullptr)
                         wizard.PressButton(platform::IDCANCEL);
                 }});
        const auto log = platform::GetMessageBoxLog();
        ASSERT_EQ(log.size(), c.answer != 0 || c.message ? 1u : 0u);
        if (c.answer != 0)
        {
            EXPECT_EQ(SourceWizUtf8(String(log[0].text.c_str())).rfind("Il n'est pas nécessaire", 0), 0u);
        }
        if (c.message)
        {
            EXPECT_EQ(SourceWizUtf8(String(log[0].text.c_str())), c.message);
        }
        ASSERT_EQ(database != nullptr, c.options != nullptr);
        if (database)
        {
            EXPECT_EQ(SourceWizUtf8(database->GetSource()), std::string(c.text) + ".net");
            EXPECT_EQ(SourceWizUtf8(database->GetParameters()), c.options);
        }
    }
}

TEST_F(ImportSourceWizardTest, TheSurveyPageKeepsTheLoginOutOfTheAddress)
{
    struct Case
    {
        const char* url;
        const char* user;
        const char* password;
        const char* source;
        const char* options;
    };
    const Case cases[] = {
        {"ftp://host/surveys/poll.que", "ann", "pw", "ftp://host/surveys/poll.que", "survey ann pw"},
        {"ftp://bob:secret@host/poll.que", "", "", "ftp://host/poll.que", "survey bob secret"},
        {"http://127.0.0.1:8080/poll.que", "", "", "http://127.0.0.1:8080/poll.que", "survey  "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        std::unique_ptr<DBase> database =
            Run({SourceWizPick("Associer une base de données", 7), SourceWizPick("Données Internet", 10),
                 [&c](PropSheet& wizard, Window& page) {
                     EXPECT_EQ(SourceWizTitle(wizard), "Téléchargement d'enquête");
                     page.SetItemText(3, Literal(c.url));
                     page.SetItemText(5, Literal(c.user));
                     page.SetItemText(6, Literal(c.password));
                     wizard.PressButton(platform::ID_WIZFINISH);
                 }});
        ASSERT_NE(database, nullptr);
        EXPECT_EQ(SourceWizUtf8(database->GetSource()), std::string(c.source) + ".net");
        EXPECT_EQ(SourceWizUtf8(database->GetParameters()), c.options);
        EXPECT_EQ(SourceWizUtf8(webSettings.urls.at(0)), c.source);
    }
}

TEST_F(ImportSourceWizardTest, ALinksFileAndAFavouriteShortcutGiveTheirAddresses)
{
    chooser.answer = File(Write("liens.htm", "<a href=\"http://x/a.htm\">"));
    std::unique_ptr<DBase> links =
        Run({SourceWizPick("Associer une base de données", 7), SourceWizPick("Données Internet", 8)});
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(SourceWizUtf8(links->GetSource()), SourceWizUtf8(chooser.answer) + ".net");
    EXPECT_EQ(SourceWizUtf8(links->GetParameters()), "links");
    ASSERT_FALSE(chooser.titles.empty());
    EXPECT_EQ(chooser.titles.back(), "Ouvrir une page HTML");

    chooser.answer = File(Write("site.url", "[InternetShortcut]\r\nURL=http://favourite.example/index.htm\r\n"));
    std::string shown;
    std::unique_ptr<DBase> favourite =
        Run({SourceWizPick("Associer une base de données", 7), SourceWizPick("Données Internet", 7),
             [&shown](PropSheet& wizard, Window& page) {
                 SourceWizClick(page, 4);
                 shown = SourceWizUtf8(page.GetItemText(3));
                 wizard.PressButton(platform::ID_WIZNEXT);
             }});
    EXPECT_EQ(shown, "http://favourite.example/index.htm");
    EXPECT_EQ(chooser.titles.back(), "Ouvrir un site Internet");
    ASSERT_NE(favourite, nullptr);
    EXPECT_EQ(SourceWizUtf8(favourite->GetSource()), "http://favourite.example/index.htm.net");

    const std::string longUrl = "http://h/" + std::string(400, 'a');
    EXPECT_EQ(SourceWizUtf8(ReadInternetShortcut(Write("long.url", "[InternetShortcut]\nURL=" + longUrl + "\n"))).size(),
              255u);
    EXPECT_TRUE(ReadInternetShortcut(Write("none.url", "[Other]\nURL=x\n")).IsEmpty());
}

TEST_F(ImportSourceWizardTest, TheWaitWindowShowsTheDownloadsAndItsButtonsSteer)
{
    ImportNetWaitDialog wait(Literal("Exploration d'un site"), 4);
    Window window(wait.Window::GetHandle());
    ASSERT_NE(window.GetHandle(), nullptr);
    EXPECT_EQ(SourceWizUtf8(window.GetText()), "Exploration d'un site");
    wait.ShowMessage(Literal("Recherche du site"));
    EXPECT_EQ(SourceWizUtf8(window.GetItemText(4)), "Recherche du site...");
    EXPECT_FALSE(SourceWizShown(window, 6));
    EXPECT_FALSE(platform::IsWindowEnabled(window.GetItem(7).GetHandle()));
    wait.ShowDownload("http://h/a.htm");
    EXPECT_TRUE(SourceWizShown(window, 6));
    EXPECT_FALSE(SourceWizShown(window, 4));
    EXPECT_TRUE(platform::IsWindowEnabled(window.GetItem(7).GetHandle()));
    wait.downloaded = 1;
    wait.failed = 1;
    EXPECT_TRUE(wait.Update());
    EXPECT_EQ(SourceWizUtf8(window.GetItemText(8)), "4");
    EXPECT_EQ(SourceWizUtf8(window.GetItemText(9)), "1");
    EXPECT_EQ(SourceWizUtf8(window.GetItemText(10)), "1");
    EXPECT_EQ(SourceWizUtf8(window.GetItemText(12)), "00:00:00");

    SourceWizClick(window, 7);
    platform::QueueMessageBoxAnswer(platform::IDNO);
    EXPECT_TRUE(wait.TakeSkip());
    EXPECT_FALSE(wait.AskAbandon("http://h/a.htm"));
    ASSERT_FALSE(platform::GetMessageBoxLog().empty());
    EXPECT_EQ(SourceWizUtf8(String(platform::GetMessageBoxLog().back().text.c_str())),
              "Interrompre le téléchargement de http://h/a.htm ?");
    SourceWizClick(window, 3);
    EXPECT_FALSE(wait.Update());
    EXPECT_FALSE(wait.IsCancelled());
    SourceWizClick(window, platform::IDCANCEL);
    EXPECT_TRUE(wait.IsCancelled());
}

namespace {

std::string SourceWizReply(const std::string& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace

TEST_F(ImportSourceWizardTest, AnExploredSiteBecomesOneObservationAPageAndAnEmptyOneSaysWhy)
{
    ClientSettingsScope scope;
    LocalServer server(
        [](const std::string& request) {
            const std::string line = request.substr(0, request.find("\r\n"));
            if (line.find(" /a.htm ") != std::string::npos)
                return SourceWizReply("<title>A</title><a href=\"b.htm\">");
            if (line.find(" /b.htm ") != std::string::npos)
                return SourceWizReply("<title>B</title>");
            return SourceWizReply("<a href=\"a.htm\"><a href=\"b.htm\">");
        },
        6);
    const std::string site = "http://127.0.0.1:" + PortText(server.GetPort()) + "/";
    DBase database{File((site + ".net").c_str()), "explore 2"};
    bool imported = false;
    ASSERT_TRUE(OpenSurveyDatabase(database, false, nullptr, &imported));
    EXPECT_TRUE(imported);
    ASSERT_EQ(database.GetQuestionCount(), 11);
    EXPECT_EQ(SourceWizUtf8(database.GetQuestion(0)->GetName()), "URL");
    EXPECT_EQ(SourceWizUtf8(database.GetQuestion(10)->GetName()), "NB_APPELANTS");
    ASSERT_EQ(database.GetRecordCount(), 2);
    EXPECT_EQ(SourceWizUtf8(database.GetQuestion(0)->GetValueText(0, -1)), site + "a.htm");
    EXPECT_EQ(SourceWizUtf8(database.GetQuestion(5)->GetValueText(1, -1)), "B");
    EXPECT_EQ(SourceWizUtf8(database.GetQuestion(10)->GetValueText(1, -1)), "1") << "a.htm links to b.htm";
    EXPECT_TRUE(platform::GetMessageBoxLog().empty());

    DBase empty{File((site + ".net").c_str()), "explore 1"};
    EXPECT_FALSE(OpenSurveyDatabase(empty, false));
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(SourceWizUtf8(String(platform::GetMessageBoxLog()[0].text.c_str())),
              "Importation de données Internet impossible.\n\nLes causes possibles de cet échec sont :\n- Connexion "
              "impossible.\n- Site introuvable.\n- Mauvais format de fichier.\n- Moteurs de recherche indisponibles.");
}

TEST_F(ImportSourceWizardTest, AFetchedSurveyIsTheSurveyAndItsPasswordIsNotKept)
{
    const std::filesystem::path remote = folder / "remote";
    std::filesystem::create_directories(remote);
    const File questionnaire((remote / "poll.que").string().c_str());
    {
        DBase written{questionnaire, String()};
        written.SetDatabaseFile(questionnaire);
        written.SetRecordCount(2);
        studytest::AddQuestion(written, TypeClosed, "Q1", "a;b");
        studytest::SetCodes(*written.GetQuestion(0), {1, 2});
        ASSERT_TRUE(written.Save());
    }
    DBase database{File(questionnaire + ".net"), "survey ann secret"};
    bool imported = false;
    ASSERT_TRUE(OpenSurveyDatabase(database, false, nullptr, &imported));
    EXPECT_TRUE(imported);
    ASSERT_EQ(database.GetQuestionCount(), 1);
    EXPECT_EQ(database.GetRecordCount(), 2);
    EXPECT_EQ(SourceWizUtf8(database.GetQuestion(0)->GetValueText(1, -1)), "b");
    EXPECT_EQ(SourceWizUtf8(database.GetParameters()), "survey ann");
    EXPECT_TRUE(database.GetFile() == database.BuildDefaultFile()) << "the user names the survey file";

    DBase missing{File((remote / "absent.que.net").string().c_str()), "survey bob pw"};
    EXPECT_FALSE(OpenSurveyDatabase(missing, false));
    EXPECT_EQ(SourceWizUtf8(missing.GetParameters()), "survey bob");
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    const std::string shown = SourceWizUtf8(String(platform::GetMessageBoxLog()[0].text.c_str()));
    EXPECT_EQ(shown.rfind("Importation de données Internet impossible.\n\n", 0), 0u) << shown;
}

TEST_F(ImportSourceWizardTest, TheSearchAsksTheEngineOfTheSettings)
{
    ClientSettingsScope scope;
    LocalServer engine([](const std::string&) { return SourceWizReply("<html>rien</html>"); }, 1);
    webSettings.engine = String(("http://127.0.0.1:" + PortText(engine.GetPort())).c_str());
    DBase database{File("chats.net"), "search 0 5"};
    EXPECT_FALSE(OpenSurveyDatabase(database, false)) << "no page found";
    const std::vector<std::string> requests = engine.GetRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].rfind("GET /search?q=chats", 0), 0u) << requests[0];
}

TEST_F(ImportSourceWizardTest, TheProgramSettingsHoldTheRecentAddressesAndTheEngine)
{
    ::Setup setup;
    SetupImportWebSettings settings(setup);
    EXPECT_EQ(SourceWizUtf8(settings.GetSearchEngine()), "http://www.google.com") << "the shipped default";
    setup.SetSetting("MiseAuPoint", "MoteurRecherche", "http://127.0.0.1:8080");
    EXPECT_EQ(SourceWizUtf8(settings.GetSearchEngine()), "http://127.0.0.1:8080");
    setup.urls = {"http://a.example/", "http://b.example/"};
    ScopedService<ImportWebSettings> real{&settings};
    AddRecentImportUrl("http://b.example/");
    AddRecentImportUrl("http://c.example/");
    ASSERT_EQ(setup.urls.size(), 3u) << "an address known already moves to the front";
    EXPECT_EQ(SourceWizUtf8(setup.urls[0]), "http://c.example/");
    EXPECT_EQ(SourceWizUtf8(setup.urls[1]), "http://b.example/");
    EXPECT_EQ(SourceWizUtf8(setup.urls[2]), "http://a.example/");
    EXPECT_EQ(GetRecentImportUrls().GetCount(), 3);
}

namespace {

std::string SourceWizBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// A study keeps the user name of a fetched survey, never its password:
// importing again asks for it on the survey page, filled with the rest.
TEST_F(ImportSourceWizardTest, ImportingAFetchedSurveyAgainAsksItsPassword)
{
    const std::filesystem::path written = folder / "poll.que";
    {
        DBase survey{File(written.string().c_str()), String()};
        survey.SetDatabaseFile(File(written.string().c_str()));
        survey.SetRecordCount(1);
        studytest::AddQuestion(survey, TypeClosed, "Q1", "a;b");
        studytest::SetCodes(*survey.GetQuestion(0), {2});
        ASSERT_TRUE(survey.Save());
    }
    std::map<std::string, std::string> files;
    for (const char* extension : {".que", ".rep", ".ouv"})
        if (std::filesystem::exists(folder / (std::string("poll") + extension)))
            files["poll" + std::string(extension)] = SourceWizBytes(folder / (std::string("poll") + extension));
    FakeFtpServer server(files, 6);
    ClientSettingsScope scope;
    const std::string url = "ftp://127.0.0.1:" + PortText(server.GetPort()) + "/poll.que";

    // Cancel imports nothing and keeps the source as it was.
    DBase cancelled{File((url + ".net").c_str()), "survey ann"};
    SourceWizScreen().QueueStep([] {
        auto* sheet =
            dynamic_cast<platform::PropertySheetBase*>(platform::WindowBase::FromHandle(platform::GetActiveWindow()));
        ASSERT_NE(sheet, nullptr);
        sheet->PressButton(platform::IDCANCEL);
    });
    EXPECT_FALSE(OpenSurveyDatabase(cancelled, false));
    EXPECT_EQ(SourceWizUtf8(cancelled.GetParameters()), "survey ann");
    EXPECT_TRUE(platform::GetMessageBoxLog().empty()) << "a cancel is no failure";
    EXPECT_TRUE(server.GetCommands().empty());

    DBase database{File((url + ".net").c_str()), "survey ann"};
    SourceWizScreen().QueueStep([&url] {
        auto* sheet =
            dynamic_cast<platform::PropertySheetBase*>(platform::WindowBase::FromHandle(platform::GetActiveWindow()));
        ASSERT_NE(sheet, nullptr);
        Window page(sheet->GetActivePage()->GetHandle());
        EXPECT_EQ(SourceWizUtf8(page.GetItemText(3)), url);
        EXPECT_EQ(SourceWizUtf8(page.GetItemText(5)), "ann");
        EXPECT_EQ(SourceWizUtf8(page.GetItemText(6)), "");
        page.SetItemText(6, String("secret"));
        sheet->PressButton(platform::ID_WIZFINISH);
    });
    bool imported = false;
    ASSERT_TRUE(OpenSurveyDatabase(database, false, nullptr, &imported));
    EXPECT_EQ(SourceWizScreen().PendingSteps(), 0u);
    EXPECT_TRUE(imported);
    ASSERT_EQ(database.GetQuestionCount(), 1);
    const std::vector<std::string> commands = server.GetCommands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "PASS secret"), commands.end());
    EXPECT_EQ(SourceWizUtf8(database.GetParameters()), "survey ann") << "the typed password is not kept";
    EXPECT_EQ(SourceWizUtf8(database.GetSource()), url + ".net");
}
