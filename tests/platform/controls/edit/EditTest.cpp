/*
 * Exercises single-line and multi-line edits through typed keys, mouse drags, the clipboard and
 * direct messages. MakeEdit returns a focused edit with an empty notice list, so codes counted
 * later come from the test's own actions. Selection reads the range back, with two equal ends
 * meaning a bare caret. Typed keys and injected mouse input need a Pump before the state is read,
 * while SendMessage takes effect at once. Clipboard tests put their own text there before reading
 * it.
 */
#include <gtest/gtest.h>

#include "tests/platform/controls/ControlTestSupport.h"
#include "platform/controls/edit/Edit.h"
#include "platform/display/Clipboard.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

constexpr int EditId = 20;

HWND MakeEdit(DWORD style, const char* text = "")
{
    HWND parent = MakeParent();
    HWND e = MakeControl(EditClassName, text, style | WS_BORDER | WS_TABSTOP, EditId, {10, 10, 300, 34}, parent);
    // Typed text goes to the window with the focus. Pumping and then clearing drops the notices
    // caused by the setup, without which exact counts such as the 18 codes below would be off.
    SetFocus(e);
    Pump();
    Notices().clear();
    return e;
}

std::pair<int, int> Selection(HWND e)
{
    DWORD from = 0, to = 0;
    // The ends are fetched through the two pointers rather than from the message result, which
    // packs them into 16 bits each.
    SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    return {static_cast<int>(from), static_cast<int>(to)};
}

TEST(Edit, TypingInsertsAtTheCaretAndNotifies)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL);
    HeadlessDisplay::TypeText("hello");
    Pump();
    EXPECT_EQ(TextOf(e), "hello");
    EXPECT_EQ(Selection(e), std::make_pair(5, 5));
    HeadlessDisplay::PressKey(VK_HOME);
    HeadlessDisplay::TypeText("Oh ");
    HeadlessDisplay::PressKey(VK_END);
    HeadlessDisplay::PressKey(VK_BACK);
    Pump();
    EXPECT_EQ(TextOf(e), "Oh hell");
    // Each change: EN_UPDATE before it shows, EN_CHANGE after.
    auto codes = CodesOf(EditId);
    // Nine changes make 18 codes: five letters, then three characters, then one Backspace, with
    // two codes for each. Home and End change no text and add none.
    ASSERT_EQ(codes.size(), 18u);
    EXPECT_EQ(codes[0], EN_UPDATE);
    EXPECT_EQ(codes[1], EN_CHANGE);
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
}

TEST(Edit, ShiftArrowsSelectAndTypingReplacesTheSelection)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL, "abcdef");
    SendMessage(e, EM_SETSEL, 1, 1);
    HeadlessDisplay::PressKey(VK_RIGHT, KeyShift);
    HeadlessDisplay::PressKey(VK_RIGHT, KeyShift);
    Pump();
    // The caret started after "a", so two steps select "bc", which the X then replaces.
    EXPECT_EQ(Selection(e), std::make_pair(1, 3));
    HeadlessDisplay::TypeText("X");
    Pump();
    EXPECT_EQ(TextOf(e), "aXdef");
    HeadlessDisplay::PressKey(VK_HOME, KeyShift);
    Pump();
    // The caret stood at 2, after the X. Selecting back to the start still reports the smaller end
    // first.
    EXPECT_EQ(Selection(e), std::make_pair(0, 2));
}

TEST(Edit, MouseDragSelects)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL, "abcdefghij");
    // Dragged past the right edge: the capture keeps the moves coming.
    Point from{3, 12}, to{400, 12};
    ClientToScreen(e, &from);
    ClientToScreen(e, &to);
    // The edit is 290 pixels wide, so x = 400 is well outside it. The press at x = 3 lands before
    // the first character, and the drag has to take all ten.
    InjectMouse(WM_LBUTTONDOWN, from);
    Pump();
    InjectMouse(WM_MOUSEMOVE, to);
    InjectMouse(WM_LBUTTONUP, to);
    Pump();
    EXPECT_EQ(Selection(e), std::make_pair(0, 10));
}

