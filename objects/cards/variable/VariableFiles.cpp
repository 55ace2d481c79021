// A one-variable card in both study-file syntaxes: the keyed section and
// the XML element "variable", written against the sheet's default card.
#include "objects/cards/variable/VariableObject.h"
#include "objects/cards/variable/VariableFileNumbers.h"
#include "objects/cards/variable/VariableSectionFiles.h"
#include "objects/cards/group/ResultsFontCopy.h"

#include "objects/ObjectServices.h"
#include "objects/results/SeriesColours.h"

#include "core/ProgramVersion.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/PropertyValues.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "study/LanguageTexts.h"
#include "study/StatisticRulesFiles.h"

namespace
{

const VariableObject* VariableDefaultCard(const VariableObject& card)
{
    const Object* standard = card.GetSheet() ? card.GetSheet()->GetDefaultObject(KindVariableCard) : nullptr;
    return standard != &card ? dynamic_cast<const VariableObject*>(standard) : nullptr;
}

bool DiffersFrom(const VariableObject& card, const VariableObject* standard, int first, int last)
{
    return !standard || !card.HasSameProperties(*standard, first, last);
}

String ValuesNumbers(const VariableValues& v)
{
    return PropertyValues::WriteNumbers({v.showResponseRate, v.showMode, v.showDistinctValues, v.showMeanCount,
                                         v.showMean, v.showDeviation, v.showMedian, v.showMinMax, v.showSum,
                                         v.showPercentiles, v.showPercentileMean, v.lowPercentile,
                                         v.highPercentile, v.showNotes});
}

void ReadValuesNumbers(VariableValues& v, const String& text, bool older)
{
    if (older)
        PropertyValues::ReadNumbers(text, {v.showResponseRate, v.showMode, v.showMean, v.showDeviation,
                                           v.showMedian, v.showMinMax, v.showSum, v.showPercentiles,
                                           v.showPercentileMean, v.lowPercentile, v.highPercentile});
    else
        PropertyValues::ReadNumbers(text, {v.showResponseRate, v.showMode, v.showDistinctValues, v.showMeanCount,
                                           v.showMean, v.showDeviation, v.showMedian, v.showMinMax, v.showSum,
                                           v.showPercentiles, v.showPercentileMean, v.lowPercentile,
                                           v.highPercentile, v.showNotes});
}

bool TableSectionWanted(const VariableObject& c, const VariableObject* standard, bool style)
{
    return style || DiffersFrom(c, standard, 52, 59) || DiffersFrom(c, standard, 227, 238) || c.referenceMode == 3 ||
           (c.referenceMode > 3 && !c.reference.IsEmpty());
}

bool ChartSectionWanted(const VariableObject& c, const VariableObject* standard, bool style)
{
    return style || DiffersFrom(c, standard, 61, 141) || DiffersFrom(c, standard, 239, 249) ||
           DiffersFrom(c, standard, 147, 178) || c.palette.mode == 1 || c.map.HasTexts() || c.map.fitting == 2;
}

String SizeNumbers(const VariableObject& c)
{
    return PropertyValues::WriteNumbers(
        {c.fixedWidthOn, c.fixedWidth, c.fixedHeightOn, c.fixedHeight, c.limitsOn, c.limitMax, c.limitMin});
}

} // namespace

String CardDisplayNumbers(const VariableObject& c)
{
    return PropertyValues::WriteNumbers({c.parts[0], c.titleLabel, c.titleVariable, c.titleNumber, c.parts[1],
                                         c.parts[2], c.parts[3], c.parts[4]});
}

String CardTableOptionsNumbers(const VariableObject& c)
{
    return PropertyValues::WriteNumbers({c.totalRow, c.cumulative, c.percentBase, c.columnTitles});
}

void ReadCardTableOptions(VariableObject& c, const String& text)
{
    PropertyValues::ReadNumbers(text, {c.totalRow, c.cumulative, c.percentBase, c.columnTitles});
}

