/*
 * Exercises the main window through its messages: where it opens and what it saves, how open, quit
 * and termination requests are taken, how keys and commands are routed, and how the home panel,
 * the status line and the side panel follow. A typical test puts recording lambdas into the global
 * handlers, creates the window, drives it and compares the record. A sent message is handled
 * before SendMessage returns, while a posted one waits until RunMessageStep takes it from the
 * queue, so tests of the loop itself post.
 */
#include "tests/analysis/shell/app/AppTestSupport.h"

#include "analysis/shell/app/Accelerators.h"
#include "analysis/shell/app/CommonCommands.h"
#include "analysis/shell/app/MainWindow.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/messages/StatusLine.h"
#include "analysis/shell/panels/HomePanel.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/bars/StatusBar.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "TestShellResources.h"

namespace
{

using MainWindowTest = AppFixture;

// Titles over 255 characters are cut. The zeroed buffer makes the result an empty string when no
// text is copied.
std::string TitleOf(platform::HWND window)
{
    char text[256] = {};
    platform::GetWindowText(window, text, static_cast<int>(sizeof text));
    return text;
}

TEST_F(MainWindowTest, PlacementIsCheckedAgainstTheDesktop)
{
    // Taken from the system metrics, so the case that leaves 100 pixels on each side holds for
    // whatever screen size the display reports.
    const platform::Rect desktop{0, 0, platform::GetSystemMetrics(platform::SM_CXSCREEN),
                                 platform::GetSystemMetrics(platform::SM_CYSCREEN)};
    struct Case
    {
        const char* show;
        const char* rectangle;
        int expectedShow;
        platform::Rect expected;
    };
    // A lone word gives the desktop less 100 pixels on each side, while four fields that make no
    // usable rectangle give 0 0 750 550. For "900 20 10 620" the width would be 10 - 900 = -890,
    // so it counts as unusable.
    const Case cases[] = {
        {"5", "10 20 660 620", 5, {0, 0, 750, 550}},       // 650 x 600 is too narrow
        {"5", "10 20 810 620", 5, {10, 20, 810, 620}},     // 800 x 600 fits
        {"0", "10 20 810 620", 3, {10, 20, 810, 620}},     // 0 opens maximised
        {"1", "x", 1, {desktop.left + 100, desktop.top + 100, desktop.right - 100, desktop.bottom - 100}},
        {"1", "a b c d", 1, {0, 0, 750, 550}},
        {"1", "5000 5000 6000 6000", 1, {0, 0, 750, 550}}, // outside the desktop
        {"1", "900 20 10 620", 1, {0, 0, 750, 550}},        // left past right
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.show) + " / " + c.rectangle);
        WriteQuorinIni("MAINWINDOW", "CMDSHOW", c.show);
        WriteQuorinIni("MAINWINDOW", "RECTANGLE", c.rectangle);
        // Starts at -1, which no case expects, so a show value left unwritten is noticed.
        int show = -1;
        platform::Rect rect{};
        quorin::GetMainWindowPlacement(&show, &rect);
        EXPECT_EQ(show, c.expectedShow);
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
    }
}

TEST_F(MainWindowTest, OpenRequestClosesThenOpensTheNamedFile)
{
    RecordSurveyOperations();
    const std::string file = WriteFile("surveys/a.que", "Q");
    const platform::HWND main = CreateMain();
    // The window's title carries the request: the path is put there, here in quotes, and
    // WM_OPEN_REQUEST makes the window read it. The quotes are gone from the path that OpenSurvey
    // receives.
    platform::SetWindowText(main, ("\"" + file + "\"").c_str());
    platform::SendMessage(main, quorin::WM_OPEN_REQUEST, 0, 0);
    // The order counts: the open survey is closed before the new one is opened.
    EXPECT_EQ(calls, (std::vector<std::string>{"CloseSurvey", "OpenSurvey " + file}));
    // The handed-over path must not stay visible as the title.
    EXPECT_EQ(TitleOf(main), quorin::MainState().productTitle);
}

