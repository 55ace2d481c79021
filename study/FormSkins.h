#pragma once

#include "core/text/String.h"

class XMLPropertyReader;
class XMLPropertyWriter;

// The settings' form skins, which a study and its form sheets name (the
// shell installs them as Service<FormSkins>). A skin is kept as text: its
// name, or for a skin without a name its whole "skin" element.
class FormSkins
{
public:
    virtual ~FormSkins() = default;
    // The text form of the skin a text names (a name compared ignoring case,
    // or a text beginning "<skin" read as a description); empty when none.
    virtual String FindSkinName(const String& name) const = 0;
    // The skin's own "skin" element; an unknown name as an element holding it.
    virtual void WriteSkinXML(XMLPropertyWriter& writer, const String& name) const = 0;
    // At an element "skin": reads it whole and gives its text form; false elsewhere.
    virtual bool ReadSkinXML(XMLPropertyReader& reader, String& name) const = 0;
};

// The skin's element through the installed skins; without them (a program
// or a test that reads no settings) the text is kept in the attribute "name".
void WriteFormSkinXML(XMLPropertyWriter& writer, const String& skin);
// True at an element "skin", whose text form is then in skin.
bool ReadFormSkinXML(XMLPropertyReader& reader, String& skin);
// A skin description (a text beginning "<skin") in the form its skin writes
// it; a name, or a description without installed skins, as it stands.
String FormSkinAsWritten(const String& text);
