// Relations in both study-file syntaxes, with the conversions of older files.
#include "objects/drawn/Relation.h"

#include "objects/ObjectServices.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"

namespace
{
// Puts one space between numbers and none at either end, so the default values {0, 0, 0, 3, 0}
// become "0 0 0 3 0", which ParseNumbers can split again. The list must hold at least count
// numbers.
String Numbers(const int* list, int count)
{
    String text;
    for (int i = 0; i < count; ++i)
        text += (i ? " " : "") + Variant(list[i]).ToString();
    return text;
}

// Reverses Numbers. Empty tokens are dropped, so a doubled space does not shift the numbers after
// it. Text without numbers gives an empty list, and no length is enforced here, so callers check
// the size before they index.
std::vector<int> ParseNumbers(const String& text)
{
    std::vector<int> list;
    const StringTokens parts(text.GetText(), ' ');
    for (int i = 0; i < parts.GetCount(); ++i)
        if (!parts.GetAt(i).IsEmpty())
            list.push_back(Variant(parts.GetAt(i)).ToInt());
    return list;
}
} // namespace

// Answers false without a sheet or a default relation, and the writers then store the properties
// in full. The default relation itself also gets false: compared with itself it would match on
// every property, and its own values would never be written.
bool RelationObject::HasDefaultProperties(int first, int last) const
{
    const Object* standard = sheet ? sheet->GetDefaultObject(KindRelation) : nullptr;
    return standard && standard != this && HasSameProperties(*standard, first, last);
}

// A style block holds only the look: pens, font and values, written without comparing them to the
// default. An ordinary relation adds its identity, ends and geometry, and leaves out each group of
// properties that equals the default relation's.
void RelationObject::WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool selection)
{
    stream.BeginSection(section);
    if (!style)
    {
        stream.WriteString("ID", id);
        // An end that is not linked to an object still has the id read from the file, so saving at
        // that point keeps the connection. The two ids go out as a pair or not at all.
        const String first = end1 ? end1->id : endId1;
        const String second = end2 ? end2->id : endId2;
        if (!first.IsEmpty() && !second.IsEmpty())
            stream.WriteTwoStrings("Noeuds", first, second);
        // Unlike the ids, positions have no fallback to endIndex1 and endIndex2: an unlinked end
        // counts as -1. One missing position drops the whole line, because the reader tells the
        // ends apart only by their order.
        const int position1 = sheet && end1 ? sheet->GetWrittenPosition(end1, selection) : -1;
        const int position2 = sheet && end2 ? sheet->GetWrittenPosition(end2, selection) : -1;
        if (position1 >= 0 && position2 >= 0)
            stream.WriteString("Sommets", Variant(position1).ToString() + " " + Variant(position2).ToString());
        stream.WritePoints("Points", points);
        if (arrow != 0)
            stream.WriteInt(Literal("Flèche"), arrow);
        WriteSelectionProperty(stream);
    }
    // The groups are compared as a whole: one difference among properties 5 to 7 writes the
    // complete pen.
    if (style || !HasDefaultProperties(5, 7))
        stream.WritePen("Ligne", linePen);
    WriteBorderProperty(stream, style);
    if (style || !HasDefaultProperties(9, 14))
        stream.WriteFont("Police", font, &textAlign, textColour, &labelBackground);
    if (style || !HasDefaultProperties(15, 19))
        stream.WriteString("Valeurs", Numbers(values, 5));
    stream.EndSection();
}

// Fills this object line by line, each getter taking the line only if it matches. The ends arrive
// as ids and positions only; end1 and end2 are not touched here. Whatever the section leaves out
// keeps its present value, which matters because the writer omits groups equal to the default.
void RelationObject::ReadProperties(PropertyInputStream& stream)
{
    LegacyLink link;
    while (!stream.NextLine())
    {
        // Pen and font are read into copies of the current values, and Copy moves them into the
        // members only once the getter has accepted the line.
        String text;
        PenDescription pen = linePen;
        FontDescription description = font;
        if (stream.GetTwoStrings("Noeuds", endId1, endId2) || stream.GetPoints("Points", points) ||
            stream.GetInt(Literal("Flèche"), arrow))
            continue;
        if (stream.GetString("Sommets", text))
        {
            // A number that is not there becomes -1: "4 7" gives 4 and 7, while "4" gives 4 and
            // -1.
            const std::vector<int> list = ParseNumbers(text);
            endIndex1 = list.size() > 0 ? list[0] : -1;
            endIndex2 = list.size() > 1 ? list[1] : -1;
        }
        else if (stream.GetPen("Ligne", pen))
            linePen.Copy(pen);
        else if (!stream.IsVersionAtLeast(1, 3, 0, 0) && stream.GetPen("Bordure", pen = border))
            border.Copy(pen);
        else if (!stream.IsVersionAtLeast(1, 3, 0, 7) && stream.GetInt("Fond", labelBackground))
            continue;
        else if (stream.GetFont("Police", description, &textAlign, textColour, &labelBackground))
            font.Copy(description);
        else if (stream.GetString("Valeurs", text))
        {
            std::vector<int> list = ParseNumbers(text);
            // The oldest files held one more number in front, and four values.
            const bool oldest = !stream.IsVersionAtLeast(1, 3, 0, 0) && list.size() >= 5;
            // With the front number gone the rest line up with values: "9 1 0 0 2" becomes 1, 0,
            // 0, 2, and values[4] keeps what it had.
            if (oldest)
                list.erase(list.begin());
            // The cap keeps a longer list from running past the five elements of values.
            const std::size_t count = std::min<std::size_t>(list.size(), oldest ? 4 : 5);
            for (std::size_t i = 0; i < count; ++i)
                values[i] = list[i];
            if (!oldest && !stream.IsVersionAtLeast(1, 3, 0, 33) && values[3] > 1)
                ++values[3];
        }
        else if (!ReadCommonProperty(stream, link) && !stream.HasValue())
            stream.SkipSection();
    }
}

