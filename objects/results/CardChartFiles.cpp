// The chart settings every card kind writes alike (properties 61 to 141:
// the frame, the charting library's options and the palette), in both
// study-file syntaxes; the kind's own settings are its own to write.
#include "objects/results/CardObject.h"

#include "objects/results/SeriesColours.h"
#include "objects/results/WrittenRanges.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/PropertyValues.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"

namespace
{

// The palette is written when it differs, and a custom one always when asked.
bool CardWritesPalette(const CardObject& c, const WrittenRanges& writes, bool customPaletteAlways)
{
    // The flag matters only for mode 1: it gets the palette written even when the range 81 to 141
    // is not to be written.
    return writes(81, 141) || (customPaletteAlways && c.palette.mode == 1);
}

} // namespace

// A group is written whole or not at all, because its values stand in one string and are told
// apart by position alone. A change to the grid therefore also writes relief, gradings, filled and
// line width.
void CardObject::WriteCommonChartKeyed(PropertyOutputStream& stream, const WrittenRanges& writes,
                                       bool customPaletteAlways) const
{
    if (writes(61, 65))
        stream.WriteString("Options", PropertyValues::WriteNumbers({relief, gradings, grid, filled, lineWidth}));
    // The maximum stands before the minimum here, and ReadChartFrameKeyed lists its fields in the
    // same order. Changing the order on one side alone would exchange the limits on loading.
    if (writes(66, 72))
        stream.WriteString("Taille", PropertyValues::WriteNumbers({fixedWidthOn, fixedWidth, fixedHeightOn,
                                                                    fixedHeight, limitsOn, limitMax, limitMin}));
    if (writes(73, 75))
        stream.WriteString("Cible", PropertyValues::WriteNumbers({targetOn, targetValue, targetColour}));
    if (writes(76, 78))
    {
        // The readers split this number again: bit 0 goes to dualDifference and bit 1 to
        // dualTwoParts.
        stream.WriteInt(Literal("SériesDouble"), GetDualMode());
        // ReadChartFrameKeyed sets dualSplit only when it meets this key, so leaving out a 0 works
        // as long as the field is 0 before reading.
        if (dualSplit != 0)
            stream.WriteInt(Literal("SériesDoubleMédiane"), dualSplit);
    }
    if (writes(79, 79))
        stream.WriteInt("RelierNaN", joinNaN);
    if (writes(80, 80))
    {
        // The section keeps the library's "Options" apart from the frame's key of the same name
        // above.
        stream.BeginSection("XGraph");
        stream.WriteString("Options", libraryOptions);
        stream.EndSection();
    }
    if (CardWritesPalette(*this, writes, customPaletteAlways))
        WritePaletteKeyed(stream, palette);
}

// The attributes are set first and the element that carries them is written after, so each group
// must end with its own element before the next one starts.
void CardObject::WriteCommonChartXML(XMLPropertyWriter& writer, const WrittenRanges& writes,
                                     bool customPaletteAlways) const
{
    if (writes(61, 65))
    {
        writer.SetAttributeInt("style", relief);
        writer.SetAttributeInt("gradings", gradings);
        writer.SetAttributeInt("grid", grid);
        writer.SetAttributeInt("filled", filled);
        writer.SetAttributeInt("lineWidth", lineWidth);
        writer.WriteEmptyElement("options");
    }
    // The keyed syntax has one group for 66 to 72; here it is three elements, so a width can be
    // written without the height or the limits.
    if (writes(66, 67))
    {
        writer.SetAttributeInt("fix", fixedWidthOn);
        writer.SetAttributeInt("w", fixedWidth);
        writer.WriteEmptyElement("width");
    }
    if (writes(68, 69))
    {
        writer.SetAttributeInt("fix", fixedHeightOn);
        writer.SetAttributeInt("h", fixedHeight);
        writer.WriteEmptyElement("height");
    }
    if (writes(70, 72))
    {
        writer.SetAttributeInt("fix", limitsOn);
        // Attributes are matched by name, so the order of min and max is free here, unlike in the
        // keyed "Taille".
        writer.SetAttributeDouble("min", limitMin);
        writer.SetAttributeDouble("max", limitMax);
        writer.WriteEmptyElement("limits");
    }
    if (writes(73, 75))
    {
        writer.SetAttributeInt("enable", targetOn);
        writer.SetAttributeDouble("value", targetValue);
        writer.SetAttributeInt("color", targetColour);
        writer.WriteEmptyElement("target");
    }
    if (writes(76, 78))
    {
        writer.SetAttributeInt("mode", GetDualMode());
        if (dualSplit != 0)
            writer.SetAttributeInt("median", dualSplit);
        writer.WriteEmptyElement("dual");
    }
    if (writes(79, 79))
    {
        writer.SetAttributeInt("joinNaN", joinNaN);
        writer.WriteEmptyElement("curve");
    }
    // A CDATA section lets the library's option text hold markup characters without escaping.
    if (writes(80, 80))
        writer.WriteCDataElement("xgraph", libraryOptions);
    if (CardWritesPalette(*this, writes, customPaletteAlways))
        WritePaletteXML(writer, palette);
}

