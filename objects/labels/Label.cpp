/*
 * Turns a text with inline markup into lines, each with a parallel string of font indexes, then
 * measures, breaks and draws them run by run. SetText empties the lines, EnsureLines rebuilds them
 * when they are next needed, and Layout breaks or cuts them in place, so Paint draws what Layout
 * left. Lines once broken stay so until the text is set or parsed again. Measuring and drawing
 * hold the font handles through FontHold and share one cache of widths and metrics.
 */
#include "objects/labels/Label.h"

#include "objects/labels/LabelMarkup.h"
#include "ui/draw/DC.h"
#include "ui/texts/Translation.h"

#include "core/text/Variant.h"
#include "platform/gdi/GdiObjects.h"
#include "html/HtmlColour.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlEscape.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Extra fonts are numbered in one byte; 0xFF is the base font.
constexpr int MaximumExtraFonts = 254;

// The look that the tags read so far have built up; comparing it with the base style tells when no
// extra font is needed.
struct Style
{
    int size = 0;
    int flags = 0;
    int colour = 0;
    bool operator==(const Style&) const = default;
};

// A leading '#' is refused, so only a colour's name can serve as a tag by itself, not its number.
bool IsColourName(const String& name)
{
    std::uint32_t colour = 0;
    return !name.IsEmpty() && name[0] != '#' && ParseHtmlColor(name, colour);
}

// No stack of open tags is kept. A closing b, i or u clears its flag, and /font goes straight back
// to the base size and colour, however many font tags were open. Unknown tags change nothing.
void ApplyTag(const MarkupToken& token, const Style& base, Style& current)
{
    const String& tag = token.tag;
    if (tag == "b" || tag == "i" || tag == "u" || tag == "/b" || tag == "/i" || tag == "/u")
    {
        // The last letter names the style in both the opening and the closing form.
        const char letter = tag[tag.GetLength() - 1];
        const int flag = letter == 'b' ? FontStyleBold : letter == 'i' ? FontStyleItalic : FontStyleUnderline;
        current.flags = tag[0] == '/' ? (current.flags & ~flag) : (current.flags | flag);
    }
    else if (tag == "font")
    {
        std::uint32_t colour = 0;
        if (token.attribute == "color" && ParseHtmlColor(token.value, colour))
            current.colour = static_cast<int>(colour);
        else if (token.attribute == "size" && !token.value.IsEmpty())
        {
            // A sign makes the size relative to the current one: from 8, "+2" gives 10 and "-2"
            // gives 6, while "12" sets 12.
            if (token.value[0] == '+')
                current.size += Variant(token.value.MidToEnd(1)).ToInt();
            else if (token.value[0] == '-')
                current.size -= Variant(token.value.MidToEnd(1)).ToInt();
            else
                current.size = Variant(token.value).ToInt();
        }
    }
    else if (tag == "/font")
    {
        current.size = base.size;
        current.colour = base.colour;
    }
    else if (IsColourName(tag))
    {
        std::uint32_t colour = 0;
        (void)ParseHtmlColor(tag, colour);
        current.colour = static_cast<int>(colour);
    }
    else if (tag[0] == '/' && IsColourName(tag.MidToEnd(1)))
        current.colour = base.colour;
}

// Entries kept before the cache starts again, so that changing texts cannot make it grow without end.
constexpr std::size_t MaximumMeasures = 512;

// The separators keep neighbouring numbers apart: without them size 1 with style 12 and size 11
// with style 2 would share a key.
std::string FontKey(const Font& font)
{
    return std::string(font.face.GetText()) + '\x01' + std::to_string(font.size) + '\x01' + std::to_string(font.style);
}

String RepeatIndex(char index, int count)
{
    return count > 0 ? String(index, count) : String();
}
} // namespace

Label::Label(int alignment, bool wrap, bool acceptsHtml)
    : alignment(alignment), wrap(wrap), acceptsHtml(acceptsHtml), isHtml(acceptsHtml), font("MS Sans Serif", 8, 0)
{
}

Label::~Label() = default;

