// A characteristics card in both study-file syntaxes: the keyed section and
// the XML element "characteristics", written against the sheet's default
// characteristics card.
#include "objects/cards/characteristics/CharacteristicsObject.h"

#include "objects/ObjectServices.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/PropertyValues.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "study/StatisticRulesFiles.h"

namespace
{

const CharacteristicsObject* CharacteristicsDefaultCard(const CharacteristicsObject& card)
{
    const Object* standard = card.GetSheet() ? card.GetSheet()->GetDefaultObject(KindCharacteristics) : nullptr;
    return standard != &card ? dynamic_cast<const CharacteristicsObject*>(standard) : nullptr;
}

bool CharacteristicsDiffer(const CharacteristicsObject& c, const CharacteristicsObject* standard, int first, int last)
{
    return !standard || !c.HasSameProperties(*standard, first, last);
}

bool CharacteristicsTableWanted(const CharacteristicsObject& c, const CharacteristicsObject* s, bool style)
{
    return style || CharacteristicsDiffer(c, s, 52, 59) || CharacteristicsDiffer(c, s, 181, 189);
}

bool CharacteristicsGraphWanted(const CharacteristicsObject& c, const CharacteristicsObject* s, bool style)
{
    return style || CharacteristicsDiffer(c, s, 61, 141) || CharacteristicsDiffer(c, s, 147, 178) ||
           c.map.HasTexts() || c.map.fitting == 2;
}

String CharacteristicsDisplay(const CharacteristicsObject& c)
{
    return PropertyValues::WriteNumbers(
        {c.parts[0], c.showVariables, c.captionMode, c.parts[1], c.parts[2], c.parts[3], c.parts[4]});
}

String CharacteristicsOptions(const CharacteristicsObject& c)
{
    return PropertyValues::WriteNumbers(
        {c.mode, c.threshold, c.minimumCount, c.separateVariables, c.overRepresentedOnly, c.showSigns});
}

void ReadCharacteristicsOptions(CharacteristicsObject& c, const String& text)
{
    PropertyValues::ReadNumbers(
        text, {c.mode, c.threshold, c.minimumCount, c.separateVariables, c.overRepresentedOnly, c.showSigns});
}

String CharacteristicsCells(const CharacteristicsObject& c)
{
    return PropertyValues::WriteNumbers({c.showCounts, c.showPercentages, c.showPValues});
}

const char* const characteristicsKeyedFonts[6] = {"Police1", "Police2", "Police3", "Police4", "Police5", "Police6"};
const char* const characteristicsXmlFonts[6] = {"font1", "font2", "font3", "font4", "font5", "font6"};
const int characteristicsFontGroups[6] = {-1, ResultsObject::DescriptionGroup, ResultsObject::TableGroup,
                                          ResultsObject::ValuesGroup, ResultsObject::TotalsGroup,
                                          ResultsObject::ChartGroup};
const int characteristicsFontFirst[6] = {5, 18, 24, 36, 42, 30};

// The rules each entry is written against: the defaults for the first, the
// first entry's for the others.
const StatisticRules& CharacteristicsReference(const CharacteristicsObject& c, std::size_t entry,
                                               const StatisticRules& defaults)
{
    return entry == 0 || c.rules.empty() ? defaults : c.rules.front();
}

void WriteCharacteristicsGraphKeyed(const CharacteristicsObject& c, const CharacteristicsObject* s,
                                    PropertyOutputStream& stream, bool style)
{
    auto differs = [&](int first, int last) { return style || CharacteristicsDiffer(c, s, first, last); };
    stream.BeginSection("Graphique");
    if (differs(61, 65))
        stream.WriteString("Options", PropertyValues::WriteNumbers({c.relief, c.gradings, c.grid, c.filled, c.lineWidth}));
    if (differs(66, 72))
        stream.WriteString("Taille", PropertyValues::WriteNumbers({c.fixedWidthOn, c.fixedWidth, c.fixedHeightOn,
                                                                    c.fixedHeight, c.limitsOn, c.limitMax,
                                                                    c.limitMin}));
    if (differs(73, 75))
        stream.WriteString("Cible", PropertyValues::WriteNumbers({c.targetOn, c.targetValue, c.targetColour}));
    if (differs(76, 78))
    {
        stream.WriteInt(Literal("SériesDouble"), c.GetDualMode());
        if (c.dualSplit != 0)
            stream.WriteInt(Literal("SériesDoubleMédiane"), c.dualSplit);
    }
    if (differs(79, 79))
        stream.WriteInt("RelierNaN", c.joinNaN);
    if (differs(80, 80))
    {
        stream.BeginSection("XGraph");
        stream.WriteString("Options", c.libraryOptions);
        stream.EndSection();
    }
    if (differs(81, 141))
        WritePaletteKeyed(stream, c.palette);
    c.WriteOptions(stream, style, s);
    stream.EndSection();
}

void ReadCharacteristicsGraphKeyed(CharacteristicsObject& c, PropertyInputStream& stream)
{
    while (!stream.NextLine())
    {
        const String& item = stream.GetValue();
        if (stream.IsKey("Options"))
            PropertyValues::ReadNumbers(item, {c.relief, c.gradings, c.grid, c.filled, c.lineWidth});
        else if (stream.IsKey("Taille"))
            PropertyValues::ReadNumbers(item, {c.fixedWidthOn, c.fixedWidth, c.fixedHeightOn, c.fixedHeight,
                                               c.limitsOn, c.limitMax, c.limitMin});
        else if (stream.IsKey("Cible"))
            PropertyValues::ReadNumbers(item, {c.targetOn, c.targetValue, c.targetColour});
        else if (stream.IsKey(Literal("SériesDouble")))
        {
            const int dual = Variant(item).ToInt();
            c.dualDifference = dual & 1;
            c.dualTwoParts = (dual & 2) ? 1 : 0;
        }
        else if (stream.IsKey(Literal("SériesDoubleMédiane")))
            c.dualSplit = Variant(item).ToInt();
        else if (stream.IsKey("RelierNaN"))
            c.joinNaN = Variant(item).ToInt();
        else if (stream.IsSection("XGraph"))
            while (!stream.NextLine())
            {
                if (stream.IsKey("Options"))
                    c.libraryOptions = stream.GetValue();
                else if (!stream.HasValue())
                    stream.SkipSection();
            }
        else if (ReadPaletteKeyed(stream, c.palette) || c.ReadMapProperties(stream))
            ;
        else if (!stream.HasValue())
            stream.SkipSection();
    }
}

void ReadCharacteristicsTableKeyed(CharacteristicsObject& c, PropertyInputStream& stream)
{
    while (!stream.NextLine())
    {
        const String& item = stream.GetValue();
        if (stream.IsSection("Style"))
            while (!stream.NextLine())
            {
                if (stream.IsKey("ID"))
                    c.tableStyle = stream.GetValue();
                else if (stream.IsKey("Couleurs"))
                    PropertyValues::ReadNumbers(stream.GetValue(), {c.tableColours[0], c.tableColours[1],
                                                                    c.tableColours[2], c.tableColours[3],
                                                                    c.tableColours[4]});
                else if (!stream.HasValue())
                    stream.SkipSection();
            }
        else if (stream.IsKey("LargeurColonnes"))
            c.columnWidths = item;
        else if (stream.IsKey("Tronquer"))
            c.truncation = Variant(item).ToInt();
        else if (stream.IsKey("Options"))
            ReadCharacteristicsOptions(c, item);
        else if (stream.IsKey("Cellules"))
            PropertyValues::ReadNumbers(item, {c.showCounts, c.showPercentages, c.showPValues});
        else if (!stream.HasValue())
            stream.SkipSection();
    }
}

bool ReadCharacteristicsFontKeyed(CharacteristicsObject& c, PropertyInputStream& stream)
{
    for (int f = 0; f < 6; ++f)
    {
        if (f == 0)
        {
            FontDescription description = c.font;
            if (stream.GetFont(characteristicsKeyedFonts[f], description, &c.alignment, c.colour, &c.background))
            {
                c.font.Copy(description);
                return true;
            }
            continue;
        }
        ResultsFontGroup& g = c.groups[characteristicsFontGroups[f]];
        FontDescription description = g.font;
        if (stream.GetFont(characteristicsKeyedFonts[f], description, f == 4 ? nullptr : &g.alignment, g.colour,
                           &g.background))
        {
            g.font.Copy(description);
            if (f == 2 && !stream.IsVersionAtLeast(5, 0, 0, 89))
                c.groups[ResultsObject::ChartGroup] = g;
            return true;
        }
    }
    return false;
}

} // namespace

