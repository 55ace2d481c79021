/*
 * Tests what a rich edit adds to a plain one: paragraph formats, 32-bit character ranges, event
 * masks, a background colour and streaming through callbacks. MakeRich gives a focused control
 * with both notice lists empty, and small helpers wrap the range and format messages. Paragraph
 * messages act on the current selection, so tests call SetRange before SetAlignment or GetFormat.
 * The streaming tests pass a Source as the cookie, and ReadSource or WriteSink moves its data and
 * can fail at a chosen call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/controls/ControlTestSupport.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/edit/EditState.h"
#include "platform/controls/edit/RichEdit.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

constexpr int Id = 40;

HWND MakeRich(const char* text, DWORD style = 0, Rect rect = {10, 10, 310, 150},
              const char* className = RichEditClassName)
{
    HWND parent = MakeParent();
    HWND e = MakeControl(className, text, ES_MULTILINE | WS_BORDER | style, Id, rect, parent);
    // Taking the focus can itself cause notices, so both lists are cleared after the pump and not
    // before.
    SetFocus(e);
    Pump();
    Notices().clear();
    NotifyCodes().clear();
    return e;
}

CHARRANGE GetRange(HWND e)
{
    CHARRANGE r;
    SendMessage(e, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
    return r;
}

void SetRange(HWND e, int from, int to)
{
    CHARRANGE r{from, to};
    SendMessage(e, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
}

// Acts on the paragraphs that the selection touches. The mask names the alignment alone, so their
// tab stops stay as they are.
bool SetAlignment(HWND e, WORD alignment)
{
    PARAFORMAT pf;
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = alignment;
    return SendMessage(e, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)) != 0;
}

// On return the mask tells which properties are the same across the whole selection. The alignment
// means something when its bit is set.
PARAFORMAT GetFormat(HWND e)
{
    PARAFORMAT pf;
    SendMessage(e, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
    return pf;
}

std::string AllText(HWND e)
{
    // One more byte than the length leaves room for the closing zero. The second resize cuts the
    // string to the count actually copied, which leaves that zero out.
    std::string text(static_cast<size_t>(SendMessage(e, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
    text.resize(static_cast<size_t>(SendMessage(e, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// The result packs x in the low word and y in the high one. The macro reads x as signed, since a
// scrolled position can be negative.
int XOf(HWND e, int pos) { return GET_X_LPARAM(SendMessage(e, EM_POSFROMCHAR, static_cast<WPARAM>(pos), 0)); }

int TextWidth(HWND e, const std::string& text)
{
    controls::ClientDC dc(e);
    // Each entry is the distance from the start of the text to the end of that character, so the
    // last one is the full width.
    auto ends = dc->GetCharacterEnds(text);
    return ends.empty() ? 0 : ends.back();
}

TEST(RichEdit, BothClassNamesMakeTheSameControl)
{
    for (const char* name : {RichEditClassName, RichEditClassicClassName})
    {
        SCOPED_TRACE(name);
        HWND e = MakeRich("abc", 0, {10, 10, 310, 150}, name);
        ASSERT_NE(e, nullptr);
        SetRange(e, 0, -1);
        EXPECT_EQ(GetRange(e).cpMax, 3);
        // The rich edit's own limit, until EM_EXLIMITTEXT raises it.
        EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 32767);
        SendMessage(e, EM_EXLIMITTEXT, 0, 0xFFFFFF);
        EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 0xFFFFFF);
    }
}

TEST(RichEdit, ParagraphsAlignAsTheirFormatSays)
{
    HWND e = MakeRich("gauche\r\ncentre\r\ndroite");
    Rect client;
    GetClientRect(e, &client);
    // The width that lines are aligned in: the client area less a margin on both sides and one
    // more pixel.
    int band = client.Width() - 2 * controls::EditMargin - 1;
    // "gauche" starts at 0, "centre" at 8 and "droite" at 16, as each break takes two positions. A
    // caret inside a paragraph is enough to format all of it.
    SetRange(e, 9, 9);
    ASSERT_TRUE(SetAlignment(e, PFA_CENTER));
    SetRange(e, 16, 18);
    ASSERT_TRUE(SetAlignment(e, PFA_RIGHT));
    int left = XOf(e, 0);
    EXPECT_EQ(left, client.left + controls::EditMargin);
    // A centred line starts after half of the spare width, a right-aligned one after all of it.
    EXPECT_EQ(XOf(e, 8) - left, (band - TextWidth(e, "centre")) / 2);
    EXPECT_EQ(XOf(e, 16) - left, band - TextWidth(e, "droite"));

    struct Case
    {
        int from, to;
        DWORD mask;
        WORD alignment;
    };
    const Case cases[] = {
        {0, 0, PFM_ALIGNMENT | PFM_TABSTOPS, PFA_LEFT},
        {8, 10, PFM_ALIGNMENT | PFM_TABSTOPS, PFA_CENTER},
        {16, 16, PFM_ALIGNMENT | PFM_TABSTOPS, PFA_RIGHT},
        {0, 8, PFM_ALIGNMENT | PFM_TABSTOPS, PFA_LEFT},  // ends where "centre" starts
        {3, 12, PFM_TABSTOPS, PFA_LEFT},                 // two alignments: not one to tell
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        SetRange(e, c.from, c.to);
        PARAFORMAT pf = GetFormat(e);
        EXPECT_EQ(pf.dwMask, c.mask);
        EXPECT_EQ(pf.wAlignment, c.alignment);
    }
}

TEST(RichEdit, FormatsFollowTheParagraphsThroughEditing)
{
    HWND e = MakeRich("un deux");
    ASSERT_TRUE(SetAlignment(e, PFA_CENTER));
    // A break typed in a centred paragraph gives two centred ones.
    SetRange(e, 2, 2);
    HeadlessDisplay::PressKey(VK_RETURN);
    Pump();
    ASSERT_EQ(TextOf(e), "un\r\n deux");
    SetRange(e, 0, -1);
    // The bit is set because both paragraphs agree.
    EXPECT_EQ(GetFormat(e).dwMask & PFM_ALIGNMENT, PFM_ALIGNMENT);
    EXPECT_EQ(GetFormat(e).wAlignment, PFA_CENTER);
    // The last paragraph turns right; joining them keeps the last one's format.
    SetRange(e, 5, 5);
    ASSERT_TRUE(SetAlignment(e, PFA_RIGHT));
    // Positions 2 to 4 are exactly the break in "un\r\n deux", so Delete joins the two paragraphs
    // without touching their words.
    SetRange(e, 2, 4);
    HeadlessDisplay::PressKey(VK_DELETE);
    Pump();
    EXPECT_EQ(TextOf(e), "un deux");
    EXPECT_EQ(GetFormat(e).wAlignment, PFA_RIGHT);
    // Undo brings both paragraphs and their formats back.
    SendMessage(e, EM_UNDO, 0, 0);
    SetRange(e, 0, 0);
    EXPECT_EQ(GetFormat(e).wAlignment, PFA_CENTER);
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 2);
}

TEST(RichEdit, BadParagraphFormatsChangeNothing)
{
    HWND e = MakeRich("abc");
    PARAFORMAT pf;
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = 9;
    EXPECT_EQ(SendMessage(e, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)), 0);
    // The alignment is made valid before the size is spoiled, so each refusal has a single cause.
    pf.wAlignment = PFA_RIGHT;
    pf.cbSize = 8;
    EXPECT_EQ(SendMessage(e, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)), 0);
    EXPECT_EQ(SendMessage(e, EM_SETPARAFORMAT, 0, 0), 0);
    EXPECT_EQ(SendMessage(e, EM_GETPARAFORMAT, 0, 0), 0);
    EXPECT_EQ(GetFormat(e).wAlignment, PFA_LEFT);
}

TEST(RichEdit, TabStopsAreInTwips)
{
    HWND e = MakeRich("a\tb\tc\td");
    controls::ClientDC dc(e);
    int dpi = dc->GetDeviceCaps(LOGPIXELSX);
    // The letters are at positions 0, 2, 4 and 6, with tabs between them. Distances are taken from
    // the first letter, which leaves the margin out.
    int origin = XOf(e, 0);
    // Without stops, every half inch.
    EXPECT_EQ(XOf(e, 2) - origin, dpi / 2);
    PARAFORMAT pf;
    pf.dwMask = PFM_TABSTOPS;
    pf.cTabCount = 2;
    // 1440 twips are one inch and 2160 are an inch and a half.
    pf.rgxTabs[0] = 1440;
    pf.rgxTabs[1] = 2160;
    SetRange(e, 0, -1);
    ASSERT_TRUE(SendMessage(e, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
    EXPECT_EQ(XOf(e, 2) - origin, dpi);
    EXPECT_EQ(XOf(e, 4) - origin, 3 * dpi / 2);
    EXPECT_EQ(XOf(e, 6) - origin, 2 * dpi);  // past the last stop, the half inches again
    PARAFORMAT back = GetFormat(e);
    EXPECT_EQ(back.cTabCount, 2);
    EXPECT_EQ(back.rgxTabs[1], 2160);
}

TEST(RichEdit, CharacterRangesSelectAndReadText)
{
    HWND e = MakeRich("premier\r\nsecond");
    struct Case
    {
        CHARRANGE set;
        CHARRANGE expected;
    };
    // The cases run in order on one control. The range 7 to 3 is reported with its smaller end
    // first but leaves the caret at 3, which is why the next case, which drops the selection,
    // expects 3 and 3. Ends past the text are pulled back to its length, 15.
    const Case cases[] = {
        {{2, 5}, {2, 5}},
        {{0, -1}, {0, 15}},
        {{7, 3}, {3, 7}},
        {{-1, 4}, {3, 3}},  // takes the selection away, the caret stays
        {{40, 50}, {15, 15}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.set.cpMin) + ".." + std::to_string(c.set.cpMax));
        SendMessage(e, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&c.set));
        CHARRANGE got = GetRange(e);
        EXPECT_EQ(got.cpMin, c.expected.cpMin);
        EXPECT_EQ(got.cpMax, c.expected.cpMax);
    }
    char buffer[32];
    TEXTRANGEA range{{3, 11}, buffer};
    // Eight characters: "mier", the two of the break, and "se". The break is copied as it is
    // stored.
    EXPECT_EQ(SendMessage(e, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)), 8);
    EXPECT_STREQ(buffer, "mier\r\nse");
    // An end of -1 reads to the end of the text, here from 9 to 15.
    range.chrg = {9, -1};
    EXPECT_EQ(SendMessage(e, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)), 6);
    EXPECT_STREQ(buffer, "second");
    // Unlike a selection, a reversed range isn't turned round: it reads nothing.
    range.chrg = {5, 2};
    EXPECT_EQ(SendMessage(e, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)), 0);
    EXPECT_EQ(SendMessage(e, EM_GETTEXTRANGE, 0, 0), 0);
    SetRange(e, 0, 3);
    EXPECT_EQ(SendMessage(e, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_STREQ(buffer, "pre");
    EXPECT_EQ(SendMessage(e, EM_EXLINEFROMCHAR, 0, 10), 1);
}

TEST(RichEdit, TheEventMaskChoosesTheNotifications)
{
    HWND e = MakeRich("");
    // A new rich edit has an empty event mask, so typing must bring neither EN_CHANGE nor
    // EN_SELCHANGE.
    HeadlessDisplay::TypeText("ab");
    Pump();
    auto codes = CodesOf(Id);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 0);
    EXPECT_TRUE(NotifyCodes().empty());

    // Setting the mask returns the one before it, here 0.
    EXPECT_EQ(SendMessage(e, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE), 0);
    EXPECT_EQ(SendMessage(e, EM_GETEVENTMASK, 0, 0), static_cast<LRESULT>(ENM_CHANGE | ENM_SELCHANGE));
    HeadlessDisplay::TypeText("c");
    HeadlessDisplay::PressKey(VK_LEFT, KeyShift);
    Pump();
    codes = CodesOf(Id);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 1);
    // EN_UPDATE has its own bit, which wasn't asked for.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_UPDATE), 0);
    // One for the caret moved by typing, one for the selection.
    EXPECT_EQ(NotifyCodes(), (std::vector<int>{static_cast<int>(EN_SELCHANGE), static_cast<int>(EN_SELCHANGE)}));
    // Setting the same selection again tells nothing.
    SetRange(e, 3, 2);
    // The range 3 to 2 is what Shift+Left left behind, so the count stays at two.
    EXPECT_EQ(NotifyCodes().size(), 2u);
}

// What EN_SELCHANGE carries.
CHARRANGE heardRange{-5, -5};
// This and the range above start with values that no case expects, so a notification that doesn't
// arrive fails the check.
WORD heardType = 0xFFFF;
// Stands in for the parent's window procedure and stores what arrives in the globals above, where
// the test can read it. The header is the first member of SELCHANGE, so the pointer may be read as
// the larger record once the code has been checked. Other messages get the default handling.
LRESULT HearingParent(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_NOTIFY && reinterpret_cast<const NMHDR*>(l)->code == EN_SELCHANGE)
    {
        auto* change = reinterpret_cast<const SELCHANGE*>(l);
        heardRange = change->chrg;
        heardType = change->seltyp;
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}

TEST(RichEdit, SelectionChangesCarryTheRangeAndItsKind)
{
    HWND e = MakeRich("abcdef");
    // From here on the notifications go to HearingParent instead of the support's parent. The mask
    // is set afterwards, so each selection change below is heard there.
    SetWindowLongPtr(GetParent(e), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(HearingParent));
    SendMessage(e, EM_SETEVENTMASK, 0, ENM_SELCHANGE);
    struct Case
    {
        int from, to;
        WORD type;
    };
    // A single character is plain SEL_TEXT, and more than one adds SEL_MULTICHAR. Each range
    // differs from the one before it, as setting the same one again would send nothing.
    const Case cases[] = {{1, 4, SEL_TEXT | SEL_MULTICHAR}, {2, 3, SEL_TEXT}, {5, 5, SEL_EMPTY}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.from);
        SetRange(e, c.from, c.to);
        EXPECT_EQ(heardRange.cpMin, c.from);
        EXPECT_EQ(heardRange.cpMax, c.to);
        EXPECT_EQ(heardType, c.type);
    }
}

TEST(RichEdit, TheBackgroundTakesTheColourSet)
{
    HWND e = MakeRich("");
    // Without the focus there is no caret that could fall on the sampled pixel.
    SetFocus(GetParent(e));
    auto pixel = [&] {
        auto image = RenderWindowImage(e);
        return PixelAt(*image, e, e, Point{20, 20}) & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(), GetSysColor(COLOR_WINDOW) & 0xFFFFFF);
    // The message returns the previous colour, so the first call gives the system's and the later
    // one gives the colour set here.
    EXPECT_EQ(static_cast<ColorRef>(SendMessage(e, EM_SETBKGNDCOLOR, 0, 0x00C0FF)), GetSysColor(COLOR_WINDOW));
    Pump();
    // Bitmaps hold red in the high byte, colour references in the low one.
    EXPECT_EQ(pixel(), 0xFFC000u);
    // A wParam of 1 goes back to the system colour and ignores lParam.
    EXPECT_EQ(static_cast<ColorRef>(SendMessage(e, EM_SETBKGNDCOLOR, 1, 0)), 0x00C0FFu);
    Pump();
    EXPECT_EQ(pixel(), GetSysColor(COLOR_WINDOW) & 0xFFFFFF);
}

// A stream over a string: reading gives it in pieces of at most `piece` bytes; failAt makes a read fail.
struct Source
{
    // The text to hand out when reading, or the text gathered when writing.
    std::string data;
    size_t at = 0;
    int piece = 1000;
    // The number, counted from 0, of the call that fails. The counter starts at 0, so -1 matches
    // no call.
    int failAt = -1;
    int calls = 0;
};

// Returning 0 lets the stream go on; any other value stops it and ends up in the stream's dwError.
// Once the data is used up the count is 0, which marks the end.
DWORD ReadSource(std::uintptr_t cookie, BYTE* buffer, std::int32_t cb, std::int32_t* pcb)
{
    auto* s = reinterpret_cast<Source*>(cookie);
    if (s->calls++ == s->failAt)
        return 7;
    // The smallest of three limits: the buffer, the piece size and what is left.
    auto n = static_cast<std::int32_t>(std::min<size_t>({static_cast<size_t>(cb), static_cast<size_t>(s->piece), s->data.size() - s->at}));
    std::memcpy(buffer, s->data.data() + s->at, static_cast<size_t>(n));
    s->at += static_cast<size_t>(n);
    *pcb = n;
    return 0;
}

// May take less than it is offered. It reports how much through pcb, and the control has to offer
// the rest again.
DWORD WriteSink(std::uintptr_t cookie, BYTE* buffer, std::int32_t cb, std::int32_t* pcb)
{
    auto* s = reinterpret_cast<Source*>(cookie);
    if (s->calls++ == s->failAt)
        return 9;
    auto n = std::min(cb, s->piece);
    s->data.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
    *pcb = n;
    return 0;
}

std::string LongText()
{
    // 900 words, with a break after each tenth and tabs between the others. That makes 10780
    // bytes, more than the 10000 that the limit test needs. The accented letter is one byte in the
    // code page.
    std::string text;
    for (int i = 0; i < 900; ++i)
        text += "r\xE9ponse " + std::to_string(i) + (i % 10 == 9 ? "\r\n" : "\t");
    return text;
}

TEST(RichEdit, PlainTextStreamsInAndOutWhole)
{
    HWND e = MakeRich("old");
    SendMessage(e, EM_EXLIMITTEXT, 0, 1 << 20);
    Source in{LongText()};
    // Pieces of 777 bytes cut the text at arbitrary places, so the control can't count on
    // receiving whole words or lines.
    in.piece = 777;
    EDITSTREAM stream{reinterpret_cast<std::uintptr_t>(&in), 0, ReadSource};
    // The result is the number of bytes read. Without SFF_SELECTION the stream replaces the whole
    // text, so "old" is gone.
    EXPECT_EQ(SendMessage(e, EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&stream)), static_cast<LRESULT>(in.data.size()));
    EXPECT_EQ(stream.dwError, 0u);
    EXPECT_EQ(AllText(e), in.data);

    Source out;
    out.piece = 1500;  // the sink takes less than it is given
    stream = EDITSTREAM{reinterpret_cast<std::uintptr_t>(&out), 0, WriteSink};
    EXPECT_EQ(SendMessage(e, EM_STREAMOUT, SF_TEXT, reinterpret_cast<LPARAM>(&stream)), static_cast<LRESULT>(in.data.size()));
    EXPECT_EQ(out.data, in.data);

    // The selection alone, both ways.
    SetRange(e, 2, 9);
    Source part;
    stream = EDITSTREAM{reinterpret_cast<std::uintptr_t>(&part), 0, WriteSink};
    // The selection runs from 2 to 9, so seven characters are written.
    EXPECT_EQ(SendMessage(e, EM_STREAMOUT, SF_TEXT | SFF_SELECTION, reinterpret_cast<LPARAM>(&stream)), 7);
    EXPECT_EQ(part.data, in.data.substr(2, 7));
    Source word{"XYZ"};
    stream = EDITSTREAM{reinterpret_cast<std::uintptr_t>(&word), 0, ReadSource};
    // With the flag set, the three new characters replace those seven and the text on both sides
    // stays.
    EXPECT_EQ(SendMessage(e, EM_STREAMIN, SF_TEXT | SFF_SELECTION, reinterpret_cast<LPARAM>(&stream)), 3);
    EXPECT_EQ(AllText(e), in.data.substr(0, 2) + "XYZ" + in.data.substr(9));
}

TEST(RichEdit, StreamFailuresChangeNothing)
{
    HWND e = MakeRich("kept");
    struct Case
    {
        const char* name;
        WPARAM format;
        int failAt;
        DWORD error;
    };
    // In the first case two reads succeed before the third fails, and what they brought must be
    // dropped. The other two formats are refused with an error of the control's own, as their
    // callback is set not to fail.
    const Case cases[] = {
        {"callback error", SF_TEXT, 2, 7},
        {"rich text format", SF_RTF, -1, 0xFFFFFFFF},
        {"no format", 0, -1, 0xFFFFFFFF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Source in{LongText()};
        in.failAt = c.failAt;
        EDITSTREAM stream{reinterpret_cast<std::uintptr_t>(&in), 0, ReadSource};
        EXPECT_EQ(SendMessage(e, EM_STREAMIN, c.format, reinterpret_cast<LPARAM>(&stream)), 0);
        EXPECT_EQ(stream.dwError, c.error);
        EXPECT_EQ(TextOf(e), "kept");
    }
    EXPECT_EQ(SendMessage(e, EM_STREAMIN, SF_TEXT, 0), 0);
    Source out;
    out.piece = 1;
    out.failAt = 2;
    EDITSTREAM stream{reinterpret_cast<std::uintptr_t>(&out), 0, WriteSink};
    // The sink takes one byte a call, so "k" and "e" get through before the third call fails.
    // Unlike a failed read, a failed write still reports what was written.
    EXPECT_EQ(SendMessage(e, EM_STREAMOUT, SF_TEXT, reinterpret_cast<LPARAM>(&stream)), 2);
    EXPECT_EQ(stream.dwError, 9u);
    EXPECT_EQ(out.data, "ke");
}

TEST(RichEdit, StreamingInStopsAtTheLimit)
{
    HWND e = MakeRich("");
    Source in{LongText()};
    ASSERT_GT(in.data.size(), 10000u);
    SendMessage(e, EM_EXLIMITTEXT, 0, 10000);
    EDITSTREAM stream{reinterpret_cast<std::uintptr_t>(&in), 0, ReadSource};
    // The first 10000 bytes are kept rather than the whole stream being refused. The single
    // EN_MAXTEXT arrives although no event mask was set.
    EXPECT_EQ(SendMessage(e, EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&stream)), 10000);
    EXPECT_EQ(AllText(e), in.data.substr(0, 10000));
    auto codes = CodesOf(Id);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 1);
}

// Text-box editing in place: a centred box, its font, the caret before the final break, typing and Return.
TEST(RichEdit, EditsATextBoxInPlace)
{
    HWND parent = MakeParent();
    HWND e = MakeControl(RichEditClassName, "", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_NOHIDESEL | WS_DLGFRAME,
                         1, {40, 40, 180, 140}, parent);
    // The alignment is set while the edit is still empty, and the checks further down expect the
    // text set and typed later to have it.
    ASSERT_TRUE(SetAlignment(e, PFA_CENTER));
    LogFont box;
    box.height = -16;
    box.weight = 700;
    box.faceName = "DejaVu Sans";
    // The control is given a bare handle, so this local must live for as long as the control uses
    // the font; the last line of the test takes it away again.
    FontHandle font = CreateFontIndirect(box);
    SendMessage(e, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), 0);
    SetWindowText(e, "Bonjour\r\n");
    // Position 7 is just before the final break, so the typed text goes in ahead of it and the
    // break stays last.
    SendMessage(e, EM_SETSEL, 7, 7);
    SetFocus(e);
    // The edit asks for all keys, so that a dialog wouldn't take Return for itself.
    EXPECT_NE(SendMessage(e, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);
    HeadlessDisplay::TypeText(" tout le monde");
    HeadlessDisplay::PressKey(VK_RETURN);
    HeadlessDisplay::TypeText("Fin");
    Pump();
    EXPECT_EQ(TextOf(e), "Bonjour tout le monde\r\nFin\r\n");
    SetRange(e, 0, -1);
    PARAFORMAT pf = GetFormat(e);
    EXPECT_EQ(pf.dwMask & PFM_ALIGNMENT, PFM_ALIGNMENT);
    EXPECT_EQ(pf.wAlignment, PFA_CENTER);
    // The text wraps at the box's width, centred.
    EXPECT_GT(SendMessage(e, EM_GETLINECOUNT, 0, 0), 3);
    SetRange(e, 0, 7);
    Pump();
    // The folder has to exist before the picture is saved into it.
    std::filesystem::create_directories(SUITE_OUTPUT_DIR);
    EXPECT_TRUE(HeadlessDisplay::SaveWindowPng(parent, std::string(SUITE_OUTPUT_DIR) + "/richedit_textbox.png"));
    SendMessage(e, WM_SETFONT, 0, 0);
}

} // namespace
