// The question object in both study-file syntaxes, with the forms of older
// files. A non-style object writes a group of settings only when it differs
// from the sheet's default-style question object.
#include "forms/question/InputObject.h"

#include "objects/ObjectServices.h"
#include "study/LanguageTexts.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "survey/Question.h"
#include "survey/Survey.h"

#include <algorithm>

// Saves and loads a question object in two syntaxes, lines of keys and values in a section and XML
// elements. Each writer puts out the object's own data first, which a style leaves out, then hands
// the appearance settings to WriteGroups or WriteGroupsXML. The readers offer each line or element
// to ReadKey or ReadElement, which store straight into the fields, and pass over what is not
// taken. Of the two, only the reader of property lines chooses between layouts by version. Both
// finish by turning a group flag into the names of the group's members, which has to wait until
// the names are read.
void InputObject::WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool)
{
    stream.BeginSection(section);
    if (!style)
    {
        stream.WriteString("ID", id);
        // The flag goes out ahead of the names, so a reader meets it before it knows the variables
        // and has to keep it aside until the section ends.
        if (GetWholeGroup())
            stream.WriteInt("Groupe", 1);
        for (int i = 0; i < names.GetCount(); ++i)
            stream.WriteString("Variable", names.GetAt(i));
        stream.WriteString(Literal("VariablesAléatoires"), randomDraw);
        WriteVisibilityProperties(stream);
        if (locked != 0)
            stream.WriteInt(Literal("Verrouillé"), 1);
        if (!mediaFile.IsEmpty())
            stream.WriteString(Literal("Multimédia"), mediaFile);
        // Texts are written only while they are shown; an object saved with showText at 0 puts
        // none of them here.
        if (showText != 0)
            WriteLanguageEntriesProperties(stream, "Texte", texts);
        WriteRectangleProperty(stream);
        WriteSelectionProperty(stream);
    }
    WriteGroups(stream, style);
    stream.EndSection();
}

// The pairs of numbers are ranges of property numbers for HasDefaultProperties, and each range has
// to cover the fields written under it: 32 to 38 stands for the seven numbers of Affichage. A
// field outside its range would go unsaved whenever the rest of its group matches the default.
void InputObject::WriteGroups(PropertyOutputStream& stream, bool style) const
{
    auto differs = [&](int first, int last) { return style || !HasDefaultProperties(first, last); };
    WriteBorderProperty(stream, style);
    if (differs(5, 10))
        stream.WriteFont("Police1", font, &alignment, colour, &background);
    if (differs(14, 19))
        stream.WriteFont("Police2", titleFont, &titleAlign, titleColor, &titleBackground);
    if (differs(20, 26))
        stream.WriteFont("Police3", itemFont, &itemAlign, itemColor, &rowBackground, &rowBackground2);
    // The answer font has no background of its own; the reader passes null in that place.
    if (differs(27, 31))
        stream.WriteFont("Police4", answerFont, &answerAlign, answerColor);
    // These values are told apart by position alone, so their order is part of the file format and
    // must match the list in ReadKey. A group is written whole: if only labelMode differs from the
    // default, all seven numbers go out.
    if (differs(32, 38))
        stream.WriteNumbers("Affichage", {showTitle, labelMode, showVariable, showNumber, showInput, showText, showMedia});
    if (differs(39, 39))
        stream.WriteInt("Alignement", inputBelow);
    if (differs(40, 46))
        stream.WriteNumbers("Taille", {fixedLabelWidth, labelWidth, fixedMediaWidth, mediaWidth, mediaPosition,
                                       backgroundMode, opacity});
    if (differs(47, 48))
    {
        stream.WriteString("Pictos", pictogramSet);
        stream.WriteString("Pictogrammes", pictograms);
    }
    if (differs(49, 59))
        stream.WriteNumbers("Nominale", {presentation, numberItems, columns, arrangement, boxShape, textPosition, boxSize,
                                         lineColor, boxBackground, verticalItems, dynamicItems});
    if (differs(60, 64))
        stream.WriteNumbers("Echelle", {sliderVertical, sliderTicks, sliderNames, fixedSliderLength, sliderLength});
    if (differs(65, 68))
        stream.WriteNumbers("Ouverte", {textPresentation, ocrMode, useCodeList, textLines});
    if (differs(69, 69))
        stream.WriteInt("Date", useCalendar);
    // A style never writes the OCR format, and it is tested for being empty instead of by a
    // property range.
    if (!style && !ocrFormat.IsEmpty())
        stream.WriteString("OCR", ocrFormat);
    if (differs(70, 72))
        stream.WriteNumbers("Options", {headerMode, shadow, randomOrder});
}