TEST_F(MainWindowTest, OpenRequestsThatOpenNothing)
{
    RecordSurveyOperations();
    const std::string file = WriteFile("surveys/a.que", "Q");
    const platform::HWND main = CreateMain();

    // An empty hand-over restores the title and opens nothing.
    platform::SetWindowText(main, "");
    platform::SendMessage(main, quorin::WM_OPEN_REQUEST, 0, 0);
    EXPECT_EQ(TitleOf(main), quorin::MainState().productTitle);
    // A file that does not exist.
    platform::SetWindowText(main, (file + ".absent").c_str());
    platform::SendMessage(main, quorin::WM_OPEN_REQUEST, 0, 0);
    // While a companion action runs.
    quorin::MainState().companionActionRunning = true;
    // The file exists this time, so only the running companion action can be the reason for doing
    // nothing.
    platform::SetWindowText(main, file.c_str());
    platform::SendMessage(main, quorin::WM_OPEN_REQUEST, 0, 0);
    quorin::MainState().companionActionRunning = false;
    // Checked once for the three requests above: none of them got as far as asking the survey to
    // close.
    EXPECT_TRUE(calls.empty());
    // A survey that refuses to close stays.
    closeAnswer = 0;
    platform::SetWindowText(main, file.c_str());
    platform::SendMessage(main, quorin::WM_OPEN_REQUEST, 0, 0);
    // The survey was asked and answered 0, so no OpenSurvey follows.
    EXPECT_EQ(calls, (std::vector<std::string>{"CloseSurvey"}));
}

TEST_F(MainWindowTest, OpenRequestUnderAModalDialogIsRefused)
{
    RecordSurveyOperations();
    const std::string file = WriteFile("surveys/a.que", "Q");
    const platform::HWND main = CreateMain();
    // Created without a modal loop of its own, so the test keeps control. Being shown and active
    // is enough for GetDialogOwner to return it, which the assertion below makes sure of before
    // the request is sent.
    const platform::HWND dialog = platform::CreateDialogParam(nullptr, "IDD_003_CHAINE", main, PlainDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    platform::ShowWindow(dialog, platform::SW_SHOW);
    platform::SetActiveWindow(dialog);
    ASSERT_EQ(quorin::GetDialogOwner(), dialog);
    platform::SetWindowText(main, file.c_str());
    platform::SendMessage(main, quorin::WM_OPEN_REQUEST, 0, 0);
    // The refusal comes before CloseSurvey, so the open survey is left as it was; the user gets
    // one message naming the file.
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Impossible d'ouvrir '" + file + "' maintenant");
    platform::DestroyWindow(dialog);
}

TEST_F(MainWindowTest, DestroyedMaximisedKeepsTheSavedRectangle)
{
    // A saved 0 opens the window maximised, as the placement cases above show.
    WriteQuorinIni("MAINWINDOW", "CMDSHOW", "0");
    WriteQuorinIni("MAINWINDOW", "RECTANGLE", "10 20 810 620");
    const platform::HWND main = CreateMain();
    // Sent by hand, so the window notes the maximised state whatever the headless display does
    // with its size.
    platform::SendMessage(main, platform::WM_SIZE, platform::SIZE_MAXIMIZED, 0);
    EXPECT_EQ(quorin::MainState().heldShow, quorin::ShowMaximised);
    platform::DestroyWindow(main);
    // The size of a maximised window must not replace the saved rectangle, or the window would
    // have no normal size to return to. Left 10 and right 810 are still the values from the
    // settings.
    const platform::Rect& saved = quorin::MainState().savedRect;
    EXPECT_EQ(saved.left, 10);
    EXPECT_EQ(saved.right, 810);
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    // The global outlives the test, so it must not keep the handle of a destroyed window.
    quorin::MainWindow() = nullptr;
}

TEST_F(MainWindowTest, DestroyedNormalSavesItsRectangle)
{
    WriteQuorinIni("MAINWINDOW", "CMDSHOW", "1");
    WriteQuorinIni("MAINWINDOW", "RECTANGLE", "10 20 810 620");
    const platform::HWND main = CreateMain();
    // Position and size, not corners: the right edge saved is 30 + 800 = 830.
    platform::MoveWindow(main, 30, 40, 800, 600, false);
    // A wParam of 0 is the normal, restored state, in which the window's own rectangle is the one
    // to save.
    platform::SendMessage(main, platform::WM_SIZE, 0, 0);
    platform::DestroyWindow(main);
    EXPECT_EQ(quorin::MainState().savedRect.left, 30);
    EXPECT_EQ(quorin::MainState().savedRect.right, 830);
    quorin::MainWindow() = nullptr;
}

// The home panel stays centred in the main window as it is resized, never
// pushed above or left of its client area.
TEST_F(MainWindowTest, TheHomePanelIsCentredAgainWhenTheMainWindowIsResized)
{
    WriteQuorinIni("MAINWINDOW", "CMDSHOW", "1");
    WriteQuorinIni("MAINWINDOW", "RECTANGLE", "10 20 810 620");
    const platform::HWND main = CreateMain();
    platform::WNDCLASS panelClass;
    panelClass.lpfnWndProc = platform::DefWindowProc;
    panelClass.lpszClassName = "QUORIN HOME PANEL TEST";
    // A class registered by an earlier run in the same process would make RegisterClass fail on
    // the duplicate name.
    platform::UnregisterClass(panelClass.lpszClassName);
    ASSERT_NE(platform::RegisterClass(panelClass), 0);
    const platform::HWND panel = platform::CreateWindow(panelClass.lpszClassName, "", platform::WS_CHILD | platform::WS_VISIBLE,
                                                        0, 0, 300, 200, main, nullptr, nullptr, nullptr);
    // The main window finds its home panel through this field, so a plain child window of 300 x
    // 200 can take the panel's place.
    quorin::HomePanelData().window = panel;
    struct Case
    {
        int width;
        int height;
    };
    // The middle size is smaller than the panel. Even with a client area as wide as the window,
    // centring would give (250 - 300) / 2 = -25, which must become 0.
    for (const Case& c : {Case{1000, 700}, Case{250, 150}, Case{1200, 900}})
    {
        SCOPED_TRACE(c.width);
        platform::MoveWindow(main, 0, 0, c.width, c.height, false);
        platform::SendMessage(main, platform::WM_SIZE, 0, 0);
        platform::Rect client{};
        // The expected corner is worked out from the client area, which can be smaller than the
        // window because of its frame and menu.
        platform::GetClientRect(main, &client);
        platform::Rect own{};
        platform::GetWindowRect(panel, &own);
        // GetWindowRect answers in screen coordinates, while the panel is placed in those of the
        // main window's client area.
        platform::Point corner{own.left, own.top};
        platform::ScreenToClient(main, &corner);
        EXPECT_EQ(corner.x, std::max(0, (client.right - client.left - 300) / 2));
        EXPECT_EQ(corner.y, std::max(0, (client.bottom - client.top - 200) / 2));
        EXPECT_EQ(own.right - own.left, 300);
    }
    // Cleared before the main window goes, since destroying it destroys its child panel too.
    quorin::HomePanelData().window = nullptr;
    platform::DestroyWindow(main);
    quorin::MainWindow() = nullptr;
}

// A window that records the keys it is sent.
std::vector<platform::WPARAM> viewKeys;
// A window procedure is a plain function and can capture nothing, so the keys go into a global
// that the test empties before use.
platform::LRESULT RecordKeysProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_KEYDOWN)
        viewKeys.push_back(wParam);
    return platform::DefWindowProc(window, message, wParam, lParam);
}

