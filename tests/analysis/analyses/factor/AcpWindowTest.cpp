/*
 * Drives the principal components window on a headless display by sending it the messages a user's
 * actions would cause, then checks the state those messages leave behind. The tests call
 * SmallSurvey() before the window opens, because the analysis is computed from that survey. Three
 * shared objects carry the results: the current map block with the display settings, FactorMap()
 * with the map window's mouse and scroll state, and LastFactorDrawing() with the rectangles of the
 * last drawing. Tests that change a map block field directly call RefreshAcpWindow() before they
 * read positions from the drawing. Closing the window releases the block, so references to it end
 * there.
 */
#include "tests/analysis/analyses/factor/FactorTestSupport.h"
#include "tests/analysis/analyses/LegendAnswer.h"
#include "tests/analysis/analyses/RecordingClipboard.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/AcpWindow.h"
#include "analysis/analyses/factor/FactorCommands.h"
#include "analysis/analyses/factor/FactorDrawing.h"
#include "analysis/analyses/factor/FactorialView.h"
#include "analysis/analyses/factor/FactorMapWindow.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/document/entry/viewer/ViewerWindow.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "core/Service.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/tabulation/output/ActiveViewTransfer.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/gdi/Color.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Dialogs.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <filesystem>
#include <map>

using namespace quorin;

namespace
{

// Packs a client position as mouse messages carry it, y in the high 16 bits and x in the low 16.
// For {30, 40} the result is 40 * 65536 + 30 = 2621470. The mask on x keeps a negative x from
// overwriting the bits of y.
platform::LPARAM MapPoint(platform::Point p)
{
    return static_cast<platform::LPARAM>((static_cast<unsigned>(p.y) << 16) | (static_cast<unsigned>(p.x) & 0xFFFF));
}

// Whether a pixel of the colour (0x00BBGGRR) lies in the rectangle.
bool HasColour(const platform::Bitmap& bitmap, const platform::Rect& r, platform::ColorRef colour)
{
    // The colour has red in its low byte while GetPixel has blue there, so the two outer bytes
    // change places: 0xFF0000 (blue) becomes 0x0000FF.
    const std::uint32_t rgb = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    // The rectangle is clipped to the bitmap, so one that reaches past an edge is searched where
    // it overlaps. Right and bottom are exclusive, and an empty overlap gives false. The
    // comparison drops the pixel's top byte.
    for (int y = std::max(0, r.top); y < std::min(r.bottom, bitmap.Height()); y++)
        for (int x = std::max(0, r.left); x < std::min(r.right, bitmap.Width()); x++)
            if ((bitmap.GetPixel(x, y) & 0xFFFFFF) == rgb)
                return true;
    return false;
}

} // namespace

// Adds nothing to FactorFixture; the derived name gives these tests their own suite.
class AcpWindowTest : public FactorFixture
{
};

