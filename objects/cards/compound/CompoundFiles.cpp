// A compound card in both study-file syntaxes: the keyed section and the XML
// element "compound", written against the sheet's default compound card;
// and the definition exchanged with the compound-table editor.
#include "objects/cards/compound/CompoundObject.h"

#include "objects/ObjectServices.h"

#include "core/Service.h"
#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/PropertyValues.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "study/StatisticRulesFiles.h"

namespace
{

const CompoundObject* CompoundDefaultCard(const CompoundObject& card)
{
    const Object* standard = card.GetSheet() ? card.GetSheet()->GetDefaultObject(KindCompoundTable) : nullptr;
    return standard != &card ? dynamic_cast<const CompoundObject*>(standard) : nullptr;
}

bool CompoundDiffers(const CompoundObject& card, const CompoundObject* standard, int first, int last)
{
    return !standard || !card.HasSameProperties(*standard, first, last);
}

bool CompoundGraphWanted(const CompoundObject& c, const CompoundObject* standard, bool style)
{
    return style || CompoundDiffers(c, standard, 61, 141) || CompoundDiffers(c, standard, 232, 237) ||
           CompoundDiffers(c, standard, 147, 178) || c.map.HasTexts() || c.map.fitting == 2;
}

bool CompoundTableWanted(const CompoundObject& c, const CompoundObject* standard, bool style)
{
    return style || CompoundDiffers(c, standard, 52, 59) || CompoundDiffers(c, standard, 230, 231);
}

String CompoundDisplayNumbers(const CompoundObject& c)
{
    return PropertyValues::WriteNumbers(
        {CompoundObject::ChartKindOfName(c.model), c.chartLabels, c.chartValues, c.chartLegend, c.chartValuesInBars});
}

String CompoundSizeNumbers(const CompoundObject& c)
{
    return PropertyValues::WriteNumbers(
        {c.fixedWidthOn, c.fixedWidth, c.fixedHeightOn, c.fixedHeight, c.limitsOn, c.limitMax, c.limitMin});
}

// What a file says of the chart model until the block ends.
struct CompoundChartReading
{
    String name;
    int kind = 0;
};

void ApplyCompoundChartReading(CompoundObject& c, const CompoundChartReading& r, bool byName)
{
    if (byName && !r.name.IsEmpty())
        c.model = r.name;
    else if (r.kind != 0)
        c.model = CompoundObject::ChartNameOfKind(r.kind);
    c.modelByName = byName ? 1 : 0;
}

const char* const compoundKeyedFonts[6] = {"Police1", "Police2", "Police3", "Police4", "Police5", "Police6"};
const char* const compoundXmlFonts[6] = {"font1", "font2", "font3", "font4", "font5", "font6"};
// The font group of fonts 2 to 6, and the first property of each.
const int compoundFontGroups[6] = {-1, ResultsObject::DescriptionGroup, ResultsObject::TableGroup,
                                   ResultsObject::ValuesGroup, ResultsObject::TotalsGroup, ResultsObject::ChartGroup};
const int compoundFontFirst[6] = {5, 18, 24, 36, 42, 30};

int CompoundFontLast(int font)
{
    return font == 4 ? 46 : compoundFontFirst[font] + 5;
}

} // namespace

// ---- keyed form ------------------------------------------------------------

