/*
 * Runs the platform layer against a real X server and checks it from outside, through a second X
 * client that plays the user, a window manager or another program. Window procedures append one
 * line per noted message to a shared log, and the tests compare that log, the server's pixels and
 * X window attributes with what they expect. The fixture keeps one server for the suite but opens
 * a new display for each test. The test thread must pump its message loop before input takes
 * effect; when a modal call holds that thread, an async task with its own connection acts as the
 * user.
 */
#include "platform/display/Clipboard.h"
#include "platform/display/ClipboardPictures.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/X11Display.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"
#include "XvfbServer.h"
#include "tests/support/LoadStretch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <thread>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// X names "None" as a macro; the program has enumerators of that name.
#undef None

using platform::HWND;
using platform::LPARAM;
using platform::LRESULT;
using platform::UINT;
using platform::WPARAM;

namespace
{

// These ids end up in the log: a WM_COMMAND line prints its whole wParam, with the id in the low
// word and the notification code in the high word. A press of the button, whose code BN_CLICKED is
// 0, therefore reads "dialog COMMAND 1002".
constexpr int IDC_TEXT = 1001, IDC_PRESS = 1002;

// Written and read on the test thread without a lock. The tasks that play the user on other
// threads must leave it alone and pass back what they saw through their future.
std::vector<std::string> messageLog;
// Label of each window in the log. Windows are entered after they are created, so messages sent
// during creation are logged under "?" unless the dialog procedure itself fills the map.
std::map<HWND, std::string> names;

std::string NameOf(HWND hwnd)
{
    // A plain find, since operator[] would add an empty name for each unknown window and later
    // lines would show that instead of "?".
    auto found = names.find(hwnd);
    return found == names.end() ? "?" : found->second;
}

// Writes name, label and decimal wParam, as in "button LBUTTONDOWN 1". The lParam is left out, so
// mouse positions do not count when two runs are compared: the headless run clicks at (5, 5) and
// the X11 run at the centre of the same control.
void Record(HWND hwnd, UINT message, WPARAM wParam)
{
    const char* label = nullptr;
    switch (message)
    {
    case platform::WM_LBUTTONDOWN: label = "LBUTTONDOWN"; break;
    case platform::WM_LBUTTONUP: label = "LBUTTONUP"; break;
    case platform::WM_KEYDOWN: label = "KEYDOWN"; break;
    case platform::WM_KEYUP: label = "KEYUP"; break;
    case platform::WM_CHAR: label = "CHAR"; break;
    case platform::WM_COMMAND: label = "COMMAND"; break;
    case platform::WM_CLOSE: label = "CLOSE"; break;
    case platform::WM_SETFOCUS: label = "SETFOCUS"; break;
    case platform::WM_SIZE: label = "SIZE"; break;
    // Messages not listed above leave no trace. An empty log therefore means that none of the
    // listed ones came, not that the window heard nothing; painting, for one, goes unrecorded.
    default: return;
    }
    messageLog.push_back(NameOf(hwnd) + " " + label + " " + std::to_string(wParam));
}

// Tells the parent at once, by a sent and not a posted message. The parent's COMMAND line thus
// enters the log before the control's own handler returns, which fixes the order of the lines for
// a given gesture.
void Notify(HWND hwnd, unsigned code)
{
    platform::SendMessage(platform::GetParent(hwnd), platform::WM_COMMAND,
                          platform::MAKEWPARAM(static_cast<unsigned>(platform::GetDlgCtrlID(hwnd)), code),
                          reinterpret_cast<LPARAM>(hwnd));
}

// A button reduced to what the tests need: it takes the capture on press and reports a click on
// release if it still holds it. A release without a press of its own, or after the capture went
// elsewhere, is logged but sends no BN_CLICKED.
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Record(hwnd, message, wParam);
    switch (message)
    {
    case platform::WM_LBUTTONDOWN: platform::SetCapture(hwnd); return 0;
    case platform::WM_LBUTTONUP:
        if (platform::GetCapture() == hwnd)
        {
            // The capture goes before the parent is told, because the parent may close the dialog
            // on this very message, as ModalDialogProc does, and the mouse would then still be
            // tied to a button on its way out.
            platform::ReleaseCapture();
            Notify(hwnd, platform::BN_CLICKED);
        }
        return 0;
    case platform::WM_PAINT:
    {
        platform::PAINTSTRUCT paint;
        // Without a device context the fill is skipped, yet EndPaint below still runs, so each
        // BeginPaint has its partner.
        if (platform::HDC dc = platform::BeginPaint(hwnd, &paint))
        {
            platform::Rect r;
            platform::GetClientRect(hwnd, &r);
            // The colour has red in its low byte: 0x3366CC is red CC, green 66, blue 33, and reads
            // as 0xCC6633 in a captured picture. The tests look for that value to know that the
            // button itself has painted, and as the three bytes differ, swapped channels would
            // show.
            dc->FillRect(r, 0x3366CC);
        }
        platform::EndPaint(hwnd, &paint);
        return 0;
    }
    default: return platform::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// A one-line edit field that can only append. It takes the focus when clicked, adds each WM_CHAR
// to its window text and reports EN_CHANGE; backspace and the caret have no handling here, so
// typing tests must stick to printable characters.
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Record(hwnd, message, wParam);
    switch (message)
    {
    // Asks the dialog code to hand characters to this control instead of treating them as
    // shortcuts for other controls.
    case platform::WM_GETDLGCODE: return platform::DLGC_WANTCHARS;
    case platform::WM_LBUTTONDOWN: platform::SetFocus(hwnd); return 0;
    case platform::WM_CHAR:
    {
        // The zeroed buffer supplies the terminator. With "Ou" already in the field, n is 2, the
        // new 'i' goes to text[2] and text[3] is still 0. The size passed is one short of the
        // buffer to leave room for the added character.
        char text[256] = {};
        const int n = platform::GetWindowText(hwnd, text, sizeof text - 1);
        text[n] = static_cast<char>(wParam);
        // The text is stored before the parent hears of the change, so a parent that reads the
        // field on EN_CHANGE finds the new character in it.
        platform::DefWindowProc(hwnd, platform::WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        Notify(hwnd, platform::EN_CHANGE);
        return 0;
    }
    case platform::WM_PAINT:
    {
        platform::PAINTSTRUCT paint;
        if (platform::HDC dc = platform::BeginPaint(hwnd, &paint))
        {
            platform::Rect r;
            platform::GetClientRect(hwnd, &r);
            dc->FillRect(r, 0xFFFFFF);
        }
        platform::EndPaint(hwnd, &paint);
        return 0;
    }
    default: return platform::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Logs and then leaves everything to the default handling. CloseResizeAndModalOwner relies on
// that: the default answer to WM_CLOSE destroys the window, and the test waits for it to be gone.
LRESULT RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Record(hwnd, message, wParam);
    return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

// Records WM_COMMAND alone, since the controls log their own input. The 1 for WM_INITDIALOG lets
// the dialog code choose the first focus; the 0 for other messages leaves them to the default
// dialog handling.
platform::INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == platform::WM_COMMAND)
        Record(dialog, message, wParam);
    return message == platform::WM_INITDIALOG ? 1 : 0;
}

void RegisterClasses()
{
    auto add = [](const char* name, platform::WNDPROC proc) {
        platform::WNDCLASS windowClass;
        // SetUp calls this for each test while the classes outlive a test, so a name that is
        // already registered is left as it is.
        if (platform::GetClassInfo(name, &windowClass))
            return;
        windowClass.lpfnWndProc = proc;
        windowClass.lpszClassName = name;
        windowClass.hCursor = platform::LoadCursor(nullptr, platform::MAKEINTRESOURCE(platform::IDC_ARROW));
        (void)platform::RegisterClass(windowClass);
    };
    add("TestButton", ButtonProc);
    add("TestEdit", EditProc);
    add("TestRecorder", RecorderProc);
}

// The edit field stands first and is thus the first tab stop. The X11 tests never compute with
// these positions; they ask for the centre of the finished control, which holds whatever scale the
// layer applies to the template.
const platform::DialogItemTemplate dialogItems[] = {
    {"TestEdit", "", IDC_TEXT, platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP, 0, 10, 10, 120, 14},
    {"TestButton", "Appuyer", IDC_PRESS, platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP, 0, 10, 40,
     60, 16},
};

// Points at dialogItems without copying it, so the array must stay defined above and itemCount
// must follow its length. The caption matters too: ModalDialogKeepsInputFromItsOwner finds the
// dialog on the server by the title "Essai X11".
const platform::DialogTemplate dialogTemplate = [] {
    platform::DialogTemplate t;
    t.name = "TEST_X11_DIALOG";
    t.style = platform::WS_POPUP | platform::WS_CAPTION | platform::WS_VISIBLE;
    t.x = 20;
    t.y = 20;
    t.cx = 160;
    t.cy = 80;
    t.caption = "Essai X11";
    t.items = dialogItems;
    t.itemCount = 2;
    return t;
}();

// Runs the thread's message loop for a while.
void PumpFor(int milliseconds)
{
    // The time is a minimum. The clock is looked at between messages, so a slow handler or a wait
    // in WaitMessage can carry the call past it. It is a steady clock, so a change of the system
    // time does not shorten or prolong the run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until)
    {
        platform::MSG msg;
        if (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
        {
            platform::TranslateMessage(&msg);
            platform::DispatchMessage(&msg);
        }
        else
            platform::WaitMessage();
    }
}

// The limit guards against a hang and stretches with the load.
template <typename Predicate> bool PumpUntil(Predicate done, int milliseconds = 30000)
{
    const auto until = std::chrono::steady_clock::now() + testsupport::Stretched(std::chrono::milliseconds(milliseconds));
    // The condition is tested before the first pump and again after each one, so a state already
    // reached costs nothing, and one reached during the last pump still counts even if the limit
    // has passed meanwhile.
    while (!done())
    {
        if (std::chrono::steady_clock::now() > until)
            return false;
        PumpFor(10);
    }
    return true;
}

// Works on the client area, so the point avoids the caption of a top-level window. A child of 60 x
// 30 gives (30, 15), which ClientToScreen then shifts to where the window stands now; after a move
// or resize the point has to be asked for again.
platform::Point CentreOnScreen(HWND hwnd)
{
    platform::Rect r;
    platform::GetClientRect(hwnd, &r);
    platform::Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    platform::ClientToScreen(hwnd, &p);
    return p;
}

void DestroyAllWindows()
{
    // The top window is asked for anew each time, because destroying one can take the windows it
    // owns with it and a list made beforehand would hold dead handles.
    while (HWND top = platform::GetTopWindow(nullptr))
        platform::DestroyWindow(top);
}

// Opens the dialog modeless and names its windows once it exists. What they logged while being
// created stands under "?", so both callers let things settle and then clear the log before the
// part they compare.
HWND OpenDialog()
{
    HWND dialog = platform::CreateDialogIndirectParam(nullptr, &dialogTemplate, nullptr, DialogProc, 0);
    names[dialog] = "dialog";
    names[platform::GetDlgItem(dialog, IDC_TEXT)] = "edit";
    names[platform::GetDlgItem(dialog, IDC_PRESS)] = "button";
    return dialog;
}

// The server and the test's own client (playing the user and other programs).
class X11DisplayTest : public ::testing::Test
{
protected:
    // Runs once for the suite and leaves its outcome in skipReason or startFailure. SetUp turns
    // that into a skip or a failure of each test, so a server that is missing does not look like a
    // fault while one that fails to start does.
    static void SetUpTestSuite()
    {
        server = new XvfbServer;
        std::string reason;
        // On failure peer stays null and the server object stays allocated; TearDownTestSuite
        // copes with both. The 96 given here is the resolution that CursorsAndScreen expects back.
        if (!server->Start({"-dpi", "96"}, &reason))
        {
            // Only a missing server skips; one that is there must start.
            (XvfbServer::IsInstalled() ? startFailure : skipReason) = reason;
            return;
        }
        peer = XOpenDisplay(server->Name().c_str());
        if (!peer)
            startFailure = "cannot connect to Xvfb";
    }
    static void TearDownTestSuite()
    {
        // The connection is closed while the server still runs. Xlib by default ends the process
        // when it finds a connection broken, so deleting the server first could take the test
        // program down.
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
        // From here on the order matters: classes first, then an empty log and name map, then the
        // display, which must be in place before a test creates a window.
        RegisterClasses();
        messageLog.clear();
        names.clear();
        auto display = platform::X11Display::Open(server->Name().c_str());
        ASSERT_NE(display, nullptr);
        x11 = display.get();
        platform::SetDisplay(std::move(display));
    }
    // The windows go while the X11 display is still installed, so it can take down their native
    // counterparts. Replacing it then closes its connection, after which x11 would dangle.
    // GoogleTest also runs this after a skipped or failed SetUp, when x11 is still null, so
    // nothing here may use it.
    void TearDown() override
    {
        DestroyAllWindows();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        x11 = nullptr;
    }

    // Waits for the window to be mapped and then pumps a little longer, so that the first paint
    // and focus messages are over before a test clears its log. A failed ASSERT leaves this helper
    // but not the test that called it.
    void WaitShown(HWND hwnd)
    {
        ASSERT_TRUE(PumpUntil([&] { return x11->IsWindowMapped(hwnd); })) << "the window never showed";
        PumpFor(100);
    }
    // Plays a real click: the server decides which window lies under the pointer, so stacking and
    // the layer's routing are both put to the test. XSync makes sure the server has taken the
    // events before the loop runs to receive them.
    void Click(platform::Point screen)
    {
        // The -1 means the screen the pointer is already on. The motion comes first, since button
        // events act at the pointer's current place.
        XTestFakeMotionEvent(peer, -1, screen.x, screen.y, 0);
        XTestFakeButtonEvent(peer, 1, True, 0);
        XTestFakeButtonEvent(peer, 1, False, 0);
        XSync(peer, False);
        PumpFor(200);
    }
    // Presses a key by its place on the keyboard, not by its character. The unshifted symbol names
    // the key and Shift gives the rest: XK_o with shift types 'O', which the log shows as CHAR 79.
    // The Shift press and release are real key events as well and reach the window like the
    // others.
    void Key(KeySym symbol, bool shift)
    {
        const KeyCode shiftCode = XKeysymToKeycode(peer, XK_Shift_L);
        const KeyCode code = XKeysymToKeycode(peer, symbol);
        // Zero means that the current mapping has no key for the symbol. Characters missing from
        // the keyboard need MapSpareKey first.
        ASSERT_NE(code, 0) << "no key for symbol " << symbol;
        if (shift)
            XTestFakeKeyEvent(peer, shiftCode, True, 0);
        XTestFakeKeyEvent(peer, code, True, 0);
        XTestFakeKeyEvent(peer, code, False, 0);
        if (shift)
            XTestFakeKeyEvent(peer, shiftCode, False, 0);
        XSync(peer, False);
        PumpFor(150);
    }
    // Gives a key with no symbol of its own the symbol (the reference keyboard has no é).
    KeyCode MapSpareKey(KeySym symbol)
    {
        int low = 0, high = 0;
        XDisplayKeycodes(peer, &low, &high);
        int perCode = 0;
        // One flat table comes back, with perCode symbols for each key code starting at low. With
        // low 8 and perCode 7, key code 10 owns the entries 14 to 20.
        KeySym* map = XGetKeyboardMapping(peer, static_cast<KeyCode>(low), high - low + 1, &perCode);
        KeyCode spare = 0;
        // Walks down from the highest code and stops at the first key whose entries are all
        // NoSymbol, so no key in use loses its meaning. When none is free, spare stays 0, the
        // mapping is untouched and the caller has to check for it.
        for (int code = high; code >= low && !spare; --code)
        {
            bool empty = true;
            for (int i = 0; i < perCode; ++i)
                empty = empty && map[(code - low) * perCode + i] == NoSymbol;
            if (empty)
                spare = static_cast<KeyCode>(code);
        }
        XFree(map);
        if (spare)
        {
            // The symbol fills both the plain and the shifted column, so the key gives it whether
            // or not Shift is down.
            KeySym symbols[2] = {symbol, symbol};
            XChangeKeyboardMapping(peer, spare, 2, symbols, 1);
            XSync(peer, False);
            // Lets the display under test hear that the mapping changed before a key is pressed;
            // it would otherwise read the new key by the old table.
            PumpFor(100);
        }
        return spare;
    }

    static XvfbServer* server;
    // For the test thread alone. The tasks and threads that play other programs open connections
    // of their own, because an Xlib connection is not meant to be shared between threads without
    // further locking.
    static ::Display* peer;
    static std::string skipReason;
    static std::string startFailure;
    // Borrowed: platform::SetDisplay owns the object, so a further SetDisplay call leaves this
    // pointer stale until it is set again.
    platform::X11Display* x11 = nullptr;
};

XvfbServer* X11DisplayTest::server = nullptr;
::Display* X11DisplayTest::peer = nullptr;
std::string X11DisplayTest::skipReason;
std::string X11DisplayTest::startFailure;

// Plays the reference run on the headless display and returns its log. The gestures and their
// order must match those of DialogGetsTheMessagesOfTheHeadlessRun one for one. It replaces the
// installed display, which destroys the one SetUp opened, so the caller has to install a new X11
// display afterwards.
std::vector<std::string> RunHeadlessScenario()
{
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    messageLog.clear();
    names.clear();
    HWND dialog = OpenDialog();
    PumpFor(50);
    // Drops what the opening of the dialog logged; the X11 run does the same at the corresponding
    // point.
    messageLog.clear();
    platform::HeadlessDisplay::ClickWindow(platform::GetDlgItem(dialog, IDC_PRESS), platform::Point{5, 5});
    PumpFor(50);
    platform::HeadlessDisplay::ClickWindow(platform::GetDlgItem(dialog, IDC_TEXT), platform::Point{5, 5});
    PumpFor(50);
    // One byte per character: 0xE9 is é in Latin-1 and arrives as CHAR 233.
    platform::HeadlessDisplay::TypeText("Oui \xE9");
    PumpFor(50);
    // Copied before the windows are destroyed, so focus changes during the teardown do not enter
    // the reference.
    std::vector<std::string> log = messageLog;
    DestroyAllWindows();
    return log;
}

} // namespace

TEST_F(X11DisplayTest, DialogGetsTheMessagesOfTheHeadlessRun)
{
    // Has to come before the X11 part: it swaps the display, so x11 from SetUp is no longer valid
    // and both the display and the pointer are set again below.
    const std::vector<std::string> headless = RunHeadlessScenario();
    auto display = platform::X11Display::Open(server->Name().c_str());
    ASSERT_NE(display, nullptr);
    x11 = display.get();
    platform::SetDisplay(std::move(display));
    messageLog.clear();
    names.clear();

    HWND dialog = OpenDialog();
    WaitShown(dialog);
    ASSERT_NE(x11->GetNativeWindow(dialog), 0u);
    // Done before the log is cleared, since MapSpareKey pumps messages too. With no free key on
    // the server the test stops here.
    const KeyCode eacute = MapSpareKey(XK_eacute);
    ASSERT_NE(eacute, 0);
    messageLog.clear();
    Click(CentreOnScreen(platform::GetDlgItem(dialog, IDC_PRESS)));
    Click(CentreOnScreen(platform::GetDlgItem(dialog, IDC_TEXT)));
    Key(XK_o, true);
    Key(XK_u, false);
    Key(XK_i, false);
    Key(XK_space, false);
    Key(XK_eacute, false);

    auto joined = [](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    };
    // The result is not looked at. If lines are missing when the limit runs out, the comparison
    // below fails and prints both logs, which says more than a timeout would.
    PumpUntil([&] { return messageLog.size() >= headless.size(); });
    // The run does something: the click and the characters reach the dialog.
    const std::vector<std::string> expectedParts = {
        "button LBUTTONDOWN", "dialog COMMAND " + std::to_string(IDC_PRESS), "edit CHAR 79", "edit CHAR 233",
        "dialog COMMAND " + std::to_string(platform::MAKEWPARAM(IDC_TEXT, platform::EN_CHANGE))};
    // Two empty logs would also be equal, so the reference is checked for content first. The parts
    // are searched for as text: 79 is the 'O' and 233 the é, while the EN_CHANGE line carries its
    // code in the high word above the field's id.
    const std::string headlessText = joined(headless);
    for (const std::string& part : expectedParts)
        EXPECT_NE(headlessText.find(part), std::string::npos) << part << " missing from\n" << headlessText;
    EXPECT_EQ(joined(messageLog), headlessText);
    char text[64] = {};
    platform::GetDlgItemText(dialog, IDC_TEXT, text, sizeof text);
    EXPECT_STREQ(text, "Oui \xE9");

    // What the server shows is the window's own painting.
    auto shown = x11->CaptureWindow(dialog);
    // Two sources for one picture: the capture comes back from the server, the buffer is the
    // layer's own. Sizes are asserted first because the loops below index both with the same x and
    // y.
    auto painted = platform::GetWindowBuffer(dialog);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(painted, nullptr);
    ASSERT_EQ(shown->Width(), painted->Width());
    ASSERT_EQ(shown->Height(), painted->Height());
    // Counts the pixels that differ in their lower 24 bits. The top byte is masked because it
    // carries no colour that the screen shows.
    int differing = 0;
    for (int y = 0; y < shown->Height(); ++y)
        for (int x = 0; x < shown->Width(); ++x)
            differing += (shown->GetPixel(x, y) & 0xFFFFFF) != (painted->GetPixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
    const platform::Point button = CentreOnScreen(platform::GetDlgItem(dialog, IDC_PRESS));
    platform::Rect frame;
    platform::GetWindowRect(dialog, &frame);
    // The capture starts at the window's outer corner, not at its client area, so the frame's
    // origin is taken off the button's screen position.
    EXPECT_EQ(shown->GetPixel(button.x - frame.left, button.y - frame.top) & 0xFFFFFF, 0xCC6633u); // BGR of 0x3366CC
    std::filesystem::create_directories(SUITE_OUTPUT_DIR);
    const std::string png = std::string(SUITE_OUTPUT_DIR) + "/x11-dialog.png";
    ASSERT_EQ(platform::SavePng(*shown, png), platform::ImageError::None);
    EXPECT_GT(std::filesystem::file_size(png), 100u);
}

namespace
{

// A second X client reading CLIPBOARD in a target, as another program would.
std::string ReadClipboardAsPeer(const std::string& displayName, const char* targetName, bool* answered)
{
    *answered = false;
    ::Display* client = XOpenDisplay(displayName.c_str());
    // Leaves with answered still false, so a failed connection shows up in the test as a target
    // that was not served.
    if (!client)
        return {};
    ::Window window = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 1, 1, 0, 0, 0);
    // The usual X exchange: the owner is asked to convert the selection into a property on this
    // small window and reports with SelectionNotify. The owner is this same program, so the
    // function has to run on another thread while the test thread pumps; called directly, it would
    // wait out its limit.
    const Atom clipboard = XInternAtom(client, "CLIPBOARD", False);
    const Atom target = XInternAtom(client, targetName, False);
    const Atom property = XInternAtom(client, "PEER_DATA", False);
    XConvertSelection(client, clipboard, target, property, window, CurrentTime);
    XFlush(client);
    std::string result;
    const auto until = std::chrono::steady_clock::now() + testsupport::Stretched(std::chrono::seconds(30));
    while (std::chrono::steady_clock::now() < until)
    {
        XEvent event;
        // Xlib's own queue is looked at before polling. An event may already have been read from
        // the socket, and poll would not wake for that one; the 20 ms bound covers the case as
        // well.
        if (!XCheckTypedWindowEvent(client, window, SelectionNotify, &event))
        {
            pollfd descriptor{ConnectionNumber(client), POLLIN, 0};
            ::poll(&descriptor, 1, 20);
            continue;
        }
        // A refusal arrives as a SelectionNotify without a property. It leaves answered false and
        // still ends the wait, so a target that is not offered is reported quickly.
        if (event.xselection.property == property)
        {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            // The length counts units of four bytes, so 1 << 20 allows 4 MiB in one read. True
            // deletes the property once it has been read whole.
            if (XGetWindowProperty(client, window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                                   &count, &after, &data) == Success && data)
            {
                // Taken by count and not as a C string, so zero bytes inside a picture survive.
                if (format == 8)
                    result.assign(reinterpret_cast<const char*>(data), count);
                else if (format == 32)
                    for (unsigned long i = 0; i < count; ++i)
                    {
                        // Format 32 is read as a list of atoms, the answer to TARGETS. Xlib
                        // delivers such items as longs whatever their size on the wire, which is
                        // why stepping through them as Atom is right on 64-bit systems too. Each
                        // name ends with a newline so that a search can match a whole name.
                        char* name = XGetAtomName(client, reinterpret_cast<Atom*>(data)[i]);
                        result += std::string(name ? name : "?") + "\n";
                        if (name)
                            XFree(name);
                    }
                XFree(data);
                *answered = true;
            }
        }
        break;
    }
    XDestroyWindow(client, window);
    XCloseDisplay(client);
    return result;
}

// Runs the program's loop while another client does its work.
template <typename T> T PumpWhile(std::future<T>& work)
{
    // Waiting in get() straight away would block the very thread that has to answer the other
    // client. The zero timeout only asks whether the work is done, and the loop is pumped in
    // between.
    while (work.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        PumpFor(10);
    return work.get();
}

} // namespace

TEST_F(X11DisplayTest, CopiedTextReadsTheSameInAnotherClient)
{
    platform::Clipboard::Empty();
    const std::string text = "Caf\xC3\xA9 \xE2\x80\x93 r\xC3\xA9sultats \xE2\x82\xAC";
    ASSERT_TRUE(platform::Clipboard::SetText(text));
    // Each call adds a format beside those already there; the cases below expect the text, the
    // HTML and the picture from one and the same clipboard.
    ASSERT_TRUE(platform::Clipboard::SetHtml("<b>gras</b>"));
    ASSERT_TRUE(platform::Clipboard::SetPrivate("Quorin table", "private rows"));
    // A picture goes out under its image type, its bytes as they are.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR picture", 24);
    // The 24 bytes contain zeros right after the eight-byte signature. The string above was
    // therefore built with its length, and the reader must return the bytes beyond the first zero
    // as well.
    ASSERT_TRUE(platform::SetClipboardPicture(platform::ClipboardPicture::Png, png));
    const std::string name = server->Name();
    struct Case
    {
        const char* target;
        bool answered;
        std::string expected;
    };
    // STRING is Latin-1: é becomes the single byte E9, while the dash and the euro sign have no
    // place there and become '?'. The two UTF-8 targets return the text byte for byte. image/bmp
    // is refused because the picture was set as PNG and is not converted on request.
    const Case cases[] = {
        {"UTF8_STRING", true, text},
        {"text/plain;charset=utf-8", true, text},
        {"STRING", true, "Caf\xE9 ? r\xE9sultats ?"},
        {"text/html", true, "<b>gras</b>"},
        {"Quorin table", false, ""}, // the program's own format stays inside
        {"image/png", true, png},
        {"image/bmp", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.target);
        bool answered = false;
        // The task writes answered and reads c by reference. Both outlive it, since PumpWhile
        // returns after the task has ended, and the future makes its writes visible here.
        auto work = std::async(std::launch::async, [&] { return ReadClipboardAsPeer(name, c.target, &answered); });
        const std::string got = PumpWhile(work);
        EXPECT_EQ(answered, c.answered);
        EXPECT_EQ(got, c.expected);
    }
    bool answered = false;
    auto work = std::async(std::launch::async, [&] { return ReadClipboardAsPeer(name, "TARGETS", &answered); });
    const std::string targets = PumpWhile(work);
    EXPECT_TRUE(answered);
    // TARGETS must agree with the cases above: what is served is listed, and neither the private
    // format nor the bitmap appears.
    EXPECT_NE(targets.find("UTF8_STRING\n"), std::string::npos) << targets;
    EXPECT_NE(targets.find("text/html\n"), std::string::npos) << targets;
    EXPECT_EQ(targets.find("Quorin"), std::string::npos) << targets;
    EXPECT_NE(targets.find("image/png\n"), std::string::npos) << targets;
    EXPECT_EQ(targets.find("image/bmp"), std::string::npos) << targets;
}

TEST_F(X11DisplayTest, TextCopiedByAnotherClientIsRead)
{
    // Puts the program's own text and private rows on the clipboard first, so that a layer which
    // kept answering from its own copy after losing the selection would be caught by the checks at
    // the end.
    ASSERT_TRUE(platform::Clipboard::SetText("ours"));
    ASSERT_TRUE(platform::Clipboard::SetPrivate("Quorin table", "rows"));
    const std::string theirs = "Bonjour \xE2\x9C\x93";
    // owning tells the test thread that the selection has changed hands; stop ends the serving
    // loop. They are the two signals between the threads, while theirs is not changed once the
    // thread runs.
    std::atomic<bool> owning{false}, stop{false};
    // The other program owns CLIPBOARD and serves UTF8_STRING until told to stop.
    std::thread other([&] {
        ::Display* client = XOpenDisplay(server->Name().c_str());
        ASSERT_NE(client, nullptr);
        ::Window window = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 1, 1, 0, 0, 0);
        const Atom clipboard = XInternAtom(client, "CLIPBOARD", False);
        const Atom utf8 = XInternAtom(client, "UTF8_STRING", False);
        XSetSelectionOwner(client, clipboard, window, CurrentTime);
        // The round trip makes the server take the change of owner before owning is raised.
        // Without it the test could ask while the program still held the clipboard.
        XSync(client, False);
        owning = true;
        while (!stop)
        {
            XEvent event;
            if (!XCheckTypedWindowEvent(client, window, SelectionRequest, &event))
            {
                pollfd descriptor{ConnectionNumber(client), POLLIN, 0};
                ::poll(&descriptor, 1, 10);
                continue;
            }
            XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            // Zero is the refusal and stays in place for each target but UTF8_STRING. That is how
            // the request for HTML comes back empty.
            reply.xselection.property = 0;
            if (request.target == utf8)
            {
                // The data is stored before the notice goes out, since the requestor reads the
                // property as soon as the notice arrives.
                XChangeProperty(client, request.requestor, request.property, utf8, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(theirs.data()), static_cast<int>(theirs.size()));
                reply.xselection.property = request.property;
            }
            XSendEvent(client, request.requestor, False, 0, &reply);
            XFlush(client);
        }
        XDestroyWindow(client, window);
        XCloseDisplay(client);
    });
    while (!owning)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    PumpFor(200); // the display hears that it lost the clipboard
    std::string got;
    // Answered by the thread above while this call waits, so that thread has to be serving still.
    EXPECT_TRUE(platform::Clipboard::GetText(&got));
    EXPECT_EQ(got, theirs);
    // The private rows went with the ownership: they belonged to the text that the other program
    // has replaced.
    EXPECT_FALSE(platform::Clipboard::GetPrivate("Quorin table", &got));
    EXPECT_FALSE(platform::Clipboard::GetHtml(&got)); // the other program offers no HTML
    // Raised after the last read. An earlier stop would leave a request without an answer.
    stop = true;
    other.join();
}

TEST_F(X11DisplayTest, CloseResizeAndModalOwner)
{
    HWND window = platform::CreateWindowEx(0, "TestRecorder", "Fen\xEAtre",
                                           platform::WS_POPUP | platform::WS_CAPTION | platform::WS_CLIPCHILDREN, 50, 60,
                                           240, 160, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    names[window] = "window";
    // A child the window clips, which the resize below leaves where it is.
    HWND inside = platform::CreateWindowEx(0, "TestButton", "", platform::WS_CHILD | platform::WS_VISIBLE, 10, 10, 60, 30,
                                           window, nullptr, nullptr, nullptr);
    ASSERT_NE(inside, nullptr);
    platform::ShowWindow(window, platform::SW_SHOW);
    WaitShown(window);
    const ::Window native = x11->GetNativeWindow(window);
    ASSERT_NE(native, 0u);

    // The title reaches the server in UTF-8.
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Read through the peer, so this is what another program would see. The title was given in
    // Latin-1, where ê is the byte EA; in UTF-8 it becomes C3 AA.
    ASSERT_EQ(XGetWindowProperty(peer, native, XInternAtom(peer, "_NET_WM_NAME", False), 0, 256, False,
                                 AnyPropertyType, &type, &format, &count, &after, &data),
              Success);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), count), "Fen\xC3\xAAtre");
    XFree(data);

