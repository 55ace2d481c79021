// The two file forms of highlighting rules.
#include "objects/results/formats/ResultsFormat.h"

#include "core/MissingValue.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/PropertyValues.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/Variant.h"

namespace
{

bool UsesSignificants(int mode)
{
    return mode == FormatOverRepresented || mode == FormatUnderRepresented;
}

bool UsesValues(int mode)
{
    return mode == FormatMaxValues || mode == FormatMinValues;
}

// Relies on the three interval modes having consecutive numbers, 4 to 6.
bool UsesBounds(int mode)
{
    return mode >= FormatInterval && mode <= FormatIntervalPart;
}

// One part that is set is enough for the font to be written; the others then go out as empty or
// -1.
bool HasFont(const ResultsFormat& rule)
{
    return !rule.fontName.IsEmpty() || rule.fontSize != -1 || rule.fontStyle != -1;
}

// Writes the settings the mode uses, and the others where they differ from the defaults of a new
// rule. Those defaults are therefore part of the file form: changing one in the class changes what
// existing files mean. Settings of another mode are lost, so nValues 5 on an interval rule reads
// back as 1.
void WriteRuleXML(XMLPropertyWriter& writer, const ResultsFormat& rule)
{
    writer.SetAttributeString("mode", FormatModeName(rule.mode));
    if (UsesSignificants(rule.mode))
        writer.SetAttributeInt("significants", rule.significants);
    if (UsesValues(rule.mode))
    {
        writer.SetAttributeInt("nValues", rule.nValues);
        writer.SetAttributeInt("nMode", rule.nMode);
    }
    if (UsesBounds(rule.mode))
    {
        // A missing bound is left out rather than written as a number, and so reads back as open.
        if (rule.inf != MissingValue)
            writer.SetAttributeDouble("inf", rule.inf);
        if (rule.sup != MissingValue)
            writer.SetAttributeDouble("sup", rule.sup);
    }
    if (rule.mode == FormatCondition)
        writer.SetAttributeString("condition", rule.condition);
    if (rule.apply != ApplyCell)
        writer.SetAttributeInt("apply", rule.apply);
    if (rule.fillColor != -1)
        writer.SetAttributeInt("fillColor", rule.fillColor);
    if (rule.textColor != -1)
        writer.SetAttributeInt("textColor", rule.textColor);
    if (!rule.fontName.IsEmpty())
        writer.SetAttributeString("fontName", rule.fontName);
    if (rule.fontSize != -1)
        writer.SetAttributeInt("fontSize", rule.fontSize);
    if (rule.fontStyle != -1)
        writer.SetAttributeInt("fontStyle", rule.fontStyle);
    if (!rule.pictogram.IsEmpty())
        writer.SetAttributeString("pictogram", rule.pictogram);
    // Comes last, since the attributes set above go out with this element.
    writer.WriteEmptyElement("format");
}

std::unique_ptr<ResultsFormat> ReadRuleXML(const XMLPropertyReader& reader)
{
    auto rule = std::make_unique<ResultsFormat>(FormatOverRepresented);
    String mode;
    const Variant* modeValue = reader.GetAttributes().Find("mode");
    // Replaces the mode the rule was built with. An absent or unknown name gives -1, a mode that
    // no lookup asks for, so the rule stays in the list without matching.
    rule->mode = modeValue ? FormatModeOfName(modeValue->ToString()) : FormatModeNone;
    // All settings are read whatever the mode; those the file leaves out are meant to keep the
    // values of a new rule.
    reader.GetAttributeInt("significants", rule->significants);
    reader.GetAttributeInt("nValues", rule->nValues);
    reader.GetAttributeInt("nMode", rule->nMode);
    reader.GetAttributeDouble("inf", rule->inf);
    reader.GetAttributeDouble("sup", rule->sup);
    reader.GetAttributeString("condition", rule->condition);
    reader.GetAttributeInt("apply", rule->apply);
    reader.GetAttributeInt("fillColor", rule->fillColor);
    reader.GetAttributeInt("textColor", rule->textColor);
    reader.GetAttributeString("fontName", rule->fontName);
    reader.GetAttributeInt("fontSize", rule->fontSize);
    reader.GetAttributeInt("fontStyle", rule->fontStyle);
    reader.GetAttributeString("pictogram", rule->pictogram);
    return rule;
}

// Makes the same choices as the XML form under other keys, so a setting added to one belongs in
// the other and in both readers.
void WriteRuleKeyed(PropertyOutputStream& stream, const ResultsFormat& rule)
{
    stream.BeginSection("Format");
    stream.WriteString("Mode", FormatModeName(rule.mode));
    if (UsesSignificants(rule.mode))
        stream.WriteInt("Significatifs", rule.significants);
    if (UsesValues(rule.mode))
    {
        stream.WriteInt("NbValeurs", rule.nValues);
        stream.WriteInt("NbValeursMode", rule.nMode);
    }
    if (UsesBounds(rule.mode))
    {
        if (rule.inf != MissingValue)
            stream.WriteDouble("Inf", rule.inf);
        if (rule.sup != MissingValue)
            stream.WriteDouble("Sup", rule.sup);
    }
    if (rule.mode == FormatCondition)
        stream.WriteString("Condition", rule.condition);
    if (rule.apply != ApplyCell)
        stream.WriteInt("Appliquer", rule.apply);
    // The two colours share one value, fill first, and -1 stands for the one not set: a fill of
    // 255 alone is written as 255 and -1.
    if (rule.fillColor != -1 || rule.textColor != -1)
        stream.WriteString("Couleurs", PropertyValues::WriteNumbers({rule.fillColor, rule.textColor}));
    if (HasFont(rule))
    {
        FontDescription font;
        font.face = rule.fontName;
        font.size = rule.fontSize;
        font.style = rule.fontStyle;
        stream.WriteBasicFont("Police", font);
    }
    if (!rule.pictogram.IsEmpty())
        stream.WriteString("Pictogramme", rule.pictogram);
    stream.EndSection();
}

int ReadKeyedMode(const PropertyInputStream& stream)
{
    // Files from this version on hold the mode's name, older ones a number.
    if (stream.IsVersionAtLeast(5, 0, 0, 24))
        return FormatModeOfName(stream.GetValue());
    // The older numbering lacks IntervalCount.
    const int number = Variant(stream.GetValue()).ToInt();
    // Numbers up to 4 stand as they are and later ones move up by one: 5 becomes 6 (IntervalPart)
    // and 7 becomes 8 (Condition).
    return number > FormatInterval ? number + 1 : number;
}

void ReadRuleKey(const PropertyInputStream& stream, ResultsFormat& rule)
{
    // These three keys need converting. For the rest, the chain of getters stops at the first that
    // returns true, and a key that none accepts is ignored.
    if (stream.IsKey("Mode"))
        rule.mode = ReadKeyedMode(stream);
    else if (stream.IsKey("Couleurs"))
        PropertyValues::ReadNumbers(stream.GetValue(), {rule.fillColor, rule.textColor});
    else if (stream.IsKey("Police"))
        ReadKeyedRuleFont(stream, rule.fontName, rule.fontSize, rule.fontStyle);
    else
    {
        (void)(stream.GetInt("Significatifs", rule.significants) || stream.GetInt("NbValeurs", rule.nValues) ||
               stream.GetInt("NbValeursMode", rule.nMode) || stream.GetDouble("Inf", rule.inf) ||
               stream.GetDouble("Sup", rule.sup) || stream.GetString("Condition", rule.condition) ||
               stream.GetInt("Appliquer", rule.apply) || stream.GetString("Pictogramme", rule.pictogram));
    }
}

} // namespace

