/*
 * Checks the helpers around the shell's windows: placement, function keys, scrolling keys, titles,
 * links, the text question and the full-screen view. Windows are created from a test template on a
 * headless display, moved to chosen places, passed to a helper and measured again. Modal calls are
 * answered by steps queued beforehand, and what would leave the program, such as opening a link,
 * is caught by recording objects. The main window, the handlers and the key states are shared by
 * the program, so each test or the fixture puts them back.
 */
#include "ShellTestSupport.h"

#include "TestShellResources.h"
#include "analysis/shell/ShellServices.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/FullScreen.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

using namespace quorin;
using platform::HWND;

namespace
{

// Stands in for the commands of the results window and notes one word for each call, so a test can
// tell which one a key started.
class RecordingCommands : public ResultWindowCommands
{
public:
    void ShowContextHelp() override { ran.push_back("help"); }
    void ShowCurrentObservation() override { ran.push_back("observation"); }
    void RunCtrlF3Command() override { ran.push_back("find next"); }
    void RunF3Command() override { ran.push_back("variables"); }
    std::vector<std::string> ran;
};

class WindowHelpersTest : public HeadlessShellFixture
{
protected:
    void SetUp() override
    {
        HeadlessShellFixture::SetUp();
        resources::RegisterTestShellResources();
    }
    void TearDown() override
    {
        // Key states belong to the platform and not to a test; a key left down by a failed case
        // would change the commands read by the next one.
        for (int key = 0; key < 256; key++)
            platform::SetKeyDown(key, false);
        // The tests store windows here that they destroy themselves, so the handle must not stay
        // behind.
        MainWindow() = nullptr;
        HeadlessShellFixture::TearDown();
    }
    static platform::Rect RectOf(HWND window)
    {
        platform::Rect rect{};
        platform::GetWindowRect(window, &rect);
        return rect;
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    RecordingOpener opener;
    // Declared after the recorder it points to, so that it is removed before the recorder goes.
    ScopedService<LinkOpener> installedOpener{&opener};
};

TEST_F(WindowHelpersTest, ADialogPassingTheDesktopIsCentredOnIt)
{
    HWND parent = platform::CreateDialogParam(nullptr, "IDD_TEST_CONTROLS", nullptr, PlainDialogProc, 0);
    HWND child = platform::CreateDialogParam(nullptr, "IDD_TEST_CONTROLS", parent, PlainDialogProc, 0);
    platform::MoveWindow(child, 0, 0, 200, 100, false);
    platform::MoveWindow(parent, 400, 300, 300, 200, false);
    // Centred on its parent: 400 + (300 - 200) / 2 gives 450 across, and 300 + (200 - 100) / 2
    // gives 350 down.
    CenterWindow(child, 2);
    EXPECT_EQ(RectOf(child).left, 450);
    EXPECT_EQ(RectOf(child).top, 350);
    EXPECT_EQ(LastCenteredWindow(), child);

    // The parent now starts at 1180, which would put the child from 1230 to 1430 on a desktop 1280
    // wide. Since it would pass the edge, it is centred on the desktop in both directions, at 540
    // and 462.
    platform::MoveWindow(parent, 1280 - 100, 300, 300, 200, false);
    CenterWindow(child, 2);
    EXPECT_EQ(RectOf(child).left, (1280 - 200) / 2);
    EXPECT_EQ(RectOf(child).top, (1024 - 100) / 2);
    platform::DestroyWindow(child);
    platform::DestroyWindow(parent);
}

TEST_F(WindowHelpersTest, ViewsFillTheMainAreaAtALeastTheMinimum)
{
    HWND main = platform::CreateDialogParam(nullptr, "IDD_TEST_CONTROLS", nullptr, PlainDialogProc, 0);
    HWND view = platform::CreateDialogParam(nullptr, "IDD_TEST_CONTROLS", main, PlainDialogProc, 0);
    MainWindow() = main;
    struct Case
    {
        int width, height, expectedWidth, expectedHeight;
    };
    // The view is one pixel larger than the client area, 801 x 601 for 800 x 600, but not smaller
    // than 631 x 416, which the 600 x 400 area brings out.
    for (const Case& c : {Case{600, 400, 631, 416}, Case{800, 600, 801, 601}})
    {
        SCOPED_TRACE(c.width);
        platform::Rect client{};
        platform::GetClientRect(main, &client);
        platform::Rect frame = RectOf(main);
        // MoveWindow takes outer sizes, so the thickness of the frame, the outer size less the
        // client size, is added to get a client area of exactly the case's size.
        platform::MoveWindow(main, 0, 0, c.width + (frame.right - frame.left - client.right),
                             c.height + (frame.bottom - frame.top - client.bottom), false);
        FitWindowToMainArea(view);
        const platform::Rect fitted = RectOf(view);
        EXPECT_EQ(fitted.right - fitted.left, c.expectedWidth);
        EXPECT_EQ(fitted.bottom - fitted.top, c.expectedHeight);
    }
    // The view belongs to the main window and is destroyed with it.
    platform::DestroyWindow(main);
}

// The results window once opened at +466+242 with 1592 x 954 on a 1600 x 1000
// screen: every window the program places ends wholly on the work area.
TEST_F(WindowHelpersTest, PlacedWindowsAreMovedAndShrunkOntoTheWorkArea)
{
    const platform::Size screen = platform::GetDisplay().GetScreenSize();
    ASSERT_GT(screen.cx, 700);
    struct Case
    {
        platform::Rect placed, expected;
    };
    // Position is corrected first by moving: the 300 wide window that passes the right edge by 200
    // goes back to end on it, with its size unchanged. Only a window larger than the screen is
    // shrunk, and it then starts at 0.
    const Case cases[] = {
        {{466, 242, 466 + 1592, 242 + 954}, {screen.cx - 1592 < 0 ? 0 : screen.cx - 1592, 0, 0, 0}},
        {{100, 100, 400, 300}, {100, 100, 400, 300}},                            // fits: left alone
        {{-50, -20, 250, 180}, {0, 0, 300, 200}},                                // off the top left
        {{screen.cx - 100, 10, screen.cx + 200, 210}, {screen.cx - 300, 10, screen.cx, 210}},
        {{-10, -10, screen.cx + 10, screen.cy + 10}, {0, 0, screen.cx, screen.cy}}, // larger than the screen
    };
    HWND window = platform::CreateDialogParam(nullptr, "IDD_TEST_CONTROLS", nullptr, PlainDialogProc, 0);
    ASSERT_NE(window, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.placed.left) + "," + std::to_string(c.placed.top));
        platform::MoveWindow(window, c.placed.left, c.placed.top, c.placed.right - c.placed.left,
                             c.placed.bottom - c.placed.top, false);
        FitToWorkArea(window);
        const platform::Rect r = RectOf(window);
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, screen.cx);
        EXPECT_LE(r.bottom, screen.cy);
        // Kept where it was asked as far as the screen allows, and as large.
        EXPECT_EQ(r.right - r.left, std::min<int>(c.placed.right - c.placed.left, screen.cx));
        EXPECT_EQ(r.bottom - r.top, std::min<int>(c.placed.bottom - c.placed.top, screen.cy));
        // The first case leaves the right edge at 0 to say that its position is not compared; its
        // size and the screen limits are still checked above.
        if (c.expected.right != 0)
        {
            EXPECT_EQ(r.left, c.expected.left);
            EXPECT_EQ(r.top, c.expected.top);
        }
    }
    platform::DestroyWindow(window);
}

