/*
 * Checks how multi-line edit controls wrap, number, measure and scroll their lines. The helpers
 * read lines, caret and positions back through edit messages, and measure text with the control's
 * own font, so expected breaks are computed instead of written down. Wrapping tests compare the
 * displayed lines with those measurements after creation, resizing and font changes, and also
 * follow keys and clicks across the breaks. The scroll fixture fills an edit with 30 numbered
 * lines and checks that the first shown line and the scroll bar agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/edit/Edit.h"
#include "platform/controls/edit/EditState.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

constexpr int WrapId = 30;
// Each accented letter is one byte here, so character positions and byte offsets are the same. The
// text has no hard breaks: any second line comes from wrapping.
const char* const Prose =
    "Les enqu\xEAteurs notent chaque r\xE9ponse avec soin, puis la saisie reprend les questionnaires un par un "
    "pendant que les superviseurs comparent les totaux du jour.";

// Gives the edit the focus, which the key tests need, and clears the notices last so that those
// sent while it was being set up don't count.
HWND MakeMulti(const char* text, DWORD style, Rect rect = {10, 10, 190, 150})
{
    HWND parent = MakeParent();
    HWND e = MakeControl(EditClassName, text, ES_MULTILINE | WS_BORDER | style, WrapId, rect, parent);
    SetFocus(e);
    Pump();
    Notices().clear();
    return e;
}

int LineCount(HWND e) { return static_cast<int>(SendMessage(e, EM_GETLINECOUNT, 0, 0)); }
int LineIndex(HWND e, int line) { return static_cast<int>(SendMessage(e, EM_LINEINDEX, static_cast<WPARAM>(line), 0)); }
// Reads the end of the selection. This is the caret only when nothing is selected or the selection
// was extended forwards.
int Caret(HWND e)
{
    DWORD from = 0, to = 0;
    SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    return static_cast<int>(to);
}

std::string LineText(HWND e, int line)
{
    char buffer[512] = {};
    // EM_GETLINE expects the buffer's size in its first two bytes and needn't terminate the text,
    // so the string is built from the returned count.
    WORD size = sizeof buffer;
    std::memcpy(buffer, &size, sizeof size);
    LRESULT n = SendMessage(e, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer));
    return std::string(buffer, static_cast<size_t>(n));
}

std::vector<std::string> Lines(HWND e)
{
    std::vector<std::string> lines;
    for (int i = 0; i < LineCount(e); ++i)
        lines.push_back(LineText(e, i));
    return lines;
}

// Pixels of a text in the edit's font, measured as the control measures.
int Width(HWND e, const std::string& text)
{
    controls::ClientDC dc(e);
    auto ends = dc->GetCharacterEnds(text);
    // The last entry is the right edge of the final character, which makes it the width of the
    // whole text. An empty text has no entries.
    return ends.empty() ? 0 : ends.back();
}

// Must stay in step with the room the control itself uses for wrapping: the client width less a
// margin on both sides and one more pixel.
int WrapWidth(HWND e)
{
    Rect client;
    GetClientRect(e, &client);
    return client.Width() - 2 * controls::EditMargin - 1;
}

std::string TrimRight(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

std::string Join(const std::vector<std::string>& lines)
{
    std::string all;
    for (const auto& l : lines)
        all += l;
    return all;
}

// Each line fits, ends after a blank, and the next word would not have fitted.
void ExpectGreedyWrap(HWND e, const std::string& text)
{
    auto lines = Lines(e);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(Join(lines), text);
    int width = WrapWidth(e);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
    {
        SCOPED_TRACE("line " + std::to_string(i) + ": " + lines[i]);
        // Blanks at the end of a line may hang past the edge, so they are trimmed before
        // measuring. The last line is left out of the loop because no word follows it.
        EXPECT_LE(Width(e, TrimRight(lines[i])), width);
        ASSERT_FALSE(lines[i].empty());
        EXPECT_EQ(lines[i].back(), ' ');
        std::string nextWord = lines[i + 1].substr(0, lines[i + 1].find(' '));
        // The blanks are kept here, since the next word would have come after them. This is what
        // rules out a break made too early.
        EXPECT_GT(Width(e, lines[i] + nextWord), width);
    }
}

TEST(EditWrap, LinesBreakAfterTheBlanksBeforeAWordThatWouldPassTheWidth)
{
    HWND e = MakeMulti(Prose, 0);
    ExpectGreedyWrap(e, Prose);
    // The line messages count displayed lines.
    auto lines = Lines(e);
    EXPECT_EQ(LineIndex(e, 1), static_cast<int>(lines[0].size()));
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, static_cast<WPARAM>(LineIndex(e, 1)), 0), static_cast<LRESULT>(lines[1].size()));
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, static_cast<WPARAM>(LineIndex(e, 2) + 1), 0), 2);
    EXPECT_EQ(LineIndex(e, LineCount(e)), -1);
}

TEST(EditWrap, OnlyMultiLineEditsWithoutAutoScrollWrap)
{
    struct Case
    {
        const char* name;
        DWORD style;
        bool wraps;
    };
    const Case cases[] = {
        {"multi-line", ES_MULTILINE, true},
        {"multi-line with ES_AUTOHSCROLL", ES_MULTILINE | ES_AUTOHSCROLL, false},
        {"single line", ES_AUTOHSCROLL, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HWND parent = MakeParent();
        // MakeMulti isn't used because it adds ES_MULTILINE, which would turn the single-line case
        // into a multi-line one.
        HWND e = MakeControl(EditClassName, Prose, c.style | WS_BORDER, WrapId, {10, 10, 190, 150}, parent);
        EXPECT_EQ(LineCount(e) > 1, c.wraps);
    }
}

TEST(EditWrap, AWordWiderThanTheLineIsCutWhereItMust)
{
    // With no blank to break at, the word is cut between letters. Each full line must hold as many
    // as fit: one more "m" would pass the width.
    std::string word(60, 'm');
    HWND e = MakeMulti(word.c_str(), 0, {10, 10, 110, 150});
    auto lines = Lines(e);
    ASSERT_GT(lines.size(), 1u);
    EXPECT_EQ(Join(lines), word);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_LE(Width(e, lines[i]), WrapWidth(e));
        EXPECT_GT(Width(e, lines[i] + "m"), WrapWidth(e));
    }
}

TEST(EditWrap, HardBreaksStayAndEmptyLinesCount)
{
    HWND e = MakeMulti("un\r\n\r\ndeux\r\n", 0);
    EXPECT_EQ(Lines(e), (std::vector<std::string>{"un", "", "deux", ""}));
    EXPECT_EQ(LineIndex(e, 3), 12);
}

TEST(EditWrap, ResizingAndANewFontWrapAgain)
{
    HWND e = MakeMulti(Prose, 0);
    int narrow = LineCount(e);
    // SWP_NOMOVE makes the zero position ignored, so only the size changes.
    SetWindowPos(e, nullptr, 0, 0, 400, 140, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    int wide = LineCount(e);
    EXPECT_LT(wide, narrow);
    ExpectGreedyWrap(e, Prose);

    LogFont big;
    big.height = -24;
    big.faceName = "DejaVu Sans";
    FontHandle font = CreateFontIndirect(big);
    SendMessage(e, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), 1);
    EXPECT_GT(LineCount(e), wide);
    ExpectGreedyWrap(e, Prose);
    // The font is destroyed when its handle leaves scope at the end of the test, so the control
    // goes back to its default font first.
    SendMessage(e, WM_SETFONT, 0, 0);
}

TEST(EditWrap, HomeEndAndArrowsFollowTheDisplayedLines)
{
    HWND e = MakeMulti(Prose, 0);
    int second = LineIndex(e, 1), third = LineIndex(e, 2);
    SendMessage(e, EM_SETSEL, static_cast<WPARAM>(second + 3), second + 3);
    HeadlessDisplay::PressKey(VK_HOME);
    Pump();
    EXPECT_EQ(Caret(e), second);
    // End stays on the line: the caret sits at the wrap and shows at the line's end.
    HeadlessDisplay::PressKey(VK_END);
    Pump();
    EXPECT_EQ(Caret(e), third);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 1);
    HeadlessDisplay::PressKey(VK_HOME);
    Pump();
    EXPECT_EQ(Caret(e), second);
    HeadlessDisplay::PressKey(VK_DOWN);
    Pump();
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 2);
    EXPECT_EQ(Caret(e), third);
    HeadlessDisplay::PressKey(VK_UP, KeyShift);
    Pump();
    DWORD from = 0, to = 0;
    SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(std::make_pair(static_cast<int>(from), static_cast<int>(to)), std::make_pair(second, third));
}

TEST(EditWrap, ClicksAndPositionsUseTheDisplayedLines)
{
    HWND e = MakeMulti(Prose, 0);
    int second = LineIndex(e, 1);
    LRESULT at = SendMessage(e, EM_POSFROMCHAR, static_cast<WPARAM>(second), 0);
    Point p{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    LRESULT first = SendMessage(e, EM_POSFROMCHAR, 0, 0);
    EXPECT_GT(p.y, GET_Y_LPARAM(first));
    EXPECT_EQ(p.x, GET_X_LPARAM(first));
    // The point is moved slightly right and down to fall inside the character instead of on its
    // corner. The low word of the answer is the character index and the high word the displayed
    // line.
    LRESULT hit = SendMessage(e, EM_CHARFROMPOS, 0, MAKELPARAM(static_cast<unsigned>(p.x + 1), static_cast<unsigned>(p.y + 2)));
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(hit)), second);
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(hit)), 1);
    // A click far right of the first line ends there, not at the next line's start.
    HeadlessDisplay::ClickWindow(e, Point{170, GET_Y_LPARAM(first) + 2});
    Pump();
    EXPECT_EQ(Caret(e), second);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 0);
    // The text's length is still a valid caret position, so the first position refused is one past
    // it.
    EXPECT_EQ(SendMessage(e, EM_POSFROMCHAR, static_cast<WPARAM>(std::strlen(Prose) + 1), 0), -1);
}

TEST(EditWrap, FormattedLinesMarkSoftBreaks)
{
    HWND e = MakeMulti("un deux trois quatre cinq six sept huit neuf dix onze douze\r\nfin", 0, {10, 10, 110, 150});
    std::string plain = TextOf(e);
    EXPECT_TRUE(SendMessage(e, EM_FMTLINES, 1, 0));
    std::string formatted = TextOf(e);
    EXPECT_EQ(static_cast<LRESULT>(formatted.size()), SendMessage(e, WM_GETTEXTLENGTH, 0, 0));
    size_t soft = 0;
    std::string undone = formatted;
    // Each soft break is marked with \r\r\n. Erasing the marks must give the plain text back, with
    // the real \r\n left in place.
    for (size_t at; (at = undone.find("\r\r\n")) != std::string::npos; ++soft)
        undone.erase(at, 3);
    EXPECT_EQ(undone, plain);
    // N displayed lines have N - 1 breaks between them. One of these is the hard break before
    // "fin", which leaves N - 2 soft ones.
    EXPECT_EQ(soft, static_cast<size_t>(LineCount(e) - 2));
    SendMessage(e, EM_FMTLINES, 0, 0);
    EXPECT_EQ(TextOf(e), plain);
}

TEST(EditWrap, TabsGoToTheStopsSet)
{
    // ES_AUTOHSCROLL turns wrapping off, so both tabs stay on one line.
    HWND e = MakeMulti("a\tb\tc", ES_AUTOHSCROLL);
    controls::ClientDC dc(e);
    int ave = dc->GetTextMetrics().aveCharWidth;
    auto xOf = [&](int pos) { return GET_X_LPARAM(SendMessage(e, EM_POSFROMCHAR, static_cast<WPARAM>(pos), 0)); };
    int origin = xOf(0);
    // By default every 32 dialog units.
    EXPECT_EQ(xOf(2) - origin, 32 * ave / 4);
    // Stops are in dialog units, a quarter of the average character width each, and count from the
    // start of the text. With an average width of 8 pixels, stop 20 lies at 40 pixels and stop 60
    // at 120.
    const int stops[] = {20, 60};
    EXPECT_TRUE(SendMessage(e, EM_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops)));
    EXPECT_EQ(xOf(2) - origin, 20 * ave / 4);
    EXPECT_EQ(xOf(4) - origin, 60 * ave / 4);
    EXPECT_FALSE(SendMessage(e, EM_SETTABSTOPS, 2, 0));
}

class EditScroll : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string text;
        for (int i = 0; i < 30; ++i)
            text += "ligne " + std::to_string(i) + (i < 29 ? "\r\n" : "");
        e = MakeMulti(text.c_str(), WS_VSCROLL | ES_AUTOVSCROLL, {10, 10, 200, 100});
        Rect client;
        GetClientRect(e, &client);
        controls::ClientDC dc(e);
        visible = (client.Height() - 2) / dc->GetTextMetrics().height;
        // The scroll tests need more lines than fit. A fatal failure in SetUp keeps the test body
        // from running.
        ASSERT_LT(visible, 30);
    }

    int First() const { return static_cast<int>(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0)); }
    int BarPos() const { return GetScrollPos(e, SB_VERT); }

    HWND e = nullptr;
    int visible = 0;
};

TEST_F(EditScroll, TheBarFollowsTheFirstShownLine)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    ASSERT_TRUE(GetScrollInfo(e, SB_VERT, &info));
    // Lines are numbered from 0, so 30 lines give a maximum of 29. With a page of `visible` lines,
    // the last reachable position is 29 - visible + 1, the 30 - visible used below.
    EXPECT_EQ(info.nMax, 29);
    EXPECT_EQ(static_cast<int>(info.nPage), visible);

    struct Step
    {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        int first;
    };
    // Each step starts where the one before it stopped: 3, one down to 4, then a page up that is
    // held at 0. Scrolling past the end likewise stays at 30 - visible. The rows can't be
    // reordered without new expected values.
    const Step steps[] = {
        {"line scroll", EM_LINESCROLL, 0, 3, 3},
        {"line down", WM_VSCROLL, SB_LINEDOWN, 0, 4},
        {"page up", WM_VSCROLL, SB_PAGEUP, 0, 0},
        {"bottom", WM_VSCROLL, SB_BOTTOM, 0, 30 - visible},
        {"past the end", EM_LINESCROLL, 0, 10, 30 - visible},
        {"thumb", WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0, 7},
        {"scroll message", EM_SCROLL, SB_LINEUP, 0, 6},
        {"top", WM_VSCROLL, SB_TOP, 0, 0},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        SendMessage(e, s.message, s.wParam, s.lParam);
        EXPECT_EQ(First(), s.first);
        EXPECT_EQ(BarPos(), s.first);
    }
    auto codes = CodesOf(WrapId);
    EXPECT_NE(std::count(codes.begin(), codes.end(), EN_VSCROLL), 0);
}

TEST_F(EditScroll, TheCaretIsKeptInSight)
{
    HeadlessDisplay::PressKey(VK_END, KeyControl);
    Pump();
    EXPECT_EQ(First(), 30 - visible);
    EXPECT_EQ(BarPos(), 30 - visible);
    SendMessage(e, EM_SETSEL, 0, 0);
    EXPECT_EQ(First(), 0);
    // EM_LINESCROLL moves the view and leaves the caret at position 0, so EM_SCROLLCARET has to
    // bring the first line back.
    SendMessage(e, EM_LINESCROLL, 0, 12);
    SendMessage(e, EM_SCROLLCARET, 0, 0);
    EXPECT_EQ(First(), 0);
}

} // namespace
