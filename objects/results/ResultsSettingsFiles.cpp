// The settings every result card kind writes alike, in both study-file
// syntaxes: the fonts, the number settings and the table's look.
#include "objects/results/ResultsObject.h"

#include "objects/results/WrittenRanges.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/PropertyValues.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"

namespace
{

// A font in the order the files name them, with its group (-1: the text
// font) and the properties it stands for.
struct ResultsFileFont
{
    // The keyed names go with PropertyInputStream and PropertyOutputStream, the xml names with the
    // XML reader and writer; the keyed flag of the templates below picks between them.
    const char* keyed;
    const char* xml;
    int group;
    // Inclusive range of property numbers that WriteResultsFileFonts asks WrittenRanges about;
    // reading does not use it.
    int first;
    int last;
};

// The order of the entries is both the order in which fonts are written and the order in which a
// reader's line is tried against the names.
const ResultsFileFont resultsFileFonts[] = {
    {"Police1", "font1", -1, 5, 10},
    {"Police2", "font2", ResultsObject::DescriptionGroup, 18, 23},
    {"Police3", "font3", ResultsObject::TableGroup, 24, 29},
    {"Police4", "font4", ResultsObject::ValuesGroup, 36, 41},
    {"Police5", "font5", ResultsObject::TotalsGroup, 42, 46},
    {"Police6", "font6", ResultsObject::ChartGroup, 30, 35},
};

// The three numbers share one text and are told apart by place alone, so this list and the one in
// ResultsFileDecimals' counterpart below must keep the same order.
String ResultsFileDecimals(const ResultsObject& c)
{
    return PropertyValues::WriteNumbers({c.decimals, c.percentDecimals, c.grouping});
}

void ReadResultsFileDecimals(ResultsObject& c, const String& text)
{
    PropertyValues::ReadNumbers(text, {c.decimals, c.percentDecimals, c.grouping});
}

// A font's lines take the font, its alignment (none for the totals), its
// colour and its background.
template <class Reader>
bool ReadResultsFileFont(ResultsObject& c, Reader& reader, bool keyed, bool& table)
{
    // Each call takes at most one font: the first entry whose name GetFont accepts ends the
    // search, and a refusal moves on to the next entry.
    for (const ResultsFileFont& f : resultsFileFonts)
    {
        const char* name = keyed ? f.keyed : f.xml;
        if (f.group < 0)
        {
            // The font is read into a copy and put back through Copy only after a match, while
            // alignment, colour and background are handed to the reader directly.
            FontDescription description = c.font;
            if (!reader.GetFont(name, description, &c.alignment, c.colour, &c.background))
                continue;
            c.font.Copy(description);
            // The flag tells the caller whether the font just read was the table's; it is set only
            // on a match and keeps its earlier value when the function returns false.
            table = false;
            return true;
        }
        ResultsFontGroup& g = c.groups[f.group];
        FontDescription description = g.font;
        // The totals have no alignment of their own, so the reader gets a null pointer there, just
        // as the writer does in WriteResultsFileFonts.
        if (!reader.GetFont(name, description, f.group == ResultsObject::TotalsGroup ? nullptr : &g.alignment,
                            g.colour, &g.background))
            continue;
        g.font.Copy(description);
        table = f.group == ResultsObject::TableGroup;
        return true;
    }
    // No font name fitted, so the caller can still offer the same line or element to its other
    // readers.
    return false;
}

// One body serves both syntaxes, so PropertyOutputStream and XMLPropertyWriter must both accept
// this WriteFont call; a change to its arguments has to suit the two of them.
template <class Writer>
void WriteResultsFileFonts(const ResultsObject& c, Writer& writer, bool keyed, const WrittenRanges& writes)
{
    for (const ResultsFileFont& f : resultsFileFonts)
    {
        // A font is written whole or not at all: on a card with a default, a difference in
        // property 20 alone writes all of Police2 or font2, because 20 lies in 18 to 23.
        if (!writes(f.first, f.last))
            continue;
        const char* name = keyed ? f.keyed : f.xml;
        if (f.group < 0)
            writer.WriteFont(name, c.font, &c.alignment, c.colour, &c.background);
        else
        {
            const ResultsFontGroup& g = c.groups[f.group];
            writer.WriteFont(name, g.font, f.group == ResultsObject::TotalsGroup ? nullptr : &g.alignment, g.colour,
                             &g.background);
        }
    }
}

// The table style is written when it differs; a style writes it when it
// names one, or always when asked.
bool ResultsFileWritesTableStyle(const ResultsObject& c, const WrittenRanges& writes, bool emptyStyleToo)
{
    // Styles are handled before the range is asked, because writes answers true for every range of
    // a style and would write a table style without a name even when emptyStyleToo is false.
    if (writes.IsStyle())
        return emptyStyleToo || !c.tableStyle.IsEmpty();
    // For a card the ID and the five colours go out together as soon as one property from 52 to 57
    // differs; emptyStyleToo has no effect here.
    return writes(52, 57);
}

} // namespace

void ResultsObject::WriteFontsKeyed(PropertyOutputStream& stream, const WrittenRanges& writes) const
{
    WriteResultsFileFonts(*this, stream, true, writes);
}

void ResultsObject::WriteFontsXML(XMLPropertyWriter& writer, const WrittenRanges& writes) const
{
    WriteResultsFileFonts(*this, writer, false, writes);
}

bool ResultsObject::ReadFontKeyed(PropertyInputStream& stream, bool& table)
{
    return ReadResultsFileFont(*this, stream, true, table);
}

