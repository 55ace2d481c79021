/*
 * Keeps the import options and the file list for the program run, and carries the separator sets
 * to and from the [LEXICAL] section of the settings file. Sets are parsed from the separator
 * notation when read and formatted back when written, so the rest of the import works on plain
 * characters. Each Load function has a Save twin that must use the same keys.
 */
#include "analysis/text/corpus/CorpusSettings.h"

#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/ScreenTexts.h"

#include <algorithm>
#include <filesystem>

namespace quorin
{

namespace
{

// Keys and defaults are paired by index, and index k is level k + 1.
constexpr const char* LevelKeys[3] = {"CHAINESEPDENIVEAU1", "CHAINESEPDENIVEAU2", "CHAINESEPDENIVEAU3"};
constexpr const char* LevelDefaults[3] = {"$", "\xA7", "\xA4"};
// In KindSlot order: "JALON" at index 2 belongs to kind 3.
constexpr const char* DefaultNames[AnnotationKindCount] = {"MARQUE", "MARQUETEXTE", "JALON", "JALONTEXTE", "CODE"};

std::string ReadLexicalSet(const char* key, const char* fallback)
{
    return ParseSeparatorNotation(ReadIniString("LEXICAL", key, fallback, QuorinIni()));
}

} // namespace

CorpusImportSettings& TheCorpusSettings()
{
    static CorpusImportSettings settings;
    return settings;
}

std::vector<CorpusFile>& TheCorpusFiles()
{
    static std::vector<CorpusFile> files;
    return files;
}

CorpusFile MakeCorpusFile(const std::string& path)
{
    std::string name = path;
    // Both slash forms count; a path without either is its own display name.
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    return {path, name.substr(0, 99)};
}

void FillDefaultAnnotationNames(CorpusImportSettings& settings)
{
    for (int k = 0; k < AnnotationKindCount; k++)
        if (settings.kindNames[static_cast<std::size_t>(k)].empty())
            settings.kindNames[static_cast<std::size_t>(k)] = PaperText(DefaultNames[k]);
}

void LoadLevelSeparators(CorpusImportSettings& settings)
{
    // A filled level-1 set means the sets are already loaded, so a later import in the same run
    // keeps them instead of reading the file again.
    if (!settings.levelSeparators[0].empty())
        return;
    // The cut to 19 characters applies after the notation is parsed, so it counts real separators.
    for (std::size_t k = 0; k < 3; k++)
        settings.levelSeparators[k] = ReadLexicalSet(LevelKeys[k], LevelDefaults[k]).substr(0, 19);
}

void SaveLevelSeparators(const CorpusImportSettings& settings)
{
    for (std::size_t k = 0; k < 3; k++)
        (void)WriteIniString("LEXICAL", LevelKeys[k], FormatSeparatorNotation(settings.levelSeparators[k]).c_str(),
                             QuorinIni());
}

void LoadAnnotationMarks(CorpusImportSettings& settings)
{
    settings.annotationStarts = ReadLexicalSet("DEBUT D'ANNOTATION", "<[");
    settings.annotationEnds = ReadLexicalSet("FIN D'ANNOTATION", ">]");
}

void SaveAnnotationMarks(const CorpusImportSettings& settings)
{
    (void)WriteIniString("LEXICAL", "DEBUT D'ANNOTATION", FormatSeparatorNotation(settings.annotationStarts).c_str(),
                         QuorinIni());
    (void)WriteIniString("LEXICAL", "FIN D'ANNOTATION", FormatSeparatorNotation(settings.annotationEnds).c_str(),
                         QuorinIni());
}

// 0 gives 1 and 300 gives 255, so a division by the part count is never by zero.
int ClampedPartCount(int count) { return std::clamp(count, 1, 255); }

int StoredChunkLimit(int typed) { return std::max(typed, 5); }

} // namespace quorin