namespace
{

void WriteCompoundAxisKeyed(PropertyOutputStream& stream, const String& section, int mode, const String& variable,
                            const Profiles& profiles, const StatisticRules& rules, const StatisticRules& reference)
{
    stream.BeginSection(section);
    if (mode != 0)
        stream.WriteString("Variable", Variant(mode).ToString() + " " + variable);
    else
        profiles.WriteProperties(stream, "Profiles");
    WriteStatisticRulesKeyed(stream, nullptr, rules, false, reference);
    stream.EndSection();
}

void ReadCompoundAxisKeyed(PropertyInputStream& stream, int& mode, String& variable, Profiles& profiles,
                           StatisticRules& rules)
{
    if (!stream.IsVersionAtLeast(5, 0, 0, 5))
    {
        while (!stream.NextLine())
        {
            auto profile = std::make_unique<Profile>();
            if (!stream.HasValue() && profile->ReadProperties(stream, "Profil", nullptr, true))
                profiles.Add(profile.release());
            else if (!stream.HasValue())
                stream.SkipSection();
        }
        return;
    }
    while (!stream.NextLine())
    {
        if (stream.IsKey("Variable"))
        {
            const String value = stream.GetValue();
            const int blank = value.FindChar(' ');
            mode = Variant(blank >= 0 ? value.Left(blank) : value).ToInt();
            variable = blank >= 0 ? value.MidToEnd(blank + 1) : String();
        }
        else if (profiles.ReadProperties(stream, "Profiles"))
            ;
        else if (ReadStatisticRulesKeyed(stream, nullptr, rules))
            ;
        else if (!stream.HasValue())
            stream.SkipSection();
    }
}

void WriteCompoundFontsKeyed(const CompoundObject& c, const CompoundObject* standard, PropertyOutputStream& stream,
                             bool style)
{
    for (int f = 0; f < 6; ++f)
    {
        if (!style && !CompoundDiffers(c, standard, compoundFontFirst[f], CompoundFontLast(f)))
            continue;
        if (f == 0)
        {
            stream.WriteFont(compoundKeyedFonts[f], c.font, &c.alignment, c.colour, &c.background);
            continue;
        }
        const ResultsFontGroup& g = c.groups[compoundFontGroups[f]];
        stream.WriteFont(compoundKeyedFonts[f], g.font, f == 4 ? nullptr : &g.alignment, g.colour, &g.background);
    }
}

void WriteCompoundTableKeyed(const CompoundObject& c, const CompoundObject* standard, PropertyOutputStream& stream,
                             bool style)
{
    stream.BeginSection("Tableau");
    if ((style && !c.tableStyle.IsEmpty()) || CompoundDiffers(c, standard, 52, 57))
    {
        stream.BeginSection("Style");
        stream.WriteString("ID", c.tableStyle);
        stream.WriteString("Couleurs", PropertyValues::WriteNumbers({c.tableColours[0], c.tableColours[1],
                                                                      c.tableColours[2], c.tableColours[3],
                                                                      c.tableColours[4]}));
        stream.EndSection();
    }
    if (style || CompoundDiffers(c, standard, 58, 58))
        stream.WriteString("LargeurColonnes", c.columnWidths);
    if (style || CompoundDiffers(c, standard, 59, 59))
        stream.WriteInt("Tronquer", c.truncation);
    if (style || CompoundDiffers(c, standard, 230, 231))
        stream.WriteString("Options", PropertyValues::WriteNumbers({c.tableOptions, c.percentMode}));
    stream.EndSection();
}

void WriteCompoundGraphKeyed(const CompoundObject& c, const CompoundObject* standard, PropertyOutputStream& stream,
                             bool style)
{
    auto differs = [&](int first, int last) { return style || CompoundDiffers(c, standard, first, last); };
    stream.BeginSection("Graphique");
    if (differs(232, 232))
        stream.WriteString(Literal("Modèle"), c.model);
    if (differs(61, 65))
        stream.WriteString("Options", PropertyValues::WriteNumbers({c.relief, c.gradings, c.grid, c.filled, c.lineWidth}));
    if (differs(66, 72))
        stream.WriteString("Taille", CompoundSizeNumbers(c));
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
    if (differs(232, 236))
        stream.WriteString("Affichage", CompoundDisplayNumbers(c));
    if (differs(237, 237))
        stream.WriteInt("Transpose", c.transpose);
    c.WriteOptions(stream, style, standard);
    stream.EndSection();
}

void ReadCompoundTableKeyed(CompoundObject& c, PropertyInputStream& stream)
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
        {
            if (stream.IsVersionAtLeast(5, 0, 0, 5))
                PropertyValues::ReadNumbers(item, {c.tableOptions, c.percentMode});
            else
                PropertyValues::ReadNumbers(item, {c.tableOptions, c.rowRules.sortMode, c.percentMode});
        }
        else if (!stream.HasValue())
            stream.SkipSection();
    }
}