TEST(Edit, CutCopyPasteAndUndoGoThroughTheClipboard)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL, "one two");
    SendMessage(e, EM_SETSEL, 0, 3);
    HeadlessDisplay::PressKey('C', KeyControl);
    Pump();
    std::string clip;
    ASSERT_TRUE(Clipboard::GetText(&clip));
    EXPECT_EQ(clip, "one");
    // The caret goes to the end of the text, so the paste appends instead of replacing the copied
    // word.
    SendMessage(e, EM_SETSEL, 7, 7);
    HeadlessDisplay::PressKey('V', KeyControl);
    Pump();
    EXPECT_EQ(TextOf(e), "one twoone");
    HeadlessDisplay::PressKey('Z', KeyControl);
    Pump();
    EXPECT_EQ(TextOf(e), "one two");
    // Undoing again redoes.
    SendMessage(e, WM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(e), "one twoone");
    // In "one twoone" the range 3 to 7 is " two", so the cut leaves "oneone".
    SendMessage(e, EM_SETSEL, 3, 7);
    SendMessage(e, WM_CUT, 0, 0);
    EXPECT_EQ(TextOf(e), "oneone");
    ASSERT_TRUE(Clipboard::GetText(&clip));
    EXPECT_EQ(clip, " two");
}

TEST(Edit, PastedAccentsArriveInTheCodePage)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL);
    // The clipboard holds UTF-8, where each accented letter takes two bytes. The edit holds one
    // byte per character, so five bytes become three.
    ASSERT_TRUE(Clipboard::SetText("\xC3\xA9t\xC3\xA9"));  // "été" in UTF-8
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(e), "\xE9t\xE9");
}

TEST(Edit, StylesFilterWhatIsTyped)
{
    struct Case
    {
        const char* name;
        DWORD style;
        const char* typed;
        const char* expected;
    };
    // The number style drops the letters and keeps what follows them, so "a1b2" gives "12". The
    // case styles convert letters instead of refusing them.
    const Case cases[] = {
        {"number only", ES_NUMBER, "a1b2", "12"},
        {"upper case", ES_UPPERCASE, "abC", "ABC"},
        {"lower case", ES_LOWERCASE, "AbC", "abc"},
        {"read-only", ES_READONLY, "abc", "init"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The read-only edit starts with text, so that the case shows the typing leaving it as it
        // was.
        HWND e = MakeEdit(c.style | ES_AUTOHSCROLL, (c.style & ES_READONLY) ? "init" : "");
        HeadlessDisplay::TypeText(c.typed);
        Pump();
        EXPECT_EQ(TextOf(e), c.expected);
    }
}

TEST(Edit, TheLimitStopsTypingAndPasting)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL);
    SendMessage(e, EM_LIMITTEXT, 4, 0);
    HeadlessDisplay::TypeText("abcdef");
    Pump();
    EXPECT_EQ(TextOf(e), "abcd");
    auto codes = CodesOf(EditId);
    // The limit is four, so "e" and "f" are refused one by one, each with its own notice.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 2);
    SendMessage(e, EM_SETSEL, 1, 3);
    ASSERT_TRUE(Clipboard::SetText("WXYZ"));
    SendMessage(e, WM_PASTE, 0, 0);
    // Replacing two of the four characters leaves room for two, so the paste is cut to "WX" rather
    // than refused.
    EXPECT_EQ(TextOf(e), "aWXd");
}

TEST(Edit, PasswordsAreNeverCopied)
{
    HWND e = MakeEdit(ES_PASSWORD | ES_AUTOHSCROLL, "secret");
    // A marker on the clipboard: if the copy or the cut went through, this text would be gone.
    ASSERT_TRUE(Clipboard::SetText("before"));
    // From 0 to -1 selects the whole text.
    SendMessage(e, EM_SETSEL, 0, -1);
    SendMessage(e, WM_COPY, 0, 0);
    SendMessage(e, WM_CUT, 0, 0);
    std::string clip;
    ASSERT_TRUE(Clipboard::GetText(&clip));
    EXPECT_EQ(clip, "before");
    EXPECT_EQ(TextOf(e), "secret");
    EXPECT_EQ(SendMessage(e, EM_GETPASSWORDCHAR, 0, 0), '*');
}

