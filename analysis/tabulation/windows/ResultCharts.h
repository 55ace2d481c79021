#pragma once

#include "platform/gdi/Geometry.h"

namespace platform
{
class DeviceContext;
}

// What the result views ask of the chart and map drawing: the current result
// drawn as a chart or a factorial map, the rectangles of the labels a user
// may drag on it, and the offsets such a drag leaves on them. The charts
// themselves belong to the statistical analyses; until they are here, the
// frame-only drawing below stands in.
namespace quorin
{

struct ResultTable;

// The kinds of draggable labels.
enum class ChartLabelKind : int
{
    None = 0,
    MapRow = 1,
    MapColumn = 2,
    PointRow = 3,    // a point label of the two-criteria chart, by row
    PointColumn = 4, // by column
    Other = 5,
};

class ResultCharts
{
public:
    virtual ~ResultCharts() = default;
    // Draws the chart or the map of the table, its top-left corner scrolled by origin.
    virtual void Draw(platform::DeviceContext& dc, const ResultTable& table, platform::Point origin) = 0;
    // The rectangle of a label in the last drawing, in view coordinates;
    // false when the drawing has no such label.
    virtual bool LabelRect(const ResultTable& table, ChartLabelKind kind, int index, platform::Rect* rect) = 0;
    // The label is moved by the displacement; the next drawing shows it there.
    virtual void MoveLabel(ResultTable& table, ChartLabelKind kind, int index, platform::Point by) = 0;
    // A function-key command (ResultKeys.h) on a chart whose sizes belong
    // to its own drawing (pies, barometers); true when the table changed.
    // Charts without such keys answer false.
    virtual bool ApplyKey(ResultTable& table, int code, bool ctrl);
};

// Draws the chart's frame and the first line of the result's title only: it
// has no labels, so nothing can be dragged on it.
class FrameOnlyCharts : public ResultCharts
{
public:
    void Draw(platform::DeviceContext& dc, const ResultTable& table, platform::Point origin) override;
    bool LabelRect(const ResultTable& table, ChartLabelKind kind, int index, platform::Rect* rect) override;
    void MoveLabel(ResultTable& table, ChartLabelKind kind, int index, platform::Point by) override;
};

// Charts that draw some tables themselves and hand everything else to the
// charts installed before them: by default every call goes on to those.
class ChainedResultCharts : public ResultCharts
{
public:
    void SetNext(ResultCharts* charts) { next = charts; }
    void Draw(platform::DeviceContext& dc, const ResultTable& table, platform::Point origin) override;
    bool LabelRect(const ResultTable& table, ChartLabelKind kind, int index, platform::Rect* rect) override;
    void MoveLabel(ResultTable& table, ChartLabelKind kind, int index, platform::Point by) override;
    bool ApplyKey(ResultTable& table, int code, bool ctrl) override;
    // Puts these charts in front of the installed ones; nothing when they
    // already are the installed charts.
    void InstallInFront();

private:
    ResultCharts* next = nullptr;
};

inline constexpr int ChartFrameWidth = 600;
inline constexpr int ChartFrameHeight = 400;

} // namespace quorin