// Follows WriteProperties step by step, so a setting added to one belongs in the other. The
// element names must be those that ReadElement looks for, because an element it does not know is
// skipped without notice.
void InputObject::WriteXML(XMLPropertyWriter& writer, bool style, bool)
{
    BeginXMLBlock(writer, "question", style);
    if (!style)
    {
        if (GetWholeGroup())
            writer.WriteInt("group", 1);
        for (int i = 0; i < names.GetCount(); ++i)
            writer.WriteText("variable", names.GetAt(i));
        writer.WriteText("random_variables", randomDraw);
        WriteVisibilityXML(writer);
        if (locked != 0)
            writer.WriteInt("locked", 1);
        if (!mediaFile.IsEmpty())
            writer.WriteText("media", mediaFile);
        if (showText != 0)
            WriteLanguageEntriesXML(writer, "text", texts);
        WriteRectangleXML(writer);
        WriteSelectionXML(writer);
    }
    WriteGroupsXML(writer, style);
    writer.EndElement();
}

// Uses the same ranges as WriteGroups. A range changed in only one of the two methods would make
// the two syntaxes save different settings for the same object.
void InputObject::WriteGroupsXML(XMLPropertyWriter& writer, bool style) const
{
    auto differs = [&](int first, int last) { return style || !HasDefaultProperties(first, last); };
    WriteBorderXML(writer, style);
    if (differs(5, 10))
        writer.WriteFont("font1", font, &alignment, colour, &background);
    if (differs(14, 19))
        writer.WriteFont("font2", titleFont, &titleAlign, titleColor, &titleBackground);
    if (differs(20, 26))
        writer.WriteFont("font3", itemFont, &itemAlign, itemColor, &rowBackground, &rowBackground2);
    if (differs(27, 31))
        writer.WriteFont("font4", answerFont, &answerAlign, answerColor);
    if (differs(32, 38))
    {
        // Here the seven display settings are named attributes and not a list by position. They
        // are set first, for the empty element written after them.
        writer.SetAttributeInt("title", showTitle);
        writer.SetAttributeInt("label", labelMode);
        writer.SetAttributeInt("variable", showVariable);
        writer.SetAttributeInt("number", showNumber);
        writer.SetAttributeInt("input", showInput);
        writer.SetAttributeInt("text", showText);
        writer.SetAttributeInt("media", showMedia);
        writer.WriteEmptyElement("content");
    }
    if (differs(39, 39))
        writer.WriteInt("graphpos", inputBelow);
    if (differs(40, 46))
        writer.WriteNumbers("size", {fixedLabelWidth, labelWidth, fixedMediaWidth, mediaWidth, mediaPosition,
                                     backgroundMode, opacity});
    if (differs(47, 48))
    {
        writer.WriteText("pictos", pictogramSet);
        writer.WriteText("pictograms", pictograms);
    }
    // The elements f, slider and o carry the same lists, in the same order, as Nominale, Echelle
    // and Ouverte.
    if (differs(49, 59))
        writer.WriteNumbers("f", {presentation, numberItems, columns, arrangement, boxShape, textPosition, boxSize,
                                  lineColor, boxBackground, verticalItems, dynamicItems});
    if (differs(60, 64))
        writer.WriteNumbers("slider", {sliderVertical, sliderTicks, sliderNames, fixedSliderLength, sliderLength});
    if (differs(65, 68))
        writer.WriteNumbers("o", {textPresentation, ocrMode, useCodeList, textLines});
    if (differs(69, 69))
        writer.WriteInt("d", useCalendar);
    if (!style && !ocrFormat.IsEmpty())
        writer.WriteText("ocr", ocrFormat);
    if (differs(70, 72))
        writer.WriteNumbers("options", {headerMode, shadow, randomOrder});
}

