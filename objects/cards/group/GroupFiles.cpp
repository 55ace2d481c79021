// A group card in both study-file syntaxes: the keyed section and the XML
// element "group", written against the sheet's default group card.
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/group/ResultsFontCopy.h"

#include "objects/ObjectServices.h"
#include "objects/results/WrittenRanges.h"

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

// True at the first language that has a text. An empty list gives false, and both writers then
// leave the texts out.
bool GroupHoldsText(const LanguageTexts& texts)
{
    for (int i = 0; i < texts.GetCount(); ++i)
        if (!texts.GetAt(i).IsEmpty())
            return true;
    return false;
}

// A reference profile is kept in the file whenever it says something, so that
// switching the reference off and on again does not lose it.
bool GroupWritesReference(const GroupObject& c, bool style)
{
    // A style never carries the reference profile, whatever its state.
    if (style)
        return false;
    // Mode 3 writes the profile even while it is empty. In the other modes an expression, or a
    // name in one language, is enough.
    if (c.nnReference == 3 || !c.referenceProfile.expression.IsEmpty())
        return true;
    for (int i = 0; i < c.referenceProfile.names.GetCount(); ++i)
        if (!c.referenceProfile.names.GetAt(i).IsEmpty())
            return true;
    return false;
}

// Decides whether the table block is opened at all, so its ranges must cover the tests made
// inside: 183 for the totals, then 184 to 189, 190 to 200 and 201 to 209 for the three lists. A
// property numbered outside them would be lost whenever it is the one difference.
bool GroupWritesTable(const GroupObject& c, const WrittenRanges& writes)
{
    return writes(52, 59) || writes(183, 209) || GroupWritesReference(c, writes.IsStyle());
}

// Numbers 210 to 225 are the model, the three chart lists and the transposition written inside the
// block. The palette and the map options are tested apart, since they can need the block when no
// numbered property does.
bool GroupWritesChart(const GroupObject& c, const GroupObject* standard, const WrittenRanges& writes)
{
    return writes(61, 141) || writes(210, 225) || writes(147, 178) || c.palette.mode == 1 ||
           c.HasOwnMapOptions(standard);
}

// The order is the file format and must stay that of ReadGroupDisplay. The seven numbers go with
// properties 142 to 146 and 179 to 180, and the list is written whole when either range is due.
String GroupDisplayNumbers(const GroupObject& c)
{
    return PropertyValues::WriteNumbers({c.parts[0], c.showVariables, c.parts[1], c.parts[2], c.parts[3],
                                         c.parts[4], c.captionMode});
}

String GroupFFNumbers(const GroupObject& c)
{
    return PropertyValues::WriteNumbers(
        {c.ffCounts, c.ffPercent, c.ffDeviation, c.tableLayout, c.columnVariables, c.ffColour});
}

// Eleven values for properties 190 to 200, of which older files hold the first nine. The placement
// stands in the middle of the statistics; moving it to a tidier place would shift the values after
// it in existing files.
String GroupFNNumbers(const GroupObject& c)
{
    return PropertyValues::WriteNumbers({c.fnMean, c.fnStdDev, c.fnSum, c.fnShare, c.fnCount, c.fnStudentT,
                                         c.numericPlacement, c.fnMinMax, c.fnMedian, c.fnRank, c.closedPlacement});
}

// Nine values for properties 201 to 209. The eighth, nnReference, also has a say in whether the
// reference profile is written.
String GroupNNNumbers(const GroupObject& c)
{
    return PropertyValues::WriteNumbers({c.nnMean, c.nnStdDev, c.nnMinMax, c.nnSum, c.nnPercent, c.nnMedian,
                                         c.nnCount, c.nnReference, c.nnRank});
}

// Five values for properties 211 to 215, written alike in both syntaxes and taken back by
// ReadGroupChartFF in the same order.
String GroupChartFFNumbers(const GroupObject& c)
{
    return PropertyValues::WriteNumbers(
        {c.chartFFNames, c.chartFFValues, c.chartFFBasis, c.chartFFLegend, c.chartFFInnerValues});
}

// Four values for properties 216 to 219. The inner values come before the legend here but after it
// in the FF list, so the two orders must not be confused.
String GroupChartFNNumbers(const GroupObject& c)
{
    return PropertyValues::WriteNumbers({c.chartFNNames, c.chartFNValues, c.chartFNInnerValues, c.chartFNLegend});
}

String GroupChartNNNumbers(const GroupObject& c)
{
    return PropertyValues::WriteNumbers({c.chartNNNames, c.chartNNValues, c.chartNNPercentiles, c.chartNNDispersion,
                                         c.chartNNDeviationsOnly});
}

