/*
 * Checks the coding panel while it is a child of the text workshop window: its place and height,
 * the drag of its lower border, the views that close it, and the observation it follows. The
 * fixture builds a survey of three blank observations and opens a workshop over three short texts
 * on a headless display. Workshop, coding state and panel hooks are reached through global
 * accessors, so set-up resets them and tear-down closes the windows. Mouse input is injected in
 * screen coordinates and takes effect when the message queue is pumped.
 */
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/entry/coding/Coding.h"
#include "analysis/document/entry/coding/CodingPanelWindow.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "analysis/text/workshop/WorkshopNavigation.h"
#include "analysis/text/workshop/WorkshopSplitters.h"
#include "core/Service.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/Static.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/document/entry/EntryTestSupport.h"
#include "tests/support/TestOutput.h"

#include <filesystem>

using namespace quorin;

namespace
{

// Answers each prompt at once, so no test waits for a user: a locked survey is opened, and yes/no
// questions get no.
class NoPrompts : public DocumentPrompts
{
public:
    bool AskOpenLockedSurvey() override { return true; }
    bool AskYesNo(int, const char*) override { return false; }
};

// The coding panel of the content-analysis layout stands over the answer,
// 220 pixels high at start; its lower border drags (never below 150).
class WorkshopCodingPanelTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        platform::SetMessageBoxEcho(false);
        Service<DocumentPrompts>::Install(&prompts);
        // State and hooks outlive a single test. A leftover observation number would upset the
        // navigation test, which expects to start from 0.
        TheCodingState() = CodingState();
        CodingPanelServices() = CodingPanelHooks{};
        AddQuestion({.type = 4, .numberKind = 3, .name = "N"});
        OpenSurvey();
        doc.surveyOpen = true;
        // Three records match the three texts of the workshop source, so observation numbers 0 to
        // 2 exist on both sides.
        for (int i = 0; i < 3; i++)
            AppendObservation(std::vector<unsigned char>(static_cast<std::size_t>(doc.recordSize - 16), 0));
        PrepareObservations(doc);
        folder = testsupport::PerTestOutput("workshop-coding");
        // Emptied first, so files of an earlier run can't be picked up.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        // The panel goes before the workshop, which is its parent window.
        CloseCodingPanel();
        CloseTextWorkshop();
        CodingPanelServices() = CodingPanelHooks{};
        // The drag test leaves the least height in the session, while the placing checks count on
        // the starting height.
        Workshop().codingPanelHeight = WorkshopCodingPanelHeight;
        // The service holds a pointer to a member of this fixture, which must not stay installed
        // once the fixture is destroyed.
        Service<DocumentPrompts>::Install(nullptr);
        platform::SetMessageBoxEcho(true);
        EntryFixture::TearDown();
    }
    // Returns the panel, or nullptr if the workshop frame could not be created. The hooks name the
    // frame and its layout function before the panel opens, and the frame is passed as the panel's
    // parent.
    platform::HWND OpenWorkshopWithPanel(bool contentAnalysis)
    {
        WorkshopSource s;
        s.observationCount = 3;
        s.read = [](int i, std::string& text)
        {
            // "oiseau" stands in the last text only, so its concordance has a single row, leading
            // to observation 2.
            text = i == 0 ? "le chat dort" : i == 1 ? "le chien" : "un oiseau";
            return true;
        };
        s.questionnairePath = (folder / "enquete.que").string();
        s.surveyPath = s.questionnairePath;
        s.variable = "AVIS";
        Workshop().view = ObservationsView;
        const platform::HWND frame = CreateTextWorkshop(s, false, contentAnalysis);
        if (frame == nullptr)
            return nullptr;
        CodingPanelServices().workshop = frame;
        CodingPanelServices().layOutWorkshop = [] { LayOutTextWorkshop(); };
        TheCodingState().target = 0;
        return OpenCodingPanel(doc, frame, nullptr);
    }
    // Empties the queue without blocking: PeekMessage returns false once nothing is left.
    static void Pump()
    {
        platform::MSG msg;
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
            (void)platform::DispatchMessage(&msg);
    }
    // A drag in the lexicon pane, from one point to another (client pixels).
    static void Drag(platform::Point from, platform::Point to)
    {
        const platform::HWND pane = Workshop().lexiconPane;
        // Both points are by-value copies, converted in place to the screen coordinates that
        // InjectMouse is given.
        for (platform::Point* p : {&from, &to})
            (void)platform::ClientToScreen(pane, p);
        platform::InjectMouse(platform::WM_LBUTTONDOWN, from);
        // Pumped after each step, so the press is handled before the move and the move before the
        // release.
        Pump();
        platform::InjectMouse(platform::WM_MOUSEMOVE, to);
        Pump();
        platform::InjectMouse(platform::WM_LBUTTONUP, to);
        Pump();
    }
    // The window's rectangle in the frame's client pixels.
    static platform::Rect InFrame(platform::HWND window)
    {
        platform::Rect r;
        (void)platform::GetWindowRect(window, &r);
        platform::Point p{r.left, r.top};
        (void)platform::ScreenToClient(Workshop().frame, &p);
        // Only the origin is converted; the size comes from the screen rectangle. With left 100,
        // right 500 and p.x 20, the right edge is 20 + 500 - 100 = 420.
        return platform::Rect{p.x, p.y, p.x + r.right - r.left, p.y + r.bottom - r.top};
    }
    NoPrompts prompts;
    std::filesystem::path folder;
};

} // namespace