    // Resized from outside (as a window manager does): the layer follows.
    XResizeWindow(peer, native, 300, 200);
    XSync(peer, False);
    // The server tells the layer of the new size by an event, so the rectangle changes once the
    // loop has run. It goes from 240 x 160 to 300 x 200, and the child at (10, 10) stays where it
    // was.
    ASSERT_TRUE(PumpUntil([&] {
        platform::Rect r;
        platform::GetWindowRect(window, &r);
        return r.right - r.left == 300 && r.bottom - r.top == 200;
    }));
    // The server then shows the child's painting again, not a blank.
    const platform::Point child = CentreOnScreen(inside);
    // A capture that fails counts as not shown yet and is tried again. The parent clips its
    // children, so its own painting leaves this spot alone and the colour has to come from
    // ButtonProc.
    auto childShown = [&] {
        platform::Rect frame;
        platform::GetWindowRect(window, &frame);
        auto shown = x11->CaptureWindow(window);
        return shown && (shown->GetPixel(child.x - frame.left, child.y - frame.top) & 0xFFFFFF) == 0xCC6633u;
    };
    EXPECT_TRUE(PumpUntil(childShown)) << "the child stays blank after the resize";

    // Disabled (as behind a modal dialog): clicks do not reach it.
    platform::EnableWindow(window, false);
    messageLog.clear();
    // The middle of the window, about 150 from the left, lies clear of the child, which ends at
    // 70. The click is thus for the parent, whose messages are the ones looked at.
    Click(CentreOnScreen(window));
    // The message after << is put together when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(messageLog.empty()) << messageLog.front();
    platform::EnableWindow(window, true);
    Click(CentreOnScreen(window));
    ASSERT_FALSE(messageLog.empty());
    // The 1 is the wParam of the press, the flag for the left button being down.
    EXPECT_EQ(messageLog.front(), "window LBUTTONDOWN 1");

