#include "web/study/tables/ReportHtml.h"

#include "core/text/StdString.h"
#include "html/HtmlEscape.h"
#include "html/JsEscape.h"
#include "web/study/StudyFiles.h"
#include "web/study/StudyText.h"
#include "web/study/tables/SheetHtml.h"

#include <vector>

namespace
{

// The target file of the report's sheet `index` for a stratum's prefix: the
// first sheet keeps the request's name, the others add their number.
std::string ReportSheetTarget(const std::string& target, const std::string& prefix, std::size_t index)
{
    const std::string folder = FolderOf(target);
    std::string leaf = prefix + StemOf(target);
    if (index > 0)
        leaf += "_" + std::to_string(index + 1);
    const std::string name = leaf + ".htm";
    return folder.empty() ? name : folder + "/" + name;
}

// The sheets written one after the other; one document joins their texts as
// a sheet's pages are joined.
std::string WriteReportSheets(ServedStudy& study, const std::vector<std::string>& sheets,
                              const SheetPagesRequest& request, const std::string& prefix, SheetPages& out)
{
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < sheets.size(); ++i)
    {
        SheetPagesRequest one = request;
        one.sheet = sheets[i];
        one.targetFile = ReportSheetTarget(request.targetFile, prefix, i);
        if (!request.severalFiles)
            one.pageMode = 0; // every page of the sheet in the document
        std::string text = WriteSheetHTML(study, one, out);
        if (!text.empty())
            texts.push_back(std::move(text));
    }
    if (texts.empty())
        return {};
    if (!request.severalFiles)
        JoinSheetPages(texts);
    return texts.front();
}

std::string ReportParameter(const std::string& name, const std::string& value)
{
    return "<param name=\"" + name + "\" value=\"" + EscapeAttribute(value) + "\">\r\n";
}

// The first sheet's applet with a "samp" parameter per stratum and a "view"
// per sheet before its end; empty when the sheets write no applet.
std::string WriteReportApplet(ServedStudy& study, int report, const std::vector<std::string>& sheets,
                              const SheetPagesRequest& request, SheetPages& out)
{
    SheetPagesRequest first = request;
    first.sheet = sheets.front();
    std::string applet = WriteSheetHTML(study, first, out);
    if (applet.empty())
        return {};
    std::string parameters;
    (void)study.ForEachReportStratum(report, [&](int number, const std::string& description) {
        parameters += ReportParameter("samp" + std::to_string(number), description);
    });
    for (std::size_t i = 0; i < sheets.size(); ++i)
        parameters += ReportParameter("view" + std::to_string(i + 1), sheets[i]);
    // The sheets write their applet through a script, as one string literal:
    // the parameters join it there, escaped as the literal's text.
    const std::string scripted = ToStdString(EscapeJsString("</applet>"));
    std::size_t end = applet.rfind("</applet>");
    if (end == std::string::npos && (end = applet.rfind(scripted)) != std::string::npos)
        parameters = ToStdString(EscapeJsString(FromStdString(parameters)));
    if (end == std::string::npos)
        end = applet.size();
    applet.insert(end, parameters);
    if (!out.pages.empty())
        out.pages.front() = applet;
    return applet;
}

} // namespace

std::string WriteReportHTML(ServedStudy& study, int report, const SheetPagesRequest& request, SheetPages& out)
{
    const std::vector<std::string> sheets = study.GetReportSheets(report);
    if (sheets.empty())
        return {};
    if (request.presentation == 2)
        return WriteReportApplet(study, report, sheets, request, out);
    std::string rows;
    bool written = false;
    const bool strata = study.ForEachReportStratum(report, [&](int number, const std::string& description) {
        const std::string text = WriteReportSheets(study, sheets, request, std::to_string(number) + "_", out);
        written = written || !text.empty();
        rows += "<tr><td>" + ToStdString(EscapeHtmlText(FromStdString(description), true)) + "</td><td>" + text +
                "</td></tr>\r\n";
    });
    if (!strata)
    {
        if (sheets.size() == 1)
        {
            SheetPagesRequest one = request;
            one.sheet = sheets.front();
            return WriteSheetHTML(study, one, out);
        }
        return WriteReportSheets(study, sheets, request, std::string(), out);
    }
    if (!written)
        return {};
    return "<table>\r\n" + rows + "</table>\r\n";
}
