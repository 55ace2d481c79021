#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadScreenshot.h"
#include "tests/roads/RoadSurveyData.h"


#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace roads
{
namespace
{

// In the "Analyser" menu: "Analyse en composantes principales..." (command
// 73), a row above the multiple correspondence analysis.
constexpr int AcpItemY = 199;
// In the criteria dialog: its OK button.
constexpr int CriteriaOkX = 258, CriteriaOkY = 370;
// In the analysis window, whose buttons keep their distance to its right
// edge: "Calculs...".
constexpr int ComputationsFromRight = 124, ButtonsY = 55;
// The criteria's drawing (circle, loadings, labels) is blue, the axes black,
// both smoothed at their edges.
enum class Ink
{
    Blue,
    Black
};
// The radius of the correlation circle of the principal components (pixels).
constexpr int CircleRadius = 200;

struct Pixels
{
    const ScreenImage& image;
    bool Is(int x, int y, Ink ink) const
    {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height)
            return false;
        const unsigned char* p = image.rgb.data() + (static_cast<size_t>(y) * image.width + x) * 3;
        if (ink == Ink::Black)
            return std::max({p[0], p[1], p[2]}) < 150 && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) < 30;
        return p[2] >= 200 && p[2] - std::max(p[0], p[1]) >= 80;
    }
    // Blue pixels in a box around a point.
    int BlueAround(int x, int y, int halfWidth, int halfHeight) const
    {
        int count = 0;
        for (int j = y - halfHeight; j <= y + halfHeight; j++)
            for (int i = x - halfWidth; i <= x + halfWidth; i++)
                count += Is(i, j, Ink::Blue) ? 1 : 0;
        return count;
    }
};

// The axis through the map's origin: of the rows (or columns) crossed by the
// longest black runs (the map's frame and its axis), the middle one.
int AxisLine(const ScreenImage& image, const WindowBox& box, bool rows)
{
    const Pixels px{image};
    const int outer = rows ? box.height : box.width, inner = rows ? box.width : box.height;
    std::vector<int> longest(static_cast<std::size_t>(std::max(outer, 0)), 0);
    int best = 0;
    for (int a = 0; a < outer; a++)
    {
        int run = 0;
        for (int b = 0; b < inner; b++)
        {
            const bool black =
                rows ? px.Is(box.x + b, box.y + a, Ink::Black) : px.Is(box.x + a, box.y + b, Ink::Black);
            run = black ? run + 1 : 0;
            longest[static_cast<std::size_t>(a)] = std::max(longest[static_cast<std::size_t>(a)], run);
        }
        best = std::max(best, longest[static_cast<std::size_t>(a)]);
    }
    std::vector<int> lines;
    for (int a = 0; a < outer; a++)
        if (best > 100 && longest[static_cast<std::size_t>(a)] * 10 >= best * 9 &&
            (lines.empty() || lines.back() != a - 1))
            lines.push_back(a);
    if (lines.empty())
        return -1;
    return (rows ? box.y : box.x) + lines[lines.size() / 2];
}

// The numbers after the heading of a listing line ("Valeur propre\t 1,968\t...").
std::vector<double> ListingNumbers(const std::string& text, const std::string& heading)
{
    std::vector<double> numbers;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(heading, 0) == 0)
        {
            std::string field;
            std::istringstream fields(line.substr(heading.size()));
            while (std::getline(fields, field, '\t'))
            {
                for (char& c : field)
                    c = c == ',' ? '.' : c;
                if (field.find_first_of("0123456789") != std::string::npos)
                    numbers.push_back(std::strtod(field.c_str(), nullptr));
            }
            break;
        }
    return numbers;
}

// The newest temporary file of the run holding the listing.
std::string FindListing(const std::string& folder)
{
    std::string found;
    std::filesystem::file_time_type newest{};
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".tmp")
            continue;
        const std::string text = ReadWholeFile(entry.path().string());
        if (text.find("Valeur propre") != std::string::npos && (found.empty() || entry.last_write_time() > newest))
        {
            found = entry.path().string();
            newest = entry.last_write_time();
        }
    }
    return found;
}

class QuorinAcpRoad : public QuorinRoad
{
protected:
    // R's eigenvalues of the correlations of the three numeric questions over
    // the observations that answered all three, and the loadings (columns
    // of vectors x sqrt(values)) by criterion.
    bool ReferenceFromR(std::vector<double>& values)
    {
        const std::string csv = root + "/criteria.csv";
        if (!WriteQuestionsCsv(surveyFolder + "/enquete.que", {"note", "age", "revenu"}, csv))
            return false;
        values = NumbersFromR("d <- read.csv('" + csv + "'); d <- d[complete.cases(d), ]; "
                              "cat(sprintf('%.10f', eigen(cor(d))[['values']]))",
                              root + "/r.txt");
        return values.size() == 3;
    }
};

} // namespace