void ReadCompoundGraphKeyed(CompoundObject& c, PropertyInputStream& stream, CompoundChartReading& chart)
{
    while (!stream.NextLine())
    {
        const String& item = stream.GetValue();
        if (stream.IsKey(Literal("Modèle")))
            chart.name = item;
        else if (stream.IsKey("Options"))
        {
            if (!stream.IsVersionAtLeast(1, 4, 1, 18))
                PropertyValues::ReadNumbers(item, {c.relief, c.fixedWidthOn, c.fixedWidth, c.fixedHeightOn,
                                                   c.fixedHeight, c.limitsOn, c.limitMax, c.limitMin});
            else if (!stream.IsVersionAtLeast(1, 4, 1, 33))
            {
                int second = 0;
                int third = 0;
                PropertyValues::ReadNumbers(item, {c.relief, second, third, c.filled});
            }
            else
                PropertyValues::ReadNumbers(item, {c.relief, c.gradings, c.grid, c.filled, c.lineWidth});
        }
        else if (stream.IsVersionAtLeast(1, 4, 1, 18) && stream.IsKey("Taille"))
            PropertyValues::ReadNumbers(item, {c.fixedWidthOn, c.fixedWidth, c.fixedHeightOn, c.fixedHeight,
                                               c.limitsOn, c.limitMax, c.limitMin});
        else if (stream.IsVersionAtLeast(1, 4, 1, 18) && stream.IsKey("Cible"))
            PropertyValues::ReadNumbers(item, {c.targetOn, c.targetValue, c.targetColour});
        else if (stream.IsVersionAtLeast(1, 4, 1, 18) && stream.IsKey(Literal("SériesDouble")))
        {
            const int mode = Variant(item).ToInt();
            c.dualDifference = mode & 1;
            c.dualTwoParts = (mode & 2) ? 1 : 0;
        }
        else if (stream.IsVersionAtLeast(1, 4, 1, 18) && stream.IsKey(Literal("SériesDoubleMédiane")))
            c.dualSplit = Variant(item).ToInt();
        else if (stream.IsVersionAtLeast(1, 4, 1, 18) && stream.IsKey("RelierNaN"))
            c.joinNaN = Variant(item).ToInt();
        else if (stream.IsKey("Affichage"))
        {
            PropertyValues::ReadNumbers(item, {chart.kind, c.chartLabels, c.chartValues, c.chartLegend,
                                               c.chartValuesInBars});
            if (!stream.IsVersionAtLeast(1, 4, 2, 14) && chart.kind > 6)
                ++chart.kind;
        }
        else if (stream.IsKey("Transpose"))
            c.transpose = Variant(item).ToInt();
        else if (stream.IsSection("XGraph"))
            while (!stream.NextLine())
            {
                if (stream.IsKey("Options"))
                    c.libraryOptions = stream.GetValue();
                else if (!stream.HasValue())
                    stream.SkipSection();
            }
        else if (ReadPaletteKeyed(stream, c.palette))
            ;
        else if (c.ReadMapProperties(stream))
            ;
        else if (!stream.HasValue())
            stream.SkipSection();
    }
}

// "Police3" of older files also gives the fonts that did not exist yet.
void SpreadOlderTableFont(CompoundObject& c, const PropertyInputStream& stream)
{
    const ResultsFontGroup table = c.groups[ResultsObject::TableGroup];
    if (!stream.IsVersionAtLeast(5, 0, 0, 89))
        c.groups[ResultsObject::ChartGroup] = table;
    if (!stream.IsVersionAtLeast(1, 4, 1, 18))
        c.groups[ResultsObject::ValuesGroup] = table;
    if (!stream.IsVersionAtLeast(5, 0, 0, 74))
    {
        ResultsFontGroup& totals = c.groups[ResultsObject::TotalsGroup];
        totals.font = table.font;
        totals.colour = table.colour;
        totals.background = table.background;
    }
}

