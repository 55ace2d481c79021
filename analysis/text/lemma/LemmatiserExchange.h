#pragma once

#include <string>
#include <vector>

// The exchange with the lemmatiser program (qvn-lemmatiser): the answers
// written to an input file, the options to wlemb.ini, the program started
// without a shell and waited for (its end marker, or its exit), its output
// indexed record by record and turned into a text variable. The exchange
// files lie in a folder of the user's own, never in the install folder.
namespace quorin
{

struct SurveyDocument;

enum LemmatiserOption
{
    LemmaCategories = 1,
    LemmaFilterGrammatical = 2,
    LemmaCompoundWords = 4,
    LemmaTraits = 8,
    LemmaFilterPrefixes = 16,
};

struct LemmatiserState
{
    int options = LemmaCompoundWords;
    int language = 6; // 6 French, 5 English
    int traits[5] = {0, 0, 0, 0, 0}; // Mode, Temps, Genre, Nombre, Personne
    std::string program;  // the program found
    std::string folder;   // the exchange folder
    std::string lexicons; // the lexicons folder handed to the program
    std::string userLexicon = "dlxi";
    std::string input;  // the work files of the run
    std::string output;
    // The record index of the last output: offset of each record's '*' and its length.
    std::string outputText;
    std::vector<std::pair<long long, long long>> records;
    int processId = -1;
};
LemmatiserState& Lemmatiser();

// ~/.local/share/Quorin/lemmatiser (under $XDG_DATA_HOME when set), made
// with mode 0700 and its CONTROL and LOG folders; empty when it cannot be
// made or is not a folder of the user's own.
std::string LemmatiserExchangeFolder();
// Finds the program ([LEXICAL] LEMMATISEUR, else qvn-lemmatiser beside the
// analysis program) and its exchange folder; else "Le lemmatiseur n'est pas
// installé." when asked.
bool FindLemmatiser(bool showMessage);
// "* <answer>\r\n" for every observation (an empty answer when not selected).
bool WriteLemmatiserInput(SurveyDocument& doc, int question, const std::string& path);
// The preview's input: the fragment as the only record.
bool WriteLemmatiserFragment(const std::string& fragment, const std::string& path);
// The input file of a run: the survey's file name with .dat, in the exchange folder.
std::string LemmatiserInputPath(const SurveyDocument& doc);
// The [OPTIONS] keys in their order, for the run's input and output.
bool WriteLemmatiserParameters(const std::string& ini, const std::string& input, const std::string& output);
// Starts the program on the input file and waits; the output file beside the
// input (extension .res). False when it was started and left no output.
bool RunLemmatiser(const std::string& input);
// 0 when the output holds one record per observation, else the message and -1.
int IndexLemmatiserOutput(int observationCount);
// The lemmatised text of a record as it stands in the output ("* " and a
// final CR LF dropped; fewer than 3 characters give "").
std::string LemmatisedRecordText(const std::string& record);
std::string GetLemmatisedAnswer(int observation);
// The lemmatisation of the question into a new text variable (kind 8, 9 or
// 7 by the options); the work files deleted in every case. The new
// variable's index, or -1.
int LemmatiseQuestion(SurveyDocument& doc, int question, int options);
// True when the lexicon of the language (6 French, 5 English) is in the
// lexicons folder of the lemmatiser found.
bool LemmatiserLanguageAvailable(int language);
// The example of the installation's wlemb.ini for the language and options:
// ORIG before; after, "CONF_" with C, F and L for the options 1, 2 and 4
// (ORIG again with the prefixes filtered). Empty when the file has none.
std::string LemmatiserExample(int language, int options, bool after);

// The corrections of every output: the companion file Postlem.txt when the
// program finds one ([FICHIERS] Postlem, the program's folders), else
// postlem.txt of the exchange folder. Empty before the lemmatiser is found.
std::string LemmatiserCorrectionsPath();
// The variants of each line of the corrections replaced in the text by its
// first form (the shared dictionary text is left as it was); false when
// there is no corrections file.
bool ApplyLemmatiserCorrections(std::string& text);

// The output file's text as the last run left it.
std::string ReadLemmatiserOutput();
void DeleteLemmatiserFiles();

// The designer's lemmatisation of a file of its own (the questionnaire
// evaluation): the output moved to the name asked; false when it did not run.
bool LemmatiseFile(const std::string& input, const std::string& output, int options);

} // namespace quorin
