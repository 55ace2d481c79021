// A tree node in both study-file syntaxes: the keyed section and the XML
// element "node", written against the sheet's default node. The variable
// card's members go under the variable card's keys; the question name and
// the factor-map options of the card are not kept for a node.
#include "objects/cards/tree/NodeObject.h"
#include "objects/cards/group/ResultsFontCopy.h"
#include "objects/cards/variable/VariableFileNumbers.h"
#include "objects/cards/variable/VariableSectionFiles.h"

#include "objects/ObjectServices.h"
#include "objects/results/WrittenRanges.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/PropertyValues.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "study/LanguageTexts.h"
#include "study/files/StatisticRulesFiles.h"

namespace
{

// The numbers are known by position alone, so this order is the file format. ReadNodeValues must
// list the same 18 in the same order, and both syntaxes depend on it.
String NodeValuesNumbers(const NodeObject& n)
{
    const VariableValues& v = n.values;
    return PropertyValues::WriteNumbers({v.showResponseRate, v.showMode, v.showDistinctValues, v.showMeanCount,
                                         v.showMean, v.showDeviation, v.showMedian, v.showMinMax, v.showSum,
                                         v.showPercentiles, v.showPercentileMean, v.lowPercentile,
                                         v.highPercentile, v.showNotes, n.showCount, n.showTotalPercent,
                                         n.showParentPercent, n.describeItem});
}

// Lists from older files hold 15 numbers, without the distinct values, the mean count and the
// notes. Read with the newer layout, their third number, the mean switch, would land in
// showDistinctValues and shift what follows.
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

// Palette mode 1 asks for the chart section even when no setting in the two ranges needs writing.
bool NodeChartWanted(const NodeObject& n, const WrittenRanges& writes)
{
    return writes(61, 141) || writes(239, 249) || n.palette.mode == 1;
}

// The parent as written: named only when the parent is written too.
void NodeParentReference(const NodeObject& n, bool selection, String& identifier, int& position)
{
    // With no parent object linked, the identifier and index held by the node are written back as
    // they are, so the reference survives a save.
    const NodeObject* parent = n.GetParentNode();
    if (!parent)
    {
        identifier = n.parentIdentifier;
        position = n.parentIndex;
        return;
    }
    identifier.Clear();
    position = -1;
    // When only the selection is written and the parent is not in it, the cleared identifier and
    // -1 remain, and the callers then write no parent at all.
    if (selection && !parent->selected)
        return;
    identifier = parent->id;
    // The position counts among the nodes being written, so it can differ from the parent's place
    // in the sheet when only a selection is saved.
    position = n.GetSheet() ? n.GetSheet()->GetWrittenPosition(parent, selection) : -1;
}

// "Modalité" of files before 1.3.0.5: the question name, ";" and the index.
void ReadNodeOldItem(NodeObject& n, const String& value)
{
    // "Q5;2" gives the name "Q5" and the index 2; without a semicolon the whole value is the name
    // and the index is 0.
    const int semicolon = value.FindChar(';');
    n.describedName = semicolon >= 0 ? value.Left(semicolon) : value;
    n.describedIndex = semicolon >= 0 ? Variant(value.MidToEnd(semicolon + 1)).ToInt() : 0;
}

} // namespace

// Writes the node as one section with the table and chart sections nested inside. A style carries
// no identity, parent, texts, profile, rectangle or selection, because those belong to one
// particular node.
void NodeObject::WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool selection)
{
    // A style has no default node to be compared with, so the pointer is null and WrittenRanges is
    // told through its last argument.
    const NodeObject* standard = style ? nullptr : DefaultCardOf(*this, KindTreeNode);
    const WrittenRanges writes(*this, standard, style);
    stream.BeginSection(section);
    if (!style)
    {
        WriteIdentityProperties(stream, false);
        String identifier;
        int position = -1;
        NodeParentReference(*this, selection, identifier, position);
        // An empty identifier and a negative position mean that there is nothing to refer to, and
        // their keys are left out.
        if (!identifier.IsEmpty())
            stream.WriteString("IDParent", identifier);
        if (position >= 0)
            stream.WriteInt("Parent", position);
        // The texts are written only while the text part is on; with the part off, the section
        // holds none of them.
        if (parts[TextPart])
            WriteLanguageEntriesProperties(stream, "Texte", texts);
        profile.WriteProperties(stream, "Profil", &profileMode, true);
        WriteRectangleProperty(stream);
        WriteSelectionProperty(stream);
    }
    if (writes(252, 253))
        stream.WriteIntAndText("Variable", illustrate, illustratingName);
    WriteBorderProperty(stream, style);
    WriteFontsKeyed(stream, writes);
    if (writes(142, 181))
        stream.WriteString("Affichage", CardDisplayNumbers(*this));
    if (writes(60, 60))
        stream.WriteInt("Alignement", chartPosition);
    // The rules are compared with those of the default node, or with freshly built rules when
    // there is none.
    WriteStatisticRulesKeyed(stream, nullptr, rules, style, standard ? standard->rules : StatisticRules());
    // The list mixes settings from two ranges, so a difference in either one writes all 18
    // numbers.
    if (writes(213, 226) || writes(254, 257))
        stream.WriteString("Valeurs", NodeValuesNumbers(*this));
    if (writes(258, 259))
        stream.WriteIntAndText("Item", describedIndex, describedName);
    WriteNumberSettingsKeyed(stream, writes);
    if (WritesTableSection(writes))
    {
        stream.BeginSection("Tableau");
        WriteTableSectionKeyed(stream, writes, false);
        stream.EndSection();
    }
    // The chart section is nested, so it must be closed before the node's own section ends.
    if (NodeChartWanted(*this, writes))
    {
        stream.BeginSection("Graphique");
        WriteChartSectionKeyed(stream, writes);
        stream.EndSection();
    }
    stream.EndSection();
}

