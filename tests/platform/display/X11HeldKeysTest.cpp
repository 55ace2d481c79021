#include "platform/display/HeadlessDisplay.h"
#include "platform/display/X11Display.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "XvfbServer.h"
#include "tests/support/LoadStretch.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// X names "None" as a macro; the program has enumerators of that name.
#undef None

// A key is up once it is let go, wherever its release goes: to the window
// its press closed, to another client, or to a message box.
namespace heldkeys
{

using platform::HWND;
using platform::LPARAM;
using platform::LRESULT;
using platform::UINT;
using platform::WPARAM;

constexpr platform::WORD QuitCommand = 57665;

std::vector<std::string> heard;

LRESULT ListenerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_KEYDOWN:
    case platform::WM_SYSKEYDOWN:
        heard.push_back(std::string(message == platform::WM_KEYDOWN ? "KEYDOWN " : "SYSKEYDOWN ") +
                        std::to_string(wParam));
        break;
    case platform::WM_COMMAND: heard.push_back("COMMAND " + std::to_string(platform::LOWORD(wParam))); break;
    default: break;
    }
    return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

bool HasHeard(const std::string& what)
{
    for (const std::string& line : heard)
        if (line == what)
            return true;
    return false;
}

bool IsDown(int vk) { return platform::GetAsyncKeyState(vk) < 0; }

class X11HeldKeysTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server = new XvfbServer;
        std::string reason;
        if (!server->Start({}, &reason))
        {
            (XvfbServer::IsInstalled() ? startFailure : skipReason) = reason;
            return;
        }
        peer = XOpenDisplay(server->Name().c_str());
        if (!peer)
            startFailure = "cannot connect to Xvfb";
        else
        {
            XAutoRepeatOff(peer); // a key held for a while must not repeat (a repeat lets it go)
            XSync(peer, False);
        }
    }
    static void TearDownTestSuite()
    {
        if (peer)
            XCloseDisplay(peer);
        peer = nullptr;
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        if (!skipReason.empty())
            GTEST_SKIP() << skipReason;
        ASSERT_TRUE(startFailure.empty()) << startFailure;
        platform::WNDCLASS windowClass;
        if (!platform::GetClassInfo("HeldKeysListener", &windowClass))
        {
            windowClass.lpfnWndProc = ListenerProc;
            windowClass.lpszClassName = "HeldKeysListener";
            (void)platform::RegisterClass(windowClass);
        }
        heard.clear();
        auto display = platform::X11Display::Open(server->Name().c_str());
        ASSERT_NE(display, nullptr);
        x11 = display.get();
        platform::SetDisplay(std::move(display));
        // The pointer away from every window: no window of the program takes
        // the focus or the keyboard's state by the pointer.
        XTestFakeMotionEvent(peer, -1, 1010, 750, 0);
        XSync(peer, False);
    }
    void TearDown() override
    {
        while (HWND top = platform::GetTopWindow(nullptr))
            platform::DestroyWindow(top);
        if (accelerators)
            platform::DestroyAcceleratorTable(accelerators);
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        x11 = nullptr;
    }

    // The program's loop, with Ctrl+Q as the main window's quit command.
    void PumpFor(int milliseconds)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < until)
        {
            platform::MSG msg;
            if (!platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
            {
                platform::WaitMessage();
                continue;
            }
            if (main && accelerators && platform::TranslateAccelerator(main, accelerators, &msg))
                continue;
            platform::TranslateMessage(&msg);
            platform::DispatchMessage(&msg);
        }
    }
    template <typename Predicate> bool PumpUntil(Predicate done, int milliseconds = 30000)
    {
        const auto until = std::chrono::steady_clock::now() + testsupport::Stretched(std::chrono::milliseconds(milliseconds));
        while (!done())
        {
            if (std::chrono::steady_clock::now() > until)
                return false;
            PumpFor(10);
        }
        return true;
    }

    HWND Shown(const char* title, int x, HWND owner)
    {
        HWND hwnd = platform::CreateWindowEx(0, "HeldKeysListener", title, platform::WS_POPUP | platform::WS_CAPTION, x,
                                             20, 200, 120, owner, nullptr, nullptr, nullptr);
        if (!hwnd)
            return nullptr;
        platform::ShowWindow(hwnd, platform::SW_SHOW);
        if (!PumpUntil([&] { return x11->IsWindowMapped(hwnd); }))
            return nullptr;
        PumpFor(100);
        return hwnd;
    }
    HWND ShowMain()
    {
        main = Shown("Principale", 20, nullptr);
        const platform::ACCEL quit{static_cast<unsigned char>(platform::FVIRTKEY | platform::FCONTROL), 'Q', QuitCommand};
        accelerators = platform::CreateAcceleratorTable(&quit, 1);
        return main;
    }
    // The user gives the keyboard to a window (a window manager, or xdotool's
    // windowfocus); when that window goes the keyboard goes to the screen,
    // where the pointer is (no window of the program).
    void FocusOn(unsigned long window)
    {
        XSetInputFocus(peer, window, RevertToParent, CurrentTime);
        XSync(peer, False);
    }
    void Key(KeySym symbol, bool down)
    {
        XTestFakeKeyEvent(peer, XKeysymToKeycode(peer, symbol), down ? True : False, 0);
        XSync(peer, False);
    }
    // Lets the server hand what it generated to the program, which does not read it yet.
    static void LetTheServerDeliver() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }

    static XvfbServer* server;
    static ::Display* peer;
    static std::string skipReason;
    static std::string startFailure;
    platform::X11Display* x11 = nullptr;
    HWND main = nullptr;
    platform::HACCEL accelerators = nullptr;
};

