// Respondents over 127.0.0.1: a 30-question screen form of three pages; each
// respondent asks for the entry page, posts the three pages (the last one
// saves) and reads the after-save page, every exchange on its own connection
// (keepalive 0) or all of a client's on one kept connection (keepalive 1). A
// page that stores answers goes once their journal entry is on disk, as in a
// real run. The study holds `observations` stored observations (and as many
// references already used) before the run: the rate must not depend on them.
// The server's threads run on BENCH_SERVER_CORES (default 0,1), the clients
// on BENCH_CLIENT_CORES (default 2-5); the label gives the cores and the load.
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
#include "bench/support/BenchCores.h"
#include "web/study/Server.h"
#include "web/study/SheetPageServices.h"
#include "web/study/StudyAdapter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace
{

constexpr int FormQuestions = 30;
constexpr int FormPages = 3;
constexpr int Clients = 64;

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
        // Every thread of the server starts from here or from its workers: all on the server's cores.
        const std::vector<int> callerCores = benchcores::ThreadCores();
        serverCores = benchcores::FromEnvironment("BENCH_SERVER_CORES", "0,1");
        (void)benchcores::PinThread(serverCores);
        RegisterQuestionObjectKinds();
        InstallScriptServices();
        site.Configure(server);
        // The study's file is there, as in a real run: its paths resolve at once.
        site.Write("Etudes/etude.hyp", "");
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
        document = study.get();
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
        (void)benchcores::PinThread(callerCores);
    }

    // Stored observations up to count (with a key each), and as many used references.
    void Prefill(int count)
    {
        DBase& survey = *document->database;
        Question* key = survey.FindQuestionBySystemKind(SystemKindKey);
        while (survey.GetRecordCount() < count)
        {
            const int o = survey.InsertRecord(survey.GetRecordCount());
            key->SetValueText(o, FromStdString("PF" + std::to_string(o)), -1);
            for (int q = 1; q <= FormQuestions; q += 3)
                survey.FindQuestion(FromStdString("Q" + std::to_string(q)))->SetValueText(o, "deux", -1);
            (void)document->MarkSeen(FromStdString("R" + std::to_string(o)));
        }
    }
    int Observations() const { return document->database->GetRecordCount(); }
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
    Study* document = nullptr;
    std::vector<int> serverCores;
    std::atomic<bool> running{true};
    std::thread loop;
};

// A client's connection: one per exchange, or one kept for all of them.
class RespondentLink
{
public:
    RespondentLink(int port, bool keep) : port(port), keep(keep) {}
    ~RespondentLink() { Drop(); }
    RespondentLink(const RespondentLink&) = delete;
    RespondentLink& operator=(const RespondentLink&) = delete;

    // The body of a 200 reply, else empty (ok false).
    std::string Exchange(std::string request, bool& ok)
    {
        ok = false;
        const std::size_t line = request.find(" HTTP/1.0\r\n");
        if (keep && line != std::string::npos)
            request.replace(line, 11, " HTTP/1.1\r\n");
        if (fd < 0)
            fd = platform::ConnectTo("127.0.0.1", port);
        if (fd < 0)
            return {};
        const bool sent = send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
        std::string reply = sent ? ReadReply() : std::string();
        const bool kept = keep && reply.find("\r\nConnection: keep-alive\r\n") != std::string::npos;
        if (!kept)
            Drop();
        ok = reply.compare(0, 15, "HTTP/1.0 200 OK") == 0;
        const std::size_t body = reply.find("\r\n\r\n");
        return ok && body != std::string::npos ? reply.substr(body + 4) : std::string();
    }

private:
    // One reply: to its announced length, else to the close.
    std::string ReadReply()
    {
        std::string reply;
        char buffer[16384];
        std::size_t whole = std::string::npos;
        while (whole == std::string::npos || reply.size() < whole)
        {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            reply.append(buffer, static_cast<std::size_t>(n));
            const std::size_t end = reply.find("\r\n\r\n");
            const std::size_t field = reply.find("\r\nContent-length: ");
            if (whole == std::string::npos && end != std::string::npos && field != std::string::npos && field < end)
                whole = end + 4 + std::strtoull(reply.c_str() + field + 18, nullptr, 10);
        }
        return reply;
    }
    void Drop()
    {
        if (fd >= 0)
            platform::CloseSocket(fd);
        fd = -1;
    }

    int port;
    bool keep;
    int fd = -1;
};

std::string RespondentHidden(const std::string& html, const std::string& name)
{
    const std::string mark = "type=\"hidden\" name=\"" + name + "\" value=\"";
    const std::size_t at = html.find(mark);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + mark.size();
    const std::size_t end = html.find('"', from);
    return end == std::string::npos ? std::string() : html.substr(from, end - from);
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
    const std::vector<int> clientCores = benchcores::FromEnvironment("BENCH_CLIENT_CORES", "2-5");
    (void)benchcores::PinThread(clientCores);
    if (state.thread_index() == 0)
    {
        server.Prefill(static_cast<int>(state.range(0)));
        state.SetLabel("observations at start " + std::to_string(server.Observations()) + ", server cores " +
                       benchcores::Text(server.serverCores) + ", client cores " + benchcores::Text(clientCores) +
                       ", " + benchcores::LoadText());
    }
    RespondentLink link(server.port, state.range(1) != 0);
    std::vector<double> latencies;
    std::int64_t failures = 0;
    std::int64_t pages = 0;
    int respondent = static_cast<int>(state.thread_index()) * 1000000;
    for (auto _ : state)
    {
        bool ok = false;
        const auto timed = [&](const std::string& request) {
            const auto start = std::chrono::steady_clock::now();
            std::string body = link.Exchange(request, ok);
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
// Small study first: the study only grows.
BENCHMARK(BM_Respondents)
    ->ArgNames({"observations", "keepalive"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Threads(Clients)
    ->UseRealTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

} // namespace
