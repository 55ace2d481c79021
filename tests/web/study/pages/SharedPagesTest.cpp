// Pages built under a shared lease of their study, each respondent's answers
// kept to the worker's thread and the form laid out on the worker's own copy
// of the sheet, are the pages built holding the study alone: the same bytes
// for the same respondents, once the values that change from one run to the
// next (the posts' references, the start time, the drawn key v1) are
// masked; and the same
// answers stored.
#include "core/text/StdString.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "tests/web/study/RespondentSite.h"
#include "web/http/HTTPRequest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

namespace
{

constexpr int Respondents = 3;

std::string Masked(const std::string& page)
{
    static const std::regex changing(R"((ref|starttime|v1)(=|" value=")[^&"]*)");
    return std::regex_replace(page, changing, "$1$2*");
}

std::string Serve(respondents::RespondentSite& site, const std::string& bytes)
{
    HTTPRequest request(site.server, static_cast<Connection*>(nullptr));
    request.clientAddress = "127.0.0.1";
    if (!request.AddReceived(bytes))
        return "unreadable request";
    site.server.ServeInline(request);
    const std::size_t body = request.reply.find("\r\n\r\n");
    return std::to_string(request.status) + " " +
           (body == std::string::npos ? std::string() : request.reply.substr(body + 4));
}

struct ServedRun
{
    std::vector<std::string> pages;
    std::vector<std::string> stored;
    std::int64_t shared = 0;
};

// Each respondent's entry page and posts, then the answers the study holds.
ServedRun ServeRespondents(bool share)
{
    ServedRun run;
    respondents::RespondentSite site(1, respondents::FormShape{6, 2});
    site.server.sharePages = share;
    const std::string path = site.StudyPath(0);
    for (int r = 0; r < Respondents; ++r)
    {
        std::string page = Serve(site, respondents::EntryRequest(path));
        run.pages.push_back(Masked(page));
        for (int p = 0; p < site.shape.pages; ++p)
        {
            page = Serve(site, respondents::PagePost(path, page, r, site.shape));
            run.pages.push_back(Masked(page));
        }
    }
    run.shared = site.server.sharedPagesBuilt;
    const DBase& survey = *site.Document(0).database;
    for (int o = 0; o < survey.GetRecordCount(); ++o)
    {
        std::string answers;
        for (int q = 1; q <= site.shape.questions; ++q)
            answers += ToStdString(survey.FindQuestion(FromStdString("Q" + std::to_string(q)))->GetValueText(o, -1)) + ";";
        run.stored.push_back(answers);
    }
    return run;
}

TEST(SharedPages, AreTheBytesOfThePagesBuiltHoldingTheStudyAlone)
{
    const ServedRun alone = ServeRespondents(false);
    const ServedRun shared = ServeRespondents(true);
    ASSERT_EQ(alone.pages.size(), static_cast<std::size_t>(Respondents * 3));
    ASSERT_EQ(alone.stored.size(), static_cast<std::size_t>(Respondents));
    EXPECT_EQ(alone.shared, 0);
    // Each entry page and post of the first page, but the very first page,
    // which opens the study; the post of the last page stores.
    EXPECT_EQ(shared.shared, 2 * Respondents - 1);
    for (std::size_t i = 0; i < alone.pages.size(); ++i)
    {
        SCOPED_TRACE("page " + std::to_string(i));
        EXPECT_EQ(alone.pages[i].substr(0, 4), "200 ");
        EXPECT_EQ(shared.pages[i], alone.pages[i]);
    }
    EXPECT_NE(alone.pages.back().find("Merci !"), std::string::npos);
    EXPECT_EQ(shared.stored, alone.stored);
}

} // namespace

namespace
{

// A page that would share its study, of a study that must change first (to
// another language), holds the study alone from the start.
TEST(SharedPages, AStudyThatMustChangeFirstIsHeldAlone)
{
    respondents::RespondentSite site(1, respondents::FormShape{6, 2});
    const std::string path = site.StudyPath(0);
    ASSERT_EQ(Serve(site, respondents::EntryRequest(path)).substr(0, 4), "200 ");
    const std::int64_t shared = site.server.sharedPagesBuilt;
    const std::string english = "GET " + path + "?query=input&form=Saisie&lang=EN HTTP/1.0\r\n\r\n";
    EXPECT_EQ(Serve(site, english).substr(0, 4), "200 ");
    EXPECT_EQ(site.server.sharedPagesBuilt, shared);
    EXPECT_EQ(Serve(site, respondents::EntryRequest(path)).substr(0, 4), "200 ");
    EXPECT_EQ(site.server.sharedPagesBuilt, shared) << "back to its first language, the study changes again";
}

} // namespace

namespace
{

// The entry page of a study that identifies its respondents makes its record
// itself: it is built once, holding the study alone, and asks for the
// respondent's identifier.
TEST(SharedPages, AStudyThatIdentifiesItsRespondentsBuildsItsEntryPageOnce)
{
    respondents::RespondentSite site(1, respondents::FormShape{6, 2});
    site.server.sharePages = true;
    const std::string path = site.StudyPath(0);
    ASSERT_EQ(Serve(site, respondents::EntryRequest(path)).substr(0, 4), "200 ");
    site.Document(0).identifierSource = 1;
    const std::int64_t shared = site.server.sharedPagesBuilt;
    const std::int64_t again = site.server.sharedPagesBuiltAgain;
    const std::string page = Serve(site, respondents::EntryRequest(path));
    EXPECT_EQ(page.substr(0, 4), "200 ");
    EXPECT_NE(page.find("name=\"keyid\""), std::string::npos) << page;
    EXPECT_EQ(site.server.sharedPagesBuilt, shared);
    EXPECT_EQ(site.server.sharedPagesBuiltAgain, again);
    // Without identification the entry page is shared again.
    site.Document(0).identifierSource = 0;
    EXPECT_EQ(Serve(site, respondents::EntryRequest(path)).substr(0, 4), "200 ");
    EXPECT_EQ(site.server.sharedPagesBuilt, shared + 1);
}

} // namespace
