// A compound card in both study-file syntaxes: the keyed section and the XML
// element "compound", written against the sheet's default compound card;
// and the definition exchanged with the compound-table editor.
#include "objects/cards/compound/CompoundObject.h"

#include "objects/ObjectServices.h"
#include "objects/results/WrittenRanges.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/PropertyValues.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "study/files/StatisticRulesFiles.h"

namespace
{

// Besides the numbered properties, map texts or a map fitting of 2 are enough to ask for the chart
// section, since no range tested here stands for them.
bool CompoundGraphWanted(const CompoundObject& c, const WrittenRanges& writes)
{
    return writes(61, 141) || writes(232, 237) || writes(147, 178) || c.map.HasTexts() || c.map.fitting == 2;
}

bool CompoundTableWanted(const WrittenRanges& writes)
{
    return writes(52, 59) || writes(230, 231);
}

// The order of these five numbers is the file format: both graph readers take them back by
// position. The kind is worked out from the model name, so a reader that goes by number still gets
// a chart.
String CompoundDisplayNumbers(const CompoundObject& c)
{
    return PropertyValues::WriteNumbers(
        {CompoundObject::ChartKindOfName(c.model), c.chartLabels, c.chartValues, c.chartLegend, c.chartValuesInBars});
}

// What a file says of the chart model until the block ends.
struct CompoundChartReading
{
    // Empty until a model name is read.
    String name;
    // Zero means that no kind was read, and leaves the card's model alone.
    int kind = 0;
};

// Settles the model once the whole block is read. With byName a name wins and the number serves
// only when the name is empty; without it the name is ignored, so kind 3 gives "bar0" whatever the
// name says. A kind outside 1 to 11 empties the model, and a block that gives neither leaves it
// unchanged.
void ApplyCompoundChartReading(CompoundObject& c, const CompoundChartReading& r, bool byName)
{
    if (byName && !r.name.IsEmpty())
        c.model = r.name;
    else if (r.kind != 0)
        c.model = CompoundObject::ChartNameOfKind(r.kind);
    c.modelByName = byName ? 1 : 0;
}

} // namespace

// ---- keyed form ------------------------------------------------------------