void ReadGroupDisplay(GroupObject& c, const String& text)
{
    PropertyValues::ReadNumbers(text, {c.parts[0], c.showVariables, c.parts[1], c.parts[2], c.parts[3], c.parts[4],
                                       c.captionMode});
}

// This and the list readers below serve both syntaxes. A list with fewer numbers leaves the
// remaining fields as the card had them.
void ReadGroupFF(GroupObject& c, const String& text)
{
    PropertyValues::ReadNumbers(text,
                                {c.ffCounts, c.ffPercent, c.ffDeviation, c.tableLayout, c.columnVariables, c.ffColour});
}

void ReadGroupFN(GroupObject& c, const String& text)
{
    PropertyValues::ReadNumbers(text, {c.fnMean, c.fnStdDev, c.fnSum, c.fnShare, c.fnCount, c.fnStudentT,
                                       c.numericPlacement, c.fnMinMax, c.fnMedian, c.fnRank, c.closedPlacement});
}

void ReadGroupNN(GroupObject& c, const String& text)
{
    PropertyValues::ReadNumbers(text, {c.nnMean, c.nnStdDev, c.nnMinMax, c.nnSum, c.nnPercent, c.nnMedian, c.nnCount,
                                       c.nnReference, c.nnRank});
}

void ReadGroupChartFF(GroupObject& c, const String& text)
{
    PropertyValues::ReadNumbers(
        text, {c.chartFFNames, c.chartFFValues, c.chartFFBasis, c.chartFFLegend, c.chartFFInnerValues});
}

void ReadGroupChartFN(GroupObject& c, const String& text)
{
    PropertyValues::ReadNumbers(text, {c.chartFNNames, c.chartFNValues, c.chartFNInnerValues, c.chartFNLegend});
}

void ReadGroupChartNN(GroupObject& c, const String& text)
{
    PropertyValues::ReadNumbers(text, {c.chartNNNames, c.chartNNValues, c.chartNNPercentiles, c.chartNNDispersion,
                                       c.chartNNDeviationsOnly});
}

} // namespace

// Each group of settings is written when its property numbers are due according to the ranges. A
// style is written without a default card to compare with, and leaves out identity, names,
// variables, texts, profile, rectangle and selection. The variables go before the table and chart
// sections because reading older chart types counts them.
void GroupObject::WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool)
{
    const GroupObject* standard = style ? nullptr : DefaultCardOf(*this, KindGroupCard);
    const WrittenRanges writes(*this, standard, style);
    stream.BeginSection(section);
    if (!style)
    {
        WriteIdentityProperties(stream, false);
        WriteLanguageTextsProperties(stream, "Nom", names);
        // A variable comes just before its own rules, because the reader applies a rules line to
        // rules.back(). Later sets are written with the first set beside them, matching a reader
        // that starts each further variable as a copy of rules.front().
        for (std::size_t i = 0; i < variables.size(); ++i)
        {
            stream.WriteString("Variable", variables[i]);
            WriteStatisticRulesKeyed(stream, nullptr, RulesAt(i), i == 0, RulesAt(0));
        }
        if (GroupHoldsText(texts))
            WriteLanguageEntriesProperties(stream, "Texte", texts);
        // Mode 2 keeps the profile in the file even while it is inactive.
        if (profile.active || profileMode == 2)
            profile.WriteProperties(stream, "Profil", &profileMode, true);
        WriteRectangleProperty(stream);
        WriteSelectionProperty(stream);
    }
    WriteBorderProperty(stream, style);
    WriteFontsKeyed(stream, writes);
    if (writes(142, 146) || writes(179, 180))
        stream.WriteString("Affichage", GroupDisplayNumbers(*this));
    // The position is written at card level, outside the chart section, so its number 60 is
    // missing from the ranges of GroupWritesChart on purpose of that layout.
    if (writes(60, 60))
        stream.WriteInt("Alignement", chartPosition);
    if (writes(181, 182))
        stream.WriteString("Valeurs", PropertyValues::WriteNumbers({showTest, showComment}));
    WriteNumberSettingsKeyed(stream, writes);
    if (GroupWritesTable(*this, writes))
    {
        stream.BeginSection("Tableau");
        WriteTableSettingsKeyed(stream, writes, false);
        if (writes(183, 183))
            stream.WriteInt("Options", totals);
        if (writes(184, 189))
            stream.WriteString("FF", GroupFFNumbers(*this));
        if (writes(190, 200))
            stream.WriteString("FN", GroupFNNumbers(*this));
        if (writes(201, 209))
            stream.WriteString("NN", GroupNNNumbers(*this));
        // The key is the same as for the card's own profile. Standing inside the table section is
        // what tells the two apart, and no mode goes with this one.
        if (GroupWritesReference(*this, style))
            referenceProfile.WriteProperties(stream, "Profil", nullptr, true);
        stream.EndSection();
    }
    if (GroupWritesChart(*this, standard, writes))
    {
        stream.BeginSection("Graphique");
        if (writes(210, 210))
        {
            stream.WriteString(Literal("Modèle"), chartModel);
            stream.WriteInt("Type", ChartKind(chartModel));
        }
        WriteCommonChartKeyed(stream, writes, true);
        if (writes(211, 215))
            stream.WriteString("FF", GroupChartFFNumbers(*this));
        if (writes(216, 219))
            stream.WriteString("FN", GroupChartFNNumbers(*this));
        if (writes(220, 224))
            stream.WriteString("NN", GroupChartNNNumbers(*this));
        if (writes(225, 225))
            stream.WriteInt("Transpose", chartTranspose);
        WriteOptions(stream, style, standard);
        stream.EndSection();
    }
    stream.EndSection();
}

