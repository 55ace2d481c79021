/*
 * Builds tags as strings and sends them to the output stream. Attributes gather in
 * pendingAttributes until WriteStartTag writes and clears them, so the setters must run before the
 * call that writes the element. WriteStartTag leaves the tag without its closing bracket, and the
 * method that called it completes the tag to suit a parent, an empty element, a text or a CDATA
 * section. BeginElement and EndElement keep indentation and openElements in step, one tab and one
 * name per open element.
 */
#include "core/xml/XMLWriter.h"

XMLWriter::XMLWriter(OutputStream& stream, bool writeByteOrderMark, bool writeDeclaration)
    : TextOutputStream(stream)
{
    // The mark counts only as the first bytes of the output, so it goes out before the
    // declaration.
    if (writeByteOrderMark)
        stream.Write("\xEF\xBB\xBF", 3);
    if (writeDeclaration)
        WriteLine("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
}

void XMLWriter::SetAttributeBool(const String& name, unsigned char flag)
{
    pendingAttributes.AddBool(name, flag);
}

void XMLWriter::SetAttributeInt(const String& name, int value)
{
    pendingAttributes.AddInt(name, value);
}

void XMLWriter::SetAttributeDouble(const String& name, double value)
{
    pendingAttributes.AddDouble(name, value);
}

void XMLWriter::SetAttributeText(const String& name, const char* value)
{
    pendingAttributes.AddText(name, value);
}

void XMLWriter::SetAttributeString(const String& name, const String& value)
{
    pendingAttributes.AddString(name, value);
}

void XMLWriter::WriteText(const String& text)
{
    if (text.GetLength() > 0)
        stream->Write(text.GetText(), text.GetLength());
}

void XMLWriter::WriteStartTag(const String& name)
{
    String tag = indentation;
    tag.AppendChar('<');
    tag.AppendString(name.ToLowerNoAccents());
    for (int i = 0; i < pendingAttributes.GetCount(); i++)
    {
        tag.AppendChar(' ');
        tag.AppendString(pendingAttributes.GetName(i).ToLowerNoAccents());
        tag.AppendText("=\"");
        tag.AppendString(Escape(pendingAttributes.GetValue(i).ToString()));
        tag.AppendChar('"');
    }
    // Without this the attributes would appear again on the next element.
    pendingAttributes.Clear();
    WriteText(tag);
}

void XMLWriter::BeginElement(const String& name)
{
    WriteStartTag(name);
    WriteLine(">");
    // Deepened after the start tag, so that only the content moves one tab to the right.
    indentation.AppendChar('\t');
    openElements.AddString(name);
}

void XMLWriter::EndElement()
{
    int count = openElements.GetCount();
    if (count == 0)
        return;
    // The tab goes first, so that the end tag lines up with its start tag: at depth 2 the
    // indentation shrinks from two tabs to one.
    indentation = indentation.MidToEnd(1);
    WriteText(indentation);
    String* name = openElements[count - 1];
    WriteEndTag(*name);
    // The entry leaves the list before its string is deleted, and both wait until the end tag has
    // used the name.
    openElements.RemoveAt(count - 1);
    delete name;
}

void XMLWriter::WriteEmptyElement(const String& name)
{
    WriteStartTag(name);
    WriteLine("/>");
}

void XMLWriter::WriteElement(const String& name, const String& text)
{
    if (text.IsEmpty())
    {
        WriteEmptyElement(name);
        return;
    }
    WriteStartTag(name);
    String line(">");
    line.AppendString(Escape(text));
    WriteText(line);
    WriteEndTag(name);
}

void XMLWriter::WriteCDataElement(const String& name, const String& text)
{
    if (text.IsEmpty())
    {
        WriteEmptyElement(name);
        return;
    }
    if (text.FindText("]]>") >= 0)
    {
        WriteElement(name, text);
        return;
    }
    WriteStartTag(name);
    String line("><![CDATA[");
    line.AppendString(text.ToUTF8());
    line.AppendText("]]>");
    WriteText(line);
    WriteEndTag(name);
}

void XMLWriter::WriteRawElement(const String& name, const XMLAttributes& attributes, const String& text)
{
    // Set before the empty test, since both the empty and the full form take their attributes from
    // pendingAttributes.
    pendingAttributes.Assign(attributes);
    if (text.IsEmpty())
    {
        WriteEmptyElement(name);
        return;
    }
    WriteStartTag(name);
    WriteText(">");
    WriteText(text);
    WriteEndTag(name);
}

String XMLWriter::Escape(const String& text)
{
    if (text.FindAnyOf("<>&'\"") < 0)
        return text.ToUTF8();
    String escaped;
    // Each source character is looked at once, so the ampersands that the entities bring in are
    // not escaped again.
    for (int i = 0; i < text.GetLength(); i++)
    {
        char c = text[i];
        switch (c)
        {
        case '<': escaped.AppendText("&lt;"); break;
        case '>': escaped.AppendText("&gt;"); break;
        case '&': escaped.AppendText("&amp;"); break;
        case '"': escaped.AppendText("&quot;"); break;
        default: escaped.AppendChar(c); break;
        }
    }
    return escaped.ToUTF8();
}

void XMLWriter::WriteEndTag(const String& name)
{
    String tag("</");
    tag.AppendString(name.ToLowerNoAccents());
    tag.AppendText(">\r\n");
    WriteText(tag);
}