TEST_F(MainWindowTest, FunctionKeysGoToTheActiveViewBeforeTheAccelerators)
{
    const platform::HWND main = CreateMain();
    platform::WNDCLASS viewClass;
    viewClass.lpfnWndProc = RecordKeysProc;
    viewClass.lpszClassName = "QUORIN TEST VIEW";
    platform::UnregisterClass("QUORIN TEST VIEW");
    ASSERT_NE(platform::RegisterClass(viewClass), 0);
    const platform::HWND view = platform::CreateWindow("QUORIN TEST VIEW", "", platform::WS_CHILD | platform::WS_VISIBLE,
                                                       0, 0, 100, 100, main, nullptr, nullptr, nullptr);
    // An accelerator that uses F5, as a results window's table may.
    const platform::ACCEL f5{platform::FVIRTKEY, platform::VK_F5, 777};
    // The table in force is shared by the whole program, so it is kept here and put back at the
    // end.
    const platform::HACCEL previous = quorin::MainAccelerators();
    quorin::MainAccelerators() = platform::CreateAcceleratorTable(&f5, 1);
    std::vector<int> commands;
    quorin::Handlers().home.command = [&commands](int command) {
        commands.push_back(command);
        return 1;
    };
    // Captured by reference, so that setting it to null further down takes the view away without
    // replacing the hook.
    platform::HWND active = view;
    quorin::Handlers().survey.getActiveView = [&active] { return active; };
    viewKeys.clear();

    (void)platform::PostMessage(main, platform::WM_KEYDOWN, platform::VK_F5, 0);
    EXPECT_TRUE(quorin::RunMessageStep());
    // The view got F5 and no command ran: the key went to the view before the accelerator table
    // could turn it into 777.
    EXPECT_EQ(viewKeys, std::vector<platform::WPARAM>{platform::VK_F5});
    EXPECT_TRUE(commands.empty());

    active = nullptr;
    (void)platform::PostMessage(main, platform::WM_KEYDOWN, platform::VK_F5, 0);
    EXPECT_TRUE(quorin::RunMessageStep());
    // The accelerator's command may itself be waiting in the queue, so the queue is emptied before
    // the commands are compared.
    while (!platform::IsQueueEmpty())
        EXPECT_TRUE(quorin::RunMessageStep());
    EXPECT_EQ(commands, std::vector<int>{777});
    // Still only the key from the first round: without an active view, F5 became a command and
    // reached no view.
    EXPECT_EQ(viewKeys.size(), 1u);

    // This table belongs to the test and is destroyed while the global still holds its handle;
    // after the next line that handle would be lost.
    platform::DestroyAcceleratorTable(quorin::MainAccelerators());
    quorin::MainAccelerators() = previous;
    platform::DestroyWindow(view);
}

