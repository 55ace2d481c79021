// Text of the device context: TextOut, extents, metrics and DrawText.
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/DeviceContextImpl.h"
#include "platform/gdi/TextConversion.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace platform {

std::shared_ptr<const FontInstance> DeviceContext::Impl::CurrentFontInstance() const
{
    // The vertical scale goes into the font key, so the instance and its metrics are in device
    // pixels; the measuring methods divide by the scale to get logical units. Without a selected
    // font a default LogFont is used.
    LogFont font = state.font ? state.font->Description() : LogFont{};
    font.faceName = TextToUtf8(font.faceName);
    return GetFontInstance(FontKeyFromLogFont(font, ScaleY(), true));
}

namespace {

int Round(double v) { return static_cast<int>(std::lround(v)); }

struct Line {
    std::string text;      // UTF-8
    int underlineFrom = -1; // prefix-underlined byte range
    int underlineTo = -1;
};

// Removes the '&' prefixes: "&&" is one '&', "&x" underlines x.
Line StripPrefixes(const std::string& utf8, bool hideUnderline)
{
    // The text a&bc becomes abc with the range 1 to 2, counted in the stripped text. Only the
    // first prefix sets a range; later ones are just removed.
    Line line;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '&' && i + 1 < utf8.size()) {
            ++i;
            if (utf8[i] != '&' && !hideUnderline && line.underlineFrom < 0) {
                line.underlineFrom = static_cast<int>(line.text.size());
                std::size_t length = 1;
                // Continuation bytes of UTF-8 are counted in, so that the range covers a whole
                // character: a two-byte letter gives length 2.
                while (i + length < utf8.size() && (static_cast<unsigned char>(utf8[i + length]) & 0xC0) == 0x80)
                    ++length;
                line.underlineTo = line.underlineFrom + static_cast<int>(length);
            }
        } else if (utf8[i] == '&') {
            // A lone '&' at the very end has nothing to underline and is dropped.
            continue;
        }
        line.text += utf8[i];
    }
    return line;
}

// Steps back to the first byte of the character before end, so that erasing from there does not
// split a UTF-8 sequence; gives 0 for end 0.
std::size_t PreviousCharacter(const std::string& s, std::size_t end)
{
    std::size_t i = end;
    while (i > 0) {
        --i;
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            break;
    }
    return i;
}

} // namespace

void DeviceContext::TextOut(int x, int y, std::string_view text)
{
    const unsigned align = impl->state.textAlign;
    // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so each field is
    // masked whole and then compared for equality; testing single bits would mix them up.
    const unsigned horizontal = align & TA_CENTER;
    const unsigned vertical = align & TA_BASELINE;
    // The current position replaces x and y, then moves past the text: forward for left alignment,
    // back for right, not at all for centred. This happens even when nothing can be drawn.
    if (align & TA_UPDATECP) {
        x = impl->state.position.x;
        y = impl->state.position.y;
        if (horizontal != TA_CENTER) {
            const int advance = GetTextExtent(text).cx;
            impl->state.position.x = x + (horizontal == TA_RIGHT ? -advance : advance);
        }
    }
    cairo_t* cr = impl->Prepare();
    if (!cr || text.empty())
        return;
    const std::string utf8 = TextToUtf8(text);
    const auto font = impl->CurrentFontInstance();
    const TextContext& engine = impl->Text();
    const TextMetrics& tm = font->metrics;
    const Point origin = impl->ToDevice(Point{x, y});
    const int escapement = impl->state.font ? impl->state.font->Description().escapement : 0;
    cairo_save(cr);
    cairo_translate(cr, origin.x, origin.y);
    // Escapement counts tenths of a degree counter-clockwise, while cairo turns clockwise with y
    // pointing down: 900 becomes -90 degrees. Coming after the translation, the turn is about the
    // text's reference point.
    if (escapement != 0)
        cairo_rotate(cr, -escapement / 10.0 * std::numbers::pi / 180.0);
    PangoLayout* layout = engine.MakeLayout(*font, utf8, -1, -1, cr);
    const double width = TextContext::LayoutWidth(layout);
    // The baseline's left end, in the frame of the text.
    const double bx = horizontal == TA_CENTER ? -width / 2 : horizontal == TA_RIGHT ? -width : 0;
    // With ascent 12 and descent 3, top alignment puts the baseline 12 below the point and bottom
    // alignment 3 above it.
    const double by = vertical == TA_BASELINE ? 0 : vertical == TA_BOTTOM ? -tm.descent : tm.ascent;
    if (impl->state.bkMode == OPAQUE) {
        SetSourceColor(cr, impl->state.bkColor);
        cairo_rectangle(cr, std::floor(bx), by - tm.ascent, std::ceil(width), tm.height);
        cairo_fill(cr);
    }
    SetSourceColor(cr, impl->state.textColor);
    cairo_move_to(cr, bx, by);
    engine.Show(cr, layout);
    cairo_restore(cr);
    TextContext::ReleaseLayout(layout);
}

