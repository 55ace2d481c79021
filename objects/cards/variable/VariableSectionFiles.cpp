/*
 * Fills a card from its saved keyed sections or XML elements, turning the layouts of older files
 * into today's fields. The caller stands on a section's first line, and the loops run until
 * NextLine reports the end, choosing a layout by the stream's version. Chart numbers and names do
 * not go straight to the card: they gather in a CardChartReading, since names and numbers arrive
 * on separate lines. After the section, RenumberCardChart can bring an old number up to date and
 * ApplyCardChartNames turns the result into the card's two chart names.
 */
#include "objects/cards/variable/VariableSectionFiles.h"

#include "objects/cards/variable/VariableFileNumbers.h"
#include "objects/cards/variable/VariableObject.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyValues.h"
#include "core/persist/XMLPropertyReader.h"
#include "study/LanguageTexts.h"

namespace
{

// "Options" of "Tableau" before 1.3.1.4, where the simplification rules lived.
void ReadOlderTableOptions(VariableObject& c, PropertyInputStream& stream, const String& item)
{
    // Locals take the numbers whose meaning changed, so the card receives them only after
    // conversion.
    int sort = 0;
    int flags = 0;
    double real = 0;
    if (stream.IsVersionAtLeast(1, 3, 0, 37))
    {
        PropertyValues::ReadNumbers(item, {c.totalRow, sort, c.cumulative, c.percentBase, flags, real});
        c.rules.simplifyFlags = flags == 1 && real > 0 ? 4 : 8;
    }
    else
    {
        // Without the flag, the last number alone decides: above 0 gives 4, otherwise 8.
        PropertyValues::ReadNumbers(item, {c.totalRow, sort, c.cumulative, c.percentBase, real});
        c.rules.simplifyFlags = real > 0 ? 4 : 8;
        if (!stream.IsVersionAtLeast(1, 3, 0, 20) && sort != 0)
            ++sort;
    }
    c.rules.minPercentage = real;
    c.rules.sortMode = sort;
}

// One line holds the chart number first, then the display switches of that kind of chart. The
// number goes to charts, the switches directly to the card.
void ReadChartKinds(VariableObject& c, PropertyInputStream& stream, const String& item, CardChartReading& charts)
{
    if (stream.IsKey("Nominale"))
    {
        int fifth = 0;
        PropertyValues::ReadNumbers(item, {charts.nominal, c.chartLabels, c.chartValues, c.chartPercents, fifth});
        if (stream.IsVersionAtLeast(5, 0, 0, 91))
            c.chartLegend = fifth;
        else if (fifth != 0)
        {
            c.dualDifference = 1;
            c.dualTwoParts = 0;
        }
    }
    else
        PropertyValues::ReadNumbers(item, {charts.numeric, c.boxValues, c.boxQuartiles, c.boxMean,
                                           c.deviationFactor});
}

// The "Type" and "Affichage" of a chart section ("Nominale" or "Numérique")
// of files before 1.4.1.8.
void ReadOlderChartPart(VariableObject& c, PropertyInputStream& stream, bool nominal, CardChartReading& charts)
{
    // NextLine returns true at the end of the section. A line without a value opens a nested
    // section, which is skipped whole so that its lines are not taken for those of this one.
    while (!stream.NextLine())
    {
        const String& item = stream.GetValue();
        if (stream.IsKey("Type"))
            (nominal ? charts.nominal : charts.numeric) = Variant(item).ToInt();
        else if (stream.IsKey("Affichage") && nominal)
        {
            PropertyValues::ReadNumbers(item, {c.chartLabels, c.chartValues, c.chartPercents, c.chartLegend});
            // Either switch turns the values on: values 0 with percents 1 ends as 1 and 1.
            if (c.chartValues != 0 || c.chartPercents != 0)
                c.chartValues = 1;
        }
        else if (stream.IsKey("Affichage"))
            PropertyValues::ReadNumbers(item, {c.boxValues, c.boxQuartiles, c.boxMean, c.deviationFactor});
        else if (!stream.HasValue())
            stream.SkipSection();
    }
}

// A "Graphique" of files before 1.4.1.8: sizes and two chart sections (the
// chart numbers written as today's keys are taken too).
void ReadOlderChartSection(VariableObject& c, PropertyInputStream& stream, CardChartReading& charts)
{
    // "Nominale" and "Numérique" can be a section or a plain key here. IsSection sends the first
    // form to ReadOlderChartPart and IsKey the second to ReadChartKinds.
    while (!stream.NextLine())
    {
        if (stream.IsKey("Taille"))
            PropertyValues::ReadNumbers(stream.GetValue(),
                                        {c.fixedWidthOn, c.fixedWidth, c.fixedHeightOn, c.fixedHeight});
        else if (stream.IsSection("Nominale") || stream.IsSection(Literal("Numérique")))
            ReadOlderChartPart(c, stream, stream.IsSection("Nominale"), charts);
        else if (stream.IsKey("Nominale") || stream.IsKey(Literal("Numérique")))
            ReadChartKinds(c, stream, stream.GetValue(), charts);
        else if (!stream.HasValue())
            stream.SkipSection();
    }
}

// Returns true once the line is consumed, so the caller's chain stops there. The layouts are
// tested from the newest down, because IsVersionAtLeast gives only a lower bound.
bool ReadChartOptions(VariableObject& c, PropertyInputStream& stream, const String& item)
{
    if (!stream.IsKey("Options"))
        return false;
    if (stream.IsVersionAtLeast(1, 4, 1, 33))
        PropertyValues::ReadNumbers(item, {c.relief, c.gradings, c.grid, c.filled, c.lineWidth});
    else if (stream.IsVersionAtLeast(1, 4, 1, 18))
        PropertyValues::ReadNumbers(item, {c.relief, c.filled});
    else
        PropertyValues::ReadNumbers(item, {c.relief, c.fixedWidthOn, c.fixedWidth, c.fixedHeightOn, c.fixedHeight,
                                           c.limitsOn, c.limitMax, c.limitMin});
    // The oldest layout also carries the fixed sizes and the limits, which is why it is the
    // longest list.
    return true;
}

} // namespace

