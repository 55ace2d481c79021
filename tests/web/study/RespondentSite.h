#pragma once

// A study server on 127.0.0.1 with studies of a screen form, and the
// respondents' side of it: the entry page asked for, each page posted back
// with answers that name the respondent, on its own connection or on one kept
// for all. Shared by the parallel respondents' test and benchmark.
#include "core/Service.h"
#include "forms/question/QuestionObjectServices.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/SheetList.h"
#include "sheets/SheetServices.h"
#include "study/StudyServices.h"
#include "study/StudyShellValues.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/web/ServerTestSupport.h"
#include "tests/web/study/QuietStudyNeighbours.h"
#include "web/study/ServedStudy.h"
#include "web/study/Server.h"
#include "web/study/SheetPageServices.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class DBase;
class Study;

namespace respondents
{

// The form's questions: a key, then closed, numeric and text questions in
// turn (Q1, Q2 ...), spread evenly over its pages.
struct FormShape
{
    int questions = 30;
    int pages = 3;
    // Routed: every closed question jumps over the question after it, and
    // every text question is shown only when the closed question two before
    // it has code 1.
    bool routed = false;
};

// The labels of every closed question, codes 1 to 4.
constexpr const char* ClosedLabels = "un;deux;trois;quatre";
// The type of question Q<q>.
unsigned QuestionType(int q);
// A survey of the form's questions, empty, for that answers file.
std::unique_ptr<DBase> MakeFormSurvey(const std::string& answersFile, const FormShape& shape);

// The sheets' settings of a served form: no smoothing, JPEG pictures.
class FormSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 128; }
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 80; }
};

// A server started on a free port of 127.0.0.1 with its loop on a thread of
// its own, stopped with the loop.
class SiteLoop
{
public:
    explicit SiteLoop(Server& server) : server(server) {}
    ~SiteLoop();
    SiteLoop(const SiteLoop&) = delete;
    SiteLoop& operator=(const SiteLoop&) = delete;

    // The port listened on (pageWorkers workers of generated pages), -1 when the server did not start.
    int Start(int pageWorkers);

private:
    Server& server;
    std::atomic<bool> running{true};
    std::thread loop;
};

// Hands the server each study the site made, by the file's leaf name.
class SiteOpener : public StudyOpener
{
public:
    std::unique_ptr<ServedStudy> OpenFromFile(const std::string& file) override;
    void Add(const std::string& leaf, std::unique_ptr<Study> study);

private:
    std::mutex lock;
    std::map<std::string, std::unique_ptr<Study>> pending;
};

// The server with the studies "etude1.hyp" ... (or "etude.hyp" alone), each
// with the screen form "Saisie" of the shape given, a journal for its answers
// and the message "Merci !" after a save. Its loop runs on a thread of its own.
class RespondentSite
{
public:
    RespondentSite(int studyCount, FormShape shape);
    ~RespondentSite();
    RespondentSite(const RespondentSite&) = delete;
    RespondentSite& operator=(const RespondentSite&) = delete;

    // Starts the server (pageWorkers workers of generated pages) and its loop;
    // false when it did not start.
    bool Start(int pageWorkers);
    // The server's path of a study, from 0.
    std::string StudyPath(int index) const;
    Study& Document(int index) const { return *documents[static_cast<std::size_t>(index)]; }
    const std::string& AnswersFile(int index) const { return answersFiles[static_cast<std::size_t>(index)]; }
    int StudyCount() const { return static_cast<int>(documents.size()); }
    int port = -1;
    FormShape shape;

private:
    PlainStudySettings studySettings{false};
    ScopedService<StudySettings> installedSettings{&studySettings};
    FormSheetSettings sheetSettings;
    ScopedService<SheetSettings> installedSheetSettings{&sheetSettings};
    InstalledPageNeighbours neighbours;
    SiteOpener opener;
    ScopedService<StudyOpener> installedOpener{&opener};

public:
    SiteTree site;
    Server server;

private:
    ScopedSheetPageServices pageServices{server};
    std::vector<Study*> documents;
    std::vector<std::string> leaves;
    std::vector<std::string> answersFiles;
    SiteLoop loop{server};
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
    std::string Exchange(std::string request, bool& ok);
    // The status line and header fields of the last reply, "" when none came.
    const std::string& LastStatus() const { return lastStatus; }

private:
    std::string ReadReply();
    void Drop();

    int port;
    bool keep;
    int fd = -1;
    std::string lastStatus;
};

// The entry page's request for a study's path.
std::string EntryRequest(const std::string& studyPath);
// The post of one page back: the page's hidden fields, and answers that name
// the respondent: 1 + respondent % 4 for a closed question, respondent + q for
// the others (Q<q>).
std::string PagePost(const std::string& studyPath, const std::string& page, int respondent, const FormShape& shape);
// The value of the page's hidden field of that name, empty when none.
std::string HiddenValue(const std::string& html, const std::string& name);
// The start of a page's post: its hidden fields and "next".
std::string HiddenFieldsBody(const std::string& page);
// A form post of that body to the study's path.
std::string FormPost(const std::string& studyPath, const std::string& body);

} // namespace respondents
