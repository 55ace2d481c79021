/*
 * Maps a dictionary kind to its fixed texts, its file-name setting and its place on disk. Two
 * tables indexed by the kind carry this: one holds the labels and count modes, the other points
 * into the live Settings, so a name changed through DictionaryName stays in memory until
 * StoreDictionaryName writes it out.
 */
#include "analysis/text/dict/DictionaryKinds.h"

#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/text/dict/DictionaryText.h"
#include "core/io/FileSystem.h"
#include "platform/sys/KnownFolders.h"

#include <array>

namespace quorin
{

namespace
{

constexpr const char* GroupsHint = "Entrer un mot ou un regroupement par ligne%0Dles regroupements sont sous la "
                                   "forme : #écologie=écolo*=écosystème=vert";

// Rows stand in the order of DictionaryKind, which is used directly as the index; a new kind needs
// its row at the same position here and in Members.
constexpr std::array<DictionaryKindInfo, DictionaryKindCount> Kinds = {{
    {"NOMDICO", "Dictionnaire de mots et de regroupements", GroupsHint, CountWords, "# mots"},
    {"NOMDICOSYNO", "Dictionnaire de mots et de regroupements", GroupsHint, CountLines, "# lignes"},
    {"NOMDICOEXP", "Dictionnaire d'expressions",
     "Entrer une expression et ses variantes par ligne.%0DSéparer deux variantes par le caractère EGAL ('=')",
     CountLines, "# expressions"},
    {"NOMMOTSOUTILS", "Dictionnaire de mots-outils", "Entrer un mots-outil par ligne", CountWords, "# mots-outils"},
    {"NOMDICOREF", "Dictionnaire de référence", "Entrer un mot et sa fréquence par ligne (maison:14)", CountLines,
     "# mots"},
    {"NOMDICOACCEL", "Glossaire", "Entrer un terme du glossaire par ligne", CountLines, "# termes"},
    {"NOMDICOLEM", "Grammaire complémentaire",
     "La syntaxe d'un dictionnaire de lemmes est complexe.%0DConsulter l'aide.", CountLines, "# lignes"},
    {"NOMFICCODE", "Liste de codes",
     "Entrer un code, son libellé et ses catégories par ligne %0Dex : '38000=Grenoble=ISERE=Rhône-Alpes'",
     CountLines, "# codes"},
    {"NOMDICOENV", "", "", 0, ""},
}};

using NameMember = std::string Settings::*;
// Pointers to members rather than to strings, so each lookup goes through CurrentSettings() at the
// time of the call.
constexpr std::array<NameMember, DictionaryKindCount> Members = {
    &Settings::dictionaryFile, &Settings::synonymsFile,   &Settings::expressionsFile,
    &Settings::toolWordsFile,  &Settings::referenceFile,  &Settings::quickCodingFile,
    &Settings::lemmasFile,     &Settings::codesFile,      &Settings::environmentFile,
};

// A colon counts as well, so a drive-relative name such as "C:mots.dic" is not put under the
// dictionaries folder.
bool HasFolder(const std::string& name)
{
    return name.find_first_of("/\\:") != std::string::npos;
}

} // namespace

const DictionaryKindInfo& DictionaryKindOf(int kind)
{
    // Out-of-range kinds, NoDictionaryKind (-1) included, fall back to the first row instead of
    // indexing outside the table.
    if (kind < 0 || kind >= DictionaryKindCount)
        kind = WordsAndGroupsDictionary;
    return Kinds[static_cast<std::size_t>(kind)];
}

std::string& DictionaryName(int kind)
{
    // The same fallback as DictionaryKindOf, so that the key and the name StoreDictionaryName
    // writes belong to one kind.
    if (kind < 0 || kind >= DictionaryKindCount)
        kind = WordsAndGroupsDictionary;
    return CurrentSettings().*Members[static_cast<std::size_t>(kind)];
}

void StoreDictionaryName(int kind)
{
    (void)WriteIniString("FICHIERS", DictionaryKindOf(kind).key, DictionaryName(kind).c_str(), QuorinIni());
}

std::string DictionariesFolder()
{
    const std::string& folder = CurrentSettings().dictionariesFolder;
    if (!folder.empty())
        return folder;
    return std::string(FromNativePath(platform::GetDocumentsFolder().c_str()).GetText()) + "/Dictionnaires";
}

std::string DictionaryPath(int kind, const std::string& name)
{
    // An empty name stays empty, which ShowDictionaryInDialog takes as no dictionary chosen. For
    // example "mots.dic" of the tool-word kind gets the folder in front, while "D:/mots.dic", or a
    // bare name of another kind, comes back unchanged.
    if (name.empty() || HasFolder(name) || (kind != WordsAndGroupsDictionary && kind != ToolWordDictionary))
        return name;
    return DictionariesFolder() + "/" + name;
}

std::string DictionaryCountText(int kind, const std::string& text)
{
    const DictionaryKindInfo& info = DictionaryKindOf(kind);
    if (info.countMode == 0)
        return std::string();
    // Translated while it still holds '#', so the text looked up does not vary with the number; 12
    // entries then turn "# lignes" into "12 lignes".
    std::string label = TranslateScreenText(FrenchText(info.countLabel));
    const std::string number = std::to_string(CountDictionaryEntries(text.c_str(), info.countMode));
    (void)ReplaceText(label, "#", number.c_str(), 0, true);
    return label;
}

} // namespace quorin
