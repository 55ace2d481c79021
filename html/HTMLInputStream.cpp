/*
 * Splits the wrapped stream into tags and texts, one item for each successful Next. A text that is
 * followed by a tag ends when the "<" of that tag has been read, so tagPending carries this into
 * the next call, which then reads the tag without looking for "<" again.
 */
#include "html/HTMLInputStream.h"

#include "html/HtmlEscape.h"

HTMLInputStream::HTMLInputStream(InputStream& stream) : BufferedInputStream(stream) {}

bool HTMLInputStream::ReadByte(char& c)
{
    return Read(&c, 1) == 1;
}

void HTMLInputStream::ReadTag()
{
    String whole;
    char c;
    while (ReadByte(c) && c != '>')
        whole.AppendChar(c);
    // The text "a href=x" is cut into the name "A" and the attribute text "href=x".
    int cut = whole.FindAnyOf(" \t\r\n");
    if (cut < 0)
    {
        tag = whole.ToUpper();
        attributes.Clear();
    }
    else
    {
        tag = whole.Left(cut).ToUpper();
        attributes = whole.MidToEnd(cut + 1);
    }
    tagPending = false;
}

void HTMLInputStream::ReadText(char first)
{
    String raw;
    raw.AppendChar(first);
    char c;
    tagPending = false;
    while (ReadByte(c))
    {
        if (c == '<')
        {
            tagPending = true;
            break;
        }
        raw.AppendChar(c);
    }
    raw.Trim();
    text = DecodeHtmlEntities(raw);
}

bool HTMLInputStream::Next()
{
    for (;;)
    {
        tag.Clear();
        attributes.Clear();
        text.Clear();
        if (!tagPending)
        {
            char c;
            if (!ReadByte(c))
                return false;
            if (c != '<')
            {
                ReadText(c);
                if (!text.IsEmpty())
                    return true;
                // Blank text is skipped; a tag it ended on is read in the next round.
                continue;
            }
        }
        ReadTag();
        // An empty tag is passed over, as is a "<" that ends the input.
        if (!tag.IsEmpty())
            return true;
    }
}

bool HTMLInputStream::GetTag(String& tagOut, String& attributesOut) const
{
    if (tag.IsEmpty())
        return false;
    tagOut = tag;
    attributesOut = attributes;
    return true;
}

bool HTMLInputStream::GetText(String& textOut) const
{
    if (text.IsEmpty())
        return false;
    textOut = text;
    return true;
}
