/*
 * Computes names, print order, dialog pages and sheet order for the sheet commands. The property
 * page functions share one static index, so a page kept by one call is used by the next, whichever
 * sheet it concerns; the other functions work from their arguments.
 */
#include "shell/view/sheetcmds/SheetCommandRules.h"

#include "sheets/Sheet.h"
#include "study/StudyServices.h"

#include <algorithm>

namespace
{

int SheetRulesKeptPage = 0;

bool SheetRulesIsForm(const Sheet& sheet) { return sheet.kind == 4 || sheet.kind == 5; }

} // namespace

String MakeDuplicateSheetName(const Sheet& sheet)
{
    return sheet.GetNameInCurrentLanguage() + " (" + "copie" + ")";
}

int PrintFormSeries(const std::vector<int>& records, const std::vector<int>& pages, int recordCount, int pageCount,
                    const FormPagePrinter& print)
{
    int printed = 0;
    bool direct = false;
    // One print; false once the series must stop.
    auto printOne = [&](int record, int page) {
        const bool going = print(record, page, direct);
        direct = true;
        // Counted before the answer is checked, so the print that stops the series is included in
        // the total.
        ++printed;
        return going;
    };
    // Ranges are read in pairs, and an unpaired last value is ignored. Records {2, 3} with pages
    // {1, 2}, all within the counts, print (1, 0), (1, 1), (2, 0) and (2, 1).
    for (std::size_t r = 0; r + 1 < records.size(); r += 2)
        for (int record = std::max(records[r], 1); record <= std::min(records[r + 1], recordCount); ++record)
        {
            if (pages.size() < 2)
            {
                if (!printOne(record - 1, -1))
                    return printed;
                continue;
            }
            for (std::size_t p = 0; p + 1 < pages.size(); p += 2)
                for (int page = std::max(pages[p], 1); page <= std::min(pages[p + 1], pageCount); ++page)
                    if (!printOne(record - 1, page - 1))
                        return printed;
        }
    return printed;
}

int OpenSheetPropertiesPage(int requested, int pageCount)
{
    if (requested != -1)
        SheetRulesKeptPage = requested;
    // Only the result is clamped: with 5 kept and three pages it gives 2, and 5 stays kept. The
    // inner max keeps the upper bound from falling below 0 when there are no pages.
    return std::clamp(SheetRulesKeptPage, 0, std::max(pageCount - 1, 0));
}

void KeepSheetPropertiesPage(int closedOn) { SheetRulesKeptPage = std::max(closedOn, 0); }

int GetKeptSheetPropertiesPage() { return SheetRulesKeptPage; }

void ResetKeptSheetPropertiesPage() { SheetRulesKeptPage = 0; }

Sheet* NextSheetOfCategory(const StudySheets& sheets, const Sheet& sheet)
{
    const int count = sheets.GetCount();
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (sheets.GetAt(i) == &sheet)
            at = i;
    if (at < 0)
        return const_cast<Sheet*>(&sheet);
    // Starting at 1 and stopping before count leaves out the sheet itself: from index 2 of 4 it
    // tries 3, 0 and 1.
    for (int step = 1; step < count; ++step)
    {
        Sheet* next = sheets.GetAt((at + step) % count);
        if (next && SheetRulesIsForm(*next) == SheetRulesIsForm(sheet))
            return next;
    }
    return const_cast<Sheet*>(&sheet);
}