// Makes the same decisions as WriteProperties with the same range tests and list helpers, so a
// setting added to one syntax has to be added to the other. Attributes are set before the element
// that carries them is begun.
void GroupObject::WriteXML(XMLPropertyWriter& writer, bool style, bool)
{
    const GroupObject* standard = style ? nullptr : DefaultCardOf(*this, KindGroupCard);
    const WrittenRanges writes(*this, standard, style);
    BeginXMLBlock(writer, "group", style);
    if (!style)
    {
        WriteLanguageTextsXML(writer, "name", names);
        for (std::size_t i = 0; i < variables.size(); ++i)
        {
            writer.WriteText("variable", variables[i]);
            WriteStatisticRulesXML(writer, nullptr, RulesAt(i), i == 0, RulesAt(0));
        }
        if (GroupHoldsText(texts))
            WriteLanguageEntriesXML(writer, "text", texts);
        if (profile.active || profileMode == 2)
            profile.WriteXML(writer, "profile", &profileMode, true);
        WriteRectangleXML(writer);
        WriteSelectionXML(writer);
    }
    WriteBorderXML(writer, style);
    WriteFontsXML(writer, writes);
    // Named attributes take the place of the positional list, so their order carries no meaning
    // here, but their names must match those ReadXML asks for.
    if (writes(142, 146) || writes(179, 180))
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
    if (writes(60, 60))
        writer.WriteInt("graphpos", chartPosition);
    if (writes(181, 182))
        writer.WriteText("values", PropertyValues::WriteNumbers({showTest, showComment}));
    WriteNumberSettingsXML(writer, writes);
    if (GroupWritesTable(*this, writes))
    {
        writer.BeginElement("table");
        WriteTableSettingsXML(writer, writes, false);
        if (writes(183, 183))
            writer.WriteInt("options", totals);
        if (writes(184, 189))
            writer.WriteText("ff", GroupFFNumbers(*this));
        if (writes(190, 200))
            writer.WriteText("fn", GroupFNNumbers(*this));
        if (writes(201, 209))
            writer.WriteText("nn", GroupNNNumbers(*this));
        if (GroupWritesReference(*this, style))
            referenceProfile.WriteXML(writer, "profile", nullptr, true);
        writer.EndElement();
    }
    if (GroupWritesChart(*this, standard, writes))
    {
        // The model goes out with each graph element, whatever made the element necessary, while
        // the type waits for property 210. It has to be set before BeginElement to land on the
        // graph's start tag.
        writer.SetAttributeString("model", chartModel);
        writer.BeginElement("graph");
        if (writes(210, 210))
            writer.WriteInt("type", ChartKind(chartModel));
        WriteCommonChartXML(writer, writes, true);
        if (writes(211, 215))
            writer.WriteText("ff", GroupChartFFNumbers(*this));
        if (writes(216, 219))
            writer.WriteText("fn", GroupChartFNNumbers(*this));
        if (writes(220, 224))
            writer.WriteText("nn", GroupChartNNNumbers(*this));
        if (writes(225, 225))
            writer.WriteInt("transpose", chartTranspose);
        WriteOptionsXML(writer, style, standard);
        writer.EndElement();
    }
    writer.EndElement();
}

