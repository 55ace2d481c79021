/*
 * Relays hand-built mouse messages to a tooltip window and checks when it shows, which text it
 * takes and what it notifies. Each test registers one tool on a new popup, shortens the initial
 * delay, relays a move and pumps until the tip is visible. The text comes from the tool itself or,
 * for a callback tool, from the parent's answer to a notification.
 */
#include <gtest/gtest.h>

#include "tests/platform/controls/ControlTestSupport.h"
#include "core/text/String.h"
#include "platform/controls/Button.h"
#include "platform/controls/bars/Tooltip.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

// Kept at namespace scope so that the lambdas given to PumpUntil can read it without a capture.
// Each test stores its own tooltip here before using it.
HWND tip = nullptr;

TEST(Tooltip, AsksForTheTextOfACallbackToolAfterTheDelay)
{
    HWND parent = MakeParent();
    HWND button = MakeControl(ButtonClassName, "?", BS_PUSHBUTTON, 90, {10, 10, 60, 30}, parent);
    tip = CreateWindowEx(WS_EX_TOPMOST, TooltipClassName, "", WS_POPUP, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    TOOLINFO tool;
    // With this flag uId holds a window handle, and the whole button is the tool. No rectangle is
    // needed.
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = parent;
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = LPSTR_TEXTCALLBACK;
    ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_FALSE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool)));  // once only
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 10);
    MSG move;
    // The relayed message must name the button, as that window is how the tooltip finds the tool.
    move.hwnd = button;
    move.message = WM_MOUSEMOVE;
    move.lParam = MAKELPARAM(5, 5);
    SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
    ASSERT_TRUE(PumpUntil([] { return IsWindowVisible(tip); }));
    // The parent answers with the handle in decimal followed by dots. The request's text field has
    // 80 bytes, which leaves 79 characters and the closing zero.
    std::string expected = "Aide " + std::to_string(reinterpret_cast<UINT_PTR>(button)) + std::string(100, '.');
    expected.resize(79);
    EXPECT_EQ(TextOf(tip), expected);
    EXPECT_NE(std::find(NotifyCodes().begin(), NotifyCodes().end(), TTN_SHOW), NotifyCodes().end());
    char buffer[16];
    tool.lpszText = buffer;
    // The 16-byte buffer takes 15 characters and a closing zero, and the zero isn't counted.
    EXPECT_EQ(SendMessage(tip, TTM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(&tool)), 15);
    EXPECT_EQ(std::string(buffer), expected.substr(0, 15));
    // A click takes the tip away.
    MSG click = move;
    click.message = WM_LBUTTONDOWN;
    SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&click));
    // SendMessage returns after the tooltip has handled the click, so no Pump is needed before
    // looking.
    EXPECT_FALSE(IsWindowVisible(tip));
    ASSERT_FALSE(NotifyCodes().empty());
    EXPECT_EQ(NotifyCodes().back(), TTN_POP);
    // The tool is found by its window and id, so deleting it needs no text.
    tool.lpszText = nullptr;
    SendMessage(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
}

TEST(Tooltip, ARectangleToolShowsItsOwnText)
{
    HWND parent = MakeParent();
    tip = CreateWindowEx(WS_EX_TOPMOST, TooltipClassName, "", WS_POPUP, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
    TOOLINFO tool;
    tool.hwnd = parent;
    // Here uId is a plain number, and the rectangle, in the parent's client coordinates, decides
    // what is hit.
    tool.uId = 7;
    tool.rect = Rect{100, 100, 200, 150};
    std::string text = "Zone";
    tool.lpszText = text.data();
    ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool)));
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 5);
    MSG move;
    move.hwnd = parent;
    move.message = WM_MOUSEMOVE;
    move.lParam = MAKELPARAM(50, 50);  // outside the tool
    SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
    Pump();
    EXPECT_FALSE(IsWindowVisible(tip));
    // This point lies within 100 to 200 across and 100 to 150 down; the earlier (50, 50) misses on
    // both axes.
    move.lParam = MAKELPARAM(150, 120);
    SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
    ASSERT_TRUE(PumpUntil([] { return IsWindowVisible(tip); }));
    EXPECT_EQ(TextOf(tip), "Zone");
    // The tool carries its own text, so the parent must not be asked for any.
    EXPECT_EQ(std::count(NotifyCodes().begin(), NotifyCodes().end(), TTN_GETDISPINFO), 0);
}

} // namespace

namespace {

TEST(Tooltip, TakesTheWideAnswerBeforeAskingForEightBitText)
{
    HWND parent = MakeParent();
    HWND button = MakeControl(ButtonClassName, "?", BS_PUSHBUTTON, 91, {10, 10, 60, 30}, parent);
    tip = CreateWindowEx(WS_EX_TOPMOST, TooltipClassName, "", WS_POPUP, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    // Gives the parent an answer to the wide request. The accented letter is outside ASCII, so the
    // conversion to the window's 8-bit text is tested too.
    WideTooltipAnswer() = u"Aide \u00e9tendue";
    TOOLINFO tool;
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = parent;
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = LPSTR_TEXTCALLBACK;
    ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool)));
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 10);
    MSG move;
    move.hwnd = button;
    move.message = WM_MOUSEMOVE;
    move.lParam = MAKELPARAM(5, 5);
    SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
    ASSERT_TRUE(PumpUntil([] { return IsWindowVisible(tip); }));
    // The expected text goes through String's own UTF-8 conversion, which saves writing the
    // accented letter as a fixed byte.
    EXPECT_EQ(TextOf(tip), std::string(String("Aide \xC3\xA9tendue").FromUTF8().GetText()));
    EXPECT_EQ(std::count(NotifyCodes().begin(), NotifyCodes().end(), TTN_GETDISPINFOW), 1);
    EXPECT_EQ(std::count(NotifyCodes().begin(), NotifyCodes().end(), TTN_GETDISPINFO), 0)
        << "a wide answer needs no 8-bit request";
    tool.lpszText = nullptr;
    SendMessage(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool));
}

} // namespace