TEST_F(MainWindowTest, AcceleratorTable)
{
    struct Case
    {
        platform::BYTE modifiers;
        platform::WORD key;
        platform::WORD command;
    };
    // The modifiers are compared as a whole byte, so FVIRTKEY has to be part of every expected
    // value.
    constexpr platform::BYTE ctrl = platform::FVIRTKEY | platform::FCONTROL;
    const Case cases[] = {
        {ctrl, 'N', 1},
        {ctrl, 'Q', 9},
        {ctrl | platform::FSHIFT, 'C', 16},
        {ctrl, '1', 21},
        {ctrl, '3', 23},
        {ctrl, platform::VK_DELETE, 36},
        {ctrl | platform::FSHIFT, 'W', 100},
        {ctrl | platform::FALT, 'T', 1610},
        {ctrl | platform::FALT, 'F', 1789},
        {ctrl, platform::VK_ADD, 12000},
        {ctrl | platform::FSHIFT, 'M', 12001},
        {platform::FVIRTKEY | platform::FALT, platform::VK_OEM_1, 12002},
        {platform::FVIRTKEY | platform::FALT, platform::VK_OEM_COMMA, 12003},
    };
    const auto entries = quorin::MainAcceleratorEntries();
    // The cases cover only some of the entries; the total catches one added or lost among the
    // others.
    EXPECT_EQ(entries.size(), 33u);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        // Counting finds duplicates that the command check would let through: two equal entries
        // with the same command would both match, but give 2 instead of 1.
        int found = 0;
        for (const platform::ACCEL& entry : entries)
            if (entry.fVirt == c.modifiers && entry.key == c.key)
            {
                EXPECT_EQ(entry.cmd, c.command);
                ++found;
            }
        EXPECT_EQ(found, 1);
    }
}

TEST_F(MainWindowTest, CtrlAltFReachesTheSpecificFunctionsThroughTheLoop)
{
    const platform::HWND main = CreateMain();
    (void)quorin::LoadAcceleratorTable();
    int taken = 0;
    // The assignment both records the command and gives a non-zero answer, which marks it as
    // handled.
    quorin::Handlers().actions[1789] = [&taken](int command) { return taken = command; };
    // The key state follows the key messages as the loop takes them.
    (void)platform::PostMessage(main, platform::WM_KEYDOWN, platform::VK_CONTROL, 0);
    (void)platform::PostMessage(main, platform::WM_KEYDOWN, platform::VK_MENU, 0);
    (void)platform::PostMessage(main, platform::WM_KEYDOWN, 'F', 0);
    (void)platform::PostMessage(main, platform::WM_KEYUP, platform::VK_MENU, 0);
    (void)platform::PostMessage(main, platform::WM_KEYUP, platform::VK_CONTROL, 0);
    // All five messages wait in the queue by now. F is taken while Ctrl and Alt are still down and
    // before their release, which is what turns it into command 1789.
    while (!platform::IsQueueEmpty())
        EXPECT_TRUE(quorin::RunMessageStep());
    EXPECT_EQ(taken, 1789);
}

TEST_F(MainWindowTest, QuitRefusedBySurveyLeavesTheProgramRunning)
{
    RecordSurveyOperations();
    const platform::HWND main = CreateMain();
    closeAnswer = 0;
    // Command 9 is the one Ctrl+Q gives in the accelerator table.
    platform::SendMessage(main, platform::WM_COMMAND, 9, 0);
    EXPECT_TRUE(platform::IsWindow(main));
    EXPECT_TRUE(exitCodes.empty());
    // Closing the window asks the survey as the command does, so a refusal keeps the window here
    // too.
    platform::SendMessage(main, platform::WM_CLOSE, 0, 0);
    EXPECT_TRUE(platform::IsWindow(main));
    closeAnswer = 1;
    // The same command as before; only the survey's answer has changed, and now the window goes
    // and the exit code 0 is recorded.
    platform::SendMessage(main, platform::WM_COMMAND, 9, 0);
    EXPECT_FALSE(platform::IsWindow(main));
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    quorin::MainWindow() = nullptr;
}

