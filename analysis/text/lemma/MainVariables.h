#pragma once

#include <string>
#include <vector>

// "Créer les principales variables lexicales": from a text question, through
// the lemmatiser, the lemmatised text, the texts of each grammatical
// category, closed variables on the most cited words, the lexical measures
// and the thematic variables.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* MainVariablesTemplate = "IDD_205_NEWCATSYNT";

struct MainVariableOptions
{
    bool lemmatisedText = true;   // 11
    bool categoryTexts = true;    // 12
    bool lexicalMeasures = false; // 13
    bool mainWordVariables = false; // 14
    bool reducedText = false;     // 15 (turns 11 on)
    bool thematicVariables = false; // 16
};
MainVariableOptions& TheMainVariableOptions();

// The dialog; true for OK (its checks stored).
bool AskMainVariableOptions();
// The run without the dialog: the names of the variables created; empty
// when the lemmatiser is missing or failed.
std::vector<std::string> CreateMainLexicalVariablesWith(SurveyDocument& doc, int question,
                                                        const MainVariableOptions& options);
// The dialog, then the run; the studied question restored at the end.
void CreateMainLexicalVariables(SurveyDocument& doc, int question);
// Builds the computation lexicon of question q (short words, words with
// digits and tool words ignored when filtered), sorted by occurrences.
bool PrepareComputationLexicon(SurveyDocument& doc, int q, bool filtered);
// The lemmatised text variable of the last lemmatisation (kind 8 with
// categories, 9 with grammatical words filtered, else 7); its index or -1.
int CreateLemmatisedVariable(SurveyDocument& doc, int question, int options);

// The thematic analysis of the side panel: the theme manager, and with
// "Recoder" on an existing list its options, then the variables of the
// list's themes for the question and the message naming them.
void RunThematicAnalysis(SurveyDocument& doc, int question);
// What the recoding dialog and the lexicon window say of it.
void ExplainThematicAnalysis();
// The end message "les variables suivantes ont été créées :" with the names,
// numbered as the question lists number them.
std::string CreatedVariablesMessage(const SurveyDocument& doc, const std::vector<std::string>& names);

// Fills the side panel's createWordVariables and thematicAnalysis slots.
void InstallMainVariables();

} // namespace quorin
