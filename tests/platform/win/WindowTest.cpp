#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "TestWindows.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Display.h"
#include "platform/win/DropFiles.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"

using namespace platform;
using testwin::Join;
using testwin::Log;
using testwin::Name;
using testwin::Trace;

namespace {

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override { testwin::Reset(); }
    void TearDown() override { testwin::Reset(); }

    HWND Top(const char* name, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE)
    {
        HWND h = CreateWindowEx(0, "Recorder", name, style, 100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
        Name(h, name);
        return h;
    }
    HWND Child(HWND parent, const char* name, int id, DWORD style = WS_CHILD | WS_VISIBLE)
    {
        HWND h = CreateWindowEx(0, "Recorder", name, style, 10, 10, 50, 20, parent,
                                reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
        Name(h, name);
        return h;
    }
};

TEST_F(WindowTest, CreationSendsCreateThenSizeAndMove)
{
    HWND top = Top("top", WS_OVERLAPPED);
    ASSERT_NE(top, nullptr);
    std::vector<std::string> expected = {"top:" + std::to_string(WM_NCCREATE), "top:" + std::to_string(WM_CREATE),
                                         "top:" + std::to_string(WM_SIZE), "top:" + std::to_string(WM_MOVE)};
    EXPECT_EQ(Join(Trace({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE})), Join(expected));
    EXPECT_FALSE(IsWindowVisible(top));
}

TEST_F(WindowTest, UnknownClassOrMissingParentFails)
{
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateWindowEx(0, "Recorder", "", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateWindowEx(0, "Recorder", "", WS_CHILD, 0, 0, 10, 10, reinterpret_cast<HWND>(0x1234), nullptr,
                             nullptr, nullptr),
              nullptr);
}

TEST_F(WindowTest, DestructionSendsDestroyTopDownAndNcDestroyBottomUp)
{
    HWND top = Top("top");
    HWND a = Child(top, "a", 1);
    Child(a, "a1", 11);
    Child(top, "b", 2);
    Log().clear();
    ASSERT_TRUE(DestroyWindow(top));
    std::vector<std::string> expected = {
        "top:2", "a:2", "a1:2", "b:2", // WM_DESTROY, parents first, children in z-order
        "a1:130", "a:130", "b:130", "top:130", // WM_NCDESTROY, children first
    };
    EXPECT_EQ(Join(Trace({WM_DESTROY, WM_NCDESTROY})), Join(expected));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(a));
    // A stale handle is refused everywhere.
    EXPECT_FALSE(DestroyWindow(top));
    EXPECT_FALSE(SetWindowText(a, "x"));
    Rect r;
    EXPECT_FALSE(GetWindowRect(a, &r));
}

TEST_F(WindowTest, OwnedWindowsGoBeforeTheirOwner)
{
    HWND owner = Top("owner");
    HWND owned = CreateWindowEx(0, "Recorder", "owned", WS_POPUP, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
    Name(owned, "owned");
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    Log().clear();
    DestroyWindow(owner);
    EXPECT_EQ(Join(Trace({WM_DESTROY})), Join({"owned:2", "owner:2"}));
}

TEST_F(WindowTest, TreeTextAndGeometry)
{
    HWND top = Top("top", WS_POPUP | WS_BORDER | WS_VISIBLE);
    HWND child = Child(top, "c", 7);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_TRUE(IsChild(top, child));
    EXPECT_EQ(GetDlgCtrlID(child), 7);
    EXPECT_EQ(GetWindow(top, GW_CHILD), child);

    ASSERT_TRUE(SetWindowText(child, "Libell\xE9"));
    char text[32];
    EXPECT_EQ(GetWindowText(child, text, sizeof text), 7);
    EXPECT_STREQ(text, "Libell\xE9");
    EXPECT_EQ(GetWindowText(child, text, 4), 3); // cut to the buffer
    EXPECT_STREQ(text, "Lib");

    Rect client;
    GetClientRect(top, &client);
    EXPECT_EQ(client, (Rect{0, 0, 298, 198})); // a one-pixel border on each side
    Rect childRect;
    GetWindowRect(child, &childRect);
    EXPECT_EQ(childRect, (Rect{111, 111, 161, 131}));
    Point p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p, (Point{111, 111}));
    EXPECT_EQ(WindowFromPoint(Point{120, 120}), child);
    EXPECT_EQ(WindowFromPoint(Point{200, 200}), top);

    Log().clear();
    MoveWindow(child, 20, 30, 80, 40, true);
    EXPECT_EQ(Join(Trace({WM_SIZE, WM_MOVE})), Join({"c:5", "c:3"}));
    ASSERT_FALSE(Log().empty());
    const auto& size = Log()[0];
    (void)size;
    GetClientRect(child, &client);
    EXPECT_EQ(client, (Rect{0, 0, 80, 40}));
}

TEST_F(WindowTest, PostedMessagesKeepTheirOrderAndSentOnesComeFirst)
{
    HWND top = Top("top");
    testwin::PumpPending();
    Log().clear();
    for (unsigned i = 0; i < 5; ++i)
        ASSERT_TRUE(PostMessage(top, WM_USER + i, i, 0));
    SendMessage(top, WM_USER + 100, 0, 0); // sent: handled at once
    testwin::PumpPending();
    std::vector<std::string> expected;
    expected.push_back("top:" + std::to_string(WM_USER + 100));
    for (unsigned i = 0; i < 5; ++i)
        expected.push_back("top:" + std::to_string(WM_USER + i));
    std::vector<UINT> wanted;
    for (unsigned i = 0; i <= 100; ++i)
        wanted.push_back(WM_USER + i);
    EXPECT_EQ(Join(Trace(wanted)), Join(expected));
    EXPECT_FALSE(PostMessage(reinterpret_cast<HWND>(0x999), WM_USER, 0, 0));
}

std::atomic<bool> answered{false};

TEST_F(WindowTest, MessageFromAnotherThreadRunsOnTheWindowsThread)
{
    HWND top = Top("top");
    LRESULT result = 0;
    bool postedFromThere = false;
    answered = false;
    std::thread other([&] {
        postedFromThere = PostMessage(top, WM_USER + 7, 0, 0);
        result = SendMessage(top, WM_GETTEXTLENGTH, 0, 0);
        answered = true;
    });
    // The sender waits until this thread takes messages.
    EXPECT_TRUE(testwin::PumpUntil([] { return answered.load(); }));
    other.join();
    EXPECT_TRUE(postedFromThere);
    EXPECT_EQ(result, 3);
    testwin::PumpPending();
    EXPECT_EQ(Trace({WM_USER + 7}).size(), 1u);
}

TEST_F(WindowTest, QuitEndsGetMessageAfterPostedMessages)
{
    HWND top = Top("top");
    testwin::PumpPending();
    ASSERT_TRUE(PostMessage(top, WM_USER, 0, 0));
    PostQuitMessage(3);
    MSG msg;
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_USER);
    while (msg.message == WM_PAINT || msg.message == WM_USER)
        if (GetMessage(&msg, nullptr, 0, 0) == 0)
            break;
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

int timerTicks = 0;

TEST_F(WindowTest, TimersFireInTheLoopUntilKilled)
{
    HWND top = Top("top");
    timerTicks = 0;
    ASSERT_EQ(SetTimer(top, 513, 10, nullptr), 513u);
    ASSERT_TRUE(testwin::PumpUntil([] {
        timerTicks = 0;
        for (const auto& s : Log())
            if (s.message == WM_TIMER && s.wParam == 513)
                ++timerTicks;
        return timerTicks >= 3;
    }));
    EXPECT_TRUE(KillTimer(top, 513));
    EXPECT_FALSE(KillTimer(top, 513));
    Log().clear();
    testwin::PumpUntil([] { return false; }, 60);
    EXPECT_TRUE(Trace({WM_TIMER}).empty());
}

TEST_F(WindowTest, TimerProcedureIsCalled)
{
    static int calls = 0;
    calls = 0;
    UINT_PTR id = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(testwin::PumpUntil([] { return calls >= 2; }));
    KillTimer(nullptr, id);
}

TEST_F(WindowTest, FocusMovesWithKillAndSetFocus)
{
    HWND top = Top("top");
    HWND a = Child(top, "a", 1);
    HWND b = Child(top, "b", 2);
    SetFocus(a);
    Log().clear();
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(Join(Trace({WM_KILLFOCUS, WM_SETFOCUS})), Join({"a:8", "b:7"}));
    // A disabled window cannot take the focus; disabling the focus window takes it away.
    EnableWindow(a, false);
    EXPECT_EQ(SetFocus(a), nullptr);
    EXPECT_EQ(GetFocus(), b);
    EnableWindow(b, false);
    EXPECT_EQ(GetFocus(), nullptr);
    // Destroying the focus window moves the focus away first.
    EnableWindow(a, true);
    SetFocus(a);
    DestroyWindow(a);
    EXPECT_NE(GetFocus(), a);
}

TEST_F(WindowTest, FocusIntoAnotherTopLevelWindowTellsEachLoserOnce)
{
    HWND one = Top("one");
    HWND a = Child(one, "a", 1);
    HWND two = Top("two");
    HWND b = Child(two, "b", 2);
    SetFocus(a);
    Log().clear();
    // Activating "two" hands its focus to "two" itself first; that window,
    // not "a" a second time, is the one losing it to "b".
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(GetFocus(), b);
    auto trace = Trace({WM_KILLFOCUS, WM_SETFOCUS});
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](const std::string& e) { return e.rfind("a:", 0) == 0; }), 1);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "b:7");
    EXPECT_NE(std::find(trace.begin(), trace.end(), "two:8"), trace.end());
}

