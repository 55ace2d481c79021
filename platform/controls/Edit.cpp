/*
 * Implements a text edit control, single or multi-line, over one flat byte string in which the
 * anchor and caret are offsets. Messages enter at the window procedure and are sorted by Handle;
 * keys, mouse and clipboard then end either in SetSelection, which moves the caret, or in
 * ReplaceSelection, which changes the text. Line positions are not stored: they are worked out
 * anew from the text whenever painting, hit testing or a line message needs them. Painting and hit
 * testing share the same origin, scroll and width helpers, so a change to one must be matched in
 * the other.
 */
#include "platform/controls/Edit.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/text/String.h"
#include "platform/controls/ControlSupport.h"
#include "platform/display/Clipboard.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"

namespace platform {

namespace {

using namespace controls;

// Bytes of text that insertion accepts until EM_SETLIMITTEXT changes it. WM_CREATE and WM_SETTEXT
// do not apply the limit.
constexpr int ClassicLimit = 30000;
constexpr int Margin = 2;

// One line as byte offsets into the text, end excluded. "ab\r\ncd" gives {0, 2} and {4, 6}, so the
// break belongs to neither line.
struct Line
{
    int start;
    int end;  // before the line break
};

struct EditState
{
    std::string text;
    // The end of the selection that stays put while Shift or a drag moves the caret. It may lie on
    // either side of the caret; SelStart and SelEnd put the two in order.
    int anchor = 0;
    int caret = 0;
    int limit = ClassicLimit;
    bool modified = false;
    bool focused = false;
    bool selecting = false;
    // Zero shows the text as it is. Any other value masks a single-line edit and also blocks Copy,
    // and with it Cut.
    char passwordChar = 0;
    int scrollX = 0;    // pixels
    int firstLine = 0;  // multi-line
    bool canUndo = false;
    // A single undo level: the whole text and selection as they were before the last undoable
    // change.
    std::string undoText;
    int undoAnchor = 0;
    int undoCaret = 0;
};

bool IsMulti(HWND hwnd) { return (StyleOf(hwnd) & ES_MULTILINE) != 0; }
int SelStart(const EditState& s) { return std::min(s.anchor, s.caret); }
int SelEnd(const EditState& s) { return std::max(s.anchor, s.caret); }
int Size(const EditState& s) { return static_cast<int>(s.text.size()); }

// Splits at '\n', taking a '\r' before it as part of the break; a lone '\r' does not break a line.
// There is always at least one line, and a text ending in a break has an empty last one, so
// callers index the result without checking for empty.
std::vector<Line> LinesOf(const std::string& text)
{
    std::vector<Line> lines;
    int start = 0;
    int n = static_cast<int>(text.size());
    for (int i = 0; i < n; ++i)
        if (text[static_cast<size_t>(i)] == '\n')
        {
            // The test i > start keeps the look back inside this line, so an empty line ended by a
            // lone '\n' is not given an end before its start.
            int end = (i > start && text[static_cast<size_t>(i) - 1] == '\r') ? i - 1 : i;
            lines.push_back({start, end});
            start = i + 1;
        }
    lines.push_back({start, n});
    return lines;
}

int LineOf(const std::vector<Line>& lines, int pos)
{
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (pos < lines[i + 1].start)
            return static_cast<int>(i);
    return static_cast<int>(lines.size()) - 1;
}

// What is shown of a line (password characters in place of the text).
std::string Shown(HWND hwnd, const EditState& s, const Line& line)
{
    std::string part = s.text.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.end - line.start));
    // The mask keeps the length, so offsets in the shown text and in the real text stay the same.
    if (s.passwordChar && !IsMulti(hwnd))
        part.assign(part.size(), s.passwordChar);
    return part;
}

// At least 1, because callers divide by it.
int LineHeight(HDC dc) { return std::max(1, dc->GetTextMetrics().height); }

// Pixel offset of each character end of a line, from the line's start.
std::vector<int> Ends(HDC dc, const std::string& shown) { return dc->GetCharacterEnds(shown); }

// Offset 0 has no entry of its own, as each entry is the right edge of a character. With ends {8,
// 16}, offset 1 is at 8 and offset 2 at 16.
int XOfOffset(const std::vector<int>& ends, int offset) { return offset <= 0 ? 0 : ends[static_cast<size_t>(offset) - 1]; }

