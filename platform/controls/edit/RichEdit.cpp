/*
 * Adds the rich edit's own messages to the shared edit code, for plain text with alignment and tab
 * stops per paragraph. RichEditHandle answers those messages and passes the others to
 * HandleEditMessage. Start runs at WM_NCCREATE, before the shared code sees the message, and marks
 * the state as rich; from then on the shared code keeps the paragraph formats and obeys the event
 * mask. Text that is streamed in ends in SetText or ReplaceSelection, so the display and the
 * notifications follow as in a plain edit. Both window classes use the same procedure.
 */
#include "platform/controls/edit/RichEdit.h"

#include <cstring>
#include <string>

#include "platform/controls/ControlSupport.h"
#include "platform/controls/edit/Edit.h"
#include "platform/controls/edit/EditState.h"
#include "platform/controls/edit/EditText.h"
#include "platform/controls/edit/EditView.h"
#include "platform/controls/edit/RichEditPrint.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"

namespace platform {

namespace controls {

namespace {

constexpr int RichDefaultLimit = 32767;
// The limit set when a program asks for zero or less.
constexpr int RichResetLimit = 65536;
constexpr int StreamChunk = 4096;
constexpr DWORD UnsupportedStream = 0xFFFFFFFF;
// The low 24 bits of a tab entry are its position; the upper bits are dropped.
constexpr std::int32_t TabPositionMask = 0x00FFFFFF;

void SendSelectionChange(HWND hwnd, EditState& s)
{
    SELCHANGE change;
    change.chrg = CHARRANGE{SelStart(s), SelEnd(s)};
    int length = SelEnd(s) - SelStart(s);
    // No length gives SEL_EMPTY, one character SEL_TEXT, and more add SEL_MULTICHAR.
    change.seltyp = static_cast<WORD>(length == 0 ? SEL_EMPTY : (length > 1 ? SEL_TEXT | SEL_MULTICHAR : SEL_TEXT));
    SendNotify(hwnd, change.nmhdr, EN_SELCHANGE);
}

void Start(EditState& s)
{
    s.rich = true;
    s.limit = RichDefaultLimit;
    // One format for the one paragraph of a still empty text.
    s.paragraphs.assign(1, ParagraphFormat{});
    // Called by SelectionMoved, which checks the event mask and whether the range changed, so
    // SendSelectionChange tests neither.
    s.selectionChanged = SendSelectionChange;
}

// The upper bound is applied before the cast, so that a large 64-bit value cannot turn negative as
// an int.
int LimitOf(std::intptr_t asked) { return asked <= 0 ? RichResetLimit : static_cast<int>(std::min<std::intptr_t>(asked, 0x7FFFFFFE)); }

LRESULT ExSetSel(HWND hwnd, EditState& s, const CHARRANGE* range)
{
    // Without a range nothing changes and the current end is returned.
    if (!range)
        return SelEnd(s);
    int from = range->cpMin, to = range->cpMax;
    if (from < 0)  // -1 takes the selection away
        from = to = s.caret;
    else if (to < 0)
        to = Size(s);
    SetSelection(hwnd, s, from, to);
    return SelEnd(s);
}

LRESULT CopyOut(const EditState& s, int from, int to, char* out)
{
    if (!out)
        return 0;
    int n = Size(s);
    // The start is clamped first because it is the lower bound for the end; a reversed range
    // therefore copies nothing.
    from = std::clamp(from, 0, n);
    to = to < 0 ? n : std::clamp(to, from, n);
    // The caller's buffer must have room for the range and a terminating zero, as its size is not
    // known here. The zero is not part of the returned count.
    std::memcpy(out, s.text.data() + from, static_cast<size_t>(to - from));
    out[to - from] = 0;
    return to - from;
}

LRESULT GetTextRange(const EditState& s, const TEXTRANGEA* range)
{
    return range ? CopyOut(s, range->chrg.cpMin, range->chrg.cpMax, range->lpstrText) : 0;
}

LRESULT SetBackground(HWND hwnd, EditState& s, WPARAM useSystem, LPARAM color)
{
    // The colour in effect until now, which is the system's when no own colour was in use. It has
    // to be read before the fields change.
    ColorRef previous = s.systemBackground ? GetSysColor(COLOR_WINDOW) : s.background;
    s.systemBackground = useSystem != 0;
    if (!useSystem)
        s.background = static_cast<ColorRef>(color);
    Redraw(hwnd);
    return static_cast<LRESULT>(previous);
}

// The paragraphs a selection touches; one ending where a paragraph starts leaves that one out.
std::pair<int, int> SelectedParagraphs(const EditState& s)
{
    int first = ParagraphOf(s.text, SelStart(s));
    int last = ParagraphOf(s.text, SelEnd(s));
    // In "a\nb" the selection 0 to 2 takes in the break but nothing of "b", so last goes from 1
    // back to 0.
    if (SelEnd(s) > SelStart(s) && s.text[static_cast<size_t>(SelEnd(s)) - 1] == '\n')
        --last;
    return {first, std::max(first, last)};
}

bool ToAlignment(WORD value, Alignment* alignment)
{
    switch (value)
    {
    case PFA_LEFT: *alignment = Alignment::Left; return true;
    case PFA_CENTER: *alignment = Alignment::Center; return true;
    case PFA_RIGHT: *alignment = Alignment::Right; return true;
    default: return false;
    }
}

WORD FromAlignment(Alignment alignment)
{
    switch (alignment)
    {
    case Alignment::Center: return PFA_CENTER;
    case Alignment::Right: return PFA_RIGHT;
    default: return PFA_LEFT;
    }
}

// Alignment and tab stops are kept; the other parts of the record have no effect here.
LRESULT SetParaFormat(HWND hwnd, EditState& s, const PARAFORMAT* format)
{
    // Larger records that begin with the same fields are accepted, smaller ones refused.
    if (!format || format->cbSize < sizeof(PARAFORMAT))
        return 0;
    Alignment alignment = Alignment::Left;
    // Checked before anything is stored, so an unknown alignment leaves the paragraphs as they
    // were.
    if ((format->dwMask & PFM_ALIGNMENT) && !ToAlignment(format->wAlignment, &alignment))
        return 0;
    std::vector<int> tabs;
    if (format->dwMask & PFM_TABSTOPS)
    {
        // The count comes from the caller and is held to the size of the record's array.
        int count = std::clamp<int>(format->cTabCount, 0, MAX_TAB_STOPS);
        for (int i = 0; i < count; ++i)
            if ((format->rgxTabs[i] & TabPositionMask) > 0)
                tabs.push_back(format->rgxTabs[i] & TabPositionMask);
        // Sorted, so that the same stops given in another order compare equal in GetParaFormat.
        std::sort(tabs.begin(), tabs.end());
    }
    auto [first, last] = SelectedParagraphs(s);
    // Brings the list to one format per paragraph, so that the indexes up to last exist.
    s.paragraphs.resize(static_cast<size_t>(ParagraphOf(s.text, Size(s))) + 1, s.paragraphs.back());
    for (int p = first; p <= last; ++p)
    {
        ParagraphFormat& target = s.paragraphs[static_cast<size_t>(p)];
        if (format->dwMask & PFM_ALIGNMENT)
            target.alignment = alignment;
        if (format->dwMask & PFM_TABSTOPS)
            target.tabsTwips = tabs;
    }
    // Alignment and tabs change the layout, and with it perhaps the number of lines, so the lines
    // are dropped before the scroll bar counts them.
    s.linesValid = false;
    UpdateScrollBar(hwnd, s);
    Redraw(hwnd);
    return 1;
}

// The format of the selection's first paragraph; the mask leaves out what differs across the selection.
LRESULT GetParaFormat(const EditState& s, PARAFORMAT* format)
{
    if (!format || format->cbSize < sizeof(PARAFORMAT) || s.paragraphs.empty())
        return 0;
    auto [first, last] = SelectedParagraphs(s);
    // The state is const here and cannot be refitted, so the indexes are held to the formats there
    // are.
    last = std::min(last, static_cast<int>(s.paragraphs.size()) - 1);
    first = std::min(first, last);
    const ParagraphFormat& shown = s.paragraphs[static_cast<size_t>(first)];
    DWORD mask = PFM_ALIGNMENT | PFM_TABSTOPS;
    for (int p = first + 1; p <= last; ++p)
    {
        const ParagraphFormat& other = s.paragraphs[static_cast<size_t>(p)];
        // Comparing with the first paragraph is enough: one difference anywhere clears the bit.
        // The value of the first is still written to the record.
        if (other.alignment != shown.alignment)
            mask &= ~PFM_ALIGNMENT;
        if (other.tabsTwips != shown.tabsTwips)
            mask &= ~PFM_TABSTOPS;
    }
    format->dwMask = mask;
    format->wAlignment = FromAlignment(shown.alignment);
    format->cTabCount = static_cast<std::int16_t>(shown.tabsTwips.size());
    // Entries past the count are set to zero, so the caller gets no leftovers in the array.
    for (int i = 0; i < MAX_TAB_STOPS; ++i)
        format->rgxTabs[i] = i < format->cTabCount ? shown.tabsTwips[static_cast<size_t>(i)] : 0;
    return static_cast<LRESULT>(mask);
}

// Both bits are tested, so a request that also carries SF_RTF is not plain text.
bool PlainText(WPARAM format) { return (format & (SF_TEXT | SF_RTF)) == SF_TEXT; }

// A stream with a callback, in plain text; any other format is marked as an error in the stream.
bool CanStream(WPARAM format, EDITSTREAM* stream)
{
    if (!stream || !stream->pfnCallback)
        return false;
    if (!PlainText(format))
    {
        stream->dwError = UnsupportedStream;
        return false;
    }
    return true;
}

// Reads the stream up to the limit; an error of the callback changes nothing.
LRESULT StreamIn(HWND hwnd, EditState& s, WPARAM format, EDITSTREAM* stream)
{
    if (!CanStream(format, stream))
        return 0;
    bool selection = (format & SFF_SELECTION) != 0;
    // When the selection is replaced, its characters count as free room; otherwise the whole limit
    // is available.
    size_t room = static_cast<size_t>(std::max(0, selection ? s.limit - (Size(s) - (SelEnd(s) - SelStart(s))) : s.limit));
    std::string in;
    BYTE buffer[StreamChunk];
    stream->dwError = 0;
    // Goes on while the text just fills the room, because only a further read shows whether there
    // is more. With room for 5000, two full chunks give 8192, which ends the loop; the text is cut
    // to 5000 and the parent gets EN_MAXTEXT.
    while (in.size() <= room)
    {
        std::int32_t got = 0;
        DWORD error = stream->pfnCallback(stream->dwCookie, buffer, StreamChunk, &got);
        if (error)
        {
            stream->dwError = error;
            return 0;
        }
        // The callback's count is not relied on: more than the buffer holds would read past its
        // end. Zero is the end of the stream.
        got = std::clamp<std::int32_t>(got, 0, StreamChunk);
        if (got == 0)
            break;
        in.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(got));
    }
    if (in.size() > room)
    {
        in.resize(room);
        NotifyParent(hwnd, EN_MAXTEXT);
    }
    // This way can be undone; replacing the whole text through SetText clears the undo copy and
    // the modified flag.
    if (selection)
        return ReplaceSelection(hwnd, s, in, true, false) ? static_cast<LRESULT>(in.size()) : 0;
    SetText(hwnd, s, in.c_str());
    return static_cast<LRESULT>(in.size());
}

LRESULT StreamOut(const EditState& s, WPARAM format, EDITSTREAM* stream)
{
    if (!CanStream(format, stream))
        return 0;
    bool selection = (format & SFF_SELECTION) != 0;
    int from = selection ? SelStart(s) : 0, to = selection ? SelEnd(s) : Size(s);
    int pos = from;
    BYTE buffer[StreamChunk];
    stream->dwError = 0;
    while (pos < to)
    {
        // 10000 characters go out as 4096, 4096 and 1808 when the callback takes all it is
        // offered.
        std::int32_t chunk = std::min(StreamChunk, to - pos);
        // A copy, so that the callback cannot write into the text.
        std::memcpy(buffer, s.text.data() + pos, static_cast<size_t>(chunk));
        std::int32_t taken = 0;
        DWORD error = stream->pfnCallback(stream->dwCookie, buffer, chunk, &taken);
        if (error)
        {
            stream->dwError = error;
            break;
        }
        // The callback may take less than offered; the next round starts at the first byte it
        // left. Taking nothing ends the stream.
        taken = std::clamp(taken, 0, chunk);
        if (taken == 0)
            break;
        pos += taken;
    }
    // What was taken before an error is still counted.
    return pos - from;
}

LRESULT RichEditHandle(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    // Start comes first, so that the shared code already finds a rich state while it handles the
    // creation.
    case WM_NCCREATE: Start(s); return HandleEditMessage(hwnd, s, message, wParam, lParam);
    case EM_EXLIMITTEXT: s.limit = LimitOf(lParam); return 0;
    case EM_SETLIMITTEXT: s.limit = LimitOf(static_cast<std::intptr_t>(wParam)); return 0;
    case EM_EXGETSEL:
        if (auto* range = reinterpret_cast<CHARRANGE*>(lParam))
            *range = CHARRANGE{SelStart(s), SelEnd(s)};
        return 0;
    case EM_EXSETSEL: return ExSetSel(hwnd, s, reinterpret_cast<const CHARRANGE*>(lParam));
    // The position comes in lParam here, while EM_LINEFROMCHAR expects it in wParam.
    case EM_EXLINEFROMCHAR: return HandleEditMessage(hwnd, s, EM_LINEFROMCHAR, static_cast<WPARAM>(lParam), 0);
    case EM_GETTEXTRANGE: return GetTextRange(s, reinterpret_cast<const TEXTRANGEA*>(lParam));
    case EM_GETSELTEXT: return CopyOut(s, SelStart(s), SelEnd(s), reinterpret_cast<char*>(lParam));
    case EM_SETBKGNDCOLOR: return SetBackground(hwnd, s, wParam, lParam);
    case EM_SETEVENTMASK:
    {
        // The old mask is returned, so that a caller can silence the notifications for a while and
        // then put it back.
        DWORD previous = s.eventMask;
        s.eventMask = static_cast<DWORD>(lParam);
        return static_cast<LRESULT>(previous);
    }
    case EM_GETEVENTMASK: return static_cast<LRESULT>(s.eventMask);
    case EM_SETPARAFORMAT: return SetParaFormat(hwnd, s, reinterpret_cast<const PARAFORMAT*>(lParam));
    case EM_GETPARAFORMAT: return GetParaFormat(s, reinterpret_cast<PARAFORMAT*>(lParam));
    case EM_STREAMIN: return StreamIn(hwnd, s, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_STREAMOUT: return StreamOut(s, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_FORMATRANGE: return FormatRange(hwnd, s, wParam != 0, reinterpret_cast<const FORMATRANGE*>(lParam));
    default: return HandleEditMessage(hwnd, s, message, wParam, lParam);
    }
}

} // namespace

} // namespace controls

LRESULT RichEditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return controls::DispatchWithState<controls::EditState>(hwnd, message, wParam, lParam, controls::RichEditHandle);
}

bool RegisterRichEditClass()
{
    bool ok = controls::RegisterControlClass(RichEditClassName, RichEditWindowProc, CS_DBLCLKS | CS_PARENTDC);
    // ok stands last, so that the second class is registered even when the first one failed.
    return controls::RegisterControlClass(RichEditClassicClassName, RichEditWindowProc, CS_DBLCLKS | CS_PARENTDC) && ok;
}

} // namespace platform
