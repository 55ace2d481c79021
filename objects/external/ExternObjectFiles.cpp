// External objects in both study-file syntaxes.
#include "objects/external/ExternObject.h"

#include "objects/ObjectServices.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"

// Writes one of two forms. A style holds just the border, the font and the title switch; a full
// object adds its identity, library, options, profile, action and place.
void ExternObject::WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool)
{
    stream.BeginSection(section);
    if (style)
    {
        WriteBorderProperty(stream, true);
        WriteFontProperty(stream, true);
        stream.WriteInt("Affichage", showTitle);
        stream.EndSection();
        return;
    }
    WriteIdentityProperties(stream, false);
    stream.WriteString("Librairie", library);
    stream.WriteString("Options", options);
    // The title texts are saved only while the title is shown, so a hidden title's text does not
    // reach the file.
    if (showTitle)
        WriteLanguageEntriesProperties(stream, "Titre", texts);
    WriteVisibilityProperties(stream);
    profile.WriteProperties(stream, "Profil", &profileMode, true);
    WriteActionProperties(stream);
    WriteRectangleProperty(stream);
    WriteSelectionProperty(stream);
    WriteBorderProperty(stream, false);
    WriteFontProperty(stream, false);
    // Property 18 is the title switch. At its default it is left out, and a reader that finds no
    // such key keeps the value the object already has.
    if (!HasDefaultProperties(18, 18))
        stream.WriteInt("Affichage", showTitle);
    stream.EndSection();
}

// Offers the current line to one reader after another and stops at the first that takes it. False
// tells the caller that the key is unknown here.
bool ExternObject::ReadExternProperty(PropertyInputStream& stream, LegacyLink& link)
{
    String text;
    if (stream.GetString("Librairie", text))
    {
        library = File(text);
        return true;
    }
    if (stream.GetString("Options", options) || stream.GetInt("Affichage", showTitle) ||
        ReadLanguageTextsProperties(stream, "Titre", texts))
        return true;
    // Older files name the visibility "Profil": the shared keys go first.
    if (ReadCommonProperty(stream, link) || profile.ReadProperties(stream, "Profil", &profileMode, true))
        return true;
    // The reading works on a copy of the font, which is put back only when the line was a font.
    // Alignment, colour and background are handed over directly.
    FontDescription description = font;
    if (stream.GetFont("Police", description, &alignment, colour, &background))
    {
        font.Copy(description);
        return true;
    }
    return false;
}

void ExternObject::ReadProperties(PropertyInputStream& stream)
{
    // Set before the first key is read, so that a library named by the file goes through the
    // question in MayLoad.
    namedByStudy = true;
    LegacyLink link;
    // NextLine returns true at the end of the section. An unknown key with a value is passed over;
    // one without a value opens a section, which is skipped whole so that its lines are not taken
    // for this object's.
    while (!stream.NextLine())
        if (!ReadExternProperty(stream, link) && !stream.HasValue())
            stream.SkipSection();
    // The link details collected while reading are settled only now, when the keys have been read
    // in whatever order they came.
    FinishReading(stream.GetVersionNumbers(), link);
}

void ExternObject::WriteXML(XMLPropertyWriter& writer, bool style, bool)
{
    BeginXMLBlock(writer, "extern", style);
    if (!style)
    {
        writer.WriteText("library", library);
        writer.WriteText("options", options);
        if (showTitle)
            WriteLanguageEntriesXML(writer, "title", texts);
        WriteVisibilityXML(writer);
        profile.WriteXML(writer, "profile", &profileMode, true);
        WriteActionXML(writer);
        WriteRectangleXML(writer);
        WriteSelectionXML(writer);
    }
    WriteBorderXML(writer, style);
    WriteFontXML(writer, style);
    // A style states the title switch even at its default, while a full object leaves it out then.
    // The attribute is set before the element that carries it is written.
    if (style || !HasDefaultProperties(18, 18))
    {
        writer.SetAttributeInt("title", showTitle);
        writer.WriteEmptyElement("content");
    }
    writer.EndElement();
}

bool ExternObject::ReadExternXML(XMLPropertyReader& reader)
{
    String text;
    if (reader.ReadElementValue("content"))
    {
        reader.GetAttributeInt("title", showTitle);
        return true;
    }
    if (reader.GetText("library", text))
    {
        library = File(text);
        return true;
    }
    if (reader.GetText("options", options) || ReadLanguageTextsXML(reader, "title", texts))
        return true;
    // Files before 5.0.0.11 name the visibility "profile": the shared elements go first.
    if (ReadCommonXML(reader) || profile.ReadXML(reader, "profile", &profileMode, true))
        return true;
    FontDescription description = font;
    if (reader.GetFont("font", description, &alignment, colour, &background))
    {
        font.Copy(description);
        return true;
    }
    return false;
}

Object* ExternObject::ReadXML(XMLPropertyReader& reader, bool probe)
{
    // A probe asks whether the current element is an external object. Null means it is not, and
    // nothing has been made. The probe then calls this method again without probing to read the
    // content.
    if (probe)
    {
        if (!reader.EnterElement("extern"))
            return nullptr;
        String style;
        reader.GetAttributeString("style", style);
        if (!style.IsEmpty())
        {
            // An element with a style attribute is read into this object, which is returned
            // itself. Otherwise a new object on the same sheet is returned, and the caller owns
            // it.
            ReadXML(reader, false);
            return this;
        }
        auto made = std::make_unique<ExternObject>(sheet, File());
        made->ReadXML(reader, false);
        return made.release();
    }
    namedByStudy = true;
    reader.GetAttributeString("id", id);
    // The end is tested twice: before reading, for an element that is already closed, and after
    // it, for a node that was the closing one. Without the second test the closing node would be
    // offered to ReadExternXML.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
        if (!ReadExternXML(reader))
            reader.SkipElement();
    return this;
}
