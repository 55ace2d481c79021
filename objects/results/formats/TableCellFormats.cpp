/*
 * Finds the display format of a results cell by testing an ordered list of conditional formats
 * against a question and a record, and turns the winner into HTML attribute text. FindStyle goes
 * through FindCellFormat, which calls Matches on entry after entry under the script lock and stops
 * at the first success. The same list is stored in two forms, XML attributes and keyed sections,
 * and a successful read of either form replaces it whole. The fromRequest flag belongs to the list
 * and decides whether conditions are screened before they run.
 */
#include "objects/results/formats/TableCellFormats.h"

#include "objects/results/RequestConditions.h"
#include "objects/results/formats/ResultsFormat.h"
#include "objects/results/formats/ResultsCellVariables.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/PropertyValues.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/Variant.h"
#include "script/runtime/Basic.h"
#include "script/language/BasicFormulas.h"
#include "script/samples/SampleConditions.h"
#include "script/runtime/ScriptLock.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "html/HtmlColour.h"
#include "html/HtmlEscape.h"

#include <mutex>

namespace
{

// Only -1 means unset, so a fontStyle of 0 counts as a font setting and makes WriteKeyed write a
// font entry.
bool HasFont(const TableCellFormat& format)
{
    return !format.fontName.IsEmpty() || format.fontSize != -1 || format.fontStyle != -1;
}

// Members still at their defaults are left out; ReadFormatXML starts from a default format, so
// they come back as unset.
void WriteFormatXML(XMLPropertyWriter& writer, const TableCellFormat& format)
{
    if (!format.variables.IsEmpty())
        writer.SetAttributeString("variables", format.variables);
    if (!format.condition.IsEmpty())
        writer.SetAttributeString("condition", format.condition);
    if (format.fillColor != -1)
        writer.SetAttributeInt("fillColor", format.fillColor);
    if (format.textColor != -1)
        writer.SetAttributeInt("textColor", format.textColor);
    if (!format.fontName.IsEmpty())
        writer.SetAttributeString("fontName", format.fontName);
    if (format.fontSize != -1)
        writer.SetAttributeInt("fontSize", format.fontSize);
    if (format.fontStyle != -1)
        writer.SetAttributeInt("fontStyle", format.fontStyle);
    writer.WriteEmptyElement("format");
}

TableCellFormat ReadFormatXML(const XMLPropertyReader& reader)
{
    TableCellFormat format;
    reader.GetAttributeString("variables", format.variables);
    reader.GetAttributeString("condition", format.condition);
    reader.GetAttributeInt("fillColor", format.fillColor);
    reader.GetAttributeInt("textColor", format.textColor);
    reader.GetAttributeString("fontName", format.fontName);
    reader.GetAttributeInt("fontSize", format.fontSize);
    reader.GetAttributeInt("fontStyle", format.fontStyle);
    return format;
}

void ReadFormatKey(const PropertyInputStream& stream, TableCellFormat& format)
{
    // Fill comes first and text second, the order in which WriteKeyed writes the pair.
    if (stream.IsKey("Couleurs"))
        PropertyValues::ReadNumbers(stream.GetValue(), {format.fillColor, format.textColor});
    else if (stream.IsKey("Police"))
        ReadKeyedRuleFont(stream, format.fontName, format.fontSize, format.fontStyle);
    else
        (void)(stream.GetString("Variables", format.variables) || stream.GetString("Condition", format.condition));
}

// The list is resolved through the question's owner and then searched by address, so the question
// passed in must be the very object the owner's list yields, not a copy.
bool ListsQuestion(const String& list, const Question& question)
{
    if (list.IsEmpty())
        return true;
    // Names are looked up through an owner, so a question without one matches no list that names
    // questions.
    if (!question.GetOwner())
        return false;
    Questions named;
    ParseQuestionList(list, *question.GetOwner(), named);
    return named.IndexOf(&question) >= 0;
}

} // namespace

// Each declaration is added with a leading semicolon and the first one is cut off at the end: size
// 10 with style 5 gives font-size:10pt;font-weight:bold;text-decoration:underline. A format whose
// only setting is style 0 yields an empty string.
String CellFormatAttributes(const TableCellFormat& format)
{
    String css;
    if (!format.fontName.IsEmpty())
    {
        // A family name with a blank in it, such as Times New Roman, is quoted to stay one name in
        // the CSS.
        const bool quoted = format.fontName.FindChar(' ') >= 0;
        css += ";font-family:" + String(quoted ? "'" : "") + format.fontName + (quoted ? "'" : "");
    }
    if (format.fontSize != -1)
        css += ";font-size:" + Variant(format.fontSize).ToString() + "pt";
    if (format.fontStyle != -1)
    {
        if (format.fontStyle & 1)
            css.AppendText(";font-weight:bold");
        if (format.fontStyle & 2)
            css.AppendText(";font-style:italic");
        // A second text-decoration would override the first in CSS, so only one is written: with
        // both bits set (12), underline wins.
        if (format.fontStyle & 4)
            css.AppendText(";text-decoration:underline");
        else if (format.fontStyle & 8)
            css.AppendText(";text-decoration:line-through");
    }
    if (format.textColor != -1)
        css += ";color:" + FormatHtmlColour(static_cast<std::uint32_t>(format.textColor));
    String attributes;
    // The font name comes from the study or a request: escaped, it cannot end the attribute.
    if (!css.IsEmpty())
        attributes = " style=\"" + EscapeHtmlAttribute(css.MidToEnd(1)) + "\"";
    if (format.fillColor != -1)
        attributes += " bgcolor=\"" + FormatHtmlColour(static_cast<std::uint32_t>(format.fillColor)) + "\"";
    return attributes;
}