namespace
{

// The older table "Options": before 1.3.1.4 totals, sort order and
// colouring; up to 5.0.0.12 totals and colouring; since, the totals alone.
void ReadGroupTableOptions(GroupObject& c, const PropertyInputStream& stream)
{
    const String& item = stream.GetValue();
    if (stream.IsVersionAtLeast(5, 0, 0, 12))
    {
        PropertyValues::ReadNumbers(item, {c.totals});
        return;
    }
    // Both start at 0, so a list that ends early asks for neither sorting nor colouring.
    int sortOrder = 0;
    int colouring = 0;
    if (stream.IsVersionAtLeast(1, 3, 1, 4))
        PropertyValues::ReadNumbers(item, {c.totals, colouring});
    else
    {
        PropertyValues::ReadNumbers(item, {c.totals, sortOrder, colouring});
        // An order n becomes sort mode n + 1: 1 gives 2, 2 gives 3, and 0 stays 0. The one setting
        // goes to all rules the card holds at this point, so the variables have to come before the
        // table in the file.
        for (StatisticRules& r : c.rules)
            r.sortMode = sortOrder != 0 ? sortOrder + 1 : 0;
    }
    // Zero does not switch the colouring off; it leaves what the card started with.
    if (colouring != 0)
        c.SetSignificanceColouring(true);
}

// The table lists of files before 1.4.1.8, each shorter than today's.
bool ReadGroupOlderTableLists(GroupObject& c, const PropertyInputStream& stream)
{
    // Each list is the beginning of today's, in the same order: five of six, nine of eleven and
    // seven of nine values. False tells the caller that the line is none of these, so that an
    // unknown section can be skipped.
    const String& item = stream.GetValue();
    if (stream.IsKey("Nominales"))
        PropertyValues::ReadNumbers(item, {c.ffCounts, c.ffPercent, c.ffDeviation, c.tableLayout, c.columnVariables});
    else if (stream.IsKey(Literal("NominalesNumériques")))
        PropertyValues::ReadNumbers(item, {c.fnMean, c.fnStdDev, c.fnSum, c.fnShare, c.fnCount, c.fnStudentT,
                                           c.numericPlacement, c.fnMinMax, c.fnMedian});
    else if (stream.IsKey(Literal("Numériques")))
        PropertyValues::ReadNumbers(item,
                                    {c.nnMean, c.nnStdDev, c.nnMinMax, c.nnSum, c.nnPercent, c.nnMedian, c.nnCount});
    else
        return false;
    return true;
}

// NextLine gives true at the end of the section. The first branch that knows a line takes it. An
// unknown line with a value is ignored, and an unknown section is skipped whole, so that its keys
// are not mistaken for the table's.
void ReadGroupTableKeyed(GroupObject& c, PropertyInputStream& stream)
{
    const bool lists = stream.IsVersionAtLeast(1, 4, 1, 8);
    while (!stream.NextLine())
    {
        const String& item = stream.GetValue();
        if (c.ReadTableSettingsKeyed(stream))
            ;
        else if (lists && c.referenceProfile.ReadProperties(stream, "Profil", nullptr, true))
            ;
        else if (stream.IsKey("Options"))
            ReadGroupTableOptions(c, stream);
        else if (lists && stream.IsKey("FF"))
            ReadGroupFF(c, item);
        else if (lists && stream.IsKey("FN"))
            ReadGroupFN(c, item);
        else if (lists && stream.IsKey("NN"))
            ReadGroupNN(c, item);
        else if (!lists && ReadGroupOlderTableLists(c, stream))
            ;
        else if (!stream.HasValue())
            stream.SkipSection();
    }
}

// What a chart section leaves for the end of the card in older files: the
// old type number and the model names it turns into.
struct GroupChartReading
{
    int type = 0;
    String model;
    // The model name for the old types 13 and 14; without it they become the plain XGraph model.
    String xgraphModel;
    // Before 1.3.5.1, the types of the closed, mixed and numeric sections.
    int sectionTypes[3] = {0, 0, 0};
};

// A section of the chart of files before 1.4.1.8: "Nominales",
// "NominalesNumériques" or "Numériques" (0, 1, 2).
void ReadGroupOlderChartSection(GroupObject& c, PropertyInputStream& stream, int which, GroupChartReading& r)
{
    while (!stream.NextLine())
    {
        const String& item = stream.GetValue();
        if (stream.IsKey("Affichage") && which == 0)
        {
            PropertyValues::ReadNumbers(item, {c.chartFFNames, c.chartFFValues, c.chartFFBasis});
            // Values and basis are merged into one switch: values 0 with basis 2 gives 1. The
            // basis keeps its own number as well.
            c.chartFFValues = c.chartFFValues != 0 || c.chartFFBasis != 0 ? 1 : 0;
        }
        else if (stream.IsKey("Affichage") && which == 1)
            PropertyValues::ReadNumbers(item, {c.chartFNNames, c.chartFNValues});
        else if (stream.IsKey("Affichage"))
            PropertyValues::ReadNumbers(item, {c.chartNNNames, c.chartNNValues});
        else if (stream.IsKey("Type") && !stream.IsVersionAtLeast(1, 3, 5, 1))
        {
            const int type = Variant(item).ToInt();
            r.sectionTypes[which] = stream.IsVersionAtLeast(1, 3, 2, 7) ? type : 2 * type + 1;
        }
        else if (!stream.HasValue())
            stream.SkipSection();
    }
}

// The type of files before 1.3.5.1: that of the section of the card's kind
// of questions, as the rules class them.
int GroupOlderChartType(const GroupObject& c, const GroupChartReading& r)
{
    // Counts the card's questions by kind to choose one of the three section types. One closed and
    // two numeric questions take the mixed type, two numeric ones the numeric type. A single
    // numeric question takes the closed section's type, as does a card without questions.
    int closed = 0;
    int numeric = 0;
    for (int i = 0; i < static_cast<int>(c.variables.size()); ++i)
    {
        const Question* q = c.GetQuestion(i);
        // A variable whose question is not found counts for neither kind.
        if (!q)
            continue;
        // The variable's own rules decide its kind, so they must have been read by now.
        if (c.RulesAt(static_cast<std::size_t>(i)).IsNumeric(*q))
            ++numeric;
        else
            ++closed;
    }
    if (closed == 0 && numeric >= 2)
        return r.sectionTypes[2];
    return closed > 0 && numeric > 0 ? r.sectionTypes[1] : r.sectionTypes[0];
}

// A line of today's chart section (from 1.4.1.8); false when it is none.
bool ReadGroupChartLine(GroupObject& c, PropertyInputStream& stream, GroupChartReading& r)
{
    const String& item = stream.GetValue();
    if (stream.IsKey(Literal("Modèle")))
        r.model = item;
    else if (stream.IsKey("Type"))
        r.type = Variant(item).ToInt();
    else if (stream.IsKey("Options") && stream.IsVersionAtLeast(1, 4, 1, 33))
        PropertyValues::ReadNumbers(item, {c.relief, c.gradings, c.grid, c.filled, c.lineWidth});
    else if (stream.IsKey("Options"))
        PropertyValues::ReadNumbers(item, {c.relief, c.filled});
    else if (c.ReadChartFrameKeyed(stream) || c.ReadChartLibraryKeyed(stream, &r.xgraphModel) ||
             ReadPaletteKeyed(stream, c.palette))
        ;
    else if (stream.IsKey("FF"))
        ReadGroupChartFF(c, item);
    else if (stream.IsKey("FN"))
        ReadGroupChartFN(c, item);
    else if (stream.IsKey("NN"))
        ReadGroupChartNN(c, item);
    else if (stream.IsKey("Transpose"))
        c.chartTranspose = Variant(item).ToInt();
    else
        return false;
    return true;
}

// A line of a chart section before 1.4.1.18; false when it is none.
bool ReadGroupChartBefore1418(GroupObject& c, PropertyInputStream& stream, GroupChartReading& r)
{
    const String& item = stream.GetValue();
    // These versions are dealt with completely in this block: a line that none of its branches
    // knows gives false, and today's keys are not tried on it.
    if (!stream.IsVersionAtLeast(1, 4, 1, 8))
    {
        // The number is the index into sectionTypes: 0 for closed, 1 for mixed and 2 for numeric
        // questions, and -1 for a line that opens none of the three sections.
        const int which = stream.IsSection("Nominales") ? 0
                          : stream.IsSection(Literal("NominalesNumériques")) ? 1
                          : stream.IsSection(Literal("Numériques")) ? 2
                                                                      : -1;
        if (which >= 0)
            ReadGroupOlderChartSection(c, stream, which, r);
        else if (stream.IsKey("Taille"))
            PropertyValues::ReadNumbers(item, {c.fixedWidthOn, c.fixedWidth, c.fixedHeightOn, c.fixedHeight});
        else if (stream.IsKey("Type"))
            r.type = Variant(item).ToInt();
        else
            return false;
        return true;
    }
    if (stream.IsKey("Options"))
    {
        PropertyValues::ReadNumbers(item, {c.relief, c.fixedWidthOn, c.fixedWidth, c.fixedHeightOn, c.fixedHeight,
                                           c.limitsOn, c.limitMax, c.limitMin});
        return true;
    }
    // These came with 1.4.1.18.
    if (stream.IsKey("Taille") || stream.IsKey("Cible") || stream.IsKey(Literal("SériesDouble")) ||
        stream.IsKey(Literal("SériesDoubleMédiane")) || stream.IsKey("RelierNaN"))
        return true;
    return ReadGroupChartLine(c, stream, r);
}

void ReadGroupChartKeyed(GroupObject& c, PropertyInputStream& stream, GroupChartReading& r)
{
    const GroupObject* standard = DefaultCardOf(c, KindGroupCard);
    // A section that states no type takes the kind of the default card's chart, or of the card's
    // own model when there is no default card. The three types are therefore filled before any
    // line is read.
    const int styleKind = GroupObject::ChartKind(standard ? standard->chartModel : c.chartModel);
    for (int& type : r.sectionTypes)
        type = styleKind;
    const bool current = stream.IsVersionAtLeast(1, 4, 1, 18);
    while (!stream.NextLine())
    {
        // Map settings are tried after the chart's own lines; a section that neither knows is
        // skipped with its content.
        if (current ? ReadGroupChartLine(c, stream, r) : ReadGroupChartBefore1418(c, stream, r))
            ;
        else if (c.ReadMapProperties(stream))
            ;
        else if (!stream.HasValue())
            stream.SkipSection();
    }
    // Done after the loop, when the sections have all been read, and it replaces a type found on a
    // plain Type line. It counts the card's variables, which therefore have to precede the chart
    // section in the file.
    if (!stream.IsVersionAtLeast(1, 3, 5, 1))
        r.type = GroupOlderChartType(c, r);
}

// The old type number in today's numbering of the model table.
int RenumberGroupChartType(int type, const int version[4])
{
    if (!IsVersionAtLeast(version, 1, 4, 1, 8))
        return type;
    if (!IsVersionAtLeast(version, 1, 4, 1, 12))
        return type >= 5 ? type + 1 : type;
    if (!IsVersionAtLeast(version, 1, 4, 1, 49))
        return type >= 10 ? type + 1 : type;
    if (!IsVersionAtLeast(version, 1, 4, 2, 14))
        return type >= 7 ? type + 1 : type;
    return type;
}

// The end of a card's reading in either syntax: the chart model from the
// name, or from the old type before 5.0.0.95; joined points before 5.0.0.96.
void FinishGroupChartReading(GroupObject& c, const GroupChartReading& r, const int version[4])
{
    if (IsVersionAtLeast(version, 5, 0, 0, 95))
    {
        if (!r.model.IsEmpty())
            c.chartModel = r.model;
    }
    else
    {
        const int type = RenumberGroupChartType(r.type, version);
        if (type == 0)
            c.parts[ResultsObject::ChartPart] = 0;
        else if (type == 13 || type == 14)
            c.chartModel = r.xgraphModel.IsEmpty() ? String("XGraph") : r.xgraphModel;
        else
            c.chartModel = GroupObject::ChartModelName(type);
    }
    // Set after all reading, so it replaces whatever the card held until now.
    if (!IsVersionAtLeast(version, 5, 0, 0, 96))
        c.joinNaN = 1;
}

// The "Variable" section of files before 1.3.5.1: the name and its rules,
// added at the section's end.
void ReadGroupOlderVariable(GroupObject& c, PropertyInputStream& stream)
{
    String name;
    // Starts from plain rules, unlike the variable lines of later versions, which begin with a
    // copy of the first variable's rules.
    StatisticRules read;
    while (!stream.NextLine())
    {
        if (stream.IsKey("Variable"))
            name = stream.GetValue();
        else if (ReadStatisticRulesKeyed(stream, nullptr, read))
            ;
        else if (!stream.HasValue())
            stream.SkipSection();
    }
    // Waiting for the section's end lets the name stand before or after its rules. A section
    // without a name is dropped together with its rules.
    if (!name.IsEmpty())
        c.PutVariable(name, read);
}

// Files before 1.4.1.14 show six parts in another order, and the test
// results with the values.
void ReadGroupOlderDisplay(GroupObject& c, const String& text)
{
    // Tells a list that stops before the fifth number from one that gives 0 there.
    constexpr int absent = -32768;
    int values = absent;
    // The table comes before the values in this order, and there is no caption mode, which stays
    // as it was. The fifth number goes through a local because two fields depend on it.
    PropertyValues::ReadNumbers(text, {c.parts[ResultsObject::TitlePart], c.showVariables,
                                       c.parts[ResultsObject::TextPart], c.parts[ResultsObject::TablePart], values,
                                       c.parts[ResultsObject::ChartPart]});
    if (values == absent)
        return;
    // A 1 turns on both the values part and the test results, and a 0 turns off both.
    c.parts[ResultsObject::ValuesPart] = values;
    c.showTest = values;
}

// Older files had fewer fonts: those they lacked were the table's.
void CopyGroupTableFont(GroupObject& c, const int version[4], bool keyed)
{
    const ResultsFontGroup& table = c.groups[ResultsObject::TableGroup];
    if (!IsVersionAtLeast(version, 5, 0, 0, 89))
        CopyResultsFontGroup(c.groups[ResultsObject::ChartGroup], table, true);
    if (keyed && !IsVersionAtLeast(version, 1, 4, 1, 18))
        CopyResultsFontGroup(c.groups[ResultsObject::ValuesGroup], table, true);
    if (!IsVersionAtLeast(version, 5, 0, 0, 74))
        CopyResultsFontGroup(c.groups[ResultsObject::TotalsGroup], table, false);
}

} // namespace