void ReadKeyedRuleFont(const PropertyInputStream& stream, String& face, int& size, int& style)
{
    FontDescription font;
    // Set before reading, so that a size or style missing from the value comes out as -1, not as
    // the default of FontDescription.
    font.size = -1;
    font.style = -1;
    (void)stream.GetBasicFont("Police", font);
    face = font.face;
    size = font.size;
    style = font.style;
}

// An empty list still writes its element, so that reading it back clears the rules of the list it
// is read into.
void ResultsFormats::WriteXML(XMLPropertyWriter& writer) const
{
    writer.BeginElement("formats");
    for (const auto& rule : rules)
        WriteRuleXML(writer, *rule);
    writer.EndElement();
}

bool ResultsFormats::ReadXML(XMLPropertyReader& reader)
{
    // Elsewhere than at "formats" the list is left untouched. Past this point the old rules are
    // destroyed, and pointers to them with them.
    if (!reader.EnterElement("formats"))
        return false;
    rules.clear();
    // The end of the element is tested on both sides of the read: one that is already closed must
    // not consume a further node, and the node just read may itself be the end.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        if (reader.GetStartName().Compare("format", false) == 0)
            rules.push_back(ReadRuleXML(reader));
        // Also run for "format" elements, whose attributes have to be read before this moves past
        // them. Elements of other names are dropped with their content.
        reader.SkipElement();
    }
    return true;
}

void ResultsFormats::WriteKeyed(PropertyOutputStream& stream) const
{
    stream.BeginSection("Formats");
    for (const auto& rule : rules)
        WriteRuleKeyed(stream, *rule);
    stream.EndSection();
}

bool ResultsFormats::ReadKeyed(PropertyInputStream& stream)
{
    if (!stream.IsSection("Formats"))
        return false;
    rules.clear();
    // NextLine returns true at the end of the section, which ends the loop.
    while (!stream.NextLine())
    {
        if (stream.HasValue())
            continue;
        if (!stream.IsSection("Format"))
        {
            // Skipped whole; otherwise the lines inside an unknown section would be read as if
            // they belonged to this one.
            stream.SkipSection();
            continue;
        }
        // A section without a "Mode" key keeps this mode, unlike the XML form, where a missing
        // mode gives -1.
        auto rule = std::make_unique<ResultsFormat>(FormatOverRepresented);
        // Reads up to the end of this rule's own section, so the outer loop goes on with the next
        // rule.
        while (!stream.NextLine())
        {
            if (stream.HasValue())
                ReadRuleKey(stream, *rule);
            else
                stream.SkipSection();
        }
        rules.push_back(std::move(rule));
    }
    return true;
}
