// A characteristics card in both study-file syntaxes: the keyed section and
// the XML element "characteristics", written against the sheet's default
// characteristics card.
#include "objects/cards/characteristics/CharacteristicsObject.h"

#include "objects/ObjectServices.h"
#include "objects/results/WrittenRanges.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/PropertyValues.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "study/files/StatisticRulesFiles.h"

namespace
{

// The "Tableau" section and the "table" element share this test. Properties 181 to 189 are the
// card's own options and cells; 52 to 59 stand for the inherited table settings. A range written
// inside the section must also be covered here, or a change in it alone would never open the
// section.
bool CharacteristicsTableWanted(const WrittenRanges& writes)
{
    return writes(52, 59) || writes(181, 189);
}

// Map texts or a map fitting of 2 force the graph section even when both property ranges have
// nothing to write, because these two tests do not go through the ranges.
bool CharacteristicsGraphWanted(const CharacteristicsObject& c, const WrittenRanges& writes)
{
    return writes(61, 141) || writes(147, 178) || c.map.HasTexts() || c.map.fitting == 2;
}

// The values carry no names, so position is their only meaning. The "Affichage" branch of
// ReadProperties lists the same seven fields in the same order, and both lists must change
// together.
String CharacteristicsDisplay(const CharacteristicsObject& c)
{
    return PropertyValues::WriteNumbers(
        {c.parts[0], c.showVariables, c.captionMode, c.parts[1], c.parts[2], c.parts[3], c.parts[4]});
}

// Six values in the order of properties 181 to 186, with threshold, property 182, in second place.
// Both syntaxes store this same string, so a change of order affects keyed and XML files alike.
String CharacteristicsOptions(const CharacteristicsObject& c)
{
    return PropertyValues::WriteNumbers(
        {c.mode, c.threshold, c.minimumCount, c.separateVariables, c.overRepresentedOnly, c.showSigns});
}

// Inverse of CharacteristicsOptions, used by both table readers. The fields have to stay in the
// order of the writer.
void ReadCharacteristicsOptions(CharacteristicsObject& c, const String& text)
{
    PropertyValues::ReadNumbers(
        text, {c.mode, c.threshold, c.minimumCount, c.separateVariables, c.overRepresentedOnly, c.showSigns});
}

// Holds properties 187 to 189 in number order. Both table readers fill the same three fields from
// it.
String CharacteristicsCells(const CharacteristicsObject& c)
{
    return PropertyValues::WriteNumbers({c.showCounts, c.showPercentages, c.showPValues});
}

// The rules each entry is written against: the defaults for the first, the
// first entry's for the others.
const StatisticRules& CharacteristicsReference(const CharacteristicsObject& c, std::size_t entry,
                                               const StatisticRules& defaults)
{
    // Returns a reference, either to the caller's defaults or into the card, so the defaults must
    // outlive its use. With three entries, entry 0 is compared with the defaults, and entries 1
    // and 2 with rules[0].
    return entry == 0 || c.rules.empty() ? defaults : c.rules.front();
}

// The reference card s is null when a style is written. The chart options receive both that card
// and the style flag, while the common chart part works from the ranges.
void WriteCharacteristicsGraphKeyed(const CharacteristicsObject& c, const CharacteristicsObject* s,
                                    PropertyOutputStream& stream, const WrittenRanges& writes)
{
    stream.BeginSection("Graphique");
    c.WriteCommonChartKeyed(stream, writes, false);
    c.WriteOptions(stream, writes.IsStyle(), s);
    stream.EndSection();
}

void ReadCharacteristicsGraphKeyed(CharacteristicsObject& c, PropertyInputStream& stream)
{
    // NextLine returning true ends the section, hence the negated loops of the keyed readers.
    while (!stream.NextLine())
    {
        // "Options" depends on its section: here it holds five chart values, in "Tableau" the six
        // statistics options. Each section therefore needs a reader of its own.
        if (stream.IsKey("Options"))
            PropertyValues::ReadNumbers(stream.GetValue(), {c.relief, c.gradings, c.grid, c.filled, c.lineWidth});
        else if (c.ReadChartFrameKeyed(stream) || c.ReadChartLibraryKeyed(stream, nullptr) ||
                 ReadPaletteKeyed(stream, c.palette) || c.ReadMapProperties(stream))
            ;
        else if (!stream.HasValue())
            stream.SkipSection();
    }
}

// Consumes lines up to the end of the "Tableau" section. The inherited settings get the first try
// at a line, then the card's two keys. A line without a value that nobody claimed is treated as a
// nested section and skipped whole, so that its keys are not mistaken for keys of the table.
void ReadCharacteristicsTableKeyed(CharacteristicsObject& c, PropertyInputStream& stream)
{
    while (!stream.NextLine())
    {
        const String& item = stream.GetValue();
        if (c.ReadTableSettingsKeyed(stream))
            ;
        else if (stream.IsKey("Options"))
            ReadCharacteristicsOptions(c, item);
        else if (stream.IsKey("Cellules"))
            PropertyValues::ReadNumbers(item, {c.showCounts, c.showPercentages, c.showPValues});
        else if (!stream.HasValue())
            stream.SkipSection();
    }
}

// "Police3" of files before 5.0.0.89 also gives the chart font.
bool ReadCharacteristicsFontKeyed(CharacteristicsObject& c, PropertyInputStream& stream)
{
    // Set by ReadFontKeyed when the line held the table font, the one case in which the version
    // matters.
    bool table = false;
    if (!c.ReadFontKeyed(stream, table))
        return false;
    if (table && !stream.IsVersionAtLeast(5, 0, 0, 89))
        c.groups[ResultsObject::ChartGroup] = c.groups[ResultsObject::TableGroup];
    // True means the line is used up, whether or not the font was also copied to the chart.
    return true;
}

} // namespace

