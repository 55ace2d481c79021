// A tree node in both study-file syntaxes: the keyed section and the XML
// element "node", written against the sheet's default node. The variable
// card's members go under the variable card's keys; the question name and
// the factor-map options of the card are not kept for a node.
#include "objects/cards/tree/NodeObject.h"
#include "objects/cards/group/ResultsFontCopy.h"
#include "objects/cards/variable/VariableFileNumbers.h"
#include "objects/cards/variable/VariableSectionFiles.h"

#include "objects/ObjectServices.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/PropertyValues.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "study/LanguageTexts.h"
#include "study/StatisticRulesFiles.h"

namespace
{

struct NodeFontGroup
{
    const char* keyed;
    const char* xml;
    int group; // -1: the text font
    int first;
    int last;
};

const NodeFontGroup nodeFontGroups[] = {
    {"Police1", "font1", -1, 5, 10},
    {"Police2", "font2", ResultsObject::DescriptionGroup, 18, 23},
    {"Police3", "font3", ResultsObject::TableGroup, 24, 29},
    {"Police4", "font4", ResultsObject::ValuesGroup, 36, 41},
    {"Police5", "font5", ResultsObject::TotalsGroup, 42, 46},
    {"Police6", "font6", ResultsObject::ChartGroup, 30, 35},
};

const NodeObject* NodeDefaultNode(const NodeObject& node)
{
    const Object* standard = node.GetSheet() ? node.GetSheet()->GetDefaultObject(KindTreeNode) : nullptr;
    return standard != &node ? dynamic_cast<const NodeObject*>(standard) : nullptr;
}

bool NodeDiffers(const NodeObject& node, const NodeObject* standard, int first, int last)
{
    return !standard || !node.HasSameProperties(*standard, first, last);
}

String NodeValuesNumbers(const NodeObject& n)
{
    const VariableValues& v = n.values;
    return PropertyValues::WriteNumbers({v.showResponseRate, v.showMode, v.showDistinctValues, v.showMeanCount,
                                         v.showMean, v.showDeviation, v.showMedian, v.showMinMax, v.showSum,
                                         v.showPercentiles, v.showPercentileMean, v.lowPercentile,
                                         v.highPercentile, v.showNotes, n.showCount, n.showTotalPercent,
                                         n.showParentPercent, n.describeItem});
}

void ReadNodeValues(NodeObject& n, const String& text, bool older)
{
    VariableValues& v = n.values;
    if (older)
        PropertyValues::ReadNumbers(text, {v.showResponseRate, v.showMode, v.showMean, v.showDeviation,
                                           v.showMedian, v.showMinMax, v.showSum, v.showPercentiles,
                                           v.showPercentileMean, v.lowPercentile, v.highPercentile, n.showCount,
                                           n.showTotalPercent, n.showParentPercent, n.describeItem});
    else
        PropertyValues::ReadNumbers(text, {v.showResponseRate, v.showMode, v.showDistinctValues, v.showMeanCount,
                                           v.showMean, v.showDeviation, v.showMedian, v.showMinMax, v.showSum,
                                           v.showPercentiles, v.showPercentileMean, v.lowPercentile,
                                           v.highPercentile, v.showNotes, n.showCount, n.showTotalPercent,
                                           n.showParentPercent, n.describeItem});
}

bool NodeTableWanted(const NodeObject& n, const NodeObject* standard, bool style)
{
    return style || NodeDiffers(n, standard, 52, 59) || NodeDiffers(n, standard, 227, 238) || n.referenceMode == 3 ||
           (n.referenceMode > 3 && !n.reference.IsEmpty());
}

bool NodeChartWanted(const NodeObject& n, const NodeObject* standard, bool style)
{
    return style || NodeDiffers(n, standard, 61, 141) || NodeDiffers(n, standard, 239, 249) || n.palette.mode == 1;
}

// The parent as written: named only when the parent is written too.
void NodeParentReference(const NodeObject& n, bool selection, String& identifier, int& position)
{
    const NodeObject* parent = n.GetParentNode();
    if (!parent)
    {
        identifier = n.parentIdentifier;
        position = n.parentIndex;
        return;
    }
    identifier.Clear();
    position = -1;
    if (selection && !parent->selected)
        return;
    identifier = parent->id;
    position = n.GetSheet() ? n.GetSheet()->GetWrittenPosition(parent, selection) : -1;
}

// "Modalité" of files before 1.3.0.5: the question name, ";" and the index.
void ReadNodeOldItem(NodeObject& n, const String& value)
{
    const int semicolon = value.FindChar(';');
    n.describedName = semicolon >= 0 ? value.Left(semicolon) : value;
    n.describedIndex = semicolon >= 0 ? Variant(value.MidToEnd(semicolon + 1)).ToInt() : 0;
}

} // namespace

