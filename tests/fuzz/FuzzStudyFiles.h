#pragma once

// The program's readers of study files and of the sheets in them, with every
// kind of sheet object the desktop registers (drawn, media, question and
// result card objects), over the sample study copied where the server
// drivers serve it.
#include "objects/cards/ResultCardKinds.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/media/MediaObjectKinds.h"
#include "objects/results/ResultSettings.h"
#include "objects/results/formats/TableStyle.h"
#include "objects/results/ResultsSetup.h"
#include "core/UserPrompts.h"
#include "core/text/NumberText.h"
#include "sheets/groups/GroupCards.h"
#include "sheets/relations/RelationStatistics.h"
#include "tests/fuzz/FuzzStudyServer.h"
#include "ui/draw/PlatformObjects.h"

// The font library keeps its caches until the process ends, past the
// sanitizer's look at what is left: not a leak of the readers. (Each driver
// that includes this header is a program of its own.)
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace fuzz
{

// Lengths in hundredths of a centimetre, percentages with one decimal.
class FuzzResultsSetup : public ResultsSetup
{
public:
    String FormatLength(int length) const override { return FormatNumber(length / 100.0, 2, false, false); }
    int ParseLength(const String& text) const override
    {
        double value = 0;
        (void)ParseNumber(text.GetText(), value);
        return static_cast<int>(value * 100);
    }
    String FormatPercent(double value, int decimals) const override
    {
        return FormatNumber(value, decimals < 0 ? 1 : decimals, false, false);
    }
    double ParsePercent(const String& text) const override
    {
        double value = 0;
        (void)ParseNumber(text.GetText(), value);
        return value;
    }
    int GetPercentDecimals() const override { return 1; }
    int GetValueDecimals() const override { return 2; }
};

// One palette and a short colour list, as the program's settings give them.
class FuzzResultSettings : public ResultSettings
{
public:
    std::vector<TableStyle>& GetTableStyles() override { return styles; }
    const std::vector<std::uint32_t>& GetColourList() const override { return colours; }
    int GetPaletteCount() const override { return 1; }
    std::vector<std::uint32_t> GetPaletteColours(int palette) const override
    {
        return palette == 0 ? colours : std::vector<std::uint32_t>();
    }
    std::uint32_t GetBuiltInColour(int index) const override { return static_cast<std::uint32_t>(index) * 0x010203u; }
    String GetLanguageCode() const override { return "FR"; }
    String FindMediaFile(const String&) const override { return String(); }

    std::vector<TableStyle> styles;
    std::vector<std::uint32_t> colours{0xFF0000, 0x00FF00, 0x0000FF};
};

// What a damaged file makes the program say is said to nobody; its
// questions are answered no.
class SilentPrompts : public UserPrompts
{
public:
    bool Ask(const String&, bool) override { return false; }
    void ShowError(const String&) override {}
    void ShowWarning(const String&) override {}
};

// The services, made once; the sample's files stay beside the files written.
inline FuzzStudyServer& StudyFilesForFuzz()
{
    static FuzzStudyServer* services = [] {
        StartDrawingObjects(96);
        static FuzzResultsSetup resultsSetup;
        static FuzzResultSettings resultSettings;
        static SilentPrompts prompts;
        Service<UserPrompts>::Install(&prompts);
        Service<ResultsSetup>::Install(&resultsSetup);
        Service<ResultSettings>::Install(&resultSettings);
        auto* made = new FuzzStudyServer();
        RegisterDrawnObjectKinds();
        RegisterMediaObjectKinds();
        RegisterResultCardKinds();
        Service<RelationStatistics>::Install(&GetVariableCardStatistics());
        InstallGroupCardServices();
        return made;
    }();
    return *services;
}

// The folder of the sample study's copy.
inline std::string StudyFilesFolder()
{
    return StudyFilesForFuzz().server.studiesFolder;
}

} // namespace fuzz
