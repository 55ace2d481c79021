/*
 * Edits the text of an edit control and keeps the selection, the undo copy and a rich edit's
 * paragraph formats in step with it. ReplaceSelection filters the new text, cuts it to the limit,
 * stores the undo copy, then calls ReplaceRange and Changed; Cut and Paste go through it. SetText
 * skips the filter and the limit, and Undo swaps the stored state back in. Positions are byte
 * offsets into the text. Each route clears linesValid, because the displayed lines hold offsets
 * into the old text, and the next EditView lays them out again.
 */
#include "platform/controls/edit/EditText.h"

#include <cctype>

#include "core/text/StdString.h"
#include "core/text/String.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/edit/EditView.h"
#include "platform/display/Clipboard.h"
#include "platform/win/Messages.h"

namespace platform::controls {

namespace {

// Only "\n" is counted, so "\r\n" is one break and a lone "\r" is none.
int CountBreaks(const std::string& text, size_t from, size_t to)
{
    return static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(from),
                                       text.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
}

// One format per paragraph; a rich edit that lost count (it never should) is made whole again.
void FitParagraphs(EditState& s)
{
    if (!s.rich)
        return;
    // Two breaks make three paragraphs; an empty text still has one.
    size_t wanted = static_cast<size_t>(CountBreaks(s.text, 0, s.text.size())) + 1;
    if (s.paragraphs.empty())
        s.paragraphs.resize(1);
    // Growing repeats the last format, shrinking drops the formats at the end. back() needs the
    // element ensured above.
    s.paragraphs.resize(wanted, s.paragraphs.back());
}

// Every change of the text goes through here, so that the paragraph formats
// follow: the paragraphs a replacement joins take the format of the last of
// them, and the breaks it brings copy that format.
void ReplaceRange(EditState& s, int start, int end, const std::string& in)
{
    if (s.rich)
    {
        FitParagraphs(s);
        // Read from the old text, so this must come before the replace below. Replacing "\nb\n" in
        // "a\nb\nc" by "x" gives first 0 and removed 2: the format of paragraph 2 is kept, three
        // entries go and one comes back.
        int first = ParagraphOf(s.text, start);
        int removed = CountBreaks(s.text, static_cast<size_t>(start), static_cast<size_t>(end));
        // A copy, because the erase below destroys the original.
        ParagraphFormat kept = s.paragraphs[static_cast<size_t>(first + removed)];
        auto at = s.paragraphs.begin() + first;
        s.paragraphs.erase(at, at + removed + 1);
        s.paragraphs.insert(s.paragraphs.begin() + first, static_cast<size_t>(CountBreaks(in, 0, in.size())) + 1, kept);
    }
    s.text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), in);
    s.linesValid = false;
}

void Changed(HWND hwnd, EditState& s)
{
    // EN_UPDATE goes out before the new text is scrolled to and redrawn, EN_CHANGE after. The
    // caret must already be at its new place, since ScrollToCaret and SelectionMoved read it.
    s.modified = true;
    Notify(hwnd, s, EN_UPDATE);
    ScrollToCaret(hwnd, s);
    UpdateScrollBar(hwnd, s);
    Redraw(hwnd);
    Notify(hwnd, s, EN_CHANGE);
    SelectionMoved(hwnd, s);
}

void KeepUndo(EditState& s)
{
    // One level of undo: the whole state as it is before the change, so this has to run ahead of
    // ReplaceRange.
    s.undoText = s.text;
    s.undoAnchor = s.anchor;
    s.undoCaret = s.caret;
    s.undoParagraphs = s.paragraphs;
    s.canUndo = true;
}

