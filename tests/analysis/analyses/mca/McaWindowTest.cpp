/*
 * Drives the window of the multiple correspondence analysis and its dialogs by sending them the
 * messages a user's clicks, drags and keys would cause. Modal dialogs are answered by a step
 * queued before the click that opens them; the others are created modeless, so the test can hold
 * their handle. The effects are read back from the controls and from the global state behind them:
 * the current MapBlock, Mca(), Typology() and LastFactorDrawing(). OpenMcaWindow computes the
 * analysis itself, while a dialog tested without the window needs Computed() first.
 */
#include "tests/analysis/analyses/mca/McaTestSupport.h"
#include "tests/analysis/analyses/LegendAnswer.h"
#include "analysis/tabulation/ResultTable.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/FactorDrawing.h"
#include "analysis/analyses/factor/FactorMapWindow.h"
#include "analysis/analyses/factor/typology/Typology.h"
#include "analysis/analyses/mca/McaData.h"
#include "analysis/analyses/mca/McaDialogs.h"
#include "analysis/analyses/mca/McaWindow.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cmath>

using namespace quorin;

namespace
{

class McaWindowTest : public McaFixture
{
protected:
    static void Click(platform::HWND dialog, int id)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    // Reads at most 256 characters and converts them from the program's code page, so they can be
    // compared with the UTF-8 literals here.
    std::string Text(platform::HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 256);
        return Utf8(text);
    }
    static bool Shown(platform::HWND dialog, int id) { return platform::IsWindowVisible(platform::GetDlgItem(dialog, id)); }
};

} // namespace

TEST_F(McaWindowTest, AxesStepAndTheBurtTableHidesTheMapControls)
{
    SixObservations();
    const platform::HWND window = OpenMcaWindow();
    ASSERT_NE(window, nullptr);
    MapBlock& b = *CurrentMapBlock();
    ASSERT_EQ(b.factorCount, 3);
    // The map starts on axes 0 and 1. The next horizontal axis would be 1, which is the vertical
    // one, so it is skipped and 2 follows; the next click wraps round to 0. The vertical axis then
    // goes from 1 to 2. The two axes must stay different, or the map would collapse onto a line.
    Click(window, McaNextHorizontal);
    EXPECT_EQ(b.horizontalAxis, 2);
    EXPECT_EQ(b.verticalAxis, 1);
    Click(window, McaNextHorizontal);
    EXPECT_EQ(b.horizontalAxis, 0);
    EXPECT_EQ(b.verticalAxis, 1);
    Click(window, McaNextVertical);
    EXPECT_EQ(b.verticalAxis, 2);

    const int mapControls[] = {McaObservations, McaCategories, McaPresentation, McaNextHorizontal, McaNextVertical,
                               McaTypology, Mca3D};
    for (int id : mapControls)
        EXPECT_TRUE(Shown(window, id)) << id;
    // The typology and the variables are live; the legend has no dialog yet.
    EXPECT_NE(IsDlgItemEnabled(window, McaTypology), 0);
    EXPECT_NE(IsDlgItemEnabled(window, McaVariables), 0);
    Click(window, McaBurt);
    EXPECT_EQ(b.displayMode, 1);
    EXPECT_EQ(IsDlgItemChecked(window, McaBurt), 1);
    for (int id : mapControls)
        EXPECT_FALSE(Shown(window, id)) << id;
    // Changed behind the window's back while the Burt table is shown: going back to the maps must
    // set the check boxes from the flags, not just show them again.
    b.displayFlags &= ~ShowObservations;
    Click(window, McaMaps);
    for (int id : mapControls)
        EXPECT_TRUE(Shown(window, id)) << id;
    EXPECT_EQ(IsDlgItemChecked(window, McaObservations), 0);
    EXPECT_EQ(IsDlgItemChecked(window, McaCategories), 1);
    // The title strip names the analysis; Escape's close frees it.
    EXPECT_EQ(Text(window, McaTitleStrip), "Analyse des correspondances multiples\r\nVariables : Q1, Q2.");
    // The current block is null after this, so b must not be used any more.
    CloseMcaWindow();
    EXPECT_EQ(McaWindow(), nullptr);
    EXPECT_EQ(CurrentMapBlock(), nullptr);
    EXPECT_FALSE(Mca().active);
}