bool ReadCompoundFontKeyed(CompoundObject& c, PropertyInputStream& stream)
{
    for (int f = 0; f < 6; ++f)
    {
        if (f == 0)
        {
            FontDescription description = c.font;
            if (stream.GetFont(compoundKeyedFonts[f], description, &c.alignment, c.colour, &c.background))
            {
                c.font.Copy(description);
                return true;
            }
            continue;
        }
        ResultsFontGroup& g = c.groups[compoundFontGroups[f]];
        FontDescription description = g.font;
        if (stream.GetFont(compoundKeyedFonts[f], description, f == 4 ? nullptr : &g.alignment, g.colour,
                           &g.background))
        {
            g.font.Copy(description);
            if (f == 2)
                SpreadOlderTableFont(c, stream);
            return true;
        }
    }
    return false;
}

} // namespace

void CompoundObject::WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool)
{
    const CompoundObject* standard = style ? nullptr : CompoundDefaultCard(*this);
    const StatisticRules reference;
    stream.BeginSection(section);
    if (!style)
    {
        WriteIdentityProperties(stream, false);
        WriteLanguageTextsProperties(stream, "Nom", names);
        if (!typeText.IsEmpty())
            stream.WriteString("Type", typeText);
        WriteCompoundAxisKeyed(stream, "Lignes", rowMode, rowVariable, rowProfiles, rowRules,
                               standard ? standard->rowRules : reference);
        WriteCompoundAxisKeyed(stream, "Colonnes", columnMode, columnVariable, columnProfiles, columnRules,
                               standard ? standard->columnRules : reference);
        stream.WriteString("Cellules", cells);
        stream.WriteInt("Options", content);
        if (parts[TextPart])
            WriteLanguageEntriesProperties(stream, "Texte", texts);
        profile.WriteProperties(stream, "Profil", &profileMode, true);
        WriteRectangleProperty(stream);
        WriteSelectionProperty(stream);
    }
    WriteBorderProperty(stream, style);
    WriteCompoundFontsKeyed(*this, standard, stream, style);
    if (style || CompoundDiffers(*this, standard, 142, 146))
        stream.WriteString("Affichage", PropertyValues::WriteNumbers({parts[0], parts[1], parts[2], parts[3], parts[4]}));
    if (style || CompoundDiffers(*this, standard, 60, 60))
        stream.WriteInt("Alignement", chartPosition);
    if (style || CompoundDiffers(*this, standard, 179, 179))
        stream.WriteInt("Valeurs", valuesMode);
    if (style || CompoundDiffers(*this, standard, 47, 49))
        stream.WriteString(Literal("Décimales"), PropertyValues::WriteNumbers({decimals, percentDecimals, grouping}));
    if (style || CompoundDiffers(*this, standard, 50, 50))
        stream.WriteString("Nombres", numberPattern);
    formats.WriteKeyed(stream);
    if (CompoundTableWanted(*this, standard, style))
        WriteCompoundTableKeyed(*this, standard, stream, style);
    if (CompoundGraphWanted(*this, standard, style))
        WriteCompoundGraphKeyed(*this, standard, stream, style);
    stream.EndSection();
}

void CompoundObject::ReadProperties(PropertyInputStream& stream)
{
    LegacyLink link;
    CompoundChartReading chart;
    while (!stream.NextLine())
    {
        const String& value = stream.GetValue();
        if (ReadCompoundFontKeyed(*this, stream))
            ;
        else if (ReadLanguageTextsProperties(stream, "Nom", names))
            ;
        else if (stream.IsKey("Type"))
            typeText = value;
        else if (stream.IsSection("Lignes"))
            ReadCompoundAxisKeyed(stream, rowMode, rowVariable, rowProfiles, rowRules);
        else if (stream.IsSection("Colonnes"))
            ReadCompoundAxisKeyed(stream, columnMode, columnVariable, columnProfiles, columnRules);
        else if (stream.IsKey("Cellules"))
            cells = value;
        else if (stream.IsKey("Options"))
            content = Variant(value).ToInt();
        else if (ReadLanguageTextsProperties(stream, "Texte", texts))
            ;
        else if (profile.ReadProperties(stream, "Profil", &profileMode, true))
            ;
        else if (stream.IsKey("Affichage"))
            PropertyValues::ReadNumbers(value, {parts[0], parts[1], parts[2], parts[3], parts[4]});
        else if (stream.IsKey("Alignement"))
            chartPosition = Variant(value).ToInt();
        else if (stream.IsKey("Valeurs"))
            valuesMode = Variant(value).ToInt();
        else if (stream.IsKey(Literal("Décimales")))
            PropertyValues::ReadNumbers(value, {decimals, percentDecimals, grouping});
        else if (stream.IsKey("Nombres"))
            numberPattern = value;
        else if (formats.ReadKeyed(stream))
            ;
        else if (stream.IsSection("Tableau"))
            ReadCompoundTableKeyed(*this, stream);
        else if (stream.IsSection("Graphique"))
            ReadCompoundGraphKeyed(*this, stream, chart);
        else if (ReadCommonProperty(stream, link))
            ;
        else if (!stream.HasValue())
            stream.SkipSection();
        else
            ReadLegendProperty(stream, link);
    }
    ApplyCompoundChartReading(*this, chart, stream.IsVersionAtLeast(5, 0, 0, 96));
    FinishReading(stream.GetVersionNumbers(), link);
}