String CardTableDisplayNumbers(const VariableObject& c)
{
    return PropertyValues::WriteNumbers({c.showCounts, c.showPercents, c.showInterval, c.referenceMode,
                                         c.referencePercents, c.showImportance, c.percentBar});
}

void ReadCardTableDisplay(VariableObject& c, const String& text)
{
    PropertyValues::ReadNumbers(text, {c.showCounts, c.showPercents, c.showInterval, c.referenceMode,
                                       c.referencePercents, c.showImportance, c.percentBar});
}

String CardNominalNumbers(const VariableObject& c)
{
    return PropertyValues::WriteNumbers({VariableObject::ChartTypeOfName(c.nominalChart), c.chartLabels,
                                         c.chartValues, c.chartPercents, c.chartLegend});
}

String CardNumericNumbers(const VariableObject& c)
{
    return PropertyValues::WriteNumbers({VariableObject::ChartTypeOfName(c.numericChart), c.boxValues,
                                         c.boxQuartiles, c.boxMean, c.deviationFactor});
}

void VariableObject::WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool)
{
    const VariableObject* standard = style ? nullptr : VariableDefaultCard(*this);
    stream.BeginSection(section);
    if (!style)
    {
        WriteIdentityProperties(stream, false);
        if (!variableName.IsEmpty())
            stream.WriteString("Variable", variableName);
        if (parts[TextPart])
            WriteLanguageEntriesProperties(stream, "Texte", texts);
        profile.WriteProperties(stream, "Profil", &profileMode, true);
        WriteRectangleProperty(stream);
        WriteSelectionProperty(stream);
    }
    WriteBorderProperty(stream, style);
    const std::pair<const char*, int> fontGroups[] = {{"Police2", 0}, {"Police3", 1}, {"Police4", 3}, {"Police5", 4},
                                                      {"Police6", 2}};
    const int groupFirst[] = {18, 24, 30, 36, 42};
    if (style || DiffersFrom(*this, standard, 5, 10))
        stream.WriteFont("Police1", font, &alignment, colour, &background);
    for (const auto& [name, index] : fontGroups)
    {
        const int first = groupFirst[index];
        if (!style && !DiffersFrom(*this, standard, first, index == 4 ? 46 : first + 5))
            continue;
        const ResultsFontGroup& g = groups[index];
        stream.WriteFont(name, g.font, index == 4 ? nullptr : &g.alignment, g.colour, &g.background);
    }
    if (style || DiffersFrom(*this, standard, 142, 181))
        stream.WriteString("Affichage", CardDisplayNumbers(*this));
    if (style || DiffersFrom(*this, standard, 60, 60))
        stream.WriteInt("Alignement", chartPosition);
    WriteStatisticRulesKeyed(stream, nullptr, rules, style, standard ? standard->rules : StatisticRules());
    if (style || DiffersFrom(*this, standard, 213, 226))
        stream.WriteString("Valeurs", ValuesNumbers(values));
    if (style || DiffersFrom(*this, standard, 47, 49))
        stream.WriteString(Literal("Décimales"), PropertyValues::WriteNumbers({decimals, percentDecimals, grouping}));
    if (style || DiffersFrom(*this, standard, 50, 50))
        stream.WriteString("Nombres", numberPattern);
    formats.WriteKeyed(stream);
    if (TableSectionWanted(*this, standard, style))
    {
        stream.BeginSection("Tableau");
        if ((style && !tableStyle.IsEmpty()) || DiffersFrom(*this, standard, 52, 57))
        {
            stream.BeginSection("Style");
            stream.WriteString("ID", tableStyle);
            stream.WriteString("Couleurs", PropertyValues::WriteNumbers({tableColours[0], tableColours[1],
                                                                          tableColours[2], tableColours[3],
                                                                          tableColours[4]}));
            stream.EndSection();
        }
        if (style || DiffersFrom(*this, standard, 58, 58))
            stream.WriteString("LargeurColonnes", columnWidths);
        if (style || DiffersFrom(*this, standard, 59, 59))
            stream.WriteInt("Tronquer", truncation);
        if (style || DiffersFrom(*this, standard, 227, 230))
            stream.WriteString("Options", CardTableOptionsNumbers(*this));
        if (style || DiffersFrom(*this, standard, 231, 237))
            stream.WriteString("Affichage", CardTableDisplayNumbers(*this));
        if (style || DiffersFrom(*this, standard, 238, 238))
            stream.WriteDouble("Risque", risk);
        if (!style && referenceMode > 3 && !reference.IsEmpty())
            stream.WriteString(Literal("Référence"), reference);
        if (!style && referenceMode == 3)
            referenceProfile.WriteProperties(stream, "Profil", nullptr, true);
        stream.EndSection();
    }
    if (ChartSectionWanted(*this, standard, style))
    {
        stream.BeginSection("Graphique");
        stream.WriteTwoStrings(Literal("Modèle"), nominalChart, numericChart);
        if (style || DiffersFrom(*this, standard, 61, 65))
            stream.WriteString("Options", PropertyValues::WriteNumbers({relief, gradings, grid, filled, lineWidth}));
        if (style || DiffersFrom(*this, standard, 66, 72))
            stream.WriteString("Taille", SizeNumbers(*this));
        if (style || DiffersFrom(*this, standard, 73, 75))
            stream.WriteString("Cible", PropertyValues::WriteNumbers({targetOn, targetValue, targetColour}));
        if (style || DiffersFrom(*this, standard, 76, 78))
        {
            stream.WriteInt(Literal("SériesDouble"), GetDualMode());
            if (dualSplit != 0)
                stream.WriteInt(Literal("SériesDoubleMédiane"), dualSplit);
        }
        if (style || DiffersFrom(*this, standard, 79, 79))
            stream.WriteInt("RelierNaN", joinNaN);
        if (style || DiffersFrom(*this, standard, 80, 80))
        {
            stream.BeginSection("XGraph");
            stream.WriteString("Options", libraryOptions);
            stream.EndSection();
        }
        if (style || DiffersFrom(*this, standard, 81, 141) || palette.mode == 1)
            WritePaletteKeyed(stream, palette);
        if (style || DiffersFrom(*this, standard, 239, 243))
            stream.WriteString("Nominale", CardNominalNumbers(*this));
        if (style || DiffersFrom(*this, standard, 244, 248))
            stream.WriteString(Literal("Numérique"), CardNumericNumbers(*this));
        if (style || DiffersFrom(*this, standard, 249, 249))
            stream.WriteString("Medias", medias);
        WriteOptions(stream, style, standard);
        stream.EndSection();
    }
    stream.EndSection();
}