    // The close button of the window manager becomes WM_CLOSE.
    messageLog.clear();
    // The shape a window manager gives a close request: a WM_PROTOCOLS message of format 32 whose
    // first item is WM_DELETE_WINDOW. It asks the program to close the window and does not destroy
    // it by itself.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = native;
    close.xclient.message_type = XInternAtom(peer, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(peer, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window, which is the display under test.
    XSendEvent(peer, native, False, NoEventMask, &close);
    XSync(peer, False);
    // RecorderProc hands WM_CLOSE to the default handling, which destroys the window. The log then
    // has to start with CLOSE, and the native window must no longer be known to the display.
    ASSERT_TRUE(PumpUntil([&] { return !platform::IsWindow(window); }));
    ASSERT_FALSE(messageLog.empty());
    EXPECT_EQ(messageLog.front(), "window CLOSE 0");
    EXPECT_EQ(x11->GetNativeWindow(window), 0u);
}

TEST_F(X11DisplayTest, CursorsAndScreen)
{
    EXPECT_EQ(x11->GetDotsPerInch(), 96);
    EXPECT_EQ(x11->GetScreenSize().cx, 1024);
    EXPECT_EQ(x11->GetScreenSize().cy, 768);
    HWND window = platform::CreateWindowEx(0, "TestRecorder", "Curseurs", platform::WS_POPUP | platform::WS_CAPTION,
                                           10, 10, 100, 80, nullptr, nullptr, nullptr, nullptr);
    platform::ShowWindow(window, platform::SW_SHOW);
    WaitShown(window);
    auto image = platform::Bitmap::Create(16, 16);
    image->Fill(0xFF000000);
    // The image is 16 x 16, so (40, -3) lies outside both ways. X answers a cursor whose hot spot
    // is off its image with an error, hence the need to bring it inside before the request. The
    // image must be set before the loop below asks for 32775.
    x11->SetCursorImage(32775, *image, platform::Point{40, -3}); // a hot spot outside is brought inside
    for (unsigned id : {platform::IDC_IBEAM, platform::IDC_WAIT, platform::IDC_SIZEWE, 32775u, platform::IDC_ARROW})
        platform::SetCursor(platform::LoadCursor(nullptr, platform::MAKEINTRESOURCE(id)));
    // X requests are sent without waiting and their errors come back later. The round trip brings
    // out those of the cursor requests now, and the question after it shows that the display still
    // answers.
    x11->Sync();
    // The connection is still sound after every cursor request.
    EXPECT_TRUE(x11->IsWindowMapped(window));
}

// Uses a server of its own, because the fixture's runs at 96 dots per inch and cannot show that
// the value is read from the server and not assumed.
TEST(X11DisplayOpen, ReportsTheServersResolutionAndRefusesAMissingServer)
{
    if (!XvfbServer::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    XvfbServer server;
    std::string reason;
    ASSERT_TRUE(server.Start({"-dpi", "120"}, &reason)) << reason;
    {
        // Lives in an inner block so that its connection closes before the server stops; Xlib
        // would otherwise meet a broken connection.
        auto display = platform::X11Display::Open(server.Name().c_str());
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->GetDotsPerInch(), 120);
        EXPECT_FALSE(display->IsHeadless());
    }
    server.Stop();
    // A number no server runs on (the stopped one's may be taken again at once).
    EXPECT_EQ(platform::X11Display::Open(":64999"), nullptr);
}

namespace
{

// The top-level window with this title (other than `other`), 0 while there is none.
::Window FindTitled(::Display* client, const std::string& title, ::Window other = 0)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    ::Window found = 0;
    // Looks at the root window's direct children. That finds top-level windows because no window
    // manager runs here to put them into frames of its own.
    if (!XQueryTree(client, DefaultRootWindow(client), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i)
    {
        char* name = nullptr;
        XWindowAttributes attributes;
        // The excluded window is ruled out before its name is fetched, so there is nothing to free
        // for it. XFetchName allocates the name, which is freed below whether or not it matches.
        if (children[i] != other && XFetchName(client, children[i], &name) && name)
        {
            // A window that exists but is not mapped yet has its title already. Asking for
            // IsViewable keeps the caller from typing at a box that cannot take keys.
            if (title == name && XGetWindowAttributes(client, children[i], &attributes)
                && attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

TEST_F(X11DisplayTest, MessageBoxWaitsForTheUsersChoice)
{
    platform::SetMessageBoxEcho(false);
    struct Case
    {
        unsigned type;
        std::vector<KeySym> keys;
        int expected;
    };
    // Right moves from Yes to No. MB_DEFBUTTON2 starts on the second button, here Cancel, so
    // Return alone picks it. Escape answers where there is a Cancel button. Tab in a box with one
    // button comes back to that button, which the space bar then presses.
    const Case cases[] = {
        {platform::MB_YESNO | platform::MB_ICONQUESTION, {XK_Right, XK_Return}, platform::IDNO},
        {platform::MB_YESNO | platform::MB_ICONQUESTION, {XK_Escape, XK_Return}, platform::IDYES}, // no cancel: Escape does nothing
        {platform::MB_OKCANCEL | platform::MB_ICONEXCLAMATION | platform::MB_DEFBUTTON2, {XK_Return}, platform::IDCANCEL},
        {platform::MB_YESNOCANCEL, {XK_Escape}, platform::IDCANCEL},
        {platform::MB_OK, {XK_Tab, XK_space}, platform::IDOK},
    };
    const std::string name = server->Name();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // The user, in another client: waits for the box, then presses the keys.
        auto user = std::async(std::launch::async, [&] {
            ::Display* client = XOpenDisplay(name.c_str());
            if (!client)
                return false;
            ::Window box = 0;
            (void)testsupport::WaitUntil([&] { return (box = FindTitled(client, "Question")) != 0; });
            // The box takes the focus once it is mapped.
            (void)testsupport::WaitUntil([&] {
                ::Window focus = 0;
                int revert = 0;
                XGetInputFocus(client, &focus, &revert);
                // Faked keys go to whichever window has the focus, so pressing them earlier would
                // lose them. Without a box there is no focus to wait for and the wait ends at
                // once.
                return box == 0 || focus == box;
            });
            // One case expects No, so the picture is taken once and not overwritten.
            if (box && c.expected == platform::IDNO)
                SaveScreenshot(client, box, std::string(SUITE_OUTPUT_DIR) + "/x11-messagebox.png");
            for (KeySym symbol : c.keys)
            {
                const KeyCode code = XKeysymToKeycode(client, symbol);
                XTestFakeKeyEvent(client, code, True, 0);
                XTestFakeKeyEvent(client, code, False, 0);
                // Each key reaches the server before the next is sent, which keeps their order:
                // the second key acts on the button that the first one chose.
                XSync(client, False);
            }
            XCloseDisplay(client);
            return box != 0;
        });
        // Holds this thread in the box's own loop until a button is chosen. The user's task was
        // therefore started first; nothing after this call could press a key for it.
        const int answer = platform::MessageBox(nullptr, "Supprimer les r\xE9ponses ?", "Question", c.type);
        EXPECT_TRUE(user.get()) << "the box never showed";
        EXPECT_EQ(answer, c.expected);
    }
    const auto log = platform::GetMessageBoxLog();
    // One entry per case, in order, so the front is the first case with its No. The count holds
    // because both tests that show boxes clear the log when they finish.
    ASSERT_EQ(log.size(), std::size(cases));
    EXPECT_EQ(log.front().answer, platform::IDNO);
    platform::ClearMessageBoxLog();
}

namespace
{

// Turns a colour with red in the low byte into the server's order with red on top. 0x3366CC gives
// CC << 16, 6600 in the middle and 33 at the bottom: 0xCC6633.
unsigned long RgbOf(platform::ColorRef colour)
{
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

} // namespace

// A message box draws its own caption with its title (its owner's when it is
// given none), with or without a window manager, and opens centred over its
// owner, wholly on the screen (1024 x 768) when the owner is near an edge.
TEST_F(X11DisplayTest, MessageBoxesHaveTheirTitleAndOpenCentredOverTheirOwner)
{
    platform::SetMessageBoxEcho(false);
    struct Case
    {
        platform::Rect owner; // left, top, width, height
        const char* caption;
        const char* shown;
    };
    // The first owner has room around it. The second has a box without a caption, which must show
    // the owner's "Saisie". The third ends exactly at the screen's corner, 824 + 200 = 1024 and
    // 668 + 100 = 768, so a box larger than it has to be pushed back inside.
    const Case cases[] = {
        {{500, 300, 400, 300}, "Question", "Question"},
        {{50, 60, 300, 200}, "", "Saisie"},
        {{824, 668, 200, 100}, "Bord", "Bord"},
    };
    const std::string name = server->Name();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shown);
        HWND owner = platform::CreateWindowEx(0, "TestRecorder", "Saisie", platform::WS_POPUP | platform::WS_CAPTION,
                                              c.owner.left, c.owner.top, c.owner.right, c.owner.bottom, nullptr,
                                              nullptr, nullptr, nullptr);
        platform::ShowWindow(owner, platform::SW_SHOW);
        WaitShown(owner);
        platform::Rect frame;
        platform::GetWindowRect(owner, &frame);
        // Handed to the search as the window to pass over: in the second case the owner and its
        // box bear the same title.
        const ::Window ownerNative = x11->GetNativeWindow(owner);
        // Filled by the user's task and checked on the test thread after get(). The defaults make
        // a check fail if a step was not reached.
        struct Seen
        {
            bool shown = false;
            int x = 0, y = 0, width = 0, height = 0;
            unsigned long captionPixel = 0;
            int titlePixels = 0;
        };
        auto user = std::async(std::launch::async, [&] {
            Seen seen;
            ::Display* client = XOpenDisplay(name.c_str());
            if (!client)
                return seen;
            ::Window box = 0;
            (void)testsupport::WaitUntil([&] { return (box = FindTitled(client, c.shown, ownerNative)) != 0; });
            if (box)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(300)); // drawn
                XWindowAttributes attributes{};
                ::Window child = 0;
                XGetWindowAttributes(client, box, &attributes);
                // The attributes give a position relative to the parent window; this asks for the
                // corner on the screen, which is what the centring is measured by.
                XTranslateCoordinates(client, box, DefaultRootWindow(client), 0, 0, &seen.x, &seen.y, &child);
                seen.width = attributes.width;
                seen.height = attributes.height;
                if (XImage* image = XGetImage(client, box, 0, 0, static_cast<unsigned>(attributes.width), 19,
                                              AllPlanes, ZPixmap))
                {
                    // Samples the caption near its right end, away from the title, and takes that
                    // as the background colour. The letters are then sought in rows 3 to 15 and
                    // columns 6 to 79, 962 pixels of which more than ten must differ from it.
                    seen.captionPixel = XGetPixel(image, attributes.width - 4, 10) & 0xFFFFFF;
                    // The title's letters: pixels of the caption's left part off its colour.
                    for (int y = 3; y < 16; ++y)
                        for (int x = 6; x < 80; ++x)
                            seen.titlePixels += (XGetPixel(image, x, y) & 0xFFFFFF) != seen.captionPixel ? 1 : 0;
                    XDestroyImage(image);
                }
                seen.shown = true;
                // Sent even when the picture could not be read, because the MessageBox call on the
                // test thread returns once the box has been answered.
                const KeyCode code = XKeysymToKeycode(client, XK_Return);
                XTestFakeKeyEvent(client, code, True, 0);
                XTestFakeKeyEvent(client, code, False, 0);
                XSync(client, False);
            }
            XCloseDisplay(client);
            return seen;
        });
        EXPECT_EQ(platform::MessageBox(owner, "Enregistrer la saisie en cours ?", c.caption, platform::MB_OK),
                  platform::IDOK);
        const Seen seen = user.get();
        ASSERT_TRUE(seen.shown) << "no box titled " << c.shown;
        EXPECT_EQ(seen.captionPixel, RgbOf(platform::GetSysColor(platform::COLOR_ACTIVECAPTION)));
        EXPECT_GT(seen.titlePixels, 10) << "no title drawn in the caption";
        EXPECT_GE(seen.x, 0);
        EXPECT_GE(seen.y, 0);
        EXPECT_LE(seen.x + seen.width, 1024);
        EXPECT_LE(seen.y + seen.height, 768);
        // Centred over the owner, as far as the screen allows.
        const int centreX = (frame.left + frame.right) / 2, centreY = (frame.top + frame.bottom) / 2;
        // For the third owner the centre is (824 + 1024) / 2 = 924. A box 300 wide would start at
        // 774 and end past the edge, so the expected left is held at 1024 - 300 = 724. Two pixels
        // are allowed for rounding.
        EXPECT_NEAR(seen.x, std::clamp(centreX - seen.width / 2, 0, 1024 - seen.width), 2);
        EXPECT_NEAR(seen.y, std::clamp(centreY - seen.height / 2, 0, 768 - seen.height), 2);
        // The owner must be gone before the next round. Each one is titled "Saisie", and the
        // search passes over the current owner alone, so one left behind could be taken for the
        // box.
        platform::DestroyWindow(owner);
        PumpFor(100);
    }
    platform::ClearMessageBoxLog();
}

TEST_F(X11DisplayTest, LargeTextOfAnotherClientArrivesInPieces)
{
    std::string large;
    // Numbered lines make a lost, doubled or swapped piece visible. Just over 300000 bytes in
    // pieces of 65536 make four full ones, a shorter fifth and the empty one that ends the
    // transfer.
    for (int i = 0; large.size() < 300000; ++i)
        large += "ligne " + std::to_string(i) + " r\xC3\xA9sultat\n";
    std::atomic<bool> owning{false}, stop{false};
    // The other program answers with INCR and hands the text over in chunks.
    std::thread other([&] {
        ::Display* client = XOpenDisplay(server->Name().c_str());
        ASSERT_NE(client, nullptr);
        ::Window window = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 1, 1, 0, 0, 0);
        const Atom clipboard = XInternAtom(client, "CLIPBOARD", False);
        const Atom utf8 = XInternAtom(client, "UTF8_STRING", False);
        const Atom incr = XInternAtom(client, "INCR", False);
        XSetSelectionOwner(client, clipboard, window, CurrentTime);
        XSync(client, False);
        owning = true;
        ::Window requestor = 0;
        Atom property = 0;
        std::size_t sent = 0;
        bool finished = false;
        constexpr std::size_t chunk = 65536;
        while (!stop)
        {
            XEvent event;
            if (!XPending(client))
            {
                pollfd descriptor{ConnectionNumber(client), POLLIN, 0};
                ::poll(&descriptor, 1, 10);
                continue;
            }
            XNextEvent(client, &event);
            // Serves a single transfer: once a requestor is known, further requests are passed
            // over.
            if (event.type == SelectionRequest && event.xselectionrequest.target == utf8 && !requestor)
            {
                requestor = event.xselectionrequest.requestor;
                property = event.xselectionrequest.property;
                // The deletions by which the requestor asks for more happen on its window, so this
                // client has to listen there. It does so before the announcement, or the first
                // deletion could slip by.
                XSelectInput(client, requestor, PropertyChangeMask);
                // A long, because Xlib takes items of format 32 as longs in memory. The property
                // has the type INCR and holds the size instead of the text, which tells the
                // requestor to expect pieces.
                long size = static_cast<long>(large.size());
                XChangeProperty(client, requestor, property, incr, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*>(&size), 1);
                XEvent reply{};
                reply.xselection.type = SelectionNotify;
                reply.xselection.requestor = requestor;
                reply.xselection.selection = clipboard;
                reply.xselection.target = utf8;
                reply.xselection.property = property;
                reply.xselection.time = event.xselectionrequest.time;
                XSendEvent(client, requestor, False, 0, &reply);
                XFlush(client);
            }
            else if (event.type == PropertyNotify && event.xproperty.window == requestor
                     && event.xproperty.atom == property && event.xproperty.state == PropertyDelete && !finished)
            {
                // Each deletion asks for the next chunk; an empty one ends.
                const std::size_t n = std::min(chunk, large.size() - sent);
                // Storing a piece raises a property notice as well, but with the state
                // PropertyNewValue. The test for PropertyDelete above keeps this thread from
                // answering its own writes and overwriting a piece not yet read.
                XChangeProperty(client, requestor, property, utf8, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(large.data() + sent), static_cast<int>(n));
                XFlush(client);
                sent += n;
                // When sent has reached the full size, n is 0 and the empty property just written
                // marks the end. The flag then keeps the deletion of that last one from starting
                // another round.
                finished = n == 0;
            }
        }
        XDestroyWindow(client, window);
        XCloseDisplay(client);
    });
    while (!owning)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    PumpFor(200);
    std::string got;
    EXPECT_TRUE(platform::Clipboard::GetText(&got));
    EXPECT_EQ(got.size(), large.size());
    // Compared as a plain truth value, so a difference does not print both texts of 300000 bytes;
    // the size check before it gives the first hint.
    EXPECT_TRUE(got == large);
    stop = true;
    other.join();
}

namespace
{

// Where the user has to click, in screen coordinates. The dialog procedure sets them on the test
// thread and the user's task reads them on its own, hence the atomics; -1 stands for a dialog that
// is not shown yet.
std::atomic<int> modalButtonX{-1}, modalButtonY{-1};

// Does from inside what OpenDialog does from outside: DialogBoxIndirectParam returns after the
// dialog has ended, so names and positions have to be noted while its messages pass through here.
platform::INT_PTR ModalDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        names[dialog] = "dialog";
        names[platform::GetDlgItem(dialog, IDC_PRESS)] = "button";
        names[platform::GetDlgItem(dialog, IDC_TEXT)] = "edit";
        return 1;
    }
    // The wParam is nonzero when the window is being shown and zero when it is hidden. The
    // button's place is taken now, with the dialog laid out, and its arrival lets the user's task
    // go on.
    if (message == platform::WM_SHOWWINDOW && wParam)
    {
        const platform::Point centre = CentreOnScreen(platform::GetDlgItem(dialog, IDC_PRESS));
        modalButtonX = centre.x;
        modalButtonY = centre.y;
    }
    if (message == platform::WM_COMMAND)
    {
        Record(dialog, message, wParam);
        // The button alone ends the dialog. Notices from the edit field are logged and answered
        // without closing it. The 77 comes back as the result of DialogBoxIndirectParam.
        if (platform::LOWORD(wParam) == IDC_PRESS)
            platform::EndDialog(dialog, 77);
        return 1;
    }
    return 0;
}

} // namespace

