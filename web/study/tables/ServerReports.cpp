// The "reports" query: a report of the study as one page.
#include "web/study/Server.h"

#include "web/http/HTTPRequest.h"
#include "web/study/PageWrapper.h"
#include "web/study/ParameterReaders.h"
#include "web/study/ServedStudy.h"
#include "web/study/tables/ReportHtml.h"

namespace
{

// The report's number from 0 as the request writes it; -1 for anything
// that is not a plain number.
int ReportNumberOf(const std::string& text)
{
    if (text.empty() || text.size() > 6)
        return -1;
    int number = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

} // namespace

std::string Server::WriteReports()
{
    const int report = ReportNumberOf(sheetParameter);
    if (report < 0)
        return {};
    SheetPagesRequest pages;
    pages.targetFile = NewStudyWorkFile("htm");
    pages.presentation = answerForm == AnswerJava ? 2 : 0;
    pages.pageMode = layout;
    pages.record = ParameterInteger(*request, "record") - 1;
    pages.anchors = ParameterInteger(*request, "anchor") != 0;
    pages.conditions = request->GetParameterText("conditions") != "0";
    SheetPages written;
    const std::string body = WriteReportHTML(*study, report, pages, written);
    if (body.empty())
        return {};
    return WrapPage(nullptr, body, answerForm, std::string(), StyleSheetLinks(nullptr, context.css));
}