// One session from opening to closing. The steps depend on each other: the third factor added for
// the axis test stays, and the picture is checked after the label has been dragged.
TEST_F(AcpWindowTest, OpensDrawsStepsAxesAndDragsALabel)
{
    SmallSurvey();
    const platform::HWND dialog = OpenAcp();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(AcpWindow(), dialog);
    const platform::HWND map = FactorMap().window;
    ASSERT_NE(map, nullptr);
    ASSERT_NE(CurrentMapBlock(), nullptr);
    // Refers to the live block, so settings written through b act on the open window. It must not
    // be used after WM_CLOSE, when CurrentMapBlock() is null.
    MapBlock& b = *CurrentMapBlock();
    // Maps: the axis buttons shown, 3D hidden in every mode.
    EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(dialog, AcpNextHorizontal)));
    EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(dialog, Acp3D)));
    // The title strip holds the notes.
    char caption[256] = {};
    (void)platform::GetWindowText(dialog, caption, static_cast<int>(sizeof caption));
    EXPECT_NE(std::string(caption).find("(5 observations)"), std::string::npos) << caption;
    std::string strip;
    (void)GetDlgItemString(dialog, AcpTitleStrip, &strip, 512);
    // rfind with position 0 can match at the very start alone, so this tests a prefix and leaves
    // the rest of the strip free.
    EXPECT_EQ(strip.rfind("Analyse en composantes principales", 0), 0u);

    // F11 (command 10) with two factors: the horizontal axis cannot move to 1.
    EXPECT_TRUE(OnAcpMapKey(10, false));
    // With two factors the other axis is already taken by the vertical one, so the key counts as
    // handled but the horizontal axis stays on 0.
    EXPECT_EQ(b.horizontalAxis, 0);
    EXPECT_EQ(b.verticalAxis, 1);
    // A third factor gives the horizontal axis somewhere to go. The factors are recomputed before
    // the next key so that the block holds data for axis 2.
    b.factorCount = 3;
    ASSERT_EQ(RecomputeAcpFactors(), 1);
    // F11 pressed in the map goes to the window's keys.
    (void)platform::SendMessage(map, platform::WM_KEYDOWN, platform::VK_F11, 0);
    // The step goes from 0 to 2, passing over 1, which the vertical axis holds; the next press
    // wraps round to 0.
    EXPECT_EQ(b.horizontalAxis, 2);
    EXPECT_TRUE(OnAcpMapKey(10, false));
    EXPECT_EQ(b.horizontalAxis, 0);

    // A click on nothing drags nothing.
    const LabelBox before = b.columnLabels[1];
    // Taken by value, because later refreshes replace the last drawing.
    const platform::Rect mapRect = LastFactorDrawing().mapRect;
    (void)platform::SendMessage(map, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON,
                                MapPoint({mapRect.left + 2, mapRect.top + 2}));
    EXPECT_EQ(FactorMap().dragKind, 0);
    (void)platform::SendMessage(map, platform::WM_LBUTTONUP, 0, MapPoint({mapRect.left + 2, mapRect.top + 2}));

    // Drag the first criterion's label by (30, 40), the points hidden (a
    // click on a point shows its information instead).
    b.displayFlags = ShowCriteria;
    // The flags were set directly in the block, so the map is redrawn before the label's place and
    // the line height are read.
    RefreshAcpWindow();
    const platform::Rect label = LabelRect(b.columnLabels[1], LastFactorDrawing().lineHeight);
    // A label of no width would give no area to grab, and the drag below would test nothing.
    ASSERT_GT(label.Width(), 0);
    const platform::Point grab{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    (void)platform::SendMessage(map, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, MapPoint(grab));
    // Kind 2 is a label drag, where 0 above meant that nothing was caught. The check stops the
    // test here if the press missed the label.
    ASSERT_EQ(FactorMap().dragKind, 2);
    (void)platform::SendMessage(map, platform::WM_MOUSEMOVE, platform::MK_LBUTTON, MapPoint({grab.x + 30, grab.y + 40}));
    (void)platform::SendMessage(map, platform::WM_LBUTTONUP, 0, MapPoint({grab.x + 30, grab.y + 40}));
    // The label's offset follows the mouse pixel for pixel. It is compared with the copy taken
    // before the refresh, so the refresh must not have altered the offsets either.
    EXPECT_EQ(b.columnLabels[1].dx, before.dx + 30);
    EXPECT_EQ(b.columnLabels[1].dy, before.dy + 40);

    // The picture: the correlation circle and the moved label, the commentary under the map.
    ASSERT_TRUE(FactorMap().bitmap);
    const FactorMapDrawing& drawn = LastFactorDrawing();
    EXPECT_EQ(drawn.commentRect.top, drawn.graphRect.bottom + 10);
    EXPECT_GT(drawn.commentRect.Height(), 0);
    // The bitmap has to reach down to the end of the commentary, or its last lines would be cut
    // off.
    EXPECT_GE(FactorMap().bitmap->Height(), drawn.commentRect.bottom);
    const platform::Bitmap& picture = *FactorMap().bitmap;
    const platform::Point o = LastFactorDrawing().origin;
    const int s = b.criteriaScale;
    // The circle's radius equals the criteria scale, so it crosses the horizontal axis at o.x + s.
    // The box searched is 5 pixels wide and 6 high around that point, which leaves room for
    // rounding in the drawing.
    EXPECT_TRUE(HasColour(picture, {o.x + s - 2, o.y - 3, o.x + s + 3, o.y + 3}, 0xFF0000)) << "circle";
    // Computed again from the block, since the drag has changed the label's offsets.
    platform::Rect moved = LabelRect(b.columnLabels[1], LastFactorDrawing().lineHeight);
    EXPECT_TRUE(HasColour(picture, moved, 0xFF0000)) << "label";
    const std::string out = SUITE_OUTPUT_DIR;
    std::filesystem::create_directories(out);
    EXPECT_EQ(platform::SavePng(picture, out + "/acp-map.png"), platform::ImageError::None);
    const auto window = platform::RenderWindowImage(dialog);
    ASSERT_TRUE(window);
    EXPECT_EQ(platform::SavePng(*window, out + "/acp-window.png"), platform::ImageError::None);

    // Switching to contributions hides the axis buttons and shows the components button.
    (void)platform::SendMessage(dialog, platform::WM_COMMAND, AcpContributions, 0);
    // Mode 2 is the contributions display and mode 1 the correlations; the buttons shown depend on
    // this value.
    EXPECT_EQ(b.displayMode, 2);
    EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(dialog, AcpNextHorizontal)));
    EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(dialog, AcpComponents)));
    (void)platform::SendMessage(dialog, platform::WM_COMMAND, AcpCorrelations, 0);
    EXPECT_EQ(b.displayMode, 1);
    EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(dialog, AcpComponents)));

    (void)platform::SendMessage(dialog, platform::WM_CLOSE, 0, 0);
    // Closing has to clear all three: the window handle, the map block and the active flag.
    EXPECT_EQ(AcpWindow(), nullptr);
    EXPECT_EQ(CurrentMapBlock(), nullptr);
    EXPECT_FALSE(Acp().active);
}