void DeviceContext::ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view text)
{
    if (rect && (options & ETO_OPAQUE))
        FillRect(*rect, impl->state.bkColor);
    // The clip and background mode set below are meant for this one text, so the state is saved
    // here and put back afterwards.
    const int level = SaveDC();
    if (rect && (options & ETO_CLIPPED))
        IntersectClipRect(*rect);
    // The rectangle is already filled, so the text must not paint its own background box as well.
    if (rect && (options & ETO_OPAQUE))
        SetBkMode(TRANSPARENT);
    TextOut(x, y, text);
    // RestoreDC would also undo the move made under TA_UPDATECP, so the position is carried across
    // it.
    const DcState kept = impl->state;
    (void)RestoreDC(level);
    impl->state.position = kept.position; // an update of the current position stays
}

std::vector<int> DeviceContext::GetCharacterEnds(std::string_view text) const
{
    std::vector<int> ends;
    if (text.empty())
        return ends;
    // Each byte is one character of the code page: converted one by one, so
    // that the offsets of the UTF-8 text are known.
    std::string utf8;
    std::vector<int> offsets;
    for (char c : text) {
        // Offsets mark where each character ends in the UTF-8 text: an ASCII letter followed by a
        // two-byte one gives 1 and 3.
        utf8 += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : TextToUtf8(std::string_view(&c, 1));
        offsets.push_back(static_cast<int>(utf8.size()));
    }
    const auto font = impl->CurrentFontInstance();
    PangoLayout* layout = impl->Text().MakeLayout(*font, utf8);
    const double sx = std::abs(impl->ScaleX());
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        PangoRectangle position;
        // No character starts at or past the end of the text, so the layout's width serves as the
        // end there.
        if (offsets[i] >= static_cast<int>(utf8.size())) {
            ends.push_back(Round(TextContext::LayoutWidth(layout) / sx));
            continue;
        }
        // The position of the next character is taken as the end of this one, then converted from
        // Pango units to pixels and on to logical units.
        pango_layout_index_to_pos(layout, offsets[i], &position);
        ends.push_back(Round(position.x / double(PANGO_SCALE) / sx));
    }
    TextContext::ReleaseLayout(layout);
    return ends;
}

Size DeviceContext::GetTextExtent(std::string_view text) const
{
    const auto font = impl->CurrentFontInstance();
    const double width = impl->Text().Width(*font, TextToUtf8(text));
    return {Round(width / std::abs(impl->ScaleX())), Round(font->metrics.height / std::abs(impl->ScaleY()))};
}

TextMetrics DeviceContext::GetTextMetrics() const
{
    const auto font = impl->CurrentFontInstance();
    TextMetrics tm = font->metrics;
    const double sx = std::abs(impl->ScaleX()), sy = std::abs(impl->ScaleY());
    if (sx != 1 || sy != 1) {
        tm.ascent = Round(tm.ascent / sy);
        tm.descent = Round(tm.descent / sy);
        // Summed from the rounded parts so that height stays equal to ascent plus descent. At
        // scale 2, 11 and 3 become 6 and 2, so 8, where halving 14 would give 7.
        tm.height = tm.ascent + tm.descent;
        tm.internalLeading = Round(tm.internalLeading / sy);
        tm.externalLeading = Round(tm.externalLeading / sy);
        tm.aveCharWidth = Round(tm.aveCharWidth / sx);
        tm.maxCharWidth = Round(tm.maxCharWidth / sx);
    }
    return tm;
}