namespace
{

// Older files had no chart, values or totals fonts: those groups took the
// table's when it was read.
void CopyOlderTableFont(VariableObject& c, const int version[4])
{
    const ResultsFontGroup& table = c.groups[ResultsObject::TableGroup];
    if (!IsVersionAtLeast(version, 5, 0, 0, 89))
        CopyResultsFontGroup(c.groups[ResultsObject::ChartGroup], table, true);
    if (!IsVersionAtLeast(version, 1, 4, 1, 18))
        CopyResultsFontGroup(c.groups[ResultsObject::ValuesGroup], table, true);
    if (!IsVersionAtLeast(version, 5, 0, 0, 74))
        CopyResultsFontGroup(c.groups[ResultsObject::TotalsGroup], table, false);
}

} // namespace

void VariableObject::ReadProperties(PropertyInputStream& stream)
{
    LegacyLink link;
    CardChartReading charts;
    auto readFont = [&]() {
        FontDescription description = font;
        if (stream.GetFont("Police1", description, &alignment, colour, &background))
        {
            font.Copy(description);
            return true;
        }
        const char* names[] = {"Police2", "Police3", "Police6", "Police4", "Police5"};
        for (int index = 0; index < 5; ++index)
        {
            ResultsFontGroup& g = groups[index];
            description = g.font;
            if (stream.GetFont(names[index], description, index == 4 ? nullptr : &g.alignment, g.colour,
                               &g.background))
            {
                g.font.Copy(description);
                if (index == 1)
                    CopyOlderTableFont(*this, stream.GetVersionNumbers());
                return true;
            }
        }
        return false;
    };
    while (!stream.NextLine())
    {
        const String& value = stream.GetValue();
        if (readFont())
            ;
        else if (stream.IsKey("Variable"))
            variableName = value;
        else if (ReadLanguageTextsProperties(stream, "Texte", texts))
            ;
        else if (profile.ReadProperties(stream, "Profil", &profileMode, true))
            ;
        else if (stream.IsKey("Affichage"))
        {
            if (stream.IsVersionAtLeast(1, 4, 1, 14))
                PropertyValues::ReadNumbers(value, {parts[0], titleLabel, titleVariable, titleNumber, parts[1],
                                                    parts[2], parts[3], parts[4]});
            else
                PropertyValues::ReadNumbers(value, {titleVariable, parts[1], parts[2], parts[3], parts[4]});
        }
        else if (stream.IsKey("Alignement"))
            chartPosition = Variant(value).ToInt();
        else if (stream.IsKey("Valeurs"))
            ReadValuesNumbers(values, value, !stream.IsVersionAtLeast(1, 3, 5, 4));
        else if (stream.IsKey(Literal("Décimales")))
            PropertyValues::ReadNumbers(value, {decimals, percentDecimals, grouping});
        else if (stream.IsKey("Nombres"))
            numberPattern = value;
        else if (formats.ReadKeyed(stream))
            ;
        else if (ReadStatisticRulesKeyed(stream, nullptr, rules))
            ;
        else if (stream.IsSection("Tableau"))
            ReadCardTableSection(*this, stream);
        else if (stream.IsSection("Graphique"))
            ReadCardChartSection(*this, stream, charts, [&] { return ReadMapProperties(stream); });
        else if (ReadCardOlderKey(*this, stream))
            ;
        else if (ReadCommonProperty(stream, link))
            ;
        else if (!stream.HasValue())
            stream.SkipSection();
        else
            ReadLegendProperty(stream, link);
    }
    charts.nominal = RenumberCardChart(charts.nominal, stream);
    charts.numeric = RenumberCardChart(charts.numeric, stream);
    ApplyCardChartNames(*this, charts, stream.IsVersionAtLeast(5, 0, 0, 95));
    FinishReading(stream.GetVersionNumbers(), link);
}