TEST_F(X11DisplayTest, ModalDialogKeepsInputFromItsOwner)
{
    HWND owner = platform::CreateWindowEx(0, "TestRecorder", "Propri\xE9taire", platform::WS_POPUP | platform::WS_CAPTION,
                                          600, 400, 300, 200, nullptr, nullptr, nullptr, nullptr);
    names[owner] = "owner";
    platform::ShowWindow(owner, platform::SW_SHOW);
    WaitShown(owner);
    platform::Rect frame;
    platform::GetWindowRect(owner, &frame);
    // Ten pixels in from the owner's lower right corner; for the frame created above, 600 + 300
    // and 400 + 200, that is (890, 590).
    const platform::Point onOwner{frame.right - 10, frame.bottom - 10};
    modalButtonX = modalButtonY = -1;
    messageLog.clear();
    const std::string name = server->Name();
    auto user = std::async(std::launch::async, [&] {
        ::Display* client = XOpenDisplay(name.c_str());
        if (!client)
            return false;
        ::Window box = 0;
        (void)testsupport::WaitUntil([&] { return (box = FindTitled(client, "Essai X11")) != 0 && modalButtonX >= 0; });
        auto click = [client](int x, int y) {
            XTestFakeMotionEvent(client, -1, x, y, 0);
            XTestFakeButtonEvent(client, 1, True, 0);
            XTestFakeButtonEvent(client, 1, False, 0);
            XSync(client, False);
            // Gives the modal loop on the test thread time to take this click before the next one
            // comes.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        };
        // The order carries the test: the owner is clicked while the dialog is up, and the second
        // click then ends it. The other way round the owner would be enabled again and would
        // rightly log the press.
        click(onOwner.x, onOwner.y); // behind the modal dialog: nothing happens
        click(modalButtonX, modalButtonY);
        XCloseDisplay(client);
        return box != 0;
    });
    const platform::INT_PTR result = platform::DialogBoxIndirectParam(nullptr, &dialogTemplate, owner, ModalDialogProc, 0);
    ASSERT_TRUE(user.get()) << "the dialog never showed";
    EXPECT_EQ(result, 77);
    std::string seen;
    for (const std::string& line : messageLog)
        seen += line + "\n";
    // The three searches go together. The owner heard no press, but the button's press and its
    // command are there, so the silence is not due to clicks that went astray.
    EXPECT_EQ(seen.find("owner LBUTTONDOWN"), std::string::npos) << seen;
    EXPECT_NE(seen.find("button LBUTTONDOWN"), std::string::npos) << seen;
    EXPECT_NE(seen.find("dialog COMMAND " + std::to_string(IDC_PRESS)), std::string::npos) << seen;
    EXPECT_TRUE(platform::IsWindowEnabled(owner)); // given back when the dialog ends
}

// Without a window manager a dialog that goes, hidden or destroyed, gives
// the keyboard back to its owner instead of leaving it on the root window.
TEST_F(X11DisplayTest, AClosedDialogGivesTheKeyboardBackToItsOwner)
{
    HWND owner = platform::CreateWindowEx(0, "TestRecorder", "Propri\xE9taire", platform::WS_POPUP | platform::WS_CAPTION,
                                          100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    platform::ShowWindow(owner, platform::SW_SHOW);
    WaitShown(owner);
    for (const bool destroy : {false, true})
    {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        HWND dialog = platform::CreateWindowEx(0, "TestRecorder", "Bo\xEEte", platform::WS_POPUP | platform::WS_CAPTION,
                                               150, 150, 200, 100, owner, nullptr, nullptr, nullptr);
        platform::ShowWindow(dialog, platform::SW_SHOW);
        WaitShown(dialog);
        const ::Window dialogId = x11->GetNativeWindow(dialog);
        // RevertToParent has the server pass the focus to the dialog's parent, the root window,
        // once the dialog is unmapped. Finding it on the owner afterwards therefore shows that the
        // layer moved it there.
        XSetInputFocus(peer, dialogId, RevertToParent, CurrentTime);
        XSync(peer, False);
        PumpFor(100);
        ::Window focused = 0;
        int revert = 0;
        XGetInputFocus(peer, &focused, &revert);
        // Checked before the dialog goes. If it never had the focus, the result after closing
        // would say nothing about giving it back.
        ASSERT_EQ(focused, dialogId);
        if (destroy)
            platform::DestroyWindow(dialog);
        else
            platform::ShowWindow(dialog, platform::SW_HIDE);
        PumpFor(150);
        XSync(peer, False);
        XGetInputFocus(peer, &focused, &revert);
        EXPECT_EQ(focused, x11->GetNativeWindow(owner));
        // The hidden dialog still exists and is removed here, so that the next round starts with
        // the owner alone.
        if (!destroy)
            platform::DestroyWindow(dialog);
    }
    platform::DestroyWindow(owner);
    PumpFor(50);
}

// A small window of its own over a large one, as the study window over the
// program's frame: the frame takes the keyboard without coming up (a window
// manager gives it so), and the layer puts it first among its windows. A
// click on the small window, which the screen still shows on top, reaches it.
TEST_F(X11DisplayTest, AClickReachesTheWindowTheScreenShowsUnderThePointer)
{
    HWND frame = platform::CreateWindowEx(0, "TestRecorder", "Cadre", platform::WS_POPUP | platform::WS_CAPTION, 100,
                                          100, 500, 400, nullptr, nullptr, nullptr, nullptr);
    names[frame] = "frame";
    platform::ShowWindow(frame, platform::SW_SHOW);
    WaitShown(frame);
    HWND study = platform::CreateWindowEx(0, "TestRecorder", "Etude", platform::WS_POPUP | platform::WS_CAPTION, 200,
                                          150, 200, 150, nullptr, nullptr, nullptr, nullptr);
    names[study] = "study";
    platform::ShowWindow(study, platform::SW_SHOW);
    WaitShown(study);
    // Moves the focus without touching the stacking order, which is how the server's order and the
    // layer's come to differ: the layer makes the frame active while the screen keeps the study
    // window on top.
    XSetInputFocus(peer, x11->GetNativeWindow(frame), RevertToParent, CurrentTime);
    XSync(peer, False);
    ASSERT_TRUE(PumpUntil([&] { return platform::GetActiveWindow() == frame; })) << "the frame never took the keyboard";
    messageLog.clear();
    platform::Rect box{};
    ASSERT_TRUE(platform::GetWindowRect(study, &box));
    // The study window covers 200 to 400 across and 150 to 300 down, so this is (260, 270). The
    // frame, 100 to 600 and 100 to 500, holds the same point, and the click could go to either.
    Click({box.left + 60, box.bottom - 30});
    const auto heard = [](const std::string& what)
    {
        // Matches the start of a line, so the name counts as well as the message and the wParam at
        // the end does not.
        for (const std::string& line : messageLog)
            if (line.rfind(what, 0) == 0)
                return true;
        return false;
    };
    // Ends on a press in either window. A click that went to the wrong one is thus reported at
    // once and not after the full limit.
    EXPECT_TRUE(PumpUntil([&] { return heard("study LBUTTONDOWN") || heard("frame LBUTTONDOWN"); }));
    EXPECT_TRUE(heard("study LBUTTONDOWN")) << ::testing::PrintToString(messageLog);
    EXPECT_FALSE(heard("frame LBUTTONDOWN")) << "the frame, hidden there, took the click";
    platform::DestroyWindow(study);
    platform::DestroyWindow(frame);
    PumpFor(50);
}

TEST_F(X11DisplayTest, QuickMovesEndWhereTheLayerPutTheWindow)
{
    HWND window = platform::CreateWindowEx(0, "TestRecorder", "Mouvements", platform::WS_POPUP | platform::WS_CAPTION,
                                           10, 10, 100, 100, nullptr, nullptr, nullptr, nullptr);
    platform::ShowWindow(window, platform::SW_SHOW);
    WaitShown(window);
    // No messages are pumped between the moves, so the server's notices of the earlier ones arrive
    // after the last. That one, with i = 5, sets 10 + 100 = 110, 10 + 50 = 60, 100 + 200 = 300 and
    // 100 + 150 = 250, the numbers checked below.
    for (int i = 1; i <= 5; ++i)
        platform::MoveWindow(window, 10 + 20 * i, 10 + 10 * i, 100 + 40 * i, 100 + 30 * i, true);
    PumpFor(400);
    // Settled: the server's notices of the earlier sizes do not move it again.
    messageLog.clear();
    PumpFor(300);
    EXPECT_TRUE(messageLog.empty()) << messageLog.size() << " messages, first " << messageLog.front();
    platform::Rect frame;
    platform::GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, 110);
    EXPECT_EQ(frame.top, 60);
    EXPECT_EQ(frame.right - frame.left, 300);
    EXPECT_EQ(frame.bottom - frame.top, 250);
    XWindowAttributes attributes;
    // The same four numbers are asked of the server, since the layer and the server could each
    // have settled on a rectangle of its own. The window is a direct child of the root, so its x
    // and y are screen positions.
    ASSERT_TRUE(XGetWindowAttributes(peer, x11->GetNativeWindow(window), &attributes));
    EXPECT_EQ(attributes.x, 110);
    EXPECT_EQ(attributes.y, 60);
    EXPECT_EQ(attributes.width, 300);
    EXPECT_EQ(attributes.height, 250);
}

namespace
{

// The override-redirect window the server shows at that screen point, 0 when none.
::Window FindPopupAt(::Display* client, int x, int y)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    ::Window found = 0;
    if (!XQueryTree(client, DefaultRootWindow(client), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i)
    {
        XWindowAttributes attributes;
        // A menu has no title to go by, so it is known by its exact upper left corner, by being
        // viewable and by override_redirect. The corner must be the point given to TrackPopupMenu.
        if (XGetWindowAttributes(client, children[i], &attributes) && attributes.override_redirect &&
            attributes.map_state == IsViewable && attributes.x == x && attributes.y == y)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

TEST_F(X11DisplayTest, PopupMenuShowsAndTakesTheUsersClick)
{
    HWND owner = platform::CreateWindowEx(0, "TestRecorder", "Menus", platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE,
                                          40, 40, 320, 240, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    WaitShown(owner);
    platform::HMENU menu = platform::CreatePopupMenu();
    platform::AppendMenu(menu, platform::MF_STRING, 100, "&Ouvrir\tCtrl+O");
    platform::AppendMenu(menu, platform::MF_SEPARATOR, 0, nullptr);
    platform::AppendMenu(menu, platform::MF_STRING, 102, "&Enregistrer");
    const std::string name = server->Name();
    // The user, in another client: waits for the menu, looks at it, clicks its third row.
    auto user = std::async(std::launch::async, [&] {
        ::Display* client = XOpenDisplay(name.c_str());
        if (!client)
            return false;
        ::Window popup = 0;
        (void)testsupport::WaitUntil([&] { return (popup = FindPopupAt(client, 100, 100)) != 0; });
        if (popup)
        {
            // The menu is viewable before it has necessarily been painted; the pause is for the
            // picture saved next.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            SaveScreenshot(client, popup, std::string(SUITE_OUTPUT_DIR) + "/x11-popupmenu.png");
            // Rows: 2-22 "Ouvrir", 22-29 the separator, 29-49 "Enregistrer".
            XTestFakeMotionEvent(client, -1, 130, 100 + 40, 0);
            // The menu's corner is at (100, 100), so the pointer at (130, 140) is 40 down inside
            // it, within the rows 29 to 49 of the last entry, whose command is 102.
            XTestFakeButtonEvent(client, 1, True, 0);
            XTestFakeButtonEvent(client, 1, False, 0);
            XSync(client, False);
        }
        XCloseDisplay(client);
        return popup != 0;
    });
    // Blocks until the user's task has clicked. TPM_RETURNCMD makes the chosen command the return
    // value instead of a message to the owner.
    const int chosen = platform::TrackPopupMenu(menu, platform::TPM_RETURNCMD, 100, 100, 0, owner, nullptr);
    EXPECT_TRUE(user.get()) << "the menu never showed";
    EXPECT_EQ(chosen, 102);
    platform::DestroyMenu(menu);
}

// A dialog without a caption (a side panel) is a window the window manager
// keeps, above its owner and under the dialogs opened after it: not an
// override-redirect window, which would stand over every dialog and hide
// the one that has the keys. Drop lists, menus and tips stay the layer's.
TEST_F(X11DisplayTest, ACaptionlessDialogIsAWindowOfItsOwnAndADropListTheLayers)
{
    HWND owner = platform::CreateWindowEx(0, "TestRecorder", "Principale", platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE,
                                          40, 40, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    WaitShown(owner);
    // A copy of the shared template, so the missing caption stays with this test. It still points
    // at the same dialogItems and therefore has the same controls.
    platform::DialogTemplate panelTemplate = dialogTemplate;
    panelTemplate.name = "TEST_X11_PANEL";
    panelTemplate.style = platform::WS_POPUP | platform::WS_VISIBLE;
    HWND panel = platform::CreateDialogIndirectParam(nullptr, &panelTemplate, owner, DialogProc, 0);
    ASSERT_NE(panel, nullptr);
    WaitShown(panel);
    HWND list = platform::CreateWindowEx(platform::WS_EX_TOOLWINDOW, "TestRecorder", "", platform::WS_POPUP, 60, 60, 80, 80,
                                         owner, nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    // Shown without being activated, as a drop list is, so the panel does not lose its place as
    // the active window.
    platform::ShowWindow(list, platform::SW_SHOWNOACTIVATE);
    WaitShown(list);
    struct Case
    {
        HWND window;
        const char* what;
        bool layers;
    };
    // Both windows lack a caption; what differs is that one is a dialog and the other a tool
    // window. The layers field says which of them should be override-redirect.
    for (const Case& c : {Case{panel, "the panel", false}, Case{list, "the drop list", true}})
    {
        const ::Window native = x11->GetNativeWindow(c.window);
        ASSERT_NE(native, 0u) << c.what;
        XWindowAttributes attributes;
        ASSERT_TRUE(XGetWindowAttributes(peer, native, &attributes)) << c.what;
        EXPECT_EQ(attributes.override_redirect != 0, c.layers) << c.what;
        ::Window transientFor = 0;
        // The hint is what tells a window manager to keep a window above its owner. It is asked of
        // both kinds, although a window manager leaves override-redirect windows alone.
        EXPECT_TRUE(XGetTransientForHint(peer, native, &transientFor)) << c.what;
        EXPECT_EQ(transientFor, x11->GetNativeWindow(owner)) << c.what << " stays with its owner";
    }
    DestroyAllWindows();
}

namespace
{

// The message loop waits on the display's connection: input of the server
// ends the wait at once however long it was given (a loop that only looked
// now and then read a key typed through a mapping given for a moment after
// the mapping had changed again).
TEST_F(X11DisplayTest, TheWaitForInputEndsAsSoonAsTheServerSendsSome)
{
    HWND window = platform::CreateWindowEx(0, "TestRecorder", "Attente", platform::WS_POPUP | platform::WS_CAPTION, 100,
                                           100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    platform::ShowWindow(window, platform::SW_SHOW);
    WaitShown(window);
    // Empties what showing the window brought in. An event left over from that would end the wait
    // below and prove nothing.
    PumpFor(100);
    XEvent note{};
    note.xclient.type = ClientMessage;
    note.xclient.window = x11->GetNativeWindow(window);
    // A message type made up for the test, with no meaning to the layer: its arrival on the
    // connection is what has to end the wait.
    note.xclient.message_type = XInternAtom(peer, "TEST_X11_NOTE", False);
    note.xclient.format = 32;
    ASSERT_NE(XSendEvent(peer, note.xclient.window, False, 0, &note), 0);
    // After this round trip the server has passed the message on, so the wait below begins with
    // input already on its way.
    XSync(peer, False);
    // A display that did not watch its connection would sleep out the whole wait.
    EXPECT_EQ(x11->WaitForInput(600000), 1);
    platform::DestroyWindow(window);
    PumpFor(50);
}

} // namespace