// ---- XML form --------------------------------------------------------------

namespace
{

void WriteCompoundAxisXML(XMLPropertyWriter& writer, const String& element, int mode, const String& variable,
                          const Profiles& profiles, const StatisticRules& rules, const StatisticRules& reference)
{
    writer.BeginElement(element);
    if (mode != 0)
    {
        writer.SetAttributeInt("mode", mode);
        writer.SetAttributeString("variable", variable);
        writer.WriteEmptyElement("variable");
    }
    else
        profiles.WriteXML(writer, "profiles");
    WriteStatisticRulesXML(writer, nullptr, rules, false, reference);
    writer.EndElement();
}

void ReadCompoundAxisXML(XMLPropertyReader& reader, const String& element, int& mode, String& variable,
                         Profiles& profiles, StatisticRules& rules)
{
    if (!reader.EnterElement(element))
        return;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        if (reader.GetStartName().Compare("variable", false) == 0)
        {
            reader.GetAttributeInt("mode", mode);
            reader.GetAttributeString("variable", variable);
        }
        else if (!profiles.ReadXML(reader, "profiles"))
            (void)ReadStatisticRulesXML(reader, nullptr, rules);
        reader.SkipElement();
    }
}

void WriteCompoundTableXML(const CompoundObject& c, const CompoundObject* standard, XMLPropertyWriter& writer,
                           bool style)
{
    writer.BeginElement("table");
    if ((style && !c.tableStyle.IsEmpty()) || CompoundDiffers(c, standard, 52, 57))
    {
        writer.SetAttributeString("id", c.tableStyle);
        for (int k = 0; k < 5; ++k)
            writer.SetAttributeInt("color" + Variant(k + 1).ToString(), c.tableColours[k]);
        writer.WriteEmptyElement("style");
    }
    if (style || CompoundDiffers(c, standard, 58, 58))
        writer.WriteText("columnswidth", c.columnWidths);
    if (style || CompoundDiffers(c, standard, 59, 59))
        writer.WriteInt("truncate", c.truncation);
    if (style || CompoundDiffers(c, standard, 230, 231))
        writer.WriteText("options", PropertyValues::WriteNumbers({c.tableOptions, c.percentMode}));
    writer.EndElement();
}

void WriteCompoundGraphXML(const CompoundObject& c, const CompoundObject* standard, XMLPropertyWriter& writer,
                           bool style)
{
    auto differs = [&](int first, int last) { return style || CompoundDiffers(c, standard, first, last); };
    writer.SetAttributeString("model", c.model);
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
    if (differs(232, 236))
        writer.WriteText("display", CompoundDisplayNumbers(c));
    if (differs(237, 237))
        writer.WriteInt("transpose", c.transpose);
    c.WriteOptionsXML(writer, style, standard);
    writer.EndElement();
}

void ReadCompoundTableXML(CompoundObject& c, XMLPropertyReader& reader)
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
            PropertyValues::ReadNumbers(item, {c.tableOptions, c.percentMode});
        reader.SkipElement();
    }
}

