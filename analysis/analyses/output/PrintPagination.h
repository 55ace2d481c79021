#pragma once

#include "platform/gdi/Geometry.h"

#include <string>
#include <vector>

// The pages of the multi-page print job: each element (a recap, flat, group
// or cross table) measured, then placed one under the other from the top
// margin, a new page started when the next one does not fit.
namespace quorin
{

enum PrintElementKind : int
{
    PrintElementEmpty = 0,
    PrintElementFlat = 1,
    PrintElementCross = 2,
    PrintElementRecap = 1000,
    PrintElementGroup = 2000,
};

struct PrintElement
{
    int height = 0;
    int y = 0;          // top on its page, in device pixels
    double scale = 1.0; // fit factor × density ratio
    platform::Rect target; // where the table goes, relative to the element's top
    platform::Rect source; // the table as drawn at screen scale
    int page = 0;          // from 1
    int index = 0;
    int kind = PrintElementEmpty;
};

// Gives each element its page and its top; the last page (1 when none is
// kept). An element taller than what is left starts a new page, unless its
// page holds nothing yet: then it stays there (and overflows it).
int PaginatePrintElements(std::vector<PrintElement>& elements, int margin, int printableHeight);

// The pages the print dialog asked for, within 1 to the page count.
struct PrintPageRange
{
    int from = 1;
    int to = 1;
};
PrintPageRange ChoosePrintPages(int from, int to, int pageCount);
// "Impression en cours de la page # sur #" for page p of the range.
std::string PrintProgressText(int page, const PrintPageRange& range);

} // namespace quorin