// The settings of the "graph" element that the tree nodes write too.
void VariableObject::WriteChartSettingsXML(XMLPropertyWriter& writer, bool style, const VariableObject* standard) const
{
    if (style || DiffersFrom(*this, standard, 61, 65))
    {
        writer.SetAttributeInt("style", relief);
        writer.SetAttributeInt("gradings", gradings);
        writer.SetAttributeInt("grid", grid);
        writer.SetAttributeInt("filled", filled);
        writer.SetAttributeInt("lineWidth", lineWidth);
        writer.WriteEmptyElement("options");
    }
    if (style || DiffersFrom(*this, standard, 66, 67))
    {
        writer.SetAttributeInt("fix", fixedWidthOn);
        writer.SetAttributeInt("w", fixedWidth);
        writer.WriteEmptyElement("width");
    }
    if (style || DiffersFrom(*this, standard, 68, 69))
    {
        writer.SetAttributeInt("fix", fixedHeightOn);
        writer.SetAttributeInt("h", fixedHeight);
        writer.WriteEmptyElement("height");
    }
    if (style || DiffersFrom(*this, standard, 70, 72))
    {
        writer.SetAttributeInt("fix", limitsOn);
        writer.SetAttributeDouble("min", limitMin);
        writer.SetAttributeDouble("max", limitMax);
        writer.WriteEmptyElement("limits");
    }
    if (style || DiffersFrom(*this, standard, 73, 75))
    {
        writer.SetAttributeInt("enable", targetOn);
        writer.SetAttributeDouble("value", targetValue);
        writer.SetAttributeInt("color", targetColour);
        writer.WriteEmptyElement("target");
    }
    if (style || DiffersFrom(*this, standard, 76, 78))
    {
        writer.SetAttributeInt("mode", GetDualMode());
        if (dualSplit != 0)
            writer.SetAttributeInt("median", dualSplit);
        writer.WriteEmptyElement("dual");
    }
    if (style || DiffersFrom(*this, standard, 79, 79))
    {
        writer.SetAttributeInt("joinNaN", joinNaN);
        writer.WriteEmptyElement("curve");
    }
    if (style || DiffersFrom(*this, standard, 80, 80))
        writer.WriteCDataElement("xgraph", libraryOptions);
    if (style || DiffersFrom(*this, standard, 81, 141) || palette.mode == 1)
        WritePaletteXML(writer, palette);
    if (style || DiffersFrom(*this, standard, 239, 243))
        writer.WriteText("f", CardNominalNumbers(*this));
    if (style || DiffersFrom(*this, standard, 244, 248))
        writer.WriteText("n", CardNumericNumbers(*this));
    if (style || DiffersFrom(*this, standard, 249, 249))
        writer.WriteText("medias", medias);
}

