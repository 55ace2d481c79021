/*
 * Chooses how a sheet's pages are produced, has the study write them, and gathers the results for
 * the caller. The target file is recorded even when no page text came back.
 */
#include "web/study/tables/SheetHtml.h"

void JoinSheetPages(std::vector<std::string>& pages)
{
    while (pages.size() > 1)
    {
        pages.back() += pages.front();
        pages.erase(pages.begin());
    }
}

std::string WriteSheetHTML(ServedStudy& study, const SheetPagesRequest& request, SheetPages& out)
{
    // The applet wins over separate files, and both win over the page mode; modes 1 and 2 keep
    // this default.
    SheetPagesMode mode = SheetPagesPositioned;
    if (request.presentation == 2)
        mode = SheetPagesApplet;
    else if (request.severalFiles)
        mode = SheetPagesSeparate;
    else if (request.pageMode != 1 && request.pageMode != 2)
        mode = SheetPagesEvery;
    SheetPages written;
    // On failure out is left untouched. On success results are appended to what it already holds.
    if (!study.WriteSheetPages(request, mode, written))
        return {};
    if (mode == SheetPagesEvery)
        JoinSheetPages(written.pages);
    out.pages.insert(out.pages.end(), written.pages.begin(), written.pages.end());
    out.fileNames.insert(out.fileNames.end(), written.fileNames.begin(), written.fileNames.end());
    out.extraFiles.insert(out.extraFiles.end(), written.extraFiles.begin(), written.extraFiles.end());
    out.fileNames.push_back(request.targetFile);
    return written.pages.empty() ? std::string() : written.pages.front();
}