// Picks the nearest gap between characters by comparing with the middle of each one. With ends {8,
// 16}, x = 3 gives 0, x = 5 gives 1 and x = 12 gives 2; beyond the last middle it is the end of
// the line.
int OffsetOfX(const std::vector<int>& ends, int x)
{
    int previous = 0;
    for (size_t i = 0; i < ends.size(); ++i)
    {
        if (x < (previous + ends[i]) / 2)
            return static_cast<int>(i);
        previous = ends[i];
    }
    return static_cast<int>(ends.size());
}

// Where the text of a line starts in the client area, before scrolling.
int LineOrigin(HWND hwnd, const Rect& client, int width)
{
    DWORD style = StyleOf(hwnd);
    // A line wider than the client area would give a negative indent; the lower bound starts it at
    // the margin, and scrolling does the rest.
    if (style & ES_CENTER)
        return client.left + Margin + std::max(0, (client.Width() - 2 * Margin - width) / 2);
    // The extra pixel leaves room for the caret after the last character.
    if (style & ES_RIGHT)
        return std::max(client.left + Margin, client.right - Margin - width - 1);
    return client.left + Margin;
}

int TopOfText(HWND hwnd, const Rect& client, int lineHeight)
{
    if (IsMulti(hwnd))
        return client.top + 1;
    return client.top + std::max(0, (client.Height() - lineHeight) / 2);
}

int VisibleLines(const Rect& client, int lineHeight) { return std::max(1, (client.Height() - 2) / lineHeight); }

// Scrolls so that the caret can be seen (where the styles let the text scroll).
void ScrollToCaret(HWND hwnd, EditState& s)
{
    ClientDC dc(hwnd);
    if (!dc)
        return;
    Rect client;
    GetClientRect(hwnd, &client);
    auto lines = LinesOf(s.text);
    int li = LineOf(lines, s.caret);
    std::string shown = Shown(hwnd, s, lines[static_cast<size_t>(li)]);
    auto ends = Ends(dc.Get(), shown);
    int x = XOfOffset(ends, s.caret - lines[static_cast<size_t>(li)].start);
    // One pixel is kept back for the caret itself.
    int visible = client.Width() - 2 * Margin - 1;
    // Jumps by more than needed, so that typing does not scroll at each character. With visible =
    // 90 and x = 200 the scroll becomes 140, and the caret stands at 60 with a third of the width
    // free after it.
    if (x - s.scrollX > visible)
        s.scrollX = x - visible + visible / 3;
    // The same to the left: x = 100 with visible = 90 scrolls to 70, leaving 30 pixels of earlier
    // text in view.
    if (x < s.scrollX)
        s.scrollX = std::max(0, x - visible / 3);
    if (IsMulti(hwnd))
    {
        int rows = VisibleLines(client, LineHeight(dc.Get()));
        if (li < s.firstLine)
            s.firstLine = li;
        if (li >= s.firstLine + rows)
            s.firstLine = li - rows + 1;
    }
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, true); }

// Callers may pass positions out of range: both ends are brought into the text here, and must be
// before ScrollToCaret uses the caret to find a line and an offset in it.
void SetSelection(HWND hwnd, EditState& s, int anchor, int caret)
{
    int n = Size(s);
    s.anchor = std::clamp(anchor, 0, n);
    s.caret = std::clamp(caret, 0, n);
    // Never inside a line break.
    for (int* p : {&s.anchor, &s.caret})
        if (*p > 0 && *p < n && s.text[static_cast<size_t>(*p)] == '\n' && s.text[static_cast<size_t>(*p) - 1] == '\r')
            --*p;
    ScrollToCaret(hwnd, s);
    Redraw(hwnd);
}

// Follows an edit already made to the text and caret. The parent hears EN_UPDATE before the redraw
// is asked for and EN_CHANGE after it.
void Changed(HWND hwnd, EditState& s)
{
    s.modified = true;
    NotifyParent(hwnd, EN_UPDATE);
    ScrollToCaret(hwnd, s);
    Redraw(hwnd);
    NotifyParent(hwnd, EN_CHANGE);
}

