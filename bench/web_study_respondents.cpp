// Respondents over 127.0.0.1: a 30-question screen form of three pages; each
// respondent asks for the entry page, posts the three pages (the last one
// saves) and reads the after-save page, every exchange on its own connection.
// The generated pages are answered by the study server's one worker, so the
// rate measures that worker; a page that stores answers goes once their
// journal entry is on disk, as in a real run.
#include "core/Service.h"
#include "tests/web/study/QuietStudyNeighbours.h"
#include "core/io/FileSystem.h"
#include "core/text/StdString.h"
#include "forms/question/InputObject.h"
#include "forms/question/QuestionObjectServices.h"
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
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/SystemVariables.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "tests/web/ServerTestSupport.h"
#include "web/study/Server.h"
#include "web/study/SheetPageServices.h"
#include "web/study/StudyAdapter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <regex>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace
{

constexpr int FormQuestions = 30;
constexpr int FormPages = 3;
constexpr int Clients = 16;

class RespondentSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 128; }
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 80; }
};

class RespondentOpener : public StudyOpener
{
public:
    std::unique_ptr<ServedStudy> OpenFromFile(const std::string&) override
    {
        if (!pending)
            return nullptr;
        return std::make_unique<StudyAdapter>(std::move(pending));
    }
    std::unique_ptr<Study> pending;
};

// The study server on a free port with the study "etude": a key, then ten
// closed, ten numeric and ten text questions spread over the form's pages.
class RespondentServer
{
public:
    RespondentServer()
    {
        RegisterQuestionObjectKinds();
        InstallScriptServices();
        site.Configure(server);
        auto study = std::make_unique<Study>();
        study->path = FromNativePath(site.Path("Etudes/etude.hyp").c_str());
        auto database = std::make_unique<DBase>(FromNativePath(site.Path("Etudes/etude.que").c_str()), String());
        Question* key = studytest::AddQuestion(*database, TypeCode, "Cle");
        key->SetSystemKind(SystemKindKey);
        for (int q = 1; q <= FormQuestions; ++q)
        {
            const std::string name = "Q" + std::to_string(q);
            const unsigned type = q % 3 == 1 ? TypeClosed : q % 3 == 2 ? TypeNumeric : TypeText;
            studytest::AddQuestion(*database, type, name.c_str(), type == TypeClosed ? "un;deux;trois;quatre" : "");
        }
        database->GetHeader().Titre.Set("Mesure");
        Study* document = study.get();
        study->SetDatabase(std::move(database));
        // As the server opens a study: every stored form waits for its journal entry on disk.
        (void)study->OpenAnswerJournal();
        study->id = "ID7";
        study->afterSaveType = 1;
        SetLanguageText(study->messages, "Merci !");
        Sheet* form = study->sheets->AppendSheet(5);
        SetLanguageText(form->names, "Saisie");
        const int height = form->GetFullPageRect(0).Height();
        for (int q = 1; q <= FormQuestions; ++q)
        {
            const int page = (q - 1) * FormPages / FormQuestions;
            const int place = (q - 1) % (FormQuestions / FormPages);
            auto made = std::make_unique<InputObject>(form);
            InputObject* input = made.get();
            form->AttachObject(std::move(made));
            input->survey = document->database.get();
            input->AddName(FromStdString("Q" + std::to_string(q)));
            input->Recompute();
            input->rect = {20, page * height + 20 + place * 60, 400, page * height + 70 + place * 60};
            input->pageIndex = page;
        }
        opener.pending = std::move(study);
        server.bindAddress = "127.0.0.1";
        server.port = 0;
        if (server.Start() == HTTPServer::StartOk)
        {
            port = server.ListeningPort();
            loop = std::thread([this] {
                while (running)
                    server.Poll(100);
            });
        }
    }
    ~RespondentServer()
    {
        running = false;
        server.WakeLoop();
        if (loop.joinable())
            loop.join();
        server.Stop();
    }

