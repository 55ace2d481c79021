/*
 * Turns the window messages of an edit into reads and changes of its EditState. HandleEditMessage
 * is the central switch: it answers the short messages itself and passes the rest to the helpers
 * above it or to the keyboard, mouse and text functions of the other edit files. Questions about
 * lines and positions go through an EditView made for that one message. Whatever alters the
 * layout, such as a new width, font, tab stops or password character, clears s.linesValid so that
 * old line breaks are not used again. EditWindowProc reaches the same switch with the window's own
 * state, while a control built on the edit can call it directly with its state.
 */
#include "platform/controls/edit/Edit.h"

#include <cstring>
#include <string>

#include "platform/controls/ControlSupport.h"
#include "platform/controls/edit/EditInput.h"
#include "platform/controls/edit/EditState.h"
#include "platform/controls/edit/EditText.h"
#include "platform/controls/edit/EditView.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"

namespace platform {

namespace controls {

namespace {

// The text as WM_GETTEXT gives it: with EM_FMTLINES, "\r\r\n" at each soft break.
std::string ReadText(HWND hwnd, EditState& s)
{
    if (!s.formatLines || !IsMultiLine(hwnd))
        return s.text;
    EditView view(hwnd, s);
    std::string out;
    // Leaves room for the three marker characters on every line, the most the loop can add.
    out.reserve(s.text.size() + 3 * static_cast<size_t>(view.Count()));
    for (const TextLine& line : view.Lines())
    {
        // Copies up to line.next, not line.end, so that what lies between two shown lines, such as
        // a hard "\r\n", stays in the text.
        out.append(s.text, static_cast<size_t>(line.start), static_cast<size_t>(line.next - line.start));
        if (line.wrapped)
            out += "\r\r\n";
    }
    return out;
}

// Copies at most size - 1 characters and always ends them with a null, which the result does not
// count. With room for 5, "Bonjour" gives "Bonj" and returns 4.
LRESULT EditGetText(HWND hwnd, EditState& s, WPARAM wParam, LPARAM lParam)
{
    char* out = reinterpret_cast<char*>(lParam);
    int size = static_cast<int>(wParam);
    if (!out || size <= 0)
        return 0;
    std::string text = ReadText(hwnd, s);
    int n = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(out, text.data(), static_cast<size_t>(n));
    out[n] = 0;
    return n;
}

// Copies one shown line without a closing null; the caller has to use the returned length. A line
// of 10 characters with a buffer size of 4 copies and returns 4. An index past the last line
// returns 0.
LRESULT GetLine(HWND hwnd, EditState& s, WPARAM index, LPARAM buffer)
{
    EditView view(hwnd, s);
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || index >= static_cast<WPARAM>(view.Count()))
        return 0;
    // The first word of the buffer holds its size, as the message defines.
    WORD size = 0;
    // Read before the copy below, which overwrites these same bytes. The memcpy also spares the
    // buffer from having to be aligned for a WORD.
    std::memcpy(&size, out, sizeof size);
    const TextLine& line = view.Line(static_cast<int>(index));
    int n = std::min<int>(line.end - line.start, size);
    std::memcpy(out, s.text.data() + line.start, static_cast<size_t>(n));
    return n;
}

// Answers in shown lines, so a soft break counts as a line end. The parameter is a line number for
// EM_LINEINDEX but a character position for EM_LINELENGTH and EM_LINEFROMCHAR; -1 stands for the
// caret's line in all three.
LRESULT LineMessage(HWND hwnd, EditState& s, UINT message, WPARAM wParam)
{
    EditView view(hwnd, s);
    int count = view.Count();
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message)
    {
    case EM_GETLINECOUNT: return count;
    case EM_LINEINDEX:
        if (index == -1)
            index = view.CaretLine();
        return index >= 0 && index < count ? view.Line(index).start : -1;
    case EM_LINELENGTH:
    {
        if (index == -1)
        {
            const TextLine& l = view.Line(view.CaretLine());
            return SelEnd(s) == SelStart(s) ? l.end - l.start : 0;
        }
        // A position outside the text is brought to its nearest end, so the line looked up exists.
        const TextLine& l = view.Line(view.LineOf(std::clamp(index, 0, Size(s))));
        return l.end - l.start;
    }
    case EM_LINEFROMCHAR: return index == -1 ? view.CaretLine() : view.LineOf(std::clamp(index, 0, Size(s)));
    case EM_GETFIRSTVISIBLELINE: return IsMultiLine(hwnd) ? s.firstLine : 0;
    default: return 0;
    }
}

// EM_POSFROMCHAR packs x in the low word and y in the high word; EM_CHARFROMPOS packs the position
// and its line the same way. Each half holds 16 bits.
LRESULT PositionMessage(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    EditView view(hwnd, s);
    if (message == EM_POSFROMCHAR)
    {
        // The position just after the last character is valid, as the caret can stand there; only
        // greater ones give -1.
        if (wParam > static_cast<WPARAM>(Size(s)))
            return -1;
        Point p = view.PointOf(static_cast<int>(wParam));
        return static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(p.x), static_cast<unsigned>(p.y)));
    }
    int pos = view.PositionAt(Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, nullptr);
    return static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(pos), static_cast<unsigned>(view.LineOf(pos))));
}

