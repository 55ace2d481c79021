// A one-variable card in both study-file syntaxes: the keyed section and
// the XML element "variable", written against the sheet's default card.
#include "objects/cards/variable/VariableObject.h"
#include "objects/cards/variable/VariableFileNumbers.h"
#include "objects/cards/variable/VariableSectionFiles.h"
#include "objects/cards/group/ResultsFontCopy.h"

#include "objects/ObjectServices.h"
#include "objects/results/WrittenRanges.h"
#include "objects/results/SeriesColours.h"

#include "core/ProgramVersion.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/PropertyValues.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "study/LanguageTexts.h"
#include "study/files/StatisticRulesFiles.h"

namespace
{

// Saves and loads a one-variable card in the keyed syntax and in XML. Both writers set the card
// against the sheet's default card through a WrittenRanges, which decides the numbered ranges of
// settings to write; a style has no default and leaves out what belongs to a single card. Short
// settings travel as positional number lists shared by both syntaxes, so a list's writer and
// reader must keep the same order. The readers try one handler after another for each entry and
// settle the chart names only after the chart's entries are read, because their meaning depends on
// the file's version.
String ValuesNumbers(const VariableValues& v)
{
    // Fourteen numbers whose place is their only identity. A new one belongs at the end, here and
    // in the newer list of ReadValuesNumbers, or existing files would load into the wrong fields.
    return PropertyValues::WriteNumbers({v.showResponseRate, v.showMode, v.showDistinctValues, v.showMeanCount,
                                         v.showMean, v.showDeviation, v.showMedian, v.showMinMax, v.showSum,
                                         v.showPercentiles, v.showPercentileMean, v.lowPercentile,
                                         v.highPercentile, v.showNotes});
}

void ReadValuesNumbers(VariableValues& v, const String& text, bool older)
{
    // The older list has eleven numbers, without distinct values, mean count and notes. Its third
    // number is showMean, where the newer list has showDistinctValues, so the wrong choice would
    // shift nearly every field. The three absent fields keep the value they had.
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

bool ChartSectionWanted(const VariableObject& c, const WrittenRanges& writes)
{
    // Palette mode 1, map texts and map fitting 2 each call for the section on their own, even
    // when none of the number ranges needs writing.
    return writes(61, 141) || writes(239, 249) || writes(147, 178) || c.palette.mode == 1 || c.map.HasTexts() ||
           c.map.fitting == 2;
}

} // namespace

String CardDisplayNumbers(const VariableObject& c)
{
    // The three title settings sit between parts[0] and parts[1], so the list is not simply the
    // parts in sequence. WriteXML saves the same kind of settings as named attributes instead.
    return PropertyValues::WriteNumbers({c.parts[0], c.titleLabel, c.titleVariable, c.titleNumber, c.parts[1],
                                         c.parts[2], c.parts[3], c.parts[4]});
}

String CardTableOptionsNumbers(const VariableObject& c)
{
    // ReadCardTableOptions takes these four back by position.
    return PropertyValues::WriteNumbers({c.totalRow, c.cumulative, c.percentBase, c.columnTitles});
}

void ReadCardTableOptions(VariableObject& c, const String& text)
{
    // The braces hold the card's own fields, which ReadNumbers fills in the order
    // CardTableOptionsNumbers wrote them.
    PropertyValues::ReadNumbers(text, {c.totalRow, c.cumulative, c.percentBase, c.columnTitles});
}

String CardTableDisplayNumbers(const VariableObject& c)
{
    // The reference itself is not in this list, only its mode and whether it is compared in
    // percentages; WriteTableSectionKeyed and WriteTableSectionXML write the variable or profile
    // separately.
    return PropertyValues::WriteNumbers({c.showCounts, c.showPercents, c.showInterval, c.referenceMode,
                                         c.referencePercents, c.showImportance, c.percentBar});
}

void ReadCardTableDisplay(VariableObject& c, const String& text)
{
    // Must mirror CardTableDisplayNumbers entry for entry.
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
    // Same scheme as the nominal list: the type number first, then the box plot settings, which
    // matter only to chart type 10.
    return PropertyValues::WriteNumbers({VariableObject::ChartTypeOfName(c.numericChart), c.boxValues,
                                         c.boxQuartiles, c.boxMean, c.deviationFactor});
}

bool VariableObject::WritesTableSection(const WrittenRanges& writes) const
{
    // The reference is stored inside the table section, so a profile (mode 3) or a named reference
    // (mode above 3) must open it even when every number equals the default. A mode above 3 with
    // an empty name does not.
    return writes(52, 59) || writes(227, 238) || referenceMode == 3 || (referenceMode > 3 && !reference.IsEmpty());
}

void VariableObject::WriteTableSectionKeyed(PropertyOutputStream& stream, const WrittenRanges& writes,
                                            bool emptyStyleToo) const
{
    WriteTableSettingsKeyed(stream, writes, emptyStyleToo);
    if (writes(227, 230))
        stream.WriteString("Options", CardTableOptionsNumbers(*this));
    if (writes(231, 237))
        stream.WriteString("Affichage", CardTableDisplayNumbers(*this));
    if (writes(238, 238))
        stream.WriteDouble("Risque", risk);
    // Modes above 3 name a reference and mode 3 carries a profile, so at most one of the two is
    // written. A style gets neither, as both belong to one card.
    if (!writes.IsStyle() && referenceMode > 3 && !reference.IsEmpty())
        stream.WriteString(Literal("Référence"), reference);
    if (!writes.IsStyle() && referenceMode == 3)
        referenceProfile.WriteProperties(stream, "Profil", nullptr, true);
}

void VariableObject::WriteChartSectionKeyed(PropertyOutputStream& stream, const WrittenRanges& writes) const
{
    // Both names are written whenever the section is, without asking writes, since the section may
    // have been opened for a reason other than the chart type.
    stream.WriteTwoStrings(Literal("Modèle"), nominalChart, numericChart);
    WriteCommonChartKeyed(stream, writes, true);
    if (writes(239, 243))
        stream.WriteString("Nominale", CardNominalNumbers(*this));
    if (writes(244, 248))
        stream.WriteString(Literal("Numérique"), CardNumericNumbers(*this));
    if (writes(249, 249))
        stream.WriteString("Medias", medias);
}

void VariableObject::WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool)
{
    // A null default marks a style, which has nothing to be compared with.
    const VariableObject* standard = style ? nullptr : DefaultCardOf(*this, KindVariableCard);
    const WrittenRanges writes(*this, standard, style);
    stream.BeginSection(section);
    if (!style)
    {
        WriteIdentityProperties(stream, false);
        if (!variableName.IsEmpty())
            stream.WriteString("Variable", variableName);
        // The texts are saved only while the text part is on; a card with that part switched off
        // is written without them.
        if (parts[TextPart])
            WriteLanguageEntriesProperties(stream, "Texte", texts);
        // The reference profile uses the same key, but inside the "Tableau" section, and that
        // nesting is what keeps the two apart.
        profile.WriteProperties(stream, "Profil", &profileMode, true);
        WriteRectangleProperty(stream);
        WriteSelectionProperty(stream);
    }
    WriteBorderProperty(stream, style);
    WriteFontsKeyed(stream, writes);
    if (writes(142, 181))
        stream.WriteString("Affichage", CardDisplayNumbers(*this));
    if (writes(60, 60))
        stream.WriteInt("Alignement", chartPosition);
    // Without a default card the rules are compared with a freshly built StatisticRules.
    WriteStatisticRulesKeyed(stream, nullptr, rules, style, standard ? standard->rules : StatisticRules());
    if (writes(213, 226))
        stream.WriteString("Valeurs", ValuesNumbers(values));
    WriteNumberSettingsKeyed(stream, writes);
    if (WritesTableSection(writes))
    {
        stream.BeginSection("Tableau");
        WriteTableSectionKeyed(stream, writes, true);
        stream.EndSection();
    }
    if (ChartSectionWanted(*this, writes))
    {
        stream.BeginSection("Graphique");
        WriteChartSectionKeyed(stream, writes);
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
    // The copy is made as soon as the table's font is read, so a font of its own that comes later
    // in the file for one of those groups still replaces it.
    auto readFont = [&]() {
        bool table = false;
        if (!ReadFontKeyed(stream, table))
            return false;
        if (table)
            CopyOlderTableFont(*this, stream.GetVersionNumbers());
        return true;
    };
    // NextLine returning true ends the loop, so the body runs for as long as it returns false.
    while (!stream.NextLine())
    {
        const String& value = stream.GetValue();
        // Each reader returns true when it has used the line, and the empty statements only stop
        // the chain. The card's own keys are tried before the older and common ones. A section
        // nobody claims is skipped whole, so that its inner keys are not taken for this card's,
        // and a leftover key with a value is offered to the legend.
        if (readFont())
            ;
        else if (stream.IsKey("Variable"))
            variableName = value;
        else if (ReadLanguageTextsProperties(stream, "Texte", texts))
            ;
        else if (profile.ReadProperties(stream, "Profil", &profileMode, true))
            ;
        else if (stream.IsKey("Affichage"))
            ReadCardDisplay(*this, stream);
        else if (stream.IsKey("Alignement"))
            chartPosition = Variant(value).ToInt();
        else if (stream.IsKey("Valeurs"))
            ReadValuesNumbers(values, value, !stream.IsVersionAtLeast(1, 3, 5, 4));
        else if (ReadNumberSettingsKeyed(stream))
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
    // The numbers are brought up to date first, because ApplyCardChartNames turns them into names.
    // Both steps wait for the end of the loop, when all chart entries have been gathered.
    charts.nominal = RenumberCardChart(charts.nominal, stream);
    charts.numeric = RenumberCardChart(charts.numeric, stream);
    ApplyCardChartNames(*this, charts, stream.IsVersionAtLeast(5, 0, 0, 95));
    // Comes last, since link is filled in by lines met anywhere in the section.
    FinishReading(stream.GetVersionNumbers(), link);
}

void VariableObject::WriteChartSettingsXML(XMLPropertyWriter& writer, const WrittenRanges& writes) const
{
    WriteCommonChartXML(writer, writes, true);
    // The elements "f" and "n" hold the number lists, while the attributes "f" and "n" that
    // WriteXML puts on the graph element hold the chart names.
    if (writes(239, 243))
        writer.WriteText("f", CardNominalNumbers(*this));
    if (writes(244, 248))
        writer.WriteText("n", CardNumericNumbers(*this));
    if (writes(249, 249))
        writer.WriteText("medias", medias);
}

void VariableObject::WriteTableSectionXML(XMLPropertyWriter& writer, const WrittenRanges& writes,
                                          bool emptyStyleToo) const
{
    WriteTableSettingsXML(writer, writes, emptyStyleToo);
    if (writes(227, 230))
        writer.WriteText("options", CardTableOptionsNumbers(*this));
    if (writes(231, 237))
        writer.WriteText("display", CardTableDisplayNumbers(*this));
    // Risk goes through the number list writer even though it is a single figure, unlike the keyed
    // form, which has its own call for it.
    if (writes(238, 238))
        writer.WriteText("risk", PropertyValues::WriteNumbers({risk}));
    if (!writes.IsStyle() && referenceMode > 3 && !reference.IsEmpty())
        writer.WriteText("reference", reference);
    if (!writes.IsStyle() && referenceMode == 3)
        referenceProfile.WriteXML(writer, "profile", nullptr, true);
}

void VariableObject::WriteXML(XMLPropertyWriter& writer, bool style, bool)
{
    const VariableObject* standard = style ? nullptr : DefaultCardOf(*this, KindVariableCard);
    const WrittenRanges writes(*this, standard, style);
    BeginXMLBlock(writer, "variable", style);
    if (!style)
    {
        // This element has the same name as the block around it. ReadXML can tell them apart
        // because it enters the outer one before it looks at any child.
        if (!variableName.IsEmpty())
            writer.WriteText("variable", variableName);
        if (parts[TextPart])
            WriteLanguageEntriesXML(writer, "text", texts);
        profile.WriteXML(writer, "profile", &profileMode, true);
        WriteRectangleXML(writer);
        WriteSelectionXML(writer);
    }
    WriteBorderXML(writer, style);
    WriteFontsXML(writer, writes);
    if (writes(142, 181))
    {
        // Attributes are set before the element they belong to is written, so nothing else may be
        // written between these calls and WriteEmptyElement.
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
    if (writes(60, 60))
        writer.WriteInt("graphpos", chartPosition);
    WriteStatisticRulesXML(writer, nullptr, rules, style, standard ? standard->rules : StatisticRules());
    if (writes(213, 226))
        writer.WriteText("values", ValuesNumbers(values));
    WriteNumberSettingsXML(writer, writes);
    if (WritesTableSection(writes))
    {
        writer.BeginElement("table");
        WriteTableSectionXML(writer, writes, true);
        writer.EndElement();
    }
    if (ChartSectionWanted(*this, writes))
    {
        // As with "content", the names must be set before BeginElement opens "graph".
        writer.SetAttributeString("f", nominalChart);
        writer.SetAttributeString("n", numericChart);
        writer.BeginElement("graph");
        WriteChartSettingsXML(writer, writes);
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
    // The attributes are read while the reader still stands on the graph's start tag, before
    // EnterElement moves it inside.
    reader.GetAttributeString("f", f);
    reader.GetAttributeString("n", n);
    const bool names = reader.IsVersionAtLeast(5, 0, 0, 95);
    // -1 remains when the graph has no "f" or "n" element, so ApplyCardChartNames can tell an
    // absent number from a real one.
    int nominal = -1;
    int numeric = -1;
    String model;
    if (!reader.EnterElement("graph"))
        return;
    // The end of the element is tested twice: it may already be closed after the previous child,
    // or be closed by the node just read.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        String text;
        if (c.ReadCommonChartXML(reader, reader.GetStartName(), &model))
            ;
        else if (reader.GetText("f", text))
        {
            // The fifth number changed meaning at 5.0.0.91. For the numbers 1 1 0 1 1, a newer
            // file turns the legend on, while an older one sets dualDifference to 1 and
            // dualTwoParts to 0. A zero in an older file leaves both dual settings alone.
            int fifth = 0;
            PropertyValues::ReadNumbers(text, {nominal, c.chartLabels, c.chartValues, c.chartPercents, fifth});
            if (reader.IsVersionAtLeast(5, 0, 0, 91))
                c.chartLegend = fifth;
            else if (fifth != 0)
            {
                c.dualDifference = 1;
                c.dualTwoParts = 0;
            }
        }
        else if (reader.GetText("n", text))
            PropertyValues::ReadNumbers(text, {numeric, c.boxValues, c.boxQuartiles, c.boxMean, c.deviationFactor});
        else if (reader.GetText("medias", text))
            c.medias = text;
        else
            (void)c.ReadOptionsXML(reader);
        // Runs after every child, used or not, so that the next pass starts on the following one.
        reader.SkipElement();
    }
    // With names in the file the type numbers are ignored. An empty name leaves the card's present
    // chart as it is.
    if (names)
    {
        if (!f.IsEmpty())
            c.nominalChart = f;
        if (!n.IsEmpty())
            c.numericChart = n;
        return;
    }
    // Older files give only numbers and perhaps a model text, which ApplyCardChartNames turns into
    // the two names.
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
    // Probing answers with a new, still empty card that the caller must take over; none of the
    // block has been entered yet. A style block is not probed: it is read into this object.
    if (probe && !style)
        return new VariableObject(sheet, String(), KindVariableCard);
    // Read before EnterElement, while the attributes are still at hand. A style has no id to
    // restore.
    if (!style)
        reader.GetAttributeString("id", id);
    if (!reader.EnterElement("variable"))
        return nullptr;
    // The children may come in any order except for fonts: a table font from an older file also
    // fills other groups, so a font for one of those groups has to come after it to last.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        const String& name = reader.GetStartName();
        String text;
        bool table = false;
        if (name.Compare("content", false) == 0)
            ReadCardContentXML(*this, reader);
        else if (ReadFontXML(reader, table))
        {
            if (table)
                CopyOlderTableFont(*this, reader.GetVersionNumbers());
        }
        else if (name.Compare("graph", false) == 0)
            ReadVariableGraphXML(*this, reader);
        else if (name.Compare("table", false) == 0 && reader.EnterElement("table"))
            ReadCardTableElements(*this, reader);
        else if (reader.GetText("variable", text))
            variableName = text;
        else if (reader.GetText("values", text))
            ReadValuesNumbers(values, text, false);
        else if (reader.GetInt("graphpos", chartPosition))
            ;
        else if (ReadNumberSettingsXML(reader) || ReadStatisticRulesXML(reader, nullptr, rules) ||
                 ReadLanguageTextsXML(reader, "text", texts) || profile.ReadXML(reader, "profile", &profileMode, true))
            ;
        else
            (void)ReadCommonXML(reader);
        reader.SkipElement();
    }
    // Null is also the result of a successful read, as the data went into this object. Only a
    // probe returns something else.
    return nullptr;
}
