/*
 * Turns the text of an edit into displayed lines, converts between text positions and pixels, and
 * scrolls and paints from that. An EditView lives for a short while: it picks a device context,
 * lays out the text on it and refills the lines cached in EditState unless they are still valid
 * for the same wrap width. The scroll functions change scrollX and firstLine, which LineLeft and
 * LineTop subtract, so hit testing, painting and the caret agree. PaintEdit builds a view on the
 * painting context and draws the background, the lines with their selection, and the caret.
 */
#include "platform/controls/edit/EditView.h"

#include "platform/controls/edit/EditText.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/Messages.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemMetrics.h"

namespace platform::controls {

namespace {

constexpr int EditViewTwipsPerInch = 1440;
// Half an inch.
constexpr int RichDefaultTabTwips = 720;
// Eight average characters, as a horizontal dialog unit is a quarter of one.
constexpr int EditDefaultTabDlu = 32;

// The width lines wrap at; 0 when they do not (single line, ES_AUTOHSCROLL, or no room at all).
int WrapWidth(HWND hwnd, const Rect& client)
{
    DWORD style = StyleOf(hwnd);
    if (!(style & ES_MULTILINE) || (style & ES_AUTOHSCROLL))
        return 0;
    // A client 100 pixels wide with margins of 2 wraps at 95.
    return std::max(0, client.Width() - 2 * EditMargin - 1);
}

// The width in which lines are aligned. Unlike WrapWidth it does not depend on the styles, so a
// line that does not wrap can be centred or right-aligned too.
int BandWidth(const Rect& client) { return client.Width() - 2 * EditMargin - 1; }

Alignment StyleAlignment(DWORD style)
{
    if (style & ES_CENTER)
        return Alignment::Center;
    if (style & ES_RIGHT)
        return Alignment::Right;
    return Alignment::Left;
}

ParagraphLook EditLook(DWORD style, const std::vector<int>& tabsDlu, int aveCharWidth)
{
    ParagraphLook look;
    look.alignment = StyleAlignment(style);
    // With an average width of 6 the default of 32 units becomes 48 pixels. The result is at least
    // 1, so the interval cannot be zero.
    auto pixels = [aveCharWidth](int dlu) { return std::max(1, dlu * std::max(1, aveCharWidth) / 4); };
    // A single tab stop is a spacing repeated along the line; several are separate positions, with
    // the default spacing kept as the interval.
    look.tabs.interval = pixels(tabsDlu.size() == 1 ? tabsDlu[0] : EditDefaultTabDlu);
    if (tabsDlu.size() > 1)
        for (int t : tabsDlu)
            look.tabs.stops.push_back(pixels(t));
    return look;
}

ParagraphLook RichLook(const ParagraphFormat& format, int dpi)
{
    ParagraphLook look;
    look.alignment = format.alignment;
    // At 96 dpi 720 twips give 48 pixels.
    look.tabs.interval = std::max(1, RichDefaultTabTwips * dpi / EditViewTwipsPerInch);
    for (int t : format.tabsTwips)
        look.tabs.stops.push_back(t * dpi / EditViewTwipsPerInch);
    return look;
}

} // namespace

TextLayout::LookOf MakeLook(HWND hwnd, const EditState& s, const DeviceContext& dc, int firstParagraph)
{
    int dpi = std::max(1, dc.GetDeviceCaps(LOGPIXELSX));
    if (s.rich)
    {
        // The function keeps a pointer to the formats, so it sees later changes to them but must
        // not outlive the EditState. The plain edit's function below carries its own copy.
        const std::vector<ParagraphFormat>* formats = &s.paragraphs;
        return [formats, dpi, firstParagraph](int paragraph) {
            if (formats->empty())
                return RichLook(ParagraphFormat{}, dpi);
            // A paragraph past the end of the list takes the last format.
            size_t index = static_cast<size_t>(std::clamp(paragraph + firstParagraph, 0, static_cast<int>(formats->size()) - 1));
            return RichLook((*formats)[index], dpi);
        };
    }
    ParagraphLook look = EditLook(StyleOf(hwnd), s.tabStopsDlu, dc.GetTextMetrics().aveCharWidth);
    return [look](int) { return look; };
}

EditView::EditView(HWND hwnd, EditState& s, HDC dc) : hwnd(hwnd), s(s), context(dc)
{
    if (context)
        context->SelectFont(ControlFont(hwnd));
    else
    {
        this->dc.emplace(hwnd);
        context = this->dc->Get();
    }
    // Without a context for the window, measuring goes on with a screen context in the control's
    // font.
    if (!context)
    {
        fallback = DeviceContext::CreateScreen();
        fallback->SelectFont(ControlFont(hwnd));
        context = fallback.get();
    }
    GetClientRect(hwnd, &client);
    // The font has to be selected by now, as the line height and the layout are both measured with
    // it.
    lineHeight = std::max(1, context->GetTextMetrics().height);
    // A view, not a copy: the text must not change while this object is in use.
    view = s.text;
    if (s.passwordChar && !IsMultiLine(hwnd))
    {
        // One password character per byte, so that positions in the shown text and in the real one
        // are the same.
        shown.assign(s.text.size(), s.passwordChar);
        view = shown;
    }
    int wrap = WrapWidth(hwnd, client);
    layout = std::make_unique<TextLayout>(*context, view, wrap, MakeLook(hwnd, s, *context));
    // Only the wrap width is compared here; whoever changes the text, the font or a format must
    // clear linesValid. An empty list is filled again because Line needs at least one line to
    // clamp to.
    if (!s.linesValid || s.linesWrapWidth != wrap || s.lines.empty())
    {
        s.lines = layout->AllLines();
        s.linesValid = true;
        s.linesWrapWidth = wrap;
    }
}

EditView::~EditView() = default;

const TextLine& EditView::Line(int index) const
{
    return s.lines[static_cast<size_t>(std::clamp(index, 0, Count() - 1))];
}

int EditView::LineOf(int pos) const
{
    auto after = std::upper_bound(s.lines.begin(), s.lines.end(), pos,
                                  [](int p, const TextLine& line) { return p < line.start; });
    return std::max(0, static_cast<int>(after - s.lines.begin()) - 1);
}

int EditView::CaretLine() const
{
    int li = LineOf(s.caret);
    // The end of a wrapped line and the start of the next are the same position. The flag counts
    // only when the caret really is at such a place, so a stale one changes nothing.
    if (s.caretAfterWrap && li > 0 && Line(li - 1).wrapped && Line(li).start == s.caret)
        return li - 1;
    return li;
}

// Whole lines only: a height of 50 with lines of 16 gives 3. A line cut off at the bottom is
// painted but not counted.
int EditView::VisibleLines() const { return std::max(1, (client.Height() - 2) / lineHeight); }

std::vector<int> EditView::Ends(int line) const { return layout->Ends(Line(line)); }

int EditView::LineLeft(int line) const
{
    return client.left + EditMargin + layout->Indent(Line(line), BandWidth(client)) - s.scrollX;
}

int EditView::LineTop(int line) const
{
    // Lines above the first shown one get a top above the client area. A single line is centred
    // vertically, or starts at the top when it is taller than the client.
    if (IsMultiLine(hwnd))
        return client.top + 1 + (line - s.firstLine) * lineHeight;
    return client.top + std::max(0, (client.Height() - lineHeight) / 2) + line * lineHeight;
}

Point EditView::PointOf(int pos) const
{
    // Goes by LineOf, so a position at a wrap gives the start of the lower line whatever
    // caretAfterWrap says.
    int li = LineOf(pos);
    return Point{LineLeft(li) + XOfOffset(Ends(li), pos - Line(li).start), LineTop(li)};
}

int EditView::PositionAt(Point p, bool* afterWrap) const
{
    int li = 0;
    if (IsMultiLine(hwnd))
    {
        int dy = p.y - LineTop(s.firstLine);
        // Rounds down for points above the first line: with lines of 16, dy -1 gives -1, where
        // plain division would give 0. Dragging above the edit thus reaches the lines scrolled out
        // of view.
        li = std::clamp(s.firstLine + (dy < 0 ? (dy - lineHeight + 1) / lineHeight : dy / lineHeight), 0,
                        Count() - 1);
    }
    const TextLine& line = Line(li);
    int pos = line.start + OffsetOfX(Ends(li), p.x - LineLeft(li));
    pos = std::min(pos, line.end);
    // This position is also the start of the next line; the flag lets the caller keep the caret on
    // the line that was hit.
    if (afterWrap)
        *afterWrap = line.wrapped && pos == line.end;
    return pos;
}

void ScrollToCaret(HWND hwnd, EditState& s)
{
    Rect client;
    GetClientRect(hwnd, &client);
    // Nothing shows in an edit without room (a hidden one), so nothing needs laying out.
    if (client.Width() <= 0 || client.Height() <= 0)
        return;
    EditView view(hwnd, s);
    int li = view.CaretLine();
    const TextLine& line = view.Line(li);
    // Wrapped lines fit the width, so there is nothing to scroll sideways.
    if (WrapWidth(hwnd, client) > 0)
        s.scrollX = 0;
    else
    {
        int x = XOfOffset(view.Ends(li), s.caret - line.start);
        int visible = client.Width() - 2 * EditMargin - 1;
        // Jumps by a third of the width rather than a pixel at a time. With 90 visible and the
        // caret at 120, scrollX becomes 60 and the caret shows at 60; going back to 50 then makes
        // it 20.
        if (x - s.scrollX > visible)
            s.scrollX = x - visible + visible / 3;
        if (x < s.scrollX)
            s.scrollX = std::max(0, x - visible / 3);
    }
    if (IsMultiLine(hwnd))
    {
        int rows = view.VisibleLines();
        int first = s.firstLine;
        if (li < s.firstLine)
            s.firstLine = li;
        if (li >= s.firstLine + rows)
            s.firstLine = li - rows + 1;
        // Also pulls the view back when the text has become shorter, so that no empty rows stay
        // below the last line.
        s.firstLine = std::clamp(s.firstLine, 0, std::max(0, view.Count() - rows));
        if (first != s.firstLine)
            UpdateScrollBar(hwnd, s);
    }
}

void UpdateScrollBar(HWND hwnd, EditState& s)
{
    Rect client;
    GetClientRect(hwnd, &client);
    if (!s.hasVScroll || client.Width() <= 0 || client.Height() <= 0)
        return;
    EditView view(hwnd, s);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    // The bar stops at nMax - nPage + 1: 100 lines with 10 shown give 99 and a last position of
    // 90, the same bound ScrollLines clamps to.
    info.nMax = std::max(0, view.Count() - 1);
    info.nPage = static_cast<UINT>(view.VisibleLines());
    info.nPos = s.firstLine;
    SetScrollInfo(hwnd, SB_VERT, &info, true);
}

int ScrollLines(HWND hwnd, EditState& s, int delta)
{
    if (!IsMultiLine(hwnd))
        return 0;
    EditView view(hwnd, s);
    int first = std::clamp(s.firstLine + delta, 0, std::max(0, view.Count() - view.VisibleLines()));
    int moved = first - s.firstLine;
    if (moved != 0)
    {
        s.firstLine = first;
        Redraw(hwnd);
        UpdateScrollBar(hwnd, s);
    }
    return moved;
}

int ScrollByCode(HWND hwnd, EditState& s, unsigned code, int thumb)
{
    int page = 1, count = 1;
    {
        EditView view(hwnd, s);
        page = view.VisibleLines();
        count = view.Count();
    }
    switch (code)
    {
    case SB_LINEUP: return ScrollLines(hwnd, s, -1);
    case SB_LINEDOWN: return ScrollLines(hwnd, s, 1);
    case SB_PAGEUP: return ScrollLines(hwnd, s, -page);
    case SB_PAGEDOWN: return ScrollLines(hwnd, s, page);
    // The line count is at least as large as any possible movement, and ScrollLines cuts it to the
    // first or last page.
    case SB_TOP: return ScrollLines(hwnd, s, -count);
    case SB_BOTTOM: return ScrollLines(hwnd, s, count);
    case SB_THUMBTRACK:
    // The thumb gives an absolute line, turned into a delta here.
    case SB_THUMBPOSITION: return ScrollLines(hwnd, s, thumb - s.firstLine);
    default: return 0;
    }
}

namespace {

void PaintLine(const EditView& view, const EditState& s, int li, bool showSelection, ColorRef text)
{
    DeviceContext& dc = view.Dc();
    const TextLine& line = view.Line(li);
    int x = view.LineLeft(li), y = view.LineTop(li), lh = view.LineHeight();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text);
    // The whole line is drawn in the normal colour, then again over the highlight, clipped to the
    // selected band. Drawing it whole both times keeps the characters in the same place, so the
    // text does not shift as the selection moves.
    view.Layout().Draw(dc, line, line.start, line.end, x, y);
    // On a line outside the selection both ends clamp to the same value, and no band is drawn.
    int from = std::clamp(SelStart(s), line.start, line.end);
    int to = std::clamp(SelEnd(s), line.start, line.end);
    if (showSelection && from < to)
    {
        std::vector<int> ends = view.Ends(li);
        Rect band{x + XOfOffset(ends, from - line.start), y, x + XOfOffset(ends, to - line.start), y + lh};
        dc.FillRect(band, GetSysColor(COLOR_HIGHLIGHT));
        dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc.SaveDC();
        dc.IntersectClipRect(band);
        view.Layout().Draw(dc, line, line.start, line.end, x, y);
        (void)dc.RestoreDC(-1);
    }
}

ColorRef Background(HWND hwnd, const EditState& s)
{
    // Being disabled comes first, even over a rich edit's own colour. Read-only changes the
    // background of a plain edit only.
    if (!IsWindowEnabled(hwnd))
        return GetSysColor(COLOR_3DFACE);
    if (s.rich)
        return s.systemBackground ? GetSysColor(COLOR_WINDOW) : s.background;
    return GetSysColor(IsReadOnly(hwnd) ? COLOR_3DFACE : COLOR_WINDOW);
}

} // namespace