// A count of 0 needs no array and removes the stops set before. The list is kept in ascending
// order whatever order the caller used.
LRESULT SetTabStops(HWND hwnd, EditState& s, WPARAM count, LPARAM lParam)
{
    const int* stops = reinterpret_cast<const int*>(lParam);
    if (!IsMultiLine(hwnd) || (count > 0 && !stops))
        return 0;
    s.tabStopsDlu.assign(stops, stops + count);
    std::sort(s.tabStopsDlu.begin(), s.tabStopsDlu.end());
    // Tab widths move the places where lines wrap, so the lines have to be laid out again before
    // the redraw.
    s.linesValid = false;
    Redraw(hwnd);
    return 1;
}

LRESULT LineScroll(HWND hwnd, EditState& s, WPARAM chars, LPARAM lines)
{
    if (!IsMultiLine(hwnd))
        return 0;
    int columns = static_cast<int>(static_cast<std::intptr_t>(chars));
    if (columns != 0 && (StyleOf(hwnd) & ES_AUTOHSCROLL))
    {
        EditView view(hwnd, s);
        // Columns are steps of the average character width, at least one pixel, and the view stops
        // at the left edge. From scrollX 10 with a width of 7, -3 columns would give -11 and so
        // becomes 0.
        s.scrollX = std::max(0, s.scrollX + columns * std::max(1, view.Dc().GetTextMetrics().aveCharWidth));
        Redraw(hwnd);
    }
    ScrollLines(hwnd, s, static_cast<int>(lines));
    return 1;
}

// Takes only the line and page codes, which end at SB_PAGEDOWN; the thumb codes above it need a
// position that this message does not carry. The low word returns the lines moved, the high word 1
// for success.
LRESULT EditScroll(HWND hwnd, EditState& s, WPARAM code)
{
    if (!IsMultiLine(hwnd) || code > SB_PAGEDOWN)
        return 0;
    int moved = ScrollByCode(hwnd, s, static_cast<unsigned>(code), 0);
    return static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(moved), 1));
}

// The text's layout no longer holds: the width or the font changed.
void Relayout(HWND hwnd, EditState& s, bool redraw)
{
    s.linesValid = false;
    UpdateScrollBar(hwnd, s);
    if (redraw)
        Redraw(hwnd);
}

// A negative start is tested first and collapses the selection at the caret, whatever the end is.
// Otherwise a negative end means the end of the text: 0 and -1 on 12 characters select 0 to 12.
LRESULT SetSel(HWND hwnd, EditState& s, WPARAM wParam, LPARAM lParam)
{
    int from = static_cast<int>(static_cast<std::intptr_t>(wParam));
    int to = static_cast<int>(lParam);
    if (from < 0)  // -1 takes the selection away
        from = to = s.caret;
    if (to < 0)
        to = Size(s);
    SetSelection(hwnd, s, from, to);
    return 0;
}

