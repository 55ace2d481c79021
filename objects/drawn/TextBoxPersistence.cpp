// Text boxes in both study-file syntaxes, with the conversions of older files.
#include "objects/drawn/TextBox.h"

#include "objects/ObjectServices.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"

// Compares with the sheet's default object of the same kind. The answer is false without a sheet
// or a default object, and for the default object itself, so in those cases the properties are
// written out.
bool LegendObject::HasDefaultProperties(int first, int last) const
{
    const Object* standard = sheet ? sheet->GetDefaultObject(kind) : nullptr;
    return standard && standard != this && HasSameProperties(*standard, first, last);
}

void LegendObject::WriteFontProperty(PropertyOutputStream& stream, bool style) const
{
    // Properties 5 to 10 share one entry, so a difference in a single one, such as the colour,
    // writes them all. An entry left out leaves the reading object's own values in place.
    if (style || !HasDefaultProperties(5, 10))
        stream.WriteFont("Police", font, &alignment, colour, &background);
}

void LegendObject::WriteFontXML(XMLPropertyWriter& writer, bool style) const
{
    if (style || !HasDefaultProperties(5, 10))
        writer.WriteFont("font", font, &alignment, colour, &background);
}

void LegendObject::WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool)
{
    stream.BeginSection(section);
    // A style block holds the look alone and writes it even when it equals the defaults, which are
    // what an ordinary block leaves out.
    if (style)
    {
        WriteBorderProperty(stream, true);
        WriteFontProperty(stream, true);
        stream.WriteInt("StyleLien", linkStyle);
        stream.EndSection();
        return;
    }
    WriteIdentityProperties(stream, false);
    WriteLanguageEntriesProperties(stream, "Texte", texts);
    WriteVisibilityProperties(stream);
    WriteActionProperties(stream);
    WriteScriptProperties(stream);
    // Zero is the field's initial value and need not be stored.
    if (editable != 0)
        stream.WriteInt("Editable", editable);
    WriteRectangleProperty(stream);
    WriteSelectionProperty(stream);
    WriteBorderProperty(stream, false);
    WriteFontProperty(stream, false);
    if (!HasDefaultProperties(11, 11))
        stream.WriteInt("StyleLien", linkStyle);
    stream.EndSection();
}

// Returns true once an entry has been consumed. The forms used by older files are tried before the
// common properties.
bool LegendObject::ReadLegendProperty(PropertyInputStream& stream, LegacyLink& link)
{
    if (ReadLanguageTextsProperties(stream, "Texte", texts))
        return true;
    if (!stream.IsVersionAtLeast(1, 3, 0, 0))
    {
        String text;
        if (stream.GetString(Literal("Libellé"), text))
        {
            SetText(text);
            return true;
        }
        PenDescription pen = border;
        if (stream.GetPen("Bordure", pen))
        {
            border.Copy(pen);
            return true;
        }
    }
    if (!stream.IsVersionAtLeast(1, 3, 0, 7) && stream.GetInt("Fond", background))
        return true;
    if (ReadCommonProperty(stream, link))
        return true;
    FontDescription description = font;
    if (stream.GetFont("Police", description, &alignment, colour, &background))
    {
        font.Copy(description);
        return true;
    }
    return stream.GetInt("Editable", editable) || stream.GetInt("StyleLien", linkStyle);
}

// Must run after the whole block, because it needs the final action and link style together. The
// test on action depends on the order of the constants.
void LegendObject::FinishLegendReading(bool before80)
{
    // Older files drew web actions as links whatever their style said.
    if (before80 && action > ActionSetItem && linkStyle == 0)
        linkStyle = 1;
}

void LegendObject::ReadProperties(PropertyInputStream& stream)
{
    LegacyLink link;
    // NextLine returns true at the end of the block. An unknown entry with a value is passed over,
    // while one without a value is skipped as a section, so its contents are not read as
    // properties of this box.
    while (!stream.NextLine())
        if (!ReadLegendProperty(stream, link) && !stream.HasValue())
            stream.SkipSection();
    // What was gathered in link is applied before the link style is adjusted.
    FinishReading(stream.GetVersionNumbers(), link);
    FinishLegendReading(!stream.IsVersionAtLeast(5, 0, 0, 80));
}

void LegendObject::WriteXML(XMLPropertyWriter& writer, bool style, bool)
{
    BeginXMLBlock(writer, "caption", style);
    // As in WriteProperties, a style block leaves out the content and writes the look
    // unconditionally.
    if (!style)
    {
        WriteMaskXML(writer);
        WriteLanguageEntriesXML(writer, "text", texts);
        WriteVisibilityXML(writer);
        WriteActionXML(writer);
        WriteScriptXML(writer);
        if (editable != 0)
            writer.WriteInt("editable", editable);
        WriteRectangleXML(writer);
        WriteSelectionXML(writer);
    }
    WriteBorderXML(writer, style);
    WriteFontXML(writer, style);
    if (style || !HasDefaultProperties(11, 11))
        writer.WriteInt("linkStyle", linkStyle);
    writer.EndElement();
}

// The readers are tried in turn and the first to recognise the element ends the search.
bool LegendObject::ReadLegendXML(XMLPropertyReader& reader)
{
    if (ReadLanguageTextsXML(reader, "text", texts) || ReadCommonXML(reader) || reader.GetInt("editable", editable) ||
        reader.GetInt("linkStyle", linkStyle))
        return true;
    FontDescription description = font;
    if (reader.GetFont("font", description, &alignment, colour, &background))
    {
        font.Copy(description);
        return true;
    }
    return false;
}

// Returns a new object only when probing an ordinary caption. Otherwise the block is read into
// this object and the result is null, as it is for an element of another name, so null does not
// mean failure.
Object* LegendObject::ReadXML(XMLPropertyReader& reader, bool probe)
{
    if (reader.GetStartName().Compare("caption", false) != 0)
        return nullptr;
    unsigned char style = 0;
    reader.GetAttributeBool("style", style);
    if (probe && !style)
        return new LegendObject(sheet, KindTextBox);
    // A style block describes no particular object, so its id is not read.
    if (!style)
        reader.GetAttributeString("id", id);
    if (!reader.EnterElement("caption"))
        return nullptr;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        (void)ReadLegendXML(reader);
        // Runs for recognised and unknown children alike, so the loop moves past each one.
        reader.SkipElement();
    }
    FinishLegendReading(!reader.IsVersionAtLeast(5, 0, 0, 80));
    return nullptr;
}