TEST_F(WindowTest, CaptureTakesTheMouseAndIsReleasedWithNotice)
{
    HWND top = Top("top");
    HWND a = Child(top, "a", 1);
    HWND b = Child(top, "b", 2);
    MoveWindow(b, 100, 10, 50, 20, true);
    testwin::PumpPending();
    SetCapture(a);
    Log().clear();
    // The press lands over b but goes to a, in a's coordinates.
    Point inB{10, 5};
    ClientToScreen(b, &inB);
    InjectMouse(WM_LBUTTONDOWN, inB);
    testwin::PumpPending();
    auto downs = Trace({WM_LBUTTONDOWN});
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], "a:" + std::to_string(WM_LBUTTONDOWN));
    Point expected = inB;
    ScreenToClient(a, &expected);
    for (const auto& s : Log())
        if (s.message == WM_LBUTTONDOWN)
        {
            EXPECT_EQ(GET_X_LPARAM(s.lParam), expected.x);
            EXPECT_EQ(GET_Y_LPARAM(s.lParam), expected.y);
        }
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Join(Trace({WM_CAPTURECHANGED})), Join({"a:533"}));
    InjectMouse(WM_LBUTTONUP, inB);
    testwin::PumpPending();
    const auto ups = Trace({WM_LBUTTONUP});
    ASSERT_FALSE(ups.empty());
    EXPECT_EQ(ups.back(), "b:" + std::to_string(WM_LBUTTONUP));
    // Destroying the capture window releases the capture.
    SetCapture(b);
    DestroyWindow(b);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowTest, KeysBecomeCharactersWithShiftState)
{
    HWND top = Top("top");
    HWND a = Child(top, "a", 1);
    SetFocus(a);
    Log().clear();
    HeadlessDisplay::TypeText("aB1");
    HeadlessDisplay::PressKey('C', KeyControl);
    testwin::PumpPending();
    std::string chars;
    for (const auto& s : Log())
        if (s.message == WM_CHAR && s.hwnd == a)
            chars += static_cast<char>(s.wParam);
    EXPECT_EQ(chars, std::string("aB1\x03"));
    // Alt makes system keys, and Alt+F4 closes a top-level window.
    SetFocus(nullptr);
    SetActiveWindow(top);
    HeadlessDisplay::PressKey(VK_F4, KeyAlt);
    testwin::PumpPending();
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(WindowTest, DoubleClickNeedsTheClassStyle)
{
    HWND top = Top("top");
    testwin::PumpPending();
    Log().clear();
    HeadlessDisplay::DoubleClickWindow(top, Point{50, 50});
    testwin::PumpPending();
    EXPECT_EQ(Trace({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}).size(), 2u);
    EXPECT_EQ(Trace({WM_LBUTTONDBLCLK}).size(), 1u);
}

TEST_F(WindowTest, WheelGoesToTheFocusIn120Steps)
{
    HWND top = Top("top");
    SetFocus(top);
    Log().clear();
    HeadlessDisplay::Wheel(Point{150, 150}, -2);
    testwin::PumpPending();
    bool seen = false;
    for (const auto& s : Log())
        if (s.message == WM_MOUSEWHEEL)
        {
            seen = true;
            EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(s.wParam), -240);
        }
    EXPECT_TRUE(seen);
}