// Takes the base font and every extra font, and the destructor releases the same ones. The list of
// extra fonts must not change in between, which is why callers run EnsureLines before creating a
// hold.
Label::FontHold::FontHold(Label& label, int escapement) : label(label)
{
    label.font.AcquireWithEscapement(escapement);
    for (auto& extra : label.fonts)
        extra->AcquireWithEscapement(escapement);
}

Label::FontHold::~FontHold()
{
    label.font.Release();
    for (auto& extra : label.fonts)
        extra->Release();
}

// Starts the cache afresh when the context, its drawing mode or its units differ from those it was
// filled with, since the same text may then measure differently, or when it has outgrown its
// limit.
Label::Measures& Label::MeasuresFor(DC& dc)
{
    if (measures.dc != &dc || measures.gdiPlus != dc.IsGdiPlusMode() || measures.documentUnits != dc.IsDocumentPage() ||
        measures.widths.size() > MaximumMeasures)
    {
        measures.widths.clear();
        measures.metrics.clear();
        measures.dc = &dc;
        measures.gdiPlus = dc.IsGdiPlusMode();
        measures.documentUnits = dc.IsDocumentPage();
    }
    return measures;
}

int Label::MeasureRun(DC& dc, Font& runFont, const String& run)
{
    Measures& cache = MeasuresFor(dc);
    // The length is passed along so that a zero byte in the run does not cut the key short.
    const std::string key = FontKey(runFont) + '\x02' + std::string(run.GetText(), static_cast<std::size_t>(run.GetLength()));
    auto found = cache.widths.find(key);
    if (found != cache.widths.end())
        return found->second;
    const int width = dc.MeasureTextWidth(runFont, run);
    cache.widths.emplace(key, width);
    return width;
}

int Label::FontHeight(DC& dc, Font& runFont)
{
    Measures& cache = MeasuresFor(dc);
    const std::string key = FontKey(runFont);
    auto found = cache.metrics.find(key);
    if (found == cache.metrics.end())
    {
        const platform::TextMetrics metrics = dc.GetTextMetrics(runFont);
        found = cache.metrics.emplace(key, std::make_pair(metrics.height, metrics.ascent)).first;
    }
    return found->second.first;
}

// FontHeight stores height and ascent together, so calling it first guarantees the entry that is
// read here without a check.
int Label::FontAscent(DC& dc, Font& runFont)
{
    FontHeight(dc, runFont);
    return measures.metrics.find(FontKey(runFont))->second.second;
}

void Label::SetText(const String& source, const Translation* table)
{
    // The translation comes before the HTML test, so the translated text decides. Emptying the
    // lines is what makes EnsureLines build them again.
    text = source;
    if (table)
        table->TranslateInPlace(text);
    isHtml = acceptsHtml && IsHtmlText(text);
    lines.RemoveAll();
    lineFonts.RemoveAll();
}

void Label::SetExpandedText(const String& expanded, const String& authorText, const Translation* table)
{
    SetText(expanded, table);
    isHtml = acceptsHtml && IsHtmlText(authorText);
}

// Index 1 stands for the first extra font; 0 and anything beyond the list give the base font. The
// unsigned cast turns LabelBaseFont into 255, which is always beyond the at most 254 extra fonts.
Font& Label::RunFont(char index)
{
    const int n = static_cast<unsigned char>(index);
    if (n == 0 || n > static_cast<int>(fonts.size()))
        return font;
    return *fonts[static_cast<std::size_t>(n - 1)];
}

int Label::RunColour(char index) const
{
    const int n = static_cast<unsigned char>(index);
    if (n == 0 || n > static_cast<int>(fontColours.size()))
        return colour;
    return fontColours[static_cast<std::size_t>(n - 1)];
}

