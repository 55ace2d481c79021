/*
 * Cuts the marked-up text of labels into tokens, lines and bold pieces, and tells such text from
 * HTML. NextMarkupToken is the scanner: the caller keeps the position and calls it until it
 * returns false, getting the plain text before a tag together with the tag, which SplitTag takes
 * apart. IsHtmlText runs that scanner once and judges the first tag. ReadLines and
 * SplitAtBoldMarks scan on their own and replace what their list held.
 */
#include "objects/labels/LabelMarkup.h"

#include "html/HtmlColour.h"

#include <cstdint>

namespace
{
bool IsTagStart(char c)
{
    // A '<' before any other character stays text, so "a < b" and "<3" need no escaping.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/';
}

bool IsAttributeBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

String TrimAttribute(const String& text)
{
    int first = 0;
    int last = text.GetLength();
    while (first < last && IsAttributeBlank(text[first]))
        ++first;
    while (last > first && IsAttributeBlank(text[last - 1]))
        --last;
    return text.Mid(first, last - first);
}

// Cuts at the first space, then at the first '=': font color="red" gives tag font, attribute color
// and value red. The caller has already lowered the case, so values arrive in lower case too.
void SplitTag(MarkupToken& token)
{
    const int blank = token.tag.FindChar(' ');
    if (blank < 0)
        return;
    const String rest = token.tag.MidToEnd(blank + 1);
    token.tag = token.tag.Left(blank);
    const int equals = rest.FindChar('=');
    if (equals < 0)
    {
        token.attribute = TrimAttribute(rest);
        return;
    }
    token.attribute = TrimAttribute(rest.Left(equals));
    token.value = TrimAttribute(rest.MidToEnd(equals + 1));
    const int n = token.value.GetLength();
    if (n >= 2 && token.value[0] == '"' && token.value[n - 1] == '"')
        token.value = token.value.Mid(1, n - 2);
}
} // namespace

// For "ab<b>c" the calls give text "ab" with tag "b" (position 5), then "c" with an empty tag
// (position 6), then false.
bool NextMarkupToken(const String& text, int& position, MarkupToken& token)
{
    token = MarkupToken{};
    const int length = text.GetLength();
    if (position >= length)
        return false;
    const int start = position;
    for (int i = position; i < length; ++i)
    {
        const char c = text[i];
        if (c == '\r' || c == '\n')
        {
            token.text = text.Mid(start, i - start);
            token.tag = "\n";
            position = i + ((c == '\r' && i + 1 < length && text[i + 1] == '\n') ? 2 : 1);
            return true;
        }
        if (c == '<' && i + 1 < length && IsTagStart(text[i + 1]))
        {
            const int close = text.FindChar('>', i + 1);
            // An unclosed '<' is ordinary text; the scan goes on, as a line break may still end
            // this token.
            if (close < 0)
                continue;
            token.text = text.Mid(start, i - start);
            token.tag = text.Mid(i + 1, close - i - 1).ToLower();
            SplitTag(token);
            position = close + 1;
            return true;
        }
    }
    token.text = text.MidToEnd(start);
    position = length;
    return true;
}

bool IsHtmlText(const String& text)
{
    if (text.IsEmpty() || text[0] != '<')
        return false;
    int position = 0;
    MarkupToken token;
    // A tag found by the scanner has at least its letter or slash, so an empty one means that the
    // text ended without a tag.
    if (!NextMarkupToken(text, position, token) || token.tag.IsEmpty() || token.tag == "\n")
        return false;
    String name = token.tag;
    if (name[0] == '/')
        name = name.MidToEnd(1);
    if (name == "b" || name == "i" || name == "u" || name == "font")
        return false;
    std::uint32_t colour = 0;
    return !ParseHtmlColor(name, colour);
}

void ReadLines(const String& text, Strings& lines)
{
    lines.RemoveAll();
    const int length = text.GetLength();
    int start = 0;
    for (int i = 0; i < length; ++i)
    {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.AddString(text.Mid(start, i - start));
        if (c == '\r' && i + 1 < length && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < length)
        lines.AddString(text.MidToEnd(start));
}

// Marks are searched in a lower-case copy and the pieces cut from the original at the same
// offsets, so both must have equal length. "<b>y</b>z" gives "", "y", "z": the empty first piece
// keeps bold text at odd indices while the marks alternate.
void SplitAtBoldMarks(const String& text, Strings& pieces)
{
    pieces.RemoveAll();
    const String folded = text.ToLower();
    int start = 0;
    for (;;)
    {
        const int open = folded.FindText("<b>", start);
        const int close = folded.FindText("</b>", start);
        int mark = open;
        int markLength = 3;
        if (close >= 0 && (open < 0 || close < open))
        {
            mark = close;
            markLength = 4;
        }
        if (mark < 0)
            break;
        pieces.AddString(text.Mid(start, mark - start));
        start = mark + markLength;
    }
    if (start < text.GetLength())
        pieces.AddString(text.MidToEnd(start));
}
