#pragma once

#include "platform/gdi/Color.h"
#include "platform/gdi/Forward.h"
#include "platform/gdi/Geometry.h"

#include <array>
#include <string>
#include <vector>

// The barometer (chart type 5): every line of the table becomes a row of
// two opposed bars, the share of the categories grouped on the left growing
// from the left edge of the bars zone and that of the categories grouped on
// the right from its right edge, with the line total, an optional
// difference column and a separate column.
namespace quorin
{

struct ResultTable;

enum BarometerGroup : int
{
    LeftGroup = 0,
    RightGroup = 1,
    SeparateGroup = 2,
    IgnoredGroup = 3,
};

// Per column (0 to 256), which groups flag it.
struct BarometerGroups
{
    std::array<std::array<bool, 257>, 4> flags{};
    bool hasSeparate = false;
};
BarometerGroups ParseBarometerGroups(const ResultTable& t);

struct BarometerSums
{
    double total = 0.0, left = 0.0, right = 0.0, separate = 0.0;
};
BarometerSums SumBarometerLine(const ResultTable& t, const BarometerGroups& groups, int line);
// what: 0 left, 1 right, 2 separate, 3 total, 6 the difference; 0 when the
// total is 0; divided by the total when a share is asked.
double BarometerValue(const BarometerSums& sums, int what, bool share);

// Kind 4 (juxtaposed flat tables): per line, category and category of the
// distribution variable, the observations counted. K is the largest category
// count of the lines' questions (a category above it is not counted); D the
// distribution variable's category count + 2 (2 without a usable one), the
// last of each run counting all of them.
struct BarometerDistribution
{
    int lines = 0, K = 0, D = 0;
    std::vector<int> counts;
    std::vector<int> questions; // of the lines counted: another table counts again
};
// Null until counted; freed when the distribution changes.
const BarometerDistribution* CurrentBarometerDistribution();
void FreeBarometerDistribution();
void CountBarometerDistribution(const ResultTable& t);
// d = -1: the (line, category) total.
int BarometerCount(int line, int category, int d);
BarometerSums SumBarometerDistribution(const BarometerGroups& groups, int line, int d);

struct BarometerRow
{
    int row = 0; // the table's line (kind 4: its sub-lines carry the same line)
    int category = -1; // kind 4: the distribution category of a sub-line, -1 the whole sample
    std::string title;
    BarometerSums sums;
    platform::Rect leftBar{}, rightBar{};
};

struct BarometerLayout
{
    platform::Rect chart{};
    platform::Rect barsZone{};
    std::vector<BarometerRow> rows;
};

// The colour of a group's bar: the palette colour of the group, lightened by
// 40 % on the lightened side.
platform::ColorRef BarometerBarColour(int group);
void DrawBarometerBar(platform::DeviceContext& dc, const platform::Rect& rect, int group, bool threeD, bool hatching);
BarometerLayout DrawBarometer(platform::DeviceContext& dc, ResultTable& t, platform::Point origin);

} // namespace quorin
