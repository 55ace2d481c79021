#pragma once

#include "study/StudySettings.h"

// The settings a program installs at start-up, as far as studies, sheets and
// page objects read them in tests and benchmarks: one language, French, two
// decimals of values and one of percentages, paths and media files as given.
class PlainStudySettings : public StudySettings
{
public:
    explicit PlainStudySettings(bool xmlFormat = false) : xml(xmlFormat) {}

    int GetLanguageCount() const override { return 1; }
    String GetLanguageCode(int index) const override { return index == 0 ? String("FR") : String(); }
    int GetLanguageIndex() const override { return 0; }
    String GetCurrentLanguageCode() const override { return "FR"; }
    bool UsesDefaultLanguage() const override { return false; }
    int GetDefaultLanguageIndex() const override { return -1; }
    void SelectLanguages(const String&) override {}
    void SetSurveyTextLanguage(const String&) override {}
    int GetValueDecimals() const override { return 2; }
    int GetPercentDecimals() const override { return 1; }
    bool GetThousandsSeparator() const override { return false; }
    String FormatPercent(double, int) const override { return String(); }
    bool UsesXMLFormat() const override { return xml; }
    String MakeRelativePath(const String& path, const String&) const override { return path; }
    String FindMediaFile(const String& path, const String&) const override { return path; }

    // The saving format the settings ask for.
    bool xml;
};