// Must run before the text is altered. Each call overwrites the previous copy, so only the latest
// undoable change can be taken back.
void KeepUndo(EditState& s)
{
    s.undoText = s.text;
    s.undoAnchor = s.anchor;
    s.undoCaret = s.caret;
    s.canUndo = true;
}

// Characters a user may put in: case styles, number-only, and single-line edits drop line breaks.
std::string Filter(HWND hwnd, const std::string& in, bool typed)
{
    DWORD style = StyleOf(hwnd);
    std::string out;
    for (size_t i = 0; i < in.size(); ++i)
    {
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (!(style & ES_MULTILINE) && (c == '\r' || c == '\n'))
        {
            // A pasted text stops at its first line break, as the classic control does.
            break;
        }
        // Only typed characters are held to digits; pasted or program-supplied text passes through
        // unchecked.
        if ((style & ES_NUMBER) && typed && !std::isdigit(c))
            continue;
        if (style & ES_UPPERCASE)
            c = static_cast<unsigned char>(std::toupper(c));
        else if (style & ES_LOWERCASE)
            c = static_cast<unsigned char>(std::tolower(c));
        out.push_back(static_cast<char>(c));
    }
    return out;
}

// Replaces the selection by the text, within the limit. False when nothing could be put in.
bool ReplaceSelection(HWND hwnd, EditState& s, const std::string& text, bool canUndo, bool typed)
{
    std::string in = Filter(hwnd, text, typed);
    int start = SelStart(s), end = SelEnd(s);
    // The selected bytes are counted as free, since they are about to go. With a limit of 10, 8
    // bytes of text and 3 selected, 5 bytes fit. The result is negative when the text was set
    // longer than the limit, hence the bound at 0 below.
    int room = s.limit - (Size(s) - (end - start));
    if (room < static_cast<int>(in.size()))
    {
        in.resize(static_cast<size_t>(std::max(0, room)));
        // Do not cut a line break in two.
        if (!in.empty() && in.back() == '\r')
            in.pop_back();
        NotifyParent(hwnd, EN_MAXTEXT);
        if (in.empty() && start == end)
            return false;
    }
    if (in.empty() && start == end)
        return !text.empty() ? false : true;
    // Taken after the early returns, so an insertion that changes nothing does not replace the
    // undo copy.
    if (canUndo)
        KeepUndo(s);
    s.text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), in);
    s.anchor = s.caret = start + static_cast<int>(in.size());
    Changed(hwnd, s);
    return true;
}

bool ReadOnly(HWND hwnd) { return (StyleOf(hwnd) & ES_READONLY) != 0; }

// True only when the text reached the clipboard; Cut relies on this before it deletes.
bool Copy(HWND hwnd, EditState& s)
{
    // A password is never handed to the clipboard.
    if (s.passwordChar || SelStart(s) == SelEnd(s))
        return false;
    std::string part = s.text.substr(static_cast<size_t>(SelStart(s)), static_cast<size_t>(SelEnd(s) - SelStart(s)));
    (void)hwnd;
    // The edit holds single-byte characters while the clipboard is given UTF-8, so the text is
    // converted here and back again in Paste.
    String utf8 = String::FromBytes(part.data(), static_cast<int>(part.size())).ToUTF8();
    Clipboard::Empty();
    return Clipboard::SetText(std::string(utf8.GetText(), static_cast<size_t>(utf8.GetLength())));
}

// The selection is deleted only after a successful copy, so a clipboard failure loses no text.
void Cut(HWND hwnd, EditState& s)
{
    if (ReadOnly(hwnd) || !Copy(hwnd, s))
        return;
    ReplaceSelection(hwnd, s, "", true, false);
}

// Goes through ReplaceSelection, so the limit, the case styles and the cut at a single-line edit's
// first break apply to pasted text too.
void Paste(HWND hwnd, EditState& s)
{
    std::string utf8;
    if (ReadOnly(hwnd) || !Clipboard::GetText(&utf8))
        return;
    String text = String(utf8.c_str()).FromUTF8();
    ReplaceSelection(hwnd, s, std::string(text.GetText(), static_cast<size_t>(text.GetLength())), true, false);
}

