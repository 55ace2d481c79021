/*
 * Drives the scatter plot of a small five-observation survey through window messages and dialog
 * commands, then checks what it leaves behind. Each test opens the plot through the fixture; those
 * that use the mouse take the places to press from the rectangles of the last drawing. Results are
 * read back from state reached through global accessors: the map, its block, the observation
 * arrays and the typology. That state is not held by the fixture, so it is cleared before and
 * after each test. A dialog's answer is queued with Step before the Command that opens the dialog.
 */
#include "tests/analysis/analyses/regression/RegressionWindowSupport.h"

#include "analysis/analyses/factor/FactorDrawing.h"
#include "analysis/analyses/factor/FactorMapWindow.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/analyses/factor/typology/Typology.h"
#include "analysis/analyses/regression/RegressionCommands.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/analyses/regression/RegressionVariableDialog.h"
#include "analysis/analyses/regression/TwoVariableCorrelation.h"
#include "analysis/analyses/regression/TwoVariableWindow.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/output/ActiveViewTransfer.h"
#include "analysis/tabulation/ResultTable.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Windows.h"

#include <functional>
#include <map>

#include "tests/analysis/analyses/RecordingClipboard.h"

using namespace quorin;
using platform::HWND;

namespace
{

// Packs a point as mouse messages carry it, y in the high 16 bits and x in the low 16: (300, 40)
// gives 40 * 65536 + 300 = 2621740. The mask on x matters when x is negative, since its sign bits
// would otherwise overwrite y.
platform::LPARAM MapPoint(platform::Point p)
{
    return static_cast<platform::LPARAM>((static_cast<unsigned>(p.y) << 16) | (static_cast<unsigned>(p.x) & 0xFFFF));
}

// Integer division, so the result can be half a pixel off: left 10 and right 15 give 12. The point
// stays in whatever coordinates the rectangle uses.
platform::Point Centre(const platform::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

} // namespace

// The scatter plot of two variables in the factor map window: its points in
// the factor maps' shared arrays, described under the mouse, with the
// typology and the presentation of the observations.
class TwoVariableMapTest : public RegressionWindowFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the map's own clearing runs
        // while the base is in place.
        RegressionWindowFixture::SetUp();
        ForgetMapKindOptions();
        FreeObservationArrays();
    }
    void TearDown() override
    {
        // The window goes before the options and arrays its plot uses. Forgetting the options
        // keeps one test's display out of the next: a remembered RegroupOnGrid would leave the
        // mouse test with nothing described under its clicks.
        CloseTwoVariableWindow();
        ForgetMapKindOptions();
        FreeObservationArrays();
        RegressionWindowFixture::TearDown();
    }
    // y and x of five observations, the third and fourth at the same place.
    HWND OpenPlot()
    {
        // One inner list per question, in the order of the names: the fifth observation has y = 8
        // and x = 5. The question list below holds indexes into these names, and its order makes y
        // the first coordinate.
        MakeSurvey({"y", "x"}, {{2, 5, 3, 3, 8}, {1, 2, 3, 3, 5}});
        RegressionQuestionList() = {0, 1};
        return OpenTwoVariableWindow();
    }
    // Valid only while the button is held on a point, as the information window is gone after the
    // release. Text beyond 511 characters would be cut.
    static std::string InfoText()
    {
        char text[512] = {};
        (void)platform::GetWindowText(FactorMap().info, text, static_cast<int>(sizeof text));
        return text;
    }
    // Formats with the current number of decimals, so the expected texts follow that setting
    // instead of fixing it.
    static std::string Value(double v) { return FormatDecimalText(false, DisplayDecimals(), v); }
};