TableCellFormats::~TableCellFormats() = default;

// Sets the shared cell value variable before running a script, so the caller must hold the script
// lock, as FindCellFormat does.
bool TableCellFormats::Matches(const TableCellFormat& format, const Question& question, int record,
                               ResultsCellVariables& variables) const
{
    if (!ListsQuestion(format.variables, question))
        return false;
    // This stands before both ways of evaluating, so a refused condition is neither parsed nor
    // run. Conditions read from a study skip the test.
    if (fromRequest && !IsSafeRequestCondition(format.condition))
        return false;
    // As for profiles: a condition on answers ("Q1 = 1") is read as one, so a
    // closed question compares by its codes; the script language would compare
    // its label with the number and fail.
    if (variables.survey)
    {
        SampleConditions simple;
        if (simple.Parse(*variables.survey, format.condition))
            return simple.Accepts(record);
    }
    // Reached when there is no survey or SampleConditions cannot parse the condition. The script
    // then sees the cell's value as a number for a numeric question and as text for the other
    // types.
    Basic program;
    Basic::LoadCondition(program, format.condition);
    const Variant value = question.GetType() == TypeNumeric ? Variant(question.GetNumericValue(record, -1))
                                                            : Variant(question.GetValueText(record, -1));
    BasicVariant held;
    held.Assign(value);
    (void)CellValueVariable().SetValue(held);
    CellValueVariable().SetNumber(Variant());
    // A script that fails counts as no match, so the search goes on with the next format instead
    // of stopping.
    if (Basic::Execute(program, variables, -1) != 0)
        return false;
    Variant result;
    return BasicVariables::GetResult(variables, result) && ConditionHolds(result);
}

// List order is priority. The result points into the list, so adding a format or reading the list
// again can leave it dangling.
const TableCellFormat* TableCellFormats::FindCellFormat(const Question& question, int record,
                                                        ResultsCellVariables& variables) const
{
    // Held over the whole search, because each script run depends on the value that Matches has
    // just put into the shared variable; another thread setting it in between would change the
    // outcome.
    std::lock_guard<std::recursive_mutex> hold(ScriptLock());
    for (const TableCellFormat& format : formats)
        if (Matches(format, question, record, variables))
            return &format;
    return nullptr;
}

bool TableCellFormats::FindStyle(const ResultCell& cell, int, int, String& style) const
{
    if (!cell.question || !cell.variables)
        return false;
    const TableCellFormat* format = FindCellFormat(*cell.question, cell.record, *cell.variables);
    if (!format)
        return false;
    style = CellFormatAttributes(*format);
    return true;
}

void TableCellFormats::WriteXML(XMLPropertyWriter& writer, const String& element) const
{
    writer.BeginElement(element);
    for (const TableCellFormat& format : formats)
        WriteFormatXML(writer, format);
    writer.EndElement();
}

// If the element cannot be entered, the old list and its flag stay as they were. Once entered,
// both are reset first, so an element without formats gives an empty list and still returns true.
bool TableCellFormats::ReadXML(XMLPropertyReader& reader, const String& element)
{
    if (!reader.EnterElement(element))
        return false;
    formats.clear();
    fromRequest = false;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        if (reader.GetStartName().Compare("format", false) == 0)
            formats.push_back(ReadFormatXML(reader));
        reader.SkipElement();
    }
    return true;
}

bool TableCellFormats::ReadRequestXML(XMLPropertyReader& reader)
{
    if (!ReadXML(reader, "formats"))
        return false;
    // Must follow ReadXML, which clears the flag; set earlier, it would be lost and the conditions
    // would run unscreened.
    fromRequest = true;
    return true;
}

void TableCellFormats::WriteKeyed(PropertyOutputStream& stream) const
{
    stream.BeginSection("FormatsTableur");
    for (const TableCellFormat& format : formats)
    {
        stream.BeginSection("Format");
        if (!format.variables.IsEmpty())
            stream.WriteString("Variables", format.variables);
        if (!format.condition.IsEmpty())
            stream.WriteString("Condition", format.condition);
        // One set colour is enough to write the pair, with -1 keeping the other's place: a fill of
        // 255 alone is written as 255 and -1.
        if (format.fillColor != -1 || format.textColor != -1)
            stream.WriteString("Couleurs", PropertyValues::WriteNumbers({format.fillColor, format.textColor}));
        if (HasFont(format))
        {
            FontDescription font;
            font.face = format.fontName;
            font.size = format.fontSize;
            font.style = format.fontStyle;
            stream.WriteBasicFont("Police", font);
        }
        stream.EndSection();
    }
    stream.EndSection();
}

bool TableCellFormats::ReadKeyed(PropertyInputStream& stream)
{
    if (!stream.IsSection("FormatsTableur"))
        return false;
    formats.clear();
    fromRequest = false;
    // NextLine returns true when the section ends, hence the negated loops. The inner loop uses up
    // one whole Format section, so the outer one resumes at the next entry.
    while (!stream.NextLine())
    {
        // Values directly under the list section are ignored; only its subsections carry formats.
        if (stream.HasValue())
            continue;
        if (!stream.IsSection("Format"))
        {
            stream.SkipSection();
            continue;
        }
        TableCellFormat format;
        while (!stream.NextLine())
        {
            if (stream.HasValue())
                ReadFormatKey(stream, format);
            else
                stream.SkipSection();
        }
        formats.push_back(format);
    }
    return true;
}
