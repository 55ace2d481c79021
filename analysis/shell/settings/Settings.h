#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The user settings of the analysis program kept in Quorin.ini, loaded and saved
// through the ini layer (each read and write goes to the file). Texts that the
// number, date and word utilities need (the non-response text, the decimals,
// the separator sets) live with those utilities and are filled from here.
namespace quorin
{

struct FontSetting
{
    std::string face;
    int size = 0;
    int style = 0; // bits 1 italic, 2 bold, 4 underline, 8 strike-out; not stored
};

inline constexpr int MaximumRecentFiles = 6;
inline constexpr int MaximumHistoryEntries = 100;
inline constexpr int ColourCount = 255;

struct Settings
{
    // [FICHIERS]
    std::vector<std::string> recentFiles; // most recent first, at most 6
    std::string currentFolder;
    std::string surveysFolder;
    std::string backupsFolder;
    std::string dictionariesFolder;
    std::string modelsFolder;
    std::string libraryFile;      // NOMBIBLIOTHEQUE
    std::string dictionaryFile;   // NOMDICO
    std::string toolWordsFile;    // NOMMOTSOUTILS
    std::string expressionsFile;  // NOMDICOEXP
    std::string quickCodingFile;  // NOMDICOACCEL
    std::string lemmasFile;       // NOMDICOLEM
    std::string synonymsFile;     // NOMDICOSYNO
    std::string referenceFile;    // NOMDICOREF
    std::string environmentFile;  // NOMDICOENV
    std::string codesFile;        // NOMFICCODE
    std::string themesFile;       // NOMDICOTHEMES
    // [LEXICAL]
    std::string lemmatiser;
    // [TRAITEMENTDETEXTES]
    int reportAsText = 1;
    int reportSwitch = 2;
    // [EXPORTIMPORT]
    int recordSeparator = 13;
    int fieldSeparator = 9;
    int nonResponseChar = 0;
    int categoriesAsLabels = 1;
    int scalesAsLabels = 1;
    int frenchNumbers = 1;
    // [OPTIONS]
    int percentDecimals = 1;
    int ratioDecimals = 2;
    bool silentMode = false;
    bool listQuestionNumbers = true;
    bool resultNumberedNames = false;
    bool listQuestionTypes = false;
    bool keepOptions = true;
    bool backupCopy = true;
    bool automaticWidths = true;
    int entryMode = 0;
    // [POLICES]: tables, charts, texts (always "Courier New"), entry, questionnaire
    FontSetting analysisFont{"Arial", 8};
    FontSetting chartFont{"Arial", 8};
    FontSetting textsFont{"Courier New", 14};
    FontSetting entryFont{"Arial", 16};
    FontSetting questionnaireFont{"Arial", 11};
    // [COULEURS] COUL1 to COUL255: entry n - 1 for key COULn
    std::array<std::int32_t, ColourCount> colours{};
    // [MAINWINDOW]
    int mainWindowShow = 1;
    std::array<int, 4> mainWindowRectangle{0, 0, 800, 600};

    // The open survey's questionnaire path, empty when none (set by the survey document).
    std::string openSurveyPath;
    // While set, LoadSettings and SaveSettings do nothing (batch jobs).
    bool frozen = false;
    bool firstLoad = true;
};

Settings& CurrentSettings();
// The palette a new user starts with.
std::array<std::int32_t, ColourCount> DefaultColours();

// The recent-survey entries of the File menu, installed by the program's start-up.
class RecentFilesMenu
{
public:
    virtual ~RecentFilesMenu() = default;
    // Without the File menu the recent files are neither reordered nor shown, only written.
    virtual bool HasFileMenu() const { return true; }
    // "&1 path", "&2 path" ... with command ids 10000 and on, before the exit item.
    virtual void ShowRecentFiles(const std::vector<std::string>& labels) = 0;
};

void LoadSettings();
void SaveSettings();
// Puts the open survey first among the recent files (moved up when present,
// else added, the sixth entry lost) and saves the settings.
void AddRecentFile();
// Writes the open survey into [HISTORIQUE] with the current date and time: its
// own entry when it has one, else the first free one of the first 100.
void RecordSurveyInHistory();
// Makes the folder settings absolute and creates the work folders.
void NormalizeSettingFolders();
// "dd/mm/yy hh:mm" (month first when the locale says so).
std::string FormatNowStamp();

} // namespace quorin