// Characters a user may put in: case styles, number-only, and single-line edits drop line breaks.
std::string Filter(HWND hwnd, const std::string& in, bool typed)
{
    DWORD style = StyleOf(hwnd);
    std::string out;
    for (size_t i = 0; i < in.size(); ++i)
    {
        // The character functions of <cctype> are undefined for negative values, which bytes above
        // 127 would be as a signed char.
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (!(style & ES_MULTILINE) && (c == '\r' || c == '\n'))
        {
            // A pasted text stops at its first line break, as the classic control does.
            break;
        }
        // Only typed characters meet the digit test; Paste passes typed as false, so pasted
        // letters stay.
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

} // namespace

bool IsMultiLine(HWND hwnd) { return (StyleOf(hwnd) & ES_MULTILINE) != 0; }
bool IsReadOnly(HWND hwnd) { return (StyleOf(hwnd) & ES_READONLY) != 0; }

void Notify(HWND hwnd, const EditState& s, unsigned code)
{
    if (s.rich)
    {
        // Other codes, such as EN_MAXTEXT, are not held back by the mask here.
        if ((code == EN_CHANGE && !(s.eventMask & ENM_CHANGE)) || (code == EN_UPDATE && !(s.eventMask & ENM_UPDATE)) ||
            ((code == EN_VSCROLL || code == EN_HSCROLL) && !(s.eventMask & ENM_SCROLL)))
            return;
    }
    NotifyParent(hwnd, code);
}

void SelectionMoved(HWND hwnd, EditState& s)
{
    if (!s.rich || (SelStart(s) == s.notifiedStart && SelEnd(s) == s.notifiedEnd))
        return;
    // Stored before the callback, so that a handler that comes back here compares with the new
    // range, and stored even when the mask does not ask, so that setting the mask later does not
    // report an old move.
    s.notifiedStart = SelStart(s);
    s.notifiedEnd = SelEnd(s);
    if ((s.eventMask & ENM_SELCHANGE) && s.selectionChanged)
        s.selectionChanged(hwnd, s);
}

void SetSelection(HWND hwnd, EditState& s, int anchor, int caret, bool afterWrap)
{
    int n = Size(s);
    // Positions out of range are pulled to the nearest end. In "a\r\nb" position 2 lies between
    // "\r" and "\n" and becomes 1.
    s.anchor = std::clamp(anchor, 0, n);
    s.caret = std::clamp(caret, 0, n);
    // Never inside a line break.
    for (int* p : {&s.anchor, &s.caret})
        if (*p > 0 && *p < n && s.text[static_cast<size_t>(*p)] == '\n' && s.text[static_cast<size_t>(*p) - 1] == '\r')
            --*p;
    // Must be set before ScrollToCaret, which uses it to choose the caret's line.
    s.caretAfterWrap = afterWrap;
    ScrollToCaret(hwnd, s);
    Redraw(hwnd);
    SelectionMoved(hwnd, s);
}

bool ReplaceSelection(HWND hwnd, EditState& s, const std::string& text, bool canUndo, bool typed)
{
    std::string in = Filter(hwnd, text, typed);
    int start = SelStart(s), end = SelEnd(s);
    // The selected characters are about to go, so they count as free: limit 10, size 8 and 3
    // selected leave room for 5. Room is negative when the text is already over the limit, as
    // SetText can make it.
    int room = s.limit - (Size(s) - (end - start));
    if (room < static_cast<int>(in.size()))
    {
        in.resize(static_cast<size_t>(std::max(0, room)));
        // Do not cut a line break in two.
        if (!in.empty() && in.back() == '\r')
            in.pop_back();
        NotifyParent(hwnd, EN_MAXTEXT);
        // With a selection the call goes on even when nothing fits, and the selection is still
        // deleted.
        if (in.empty() && start == end)
            return false;
    }
    // Nothing to do: true when the caller passed an empty text, false when the filter dropped
    // everything.
    if (in.empty() && start == end)
        return text.empty();
    if (canUndo)
        KeepUndo(s);
    ReplaceRange(s, start, end, in);
    s.anchor = s.caret = start + static_cast<int>(in.size());
    s.caretAfterWrap = false;
    Changed(hwnd, s);
    return true;
}

void SetText(HWND hwnd, EditState& s, const char* text)
{
    // A null text counts as empty. Changed is not used here because it would mark the text as
    // modified.
    ReplaceRange(s, 0, Size(s), text ? text : "");
    s.anchor = s.caret = 0;
    s.caretAfterWrap = false;
    s.scrollX = 0;
    s.firstLine = 0;
    s.canUndo = false;
    s.modified = false;
    Notify(hwnd, s, EN_UPDATE);
    UpdateScrollBar(hwnd, s);
    Redraw(hwnd);
    Notify(hwnd, s, EN_CHANGE);
    SelectionMoved(hwnd, s);
}

void Undo(HWND hwnd, EditState& s)
{
    if (!s.canUndo || IsReadOnly(hwnd))
        return;
    // Swapping leaves the undone state in the undo copy, so a second Undo brings it back.
    std::swap(s.text, s.undoText);
    std::swap(s.anchor, s.undoAnchor);
    std::swap(s.caret, s.undoCaret);
    std::swap(s.paragraphs, s.undoParagraphs);
    FitParagraphs(s);
    s.linesValid = false;
    s.caretAfterWrap = false;
    Changed(hwnd, s);
}

bool Copy(HWND, EditState& s)
{
    // A password is never handed to the clipboard.
    if (s.passwordChar || SelStart(s) == SelEnd(s))
        return false;
    std::string part = s.text.substr(static_cast<size_t>(SelStart(s)), static_cast<size_t>(SelEnd(s) - SelStart(s)));
    // The clipboard gets UTF-8; Paste converts the other way.
    String utf8 = FromStdString(part).ToUTF8();
    Clipboard::Empty();
    return Clipboard::SetText(ToStdString(utf8));
}

void Cut(HWND hwnd, EditState& s)
{
    // The text is removed only after it was copied, so a failed copy, an empty selection or a
    // password edit loses nothing.
    if (IsReadOnly(hwnd) || !Copy(hwnd, s))
        return;
    ReplaceSelection(hwnd, s, "", true, false);
}

void Paste(HWND hwnd, EditState& s)
{
    std::string utf8;
    if (IsReadOnly(hwnd) || !Clipboard::GetText(&utf8))
        return;
    String text = String(utf8.c_str()).FromUTF8();
    ReplaceSelection(hwnd, s, ToStdString(text), true, false);
}

// In the default "C" locale isalnum knows ASCII only, so bytes from 0xC0 up are taken as word
// characters here.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0xC0; }

int WordLeft(const EditState& s, int pos)
{
    // Separators first, then the word before them: from the end of "one two  " (9) this goes to 7
    // and then to 4, the start of "two".
    while (pos > 0 && !IsWordChar(s.text[static_cast<size_t>(pos) - 1]))
        --pos;
    while (pos > 0 && IsWordChar(s.text[static_cast<size_t>(pos) - 1]))
        --pos;
    return pos;
}

int WordRight(const EditState& s, int pos)
{
    int n = Size(s);
    // The rest of the word, then the separators, so it stops at the start of the next word: 0 in
    // "one two" gives 4.
    while (pos < n && IsWordChar(s.text[static_cast<size_t>(pos)]))
        ++pos;
    while (pos < n && !IsWordChar(s.text[static_cast<size_t>(pos)]))
        ++pos;
    return pos;
}

int Step(const EditState& s, int pos, int direction)
{
    int n = Size(s);
    if (direction < 0)
    {
        if (pos <= 0)
            return 0;
        // In "a\r\nb" a step back from 3 gives 1, and a step forward from 1 gives 3.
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

int ParagraphOf(const std::string& text, int pos)
{
    // A break belongs to the paragraph it ends: in "a\nb" position 1 is in paragraph 0 and
    // position 2 in paragraph 1.
    pos = std::clamp(pos, 0, static_cast<int>(text.size()));
    return CountBreaks(text, 0, static_cast<size_t>(pos));
}

} // namespace platform::controls