// "Relancer" on a remembered analysis: its criteria and its non-response
// rule come back and the window opens again.
TEST_F(AcpWindowTest, TheHistoryOpensTheAnalysisAgainWithItsCriteriaAndRule)
{
    SmallSurvey();
    // The command handlers, the survey operations and the history service are shared with other
    // tests. They are kept here and put back at the end, since this test replaces them.
    const std::map<int, CommandHandler> commands = Handlers().analysis.commands;
    const SurveyOperations survey = Handlers().survey;
    HistoryAnalyses* previous = Service<HistoryAnalyses>::Find();
    InstallFactorCommands();
    TheAnalysisHistory().Clear();
    // A copy, because the list itself is emptied below.
    const std::vector<int> criteria = AcpCriteria();
    ASSERT_EQ(criteria.size(), 3u);
    // The result is the entry's index. Recording the same analysis again gives 0 once more, so no
    // second entry is made.
    EXPECT_EQ(RecordCriteriaAnalysis(PrincipalComponentsType, 1), 0);
    EXPECT_EQ(RecordCriteriaAnalysis(PrincipalComponentsType, 1), 0) << "the same analysis once";
    // With the criteria emptied and the rule reset to 0, the values found after resuming can have
    // come from the history entry alone.
    AcpCriteria().clear();
    Acp().nonResponseRule = 0;
    ASSERT_EQ(ResumeHistoryEntry(0), 1);
    EXPECT_NE(AcpWindow(), nullptr);
    EXPECT_EQ(AcpCriteria(), criteria);
    EXPECT_EQ(Acp().nonResponseRule, 1);
    CloseAcpWindow();
    // Without the analyses installed nothing opens.
    Service<HistoryAnalyses>::Install(nullptr);
    // The entry is still in the history at this point, so the 0 comes from the missing service and
    // not from an empty list.
    EXPECT_EQ(ResumeHistoryEntry(0), 0);
    TheAnalysisHistory().Clear();
    Service<HistoryAnalyses>::Install(previous);
    Handlers().analysis.commands = commands;
    Handlers().survey = survey;
}

