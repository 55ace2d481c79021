// The factorial-map options of a card in both file syntaxes: the keyed
// section "Carte" and the XML element "map".
#include "objects/results/CardObject.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/PropertyValues.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"

namespace
{

// One number list of the section: its keyed and XML names and the property range compared.
struct MapNumberList
{
    const char* keyed;
    const char* xml;
    int first;
    int last;
};

// The position in this table is the list number that MapListNumbers and ReadMapListNumbers switch
// on, so rows and cases must move together. The range of "Options" encloses that of "Axe": a card
// that differs from its style object only in axesWidth, property 152, writes both lists.
const MapNumberList mapNumberLists[] = {
    {"Options", "options", 147, 159},
    {"Axe", "axis", 151, 153},
    {"Modalités", "items", 160, 168},
    {"Observations", "records", 169, 173},
    {"Variables", "variables", 174, 178},
};

// The numbers carry no names in the file, so their order is the format. It is not the order of the
// property numbers: centreAxes, property 155, closes list 0 and linkOverRepresented, 166, closes
// list 2.
String MapListNumbers(const MapOptions& o, int list)
{
    switch (list)
    {
    case 0:
        return PropertyValues::WriteNumbers({o.horizontalAxis, o.verticalAxis, o.nameHorizontalAxis,
                                             o.nameVerticalAxis, o.fitting, o.varimax, o.correspondenceBasis,
                                             o.correlationCircle, o.regressionLine, o.centreAxes});
    case 1: return PropertyValues::WriteNumbers({o.axesStyle, o.axesWidth, o.axesColour});
    case 2:
        return PropertyValues::WriteNumbers({o.itemsShape, o.itemsSize, o.itemsProportional, o.itemsNames,
                                             o.itemsCounts, o.linkScales, o.hideRows, o.hideColumns,
                                             o.linkOverRepresented});
    case 3:
        return PropertyValues::WriteNumbers(
            {o.recordsShape, o.recordsSize, o.markPoorlyRepresented, o.hideRecords, o.envelope});
    default:
        return PropertyValues::WriteNumbers({o.variablesShape, o.variablesSize, o.variablesProportional,
                                             o.variablesMeans, o.hideVariables});
    }
}

// Binds the same fields in the same order as MapListNumbers; a field added or moved in one must be
// moved alike in the other, or every later number lands in the wrong field.
void ReadMapListNumbers(MapOptions& o, int list, const String& value)
{
    switch (list)
    {
    case 0:
        PropertyValues::ReadNumbers(value, {o.horizontalAxis, o.verticalAxis, o.nameHorizontalAxis,
                                            o.nameVerticalAxis, o.fitting, o.varimax, o.correspondenceBasis,
                                            o.correlationCircle, o.regressionLine, o.centreAxes});
        break;
    case 1: PropertyValues::ReadNumbers(value, {o.axesStyle, o.axesWidth, o.axesColour}); break;
    case 2:
        PropertyValues::ReadNumbers(value, {o.itemsShape, o.itemsSize, o.itemsProportional, o.itemsNames,
                                            o.itemsCounts, o.linkScales, o.hideRows, o.hideColumns,
                                            o.linkOverRepresented});
        break;
    case 3:
        PropertyValues::ReadNumbers(
            value, {o.recordsShape, o.recordsSize, o.markPoorlyRepresented, o.hideRecords, o.envelope});
        break;
    default:
        PropertyValues::ReadNumbers(value, {o.variablesShape, o.variablesSize, o.variablesProportional,
                                            o.variablesMeans, o.hideVariables});
        break;
    }
}

// The limits have no property numbers, so no comparison with a style object sees them; the writers
// take fitting 2 as the sign that they belong in the file.
String MapLimitsNumbers(const MapOptions& o)
{
    return PropertyValues::WriteNumbers({o.left, o.bottom, o.right, o.top, o.verticalAxisX, o.horizontalAxisY});
}

void ReadMapLimits(MapOptions& o, const String& value)
{
    PropertyValues::ReadNumbers(value, {o.left, o.bottom, o.right, o.top, o.verticalAxisX, o.horizontalAxisY});
}

// The texts of the section: keyed name, XML name, field.
struct MapText
{
    const char* keyed;
    const char* xml;
    String MapOptions::*field;
};

// The writers split this table by position, rows 0 and 1 before the limits and rows 2 to 7 after
// them, with the bounds as plain numbers in their loops. The readers walk the whole table, so a
// new row is written only once those bounds are raised.
const MapText mapTexts[] = {
    {"Axe1", "axis1", &MapOptions::horizontalAxisTitle},
    {"Axe2", "axis2", &MapOptions::verticalAxisTitle},
    {"Forme1", "shape1", &MapOptions::itemsPictures},
    {"Forme2", "shape2", &MapOptions::recordsPictures},
    {"Forme3", "shape3", &MapOptions::variablesPictures},
    {"Variable", "variable", &MapOptions::illustrativeVariable},
    {"Variable1", "variable1", &MapOptions::namingVariable},
    {"Variable2", "variable2", &MapOptions::colouringVariable},
};

} // namespace

// Texts and limits lie outside properties 147 to 178, so they are tested apart. A card with
// fitting 2 counts as different even when its style object has fitting 2 as well, because their
// limits may differ.
bool CardObject::HasOwnMapOptions(const CardObject* styleObject) const
{
    return !styleObject || !HasSameProperties(*styleObject, 147, 178) || map.HasTexts() || map.fitting == 2;
}