TEST_F(TwoVariableMapTest, ThePlotIsAFactorMapWhosePointsAreDescribedUnderTheMouse)
{
    HWND window = OpenPlot();
    ASSERT_NE(window, nullptr);
    HWND view = TwoVariableView();
    ASSERT_NE(view, nullptr);
    char name[64] = {};
    (void)platform::GetClassName(view, name, static_cast<int>(sizeof name));
    EXPECT_EQ(std::string(name), FactorMapClass);
    EXPECT_EQ(FactorMap().window, view);
    // The values in the shared arrays: y first, x second; x across, y up.
    const ObservationArrays& a = Observations();
    ASSERT_EQ(a.count, 5);
    EXPECT_EQ(a.coordinates[4][0], 8.0);
    EXPECT_EQ(a.coordinates[4][1], 5.0);
    const MapBlock* b = CurrentMapBlock();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->factorCount, 2);
    // The axes are column indexes into the coordinates: column 1 holds x, column 0 holds y.
    EXPECT_EQ(b->horizontalAxis, 1);
    EXPECT_EQ(b->verticalAxis, 0);
    // These rectangles are usable as click targets only while points are drawn one by one. The
    // centre of the fifth is therefore taken before F12, because a drawing on the grid can leave
    // them empty.
    const std::vector<platform::Rect>& markers = LastFactorDrawing().pointRects;
    ASSERT_EQ(markers.size(), 5u);
    EXPECT_LT(markers[0].left, markers[4].left) << "x grows to the right";
    // Pixels count downwards, so y = 2 has a larger top than y = 8.
    EXPECT_GT(markers[0].top, markers[4].top) << "y grows upwards";
    EXPECT_NE(0, IsDlgItemEnabled(window, ScatterTypologyButton));
    EXPECT_NE(0, IsDlgItemEnabled(window, ScatterPresentationButton));

    struct Case
    {
        // Counted from 0, whereas the text shown numbers from 1: index 4 is described as 5.
        int observation;
        std::vector<int> picked;
        std::string text;
    };
    // The space after \xB0 ends the hexadecimal escape; a digit placed directly there would be
    // read as part of it.
    const Case cases[] = {
        {4, {4}, "N\xB0 5 : y = " + Value(8) + ", x = " + Value(5)},
        // Two at the same place: both described, no further line.
        {2, {2, 3}, "N\xB0 3 : y = " + Value(3) + ", x = " + Value(3) + "\r\nN\xB0 4 : y = " + Value(3) + ", x = " + Value(3)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.observation);
        const platform::Point p = Centre(markers[static_cast<std::size_t>(c.observation)]);
        (void)platform::SendMessage(view, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, MapPoint(p));
        // Checked between press and release, since the description lasts only while the button is
        // down. Pressing on index 2 must also pick index 3, which has the same y = 3 and x = 3.
        EXPECT_EQ(FactorMap().picked, c.picked);
        ASSERT_NE(FactorMap().info, nullptr);
        EXPECT_EQ(InfoText(), c.text);
        (void)platform::SendMessage(view, platform::WM_LBUTTONUP, 0, MapPoint(p));
        EXPECT_EQ(FactorMap().info, nullptr);
    }
    // On the grid (F12) a click describes nothing.
    const platform::Point fifth = Centre(markers[4]);
    (void)platform::SendMessage(window, platform::WM_KEYDOWN, platform::VK_F12, 0);
    // Only this bit is tested, as the display is a set of flags and others may be on.
    EXPECT_NE(0, CurrentMapBlock()->observationDisplay & RegroupOnGrid);
    (void)platform::SendMessage(view, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, MapPoint(fifth));
    EXPECT_TRUE(FactorMap().picked.empty());
    EXPECT_EQ(FactorMap().info, nullptr);
    (void)platform::SendMessage(view, platform::WM_LBUTTONUP, 0, 0);
}