// Swaps the present state with the kept one and leaves canUndo set, so a second undo brings the
// change back.
void Undo(HWND hwnd, EditState& s)
{
    if (!s.canUndo || ReadOnly(hwnd))
        return;
    std::swap(s.text, s.undoText);
    std::swap(s.anchor, s.undoAnchor);
    std::swap(s.caret, s.undoCaret);
    Changed(hwnd, s);
}

// Replaces everything without filter or limit; null counts as empty. The parent is still notified,
// but the text counts as unmodified.
void SetText(HWND hwnd, EditState& s, const char* text)
{
    s.text = text ? text : "";
    s.anchor = s.caret = 0;
    s.scrollX = 0;
    s.firstLine = 0;
    // Without this, an undo would bring back the contents that were just replaced.
    s.canUndo = false;
    s.modified = false;
    NotifyParent(hwnd, EN_UPDATE);
    Redraw(hwnd);
    NotifyParent(hwnd, EN_CHANGE);
}

// The character position nearest a client point.
int PositionAt(HWND hwnd, EditState& s, Point p)
{
    ClientDC dc(hwnd);
    if (!dc)
        return 0;
    Rect client;
    GetClientRect(hwnd, &client);
    auto lines = LinesOf(s.text);
    int lh = LineHeight(dc.Get());
    int li = 0;
    // With firstLine 4, a line height of 16 and a point 39 pixels below the top of the text, the
    // line is 4 + 2 = 6. The clamp matters for drags, where the captured mouse may be far outside
    // the window.
    if (IsMulti(hwnd))
        li = std::clamp(s.firstLine + (p.y - TopOfText(hwnd, client, lh)) / lh, 0, static_cast<int>(lines.size()) - 1);
    const Line& line = lines[static_cast<size_t>(li)];
    std::string shown = Shown(hwnd, s, line);
    auto ends = Ends(dc.Get(), shown);
    int width = ends.empty() ? 0 : ends.back();
    // The inverse of the x that Paint hands to PaintLine (origin minus scroll); the two must agree
    // or clicks land beside the character.
    int x = p.x - LineOrigin(hwnd, client, width) + s.scrollX;
    return line.start + OffsetOfX(ends, x);
}

// Bytes from 0xC0 up count as word characters whatever the C locale says. The cast is needed
// because isalnum is undefined for negative values.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0xC0; }

// Skips separators first, then the word: in "foo bar", 7 goes to 4 and 4 goes to 0.
int WordLeft(const EditState& s, int pos)
{
    while (pos > 0 && !IsWordChar(s.text[static_cast<size_t>(pos) - 1]))
        --pos;
    while (pos > 0 && IsWordChar(s.text[static_cast<size_t>(pos) - 1]))
        --pos;
    return pos;
}

// Skips the rest of the word, then the separators, to land on the start of the next word: in "foo
// bar", 0 goes to 4. Line breaks count as separators.
int WordRight(const EditState& s, int pos)
{
    int n = Size(s);
    while (pos < n && IsWordChar(s.text[static_cast<size_t>(pos)]))
        ++pos;
    while (pos < n && !IsWordChar(s.text[static_cast<size_t>(pos)]))
        ++pos;
    return pos;
}

// One character step, over a whole line break.
int Step(const EditState& s, int pos, int direction)
{
    int n = Size(s);
    if (direction < 0)
    {
        if (pos <= 0)
            return 0;
        // In "ab\r\ncd", a step back from 4 gives 2 and a step forward from 2 gives 4, so
        // Backspace and Delete remove the pair together.
        if (pos >= 2 && s.text[static_cast<size_t>(pos) - 1] == '\n' && s.text[static_cast<size_t>(pos) - 2] == '\r')
            return pos - 2;
        return pos - 1;
    }
    if (pos >= n)
        return n;
    if (pos + 1 < n && s.text[static_cast<size_t>(pos)] == '\r' && s.text[static_cast<size_t>(pos) + 1] == '\n')
        return pos + 2;
    return pos + 1;
}