// Writes one section. A style leaves out what belongs to a single card: identity, names, pivot,
// entries, texts, profile, rectangle and selection. The rest is filtered through the property
// ranges, which compare the card with the sheet's default card, or work without a reference for a
// style.
void CharacteristicsObject::WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool)
{
    const CharacteristicsObject* standard = style ? nullptr : DefaultCardOf(*this, KindCharacteristics);
    const WrittenRanges writes(*this, standard, style);
    const StatisticRules defaults;
    stream.BeginSection(section);
    if (!style)
    {
        WriteIdentityProperties(stream, false);
        WriteLanguageTextsProperties(stream, "Nom", names);
        // Zero can be left out because the cards made for reading start with a pivot of 0.
        if (pivot != 0)
            stream.WriteInt("Pivot", pivot);
        // The rules of an entry must directly follow its "Variable" line, since the reader applies
        // rule lines to the entry added last. The first entry must also come first with its rules
        // complete, as the later ones are compared with it.
        for (int i = 0; i < variables.GetCount(); ++i)
        {
            stream.WriteString("Variable", variables.GetAt(i));
            // An entry beyond the end of the rules list is written by name alone.
            if (i < static_cast<int>(rules.size()))
                WriteStatisticRulesKeyed(stream, nullptr, rules[static_cast<std::size_t>(i)], false,
                                         CharacteristicsReference(*this, static_cast<std::size_t>(i), defaults));
        }
        // The texts are saved only while the text part is shown.
        if (parts[TextPart])
            WriteLanguageEntriesProperties(stream, "Texte", texts);
        profile.WriteProperties(stream, "Profil", &profileMode, true);
        WriteRectangleProperty(stream);
        WriteSelectionProperty(stream);
    }
    WriteBorderProperty(stream, style);
    WriteFontsKeyed(stream, writes);
    // The line mixes the part switches with properties 179 and 180, so a change in either range
    // writes the seven values together.
    if (writes(142, 146) || writes(179, 180))
        stream.WriteString("Affichage", CharacteristicsDisplay(*this));
    if (writes(60, 60))
        stream.WriteInt("Alignement", chartPosition);
    WriteNumberSettingsKeyed(stream, writes);
    if (CharacteristicsTableWanted(writes))
    {
        stream.BeginSection("Tableau");
        WriteTableSettingsKeyed(stream, writes, false);
        if (writes(181, 186))
            stream.WriteString("Options", CharacteristicsOptions(*this));
        if (writes(187, 189))
            stream.WriteString("Cellules", CharacteristicsCells(*this));
        stream.EndSection();
    }
    if (CharacteristicsGraphWanted(*this, writes))
        WriteCharacteristicsGraphKeyed(*this, standard, stream, writes);
    stream.EndSection();
}