TEST_F(MainWindowTest, StageSwitchRefusedByTheViewLeavesTheStage)
{
    const platform::HWND main = CreateMain();
    std::vector<std::string> steps;
    bool viewAgrees = false;
    quorin::SurveyOperations& survey = quorin::Handlers().survey;
    // Called with true when the view may ask the user, and 0 refuses the close. viewAgrees is
    // captured by reference so that the second half of the test can change the answer.
    survey.closeActiveView = [&](bool ask) {
        steps.push_back(ask ? "close view asking" : "close view");
        return viewAgrees ? 1 : 0;
    };
    survey.setSidePanelKind = [&](int kind) { steps.push_back("panel " + std::to_string(kind)); };
    survey.switchStage = [&](int from, int to) {
        steps.push_back("switch " + std::to_string(from) + " " + std::to_string(to));
        return 1;
    };
    quorin::WorkStage() = 2;
    platform::SendMessage(main, platform::WM_COMMAND, 21, 0);
    // The view is asked first, and its refusal stops everything after it: no panel change and no
    // switch.
    EXPECT_EQ(steps, std::vector<std::string>{"close view asking"});
    viewAgrees = true;
    steps.clear();
    platform::SendMessage(main, platform::WM_COMMAND, 22, 0);
    // Once the view has closed, the side panel is set to kind 0 and only then is the stage
    // switched. Command 22 given in stage 2 leads to stage 1.
    EXPECT_EQ(steps, (std::vector<std::string>{"close view asking", "panel 0", "switch 2 1"}));
}

TEST_F(MainWindowTest, StageHandlerGetsWhatTheCommonCommandsLeave)
{
    const platform::HWND main = CreateMain();
    std::vector<std::string> got;
    quorin::Handlers().survey.hideSidePanel = [&got] { got.push_back("hide"); };
    quorin::Handlers().entry.command = [&got](int command) {
        got.push_back("entry " + std::to_string(command));
        return 1;
    };
    quorin::Handlers().analysis.command = [&got](int command) {
        got.push_back("analysis " + std::to_string(command));
        return 1;
    };
    // The stage decides who gets the command: in stage 1 the entry handler, in stage 2 the
    // analysis handler.
    quorin::WorkStage() = 1;
    platform::SendMessage(main, platform::WM_COMMAND, 4242, 0);
    quorin::WorkStage() = 2;
    platform::SendMessage(main, platform::WM_COMMAND, 4243, 0);
    // A common command never reaches the stage.
    platform::SendMessage(main, platform::WM_COMMAND, 101, 0);
    // The side panel is hidden before each command, common ones included: command 101 adds the
    // last "hide" but no stage entry.
    EXPECT_EQ(got, (std::vector<std::string>{"hide", "entry 4242", "hide", "analysis 4243", "hide"}));
    // Hiding leaves the panel marked as pending, so that the message loop, which does not run
    // here, can show it again.
    EXPECT_TRUE(quorin::MainState().sidePanelPending);
}

TEST_F(MainWindowTest, EmptySlotsGreyTheirItemsAndAnswerZero)
{
    const platform::HMENU menu = platform::CreatePopupMenu();
    platform::AppendMenu(menu, platform::MF_STRING, 2, "Ouvrir");
    platform::AppendMenu(menu, platform::MF_STRING, 15, "Options");
    platform::AppendMenu(menu, platform::MF_STRING, 833, "Aide");
    // Nothing fills slot 15 yet, and a command without a handler must answer 0 rather than call an
    // empty function.
    EXPECT_EQ(quorin::OnCommonCommand(15), 0);
    quorin::DispatchMenuInit(menu);
    // Items 2 and 15 have no handler and are greyed. Item 833 stays available although this test
    // gives it no handler.
    EXPECT_NE(platform::GetMenuState(menu, 2, platform::MF_BYCOMMAND) & platform::MF_GRAYED, 0u);
    EXPECT_NE(platform::GetMenuState(menu, 15, platform::MF_BYCOMMAND) & platform::MF_GRAYED, 0u);
    EXPECT_EQ(platform::GetMenuState(menu, 833, platform::MF_BYCOMMAND) & platform::MF_GRAYED, 0u);
    quorin::Handlers().actions[15] = [](int) { return 1; };
    // Filling the slot is enough: the answer now comes from the handler itself.
    EXPECT_EQ(quorin::OnCommonCommand(15), 1);
    platform::DestroyMenu(menu);
}