TEST_F(WorkshopCodingPanelTest, TheCodingPanelsLowerBorderDragsInTheContentAnalysisLayout)
{
    const platform::HWND panel = OpenWorkshopWithPanel(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(platform::GetParent(panel), Workshop().frame);
    WorkshopArea area = WorkshopRightArea();
    const platform::Rect placed = InFrame(panel);
    EXPECT_EQ(placed.left, area.left);
    EXPECT_EQ(placed.top, area.top);
    EXPECT_EQ(placed.bottom - placed.top, WorkshopCodingPanelHeight);
    EXPECT_EQ(area.codingBottom, area.top + WorkshopCodingPanelHeight);
    EXPECT_EQ(InFrame(platform::GetDlgItem(Workshop().lexiconPane, AnswerTextId)).top, area.codingBottom + SplitterBand)
        << "the answer below the panel";
    EXPECT_EQ(SplitterBorderAt(area.left + 10, area.codingBottom + 1), CodingPanelBorder);
    // The band excludes its far end: that pixel row is already the top of the answer.
    EXPECT_EQ(SplitterBorderAt(area.left + 10, area.codingBottom + SplitterBand), NoBorder);

    // The height follows the pointer's distance from the area's top, not the distance moved: from
    // 221 to 300 is 79 pixels, which would give 299 when added to 220.
    Drag({area.left + 10, area.codingBottom + 1}, {area.left + 10, area.top + 300});
    EXPECT_EQ(Workshop().codingPanelHeight, 300);
    EXPECT_EQ(InFrame(panel).bottom - InFrame(panel).top, 300);
    // Read again because the border has moved; the old codingBottom would miss the band.
    area = WorkshopRightArea();
    // Asks for a height of 40, which is raised to the least height.
    Drag({area.left + 10, area.codingBottom + 1}, {area.left + 10, area.top + 40});
    EXPECT_EQ(Workshop().codingPanelHeight, LeastCodingPanelHeight) << "never below 150";
    ShowWorkshopView(IndexView);
    EXPECT_EQ(SplitterBorderAt(area.left + 10, WorkshopRightArea().codingBottom + 1), NoBorder)
        << "only in the observations and corpus views";
}

TEST_F(WorkshopCodingPanelTest, OutsideTheContentAnalysisTheCodingPanelHasNoBorderToDrag)
{
    const platform::HWND panel = OpenWorkshopWithPanel(false);
    ASSERT_NE(panel, nullptr);
    const WorkshopArea area = WorkshopRightArea();
    // -1 marks a layout without a draggable coding border.
    EXPECT_EQ(area.codingBottom, -1);
    EXPECT_EQ(InFrame(panel).top, area.top) << "placed over the answer all the same";
    // Probes where the border would lie in the content-analysis layout.
    EXPECT_EQ(SplitterBorderAt(area.left + 10, area.top + WorkshopCodingPanelHeight + 1), NoBorder);
}

// Every move to another observation takes the coding panel along, so that
// "Coder" never writes the answers of the observation left.
TEST_F(WorkshopCodingPanelTest, ADoubleClickInTheConcordanceMovesTheCodingStateToItsObservation)
{
    ASSERT_NE(OpenWorkshopWithPanel(false), nullptr);
    WorkshopSession& w = Workshop();
    ASSERT_EQ(w.currentObservation, 0);
    ASSERT_EQ(TheCodingState().currentObservation, 0);
    const int bird = w.lexicon.FindWord("oiseau");
    ASSERT_GE(bird, 0);
    ShowWordEnvironment(bird);
    ASSERT_EQ(w.view, EnvironmentView);
    const platform::HWND list = platform::GetDlgItem(w.concordancePane, ConcordanceListId);
    // One row, so selecting row 0 picks the bird. The test then sends the double-click
    // notification to the pane itself, in place of real clicks.
    ASSERT_EQ(platform::SendMessage(list, platform::LB_GETCOUNT, 0, 0), 1);
    (void)platform::SendMessage(list, platform::LB_SETCURSEL, 0, 0);
    (void)platform::SendMessage(w.concordancePane, platform::WM_COMMAND,
                                platform::MAKEWPARAM(ConcordanceListId, platform::LBN_DBLCLK),
                                reinterpret_cast<platform::LPARAM>(list));
    EXPECT_EQ(w.view, ObservationsView);
    EXPECT_EQ(w.currentObservation, 2);
    EXPECT_EQ(TheCodingState().currentObservation, 2) << "the coding follows the observation shown";
    // Direct navigation must carry the coding state along too, not just the concordance's jump.
    EXPECT_TRUE(ShowWorkshopObservation(1));
    EXPECT_EQ(TheCodingState().currentObservation, 1);
}

TEST_F(WorkshopCodingPanelTest, SwitchingViewsClosesTheWorkshopsCodingPanel)
{
    // ObservationsView is already showing when its turn comes, so asking for the current view
    // closes the panel as well.
    for (const int view : {CorpusView, EnvironmentView, LexicalTableView, IndexView, ObservationsView})
    {
        ASSERT_NE(OpenWorkshopWithPanel(false), nullptr) << view;
        ASSERT_NE(CodingPanelWindow(), nullptr) << view;
        ShowWorkshopView(view);
        EXPECT_EQ(CodingPanelWindow(), nullptr) << view;
        // Each round starts from a new workshop and a new panel.
        CloseTextWorkshop();
    }
}

// Here the panel's parent is an unrelated popup and the workshop hook keeps its reset value, so
// the view switch must leave the panel alone.
TEST_F(WorkshopCodingPanelTest, AViewSwitchLeavesACodingPanelOutsideTheWorkshopOpen)
{
    WorkshopSource s;
    s.observationCount = 1;
    s.read = [](int, std::string& text)
    {
        text = "le chat";
        return true;
    };
    s.questionnairePath = (folder / "enquete.que").string();
    s.surveyPath = s.questionnairePath;
    s.variable = "AVIS";
    ASSERT_NE(CreateTextWorkshop(s, false), nullptr);
    const platform::HWND other = platform::CreateWindowEx(0, platform::StaticClassName, "", platform::WS_POPUP, 0, 0,
                                                          400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    TheCodingState().target = 0;
    const platform::HWND panel = OpenCodingPanel(doc, other, nullptr);
    ASSERT_NE(panel, nullptr);
    ShowWorkshopView(CorpusView);
    EXPECT_EQ(CodingPanelWindow(), panel);
    // Closed before its parent is destroyed. Tear-down calls this again, so closing must tolerate
    // having no panel.
    CloseCodingPanel();
    (void)platform::DestroyWindow(other);
}

// "Décrire" stands in the observations view's navigation row, enabled only there.
TEST_F(WorkshopCodingPanelTest, TheDescribeButtonIsEnabledInTheObservationsViewOnly)
{
    ASSERT_NE(OpenWorkshopWithPanel(false), nullptr);
    // Fetched once and used throughout, so the same button must survive the view switches.
    const platform::HWND button = platform::GetDlgItem(Workshop().lexiconPane, DescribeObservationButton);
    ASSERT_NE(button, nullptr);
    char text[32] = {};
    (void)platform::GetWindowText(button, text, static_cast<int>(sizeof text));
    // The literal is split because "c" is a hex digit and would otherwise be read as part of the
    // \xE9 escape.
    EXPECT_STREQ(text, "D\xE9" "crire");
    EXPECT_TRUE(platform::IsWindowEnabled(button));
    platform::Rect r;
    (void)platform::GetWindowRect(button, &r);
    // A positive width shows that the layout gave the button room.
    EXPECT_GT(r.right - r.left, 0);
    for (const int view : {CorpusView, IndexView})
    {
        ShowWorkshopView(view);
        // Makes sure the view really changed, so the disabled button is checked in the intended
        // view.
        ASSERT_EQ(Workshop().view, view);
        EXPECT_FALSE(platform::IsWindowEnabled(button)) << view;
    }
    ShowWorkshopView(ObservationsView);
    EXPECT_TRUE(platform::IsWindowEnabled(button));
}