void CharacteristicsObject::WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool)
{
    const CharacteristicsObject* standard = style ? nullptr : CharacteristicsDefaultCard(*this);
    const StatisticRules defaults;
    stream.BeginSection(section);
    if (!style)
    {
        WriteIdentityProperties(stream, false);
        WriteLanguageTextsProperties(stream, "Nom", names);
        if (pivot != 0)
            stream.WriteInt("Pivot", pivot);
        for (int i = 0; i < variables.GetCount(); ++i)
        {
            stream.WriteString("Variable", variables.GetAt(i));
            if (i < static_cast<int>(rules.size()))
                WriteStatisticRulesKeyed(stream, nullptr, rules[static_cast<std::size_t>(i)], false,
                                         CharacteristicsReference(*this, static_cast<std::size_t>(i), defaults));
        }
        if (parts[TextPart])
            WriteLanguageEntriesProperties(stream, "Texte", texts);
        profile.WriteProperties(stream, "Profil", &profileMode, true);
        WriteRectangleProperty(stream);
        WriteSelectionProperty(stream);
    }
    WriteBorderProperty(stream, style);
    for (int f = 0; f < 6; ++f)
    {
        const int first = characteristicsFontFirst[f];
        if (!style && !CharacteristicsDiffer(*this, standard, first, f == 4 ? 46 : first + 5))
            continue;
        if (f == 0)
        {
            stream.WriteFont(characteristicsKeyedFonts[f], font, &alignment, colour, &background);
            continue;
        }
        const ResultsFontGroup& g = groups[characteristicsFontGroups[f]];
        stream.WriteFont(characteristicsKeyedFonts[f], g.font, f == 4 ? nullptr : &g.alignment, g.colour,
                         &g.background);
    }
    if (style || CharacteristicsDiffer(*this, standard, 142, 146) || CharacteristicsDiffer(*this, standard, 179, 180))
        stream.WriteString("Affichage", CharacteristicsDisplay(*this));
    if (style || CharacteristicsDiffer(*this, standard, 60, 60))
        stream.WriteInt("Alignement", chartPosition);
    if (style || CharacteristicsDiffer(*this, standard, 47, 49))
        stream.WriteString(Literal("Décimales"), PropertyValues::WriteNumbers({decimals, percentDecimals, grouping}));
    if (style || CharacteristicsDiffer(*this, standard, 50, 50))
        stream.WriteString("Nombres", numberPattern);
    formats.WriteKeyed(stream);
    if (CharacteristicsTableWanted(*this, standard, style))
    {
        stream.BeginSection("Tableau");
        if ((style && !tableStyle.IsEmpty()) || (!style && CharacteristicsDiffer(*this, standard, 52, 57)))
        {
            stream.BeginSection("Style");
            stream.WriteString("ID", tableStyle);
            stream.WriteString("Couleurs", PropertyValues::WriteNumbers({tableColours[0], tableColours[1],
                                                                          tableColours[2], tableColours[3],
                                                                          tableColours[4]}));
            stream.EndSection();
        }
        if (style || CharacteristicsDiffer(*this, standard, 58, 58))
            stream.WriteString("LargeurColonnes", columnWidths);
        if (style || CharacteristicsDiffer(*this, standard, 59, 59))
            stream.WriteInt("Tronquer", truncation);
        if (style || CharacteristicsDiffer(*this, standard, 181, 186))
            stream.WriteString("Options", CharacteristicsOptions(*this));
        if (style || CharacteristicsDiffer(*this, standard, 187, 189))
            stream.WriteString("Cellules", CharacteristicsCells(*this));
        stream.EndSection();
    }
    if (CharacteristicsGraphWanted(*this, standard, style))
        WriteCharacteristicsGraphKeyed(*this, standard, stream, style);
    stream.EndSection();
}