// A view that records its close and goes, as the results window does.
int viewCloses = 0;
// Destroys its own window on WM_CLOSE and counts the call, so a test can tell a close request from
// a window that merely disappeared.
platform::LRESULT ClosingViewProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                  platform::LPARAM lParam)
{
    if (message == platform::WM_CLOSE)
    {
        ++viewCloses;
        platform::DestroyWindow(window);
        return 0;
    }
    return platform::DefWindowProc(window, message, wParam, lParam);
}

// Stops at the first of three things: an empty queue, no main window any more, or a step that
// answers false. Checking the queue first keeps a step from having to wait for a message that
// never comes.
void RunQueue()
{
    while (!platform::IsQueueEmpty() && quorin::MainWindow() != nullptr)
        if (!quorin::RunMessageStep())
            break;
}

TEST_F(MainWindowTest, EachTerminationRequestClosesWhatIsInFrontAndTheLastEndsTheProgram)
{
    RecordSurveyOperations();
    const platform::HWND main = CreateMain();
    platform::WNDCLASS viewClass;
    viewClass.lpfnWndProc = ClosingViewProc;
    viewClass.lpszClassName = "QUORIN TEST CLOSING VIEW";
    platform::UnregisterClass("QUORIN TEST CLOSING VIEW");
    ASSERT_NE(platform::RegisterClass(viewClass), 0);
    // Without WS_CHILD this is a top-level window that the main window owns, not a child inside
    // it.
    const platform::HWND view = platform::CreateWindow("QUORIN TEST CLOSING VIEW", "", platform::WS_VISIBLE, 0, 0, 300,
                                                       200, main, nullptr, nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    // Answers null once the view is destroyed, so the second request finds nothing in front and
    // goes on to the main window.
    quorin::Handlers().survey.getActiveView = [view] { return platform::IsWindow(view) ? view : nullptr; };
    viewCloses = 0;

    (void)platform::PostMessage(main, quorin::WM_TERMINATION_REQUEST, 0, 0);
    RunQueue();
    EXPECT_EQ(viewCloses, 1);
    EXPECT_FALSE(platform::IsWindow(view));
    EXPECT_TRUE(platform::IsWindow(main)) << "the first request closes only the view in front";
    // Closing the view is all the first request does: the survey is not asked and no exit code is
    // recorded.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(exitCodes.empty());

    (void)platform::PostMessage(main, quorin::WM_TERMINATION_REQUEST, 0, 0);
    RunQueue();
    EXPECT_FALSE(platform::IsWindow(main));
    // The survey closes with the main window (and once more on the way out).
    ASSERT_FALSE(calls.empty());
    // Only the first call is compared, since the survey is closed more than once on this path.
    EXPECT_EQ(calls.front(), "CloseSurvey");
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    quorin::Handlers().survey.getActiveView = nullptr;
}

// Ends only on IDCANCEL and passes that value on as the dialog's result, so a test that gets
// IDCANCEL back knows the cancel command reached this procedure.
platform::INT_PTR CancellableDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                        platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
        return 1;
    if (message == platform::WM_COMMAND && platform::LOWORD(wParam) == platform::IDCANCEL)
    {
        platform::EndDialog(dialog, platform::IDCANCEL);
        return 1;
    }
    return 0;
}

TEST_F(MainWindowTest, ATerminationRequestWhileAModalDialogWaitsEndsTheProgramAfterItsCancel)
{
    // The dialog is opened by its resource name, so the test resources have to be registered
    // before RunModalDialog looks for it.
    resources::RegisterTestShellResources();
    RecordSurveyOperations();
    const platform::HWND main = CreateMain();
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // Queued beforehand because RunModalDialog returns only when the dialog has ended; the step
    // posts the request while the dialog is waiting.
    display.QueueStep([main] { (void)platform::PostMessage(main, quorin::WM_TERMINATION_REQUEST, 0, 0); });

    const platform::INT_PTR answer = quorin::RunModalDialog("IDD_TEST_CONTROLS", CancellableDialogProc, 0, main);
    EXPECT_EQ(answer, platform::IDCANCEL);
    // The code that opened the dialog carries on after its cancel; the program ends next.
    ASSERT_TRUE(platform::IsWindow(main));
    // The request has only cancelled the dialog so far. The survey is still open, so the code that
    // opened the dialog can finish its work.
    EXPECT_TRUE(calls.empty());
    (void)platform::PostMessage(main, platform::WM_NULL, 0, 0);
    // The WM_NULL just posted does nothing by itself. It gives the loop one more message to take,
    // and with that the occasion to act on the request it still remembers.
    RunQueue();
    EXPECT_FALSE(platform::IsWindow(main));
    // The survey closes with the main window (and once more on the way out).
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "CloseSurvey");
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

} // namespace

