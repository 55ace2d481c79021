/*
 * Turns keys, typed characters, mouse actions and the wheel into caret moves, selections and text
 * changes of an edit. A movement key is first worked out as a target position and then applied in
 * one place, where Shift decides whether the anchor stays. Deleting without a selection first
 * stretches one over the text to remove, so that all changes go through ReplaceSelection. A mouse
 * selection runs from button press to release, with s.selecting and the mouse capture marking it
 * as under way.
 */
#include "platform/controls/edit/EditInput.h"

#include <string>

#include "platform/controls/ControlSupport.h"
#include "platform/controls/edit/EditText.h"
#include "platform/controls/edit/EditView.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"

namespace platform::controls {

namespace {

constexpr int WheelLines = 3;

// A position at a soft break can be shown at the end of the upper line or at the start of the
// lower one; afterWrap chooses the upper. A pos of -1 means that the key moves nothing.
struct EditInputTarget
{
    int pos;
    bool afterWrap;
};

// The position `lines` displayed lines up or down, at the caret's x.
EditInputTarget VerticalMove(HWND hwnd, EditState& s, int lines)
{
    EditView view(hwnd, s);
    int from = view.CaretLine();
    // The x includes the line's left edge, which can differ from line to line with the alignment;
    // the target line's own edge is taken off again below.
    int x = XOfOffset(view.Ends(from), s.caret - view.Line(from).start) + view.LineLeft(from);
    int to = std::clamp(from + lines, 0, view.Count() - 1);
    const TextLine& line = view.Line(to);
    int pos = std::min(line.end, line.start + OffsetOfX(view.Ends(to), x - view.LineLeft(to)));
    return {pos, line.wrapped && pos == line.end};
}

int PageLines(HWND hwnd, EditState& s) { return EditView(hwnd, s).VisibleLines(); }

// With the caret at 4 and the next step at 5, the anchor goes to 5 and the selection 4 to 5 is
// removed. At the end of the text Step returns the caret itself and nothing happens.
void DeleteKey(HWND hwnd, EditState& s)
{
    if (IsReadOnly(hwnd))
        return;
    if (SelStart(s) == SelEnd(s))
    {
        int next = Step(s, s.caret, 1);
        if (next == s.caret)
            return;
        s.anchor = next;
    }
    ReplaceSelection(hwnd, s, "", true, false);
}

// Home and End of the displayed line the caret is on.
EditInputTarget LineEdge(HWND hwnd, EditState& s, bool end)
{
    EditView view(hwnd, s);
    const TextLine& line = view.Line(view.CaretLine());
    if (!end)
        return {line.start, false};
    return {line.end, line.wrapped};
}

// Without Shift or Ctrl, Left and Right only collapse an existing selection to its edge: from 3 to
// 7, Left goes to 3 and Right to 7. With either key held they start from the caret. Up, Down and
// the page keys give -1 in a single-line edit.
EditInputTarget Movement(HWND hwnd, EditState& s, WPARAM key, bool shift, bool ctrl)
{
    bool multi = IsMultiLine(hwnd);
    bool selected = SelStart(s) != SelEnd(s);
    switch (key)
    {
    case VK_LEFT: return {ctrl ? WordLeft(s, s.caret) : (!shift && selected ? SelStart(s) : Step(s, s.caret, -1)), false};
    case VK_RIGHT: return {ctrl ? WordRight(s, s.caret) : (!shift && selected ? SelEnd(s) : Step(s, s.caret, 1)), false};
    case VK_HOME: return ctrl ? EditInputTarget{0, false} : LineEdge(hwnd, s, false);
    case VK_END: return ctrl ? EditInputTarget{Size(s), false} : LineEdge(hwnd, s, true);
    case VK_UP: return multi ? VerticalMove(hwnd, s, -1) : EditInputTarget{-1, false};
    case VK_DOWN: return multi ? VerticalMove(hwnd, s, 1) : EditInputTarget{-1, false};
    case VK_PRIOR: return multi ? VerticalMove(hwnd, s, -PageLines(hwnd, s)) : EditInputTarget{-1, false};
    case VK_NEXT: return multi ? VerticalMove(hwnd, s, PageLines(hwnd, s)) : EditInputTarget{-1, false};
    default: return {-1, false};
    }
}

} // namespace

LRESULT EditKeyDown(HWND hwnd, EditState& s, WPARAM key)
{
    bool shift = ShiftDown(), ctrl = ControlDown();
    switch (key)
    {
    case VK_DELETE:
        if (shift)
            Cut(hwnd, s);
        else
            DeleteKey(hwnd, s);
        return 0;
    case VK_INSERT:
        // Ctrl is tested first, so Ctrl+Shift+Insert copies and does not paste.
        if (ctrl)
            Copy(hwnd, s);
        else if (shift)
            Paste(hwnd, s);
        return 0;
    default: break;
    }
    EditInputTarget to = Movement(hwnd, s, key, shift, ctrl);
    if (to.pos >= 0)
        SetSelection(hwnd, s, shift ? s.anchor : to.pos, to.pos, to.afterWrap);
    return 0;
}

// Ctrl with a letter arrives as the letter's place in the alphabet, so A is 1 and Z is 26. Copying
// and selecting all need no read-only test here, as they leave the text alone.
LRESULT EditChar(HWND hwnd, EditState& s, WPARAM ch)
{
    switch (ch)
    {
    case 1: SetSelection(hwnd, s, 0, Size(s)); return 0;  // Ctrl+A
    case 3: Copy(hwnd, s); return 0;                     // Ctrl+C
    case 22: Paste(hwnd, s); return 0;                   // Ctrl+V
    case 24: Cut(hwnd, s); return 0;                     // Ctrl+X
    case 26: Undo(hwnd, s); return 0;                    // Ctrl+Z
    case VK_BACK:
        if (IsReadOnly(hwnd))
            return 0;
        if (SelStart(s) == SelEnd(s))
        {
            int previous = ControlDown() ? WordLeft(s, s.caret) : Step(s, s.caret, -1);
            if (previous == s.caret)
                return 0;
            s.anchor = previous;
        }
        ReplaceSelection(hwnd, s, "", true, false);
        return 0;
    case VK_RETURN:
        if (IsMultiLine(hwnd) && !IsReadOnly(hwnd))
            ReplaceSelection(hwnd, s, "\r\n", true, false);
        return 0;
    case VK_TAB:
        if (IsMultiLine(hwnd) && !IsReadOnly(hwnd))
            ReplaceSelection(hwnd, s, "\t", true, true);
        return 0;
    default:
        // The text holds one byte per character, so codes above 0xFF are dropped, as are the
        // control codes not handled above.
        if (ch < 0x20 || ch > 0xFF || IsReadOnly(hwnd))
            return 0;
        ReplaceSelection(hwnd, s, std::string(1, static_cast<char>(ch)), true, true);
        return 0;
    }
}

LRESULT EditMouse(HWND hwnd, EditState& s, UINT message, LPARAM lParam)
{
    Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    bool afterWrap = false;
    switch (message)
    {
    case WM_LBUTTONDOWN:
    {
        // Taking the focus sets the old selection again in a single-line edit, so it comes before
        // the click's own position is worked out and selected.
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        int pos = EditView(hwnd, s).PositionAt(p, &afterWrap);
        SetSelection(hwnd, s, ShiftDown() ? s.anchor : pos, pos, afterWrap);
        // With the capture, moves and the release still arrive when the pointer leaves the window.
        SetCapture(hwnd);
        s.selecting = true;
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s.selecting && GetCapture() == hwnd)
        {
            int pos = EditView(hwnd, s).PositionAt(p, &afterWrap);
            SetSelection(hwnd, s, s.anchor, pos, afterWrap);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s.selecting)
        {
            // Cleared before ReleaseCapture, which itself leads to WM_CAPTURECHANGED.
            s.selecting = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        return 0;
    case WM_LBUTTONDBLCLK:
    {
        int pos = EditView(hwnd, s).PositionAt(p, nullptr);
        // Grows from the clicked position both ways over word characters: in "deux mots", position
        // 7 selects 5 to 9. Between two other characters the selection stays empty.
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

// A positive delta scrolls towards the start: 240 is two notches and moves 6 lines up. A delta
// smaller than WHEEL_DELTA divides to 0 and moves nothing.
LRESULT EditWheel(HWND hwnd, EditState& s, WPARAM wParam)
{
    int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
    if (notches != 0 && IsMultiLine(hwnd))
        ScrollLines(hwnd, s, -notches * WheelLines);
    return 0;
}

} // namespace platform::controls