void CharacteristicsObject::ReadProperties(PropertyInputStream& stream)
{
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
        else if (stream.IsKey(Literal("Décimales")))
            PropertyValues::ReadNumbers(value, {decimals, percentDecimals, grouping});
        else if (stream.IsKey("Nombres"))
            numberPattern = value;
        else if (formats.ReadKeyed(stream))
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
    FinishReading(stream.GetVersionNumbers(), link);
}

namespace
{

void WriteCharacteristicsGraphXML(const CharacteristicsObject& c, const CharacteristicsObject* s,
                                  XMLPropertyWriter& writer, bool style)
{
    auto differs = [&](int first, int last) { return style || CharacteristicsDiffer(c, s, first, last); };
    writer.BeginElement("graph");
    if (differs(61, 65))
    {
        writer.SetAttributeInt("style", c.relief);
        writer.SetAttributeInt("gradings", c.gradings);
        writer.SetAttributeInt("grid", c.grid);
        writer.SetAttributeInt("filled", c.filled);
        writer.SetAttributeInt("lineWidth", c.lineWidth);
        writer.WriteEmptyElement("options");
    }
    if (differs(66, 67))
    {
        writer.SetAttributeInt("fix", c.fixedWidthOn);
        writer.SetAttributeInt("w", c.fixedWidth);
        writer.WriteEmptyElement("width");
    }
    if (differs(68, 69))
    {
        writer.SetAttributeInt("fix", c.fixedHeightOn);
        writer.SetAttributeInt("h", c.fixedHeight);
        writer.WriteEmptyElement("height");
    }
    if (differs(70, 72))
    {
        writer.SetAttributeInt("fix", c.limitsOn);
        writer.SetAttributeDouble("min", c.limitMin);
        writer.SetAttributeDouble("max", c.limitMax);
        writer.WriteEmptyElement("limits");
    }
    if (differs(73, 75))
    {
        writer.SetAttributeInt("enable", c.targetOn);
        writer.SetAttributeDouble("value", c.targetValue);
        writer.SetAttributeInt("color", c.targetColour);
        writer.WriteEmptyElement("target");
    }
    if (differs(76, 78))
    {
        writer.SetAttributeInt("mode", c.GetDualMode());
        if (c.dualSplit != 0)
            writer.SetAttributeInt("median", c.dualSplit);
        writer.WriteEmptyElement("dual");
    }
    if (differs(79, 79))
    {
        writer.SetAttributeInt("joinNaN", c.joinNaN);
        writer.WriteEmptyElement("curve");
    }
    if (differs(80, 80))
        writer.WriteCDataElement("xgraph", c.libraryOptions);
    if (differs(81, 141))
        WritePaletteXML(writer, c.palette);
    c.WriteOptionsXML(writer, style, s);
    writer.EndElement();
}

void ReadCharacteristicsGraphXML(CharacteristicsObject& c, XMLPropertyReader& reader)
{
    if (!reader.EnterElement("graph"))
        return;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        const String& name = reader.GetStartName();
        if (c.ReadChartFrameXML(reader, name))
            ;
        else if (name.Compare("xgraph", false) == 0)
            (void)reader.ReadElementCData("xgraph", c.libraryOptions);
        else if (!ReadPaletteXML(reader, c.palette))
            (void)c.ReadOptionsXML(reader);
        reader.SkipElement();
    }
}