void VariableObject::WriteXML(XMLPropertyWriter& writer, bool style, bool)
{
    const VariableObject* standard = style ? nullptr : VariableDefaultCard(*this);
    BeginXMLBlock(writer, "variable", style);
    if (!style)
    {
        if (!variableName.IsEmpty())
            writer.WriteText("variable", variableName);
        if (parts[TextPart])
            WriteLanguageEntriesXML(writer, "text", texts);
        profile.WriteXML(writer, "profile", &profileMode, true);
        WriteRectangleXML(writer);
        WriteSelectionXML(writer);
    }
    WriteBorderXML(writer, style);
    if (style || DiffersFrom(*this, standard, 5, 10))
        writer.WriteFont("font1", font, &alignment, colour, &background);
    const std::pair<const char*, int> fontGroups[] = {{"font2", 0}, {"font3", 1}, {"font4", 3}, {"font5", 4},
                                                      {"font6", 2}};
    const int groupFirst[] = {18, 24, 30, 36, 42};
    for (const auto& [name, index] : fontGroups)
    {
        const int first = groupFirst[index];
        if (!style && !DiffersFrom(*this, standard, first, index == 4 ? 46 : first + 5))
            continue;
        const ResultsFontGroup& g = groups[index];
        writer.WriteFont(name, g.font, index == 4 ? nullptr : &g.alignment, g.colour, &g.background);
    }
    if (style || DiffersFrom(*this, standard, 142, 181))
    {
        writer.SetAttributeInt("name", parts[TitlePart]);
        writer.SetAttributeInt("label", titleLabel);
        writer.SetAttributeInt("variable", titleVariable);
        writer.SetAttributeInt("number", titleNumber);
        writer.SetAttributeInt("text", parts[TextPart]);
        writer.SetAttributeInt("values", parts[ValuesPart]);
        writer.SetAttributeInt("table", parts[TablePart]);
        writer.SetAttributeInt("graph", parts[ChartPart]);
        writer.WriteEmptyElement("content");
    }
    if (style || DiffersFrom(*this, standard, 60, 60))
        writer.WriteInt("graphpos", chartPosition);
    WriteStatisticRulesXML(writer, nullptr, rules, style, standard ? standard->rules : StatisticRules());
    if (style || DiffersFrom(*this, standard, 213, 226))
        writer.WriteText("values", ValuesNumbers(values));
    if (style || DiffersFrom(*this, standard, 47, 49))
        writer.WriteText("decimals", PropertyValues::WriteNumbers({decimals, percentDecimals, grouping}));
    if (style || DiffersFrom(*this, standard, 50, 50))
        writer.WriteText("numbers", numberPattern);
    formats.WriteXML(writer);
    if (TableSectionWanted(*this, standard, style))
    {
        writer.BeginElement("table");
        if ((style && !tableStyle.IsEmpty()) || DiffersFrom(*this, standard, 52, 57))
        {
            writer.SetAttributeString("id", tableStyle);
            for (int k = 0; k < 5; ++k)
                writer.SetAttributeInt("color" + Variant(k + 1).ToString(), tableColours[k]);
            writer.WriteEmptyElement("style");
        }
        if (style || DiffersFrom(*this, standard, 58, 58))
            writer.WriteText("columnswidth", columnWidths);
        if (style || DiffersFrom(*this, standard, 59, 59))
            writer.WriteInt("truncate", truncation);
        if (style || DiffersFrom(*this, standard, 227, 230))
            writer.WriteText("options", CardTableOptionsNumbers(*this));
        if (style || DiffersFrom(*this, standard, 231, 237))
            writer.WriteText("display", CardTableDisplayNumbers(*this));
        if (style || DiffersFrom(*this, standard, 238, 238))
            writer.WriteText("risk", PropertyValues::WriteNumbers({risk}));
        if (!style && referenceMode > 3 && !reference.IsEmpty())
            writer.WriteText("reference", reference);
        if (!style && referenceMode == 3)
            referenceProfile.WriteXML(writer, "profile", nullptr, true);
        writer.EndElement();
    }
    if (ChartSectionWanted(*this, standard, style))
    {
        writer.SetAttributeString("f", nominalChart);
        writer.SetAttributeString("n", numericChart);
        writer.BeginElement("graph");
        WriteChartSettingsXML(writer, style, standard);
        WriteOptionsXML(writer, style, standard);
        writer.EndElement();
    }
    writer.EndElement();
}

