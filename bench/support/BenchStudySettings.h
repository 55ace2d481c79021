#pragma once

#include "study/StudySettings.h"

// The settings a program installs at start-up, as far as the benchmarked
// studies and objects read them: one language, French, plain paths.
class BenchStudySettings : public StudySettings
{
public:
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
    bool UsesXMLFormat() const override { return false; }
    String MakeRelativePath(const String& path, const String&) const override { return path; }
    String FindMediaFile(const String& path, const String&) const override { return path; }
};