TEST_F(WindowTest, TheWheelGoesToTheFocusOfTheMomentItIsTaken)
{
    HWND top = Top("top");
    HWND a = Child(top, "a", 1);
    HWND b = Child(top, "b", 2);
    SetFocus(a);
    testwin::PumpPending();
    Log().clear();
    Point inA{5, 5};
    ClientToScreen(a, &inA);
    HeadlessDisplay::Wheel(inA, 1);
    SetFocus(b);
    testwin::PumpPending();
    const std::string wheel = std::to_string(WM_MOUSEWHEEL);
    // (A child that does not scroll hands the wheel to its parent.)
    EXPECT_EQ(Trace({WM_MOUSEWHEEL}), (std::vector<std::string>{"b:" + wheel, "top:" + wheel}));
    // With no focus, the window under its point then: a has gone meanwhile.
    SetFocus(nullptr);
    Log().clear();
    HeadlessDisplay::Wheel(inA, -1);
    DestroyWindow(a);
    testwin::PumpPending();
    ASSERT_EQ(WindowFromPoint(inA), b);
    EXPECT_EQ(Trace({WM_MOUSEWHEEL}), (std::vector<std::string>{"b:" + wheel, "top:" + wheel}));
}

TEST_F(WindowTest, LeaveAndHoverByRequest)
{
    HWND top = Top("top");
    HWND a = Child(top, "a", 1);
    testwin::PumpPending();
    Point inA{5, 5};
    ClientToScreen(a, &inA);
    HeadlessDisplay::MoveMouse(inA);
    TRACKMOUSEEVENT t;
    t.dwFlags = TME_LEAVE | TME_HOVER;
    t.hwndTrack = a;
    t.dwHoverTime = 10;
    ASSERT_TRUE(TrackMouseEvent(&t));
    ASSERT_TRUE(testwin::PumpUntil([] { return !Trace({WM_MOUSEHOVER}).empty(); }));
    HeadlessDisplay::MoveMouse(Point{inA.x + 200, inA.y + 100});
    testwin::PumpPending();
    EXPECT_EQ(Trace({WM_MOUSELEAVE}).size(), 1u);
}

