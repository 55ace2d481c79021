// The HTML form of labels.
#include "objects/labels/Label.h"

#include "ui/texts/Translation.h"

#include "core/io/OutputStream.h"
#include "core/text/Variant.h"

#include "html/HTMLOutputStream.h"
#include "html/HtmlCharset.h"
#include "html/HtmlColour.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace
{
// Bold and italic win over underline, which is written only on its own.
int HtmlFlags(int style)
{
    const int flags = style & (HtmlBold | HtmlItalic);
    return flags != 0 ? flags : (style & HtmlUnderline);
}
// Exchanges the contents of two lists without copying their strings (a
// list owns its strings through its pointers, which move with them).
void SwapLists(Strings& a, Strings& b)
{
    ArrayTemplate& left = a;
    ArrayTemplate& right = b;
    ArrayTemplate kept(std::move(left));
    left = std::move(right);
    right = std::move(kept);
}

// The last HTML a label wrote on this thread and what it was written from: a
// label's HTML is a function of these alone (its lines break only at the
// text's own line ends, never for its width), so equal inputs give the same
// bytes. A page writes every label of its sheet again on each request.
struct LabelHtmlMemo
{
    String source; // the text after translation
    String face;
    int size = 0;
    int style = 0;
    int colour = 0;
    bool vertical = false;
    bool utf8 = false;
    String html;

    bool Matches(const String& text, const Font& font, int textColour, bool isVertical, bool utf8Output) const
    {
        return size == font.size && style == font.style && colour == textColour && vertical == isVertical
               && utf8 == utf8Output && SameBytes(source, text) && SameBytes(face, font.face);
    }
    // Every byte counts, those after a zero byte too.
    static bool SameBytes(const String& a, const String& b)
    {
        return a.GetLength() == b.GetLength()
               && std::memcmp(a.GetText(), b.GetText(), static_cast<std::size_t>(a.GetLength())) == 0;
    }
};

// Entries kept before the memo starts again: labels come and go with sheets,
// and an entry is keyed by the label's address only to find its slot (a new
// label at an old address matches only when its inputs are the same).
constexpr std::size_t MaximumLabelMemos = 4096;
thread_local std::unordered_map<const Label*, LabelHtmlMemo> labelHtmlMemos;

} // namespace

void Label::WriteLineHTML(HTMLOutputStream& html, int line)
{
    const String content = lines.GetAt(line);
    const String indexes = lineFonts.GetAt(line);
    for (int start = 0; start < content.GetLength();)
    {
        int end = start + 1;
        while (end < content.GetLength() && indexes[end] == indexes[start])
            ++end;
        const Font& runFont = RunFont(indexes[start]);
        const int runColour = RunColour(indexes[start]);
        const bool sized = runFont.size != font.size;
        const bool coloured = runColour != colour;
        if (sized)
            html.WriteTagWithAttributes("span", "style=\"font-size: " + Variant(runFont.size).ToString() + "pt\"", true);
        if (coloured)
            html.WriteTagWithAttributes("font", "color=\"" + FormatHtmlColour(static_cast<std::uint32_t>(runColour)) + "\"", false);
        html.WriteFormattedText(content.Mid(start, end - start), HtmlFlags(runFont.style));
        if (coloured)
            html.WriteTag("/font", true);
        if (sized)
            html.WriteTag("/span", true);
        start = end;
    }
}

void Label::WriteHTML(HTMLOutputStream& html, const Translation* table)
{
    if (isHtml)
    {
        html.WriteRaw(IsHtmlUtf8Output() ? text.ToUTF8() : text);
        return;
    }
    String source = text;
    if (table)
        table->TranslateInPlace(source);
    const bool vertical = IsVertical();
    const bool utf8 = IsHtmlUtf8Output();
    auto found = labelHtmlMemos.find(this);
    if (found != labelHtmlMemos.end() && found->second.Matches(source, font, colour, vertical, utf8))
    {
        html.WriteRaw(found->second.html);
        return;
    }
    String written;
    {
        BufferOutputStream buffer(written);
        HTMLOutputStream into(buffer);
        WriteMarkupHTML(into, source);
    }
    html.WriteRaw(written);
    if (found == labelHtmlMemos.end())
    {
        if (labelHtmlMemos.size() >= MaximumLabelMemos)
            labelHtmlMemos.clear();
        found = labelHtmlMemos.emplace(this, LabelHtmlMemo{}).first;
    }
    LabelHtmlMemo& memo = found->second;
    memo.source = std::move(source);
    memo.face = font.face;
    memo.size = font.size;
    memo.style = font.style;
    memo.colour = colour;
    memo.vertical = vertical;
    memo.utf8 = utf8;
    memo.html = std::move(written);
}

void Label::WriteMarkupHTML(HTMLOutputStream& html, const String& source)
{
    // The laid-out lines stay as they were: they are put aside, not copied.
    Strings savedLines;
    Strings savedLineFonts;
    SwapLists(savedLines, lines);
    SwapLists(savedLineFonts, lineFonts);
    std::vector<std::unique_ptr<Font>> savedFonts = std::move(fonts);
    std::vector<int> savedColours = std::move(fontColours);
    ParseMarkup(source);
    if (IsVertical())
        html.WriteTagWithAttributes("span", "style=\"writing-mode:tb-rl\"", true);
    for (int i = 0; i < lines.GetCount(); ++i)
    {
        if (i > 0)
            html.WriteTag("br/", true);
        WriteLineHTML(html, i);
    }
    if (IsVertical())
        html.WriteTag("/span", true);
    lines.RemoveAll();
    lineFonts.RemoveAll();
    SwapLists(lines, savedLines);
    SwapLists(lineFonts, savedLineFonts);
    fonts = std::move(savedFonts);
    fontColours = std::move(savedColours);
}