// The same message is sent twice. With unchanged data the window stays and its factors are there;
// once a variable has become constant the computation fails, which closes the window and frees the
// block.
TEST_F(AcpWindowTest, SelectionChangeRecomputesOrCloses)
{
    SmallSurvey();
    const platform::HWND dialog = OpenAcp();
    ASSERT_NE(dialog, nullptr);
    (void)platform::SendMessage(dialog, 0xC001, 0, 0);
    EXPECT_EQ(AcpWindow(), dialog);
    ASSERT_NE(CurrentMapBlock(), nullptr);
    EXPECT_EQ(CurrentMapBlock()->Factor(0, FactorLoadingEntry), 96);
    // x1 made constant: the recomputation refuses it and the window closes.
    platform::ClearMessageBoxLog();
    // The rows become {4, i, 5 - i % 2}: x1 is 4 throughout, x2 runs from 0 to 4 and x3 alternates
    // between 5 and 4. Only x1 has a zero standard deviation, so the message must name it.
    for (int i = 0; i < 5; i++)
        Rewrite(i, {4, static_cast<double>(i), static_cast<double>(5 - i % 2)});
    (void)platform::SendMessage(dialog, 0xC001, 0, 0);
    EXPECT_EQ(AcpWindow(), nullptr);
    EXPECT_EQ(CurrentMapBlock(), nullptr);
    const std::vector<std::string> boxes = Boxes();
    // Stops the test before back() is called on an empty vector, which is undefined.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "La variable 'x1' a un écart-type nul.");
}

// "Légende..." edits the result's title and comment; ticked "Ne plus
// modifier" keeps them through the refreshes, unticked lets them follow the
// display again, "Annuler" changes nothing.
TEST_F(AcpWindowTest, TheLegendKeepsTheTypedTitleAndCommentWhileFrozen)
{
    SmallSurvey();
    const platform::HWND dialog = OpenAcp();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(platform::IsWindowEnabled(platform::GetDlgItem(dialog, AcpLegend)), 0);
    ResultTable& t = *CurrentResult();
    // Title and comment are copied as first built, to compare with what the dialog shows and with
    // what remains after cancelling.
    const std::string builtTitle = t.Title;
    const std::string builtComment = t.Notes;
    ASSERT_FALSE(builtComment.empty());

    LegendAnswer seen;
    // The answer is queued first because the command opens the dialog while SendMessage is still
    // running; seen is filled from what the dialog displayed.
    QueueLegendAnswer(seen, "Notre carte", "Deux axes suffisent.", false, platform::IDCANCEL);
    (void)platform::SendMessage(dialog, platform::WM_COMMAND, AcpLegend, 0);
    ASSERT_TRUE(seen.opened);
    // The box comes up ticked although the texts are not frozen yet, so cancelling must leave
    // TextsFrozen false.
    EXPECT_TRUE(seen.frozenTicked);
    EXPECT_EQ(seen.shownTitle, builtTitle);
    EXPECT_EQ(seen.shownComment, builtComment);
    EXPECT_EQ(t.Title, builtTitle) << "cancelled";
    EXPECT_FALSE(t.TextsFrozen);

    QueueLegendAnswer(seen, "Notre carte", "Deux axes suffisent.", true);
    (void)platform::SendMessage(dialog, platform::WM_COMMAND, AcpLegend, 0);
    EXPECT_TRUE(t.TextsFrozen);
    // Another display refreshes the texts: the typed ones stay, the map draws the comment.
    (void)platform::SendMessage(dialog, platform::WM_COMMAND, AcpContributions, 0);
    EXPECT_EQ(t.Title, "Notre carte");
    EXPECT_EQ(t.Notes, "Deux axes suffisent.");
    EXPECT_GT(LastFactorDrawing().commentRect.Height(), 0);

    QueueLegendAnswer(seen, "Autre", "Autre commentaire", false);
    (void)platform::SendMessage(dialog, platform::WM_COMMAND, AcpLegend, 0);
    // The dialog starts from the frozen title, not from the one built for the display.
    EXPECT_EQ(seen.shownTitle, "Notre carte");
    EXPECT_FALSE(t.TextsFrozen);
    // Unticking discards the typed "Autre" as well: the title is built anew for the contributions,
    // the display chosen above.
    EXPECT_EQ(t.Title, "Tableau des contributions") << "rebuilt for the display shown";
    EXPECT_EQ(t.Notes.rfind("Contributions des crit", 0), 0u) << t.Notes;
    const platform::HWND focus = platform::GetFocus();
    // The focus may be on the dialog itself or on one of its controls; both count as returned.
    EXPECT_TRUE(focus == dialog || platform::IsChild(dialog, focus)) << "the focus returns to the window";
}