TEST_F(WindowTest, PaintingComesWhenTheQueueIsEmptyAndValidates)
{
    HWND top = Top("top");
    testwin::PumpPending();
    Log().clear();
    Rect r{0, 0, 10, 10};
    InvalidateRect(top, &r, true);
    ASSERT_TRUE(PostMessage(top, WM_USER, 0, 0));
    testwin::PumpPending();
    EXPECT_EQ(Join(Trace({WM_USER, WM_PAINT})), Join({"top:1024", "top:15"}));
    Rect update;
    EXPECT_FALSE(GetUpdateRect(top, &update, false));
}

// A window that paints over its children (no WS_CLIPCHILDREN) has the ones
// it covers paint again after it, also one that painted itself first (a view
// brought up to date while its window opens); a window that clips them
// leaves them be.
TEST_F(WindowTest, ChildrenCoveredByTheirParentsPaintingPaintAgainAfterIt)
{
    for (bool clips : {false, true})
    {
        HWND top = Top("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE | (clips ? WS_CLIPCHILDREN : 0u));
        HWND covered = Child(top, "covered", 1);
        HWND apart = CreateWindowEx(0, "Recorder", "apart", WS_CHILD | WS_VISIBLE, 200, 120, 40, 20, top, nullptr,
                                    nullptr, nullptr);
        Name(apart, "apart");
        testwin::PumpPending();
        Log().clear();
        Rect r{0, 0, 100, 60};
        InvalidateRect(top, &r, true);
        InvalidateRect(covered, nullptr, true);
        ASSERT_TRUE(UpdateWindow(covered));
        testwin::PumpPending();
        const std::vector<std::string> expected = clips ? std::vector<std::string>{"covered:15", "top:15"}
                                                        : std::vector<std::string>{"covered:15", "top:15", "covered:15"};
        EXPECT_EQ(Join(Trace({WM_PAINT})), Join(expected)) << (clips ? "clips" : "paints over");
        DestroyWindow(top);
    }
}

// A window class of the tests, registered by the first test that needs it.
bool RegisterClassOnce(const char* name, WNDPROC procedure)
{
    if (WNDCLASS known; GetClassInfo(name, &known))
        return true;
    WNDCLASS made{};
    made.lpfnWndProc = procedure;
    made.lpszClassName = name;
    return RegisterClass(made) != 0;
}

// A child that paints itself all red: what of it shows in its top-level
// window's buffer is its own painting.
LRESULT Swatch(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m != WM_PAINT)
        return DefWindowProc(h, m, w, l);
    PAINTSTRUCT ps;
    if (HDC dc = BeginPaint(h, &ps))
    {
        Rect r;
        GetClientRect(h, &r);
        dc->FillRect(r, MakeColorRef(255, 0, 0));
        EndPaint(h, &ps);
    }
    return 0;
}

