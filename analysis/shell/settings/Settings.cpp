/*
 * Loads the program's settings from the ini file into one shared object and writes them back.
 * LoadSettings reads group by group, makes the folders absolute and reads the finer preferences;
 * SaveSettings writes the groups and puts the open survey at the head of the recent files when
 * there is a file menu. Some values live outside that object, in Display(), Words() and Prefs(),
 * but travel with it. Both run inside an IniSession, whose writes reach the file only through
 * Commit, and both do nothing while the settings are frozen. The survey history is kept
 * separately, in numbered slots.
 */
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/SeparatorDefaults.h"

#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/FileNames.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"

#include "core/Service.h"
#include "core/io/File.h"
#include "core/io/FileSystem.h"
#include "core/text/String.h"
#include "platform/sys/KnownFolders.h"


namespace quorin
{

namespace
{

// Screen texts 15093 and 15094.
constexpr const char* SurveysFolderName = "enqu\xEAtes";
constexpr const char* DictionariesFolderName = "Dictionnaires";

// The word separators: 19 characters one blank apart, two blanks between "~" and the right guillemet.

std::string Read(const char* section, const char* key, const char* defaultValue)
{
    return ReadIniString(section, key, defaultValue, QuorinIni());
}

// The default is text and goes through the same conversion as a stored value. It stands in only
// for a missing key: a key present but empty reads as 0.
int ReadInt(const char* section, const char* key, const char* defaultValue)
{
    return ReadIntSetting(Read(section, key, defaultValue));
}

// Only the number 1 means true; 0, 2 or a text without digits all mean false.
bool ReadFlag(const char* section, const char* key, const char* defaultValue)
{
    return ReadInt(section, key, defaultValue) == 1;
}

void Write(const char* section, const char* key, const std::string& value)
{
    WriteIniString(section, key, value.c_str(), QuorinIni());
}

void WriteInt(const char* section, const char* key, long long value) { Write(section, key, std::to_string(value)); }

// The two defaults serve different cases: defaultValue when the key is missing, fallback when the
// stored size is negative. For the entry font a missing key gives 16 and a stored -5 gives 14. A
// size of 0 passes through.
int ReadFontSize(const char* key, const char* defaultValue, int fallback)
{
    const int size = ReadInt("POLICES", key, defaultValue);
    return size < 0 ? fallback : size;
}

// Pairs a key with a pointer to the member that holds it, so the load and the save walk one table
// and a new file setting needs only one new row.
struct FileKey
{
    const char* key;
    std::string Settings::*member;
};

// Load order; the save writes the same keys.
constexpr FileKey FileKeys[] = {
    {"NOMBIBLIOTHEQUE", &Settings::libraryFile}, {"NOMDICO", &Settings::dictionaryFile},
    {"NOMMOTSOUTILS", &Settings::toolWordsFile}, {"NOMDICOEXP", &Settings::expressionsFile},
    {"NOMDICOACCEL", &Settings::quickCodingFile}, {"NOMDICOLEM", &Settings::lemmasFile},
    {"NOMDICOSYNO", &Settings::synonymsFile},   {"NOMDICOREF", &Settings::referenceFile},
    {"NOMDICOENV", &Settings::environmentFile}, {"NOMFICCODE", &Settings::codesFile},
    {"NOMDICOTHEMES", &Settings::themesFile},
};

std::string ProgramFolderText() { return Paths().programFolder; }

std::string DocumentsFolderText() { return FromNativePath(platform::GetDocumentsFolder().c_str()).GetText(); }

void CreateFolderQuietly(const std::string& path)
{
    (void)File(String(path.c_str())).CreateDirectories(); // a folder that cannot be made is not reported
}

// A stored folder value in this program's form, made absolute under base; an
// empty relative value first becomes emptyName.
std::string AbsoluteUnder(const std::string& value, const std::string& base, const char* emptyName)
{
    std::string path = NormalizeStoredPath(value);
    if (IsFullPath(path))
        return path;
    // With a null emptyName an empty value would end up as the base folder itself, which is why
    // the callers that pass null skip empty values first.
    if (path.empty() && emptyName != nullptr)
        path = emptyName;
    return JoinPath(base, path);
}

// The whole home folder takes the place of the path variable, so the drive variable becomes
// nothing rather than adding the drive twice. With a home of C:\Home,
// "%HOMEDRIVE%%HOMEPATH%\Etudes" becomes "C:\Home\Etudes". Text without a percent sign returns
// before the home folder is looked up.
std::string ExpandHomeVariables(std::string value)
{
    if (value.find('%') == std::string::npos)
        return value;
    const std::string home = FromNativePath(platform::GetHomeFolder().c_str()).GetText();
    ReplaceText(value, "%HOMEDRIVE%%HOMEPATH%", home.c_str(), 0, true);
    ReplaceText(value, "%HOMEDRIVE%", "", 0, true);
    ReplaceText(value, "%HOMEPATH%", home.c_str(), 0, true);
    return value;
}

bool SamePath(const std::string& a, const std::string& b)
{
    return String(a.c_str()).Compare(b.c_str(), false) == 0;
}

// The open survey first: moved up when listed, else added with the oldest lost.
void PromoteOpenSurvey(Settings& s)
{
    if (s.openSurveyPath.empty())
        return;
    for (std::size_t i = 0; i < s.recentFiles.size(); i++)
    {
        if (SamePath(s.recentFiles[i], s.openSurveyPath))
        {
            // Copied before the erase, which would invalidate a reference into the list. The entry
            // moves up as it was spelled in the list, not as openSurveyPath spells it.
            const std::string entry = s.recentFiles[i];
            s.recentFiles.erase(s.recentFiles.begin() + static_cast<std::ptrdiff_t>(i));
            s.recentFiles.insert(s.recentFiles.begin(), entry);
            return;
        }
    }
    s.recentFiles.insert(s.recentFiles.begin(), s.openSurveyPath);
    // Inserting can make the list one too long, and the resize then drops the last, oldest entry.
    if (s.recentFiles.size() > static_cast<std::size_t>(MaximumRecentFiles))
        s.recentFiles.resize(MaximumRecentFiles);
}

// Does nothing when no menu service is installed. The shortened paths go into the labels only; the
// list keeps the full ones.
void ShowRecentFilesInMenu(const Settings& s)
{
    RecentFilesMenu* menu = Service<RecentFilesMenu>::Find();
    if (menu == nullptr)
        return;
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < s.recentFiles.size(); i++)
    {
        std::string shortened = s.recentFiles[i];
        ShortenPathForMenu(shortened, Prefs().nbrepertoiremenu);
        // The ampersand makes the next character the menu's access key, so the first file reads
        // "&1 " followed by its path and can be chosen with 1.
        labels.push_back("&" + std::to_string(i + 1) + " " + shortened);
    }
    menu->ShowRecentFiles(labels);
}

// Takes the values as stored, possibly relative or empty. NormalizeSettingFolders must follow
// before they are used as paths.
void LoadFolders(Settings& s)
{
    s.currentFolder = Read("FICHIERS", "REPERTOIRECOURANT", "");
    s.surveysFolder = Read("FICHIERS", "REPERTOIREENQUETES", "");
    s.backupsFolder = Read("FICHIERS", "REPERTOIRESAUVEGARDES", "Sauvegardes");
    s.dictionariesFolder = Read("FICHIERS", "REPERTOIREDICOS", "");
    s.modelsFolder = Read("FICHIERS", "REPERTOIREMODELES", "");
}

void LoadTextAnalysis(Settings& s)
{
    s.lemmatiser = Read("LEXICAL", "LEMMATISEUR", "SYLEX\\WLEMB32.EXE");
    s.reportAsText = ReadInt("TRAITEMENTDETEXTES", "OPTIONS", "1");
    s.reportSwitch = ReadInt("TRAITEMENTDETEXTES", "TT", "2");
    for (const FileKey& k : FileKeys)
        s.*k.member = Read("FICHIERS", k.key, "");
    // The separators go straight into the shared word settings, not into s, so the text analysis
    // sees them as soon as they are loaded.
    WordSettings& words = Words();
    words.wordSeparators = Read("LEXICAL", "CHAINESEPDEMOT", DefaultWordSeparators);
    words.groupSeparators = Read("LEXICAL", "CHAINESEPDEGROUPEDEMOT", DefaultGroupSeparators);
    words.sentenceSeparators = Read("LEXICAL", "CHAINESEPDEPHRASE", DefaultSentenceSeparators);
}

void LoadExchangeAndOptions(Settings& s)
{
    s.recordSeparator = ReadInt("EXPORTIMPORT", "SEPARATEURDEFICHE", "13");
    s.fieldSeparator = ReadInt("EXPORTIMPORT", "SEPARATEURDECHAMP", "9");
    s.nonResponseChar = ReadInt("EXPORTIMPORT", "CARNONREPONSE", "0");
    s.categoriesAsLabels = ReadInt("EXPORTIMPORT", "MODALITESENCLAIR", "1");
    s.scalesAsLabels = ReadInt("EXPORTIMPORT", "ECHELLESENCLAIR", "1");
    s.frenchNumbers = ReadInt("EXPORTIMPORT", "NOMBREENFRANCAIS", "1");
    Display().nonResponseText = Read("EXPORTIMPORT", "CHAINENONREPONSE", "-");

    Display().numberDecimals = ReadInt("OPTIONS", "NBDECNOMBRE", "2");
    s.percentDecimals = ReadInt("OPTIONS", "NBDECPOURC", "1");
    s.ratioDecimals = ReadInt("OPTIONS", "NBDECRATIO", "2");
    s.silentMode = ReadFlag("OPTIONS", "CONFIRMER", "0");
    // Three switches share one number, one bit each. A stored 5 is 4 + 1: question numbers and
    // question types on, numbered names off. SaveOptionsAndFonts adds the same bits together
    // again.
    const int numbering = ReadInt("OPTIONS", "NUMEROTER LES VARIABLES", "1");
    s.listQuestionNumbers = (numbering & 1) != 0;
    s.resultNumberedNames = (numbering & 2) != 0;
    s.listQuestionTypes = (numbering & 4) != 0;
    s.keepOptions = ReadFlag("OPTIONS", "CONSERVER LES OPTIONS", "1");
    s.backupCopy = ReadFlag("OPTIONS", "COPIE DE SAUVEGARDE", "1");
    s.automaticWidths = ReadFlag("OPTIONS", "LARGEUR AUTOMATIQUE", "1");
    s.entryMode = ReadInt("OPTIONS", "MODE DE SAISIE", "0");
}

void LoadFonts(Settings& s)
{
    s.analysisFont.face = Read("POLICES", "NomPoliceAnalyse", "Arial");
    s.chartFont.face = Read("POLICES", "NomPoliceAnalysePetite", "Arial");
    s.entryFont.face = Read("POLICES", "NomPoliceSaisie", "Arial");
    s.questionnaireFont.face = Read("POLICES", "NomPoliceQuestionnaire", "Arial");
    // The face of this font is fixed; only its size comes from the file, and only the size is
    // saved.
    s.textsFont.face = "Courier New";
    s.textsFont.size = ReadFontSize("TaillePoliceTextes", "14", 14);
    s.analysisFont.size = ReadFontSize("TaillePoliceAnalyse", "8", 8);
    // The save spells this key with a capital P in "Petite". Both reach the same entry because key
    // names compare without regard to case.
    s.chartFont.size = ReadFontSize("TaillePoliceAnalysepetite", "8", 8);
    s.entryFont.size = ReadFontSize("TaillePoliceSaisie", "16", 14);
    s.questionnaireFont.size = ReadFontSize("TaillePoliceQuestionnaire", "11", 10);
}

// Expects the file names of LoadTextAnalysis to be in place, because the normalising step below
// also makes some of them absolute.
void LoadRecentFilesAndColours(Settings& s)
{
    // Emptied first, so that loading again doesn't append the same files a second time.
    s.recentFiles.clear();
    for (int n = 1; n <= MaximumRecentFiles; n++)
    {
        const std::string entry = Read("FICHIERS", ("FIC" + std::to_string(n)).c_str(), "");
        // The list ends at the first empty slot: with FIC1 and FIC3 filled but FIC2 empty, only
        // FIC1 is taken.
        if (entry.empty())
            break;
        s.recentFiles.push_back(NormalizeStoredPath(entry));
    }
    LoadFolders(s);
    // Works on CurrentSettings(), the object LoadSettings passes here as s. It has to come after
    // the recent files and folders are read, since it rewrites both.
    NormalizeSettingFolders();
    for (int n = 1; n <= ColourCount; n++)
    {
        const std::string value = Read("COULEURS", ("COUL" + std::to_string(n)).c_str(), "");
        // A missing colour keeps the value already in the array, at first the one from
        // DefaultColours. Keys count from 1 and the array from 0, so COUL1 goes to element 0.
        if (!value.empty())
            s.colours[static_cast<std::size_t>(n - 1)] = ReadIntSetting(value);
    }
}

// The surveys folder is not among the values written, so its stored text, with home variables if
// it has them, is not replaced by the expanded path.
void SaveFilesAndFolders(const Settings& s)
{
    for (std::size_t i = 0; i < s.recentFiles.size(); i++)
        Write("FICHIERS", ("FIC" + std::to_string(i + 1)).c_str(), s.recentFiles[i]);
    Write("FICHIERS", "REPERTOIRECOURANT", s.currentFolder);
    Write("FICHIERS", "REPERTOIRESAUVEGARDES", s.backupsFolder);
    Write("FICHIERS", "REPERTOIREDICOS", s.dictionariesFolder);
    Write("FICHIERS", "REPERTOIREMODELES", s.modelsFolder);
    WriteInt("MAINWINDOW", "CMDSHOW", s.mainWindowShow);
    const auto& r = s.mainWindowRectangle;
    // The rectangle is one value of four numbers separated by single blanks, in array order.
    Write("MAINWINDOW", "RECTANGLE",
          std::to_string(r[0]) + " " + std::to_string(r[1]) + " " + std::to_string(r[2]) + " " + std::to_string(r[3]));
}

void SaveOptionsAndFonts(const Settings& s)
{
    WriteInt("OPTIONS", "NUMEROTER LES VARIABLES",
             (s.listQuestionNumbers ? 1 : 0) + (s.resultNumberedNames ? 2 : 0) + (s.listQuestionTypes ? 4 : 0));
    WriteInt("OPTIONS", "MODE DE SAISIE", s.entryMode);
    WriteInt("OPTIONS", "COPIE DE SAUVEGARDE", s.backupCopy ? 1 : 0);
    WriteInt("OPTIONS", "CONSERVER LES OPTIONS", s.keepOptions ? 1 : 0);
    WriteInt("OPTIONS", "LARGEUR AUTOMATIQUE", s.automaticWidths ? 1 : 0);
    WriteInt("OPTIONS", "NBDECNOMBRE", Display().numberDecimals);
    WriteInt("OPTIONS", "NBDECPOURC", s.percentDecimals);
    WriteInt("OPTIONS", "NBDECRATIO", s.ratioDecimals);
    Write("POLICES", "NomPoliceAnalyse", s.analysisFont.face);
    WriteInt("POLICES", "TaillePoliceAnalyse", s.analysisFont.size);
    Write("POLICES", "NomPoliceAnalysePetite", s.chartFont.face);
    WriteInt("POLICES", "TaillePoliceAnalysePetite", s.chartFont.size);
    WriteInt("POLICES", "TaillePoliceTextes", s.textsFont.size);
    Write("POLICES", "NomPoliceSaisie", s.entryFont.face);
    WriteInt("POLICES", "TaillePoliceSaisie", s.entryFont.size);
    Write("POLICES", "NomPoliceQuestionnaire", s.questionnaireFont.face);
    WriteInt("POLICES", "TaillePoliceQuestionnaire", s.questionnaireFont.size);
}

void SaveExchangeAndTexts(const Settings& s)
{
    WriteInt("EXPORTIMPORT", "SEPARATEURDEFICHE", s.recordSeparator);
    WriteInt("EXPORTIMPORT", "SEPARATEURDECHAMP", s.fieldSeparator);
    WriteInt("EXPORTIMPORT", "CARNONREPONSE", s.nonResponseChar);
    Write("EXPORTIMPORT", "CHAINENONREPONSE", Display().nonResponseText);
    WriteInt("EXPORTIMPORT", "MODALITESENCLAIR", s.categoriesAsLabels);
    WriteInt("EXPORTIMPORT", "ECHELLESENCLAIR", s.scalesAsLabels);
    WriteInt("EXPORTIMPORT", "NOMBREENFRANCAIS", s.frenchNumbers);
    for (const FileKey& k : FileKeys)
        Write("FICHIERS", k.key, s.*k.member);
    WordSettings& words = Words();
    // This changes the shared word settings themselves, not a copy for the file, so after a save
    // the running analysis also works without underscores in its separators.
    RemoveChars(words.wordSeparators, "_");
    RemoveChars(words.groupSeparators, "_");
    RemoveChars(words.sentenceSeparators, "_");
    Write("LEXICAL", "CHAINESEPDEMOT", words.wordSeparators);
    Write("LEXICAL", "CHAINESEPDEGROUPEDEMOT", words.groupSeparators);
    Write("LEXICAL", "CHAINESEPDEPHRASE", words.sentenceSeparators);
    WriteInt("TRAITEMENTDETEXTES", "OPTIONS", s.reportAsText);
    WriteInt("TRAITEMENTDETEXTES", "TT", s.reportSwitch);
    // Every entry the loader reads is written, so colours edited past the
    // 48th survive; the keys are rewritten in place, other lines stay.
    for (int n = 1; n <= ColourCount; n++)
        WriteInt("COULEURS", ("COUL" + std::to_string(n)).c_str(), s.colours[static_cast<std::size_t>(n - 1)]);
}

} // namespace