// Keeps each line and its index string equally long, one index per character. "a<b>b</b>c" gives
// the line "abc" with indexes 255, 1, 255 when the base font is not bold. The extra fonts are
// destroyed and made anew, so no FontHold may be alive during the call.
void Label::ParseMarkup(const String& source)
{
    lines.RemoveAll();
    lineFonts.RemoveAll();
    fonts.clear();
    fontColours.clear();
    const Style base{font.size, font.style, colour};
    Style current = base;
    char index = LabelBaseFont;
    String line;
    String lineFont;
    int position = 0;
    MarkupToken token;
    while (NextMarkupToken(source, position, token))
    {
        line += token.text;
        lineFont += RepeatIndex(index, token.text.GetLength());
        if (token.tag.IsEmpty())
            continue;
        if (token.tag == "\n")
        {
            lines.AddString(line);
            lineFonts.AddString(lineFont);
            line.Clear();
            lineFont.Clear();
            continue;
        }
        ApplyTag(token, base, current);
        // Back at the base style, the text takes the base index again and uses up no extra font.
        if (current == base)
        {
            index = LabelBaseFont;
            continue;
        }
        int found = -1;
        // The colour is compared as well, because it is kept beside the font: the same font in two
        // colours takes two entries.
        for (std::size_t i = 0; i < fonts.size() && found < 0; ++i)
            if (fonts[i]->size == current.size && fonts[i]->style == current.flags && fontColours[i] == current.colour)
                found = static_cast<int>(i);
        if (found < 0 && static_cast<int>(fonts.size()) < MaximumExtraFonts)
        {
            fonts.push_back(std::make_unique<Font>(font.face, current.size, current.flags));
            fontColours.push_back(current.colour);
            found = static_cast<int>(fonts.size()) - 1;
        }
        // Once the extra fonts are used up, a new style falls back to the base font and colour.
        index = found < 0 ? LabelBaseFont : static_cast<char>(found + 1);
    }
    // A line end closing the text adds no empty line after it, whereas empty lines further up are
    // kept.
    if (!line.IsEmpty())
    {
        lines.AddString(line);
        lineFonts.AddString(lineFont);
    }
}

// HTML and plain text skip the markup parser: they are split at line ends only, and each character
// gets the base font index.
void Label::EnsureLines()
{
    if (lines.GetCount() > 0 || text.IsEmpty())
        return;
    if (!isHtml && !plainText)
    {
        ParseMarkup(text);
        return;
    }
    fonts.clear();
    fontColours.clear();
    ReadLines(plainText ? GetPlainText() : text, lines);
    lineFonts.RemoveAll();
    for (int i = 0; i < lines.GetCount(); ++i)
        lineFonts.AddString(RepeatIndex(LabelBaseFont, lines.GetAt(i).GetLength()));
}

// Adds up the widths of the runs, just as PaintLine advances from run to run, so measured and
// drawn widths agree. The end is clipped to the line, and an empty range is 0 wide.
int Label::RangeWidth(DC& dc, int line, int from, int to)
{
    const String content = lines.GetAt(line);
    to = std::min(to, content.GetLength());
    if (to <= from)
        return 0;
    if (isHtml)
        return MeasureRun(dc, font, content.Mid(from, to - from));
    const String indexes = lineFonts.GetAt(line);
    int width = 0;
    int start = from;
    while (start < to)
    {
        int end = start + 1;
        while (end < to && indexes[end] == indexes[start])
            ++end;
        width += MeasureRun(dc, RunFont(indexes[start]), content.Mid(start, end - start));
        start = end;
    }
    return width;
}

int Label::LineHeight(DC& dc, int line)
{
    // Starting from the base font gives an empty line its height and keeps a line of smaller text
    // from being lower.
    int height = FontHeight(dc, font);
    if (isHtml)
        return height;
    const String indexes = lineFonts.GetAt(line);
    std::vector<bool> seen(fonts.size() + 1, false);
    for (int i = 0; i < indexes.GetLength(); ++i)
    {
        const int n = static_cast<unsigned char>(indexes[i]);
        if (n == 0 || n > static_cast<int>(fonts.size()) || seen[static_cast<std::size_t>(n)])
            continue;
        seen[static_cast<std::size_t>(n)] = true;
        height = std::max(height, FontHeight(dc, *fonts[static_cast<std::size_t>(n - 1)]));
    }
    return height;
}

