#include "tests/web/study/SampleSite.h"

#include "core/io/FileSystem.h"
#include "forms/question/InputObject.h"
#include "script/ScriptServices.h"
#include "survey/files/DBase.h"

#include <filesystem>

namespace respondents
{

namespace
{

// The sample survey of the study's folder grown to observations with copies
// of its first observation; the count it holds after.
int GrowSampleSurvey(const std::string& questionnaire, int observations)
{
    DBase survey(FromNativePath(questionnaire.c_str()), "enquete");
    if (!survey.Open(0, false, nullptr))
        return -1;
    if (survey.GetRecordCount() > 0 && survey.GetRecordCount() < observations)
    {
        const String first = survey.GetRecordText(0);
        while (survey.GetRecordCount() < observations)
            survey.SetRecordFromText(survey.InsertRecord(survey.GetRecordCount()), first);
        if (!survey.Save())
            return -1;
    }
    return survey.GetRecordCount();
}

// The value of the page's hidden field of that name, empty when none.
std::string Hidden(const std::string& html, const std::string& name)
{
    const std::string mark = "type=\"hidden\" name=\"" + name + "\" value=\"";
    const std::size_t at = html.find(mark);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + mark.size();
    const std::size_t end = html.find('"', from);
    return end == std::string::npos ? std::string() : html.substr(from, end - from);
}

} // namespace

SampleSite::SampleSite(int wanted)
{
    RegisterQuestionObjectKinds();
    InstallScriptServices();
    site.Configure(server);
    const std::filesystem::path samples = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "samples";
    for (const char* name : {"enquete.hyp", "enquete.que", "enquete.rep", "enquete.ouv"})
        std::filesystem::copy_file(samples / name, site.Path(std::string("Etudes/") + name),
                                   std::filesystem::copy_options::overwrite_existing);
    observations = GrowSampleSurvey(site.Path("Etudes/enquete.que"), wanted);
}

bool SampleSite::Start(int pageWorkers)
{
    if (observations < 0)
        return false;
    server.bindAddress = "127.0.0.1";
    server.port = 0;
    server.pageWorkers = pageWorkers;
    if (server.Start() != HTTPServer::StartOk)
        return false;
    port = server.ListeningPort();
    loop = std::thread([this] {
        while (running)
            server.Poll(100);
    });
    return port > 0;
}

SampleSite::~SampleSite()
{
    running = false;
    server.WakeLoop();
    if (loop.joinable())
        loop.join();
    server.Stop();
}

std::string SamplePagePost(const std::string& studyPath, const std::string& page)
{
    std::string body;
    for (const char* name : {"query", "form", "id", "lang", "ref", "starttime", "cs", "page", "pages", "key"})
    {
        const std::string value = Hidden(page, name);
        if (!value.empty())
            body += std::string(body.empty() ? "" : "&") + name + "=" + value;
    }
    body += "&nextpage=0";
    // Each control once, whatever its kind: a browser sends the first box of a list.
    std::string sent = "&";
    const std::string mark = "name=\"v";
    for (std::size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at + 1))
    {
        const std::size_t from = at + mark.size() - 1;
        const std::size_t end = page.find('"', from);
        if (end == std::string::npos)
            break;
        const std::string field = page.substr(from, end - from);
        if (field.size() < 2 || field.find_first_not_of("0123456789", 1) != std::string::npos)
            continue;
        if (sent.find("&" + field + "&") != std::string::npos)
            continue;
        sent += field + "&";
        body += "&" + field + "=1";
    }
    return "POST " + studyPath + " HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace respondents