// Reads line by line until NextLine reports the end. A line without a value that ReadKey does not
// take opens an unknown section, which is skipped whole so that its lines are not taken for keys
// of this object. An unknown key with a value is simply passed over.
void InputObject::ReadProperties(PropertyInputStream& stream)
{
    // Both are filled by ReadKey along the way and used only once the loop is over.
    LegacyLink link;
    int group = 0;
    while (!stream.NextLine())
    {
        if (!ReadKey(stream, link, group) && !stream.HasValue())
            stream.SkipSection();
    }
    FinishReading(stream.GetVersionNumbers(), link);
    // Must follow the loop, since it needs the full list of names and replaces it.
    ExpandGroupNames(group);
}

namespace
{
// The stream fills a copy of the font's description, which goes back into the font only if the key
// matched, so a line with another key leaves the font as it was. Null is passed for a background
// that the font does not have.
bool ReadInputFont(PropertyInputStream& stream, const char* key, Font& font, int* align, int& colour, int* background,
                   int* background2)
{
    FontDescription description = font;
    if (!stream.GetFont(key, description, align, colour, background, background2))
        return false;
    font.Copy(description);
    return true;
}
} // namespace

// Offers the current line to one setting after another and returns true at the first that takes
// it. What nothing here recognises goes to ReadLegendProperty, which also receives link.
bool InputObject::ReadKey(PropertyInputStream& stream, LegacyLink& link, int& group)
{
    if (!stream.HasValue())
    {
        if (stream.IsSection("Saisie") && !stream.IsVersionAtLeast(1, 3, 0, 20))
        {
            ReadNestedEntry(stream);
            return true;
        }
        const String profileName = stream.IsVersionAtLeast(5, 0, 0, 11) ? Literal("Visibilité") : String("Profil");
        if (visibility.ReadProperties(stream, profileName, nullptr, false))
            return true;
    }
    String name;
    // Unlike the other keys this one may repeat, and each line adds a name.
    if (stream.GetString("Variable", name))
    {
        AddName(name);
        return true;
    }
    if (stream.GetInt("Groupe", group) || stream.GetString(Literal("VariablesAléatoires"), randomDraw) ||
        stream.GetInt(Literal("Verrouillé"), locked) || stream.GetString(Literal("Multimédia"), mediaFile) ||
        stream.GetInt("Alignement", inputBelow) || stream.GetInt("Date", useCalendar) ||
        stream.GetString("OCR", ocrFormat))
        return true;
    if (ReadInputFont(stream, "Police1", font, &alignment, colour, &background, nullptr) ||
        ReadInputFont(stream, "Police2", titleFont, &titleAlign, titleColor, &titleBackground, nullptr) ||
        ReadInputFont(stream, "Police3", itemFont, &itemAlign, itemColor, &rowBackground, &rowBackground2) ||
        ReadInputFont(stream, "Police4", answerFont, &answerAlign, answerColor, nullptr, nullptr))
        return true;
    if (stream.IsVersionAtLeast(1, 3, 0, 17)
            ? stream.GetNumbers("Affichage", {showTitle, labelMode, showVariable, showNumber, showInput, showText, showMedia})
            : stream.GetNumbers("Affichage", {showVariable, labelMode, showMedia, showInput, showText}))
        return true;
    if (stream.GetNumbers("Taille", {fixedLabelWidth, labelWidth, fixedMediaWidth, mediaWidth, mediaPosition,
                                     backgroundMode, opacity}))
        return true;
    if (stream.IsVersionAtLeast(1, 3, 0, 24)
            ? (stream.GetString("Pictos", pictogramSet) || stream.GetString("Pictogrammes", pictograms))
            : stream.GetString(Literal("ImageModalités"), pictograms))
        return true;
    if (stream.IsVersionAtLeast(1, 3, 0, 20))
    {
        const bool nominal =
            stream.IsVersionAtLeast(1, 4, 1, 18)
                ? stream.GetNumbers("Nominale", {presentation, numberItems, columns, arrangement, boxShape, textPosition,
                                                 boxSize, lineColor, boxBackground, verticalItems, dynamicItems})
                : stream.GetNumbers("Nominale", {presentation, numberItems, columns, boxShape, textPosition, boxSize,
                                                 lineColor, boxBackground});
        if (nominal)
            return true;
        if (stream.GetNumbers("Echelle", {sliderVertical, sliderTicks, sliderNames, fixedSliderLength, sliderLength}) ||
            stream.GetNumbers("Ouverte", {textPresentation, ocrMode, useCodeList, textLines}))
            return true;
        if (stream.IsVersionAtLeast(1, 4, 1, 8) ? stream.GetNumbers("Options", {headerMode, shadow, randomOrder})
                                                : (stream.GetInt("nominales", headerMode) ||
                                                   stream.GetInt("Options", shadow)))
            return true;
    }
    return ReadLegendProperty(stream, link);
}

