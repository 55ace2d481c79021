#pragma once

#include <string>

// The lexicon window's commands that open a dialog: grouping and deleting
// words, replacing in and modifying the answers, the separators, marking,
// the dictionaries and what they hand back, the reference comparison and
// the illustration of the text.
namespace quorin
{

struct SurveyDocument;

enum LexiconPaneCommand
{
    GroupCommand = 5,
    DeleteCommand = 6,
    ModifyCommand = 15,
    MarkCommand = 16,
    ReduceCommand = 24,
    SortCommand = 25,
    ReplaceCommand = 30,
    CountCommand = 31,
    SeparatorsCommand = 34,
    DictionaryCommand = 37,
    IllustrateCommand = 38,
    CompareCommand = 50,
    LemmatiseCommand = 39,
    CharacteriseCommand = 40,
    // Posted to the frame: "Segments", the expression mode's "Marquer".
    SegmentsCommand = 0x2040,
    RecodeCommand = 20,
    CharacteristicAnswersCommand = 57,
};

// Runs a command of the lexicon pane; false for an id that is none of them.
// In expression mode "Regrouper" merges the selected expressions as variants,
// "Réduire" enriches the list, "Classer", "Compter" and "Apparier" sort,
// count and recount it, and "Marquer" runs the repeated segments.
bool RunLexiconPaneCommand(int id);
// The expression mode's commands; false for one it leaves to the word mode's.
bool RunExpressionCommand(int id);

// "Grouper des mots dans le lexique" and the action chosen; true when the lexicon changed.
bool GroupLexiconWords();
// "Grouper automatiquement des mots"; the number of groups made, -1 when cancelled.
int AutomaticGrouping();
// "Remplacer dans le texte" on the studied question, then the lexicon rebuilt.
void ReplaceDialog();
// The dictionary manager from the lexicon window and what its end code asks.
int ManageWorkshopDictionaries(int kind);
// "Marquer dans le lexique"; true on OK.
bool EditMarking();
// "Illustrer le texte"; true on OK.
bool ChooseIllustration();
// The values of the illustrative questions for the observation: "*NAME* value"
// lines with the names shown, else "value" lines; at most 32,000 characters.
std::string IllustrationText(SurveyDocument& doc, int observation);
// The illustration of a concordance line of the observation: "NAME : value"
// (or the values alone without the names) of the illustrative questions,
// joined by " ; ".
std::string LineIllustration(SurveyDocument& doc, int observation);
// Whether each question illustrates the text (by question index).
bool& IllustrationFlag(int question);
// The comparison with the reference dictionary: the listing (shown in a box
// with show); empty when the reference cannot be read.
std::string CompareWithReferenceDictionary(bool show = true);

// The lexicon built again from the answers with the lexicon file's edits
// and expressions applied again (after a change of the stored answers).
void RebuildWorkshopLexicon();
// Fills the document's illustration slot (the data-entry window's "Illustrer").
void InstallLexiconDialogServices();

} // namespace quorin
