/*
 * Builds studies in memory, hands them to a web server running on its own thread, and plays the
 * clients that fill in their forms. The site's constructor makes each study with its survey and
 * parks it in the opener, where the server fetches it by file name. Once the site is started, a
 * client sends the entry request, reads the hidden fields out of the page it gets and posts them
 * back with computed answers. The question numbering fixed when the survey is made is shared by
 * the jumps, the visibility conditions and the posted field names.
 */
#include "tests/web/study/RespondentSite.h"

#include "core/io/FileSystem.h"
#include "core/text/StdString.h"
#include "forms/question/InputObject.h"
#include "platform/net/Socket.h"
#include "script/ScriptServices.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/SystemVariables.h"
#include "tests/support/SurveyAnswers.h"
#include "web/study/StudyAdapter.h"

#include <cstdlib>
#include <filesystem>
#include <sys/socket.h>

namespace respondents
{

namespace
{

std::unique_ptr<Study> MakeStudy(const std::string& studyFile, const std::string& answersFile, const FormShape& shape)
{
    auto study = std::make_unique<Study>();
    study->path = FromNativePath(studyFile.c_str());
    std::unique_ptr<DBase> database = MakeFormSurvey(answersFile, shape);
    // Taken before the move: the study owns the database from the next line on, and each input
    // below still needs its address.
    Survey* survey = database.get();
    study->SetDatabase(std::move(database));
    // As the server opens a study: every stored form waits for its journal entry on disk.
    (void)study->OpenAnswerJournal();
    study->id = "ID7";
    study->afterSaveType = 1;
    SetLanguageText(study->messages, "Merci !");
    Sheet* form = study->sheets->AppendSheet(5);
    SetLanguageText(form->names, "Saisie");
    const int height = form->GetFullPageRect(0).Height();
    // Rounded up, so that no question falls past the last page: 31 questions on 3 pages give (31 +
    // 2) / 3 = 11, hence 11, 11 and 9. A shape of 0 pages would divide by zero.
    const int perPage = (shape.questions + shape.pages - 1) / shape.pages;
    for (int q = 1; q <= shape.questions; ++q)
    {
        const int page = (q - 1) / perPage;
        const int place = (q - 1) % perPage;
        auto made = std::make_unique<InputObject>(form);
        InputObject* input = made.get();
        form->AttachObject(std::move(made));
        input->survey = survey;
        input->AddName(FromStdString("Q" + std::to_string(q)));
        input->Recompute();
        // Pages lie one below the other in the sheet's coordinates. Q12 of 30 on 3 pages has page
        // 1 and place 1: top at height + 80, bottom at height + 130, ten units above the next
        // input.
        input->rect = {20, page * height + 20 + place * 60, 400, page * height + 70 + place * 60};
        input->pageIndex = page;
        if (shape.routed && QuestionType(q) == TypeText)
        {
            // Text questions are the multiples of 3, so q - 2 is at least 1 and names a closed
            // question: Q6 is shown when Q4 = 1.
            input->visibility.active = 1;
            input->visibility.expression = FromStdString("Q" + std::to_string(q - 2) + " = 1");
        }
    }
    return study;
}

} // namespace

std::unique_ptr<DBase> MakeFormSurvey(const std::string& answersFile, const FormShape& shape)
{
    auto database = std::make_unique<DBase>(FromNativePath(answersFile.c_str()), String());
    // Must stay the first question added: the jumps and the posted v numbers count on the key
    // coming before Q1.
    Question* key = studytest::AddQuestion(*database, TypeCode, "Cle");
    key->SetSystemKind(SystemKindKey);
    for (int q = 1; q <= shape.questions; ++q)
    {
        const std::string name = "Q" + std::to_string(q);
        const unsigned type = QuestionType(q);
        studytest::AddQuestion(*database, type, name.c_str(), type == TypeClosed ? ClosedLabels : "");
    }
    // The key is the first question: Q<q> is question q.
    for (int q = 1; shape.routed && q + 2 <= shape.questions; ++q)
        if (QuestionType(q) == TypeClosed)
        {
            // Q1 jumps to Q3, over Q2. The loop's bound keeps the target inside the form: of 29
            // questions, Q28 is closed but gets no jump, as there is no Q30.
            JumpRecord jump;
            jump.Depart = q;
            jump.Arrivee = q + 2;
            jump.Type = JumpWithoutCondition;
            database->GetHeader().jumps.push_back(jump);
        }
    database->GetHeader().Titre.Set("Mesure");
    return database;
}

std::unique_ptr<ServedStudy> SiteOpener::OpenFromFile(const std::string& file)
{
    std::lock_guard<std::mutex> guard(lock);
    // Looked up by leaf name, so the folder the server puts before it does not matter.
    const auto found = pending.find(std::filesystem::path(file).filename().string());
    // A study handed out leaves its entry behind with a null pointer, so a second opening of the
    // same file fails like an unknown name.
    if (found == pending.end() || !found->second)
        return nullptr;
    return std::make_unique<StudyAdapter>(std::move(found->second));
}

void SiteOpener::Add(const std::string& leaf, std::unique_ptr<Study> study)
{
    std::lock_guard<std::mutex> guard(lock);
    // A study added under a leaf already there replaces the former one, which is destroyed if it
    // was still waiting.
    pending[leaf] = std::move(study);
}

RespondentSite::RespondentSite(int studyCount, FormShape formShape) : shape(formShape)
{
    RegisterQuestionObjectKinds();
    InstallScriptServices();
    site.Configure(server);
    for (int i = 0; i < studyCount; ++i)
    {
        const std::string name = studyCount == 1 ? "etude" : "etude" + std::to_string(i + 1);
        // The study's file is there, as in a real run: its paths resolve at once.
        site.Write("Etudes/" + name + ".hyp", "");
        std::unique_ptr<Study> study =
            MakeStudy(site.Path("Etudes/" + name + ".hyp"), site.Path("Etudes/" + name + ".que"), shape);
        answersFiles.push_back(site.Path("Etudes/" + name + ".que"));
        // A plain pointer, taken before ownership goes to the opener and later to the adapter:
        // Document() is valid only while one of them keeps the study alive.
        documents.push_back(study.get());
        leaves.push_back(name + ".hyp");
        opener.Add(name + ".hyp", std::move(study));
    }
}

int SiteLoop::Start(int pageWorkers)
{
    server.bindAddress = "127.0.0.1";
    // Port 0 lets the system pick a free one; the real number is read back once the server
    // listens.
    server.port = 0;
    server.pageWorkers = pageWorkers;
    // No thread exists yet on this path, which is why the destructor asks whether the loop is
    // joinable.
    if (server.Start() != HTTPServer::StartOk)
        return -1;
    loop = std::thread([this] {
        while (running)
            server.Poll(100);
    });
    return server.ListeningPort();
}

SiteLoop::~SiteLoop()
{
    // Cleared before the wake-up, so that the woken loop sees it and ends. The join comes before
    // Stop, so that the server is not stopped while the thread is still polling it.
    running = false;
    server.WakeLoop();
    if (loop.joinable())
        loop.join();
    server.Stop();
}

bool RespondentSite::Start(int pageWorkers)
{
    port = loop.Start(pageWorkers);
    return port > 0;
}

// Members go in reverse order of declaration: the loop, declared last, joins its thread before the
// server, the opener and the settings are destroyed.
RespondentSite::~RespondentSite() = default;

// The types repeat every three questions from Q1: Q1 closed, Q2 numeric, Q3 text, Q4 closed again.
// The survey, the form and the posted answers all ask here, so they agree.
unsigned QuestionType(int q) { return q % 3 == 1 ? TypeClosed : q % 3 == 2 ? TypeNumeric : TypeText; }

std::string RespondentSite::StudyPath(int index) const { return "/" + leaves[static_cast<std::size_t>(index)]; }

std::string RespondentLink::Exchange(std::string request, bool& ok)
{
    ok = false;
    const std::size_t line = request.find(" HTTP/1.0\r\n");
    // The request builders write HTTP/1.0; a kept link asks for 1.1 instead. The 11 is the length
    // of the text searched for, and its first match is the request line.
    if (keep && line != std::string::npos)
        request.replace(line, 11, " HTTP/1.1\r\n");
    lastStatus.clear();
    if (fd < 0)
        fd = platform::ConnectTo("127.0.0.1", port);
    if (fd < 0)
        return {};
    // MSG_NOSIGNAL turns a connection closed by the server into a failed send instead of a signal
    // that would end the process. A partial send counts as failed too.
    const bool sent = send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
    std::string reply = sent ? ReadReply() : std::string();
    // The connection stays open only if this link wants it and the reply grants it; otherwise, as
    // after an empty reply, it is dropped and the next exchange connects anew.
    const bool kept = keep && reply.find("\r\nConnection: keep-alive\r\n") != std::string::npos;
    if (!kept)
        Drop();
    // Without a blank line the search gives npos, and the whole reply is kept as the status.
    lastStatus = reply.substr(0, reply.find("\r\n\r\n"));
    // The reply must say HTTP/1.0 even when the request said 1.1.
    ok = reply.compare(0, 15, "HTTP/1.0 200 OK") == 0;
    const std::size_t body = reply.find("\r\n\r\n");
    return ok && body != std::string::npos ? reply.substr(body + 4) : std::string();
}

// One reply: to its announced length, else to the close.
std::string RespondentLink::ReadReply()
{
    std::string reply;
    char buffer[16384];
    std::size_t whole = std::string::npos;
    while (whole == std::string::npos || reply.size() < whole)
    {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        // Closed or failed: what has arrived so far is returned, even if shorter than announced.
        if (n <= 0)
            break;
        reply.append(buffer, static_cast<std::size_t>(n));
        const std::size_t end = reply.find("\r\n\r\n");
        const std::size_t field = reply.find("\r\nContent-length: ");
        // The field must stand before the blank line, so that the same words in a body are not
        // taken for it. A blank line at 120 and a length of 500 give 120 + 4 + 500 = 624 bytes in
        // all.
        if (whole == std::string::npos && end != std::string::npos && field != std::string::npos && field < end)
            whole = end + 4 + std::strtoull(reply.c_str() + field + 18, nullptr, 10);
    }
    return reply;
}

void RespondentLink::Drop()
{
    if (fd >= 0)
        platform::CloseSocket(fd);
    // Marks the link as unconnected, so a second call closes nothing and the next exchange opens a
    // new connection.
    fd = -1;
}

std::string HiddenValue(const std::string& html, const std::string& name)
{
    // The page must write the attributes in this very order and spacing to be matched.
    const std::string mark = "type=\"hidden\" name=\"" + name + "\" value=\"";
    const std::size_t at = html.find(mark);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + mark.size();
    const std::size_t end = html.find('"', from);
    return end == std::string::npos ? std::string() : html.substr(from, end - from);
}

std::string EntryRequest(const std::string& studyPath)
{
    // The form's name must match the one MakeStudy gives its sheet.
    return "GET " + studyPath + "?query=input&form=Saisie HTTP/1.0\r\n\r\n";
}

std::string HiddenFieldsBody(const std::string& page)
{
    std::string body;
    for (const char* name : {"query", "form", "id", "lang", "ref", "starttime", "cs", "page", "pages", "key"})
    {
        const std::string value = HiddenValue(page, name);
        // An empty value is left out, just like a field the page does not have.
        if (!value.empty())
            body += std::string(body.empty() ? "" : "&") + name + "=" + value;
    }
    return body + "&nextpage=0";
}

std::string FormPost(const std::string& studyPath, const std::string& body)
{
    return "POST " + studyPath + " HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string PagePost(const std::string& studyPath, const std::string& page, int respondent, const FormShape& shape)
{
    // Answers go out for the whole form, whichever page is posted. Respondent 6 sends v2=3 for Q1
    // (1 + 6 % 4) and v3=8 for Q2 (6 + 2).
    std::string body = HiddenFieldsBody(page);
    // The key question is v1: Q<q> is v<q + 1>.
    for (int q = 1; q <= shape.questions; ++q)
        body += "&v" + std::to_string(q + 1) + "=" +
                std::to_string(QuestionType(q) == TypeClosed ? 1 + respondent % 4 : respondent + q);
    return FormPost(studyPath, body);
}

} // namespace respondents