// The title strip shows the title typed in "Légende..." and keeps it, with
// the comment, while "Ne plus modifier" is ticked.
TEST_F(McaWindowTest, TheLegendTitleShowsInTheStripAndStaysWhileFrozen)
{
    SixObservations();
    const platform::HWND window = OpenMcaWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(platform::IsWindowEnabled(platform::GetDlgItem(window, McaLegend)), 0);
    // The result table carries the title and notes of the analysis; the strip, the table and Mca()
    // have to agree on them.
    ResultTable& t = *CurrentResult();
    EXPECT_EQ(t.Title, Mca().notesText) << "the title the strip shows";
    LegendAnswer seen;
    // Queued before the click, because the legend dialog is modal. The last argument is the state
    // of "Ne plus modifier", and seen records that the dialog did open.
    QueueLegendAnswer(seen, "Correspondances des deux questions", "Vue d'ensemble.", true);
    Click(window, McaLegend);
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(Text(window, McaTitleStrip), "Correspondances des deux questions");
    // Changing the display normally builds new texts; while frozen, the typed ones must survive
    // it.
    Click(window, McaBurt);
    EXPECT_EQ(Text(window, McaTitleStrip), "Correspondances des deux questions");
    EXPECT_EQ(t.Notes, "Vue d'ensemble.");
    EXPECT_EQ(Mca().commentText, "Vue d'ensemble.");
    // Unticked: the texts of the Burt table come back.
    QueueLegendAnswer(seen, "x", "y", false);
    Click(window, McaLegend);
    // rfind with position 0 asks whether the text starts with the program's own title, so the
    // typed "x" is gone from the strip.
    EXPECT_EQ(Text(window, McaTitleStrip).rfind("Analyse des correspondances multiples", 0), 0u);
    EXPECT_NE(t.Notes, "y");
}

TEST_F(McaWindowTest, DimensionsKeepTheSquaresInUnitsOf25)
{
    SixObservations();
    Computed();
    // The dialog works on the current map block, which Computed() has made, so no analysis window
    // is needed.
    const platform::HWND first = CreateModelessDialog("IDD_211_DIMAFCM", McaDimensionsProc, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Text(first, 16), "100");
    // Squares are stored in units of 25: 110 / 25 is kept as 4, and the reopened dialog therefore
    // shows 4 * 25 = 100 instead of the 110 typed.
    SetDlgItemString(first, 16, "110");
    Click(first, platform::IDOK);
    EXPECT_EQ(CurrentMapBlock()->squareSize, 4);
    const platform::HWND second = CreateModelessDialog("IDD_211_DIMAFCM", McaDimensionsProc, 0);
    EXPECT_EQ(Text(second, 16), "100");
    (void)platform::DestroyWindow(second);

    const platform::HWND options = CreateModelessDialog("IDD_211_OPTAFCM", McaOptionsProc, 0);
    // Box 12 is ticked on a fresh analysis; box 17 is the one that sets shortCategoryNames on OK.
    EXPECT_EQ(IsDlgItemChecked(options, 12), 1);
    (void)CheckDlgItem(options, 17, 1);
    Click(options, platform::IDOK);
    EXPECT_EQ(CurrentMapBlock()->shortCategoryNames, 1);
}

TEST_F(McaWindowTest, TheQuestionDialogWantsTwoTo255Questions)
{
    std::vector<int> all;
    // One question more than the 255 allowed, so that selecting the whole list passes the limit.
    for (int q = 0; q < 256; q++)
        all.push_back(AddClosed(("C" + std::to_string(q)).c_str(), "a ; b ;", 2));
    Open();
    // The dialog gets a pointer to this state, so it must live as long as the dialog does.
    McaQuestionsState state;
    const platform::HWND dialog =
        CreateModelessDialog("IDD_210_CRITACPM", McaQuestionsDialogProc, reinterpret_cast<platform::LPARAM>(&state));
    ASSERT_NE(dialog, nullptr);
    (void)platform::ShowWindow(dialog, platform::SW_SHOW);
    EXPECT_EQ(Text(dialog, 9), "Comptabiliser");
    EXPECT_EQ(GetListCount(dialog, 4), 256);
    (void)SelectListItems(dialog, 4, 0, true);
    // With a single question selected, OK leaves the dialog open and shows its message in control
    // 11. Button 13 selects all 256 and hides the message, and the next OK meets the upper limit.
    Click(dialog, platform::IDOK);
    EXPECT_TRUE(Shown(dialog, 11));
    EXPECT_EQ(Text(dialog, 11), "Sélectionner au moins deux variables");
    Click(dialog, 13);
    EXPECT_FALSE(Shown(dialog, 11));
    Click(dialog, platform::IDOK);
    EXPECT_EQ(Text(dialog, 11), "Trop de modalités sélectionnées");
    EXPECT_TRUE(platform::IsWindow(dialog));
    // Button 5 clears the selection, otherwise 3 and 7 would merely be added to the 256. Boxes 8
    // and 9 choose between ignoring and counting the non-responses.
    Click(dialog, 5);
    (void)SelectListItems(dialog, 4, 3, true);
    (void)SelectListItems(dialog, 4, 7, true);
    (void)CheckDlgItem(dialog, 8, 0);
    (void)CheckDlgItem(dialog, 9, 1);
    Click(dialog, platform::IDOK);
    // The questions were added in order to an empty survey, so list positions 3 and 7 are also the
    // question numbers.
    EXPECT_EQ(AcpCriteria(), (std::vector<int>{3, 7}));
    EXPECT_EQ(Mca().nonResponseOption, 1);
}