TEST(Edit, MultiLineKeepsLinesAndMovesBetweenThem)
{
    HWND parent = MakeParent();
    HWND e = MakeControl(EditClassName, "first\r\nsecond line\r\nthird", ES_MULTILINE | ES_WANTRETURN | WS_BORDER, EditId,
                         {10, 10, 300, 120}, parent);
    SetFocus(e);
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 7);
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 7, 0), 11);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 20, 0), 2);
    SendMessage(e, EM_SETSEL, 5, 5);
    HeadlessDisplay::PressKey(VK_RIGHT);  // over the line break in one step
    HeadlessDisplay::PressKey(VK_RETURN);
    Pump();
    // Right moved the caret from 5 to 7, past both break characters. Return then put a new break
    // before "second line", leaving an empty line between.
    EXPECT_EQ(TextOf(e), "first\r\n\r\nsecond line\r\nthird");
    HeadlessDisplay::PressKey(VK_BACK);  // the whole break goes
    HeadlessDisplay::PressKey(VK_DOWN);
    HeadlessDisplay::PressKey(VK_END, KeyShift);
    Pump();
    EXPECT_EQ(Selection(e), std::make_pair(20, 25));
    char buffer[32] = {};
    // EM_GETLINE reads the buffer's size from its first 16-bit word. The size 32 fits in the low
    // byte, and the zeroed buffer supplies the high one. The copied line gets no closing zero, so
    // the string below is built with its length.
    buffer[0] = static_cast<char>(sizeof buffer);
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buffer)), 11);
    EXPECT_EQ(std::string(buffer, 11), "second line");
}

TEST(Edit, SetTextResetsSelectionAndUndo)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL);
    HeadlessDisplay::TypeText("ab");
    Pump();
    EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
    // Text set from outside is a new starting point: the undo step, the modified flag and the
    // selection are all reset, but EN_CHANGE is still sent.
    SetWindowText(e, "new");
    EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(Selection(e), std::make_pair(0, 0));
    EXPECT_EQ(GetWindowTextLength(e), 3);
    const auto changed = CodesOf(EditId);
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed.back(), EN_CHANGE);
    // A focus change notifies too.
    SetFocus(GetParent(e));
    const auto left = CodesOf(EditId);
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(left.back(), EN_KILLFOCUS);
}

TEST(Edit, BadArgumentsChangeNothing)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL, "abc");
    // Null buffers, a line past the end and a null replacement text must leave the edit as it was.
    EXPECT_EQ(SendMessage(e, WM_GETTEXT, 0, 0), 0);
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 5, 0), 0);
    SendMessage(e, EM_REPLACESEL, 0, 0);
    SendMessage(e, EM_SETSEL, 100, 200);
    // Both ends lay beyond the text and are pulled back to its length, 3.
    EXPECT_EQ(Selection(e), std::make_pair(3, 3));
    EXPECT_EQ(TextOf(e), "abc");
}

TEST(Edit, TakesTheTextColourItsParentGives)
{
    HWND parent = MakeParent();
    HWND coloured = MakeControl(EditClassName, "MMMMMMMM", WS_BORDER, ColouredEditId, {10, 10, 150, 30}, parent);
    HWND plain = MakeControl(EditClassName, "MMMMMMMM", WS_BORDER, 87, {10, 40, 150, 60}, parent);
    // It has the same id as the coloured edit, so the disabled state is what makes the difference.
    HWND disabled = MakeControl(EditClassName, "MMMMMMMM", WS_BORDER | WS_DISABLED, ColouredEditId, {10, 70, 150, 90}, parent);
    auto image = RenderWindowImage(parent);
    ASSERT_TRUE(image);
    auto blueInk = [&](HWND h) { return HasBlueInk(*image, parent, h); };
    EXPECT_TRUE(blueInk(coloured));
    EXPECT_FALSE(blueInk(plain)) << "an edit its parent leaves alone keeps the system colours";
    EXPECT_FALSE(blueInk(disabled)) << "a disabled text stays grey";
}

} // namespace