Settings& CurrentSettings()
{
    // The initialiser runs once, at the first call, so the colours hold their defaults before any
    // file is read and a load only has to replace those it finds.
    static Settings settings = [] {
        Settings s;
        s.colours = DefaultColours();
        return s;
    }();
    return settings;
}

std::array<std::int32_t, ColourCount> DefaultColours()
{
    // Twelve distinct hues, each in a darker and a lighter shade, then repeated.
    static constexpr std::int32_t base[24] = {
        0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x0080FF, 0x80FF00, 0xFF0080, 0x00FF80,
        0x8000FF, 0xFF8000, 0x000080, 0x008000, 0x800000, 0x008080, 0x800080, 0x808000, 0x8080FF, 0x80FF80,
        0xFF8080, 0x80FFFF, 0xFF80FF, 0xFFFF80,
    };
    std::array<std::int32_t, ColourCount> colours{};
    for (int i = 0; i < ColourCount; i++)
        colours[static_cast<std::size_t>(i)] = base[i % 24];
    return colours;
}

// Relative values get a fixed base: documents for the current and surveys folders, the program
// folder for backups, dictionaries and recent files. A stored "Sauvegardes" thus becomes that
// folder below the program's. The current, surveys and backups folders are also created here.
void NormalizeSettingFolders()
{
    Settings& s = CurrentSettings();
    const std::string program = ProgramFolderText();
    const std::string documents = DocumentsFolderText();
    s.currentFolder = AbsoluteUnder(s.currentFolder, documents, SurveysFolderName);
    CreateFolderQuietly(s.currentFolder);
    // Set from the program folder whatever the file holds, so a stored models folder has no effect
    // after this.
    s.modelsFolder = JoinPath(program, "Modeles");
    s.surveysFolder = AbsoluteUnder(ExpandHomeVariables(s.surveysFolder), documents, SurveysFolderName);
    CreateFolderQuietly(s.surveysFolder);
    s.backupsFolder = AbsoluteUnder(s.backupsFolder, program, SurveysFolderName);
    CreateFolderQuietly(s.backupsFolder);
    for (std::string& entry : s.recentFiles)
        if (!entry.empty())
            entry = AbsoluteUnder(entry, program, nullptr);
    // Must be settled before the loop below, which uses it as the base for the library, tool words
    // and dictionary files. The other file settings stay as stored.
    s.dictionariesFolder = AbsoluteUnder(s.dictionariesFolder, program, DictionariesFolderName);
    for (std::string* file : {&s.libraryFile, &s.toolWordsFile, &s.dictionaryFile})
        if (!file->empty())
            *file = AbsoluteUnder(*file, s.dictionariesFolder, nullptr);
}