XvfbServer* X11HeldKeysTest::server = nullptr;
::Display* X11HeldKeysTest::peer = nullptr;
std::string X11HeldKeysTest::skipReason;
std::string X11HeldKeysTest::startFailure;

// Alt+O closes a dialog; the program is slow to close it, so O and Alt are let
// go while the dialog is still there and read once it is gone. Alt is up, and
// the Ctrl+Q typed next in the main window is the quit command, not Ctrl+Alt+Q.
TEST_F(X11HeldKeysTest, KeysLetGoOnAWindowTheirPressClosedAreUp)
{
    ASSERT_NE(ShowMain(), nullptr);
    HWND dialog = Shown("Remplacer", 260, main);
    ASSERT_NE(dialog, nullptr);
    FocusOn(x11->GetNativeWindow(dialog));
    PumpFor(100);
    Key(XK_Alt_L, true);
    Key(XK_o, true);
    ASSERT_TRUE(PumpUntil([] { return HasHeard("SYSKEYDOWN " + std::to_string('O')); }));
    ASSERT_TRUE(IsDown(platform::VK_MENU));
    Key(XK_o, false);
    Key(XK_Alt_L, false);
    LetTheServerDeliver();
    platform::DestroyWindow(dialog);
    PumpFor(200);
    EXPECT_FALSE(IsDown(platform::VK_MENU)) << "Alt stays down after its release";
    EXPECT_FALSE(IsDown('O'));
    EXPECT_GE(platform::GetKeyState(platform::VK_MENU), 0);

    FocusOn(x11->GetNativeWindow(main));
    PumpFor(100);
    heard.clear();
    Key(XK_Control_L, true);
    Key(XK_q, true);
    Key(XK_q, false);
    Key(XK_Control_L, false);
    EXPECT_TRUE(PumpUntil([] { return HasHeard("COMMAND " + std::to_string(QuitCommand)); }))
        << "Ctrl+Q did not quit: " << ::testing::PrintToString(heard);
}

// Escape pressed in the program, let go while another client has the
// keyboard: once the program has the keyboard again, Escape is up.
TEST_F(X11HeldKeysTest, AKeyLetGoInAnotherClientIsUpOnceTheProgramHasTheKeyboardAgain)
{
    ASSERT_NE(ShowMain(), nullptr);
    FocusOn(x11->GetNativeWindow(main));
    Key(XK_Escape, true);
    ASSERT_TRUE(PumpUntil([] { return IsDown(platform::VK_ESCAPE); }));

    XSetWindowAttributes attributes{};
    const ::Window other = XCreateWindow(peer, DefaultRootWindow(peer), 500, 300, 100, 80, 0, CopyFromParent,
                                         InputOutput, CopyFromParent, 0, &attributes);
    XMapRaised(peer, other);
    XSync(peer, False);
    XWindowAttributes state{};
    (void)testsupport::WaitUntil([&] {
        XGetWindowAttributes(peer, other, &state);
        return state.map_state == IsViewable;
    });
    FocusOn(other);
    Key(XK_Escape, false);
    PumpFor(150);
    FocusOn(x11->GetNativeWindow(main));
    EXPECT_TRUE(PumpUntil([] { return !IsDown(platform::VK_ESCAPE); })) << "Escape stays down";
    XDestroyWindow(peer, other);
    XSync(peer, False);
}