bool ResultsObject::ReadFontXML(XMLPropertyReader& reader, bool& table)
{
    return ReadResultsFileFont(*this, reader, false, table);
}

void ResultsObject::WriteNumberSettingsKeyed(PropertyOutputStream& stream, const WrittenRanges& writes) const
{
    // Properties 47 to 49 share one line, so a change to one of the three numbers writes them all.
    if (writes(47, 49))
        stream.WriteString(Literal("Décimales"), ResultsFileDecimals(*this));
    if (writes(50, 50))
        stream.WriteString("Nombres", numberPattern);
    // The formats are passed on without the ranges, so this call is made whatever writes answers.
    formats.WriteKeyed(stream);
}

void ResultsObject::WriteNumberSettingsXML(XMLPropertyWriter& writer, const WrittenRanges& writes) const
{
    if (writes(47, 49))
        writer.WriteText("decimals", ResultsFileDecimals(*this));
    if (writes(50, 50))
        writer.WriteText("numbers", numberPattern);
    formats.WriteXML(writer);
}

bool ResultsObject::ReadNumberSettingsKeyed(PropertyInputStream& stream)
{
    // The accented key goes through Literal here and in WriteNumberSettingsKeyed; both sides must
    // build it the same way for the key to be found again.
    if (stream.IsKey(Literal("Décimales")))
        ReadResultsFileDecimals(*this, stream.GetValue());
    else if (stream.IsKey("Nombres"))
        numberPattern = stream.GetValue();
    else
        return formats.ReadKeyed(stream);
    return true;
}

bool ResultsObject::ReadNumberSettingsXML(XMLPropertyReader& reader)
{
    // The text is read into a local first, so numberPattern changes only when the element is
    // really "numbers". An element that is neither of the two goes to formats, whose answer
    // becomes the result.
    String text;
    if (reader.GetText("decimals", text))
        ReadResultsFileDecimals(*this, text);
    else if (reader.GetText("numbers", text))
        numberPattern = text;
    else
        return formats.ReadXML(reader);
    return true;
}

void ResultsObject::WriteTableSettingsKeyed(PropertyOutputStream& stream, const WrittenRanges& writes,
                                            bool emptyStyleToo) const
{
    if (ResultsFileWritesTableStyle(*this, writes, emptyStyleToo))
    {
        // ID and Couleurs stand inside the section, and ReadTableSettingsKeyed looks for them only
        // there; the column widths and the truncation stay outside it.
        stream.BeginSection("Style");
        stream.WriteString("ID", tableStyle);
        stream.WriteString("Couleurs", PropertyValues::WriteNumbers({tableColours[0], tableColours[1],
                                                                      tableColours[2], tableColours[3],
                                                                      tableColours[4]}));
        stream.EndSection();
    }
    if (writes(58, 58))
        stream.WriteString("LargeurColonnes", columnWidths);
    if (writes(59, 59))
        stream.WriteInt("Tronquer", truncation);
}

void ResultsObject::WriteTableSettingsXML(XMLPropertyWriter& writer, const WrittenRanges& writes,
                                          bool emptyStyleToo) const
{
    if (ResultsFileWritesTableStyle(*this, writes, emptyStyleToo))
    {
        // The attributes are set first and belong to the element that WriteEmptyElement then
        // writes, so this order must stay.
        writer.SetAttributeString("id", tableStyle);
        // Attribute numbers start at 1 and array indexes at 0: color1 holds tableColours[0] and
        // color5 holds tableColours[4].
        for (int k = 0; k < 5; ++k)
            writer.SetAttributeInt("color" + Variant(k + 1).ToString(), tableColours[k]);
        writer.WriteEmptyElement("style");
    }
    if (writes(58, 58))
        writer.WriteText("columnswidth", columnWidths);
    if (writes(59, 59))
        writer.WriteInt("truncate", truncation);
}

bool ResultsObject::ReadTableSettingsKeyed(PropertyInputStream& stream)
{
    // NextLine returns true at the end of the section, which stops the loop. Inside, a line
    // without a value that is not a known key is taken as a nested section and skipped whole,
    // while an unknown key with a value is passed over.
    if (stream.IsSection("Style"))
        while (!stream.NextLine())
        {
            if (stream.IsKey("ID"))
                tableStyle = stream.GetValue();
            else if (stream.IsKey("Couleurs"))
                PropertyValues::ReadNumbers(stream.GetValue(), {tableColours[0], tableColours[1], tableColours[2],
                                                                tableColours[3], tableColours[4]});
            else if (!stream.HasValue())
                stream.SkipSection();
        }
    else if (stream.IsKey("LargeurColonnes"))
        columnWidths = stream.GetValue();
    else if (stream.IsKey("Tronquer"))
        truncation = Variant(stream.GetValue()).ToInt();
    else
        return false;
    return true;
}

bool ResultsObject::ReadTableSettingsXML(XMLPropertyReader& reader)
{
    // Column widths go through this local so that they are replaced only on a match. Truncation is
    // tried last, and the result of GetInt tells the caller whether the element was one of the
    // table settings.
    String item;
    if (reader.GetStartName().Compare("style", false) == 0)
    {
        reader.GetAttributeString("id", tableStyle);
        for (int k = 0; k < 5; ++k)
            reader.GetAttributeInt("color" + Variant(k + 1).ToString(), tableColours[k]);
    }
    else if (reader.GetText("columnswidth", item))
        columnWidths = item;
    else
        return reader.GetInt("truncate", truncation);
    return true;
}