// Applies the same conditions as WriteProperties under XML names; a property added to one writer
// needs its counterpart in the other and in both readers.
void RelationObject::WriteXML(XMLPropertyWriter& writer, bool style, bool selection)
{
    BeginXMLBlock(writer, "relation", style);
    if (!style)
    {
        const String first = end1 ? end1->id : endId1;
        const String second = end2 ? end2->id : endId2;
        if (!first.IsEmpty() && !second.IsEmpty())
        {
            // The ids are attributes of "nodes", so they are set before the element is written.
            writer.SetAttributeString("id1", first);
            writer.SetAttributeString("id2", second);
            writer.WriteEmptyElement("nodes");
        }
        const int position1 = sheet && end1 ? sheet->GetWrittenPosition(end1, selection) : -1;
        const int position2 = sheet && end2 ? sheet->GetWrittenPosition(end2, selection) : -1;
        if (position1 >= 0 && position2 >= 0)
            writer.WriteText("connects", Variant(position1).ToString() + " " + Variant(position2).ToString());
        writer.WritePoints("points", points);
        if (arrow != 0)
            writer.WriteInt("arrow", arrow);
        WriteSelectionXML(writer);
    }
    if (style || !HasDefaultProperties(5, 7))
        writer.WritePen("line", linePen);
    WriteBorderXML(writer, style);
    if (style || !HasDefaultProperties(9, 14))
        writer.WriteFont("font", font, &textAlign, textColour, &labelBackground);
    if (style || !HasDefaultProperties(15, 19))
        writer.WriteText("values", Numbers(values, 5));
    writer.EndElement();
}

// A null result does not mean failure: it is returned both for a foreign element and after this
// object has been filled. Only a probe of an ordinary relation returns an object.
Object* RelationObject::ReadXML(XMLPropertyReader& reader, bool probe)
{
    if (reader.GetStartName().Compare("relation", false) != 0)
        return nullptr;
    unsigned char style = 0;
    reader.GetAttributeBool("style", style);
    // The new relation has no ends and none of the file's data, since the element has not been
    // entered yet. A style block is read into this object even when probing.
    if (probe && !style)
        return new RelationObject(sheet, nullptr, nullptr);
    if (!style)
        reader.GetAttributeString("id", id);
    if (!reader.EnterElement("relation"))
        return nullptr;
    // PopClosedElement is asked on both sides of ReadNode, so the loop stops for a block that is
    // already closed as well as for one closed by the node just read.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        String text;
        PenDescription pen = linePen;
        FontDescription description = font;
        if (reader.GetStartName().Compare("nodes", false) == 0)
        {
            reader.GetAttributeString("id1", endId1);
            reader.GetAttributeString("id2", endId2);
        }
        else if (reader.GetText("connects", text))
        {
            const std::vector<int> list = ParseNumbers(text);
            endIndex1 = list.size() > 0 ? list[0] : -1;
            endIndex2 = list.size() > 1 ? list[1] : -1;
        }
        else if (reader.GetText("values", text))
        {
            // No version conversion applies in this syntax. A list shorter than five leaves the
            // remaining values alone, and extra numbers are ignored.
            const std::vector<int> list = ParseNumbers(text);
            for (std::size_t i = 0; i < std::min<std::size_t>(list.size(), 5); ++i)
                values[i] = list[i];
        }
        else if (reader.GetPen("line", pen))
            linePen.Copy(pen);
        else if (reader.GetFont("font", description, &textAlign, textColour, &labelBackground))
            font.Copy(description);
        else if (!reader.GetPoints("points", points) && !reader.GetInt("arrow", arrow))
            (void)ReadCommonXML(reader);
        // Runs after every branch, matched or not, so an element that nobody recognises is passed
        // over.
        reader.SkipElement();
    }
    return nullptr;
}
