/*
 * Spreads the elements of a print job over pages and words its progress message. The pagination
 * writes page and top into the elements themselves, in their order.
 */
#include "analysis/analyses/output/PrintPagination.h"

#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"

#include <algorithm>

namespace quorin
{

int PaginatePrintElements(std::vector<PrintElement>& elements, int margin, int printableHeight)
{
    int page = 1;
    int y = margin;
    bool pageHoldsOne = false;
    for (PrintElement& element : elements)
    {
        if (element.kind == PrintElementEmpty)
            continue;
        // With a margin of 100 and a height of 1000, two elements of 500 take two pages: the first
        // ends at 600, and 1100 would not fit.
        if (y + element.height > printableHeight && pageHoldsOne)
        {
            ++page;
            y = margin;
        }
        element.y = y;
        element.page = page;
        y += element.height;
        pageHoldsOne = true;
    }
    return page;
}

PrintPageRange ChoosePrintPages(int from, int to, int pageCount)
{
    PrintPageRange range;
    range.from = std::max(1, from);
    range.to = std::min(to, pageCount);
    return range;
}

std::string PrintProgressText(int page, const PrintPageRange& range)
{
    std::string text = TranslateScreenText(FrenchText("Impression en cours de la page # sur #"));
    ClearMessageArguments();
    // Counts within the range, not the document: page 4 of the range 3 to 5 reads 2 of 3.
    MessageArguments()[0] = std::to_string(page - range.from + 1);
    MessageArguments()[1] = std::to_string(range.to - range.from + 1);
    FillPlaceholders(text);
    return text;
}

} // namespace quorin