    PlainStudySettings studySettings{false};
    ScopedService<StudySettings> installedSettings{&studySettings};
    RespondentSheetSettings sheetSettings;
    ScopedService<SheetSettings> installedSheetSettings{&sheetSettings};
    NoPictograms pictograms;
    ScopedService<PictogramSets> installedPictograms{&pictograms};
    QuietShellValues shell;
    ScopedService<StudyShellValues> installedShell{&shell};
    DrawnObjectRoles roles;
    ScopedService<SheetObjectRoles> installedRoles{&roles};
    SheetPartsFactory parts;
    ScopedService<StudyPartsFactory> installedParts{&parts};
    SiteTree site;
    Server server;
    ScopedSheetPageServices pageServices{server};
    RespondentOpener opener;
    ScopedService<StudyOpener> installedOpener{&opener};
    int port = -1;
    std::atomic<bool> running{true};
    std::thread loop;
};

// One exchange on its own connection; the body of a 200 reply, else empty.
std::string RespondentExchange(int port, const std::string& request, bool& ok)
{
    ok = false;
    const int fd = platform::ConnectTo("127.0.0.1", port);
    if (fd < 0)
        return {};
    const bool sent = send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
    std::string reply;
    char buffer[16384];
    while (sent)
    {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    platform::CloseSocket(fd);
    ok = reply.compare(0, 15, "HTTP/1.0 200 OK") == 0;
    const std::size_t body = reply.find("\r\n\r\n");
    return ok && body != std::string::npos ? reply.substr(body + 4) : std::string();
}

std::string RespondentHidden(const std::string& html, const std::string& name)
{
    const std::regex field("type=\"hidden\" name=\"" + name + "\" value=\"([^\"]*)\"");
    std::smatch match;
    return std::regex_search(html, match, field) ? match[1].str() : std::string();
}

// The post of one page back with answers to every question of the form.
std::string RespondentPost(const std::string& page, int respondent)
{
    std::string body;
    for (const char* name : {"query", "form", "id", "lang", "ref", "starttime", "cs", "page", "pages", "key"})
    {
        const std::string value = RespondentHidden(page, name);
        if (!value.empty())
            body += std::string(body.empty() ? "" : "&") + name + "=" + value;
    }
    body += "&nextpage=0";
    for (int q = 1; q <= FormQuestions; ++q)
        body += "&v" + std::to_string(q + 1) + "=" + std::to_string(q % 3 == 1 ? 1 + respondent % 4 : respondent + q);
    return "POST /etude.hyp HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

void BM_Respondents(benchmark::State& state)
{
    static RespondentServer server;
    if (server.port <= 0)
    {
        state.SkipWithError("the server did not start");
        return;
    }
    std::vector<double> latencies;
    std::int64_t failures = 0;
    std::int64_t pages = 0;
    int respondent = static_cast<int>(state.thread_index()) * 1000000;
    for (auto _ : state)
    {
        bool ok = false;
        const auto timed = [&](const std::string& request) {
            const auto start = std::chrono::steady_clock::now();
            std::string body = RespondentExchange(server.port, request, ok);
            latencies.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            ++pages;
            failures += ok ? 0 : 1;
            return body;
        };
        std::string page = timed("GET /etude.hyp?query=input&form=Saisie HTTP/1.0\r\n\r\n");
        for (int p = 0; p < FormPages && ok; ++p)
            page = timed(RespondentPost(page, respondent));
        ++respondent;
    }
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) {
        return latencies.empty() ? 0.0
                                 : latencies[static_cast<std::size_t>(p * static_cast<double>(latencies.size() - 1))];
    };
    state.counters["forms_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
    state.counters["p50_us"] = benchmark::Counter(percentile(0.50), benchmark::Counter::kAvgThreads);
    state.counters["p90_us"] = benchmark::Counter(percentile(0.90), benchmark::Counter::kAvgThreads);
    state.counters["p99_us"] = benchmark::Counter(percentile(0.99), benchmark::Counter::kAvgThreads);
    state.counters["failures"] = benchmark::Counter(static_cast<double>(failures));
}
BENCHMARK(BM_Respondents)->Threads(Clients)->UseRealTime()->MinTime(3.0)->Unit(benchmark::kMillisecond);

} // namespace
