// Shapes in both study-file syntaxes.
#include "objects/drawn/Shape.h"

#include "objects/ObjectServices.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"

// The default shape never counts as equal to itself, so its own fill and pen are written. Without
// a sheet or a default shape the answer is also false, and nothing is left out.
bool ShapeObject::HasDefaultProperties(int first, int last) const
{
    const Object* standard = sheet ? sheet->GetDefaultObject(KindShape) : nullptr;
    return standard && standard != this && HasSameProperties(*standard, first, last);
}

// A style block is limited to border, fill and selection pen, all written without comparison.
void ShapeObject::WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool)
{
    stream.BeginSection(section);
    if (!style)
    {
        WriteIdentityProperties(stream, false);
        // A type of -1 is not written, and a reader then keeps the type its object already has.
        if (shapeType != -1)
            stream.WriteInt("Type", shapeType);
        WriteVisibilityProperties(stream);
        WriteActionProperties(stream);
        WriteScriptProperties(stream);
        // Only the geometry that the type uses is stored, either the points or the rectangle.
        if (UsesPoints())
            stream.WritePoints("Points", points);
        else
            WriteRectangleProperty(stream);
        if (arrow != 0)
            stream.WriteInt(Literal("Flèche"), arrow);
        WriteSelectionProperty(stream);
    }
    WriteBorderProperty(stream, style);
    if (style || !HasDefaultProperties(5, 5))
        stream.WriteInt("Fond", fill);
    if (style || !HasDefaultProperties(6, 8))
        stream.WritePen(Literal("Sélectionné"), selectedPen);
    stream.EndSection();
}

// The common reader sees each line first, then the getters for the shape's own entries; a line
// without a value that nobody takes opens a section to be skipped.
void ShapeObject::ReadProperties(PropertyInputStream& stream)
{
    // Declared outside the loop because ReadCommonProperty is handed it line after line and
    // FinishReading needs it once the section is complete.
    LegacyLink link;
    while (!stream.NextLine())
    {
        if (ReadCommonProperty(stream, link) || stream.GetInt("Type", shapeType) ||
            stream.GetPoints("Points", points) || stream.GetInt(Literal("Flèche"), arrow) ||
            stream.GetInt("Fond", fill))
            continue;
        PenDescription pen = selectedPen;
        if (stream.GetPen(Literal("Sélectionné"), pen))
            selectedPen.Copy(pen);
        else if (!stream.HasValue())
            stream.SkipSection();
    }
    FinishReading(stream.GetVersionNumbers(), link);
}

void ShapeObject::WriteXML(XMLPropertyWriter& writer, bool style, bool)
{
    BeginXMLBlock(writer, "shape", style);
    if (!style)
    {
        WriteMaskXML(writer);
        if (shapeType != -1)
            writer.WriteInt("type", shapeType);
        WriteVisibilityXML(writer);
        WriteActionXML(writer);
        WriteScriptXML(writer);
        if (UsesPoints())
            writer.WritePoints("points", points);
        else
            WriteRectangleXML(writer);
        if (arrow != 0)
            writer.WriteInt("arrow", arrow);
        WriteSelectionXML(writer);
    }
    WriteBorderXML(writer, style);
    if (style || !HasDefaultProperties(5, 5))
    {
        // The colour is an attribute of "background", so it is set before that element is written.
        writer.WriteColor("color", fill);
        writer.WriteEmptyElement("background");
    }
    if (style || !HasDefaultProperties(6, 8))
        writer.WritePen("selected", selectedPen);
    writer.EndElement();
}

// Fills this object and returns null even on success; only a probe of an ordinary shape returns an
// object.
Object* ShapeObject::ReadXML(XMLPropertyReader& reader, bool probe)
{
    if (reader.GetStartName().Compare("shape", false) != 0)
        return nullptr;
    unsigned char style = 0;
    reader.GetAttributeBool("style", style);
    // The new shape is a rectangle without arrow whatever the file says, since neither the id nor
    // the contents have been read at this point.
    if (probe && !style)
        return new ShapeObject(sheet, ShapeRectangle, 0);
    if (!style)
        reader.GetAttributeString("id", id);
    if (!reader.EnterElement("shape"))
        return nullptr;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        PenDescription pen = selectedPen;
        if (reader.GetStartName().Compare("background", false) == 0)
            reader.GetColor("color", fill);
        else if (reader.GetPen("selected", pen))
            selectedPen.Copy(pen);
        else if (!ReadCommonXML(reader) && !reader.GetInt("type", shapeType) && !reader.GetPoints("points", points))
            (void)reader.GetInt("arrow", arrow);
        // Passes over the rest of the element whether or not a branch recognised it, so unknown
        // entries do not stop the loop.
        reader.SkipElement();
    }
    return nullptr;
}