// A top-level window given a new size (the user dragged its border) paints
// into a new buffer: a child it clips and does not move shows its own
// painting again, not the buffer's blank, whichever way the size went.
TEST_F(WindowTest, ChildrenLeftInPlacePaintAgainWhenTheirTopLevelWindowIsResized)
{
    ASSERT_TRUE(RegisterClassOnce("Swatch", Swatch));
    struct Case
    {
        const char* name;
        int width, height;
    };
    for (const Case& resize : {Case{"larger", 420, 300}, Case{"smaller", 200, 150}, Case{"wider only", 380, 200}})
    {
        HWND top = Top("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN);
        HWND field = CreateWindowEx(0, "Swatch", "", WS_CHILD | WS_VISIBLE, 20, 20, 60, 30, top, nullptr, nullptr, nullptr);
        testwin::PumpPending();
        Point inside{30, 15};
        ASSERT_TRUE(ClientToScreen(field, &inside));
        Rect frame;
        GetWindowRect(top, &frame);
        auto pixelOfField = [&] {
            auto buffer = GetWindowBuffer(top);
            return buffer ? buffer->Row(inside.y - frame.top)[inside.x - frame.left] & 0xFFFFFFu : 0u;
        };
        constexpr std::uint32_t Red = 0xFF0000u;
        ASSERT_EQ(pixelOfField(), Red) << "the field painted itself";
        ASSERT_TRUE(SetWindowPos(top, nullptr, 0, 0, resize.width, resize.height, SWP_NOMOVE | SWP_NOZORDER));
        testwin::PumpPending();
        EXPECT_EQ(pixelOfField(), Red) << resize.name;
        DestroyWindow(top);
    }
}

// A child window that moves (a frame laying out its work area) takes its own
// children along on the screen: a captioned window inside it shows its
// caption at its new place, not the pixels left from before.
TEST_F(WindowTest, ACaptionMovedWithItsParentIsPaintedAgain)
{
    ASSERT_TRUE(RegisterClassOnce("PlainHolder", DefWindowProc));
    HWND top = Top("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN);
    ASSERT_TRUE(SetWindowPos(top, nullptr, 0, 0, 600, 500, SWP_NOMOVE | SWP_NOZORDER));
    HWND holder = CreateWindowEx(0, "PlainHolder", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 500, 400, top,
                                 nullptr, nullptr, nullptr);
    HWND captioned = CreateWindowEx(0, "PlainHolder", "title", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_CLIPSIBLINGS,
                                    40, 40, 300, 200, holder, nullptr, nullptr, nullptr);
    testwin::PumpPending();
    ASSERT_TRUE(MoveWindow(holder, 0, 30, 500, 400, true));
    testwin::PumpPending();
    Rect frame, child;
    GetWindowRect(top, &frame);
    GetWindowRect(captioned, &child);
    auto buffer = GetWindowBuffer(top);
    ASSERT_NE(buffer, nullptr);
    const auto rgb = [](ColorRef c) {
        return static_cast<std::uint32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
    };
    const std::uint32_t captions[] = {rgb(GetSysColor(COLOR_ACTIVECAPTION)), rgb(GetSysColor(COLOR_INACTIVECAPTION))};
    // The middle of the new caption lies below the old one: only a caption painted again shows there.
    const int x = (child.left + child.right) / 2 - frame.left, y = child.top + 12 - frame.top;
    const std::uint32_t shown = buffer->Row(y)[x] & 0xFFFFFFu;
    EXPECT_TRUE(shown == captions[0] || shown == captions[1]) << std::hex << shown;
    DestroyWindow(top);
}

TEST_F(WindowTest, DroppedFilesGoToTheWindowThatAcceptsThem)
{
    HWND top = Top("top");
    HWND a = Child(top, "a", 1);
    testwin::PumpPending();
    EXPECT_FALSE(HeadlessDisplay::DropFiles(a, Point{5, 5}, {"/tmp/x.que"})); // nobody accepts files
    DragAcceptFiles(top, true);
    Log().clear();
    ASSERT_TRUE(HeadlessDisplay::DropFiles(a, Point{5, 5}, {"/tmp/x.que", "/tmp/\xE9t\xE9.hyp"}));
    testwin::PumpPending();
    HDROP drop = nullptr;
    for (const auto& s : Log())
        if (s.message == WM_DROPFILES && s.hwnd == top)
            drop = reinterpret_cast<HDROP>(s.wParam);
    ASSERT_NE(drop, nullptr);
    // DefWindowProc let the drop go: the handle is no longer readable.
    EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0), 0u);
}