// "Facteurs...": an axis beyond the factors computed at opening has them
// computed: its share and the categories' coordinates on it exist, and the
// map is fitted again.
TEST_F(McaWindowTest, AnAxisBeyondTheComputedFactorsComputesThem)
{
    // Two questions of four categories, related but not alike.
    const int pairs[][2] = {{1, 1}, {1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 2}, {2, 2}, {2, 4}, {3, 3},
                            {3, 1}, {3, 3}, {3, 4}, {4, 4}, {4, 4}, {4, 1}, {2, 3}, {1, 4}, {4, 2}};
    std::vector<std::vector<double>> rows;
    for (const auto& pair : pairs)
        rows.push_back({static_cast<double>(pair[0]), static_cast<double>(pair[1])});
    ClosedSurvey(4, 4, rows);
    const platform::HWND window = OpenMcaWindow();
    ASSERT_NE(window, nullptr);
    MapBlock& b = *CurrentMapBlock();
    ASSERT_EQ(b.factorCount, 3);
    // Three factors are computed at opening, so the entry of the fourth, at index 3, is still 0.
    EXPECT_EQ(b.Factor(3, FactorShareEntry), 0.0);
    bool shown = false;
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // The step runs inside the click below, so it may capture shown by reference. Control 104
    // picks the fourth axis as the horizontal one.
    display.QueueStep([&shown] {
        const platform::HWND dialog = platform::GetActiveWindow();
        shown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 104));
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 104, 0);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    Click(window, McaFactorsButton);
    // A step still pending would mean that no dialog was opened and the checks below would say
    // nothing about it.
    EXPECT_EQ(display.PendingSteps(), 0u);
    EXPECT_TRUE(shown) << "seven axes: the fourth is offered";
    EXPECT_EQ(b.horizontalAxis, 3);
    ASSERT_EQ(b.factorCount, 4);
    EXPECT_GT(b.Factor(3, FactorShareEntry), 0.0);
    // The largest absolute value is taken because coordinates have either sign and some may lie
    // near 0.
    double largest = 0.0;
    for (const McaEntry& e : Mca().entries)
        largest = std::max(largest, std::fabs(e.coordinates[3]));
    EXPECT_GT(largest, 1e-6) << "the categories have coordinates on the fourth factor";
    // A scale of 0 asks for a fit at the next draw, so a positive one shows that the map has been
    // drawn since.
    EXPECT_GT(b.pointScale, 0) << "fitted again when drawn";
    CloseMcaWindow();
}

// The explanation of the question dialog is whole: its wrapped lines fit
// the height of their control.
TEST_F(McaWindowTest, TheQuestionDialogsExplanationFitsItsControl)
{
    AddClosed("A", "a ; b ;", 2);
    AddClosed("B", "a ; b ;", 2);
    Open();
    McaQuestionsState state;
    const platform::HWND dialog =
        CreateModelessDialog("IDD_210_CRITACPM", McaQuestionsDialogProc, reinterpret_cast<platform::LPARAM>(&state));
    ASSERT_NE(dialog, nullptr);
    const platform::HWND explanation = platform::GetDlgItem(dialog, 12);
    ASSERT_NE(explanation, nullptr);
    char text[512] = {};
    (void)platform::GetWindowText(explanation, text, sizeof text);
    ASSERT_GT(std::string(text).size(), 100u) << "the multiple correspondence analysis's own text";
    platform::Rect box{};
    (void)platform::GetClientRect(explanation, &box);
    platform::HDC dc = platform::GetDC(explanation);
    ASSERT_NE(dc, nullptr);
    // A device context starts with a default font, so the control's own is selected; measured with
    // another, the lines would wrap elsewhere and the height would be wrong.
    if (const platform::HFONT font = GetDlgItemFont(dialog, 12))
        (void)dc->SelectFont(platform::CreateFontIndirect(font->Description()));
    // Starts from the client area, because the text is wrapped at the width of the rectangle
    // passed in. DT_CALCRECT then draws nothing and only sets the height the text needs.
    platform::Rect needed = box;
    (void)dc->DrawText(text, needed, platform::DT_WORDBREAK | platform::DT_CALCRECT);
    (void)platform::ReleaseDC(explanation, dc);
    EXPECT_LE(needed.Height(), box.Height()) << text;
    // Screen coordinates this time: each client rectangle starts at its own 0, so two controls
    // could not be compared by them.
    platform::Rect list{}, label{};
    (void)platform::GetWindowRect(platform::GetDlgItem(dialog, 4), &list);
    (void)platform::GetWindowRect(explanation, &label);
    EXPECT_LE(label.bottom, list.top) << "the list starts under the text";
    (void)platform::DestroyWindow(dialog);
}