void ReadCompoundGraphXML(CompoundObject& c, XMLPropertyReader& reader, CompoundChartReading& chart)
{
    reader.GetAttributeString("model", chart.name);
    if (!reader.EnterElement("graph"))
        return;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        const String& name = reader.GetStartName();
        String text;
        if (c.ReadChartFrameXML(reader, name))
            ;
        else if (name.Compare("xgraph", false) == 0)
            (void)reader.ReadElementCData("xgraph", c.libraryOptions);
        else if (ReadPaletteXML(reader, c.palette))
            ;
        else if (reader.GetText("display", text))
            PropertyValues::ReadNumbers(text, {chart.kind, c.chartLabels, c.chartValues, c.chartLegend,
                                               c.chartValuesInBars});
        else if (reader.GetInt("transpose", c.transpose))
            ;
        else
            (void)c.ReadOptionsXML(reader);
        reader.SkipElement();
    }
}

bool ReadCompoundFontXML(CompoundObject& c, XMLPropertyReader& reader)
{
    for (int f = 0; f < 6; ++f)
    {
        if (f == 0)
        {
            FontDescription description = c.font;
            if (reader.GetFont(compoundXmlFonts[f], description, &c.alignment, c.colour, &c.background))
            {
                c.font.Copy(description);
                return true;
            }
            continue;
        }
        ResultsFontGroup& g = c.groups[compoundFontGroups[f]];
        FontDescription description = g.font;
        if (reader.GetFont(compoundXmlFonts[f], description, f == 4 ? nullptr : &g.alignment, g.colour,
                           &g.background))
        {
            g.font.Copy(description);
            if (f == 2)
            {
                const ResultsFontGroup table = g;
                if (!reader.IsVersionAtLeast(5, 0, 0, 89))
                    c.groups[ResultsObject::ChartGroup] = table;
                if (!reader.IsVersionAtLeast(5, 0, 0, 74))
                    c.groups[ResultsObject::TotalsGroup] = table;
            }
            return true;
        }
    }
    return false;
}

} // namespace

void CompoundObject::WriteXML(XMLPropertyWriter& writer, bool style, bool)
{
    const CompoundObject* standard = style ? nullptr : CompoundDefaultCard(*this);
    const StatisticRules reference;
    const bool named = !GetName().IsEmpty();
    const bool definition = !style || named;
    if (!style)
        writer.SetAttributeString("id", id);
    else if (!named)
        writer.SetAttributeInt("style", 1);
    writer.BeginElement("compound");
    if (definition)
    {
        WriteLanguageTextsXML(writer, "name", names);
        if (!typeText.IsEmpty())
            writer.WriteText("type", typeText);
        WriteCompoundAxisXML(writer, "rows", rowMode, rowVariable, rowProfiles, rowRules,
                             standard ? standard->rowRules : reference);
        WriteCompoundAxisXML(writer, "columns", columnMode, columnVariable, columnProfiles, columnRules,
                             standard ? standard->columnRules : reference);
        writer.WriteText("cells", cells);
        writer.WriteInt("options", content);
        if (parts[TextPart])
            WriteLanguageEntriesXML(writer, "text", texts);
        profile.WriteXML(writer, "profile", &profileMode, true);
        WriteRectangleXML(writer);
        WriteSelectionXML(writer);
    }
    WriteBorderXML(writer, style);
    for (int f = 0; f < 6; ++f)
    {
        if (!style && !CompoundDiffers(*this, standard, compoundFontFirst[f], CompoundFontLast(f)))
            continue;
        if (f == 0)
        {
            writer.WriteFont(compoundXmlFonts[f], font, &alignment, colour, &background);
            continue;
        }
        const ResultsFontGroup& g = groups[compoundFontGroups[f]];
        writer.WriteFont(compoundXmlFonts[f], g.font, f == 4 ? nullptr : &g.alignment, g.colour, &g.background);
    }
    if (style || CompoundDiffers(*this, standard, 142, 146))
    {
        writer.SetAttributeInt("name", parts[TitlePart]);
        writer.SetAttributeInt("text", parts[TextPart]);
        writer.SetAttributeInt("values", parts[ValuesPart]);
        writer.SetAttributeInt("table", parts[TablePart]);
        writer.SetAttributeInt("graph", parts[ChartPart]);
        writer.WriteEmptyElement("content");
    }
    if (style || CompoundDiffers(*this, standard, 60, 60))
        writer.WriteInt("graphpos", chartPosition);
    if (style || CompoundDiffers(*this, standard, 179, 179))
        writer.WriteInt("values", valuesMode);
    if (style || CompoundDiffers(*this, standard, 47, 49))
        writer.WriteText("decimals", PropertyValues::WriteNumbers({decimals, percentDecimals, grouping}));
    if (style || CompoundDiffers(*this, standard, 50, 50))
        writer.WriteText("numbers", numberPattern);
    formats.WriteXML(writer);
    if (CompoundTableWanted(*this, standard, style))
        WriteCompoundTableXML(*this, standard, writer, style);
    if (CompoundGraphWanted(*this, standard, style))
        WriteCompoundGraphXML(*this, standard, writer, style);
    writer.EndElement();
}