TEST_F(TwoVariableMapTest, ThePresentationHidesTheProjectionAndRegroupsOnTheGrid)
{
    HWND window = OpenPlot();
    ASSERT_NE(window, nullptr);
    // Starts at the value that fails, so the test also catches a dialog step that never ran.
    bool projectionShown = true;
    Step(
        [&projectionShown](HWND dialog) {
            projectionShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 9));
            (void)CheckDlgItem(dialog, 3, 0);
            (void)CheckDlgItem(dialog, 4, 1);
            (void)CheckDlgItem(dialog, 5, 1);
        },
        platform::IDOK);
    Command(window, ScatterPresentationButton);
    EXPECT_FALSE(projectionShown) << "no projection threshold on the plot of two variables";
    const MapBlock* b = CurrentMapBlock();
    ASSERT_NE(b, nullptr);
    // Compared whole: the boxes set in the dialog must leave these two flags and no others.
    EXPECT_EQ(b->observationDisplay, RegroupOnGrid | PrintCellCount);
    EXPECT_EQ(b->projectionThresholdOn, 0);
    // The grid counts the points: no marker drawn, the comment says so.
    for (const platform::Rect& r : LastFactorDrawing().pointRects)
        EXPECT_TRUE(r.IsEmpty());
    EXPECT_NE(Utf8(CurrentResult()->Notes).find("Les nombres sont les nombres d'observations dans chaque maille"),
              std::string::npos)
        << Utf8(CurrentResult()->Notes);
    // The choice is remembered by the next plot.
    CloseTwoVariableWindow();
    RegressionQuestionList() = {0, 1};
    ASSERT_NE(OpenTwoVariableWindow(), nullptr);
    // The block is fetched again because closing the window leaves no current one. No options are
    // forgotten between the two openings, which is what lets the choice carry over.
    EXPECT_EQ(CurrentMapBlock()->observationDisplay, RegroupOnGrid | PrintCellCount);
}

// The plot's arrays are those it reads: no labels, distances or work
// arrays of the factor maps until it is asked to write labels.
TEST_F(TwoVariableMapTest, ThePlotSizesOnlyTheArraysItReadsAndTheLabelsWhenAsked)
{
    ASSERT_NE(OpenPlot(), nullptr);
    // Kept across the closing and reopening below, so the test relies on Observations() giving the
    // same object throughout.
    const ObservationArrays& a = Observations();
    EXPECT_EQ(a.coordinates.size(), 5u);
    EXPECT_EQ(a.hidden.size(), 5u);
    EXPECT_EQ(a.codes.size(), 5u);
    EXPECT_EQ(a.excluded.size(), 5u);
    EXPECT_TRUE(a.labels.empty());
    EXPECT_TRUE(a.distances.empty());
    EXPECT_TRUE(a.second.empty());
    EXPECT_TRUE(a.values.empty());
    EXPECT_TRUE(a.texts.empty());
    // Labelled by x: the next plot writes each observation's answer beside it.
    MapBlock* b = CurrentMapBlock();
    ASSERT_NE(b, nullptr);
    // Written straight into the block, without the dialog, and before the close so that the next
    // opening can take it up.
    b->observationDisplay = OnePointEach | LabelByQuestion;
    // Index 1 is x, to which the fifth observation answers 5; hence the digit looked for in its
    // label.
    b->labelQuestion = 1;
    CloseTwoVariableWindow();
    RegressionQuestionList() = {0, 1};
    ASSERT_NE(OpenTwoVariableWindow(), nullptr);
    ASSERT_EQ(a.labels.size(), 5u);
    EXPECT_NE(a.labels[4].find('5'), std::string::npos) << a.labels[4];
    EXPECT_TRUE(a.distances.empty());
}

