/*
 * Turns a byte stream into XML nodes with a small state table and builds element-level reading on
 * top. ReadNode takes one character at a time: a tag character moves the table directly, another
 * one is pushed back so that ReadTagPart can scan a whole name, value or comment, which then
 * counts as '*'. Each ReadNode overwrites the parts of the node before, while openElements lasts
 * across nodes. The element readers look at the node already read, so a caller calls ReadNode
 * first, and ReadDeclaration belongs before that, at the start of the input.
 */
#include "core/xml/XMLReader.h"

#include "core/text/NumberText.h"

#include <cmath>
#include <cstring>

namespace
{
// One transition: in state, on character, go to next. The row with state -1 ends the table.
struct StateRow
{
    int state;
    char character;
    int next;
};

// The tag states: 0 between nodes; 1 after "<?"; 2 among an instruction's
// attributes; 3 after such an attribute's name; 4 at its value; 5 after "<";
// 6 among a start tag's attributes; 7 after an attribute's name; 8 at its value;
// 9 after "<!"; 10 after "</"; 11 waiting for ">"; 12 node complete. '*' stands
// for a part (name, value, text) just scanned in that state.
const StateRow StateTable[] = {
    {0, '<', 5}, {0, '*', 12}, {1, '*', 2}, {2, '*', 3}, {2, '?', 11}, {3, '=', 4}, {4, '*', 2},
    {2, '?', 11}, {5, '*', 6}, {5, '/', 10}, {5, '?', 1}, {5, '!', 9}, {9, '*', 12}, {6, '*', 7},
    {6, '/', 11}, {6, '>', 12}, {7, '=', 8}, {8, '*', 6}, {10, '*', 11}, {11, '>', 12}, {-1, 0, -1},
};

// A name ends before one of these. The stop character stays in the stream, because ReadNode still
// needs "=", "/", "?" or ">" to move the table.
constexpr const char* NameStopCharacters = "<?/=> \t\r\n";
constexpr int StateComplete = 12;

// The characters that drive the table themselves. The double quote is not among them: ReadTagPart
// reads it as part of the value.
bool IsTagCharacter(char c)
{
    return c == '!' || c == '/' || c == '<' || c == '=' || c == '>' || c == '?';
}

// Has no one-byte form, since the caller passes only code points above 255. Each branch writes the
// leading bytes and the last line adds the final six bits: 0x20AC gives E2, 82, AC.
void AppendUTF8(String& bytes, unsigned long codePoint)
{
    if (codePoint < 0x800)
    {
        bytes.AppendChar(static_cast<char>(0xC0 | (codePoint >> 6)));
    }
    else if (codePoint < 0x10000)
    {
        bytes.AppendChar(static_cast<char>(0xE0 | (codePoint >> 12)));
        bytes.AppendChar(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    }
    else
    {
        bytes.AppendChar(static_cast<char>(0xF0 | (codePoint >> 18)));
        bytes.AppendChar(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        bytes.AppendChar(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    }
    bytes.AppendChar(static_cast<char>(0x80 | (codePoint & 0x3F)));
}

// A numeric reference's text after "&#": decimal digits, or 'x' and hexadecimal
// digits. Values up to 255 give that byte; larger code points their UTF-8 bytes,
// which the code-page conversion then maps. A malformed one gives nothing.
void AppendCharacterReference(String& bytes, const String& reference)
{
    // Skips the '#'. For "#x41" the base becomes 16 and the digits give 4 * 16 + 1 = 65, the
    // letter A.
    const char* p = reference.GetText() + 1;
    int base = 10;
    if (*p == 'x' || *p == 'X')
    {
        base = 16;
        p++;
    }
    if (*p == '\0')
        return;
    unsigned long codePoint = 0;
    for (; *p; p++)
    {
        int digit;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (base == 16 && *p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        else if (base == 16 && *p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        else
            return;
        codePoint = codePoint * base + digit;
        // Tested after each digit, so a long run of digits cannot overflow codePoint.
        if (codePoint > 0x10FFFF)
            return;
    }
    if (codePoint <= 255)
        bytes.AppendChar(static_cast<char>(codePoint));
    else if (codePoint < 0xD800 || codePoint > 0xDFFF)
        AppendUTF8(bytes, codePoint);
}
}

// The mark is read from input directly, not through the push-back layer. An input shorter than
// three bytes is also reset, so its bytes are not lost.
XMLReader::XMLReader(InputStream& input) : PushBackInputStream(input)
{
    unsigned char mark[3] = {0, 0, 0};
    int n = input.Read(mark, 3);
    if (n != 3 || mark[0] != 0xEF || mark[1] != 0xBB || mark[2] != 0xBF)
        input.Reset();
}

// Scans the rows in order and takes the first match; -1 means that the character is not allowed in
// this state, which makes ReadNode fail.
int XMLReader::NextState(int state, char character)
{
    for (const StateRow* row = StateTable; row->state != -1; row++)
    {
        if (row->state == state && row->character == character)
            return row->next;
    }
    return -1;
}

// For <a x="1"/> the states run 0, 5, 6 after the name, 7 after x, 8 after "=", 6 after the value,
// 11 after "/" and 12 after ">". The start and end names are then both "a".
bool XMLReader::ReadNode()
{
    instructionName.Clear();
    startName.Clear();
    endName.Clear();
    attributes.Clear();
    value = Variant();
    comment.Clear();
    int state = 0;
    String attributeName;
    for (;;)
    {
        char c;
        if (Read(&c, 1) != 1)
            return false;
        // Between nodes only '<' opens a tag; a '>' or '=' there is the start of text.
        if (IsTagCharacter(c) && !(state == 0 && c != '<'))
        {
            // In a start tag "/" makes the element both opened and closed.
            if (state == 6 && c == '/')
                endName = startName;
            state = NextState(state, c);
        }
        else
        {
            // White space is dropped before the state is looked at, so text loses its leading
            // blanks and blanks between two tags make no node of their own.
            if (IsWhiteSpace(c))
                continue;
            PushBackInFront(&c, 1);
            if (state == 0)
            {
                String text;
                // Stops before the '<' and leaves it for the next ReadNode.
                ReadText(text, "<", nullptr, true);
                value = Variant(text);
                return true;
            }
            if (!ReadTagPart(state, attributeName))
                return false;
            state = NextState(state, '*');
        }
        if (state == -1)
            return false;
        if (state == StateComplete)
            return true;
    }
}

// Scans the part that belongs to the state; the character that led here has been pushed back and
// is read again. False means a value without an opening double quote or an input that ended inside
// it.
bool XMLReader::ReadTagPart(int state, String& attributeName)
{
    switch (state)
    {
    case 1:
        ReadName(instructionName);
        return true;
    case 2:
    case 6:
        ReadName(attributeName);
        return true;
    case 4:
    case 8: {
        char quote;
        if (Read(&quote, 1) != 1 || quote != '"')
            return false;
        String text;
        ReadText(text, "\"", nullptr, true);
        attributes.AddString(attributeName, text);
        // ReadText left the closing quote in the stream. It must be taken here, or the next name
        // would begin with it.
        char closing;
        if (Read(&closing, 1) != 1)
            return false;
        return true;
    }
    case 5:
        ReadName(startName);
        return true;
    case 9: {
        char c;
        if (Read(&c, 1) != 1)
            return true;
        if (c == '-')
        {
            char second;
            if (Read(&second, 1) != 1)
                return true;
            // The marker includes the '>', which is why the table goes from 9 straight to 12
            // without waiting for one.
            ReadText(comment, nullptr, "-->", false);
        }
        else if (c == '[')
        {
            PushBackInFront(&c, 1);
            String text;
            ReadText(text, nullptr, "]]>", false);
            // The marker was consumed, so its brackets are put back: the value of <![CDATA[x]]> is
            // "[CDATA[x]]", the form ReadElementCData unwraps.
            text.AppendText("]]");
            value = Variant(text);
        }
        else
            PushBackInFront(&c, 1);
        return true;
    }
    case 10:
        ReadName(endName);
        return true;
    default:
        // 3 and 7: a name must be followed by "=", which the table checks.
        return true;
    }
}

void XMLReader::ReadName(String& name)
{
    ReadText(name, NameStopCharacters, nullptr, true);
}

// Collects raw bytes until a stop character, which stays in the stream, or the end marker, which
// is consumed and left out of the text. The end of the input also ends the text, without an error.
void XMLReader::ReadText(String& text, const char* stopCharacters, const char* endMarker, bool decodeReferences)
{
    String bytes;
    int markerLength = endMarker ? static_cast<int>(std::strlen(endMarker)) : 0;
    int matched = 0;
    char c;
    while (Read(&c, 1) == 1)
    {
        // strchr also finds the terminating zero of its string, so without the first test a zero
        // byte would count as a stop character.
        if (stopCharacters && c != '\0' && std::strchr(stopCharacters, c))
        {
            PushBackInFront(&c, 1);
            break;
        }
        if (markerLength > 0)
        {
            if (c == endMarker[matched])
            {
                if (++matched == markerLength)
                {
                    // Keeps the code after the loop from adding the marker to the text.
                    matched = 0;
                    break;
                }
                continue;
            }
            if (matched > 0)
            {
                // The match may start again inside the bytes of the false start.
                String again = String::FromBytes(endMarker + 1, matched - 1);
                again.AppendChar(c);
                // Only the first marker byte is surely text; the others are read again. With "-->"
                // and the input "--->", the third '-' fails, one '-' goes to the text, "--" is
                // pushed back, and the marker then matches.
                PushBackInFront(again.GetText(), again.GetLength());
                bytes.AppendChar(endMarker[0]);
                matched = 0;
                continue;
            }
        }
        if (decodeReferences && c == '&')
        {
            if (!DecodeReference(bytes))
                break;
            continue;
        }
        bytes.AppendChar(c);
    }
    // A marker cut short by the end of the input is text like any other.
    if (matched > 0)
        bytes.AppendBytes(endMarker, matched);
    // Converted once at the end, so that a character of several bytes is whole when it is
    // converted.
    text = bytes.FromUTF8();
}

// An unknown name such as "nbsp" adds nothing and still returns true. When the input ends before
// the ';', the characters of the reference are dropped and ReadText keeps what it had.
bool XMLReader::DecodeReference(String& bytes)
{
    String reference;
    char c;
    for (;;)
    {
        if (Read(&c, 1) != 1)
            return false;
        if (c == ';')
            break;
        reference.AppendChar(c);
    }
    if (reference.GetLength() > 0 && reference[0] == '#')
        AppendCharacterReference(bytes, reference);
    else if (reference == "lt")
        bytes.AppendChar('<');
    else if (reference == "gt")
        bytes.AppendChar('>');
    else if (reference == "amp")
        bytes.AppendChar('&');
    else if (reference == "apos")
        bytes.AppendChar('\'');
    else if (reference == "quot")
        bytes.AppendChar('"');
    return true;
}

int XMLReader::ReadDeclaration()
{
    char c;
    if (Read(&c, 1) != 1)
        return 0;
    // The cast matters where char is signed: there the byte 0xEF would be negative and never
    // equal.
    if (static_cast<unsigned char>(c) == 0xEF)
    {
        unsigned char rest[2];
        if (Read(rest, 2) != 2 || rest[0] != 0xBB || rest[1] != 0xBF)
            return 0;
        if (Read(&c, 1) != 1)
            return 0;
    }
    if (c != '<')
        return 0;
    PushBackInFront(&c, 1);
    if (!ReadNode() || instructionName != "xml")
        return 0;
    String version;
    attributes.GetString("version", version);
    double number = 0;
    // The negated comparison also rejects NaN, and the bound keeps the cast to int in range. "1.0"
    // gives 1.
    if (!ParseNumber(version.GetText(), number) || !(std::fabs(number) < 2147483647.0))
        return 0;
    return static_cast<int>(number);
}

// Tests the current node and reads nothing, so after a false the caller can try another name on
// the same node.
bool XMLReader::EnterElement(const String& name)
{
    if (startName.IsEmpty() || startName.Compare(name, false) != 0)
        return false;
    openElements.AddString(name);
    return true;
}

// Closes the innermost open element if the current node carries its end name, which an empty
// element does too.
bool XMLReader::PopClosedElement()
{
    int count = openElements.GetCount();
    if (count == 0 || endName.IsEmpty() || endName.Compare(*openElements[count - 1], false) != 0)
        return false;
    String* name = openElements[count - 1];
    openElements.RemoveAt(count - 1);
    // RemoveAt only takes the pointer out of the list; the string is freed here.
    delete name;
    // Marks the end tag as used. With two open elements of the same name, a second call on this
    // node would otherwise close the outer one as well. The name is not empty, so SkipElement
    // still sees a finished element.
    endName = "*";
    return true;
}

// Ends on the node that closes the element. In <a><b/></a> the depth is 1 after a, still 1 after
// b, which counts up and down, and 0 at the end tag. A text or comment node leaves it at 0 and
// returns at once.
void XMLReader::SkipElement()
{
    if (!endName.IsEmpty())
        return;
    int depth = 0;
    for (;;)
    {
        if (!startName.IsEmpty())
            depth++;
        if (!endName.IsEmpty())
            depth--;
        if (depth <= 0)
            return;
        if (!ReadNode())
            return;
    }
}

// Takes the value from the first node inside the element; for <w>5</w> that is the text 5. True
// says that the name matched, not that a value was found: <w/> gives an empty value.
bool XMLReader::ReadElementValue(const String& name)
{
    if (!EnterElement(name))
        return false;
    // Each ReadNode clears the attributes. The copy lets the caller still ask for those of this
    // element after its value has been read.
    XMLAttributes own(attributes);
    if (!PopClosedElement() && ReadNode() && !PopClosedElement())
    {
        Variant kept(value);
        // A child element met first is passed over whole, so that an inner
        // element of the same name cannot close this one.
        SkipElement();
        while (!PopClosedElement() && ReadNode() && !PopClosedElement())
            SkipElement();
        // The nodes read on the way to the end tag have overwritten value.
        value = kept;
    }
    attributes.Assign(own);
    return true;
}

// Leaves out alone when the name differs, but writes it for a matching element even if that is
// empty, unlike the attribute getters.
bool XMLReader::ReadElementInt(const String& name, int& out)
{
    if (!ReadElementValue(name))
        return false;
    out = value.ToInt();
    return true;
}

bool XMLReader::ReadElementDouble(const String& name, double& out)
{
    if (!ReadElementValue(name))
        return false;
    out = value.ToDouble();
    return true;
}

bool XMLReader::ReadElementString(const String& name, String& out)
{
    if (!ReadElementValue(name))
        return false;
    out = value.ToString();
    return true;
}

bool XMLReader::ReadElementText(const String& name, char* buffer, int size)
{
    if (!ReadElementValue(name))
        return false;
    // Still true, because the element has been read and the caller must not try it under another
    // name.
    if (!buffer || size <= 0)
        return true;
    String text = value.ToString();
    int n = text.GetLength() < size - 1 ? text.GetLength() : size - 1;
    std::memcpy(buffer, text.GetText(), static_cast<size_t>(n));
    buffer[n] = '\0';
    buffer[size - 1] = '\0';
    return true;
}

// Strips the wrapping that ReadTagPart keeps: "[CDATA[x]]" becomes "x]]", then "x". Ordinary text
// without the wrapping passes as it is.
bool XMLReader::ReadElementCData(const String& name, String& out)
{
    if (!ReadElementValue(name))
        return false;
    String text = value.ToString();
    if (text.Left(7) == "[CDATA[")
        text = text.MidToEnd(7);
    if (text.GetLength() >= 2 && text.Right(2) == "]]")
        text = text.Left(text.GetLength() - 2);
    out = text;
    return true;
}

// Does not touch openElements, so no PopClosedElement belongs to it. The '>' of the start tag has
// already been read, and the next byte is the first of the content.
bool XMLReader::ReadRawElement(const String& name, XMLAttributes& out, String& text)
{
    if (startName.IsEmpty() || startName.Compare(name, false) != 0)
        return false;
    out.Assign(attributes);
    text.Clear();
    // An empty element has its end name set already; reading on would take in what follows it.
    if (endName.IsEmpty())
    {
        String marker("</");
        marker.AppendString(name);
        marker.AppendChar('>');
        int matched = 0;
        char c;
        while (Read(&c, 1) == 1)
        {
            if (c == marker[matched])
            {
                if (++matched == marker.GetLength())
                    break;
                continue;
            }
            if (matched > 0)
                text.AppendBytes(marker.GetText(), matched);
            matched = 0;
            text.AppendChar(c);
        }
        // The input ended inside a possible end tag, so the matched bytes are content after all. A
        // full match has matched equal to the length and adds nothing.
        if (matched > 0 && matched < marker.GetLength())
            text.AppendBytes(marker.GetText(), matched);
    }
    // Consumed: no loader takes it for an element still to be skipped.
    endName = "*";
    return true;
}

// This and the getters below read the attributes of the current node, so they must be called
// before the next ReadNode.
void XMLReader::GetAttributeBool(const String& name, unsigned char& flag) const
{
    attributes.GetBool(name, flag);
}

void XMLReader::GetAttributeInt(const String& name, int& out) const
{
    attributes.GetInt(name, out);
}

void XMLReader::GetAttributeDouble(const String& name, double& out) const
{
    attributes.GetDouble(name, out);
}

void XMLReader::GetAttributeString(const String& name, String& out) const
{
    attributes.GetString(name, out);
}

void XMLReader::GetAttributeText(const String& name, char* buffer, int size) const
{
    attributes.GetText(name, buffer, size);
}