// A style object writes all five number lists and neither texts nor limits. Another card writes
// just the lists that differ from its style object, and no section at all when HasOwnMapOptions
// finds nothing of its own.
void CardObject::WriteOptions(PropertyOutputStream& stream, bool style, const CardObject* styleObject) const
{
    if (!style && !HasOwnMapOptions(styleObject))
        return;
    stream.BeginSection("Carte");
    for (int list = 0; list < 5; ++list)
    {
        const MapNumberList& l = mapNumberLists[list];
        // One differing number brings out the complete list, as numbers are known by their place:
        // changing itemsSize, property 161, writes all nine numbers of list 2.
        if (style || !styleObject || !HasSameProperties(*styleObject, l.first, l.last))
            stream.WriteString(Literal(l.keyed), MapListNumbers(map, list));
    }
    if (!style)
    {
        for (int t = 0; t < 2; ++t)
            if (!(map.*mapTexts[t].field).IsEmpty())
                stream.WriteString(mapTexts[t].keyed, map.*mapTexts[t].field);
        if (map.fitting == 2)
            stream.WriteString("Limites", MapLimitsNumbers(map));
        for (int t = 2; t < 8; ++t)
            if (!(map.*mapTexts[t].field).IsEmpty())
                stream.WriteString(mapTexts[t].keyed, map.*mapTexts[t].field);
    }
    stream.EndSection();
}

// Makes the same choices as WriteOptions under the XML names; a change to one belongs in the
// other, so that both syntaxes keep the same options.
void CardObject::WriteOptionsXML(XMLPropertyWriter& writer, bool style, const CardObject* styleObject) const
{
    if (!style && !HasOwnMapOptions(styleObject))
        return;
    writer.BeginElement("map");
    for (int list = 0; list < 5; ++list)
    {
        const MapNumberList& l = mapNumberLists[list];
        if (style || !styleObject || !HasSameProperties(*styleObject, l.first, l.last))
            writer.WriteText(l.xml, MapListNumbers(map, list));
    }
    if (!style)
    {
        for (int t = 0; t < 2; ++t)
            if (!(map.*mapTexts[t].field).IsEmpty())
                writer.WriteText(mapTexts[t].xml, map.*mapTexts[t].field);
        if (map.fitting == 2)
            writer.WriteText("limits", MapLimitsNumbers(map));
        for (int t = 2; t < 8; ++t)
            if (!(map.*mapTexts[t].field).IsEmpty())
                writer.WriteText(mapTexts[t].xml, map.*mapTexts[t].field);
    }
    writer.EndElement();
}

bool CardObject::ReadMapProperties(PropertyInputStream& stream)
{
    if (!stream.IsSection("Carte"))
        return false;
    // Before 1.4.2.4 the sixth number was the chart's gradings and the list
    // ended with the regression line.
    const bool older = !stream.IsVersionAtLeast(1, 4, 2, 4);
    // The loop ends when NextLine returns true. A list or text absent from the section leaves its
    // fields as they were, and the writers drop lists equal to the style object's, so the card
    // needs the style's values beforehand.
    while (!stream.NextLine())
    {
        // A line without a value is passed over with its section, so that keys inside it are not
        // taken for the map's own.
        if (!stream.HasValue())
        {
            stream.SkipSection();
            continue;
        }
        const String& value = stream.GetValue();
        // The older list has ten numbers too, so its length does not tell it apart. Read in the
        // current order, the gradings would land in varimax, each later number one field too far,
        // and the regression line in centreAxes.
        if (older && stream.IsKey("Options"))
        {
            PropertyValues::ReadNumbers(value, {map.horizontalAxis, map.verticalAxis, map.nameHorizontalAxis,
                                                map.nameVerticalAxis, map.fitting, gradings, map.varimax,
                                                map.correspondenceBasis, map.correlationCircle,
                                                map.regressionLine});
            continue;
        }
        bool taken = false;
        for (int list = 0; list < 5 && !taken; ++list)
            if (stream.IsKey(Literal(mapNumberLists[list].keyed)))
            {
                ReadMapListNumbers(map, list, value);
                taken = true;
            }
        for (const MapText& text : mapTexts)
            if (!taken && stream.IsKey(text.keyed))
            {
                map.*text.field = value;
                taken = true;
            }
        if (!taken && stream.IsKey("Limites"))
            ReadMapLimits(map, value);
    }
    return true;
}

bool CardObject::ReadOptionsXML(XMLPropertyReader& reader)
{
    if (reader.GetStartName().Compare("map", false) != 0 || !reader.EnterElement("map"))
        return false;
    // The closed element is tested on both sides of ReadNode: before it for a "map" that has
    // already ended, after it so that the end just read is not handled as a child.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        String value;
        bool taken = false;
        for (int list = 0; list < 5 && !taken; ++list)
            if (reader.GetText(mapNumberLists[list].xml, value))
            {
                ReadMapListNumbers(map, list, value);
                taken = true;
            }
        for (const MapText& text : mapTexts)
            if (!taken && reader.GetText(text.xml, value))
            {
                map.*text.field = value;
                taken = true;
            }
        if (!taken && reader.GetText("limits", value))
            ReadMapLimits(map, value);
        reader.SkipElement();
    }
    return true;
}
