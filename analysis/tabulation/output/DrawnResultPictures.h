#pragma once

#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/tabulation/output/ResultTransfer.h"

// The pictures of the current result as the table view draws them, for the
// clipboard and the report.
namespace quorin
{

// Pictures larger than this on a side are cut to it: a table of the widest
// layout stays far below, and a damaged width cannot ask for gigabytes.
inline constexpr int MaximumResultPictureSide = 8000;

class DrawnResultPictures : public ResultPictures
{
public:
    // Results draw no chart yet (the view shows a chart's frame and title
    // only), so no chart is offered for transfer.
    bool HasChart() override { return false; }
    // The table with its title on white, a margin around it; null without a
    // current table.
    PictureRecord* MakeTablePicture() override;
    PictureRecord* MakeChartPicture() override { return nullptr; }

private:
    PictureRecord record;
};

} // namespace quorin