// Without wrapping this is the widest line; with it, the widest word, since a line can break at
// any blank. "an example" then needs only the wider of its two words.
int Label::LabelMinimumWidth(DC& dc)
{
    EnsureLines();
    FontHold hold(*this, 0);
    int widest = 0;
    for (int i = 0; i < lines.GetCount(); ++i)
    {
        if (!wrap)
        {
            widest = std::max(widest, LineWidth(dc, i));
            continue;
        }
        const String content = lines.GetAt(i);
        const int n = content.GetLength();
        for (int start = 0; start < n;)
        {
            while (start < n && (content[start] == ' ' || content[start] == '\t'))
                ++start;
            int end = start;
            while (end < n && content[end] != ' ' && content[end] != '\t')
                ++end;
            if (end > start)
                widest = std::max(widest, RangeWidth(dc, i, start, end));
            start = end;
        }
    }
    return widest;
}

int Label::GetMinimumWidth(DC& dc)
{
    return LabelMinimumWidth(dc);
}

// The pointer to a virtual method still calls the override of the actual class, so a derived
// label's own minimum width is used.
int Label::WithoutWrap(DC& dc, int (Label::*measure)(DC&))
{
    const bool saved = wrap;
    wrap = false;
    const int width = (this->*measure)(dc);
    wrap = saved;
    return width;
}

int Label::GetPreferredWidth(DC& dc)
{
    return WithoutWrap(dc, &Label::GetMinimumWidth);
}

int Label::GetMaximumWidth(DC&)
{
    return ComponentMaximumWidth;
}

// Splits at the last blank before which the text fits. If "one two" fits but "one two three" does
// not, the blank at 7 gives keep 7 and rest 8, hence the lines "one two" and "three". If no blank
// will do, the first word itself is split.
void Label::BreakLine(DC& dc, int line, int width)
{
    const String content = lines.GetAt(line);
    const String indexes = lineFonts.GetAt(line);
    int j = content.GetLength();
    int keep = -1;
    int rest = -1;
    for (;;)
    {
        int blank = -1;
        for (int k = j - 1; k >= 0 && blank < 0; --k)
            if (content[k] == ' ')
                blank = k;
        if (blank < 0)
            break;
        // Steps back over a run of blanks, so that the kept part does not end in blanks and the
        // rest starts after all of them.
        int e = blank;
        while (e > 0 && content[e - 1] == ' ')
            --e;
        if (RangeWidth(dc, line, 0, e) <= width)
        {
            keep = e;
            rest = blank + 1;
            break;
        }
        j = e;
    }
    if (keep < 0)
    {
        // Inside a word: no later than about its middle, then where it fits.
        const int j0 = j;
        // For a word of 10 characters half is 5, so at most 5 are kept even when more would fit.
        // The loop steps down after measuring, so the part kept is one character shorter than the
        // last one measured.
        const int half = (j0 - 1) / 2 + 1;
        int measured = RangeWidth(dc, line, 0, j0);
        while ((measured > width && j > 1) || j > half)
        {
            measured = RangeWidth(dc, line, 0, j);
            --j;
        }
        // Keeping at least one character makes the remainder shorter at each break, so the loop in
        // Layout comes to an end even when the width is too small for a single character.
        keep = std::max(j, 1);
        rest = keep;
    }
    lines.RemoveAndDelete(line);
    lines.InsertCopy(line, content.Left(keep));
    lineFonts.RemoveAndDelete(line);
    lineFonts.InsertCopy(line, indexes.Left(keep));
    if (rest < content.GetLength())
    {
        lines.InsertCopy(line + 1, content.MidToEnd(rest));
        lineFonts.InsertCopy(line + 1, indexes.MidToEnd(rest));
    }
}

// Measures ever shorter beginnings until one fits, then keeps one character less than that: if 4
// letters of "Hello" fit, 3 stay. The index string is cut to the same length.
void Label::CutLine(DC& dc, int line, int width)
{
    int j = lines.GetAt(line).GetLength() - 1;
    int measured = 0;
    do
    {
        if (j < 0)
            break;
        measured = RangeWidth(dc, line, 0, j);
        --j;
    } while (measured > width);
    const int keep = std::max(j, 0);
    const String content = lines.GetAt(line).Left(keep);
    const String indexes = lineFonts.GetAt(line).Left(keep);
    lines.RemoveAndDelete(line);
    lines.InsertCopy(line, content);
    lineFonts.RemoveAndDelete(line);
    lineFonts.InsertCopy(line, indexes);
}