// A view of its own lies over the main window's client area, not at the
// screen's corner, and within the screen even when the main window is not.
TEST_F(WindowHelpersTest, AViewOfItsOwnLiesOverTheMainAreaWithinTheScreen)
{
    HWND main = platform::CreateDialogParam(nullptr, "IDD_TEST_CONTROLS", nullptr, PlainDialogProc, 0);
    HWND view = platform::CreateDialogParam(nullptr, "IDD_TEST_CONTROLS", main, PlainDialogProc, 0);
    ASSERT_NE(view, nullptr);
    MainWindow() = main;
    const platform::Size screen = platform::GetDisplay().GetScreenSize();
    platform::MoveWindow(main, 200, 150, 800, 600, false);
    FitWindowToMainArea(view);
    // ClientToScreen turns the client area's corner into screen coordinates, the ones
    // GetWindowRect uses.
    platform::Point origin{0, 0};
    platform::ClientToScreen(main, &origin);
    // The view starts one pixel left of the client area and one above it. Being one pixel larger,
    // it ends level with the area's right and bottom edges: from -1, a width of 801 reaches 800.
    EXPECT_EQ(RectOf(view).left, origin.x - 1);
    EXPECT_EQ(RectOf(view).top, origin.y - 1);

    // The main window now passes the right edge of the screen by 500 and the bottom by 400, so
    // following its client area alone would take the view off the screen.
    platform::MoveWindow(main, screen.cx - 300, screen.cy - 200, 800, 600, false);
    FitWindowToMainArea(view);
    const platform::Rect r = RectOf(view);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.right, screen.cx);
    EXPECT_LE(r.bottom, screen.cy);
    platform::DestroyWindow(main);
}