// One chain of branches takes the card line by line, and the first that knows a line keeps it.
// Older layouts stand before today's branch for the same key, as with Affichage, so moving a
// branch can change how old files are read. A line with a value that no branch knows goes to
// ReadLegendProperty.
void GroupObject::ReadProperties(PropertyInputStream& stream)
{
    // Passed to ReadCommonProperty and ReadLegendProperty during the loop and handed to
    // FinishReading after it, so it has to live as long as the whole reading.
    LegacyLink link;
    GroupChartReading chart;
    const bool variableLines = stream.IsVersionAtLeast(1, 3, 5, 1);
    // The flag reports that the font just read is the table's, which is the moment when groups
    // that older files lack take it over.
    auto readFont = [&]() {
        bool table = false;
        if (!ReadFontKeyed(stream, table))
            return false;
        if (table)
            CopyGroupTableFont(*this, stream.GetVersionNumbers(), true);
        return true;
    };
    while (!stream.NextLine())
    {
        const String& value = stream.GetValue();
        if (readFont())
            ;
        else if (!variableLines && stream.IsSection("Variable"))
            ReadGroupOlderVariable(*this, stream);
        else if (variableLines && stream.IsKey("Variable"))
            PutVariable(value, rules.empty() ? StatisticRules() : StatisticRules(rules.front()));
        else if (!rules.empty() && ReadStatisticRulesKeyed(stream, nullptr, rules.back()))
            ;
        else if (ReadLanguageTextsProperties(stream, "Nom", names) || ReadLanguageTextsProperties(stream, "Texte", texts))
            ;
        else if (!stream.IsVersionAtLeast(1, 3, 0, 0) && stream.IsKey(Literal("Libellé")))
            SetLanguageText(texts, value);
        else if (!stream.IsVersionAtLeast(1, 3, 0, 0) && stream.IsKey("Bordure"))
        {
            // Works on a copy, so a pen that cannot be read leaves the border as it was.
            PenDescription pen = border;
            if (stream.GetPen("Bordure", pen))
                border.Copy(pen);
        }
        else if (!stream.IsVersionAtLeast(1, 3, 0, 7) && stream.IsKey("Fond"))
        {
            // One list gives the backgrounds of the card, the description and the table, in this
            // order.
            PropertyValues::ReadNumbers(value, {background, groups[DescriptionGroup].background,
                                                groups[TableGroup].background});
            // The list has no number for the chart, which takes the table's colour.
            groups[ChartGroup].background = groups[TableGroup].background;
        }
        else if (profile.ReadProperties(stream, "Profil", &profileMode, true))
            ;
        else if (stream.IsKey("Affichage") && !stream.IsVersionAtLeast(1, 4, 1, 14))
            ReadGroupOlderDisplay(*this, value);
        else if (stream.IsKey("Affichage"))
            ReadGroupDisplay(*this, value);
        else if (stream.IsKey("Alignement"))
            chartPosition = Variant(value).ToInt();
        else if (stream.IsKey("Valeurs"))
            PropertyValues::ReadNumbers(value, {showTest, showComment});
        else if (ReadNumberSettingsKeyed(stream))
            ;
        else if (stream.IsSection("Tableau"))
            ReadGroupTableKeyed(*this, stream);
        else if (stream.IsSection("Graphique"))
            ReadGroupChartKeyed(*this, stream, chart);
        else if (ReadCommonProperty(stream, link))
            ;
        else if (!stream.HasValue())
            stream.SkipSection();
        else
            ReadLegendProperty(stream, link);
    }
    // Model, type and XGraph name may stand in any order, and the version decides which of them
    // counts, so the choice waits until the card is read.
    FinishGroupChartReading(*this, chart, stream.GetVersionNumbers());
    FinishReading(stream.GetVersionNumbers(), link);
}