void NodeObject::WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool selection)
{
    const NodeObject* standard = style ? nullptr : NodeDefaultNode(*this);
    stream.BeginSection(section);
    if (!style)
    {
        WriteIdentityProperties(stream, false);
        String identifier;
        int position = -1;
        NodeParentReference(*this, selection, identifier, position);
        if (!identifier.IsEmpty())
            stream.WriteString("IDParent", identifier);
        if (position >= 0)
            stream.WriteInt("Parent", position);
        if (parts[TextPart])
            WriteLanguageEntriesProperties(stream, "Texte", texts);
        profile.WriteProperties(stream, "Profil", &profileMode, true);
        WriteRectangleProperty(stream);
        WriteSelectionProperty(stream);
    }
    if (style || NodeDiffers(*this, standard, 252, 253))
        stream.WriteIntAndText("Variable", illustrate, illustratingName);
    WriteBorderProperty(stream, style);
    for (const NodeFontGroup& f : nodeFontGroups)
    {
        if (!style && !NodeDiffers(*this, standard, f.first, f.last))
            continue;
        if (f.group < 0)
            stream.WriteFont(f.keyed, font, &alignment, colour, &background);
        else
        {
            const ResultsFontGroup& g = groups[f.group];
            stream.WriteFont(f.keyed, g.font, f.group == TotalsGroup ? nullptr : &g.alignment, g.colour,
                             &g.background);
        }
    }
    if (style || NodeDiffers(*this, standard, 142, 181))
        stream.WriteString("Affichage", CardDisplayNumbers(*this));
    if (style || NodeDiffers(*this, standard, 60, 60))
        stream.WriteInt("Alignement", chartPosition);
    WriteStatisticRulesKeyed(stream, nullptr, rules, style, standard ? standard->rules : StatisticRules());
    if (style || NodeDiffers(*this, standard, 213, 226) || NodeDiffers(*this, standard, 254, 257))
        stream.WriteString("Valeurs", NodeValuesNumbers(*this));
    if (style || NodeDiffers(*this, standard, 258, 259))
        stream.WriteIntAndText("Item", describedIndex, describedName);
    if (style || NodeDiffers(*this, standard, 47, 49))
        stream.WriteString(Literal("Décimales"), PropertyValues::WriteNumbers({decimals, percentDecimals, grouping}));
    if (style || NodeDiffers(*this, standard, 50, 50))
        stream.WriteString("Nombres", numberPattern);
    formats.WriteKeyed(stream);
    if (NodeTableWanted(*this, standard, style))
    {
        stream.BeginSection("Tableau");
        if ((style && !tableStyle.IsEmpty()) || (!style && NodeDiffers(*this, standard, 52, 57)))
        {
            stream.BeginSection("Style");
            stream.WriteString("ID", tableStyle);
            stream.WriteString("Couleurs", PropertyValues::WriteNumbers({tableColours[0], tableColours[1],
                                                                          tableColours[2], tableColours[3],
                                                                          tableColours[4]}));
            stream.EndSection();
        }
        if (style || NodeDiffers(*this, standard, 58, 58))
            stream.WriteString("LargeurColonnes", columnWidths);
        if (style || NodeDiffers(*this, standard, 59, 59))
            stream.WriteInt("Tronquer", truncation);
        if (style || NodeDiffers(*this, standard, 227, 230))
            stream.WriteString("Options", CardTableOptionsNumbers(*this));
        if (style || NodeDiffers(*this, standard, 231, 237))
            stream.WriteString("Affichage", CardTableDisplayNumbers(*this));
        if (style || NodeDiffers(*this, standard, 238, 238))
            stream.WriteDouble("Risque", risk);
        if (!style && referenceMode > 3 && !reference.IsEmpty())
            stream.WriteString(Literal("Référence"), reference);
        if (!style && referenceMode == 3)
            referenceProfile.WriteProperties(stream, "Profil", nullptr, true);
        stream.EndSection();
    }
    if (NodeChartWanted(*this, standard, style))
    {
        stream.BeginSection("Graphique");
        stream.WriteTwoStrings(Literal("Modèle"), nominalChart, numericChart);
        if (style || NodeDiffers(*this, standard, 61, 65))
            stream.WriteString("Options", PropertyValues::WriteNumbers({relief, gradings, grid, filled, lineWidth}));
        if (style || NodeDiffers(*this, standard, 66, 72))
            stream.WriteString("Taille", PropertyValues::WriteNumbers({fixedWidthOn, fixedWidth, fixedHeightOn,
                                                                        fixedHeight, limitsOn, limitMax, limitMin}));
        if (style || NodeDiffers(*this, standard, 73, 75))
            stream.WriteString("Cible", PropertyValues::WriteNumbers({targetOn, targetValue, targetColour}));
        if (style || NodeDiffers(*this, standard, 76, 78))
        {
            stream.WriteInt(Literal("SériesDouble"), GetDualMode());
            if (dualSplit != 0)
                stream.WriteInt(Literal("SériesDoubleMédiane"), dualSplit);
        }
        if (style || NodeDiffers(*this, standard, 79, 79))
            stream.WriteInt("RelierNaN", joinNaN);
        if (style || NodeDiffers(*this, standard, 80, 80))
        {
            stream.BeginSection("XGraph");
            stream.WriteString("Options", libraryOptions);
            stream.EndSection();
        }
        if (style || NodeDiffers(*this, standard, 81, 141) || palette.mode == 1)
            WritePaletteKeyed(stream, palette);
        if (style || NodeDiffers(*this, standard, 239, 243))
            stream.WriteString("Nominale", CardNominalNumbers(*this));
        if (style || NodeDiffers(*this, standard, 244, 248))
            stream.WriteString(Literal("Numérique"), CardNumericNumbers(*this));
        if (style || NodeDiffers(*this, standard, 249, 249))
            stream.WriteString("Medias", medias);
        stream.EndSection();
    }
    stream.EndSection();
}