TEST_F(WindowHelpersTest, FunctionKeysGiveTheirCommands)
{
    RecordingCommands commands;
    ScopedService<ResultWindowCommands> installed(&commands);
    struct Case
    {
        std::vector<unsigned> keys;
        int command;
        const char* ran;
    };
    // A positive number is a command left to the caller, 0 means no key, and -1 that the command
    // has already been run through the installed object. Shift and Ctrl change the meaning of the
    // same key: F5 gives 3 and Shift+F5 gives 2, so a combination must not be taken for the plain
    // key.
    const Case cases[] = {
        {{platform::VK_SHIFT, platform::VK_F5}, 2, ""},
        {{platform::VK_F5}, 3, ""},
        {{platform::VK_F6}, 5, ""},
        {{platform::VK_SHIFT, platform::VK_F11}, 11, ""},
        {{platform::VK_F12}, 1, ""},
        {{}, 0, ""},
        {{platform::VK_CONTROL, platform::VK_F3}, -1, "find next"},
        {{platform::VK_SHIFT, platform::VK_F3}, -1, "observation"},
        {{platform::VK_F3}, -1, "variables"},
        {{platform::VK_F1}, -1, "help"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        commands.ran.clear();
        for (unsigned key : c.keys)
            platform::SetKeyDown(static_cast<int>(key), true);
        EXPECT_EQ(ReadFunctionKeyCommand(), c.command);
        // The keys are read as held down, not as messages, so they must be released before the
        // next case.
        for (unsigned key : c.keys)
            platform::SetKeyDown(static_cast<int>(key), false);
        EXPECT_EQ(commands.ran.empty() ? std::string() : commands.ran[0], c.ran);
    }
}

TEST_F(WindowHelpersTest, OnlyDownAndPageKeysScroll)
{
    HWND window = platform::CreateDialogParam(nullptr, "IDD_TEST_CONTROLS", nullptr, PlainDialogProc, 0);
    // Static because the window procedure below must be a plain function: its lambda can capture
    // nothing, but may use a static variable. It keeps its content between runs, hence the clear.
    static std::vector<platform::UINT> seen;
    seen.clear();
    // Replaces the dialog's own procedure, so scroll messages are only noted and nothing moves.
    // The plus sign turns the lambda into the function pointer that the cast needs.
    platform::SetWindowLongPtr(window, platform::GWL_WNDPROC,
                               reinterpret_cast<platform::LONG_PTR>(+[](HWND, platform::UINT m, platform::WPARAM, platform::LPARAM) -> platform::LRESULT {
                                   if (m == platform::WM_VSCROLL || m == platform::WM_HSCROLL)
                                       seen.push_back(m);
                                   return 0;
                               }));
    ScrollByKey(window, platform::VK_UP);
    EXPECT_TRUE(seen.empty());
    ScrollByKey(window, platform::VK_DOWN);
    ScrollByKey(window, platform::VK_END);
    // Down gives a vertical scroll message and End a horizontal one, in the order the keys were
    // sent; Up gave none.
    EXPECT_EQ(seen, (std::vector<platform::UINT>{platform::WM_VSCROLL, platform::WM_HSCROLL}));
}

TEST_F(WindowHelpersTest, TheSampleSentence)
{
    struct Case
    {
        SampleDescription sample;
        std::string expected;
    };
    // An empty name is written as the total sample. The second case, with 0 as its third value,
    // leaves the name out and keeps the count, and the third adds the size of the selection. For
    // the last one, with 15 as its first value, the title stays empty.
    const Case cases[] = {
        {{1, "", 2, 120, false, 0}, FrenchText(" - Echantillon total (120 observations) ")},
        {{1, "", 0, 120, false, 0}, " (120 observations) "},
        {{1, "Hommes", 2, 50, true, 20}, FrenchText(" - Hommes (50 observations)  - sélection de 20")},
        {{15, "", 2, 120, false, 0}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        std::string title;
        AppendSampleInfo(title, c.sample);
        EXPECT_EQ(title, c.expected);
    }
}

TEST_F(WindowHelpersTest, OnlyWebLinksAreOpened)
{
    struct Case
    {
        const char* text;
        const char* opened; // empty: nothing
    };
    const Case cases[] = {
        {"voir http://x.fr/a b", "http://x.fr/a"},
        {"www.x.fr", "http://www.x.fr"},
        {"https://x.fr/p?q=1", "https://x.fr/p?q=1"},
        {"file:/etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"-x", ""},
        {"http:-x", ""},
        {"wwwx", ""},
        {"aide.htm", ""}, // a page name without a link opens nothing
        {"texte sans lien", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        opener.opened.clear();
        // The result must agree with what was opened: true exactly when the case expects a link.
        EXPECT_EQ(OpenLinkInText(c.text), *c.opened != '\0');
        EXPECT_EQ(opener.opened.empty() ? std::string() : opener.opened[0], c.opened);
        EXPECT_LE(opener.opened.size(), 1u);
    }
}

TEST_F(WindowHelpersTest, TheLinkViewerOpensTheLinkOfTheClickedLine)
{
    HWND dialog = platform::CreateDialogParam(nullptr, "IDD_TEST_CONTROLS", nullptr, PlainDialogProc, 0);
    platform::ShowWindow(dialog, platform::SW_SHOW);
    platform::SetDlgItemText(dialog, 101, "Notre site :\r\nwww.exemple.fr\r\nfin");
    // From here on the edit field passes through the link handling, which drops typed characters
    // and reacts to double clicks.
    SubclassLinkEdit(dialog, 101);
    HWND edit = platform::GetDlgItem(dialog, 101);
    platform::SendMessage(edit, platform::WM_CHAR, 'z', 0);
    char text[128] = "";
    platform::GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "Notre site :\r\nwww.exemple.fr\r\nfin"); // keys are ignored
    // Character 16 lies on the second line: "Notre site :" takes 12 characters and its line end 2,
    // so the line starts at 14. The position comes back with x in the low word and y in the high
    // word; the 2 pixels added below put the click inside the character.
    const long second = static_cast<long>(platform::SendMessage(edit, platform::EM_POSFROMCHAR, 16, 0));
    const platform::LPARAM at = platform::MAKELPARAM(platform::LOWORD(second) + 2, platform::HIWORD(second) + 2);
    platform::SendMessage(edit, platform::WM_LBUTTONDBLCLK, 0, at);
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"http://www.exemple.fr"}));
    platform::DestroyWindow(dialog);
}