namespace
{

void ReadVariableGraphXML(VariableObject& c, XMLPropertyReader& reader)
{
    String f;
    String n;
    reader.GetAttributeString("f", f);
    reader.GetAttributeString("n", n);
    const bool names = reader.IsVersionAtLeast(5, 0, 0, 95);
    int nominal = -1;
    int numeric = -1;
    String model;
    if (!reader.EnterElement("graph"))
        return;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        const String& name = reader.GetStartName();
        String text;
        if (c.ReadChartFrameXML(reader, name))
            ;
        else if (name.Compare("xgraph", false) == 0)
        {
            reader.GetAttributeString("model", model);
            (void)reader.ReadElementCData("xgraph", c.libraryOptions);
        }
        else if (ReadPaletteXML(reader, c.palette))
            ;
        else if (reader.GetText("f", text))
        {
            int fifth = 0;
            PropertyValues::ReadNumbers(text, {nominal, c.chartLabels, c.chartValues, c.chartPercents, fifth});
            if (reader.IsVersionAtLeast(5, 0, 0, 91))
                c.chartLegend = fifth;
            else if (fifth != 0)
                c.dualDifference = 1;
        }
        else if (reader.GetText("n", text))
            PropertyValues::ReadNumbers(text, {numeric, c.boxValues, c.boxQuartiles, c.boxMean, c.deviationFactor});
        else if (reader.GetText("medias", text))
            c.medias = text;
        else
            (void)c.ReadOptionsXML(reader);
        reader.SkipElement();
    }
    if (names)
    {
        if (!f.IsEmpty())
            c.nominalChart = f;
        if (!n.IsEmpty())
            c.numericChart = n;
        return;
    }
    CardChartReading r;
    r.nominal = nominal;
    r.numeric = numeric;
    r.xgraphModel = model;
    ApplyCardChartNames(c, r, false);
}

} // namespace