void LoadSettings()
{
    Settings& s = CurrentSettings();
    if (s.frozen)
        return;
    // Opened before the first read, so that the groups below read the file once instead of once
    // per key.
    IniSession session(QuorinIni());
    LoadTextAnalysis(s);
    LoadExchangeAndOptions(s);
    LoadFonts(s);
    LoadRecentFilesAndColours(s);
    // Must come before the save below, which writes every preference and would otherwise replace
    // stored values with the starting ones. The menu labels also depend on a preference read here.
    ExchangePreferences(0);
    if (s.firstLoad)
    {
        s.firstLoad = false;
        // This save opens a session of its own, but inside the present one its writes are only
        // gathered. They reach the file with the Commit below.
        SaveSettings(); // a new file gets every key with its default
    }
    (void)session.Commit(); // a refused write is not reported
}

void SaveSettings()
{
    Settings& s = CurrentSettings();
    if (s.frozen)
        return;
    IniSession session(QuorinIni());
    // The list is reordered before it is written, so the file gets the new order. Without a file
    // menu the recent files are saved as they stand.
    if (const RecentFilesMenu* menu = Service<RecentFilesMenu>::Find(); menu != nullptr && menu->HasFileMenu())
    {
        PromoteOpenSurvey(s);
        ShowRecentFilesInMenu(s);
    }
    SaveFilesAndFolders(s);
    SaveOptionsAndFonts(s);
    SaveExchangeAndTexts(s);
    ExchangePreferences(1);
    (void)session.Commit(); // a refused write is not reported
}