namespace
{

void ReadGroupTableXML(GroupObject& c, XMLPropertyReader& reader)
{
    // Where the element cannot be entered, the card keeps its table settings.
    if (!reader.EnterElement("table"))
        return;
    // The end of the element is looked for both before and after a node is read, so the loop stops
    // whether the element is already closed or the node just read closes it.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        String item;
        // The readers are tried from left to right and the first that knows the element ends the
        // search. The options hold the totals alone here, without the older layouts of the keyed
        // form.
        if (c.ReadTableSettingsXML(reader) || reader.GetInt("options", c.totals))
            ;
        else if (reader.GetText("ff", item))
            ReadGroupFF(c, item);
        else if (reader.GetText("fn", item))
            ReadGroupFN(c, item);
        else if (reader.GetText("nn", item))
            ReadGroupNN(c, item);
        else
            (void)c.referenceProfile.ReadXML(reader, "profile", nullptr, true);
        // Done for each child, known or not, so that an element nobody reads does not have its
        // children taken for settings of the table.
        reader.SkipElement();
    }
}

void ReadGroupGraphXML(GroupObject& c, XMLPropertyReader& reader, GroupChartReading& r)
{
    // Has to come before EnterElement, while the reader still stands on the start tag that carries
    // the attribute.
    reader.GetAttributeString("model", r.model);
    if (!reader.EnterElement("graph"))
        return;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        String text;
        // The type and the XGraph name are kept in the reading for FinishGroupChartReading, while
        // the transposition goes straight into the card. The three lists below use the same
        // readers as the keyed form.
        if (c.ReadCommonChartXML(reader, reader.GetStartName(), &r.xgraphModel) || reader.GetInt("type", r.type) ||
            reader.GetInt("transpose", c.chartTranspose))
            ;
        else if (reader.GetText("ff", text))
            ReadGroupChartFF(c, text);
        else if (reader.GetText("fn", text))
            ReadGroupChartFN(c, text);
        else if (reader.GetText("nn", text))
            ReadGroupChartNN(c, text);
        else
            (void)c.ReadOptionsXML(reader);
        reader.SkipElement();
    }
}

} // namespace

