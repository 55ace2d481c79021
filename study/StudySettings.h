#pragma once

#include "core/text/String.h"

// What the study reads of the program's settings, which sit above it in the
// shell. The settings install their implementation as Service<StudySettings>
// at start-up (tests install a double).
class StudySettings
{
public:
    virtual ~StudySettings() = default;

    // The program's language list ("FR", "EN", "DE" ... in the list's order).
    virtual int GetLanguageCount() const = 0;
    // Empty outside 0 .. GetLanguageCount() - 1.
    virtual String GetLanguageCode(int index) const = 0;
    // The place of the interface language in the list, -1 when it is not there.
    virtual int GetLanguageIndex() const = 0;
    // The code of the interface language.
    virtual String GetCurrentLanguageCode() const = 0;
    // The display name of a language of the list in the interface language;
    // empty when the settings give it none.
    virtual String GetLanguageName(const String& /*code*/) const { return String(); }
    // Whether texts missing in the interface language fall back on the
    // default language, and the place of that language (-1 none).
    virtual bool UsesDefaultLanguage() const = 0;
    virtual int GetDefaultLanguageIndex() const = 0;
    // Makes the program's text language follow a study's language.
    virtual void SelectLanguages(const String& code) = 0;
    // The language of translated survey texts, program-wide.
    virtual void SetSurveyTextLanguage(const String& code) = 0;

    // "NombreDécimalesValeurs", "NombreDécimalesPourcentages", "SéparateurMilliers".
    virtual int GetValueDecimals() const = 0;
    virtual int GetPercentDecimals() const = 0;
    virtual bool GetThousandsSeparator() const = 0;
    // The number followed by "%", empty for the missing value.
    virtual String FormatPercent(double value, int decimals) const = 0;
    // "FormatXML" of "MiseAuPoint".
    virtual bool UsesXMLFormat() const = 0;

    // A rooted path made relative to the first that makes it shortest of the
    // media folders, the base folder, its "multimedia" sub-folder and the
    // program folder; a path without a root unchanged.
    virtual String MakeRelativePath(const String& path, const String& baseFolder) const = 0;
    // A rooted path as it is; otherwise the first existing file among the
    // base folder, its "multimedia" sub-folder, the media folders and the
    // program folder. Empty when none exists.
    virtual String FindMediaFile(const String& path, const String& baseFolder) const = 0;

    // On-line collection: a data file of the current language (its folder in
    // the data folder, then "FR", the data folder, the program folder);
    // empty when none exists.
    virtual String FindLanguageFile(const String& /*name*/) const { return String(); }
    // The head text every generated page of the program starts with.
    virtual String GetCommonHeadText() const { return String(); }
};

// The installed settings (required).
StudySettings& GetStudySettings();