// The principal components as a user reaches them: Ctrl+3, "Analyser" >
// "Analyse en composantes principales...", the three numeric questions of
// the sample ("Tout"), OK. The map opens with the correlation circle; F11
// steps the axes; a criterion's label is dragged away from its point and
// stays there; "Calculs..." shows the listing, whose first eigenvalue is R's.
TEST_P(QuorinAcpRoad, TheMapShowsTheCircleAndKeepsADraggedLabel)
{
    std::vector<double> reference;
    ASSERT_TRUE(ReferenceFromR(reference));
    const unsigned long main = StartAtAnalysisStage();
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(ChooseAnalyseItem(main, AcpItemY));
    const unsigned long chooser = ActivateWhenShown("^Choix des crit.*res pour l'ACP$");
    ASSERT_NE(chooser, 0u);
    ASSERT_TRUE(session->Keys("Tab Tab space"));
    Shoot("criteria");
    ASSERT_TRUE(session->ClickInWindow(chooser, CriteriaOkX, CriteriaOkY));
    const unsigned long analysis = ActivateWhenShown("^ANALYSE EN COMPOSANTES PRINCIPALES");
    ASSERT_NE(analysis, 0u) << ReadWholeFile(root + "/quorin.log");
    (void)session->WaitScreenStill();
    Shoot("map");
    ASSERT_TRUE(session->KeysAndAnswer("F11"));
    Shoot("axes-stepped");

    WindowBox window;
    ASSERT_TRUE(session->GetWindowBox(analysis, window));
    // The drawing: under the window's buttons and texts, inside its frame and scroll bar.
    const WindowBox box{window.x + 12, window.y + 100, window.width - 52, window.height - 112};
    ScreenImage screen;
    ASSERT_TRUE(GrabScreen(session->GetDisplayName(), screen));
    const Pixels px{screen};
    // The origin where the axes cross; the circle around it.
    const int ox = AxisLine(screen, box, false);
    // The circle crosses a column beside the vertical axis once above the
    // origin and once below it, as far from it each way.
    int top = -1, bottom = -1;
    for (int y = box.y; y < box.y + box.height; y++)
        if (px.Is(ox + 60, y, Ink::Blue))
        {
            top = top < 0 ? y : top;
            bottom = y;
        }
    const int oy = (top + bottom) / 2;
    ASSERT_GT(ox, box.x);
    ASSERT_GT(oy, box.y);
    // The loadings lie inside the circle: blue outside it is a label. The
    // first one found from the top, its pixels within 30 of the first.
    int labelX = -1, labelY = -1;
    {
        long sx = 0, sy = 0, n = 0;
        int fx = -1, fy = -1;
        for (int y = box.y; y < box.y + box.height; y++)
            for (int x = box.x; x < box.x + box.width; x++)
            {
                if (!px.Is(x, y, Ink::Blue) || std::hypot(x - ox, y - oy) <= CircleRadius + 4)
                    continue;
                if (fx < 0)
                {
                    fx = x;
                    fy = y;
                }
                if (std::abs(x - fx) <= 30 && std::abs(y - fy) <= 30)
                {
                    sx += x;
                    sy += y;
                    n++;
                }
            }
        ASSERT_GT(n, 4) << "no criterion's label found";
        labelX = static_cast<int>(sx / n);
        labelY = static_cast<int>(sy / n);
    }
    int onCircle = 0;
    for (int degree = 0; degree < 360; degree += 10)
    {
        const double a = degree * M_PI / 180.0;
        const int x = ox + static_cast<int>(std::lround(CircleRadius * std::cos(a)));
        const int y = oy - static_cast<int>(std::lround(CircleRadius * std::sin(a)));
        onCircle += px.BlueAround(x, y, 1, 1) > 0 ? 1 : 0;
    }
    EXPECT_GE(onCircle, 30) << "the correlation circle of radius 200 around the origin " << ox << "," << oy << " in " << box.x << "," << box.y << " " << box.width << "x" << box.height << "; label " << labelX << "," << labelY;

    const int before = px.BlueAround(labelX, labelY, 12, 4);
    const int dx = 70, dy = 45;
    std::string output;
    ASSERT_TRUE(session->XdoTool({"mousemove", std::to_string(labelX), std::to_string(labelY)}, output));
    ASSERT_TRUE(session->XdoTool({"mousedown", "1"}, output));
    // A drag's steps: each move is taken on its own, and nothing shows which one was.
    RoadPause(200);
    ASSERT_TRUE(session->XdoTool({"mousemove", std::to_string(labelX + dx / 2), std::to_string(labelY + dy / 2)}, output));
    RoadPause(200);
    ASSERT_TRUE(session->XdoTool({"mousemove", std::to_string(labelX + dx), std::to_string(labelY + dy)}, output));
    RoadPause(200);
    ASSERT_TRUE(session->XdoTool({"mouseup", "1"}, output));
    (void)session->WaitScreenStill();
    Shoot("label-moved");
    ScreenImage moved;
    ASSERT_TRUE(GrabScreen(session->GetDisplayName(), moved));
    const Pixels after{moved};
    EXPECT_LT(after.BlueAround(labelX, labelY, 12, 4), before / 2) << "the label left its place";
    EXPECT_GT(after.BlueAround(labelX + dx, labelY + dy, 12, 4), before / 2) << "the label is where it was put";
    ASSERT_TRUE(WriteScreenshot(session->GetDisplayName(),
                                std::string(ROADS_OUTPUT_DIR) + "/acp_map_moved_label.png"));

    // "Calculs..." writes the listing and shows it.
    ASSERT_TRUE(session->Activate(analysis));
    ASSERT_TRUE(session->ClickInWindow(analysis, window.width - ComputationsFromRight, ButtonsY));
    unsigned long viewer = session->FindWindow("^R.*sultats$", 5000);
    const std::string listing = FindListing(root + "/home");
    ASSERT_FALSE(listing.empty()) << "no listing written";
    const std::vector<double> eigen = ListingNumbers(ReadWholeFile(listing), "Valeur propre");
    ASSERT_GE(eigen.size(), 2u) << ReadWholeFile(listing);
    // Three decimals in the listing.
    EXPECT_NEAR(eigen[0], reference[0], 6e-4);
    EXPECT_NEAR(eigen[1], reference[1], 6e-4);
    if (viewer != 0)
    {
        Shoot("listing");
        ASSERT_TRUE(session->Activate(viewer));
        ASSERT_TRUE(session->Keys("Escape"));
    }
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinAcpRoad, ::testing::Values(false), RoadName);

} // namespace roads