Object* CompoundObject::ReadXML(XMLPropertyReader& reader, bool probe)
{
    if (reader.GetStartName().Compare("compound", false) != 0)
        return nullptr;
    int style = 0;
    reader.GetAttributeInt("style", style);
    if (probe && style == 0)
        return new CompoundObject(sheet);
    if (style == 0)
        reader.GetAttributeString("id", id);
    if (!reader.EnterElement("compound"))
        return nullptr;
    CompoundChartReading chart;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        const String& name = reader.GetStartName();
        String text;
        if (name.Compare("content", false) == 0)
        {
            reader.GetAttributeInt("name", parts[TitlePart]);
            reader.GetAttributeInt("text", parts[TextPart]);
            reader.GetAttributeInt("values", parts[ValuesPart]);
            reader.GetAttributeInt("table", parts[TablePart]);
            reader.GetAttributeInt("graph", parts[ChartPart]);
        }
        else if (ReadCompoundFontXML(*this, reader))
            ;
        else if (name.Compare("rows", false) == 0)
            ReadCompoundAxisXML(reader, "rows", rowMode, rowVariable, rowProfiles, rowRules);
        else if (name.Compare("columns", false) == 0)
            ReadCompoundAxisXML(reader, "columns", columnMode, columnVariable, columnProfiles, columnRules);
        else if (name.Compare("graph", false) == 0)
            ReadCompoundGraphXML(*this, reader, chart);
        else if (name.Compare("table", false) == 0)
            ReadCompoundTableXML(*this, reader);
        else if (ReadLanguageTextsXML(reader, "name", names))
            ;
        else if (reader.GetText("type", text))
            typeText = text;
        else if (reader.GetText("cells", text))
            cells = text;
        else if (reader.GetInt("options", content))
            ;
        else if (reader.GetInt("values", valuesMode))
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
    ApplyCompoundChartReading(*this, chart, reader.IsVersionAtLeast(5, 0, 0, 96));
    return nullptr;
}

// ---- the definition of the table editor -------------------------------------

String CompoundObject::MakeDefinitionXML()
{
    String bytes;
    BufferOutputStream output(bytes);
    XMLPropertyWriter writer(output, false);
    WriteXML(writer, true, false);
    return bytes;
}

bool CompoundObject::LoadDefinitionXML(const String& text)
{
    BufferInputStream input(text);
    XMLPropertyReader reader(input);
    bool opened = false;
    while (reader.ReadNode())
        if (!reader.GetStartName().IsEmpty())
        {
            opened = reader.GetStartName().Compare("compound", false) == 0;
            break;
        }
    if (!opened)
        return false;
    rowProfiles.RemoveAll();
    columnProfiles.RemoveAll();
    (void)ReadXML(reader, false);
    return true;
}

bool CompoundObject::EditDefinition()
{
    // Optional on purpose: this platform has no compound-table editor.
    CompoundTableEditor* editor = Service<CompoundTableEditor>::Find();
    if (!editor)
        return false;
    String definition = MakeDefinitionXML();
    if (!editor->Edit(definition))
        return false;
    if (!LoadDefinitionXML(definition))
        return false;
    MarkModified();
    return true;
}
