#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadClipboard.h"
#include "tests/roads/RoadScreenshot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <vector>

namespace roads
{
namespace
{

// In the analysis window: the button "Graphique" and the chart-type list under the buttons.
constexpr int ChartButtonX = 95, ChartButtonY = 58;
// In the analysis window: the button "Tests".
constexpr int TestsButtonX = 94, TestsButtonY = 35;
// The lines of sexe and region in the lists of "Programmer des tris crois�s".
constexpr int SexeLine = 0, RegionLine = 1;
constexpr int ChartTypeListX = 116, ChartTypeListY = 80;
// In its open list, the lines "Histogrammes" and "Secteurs".
constexpr int ListItemX = 50, HistogramItemY = 98, PieItemY = 111;
// In the list of a cross table, its seventh line "Histogrammes accolés".
constexpr int GroupedBarsItemY = 98 + 6 * 13;
// In the main window: the "Edition" menu and its item "Copier" (command 13).
constexpr int EditMenuX = 82, EditMenuY = 31, CopyItemX = 120, CopyItemY = 187;
// The first two colours of the chart palette, as the screen shows them.
constexpr unsigned long FirstColour = 0x8080FF, SecondColour = 0x802060;
// The ink of a significant cell above its expected count, and below it.
constexpr unsigned long FramedAboveColour = 0x0000FF, FramedBelowColour = 0xFF00FF;

bool IsOneOf(unsigned long pixel, std::initializer_list<unsigned long> colours)
{
    return std::find(colours.begin(), colours.end(), pixel) != colours.end();
}

// The widest row of a shape of these colours in the box (gaps of up to 3
// pixels, the lines between its parts, stay inside it): for a pie its
// equator, from the left edge to the right one. The middle row of the rows
// as wide as the widest but one.
struct Span
{
    int y = -1, left = 0, right = -1;
    int Width() const { return right - left + 1; }
};
Span WidestSpan(const ScreenImage& image, const WindowBox& box, std::initializer_list<unsigned long> colours)
{
    std::vector<Span> rows;
    for (int y = box.y; y < box.y + box.height; y++)
    {
        Span best, current;
        int gap = 0;
        for (int x = box.x; x < box.x + box.width; x++)
        {
            if (IsOneOf(PixelAt(image, x, y), colours))
            {
                if (current.y < 0)
                    current = {y, x, x};
                current.right = x;
                gap = 0;
            }
            else if (current.y >= 0 && ++gap > 3)
            {
                best = current.Width() > best.Width() ? current : best;
                current = Span{};
            }
        }
        best = current.Width() > best.Width() ? current : best;
        rows.push_back(best);
    }
    int widest = 0;
    for (const Span& r : rows)
        widest = std::max(widest, r.Width());
    std::vector<Span> wide;
    for (const Span& r : rows)
        if (widest > 0 && r.Width() >= widest - 1)
            wide.push_back(r);
    return wide.empty() ? Span{} : wide[wide.size() / 2];
}

// The bars of one colour in the box: each a band of columns holding a
// vertical run of the colour at least 40 pixels long (legend marks are
// smaller), with that run's top and bottom at the band's middle.
struct Bar
{
    int left = 0, right = 0, top = 0, bottom = 0;
};
std::vector<Bar> FindBars(const ScreenImage& image, const WindowBox& box, unsigned long colour)
{
    const auto longestRun = [&](int x, int& top, int& bottom)
    {
        int best = 0;
        for (int y = box.y; y < box.y + box.height;)
        {
            if (PixelAt(image, x, y) != colour)
            {
                y++;
                continue;
            }
            int end = y;
            while (end + 1 < box.y + box.height && PixelAt(image, x, end + 1) == colour)
                end++;
            if (end - y + 1 > best)
                best = end - y + 1, top = y, bottom = end;
            y = end + 1;
        }
        return best;
    };
    std::vector<Bar> bars;
    int top = 0, bottom = 0;
    for (int x = box.x; x < box.x + box.width; x++)
    {
        if (longestRun(x, top, bottom) < 40)
            continue;
        if (!bars.empty() && bars.back().right == x - 1)
            bars.back().right = x;
        else
            bars.push_back({x, x, 0, 0});
    }
    for (Bar& bar : bars)
        (void)longestRun((bar.left + bar.right) / 2, bar.top, bar.bottom);
    return bars;
}

// The horizontal bars of one colour in the box: bands of rows each holding a
// run of the colour at least 30 pixels long (legend marks are smaller).
int CountHorizontalBands(const ScreenImage& image, const WindowBox& box, unsigned long colour)
{
    int bands = 0;
    bool inside = false;
    for (int y = box.y; y < box.y + box.height; y++)
    {
        int run = 0, longest = 0;
        for (int x = box.x; x < box.x + box.width; x++)
        {
            run = PixelAt(image, x, y) == colour ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        const bool bar = longest >= 30;
        bands += bar && !inside ? 1 : 0;
        inside = bar;
    }
    return bands;
}

// The file's text without its outer sections of those names (what the
// history of analyses writes).
std::string WithoutSections(std::string text, std::initializer_list<std::string> names)
{
    for (const std::string& name : names)
    {
        const std::size_t at = text.find("\r\n" + name + "\r\n");
        if (at == std::string::npos)
            continue;
        const std::size_t end = text.find("\r\nFin\r\n", at + 2);
        text = text.substr(0, at + 2) + (end == std::string::npos ? std::string() : text.substr(end + 7));
    }
    return text;
}

// The rules of a table's picture: the columns (or rows) of the image where
// black or grey pixels run on for at least `length`, neighbours merged (a rule two
// pixels wide is one), each given by its first pixel.
std::vector<int> RulesAcross(const ScreenImage& image, bool vertical, int length)
{
    const auto dark = [&](int x, int y)
    {
        const unsigned long p = PixelAt(image, x, y);
        return (p >> 16 & 0xFF) == (p & 0xFF) && (p >> 8 & 0xFF) == (p & 0xFF) && (p & 0xFF) <= 0x80;
    };
    const int lines = vertical ? image.width : image.height, along = vertical ? image.height : image.width;
    std::vector<int> rules;
    int last = -2;
    for (int k = 0; k < lines; k++)
    {
        int run = 0, longest = 0;
        for (int m = 0; m < along; m++)
        {
            run = (vertical ? dark(k, m) : dark(m, k)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest < length)
            continue;
        if (last + 1 < k)
            rules.push_back(k);
        last = k;
    }
    return rules;
}

// The pixels of that colour inside the box.
int PixelsIn(const ScreenImage& image, int left, int top, int right, int bottom, unsigned long colour)
{
    int count = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++)
            count += PixelAt(image, x, y) == colour ? 1 : 0;
    return count;
}

// The counts of an exported cross table: the lines between its heading
// ("rows/columns" then the column names) and its "TOTAL" line, each
// without its label and its total.
std::vector<std::vector<double>> ExportedCounts(const std::string& text)
{
    std::vector<std::vector<double>> rows;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string field; std::getline(cells, field, '\t');)
            fields.push_back(field);
        if (fields.size() < 3)
            continue;
        if (fields[0] == "TOTAL")
            break;
        if (inside)
        {
            std::vector<double> counts;
            for (std::size_t k = 1; k + 1 < fields.size(); k++)
                counts.push_back(std::atof(fields[k].c_str()));
            rows.push_back(counts);
        }
        inside = inside || fields.back() == "TOTAL";
    }
    return rows;
}

class QuorinChartsRoad : public QuorinRoad
{
protected:
    // The chart-type list opened, then its line at that height clicked.
    [[nodiscard]] bool ChooseChartType(unsigned long window, int itemY) const
    {
        if (!session->ClickInWindowAndAnswer(window, ChartTypeListX, ChartTypeListY))
            return false;
        return session->ClickInWindow(window, ListItemX, itemY);
    }
    // The screenshot of that step read back from its PNG, and the window's box in it.
    [[nodiscard]] bool ReadShot(const std::string& step, unsigned long window, ScreenImage& image, WindowBox& box) const
    {
        const std::string path = session->GetOutputFolder() + "/" + CurrentTestName() + "." + step + ".png";
        return session->GetWindowBox(window, box) && ReadPng(ReadWholeFile(path), image);
    }
    // quorin ended cleanly; the questionnaire is what it was but for the
    // history of analyses, which holds the run's analyses; the study and
    // answers files are the bytes they were.
    void ExpectOnlyTheHistoryWritten(const std::string& queBefore)
    {
        ExpectExitWithoutLock();
        const std::string queAfter = ReadWholeFile(surveyFolder + "/enquete.que");
        EXPECT_NE(queAfter, queBefore) << "the analysis is in the history";
        EXPECT_EQ(WithoutSections(queAfter, {"Analyses", "TrisCrois\xE9s"}),
                  WithoutSections(queBefore, {"Analyses", "TrisCrois\xE9s"}));
        FolderContents after = ReadFolder(surveyFolder);
        FolderContents expected = before;
        expected["enquete.que"] = after["enquete.que"];
        EXPECT_EQ(DescribeChanges(expected, after), "") << "the study and answers files are as they were";
    }
    // At least 200 pixels of the colour within 5 s.
    bool WaitForPixels(unsigned long window, unsigned long rgb) const
    {
        return WaitUntil([&] { return WindowPixels(window, rgb) >= 200; }, "pixels of a chart's colour", 5000);
    }
};

} // namespace