// Keeps the pixel position rather than the character count, as characters differ in width. It is
// taken afresh from the caret at each move, so crossing a short line loses the earlier column.
// Moves past either end stop at the first or last line.
int VerticalMove(HWND hwnd, EditState& s, int lines)
{
    ClientDC dc(hwnd);
    if (!dc)
        return s.caret;
    auto all = LinesOf(s.text);
    int li = LineOf(all, s.caret);
    const Line& from = all[static_cast<size_t>(li)];
    int x = XOfOffset(Ends(dc.Get(), Shown(hwnd, s, from)), s.caret - from.start);
    int target = std::clamp(li + lines, 0, static_cast<int>(all.size()) - 1);
    const Line& to = all[static_cast<size_t>(target)];
    return to.start + OffsetOfX(Ends(dc.Get(), Shown(hwnd, s, to)), x);
}

int PageLines(HWND hwnd)
{
    ClientDC dc(hwnd);
    Rect client;
    GetClientRect(hwnd, &client);
    return dc ? VisibleLines(client, LineHeight(dc.Get())) : 1;
}

void DeleteKey(HWND hwnd, EditState& s)
{
    if (ReadOnly(hwnd))
        return;
    if (SelStart(s) == SelEnd(s))
    {
        // Selects the next character or line break so that ReplaceSelection can remove it; at the
        // end of the text there is nothing to do.
        int next = Step(s, s.caret, 1);
        if (next == s.caret)
            return;
        s.anchor = next;
    }
    ReplaceSelection(hwnd, s, "", true, false);
}

LRESULT KeyDown(HWND hwnd, EditState& s, WPARAM key)
{
    bool shift = ShiftDown(), ctrl = ControlDown();
    auto lines = LinesOf(s.text);
    const Line& line = lines[static_cast<size_t>(LineOf(lines, s.caret))];
    // Stays -1 for keys that do not move the caret, such as Up and Down in a single-line edit.
    int to = -1;
    switch (key)
    {
    // Without Shift or Ctrl, an existing selection collapses to its edge instead of stepping: with
    // 2 to 5 selected, Left goes to 2 and Right to 5.
    case VK_LEFT: to = ctrl ? WordLeft(s, s.caret) : (!shift && SelStart(s) != SelEnd(s) ? SelStart(s) : Step(s, s.caret, -1)); break;
    case VK_RIGHT: to = ctrl ? WordRight(s, s.caret) : (!shift && SelStart(s) != SelEnd(s) ? SelEnd(s) : Step(s, s.caret, 1)); break;
    case VK_HOME: to = ctrl ? 0 : line.start; break;
    case VK_END: to = ctrl ? Size(s) : line.end; break;
    case VK_UP: if (IsMulti(hwnd)) to = VerticalMove(hwnd, s, -1); break;
    case VK_DOWN: if (IsMulti(hwnd)) to = VerticalMove(hwnd, s, 1); break;
    case VK_PRIOR: if (IsMulti(hwnd)) to = VerticalMove(hwnd, s, -PageLines(hwnd)); break;
    case VK_NEXT: if (IsMulti(hwnd)) to = VerticalMove(hwnd, s, PageLines(hwnd)); break;
    case VK_DELETE:
        if (shift)
            Cut(hwnd, s);
        else
            DeleteKey(hwnd, s);
        return 0;
    case VK_INSERT:
        if (ctrl)
            Copy(hwnd, s);
        else if (shift)
            Paste(hwnd, s);
        return 0;
    default: return 0;
    }
    // Shift keeps the anchor and so extends the selection; otherwise both ends meet at the new
    // position.
    if (to >= 0)
        SetSelection(hwnd, s, shift ? s.anchor : to, to);
    return 0;
}

