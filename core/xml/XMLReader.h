#pragma once

#include "core/io/InputStream.h"
#include "core/text/Strings.h"
#include "core/text/Variant.h"
#include "core/xml/XMLAttributes.h"

// A pull tokenizer of XML: each ReadNode reads one node (start tag, end tag,
// empty element, processing instruction, comment, CDATA section or text) and
// keeps its parts. The element readers on top enter an element by name, read a
// leaf's value, skip what nobody asked for and close the entered element at its
// end tag. Names compare case- and accent-insensitively; text arrives in UTF-8
// and is converted to the code page. The input stream stays the caller's and
// must support Reset.
class XMLReader : public PushBackInputStream
{
public:
    // Skips a UTF-8 byte-order mark; without one the input is read from its start.
    explicit XMLReader(InputStream& input);

    // False at the end of the input or on a malformed tag.
    [[nodiscard]] bool ReadNode();
    // The integer part of the "version" of the leading "xml" instruction; 0
    // when the input does not start with one (then it is not XML).
    int ReadDeclaration();

    bool EnterElement(const String& name);
    bool PopClosedElement();
    void SkipElement();
    bool ReadElementValue(const String& name);
    bool ReadElementInt(const String& name, int& value);
    bool ReadElementDouble(const String& name, double& value);
    bool ReadElementString(const String& name, String& value);
    bool ReadElementText(const String& name, char* buffer, int size);
    bool ReadElementCData(const String& name, String& value);
    // The content as bytes, unparsed, up to "</" name ">" matched byte for byte.
    bool ReadRawElement(const String& name, XMLAttributes& attributes, String& text);

    void GetAttributeBool(const String& name, unsigned char& flag) const;
    void GetAttributeInt(const String& name, int& value) const;
    void GetAttributeDouble(const String& name, double& value) const;
    void GetAttributeString(const String& name, String& value) const;
    void GetAttributeText(const String& name, char* buffer, int size) const;

    // The scanners of ReadNode. stopCharacters and endMarker may be null.
    void ReadName(String& name);
    void ReadText(String& text, const char* stopCharacters, const char* endMarker, bool decodeReferences);

    static int NextState(int state, char character);

    const String& GetInstructionName() const { return instructionName; }
    const String& GetStartName() const { return startName; }
    const String& GetEndName() const { return endName; }
    const Strings& GetOpenElements() const { return openElements; }
    const XMLAttributes& GetAttributes() const { return attributes; }
    const Variant& GetValue() const { return value; }
    const String& GetComment() const { return comment; }

private:
    // Reads "&...;" after the '&'; false when the input ended inside it.
    bool DecodeReference(String& bytes);
    bool ReadTagPart(int state, String& attributeName);

    String instructionName;
    String startName;
    String endName;
    Strings openElements;
    XMLAttributes attributes;
    Variant value;
    String comment;
};
