/*
 * Passes form skins between XML and text through the installed FormSkins service, which is looked
 * up again on each call. Without the service the skin text goes through the "name" attribute
 * unchanged.
 */
#include "study/FormSkins.h"

#include "core/Service.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"

void WriteFormSkinXML(XMLPropertyWriter& writer, const String& skin)
{
    if (const FormSkins* skins = Service<FormSkins>::Find())
    {
        skins->WriteSkinXML(writer, skin);
        return;
    }
    writer.SetAttributeString("name", skin);
    writer.WriteEmptyElement("skin");
}

bool ReadFormSkinXML(XMLPropertyReader& reader, String& skin)
{
    if (reader.GetStartName().Compare("skin", false) != 0)
        return false;
    if (const FormSkins* skins = Service<FormSkins>::Find())
        return skins->ReadSkinXML(reader, skin);
    // True reports that the element was a skin, not that it had a name.
    reader.GetAttributeString("name", skin);
    return true;
}

String FormSkinAsWritten(const String& text)
{
    if (text.Left(5) != "<skin")
        return text;
    const FormSkins* skins = Service<FormSkins>::Find();
    const String written = skins ? skins->FindSkinName(text) : String();
    // A description that matches no skin is returned unchanged rather than lost.
    return written.IsEmpty() ? text : written;
}