TEST_F(WindowTest, DropHandleGivesTheFilesAndThePoint)
{
    static std::vector<std::string> files;
    static Point at;
    files.clear();
    WNDCLASS wc;
    wc.lpszClassName = "DropTarget";
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m != WM_DROPFILES)
            return DefWindowProc(h, m, w, l);
        auto drop = reinterpret_cast<HDROP>(w);
        UINT n = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
        for (UINT i = 0; i < n; ++i)
        {
            char path[64];
            DragQueryFile(drop, i, path, sizeof path);
            files.push_back(path);
        }
        DragQueryPoint(drop, &at);
        DragFinish(drop);
        return 0;
    };
    (void)RegisterClass(wc);
    HWND target = CreateWindowEx(WS_EX_ACCEPTFILES, "DropTarget", "", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(HeadlessDisplay::DropFiles(target, Point{7, 8}, {"a.que", "b.hyp"}));
    testwin::PumpPending();
    EXPECT_EQ(files, (std::vector<std::string>{"a.que", "b.hyp"}));
    EXPECT_EQ(at, (Point{7, 8}));
    DestroyWindow(target);
}

TEST_F(WindowTest, ContextMenuFromMouseAndKeyboard)
{
    HWND top = Top("top");
    HWND a = Child(top, "a", 1);
    SetFocus(a);
    testwin::PumpPending();
    Log().clear();
    Point p{3, 4};
    ClientToScreen(a, &p);
    HeadlessDisplay::Click(p, WM_RBUTTONDOWN);
    HeadlessDisplay::PressKey(VK_APPS);
    testwin::PumpPending();
    std::vector<LPARAM> points;
    for (const auto& s : Log())
        if (s.message == WM_CONTEXTMENU && s.hwnd == a)
            points.push_back(s.lParam);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(GET_X_LPARAM(points[0]), p.x);
    EXPECT_EQ(GET_Y_LPARAM(points[0]), p.y);
    EXPECT_EQ(points[1], -1); // from the keyboard
    // A child that does not take it passes it to its parent.
    EXPECT_FALSE(Trace({WM_CONTEXTMENU}).empty());
    const auto menus = Trace({WM_CONTEXTMENU});
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(menus.back(), "top:123");
}

