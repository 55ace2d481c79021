#pragma once

#include <functional>
#include <string>

// The dictionary manager "Gestion des dictionnaires" (IDD_300_GEREDICOS):
// the text of one kind's dictionary file shown and edited, another file
// opened or a new one created, the lexicon's items added, and the kind's
// action handed back to the lexicon window by the end code.
namespace quorin
{

class TextLexicon;

enum DictionaryManagerCode
{
    ManagerClosed = 1,
    ManagerEscaped = 2,
    ManagerMarkWords = 10,
    ManagerExpressionsToList = 11,
    ManagerRegroup = 12,
    ManagerCompare = 13,
    ManagerReduce = 14,
    ManagerThematicAnalysis = 101,
};

// What the manager reads of the lexicon window that opened it.
struct DictionaryManagerContext
{
    TextLexicon* lexicon = nullptr; // null outside the text workshop
    bool fromLexiconWindow = false; // shows the kind selector and "Analyse thématique"
    std::string surveyPath;         // the lexical environment's header
    std::string variable;
    // The groupings converted into a theme list; true when done. Empty while
    // the themes are not there ("Convertir..." then stays greyed).
    std::function<bool(const std::string& dictionary)> convertToThemes;
};
DictionaryManagerContext& DictionaryManagerSettings();

// The kind the manager works on; persists between openings (-1 before the first).
int& CurrentDictionary();
// Set when the manager saved, created or opened a file.
bool& DictionariesChanged();
// Whether the last manager chose the survey's folder for "Ouvrir".
bool& SurveyFolderChosen();

// The modal manager on the kind's [FICHIERS] setting (NoDictionaryKind keeps
// the current kind); its end code.
int ManageDictionaries(int kind);
// The same on the caller's name buffer, left holding the name chosen.
int ManageDictionaries(int kind, std::string& name);

// The manager on a copy of the caller's name (a glossary or code list of a
// question): only "Fermer" hands the name chosen back; true then.
bool ManageDictionaryName(int kind, std::string& name);

// With ask, the open dialog (in the survey's folder for the environment and
// grouping kinds or with surveyFolder); the path chosen into path. True when
// the file exists and loaded.
bool OpenDictionary(std::string& path, bool ask, bool surveyFolder);
// "Ajouter les éléments du lexique au dictionnaire": 1 for the marked words,
// plus 2 for every group; 0 on "Annuler".
int AskLexiconItemsToAdd();

// A candidate (with its ending) is present when its first occurrence in the
// text starts it or follows a separator.
bool IsInDictionaryText(const std::string& text, const std::string& candidate);
// The lexicon's items added to the text by kind (choice from
// AskLexiconItemsToAdd for the words-and-groups kind); the new text.
std::string AddLexiconItems(int kind, TextLexicon& lexicon, std::string text, int choice);

} // namespace quorin
