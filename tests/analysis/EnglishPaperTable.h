#pragma once

#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/TranslationTables.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// For its scope the paper language is English, read from a table of the
// given French texts (program bytes) and their English ones, written in a
// program folder under the given folder.
class EnglishPaperTable
{
public:
    EnglishPaperTable(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& texts)
        : languages(quorin::Languages()), programFolder(quorin::Paths().programFolder)
    {
        const std::string program = folder + "/program";
        std::filesystem::create_directories(program);
        std::ofstream table(program + "/QuorinEN.txt", std::ios::binary | std::ios::trunc);
        table << "h\r\n";
        for (const auto& [french, english] : texts)
            table << '"' << french << "\"\t" << english << "\r\n";
        table.close();
        quorin::Paths().programFolder = program;
        quorin::FreeTranslationTables();
        quorin::LanguageState& state = quorin::Languages();
        state.tablePrefix = "Quorin";
        // English printed through its own table, also when a survey opened in English sets the paper language.
        const int english = quorin::FindLanguageByCode("EN");
        if (english >= 0 && english < static_cast<int>(state.records.size()))
            state.records[static_cast<std::size_t>(english)].tableLanguage = english;
        state.paperLanguage = english;
        state.paperTableLanguage = english;
    }
    ~EnglishPaperTable()
    {
        quorin::FreeTranslationTables();
        quorin::Paths().programFolder = programFolder;
        quorin::Languages() = languages;
    }
    EnglishPaperTable(const EnglishPaperTable&) = delete;
    EnglishPaperTable& operator=(const EnglishPaperTable&) = delete;

private:
    quorin::LanguageState languages;
    std::string programFolder;
};