// Handles translated characters, so the Ctrl shortcuts arrive as control codes: Ctrl+A is 1,
// Ctrl+Z is 26.
LRESULT Char(HWND hwnd, EditState& s, WPARAM ch)
{
    switch (ch)
    {
    case 1: SetSelection(hwnd, s, 0, Size(s)); return 0;  // Ctrl+A
    case 3: Copy(hwnd, s); return 0;                     // Ctrl+C
    case 22: Paste(hwnd, s); return 0;                   // Ctrl+V
    case 24: Cut(hwnd, s); return 0;                     // Ctrl+X
    case 26: Undo(hwnd, s); return 0;                    // Ctrl+Z
    case VK_BACK:
        if (ReadOnly(hwnd))
            return 0;
        if (SelStart(s) == SelEnd(s))
        {
            // Backspace selects what lies before the caret, up to a word start with Ctrl, and then
            // deletes it as a selection.
            int previous = ControlDown() ? WordLeft(s, s.caret) : Step(s, s.caret, -1);
            if (previous == s.caret)
                return 0;
            s.anchor = previous;
        }
        ReplaceSelection(hwnd, s, "", true, false);
        return 0;
    case VK_RETURN:
        if (IsMulti(hwnd) && !ReadOnly(hwnd))
            ReplaceSelection(hwnd, s, "\r\n", true, false);
        return 0;
    case VK_TAB:
        if (IsMulti(hwnd) && !ReadOnly(hwnd))
            ReplaceSelection(hwnd, s, "\t", true, true);
        return 0;
    default:
        // The text holds one byte per character, so codes above 0xFF cannot be stored; the
        // remaining control codes are ignored.
        if (ch < 0x20 || ch > 0xFF || ReadOnly(hwnd))
            return 0;
        ReplaceSelection(hwnd, s, std::string(1, static_cast<char>(ch)), true, true);
        return 0;
    }
}

LRESULT Mouse(HWND hwnd, EditState& s, UINT message, LPARAM lParam)
{
    Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message)
    {
    case WM_LBUTTONDOWN:
    {
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        int pos = PositionAt(hwnd, s, p);
        SetSelection(hwnd, s, ShiftDown() ? s.anchor : pos, pos);
        // Capture keeps the moves coming when the drag leaves the window. The flag is set after
        // it, because WM_CAPTURECHANGED clears the flag.
        SetCapture(hwnd);
        s.selecting = true;
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s.selecting && GetCapture() == hwnd)
            SetSelection(hwnd, s, s.anchor, PositionAt(hwnd, s, p));
        return 0;
    case WM_LBUTTONUP:
        if (s.selecting)
        {
            s.selecting = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        return 0;
    case WM_LBUTTONDBLCLK:
    {
        int pos = PositionAt(hwnd, s, p);
        // Grows both ways from the click: position 5 in "foo bar" selects 4 to 7. With no word
        // character on either side, the selection is empty.
        int start = pos, end = pos;
        while (start > 0 && IsWordChar(s.text[static_cast<size_t>(start) - 1]))
            --start;
        while (end < Size(s) && IsWordChar(s.text[static_cast<size_t>(end)]))
            ++end;
        SetSelection(hwnd, s, start, end);
        return 0;
    }
    default:
        return 0;
    }
}

void PaintLine(HWND hwnd, const EditState& s, HDC dc, const Line& line, int x, int y, int lh, bool showSelection)
{
    std::string shown = Shown(hwnd, s, line);
    auto ends = Ends(dc, shown);
    // Cuts the selection down to this line, in offsets from its start. For a line from 4 to 6 and
    // a selection from 1 to 5, from is 0 and to is 1; a line outside the selection gets two equal
    // values and no band.
    int from = std::clamp(SelStart(s) - line.start, 0, line.end - line.start);
    int to = std::clamp(SelEnd(s) - line.start, 0, line.end - line.start);
    bool enabled = IsWindowEnabled(hwnd);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    dc->TextOut(x, y, shown);
    if (showSelection && from < to)
    {
        Rect band{x + XOfOffset(ends, from), y, x + XOfOffset(ends, to), y + lh};
        dc->FillRect(band, GetSysColor(COLOR_HIGHLIGHT));
        dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        // The whole line is drawn again, clipped to the band, so the highlighted characters fall
        // exactly on the first drawing. The clip must be undone before the caret and the following
        // lines are drawn.
        dc->SaveDC();
        dc->IntersectClipRect(band);
        dc->TextOut(x, y, shown);
        (void)dc->RestoreDC(-1);
    }
    // The end is included so that the caret shows after the last character. As line breaks lie
    // between lines, no two lines can both claim it.
    if (s.focused && s.caret >= line.start && s.caret <= line.end)
    {
        int cx = x + XOfOffset(ends, s.caret - line.start);
        dc->FillRect(Rect{cx, y, cx + 1, y + lh}, GetSysColor(COLOR_WINDOWTEXT));
    }
}

void Paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    auto* s = StateOf<EditState>(hwnd);
    if (!dc)
        return;
    Rect client;
    GetClientRect(hwnd, &client);
    // A read-only edit gets the grey background but keeps the normal text colour; only a disabled
    // one has grey text.
    bool grey = !IsWindowEnabled(hwnd) || ReadOnly(hwnd);
    dc->FillRect(client, GetSysColor(grey ? COLOR_3DFACE : COLOR_WINDOW));
    if (s)
    {
        dc->SelectFont(ControlFont(hwnd));
        // Keeps scrolled text out of the outermost pixel column on each side.
        dc->IntersectClipRect(Rect{client.left + 1, client.top, client.right - 1, client.bottom});
        int lh = LineHeight(dc);
        auto lines = LinesOf(s->text);
        int y = TopOfText(hwnd, client, lh);
        bool showSelection = s->focused || (StyleOf(hwnd) & ES_NOHIDESEL);
        for (size_t i = static_cast<size_t>(s->firstLine); i < lines.size() && y < client.bottom; ++i, y += lh)
        {
            auto ends = Ends(dc, Shown(hwnd, *s, lines[i]));
            int width = ends.empty() ? 0 : ends.back();
            PaintLine(hwnd, *s, dc, lines[i], LineOrigin(hwnd, client, width) - s->scrollX, y, lh, showSelection);
        }
    }
    EndPaint(hwnd, &ps);
}

LRESULT GetLine(const EditState& s, WPARAM index, LPARAM buffer)
{
    auto lines = LinesOf(s.text);
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || index >= lines.size())
        return 0;
    // The first word of the buffer holds its size, as the message defines.
    WORD size = 0;
    // Read before the text is copied over it. memcpy is used because the caller's buffer need not
    // be aligned for a WORD.
    std::memcpy(&size, out, sizeof size);
    const Line& line = lines[index];
    int n = std::min<int>(line.end - line.start, size);
    // No terminating zero is written; the caller must use the returned count.
    std::memcpy(out, s.text.data() + line.start, static_cast<size_t>(n));
    return n;
}

LRESULT LineMessage(HWND hwnd, EditState& s, UINT message, WPARAM wParam)
{
    auto lines = LinesOf(s.text);
    int count = static_cast<int>(lines.size());
    // Narrowed through a signed type so that -1, meaning the caret's line, survives.
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message)
    {
    case EM_GETLINECOUNT: return count;
    case EM_LINEINDEX:
        if (index == -1)
            index = LineOf(lines, s.caret);
        return index >= 0 && index < count ? lines[static_cast<size_t>(index)].start : -1;
    case EM_LINELENGTH:
    {
        if (index == -1)
            return (SelEnd(s) - SelStart(s)) == 0 ? lines[static_cast<size_t>(LineOf(lines, s.caret))].end -
                                                        lines[static_cast<size_t>(LineOf(lines, s.caret))].start
                                                  : 0;
        // Here the parameter is a character position, not a line number: in "ab\r\ncd", position 3
        // is on the first line and gives 2.
        const Line& l = lines[static_cast<size_t>(LineOf(lines, std::clamp(index, 0, Size(s))))];
        return l.end - l.start;
    }
    case EM_LINEFROMCHAR: return LineOf(lines, index == -1 ? s.caret : std::clamp(index, 0, Size(s)));
    case EM_GETFIRSTVISIBLELINE: return IsMulti(hwnd) ? s.firstLine : 0;
    default: return 0;
    }
}

