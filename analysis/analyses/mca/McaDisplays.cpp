/*
 * Draws the current multiple correspondence analysis as a Burt table, a table of contributions or
 * a factor map, as the map block's displayMode asks. DrawMcaResult is the entry: it refreshes the
 * texts, measures the line height, calls one of the three drawing functions and ends with the
 * comment strip. Those functions take their data from Mca() and the current MapBlock, and share
 * line height, origin and rectangles through LastFactorDrawing(). They rely on DrawMcaResult
 * having checked the block and measured the lines. Drawing also writes: the map stores its scale
 * and label positions, the contributions view its line count and the result's text.
 */
#include "analysis/analyses/mca/McaDisplays.h"

#include "analysis/shell/util/NumberFormat.h"
#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/FactorDrawing.h"
#include "analysis/analyses/factor/FactorMapModel.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/analyses/mca/McaData.h"
#include "analysis/analyses/mca/McaTexts.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/PenPool.h"
#include "analysis/shell/draw/Shapes.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/ResultTable.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorin
{

namespace
{

constexpr int MdBlackColour = -10;
constexpr int MdGreyColour = -12;
constexpr int MdMapLabelKind = 3;

// Selects a shared font without taking ownership: the handle's deleter does nothing, so the font
// survives for its other users. When the font is missing, the one already selected stays.
void MdUseFont(platform::DeviceContext& dc, SharedFont font)
{
    if (platform::HFONT f = GetSharedFont(font))
        dc.SelectFont(platform::FontHandle(f, [](const platform::Font*) {}));
}

// Has to run before the views are drawn, since they place their rows and labels by the stored
// height. It leaves the Analysis font selected, and DrawMcaContributions measures its column
// widths with it. The minimum of 8 keeps rows from collapsing.
int MdMeasureLines(platform::DeviceContext& dc)
{
    MdUseFont(dc, SharedFont::Analysis);
    FactorMapDrawing& d = LastFactorDrawing();
    d.lineHeight = std::max(8, dc.GetTextMetrics().height);
    return d.lineHeight;
}

int MdWidth(platform::DeviceContext& dc, const std::string& text) { return dc.GetTextExtent(text).cx; }

// The null brush leaves the inside of the rectangle untouched, so the frame can be drawn last over
// a finished view.
void MdOutline(platform::DeviceContext& dc, const platform::Rect& r)
{
    (void)SelectPen(dc, platform::PS_SOLID, 1, GetPaletteColor(MdBlackColour));
    dc.SelectBrush(platform::GetStockBrush(platform::NULL_BRUSH));
    dc.Rectangle(r.left, r.top, r.right, r.bottom);
}

void MdStoreGraph(const platform::Rect& r)
{
    LastFactorDrawing().graphRect = r;
}

// The sign is printed for positive values too: 12.5 with two decimals gives "+12.50%".
std::string MdPercent(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%+.*f%%", decimals, value);
    return buffer;
}

// Headings break over two lines on screen; in the tab-separated copy a break would start a new
// row, so each one becomes a space.
void MdNoLineBreaks(std::string& text)
{
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.replace(at, 2, " ");
}

// Shares are held in hundredths of a percent and factors count from 0: k = 0 with a share of 4523
// gives axis 1 and "+45.23".
std::string MdFactorHeading(const MapBlock& b, int k)
{
    char share[32];
    std::snprintf(share, sizeof share, "%+.2f", b.Factor(k, FactorShareEntry) / 100.0);
    return McaText(322, "Axe #%0D(#%)", {std::to_string(k + 1), share});
}

// The tab-separated copy of the contributions table.
std::string MdContributionsText(const MapBlock& b, const std::vector<McaContributionColumn>& columns, int lines,
                              bool values)
{
    // The picks in columns are indexes into these entries, so the selection must have been made
    // from the same list, with no entries removed in between.
    const McaState& s = Mca();
    const int f = static_cast<int>(columns.size());
    std::string text;
    for (int half = 0; half < 2; half++)
    {
        std::string heading = half == 0 ? McaText(320, "CONTRIBUTIONS%0DPOSITIVES") : McaText(321, "CONTRIBUTIONS%0DNEGATIVES");
        MdNoLineBreaks(heading);
        text += heading;
        for (int k = 0; k < f; k++)
            text += k + 1 < f ? "\t\t" : "\t";
        text += "\r\n";
        for (int k = 0; k < f; k++)
        {
            std::string h = MdFactorHeading(b, k);
            MdNoLineBreaks(h);
            text += h;
            if (k + 1 < f)
                text += "\t";
            // With values shown, each factor takes two columns, label and value, so its heading is
            // followed by an empty cell.
            if (values)
                text += "\t";
        }
        text += "\r\n";
        for (int line = 0; line < lines; line++)
        {
            for (int k = 0; k < f; k++)
            {
                const std::vector<int>& picks = half == 0 ? columns[static_cast<std::size_t>(k)].upper
                                                          : columns[static_cast<std::size_t>(k)].lower;
                if (k > 0)
                    text += "\t";
                // A factor with fewer picks than lines still writes its tabs, which keeps the
                // later factors in their columns. With two factors and values on, each row has
                // three tabs, whether its cells are filled or empty.
                if (line < static_cast<int>(picks.size()))
                {
                    const McaEntry& e = s.entries[static_cast<std::size_t>(picks[static_cast<std::size_t>(line)])];
                    text += McaCategoryLabel(e);
                    if (values)
                        text += "\t" + MdPercent(e.contributions[static_cast<std::size_t>(k)], 2);
                }
                else if (values)
                    text += "\t";
            }
            text += "\r\n";
        }
    }
    return text;
}

void MdDrawEntries(platform::DeviceContext& dc, MapBlock& b, const platform::Rect& map, platform::Point o, double e)
{
    McaState& s = Mca();
    FactorMapDrawing& d = LastFactorDrawing();
    double largest = 0.0;
    for (const McaEntry& entry : s.entries)
        largest = std::max(largest, entry.count);
    // Widths are measured in bold for each entry, although only those of the first chosen question
    // are drawn in bold. GetLabelBox below needs the width, so this pass comes first.
    MdUseFont(dc, SharedFont::AnalysisBold);
    for (McaEntry& entry : s.entries)
        entry.label.width = MdWidth(dc, McaEntryLabel(entry, b));
    const int first = s.questions.empty() ? -1 : s.questions.front();
    for (McaEntry& entry : s.entries)
    {
        const double a = entry.coordinates[static_cast<std::size_t>(b.horizontalAxis)];
        const double v = entry.coordinates[static_cast<std::size_t>(b.verticalAxis)];
        // The extent e maps to pointScale pixels: with e = 2.0 and a scale of 200, a coordinate of
        // 0.5 lies 50 pixels right of the origin. The vertical offset is subtracted because y
        // grows downwards on the device.
        const int x = o.x + static_cast<int>(std::trunc(a * b.pointScale / e + 0.5));
        const int y = o.y - static_cast<int>(std::trunc(v * b.pointScale / e + 0.5));
        const int half = McaSquareSize(b.squareSize, b.proportionalSquares != 0, entry.count, largest);
        // The square's side is four times the value from McaSquareSize: a size of 2 gives 8
        // pixels, centred on the point.
        const platform::Rect square{x - 2 * half, y - 2 * half, x + 2 * half, y + 2 * half};
        // The label is anchored at the middle of the square's top edge. This is refreshed at each
        // drawing, while a displacement in dx and dy is left alone and so follows the point when
        // the scale changes.
        entry.label.x = (square.left + square.right) / 2;
        entry.label.y = square.top;
        platform::Rect r;
        const int away = GetLabelBox(r, entry.label, d.lineHeight, map);
        MdUseFont(dc, entry.question == first ? SharedFont::AnalysisBold : SharedFont::Analysis);
        dc.SetTextColor(GetPaletteColor(MdBlackColour));
        // A label parked on the bottom edge stays out of a recorded picture.
        if (away == 1 || dc.GetDeviceCaps(platform::TECHNOLOGY) != platform::DT_METAFILE)
            dc.DrawText(McaEntryLabel(entry, b), r, platform::DT_CENTER | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
        // A connector is drawn only for a label moved from its default place. The square is
        // painted afterwards and covers the line where the two meet.
        if (away == 1 && (entry.label.dx != 0 || entry.label.dy != 0))
            DrawConnector(dc, square, r);
        // The colour follows the question's place among the chosen ones, not its number, so the
        // categories of one question share a colour.
        const auto position = std::find(s.questions.begin(), s.questions.end(), entry.question) - s.questions.begin();
        (void)SelectPen(dc, platform::PS_SOLID, 1, GetPaletteColor(MdBlackColour));
        dc.SelectBrush(platform::CreateSolidBrush(GetPaletteColor(McaSquareColour(static_cast<int>(position)))));
        dc.Rectangle(square.left, square.top, square.right, square.bottom);
    }
}

void MdDrawAxesAndShares(platform::DeviceContext& dc, const MapBlock& b, const platform::Rect& map, platform::Point o)
{
    (void)SelectPen(dc, platform::PS_SOLID, 1, GetPaletteColor(MdBlackColour));
    dc.MoveTo(map.left, o.y);
    dc.LineTo(map.right, o.y);
    dc.MoveTo(o.x, map.top);
    dc.LineTo(o.x, map.bottom);
    if (!b.percentOnAxes)
        return;
    // The horizontal axis has its text below the line and left of the origin; the vertical axis
    // has its own at the top, right of the line. Axis numbers are shown from 1.
    const int lh = LastFactorDrawing().lineHeight;
    MdUseFont(dc, SharedFont::Analysis);
    dc.SetTextColor(GetPaletteColor(MdBlackColour));
    char share[32];
    std::snprintf(share, sizeof share, "%s", FormatDecimalText(false, 2, b.Factor(b.horizontalAxis, FactorShareEntry) / 100.0).c_str());
    platform::Rect h{map.left, o.y + 3, o.x - 1, o.y + 3 + lh};
    dc.DrawText(McaText(323, "Axe # (#%)", {std::to_string(b.horizontalAxis + 1), share}), h,
                platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
    std::snprintf(share, sizeof share, "%s", FormatDecimalText(false, 2, b.Factor(b.verticalAxis, FactorShareEntry) / 100.0).c_str());
    platform::Rect v{o.x + 5, map.top, map.right, map.top + lh};
    dc.DrawText(McaText(324, "Axe # (#%)", {std::to_string(b.verticalAxis + 1), share}), v,
                platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
}

void MdDrawTicks(platform::DeviceContext& dc, const MapBlock& b, const platform::Rect& map, platform::Point o)
{
    // A grid of 0 would keep the loops below from advancing, hence the minimum of 1.
    const int g = std::max(1, static_cast<int>(b.gridSize));
    (void)SelectPen(dc, platform::PS_SOLID, 1, GetPaletteColor(MdBlackColour));
    // Ticks are counted from the map's edge, not from the origin. LineTo leaves out its end point,
    // so going from -3 to +4 paints seven pixels centred on the axis.
    for (int x = map.left; x <= map.right; x += g)
    {
        dc.MoveTo(x, o.y - 3);
        dc.LineTo(x, o.y + 4);
    }
    for (int y = map.top; y <= map.bottom; y += g)
    {
        dc.MoveTo(o.x - 3, y);
        dc.LineTo(o.x + 4, y);
    }
}

} // namespace

// Two different entries of one question show the non-response text in place of a number. Other
// cells are read with the smaller index as the row, because the upper triangle is the one that
// counts: cell (5, 2) reads row 2, column 5.
std::string McaBurtCellText(int i, int j)
{
    const McaState& s = Mca();
    const McaEntry& a = s.entries[static_cast<std::size_t>(i)];
    const McaEntry& b = s.entries[static_cast<std::size_t>(j)];
    if (i != j && a.question == b.question)
        return Display().nonResponseText;
    return std::to_string(static_cast<int>(s.burt.At(std::min(i, j), std::max(i, j))));
}

// Limits the lines to an even share of the entries per factor: 30 entries over 4 factors give 7,
// so a setting of 10 becomes 7, one of 5 stays, and 0 takes the 7. The result is written back
// through the reference, which for DrawMcaContributions is the user's preference itself. With
// fewer entries than factors the share is 0 and nothing is listed.
int McaContributionLines(int n, int factors, int& setting)
{
    const int share = n / std::max(1, factors);
    if (setting == 0 || share < setting)
        setting = share;
    return setting;
}

// For each factor, lists the entries with the strongest positive contributions in upper and the
// strongest negative ones in lower, strongest first, at most lines of each. The values are indexes
// into entries. With selectAcross, an entry placed under one factor is not offered to the later
// ones. Columns from MapFactors on stay empty.
std::vector<McaContributionColumn> SelectMcaContributions(const std::vector<McaEntry>& entries, int factors, int lines,
                                                          bool selectAcross)
{
    const int n = static_cast<int>(entries.size());
    std::vector<McaContributionColumn> columns(static_cast<std::size_t>(std::max(0, factors)));
    std::vector<bool> earlier(static_cast<std::size_t>(n), false);
    for (int k = 0; k < factors && k < MapFactors; k++)
    {
        std::vector<bool> placed = selectAcross ? earlier : std::vector<bool>(static_cast<std::size_t>(n), false);
        McaContributionColumn& column = columns[static_cast<std::size_t>(k)];
        // With no lines to fill both halves start closed, so no entry is placed.
        bool upperOpen = lines > 0, lowerOpen = lines > 0;
        // One pick for each half per round, a non-response pick taking no line.
        auto pick = [&](bool positive) {
            while (true)
            {
                int best = -1;
                for (int i = 0; i < n; i++)
                {
                    // The negated tests pass over zero and also a value that is not a number,
                    // since any comparison with the latter is false.
                    const double c = entries[static_cast<std::size_t>(i)].contributions[static_cast<std::size_t>(k)];
                    if (placed[static_cast<std::size_t>(i)] || (positive ? !(c > 0.0) : !(c < 0.0)))
                        continue;
                    const double bc = best < 0 ? 0.0 : entries[static_cast<std::size_t>(best)].contributions[static_cast<std::size_t>(k)];
                    // The comparison is strict, so among equal contributions the entry that comes
                    // first in the table wins.
                    if (best < 0 || (positive ? c > bc : c < bc))
                        best = i;
                }
                if (best < 0)
                    return false;
                // A non-response entry is marked as well, though it is not listed; otherwise the
                // loop would find it again for ever.
                placed[static_cast<std::size_t>(best)] = true;
                if (!entries[static_cast<std::size_t>(best)].nonResponse)
                {
                    (positive ? column.upper : column.lower).push_back(best);
                    return true;
                }
            }
        };
        // A half closes when it is full or has no candidate left. With two lines and contributions
        // 30, 12, 5 and -20, the first round takes 30 and -20; the second takes 12, which fills
        // the upper half, and finds nothing for the lower one. The 5 is not listed.
        while (upperOpen || lowerOpen)
        {
            if (upperOpen)
                upperOpen = pick(true) && static_cast<int>(column.upper.size()) < lines;
            if (lowerOpen)
                lowerOpen = pick(false) && static_cast<int>(column.lower.size()) < lines;
        }
        for (int i = 0; i < n; i++)
            if (placed[static_cast<std::size_t>(i)])
                earlier[static_cast<std::size_t>(i)] = true;
    }
    return columns;
}

// The square root makes the area of a square, not its side, follow the count: size 8 with a count
// of 25 against a largest of 100 gives 4. A result cut down to 0 becomes 1, so that a rare
// category stays visible, unless the size itself is 0.
int McaSquareSize(int squareSize, bool proportional, double count, double largest)
{
    if (!proportional || largest <= 0.0)
        return squareSize;
    const int s = static_cast<int>(std::trunc(squareSize * std::sqrt(count / largest)));
    return s == 0 && squareSize != 0 ? 1 : s;
}

// The first six questions take palette colours 0 to 5; from the seventh on the squares are black.
int McaSquareColour(int questionPosition) { return questionPosition >= 0 && questionPosition < 6 ? questionPosition : MdBlackColour; }

double McaMapExtent(const MapBlock& b)
{
    const ObservationArrays& a = Observations();
    const int factors = std::clamp(static_cast<int>(b.factorCount), 0, MapFactors);
    double mo = 0.0;
    for (int i = 0; i < a.count; i++)
        if (IsAcpPointShown(i))
            for (int k = 0; k < factors; k++)
                mo = std::max(mo, std::fabs(a.coordinates[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]));
    double mh = 0.0, mv = 0.0;
    for (const McaEntry& e : Mca().entries)
    {
        mh = std::max(mh, std::fabs(e.coordinates[static_cast<std::size_t>(b.horizontalAxis)]));
        mv = std::max(mv, std::fabs(e.coordinates[static_cast<std::size_t>(b.verticalAxis)]));
    }
    const double e = 1.1 * std::max({1.1 * mo, mh, mv});
    return e > 0.0 ? e : 1.0;
}

void DrawMcaResult(platform::DeviceContext& dc, int clientWidth, int clientHeight)
{
    UpdateMcaTexts();
    const MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
        return;
    (void)dc.SetBkMode(platform::TRANSPARENT);
    (void)MdMeasureLines(dc);
    if (b->displayMode == 3)
        DrawMcaMap(dc, clientWidth, clientHeight);
    else if (b->displayMode == 2)
        DrawMcaContributions(dc);
    else
        DrawMcaBurtTable(dc);
    // The views may leave the bold font selected, so the normal one is set again for the strip.
    MdUseFont(dc, SharedFont::Analysis);
    DrawCommentStrip(dc);
}

void DrawMcaBurtTable(platform::DeviceContext& dc)
{
    const McaState& s = Mca();
    const MapBlock* b = CurrentMapBlock();
    const int n = static_cast<int>(s.entries.size());
    const int h = LastFactorDrawing().lineHeight;
    // A column is a third of the block's width but never narrower than a line is high. With
    // columnWidth 90, a line height of 16 and 10 entries, w is 30 and the table is 345 by 176
    // pixels: eleven columns plus half a one, and eleven rows.
    const int w = std::max(b->columnWidth / 3, h);
    const platform::Rect table{FactorDrawingMargin, FactorDrawingMargin, FactorDrawingMargin + (n + 1) * w + w / 2,
                               FactorDrawingMargin + (n + 1) * h};
    dc.SetTextColor(GetPaletteColor(MdBlackColour));
    // Row 0 and column 0 hold the labels, so entry i - 1 is in row and column i. The one-pixel
    // inset keeps the text off the neighbouring cells.
    auto cell = [&](int r, int c) {
        return platform::Rect{table.left + c * w + 1, table.top + r * h + 1, table.left + (c + 1) * w - 1,
                              table.top + (r + 1) * h - 1};
    };
    const unsigned right = platform::DT_RIGHT | platform::DT_SINGLELINE | platform::DT_NOPREFIX;
    MdUseFont(dc, SharedFont::AnalysisBold);
    for (int i = 1; i <= n; i++)
    {
        const std::string label = McaShortLabel(s.entries[static_cast<std::size_t>(i - 1)]);
        platform::Rect top = cell(0, i), left = cell(i, 0);
        dc.DrawText(label, top, right);
        dc.DrawText(label, left, right);
    }
    MdUseFont(dc, SharedFont::Analysis);
    for (int i = 1; i <= n; i++)
        for (int j = 1; j <= n; j++)
        {
            platform::Rect r = cell(i, j);
            dc.DrawText(McaBurtCellText(i - 1, j - 1), r, right);
        }
    MdOutline(dc, table);
    MdStoreGraph(table);
}

void DrawMcaContributions(platform::DeviceContext& dc)
{
    McaState& s = Mca();
    const MapBlock* b = CurrentMapBlock();
    Preferences& prefs = Prefs();
    const int n = static_cast<int>(s.entries.size());
    // Factors are listed from the first up to the higher of the two displayed axes: axes 0 and 2
    // give three columns.
    const int f = std::min(std::max(b->horizontalAxis, b->verticalAxis) + 1, MapFactors);
    const int lines = McaContributionLines(n, f, prefs.nbcontribmax);
    const int lh = LastFactorDrawing().lineHeight;
    const bool values = prefs.avecvalcontrib != 0;
    int widest = 0;
    for (const McaEntry& e : s.entries)
        widest = std::max(widest, MdWidth(dc, McaCategoryLabel(e)));
    const int first = MdWidth(dc, McaText(319, "CONTRIBUTIONS")) + 5;
    const int column = widest + MdWidth(dc, MdPercent(100.0, CurrentSettings().percentDecimals)) + 10;
    // The height is two heading lines, the upper rows, an empty line, the lower rows and a last
    // empty line. With 5 lines of 16 pixels, measured from the table's top, the upper half starts
    // at 32 and the lower at 128, and the table ends at 224.
    const platform::Rect table{FactorDrawingMargin, FactorDrawingMargin, FactorDrawingMargin + first + f * column,
                               FactorDrawingMargin + (2 * lines + 4) * lh};
    const int upperTop = table.top + 2 * lh;
    const int lowerTop = upperTop + (lines + 1) * lh;
    // One selection serves both the drawing and the text stored at the end, so the copy lists the
    // entries seen on screen.
    const std::vector<McaContributionColumn> columns = SelectMcaContributions(s.entries, f, lines, prefs.selectcontrib != 0);
    dc.SetTextColor(GetPaletteColor(MdBlackColour));
    (void)SelectPen(dc, platform::PS_SOLID, 1, GetPaletteColor(MdGreyColour));
    for (int k = 0; k <= f; k++)
    {
        const int x = table.left + first + k * column;
        dc.MoveTo(x, table.top);
        dc.LineTo(x, table.bottom);
    }
    for (int y : {upperTop, lowerTop - lh, lowerTop})
    {
        dc.MoveTo(table.left, y);
        dc.LineTo(table.right, y);
    }
    platform::Rect upperHead{table.left, upperTop, table.left + first, upperTop + lines * lh};
    dc.DrawText(McaText(320, "CONTRIBUTIONS%0DPOSITIVES"), upperHead, platform::DT_CENTER | platform::DT_NOPREFIX);
    platform::Rect lowerHead{table.left, lowerTop, table.left + first, lowerTop + lines * lh};
    dc.DrawText(McaText(321, "CONTRIBUTIONS%0DNEGATIVES"), lowerHead, platform::DT_CENTER | platform::DT_NOPREFIX);
    for (int k = 0; k < f; k++)
    {
        const int left = table.left + first + k * column;
        platform::Rect head{left, table.top, left + column, upperTop};
        dc.DrawText(MdFactorHeading(*b, k), head, platform::DT_CENTER | platform::DT_NOPREFIX);
        for (int half = 0; half < 2; half++)
        {
            const std::vector<int>& picks = half == 0 ? columns[static_cast<std::size_t>(k)].upper
                                                      : columns[static_cast<std::size_t>(k)].lower;
            const int top = half == 0 ? upperTop : lowerTop;
            for (int line = 0; line < static_cast<int>(picks.size()); line++)
            {
                const McaEntry& e = s.entries[static_cast<std::size_t>(picks[static_cast<std::size_t>(line)])];
                const platform::Rect cell{left + 3, top + line * lh + (half == 0 ? 1 : 2), left + column - 3,
                                          top + (line + 1) * lh - (half == 0 ? 1 : 2)};
                // The label takes the left two thirds of the cell, whether or not a value follows:
                // a cell 114 pixels wide is split into 76 and 38.
                platform::Rect label{cell.left, cell.top, cell.left + cell.Width() * 2 / 3, cell.bottom};
                dc.DrawText(McaCategoryLabel(e), label, platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
                if (values)
                {
                    platform::Rect value{label.right, cell.top, cell.right, cell.bottom};
                    dc.DrawText(MdPercent(e.contributions[static_cast<std::size_t>(k)], 2), value,
                                platform::DT_RIGHT | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
                }
            }
        }
    }
    MdOutline(dc, table);
    MdStoreGraph(table);
    // The view's text is the result's (its copy and export).
    if (ResultTable* t = CurrentResult())
        t->extraText = MdContributionsText(*b, columns, lines, values);
}

void DrawMcaMap(platform::DeviceContext& dc, int clientWidth, int clientHeight)
{
    MapBlock* b = CurrentMapBlock();
    FactorMapDrawing& d = LastFactorDrawing();
    const double e = McaMapExtent(*b);
    Mca().extent = e;
    d.extent = e;
    // One scale on both axes: a plot of two variables drawn earlier in the run
    // leaves its own vertical one, which would misplace the class centres.
    d.extentY = 0.0;
    const int grid = std::max(1, static_cast<int>(b->gridSize));
    if (b->pointScale == 0)
    {
        // Fitted: the square, its margins and its last grid step inside the view.
        const int room = std::min(clientWidth > 0 ? clientWidth : MapDefaultClient,
                                  clientHeight > 0 ? clientHeight : MapDefaultClient) -
                         2 * FactorDrawingMargin - grid;
        // Rounded down to whole grid steps, and at least one: room 405 with a grid of 10 gives
        // 200. The result is kept in the block, so a later resize of the view does not fit the map
        // again until the scale is back to 0.
        b->pointScale = std::max(grid, room / 2 / grid * grid);
    }
    // A scale that was typed in is rounded up to a multiple of the grid: 205 becomes 210, and 200
    // stays.
    b->pointScale = (b->pointScale + grid - 1) / grid * grid;
    // The extra grid step puts the origin in the middle of a grid cell rather than on a tick: with
    // scale 200 and grid 10 the side is 410, the origin lies at 205 and the nearest ticks at 200
    // and 210.
    const int side = 2 * b->pointScale + grid;
    const platform::Rect map{FactorDrawingMargin, FactorDrawingMargin, FactorDrawingMargin + side, FactorDrawingMargin + side};
    const platform::Point o{(map.left + map.right) / 2, (map.top + map.bottom) / 2};
    d.mapRect = map;
    d.origin = o;
    // Rectangles left from an earlier drawing would no longer match the points, so the list is
    // emptied even when observations are not shown.
    d.pointRects.clear();
    // The background goes first, then observations, categories, axes and frame, each over the one
    // before; another order would hide points or squares.
    dc.FillRect(map, GetPaletteColor(-11));
    if (b->displayFlags & ShowObservations)
    {
        DrawObservationLayer(dc, *b, map, o, e);
        // Ticks accompany the observations, except when these are regrouped on the grid with their
        // cell counts printed.
        if (!((b->observationDisplay & RegroupOnGrid) && (b->observationDisplay & PrintCellCount)))
            MdDrawTicks(dc, *b, map, o);
    }
    if (b->displayFlags & ShowCategories)
        MdDrawEntries(dc, *b, map, o, e);
    MdDrawAxesAndShares(dc, *b, map, o);
    MdOutline(dc, map);
    MdStoreGraph(map);
    (void)MdMapLabelKind;
}

} // namespace quorin
