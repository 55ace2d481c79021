#pragma once

#include "core/io/OutputStream.h"
#include "core/text/Strings.h"
#include "core/xml/XMLAttributes.h"

// A line-oriented XML writer without a document model: callers open and close
// elements in order, give an element's attributes just before its start tag,
// and write leaf elements in one call. Output is UTF-8, nested elements are
// indented by tabs, lines end with CR LF, and element and attribute names are
// written in lower case without accents. Names are written as given otherwise:
// callers pass plain ASCII names. The stream stays the caller's.
class XMLWriter : public TextOutputStream
{
public:
    XMLWriter(OutputStream& stream, bool writeByteOrderMark, bool writeDeclaration);
    // Writes nothing: elements still open stay unclosed.
    ~XMLWriter() override = default;

    // For the next start tag, whatever element it opens.
    void SetAttributeBool(const String& name, unsigned char flag);
    void SetAttributeInt(const String& name, int value);
    void SetAttributeDouble(const String& name, double value);
    void SetAttributeText(const String& name, const char* value);
    void SetAttributeString(const String& name, const String& value);

    void BeginElement(const String& name);
    // Closes the innermost open element; nothing happens when none is open.
    void EndElement();
    void WriteEmptyElement(const String& name);
    // An empty text gives an empty element.
    void WriteElement(const String& name, const String& text);
    // A text holding "]]>" cannot stand in a CDATA section and is written as
    // escaped element text instead, which reads back the same.
    void WriteCDataElement(const String& name, const String& text);
    // The given attributes replace the pending ones; the text is written as it
    // stands, for copying an element read raw back unchanged.
    void WriteRawElement(const String& name, const XMLAttributes& attributes, const String& text);
    // '<', '>', '&' and '"' as entities (the apostrophe unchanged), in UTF-8.
    static String Escape(const String& text);
    void WriteEndTag(const String& name);
    // Indentation, '<', the name and the pending attributes, which are cleared.
    void WriteStartTag(const String& name);

    int GetDepth() const { return openElements.GetCount(); }

protected:
    void WriteText(const String& text);

    String indentation;
    Strings openElements;
    XMLAttributes pendingAttributes;
};
