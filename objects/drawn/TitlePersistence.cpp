// Titles in both study-file syntaxes.
#include "objects/drawn/Title.h"

#include "objects/ObjectServices.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"

bool TitleObject::HasDefaultProperties(int first, int last) const
{
    const Object* standard = sheet ? sheet->GetDefaultObject(KindTitle) : nullptr;
    return standard && standard != this && HasSameProperties(*standard, first, last);
}

void TitleObject::WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool)
{
    stream.BeginSection(section);
    if (!style)
    {
        stream.WriteString("ID", id);
        stream.WriteInt("IDTitre", partId);
        if (!variable.IsEmpty())
            stream.WriteString("Variable", variable);
        if (index != 0)
            stream.WriteInt("Indice", index);
        WriteRectangleProperty(stream);
        WriteSelectionProperty(stream);
    }
    WriteBorderProperty(stream, style);
    if (style || !HasDefaultProperties(5, 10))
        stream.WriteFont("Police1", font1, &align1, colour1, &background1);
    if (style || !HasDefaultProperties(11, 16))
        stream.WriteFont("Police2", font2, &align2, colour2, &background2);
    if (style || !HasDefaultProperties(17, 18))
        stream.WriteString("Affichage", Variant(showLabel).ToString() + " " + Variant(showInstruction).ToString());
    stream.EndSection();
}

bool TitleObject::ReadTitleProperty(PropertyInputStream& stream, LegacyLink& link)
{
    // Before 5.0.0.94 "ID" named the part.
    if (!stream.IsVersionAtLeast(5, 0, 0, 94) && stream.GetInt("ID", partId))
        return true;
    if (stream.GetInt("IDTitre", partId) || stream.GetString("Variable", variable) || stream.GetInt("Indice", index))
        return true;
    FontDescription description = font1;
    if (stream.GetFont("Police1", description, &align1, colour1, &background1))
    {
        font1.Copy(description);
        return true;
    }
    description = font2;
    if (stream.GetFont("Police2", description, &align2, colour2, &background2))
    {
        font2.Copy(description);
        return true;
    }
    String display;
    if (stream.GetString("Affichage", display))
    {
        const StringTokens values(display.GetText(), ' ');
        showLabel = Variant(values.GetAt(0)).ToInt();
        showInstruction = Variant(values.GetAt(1)).ToInt();
        return true;
    }
    return ReadCommonProperty(stream, link);
}

void TitleObject::ReadProperties(PropertyInputStream& stream)
{
    LegacyLink link;
    while (!stream.NextLine())
        if (!ReadTitleProperty(stream, link) && !stream.HasValue())
            stream.SkipSection();
}

void TitleObject::WriteXML(XMLPropertyWriter& writer, bool style, bool)
{
    BeginXMLBlock(writer, "title", style);
    if (!style)
    {
        writer.WriteInt("id", partId);
        if (!variable.IsEmpty())
            writer.WriteText("variable", variable);
        if (index != 0)
            writer.WriteInt("index", index);
        WriteRectangleXML(writer);
        WriteSelectionXML(writer);
    }
    WriteBorderXML(writer, style);
    if (style || !HasDefaultProperties(5, 10))
        writer.WriteFont("font1", font1, &align1, colour1, &background1);
    if (style || !HasDefaultProperties(11, 16))
        writer.WriteFont("font2", font2, &align2, colour2, &background2);
    if (style || !HasDefaultProperties(17, 18))
    {
        writer.SetAttributeInt("text", showLabel);
        writer.SetAttributeInt("commentary", showInstruction);
        writer.WriteEmptyElement("content");
    }
    writer.EndElement();
}

bool TitleObject::ReadTitleXML(XMLPropertyReader& reader)
{
    if (reader.GetStartName().Compare("content", false) == 0)
    {
        reader.GetAttributeInt("text", showLabel);
        reader.GetAttributeInt("commentary", showInstruction);
        return true;
    }
    if (reader.GetInt("id", partId) || reader.GetText("variable", variable) || reader.GetInt("index", index))
        return true;
    FontDescription description = font1;
    if (reader.GetFont("font1", description, &align1, colour1, &background1))
    {
        font1.Copy(description);
        return true;
    }
    description = font2;
    if (reader.GetFont("font2", description, &align2, colour2, &background2))
    {
        font2.Copy(description);
        return true;
    }
    return ReadCommonXML(reader);
}

Object* TitleObject::ReadXML(XMLPropertyReader& reader, bool probe)
{
    if (reader.GetStartName().Compare("title", false) != 0)
        return nullptr;
    unsigned char style = 0;
    reader.GetAttributeBool("style", style);
    if (probe && !style)
        return new TitleObject(sheet, 0, String(), 0);
    if (!style)
        reader.GetAttributeString("id", id);
    if (!reader.EnterElement("title"))
        return nullptr;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        (void)ReadTitleXML(reader);
        reader.SkipElement();
    }
    return nullptr;
}
