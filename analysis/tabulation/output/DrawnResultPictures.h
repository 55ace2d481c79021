#pragma once

#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/tabulation/output/ResultTransfer.h"

#include <memory>

namespace platform
{
class Metafile;
}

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
    // A current result whose kind has charts, and charts to draw it.
    bool HasChart() override;
    // The table with its title on white, a margin around it; null without a
    // current table.
    PictureRecord* MakeTablePicture() override;
    // The chart or map as the view draws it, to the extent of its drawing.
    PictureRecord* MakeChartPicture() override;
    // The recorded picture of the last record made.
    std::shared_ptr<platform::Metafile> LastMetafile() const { return metafile; }

private:
    PictureRecord* Keep(std::shared_ptr<platform::Metafile> picture);

    PictureRecord record;
    std::shared_ptr<platform::Metafile> metafile;
};

} // namespace quorin