TEST_F(McaWindowTest, AClassCentreDraggedOnTheMapMovesThere)
{
    SixObservations();
    const platform::HWND window = OpenMcaWindow();
    ASSERT_NE(window, nullptr);
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // OK accepts the two classes the typology dialog proposes; the second is placed away from the
    // origin, which leaves it free to be grabbed.
    display.QueueStep([] {
        (void)platform::SendMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDOK, 0);
    });
    Click(window, McaTypology);
    TypologyState& t = Typology();
    ASSERT_EQ(t.count, 2);
    ASSERT_TRUE(t.classes[1].placed);
    const platform::HWND map = FactorMap().window;
    ASSERT_NE(map, nullptr);
    const FactorMapDrawing& d = LastFactorDrawing();
    const MapBlock& b = *CurrentMapBlock();
    const platform::Rect box = t.classes[1].box;
    // The box of a centre is relative to the map's origin, while the mouse messages are in window
    // coordinates, so the origin is added to the middle of the box.
    const platform::Point start{d.origin.x + (box.left + box.right) / 2, d.origin.y + (box.top + box.bottom) / 2};
    EXPECT_EQ(HitTestClassCentre(start), 1);
    (void)platform::SendMessage(map, platform::WM_LBUTTONDOWN, 0, platform::MAKELPARAM(start.x, start.y));
    // dragged holds the index of the centre held by the mouse, here the second class, and -1 when
    // none is.
    EXPECT_EQ(t.dragged, 1);
    const platform::Point end{d.origin.x - 40, d.origin.y + 30};
    (void)platform::SendMessage(map, platform::WM_MOUSEMOVE, 0, platform::MAKELPARAM(end.x, end.y));
    (void)platform::SendMessage(map, platform::WM_LBUTTONUP, 0, platform::MAKELPARAM(end.x, end.y));
    EXPECT_EQ(t.dragged, -1);
    const double e = Mca().extent;
    // A pixel is worth extent / pointScale: with an extent of 2 and a scale of 200, 40 pixels to
    // the left give -0.4. Window coordinates grow downwards, so 30 pixels below the origin are a
    // negative vertical value.
    EXPECT_NEAR(t.classes[1].centre[static_cast<std::size_t>(b.horizontalAxis)], -40 * e / b.pointScale, 1e-12);
    EXPECT_NEAR(t.classes[1].centre[static_cast<std::size_t>(b.verticalAxis)], -30 * e / b.pointScale, 1e-12);
    // The first centre stays at the origin.
    EXPECT_NEAR(t.classes[0].centre[0], 0.0, 1e-12);
}