// Takes the current line if its key belongs to the frame. False means that no field was changed,
// so the caller can offer the line to another reader; the frame's own "Options" is among the keys
// left to it.
bool CardObject::ReadChartFrameKeyed(PropertyInputStream& stream)
{
    const String& item = stream.GetValue();
    if (stream.IsKey("Taille"))
        PropertyValues::ReadNumbers(item, {fixedWidthOn, fixedWidth, fixedHeightOn, fixedHeight, limitsOn, limitMax,
                                           limitMin});
    else if (stream.IsKey("Cible"))
        PropertyValues::ReadNumbers(item, {targetOn, targetValue, targetColour});
    else if (stream.IsKey(Literal("SériesDouble")))
    {
        // Only the two low bits count: mode 2 gives dualDifference 0 and dualTwoParts 1, mode 3
        // sets both.
        const int mode = Variant(item).ToInt();
        dualDifference = mode & 1;
        dualTwoParts = (mode & 2) ? 1 : 0;
    }
    else if (stream.IsKey(Literal("SériesDoubleMédiane")))
        dualSplit = Variant(item).ToInt();
    else if (stream.IsKey("RelierNaN"))
        joinNaN = Variant(item).ToInt();
    else
        return false;
    return true;
}

// Reads the whole "XGraph" section and returns true, or returns false at once when the stream is
// at another section. The model may be null when the caller has no use for it; otherwise it is
// filled only from files older than version 5.0.0.95.
bool CardObject::ReadChartLibraryKeyed(PropertyInputStream& stream, String* model)
{
    if (!stream.IsSection("XGraph"))
        return false;
    // The loop goes on while NextLine returns false. A line without a value is treated as the
    // start of a nested section and skipped as a whole, so that its keys are not mistaken for
    // those of this section.
    while (!stream.NextLine())
    {
        if (stream.IsKey("Options"))
            libraryOptions = stream.GetValue();
        else if (model && stream.IsKey(Literal("Modèle")) && !stream.IsVersionAtLeast(5, 0, 0, 95))
            *model = stream.GetValue();
        else if (!stream.HasValue())
            stream.SkipSection();
    }
    return true;
}

bool CardObject::ReadCommonChartXML(XMLPropertyReader& reader, const String& name, String* model)
{
    if (name.Compare("xgraph", false) == 0)
    {
        if (model && !reader.IsVersionAtLeast(5, 0, 0, 95))
            reader.GetAttributeString("model", *model);
        (void)reader.ReadElementCData("xgraph", libraryOptions);
        return true;
    }
    // The frame is tried before the palette, and the palette reader runs only when the frame does
    // not know the name. False from both leaves the element to the card kind.
    return ReadChartFrameXML(reader, name) || ReadPaletteXML(reader, palette);
}

// The chart's frame elements of a card's "graph" element.
bool CardObject::ReadChartFrameXML(XMLPropertyReader& reader, const String& name)
{
    // The element and attribute names must stay the same as in WriteCommonChartXML, or saved
    // settings would no longer be found on loading.
    if (name.Compare("options", false) == 0)
    {
        reader.GetAttributeInt("style", relief);
        reader.GetAttributeInt("gradings", gradings);
        reader.GetAttributeInt("grid", grid);
        reader.GetAttributeInt("filled", filled);
        reader.GetAttributeInt("lineWidth", lineWidth);
    }
    else if (name.Compare("width", false) == 0)
    {
        reader.GetAttributeInt("fix", fixedWidthOn);
        reader.GetAttributeInt("w", fixedWidth);
    }
    else if (name.Compare("height", false) == 0)
    {
        reader.GetAttributeInt("fix", fixedHeightOn);
        reader.GetAttributeInt("h", fixedHeight);
    }
    else if (name.Compare("limits", false) == 0)
    {
        reader.GetAttributeInt("fix", limitsOn);
        reader.GetAttributeDouble("min", limitMin);
        reader.GetAttributeDouble("max", limitMax);
    }
    else if (name.Compare("target", false) == 0)
    {
        reader.GetAttributeInt("enable", targetOn);
        reader.GetAttributeDouble("value", targetValue);
        reader.GetAttributeInt("color", targetColour);
    }
    else if (name.Compare("dual", false) == 0)
    {
        // The two flags share one attribute, so it is read into a local number before being split.
        int mode = 0;
        reader.GetAttributeInt("mode", mode);
        dualDifference = mode & 1;
        dualTwoParts = (mode & 2) ? 1 : 0;
        reader.GetAttributeInt("median", dualSplit);
    }
    else if (name.Compare("curve", false) == 0)
        reader.GetAttributeInt("joinNaN", joinNaN);
    else
        return false;
    return true;
}