// Either pointer may be null. The pointers receive full 32-bit positions, while the packed result
// has 16 bits for each end.
LRESULT GetSel(const EditState& s, WPARAM wParam, LPARAM lParam)
{
    if (wParam)
        *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(SelStart(s));
    if (lParam)
        *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(SelEnd(s));
    return static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(SelStart(s)), static_cast<unsigned>(SelEnd(s))));
}

LRESULT EditCreate(HWND hwnd, EditState& s, LPARAM lParam)
{
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    // A window name may be null or a resource number instead of a string; both give an empty text.
    s.text = cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : "";
    s.linesValid = false;
    // Rich text keeps one format for each paragraph, hence the index of the last paragraph plus
    // one. The conditional yields a copy of the last format, so assign can replace the vector it
    // came from.
    if (s.rich)
        s.paragraphs.assign(static_cast<size_t>(ParagraphOf(s.text, Size(s))) + 1, s.paragraphs.empty() ? ParagraphFormat{} : s.paragraphs.back());
    if (StyleOf(hwnd) & ES_PASSWORD)
        s.passwordChar = '*';
    s.hasVScroll = (StyleOf(hwnd) & WS_VSCROLL) != 0;
    UpdateScrollBar(hwnd, s);
    return 0;
}

// The flag changes before the redraw and the parent's notification, so both meet the new state.
LRESULT EditFocus(HWND hwnd, EditState& s, bool gained)
{
    s.focused = gained;
    if (gained && !IsMultiLine(hwnd))
        SetSelection(hwnd, s, s.anchor, s.caret);
    Redraw(hwnd);
    NotifyParent(hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
    return 0;
}

LRESULT EditDialogCode(HWND hwnd)
{
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // Enter stays the dialog's (its default button) unless the edit asks for it.
    if (IsMultiLine(hwnd) && (StyleOf(hwnd) & ES_WANTRETURN))
        code |= DLGC_WANTALLKEYS;
    return code;
}

// The read-only state lives in the window style, not in EditState; the other style bits are kept.
LRESULT SetReadOnly(HWND hwnd, WPARAM on)
{
    DWORD style = StyleOf(hwnd);
    SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(on ? (style | ES_READONLY) : (style & ~ES_READONLY)));
    Redraw(hwnd);
    return 1;
}

LRESULT ClipboardMessage(HWND hwnd, EditState& s, UINT message)
{
    switch (message)
    {
    case WM_CUT: Cut(hwnd, s); return 0;
    case WM_COPY: Copy(hwnd, s); return 0;
    case WM_PASTE: Paste(hwnd, s); return 0;
    case WM_CLEAR:
        if (!IsReadOnly(hwnd) && SelStart(s) != SelEnd(s))
            ReplaceSelection(hwnd, s, "", true, false);
        return 0;
    case WM_UNDO:
    // The result is read after Undo has run, so it tells whether another undo is possible, which
    // would redo the change.
    case EM_UNDO: Undo(hwnd, s); return s.canUndo;
    case EM_CANUNDO: return s.canUndo;
    case EM_EMPTYUNDOBUFFER: s.canUndo = false; return 0;
    default: return 0;
    }
}

LRESULT ScrollMessage(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_VSCROLL:
        Notify(hwnd, s, EN_VSCROLL);
        // The high word is a signed position: 0xFFFE arrives as -2, not 65534.
        ScrollByCode(hwnd, s, LOWORD(wParam), static_cast<std::int16_t>(HIWORD(wParam)));
        return 0;
    case WM_MOUSEWHEEL: return EditWheel(hwnd, s, wParam);
    case EM_LINESCROLL: return LineScroll(hwnd, s, wParam, lParam);
    case EM_SCROLL: return EditScroll(hwnd, s, wParam);
    case EM_SCROLLCARET: ScrollToCaret(hwnd, s); Redraw(hwnd); return 1;
    default: return 0;
    }
}

LRESULT EditHandle(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    return HandleEditMessage(hwnd, s, message, wParam, lParam);
}

} // namespace