// Reads the section key by key, each line going to the first branch that accepts it. Some values
// can be settled only when the whole section is known, so fonts, chart numbers and links are
// completed after the loop.
void NodeObject::ReadProperties(PropertyInputStream& stream)
{
    // The link and the chart choices are gathered here during the loop and applied to the card at
    // the end.
    LegacyLink link;
    CardChartReading charts;
    // The flag that ReadFontKeyed sets is not needed for a node, so the wrapper drops it and keeps
    // only whether the line was taken.
    auto readFont = [&]() {
        bool table = false;
        return ReadFontKeyed(stream, table);
    };
    // NextLine returns true at the end, hence the negation. In the last branches, a line without a
    // value is taken as an unknown section and skipped whole, so its keys are not read as the
    // node's own; a remaining key with a value goes to the legend reader.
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
            ReadCardDisplay(*this, stream);
        else if (stream.IsKey("Alignement"))
            chartPosition = Variant(value).ToInt();
        else if (stream.IsKey("Valeurs"))
            ReadNodeValues(*this, value, !stream.IsVersionAtLeast(1, 3, 5, 4));
        else if (stream.IsVersionAtLeast(1, 3, 0, 5) && stream.IsKey("Item"))
            PropertyValues::SplitIntAndText(value, describedIndex, describedName);
        else if (!stream.IsVersionAtLeast(1, 3, 0, 5) && stream.IsKey(Literal("Modalité")))
            ReadNodeOldItem(*this, value);
        else if (ReadNumberSettingsKeyed(stream))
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
    // The chart numbers are converted for the file's version before ApplyCardChartNames uses them.
    charts.nominal = RenumberCardChart(charts.nominal, stream);
    charts.numeric = RenumberCardChart(charts.numeric, stream);
    // A file that names no model gets "XGraph".
    if (charts.xgraphModel.IsEmpty())
        charts.xgraphModel = "XGraph";
    ApplyCardChartNames(*this, charts, stream.IsVersionAtLeast(5, 0, 0, 95));
    // Comes last because it needs the link that the common and legend keys filled in during the
    // loop.
    FinishReading(stream.GetVersionNumbers(), link);
}

