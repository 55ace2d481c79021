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
    // True for the result kinds that have charts.
    bool HasChart() override;
    // The table with its title on white, a margin around it; null without a
    // current table.
    PictureRecord* MakeTablePicture() override;
    // The chart as the charts service draws it, on white; null without a
    // current table or when the chart draws nothing.
    PictureRecord* MakeChartPicture() override;

private:
    PictureRecord record;
    PictureRecord chartRecord;
};

} // namespace quorin