int DeviceContext::DrawText(std::string_view text, Rect& rect, unsigned format)
{
    const auto font = impl->CurrentFontInstance();
    const TextContext& engine = impl->Text();
    const double sx = std::abs(impl->ScaleX());
    const int lineHeight = GetTextMetrics().height;
    auto widthOf = [&](const std::string& s) { return Round(engine.Width(*font, s) / sx); };
    const int available = rect.right - rect.left;

    // Paragraphs, then lines broken at blanks when asked.
    std::vector<Line> lines;
    const std::string utf8 = TextToUtf8(text);
    std::vector<std::string> paragraphs;
    if (format & DT_SINGLELINE) {
        std::string joined;
        // Line ends turn into blanks one by one, so a CR LF pair becomes two.
        for (char c : utf8)
            joined += (c == '\r' || c == '\n') ? ' ' : c;
        paragraphs.push_back(joined);
    } else {
        std::string current;
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            if (utf8[i] == '\r' || utf8[i] == '\n') {
                paragraphs.push_back(current);
                current.clear();
                if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
                    ++i;
            } else {
                current += utf8[i];
            }
        }
        // Text that ends in a line break gets no extra empty paragraph, while empty text still
        // yields one entry.
        if (!current.empty() || paragraphs.empty())
            paragraphs.push_back(current);
    }
    for (const std::string& paragraph : paragraphs) {
        Line whole = (format & DT_NOPREFIX) ? Line{paragraph} : StripPrefixes(paragraph, (format & DT_HIDEPREFIX) != 0);
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) || widthOf(whole.text) <= available) {
            lines.push_back(whole);
            continue;
        }
        std::string line;
        std::size_t i = 0;
        const std::string& s = whole.text;
        while (i < s.size()) {
            std::size_t end = s.find(' ', i);
            if (end == std::string::npos)
                end = s.size();
            const std::string word = s.substr(i, end - i);
            const std::string candidate = line.empty() ? word : line + " " + word;
            // Words are gathered until the next one would not fit. The test for an empty line lets
            // a word wider than the rectangle take a line of its own, unsplit.
            if (!line.empty() && widthOf(candidate) > available) {
                lines.push_back({line});
                line = word;
            } else {
                line = candidate;
            }
            i = end + 1;
        }
        lines.push_back({line});
    }
    // Removes the single empty entry left by empty text, so that its height is 0.
    if (utf8.empty())
        lines.clear();

    if ((format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) && !(format & DT_CALCRECT)) {
        for (Line& line : lines) {
            if (widthOf(line.text) <= available)
                continue;
            std::string s = line.text;
            // Whole characters are cut from the end until the rest fits together with the dots; if
            // nothing fits, the dots alone remain.
            while (!s.empty() && widthOf(s + "...") > available)
                s.erase(PreviousCharacter(s, s.size()));
            line.text = s + "...";
            // A range reaching past the kept text would underline the dots, so it is cleared.
            if (line.underlineTo > static_cast<int>(s.size()))
                line.underlineFrom = line.underlineTo = -1;
        }
    }

    int widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, widthOf(line.text));
    const int height = lineHeight * static_cast<int>(lines.size());
    // Measuring only: the rectangle takes the size of the text from its top left corner, and
    // nothing is drawn.
    if (format & DT_CALCRECT) {
        rect.right = rect.left + widest;
        rect.bottom = rect.top + height;
        return height;
    }
    int top = rect.top;
    // Vertical alignment applies to single lines only. In a rectangle 40 high with a line height
    // of 16, DT_VCENTER starts 12 below the top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect.top + (rect.bottom - rect.top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect.bottom - lineHeight;
    }

    cairo_t* cr = impl->Prepare();
    if (cr) {
        const Rect clip = impl->ToDevice(rect);
        // The clip is set between save and restore, so it vanishes afterwards and clipDirty need
        // not be set.
        cairo_save(cr);
        if (!(format & DT_NOCLIP)) {
            cairo_rectangle(cr, clip.left, clip.top, clip.Width(), clip.Height());
            cairo_clip(cr);
        }
        int y = top;
        for (const Line& line : lines) {
            const int w = widthOf(line.text);
            int x = rect.left;
            if (format & DT_CENTER)
                x = rect.left + (available - w) / 2;
            else if (format & DT_RIGHT)
                x = rect.right - w;
            const Point origin = impl->ToDevice(Point{x, y});
            if (impl->state.bkMode == OPAQUE) {
                const Rect cell = impl->ToDevice(Rect{x, y, x + w, y + lineHeight});
                SetSourceColor(cr, impl->state.bkColor);
                cairo_rectangle(cr, cell.left, cell.top, cell.Width(), cell.Height());
                cairo_fill(cr);
            }
            PangoLayout* layout = engine.MakeLayout(*font, line.text, line.underlineFrom, line.underlineTo, cr);
            SetSourceColor(cr, impl->state.textColor);
            // Origin and ascent are both in device pixels, unlike lineHeight, which is logical and
            // is added to y before mapping.
            cairo_move_to(cr, origin.x, origin.y + font->metrics.ascent);
            engine.Show(cr, layout);
            TextContext::ReleaseLayout(layout);
            y += lineHeight;
        }
        cairo_restore(cr);
    }
    // Here the result reaches from the top of the rectangle to the bottom of the text: an offset
    // of 12 and a height of 16 give 28.
    if (format & DT_SINGLELINE && (format & (DT_VCENTER | DT_BOTTOM)))
        return top - rect.top + height;
    return height;
}

} // namespace platform