namespace
{

// Writes one axis as a section holding either the variable or the profiles, never both, followed
// by the rules measured against the reference.
void WriteCompoundAxisKeyed(PropertyOutputStream& stream, const String& section, int mode, const String& variable,
                            const Profiles& profiles, const StatisticRules& rules, const StatisticRules& reference)
{
    stream.BeginSection(section);
    // Mode and name share one value: mode 1 with variable Q5 is written as "1 Q5". The reader cuts
    // at the first blank, so a name may itself contain blanks.
    if (mode != 0)
        stream.WriteString("Variable", Variant(mode).ToString() + " " + variable);
    else
        profiles.WriteProperties(stream, "Profiles");
    WriteStatisticRulesKeyed(stream, nullptr, rules, false, reference);
    stream.EndSection();
}

// Adds to the profiles it is given and sets mode, variable and rules only when their lines occur.
// NextLine returns true at the end of the section, which is why the loops run while it is false.
void ReadCompoundAxisKeyed(PropertyInputStream& stream, int& mode, String& variable, Profiles& profiles,
                           StatisticRules& rules)
{
    if (!stream.IsVersionAtLeast(5, 0, 0, 5))
    {
        while (!stream.NextLine())
        {
            // The profile belongs to this pointer until the list takes it over through release, so
            // one that could not be read is freed at the end of the turn.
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
            // Without a blank the whole value is the mode and the variable becomes empty.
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

// Writes the "Tableau" section. Its "Options" line carries two numbers, written together as soon
// as either property is wanted, because they are read back by position.
void WriteCompoundTableKeyed(const CompoundObject& c, PropertyOutputStream& stream, const WrittenRanges& writes)
{
    stream.BeginSection("Tableau");
    c.WriteTableSettingsKeyed(stream, writes, true);
    if (writes(230, 231))
        stream.WriteString("Options", PropertyValues::WriteNumbers({c.tableOptions, c.percentMode}));
    stream.EndSection();
}

// Writes the "Graphique" section. The standard card is passed on to WriteOptions only; the other
// lines go by the ranges already worked out from it.
void WriteCompoundGraphKeyed(const CompoundObject& c, const CompoundObject* standard, PropertyOutputStream& stream,
                             const WrittenRanges& writes)
{
    stream.BeginSection("Graphique");
    if (writes(232, 232))
        stream.WriteString(Literal("Modèle"), c.model);
    c.WriteCommonChartKeyed(stream, writes, false);
    // The range starts at 232, the model, because the first number of this line is derived from
    // it: a changed model must bring the line along even if the four display numbers are
    // unchanged.
    if (writes(232, 236))
        stream.WriteString("Affichage", CompoundDisplayNumbers(c));
    if (writes(237, 237))
        stream.WriteInt("Transpose", c.transpose);
    c.WriteOptions(stream, writes.IsStyle(), standard);
    stream.EndSection();
}

// "Options" here means the table's own numbers, not the card's line of the same name, which
// ReadProperties takes at the outer level.
void ReadCompoundTableKeyed(CompoundObject& c, PropertyInputStream& stream)
{
    while (!stream.NextLine())
    {
        const String& item = stream.GetValue();
        if (c.ReadTableSettingsKeyed(stream))
            ;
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

// Reads the chart section into the card, except for the model name and kind. Those are only
// gathered in chart, because the choice between them depends on the file version and is made after
// the whole card is read.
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
                // The second and third numbers of this layout are read and dropped; they are
                // needed so that the fourth one lands in filled.
                int second = 0;
                int third = 0;
                PropertyValues::ReadNumbers(item, {c.relief, second, third, c.filled});
            }
            else
                PropertyValues::ReadNumbers(item, {c.relief, c.gradings, c.grid, c.filled, c.lineWidth});
        }
        else if (stream.IsVersionAtLeast(1, 4, 1, 18) && c.ReadChartFrameKeyed(stream))
            ;
        else if (stream.IsKey("Affichage"))
        {
            PropertyValues::ReadNumbers(item, {chart.kind, c.chartLabels, c.chartValues, c.chartLegend,
                                               c.chartValuesInBars});
            if (!stream.IsVersionAtLeast(1, 4, 2, 14) && chart.kind > 6)
                ++chart.kind;
        }
        else if (stream.IsKey("Transpose"))
            c.transpose = Variant(item).ToInt();
        else if (c.ReadChartLibraryKeyed(stream, nullptr) || ReadPaletteKeyed(stream, c.palette))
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
        // Only the font and the two colours are taken over; whatever else the totals group holds
        // stays as it was.
        ResultsFontGroup& totals = c.groups[ResultsObject::TotalsGroup];
        totals.font = table.font;
        totals.colour = table.colour;
        totals.background = table.background;
    }
}

// True when the current line was a font line, which ends the chain of tests in ReadProperties.
// Only the table font is passed on to other groups.
bool ReadCompoundFontKeyed(CompoundObject& c, PropertyInputStream& stream)
{
    bool table = false;
    if (!c.ReadFontKeyed(stream, table))
        return false;
    if (table)
        SpreadOlderTableFont(c, stream);
    return true;
}

} // namespace

// Writes the card as a keyed section. As a style it leaves out identity, names, axes, cells and
// selection, and compares with no default card; otherwise the optional lines are held against the
// sheet's default compound card. ReadProperties is the counterpart, and several values depend on
// both sides using the same order of numbers.
void CompoundObject::WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool)
{
    const CompoundObject* standard = style ? nullptr : DefaultCardOf(*this, KindCompoundTable);
    const WrittenRanges writes(*this, standard, style);
    // Plain rules, which the axes are compared with when there is no default card.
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
        // The texts go into the file only while the text part is shown.
        if (parts[TextPart])
            WriteLanguageEntriesProperties(stream, "Texte", texts);
        profile.WriteProperties(stream, "Profil", &profileMode, true);
        WriteRectangleProperty(stream);
        WriteSelectionProperty(stream);
    }
    WriteBorderProperty(stream, style);
    WriteFontsKeyed(stream, writes);
    // A change in any of the five flags writes all of them, since they are told apart only by
    // position.
    if (writes(142, 146))
        stream.WriteString("Affichage", PropertyValues::WriteNumbers({parts[0], parts[1], parts[2], parts[3], parts[4]}));
    if (writes(60, 60))
        stream.WriteInt("Alignement", chartPosition);
    if (writes(179, 179))
        stream.WriteInt("Valeurs", valuesMode);
    WriteNumberSettingsKeyed(stream, writes);
    if (CompoundTableWanted(writes))
        WriteCompoundTableKeyed(*this, stream, writes);
    if (CompoundGraphWanted(*this, writes))
        WriteCompoundGraphKeyed(*this, standard, stream, writes);
    stream.EndSection();
}