// Returns a card just for the probe of an ordinary card. Null covers the rest: another element,
// one that cannot be entered, and the normal case in which the settings were read into this card.
Object* GroupObject::ReadXML(XMLPropertyReader& reader, bool probe)
{
    if (reader.GetStartName().Compare("group", false) != 0)
        return nullptr;
    unsigned char style = 0;
    reader.GetAttributeBool("style", style);
    // The new card is handed over as a plain pointer before the element is entered, so it holds
    // none of the file's settings yet. A style is not caught here and is read into this card even
    // during a probe.
    if (probe && !style)
        return new GroupObject(sheet, false);
    // For a style the id is not read, so this card keeps its own.
    if (!style)
        reader.GetAttributeString("id", id);
    if (!reader.EnterElement("group"))
        return nullptr;
    GroupChartReading chart;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        const String& name = reader.GetStartName();
        String text;
        bool table = false;
        // These settings are attributes of the start tag itself, so the element need not be
        // entered; the names are those WriteXML sets.
        if (name.Compare("content", false) == 0)
        {
            reader.GetAttributeInt("name", parts[TitlePart]);
            reader.GetAttributeInt("variables", showVariables);
            reader.GetAttributeInt("labels", captionMode);
            reader.GetAttributeInt("text", parts[TextPart]);
            reader.GetAttributeInt("values", parts[ValuesPart]);
            reader.GetAttributeInt("table", parts[TablePart]);
            reader.GetAttributeInt("graph", parts[ChartPart]);
        }
        else if (ReadFontXML(reader, table))
        {
            // The last argument marks the XML form: the values group then does not take the
            // table's font, as that copy is made for keyed files before 1.4.1.18.
            if (table)
                CopyGroupTableFont(*this, reader.GetVersionNumbers(), false);
        }
        else if (name.Compare("graph", false) == 0)
            ReadGroupGraphXML(*this, reader, chart);
        else if (name.Compare("table", false) == 0)
            ReadGroupTableXML(*this, reader);
        else if (reader.GetText("variable", text))
            PutVariable(text, rules.empty() ? StatisticRules() : StatisticRules(rules.front()));
        else if (!rules.empty() && ReadStatisticRulesXML(reader, nullptr, rules.back()))
            ;
        else if (reader.GetText("values", text))
            PropertyValues::ReadNumbers(text, {showTest, showComment});
        else if (reader.GetInt("graphpos", chartPosition))
            ;
        else if (ReadNumberSettingsXML(reader) || ReadLanguageTextsXML(reader, "name", names) ||
                 ReadLanguageTextsXML(reader, "text", texts) || profile.ReadXML(reader, "profile", &profileMode, true))
            ;
        else
            (void)ReadCommonXML(reader);
        reader.SkipElement();
    }
    // The same closing step as in ReadProperties, so old type numbers and joined points are
    // settled alike in both syntaxes.
    FinishGroupChartReading(*this, chart, reader.GetVersionNumbers());
    return nullptr;
}