// Runs its own loop over the old section and stores into the same fields as the later keys, after
// which ReadProperties goes on with the question's next line.
void InputObject::ReadNestedEntry(PropertyInputStream& stream)
{
    while (!stream.NextLine())
    {
        bool taken = false;
        if (stream.IsVersionAtLeast(1, 3, 0, 17))
            taken = stream.GetNumbers("Nominale", {presentation, numberItems, columns, boxShape, textPosition, boxSize,
                                                   lineColor, boxBackground, verticalItems, dynamicItems});
        else if (stream.IsVersionAtLeast(1, 3, 0, 14))
            taken = stream.GetNumbers("Nominale", {presentation, columns, boxShape, textPosition, numberItems});
        else
            taken = stream.GetNumbers("Nominale", {presentation, columns, numberItems, boxShape});
        taken = taken || stream.GetInt("texte", textPresentation) || stream.GetInt("Options", shadow);
        if (!taken && !stream.HasValue())
            stream.SkipSection();
    }
}

// With creating set, a plain question yields a new object that is still unread and passes to the
// caller, while a style block is read into this object. Without it, the id and the content go into
// this object. Null is therefore also the result of a successful read, not just of an element with
// another name.
Object* InputObject::ReadXML(XMLPropertyReader& reader, bool creating)
{
    if (reader.GetStartName().Compare("question", false) != 0)
        return nullptr;
    if (creating)
    {
        unsigned char style = 0;
        reader.GetAttributeBool("style", style);
        if (!style)
            return new InputObject(sheet);
        ReadQuestionElement(reader);
        return nullptr;
    }
    reader.GetAttributeString("id", id);
    ReadQuestionElement(reader);
    return nullptr;
}

void InputObject::ReadQuestionElement(XMLPropertyReader& reader)
{
    if (!reader.EnterElement("question"))
        return;
    int group = 0;
    // The end is tested twice, before reading a node and again after it, so that a node which
    // closes the question is not offered to ReadElement as a setting.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        (void)ReadElement(reader, group);
        // Runs whether or not the element was taken, so unknown elements are passed over as well.
        reader.SkipElement();
    }
    ExpandGroupNames(group);
}

namespace
{
// Works like ReadInputFont: the copy is dropped when the element does not match.
bool ReadInputFontXML(XMLPropertyReader& reader, const char* element, Font& font, int* align, int& colour,
                      int* background, int* background2)
{
    FontDescription description = font;
    if (!reader.GetFont(element, description, align, colour, background, background2))
        return false;
    font.Copy(description);
    return true;
}
} // namespace

