/*
 * Serves a copy of the sample study from disk and builds the posts that answer its pages. The
 * constructor copies the sample files into the site's folder, then grows the copied survey to the
 * number of observations wanted; the server opens the result by itself later. A failure to grow is
 * remembered as a negative count, which keeps the server from starting.
 */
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
    // An empty survey has no record to copy and stays at 0; one already large enough is left as it
    // is, never cut.
    if (survey.GetRecordCount() > 0 && survey.GetRecordCount() < observations)
    {
        const String first = survey.GetRecordText(0);
        // Each copy is inserted at the current count, that is at the end: 3 records grown to 5 get
        // new ones at 3 and 4.
        while (survey.GetRecordCount() < observations)
            survey.SetRecordFromText(survey.InsertRecord(survey.GetRecordCount()), first);
        // The server reads the survey from its files, so the copies must be on disk before it
        // starts.
        if (!survey.Save())
            return -1;
    }
    return survey.GetRecordCount();
}

} // namespace

SampleSite::SampleSite(int wanted)
{
    RegisterQuestionObjectKinds();
    InstallScriptServices();
    site.Configure(server);
    const std::filesystem::path samples = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "samples";
    // A sample file that cannot be copied throws out of the constructor. The growing below works
    // on these copies, so the samples themselves do not change.
    for (const char* name : {"enquete.hyp", "enquete.que", "enquete.rep", "enquete.ouv"})
        std::filesystem::copy_file(samples / name, site.Path(std::string("Etudes/") + name),
                                   std::filesystem::copy_options::overwrite_existing);
    observations = GrowSampleSurvey(site.Path("Etudes/enquete.que"), wanted);
}

bool SampleSite::Start(int pageWorkers)
{
    if (observations < 0)
        return false;
    port = loop.Start(pageWorkers);
    return port > 0;
}

SampleSite::~SampleSite() = default;

std::string SamplePagePost(const std::string& studyPath, const std::string& page)
{
    std::string body = HiddenFieldsBody(page);
    // Each control once, whatever its kind: a browser sends the first box of a list.
    std::string sent = "&";
    const std::string mark = "name=\"v";
    for (std::size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at + 1))
    {
        // Steps back one character to keep the v in the field's name.
        const std::size_t from = at + mark.size() - 1;
        const std::size_t end = page.find('"', from);
        if (end == std::string::npos)
            break;
        const std::string field = page.substr(from, end - from);
        // Keeps v followed by digits alone: v12 passes, while v or value does not.
        if (field.size() < 2 || field.find_first_not_of("0123456789", 1) != std::string::npos)
            continue;
        // The separators on both sides keep v1 from being found inside v12.
        if (sent.find("&" + field + "&") != std::string::npos)
            continue;
        sent += field + "&";
        body += "&" + field + "=1";
    }
    return FormPost(studyPath, body);
}

} // namespace respondents
