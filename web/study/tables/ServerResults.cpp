/*
 * Answers a results sheet as a page, alone or in a frameset with the views and strata panels, and
 * can also write the study itself as XML. ResultsPage finds or makes a sheet, selects the sample,
 * has WriteSheetHTML produce the body, then wraps it. The selected sample, the temporary profile
 * and the temporary sheet belong to the shared study, so a guard object puts them back when the
 * function returns.
 */
#include "web/study/Server.h"

#include "core/io/OutputStream.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/StdString.h"
#include "study/Study.h"
#include "web/http/HTTPRequest.h"
#include "web/study/PageWrapper.h"
#include "web/study/ParameterReaders.h"
#include "web/study/QueryLinks.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyFiles.h"
#include "web/study/tables/Frameset.h"
#include "web/study/tables/SheetHtml.h"

namespace
{

// Removes the temporary sheet and sample a results page made, whatever way
// the page ends.
class ResultsPageCleanup
{
public:
    explicit ResultsPageCleanup(ServedStudy& study) : study(study) {}
    // A copy would run the destructor a second time and ask for the same temporary sheet to be
    // deleted twice.
    ResultsPageCleanup(const ResultsPageCleanup&) = delete;
    ResultsPageCleanup& operator=(const ResultsPageCleanup&) = delete;
    ~ResultsPageCleanup()
    {
        (void)study.SelectSample(std::string());
        if (Study* document = study.GetStudyDocument())
            document->ClearTemporaryProfile();
        if (!temporarySheet.empty())
            study.DeleteTemporarySheet(temporarySheet);
    }

    // Stays empty for a sheet that was found rather than made, which keeps the study's own sheets
    // from being deleted.
    std::string temporarySheet;

private:
    // A reference, so the study must outlive this object.
    ServedStudy& study;
};

} // namespace

std::string Server::ResultsPage()
{
    const std::string objects = request->GetParameterText("objects");
    const std::string variables = request->GetParameterText("variables");
    // Declared before the first return, so that the early answers below are covered as well.
    ResultsPageCleanup cleanup(*study);
    std::string sheet;
    if (!objects.empty() || !variables.empty())
    {
        sheet = study->MakeTemporaryResultsSheet(objects, variables, request->GetParameterText("xstyle"));
        cleanup.temporarySheet = sheet;
    }
    else
        sheet = study->FindResultsSheet(sheetParameter);
    if (sheet.empty())
        return {};
    // A sample that cannot be selected falls back to the empty one instead of failing the page.
    if (!study->SelectSample(sample))
        (void)study->SelectSample(std::string());

    SheetPagesRequest pages;
    pages.sheet = sheet;
    pages.targetFile = NewStudyWorkFile("htm");
    pages.pageMode = layout;
    // The request counts records from 1 and the sheet writer from 0: record=5 becomes 4. The link
    // fields below keep the request's own number.
    pages.record = ParameterInteger(*request, "record") - 1;
    pages.anchors = ParameterInteger(*request, "anchor") != 0;
    pages.conditions = request->GetParameterText("conditions") != "0";
    pages.sampleConditions = sample;
    ResultsLinkFields fields;
    fields.imageTables = imageTables;
    fields.view = sheetParameter;
    fields.sample = sample;
    fields.record = ParameterInteger(*request, "record");
    fields.page = ParameterInteger(*request, "page");
    pages.formState = ResultsLink(Links(), answerForm, layout, frames, fields);
    SheetPages written;
    const std::string body = WriteSheetHTML(*study, pages, written);
    if (body.empty())
        return {};
    const std::string page = WrapPage(nullptr, body, answerForm, std::string(), StyleSheetLinks(nullptr, context.css));
    // Pages asked for by "objects" go out alone even in frames; a request with "variables" alone
    // still gets the frameset.
    if (!frames || !objects.empty())
        return page;
    const std::string query = ResultsLink(Links(), answerForm, layout, frames, fields);
    const std::string mainFile = StoreWorkPage(page);
    const std::string viewsFile = StoreWorkPage(WriteViewsPanel(query, sheetParameter));
    // Both panels are built before the guard's destructor runs, while the sample and its temporary
    // profile are still in place.
    const std::string strataFile = StoreWorkPage(WriteStrataPanel(query, CurrentStratum()));
    if (mainFile.empty() || viewsFile.empty() || strataFile.empty())
        return WriteMessagePage("Erreur d'\xE9" "criture", 500);
    return WriteFramesetHtml(study->GetTitle(), "cols=\"20%,80%\" framespacing=\"5\"",
                             "rows=\"50%,50%\" framespacing=\"1\"", {viewsFile, strataFile}, mainFile);
}

std::string Server::DebugPage()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr)
        return {};
    String text;
    {
        // The inner block destroys the writer, then the buffer, before the text is read below.
        BufferOutputStream buffer(text);
        XMLPropertyWriter writer(buffer, true);
        // The access codes' hashes and the identifiers' settings stay out of
        // a page: the study file on disk keeps them.
        document->WriteXML(writer, false, false);
    }
    // Changed after the writing, so the early return above leaves the answer form as it was.
    answerForm = AnswerXml;
    return ToStdString(text);
}