TEST_F(MainWindowTest, AStatusMessageShowsUnderTheViewUntilTheNextCommand)
{
    // The status line is a standard control, so its window class must exist before the first
    // message is shown.
    ASSERT_TRUE(platform::RegisterStandardControls());
    const platform::HWND main = CreateMain();
    platform::WNDCLASS viewClass;
    viewClass.lpfnWndProc = platform::DefWindowProc;
    viewClass.lpszClassName = "QUORIN STATUS VIEW";
    platform::UnregisterClass("QUORIN STATUS VIEW");
    ASSERT_NE(platform::RegisterClass(viewClass), 0);
    const platform::HWND view = platform::CreateWindow("QUORIN STATUS VIEW", "", platform::WS_CHILD | platform::WS_VISIBLE,
                                                       0, 0, 100, 100, main, nullptr, nullptr, nullptr);
    quorin::Handlers().survey.getActiveView = [view] { return view; };
    // Fitted once with no status line, which gives the full height to compare with at the end.
    quorin::FitWindowToMainArea(view);
    platform::Rect client{};
    platform::GetClientRect(main, &client);
    // Gives the view's bottom edge in the main window's client coordinates, the same ones as the
    // client rectangle, so the two can be compared.
    auto viewBottom = [view, main] {
        platform::Rect r{};
        platform::GetWindowRect(view, &r);
        platform::Point corner{0, r.bottom};
        platform::ScreenToClient(main, &corner);
        return corner.y;
    };
    const int fullBottom = viewBottom();
    EXPECT_EQ(quorin::StatusLineHeight(), 0);
    EXPECT_EQ(quorin::StatusMessage(), "");

    quorin::ShowStatusMessage("Enquête enregistrée");
    EXPECT_EQ(quorin::StatusMessage(), "Enquête enregistrée");
    const int height = quorin::StatusLineHeight();
    ASSERT_GT(height, 0);
    platform::HWND bar = nullptr;
    // Looks through the main window's children for the first one of the status bar class, so the
    // test needs no handle from the status line code.
    for (platform::HWND child = platform::GetWindow(main, platform::GW_CHILD); child != nullptr && bar == nullptr;
         child = platform::GetWindow(child, platform::GW_HWNDNEXT))
    {
        char name[64] = {};
        (void)platform::GetClassName(child, name, static_cast<int>(sizeof name));
        if (std::string(name) == platform::StatusBarClassName)
            bar = child;
    }
    ASSERT_NE(bar, nullptr);
    char text[64] = {};
    (void)platform::SendMessage(bar, platform::SB_GETTEXT, 0, reinterpret_cast<platform::LPARAM>(text));
    EXPECT_STREQ(text, "Enquête enregistrée");
    platform::Rect barRect{};
    platform::GetWindowRect(bar, &barRect);
    platform::Point barTop{barRect.left, barRect.top};
    platform::ScreenToClient(main, &barTop);
    // The bar ends where the client area ends: its top lies exactly its own height above the
    // bottom edge.
    EXPECT_EQ(barTop.y, client.bottom - height) << "along the bottom of the client area";
    EXPECT_EQ(barRect.right - barRect.left, client.right - client.left);
    // A gap between view and bar is allowed, an overlap is not. Showing the message has refitted
    // the active view, since the test does not call FitWindowToMainArea here.
    EXPECT_LE(viewBottom(), barTop.y) << "the view leaves the status line uncovered";
    // A second message takes the place of the first.
    quorin::ShowStatusMessage("Autre");
    EXPECT_EQ(quorin::StatusMessage(), "Autre");
    // The second message reuses the same line instead of adding another one, so the height taken
    // from the view does not grow.
    EXPECT_EQ(quorin::StatusLineHeight(), height);

    // The next command hides it without moving the view under the command;
    // the view's next fitting takes the whole area again.
    const int shortBottom = viewBottom();
    (void)platform::SendMessage(main, platform::WM_COMMAND, 0, 0);
    EXPECT_EQ(quorin::StatusMessage(), "");
    EXPECT_EQ(quorin::StatusLineHeight(), 0);
    EXPECT_FALSE(platform::IsWindowVisible(bar));
    // The view keeps its shortened height although the line has gone: moving it here would shift
    // what the command is about to act on.
    EXPECT_EQ(viewBottom(), shortBottom);
    quorin::FitWindowToMainArea(view);
    EXPECT_EQ(viewBottom(), fullBottom);
    quorin::Handlers().survey.getActiveView = nullptr;
    platform::DestroyWindow(view);
}