// Offers each line to one reader after another; the first that accepts it ends the chain, so the
// order of the tests matters. "Options" and "Affichage" occur here and inside the nested sections
// with different meanings, which is why each section has its own reader.
void CompoundObject::ReadProperties(PropertyInputStream& stream)
{
    // Filled by the common and legend lines and used only by FinishReading, after the last line.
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
        else if (ReadNumberSettingsKeyed(stream))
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

// Writes the same choice of variable or profiles as the keyed form, but with mode and variable as
// two attributes instead of one joined value.
void WriteCompoundAxisXML(XMLPropertyWriter& writer, const String& element, int mode, const String& variable,
                          const Profiles& profiles, const StatisticRules& rules, const StatisticRules& reference)
{
    writer.BeginElement(element);
    if (mode != 0)
    {
        // Attributes are set before the element that carries them: these two belong to the empty
        // "variable" element, where ReadCompoundAxisXML looks for them.
        writer.SetAttributeInt("mode", mode);
        writer.SetAttributeString("variable", variable);
        writer.WriteEmptyElement("variable");
    }
    else
        profiles.WriteXML(writer, "profiles");
    WriteStatisticRulesXML(writer, nullptr, rules, false, reference);
    writer.EndElement();
}

// Does nothing when the element cannot be entered, so mode, variable, profiles and rules keep
// their values. Profiles found are added to those already in the list.
void ReadCompoundAxisXML(XMLPropertyReader& reader, const String& element, int& mode, String& variable,
                         Profiles& profiles, StatisticRules& rules)
{
    if (!reader.EnterElement(element))
        return;
    // The end of the element is tested on both sides of ReadNode: before it, so that nothing
    // beyond the end is read, and after it, so that the node that closes the element is not
    // handled as a child. The other loops over children follow the same pattern.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        if (reader.GetStartName().Compare("variable", false) == 0)
        {
            reader.GetAttributeInt("mode", mode);
            reader.GetAttributeString("variable", variable);
        }
        else if (!profiles.ReadXML(reader, "profiles"))
            (void)ReadStatisticRulesXML(reader, nullptr, rules);
        // Runs for every child, known or not, so that the next turn starts after it.
        reader.SkipElement();
    }
}

void WriteCompoundTableXML(const CompoundObject& c, XMLPropertyWriter& writer, const WrittenRanges& writes)
{
    writer.BeginElement("table");
    c.WriteTableSettingsXML(writer, writes, true);
    if (writes(230, 231))
        writer.WriteText("options", PropertyValues::WriteNumbers({c.tableOptions, c.percentMode}));
    writer.EndElement();
}

// Writes the "graph" element with the children that ReadCompoundGraphXML looks for.
void WriteCompoundGraphXML(const CompoundObject& c, const CompoundObject* standard, XMLPropertyWriter& writer,
                           const WrittenRanges& writes)
{
    // Set before BeginElement so that it becomes an attribute of "graph". It is written whenever
    // the element is, whereas the keyed form writes the model only if property 232 is wanted.
    writer.SetAttributeString("model", c.model);
    writer.BeginElement("graph");
    c.WriteCommonChartXML(writer, writes, false);
    if (writes(232, 236))
        writer.WriteText("display", CompoundDisplayNumbers(c));
    if (writes(237, 237))
        writer.WriteInt("transpose", c.transpose);
    c.WriteOptionsXML(writer, writes.IsStyle(), standard);
    writer.EndElement();
}

// Takes the options as two numbers in every version; the layout with three exists only in the
// keyed reader.
void ReadCompoundTableXML(CompoundObject& c, XMLPropertyReader& reader)
{
    if (!reader.EnterElement("table"))
        return;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        String item;
        if (c.ReadTableSettingsXML(reader))
            ;
        else if (reader.GetText("options", item))
            PropertyValues::ReadNumbers(item, {c.tableOptions, c.percentMode});
        reader.SkipElement();
    }
}

void ReadCompoundGraphXML(CompoundObject& c, XMLPropertyReader& reader, CompoundChartReading& chart)
{
    // The name is read while the reader still stands on "graph". It is therefore kept even if the
    // element cannot be entered.
    reader.GetAttributeString("model", chart.name);
    if (!reader.EnterElement("graph"))
        return;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        String text;
        if (c.ReadCommonChartXML(reader, reader.GetStartName(), nullptr))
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

// The XML counterpart of the keyed font reader, with two version limits instead of three.
bool ReadCompoundFontXML(CompoundObject& c, XMLPropertyReader& reader)
{
    bool table = false;
    if (!c.ReadFontXML(reader, table))
        return false;
    if (table)
    {
        // Copied by value before any other group is changed. Here the totals take the whole group,
        // not only font and colours as in the keyed form.
        const ResultsFontGroup older = c.groups[ResultsObject::TableGroup];
        if (!reader.IsVersionAtLeast(5, 0, 0, 89))
            c.groups[ResultsObject::ChartGroup] = older;
        if (!reader.IsVersionAtLeast(5, 0, 0, 74))
            c.groups[ResultsObject::TotalsGroup] = older;
    }
    return true;
}

} // namespace