void NodeObject::ReadProperties(PropertyInputStream& stream)
{
    LegacyLink link;
    CardChartReading charts;
    auto readFont = [&]() {
        for (const NodeFontGroup& f : nodeFontGroups)
        {
            ResultsFontGroup* g = f.group < 0 ? nullptr : &groups[f.group];
            FontDescription description = g ? g->font : font;
            const bool taken =
                g ? stream.GetFont(f.keyed, description, f.group == TotalsGroup ? nullptr : &g->alignment, g->colour,
                                   &g->background)
                  : stream.GetFont(f.keyed, description, &alignment, colour, &background);
            if (taken)
            {
                (g ? g->font : font).Copy(description);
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
        else if (stream.IsKey("IDParent"))
            parentIdentifier = value;
        else if (stream.IsKey("Parent"))
            parentIndex = Variant(value).ToInt();
        else if (stream.IsKey("Variable"))
            PropertyValues::SplitIntAndText(value, illustrate, illustratingName);
        else if (ReadLanguageTextsProperties(stream, "Texte", texts))
            ;
        else if (ReadCardOlderKey(*this, stream))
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
            ReadNodeValues(*this, value, !stream.IsVersionAtLeast(1, 3, 5, 4));
        else if (stream.IsVersionAtLeast(1, 3, 0, 5) && stream.IsKey("Item"))
            PropertyValues::SplitIntAndText(value, describedIndex, describedName);
        else if (!stream.IsVersionAtLeast(1, 3, 0, 5) && stream.IsKey(Literal("Modalité")))
            ReadNodeOldItem(*this, value);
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
            ReadCardChartSection(*this, stream, charts);
        else if (ReadCommonProperty(stream, link))
            ;
        else if (!stream.HasValue())
            stream.SkipSection();
        else
            ReadLegendProperty(stream, link);
    }
    if (!stream.IsVersionAtLeast(5, 0, 0, 89))
        CopyResultsFontGroup(groups[ChartGroup], groups[TableGroup], true);
    if (!stream.IsVersionAtLeast(1, 4, 1, 18))
        CopyResultsFontGroup(groups[ValuesGroup], groups[TableGroup], true);
    if (!stream.IsVersionAtLeast(5, 0, 0, 74))
        CopyResultsFontGroup(groups[TotalsGroup], groups[TableGroup], false);
    charts.nominal = RenumberCardChart(charts.nominal, stream);
    charts.numeric = RenumberCardChart(charts.numeric, stream);
    if (charts.xgraphModel.IsEmpty())
        charts.xgraphModel = "XGraph";
    ApplyCardChartNames(*this, charts, stream.IsVersionAtLeast(5, 0, 0, 95));
    FinishReading(stream.GetVersionNumbers(), link);
}

void NodeObject::WriteXML(XMLPropertyWriter& writer, bool style, bool selection)
{
    const NodeObject* standard = style ? nullptr : NodeDefaultNode(*this);
    BeginXMLBlock(writer, "node", style);
    if (!style)
    {
        String identifier;
        int position = -1;
        NodeParentReference(*this, selection, identifier, position);
        if (!identifier.IsEmpty())
            writer.WriteText("parentID", identifier);
        if (position >= 0)
            writer.WriteInt("parent", position);
        if (parts[TextPart])
            WriteLanguageEntriesXML(writer, "text", texts);
        profile.WriteXML(writer, "profile", &profileMode, true);
        WriteRectangleXML(writer);
        WriteSelectionXML(writer);
    }
    if (style || NodeDiffers(*this, standard, 252, 253))
        writer.WriteIntAndText("variable", illustrate, illustratingName);
    WriteBorderXML(writer, style);
    for (const NodeFontGroup& f : nodeFontGroups)
    {
        if (!style && !NodeDiffers(*this, standard, f.first, f.last))
            continue;
        if (f.group < 0)
            writer.WriteFont(f.xml, font, &alignment, colour, &background);
        else
        {
            const ResultsFontGroup& g = groups[f.group];
            writer.WriteFont(f.xml, g.font, f.group == TotalsGroup ? nullptr : &g.alignment, g.colour, &g.background);
        }
    }
    if (style || NodeDiffers(*this, standard, 142, 181) || NodeDiffers(*this, standard, 60, 60))
    {
        writer.SetAttributeInt("name", parts[TitlePart]);
        writer.SetAttributeInt("label", titleLabel);
        writer.SetAttributeInt("variable", titleVariable);
        writer.SetAttributeInt("number", titleNumber);
        writer.SetAttributeInt("text", parts[TextPart]);
        writer.SetAttributeInt("values", parts[ValuesPart]);
        writer.SetAttributeInt("table", parts[TablePart]);
        writer.SetAttributeInt("graph", parts[ChartPart]);
        if (style || NodeDiffers(*this, standard, 60, 60))
            writer.SetAttributeInt("graphpos", chartPosition);
        writer.WriteEmptyElement("content");
    }
    WriteStatisticRulesXML(writer, nullptr, rules, style, standard ? standard->rules : StatisticRules());
    if (style || NodeDiffers(*this, standard, 213, 226) || NodeDiffers(*this, standard, 254, 257))
        writer.WriteText("values", NodeValuesNumbers(*this));
    if (style || NodeDiffers(*this, standard, 258, 259))
        writer.WriteIntAndText("item", describedIndex, describedName);
    if (style || NodeDiffers(*this, standard, 47, 49))
        writer.WriteText("decimals", PropertyValues::WriteNumbers({decimals, percentDecimals, grouping}));
    if (style || NodeDiffers(*this, standard, 50, 50))
        writer.WriteText("numbers", numberPattern);
    formats.WriteXML(writer);
    if (NodeTableWanted(*this, standard, style))
    {
        writer.BeginElement("table");
        if ((style && !tableStyle.IsEmpty()) || (!style && NodeDiffers(*this, standard, 52, 57)))
        {
            writer.SetAttributeString("id", tableStyle);
            for (int k = 0; k < 5; ++k)
                writer.SetAttributeInt("color" + Variant(k + 1).ToString(), tableColours[k]);
            writer.WriteEmptyElement("style");
        }
        if (style || NodeDiffers(*this, standard, 58, 58))
            writer.WriteText("columnswidth", columnWidths);
        if (style || NodeDiffers(*this, standard, 59, 59))
            writer.WriteInt("truncate", truncation);
        if (style || NodeDiffers(*this, standard, 227, 230))
            writer.WriteText("options", CardTableOptionsNumbers(*this));
        if (style || NodeDiffers(*this, standard, 231, 237))
            writer.WriteText("display", CardTableDisplayNumbers(*this));
        if (style || NodeDiffers(*this, standard, 238, 238))
            writer.WriteText("risk", PropertyValues::WriteNumbers({risk}));
        if (!style && referenceMode > 3 && !reference.IsEmpty())
            writer.WriteText("reference", reference);
        if (!style && referenceMode == 3)
            referenceProfile.WriteXML(writer, "profile", nullptr, true);
        writer.EndElement();
    }
    if (NodeChartWanted(*this, standard, style))
    {
        writer.SetAttributeString("f", nominalChart);
        writer.SetAttributeString("n", numericChart);
        writer.BeginElement("graph");
        WriteChartSettingsXML(writer, style, standard);
        writer.EndElement();
    }
    writer.EndElement();
}

namespace
{

void ReadNodeGraphXML(NodeObject& n, XMLPropertyReader& reader)
{
    CardChartReading r;
    reader.GetAttributeString("f", r.nominalName);
    reader.GetAttributeString("n", r.numericName);
    if (!reader.EnterElement("graph"))
        return;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        const String& name = reader.GetStartName();
        String text;
        if (n.ReadChartFrameXML(reader, name))
            ;
        else if (name.Compare("xgraph", false) == 0)
        {
            if (!reader.IsVersionAtLeast(5, 0, 0, 95))
                reader.GetAttributeString("model", r.xgraphModel);
            (void)reader.ReadElementCData("xgraph", n.libraryOptions);
        }
        else if (ReadPaletteXML(reader, n.palette))
            ;
        else if (reader.GetText("f", text))
        {
            int fifth = 0;
            PropertyValues::ReadNumbers(text, {r.nominal, n.chartLabels, n.chartValues, n.chartPercents, fifth});
            if (reader.IsVersionAtLeast(5, 0, 0, 91))
                n.chartLegend = fifth;
            else if (fifth != 0)
            {
                n.dualDifference = 1;
                n.dualTwoParts = 0;
            }
        }
        else if (reader.GetText("n", text))
            PropertyValues::ReadNumbers(text, {r.numeric, n.boxValues, n.boxQuartiles, n.boxMean, n.deviationFactor});
        else if (reader.GetText("medias", text))
            n.medias = text;
        reader.SkipElement();
    }
    if (r.xgraphModel.IsEmpty())
        r.xgraphModel = "XGraph";
    ApplyCardChartNames(n, r, reader.IsVersionAtLeast(5, 0, 0, 95));
}

void ReadNodeTableXML(NodeObject& n, XMLPropertyReader& reader)
{
    if (!reader.EnterElement("table"))
        return;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        String item;
        if (reader.GetStartName().Compare("style", false) == 0)
        {
            reader.GetAttributeString("id", n.tableStyle);
            for (int k = 0; k < 5; ++k)
                reader.GetAttributeInt("color" + Variant(k + 1).ToString(), n.tableColours[k]);
        }
        else if (reader.GetText("columnswidth", item))
            n.columnWidths = item;
        else if (reader.GetInt("truncate", n.truncation))
            ;
        else if (reader.GetText("options", item))
            ReadCardTableOptions(n, item);
        else if (reader.GetText("display", item))
            ReadCardTableDisplay(n, item);
        else if (reader.GetText("risk", item))
            n.risk = Variant(item).ToDouble();
        else if (reader.GetText("reference", item))
            n.reference = item;
        else
            (void)n.referenceProfile.ReadXML(reader, "profile", nullptr, true);
        reader.SkipElement();
    }
}

} // namespace