LRESULT HandleEditMessage(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE: return EditCreate(hwnd, s, lParam);
    case WM_GETDLGCODE: return EditDialogCode(hwnd);
    case WM_SETTEXT: SetText(hwnd, s, reinterpret_cast<const char*>(lParam)); return 1;
    case WM_GETTEXT: return EditGetText(hwnd, s, wParam, lParam);
    // Measured on the same text that WM_GETTEXT copies, soft break marks included, so a buffer of
    // this length plus one holds it all.
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(ReadText(hwnd, s).size());
    case WM_CHAR: return EditChar(hwnd, s, wParam);
    case WM_KEYDOWN: return EditKeyDown(hwnd, s, wParam);
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: return EditMouse(hwnd, s, message, lParam);
    // Losing the capture ends a mouse selection, even when no button release reaches the edit.
    case WM_CAPTURECHANGED: s.selecting = false; return 0;
    case WM_SETFOCUS: return EditFocus(hwnd, s, true);
    case WM_KILLFOCUS: return EditFocus(hwnd, s, false);
    case WM_SETCURSOR: SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_IBEAM))); return 1;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_CANUNDO:
    case EM_EMPTYUNDOBUFFER: return ClipboardMessage(hwnd, s, message);
    case EM_GETSEL: return GetSel(s, wParam, lParam);
    case EM_SETSEL: return SetSel(hwnd, s, wParam, lParam);
    case EM_REPLACESEL:
        if (lParam)
            ReplaceSelection(hwnd, s, reinterpret_cast<const char*>(lParam), wParam != 0, false);
        return 0;
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case EM_LINESCROLL:
    case EM_SCROLL:
    case EM_SCROLLCARET: return ScrollMessage(hwnd, s, message, wParam, lParam);
    case EM_GETMODIFY: return s.modified;
    case EM_SETMODIFY: s.modified = wParam != 0; return 0;
    // 0 asks for the greatest limit, 0x7FFFFFFE, which also caps larger values so that the cast to
    // int stays in range.
    case EM_SETLIMITTEXT: s.limit = wParam == 0 ? 0x7FFFFFFE : static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE)); return 0;
    case EM_GETLIMITTEXT: return s.limit;
    case EM_SETPASSWORDCHAR: s.passwordChar = static_cast<char>(wParam); s.linesValid = false; Redraw(hwnd); return 0;
    // Goes through unsigned char so that a character such as 0xE9 returns 233 and not a negative
    // number.
    case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(s.passwordChar);
    case EM_SETREADONLY: return SetReadOnly(hwnd, wParam);
    case EM_FMTLINES: s.formatLines = wParam != 0; return wParam != 0;
    case EM_SETTABSTOPS: return SetTabStops(hwnd, s, wParam, lParam);
    case EM_GETLINE: return GetLine(hwnd, s, wParam, lParam);
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINELENGTH:
    case EM_LINEFROMCHAR:
    case EM_GETFIRSTVISIBLELINE: return LineMessage(hwnd, s, message, wParam);
    case EM_POSFROMCHAR:
    case EM_CHARFROMPOS: return PositionMessage(hwnd, s, message, wParam, lParam);
    case EM_GETRECT:
        if (lParam)
        {
            GetClientRect(hwnd, reinterpret_cast<Rect*>(lParam));
            reinterpret_cast<Rect*>(lParam)->Inflate(-EditMargin, 0);
        }
        return 0;
    case WM_SIZE: Relayout(hwnd, s, true); return 0;
    case WM_SETFONT:
        // The default handling takes the font first, so that the new layout is measured with it.
        // The low word of lParam says whether to redraw at once.
        DefWindowProc(hwnd, message, wParam, lParam);
        Relayout(hwnd, s, LOWORD(static_cast<std::uintptr_t>(lParam)) != 0);
        return 0;
    case WM_PAINT: PaintEdit(hwnd, s); return 0;
    // Reports the background as done, so nothing is erased ahead of WM_PAINT.
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: Redraw(hwnd); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace controls

LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return controls::DispatchWithState<controls::EditState>(hwnd, message, wParam, lParam, controls::EditHandle);
}

// CS_DBLCLKS is what makes the window receive WM_LBUTTONDBLCLK, on which selecting a word depends.
bool RegisterEditClass() { return controls::RegisterControlClass(EditClassName, EditWindowProc, CS_DBLCLKS | CS_PARENTDC); }

} // namespace platform
