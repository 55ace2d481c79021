/*
 * Checks how result sheets are chosen and delivered, first through server queries and then by
 * calling WriteSheetHTML on a study double. The fixture gives the opened study two sheets, and the
 * request picks one by name or index, or names variables for a temporary one. Without frames the
 * pages come back as one document, while the framed form answers with a frameset. The direct tests
 * show which page mode a request leads to and in what order pages are joined.
 */
#include "tests/web/study/StudyServerFixture.h"
#include "web/study/tables/SheetHtml.h"

#include <gtest/gtest.h>

namespace
{

class ResultsPage : public StudyServerTest
{
protected:
    ResultsPage()
    {
        // The callback runs on the study the server opens, so the sheets are there before the
        // query looks one up.
        configure = [](StudyDouble& study) {
            study.access.mask = 0xF;
            study.resultsSheets = {"Synthese", "Detail"};
        };
    }
};

int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

TEST_F(ResultsPage, SheetByNameOrNumberAsOneDocument)
{
    // The number is an index from 0, so "1" means the second sheet, Detail, and both requests must
    // give the same text.
    for (const char* view : {"Detail", "1"})
    {
        SCOPED_TRACE(view);
        const std::string body = Body(Get(std::string("query=results&frames=no&view=") + view));
        // Every page joined into the last one in order.
        EXPECT_NE(body.find("Detail page 2;Detail page 1;"), std::string::npos) << body;
    }
    ASSERT_FALSE(Opened().pageModes.empty());
    EXPECT_EQ(Opened().pageModes.back(), SheetPagesEvery);
    // A name that matches no sheet ends in a redirect with status 450 instead of an empty page.
    EXPECT_EQ(RedirectStatus(Get("query=results&frames=no&view=Absente")), 450);
}

TEST_F(ResultsPage, VariablesMakeATemporarySheetThatGoesAgain)
{
    const std::string reply = Get("query=results&frames=yes&variables=Q1");
    EXPECT_NE(Body(reply).find("temp:Q1 page"), std::string::npos) << reply;
    // With the objects or variables of the request no frameset is built.
    EXPECT_EQ(reply.find("<frameset"), std::string::npos);
    // Two is the number of configured sheets, so the temporary one was removed after its page was
    // written.
    EXPECT_EQ(Opened().GetSheetCount(), 2);
}

TEST_F(ResultsPage, FramedResultsStoreThreeDocuments)
{
    const std::string reply = Get("query=results&view=Synthese");
    EXPECT_NE(reply.find("<frameset cols=\"20%,80%\" framespacing=\"5\">"), std::string::npos) << reply;
    EXPECT_NE(reply.find("<frameset rows=\"50%,50%\" framespacing=\"1\">"), std::string::npos);
    // Two columns, one of them split into two rows, leave three frames, each with a source of its
    // own.
    EXPECT_EQ(Occurrences(reply, "<frame src=\""), 3);
    EXPECT_NE(reply.find("name=\"main\""), std::string::npos);
}

TEST(SheetHtmlTest, ModeByPresentationAndJoin)
{
    StudyDouble study("x.hyp");
    study.resultsSheets = {"S"};
    study.sheetPages = 3;
    struct Case { int presentation; bool several; int pageMode; SheetPagesMode mode; const char* first; };
    // Presentation 2 gives the applet mode, and several files give separate pages. Otherwise a
    // nonzero page mode gives positioned pages, and 0 asks for every page and joins them. With
    // three pages the join starts from page 3 and appends 1 and 2, which is why that case alone
    // returns more than page 1.
    const Case cases[] = {
        {2, false, 0, SheetPagesApplet, "S page 1;"},
        {0, true, 0, SheetPagesSeparate, "S page 1;"},
        {0, false, 0, SheetPagesEvery, "S page 3;S page 1;S page 2;"},
        {0, false, 1, SheetPagesPositioned, "S page 1;"},
        {0, false, 2, SheetPagesPositioned, "S page 1;"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        SheetPagesRequest request;
        request.sheet = "S";
        request.targetFile = "cible.htm";
        request.presentation = c.presentation;
        request.severalFiles = c.several;
        request.pageMode = c.pageMode;
        SheetPages out;
        EXPECT_EQ(WriteSheetHTML(study, request, out), c.first);
        ASSERT_FALSE(study.pageModes.empty());
        EXPECT_EQ(study.pageModes.back(), c.mode);
        ASSERT_FALSE(out.fileNames.empty());
        EXPECT_EQ(out.fileNames.back(), "cible.htm");
    }
    std::vector<std::string> pages = {"a", "b", "c", "d"};
    // The join works in place and leaves a single element, so callers must not use earlier page
    // indexes afterwards.
    JoinSheetPages(pages);
    ASSERT_EQ(pages.size(), 1u);
    // a joins d, then b, then c.
    EXPECT_EQ(pages[0], "dabc");
}