void PaintEdit(HWND hwnd, EditState& s)
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    Rect client = paint.Client();
    dc->FillRect(client, Background(hwnd, s));
    EditView view(hwnd, s, dc);
    DeviceContext& draw = view.Dc();
    draw.SaveDC();
    draw.IntersectClipRect(Rect{client.left + 1, client.top, client.right - 1, client.bottom});
    bool showSelection = s.focused || (StyleOf(hwnd) & ES_NOHIDESEL);
    bool enabled = IsWindowEnabled(hwnd);
    ColorRef text = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    // An enabled plain edit takes its parent's text colour when the parent chooses one.
    if (enabled && !s.rich)
    {
        // Set before asking, so that a parent that answers without choosing a colour leaves the
        // default in place.
        draw.SetTextColor(text);
        if (SendMessage(GetParent(hwnd), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)) != 0)
            text = draw.GetTextColor();
    }
    int first = IsMultiLine(hwnd) ? s.firstLine : 0;
    // Starts at the first shown line and goes on until a line's top is below the client, which
    // includes a partly visible last line.
    for (int li = first; li < view.Count() && view.LineTop(li) < client.bottom; ++li)
        PaintLine(view, s, li, showSelection, text);
    if (s.focused)
    {
        // CaretLine and not LineOf, so that after End on a wrapped line the caret is drawn at that
        // line's end.
        int li = view.CaretLine();
        int cx = view.LineLeft(li) + XOfOffset(view.Ends(li), s.caret - view.Line(li).start);
        int cy = view.LineTop(li);
        draw.FillRect(Rect{cx, cy, cx + 1, cy + view.LineHeight()}, GetSysColor(COLOR_WINDOWTEXT));
    }
    (void)draw.RestoreDC(-1);
}

} // namespace platform::controls
