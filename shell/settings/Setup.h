#pragma once

#include "core/io/File.h"
#include "core/text/Strings.h"
#include "script/ScriptSettings.h"
#include "shell/datafiles/ColourTables.h"
#include "shell/datafiles/ContentsCatalogue.h"
#include "shell/datafiles/FileLookups.h"
#include "shell/datafiles/Languages.h"
#include "survey/hooks/LanguageCodes.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The account of the online survey service ("QOL": flag;login;packed password).
struct OnlineAccount
{
    bool flag = true;
    String login;
    String password; // clear in memory only
};

// A publishing server of the section "Fichiers" with its account.
struct PublishingServer
{
    String address;
    String user;
    String password; // clear in memory only
};

// The program's settings: the values of the settings file (read at start-up,
// written at exit) and the records of the program data files. One instance
// lives for the whole run, on the user-interface thread.
class Setup : public ScriptSettings, public LanguageCodes
{
public:
    Setup();

    // Settings file (SetupFile.cpp).
    void Load();
    // Pushes the reader file for the rest of the run, loads, then reads its
    // section "Démarrage"; the arguments are the defaults and the results.
    void LoadForReader(const String& readerFile, String& studyFile, String& stages, int& startStage,
                       bool& importEnabled, bool& shareData);
    // Writes every known key back; keys and sections it does not know stay.
    [[nodiscard]] bool Save();
    // The one write of a server run: "ProcessID" of the section "Serveur".
    [[nodiscard]] bool SaveProcessID();

    // Plain values, by section and key as the settings file names them (UTF-8).
    String GetSetting(const char* section, const char* key) const;
    int GetIntSetting(const char* section, const char* key) const;
    bool GetFlagSetting(const char* section, const char* key) const;
    double GetRealSetting(const char* section, const char* key) const;
    void SetSetting(const char* section, const char* key, const String& value);

    // Hands the values that lower layers copy (statistics, decimal character,
    // buffer size, stop-word file) to them; Load does it at its end.
    void PublishSettings() const;
    // Some text longer than "LongeurWordBreak".
    bool HasLongLabel(const Strings& texts) const;

    // ScriptSettings and LanguageCodes.
    bool GroupThousands() const override;
    String GetLanguageCode(int which) const override;

    // Program data files (SetupDataFiles.cpp).
    File GetDataFolder() const;
    File FindLanguageFile(const String& name) const;
    File FindMediaFile(const String& name, const String& studyFolder = String()) const;
    File GetModuleFile(const String& name) const;
    File MakeMediaPathRelative(const String& path, const String& studyFolder) const;
    File MakeDataPathRelative(const String& path) const;
    void BuildMediaFolders();
    void LoadLanguages();
    void LoadCultures();
    void LoadContents();
    void SetLanguages(const String& interfaceCode, const String& dataCode);

    const LangParams* FindLanguage(const String& code) const;
    int FindLanguageIndex(const String& code) const;
    int GetLanguageIndex() const;
    int GetDefaultLanguageIndex() const;
    String GetLanguageName(const String& code) const;
    String GetLanguageTitle(const String& code) const;

    const FormSkin* FindFormSkin(const String& name, const String& fallbackName = String());
    const Pictos* FindPictos(const String& name) const;
    std::shared_ptr<platform::Bitmap> GetFormSkinImage(const String& name);
    std::shared_ptr<platform::Bitmap> GetPictosImage(const String& name);

    // Colours (Windows colour values).
    static ColourValue GetColour(int index) { return GetFixedColour(index); }
    ColourValue GetTableColour(int index) const;
    ColourValue FindColourIndex(ColourValue colour) const;
    ColourValue GetCycledColour(int index) const { return GetCycledEntry(colours, index); }
    ColourValue GetPaletteColour(int palette, int index) const;

    // Held for the whole program.
    std::vector<String> userMediaFolders; // "Répertoires"
    std::vector<String> recentFiles;      // "Fichier1" ... (absolute)
    std::vector<String> urls;             // "URL1" ...
    std::vector<PublishingServer> publishingServers;
    ColourTable colours;
    // The threshold steps of FF, FN and NN ("FF01" ...).
    std::array<std::vector<double>, 3> ladders;
    OnlineAccount onlineAccount;
    String stylesFile; // "Styles", found through FindLanguageFile
    char userDecimalChar = '*';

    std::vector<LangParams> languages;
    String cultureTitle;
    ContentsCatalogue catalogue;
    String commandLineLanguage; // the option "lang"
    String interfaceCode;
    String dataCode;
    char languageDecimalChar = ',';
    int fontCharset = 1;
    // For generated pages of a right-to-left language.
    String languageAttributes;  // dir="RTL" lang="AR"
    String directionAttribute;  // ' dir="RTL"'
    String tagAttributes;       // ' dir="RTL" lang="AR"'
    std::vector<File> mediaFolders;
    bool formScriptProgramPresent = false; // omvex in the Modules folder

private:
    // The two codes SetLanguages last applied with all that follows from
    // them (translations, code page, charset, decimal mark, script words):
    // asked again, as long as nobody changed the codes since, it writes
    // nothing.
    std::optional<std::pair<String, String>> appliedLanguages;

    void ReadSection(const char* section);
    void ReadServerAddress();
    [[nodiscard]] bool WriteSection(const char* section);
    void ReadCustom(const char* section, const char* key);
    [[nodiscard]] bool WriteCustom(const char* section, const char* key);
    void ApplyGuards();
    DataFolders GetFolders() const;

    // Values by folded section and key, clear text as the program uses it.
    std::map<std::string, String> values;
    FormSkin inlineSkin;
};