// SaveSettings may promote the survey a second time; it then finds it already in front and the
// order stays the same. While the settings are frozen, the list and menu change but nothing is
// written.
void AddRecentFile()
{
    Settings& s = CurrentSettings();
    if (s.openSurveyPath.empty())
        return;
    PromoteOpenSurvey(s);
    ShowRecentFilesInMenu(s);
    SaveSettings();
}

std::string FormatNowStamp() { return FormatNowDateTime(); }

// Each slot holds a path, a star and the time of last use. The search stops at the slot of the
// same survey, whose time is then renewed, or at the first empty one. With slots 1 and 2 taken, a
// survey found in 2 rewrites 2 and a new one goes to 3.
void RecordSurveyInHistory()
{
    const std::string& path = CurrentSettings().openSurveyPath;
    if (path.empty())
        return;
    int n = 1;
    for (; n <= MaximumHistoryEntries; n++)
    {
        std::string entry = Read("HISTORIQUE", ("FICHISTORIQUE" + std::to_string(n)).c_str(), "");
        if (entry.empty())
            break;
        // Cuts off the time stamp. A star can't occur in a Windows file name, so the first one
        // ends the path; an entry without a star is kept whole.
        entry = entry.substr(0, entry.find('*'));
        if (SamePath(NormalizeStoredPath(entry), NormalizeStoredPath(path)))
            break;
    }
    // The loop ran to its end: every slot belongs to another survey. The new one is then not
    // recorded, and no older entry gives way.
    if (n > MaximumHistoryEntries)
        return;
    Write("HISTORIQUE", ("FICHISTORIQUE" + std::to_string(n)).c_str(), path + "*" + FormatNowStamp());
}

} // namespace quorin