// Each key is tied to the versions that wrote it, so a key of the same name in a newer file gives
// false and stays available to the caller's other readers.
bool ReadCardOlderKey(VariableObject& c, PropertyInputStream& stream)
{
    const String& value = stream.GetValue();
    if (!stream.IsVersionAtLeast(1, 3, 0, 0) && stream.IsKey(Literal("Libellé")))
        SetLanguageText(c.texts, value);
    else if (!stream.IsVersionAtLeast(1, 3, 0, 0) && stream.IsKey("Bordure"))
    {
        // The pen is read into a copy, and the border changes only when GetPen succeeds.
        PenDescription pen = c.border;
        if (stream.GetPen("Bordure", pen))
            c.border.Copy(pen);
    }
    else if (!stream.IsVersionAtLeast(1, 3, 0, 7) && stream.IsKey("Fond"))
    {
        PropertyValues::ReadNumbers(value, {c.background, c.groups[ResultsObject::DescriptionGroup].background,
                                            c.groups[ResultsObject::TableGroup].background});
        // The old line has three colours and none for the chart, which takes the table's. This
        // must follow the read, or it would copy the table's former colour.
        c.groups[ResultsObject::ChartGroup].background = c.groups[ResultsObject::TableGroup].background;
    }
    else
        return false;
    return true;
}

// The list order is the order in the file. The shorter old form leaves parts[0], titleLabel and
// titleNumber at the values they already have.
void ReadCardDisplay(VariableObject& c, const PropertyInputStream& stream)
{
    int* parts = c.parts;
    if (stream.IsVersionAtLeast(1, 4, 1, 14))
        PropertyValues::ReadNumbers(stream.GetValue(), {parts[0], c.titleLabel, c.titleVariable, c.titleNumber,
                                                        parts[1], parts[2], parts[3], parts[4]});
    else
        PropertyValues::ReadNumbers(stream.GetValue(), {c.titleVariable, parts[1], parts[2], parts[3], parts[4]});
}

// Fields are found by attribute name, so unlike the keyed form this one depends neither on the
// order of the numbers nor on the version.
void ReadCardContentXML(VariableObject& c, XMLPropertyReader& reader)
{
    reader.GetAttributeInt("name", c.parts[ResultsObject::TitlePart]);
    reader.GetAttributeInt("label", c.titleLabel);
    reader.GetAttributeInt("variable", c.titleVariable);
    reader.GetAttributeInt("number", c.titleNumber);
    reader.GetAttributeInt("text", c.parts[ResultsObject::TextPart]);
    reader.GetAttributeInt("values", c.parts[ResultsObject::ValuesPart]);
    reader.GetAttributeInt("table", c.parts[ResultsObject::TablePart]);
    reader.GetAttributeInt("graph", c.parts[ResultsObject::ChartPart]);
}

// The shared table settings and the reference profile get each line first; an empty branch means
// that the line has been consumed.
void ReadCardTableSection(VariableObject& c, PropertyInputStream& stream)
{
    while (!stream.NextLine())
    {
        const String& item = stream.GetValue();
        if (c.ReadTableSettingsKeyed(stream))
            ;
        else if (c.referenceProfile.ReadProperties(stream, "Profil", nullptr, true))
            ;
        else if (stream.IsKey("Options") && stream.IsVersionAtLeast(1, 3, 1, 4))
            ReadCardTableOptions(c, item);
        else if (stream.IsKey("Options"))
            ReadOlderTableOptions(c, stream, item);
        else if (!stream.IsVersionAtLeast(1, 3, 1, 1) &&
                 stream.IsKey(stream.IsVersionAtLeast(1, 3, 0, 5) ? String("Item") : Literal("Modalité")))
            c.rules.items = item;
        else if (stream.IsKey("Affichage"))
            ReadCardTableDisplay(c, item);
        else if (stream.IsKey("Risque"))
            c.risk = Variant(item).ToDouble();
        else if (stream.IsKey(Literal("Référence")))
            c.reference = item;
        else if (!stream.HasValue())
            stream.SkipSection();
    }
}

