/*
 * Keeps the table of languages and the screen and paper languages chosen from it, all in the one
 * state returned by Languages(). InitLanguages runs the steps in order: the list is loaded first,
 * because the stored settings are codes that are looked up in it. Paper settings are copies of a
 * record's values, so ApplyPaperLanguage must follow a change of the paper language.
 * PublishLanguages passes both codes on to the Talvek settings.
 */
#include "analysis/shell/texts/Languages.h"

#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/util/TextEditing.h"

#include <cstdlib>
#include <strings.h>

namespace quorin
{

namespace
{

constexpr const char* FixedCodes[] = {"FR", "EN", "DE", "PO", "ES"};

std::string LanguagesFile()
{
    std::string path;
    return FindProgramFile("Langues", "txt", &path, false) == 1 ? path : std::string();
}

std::string ReadLanguageValue(const std::string& file, const std::string& code)
{
    return file.empty() ? std::string() : ReadIniString("Langues", code.c_str(), "", file, 4096);
}

// The value is split at "=" into charset, code page, table language code and then names.
// "0=1252=EN=Anglais" gives charset 0, code page "1252", the index of EN and one name. Missing
// fields keep their defaults.
void FillRecord(LanguageRecord& record, const std::string& value)
{
    const std::vector<std::string> fields = SplitText(value, '=');
    if (value.empty())
        return;
    if (fields.size() > 0)
        record.charset = std::atoi(fields[0].c_str());
    if (fields.size() > 1)
        record.codePage = fields[1].substr(0, 19);
    if (fields.size() > 2)
        record.tableLanguage = FindLanguageByCode(fields[2]);
    for (std::size_t i = 3; i < fields.size() && i < 3 + LanguageNameCount; i++)
        record.names[i - 3] = fields[i].substr(0, 511);
}

int ReadLanguageSetting(const char* key)
{
    const std::string code = ReadIniString("QUORIN", key, "", QuorinIni());
    if (code.empty())
        return 0;
    // A language counts when its table file, such as "QuorinEN.txt", is found; otherwise the first
    // language is used. tablePrefix must be set before.
    std::string path;
    if (FindProgramFile(Languages().tablePrefix + code, "txt", &path, false) != 1)
        return 0;
    return FindLanguageByCode(code);
}

} // namespace

LanguageState& Languages()
{
    // Starts with the fixed codes, so that lookups work before InitLanguages has run.
    static LanguageState state = [] {
        LanguageState fresh;
        for (const char* code : FixedCodes)
            fresh.records.push_back(LanguageRecord{code, 0, 0, "", {}});
        return fresh;
    }();
    return state;
}

int LanguageCount() { return static_cast<int>(Languages().records.size()); }

void ResetLanguages()
{
    Languages() = LanguageState();
    for (const char* code : FixedCodes)
        Languages().records.push_back(LanguageRecord{code, 0, 0, "", {}});
}

void LoadLanguageList()
{
    LanguageState& state = Languages();
    const std::string file = LanguagesFile();
    state.listFileFound = !file.empty();
    const std::string list =
        file.empty() ? std::string("FR EN DE PO ES") : ReadIniString("Langues", "Langues", "FR EN DE PO ES", file, 4096);
    state.otherScriptLanguages.clear();
    state.records.clear();
    for (const std::string& code : SplitSkippingEmpty(list, " "))
    {
        // Languages whose entry mentions UTF get no record; their codes are collected in
        // otherScriptLanguages.
        if (ReadLanguageValue(file, code).find("UTF") != std::string::npos)
        {
            state.otherScriptLanguages += code + " ; ";
            continue;
        }
        if (static_cast<int>(state.records.size()) >= MaximumLanguageRecords)
            continue; // more languages than the program keeps: the rest are not offered
        LanguageRecord record;
        const std::size_t index = state.records.size();
        // The first five records take their codes from FixedCodes whatever the file lists there;
        // later ones keep the first two characters of their own.
        record.code = index < std::size(FixedCodes) ? FixedCodes[index] : code.substr(0, 2);
        state.records.push_back(record);
    }
    // A second pass, because FillRecord looks up the table language among the codes and so needs
    // them all in place.
    for (LanguageRecord& record : state.records)
    {
        FillRecord(record, ReadLanguageValue(file, record.code));
        // Missing translations of a name fall back to the first one.
        for (int i = 1; i < LanguageNameCount; i++)
            if (record.names[i].empty())
                record.names[i] = record.names[0];
    }
}

void ReadScreenLanguage() { Languages().screenLanguage = ReadLanguageSetting("LANGUEECRAN"); }

void ReadPaperLanguage()
{
    Languages().paperLanguage = ReadLanguageSetting("LANGUEPAPIER");
    ApplyPaperLanguage();
}

// Needs at least one record, as an index out of range is reset to 0 and then used.
void ApplyPaperLanguage()
{
    LanguageState& state = Languages();
    if (state.paperLanguage < 0 || state.paperLanguage >= LanguageCount())
        state.paperLanguage = 0;
    const LanguageRecord& record = state.records[state.paperLanguage];
    state.paperTableLanguage = record.tableLanguage;
    state.paperCharset = record.charset;
    state.paperCodePage = record.codePage;
}

void FollowQuestionnaireLanguage(const std::string& code)
{
    Languages().paperLanguage = FindLanguageByCode(code);
    ApplyPaperLanguage();
}

void InitLanguages()
{
    const ProgramFileScan scan; // the language files are looked for in the same folders
    Languages().tablePrefix = "Quorin";
    LoadLanguageList();
    ReadScreenLanguage();
    ReadPaperLanguage();
    // Set last, so the searches above still run with the earlier language code.
    ScreenLanguageCode() = GetLanguageCode(Languages().screenLanguage);
}

int PublishLanguages()
{
    const std::string& talvekIni = Paths().talvekIniPath;
    if (!talvekIni.empty())
    {
        WriteIniString("Langue", "Ressources", GetLanguageCode(Languages().screenLanguage).c_str(), talvekIni);
        WriteIniString("Langue", "Impression", GetLanguageCode(Languages().paperLanguage).c_str(), talvekIni);
    }
    // Unbound or unloaded, the entry answers 0 and calls nothing.
    return Quorin2TalvekUpdateLanguage();
}

void SaveLanguageChoice() { (void)PublishLanguages(); }

std::string GetLanguageCode(int index)
{
    if (index < 0 || index >= LanguageCount())
        return "FR";
    return Languages().records[index].code;
}

// Ignores case. An unknown code gives 0, the same answer as the first language, so the result
// cannot tell whether the code exists.
int FindLanguageByCode(const std::string& code)
{
    const std::vector<LanguageRecord>& records = Languages().records;
    for (std::size_t i = 0; i < records.size(); i++)
        if (strcasecmp(records[i].code.c_str(), code.c_str()) == 0)
            return static_cast<int>(i);
    return 0;
}

std::string GetLanguageName(int index)
{
    if (index < 0 || index >= LanguageCount())
        return std::string();
    const int screen = Languages().screenLanguage;
    // Names are indexed by the screen language, so names[1] serves when language 1 is on screen; a
    // screen language beyond the stored names uses the first.
    return Languages().records[index].names[screen >= 0 && screen < LanguageNameCount ? screen : 0];
}

int GetLanguageCharset(int index)
{
    return index >= 0 && index < LanguageCount() ? Languages().records[index].charset : 0;
}

} // namespace quorin
