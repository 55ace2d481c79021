// The HTML form of labels.
#include "objects/labels/Label.h"

#include "ui/texts/Translation.h"

#include "core/text/Variant.h"

#include "html/HTMLOutputStream.h"
#include "html/HtmlCharset.h"
#include "html/HtmlColour.h"

#include <cstdint>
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
