#pragma once

// The plain settings that the sheets, the pages and the result cards of the
// dialogs' tests read.

#include "forms/pages/FormPageServices.h"
#include "objects/results/ResultSettings.h"
#include "objects/results/ResultsSetup.h"
#include "objects/results/formats/TableStyle.h"
#include "sheets/SheetServices.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "study/StudyShellValues.h"
#include "ui/sys/FileQuestions.h"

#include "core/text/String.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dialogtest {

class PlainSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 128; }
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 90; }
};

class PlainPageSettings : public FormPageSettings
{
public:
    std::vector<Skin> GetFormSkins() override { return {}; }
    bool UsesNumberedNames() const override { return false; }
    bool UsesNumberedTitles() const override { return false; }
};

// The same with the questions named by their place and name.
class NumberedPageSettings : public PlainPageSettings
{
public:
    bool UsesNumberedNames() const override { return true; }
};

class PlainResultsSetup : public ResultsSetup
{
public:
    String FormatLength(int length) const override { return ::FormatLength(length); }
    int ParseLength(const String& text) const override { return ::ParseLength(text); }
    String FormatPercent(double value, int decimals) const override { return ::FormatPercent(value, decimals); }
    double ParsePercent(const String& text) const override { return ::ParsePercent(text); }
    int GetPercentDecimals() const override { return 1; }
    int GetValueDecimals() const override { return 2; }
};

// Built-in colours are told apart from the list's own by their high bit.
class PlainResultSettings : public ResultSettings
{
public:
    std::vector<TableStyle>& GetTableStyles() override { return styles; }
    const std::vector<std::uint32_t>& GetColourList() const override { return colours; }
    int GetPaletteCount() const override { return 0; }
    std::vector<std::uint32_t> GetPaletteColours(int) const override { return {}; }
    std::uint32_t GetBuiltInColour(int index) const override { return static_cast<std::uint32_t>(0x100000 + index); }
    String GetLanguageCode() const override { return "FR"; }
    String FindMediaFile(const String&) const override { return String(); }

    std::vector<TableStyle> styles;
    std::vector<std::uint32_t> colours;
};

// The shell's values of a study that opens its survey plainly and shows nothing.
class QuietShellValues : public StudyShellValues
{
public:
    int GetSurveyOpenMode() const override { return 0; }
    bool IsRecomputeAsked() const override { return false; }
    void ClearRecomputeAsked() override {}
    String GetOfficeSetting() const override { return String(); }
    void EnableEditing() override {}
    XMLAttributes GetLanguageAttributes(const String&) const override { return XMLAttributes(); }
    void ShowSheet(Study&, Sheet&) override {}
};

// Answers every file question with the same path, keeping the last question.
class AnsweringChooser : public FileChooser
{
public:
    bool Choose(const FileQuestion& question, File* chosen) override
    {
        asked = question;
        *chosen = File(answer.c_str());
        return true;
    }
    std::string answer;
    FileQuestion asked;
};

} // namespace dialogtest
