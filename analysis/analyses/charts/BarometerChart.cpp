/*
 * Draws a result table as rows of two opposed bars and keeps the counts that one kind of table
 * needs for it. DrawBarometer turns the option lists into group flags, builds the row specs with
 * their sums, then lays out and paints the rows. For kind 4 the sums come from a shared
 * distribution that CountBarometerDistribution fills from the selected records; for other kinds
 * they come straight from the table cells. Those counts stay in one slot between drawings and have
 * to be freed when the distribution variable changes, because a redraw compares just the questions
 * of the lines.
 */
#include "analysis/analyses/charts/BarometerChart.h"

#include "analysis/analyses/charts/BarBlocks.h"
#include "analysis/analyses/charts/BarometerOptions.h"
#include "analysis/analyses/charts/ChartModel.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/counting/SelectedRecordBlocks.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace quorin
{

namespace
{

using platform::Rect;

// Splits the list at spaces, tabs and semicolons and sets one flag per number: "3;4" sets flags 3
// and 4. Flags already set stay set.
void FlagList(const ResultTable& t, const std::string& list, std::array<bool, 257>& flags)
{
    // In kinds 4 and 15 the numbers are taken as they stand, whatever the option says.
    const bool categories = Barometer().numbersAreCategories != 0 && t.Kind != 4 && t.Kind != 15;
    std::string piece;
    auto flush = [&] {
        if (piece.empty())
            return;
        int n = std::atoi(piece.c_str());
        piece.clear();
        if (categories && n >= 0 && n < static_cast<int>(t.ColumnOrder.size()))
            n = t.ColumnOrder[static_cast<std::size_t>(n)];
        // Tested after the ColumnOrder lookup, so a replaced number is checked too; the array has
        // places 0 to 256.
        if (n >= 0 && n <= 256)
            flags[static_cast<std::size_t>(n)] = true;
    };
    for (char ch : list)
    {
        if (ch == ' ' || ch == ';' || ch == '\t')
            flush();
        else
            piece += ch;
    }
    // The last number has no separator after it and is still waiting in piece.
    flush();
}

// A share is multiplied by 100 and padded to the percent decimals plus 4 characters, before
// punctuation is applied: with one decimal, 0.5 becomes " 50.0". A count is padded to five
// characters.
std::string BarometerNumber(double value, bool share)
{
    if (!share)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%5d", ToStoredInt(value));
        return text;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%*.*f", PercentDecimals() + 4, PercentDecimals(), value * 100.0);
    (void)ApplyNumberPunctuation(text, sizeof text);
    return text;
}

// The titles of the columns a group flags, joined by " ; ".
std::string GroupTitle(const ResultTable& t, const BarometerGroups& g, int group)
{
    // 6 is the code BarometerValue uses for the difference. It has no flags array, so it must
    // return before the lookup below.
    if (group == 6)
        return Barometer().indexLabel.empty() ? PaperText(1026, "Index") : Barometer().indexLabel;
    std::string title;
    for (int c = 1; c <= ResultTableDataColumns(t); c++)
        if (g.flags[static_cast<std::size_t>(group)][static_cast<std::size_t>(c)])
            title += (title.empty() ? "" : " ; ") + t.ColumnHeaders[static_cast<std::size_t>(c)];
    return title;
}

// Holds the single set of kind-4 counts shared by the functions that count, read and free it;
// empty until the first count.
std::unique_ptr<BarometerDistribution>& DistributionSlot()
{
    static std::unique_ptr<BarometerDistribution> slot;
    return slot;
}

bool IsDistributionQuestion(const SurveyDocument& doc, int q)
{
    if (q < 0 || q >= doc.QuestionCount())
        return false;
    const int type = doc.Question(q).Type;
    return type == 1 || type == 2 || type == 3 || type == 5;
}

// Column 0 of a kind-4 line holds the index of its question, counted from 0.
int LineQuestion(const ResultTable& t, int line) { return ToStoredInt(t.Cells[line][0]); }

std::vector<int> LineQuestions(const ResultTable& t)
{
    std::vector<int> questions;
    for (int line = 1; line <= ResultTableDataRows(t); line++)
        questions.push_back(LineQuestion(t, line));
    return questions;
}

// An index outside the survey or a negative count gives 0, so the array sizes computed from it
// stay positive.
int CategoryCountOf(const SurveyDocument& doc, int q)
{
    return q >= 0 && q < doc.QuestionCount() ? std::max(0, doc.Question(q).NbModalites) : 0;
}

std::string NameOf(const SurveyDocument& doc, int q)
{
    if (q < 0 || q >= doc.QuestionCount())
        return std::string();
    return Barometer().fullLabel ? std::string(doc.Question(q).Libelle.Get()) : GetQuestionName(doc, q);
}

// The rows a kind-4 barometer draws: each line's whole sample (unless left
// out) and one sub-line per category of the distribution variable.
std::vector<BarometerRow> DistributionRows(const ResultTable& t, const BarometerGroups& g)
{
    const SurveyDocument& doc = EngineSurvey();
    const BarometerOptions& o = Barometer();
    // Counts again when nothing is stored or the lines ask other questions. A new distribution
    // variable or another record selection is not noticed here; that takes a call of
    // FreeBarometerDistribution.
    if (!CurrentBarometerDistribution() || CurrentBarometerDistribution()->questions != LineQuestions(t))
        CountBarometerDistribution(t);
    // Taken after the possible recount, which replaces the stored object and would leave an
    // earlier reference dangling.
    const BarometerDistribution& counts = *CurrentBarometerDistribution();
    std::vector<BarometerRow> rows;
    // D is 2 without a usable variable, or with one that has no categories; each line then gives a
    // single row.
    const bool split = o.distribution && counts.D > 2;
    for (int line = 1; line <= counts.lines; line++)
    {
        const int q = LineQuestion(t, line);
        BarometerRow whole;
        whole.row = line;
        whole.title = (o.numbering ? std::to_string(q + 1) + ". " : std::string()) + NameOf(doc, q);
        whole.sums = SumBarometerDistribution(g, line, -1);
        // The whole sample is left out only when sub-lines follow, otherwise the question would
        // have no row at all.
        if (!(o.omitWholeLine && split))
            rows.push_back(whole);
        if (!split)
            continue;
        // With 3 categories D is 5: d runs from 0, the non-responses, to 3. Column 4 is the total
        // and must not become a sub-line.
        for (int d = o.ignoreNonResponses ? 1 : 0; d <= counts.D - 2; d++)
        {
            BarometerRow sub;
            sub.row = line;
            sub.category = d;
            const std::string label = d == 0 ? PaperText(528, "Non réponse") : GetCategoryLabel(doc, o.distributionVariable, d);
            sub.title = (o.numbering ? std::to_string(d) + ". " : std::string()) + label;
            sub.sums = SumBarometerDistribution(g, line, d);
            rows.push_back(sub);
        }
    }
    return rows;
}

// The line sums of the indexes first..last not ignored: a column (or
// category) flagged twice counts in the first of left, right and separate.
template <typename Value> BarometerSums SumGroups(const BarometerGroups& g, int first, int last, Value value)
{
    BarometerSums s;
    for (int c = first; c <= last; c++)
    {
        const auto k = static_cast<std::size_t>(c);
        // An ignored index leaves the total as well, so the shares are shares of what remains.
        if (g.flags[IgnoredGroup][k])
            continue;
        const double v = value(c);
        // Indexes in no group still count in the total. With counts 10, 20, 30, 40, left "1" and
        // right "3;4", the total is 100, left 10 and right 70; column 2 is seen only as part of
        // the gap between the bars.
        s.total += v;
        if (g.flags[LeftGroup][k])
            s.left += v;
        else if (g.flags[RightGroup][k])
            s.right += v;
        else if (g.flags[SeparateGroup][k])
            s.separate += v;
    }
    return s.total == 0.0 ? BarometerSums{} : s;
}

// A negative Profile[3] adds nothing, so a row is at least one text line high.
int LineHeight(const ResultTable& t) { return std::max(0, static_cast<int>(t.Profile[3])) + Charts().metrics.textLine; }

} // namespace

// Reads the shared options, so they must be loaded first. One column may be flagged in several
// groups; SumGroups settles which of them counts.
BarometerGroups ParseBarometerGroups(const ResultTable& t)
{
    BarometerGroups g;
    const BarometerOptions& o = Barometer();
    FlagList(t, o.left, g.flags[LeftGroup]);
    FlagList(t, o.right, g.flags[RightGroup]);
    FlagList(t, o.separate, g.flags[SeparateGroup]);
    FlagList(t, o.ignored, g.flags[IgnoredGroup]);
    for (int c = 1; c <= ResultTableDataColumns(t); c++)
        g.hasSeparate = g.hasSeparate || g.flags[SeparateGroup][static_cast<std::size_t>(c)];
    return g;
}

// Starts at column 1, so a 0 in a group list has no effect on these sums, while
// SumBarometerDistribution starts at category 0.
BarometerSums SumBarometerLine(const ResultTable& t, const BarometerGroups& g, int line)
{
    return SumGroups(g, 1, ResultTableDataColumns(t), [&](int c) { return static_cast<double>(ToStoredInt(t.Cells[line][c])); });
}

// With left 10, right 70 and total 100, code 6 gives 60, or 0.6 as a share; leftMinusRight turns
// the sign. An unknown code gives 0, and the first test also guards the division.
double BarometerValue(const BarometerSums& s, int what, bool share)
{
    if (s.total == 0.0)
        return 0.0;
    double v = 0.0;
    switch (what)
    {
    case 0: v = s.left; break;
    case 1: v = s.right; break;
    case 2: v = s.separate; break;
    case 3: v = s.total; break;
    case 6: v = Barometer().leftMinusRight ? s.left - s.right : s.right - s.left; break;
    default: break;
    }
    return share ? v / s.total : v;
}

// At most one side is lightened: the left for 1, the right for 2, neither for other values.
platform::ColorRef BarometerBarColour(int group)
{
    const platform::ColorRef colour = GetPaletteColor(group);
    const int lighten = Barometer().lighten;
    if ((lighten == 1 && group == LeftGroup) || (lighten == 2 && group == RightGroup))
        return LightenTowardsWhite(colour, 40);
    return colour;
}

void DrawBarometerBar(platform::DeviceContext& dc, const Rect& rect, int group, bool threeD, bool hatching)
{
    // A zero share gives a rectangle without width, for which not even an outline is drawn.
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    const platform::ColorRef colour = BarometerBarColour(group);
    if (threeD)
        return DrawBarBlock3D(dc, rect, colour, HorizontalBlock);
    // Decided by comparing colours, so a palette colour that lightening leaves unchanged is drawn
    // as a plain bar.
    const bool lightened = colour != GetPaletteColor(group);
    // With hatching, the plain bar gets a white outline. The variable pen keeps the caller's pen,
    // which both paths below select again before they return.
    const platform::PenHandle pen = dc.SelectPen(platform::GetStockPen(hatching && !lightened ? platform::WHITE_PEN : platform::BLACK_PEN));
    if (!hatching || !lightened)
    {
        const platform::BrushHandle brush = dc.SelectBrush(platform::CreateSolidBrush(colour));
        dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
        (void)dc.SelectBrush(brush);
        (void)dc.SelectPen(pen);
        return;
    }
    // The lightened side hatched: white under lines of the group's own colour, inside the bar.
    const platform::ColorRef own = GetPaletteColor(group);
    (void)dc.SelectPen(platform::CreatePen(platform::PS_SOLID, 1, own));
    const Rect inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    // In opaque mode GDI fills the gaps of a hatch brush with the background colour, hence the
    // white. Mode and colour are put back because the same context goes on to draw text.
    const int mode = dc.SetBkMode(platform::OPAQUE);
    const platform::ColorRef back = dc.SetBkColor(0xFFFFFF);
    const platform::BrushHandle brush = dc.SelectBrush(platform::CreateHatchBrush(platform::HS_FDIAGONAL, own));
    dc.Rectangle(inner.left, inner.top, inner.right, inner.bottom);
    (void)dc.SelectBrush(brush);
    (void)dc.SetBkColor(back);
    (void)dc.SetBkMode(mode);
    (void)dc.SelectPen(pen);
}

const BarometerDistribution* CurrentBarometerDistribution() { return DistributionSlot().get(); }

void FreeBarometerDistribution() { DistributionSlot().reset(); }

// Fills a new set in one pass over the selected records and stores it at the end, so the slot
// holds the old set until the new one is complete.
void CountBarometerDistribution(const ResultTable& t)
{
    SurveyDocument& doc = EngineSurvey();
    const BarometerOptions& o = Barometer();
    auto counts = std::make_unique<BarometerDistribution>();
    counts->lines = ResultTableDataRows(t);
    counts->questions = LineQuestions(t);
    // One K serves all lines, which gives them runs of equal length even when their questions have
    // fewer categories.
    for (int line = 1; line <= counts->lines; line++)
        counts->K = std::max(counts->K, CategoryCountOf(doc, LineQuestion(t, line)));
    const bool split = o.distribution && IsDistributionQuestion(doc, o.distributionVariable);
    // Two columns more than categories: column 0 for category 0 and the last for the total.
    // Without a split, column 0 takes each counted record.
    counts->D = split ? CategoryCountOf(doc, o.distributionVariable) + 2 : 2;
    counts->counts.assign(static_cast<std::size_t>(counts->lines + 1) * static_cast<std::size_t>(counts->K + 1) *
                              static_cast<std::size_t>(counts->D),
                          0);
    BarometerDistribution& b = *counts;
    (void)ForEachSelectedRecord(doc, nullptr, [&](const unsigned char* record, int) {
        const int d = split ? GetRecordCategory(doc, o.distributionVariable, record) : 0;
        // Such a record is left out of every line, so the total column stays the sum of the
        // columns before it.
        if (d < 0 || d > b.D - 2)
            return;
        for (int line = 1; line <= b.lines; line++)
        {
            const int c = GetRecordCategory(doc, LineQuestion(t, line), record);
            if (c < 0 || c > b.K)
                continue;
            const std::size_t run = (static_cast<std::size_t>(b.K + 1) * static_cast<std::size_t>(line) + static_cast<std::size_t>(c)) *
                                    static_cast<std::size_t>(b.D);
            b.counts[run + static_cast<std::size_t>(d)]++;
            b.counts[run + static_cast<std::size_t>(b.D - 1)]++;
        }
    });
    DistributionSlot() = std::move(counts);
}

// Gives 0 for an index out of range or before anything is counted, so callers need no test of
// their own. D - 1 reaches the same total as -1.
int BarometerCount(int line, int category, int d)
{
    const BarometerDistribution* b = CurrentBarometerDistribution();
    if (!b || line < 0 || line > b->lines || category < 0 || category > b->K || d < -1 || d > b->D - 1)
        return 0;
    const int column = d == -1 ? b->D - 1 : d;
    return b->counts[(static_cast<std::size_t>(b->K + 1) * static_cast<std::size_t>(line) + static_cast<std::size_t>(category)) *
                         static_cast<std::size_t>(b->D) +
                     static_cast<std::size_t>(column)];
}

BarometerSums SumBarometerDistribution(const BarometerGroups& g, int line, int d)
{
    const BarometerDistribution* b = CurrentBarometerDistribution();
    // Stops at 256, the last place of the flags. Without counts the last index is -1, the loop
    // does not run and the sums are zero.
    return SumGroups(g, 0, b ? std::min(b->K, 256) : -1, [&](int c) { return static_cast<double>(BarometerCount(line, c, d)); });
}

BarometerLayout DrawBarometer(platform::DeviceContext& dc, ResultTable& t, platform::Point origin)
{
    // Fonts and options come first: the line heights below are read from the chart metrics, and
    // the groups are parsed from the loaded options.
    MeasureChartFonts(&dc);
    EnsureBarometerOptionsLoaded();
    const BarometerOptions& o = Barometer();
    const BarometerGroups g = ParseBarometerGroups(t);
    const int titleZone = TitleColumnWidth(t) > 0 ? TitleColumnWidth(t) : 150;
    const int barsZone = t.BarWidth2() > 0 ? static_cast<int>(t.BarWidth2()) : 400;
    const int C = Charts().metrics.labelLine;
    (void)dc.SelectFont(GetChartFont(ChartFont::Label));
    const int i = ChartTextWidth(dc, "i");
    // Wide enough for 100 % and for the survey's observation count, plus one "i" as a margin. The
    // label font has to be selected before these measurements.
    const int valueWidth = std::max(ChartTextWidth(dc, BarometerNumber(1.0, true)),
                                    ChartTextWidth(dc, CountText(EngineSurvey().observationCount))) + i;
    const std::string indexTitle = GroupTitle(t, g, 6), separateTitle = GroupTitle(t, g, SeparateGroup);
    const int differenceWidth = o.showDifference ? std::max(valueWidth, ChartTextWidth(dc, indexTitle + "mm")) : 0;
    const int separateWidth = g.hasSeparate ? std::max(valueWidth, ChartTextWidth(dc, separateTitle + "mm")) : 0;
    // Three label lines for the group titles and a fourth for the column headings.
    const int header = 4 * C;
    const int lineHeight = LineHeight(t);
    std::vector<BarometerRow> specs;
    if (t.Kind == 4)
        specs = DistributionRows(t, g);
    else
        for (int r = 1; r <= ResultTableDataRows(t); r++)
        {
            BarometerRow row;
            row.row = r;
            row.title = t.RowLabels[static_cast<std::size_t>(r)];
            row.sums = SumBarometerLine(t, g, r);
            specs.push_back(row);
        }
    const int rows = static_cast<int>(specs.size());
    BarometerLayout out;
    const int X0 = origin.x, Y0 = origin.y;
    // From left to right: title, line total, left value, bars, right value, difference, separate.
    // With title 150, values 40 and bars 400 from x 0, the bars run from 230 to 630 and the
    // difference starts at 670. A column that is not shown has width 0, so the next one moves up.
    const int zoneLeft = X0 + titleZone + 2 * valueWidth;
    out.barsZone = Rect{zoneLeft, Y0 + header, zoneLeft + barsZone, Y0 + header + rows * lineHeight};
    const int differenceLeft = out.barsZone.right + valueWidth;
    const int separateLeft = differenceLeft + differenceWidth;
    out.chart = Rect{X0, Y0, separateLeft + separateWidth, out.barsZone.bottom};
    const unsigned wrapped = platform::DT_CENTER | platform::DT_WORDBREAK;
    DrawChartText(dc, ChartQuestionName(t.ColumnQuestion()), Rect{X0, Y0, X0 + titleZone, Y0 + header - C}, platform::DT_LEFT | platform::DT_WORDBREAK);
    const int half = barsZone / 2;
    DrawChartText(dc, GroupTitle(t, g, LeftGroup), Rect{zoneLeft, Y0, zoneLeft + half, Y0 + header - C}, wrapped);
    DrawChartText(dc, GroupTitle(t, g, RightGroup), Rect{zoneLeft + half, Y0, out.barsZone.right, Y0 + header - C}, wrapped);
    const platform::PenHandle pen = SelectColourPen(dc, 1, ChartAxisColour);
    if (o.showDifference)
    {
        DrawChartText(dc, indexTitle, Rect{differenceLeft, Y0, differenceLeft + differenceWidth, Y0 + header - C}, wrapped);
        DrawLine(dc, differenceLeft, Y0, differenceLeft, out.chart.bottom);
    }
    if (g.hasSeparate)
    {
        DrawChartText(dc, separateTitle, Rect{separateLeft, Y0, separateLeft + separateWidth, Y0 + header - C}, wrapped);
        DrawLine(dc, separateLeft, Y0, separateLeft, out.chart.bottom);
    }
    // valuesShown is 0 for no values, 1 for counts and 2 for shares; the bar lengths use shares in
    // all three cases.
    const bool share = o.valuesShown == 2;
    const std::string valueHeading = o.valuesShown == 1 ? PaperText(161, "N") : share ? std::string("%") : std::string();
    const unsigned right = platform::DT_RIGHT | platform::DT_SINGLELINE | platform::DT_VCENTER;
    const int headingY = Y0 + header - C;
    DrawChartText(dc, PaperText(160, "N"), Rect{X0 + titleZone, headingY, X0 + titleZone + valueWidth, Y0 + header}, right);
    DrawChartText(dc, valueHeading, Rect{zoneLeft - valueWidth, headingY, zoneLeft, Y0 + header}, right);
    DrawChartText(dc, valueHeading, Rect{out.barsZone.right, headingY, out.barsZone.right + valueWidth, Y0 + header}, right);
    for (int r = 1; r <= rows; r++)
    {
        // A copy, because the bar rectangles are filled in before the row goes into the returned
        // layout.
        BarometerRow row = specs[static_cast<std::size_t>(r - 1)];
        const int y = out.barsZone.top + (r - 1) * lineHeight;
        // Kind 4 is tested first, so its rows never look up RowFlags.
        const bool totalRow = t.Kind != 4 && (t.RowFlags[static_cast<std::size_t>(row.row)] & FlagTotal) != 0;
        // Separates the questions, not the sub-lines of one question; r > 1 keeps the look at the
        // previous row within the list.
        if (t.Kind == 4 && o.separatorLines && r > 1 && row.row != specs[static_cast<std::size_t>(r - 2)].row)
        {
            const platform::PenHandle line = SelectColourPen(dc, 1, ChartAxisColour);
            DrawLine(dc, X0, y, out.chart.right, y);
            (void)dc.SelectPen(line);
        }
        (void)dc.SelectFont(GetChartFont(totalRow || (row.category == -1 && t.Kind == 4) ? ChartFont::LabelBold : ChartFont::Label));
        DrawChartText(dc, row.title, Rect{X0 + (row.category >= 0 ? 10 : 0), y, X0 + titleZone, y + lineHeight},
                      platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_VCENTER);
        DrawChartText(dc, CountText(row.sums.total), Rect{X0 + titleZone, y, X0 + titleZone + valueWidth, y + lineHeight}, right);
        (void)dc.SelectFont(GetChartFont(ChartFont::Label));
        // A total in the first or last row gets a bar 4 pixels thicker than the others.
        const int inset = totalRow && (r == 1 || r == rows) ? 1 : 3;
        // Lengths are cut to whole pixels: shares of 0.25 and 0.5 in a 400 pixel zone give 100 and
        // 200, leaving a gap of 100 for the other categories.
        const int leftLength = static_cast<int>(BarometerValue(row.sums, 0, true) * barsZone);
        const int rightLength = static_cast<int>(BarometerValue(row.sums, 1, true) * barsZone);
        row.leftBar = Rect{zoneLeft, y + inset, zoneLeft + leftLength, y + lineHeight - inset};
        row.rightBar = Rect{out.barsZone.right - rightLength, y + inset, out.barsZone.right, y + lineHeight - inset};
        DrawBarometerBar(dc, row.leftBar, LeftGroup, ThreeD(t), o.hatching != 0);
        DrawBarometerBar(dc, row.rightBar, RightGroup, ThreeD(t), o.hatching != 0);
        // Without values the columns stay empty, but the layout above has already kept their room.
        if (o.valuesShown != 0)
        {
            DrawChartText(dc, BarometerNumber(BarometerValue(row.sums, 0, share), share), Rect{zoneLeft - valueWidth, y, zoneLeft - 2, y + lineHeight}, right);
            DrawChartText(dc, BarometerNumber(BarometerValue(row.sums, 1, share), share),
                          Rect{out.barsZone.right, y, out.barsZone.right + valueWidth, y + lineHeight}, right);
            if (o.showDifference)
                DrawChartText(dc, BarometerNumber(BarometerValue(row.sums, 6, share), share),
                              Rect{differenceLeft, y, differenceLeft + differenceWidth - 2, y + lineHeight}, right);
            if (g.hasSeparate)
                DrawChartText(dc, BarometerNumber(BarometerValue(row.sums, 2, share), share),
                              Rect{separateLeft, y, separateLeft + separateWidth - 2, y + lineHeight}, right);
        }
        out.rows.push_back(row);
    }
    (void)dc.SelectPen(pen);
    FrameChart(dc, t, out.chart);
    t.graphRect = out.chart;
    return out;
}

} // namespace quorin
