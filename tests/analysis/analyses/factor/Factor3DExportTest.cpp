/*
 * Checks the export of factor coordinates for an external 3D viewer in three stages: the text
 * format, the points taken from the map block, and the file with the viewer's launch. The launch
 * tests put a shell script in the viewer's place, which writes down its arguments, and name it in
 * an ini file in the test folder. The program's ini path is shared state, so each test that
 * redirects it keeps the old value and puts it back. The viewer runs as a separate process, so its
 * output is polled for.
 */
#include "tests/analysis/analyses/factor/FactorTestSupport.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/Factor3DExport.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/tabulation/ResultTable.h"
#include "tests/support/LoadStretch.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace quorin;

namespace
{

// Binary mode keeps the \r\r\n line ends as they are in the file. A file that does not exist yet
// gives an empty string, which the polling loops rely on.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Percentages that add up to 100, written with two decimals: 65.6 becomes 65.60%.
const double Shares[3] = {65.6, 31.05, 3.35};

} // namespace

TEST(Factor3DTextTest, HeaderLinesEndWithTheViewersLineEnds)
{
    // An empty survey title still produces its "#" line, so the analysis name is on the second
    // line either way.
    EXPECT_EQ(Export3DText("", "Analyse", {}, Shares, {}),
              "#\r\r\n#Analyse\r\r\nAxe1 (65.60%)\tAxe2 (31.05%)\tAxe3 (3.35%)\r\r\n");
    // A criterion line is "#", four spaces and the text as given; the fifth space belongs to " 1.
    // x1" itself.
    EXPECT_EQ(Export3DText("Enquête", "A", {" 1. x1", " 2. x2"}, Shares, {}),
              "#Enquête\r\r\n#A\r\r\n#     1. x1\r\r\n#     2. x2\r\r\nAxe1 (65.60%)\tAxe2 (31.05%)\tAxe3 (3.35%)\r\r\n");
}

TEST(Factor3DTextTest, PointLines)
{
    // One point for each special case: a labelled criterion, a point with the short line end, and
    // one with colour 0.
    const std::vector<Export3DPoint> points = {{50.0, -12.5, 0.0, 0xFF0000, "x1", 3, false},
                                               {0.0, 0.0, 0.0, 0xFF0000, "", -1, true},
                                               {1.0, 2.0, 3.0, 0x0000, "", 0, false}};
    const std::string text = Export3DText("T", "A", {}, Shares, points);
    const std::string header = "#T\r\r\n#A\r\r\nAxe1 (65.60%)\tAxe2 (31.05%)\tAxe3 (3.35%)\r\r\n";
    // Coordinates have six decimals and the colour is hexadecimal without padding, so 0 is a
    // single digit. An empty label leaves two tabs in a row. The shortEnd point ends with \r\n
    // instead of \r\r\n.
    EXPECT_EQ(text, header + "50.000000\t-12.500000\t0.000000\tFF0000\tx1\t3\r\r\n" +
                        "0.000000\t0.000000\t0.000000\tFF0000\t\t-1\r\n" +
                        "1.000000\t2.000000\t3.000000\t0\t\t0\r\r\n");
}

class Factor3DExportTest : public FactorFixture
{
};

// Computes the analysis without opening its window and reads the points straight from the block,
// changing the display settings between calls.
TEST_F(Factor3DExportTest, CriteriaLinesFromTheMapBlock)
{
    SmallSurvey();
    ASSERT_EQ(PrepareAcp(), 1);
    ASSERT_EQ(ComputeAcp(), 1);
    MapBlock& b = *CurrentMapBlock();
    // Set after ComputeAcp(), which fills the factors. A loading of 50 at a criteria scale of 100
    // must come out as x = 50.
    b.Factor(0, FactorLoadingEntry + 0) = 50;
    b.criteriaScale = 100;
    b.displayFlags = ShowCriteria;
    b.correlationCircle = 0;
    std::vector<Export3DPoint> points = Acp3DPoints(b);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].x, 50.0);
    EXPECT_EQ(points[0].kind, 3);
    EXPECT_EQ(points[0].label, "x1");
    // With the circle: the origin line, then the criterion with colour 2 and kind -2.
    b.correlationCircle = 1;
    points = Acp3DPoints(b);
    // Two lines for each of the three criteria, the origin first, make six.
    ASSERT_EQ(points.size(), 6u);
    EXPECT_TRUE(points[0].shortEnd);
    EXPECT_EQ(points[0].kind, -1);
    EXPECT_EQ(points[1].colour, 2u);
    EXPECT_EQ(points[1].kind, -2);
    // Observations only: no criterion line.
    b.displayFlags = ShowObservations;
    points = Acp3DPoints(b);
    ASSERT_EQ(points.size(), 5u);
    for (const Export3DPoint& p : points)
        EXPECT_EQ(p.kind, 0);
}

