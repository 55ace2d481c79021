/*
 * Puts the program's Setup behind the StudySettings interface, so that study code can ask for
 * languages, formats and files without knowing Setup.
 */
#pragma once

#include "study/StudySettings.h"

// A forward declaration is enough while only a reference is held here.
class Setup;

// The study's view of the program's settings.
class SetupStudySettings : public StudySettings
{
public:
    explicit SetupStudySettings(Setup& setup) : setup(setup) {}

    int GetLanguageCount() const override;
    String GetLanguageCode(int index) const override;
    int GetLanguageIndex() const override;
    String GetCurrentLanguageCode() const override;
    String GetLanguageName(const String& code) const override;
    bool UsesDefaultLanguage() const override;
    int GetDefaultLanguageIndex() const override;
    void SelectLanguages(const String& code) override;
    void SetSurveyTextLanguage(const String& code) override;
    int GetValueDecimals() const override;
    int GetPercentDecimals() const override;
    bool GetThousandsSeparator() const override;
    String FormatPercent(double value, int decimals) const override;
    bool UsesXMLFormat() const override;
    String MakeRelativePath(const String& path, const String& baseFolder) const override;
    String FindMediaFile(const String& path, const String& baseFolder) const override;
    String FindLanguageFile(const String& name) const override;

private:
    // Not owned: the Setup must outlive this object. It is not const because the two methods that
    // choose languages write to it.
    Setup& setup;
};