// Writes the card as a "compound" element in one of three forms, depending on style and on whether
// the card has a name. Attributes are set before the element they belong to, so the order of the
// calls decides where each one ends up.
void CompoundObject::WriteXML(XMLPropertyWriter& writer, bool style, bool)
{
    const CompoundObject* standard = style ? nullptr : DefaultCardOf(*this, KindCompoundTable);
    const WrittenRanges writes(*this, standard, style);
    const StatisticRules reference;
    const bool named = !GetName().IsEmpty();
    // A card for the file gets an id and its definition. A style of a named card gets the
    // definition but neither an id nor a style mark; this is the form MakeDefinitionXML uses. A
    // style without a name gets style 1 and no definition.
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
    WriteFontsXML(writer, writes);
    // Five attributes of one empty "content" element. Its "values" attribute is the flag of the
    // values part; the separate "values" element further down is the values mode.
    if (writes(142, 146))
    {
        writer.SetAttributeInt("name", parts[TitlePart]);
        writer.SetAttributeInt("text", parts[TextPart]);
        writer.SetAttributeInt("values", parts[ValuesPart]);
        writer.SetAttributeInt("table", parts[TablePart]);
        writer.SetAttributeInt("graph", parts[ChartPart]);
        writer.WriteEmptyElement("content");
    }
    if (writes(60, 60))
        writer.WriteInt("graphpos", chartPosition);
    if (writes(179, 179))
        writer.WriteInt("values", valuesMode);
    WriteNumberSettingsXML(writer, writes);
    if (CompoundTableWanted(writes))
        WriteCompoundTableXML(*this, writer, writes);
    if (CompoundGraphWanted(*this, writes))
        WriteCompoundGraphXML(*this, standard, writer, writes);
    writer.EndElement();
}

// Serves two purposes. A probe on an element without a style mark returns a new empty card, reads
// no content and leaves the object to the caller. Otherwise the element is read into this card and
// the result is null, so null is no sign of failure.
Object* CompoundObject::ReadXML(XMLPropertyReader& reader, bool probe)
{
    if (reader.GetStartName().Compare("compound", false) != 0)
        return nullptr;
    int style = 0;
    reader.GetAttributeInt("style", style);
    // Left before EnterElement, so the reader still stands on "compound" and the new card can read
    // it from its start.
    if (probe && style == 0)
        return new CompoundObject(sheet);
    // A style has no identity of its own, so the id of the card it is read into is kept.
    if (style == 0)
        reader.GetAttributeString("id", id);
    if (!reader.EnterElement("compound"))
        return nullptr;
    CompoundChartReading chart;
    // Tests the child's name directly where the matching reader returns nothing; the other readers
    // report themselves whether the child was theirs.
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
        else if (reader.GetInt("graphpos", chartPosition))
            ;
        else if (ReadNumberSettingsXML(reader) || ReadLanguageTextsXML(reader, "text", texts) ||
                 profile.ReadXML(reader, "profile", &profileMode, true))
            ;
        else
            (void)ReadCommonXML(reader);
        reader.SkipElement();
    }
    // Waits for the end of the card because the name is an attribute of "graph" and the kind lies
    // in a child element; the version then decides between them.
    ApplyCompoundChartReading(*this, chart, reader.IsVersionAtLeast(5, 0, 0, 96));
    return nullptr;
}

// ---- the definition of the table editor -------------------------------------

String CompoundObject::MakeDefinitionXML()
{
    // Written as a style, so the text carries no id, and the axes and cells are in it only if the
    // card has a name.
    String bytes;
    BufferOutputStream output(bytes);
    XMLPropertyWriter writer(output, false);
    WriteXML(writer, true, false);
    return bytes;
}

// Replaces this card's definition by the one in the text. It returns false, with the card
// untouched, when the first element is not "compound" or there is no element at all.
bool CompoundObject::LoadDefinitionXML(const String& text)
{
    BufferInputStream input(text);
    XMLPropertyReader reader(input);
    bool opened = false;
    // Nodes without a start name are passed over; the first real element decides, and the reader
    // stays on it for ReadXML.
    while (reader.ReadNode())
        if (!reader.GetStartName().IsEmpty())
        {
            opened = reader.GetStartName().Compare("compound", false) == 0;
            break;
        }
    if (!opened)
        return false;
    // The axis readers only add profiles, so without this a second load would put the new ones
    // after the old. It comes after the test above so that a foreign text does not empty the card.
    rowProfiles.RemoveAll();
    columnProfiles.RemoveAll();
    (void)ReadXML(reader, false);
    return true;
}