// The viewer is found through the program's files settings; a test viewer
// writes the arguments it was given, one a line.
TEST_F(Factor3DExportTest, ViewerGetsThePathAsOneArgument)
{
    AddNumeric("x1");
    AddNumeric("x2");
    AddNumeric("x3");
    // The space, the accent and the semicolon would show if the path were split or altered on its
    // way to the viewer.
    const std::string named = folder + "/mon enquête;2";
    std::filesystem::create_directories(named);
    Open();
    for (const auto& row : std::vector<std::vector<double>>{{2, 1, 6}, {5, 4, 2}, {3, 6, 5}, {8, 3, 1}, {7, 5, 3}})
        Append(row);
    AcpCriteria() = questions;
    ASSERT_EQ(PrepareAcp(), 1);
    ASSERT_EQ(ComputeAcp(), 1);
    // Changed after the computation; the export path is derived from this name, so the .dat file
    // lands in the same folder.
    doc.surveyFileName = named + "/mon enquête;2.que";
    // The lookup gives the companion its ".exe" name.
    const std::string viewer = folder + "/viewer.exe";
    const std::string argvFile = folder + "/argv.txt";
    {
        // The inner block closes the script before it is run, as a file still open for writing may
        // be neither complete nor executable.
        std::ofstream script(viewer);
        // Writes $0 and then every argument on its own line. The quotes around "$@" keep an
        // argument with spaces whole, so a split path would show as extra lines.
        script << "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > '" << argvFile << "'\n";
    }
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    const std::string savedIni = Paths().quorinIniPath;
    Paths().quorinIniPath = folder + "/Quorin.ini";
    (void)WriteIniString("FICHIERS", "ZOLV3D", viewer.c_str(), QuorinIni());
    ExportFactorCoordinates3D();
    const std::string path = Export3DPath(doc.surveyFileName);
    (void)testsupport::WaitUntil([&] { return std::filesystem::exists(argvFile); });
    // Put back before the first ASSERT, because a failing one leaves the test at once.
    Paths().quorinIniPath = savedIni;
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::path(path).filename().string(), "mon enquête;2.dat");
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(named));
    std::string lines;
    // The shell creates the output file before it writes to it, so existence is not enough. Up to
    // 200 tries of 10 ms, about 2 seconds, wait for the line that ends in .dat.
    for (int wait = 0; wait < 200; wait++)
    {
        lines = ReadAll(argvFile);
        if (lines.find(".dat\n") != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The comparison is exact: the program's own name, the path as a single argument, and nothing
    // else.
    EXPECT_EQ(lines, viewer + "\n" + path + "\n");
    const std::string bytes = ReadAll(path);
    EXPECT_EQ(bytes.rfind("#\r\r\n#Analyse en composantes principales des variables :\r\r\n", 0), 0u);
    std::filesystem::remove(path);
}

// The viewer cannot be found and the user gives up the search: nothing is written.
TEST_F(Factor3DExportTest, NoViewerNothingWritten)
{
    SmallSurvey();
    ASSERT_EQ(PrepareAcp(), 1);
    ASSERT_EQ(ComputeAcp(), 1);
    const std::string savedIni = Paths().quorinIniPath;
    Paths().quorinIniPath = folder + "/Quorin.ini";
    const std::string path = Export3DPath(doc.surveyFileName);
    // Removes a file left at this path, which would make the check below fail for the wrong
    // reason.
    std::filesystem::remove(path);
    ExportFactorCoordinates3D();
    EXPECT_FALSE(std::filesystem::exists(path));
    // Nor without an open analysis.
    FreeAcp();
    (void)WriteIniString("FICHIERS", "ZOLV3D", (folder + "/viewer.exe").c_str(), QuorinIni());
    // A viewer is now named in the settings, but the analysis has been freed, so this call must
    // stop for that other reason.
    ExportFactorCoordinates3D();
    EXPECT_FALSE(std::filesystem::exists(path));
    Paths().quorinIniPath = savedIni;
}

// The two-variable correlation exports an empty file (a previous export's
// lines gone) and starts the viewer on it.
TEST_F(Factor3DExportTest, TheTwoVariableExportIsAnEmptyFile)
{
    SmallSurvey();
    const std::string viewer = folder + "/viewer.exe";
    const std::string argvFile = folder + "/argv-empty.txt";
    {
        std::ofstream script(viewer);
        script << "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > '" << argvFile << "'\n";
    }
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    const std::string savedIni = Paths().quorinIniPath;
    Paths().quorinIniPath = folder + "/Quorin.ini";
    (void)WriteIniString("FICHIERS", "ZOLV3D", viewer.c_str(), QuorinIni());
    const std::string path = Export3DPath(doc.surveyFileName);
    {
        // Leaves a line from an earlier export; the size of 0 checked at the end shows that the
        // file was emptied and not just left alone.
        std::ofstream previous(path);
        previous << "0.000000\t0.000000\t0.000000\t0\t\t0\r\r\n";
    }
    // No analysis has been prepared here: the empty export needs the survey's name and the viewer,
    // not a map block.
    EXPECT_TRUE(ExportEmpty3D());
    std::string lines;
    for (int wait = 0; wait < 200; wait++)
    {
        lines = ReadAll(argvFile);
        if (lines.find(".dat\n") != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Paths().quorinIniPath = savedIni;
    EXPECT_EQ(lines, viewer + "\n" + path + "\n");
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);
}