// The sample survey's first question from the chooser, its flat table shown
// as a chart ("Graphique": its horizontal bars, one colour an item), then as
// vertical bars (all in the first colour), then as a pie (a sector in each
// colour, each found at its centre on the PNG); the program ends cleanly,
// only the survey's own files saved (the table is kept in its history).
TEST_P(QuorinChartsRoad, TheFlatTableOfTheSampleShowsItsBarsThenItsPie)
{
    ASSERT_TRUE(StartQuorin({surveyFolder + "/enquete.que"}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(ShowAnalysisTab()) << "no home panel";
    Shoot("analysis-stage");
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+k"));
    const unsigned long chooser = session->FindWindow("^Analyser une variable$");
    ASSERT_NE(chooser, 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_TRUE(session->Activate(chooser));
    ASSERT_TRUE(session->Keys("Return"));
    const unsigned long table = session->FindWindow("^TABLEAU A PLAT");
    ASSERT_NE(table, 0u) << "no flat table";
    ASSERT_TRUE(session->Activate(table));
    Shoot("table");
    EXPECT_EQ(WindowPixels(table, SecondColour), 0);

    // "Graphique": the flat table's bars ("Barres", one colour an item).
    ASSERT_TRUE(session->ClickInWindow(table, ChartButtonX, ChartButtonY));
    EXPECT_TRUE(WaitForPixels(table, SecondColour)) << "no bar in the second colour";
    Shoot("profile-bars");
    // "Histogrammes": vertical bars, all in the first colour.
    ASSERT_TRUE(ChooseChartType(table, HistogramItemY));
    (void)WaitUntil([&] { return WindowPixels(table, SecondColour) == 0; }, "no pixel of the second colour", 5000);
    Shoot("histogram");
    EXPECT_EQ(WindowPixels(table, SecondColour), 0) << "the bars of a flat table are all in the first colour";
    EXPECT_GE(WindowPixels(table, FirstColour), 200) << "no bars";
    // "Secteurs": a sector in each colour.
    ASSERT_TRUE(ChooseChartType(table, PieItemY));
    EXPECT_TRUE(WaitForPixels(table, SecondColour)) << "no second sector";
    (void)session->WaitScreenStill();
    Shoot("pie");
    EXPECT_GE(WindowPixels(table, FirstColour), 200) << "no first sector";
    // On the PNG: sexe is 6 "Homme" and 6 "Femme", so the first sector runs
    // from the top clockwise to the bottom, the second back to the top; the
    // centre of each, halfway out along its middle line, lies on the
    // equator of the pie's face, right and left of its centre.
    ScreenImage pie;
    WindowBox box;
    ASSERT_TRUE(ReadShot("pie", table, pie, box));
    const Span equator = WidestSpan(pie, box, {FirstColour, SecondColour});
    ASSERT_GT(equator.Width(), 100) << "no pie on the PNG";
    const int centre = (equator.left + equator.right) / 2, half = equator.Width() / 4;
    EXPECT_EQ(PixelAt(pie, centre + half, equator.y), FirstColour) << "first sector's centre";
    EXPECT_EQ(PixelAt(pie, centre - half, equator.y), SecondColour) << "second sector's centre";
    // Halves: the line between them runs straight up from the centre.
    EXPECT_EQ(PixelAt(pie, centre + 4, equator.y - 8), FirstColour);
    EXPECT_EQ(PixelAt(pie, centre - 4, equator.y - 8), SecondColour);

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectCleanEndAfterASave();
}

// The sample's region crossed with its note as grouped bars ("Graphique",
// then "Histogrammes accolés": a bar in each column's colour), and
// "Edition" > "Copier" puts the chart on the clipboard as a picture, which
// another client reads as rich text holding a metafile of the chart's size
// and as a PNG image of the chart.
TEST_P(QuorinChartsRoad, TheCrossTableShowsGroupedBarsAndCopiesThePicture)
{
    const unsigned long main = StartAtHomePanel();
    ASSERT_NE(main, 0u);
    const unsigned long table = OpenRegionByNoteTable(main);
    ASSERT_NE(table, 0u);
    EXPECT_EQ(WindowPixels(table, SecondColour), 0);

    ASSERT_TRUE(session->ClickInWindowAndAnswer(table, ChartButtonX, ChartButtonY));
    Shoot("cross-chart");
    ASSERT_TRUE(ChooseChartType(table, GroupedBarsItemY));
    EXPECT_TRUE(WaitForPixels(table, SecondColour)) << "no bar of the second column";
    (void)session->WaitScreenStill();
    Shoot("grouped-bars");
    EXPECT_GE(WindowPixels(table, FirstColour), 200) << "no bar of the first column";
    // On the PNG: note 1 is given in Nord, Sud and Est, note 2 in Nord and
    // Ouest, once each, so three bars of the first colour and two of the
    // second, all as tall: their tops on one line, their feet on the
    // baseline, each ending at its top (the pixel above is not the bar's).
    ScreenImage bars;
    WindowBox box;
    ASSERT_TRUE(ReadShot("grouped-bars", table, bars, box));
    const std::vector<Bar> first = FindBars(bars, box, FirstColour), second = FindBars(bars, box, SecondColour);
    ASSERT_EQ(first.size(), 3u) << "bars of note 1";
    ASSERT_EQ(second.size(), 2u) << "bars of note 2";
    // Nord's bar of note 1 comes just before its bar of note 2.
    EXPECT_LT(first[0].right, second[0].left);
    EXPECT_LT(second[0].left - first[0].right, 3 * (first[0].right - first[0].left + 1));
    for (const std::vector<Bar>* colour : {&first, &second})
        for (const Bar& bar : *colour)
        {
            const int middle = (bar.left + bar.right) / 2;
            EXPECT_NEAR(bar.top, first[0].top, 1) << "bar at " << bar.left;
            EXPECT_NEAR(bar.bottom, first[0].bottom, 1) << "bar at " << bar.left;
            EXPECT_GT(bar.bottom - bar.top, 100) << "bar at " << bar.left;
            EXPECT_EQ(PixelAt(bars, middle, bar.top), colour == &first ? FirstColour : SecondColour);
            EXPECT_NE(PixelAt(bars, middle, bar.top - 1), colour == &first ? FirstColour : SecondColour);
        }

    ASSERT_TRUE(ChooseMenuItemAt(main, EditMenuX, EditMenuY, CopyItemX, CopyItemY, "edit-menu"));
    // Other programs get the picture as rich text: a metafile of the chart's size.
    std::string rtf;
    (void)WaitUntil([&] { return !(rtf = ReadClipboardTarget(session->GetDisplayName(), "text/rtf")).empty(); },
                    "the chart on the clipboard");
    const std::size_t picture = rtf.find("{\\pict\\wmetafile8\\picw");
    ASSERT_NE(picture, std::string::npos) << "no picture on the clipboard: " << rtf.substr(0, 200);
    const auto number = [&](const std::string& word)
    {
        const std::size_t at = rtf.find(word, picture);
        return at == std::string::npos ? 0L : std::atol(rtf.c_str() + at + word.size());
    };
    EXPECT_GT(number("\\picw"), 100);
    EXPECT_GT(number("\\pich"), 100);
    // The metafile's records, written in hexadecimal after the picture's head.
    EXPECT_GT(rtf.size() - picture, 2000u);
    // And as an image: the chart drawn again, its bars in the columns' colours.
    ScreenImage copied;
    const std::string png = ReadClipboardTarget(session->GetDisplayName(), "image/png");
    ASSERT_TRUE(ReadPng(png, copied)) << "no image on the clipboard";
    EXPECT_TRUE(WritePng(session->GetOutputFolder() + "/" + CurrentTestName() + ".clipboard.png", copied.width,
                         copied.height, copied.rgb));
    EXPECT_GT(copied.width, 100);
    EXPECT_GT(copied.height, 100);
    const WindowBox whole{0, 0, copied.width, copied.height};
    EXPECT_EQ(FindBars(copied, whole, FirstColour).size(), 3u);
    EXPECT_EQ(FindBars(copied, whole, SecondColour).size(), 2u);

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectCleanEndAfterASave();
}

// The sample's region crossed with its note, "Graphique": one bar a region,
// Ouest's too although nobody there gave note 1 (its bar holds note 2
// only). Quitting leaves the questionnaire as it was but for the history
// the analysis wrote: its version, identifiers and category lists, and the
// study and answers files, are the bytes they were.
TEST_P(QuorinChartsRoad, TheCrossChartHasABarForEveryRowAndTheSurveyKeepsItsForm)
{
    const std::string queBefore = ReadWholeFile(surveyFolder + "/enquete.que");
    const unsigned long main = StartAtHomePanel();
    ASSERT_NE(main, 0u);
    const unsigned long table = OpenRegionByNoteTable(main);
    ASSERT_NE(table, 0u);
    ASSERT_TRUE(session->ClickInWindow(table, ChartButtonX, ChartButtonY));
    EXPECT_TRUE(WaitForPixels(table, SecondColour)) << "no segment of note 2";
    (void)session->WaitScreenStill();
    Shoot("profile-bars");
    ScreenImage shot;
    WindowBox box;
    ASSERT_TRUE(ReadShot("profile-bars", table, shot, box));
    // Note 1 in Nord, Sud and Est; note 2 in Nord and Ouest.
    EXPECT_EQ(CountHorizontalBands(shot, box, FirstColour), 3);
    EXPECT_EQ(CountHorizontalBands(shot, box, SecondColour), 2) << "Ouest's bar is drawn";

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectOnlyTheHistoryWritten(queBefore);
}

// The sample's sexe crossed with its region, "Tests": "Chi2" and "Encadrer
// les cases significatives"; "Edition" > "Copier" puts the table's picture
// on the clipboard, where each framed cell is read back; the counts come
// from the table's export. Cells whose share of the chi-square is the same
// are framed alike (before, the ties after the share was reached were
// left out in row order). Then "Graphique": a bar for each sex. Quitting
// leaves the questionnaire as it was but for the history.
TEST_P(QuorinChartsRoad, EqualDeviationsAreFramedAlikeAndTheSurveyKeepsItsForm)
{
    const std::string queBefore = ReadWholeFile(surveyFolder + "/enquete.que");
    const unsigned long main = StartAtHomePanel();
    ASSERT_NE(main, 0u);
    const unsigned long table = OpenCrossTable(main, SexeLine, RegionLine);
    ASSERT_NE(table, 0u);
    ASSERT_TRUE(session->ClickInWindow(table, TestsButtonX, TestsButtonY));
    ASSERT_NE(ActivateWhenShown("^Tests statistiques sur un tableau crois"), 0u);
    Shoot("cross-tests");
    // "Chi2" ticks "Encadrer" with it.
    ASSERT_TRUE(session->Keys("alt+i"));
    Shoot("cross-tests-checked");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Tests statistiques sur un tableau crois"));
    session->WaitScreenStill();
    Shoot("framed-table");
    const std::string exported = ExportShownTable(table, "framed.txt");

    ASSERT_TRUE(session->Activate(table));
    ASSERT_TRUE(ChooseMenuItemAt(main, EditMenuX, EditMenuY, CopyItemX, CopyItemY, "edit-menu"));
    ScreenImage copied;
    ASSERT_TRUE(WaitUntil([&] { return ReadPng(ReadClipboardTarget(session->GetDisplayName(), "image/png"), copied); },
                          "a picture on the clipboard"))
        << "no picture copied";
    EXPECT_TRUE(WritePng(session->GetOutputFolder() + "/" + CurrentTestName() + ".table.png", copied.width,
                         copied.height, copied.rgb));

    // Each cell's share of the chi-square from the exported counts, signed
    // by the side of its expected count.
    const std::vector<std::vector<double>> counts = ExportedCounts(exported);
    ASSERT_EQ(counts.size(), 2u) << exported;
    ASSERT_EQ(counts[0].size(), 4u) << exported;
    double total = 0;
    std::vector<double> rowSums(2, 0.0), columnSums(4, 0.0);
    for (std::size_t i = 0; i < 2; i++)
        for (std::size_t j = 0; j < 4; j++)
            rowSums[i] += counts[i][j], columnSums[j] += counts[i][j], total += counts[i][j];
    ASSERT_GT(total, 0.0);
    // The table's rules on the picture: heading, two rows and the totals'
    // row; the title column, four columns and the totals' column.
    const std::vector<int> columns = RulesAcross(copied, true, 40), rows = RulesAcross(copied, false, 100);
    ASSERT_EQ(columns.size(), 7u) << "the vertical rules of the copied table";
    ASSERT_EQ(rows.size(), 5u) << "the horizontal rules of the copied table";
    struct Judged
    {
        double share;
        bool above, framedAbove, framedBelow;
    };
    std::vector<Judged> cells;
    for (std::size_t i = 0; i < 2; i++)
        for (std::size_t j = 0; j < 4; j++)
        {
            const double expected = rowSums[i] * columnSums[j] / total, observed = counts[i][j];
            const int left = columns[j + 1] + 2, right = columns[j + 2], top = rows[i + 1] + 2, bottom = rows[i + 2];
            cells.push_back({(expected - observed) * (expected - observed) / expected, observed > expected,
                             PixelsIn(copied, left, top, right, bottom, FramedAboveColour) > 20,
                             PixelsIn(copied, left, top, right, bottom, FramedBelowColour) > 20});
        }
    int framed = 0;
    for (const Judged& cell : cells)
    {
        framed += cell.framedAbove || cell.framedBelow ? 1 : 0;
        if (cell.framedAbove || cell.framedBelow)
        {
            EXPECT_EQ(cell.framedAbove, cell.above) << "a cell above its expected count is framed in the first colour";
        }
    }
    // chi2 = 12 on 3 degrees of freedom: significant, so some cells are framed.
    EXPECT_GT(framed, 0) << "no framed cell";
    for (std::size_t a = 0; a < cells.size(); a++)
        for (std::size_t b = a + 1; b < cells.size(); b++)
        {
            if (std::fabs(cells[a].share - cells[b].share) > 1e-9 * std::max(cells[a].share, cells[b].share))
                continue;
            EXPECT_EQ(cells[a].framedAbove || cells[a].framedBelow, cells[b].framedAbove || cells[b].framedBelow)
                << "cells " << a << " and " << b << " have the same share of the chi-square";
        }

    // "Graphique": a bar for each sex (Femme has none in Nord, the first
    // column, and kept no bar before).
    ASSERT_TRUE(session->ClickInWindow(table, ChartButtonX, ChartButtonY));
    EXPECT_TRUE(WaitForPixels(table, SecondColour)) << "no segment of Sud";
    session->WaitScreenStill();
    Shoot("profile-bars");
    ScreenImage shot;
    WindowBox box;
    ASSERT_TRUE(ReadShot("profile-bars", table, shot, box));
    EXPECT_EQ(CountHorizontalBands(shot, box, FirstColour), 1) << "Homme's bar (Nord)";
    EXPECT_EQ(CountHorizontalBands(shot, box, SecondColour), 1) << "Femme's bar (Sud)";

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectOnlyTheHistoryWritten(queBefore);
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinChartsRoad, ::testing::Bool(), RoadName);

} // namespace roads