void ReadCharacteristicsTableXML(CharacteristicsObject& c, XMLPropertyReader& reader)
{
    if (!reader.EnterElement("table"))
        return;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        String item;
        if (reader.GetStartName().Compare("style", false) == 0)
        {
            reader.GetAttributeString("id", c.tableStyle);
            for (int k = 0; k < 5; ++k)
                reader.GetAttributeInt("color" + Variant(k + 1).ToString(), c.tableColours[k]);
        }
        else if (reader.GetText("columnswidth", item))
            c.columnWidths = item;
        else if (reader.GetInt("truncate", c.truncation))
            ;
        else if (reader.GetText("options", item))
            ReadCharacteristicsOptions(c, item);
        else if (reader.GetText("cells", item))
            PropertyValues::ReadNumbers(item, {c.showCounts, c.showPercentages, c.showPValues});
        reader.SkipElement();
    }
}

} // namespace

void CharacteristicsObject::WriteXML(XMLPropertyWriter& writer, bool style, bool)
{
    const CharacteristicsObject* standard = style ? nullptr : CharacteristicsDefaultCard(*this);
    const StatisticRules defaults;
    BeginXMLBlock(writer, "characteristics", style);
    if (!style)
    {
        WriteLanguageTextsXML(writer, "name", names);
        if (pivot != 0)
            writer.WriteInt("pivot", pivot);
        for (int i = 0; i < variables.GetCount(); ++i)
        {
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
    for (int f = 0; f < 6; ++f)
    {
        const int first = characteristicsFontFirst[f];
        if (!style && !CharacteristicsDiffer(*this, standard, first, f == 4 ? 46 : first + 5))
            continue;
        if (f == 0)
        {
            writer.WriteFont(characteristicsXmlFonts[f], font, &alignment, colour, &background);
            continue;
        }
        const ResultsFontGroup& g = groups[characteristicsFontGroups[f]];
        writer.WriteFont(characteristicsXmlFonts[f], g.font, f == 4 ? nullptr : &g.alignment, g.colour,
                         &g.background);
    }
    if (style || CharacteristicsDiffer(*this, standard, 142, 146) || CharacteristicsDiffer(*this, standard, 179, 180))
    {
        writer.SetAttributeInt("name", parts[TitlePart]);
        writer.SetAttributeInt("variables", showVariables);
        writer.SetAttributeInt("labels", captionMode);
        writer.SetAttributeInt("text", parts[TextPart]);
        writer.SetAttributeInt("values", parts[ValuesPart]);
        writer.SetAttributeInt("table", parts[TablePart]);
        writer.SetAttributeInt("graph", parts[ChartPart]);
        writer.WriteEmptyElement("content");
    }
    if (style || CharacteristicsDiffer(*this, standard, 60, 60))
        writer.WriteInt("graphpos", chartPosition);
    if (style || CharacteristicsDiffer(*this, standard, 47, 49))
        writer.WriteText("decimals", PropertyValues::WriteNumbers({decimals, percentDecimals, grouping}));
    if (style || CharacteristicsDiffer(*this, standard, 50, 50))
        writer.WriteText("numbers", numberPattern);
    formats.WriteXML(writer);
    if (CharacteristicsTableWanted(*this, standard, style))
    {
        writer.BeginElement("table");
        if ((style && !tableStyle.IsEmpty()) || (!style && CharacteristicsDiffer(*this, standard, 52, 57)))
        {
            writer.SetAttributeString("id", tableStyle);
            for (int k = 0; k < 5; ++k)
                writer.SetAttributeInt("color" + Variant(k + 1).ToString(), tableColours[k]);
            writer.WriteEmptyElement("style");
        }
        if (style || CharacteristicsDiffer(*this, standard, 58, 58))
            writer.WriteText("columnswidth", columnWidths);
        if (style || CharacteristicsDiffer(*this, standard, 59, 59))
            writer.WriteInt("truncate", truncation);
        if (style || CharacteristicsDiffer(*this, standard, 181, 186))
            writer.WriteText("options", CharacteristicsOptions(*this));
        if (style || CharacteristicsDiffer(*this, standard, 187, 189))
            writer.WriteText("cells", CharacteristicsCells(*this));
        writer.EndElement();
    }
    if (CharacteristicsGraphWanted(*this, standard, style))
        WriteCharacteristicsGraphXML(*this, standard, writer, style);
    writer.EndElement();
}

Object* CharacteristicsObject::ReadXML(XMLPropertyReader& reader, bool probe)
{
    if (reader.GetStartName().Compare("characteristics", false) != 0)
        return nullptr;
    unsigned char style = 0;
    reader.GetAttributeBool("style", style);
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
        bool fontRead = false;
        for (int f = 0; f < 6 && !fontRead; ++f)
        {
            if (f == 0)
            {
                FontDescription description = font;
                if ((fontRead = reader.GetFont(characteristicsXmlFonts[f], description, &alignment, colour,
                                               &background)))
                    font.Copy(description);
                continue;
            }
            ResultsFontGroup& g = groups[characteristicsFontGroups[f]];
            FontDescription description = g.font;
            if ((fontRead = reader.GetFont(characteristicsXmlFonts[f], description, f == 4 ? nullptr : &g.alignment,
                                           g.colour, &g.background)))
            {
                g.font.Copy(description);
                if (f == 2 && !reader.IsVersionAtLeast(5, 0, 0, 89))
                    groups[ChartGroup] = g;
            }
        }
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
            rules.push_back(rules.empty() ? StatisticRules() : rules.front());
        }
        else if (!rules.empty() && ReadStatisticRulesXML(reader, nullptr, rules.back()))
            ;
        else if (ReadLanguageTextsXML(reader, "name", names))
            ;
        else if (reader.GetInt("pivot", pivot))
            ;
        else if (reader.GetText("decimals", text))
            PropertyValues::ReadNumbers(text, {decimals, percentDecimals, grouping});
        else if (reader.GetText("numbers", text))
            numberPattern = text;
        else if (reader.GetInt("graphpos", chartPosition))
            ;
        else if (formats.ReadXML(reader) || ReadLanguageTextsXML(reader, "text", texts) ||
                 profile.ReadXML(reader, "profile", &profileMode, true))
            ;
        else
            (void)ReadCommonXML(reader);
        reader.SkipElement();
    }
    return nullptr;
}