Object* NodeObject::ReadXML(XMLPropertyReader& reader, bool probe)
{
    if (reader.GetStartName().Compare("node", false) != 0)
        return nullptr;
    unsigned char style = 0;
    reader.GetAttributeBool("style", style);
    if (probe && !style)
        return new NodeObject(sheet, nullptr);
    if (!style)
        reader.GetAttributeString("id", id);
    if (!reader.EnterElement("node"))
        return nullptr;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        const String& name = reader.GetStartName();
        String text;
        bool taken = false;
        for (const NodeFontGroup& f : nodeFontGroups)
        {
            if (taken)
                break;
            ResultsFontGroup* g = f.group < 0 ? nullptr : &groups[f.group];
            FontDescription look = g ? g->font : font;
            taken = g ? reader.GetFont(f.xml, look, f.group == TotalsGroup ? nullptr : &g->alignment, g->colour,
                                       &g->background)
                      : reader.GetFont(f.xml, look, &alignment, colour, &background);
            if (taken)
                (g ? g->font : font).Copy(look);
        }
        if (taken)
            ;
        else if (name.Compare("content", false) == 0)
        {
            reader.GetAttributeInt("name", parts[TitlePart]);
            reader.GetAttributeInt("label", titleLabel);
            reader.GetAttributeInt("variable", titleVariable);
            reader.GetAttributeInt("number", titleNumber);
            reader.GetAttributeInt("text", parts[TextPart]);
            reader.GetAttributeInt("values", parts[ValuesPart]);
            reader.GetAttributeInt("table", parts[TablePart]);
            reader.GetAttributeInt("graph", parts[ChartPart]);
            reader.GetAttributeInt("graphpos", chartPosition);
        }
        else if (name.Compare("graph", false) == 0)
            ReadNodeGraphXML(*this, reader);
        else if (name.Compare("table", false) == 0)
            ReadNodeTableXML(*this, reader);
        else if (reader.GetText("parentID", text))
            parentIdentifier = text;
        else if (reader.GetInt("parent", parentIndex))
            ;
        else if (reader.GetText("variable", text))
            PropertyValues::SplitIntAndText(text, illustrate, illustratingName);
        else if (reader.GetText("item", text))
            PropertyValues::SplitIntAndText(text, describedIndex, describedName);
        else if (reader.GetText("values", text))
            ReadNodeValues(*this, text, false);
        else if (reader.GetText("decimals", text))
            PropertyValues::ReadNumbers(text, {decimals, percentDecimals, grouping});
        else if (reader.GetText("numbers", text))
            numberPattern = text;
        else if (formats.ReadXML(reader) || ReadStatisticRulesXML(reader, nullptr, rules) ||
                 ReadLanguageTextsXML(reader, "text", texts) || profile.ReadXML(reader, "profile", &profileMode, true))
            ;
        else
            (void)ReadCommonXML(reader);
        reader.SkipElement();
    }
    return nullptr;
}
