#pragma once

#include "analysis/tabulation/windows/ResultCharts.h"
#include "platform/gdi/Geometry.h"

#include <vector>

// The correspondence analysis map of a cross table (its "Afc" form): the
// row and column categories as squares on two factors, by the options of the
// table's chart bits.
namespace quorin
{

struct MapBlock;
struct ResultTable;

// Chart bits of the map (the table's graphFlags).
enum CaMapBit : int
{
    CaFixedSquares = 1,
    CaSeparateLegend = 2,
    CaHideRows = 4,
    CaHideColumns = 8,
    CaScaledByInertia = 16,
    CaJoinRows = 32,
    CaJoinColumns = 64,
    CaPercentOnAxes = 4096,
};

// The stored coordinate x 100 of row (side 1) or column (side 2) index
// (1-based) on the factor; scaled by the square root of the factor's
// percentage of inertia when scaled is set.
double MapCoordinate(const MapBlock& block, int factor, int side, int index, bool scaled);

struct CaMark
{
    platform::Point centre;
    int half = 1;
};

struct CaMapLayout
{
    int extentH = 0;
    int extentV = 0;
    double scale = 0.0;
    platform::Rect mapRect;
    platform::Point centre;
    // 1-based (entry 0 unused).
    std::vector<CaMark> rows;
    std::vector<CaMark> columns;
    int legendPerLine = 1;
};

// Where everything goes for names at most widestName pixels wide and label
// lines lineHeight high, the map starting at origin.
CaMapLayout LayoutCorrespondenceMap(const ResultTable& table, const MapBlock& block, platform::Point origin,
                                    int widestName, int lineHeight);

// Draws the map of the table, computing its analysis first when the table is
// not marked computed; nothing for a table without data or with an empty line.
void DrawCorrespondenceMap(platform::DeviceContext& dc, ResultTable& table, platform::Point origin);

// The maps of cross tables drawn here, every other chart by the charts below.
class CorrespondenceCharts : public ChainedResultCharts
{
public:
    void Draw(platform::DeviceContext& dc, const ResultTable& table, platform::Point origin) override;
    bool LabelRect(const ResultTable& table, ChartLabelKind kind, int index, platform::Rect* rect) override;
    void MoveLabel(ResultTable& table, ChartLabelKind kind, int index, platform::Point by) override;
};

// Puts the map drawing in front of the charts installed before, and installs
// the map's option and dimension dialogs.
void InstallCorrespondenceMaps();

} // namespace quorin

namespace quorin
{
// "Noms en couleurs": the names drawn in their marks' colours, for every map.
bool& ColouredMapNamesSwitch();
bool ColouredMapNames();
// What the last drawing laid out.
CaMapLayout& LastCorrespondenceMap();
} // namespace quorin