// Follows the same conditions as WriteProperties, so both syntaxes save the same settings. A
// setting added to one writer has to be added to the other and to both readers.
void NodeObject::WriteXML(XMLPropertyWriter& writer, bool style, bool selection)
{
    const NodeObject* standard = style ? nullptr : DefaultCardOf(*this, KindTreeNode);
    const WrittenRanges writes(*this, standard, style);
    BeginXMLBlock(writer, "node", style);
    if (!style)
    {
        String identifier;
        int position = -1;
        // Shared with the keyed writer, so both syntaxes name the parent under the same rules.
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
    if (writes(252, 253))
        writer.WriteIntAndText("variable", illustrate, illustratingName);
    WriteBorderXML(writer, style);
    WriteFontsXML(writer, writes);
    // A difference in either range writes the whole set of part switches, while the chart position
    // is added only when its own range asks for it.
    if (writes(142, 181) || writes(60, 60))
    {
        // Attributes are set before the element they belong to is written, so these calls must
        // stay ahead of WriteEmptyElement.
        writer.SetAttributeInt("name", parts[TitlePart]);
        writer.SetAttributeInt("label", titleLabel);
        writer.SetAttributeInt("variable", titleVariable);
        writer.SetAttributeInt("number", titleNumber);
        writer.SetAttributeInt("text", parts[TextPart]);
        writer.SetAttributeInt("values", parts[ValuesPart]);
        writer.SetAttributeInt("table", parts[TablePart]);
        writer.SetAttributeInt("graph", parts[ChartPart]);
        if (writes(60, 60))
            writer.SetAttributeInt("graphpos", chartPosition);
        writer.WriteEmptyElement("content");
    }
    WriteStatisticRulesXML(writer, nullptr, rules, style, standard ? standard->rules : StatisticRules());
    // The same list as in the keyed syntax, so a change to NodeValuesNumbers alters both formats.
    if (writes(213, 226) || writes(254, 257))
        writer.WriteText("values", NodeValuesNumbers(*this));
    if (writes(258, 259))
        writer.WriteIntAndText("item", describedIndex, describedName);
    WriteNumberSettingsXML(writer, writes);
    if (WritesTableSection(writes))
    {
        writer.BeginElement("table");
        WriteTableSectionXML(writer, writes, false);
        writer.EndElement();
    }
    if (NodeChartWanted(*this, writes))
    {
        // The two chart names are attributes of "graph" and must be set before BeginElement opens
        // it.
        writer.SetAttributeString("f", nominalChart);
        writer.SetAttributeString("n", numericChart);
        writer.BeginElement("graph");
        WriteChartSettingsXML(writer, writes);
        writer.EndElement();
    }
    // Closes the "node" element opened by BeginXMLBlock.
    writer.EndElement();
}

namespace
{

// Reads the chart names from attributes and the chart settings from child elements, gathering the
// choices in a local record that is applied to the node at the end.
void ReadNodeGraphXML(NodeObject& n, XMLPropertyReader& reader)
{
    CardChartReading r;
    // "f" and "n" occur both as attributes holding names and as child elements holding numbers.
    // The attributes have to be read before the element is entered.
    reader.GetAttributeString("f", r.nominalName);
    reader.GetAttributeString("n", r.numericName);
    if (!reader.EnterElement("graph"))
        return;
    // PopClosedElement is tested on both sides of ReadNode, so the loop ends when the element is
    // already closed as well as when the node just read closes it.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        String text;
        if (n.ReadCommonChartXML(reader, reader.GetStartName(), &r.xgraphModel))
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
        // Runs for each child, taken or not, so an unknown element is passed over before the next
        // one is read.
        reader.SkipElement();
    }
    if (r.xgraphModel.IsEmpty())
        r.xgraphModel = "XGraph";
    // Applied after the loop, when names, numbers and model are all known, whatever order the
    // children came in.
    ApplyCardChartNames(n, r, reader.IsVersionAtLeast(5, 0, 0, 95));
}

} // namespace

// Returns an object only when probing an element that is not a style: a new, still unread node on
// the same sheet. Otherwise the content goes into this object and the result is null, so null does
// not mean failure; an element with another name also gives null.
Object* NodeObject::ReadXML(XMLPropertyReader& reader, bool probe)
{
    if (reader.GetStartName().Compare("node", false) != 0)
        return nullptr;
    unsigned char style = 0;
    reader.GetAttributeBool("style", style);
    // Returns before the element is entered, leaving its content for a later read. A style is not
    // created this way: even when probing, it is read into this object.
    if (probe && !style)
        return new NodeObject(sheet, nullptr);
    // A style has no identifier, so this object's id is left alone.
    if (!style)
        reader.GetAttributeString("id", id);
    if (!reader.EnterElement("node"))
        return nullptr;
    // Children may come in any order, and unknown ones are skipped. The "values" list is read with
    // the 18-number layout whatever the file's version.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        const String& name = reader.GetStartName();
        String text;
        bool table = false;
        // Font elements are tried first; the flag they set is not used afterwards.
        const bool taken = ReadFontXML(reader, table);
        if (taken)
            ;
        else if (name.Compare("content", false) == 0)
        {
            ReadCardContentXML(*this, reader);
            // The chart position is an attribute of "content" and is read here, together with the
            // part switches, before the element is skipped.
            reader.GetAttributeInt("graphpos", chartPosition);
        }
        else if (name.Compare("graph", false) == 0)
            ReadNodeGraphXML(*this, reader);
        else if (name.Compare("table", false) == 0)
        {
            // The table's children are read only if the element can be entered; its settings then
            // go straight into this node.
            if (reader.EnterElement("table"))
                ReadCardTableElements(*this, reader);
        }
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
        else if (ReadNumberSettingsXML(reader) || ReadStatisticRulesXML(reader, nullptr, rules) ||
                 ReadLanguageTextsXML(reader, "text", texts) || profile.ReadXML(reader, "profile", &profileMode, true))
            ;
        else
            (void)ReadCommonXML(reader);
        // Moves past the current child, whichever branch handled it, so that the next ReadNode
        // starts at its sibling.
        reader.SkipElement();
    }
    return nullptr;
}