// A plot of two variables drawn earlier in the run has a vertical scale of its
// own; the map drawn after it has one scale, and a centre dragged on it lands
// at the place under the mouse on both axes.
TEST_F(McaWindowTest, AClassCentreDraggedAfterAPlotOfTwoVariablesMovesThere)
{
    SixObservations();
    // Put into the global drawing before the window opens, as a plot of two variables would leave
    // it; the map's own draw has to clear it.
    LastFactorDrawing().extentY = 7.5;
    const platform::HWND window = OpenMcaWindow();
    ASSERT_NE(window, nullptr);
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    display.QueueStep([] {
        (void)platform::SendMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDOK, 0);
    });
    Click(window, McaTypology);
    TypologyState& t = Typology();
    ASSERT_EQ(t.count, 2);
    const platform::HWND map = FactorMap().window;
    ASSERT_NE(map, nullptr);
    const FactorMapDrawing& d = LastFactorDrawing();
    // With one scale for both axes, 50 pixels upwards must measure the same as 50 pixels sideways.
    EXPECT_EQ(d.VerticalExtent(), d.extent);
    const MapBlock& b = *CurrentMapBlock();
    const platform::Rect box = t.classes[1].box;
    const platform::Point start{d.origin.x + (box.left + box.right) / 2, d.origin.y + (box.top + box.bottom) / 2};
    (void)platform::SendMessage(map, platform::WM_LBUTTONDOWN, 0, platform::MAKELPARAM(start.x, start.y));
    const platform::Point end{d.origin.x + 20, d.origin.y - 50};
    (void)platform::SendMessage(map, platform::WM_MOUSEMOVE, 0, platform::MAKELPARAM(end.x, end.y));
    (void)platform::SendMessage(map, platform::WM_LBUTTONUP, 0, platform::MAKELPARAM(end.x, end.y));
    const double e = Mca().extent;
    EXPECT_NEAR(t.classes[1].centre[static_cast<std::size_t>(b.horizontalAxis)], 20 * e / b.pointScale, 1e-12);
    // 50 pixels above the origin is a smaller y in the window but a positive vertical coordinate,
    // hence the change of sign.
    EXPECT_NEAR(t.classes[1].centre[static_cast<std::size_t>(b.verticalAxis)], 50 * e / b.pointScale, 1e-12);
}

TEST_F(McaWindowTest, FunctionKeysFollowTheDisplay)
{
    SixObservations();
    const platform::HWND window = OpenMcaWindow();
    ASSERT_NE(window, nullptr);
    MapBlock& b = *CurrentMapBlock();
    // One key press and what it may change. A key that is not handled must return false and leave
    // the four sizes alone.
    struct Case
    {
        int mode;
        bool observations;
        int command;
        bool ctrl;
        bool handled;
        // pointScale counts grid cells here and is multiplied by the cell size in the check; the
        // other three are plain differences.
        int pointScale, columnWidth, pointSize, squareSize; // the changes
    };
    const Case cases[] = {
        {3, true, 3, false, true, +1, 0, 0, 0},   // F5 on the map: a grid cell
        {3, true, 5, false, true, +1, 0, 0, 0},   // F6 as F5
        {3, true, 4, true, true, -1, 0, 0, 0},    // Shift+F6 as Shift+F5
        {1, true, 5, false, true, 0, +5, 0, 0},   // the Burt table's columns by 5
        {1, true, 3, true, true, 0, +1, 0, 0},    // by 1 with Ctrl
        {1, true, 2, true, true, 0, -1, 0, 0},
        {3, true, 7, false, true, 0, 0, +1, 0},
        {3, false, 7, false, false, 0, 0, 0, 0},  // no observations shown: no point size
        {1, true, 7, false, false, 0, 0, 0, 0},
        {3, false, 9, false, true, 0, 0, 0, +1},  // squares on any map
        {1, true, 9, false, false, 0, 0, 0, 0},
        {3, true, 10, false, false, 0, 0, 0, 0},  // the axes step by their buttons only
        {3, true, 11, false, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        // Names the failing case by one number: mode 3, command 4 with Ctrl reads 3041.
        SCOPED_TRACE(c.mode * 1000 + c.command * 10 + (c.ctrl ? 1 : 0));
        b.displayMode = c.mode;
        // Changes the observations bit alone, so the other display flags keep their values from
        // case to case.
        b.displayFlags = c.observations ? (b.displayFlags | ShowObservations) : (b.displayFlags & ~ShowObservations);
        // All sizes are set again for each case, since the key before may have changed them. One
        // cell up is 49 + 7 = 56, one down is 42.
        b.gridSize = 7;
        b.pointScale = 49; // a whole number of grid cells, as the drawing keeps it
        b.columnWidth = 20;
        b.pointSize = 3;
        b.squareSize = 4;
        const int horizontal = b.horizontalAxis;
        EXPECT_EQ(OnMcaMapKey(c.command, c.ctrl), c.handled);
        EXPECT_EQ(b.pointScale, 49 + 7 * c.pointScale);
        EXPECT_EQ(b.columnWidth, 20 + c.columnWidth);
        EXPECT_EQ(b.pointSize, 3 + c.pointSize);
        EXPECT_EQ(b.squareSize, 4 + c.squareSize);
        // Holds for every case, commands 10 and 11 included: no key moves the horizontal axis.
        EXPECT_EQ(b.horizontalAxis, horizontal);
    }
    CloseMcaWindow();
}
