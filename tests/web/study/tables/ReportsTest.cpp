/*
 * Checks how a report, a list of result sheets taken by its index, becomes one HTML answer. Some
 * tests send a query through the study server, others call WriteReportHTML on a StudyDouble
 * directly. The server tests fill the fixture's reports and strata before Get, because the
 * configure callback copies them into the study. Afterwards Opened() gives the study double, whose
 * recorded page modes and requests show how the sheets were asked for.
 */
#include "tests/web/study/StudyServerFixture.h"
#include "web/study/StudyFiles.h"
#include "web/study/tables/ReportHtml.h"

#include <gtest/gtest.h>

namespace
{

class ReportsQuery : public StudyServerTest
{
protected:
    ReportsQuery()
    {
        // The lambda holds the fixture's address and reads reports and strata when it runs, so
        // values a test assigns before its Get still reach the study.
        configure = [this](StudyDouble& study) {
            study.access.mask = 0xF;
            study.resultsSheets = {"Synthese", "Detail"};
            study.reports = reports;
            study.reportStrata = strata;
        };
    }

    std::vector<std::vector<std::string>> reports;
    std::vector<std::string> strata;
};

} // namespace

TEST_F(ReportsQuery, OneSheetWithoutStrataIsThatSheetWrapped)
{
    reports = {{"Detail"}};
    const std::string reply = Get("query=reports&report=0");
    const std::string body = Body(reply);
    // Pages are appended to the last one, so page 2 stands before page 1.
    EXPECT_NE(body.find("Detail page 2;Detail page 1;"), std::string::npos) << reply;
    EXPECT_NE(body.find("<html"), std::string::npos);
    ASSERT_FALSE(Opened().pageModes.empty());
    EXPECT_EQ(Opened().pageModes.back(), SheetPagesEvery);
}

TEST_F(ReportsQuery, SeveralSheetsMakeOneDocument)
{
    // Report 1 has two sheets. Each becomes "page 2;page 1;", and the last sheet's text then takes
    // the earlier one's, so Detail precedes Synthese although it is listed second.
    reports = {{"Detail"}, {"Synthese", "Detail"}};
    const std::string body = Body(Get("query=reports&report=1&layout=no"));
    // Each sheet's pages in one text, the sheets' texts joined as pages are.
    EXPECT_NE(body.find("Detail page 2;Detail page 1;Synthese page 2;Synthese page 1;"), std::string::npos) << body;
    ASSERT_EQ(Opened().pageRequests.size(), 2u);
    EXPECT_EQ(Opened().pageModes[0], SheetPagesEvery);
    // Distinct target files keep one sheet's output from replacing the other's.
    EXPECT_NE(Opened().pageRequests[0].targetFile, Opened().pageRequests[1].targetFile);
}

TEST_F(ReportsQuery, StrataGiveARowEachWithPrefixedFiles)
{
    // One sheet for two strata makes two page requests and two table rows. The stratum in brackets
    // comes from the page text and stays unescaped there.
    reports = {{"Detail"}};
    strata = {"Ensemble", "Sexe = <Homme>"};
    const std::string body = Body(Get("query=reports&report=0"));
    EXPECT_NE(body.find("<table>\r\n<tr><td>Ensemble</td><td>[Ensemble] Detail page 2;[Ensemble] Detail page 1;"),
              std::string::npos)
        << body;
    // The description is text: its angle brackets are escaped.
    EXPECT_NE(body.find("<tr><td>Sexe = &lt;Homme&gt;</td><td>[Sexe = <Homme>] Detail page 2;"), std::string::npos);
    const StudyDouble& study = Opened();
    ASSERT_EQ(study.pageRequests.size(), 2u);
    // rfind with position 0 can match at the start alone, so a result of 0 means the leaf name
    // begins with the stratum's number, counted from 1.
    EXPECT_EQ(LeafOf(study.pageRequests[0].targetFile).rfind("1_", 0), 0u);
    EXPECT_EQ(LeafOf(study.pageRequests[1].targetFile).rfind("2_", 0), 0u);
    // The strata are restored once after the whole report, not once per row, and no stratum stays
    // current.
    EXPECT_EQ(study.strataRestored, 1);
    EXPECT_TRUE(study.currentStratum.empty());
}

TEST_F(ReportsQuery, MissingOrEmptyReportAnswersNothing)
{
    // Report 0 has no sheets and report 1 names one the study lacks. "2" lies past the end, and
    // the remaining values are no valid index. They share the same redirect status.
    reports = {{}, {"Absente"}};
    for (const char* report : {"0", "1", "2", "x", "-1", ""})
    {
        SCOPED_TRACE(report);
        EXPECT_EQ(RedirectStatus(Get(std::string("query=reports&report=") + report)), 450);
    }
}

TEST(ReportHtmlTest, AppletCarriesAStratumAndAViewParameterEach)
{
    StudyDouble study("x.hyp");
    study.resultsSheets = {"A", "B"};
    study.reports = {{"A", "B"}};
    study.reportStrata = {"Ensemble", "Jeunes \"18-25\""};
    SheetPagesRequest request;
    // Presentation 2 selects the applet mode. Sheet B then appears just as the view2 parameter.
    request.presentation = 2;
    request.targetFile = "/tmp/cible.htm";
    SheetPages out;
    const std::string applet = WriteReportHTML(study, 0, request, out);
    EXPECT_EQ(applet, "A page 1;<param name=\"samp1\" value=\"Ensemble\">\r\n"
                      "<param name=\"samp2\" value=\"Jeunes &quot;18-25&quot;\">\r\n"
                      "<param name=\"view1\" value=\"A\">\r\n<param name=\"view2\" value=\"B\">\r\n");
    // Only the first sheet writes its applet.
    ASSERT_EQ(study.pageModes.size(), 1u);
    EXPECT_EQ(study.pageModes[0], SheetPagesApplet);
    ASSERT_FALSE(out.pages.empty());
    EXPECT_EQ(out.pages.front(), applet);
}

TEST(ReportHtmlTest, SeparatePagesKeepEachSheetsFiles)
{
    StudyDouble study("x.hyp");
    study.resultsSheets = {"A", "B"};
    study.reports = {{"A", "B"}};
    SheetPagesRequest request;
    // With several files nothing is joined: two sheets of two pages leave four entries in
    // out.pages, and the returned text is the first sheet's first page. The second sheet's target
    // gets "_2" before the extension.
    request.severalFiles = true;
    request.targetFile = "/p/cible.htm";
    SheetPages out;
    EXPECT_EQ(WriteReportHTML(study, 0, request, out), "A page 1;");
    ASSERT_EQ(study.pageRequests.size(), 2u);
    EXPECT_EQ(study.pageModes[1], SheetPagesSeparate);
    EXPECT_EQ(study.pageRequests[0].targetFile, "/p/cible.htm");
    EXPECT_EQ(study.pageRequests[1].targetFile, "/p/cible_2.htm");
    EXPECT_EQ(out.pages.size(), 4u);
}