LRESULT Handle(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // A small integer in place of a name is a resource identifier, not a pointer, and must not
        // be read as text.
        s.text = cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : "";
        if (StyleOf(hwnd) & ES_PASSWORD)
            s.passwordChar = '*';
        return 0;
    }
    case WM_GETDLGCODE:
    {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // Enter stays the dialog's (its default button) unless the edit asks for it.
        if (IsMulti(hwnd) && (StyleOf(hwnd) & ES_WANTRETURN))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETTEXT: SetText(hwnd, s, reinterpret_cast<const char*>(lParam)); return 1;
    case WM_GETTEXT:
    {
        char* out = reinterpret_cast<char*>(lParam);
        int size = static_cast<int>(wParam);
        if (!out || size <= 0)
            return 0;
        // Leaves room for the terminating zero: "hello" with a size of 4 copies "hel" and returns
        // 3.
        int n = std::min(Size(s), size - 1);
        std::memcpy(out, s.text.data(), static_cast<size_t>(n));
        out[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH: return Size(s);
    case WM_CHAR: return Char(hwnd, s, wParam);
    case WM_KEYDOWN: return KeyDown(hwnd, s, wParam);
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: return Mouse(hwnd, s, message, lParam);
    // Losing the capture to another window ends the drag, even though no button-up message
    // arrives.
    case WM_CAPTURECHANGED: s.selecting = false; return 0;
    case WM_SETFOCUS:
        s.focused = true;
        if (!IsMulti(hwnd))
            SetSelection(hwnd, s, s.anchor, s.caret);
        Redraw(hwnd);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s.focused = false;
        Redraw(hwnd);
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_SETCURSOR: SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_IBEAM))); return 1;
    case WM_CUT: Cut(hwnd, s); return 0;
    case WM_COPY: Copy(hwnd, s); return 0;
    case WM_PASTE: Paste(hwnd, s); return 0;
    case WM_CLEAR:
        if (!ReadOnly(hwnd) && SelStart(s) != SelEnd(s))
            ReplaceSelection(hwnd, s, "", true, false);
        return 0;
    case WM_UNDO:
    case EM_UNDO: Undo(hwnd, s); return s.canUndo;
    case EM_CANUNDO: return s.canUndo;
    case EM_EMPTYUNDOBUFFER: s.canUndo = false; return 0;
    case EM_GETSEL:
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(SelStart(s));
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(SelEnd(s));
        // The packed result has 16 bits for each end, so positions above 65535 are complete only
        // through the two pointers.
        return static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(SelStart(s)), static_cast<unsigned>(SelEnd(s))));
    case EM_SETSEL:
    {
        int from = static_cast<int>(static_cast<std::intptr_t>(wParam));
        int to = static_cast<int>(lParam);
        if (from < 0)  // -1 takes the selection away
            from = to = s.caret;
        // A negative end means the end of the text, so 0 and -1 select everything, with the caret
        // at the end.
        if (to < 0)
            to = Size(s);
        SetSelection(hwnd, s, from, to);
        return 0;
    }
    case EM_REPLACESEL:
        if (lParam)
            ReplaceSelection(hwnd, s, reinterpret_cast<const char*>(lParam), wParam != 0, false);
        return 0;
    case EM_SCROLLCARET: ScrollToCaret(hwnd, s); Redraw(hwnd); return 1;
    case EM_GETMODIFY: return s.modified;
    case EM_SETMODIFY: s.modified = wParam != 0; return 0;
    // Zero asks for the largest limit, not for an edit that accepts nothing.
    case EM_SETLIMITTEXT: s.limit = wParam == 0 ? 0x7FFFFFFE : static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE)); return 0;
    case EM_GETLIMITTEXT: return s.limit;
    case EM_SETPASSWORDCHAR: s.passwordChar = static_cast<char>(wParam); Redraw(hwnd); return 0;
    case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(s.passwordChar);
    case EM_SETREADONLY:
    {
        DWORD style = StyleOf(hwnd);
        // The flag lives in the window style, which ReadOnly looks up at each use, so the change
        // takes effect at once.
        SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        Redraw(hwnd);
        return 1;
    }
    case EM_GETLINE: return GetLine(s, wParam, lParam);
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINELENGTH:
    case EM_LINEFROMCHAR:
    case EM_GETFIRSTVISIBLELINE: return LineMessage(hwnd, s, message, wParam);
    case EM_GETRECT:
        if (lParam)
        {
            GetClientRect(hwnd, reinterpret_cast<Rect*>(lParam));
            reinterpret_cast<Rect*>(lParam)->Inflate(-Margin, 0);
        }
        return 0;
    case WM_PAINT: Paint(hwnd); return 0;
    // Paint fills the whole background itself, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: Redraw(hwnd); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchWithState<EditState>(hwnd, message, wParam, lParam, Handle);
}

// CS_DBLCLKS is required for WM_LBUTTONDBLCLK to arrive, on which selecting a word depends.
bool RegisterEditClass() { return RegisterControlClass(EditClassName, EditWindowProc, CS_DBLCLKS | CS_PARENTDC); }

} // namespace platform