// Each list has a single layout here, with no test of the version. The result tells whether the
// element was taken, but ReadQuestionElement moves on either way.
bool InputObject::ReadElement(XMLPropertyReader& reader, int& group)
{
    String name;
    if (reader.GetText("variable", name))
    {
        AddName(name);
        return true;
    }
    if (reader.ReadElementValue("content"))
    {
        reader.GetAttributeInt("title", showTitle);
        reader.GetAttributeInt("label", labelMode);
        reader.GetAttributeInt("variable", showVariable);
        reader.GetAttributeInt("number", showNumber);
        reader.GetAttributeInt("input", showInput);
        reader.GetAttributeInt("text", showText);
        reader.GetAttributeInt("media", showMedia);
        return true;
    }
    if (ReadLanguageTextsXML(reader, "text", texts) || ReadCommonXML(reader))
        return true;
    if (ReadInputFontXML(reader, "font1", font, &alignment, colour, &background, nullptr) ||
        ReadInputFontXML(reader, "font2", titleFont, &titleAlign, titleColor, &titleBackground, nullptr) ||
        ReadInputFontXML(reader, "font3", itemFont, &itemAlign, itemColor, &rowBackground, &rowBackground2) ||
        ReadInputFontXML(reader, "font4", answerFont, &answerAlign, answerColor, nullptr, nullptr))
        return true;
    // The first call that matches ends the chain. The lists must keep the order used in
    // WriteGroupsXML, and group is only noted here for ExpandGroupNames.
    return reader.GetInt("group", group) || reader.GetText("random_variables", randomDraw) ||
           reader.GetInt("locked", locked) || reader.GetText("media", mediaFile) ||
           reader.GetInt("graphpos", inputBelow) ||
           reader.GetNumbers("size", {fixedLabelWidth, labelWidth, fixedMediaWidth, mediaWidth, mediaPosition,
                                      backgroundMode, opacity}) ||
           reader.GetText("pictos", pictogramSet) || reader.GetText("pictograms", pictograms) ||
           reader.GetNumbers("f", {presentation, numberItems, columns, arrangement, boxShape, textPosition, boxSize,
                                   lineColor, boxBackground, verticalItems, dynamicItems}) ||
           reader.GetNumbers("slider", {sliderVertical, sliderTicks, sliderNames, fixedSliderLength, sliderLength}) ||
           reader.GetNumbers("o", {textPresentation, ocrMode, useCodeList, textLines}) ||
           reader.GetInt("d", useCalendar) || reader.GetText("ocr", ocrFormat) ||
           reader.GetNumbers("options", {headerMode, shadow, randomOrder});
}

// Finds the first name whose question exists and belongs to a group, then rebuilds the list from
// the survey's present record of that group. With names A and B, where A is gone and B is in a
// group of B, C and D, the result is B, C, D. If no name leads to a group, the names stay as read.
void InputObject::ExpandGroupNames(int group)
{
    if (group == 0 || names.GetCount() == 0 || !survey)
        return;
    for (int i = 0; i < names.GetCount(); ++i)
    {
        Question* q = survey->FindQuestion(names.GetAt(i));
        const grouperec* found = q ? survey->FindGroupOfQuestion(q, false) : nullptr;
        if (!found)
            continue;
        Strings members;
        // Holds the stored count between 0 and MaxGroupMembers, so a bad number in the record
        // cannot carry the index past that limit.
        const int count = std::max(0, std::min(found->NbCriteres, MaxGroupMembers));
        for (int j = 0; j < count; ++j)
        {
            const int place = found->Criteres[static_cast<std::size_t>(j)];
            // A member whose position is not among the survey's questions is left out.
            if (place >= 0 && place < survey->GetQuestionCount())
                members.AddString(survey->GetQuestion(place)->GetName());
        }
        // The outer loop runs over the very list replaced here, hence the return straight after.
        names = members;
        return;
    }
}