Object* VariableObject::ReadXML(XMLPropertyReader& reader, bool probe)
{
    if (reader.GetStartName().Compare("variable", false) != 0)
        return nullptr;
    unsigned char style = 0;
    reader.GetAttributeBool("style", style);
    if (probe && !style)
        return new VariableObject(sheet, String(), KindVariableCard);
    if (!style)
        reader.GetAttributeString("id", id);
    if (!reader.EnterElement("variable"))
        return nullptr;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        const String& name = reader.GetStartName();
        String text;
        FontDescription description = font;
        if (name.Compare("content", false) == 0)
        {
            reader.GetAttributeInt("name", parts[TitlePart]);
            reader.GetAttributeInt("label", titleLabel);
            reader.GetAttributeInt("variable", titleVariable);
            reader.GetAttributeInt("number", titleNumber);
            reader.GetAttributeInt("text", parts[TextPart]);
            reader.GetAttributeInt("values", parts[ValuesPart]);
            reader.GetAttributeInt("table", parts[TablePart]);
            reader.GetAttributeInt("graph", parts[ChartPart]);
        }
        else if (reader.GetFont("font1", description, &alignment, colour, &background))
            font.Copy(description);
        else if (name.Compare("graph", false) == 0)
            ReadVariableGraphXML(*this, reader);
        else if (name.Compare("table", false) == 0 && reader.EnterElement("table"))
        {
            while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
            {
                String item;
                if (reader.GetStartName().Compare("style", false) == 0)
                {
                    reader.GetAttributeString("id", tableStyle);
                    for (int k = 0; k < 5; ++k)
                        reader.GetAttributeInt("color" + Variant(k + 1).ToString(), tableColours[k]);
                }
                else if (reader.GetText("columnswidth", item))
                    columnWidths = item;
                else if (reader.GetInt("truncate", truncation))
                    ;
                else if (reader.GetText("options", item))
                    ReadCardTableOptions(*this, item);
                else if (reader.GetText("display", item))
                    ReadCardTableDisplay(*this, item);
                else if (reader.GetText("risk", item))
                    risk = Variant(item).ToDouble();
                else if (reader.GetText("reference", item))
                    reference = item;
                else
                    (void)referenceProfile.ReadXML(reader, "profile", nullptr, true);
                reader.SkipElement();
            }
        }
        else if (reader.GetText("variable", text))
            variableName = text;
        else if (reader.GetText("values", text))
            ReadValuesNumbers(values, text, false);
        else if (reader.GetText("decimals", text))
            PropertyValues::ReadNumbers(text, {decimals, percentDecimals, grouping});
        else if (reader.GetText("numbers", text))
            numberPattern = text;
        else if (reader.GetInt("graphpos", chartPosition))
            ;
        else if (formats.ReadXML(reader) || ReadStatisticRulesXML(reader, nullptr, rules) ||
                 ReadLanguageTextsXML(reader, "text", texts) || profile.ReadXML(reader, "profile", &profileMode, true))
            ;
        else
        {
            const char* names[] = {"font2", "font3", "font6", "font4", "font5"};
            bool taken = false;
            for (int index = 0; index < 5 && !taken; ++index)
            {
                ResultsFontGroup& g = groups[index];
                FontDescription look = g.font;
                if (reader.GetFont(names[index], look, index == 4 ? nullptr : &g.alignment, g.colour, &g.background))
                {
                    g.font.Copy(look);
                    if (index == 1)
                        CopyOlderTableFont(*this, reader.GetVersionNumbers());
                    taken = true;
                }
            }
            if (!taken)
                (void)ReadCommonXML(reader);
        }
        reader.SkipElement();
    }
    return nullptr;
}