TEST_F(WindowHelpersTest, AskStringGivesBackTheEditedText)
{
    std::string text = "ancien";
    // Queued first because AskString returns only after its dialog has closed; by the time the
    // step runs, that dialog is the active window.
    Display().QueueStep([] {
        HWND dialog = platform::GetActiveWindow();
        platform::SetDlgItemText(dialog, 3, std::string(300, 'n').c_str());
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    EXPECT_EQ(AskString("Nom :", text, false), 1);
    EXPECT_TRUE(LastDialogOk());
    // 300 characters were typed and 255 come back: the text is cut, and the answer still counts as
    // OK.
    EXPECT_EQ(text, std::string(255, 'n'));

    // Cancel gives 0 and leaves the caller's string as the first question had set it.
    Display().QueueStep([] { (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0); });
    EXPECT_EQ(AskString("Nom :", text, true), 0);
    EXPECT_EQ(text, std::string(255, 'n'));
}

} // namespace

namespace
{

TEST_F(WindowHelpersTest, FullScreenMovesThePaneIntoTheDialogAndBack)
{
    // The handlers are shared by the program and are put back at the end, since this test stores a
    // lambda in them that holds its own window.
    const ShellHandlers saved = Handlers();
    HWND view = platform::CreateDialogParam(nullptr, "IDD_TEST_CONTROLS", nullptr, PlainDialogProc, 0);
    platform::MoveWindow(view, 100, 100, 300, 200, false);
    HWND pane = platform::CreateWindowEx(0, "Static", "", platform::WS_CHILD | platform::WS_VISIBLE, 10, 20, 50, 40, view,
                                         nullptr, nullptr, nullptr);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(0, ShowFullScreen()); // no active view
    Handlers().survey.getActiveView = [view] { return view; };
    FullScreenServices().resultPane = [pane](HWND) { return pane; };
    platform::Rect desktop{};
    platform::GetWindowRect(platform::GetDesktopWindow(), &desktop);
    HWND shownIn = nullptr;
    platform::Rect shown{};
    platform::Rect dialogRect{};
    // The locals can be captured by reference because the step runs inside ShowFullScreen, while
    // this function is still active. During that time the pane's parent is the full-screen dialog,
    // which is how the step finds the window to close.
    Display().QueueStep([&] {
        shownIn = platform::GetParent(pane);
        shown = RectOf(pane);
        dialogRect = RectOf(shownIn);
        (void)platform::PostMessage(shownIn, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(1, ShowFullScreen());
    ASSERT_NE(shownIn, nullptr);
    EXPECT_NE(shownIn, view);
    // The dialog passes the desktop by 5 pixels on every side, so it is 10 wider and 10 higher
    // than the screen.
    EXPECT_EQ(dialogRect, (platform::Rect{desktop.left - 5, desktop.top - 5, desktop.right + 5, desktop.bottom + 5}));
    // The pane is stretched to the full width of the dialog, from the 50 it had in its view.
    EXPECT_EQ(shown.right - shown.left, dialogRect.right - dialogRect.left);
    // Back in its window, at its place.
    EXPECT_EQ(view, platform::GetParent(pane));
    platform::Rect back = RectOf(pane);
    EXPECT_EQ(back.right - back.left, 50);
    // The pane was created at 10 inside the client area. Measured between screen rectangles, the
    // view's frame may add to that, so the distance is checked as at least 10.
    EXPECT_EQ(back.left - RectOf(view).left >= 10, true);
    // A window that shows no result is not shown.
    FullScreenServices().resultPane = [](HWND) -> HWND { return nullptr; };
    // There is an active view this time but no pane to move, so the call gives 0 at once and no
    // step is needed to close a dialog.
    EXPECT_EQ(0, ShowFullScreen());
    // The hooks and the handlers are shared, so both are reset to keep later tests from reaching
    // the view destroyed here.
    FullScreenServices() = FullScreenHooks{};
    platform::DestroyWindow(view);
    Handlers() = saved;
}

} // namespace