// A click on a point describes it; a double click then shows it in the observation viewer.
TEST_F(AcpWindowTest, ClickOnAPointDescribesItAndDoubleClickShowsIt)
{
    SmallSurvey();
    const platform::HWND dialog = OpenAcp();
    ASSERT_NE(dialog, nullptr);
    MapBlock& b = *CurrentMapBlock();
    // With the observations alone shown, no criterion or label can take the click.
    b.displayFlags = ShowObservations;
    RefreshAcpWindow();
    const std::vector<platform::Rect>& points = LastFactorDrawing().pointRects;
    ASSERT_EQ(points.size(), 5u);
    // The middle of the fourth point, computed as a value before the messages below can cause a
    // new drawing.
    const platform::Point p{(points[3].left + points[3].right) / 2, (points[3].top + points[3].bottom) / 2};
    const platform::HWND map = FactorMap().window;
    (void)platform::SendMessage(map, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, MapPoint(p));
    // Picked points are held by index from 0, while the text below counts from 1: index 3 reads as
    // number 4.
    ASSERT_EQ(FactorMap().picked, (std::vector<int>{3}));
    ASSERT_NE(FactorMap().info, nullptr);
    char text[256] = {};
    (void)platform::GetWindowText(FactorMap().info, text, static_cast<int>(sizeof text));
    // \xB0 is the degree sign in the single-byte Windows encoding. The coordinates after the
    // prefix are not compared.
    EXPECT_EQ(std::string(text).rfind("N\xB0 4  Axe 1 : ", 0), 0u) << text;
    (void)platform::SendMessage(map, platform::WM_LBUTTONUP, 0, MapPoint(p));
    // The description lasts as long as the button is held; releasing it removes the window.
    EXPECT_EQ(FactorMap().info, nullptr);
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    platform::HWND viewer = nullptr;
    // The viewer runs inside the double click's SendMessage. The queued step notes the active
    // window and cancels it, without which that call would not return.
    display.QueueStep([&viewer] {
        viewer = platform::GetActiveWindow();
        (void)platform::SendMessage(viewer, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    (void)platform::SendMessage(map, platform::WM_LBUTTONDBLCLK, platform::MK_LBUTTON, MapPoint(p));
    EXPECT_NE(viewer, nullptr);
    EXPECT_NE(viewer, dialog);
    // The viewer is given the same index from 0 as the pick, and the pick is emptied afterwards.
    EXPECT_EQ(LastViewerState().shown, 3);
    EXPECT_TRUE(FactorMap().picked.empty());
}

// A wider and taller window: the buttons keep their distance to the right
// edge, the map grows by as much.
TEST_F(AcpWindowTest, ResizingMovesTheButtonsAndGrowsTheMap)
{
    SmallSurvey();
    const platform::HWND dialog = OpenAcp();
    ASSERT_NE(dialog, nullptr);
    const platform::HWND map = FactorMap().window;
    platform::Rect before, mapBefore, buttonBefore;
    (void)platform::GetWindowRect(dialog, &before);
    (void)platform::GetWindowRect(map, &mapBefore);
    (void)platform::GetWindowRect(platform::GetDlgItem(dialog, AcpOptions), &buttonBefore);
    (void)platform::MoveWindow(dialog, before.left, before.top, before.Width() + 100, before.Height() + 60, true);
    platform::Rect mapAfter, buttonAfter;
    (void)platform::GetWindowRect(map, &mapAfter);
    (void)platform::GetWindowRect(platform::GetDlgItem(dialog, AcpOptions), &buttonAfter);
    // The dialog's top left corner stays in place, so differences between screen rectangles come
    // from the resize alone: 100 across and 60 down.
    EXPECT_EQ(mapAfter.Width(), mapBefore.Width() + 100);
    EXPECT_EQ(mapAfter.Height(), mapBefore.Height() + 60);
    EXPECT_EQ(buttonAfter.left, buttonBefore.left + 100);
    // The button moves sideways with the right edge but does not follow the added height.
    EXPECT_EQ(buttonAfter.top, buttonBefore.top);
}

// Checks the sizes the keys change and the limits where they stop, then what F12 switches between
// in three displays. The starting values are set directly so that the expected numbers can be
// worked out by hand.
TEST_F(AcpWindowTest, FunctionKeysChangeTheMapWithinTheirBounds)
{
    SmallSurvey();
    ASSERT_NE(OpenAcp(), nullptr);
    MapBlock& b = *CurrentMapBlock();
    b.displayMode = 3;
    b.displayFlags = ShowObservations | ShowCriteria;
    b.pointScale = 60;
    b.gridSize = 30;
    b.criteriaScale = 200;
    b.pointSize = 1;
    b.criteriaMarkerSize = 3;
    b.squareSize = 4;
    // The command and Ctrl state go in; handled is the expected return value and the rest is the
    // block's state after the key.
    struct Case
    {
        int command;
        bool ctrl;
        bool handled;
        int pointScale, criteriaScale, pointSize, markerSize;
    };
    // The rows build on one another and must keep their order. From 60 and 200, F5 adds the grid
    // of 30 and 5 * 5, giving 90 and 225; the Ctrl row then takes off 30 and 5, giving 60 and 220.
    // In the fourth row 30 - 30 would be 0, so the points' scale stays while the criteria scale
    // still drops from 195 to 170.
    const Case cases[] = {
        {3, false, true, 90, 225, 1, 3},   // F5: + grid, + 5 x 5
        {2, true, true, 60, 220, 1, 3},    // Shift+F5 with Ctrl: - grid, - 5 x 1
        {4, false, true, 30, 195, 1, 3},   // Shift+F6 as Shift+F5
        {2, false, true, 30, 170, 1, 3},   // the points' scale would reach 0: kept
        {6, false, true, 30, 170, 1, 3},   // Shift+F7: never below 1
        {7, false, true, 30, 170, 2, 3},   // F7
        {8, false, true, 30, 170, 2, 2},   // Shift+F8
        {14 + 1, false, false, 30, 170, 2, 2},
    };
    for (const Case& k : cases)
    {
        // Adds the command number to a failure message, since the rows share the same checks.
        SCOPED_TRACE(k.command);
        EXPECT_EQ(OnAcpMapKey(k.command, k.ctrl), k.handled);
        EXPECT_EQ(b.pointScale, k.pointScale);
        EXPECT_EQ(b.criteriaScale, k.criteriaScale);
        EXPECT_EQ(b.pointSize, k.pointSize);
        EXPECT_EQ(b.criteriaMarkerSize, k.markerSize);
    }
    // F12 on a map with points: one point each and the grid in turn.
    b.observationDisplay = OnePointEach;
    EXPECT_TRUE(OnAcpMapKey(1, false));
    // The mask leaves out the other display bits: of these two, exactly RegroupOnGrid must be set.
    EXPECT_EQ(b.observationDisplay & (OnePointEach | RegroupOnGrid), RegroupOnGrid);
    // Criteria only: the correlation circle in turn.
    b.displayFlags = ShowCriteria;
    b.correlationCircle = 1;
    EXPECT_TRUE(OnAcpMapKey(1, false));
    EXPECT_EQ(b.correlationCircle, 0);
    // Correlations: matrix and diagram in turn; the matrix's text is its lower triangle.
    b.displayMode = 1;
    b.displayFlags = ShowCorrelationMatrix;
    EXPECT_TRUE(OnAcpMapKey(1, false));
    EXPECT_EQ(b.displayFlags, ShowCorrelationDiagram);
    const std::string text = FactorialViewText();
    // The first line starts with an empty cell above the row names, hence the leading tab.
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "\tx1\tx2\tx3");
    EXPECT_NE(text.find("\r\nx3\t-0,90\t-0,16\t1,00\r\n"), std::string::npos) << text;
    // In a full matrix the row of x1 would go on after its 1,00 with a tab and more values. Its
    // absence shows that the row ends at the diagonal.
    EXPECT_EQ(text.find("x1\t1,00\t"), std::string::npos);
}

// The map scrolls by 40 pixels across and 10 down, 5 units a page, within its range.
TEST_F(AcpWindowTest, MapScrollsByItsUnitsWithinItsRange)
{
    SmallSurvey();
    const platform::HWND dialog = OpenAcp();
    ASSERT_NE(dialog, nullptr);
    const platform::HWND map = FactorMap().window;
    (void)platform::MoveWindow(map, 0, 0, 200, 150, true);
    // The small window leaves part of the drawing outside, and the range is worked out again for
    // that size.
    UpdateMapScrollRange(map);
    FactorMapWindowState& s = FactorMap();
    const platform::Rect drawn = LastFactorDrawing().graphRect;
    platform::Rect client;
    (void)platform::GetClientRect(map, &client);
    // The lower of the graph and the commentary decides how far down the drawing reaches.
    const int bottom = std::max(drawn.bottom, LastFactorDrawing().commentRect.bottom) + FactorDrawingMargin;
    ASSERT_GT(bottom, client.Height());
    // The hidden height in whole units, plus 2. With units of 10 pixels, 95 hidden pixels give 95
    // / 10 + 2 = 11.
    EXPECT_EQ(s.rangeY, (bottom - client.Height()) / MapScrollY + 2);
    (void)platform::SendMessage(map, platform::WM_VSCROLL, platform::SB_LINEDOWN, 0);
    EXPECT_EQ(s.scrollY, 1);
    (void)platform::SendMessage(map, platform::WM_VSCROLL, platform::SB_PAGEDOWN, 0);
    // A page is 5 lines, so 1 becomes 6.
    EXPECT_EQ(s.scrollY, 6);
    (void)platform::SendMessage(map, platform::WM_VSCROLL, platform::SB_BOTTOM, 0);
    EXPECT_EQ(s.scrollY, s.rangeY);
    (void)platform::SendMessage(map, platform::WM_VSCROLL, platform::SB_LINEDOWN, 0);
    // One more line at the bottom must not pass the range.
    EXPECT_EQ(s.scrollY, s.rangeY);
    (void)platform::SendMessage(map, platform::WM_HSCROLL, platform::SB_LINEDOWN, 0);
    // SB_LINEDOWN has the same value as SB_LINERIGHT. If the drawing fits across, the range is 0
    // and the position stays there.
    EXPECT_EQ(s.scrollX, s.rangeX > 0 ? 1 : 0);
    (void)platform::SendMessage(map, platform::WM_VSCROLL, platform::SB_TOP, 0);
    EXPECT_EQ(s.scrollY, 0);
}

// The map as the active view: "Copier" puts its drawing on the clipboard,
// the copy as text takes the window's text (the correlation matrix in the
// correlations display).
TEST_F(AcpWindowTest, TheActiveMapIsCopiedAsItsPictureAndItsText)
{
    // auto makes a copy of the shared table, which is put back at the end of the test.
    const auto transfers = ActiveViewTransfers();
    InstallFactorMapTransfers();
    SmallSurvey();
    ASSERT_NE(OpenAcp(), nullptr);
    ASSERT_EQ(GetActiveView(), ViewKind::PrincipalComponents);
    RecordingClipboard clipboard;
    {
        // The recording clipboard stands in until the closing brace. It is declared outside the
        // block so that it outlives its installation.
        ScopedService<ClipboardSession> installed{&clipboard};
        CopyActiveView();
        ASSERT_EQ(clipboard.pictures.size(), 1u);
        ASSERT_NE(FactorMap().bitmap, nullptr);
        EXPECT_EQ(clipboard.pictures[0].first, FactorMap().bitmap->Width());
        MapBlock& b = *CurrentMapBlock();
        b.displayMode = 1;
        b.displayFlags = ShowCorrelationMatrix;
        EXPECT_EQ(GetActiveViewText(), FactorialViewText());
        // The header is nine characters: three tabs and three names of two letters.
        EXPECT_EQ(GetActiveViewText().substr(0, 9), "\tx1\tx2\tx3");
    }
    // The same installation also registers the multiple correspondence map, though this test never
    // opens one.
    EXPECT_EQ(ActiveViewTransfers().count(ViewKind::MultipleCorrespondence), 1u);
    CloseAcpWindow();
    ActiveViewTransfers() = transfers;
}