// Fills this card from a section, line by line. Each helper returns true when it has taken the
// line, so the order of the chain decides who sees a key first. Lines no branch knows are skipped
// as a section if they have no value, and otherwise offered to the legend reader.
void CharacteristicsObject::ReadProperties(PropertyInputStream& stream)
{
    // Gathers what the common and legend readers find in the course of the loop; FinishReading
    // uses it after the last line.
    LegacyLink link;
    while (!stream.NextLine())
    {
        const String& value = stream.GetValue();
        if (ReadCharacteristicsFontKeyed(*this, stream))
            ;
        else if (ReadLanguageTextsProperties(stream, "Nom", names))
            ;
        else if (stream.IsKey("Pivot"))
            pivot = Variant(value).ToInt();
        else if (stream.IsKey("Variable"))
        {
            variables.AddString(value);
            // A new entry starts as a copy of the first entry's rules, matching the reference used
            // when writing. Starting from plain defaults would lose settings that were omitted for
            // being equal to the first entry's. The conditional yields a temporary copy, so growth
            // of the vector does not disturb its source.
            rules.push_back(rules.empty() ? StatisticRules() : rules.front());
        }
        else if (!rules.empty() && ReadStatisticRulesKeyed(stream, nullptr, rules.back()))
            ;
        else if (ReadLanguageTextsProperties(stream, "Texte", texts))
            ;
        else if (profile.ReadProperties(stream, "Profil", &profileMode, true))
            ;
        else if (stream.IsKey("Affichage"))
            PropertyValues::ReadNumbers(value, {parts[0], showVariables, captionMode, parts[1], parts[2], parts[3],
                                                parts[4]});
        else if (stream.IsKey("Alignement"))
            chartPosition = Variant(value).ToInt();
        else if (ReadNumberSettingsKeyed(stream))
            ;
        else if (stream.IsSection("Tableau"))
            ReadCharacteristicsTableKeyed(*this, stream);
        else if (stream.IsSection("Graphique"))
            ReadCharacteristicsGraphKeyed(*this, stream);
        else if (ReadCommonProperty(stream, link))
            ;
        else if (!stream.HasValue())
            stream.SkipSection();
        else
            ReadLegendProperty(stream, link);
    }
    // Runs once the whole section is known, because the version and the collected link are both
    // needed.
    FinishReading(stream.GetVersionNumbers(), link);
}

namespace
{

void WriteCharacteristicsGraphXML(const CharacteristicsObject& c, const CharacteristicsObject* s,
                                  XMLPropertyWriter& writer, const WrittenRanges& writes)
{
    writer.BeginElement("graph");
    c.WriteCommonChartXML(writer, writes, false);
    c.WriteOptionsXML(writer, writes.IsStyle(), s);
    writer.EndElement();
}

void ReadCharacteristicsGraphXML(CharacteristicsObject& c, XMLPropertyReader& reader)
{
    if (!reader.EnterElement("graph"))
        return;
    // The end of the element can show up before a read or as the node just read, so
    // PopClosedElement is asked on both sides of ReadNode.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        // The options reader gets an element only if the common chart reader refused it. Its
        // result is ignored because SkipElement follows in either case.
        if (!c.ReadCommonChartXML(reader, reader.GetStartName(), nullptr))
            (void)c.ReadOptionsXML(reader);
        reader.SkipElement();
    }
}

void ReadCharacteristicsTableXML(CharacteristicsObject& c, XMLPropertyReader& reader)
{
    // When the element cannot be entered there is nothing to read, and the card keeps its current
    // table settings.
    if (!reader.EnterElement("table"))
        return;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        String item;
        if (c.ReadTableSettingsXML(reader))
            ;
        else if (reader.GetText("options", item))
            ReadCharacteristicsOptions(c, item);
        else if (reader.GetText("cells", item))
            PropertyValues::ReadNumbers(item, {c.showCounts, c.showPercentages, c.showPValues});
        reader.SkipElement();
    }
}

} // namespace

