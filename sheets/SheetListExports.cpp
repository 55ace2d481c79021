// The study's exports by observation through the sheets' own writers: the
// output kind chooses the writer, each written file adds its caption to the
// names and its path to the values.
#include "sheets/SheetList.h"

#include "sheets/Sheet.h"
#include "sheets/writers/SheetListPages.h"
#include "study/exports/SheetExportRequest.h"

namespace
{

// Output kinds of the exports: text pages, HTML pages, EMF and PNG pictures.
enum : int
{
    ExportKindHtml = 1,
    ExportKindText = 5,
    ExportKindEmf = 6,
    ExportKindPng = 7,
};

} // namespace

// The HTML switches are the page writer's flow, positioned layout and pictures, in that order.
void SheetList::WriteExport(Sheet& sheet, const SheetExportRequest& request, Strings& names, Strings& values)
{
    const String& base = request.baseFile;
    switch (request.kind)
    {
    case ExportKindText:
        (void)sheet.ExportPagesAsText(base, request.prefix, request.title, request.observation, request.page, values,
                                      names);
        break;
    case ExportKindHtml:
        (void)sheet.ExportPagesAsHTML(base, request.prefix, request.title, request.observation, request.page,
                                      request.switches[0], request.switches[1], request.switches[2], values, names);
        break;
    case ExportKindEmf:
        (void)sheet.ExportPagesAsEmf(base, request.prefix, request.title, request.observation, request.page, values,
                                     names);
        break;
    case ExportKindPng:
        (void)sheet.ExportPagesAsPng(base, request.prefix, request.title, request.observation, request.page, values,
                                     names);
        break;
    default: break;
    }
}

void SheetList::WriteListExport(const std::vector<Sheet*>& list, const SheetExportRequest& request, Strings& names,
                                Strings& values)
{
    const String& base = request.baseFile;
    switch (request.kind)
    {
    case ExportKindText: (void)ExportSheetsPagesAsText(list, base, request.prefix, request.title, values, names); break;
    case ExportKindHtml:
        (void)ExportSheetsPagesAsHTML(list, base, request.prefix, request.title, request.switches[0],
                                      request.switches[1], request.switches[2], values, names);
        break;
    case ExportKindEmf: (void)ExportSheetsPagesAsEmf(list, base, request.prefix, request.title, values, names); break;
    case ExportKindPng: (void)ExportSheetsPagesAsPng(list, base, request.prefix, request.title, values, names); break;
    default: break;
    }
}