// Escape pressed on a dialog that the program closes before it reads the
// key (a Return typed just before it confirmed the dialog): the key is not
// lost with the dialog, it is down and goes where the focus is.
TEST_F(X11HeldKeysTest, AKeyPressedOnAWindowClosedBeforeTheProgramReadsItIsTaken)
{
    ASSERT_NE(ShowMain(), nullptr);
    HWND dialog = Shown("Imprimer", 260, main);
    ASSERT_NE(dialog, nullptr);
    FocusOn(x11->GetNativeWindow(dialog));
    PumpFor(100);
    Key(XK_Escape, true);
    platform::DestroyWindow(dialog);
    EXPECT_TRUE(PumpUntil([] { return IsDown(platform::VK_ESCAPE); })) << "Escape was lost with the dialog";
    EXPECT_TRUE(HasHeard("KEYDOWN " + std::to_string(platform::VK_ESCAPE))) << ::testing::PrintToString(heard);
    Key(XK_Escape, false);
    EXPECT_TRUE(PumpUntil([] { return !IsDown(platform::VK_ESCAPE); })) << "Escape stays down";
}

// Escape pressed while the keyboard is on no window of the program (between
// one dialog and the next): once a window of the program has the keyboard,
// Escape is down for a job that polls it, though no window heard its press;
// its release lets it go.
TEST_F(X11HeldKeysTest, AKeyPressedWhileTheKeyboardWasElsewhereIsDownOnceTheProgramHasIt)
{
    ASSERT_NE(ShowMain(), nullptr);
    FocusOn(DefaultRootWindow(peer));
    PumpFor(100);
    Key(XK_Escape, true);
    FocusOn(x11->GetNativeWindow(main));
    EXPECT_TRUE(PumpUntil([] { return IsDown(platform::VK_ESCAPE); })) << "the held Escape is not down";
    EXPECT_FALSE(HasHeard("KEYDOWN " + std::to_string(platform::VK_ESCAPE))) << "a press nobody made was sent";
    Key(XK_Escape, false);
    EXPECT_TRUE(PumpUntil([] { return !IsDown(platform::VK_ESCAPE); })) << "Escape stays down";
}

// Return pressed in the main window, which shows a message box at once; the
// key is let go on the box: after the box Return is up.
TEST_F(X11HeldKeysTest, AKeyLetGoOnAMessageBoxIsUpAfterIt)
{
    platform::SetMessageBoxEcho(false);
    ASSERT_NE(ShowMain(), nullptr);
    FocusOn(x11->GetNativeWindow(main));
    Key(XK_Return, true);
    ASSERT_TRUE(PumpUntil([] { return IsDown(platform::VK_RETURN); }));

    const std::string name = server->Name();
    const unsigned long mainNative = x11->GetNativeWindow(main);
    auto user = std::async(std::launch::async, [&] {
        ::Display* client = XOpenDisplay(name.c_str());
        if (!client)
            return false;
        const bool onBox = testsupport::WaitUntil([&] {
            ::Window focus = 0;
            int revert = 0;
            XGetInputFocus(client, &focus, &revert);
            return focus != 0 && focus != mainNative && focus != PointerRoot;
        });
        XTestFakeKeyEvent(client, XKeysymToKeycode(client, XK_Return), False, 0);
        XSync(client, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        XTestFakeKeyEvent(client, XKeysymToKeycode(client, XK_Escape), True, 0);
        XTestFakeKeyEvent(client, XKeysymToKeycode(client, XK_Escape), False, 0);
        XSync(client, False);
        XCloseDisplay(client);
        return onBox;
    });
    const int answer = platform::MessageBox(main, "Continuer ?", "Question", platform::MB_OKCANCEL);
    ASSERT_TRUE(user.get()) << "the box never took the keyboard";
    EXPECT_EQ(answer, platform::IDCANCEL);
    PumpFor(200);
    EXPECT_FALSE(IsDown(platform::VK_RETURN)) << "Return stays down after the box";
    EXPECT_GE(platform::GetKeyState(platform::VK_RETURN), 0);
    platform::ClearMessageBoxLog();
}

} // namespace heldkeys
