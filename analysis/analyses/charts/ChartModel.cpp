/*
 * Keeps the program-wide chart state and turns a result table's profile slots, selection marks and
 * subtitle into the options, row lists, titles and GDI calls used for drawing charts. Fonts are
 * made on demand from the settings, and the heights measured from them fix the depth of the title
 * band, so the metrics have to be refreshed before drawing for a changed font setting to show. The
 * fill helpers put the previous brush back, whereas SelectColourPen returns the pen that its
 * caller selects again when done.
 */
#include "analysis/analyses/charts/ChartModel.h"

#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/PenPool.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/windows/TableView.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace quorin
{

namespace
{

// Here face and size record what the four handles were made from; a handle's place is its
// ChartFont value.
struct ChartFontSet
{
    std::string face;
    int size = 0;
    std::array<platform::FontHandle, 4> fonts;
};

platform::FontHandle MakeChartFont(const std::string& face, int points, int weight)
{
    platform::LogFont font;
    font.faceName = face;
    // GDI reads a negative height as the height of the characters and a positive one as that of
    // the whole cell, which would give smaller letters.
    font.height = -platform::FontHeightFromPoints(points, 96);
    font.weight = weight;
    return platform::CreateFontIndirect(font);
}

platform::FontHandle MakeFixedFont(int points)
{
    return MakeChartFont("Courier New", points, 400);
}

// Leaves the font selected in the context, so the caller has to save and restore its own.
int TextHeight(platform::DeviceContext& dc, ChartFont font)
{
    (void)dc.SelectFont(GetChartFont(font));
    return dc.GetTextMetrics().height;
}

} // namespace

ChartState& Charts()
{
    static ChartState state;
    return state;
}

platform::FontHandle GetChartFont(ChartFont which)
{
    static ChartFontSet set;
    const FontSetting& setting = CurrentSettings().chartFont;
    const std::string face = setting.face.empty() ? std::string("Arial") : setting.face;
    const int size = std::max(6, setting.size);
    // All four fonts are remade together, and only on the first call or after the face or size
    // changed. A size setting of 4 is raised to 6 and gives a heading of 8, text of 7 and labels
    // of 6 points.
    if (!set.fonts[0] || set.face != face || set.size != size)
    {
        set.face = face;
        set.size = size;
        set.fonts[static_cast<int>(ChartFont::Heading)] = MakeChartFont(face, size + 2, 700);
        set.fonts[static_cast<int>(ChartFont::Text)] = MakeChartFont(face, size + 1, 400);
        set.fonts[static_cast<int>(ChartFont::Label)] = MakeChartFont(face, size, 400);
        set.fonts[static_cast<int>(ChartFont::LabelBold)] = MakeChartFont(face, size, 700);
    }
    return set.fonts[static_cast<std::size_t>(which)];
}

void MeasureChartFonts(platform::DeviceContext* dc)
{
    // The technology test also catches a metafile context when recordingPicture is off; its text
    // sizes must not replace those of the screen.
    if (dc == nullptr || Charts().recordingPicture || dc->GetDeviceCaps(platform::TECHNOLOGY) == platform::DT_METAFILE)
        return;
    const platform::FontHandle previous = dc->CurrentFont();
    ChartMetrics& m = Charts().metrics;
    m.headingLine = TextHeight(*dc, ChartFont::Heading) + 4;
    m.textLine = TextHeight(*dc, ChartFont::Text) + 4;
    m.labelLine = TextHeight(*dc, ChartFont::Label) + 4;
    static const platform::FontHandle fixed = MakeFixedFont(10);
    (void)dc->SelectFont(fixed);
    m.digitWidth = dc->GetTextExtent("8888").cx / 4;
    static int listingSize = 0;
    static platform::FontHandle listing;
    if (!listing || listingSize != std::max(6, CurrentSettings().textsFont.size))
    {
        listingSize = std::max(6, CurrentSettings().textsFont.size);
        listing = MakeFixedFont(listingSize);
    }
    (void)dc->SelectFont(listing);
    m.characterWidth = dc->GetTextExtent("Toto").cx / 4;
    (void)dc->SelectFont(previous);
}

int GraphFlags(const ResultTable& t) { return t.Profile[20]; }

// The bit is a mask, not a position: clearing 0x80 in 0x480 leaves 0x400.
void SetGraphFlag(ResultTable& t, int bit, bool on)
{
    if (on)
        t.Profile[20] |= bit;
    else
        t.Profile[20] &= ~bit;
}

int GraphFlags2(const ResultTable& t) { return t.Profile[21]; }
int TitleColumnWidth(const ResultTable& t) { return t.Profile[6]; }
bool ShowTitle(const ResultTable& t) { return t.Profile[1] != 0; }
bool ShowFrame(const ResultTable& t) { return t.Profile[2] != 0; }
bool ThreeD(const ResultTable& t) { return t.Profile[0] != 0; }

namespace
{

// Slot 0 is passed over because data rows and columns count from 1, and marks on the other axis
// count as none.
bool AnyMarked(const ResultTable& t, int axis, int last)
{
    if (t.SelectionAxis != axis)
        return false;
    for (int i = 1; i <= last && i < static_cast<int>(t.SelectionMarks.size()); i++)
        if (t.SelectionMarks[static_cast<std::size_t>(i)])
            return true;
    return false;
}

std::vector<int> Shown(const ResultTable& t, int axis, int last)
{
    std::vector<int> shown;
    // Only marks up to last count. With four rows, marks on 2 and 4 give {2, 4}, and no mark among
    // them gives {1, 2, 3, 4}.
    const bool marked = AnyMarked(t, axis, last);
    for (int i = 1; i <= last; i++)
        if (!marked || t.SelectionMarks[static_cast<std::size_t>(i)])
            shown.push_back(i);
    return shown;
}

} // namespace

std::vector<int> ShownRows(const ResultTable& t) { return Shown(t, SelectionRows, ResultTableDataRows(t)); }
std::vector<int> ShownColumns(const ResultTable& t) { return Shown(t, SelectionColumns, ResultTableDataColumns(t)); }
// These two look through the whole range of slots and not just the data rows or columns, so they
// can be true while the shown list, finding no mark in its data, still holds everything.
bool IsRowSelectionOn(const ResultTable& t) { return AnyMarked(t, SelectionRows, ResultSlots - 1); }
bool IsColumnSelectionOn(const ResultTable& t) { return AnyMarked(t, SelectionColumns, ResultSlots - 1); }

// Index 0 is never examined, which leaves 0 free to mean that nothing is marked.
int FirstSelected(const ResultTable& t, int axis)
{
    if (t.SelectionAxis == axis)
        for (int i = 1; i < static_cast<int>(t.SelectionMarks.size()); i++)
            if (t.SelectionMarks[static_cast<std::size_t>(i)])
                return i;
    return 0;
}

void FrameChart(platform::DeviceContext& dc, const ResultTable& t, const platform::Rect& rect, bool force)
{
    if (ShowFrame(t) || force)
        dc.FrameRect(rect, *platform::GetStockBrush(platform::BLACK_BRUSH));
}

void DrawChartTitleBand(platform::DeviceContext& dc, const ResultTable& t, const platform::Rect& chart,
                        const std::string& text)
{
    if (!ShowTitle(t))
        return;
    const int L = Charts().metrics.textLine;
    const platform::Rect band{chart.left, chart.top, chart.right, chart.top + L};
    if (ShowFrame(t))
    {
        const platform::PenHandle pen = SelectColourPen(dc, 1, ChartAxisColour);
        // Printed without colours, every interface colour is black: the band
        // is left white so that its title still reads.
        const platform::ColorRef fill = ColorTable().plainDisplay ? platform::MakeColorRef(255, 255, 255)
                                                                  : GetPaletteColor(ChartTitleBandColour);
        const platform::BrushHandle brush = dc.SelectBrush(platform::CreateSolidBrush(fill));
        dc.Rectangle(band.left, band.top, band.right, band.bottom);
        (void)dc.SelectBrush(brush);
        (void)dc.SelectPen(pen);
    }
    const platform::FontHandle font = dc.SelectFont(GetChartFont(ChartFont::Text));
    // A text line is the font height plus 4, so starting 2 lower leaves 2 units free above the
    // text and 2 below.
    DrawChartText(dc, text, platform::Rect{band.left, band.top + 2, band.right, band.bottom},
                  platform::DT_CENTER | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
    (void)dc.SelectFont(font);
}

std::string ChartQuestionName(int question)
{
    const SurveyDocument& doc = EngineSurvey();
    if (question < 0 || question >= doc.QuestionCount())
        return std::string();
    return GetQuestionName(doc, question);
}

std::string FlatChartTitle(ResultTable& t)
{
    // The name is stored on first use, so a question renamed later keeps its old title here; an
    // empty name is looked up again on the next call.
    if (t.subtitle.empty())
        t.subtitle = ChartQuestionName(t.RowQuestion());
    return t.subtitle;
}

std::string CrossChartTitle(ResultTable& t)
{
    if (!t.subtitle.empty())
        return t.subtitle;
    // Kinds 2 and 20 name both questions, row first, and kinds 5 and 6 the row question alone; for
    // other kinds the subtitle stays empty.
    if (t.Kind == 2 || t.Kind == 20)
        t.subtitle = FillPlaceholders("# x #", {ChartQuestionName(t.RowQuestion()), ChartQuestionName(t.ColumnQuestion())});
    else if (t.Kind == 5 || t.Kind == 6)
        t.subtitle = ChartQuestionName(t.RowQuestion());
    return t.subtitle;
}

platform::PenHandle SelectColourPen(platform::DeviceContext& dc, int width, int colour)
{
    return SelectPen(dc, platform::PS_SOLID, width, GetPaletteColor(colour));
}

void FillPaletteRect(platform::DeviceContext& dc, const platform::Rect& rect, int colour)
{
    const platform::BrushHandle previous = dc.SelectBrush(MakeFillBrush(colour));
    dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    (void)dc.SelectBrush(previous);
}

void FillPalettePolygon(platform::DeviceContext& dc, const std::vector<platform::Point>& points, int colour)
{
    const platform::BrushHandle previous = dc.SelectBrush(MakeFillBrush(colour));
    dc.Polygon(points);
    (void)dc.SelectBrush(previous);
}

void DrawLine(platform::DeviceContext& dc, int x1, int y1, int x2, int y2)
{
    // GDI does not draw the end point: a line from x 10 to 20 covers 10 to 19.
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

int ChartTextWidth(platform::DeviceContext& dc, const std::string& text)
{
    return text.empty() ? 0 : dc.GetTextExtent(text).cx;
}

void DrawChartText(platform::DeviceContext& dc, const std::string& text, platform::Rect rect, unsigned format)
{
    if (text.empty())
        return;
    const int mode = dc.SetBkMode(platform::TRANSPARENT);
    (void)dc.DrawText(text, rect, format | platform::DT_NOPREFIX);
    (void)dc.SetBkMode(mode);
}

std::string CountText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", ToStoredInt(value));
    return text;
}

int PercentDecimals() { return CurrentSettings().percentDecimals; }

// The value is a percentage already and is not multiplied by 100: 12.5 with one decimal is 12.5%,
// whereas 0.125 would show as 0.1%.
std::string PercentText(double value) { return FormatDecimalText(false, PercentDecimals(), value) + "%"; }

std::string ValueText(double value) { return FormatDecimalText(false, Display().numberDecimals, value); }

} // namespace quorin