TEST_F(WindowTest, RegisteredMessagesAreStableByName)
{
    UINT a = RegisterWindowMessage("SuiteTestMessage");
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage("suitetestmessage"), a);
    EXPECT_NE(RegisterWindowMessage("OtherMessage"), a);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

} // namespace

// A Ctrl pressed while no window has the focus is still down for the key
// that comes once a window has it (an accelerator such as Ctrl+Q right after
// a window was activated).
TEST_F(WindowTest, AModifierPressedWithoutAFocusHoldsForTheNextKey)
{
    ASSERT_EQ(GetActiveWindow(), nullptr);
    ASSERT_EQ(GetFocus(), nullptr);
    InjectKey(VK_CONTROL, true);
    HWND top = Top("top");
    HWND a = Child(top, "a", 1);
    SetFocus(a);
    InjectKey('Q', true);
    bool seen = false;
    short control = 0;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
    {
        if (m.message == WM_KEYDOWN && m.wParam == 'Q')
        {
            seen = true;
            control = GetKeyState(VK_CONTROL);
        }
        DispatchMessage(&m);
    }
    EXPECT_TRUE(seen);
    EXPECT_LT(control, 0);
    InjectKey('Q', false);
    InjectKey(VK_CONTROL, false);
    testwin::PumpPending();
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

// A panel owned by the main window and shown over it: the main window
// activated again (a window it owned has closed) comes up behind the panel,
// which still takes the clicks on it.
TEST_F(WindowTest, AnOwnerActivatedStaysBehindTheWindowsItOwns)
{
    HWND main = Top("main");
    HWND panel = CreateWindowEx(0, "Recorder", "", WS_POPUP | WS_VISIBLE, 150, 150, 100, 80, main, nullptr, nullptr,
                                nullptr);
    Name(panel, "panel");
    HWND result = CreateWindowEx(0, "Recorder", "result", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 300, 200,
                                 main, nullptr, nullptr, nullptr);
    Name(result, "result");
    testwin::PumpPending();
    ASSERT_EQ(GetActiveWindow(), result);
    DestroyWindow(result);
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(GetTopWindow(nullptr), panel);
    EXPECT_EQ(WindowFromPoint(Point{200, 190}), panel);
    BringWindowToTop(main);
    EXPECT_EQ(WindowFromPoint(Point{200, 190}), panel);
    EXPECT_EQ(WindowFromPoint(Point{120, 120}), main);
    DestroyWindow(main);
}

// A frame owned by the main window (the text workshop's) closes while Ctrl+Q
// waits in the queue: the owner gets the activation and the focus back, and
// the keys, as plain keys with Ctrl down.
TEST_F(WindowTest, KeysTypedAsAnOwnedFrameClosesReachItsOwner)
{
    HWND main = Top("main");
    HWND frame = CreateWindowEx(0, "Recorder", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 150, 150, 300, 200, main,
                                nullptr, nullptr, nullptr);
    Name(frame, "frame");
    HWND pane = Child(frame, "pane", 1);
    SetFocus(pane);
    testwin::PumpPending();
    ASSERT_EQ(GetActiveWindow(), frame);
    Log().clear();
    InjectKey(VK_CONTROL, true);
    InjectKey('Q', true);
    DestroyWindow(frame);
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(GetFocus(), main);
    short control = 0;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
    {
        if (m.message == WM_KEYDOWN && m.wParam == 'Q')
            control = GetKeyState(VK_CONTROL);
        DispatchMessage(&m);
    }
    const std::string down = std::to_string(WM_KEYDOWN);
    EXPECT_EQ(Trace({WM_KEYDOWN, WM_SYSKEYDOWN}), (std::vector<std::string>{"main:" + down, "main:" + down}));
    EXPECT_LT(control, 0);
    InjectKey('Q', false);
    InjectKey(VK_CONTROL, false);
    testwin::PumpPending();
}

// Keys go to the window that has the focus when they are taken from the
// queue, not when they were struck: a key struck before the focus moves, and
// taken after, reaches the new focus; one taken while no window can have it
// is dropped, the key state kept.
TEST_F(WindowTest, KeysGoToTheFocusOfTheMomentTheyAreTaken)
{
    HWND top = Top("top");
    HWND a = Child(top, "a", 1);
    HWND b = Child(top, "b", 2);
    SetFocus(a);
    testwin::PumpPending();
    Log().clear();
    HeadlessDisplay::PressKey('K');
    SetFocus(b);
    testwin::PumpPending();
    const std::string down = std::to_string(WM_KEYDOWN), up = std::to_string(WM_KEYUP);
    EXPECT_EQ(Trace({WM_KEYDOWN, WM_KEYUP}), (std::vector<std::string>{"b:" + down, "b:" + up}));
    // With no focus, the active window hears them as system keys.
    SetFocus(nullptr);
    Log().clear();
    HeadlessDisplay::PressKey('K');
    testwin::PumpPending();
    EXPECT_EQ(Trace({WM_KEYDOWN, WM_SYSKEYDOWN}), (std::vector<std::string>{"top:" + std::to_string(WM_SYSKEYDOWN)}));

    DestroyWindow(top);
    ASSERT_EQ(GetFocus(), nullptr);
    ASSERT_EQ(GetActiveWindow(), nullptr);
    InjectKey(VK_SHIFT, true);
    testwin::PumpPending();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    HWND other = Top("other");
    SetFocus(other);
    testwin::PumpPending();
    Log().clear();
    InjectKey(VK_SHIFT, false);
    testwin::PumpPending();
    EXPECT_EQ(Trace({WM_KEYDOWN, WM_KEYUP}), (std::vector<std::string>{"other:" + up})) << "the dropped key stays dropped";
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

namespace {

// A screen that notes the size each top-level window has when it is shown
// (what the window system maps is what the user first sees), and whose input
// is waited for: it says input came at once.
class RecordingScreen final : public Display
{
public:
    const char* GetName() const override { return "screen"; }
    bool IsHeadless() const override { return false; }
    Size GetScreenSize() const override { return Size{1600, 1000}; }
    bool PumpEvents() override { return false; }
    int WaitForInput(int milliseconds) override
    {
        waits.push_back(milliseconds);
        return 1;
    }
    void WindowShown(HWND hwnd, bool shown) override
    {
        Rect rect{};
        if (shown && GetWindowRect(hwnd, &rect))
            sizes.push_back(Size{rect.Width(), rect.Height()});
    }
    std::vector<Size> sizes;
    std::vector<int> waits;
};

} // namespace

// A window shown maximised is mapped at the screen's size: mapped at its
// created size first, a window manager could keep that size (the frame then
// stays smaller than what it holds).
TEST_F(WindowTest, AWindowShownMaximisedIsMappedAtTheScreensSize)
{
    auto owned = std::make_unique<RecordingScreen>();
    RecordingScreen& display = *owned;
    SetDisplay(std::move(owned));
    HWND frame = Top("frame", WS_OVERLAPPEDWINDOW);
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    ASSERT_EQ(display.sizes.size(), 1u);
    EXPECT_EQ(display.sizes[0].cx, 1600);
    EXPECT_EQ(display.sizes[0].cy, 1000);
    EXPECT_TRUE(IsZoomed(frame));
    ShowWindow(frame, SW_RESTORE);
    Rect restored{};
    ASSERT_TRUE(GetWindowRect(frame, &restored));
    EXPECT_EQ(restored.Width(), 300);
    EXPECT_EQ(restored.Height(), 200);
    DestroyWindow(frame);
    testwin::Reset();
}

// The loop waits on the screen's input rather than sleeping blind, and goes
// on as soon as the screen says input came.
TEST_F(WindowTest, TheMessageLoopWaitsOnTheDisplaysInput)
{
    auto owned = std::make_unique<RecordingScreen>();
    RecordingScreen& display = *owned;
    SetDisplay(std::move(owned));
    WaitMessage();
    ASSERT_EQ(display.waits.size(), 1u) << "input came at the first wait";
    EXPECT_GT(display.waits[0], 0);
    EXPECT_LE(display.waits[0], 50);
    testwin::Reset();
}