// Follows the same ranges and the same order of entries and rules as WriteProperties. The main
// difference is the display settings, which become named attributes here and so do not depend on
// position.
void CharacteristicsObject::WriteXML(XMLPropertyWriter& writer, bool style, bool)
{
    const CharacteristicsObject* standard = style ? nullptr : DefaultCardOf(*this, KindCharacteristics);
    const WrittenRanges writes(*this, standard, style);
    const StatisticRules defaults;
    BeginXMLBlock(writer, "characteristics", style);
    if (!style)
    {
        WriteLanguageTextsXML(writer, "name", names);
        if (pivot != 0)
            writer.WriteInt("pivot", pivot);
        for (int i = 0; i < variables.GetCount(); ++i)
        {
            // As in the keyed syntax, the rules come straight after their variable, because the
            // reader adds them to the latest entry.
            writer.WriteText("variable", variables.GetAt(i));
            if (i < static_cast<int>(rules.size()))
                WriteStatisticRulesXML(writer, nullptr, rules[static_cast<std::size_t>(i)], false,
                                       CharacteristicsReference(*this, static_cast<std::size_t>(i), defaults));
        }
        if (parts[TextPart])
            WriteLanguageEntriesXML(writer, "text", texts);
        profile.WriteXML(writer, "profile", &profileMode, true);
        WriteRectangleXML(writer);
        WriteSelectionXML(writer);
    }
    WriteBorderXML(writer, style);
    WriteFontsXML(writer, writes);
    if (writes(142, 146) || writes(179, 180))
    {
        // The attributes are set before the element that carries them, so WriteEmptyElement has to
        // come last.
        writer.SetAttributeInt("name", parts[TitlePart]);
        writer.SetAttributeInt("variables", showVariables);
        writer.SetAttributeInt("labels", captionMode);
        writer.SetAttributeInt("text", parts[TextPart]);
        writer.SetAttributeInt("values", parts[ValuesPart]);
        writer.SetAttributeInt("table", parts[TablePart]);
        writer.SetAttributeInt("graph", parts[ChartPart]);
        writer.WriteEmptyElement("content");
    }
    if (writes(60, 60))
        writer.WriteInt("graphpos", chartPosition);
    WriteNumberSettingsXML(writer, writes);
    if (CharacteristicsTableWanted(writes))
    {
        writer.BeginElement("table");
        WriteTableSettingsXML(writer, writes, false);
        if (writes(181, 186))
            writer.WriteText("options", CharacteristicsOptions(*this));
        if (writes(187, 189))
            writer.WriteText("cells", CharacteristicsCells(*this));
        writer.EndElement();
    }
    if (CharacteristicsGraphWanted(*this, writes))
        WriteCharacteristicsGraphXML(*this, standard, writer, writes);
    writer.EndElement();
}

// Has two uses. A probe on a card element only creates an empty card; otherwise the element is
// read into this object. The result is non-null only for the probe, so null does not tell a
// foreign element from a finished read.
Object* CharacteristicsObject::ReadXML(XMLPropertyReader& reader, bool probe)
{
    if (reader.GetStartName().Compare("characteristics", false) != 0)
        return nullptr;
    unsigned char style = 0;
    reader.GetAttributeBool("style", style);
    // The caller receives a new card on the same sheet and owns it. Nothing has been read into it
    // yet; that takes a call with probe off. A style is read into this object even when probing.
    if (probe && !style)
        return new CharacteristicsObject(sheet, 0);
    if (!style)
        reader.GetAttributeString("id", id);
    if (!reader.EnterElement("characteristics"))
        return nullptr;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        const String& name = reader.GetStartName();
        String text;
        bool table = false;
        // The font is tried before the chain so that the version rule can be applied to its
        // result.
        const bool fontRead = ReadFontXML(reader, table);
        if (fontRead && table && !reader.IsVersionAtLeast(5, 0, 0, 89))
            groups[ChartGroup] = groups[TableGroup];
        if (fontRead)
            ;
        else if (name.Compare("content", false) == 0)
        {
            reader.GetAttributeInt("name", parts[TitlePart]);
            reader.GetAttributeInt("variables", showVariables);
            reader.GetAttributeInt("labels", captionMode);
            reader.GetAttributeInt("text", parts[TextPart]);
            reader.GetAttributeInt("values", parts[ValuesPart]);
            reader.GetAttributeInt("table", parts[TablePart]);
            reader.GetAttributeInt("graph", parts[ChartPart]);
        }
        else if (name.Compare("graph", false) == 0)
            ReadCharacteristicsGraphXML(*this, reader);
        else if (name.Compare("table", false) == 0)
            ReadCharacteristicsTableXML(*this, reader);
        else if (reader.GetText("variable", text))
        {
            variables.AddString(text);
            // Copies the first entry's rules for the same reason as in ReadProperties: the writer
            // compared this entry with them.
            rules.push_back(rules.empty() ? StatisticRules() : rules.front());
        }
        else if (!rules.empty() && ReadStatisticRulesXML(reader, nullptr, rules.back()))
            ;
        else if (ReadLanguageTextsXML(reader, "name", names))
            ;
        else if (reader.GetInt("pivot", pivot))
            ;
        else if (reader.GetInt("graphpos", chartPosition))
            ;
        else if (ReadNumberSettingsXML(reader) || ReadLanguageTextsXML(reader, "text", texts) ||
                 profile.ReadXML(reader, "profile", &profileMode, true))
            ;
        else
            (void)ReadCommonXML(reader);
        reader.SkipElement();
    }
    return nullptr;
}