TEST_F(TwoVariableMapTest, TheTypologyPlacesTwoCentresAndADraggedOneTakesItsObservations)
{
    HWND window = OpenPlot();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Typology().count, 0) << "a new plot has no class";
    Step(nullptr, platform::IDOK);
    Command(window, ScatterTypologyButton);
    const TypologyState& t = Typology();
    ASSERT_EQ(t.count, 2);
    ASSERT_TRUE(t.shown);
    // On the diagonal: the first at the origin, the second at a tenth of the
    // extents (the largest |y| and |x| enlarged by a tenth).
    EXPECT_DOUBLE_EQ(t.classes[0].centre[0], 0.0);
    EXPECT_DOUBLE_EQ(t.classes[0].centre[1], 0.0);
    // Coordinate 0 is y, so the second centre lies at y = 0.88 and x = 0.55.
    EXPECT_NEAR(t.classes[1].centre[0], 8.0 * 1.1 / 10.0, 1e-12);
    EXPECT_NEAR(t.classes[1].centre[1], 5.0 * 1.1 / 10.0, 1e-12);
    // NearestClass numbers classes from 1, while the classes array counts from 0. Even the lowest
    // observation, y = 2 and x = 1, is nearer the second centre: squared distance about 1.46,
    // against 5 from the origin.
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(NearestClass(i), 2) << i;
    // The first centre dragged onto the fifth observation takes it.
    const platform::Point from{LastFactorDrawing().origin.x + Centre(t.classes[0].box).x,
                               LastFactorDrawing().origin.y + Centre(t.classes[0].box).y};
    // Marker rectangles are already in the view's coordinates, whereas a class box is relative to
    // the drawing's origin, which is why the origin was added for the starting point.
    const platform::Point to = Centre(LastFactorDrawing().pointRects[4]);
    HWND view = TwoVariableView();
    (void)platform::SendMessage(view, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, MapPoint(from));
    // An index from 0, so the first class being dragged gives 0 and no drag gives -1.
    ASSERT_EQ(t.dragged, 0);
    (void)platform::SendMessage(view, platform::WM_MOUSEMOVE, platform::MK_LBUTTON, MapPoint(to));
    (void)platform::SendMessage(view, platform::WM_LBUTTONUP, 0, MapPoint(to));
    EXPECT_EQ(t.dragged, -1);
    // The drop point is a whole pixel, so the centre comes back only close to 8 and 5.
    EXPECT_NEAR(t.classes[0].centre[0], 8.0, 0.5);
    EXPECT_NEAR(t.classes[0].centre[1], 5.0, 0.5);
    EXPECT_EQ(NearestClass(4), 1);
    // The first observation stays with the second class: its squared distance to the moved centre
    // is about 52.
    EXPECT_EQ(NearestClass(0), 2);
    // "&Variables..." offers the typology first: a closed question of the two classes.
    RegressionQuietOpening quiet;
    // The count before the command is also the index the added question will have.
    const int questions = doc.QuestionCount();
    bool offered = false;
    Step([&offered](HWND dialog) { offered = IsDlgItemEnabled(dialog, RecTypologyRadio) != 0 && IsDlgItemChecked(dialog, RecTypologyRadio) != 0; },
         platform::IDOK);
    Command(window, ScatterVariablesButton);
    EXPECT_TRUE(offered);
    // Must hold before the new question is read, as its index would otherwise be past the end.
    ASSERT_EQ(doc.QuestionCount(), questions + 1);
    EXPECT_EQ(doc.Question(questions).Type, 1);
    EXPECT_EQ(doc.Question(questions).NbModalites, 2);
    // Closing the window frees the classes with the plot.
    CloseTwoVariableWindow();
    EXPECT_EQ(Typology().count, 0);
    EXPECT_EQ(CurrentMapBlock(), nullptr);
}

// A copy of the correlation window is the picture its map shows.
TEST_F(TwoVariableMapTest, TheCopyOfThePlotIsTheMapsPicture)
{
    // Copies, not references: installing the regression commands changes the shared tables, and
    // these values put them back at the end.
    const std::map<ViewKind, ActiveViewTransfer> transfers = ActiveViewTransfers();
    const std::map<int, CommandHandler> commands = Handlers().analysis.commands;
    const SurveyOperations survey = Handlers().survey;
    InstallRegressionCommands();
    ASSERT_NE(OpenPlot(), nullptr);
    ASSERT_NE(FactorMap().bitmap, nullptr);
    RecordingClipboard clipboard;
    {
        // The recorder stands in for the clipboard only within this block, and is declared outside
        // it so that its pictures can be read afterwards.
        ScopedService<ClipboardSession> installed{&clipboard};
        ActiveViewTransfers()[ViewKind::Correlation].copy();
    }
    ASSERT_EQ(clipboard.pictures.size(), 1u);
    // Each recorded picture is a pair of width and height, compared with the bitmap while the
    // window is still open.
    EXPECT_EQ(clipboard.pictures[0].first, FactorMap().bitmap->Width());
    EXPECT_EQ(clipboard.pictures[0].second, FactorMap().bitmap->Height());
    EXPECT_GE(clipboard.pictures[0].first, LastFactorDrawing().graphRect.right) << "the whole plot";
    CloseTwoVariableWindow();
    ActiveViewTransfers() = transfers;
    Handlers().analysis.commands = commands;
    Handlers().survey = survey;
}