TEST_F(MainWindowTest, AStatusMessageWithoutAMainWindowShowsNothing)
{
    quorin::MainWindow() = nullptr;
    quorin::ShowStatusMessage("Enquête enregistrée");
    // The message is not even stored, so it cannot turn up later when a main window exists.
    EXPECT_EQ(quorin::StatusMessage(), "");
    EXPECT_EQ(quorin::StatusLineHeight(), 0);
    // Called with no line on show and no window; the test asks only that it returns.
    quorin::HideStatusMessage();
}

namespace
{

// The reading end of the start-up report's pipe, and what had come through
// it when the panel below painted.
int paintedReader = -1;
// The starting text tells two results apart: left as it is, the panel never painted; empty, it
// painted while nothing was in the pipe.
std::string readAtPanelPaint = "(not painted)";

// Takes all that is waiting, in pieces of up to 64 bytes. The descriptor must be non-blocking: an
// empty pipe then gives -1 and ends the loop, where a blocking one would wait for ever. What is
// read is gone from the pipe.
std::string ReadWaiting(int fd)
{
    std::string text;
    char buffer[64];
    for (ssize_t n = read(fd, buffer, sizeof buffer); n > 0; n = read(fd, buffer, sizeof buffer))
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

platform::LRESULT PanelProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                            platform::LPARAM lParam)
{
    if (message != platform::WM_PAINT)
        return platform::DefWindowProc(window, message, wParam, lParam);
    // BeginPaint marks the area as painted; without it WM_PAINT would keep coming back and the
    // queue would never be empty.
    platform::PAINTSTRUCT paint;
    (void)platform::BeginPaint(window, &paint);
    platform::EndPaint(window, &paint);
    // Only the first paint reads the pipe. A later one could swallow the line that the test itself
    // reads at the end.
    if (readAtPanelPaint == "(not painted)")
        readAtPanelPaint = ReadWaiting(paintedReader);
    return 0;
}

} // namespace

// The launcher's "painted" comes once the last of the first paints is done:
// the survey's panel, shown after the main window has painted, paints before
// the line is written, and the line comes once, at the end.
TEST_F(MainWindowTest, ThePaintedLineComesAfterTheSurveysPanelHasPainted)
{
    int fds[2];
    // O_NONBLOCK is what lets ReadWaiting find an empty pipe without hanging the test.
    ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
    paintedReader = fds[0];
    // The writing end's number travels in the environment, so it has to be set before the window
    // is created and the loop runs.
    ASSERT_EQ(setenv("QUORIN_PAINTED_FD", std::to_string(fds[1]).c_str(), 1), 0);
    platform::WNDCLASS panelClass;
    panelClass.lpfnWndProc = PanelProc;
    panelClass.lpszClassName = "QUORIN TEST PANEL";
    platform::UnregisterClass("QUORIN TEST PANEL");
    ASSERT_NE(platform::RegisterClass(panelClass), 0);
    quorin::Handlers().survey.isSurveyOpen = [] { return true; };
    platform::HWND panel = nullptr;
    const platform::HWND main = CreateMain();
    // Creates the panel once, however often the loop asks for it, so there is a single first paint
    // to observe.
    quorin::Handlers().survey.showSidePanel = [&panel, main] {
        if (panel == nullptr)
            panel = platform::CreateWindow("QUORIN TEST PANEL", "", platform::WS_CHILD | platform::WS_VISIBLE, 0, 0,
                                           200, 300, main, nullptr, nullptr, nullptr);
    };
    // With a survey open and this flag set, the loop calls showSidePanel, so the panel appears
    // only after the loop has started.
    quorin::MainState().sidePanelPending = true;
    platform::InvalidateRect(main, nullptr, true);
    // The limit of 100 steps keeps a window that goes on repainting from holding the test for
    // ever.
    for (int step = 0; step < 100 && !platform::IsQueueEmpty(); ++step)
        EXPECT_TRUE(quorin::RunMessageStep());
    ASSERT_NE(panel, nullptr) << "the panel was shown";
    EXPECT_EQ(readAtPanelPaint, "") << "nothing was reported before the panel painted";
    // The exact text is compared, so a line written twice would fail as well as a missing one.
    EXPECT_EQ(ReadWaiting(fds[0]), "painted\n");
    unsetenv("QUORIN_PAINTED_FD");
    close(fds[0]);
    platform::DestroyWindow(panel);
}
