// The keys and elements that every kind of page object shares, with the
// conversions of older files.
#include "objects/Object.h"

#include "objects/ObjectServices.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"

namespace
{
bool IsAtLeast(const int version[4], int a, int b, int c, int d)
{
    const int wanted[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i)
        if (version[i] != wanted[i])
            return version[i] > wanted[i];
    return true;
}

// The older list of link names, by position, converted to today's codes by meaning.
int OldLinkAction(const String& name)
{
    // Names and codes are paired by position, so both lists have to change together.
    // "PageSuivante" at place 5 gives code 6 and "PagePrécédente" at place 6 gives code 5. An
    // unknown name gives 0.
    static const char* const names[] = {"",        "Terminer", "Annuler",        "Imprimer", "Observation", "PageSuivante",
                                        "PagePrécédente", "PageNo", "PageWeb", "URL",      "Requête",     "DLLSaisie"};
    static const int codes[] = {0, 1, 2, 3, 4, 6, 5, 7, 10, 11, 12, 13};
    for (int i = 0; i < 12; ++i)
        if (name == Literal(names[i]))
            return codes[i];
    return 0;
}

// The low three bits of the oldest link codes.
int OldestLinkAction(int code)
{
    static const int codes[] = {0, 1, 6, 5, 7, 10, 11, 12};
    // The mask keeps the index inside the eight codes and drops the new window bit: 13 gives place
    // 5 and code 10.
    return codes[code & 7];
}

// "12 text" or "12;text": the leading integer and the text after its end.
void SplitLink(const String& value, int& number, String& text)
{
    // Stops at the first space or semicolon and skips just that one character, so later separators
    // stay in the text. Without a separator the text is empty.
    int end = 0;
    while (end < value.GetLength() && value[end] != ' ' && value[end] != ';')
        ++end;
    number = Variant(value.Left(end)).ToInt();
    text = end < value.GetLength() ? value.MidToEnd(end + 1) : String();
}

} // namespace

bool Object::HasDefaultBorder() const
{
    const Object* standard = sheet ? sheet->GetDefaultObject(kind) : nullptr;
    // The default object is never compared with itself; otherwise its own border would be left out
    // of the file.
    return standard && standard != this && HasSameProperties(*standard, 0, 2);
}

void Object::WriteIdentityProperties(PropertyOutputStream& stream, bool style) const
{
    // A style is stored without an identifier.
    if (!style)
        stream.WriteString("ID", id);
    if (mask != 0)
        stream.WriteInt("Masque", mask);
}

void Object::WriteVisibilityProperties(PropertyOutputStream& stream) const
{
    // An untracked profile: nothing when inactive, no "Actif" when active.
    visibility.WriteProperties(stream, Literal("Visibilité"), nullptr, false);
}

void Object::WriteActionProperties(PropertyOutputStream& stream) const
{
    if (action == ActionNone)
        return;
    stream.BeginSection("Action");
    // The type is stored by name, which ReadCommonProperty turns back into a code with
    // GetActionCode.
    stream.WriteString("Type", GetActionName(action));
    if (!param1.IsEmpty())
        stream.WriteString("Param1", param1);
    if (!param2.IsEmpty())
        stream.WriteString("Param2", param2);
    stream.EndSection();
}

void Object::WriteScriptProperties(PropertyOutputStream& stream) const
{
    // At most one of the two is stored, and the calculation goes first when both are set.
    if (!calculate.IsEmpty())
        stream.WriteString("CalculBasic", calculate);
    else if (!script.IsEmpty())
        stream.WriteString("ScriptExterne", script);
}

void Object::WriteSelectionProperty(PropertyOutputStream& stream) const
{
    if (selected != 0)
        stream.WriteInt(Literal("Sélection"), selected);
}

void Object::WriteBorderProperty(PropertyOutputStream& stream, bool style) const
{
    // A border that matches the sheet's default object is left out, unless a style is being
    // written. Leaving it out relies on the object having the default border when it is read back.
    if (style || !HasDefaultBorder())
        stream.WritePen("Bord", border);
}

void Object::WriteRectangleProperty(PropertyOutputStream& stream) const
{
    stream.WriteRect("Rectangle", rect, true);
}

