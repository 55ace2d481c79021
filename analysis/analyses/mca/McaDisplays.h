#pragma once

#include <string>
#include <vector>

namespace platform
{
class DeviceContext;
}

// The three displays of the multiple correspondence window into any device
// context: the Burt table, the contributions table and the factor map; and
// the rules they follow that need no device.
namespace quorin
{

struct MapBlock;
struct McaEntry;

// By the display mode, then the commentary under it.
void DrawMcaResult(platform::DeviceContext& dc, int clientWidth, int clientHeight);
void DrawMcaBurtTable(platform::DeviceContext& dc);
void DrawMcaContributions(platform::DeviceContext& dc);
void DrawMcaMap(platform::DeviceContext& dc, int clientWidth, int clientHeight);

// The text of Burt cell (i, j), 0-based entries: the non-response string
// between two entries of one question, else the count.
std::string McaBurtCellText(int i, int j);

// Lines per half of the contributions table for n entries over F factor
// columns: the setting, or n / F when that is smaller or the setting 0 (the
// setting then takes it).
int McaContributionLines(int n, int factors, int& setting);

// One factor column of the contributions table: the entries (0-based) of
// its upper (positive) and lower (negative) lines.
struct McaContributionColumn
{
    std::vector<int> upper;
    std::vector<int> lower;
};
// Picks for factors 1..F, both halves in step, the largest positive and
// most negative contributions not placed yet (placed in an earlier column
// too with selectAcross); a picked non-response entry takes no line.
std::vector<McaContributionColumn> SelectMcaContributions(const std::vector<McaEntry>& entries, int factors, int lines,
                                                          bool selectAcross);

// Half the side of an entry's square: squareSize, or with proportional
// squares trunc(squareSize * sqrt(count / largest)), at least 1.
int McaSquareSize(int squareSize, bool proportional, double count, double largest);
// The fill colour of a question's squares: its position 0..5, else -10.
int McaSquareColour(int questionPosition);
// E = 1.1 max(1.1 Mo, Mh, Mv): Mo over the observations shown (every
// computed factor), Mh and Mv over the entries on the two axes shown.
double McaMapExtent(const MapBlock& block);

} // namespace quorin