void Label::Layout(DC& dc)
{
    EnsureLines();
    FontHold hold(*this, 0);
    const int width = rect.Width();
    // The count is read again on each pass, because BreakLine inserts the remainder as the next
    // line, which is then checked and broken in its turn.
    for (int i = 0; i < lines.GetCount(); ++i)
    {
        if (LineWidth(dc, i) <= width)
            continue;
        if (wrap)
            BreakLine(dc, i, width);
        else
            CutLine(dc, i, width);
    }
    int height = 0;
    for (int i = 0; i < lines.GetCount(); ++i)
        height += LineHeight(dc, i);
    // A label without lines keeps the height of one line of the base font.
    height = std::max(height, FontHeight(dc, font));
    rect.bottom = rect.top + height;
}

// The point given is the top left corner of the line. Each run is lowered by the ascent of its own
// font, so runs of different sizes share their top edge.
void Label::PaintLine(DC& dc, int line, int x, int y)
{
    const String content = lines.GetAt(line);
    if (isHtml)
    {
        dc.DrawText(font, colour, content, x, y + FontAscent(dc, font));
        return;
    }
    const String indexes = lineFonts.GetAt(line);
    for (int start = 0; start < content.GetLength();)
    {
        int end = start + 1;
        while (end < content.GetLength() && indexes[end] == indexes[start])
            ++end;
        Font& runFont = RunFont(indexes[start]);
        const String run = content.Mid(start, end - start);
        dc.DrawText(runFont, RunColour(indexes[start]), run, x, y + FontAscent(dc, runFont));
        x += MeasureRun(dc, runFont, run);
        start = end;
    }
}

void Label::Paint(DC& dc)
{
    EnsureLines();
    FontHold hold(*this, 0);
    int y = rect.top;
    // Stops at the first line that would begin below the rectangle; one that begins inside it is
    // drawn whole.
    for (int i = 0; i < lines.GetCount() && y <= rect.bottom; ++i)
    {
        const int width = LineWidth(dc, i);
        int x = rect.left;
        if (alignment == 1)
            x = (rect.right + rect.left - width) / 2;
        else if (alignment == 2)
            x = rect.right - width;
        PaintLine(dc, i, x, y);
        y += LineHeight(dc, i);
    }
}

String Label::GetAlignStyle() const
{
    switch (alignment)
    {
    case 0: return "text-align: left";
    case 1: return "text-align: center";
    case 2: return "text-align: right";
    default: return String();
    }
}

String Label::GetAlignAttribute() const
{
    const String style = GetAlignStyle();
    return style.IsEmpty() ? String() : "style=\"" + style + "\"";
}

String Label::GetCssStyle(bool withAlignment) const
{
    String css = FormatCssFontStyle(font.face, font.size, font.style, colour);
    // Left alignment is left out of the style, so only centred and right-aligned labels carry a
    // declaration for it.
    if (withAlignment && alignment != 0)
        css += "; " + GetAlignStyle();
    return css;
}

String Label::GetStyleAttribute(bool withAlignment) const
{
    return HtmlAttribute("style", GetCssStyle(withAlignment));
}

String FormatBgColorAttribute(int colour)
{
    if (colour == -1)
        return String();
    // One buffer: form pages ask for one per cell.
    String attribute;
    attribute.AppendText("bgcolor=\"");
    attribute.AppendString(FormatHtmlColour(static_cast<std::uint32_t>(colour)));
    attribute.AppendChar('"');
    return attribute;
}

String FirstLabelText(std::initializer_list<const Label*> labels)
{
    for (const Label* label : labels)
        if (label)
        {
            // Works on a copy, so trimming does not alter the label. Markup counts as text here,
            // so a label holding only tags is not passed over.
            String text = label->GetText();
            text.Trim();
            if (!text.IsEmpty())
                return text;
        }
    return String();
}
