#pragma once

// The study server in process over a copy of the sample study (its three-page
// screen form "Questionnaire"), for the drivers of the query protocol and of
// form posts: each input is one request served to completion on the caller's
// thread. Nothing outside is called: outside links read nothing and the
// queues of outside work are never drained.
#include "core/Service.h"
#include "core/io/File.h"
#include "core/io/FileSystem.h"
#include "forms/question/InputObject.h"
#include "forms/question/QuestionObjectServices.h"
#include "script/ScriptServices.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/SheetList.h"
#include "sheets/SheetServices.h"
#include "study/StudyServices.h"
#include "study/StudySettings.h"
#include "study/StudyShellValues.h"
#include "tests/fuzz/FuzzDriver.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/web/study/QuietStudyNeighbours.h"
#include "web/http/HTTPRequest.h"
#include "web/study/Server.h"
#include "web/study/SheetPageServices.h"
#include "web/study/StudyAdapter.h"

#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>

namespace fuzz
{

class FuzzSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 128; }
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 80; }
};

// The study names its files without a folder, so it opens where it is copied.
class FuzzStudySettings : public PlainStudySettings
{
public:
    String MakeRelativePath(const String& path, const String&) const override { return File(path).GetName(); }
};

class FuzzStudyServer
{
public:
    FuzzStudyServer()
    {
        RegisterQuestionObjectKinds();
        InstallScriptServices();
        const std::string root = ScratchFolder() + "/site";
        for (const char* folder : {"Etudes", "Pages", "Modules", "Logs"})
            std::filesystem::create_directories(root + "/" + folder);
        server.studiesFolder = root + "/Etudes";
        server.pagesFolder = root + "/Pages";
        server.modulesFolder = root + "/Modules";
        server.programFolder = root;
        server.SetOutsideReader([](const std::string&, int) { return std::string(); });
        server.SetOutsideWork([](const std::string&) {}, [](std::unique_ptr<Mail>) {});
        CopyStudy();
    }

    // The sample study's files again, as shipped (an input may have changed them).
    void CopyStudy()
    {
        const std::filesystem::path samples = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "samples";
        std::error_code error;
        for (const char* name : {"enquete.hyp", "enquete.que", "enquete.rep", "enquete.ouv"})
            std::filesystem::copy_file(samples / name, server.studiesFolder + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing, error);
    }

    // The reply to the request bytes (empty when they are no whole request).
    std::string Serve(const std::string& bytes)
    {
        std::unique_ptr<HTTPRequest> request(new HTTPRequest(server));
        request->clientAddress = "127.0.0.1";
        if (!request->AddReceived(bytes))
            return {};
        server.ServeInline(*request);
        return request->reply;
    }

    // A post of the entry page's form back, with its hidden fields and an
    // answer for every control: a valid first step of a respondent.
    std::string FirstPagePost()
    {
        const std::string page = Serve("GET /enquete.hyp?query=input&form=Questionnaire HTTP/1.0\r\n\r\n");
        std::string body;
        for (const char* name : {"query", "form", "id", "lang", "ref", "starttime", "cs", "page", "pages", "key"})
        {
            const std::regex field(std::string("type=\"hidden\" name=\"") + name + "\" value=\"([^\"]*)\"");
            std::smatch match;
            if (std::regex_search(page, match, field))
                body += std::string(body.empty() ? "" : "&") + name + "=" + match[1].str();
        }
        body += "&nextpage=0";
        static const std::regex control("name=\"(v[0-9]+)\"");
        std::set<std::string> seen;
        for (auto it = std::sregex_iterator(page.begin(), page.end(), control); it != std::sregex_iterator(); ++it)
            if (seen.insert((*it)[1].str()).second)
                body += "&" + (*it)[1].str() + "=1";
        return body;
    }

    FuzzStudySettings studySettings;
    ScopedService<StudySettings> installedSettings{&studySettings};
    FuzzSheetSettings sheetSettings;
    ScopedService<SheetSettings> installedSheetSettings{&sheetSettings};
    InstalledPageNeighbours neighbours;
    Server server;
    ScopedSheetPageServices pageServices{server};
    StudyFileOpener opener;
    ScopedService<StudyOpener> installedOpener{&opener};
};

// One server for the whole run; every so many inputs the study is closed and
// copied again, so that the inputs that delete or rewrite it do not leave the
// rest of the run without one.
inline FuzzStudyServer& StudyServerForFuzz()
{
    static FuzzStudyServer* server = new FuzzStudyServer();
    static int served = 0;
    if (++served % 256 == 0)
    {
        server->server.CloseIdleStudies(true);
        server->CopyStudy();
    }
    return *server;
}

} // namespace fuzz