void ReadCardTableElements(VariableObject& c, XMLPropertyReader& reader)
{
    // The end of the element is tested before and after ReadNode, so the node that closes "table"
    // is not handled as one of its children.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        String item;
        if (c.ReadTableSettingsXML(reader))
            ;
        else if (reader.GetText("options", item))
            ReadCardTableOptions(c, item);
        else if (reader.GetText("display", item))
            ReadCardTableDisplay(c, item);
        else if (reader.GetText("risk", item))
            c.risk = Variant(item).ToDouble();
        else if (reader.GetText("reference", item))
            c.reference = item;
        else
            (void)c.referenceProfile.ReadXML(reader, "profile", nullptr, true);
        // Runs whichever branch took the element, so unknown elements are passed over as well.
        reader.SkipElement();
    }
}

// The card's own callback comes after the common keys and before the skipping of nested sections,
// so it can claim a section of its own. It is tested before the call because calling an empty
// std::function throws.
void ReadCardChartSection(VariableObject& c, PropertyInputStream& stream, CardChartReading& charts,
                          const std::function<bool()>& readOwn)
{
    // The older layout has its own loop that runs to the end of the section, so nothing is left to
    // read here.
    if (!stream.IsVersionAtLeast(1, 4, 1, 8))
    {
        ReadOlderChartSection(c, stream, charts);
        return;
    }
    while (!stream.NextLine())
    {
        const String& item = stream.GetValue();
        if (stream.IsKey(Literal("Modèle")))
            (void)stream.GetTwoStrings(Literal("Modèle"), charts.nominalName, charts.numericName);
        else if (ReadChartOptions(c, stream, item))
            ;
        else if (stream.IsVersionAtLeast(1, 4, 1, 18) && c.ReadChartFrameKeyed(stream))
            ; // apart from "Options" since 1.4.1.18
        else if (c.ReadChartLibraryKeyed(stream, &charts.xgraphModel) || ReadPaletteKeyed(stream, c.palette))
            ;
        else if (stream.IsKey("Nominale") || stream.IsKey(Literal("Numérique")))
            ReadChartKinds(c, stream, item, charts);
        else if (stream.IsKey("Medias"))
            c.medias = item;
        else if (readOwn && readOwn())
            ;
        else if (!stream.HasValue())
            stream.SkipSection();
    }
}

// Maps a number once, by the version that wrote it. The nested choices do not chain: an old 2
// becomes 3 and is not then taken for an old 3.
int RenumberCardChart(int number, const PropertyInputStream& stream)
{
    // A negative number means that none was read, and it has to stay recognisable as such.
    if (number < 0)
        return number;
    if (stream.IsVersionAtLeast(1, 4, 1, 8))
        return !stream.IsVersionAtLeast(1, 4, 2, 14) && number >= 6 ? number + 1 : number;
    if (!stream.IsVersionAtLeast(1, 3, 0, 36))
        return number == 2 ? 3 : number == 3 ? 4 : number == 4 ? 10 : number;
    if (!stream.IsVersionAtLeast(1, 3, 2, 7))
        return number == 2 ? 3 : number == 3 ? 4 : number == 4 ? 5 : number == 5 ? 10 : number;
    return number;
}

void ApplyCardChartNames(VariableObject& c, const CardChartReading& charts, bool namesRead)
{
    if (namesRead)
    {
        // An empty name keeps the chart the card already has.
        if (!charts.nominalName.IsEmpty())
            c.nominalChart = charts.nominalName;
        if (!charts.numericName.IsEmpty())
            c.numericChart = charts.numericName;
        return;
    }
    // Only two explicit zeros switch the chart off. An absent number is -1, so 0 with -1 leaves
    // the part shown.
    if (charts.nominal == 0 && charts.numeric == 0)
    {
        c.parts[ResultsObject::ChartPart] = 0;
        return;
    }
    // Numbers 13 and 14 take their name from the model read in the section instead of the number.
    // Zero and negative numbers leave the name untouched.
    auto nameOf = [&charts](int number, String& name) {
        if (number == 13 || number == 14)
            name = charts.xgraphModel;
        else if (number > 0)
            name = VariableObject::ChartNameOfType(number);
    };
    nameOf(charts.nominal, c.nominalChart);
    nameOf(charts.numeric, c.numericChart);
}