// Returns true when the current line was one of the shared ones and has been used, and false when
// it is left to the caller. Lines without a value can only open a section here; the rest are
// single keys. Old links are only partly converted, and FinishReading has to complete them.
bool Object::ReadCommonProperty(PropertyInputStream& stream, LegacyLink& link)
{
    const int* version = stream.GetVersionNumbers();
    if (!stream.HasValue())
    {
        // Files of 5.0.0.11 and 5.0.0.12 still hold "Profil", with their action links.
        const String visibilityName = IsAtLeast(version, 5, 0, 0, 13) ? Literal("Visibilité") : String("Profil");
        if (visibility.ReadProperties(stream, visibilityName, nullptr, false))
            return true;
        if (IsAtLeast(version, 5, 0, 0, 13) && stream.IsSection("Action"))
        {
            while (!stream.NextLine())
            {
                String type;
                if (stream.GetString("Type", type))
                    action = GetActionCode(type);
                else if (!stream.GetString("Param1", param1) && !stream.GetString("Param2", param2) &&
                         !stream.HasValue())
                    stream.SkipSection();
            }
            return true;
        }
        return false;
    }
    // Read into a copy, so that older values can be converted before they reach the border.
    PenDescription pen = border;
    if (stream.GetPen("Bord", pen))
    {
        if (!IsAtLeast(version, 1, 4, 1, 20))
        {
            // In these older files a style of 0 turns into no colour, and then the style is set to
            // 0 for all of them. The test has to come before the reset.
            if (pen.style == 0)
                pen.color = -1;
            pen.style = 0;
        }
        border.Copy(pen);
        return true;
    }
    if (!IsAtLeast(version, 5, 0, 0, 13) && stream.IsKey("Lien"))
    {
        int number = 0;
        String text;
        SplitLink(stream.GetValue(), number, text);
        link.read = true;
        if (IsAtLeast(version, 1, 4, 1, 43))
        {
            link.number = number;
            action = IsAtLeast(version, 1, 4, 2, 29) ? GetActionCode(text) : OldLinkAction(text);
            return true;
        }
        // The earliest codes lie 3 lower, apart from 0. A stored 1 becomes 4, which
        // OldestLinkAction turns into 7. The shift has to come before the bits are taken apart.
        if (!IsAtLeast(version, 1, 4, 1, 26) && number != 0)
            number += 3;
        // Bit 8 asks for a new window and the low three bits give the action, so 13 means a new
        // window with action code 10.
        link.newWindow = (number & 8) != 0;
        action = OldestLinkAction(number);
        param2 = text;
        link.number = 0;
        if (action == ActionPageNumber)
        {
            // The page number was stored as the text, so it moves to the link's number, from which
            // FinishReading fills param1.
            link.number = Variant(param2).ToInt();
            param2.Clear();
        }
        return true;
    }
    if (!IsAtLeast(version, 5, 0, 0, 13) && stream.GetString("URL", param2))
        return true;
    // The chain stops at the first key that matches, and an unknown key gives false with the
    // fields unchanged.
    return stream.GetString("ID", id) || stream.GetInt("Masque", mask) || stream.GetString("CalculBasic", calculate) ||
           stream.GetString("ScriptExterne", script) || stream.GetInt(Literal("Sélection"), selected) ||
           stream.GetRect("Rectangle", rect, true);
}

// Completes the conversion of old links once the object's lines have been read, because the link
// and its "URL" come from separate lines.
void Object::FinishReading(const int version[4], const LegacyLink& link)
{
    if (!IsAtLeast(version, 5, 0, 0, 13) && link.read)
    {
        if (action == ActionRecord || action == ActionPageNumber)
            param1 = Variant(link.number).ToString();
        else if (action == ActionWebPage || action == ActionAddress || action == ActionQuery)
        {
            // Old links left the address in param2. It moves to param1, and param2 becomes the new
            // window mark that WritePictureWithAction tests for being non-empty.
            param1 = param2;
            param2 = (link.number != 0 || link.newWindow) ? "blank" : "";
        }
        else if (action == ActionEntryLibrary)
            param1 = param2;
    }
    if (!IsAtLeast(version, 5, 0, 0, 21) && action == ActionEntryLibrary)
        param1 += ".dll";
}

// The attributes are set before the element they belong to is begun, and a style gets a mark
// instead of an identifier. The element stays open for the caller to fill and end.
void Object::BeginXMLBlock(XMLPropertyWriter& writer, const String& element, bool style) const
{
    if (style)
        writer.SetAttributeBool("style", 1);
    else
        writer.SetAttributeString("id", id);
    writer.BeginElement(element);
}

void Object::WriteMaskXML(XMLPropertyWriter& writer) const
{
    if (mask != 0)
        writer.WriteInt("mask", mask);
}

void Object::WriteVisibilityXML(XMLPropertyWriter& writer) const
{
    visibility.WriteXML(writer, "visibility", nullptr, false);
}

void Object::WriteActionXML(XMLPropertyWriter& writer) const
{
    if (action == ActionNone)
        return;
    // As in BeginXMLBlock, the attributes come first and the element that takes them is written
    // last.
    writer.SetAttributeString("type", GetActionName(action));
    if (!param1.IsEmpty())
        writer.SetAttributeString("param1", param1);
    if (!param2.IsEmpty())
        writer.SetAttributeString("param2", param2);
    writer.WriteEmptyElement("action");
}

void Object::WriteScriptXML(XMLPropertyWriter& writer) const
{
    // Follows the same rule as the property file: the calculation wins, and the script is written
    // only without one.
    if (!calculate.IsEmpty())
        writer.WriteText("calculate", calculate);
    else if (!script.IsEmpty())
        writer.WriteText("script", script);
}

void Object::WriteSelectionXML(XMLPropertyWriter& writer) const
{
    if (selected != 0)
        writer.WriteInt("select", selected);
}

void Object::WriteBorderXML(XMLPropertyWriter& writer, bool style) const
{
    if (style || !HasDefaultBorder())
        writer.WritePen("border", border);
}

void Object::WriteRectangleXML(XMLPropertyWriter& writer) const
{
    writer.WriteRect("rect", rect, true);
}

bool Object::ReadCommonXML(XMLPropertyReader& reader)
{
    const String visibilityName = reader.IsVersionAtLeast(5, 0, 0, 11) ? "visibility" : "profile";
    if (visibility.ReadXML(reader, visibilityName, nullptr, false))
        return true;
    if (reader.ReadElementValue("action"))
    {
        String type;
        reader.GetAttributeString("type", type);
        action = GetActionCode(type);
        reader.GetAttributeString("param1", param1);
        reader.GetAttributeString("param2", param2);
        return true;
    }
    PenDescription pen = border;
    if (reader.GetPen("border", pen))
    {
        border.Copy(pen);
        return true;
    }
    return reader.GetInt("mask", mask) || reader.GetText("calculate", calculate) || reader.GetText("script", script) ||
           reader.GetInt("select", selected) || reader.GetRect("rect", rect, true);
}
