#pragma once

#include <string>

// The four pages of command buttons through which the analysis program
// reaches its variable and data tools. Every button ends its page with its
// own control id; the tool starts once the page has closed. A button whose
// tool is not in this program yet is greyed.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

// The named tools of other subsystems that the pages start (the management
// panel's handler table): a page button is enabled only once its name is
// registered there.
inline constexpr const char* TransformTool = "TransformVariableDialog";
inline constexpr const char* CombineTool = "CombineVariablesDialog";
inline constexpr const char* QualifyTool = "QualifyDataDialog";
inline constexpr const char* NumberTool = "RunPartsDialog";
inline constexpr const char* DichotomiseTool = "DichotomiseDialog";
inline constexpr const char* RegroupTool = "RegroupDichotomousVariables";
inline constexpr const char* ReplaceValuesTool = "ReplaceValuesDialog";
inline constexpr const char* DivideTool = "DivideSurvey";
inline constexpr const char* MacroTool = "MacroDialog";
inline constexpr const char* GenerateTool = "GenerateAnswersDialog";

bool IsToolAvailable(const std::string& name);
int RunNamedTool(const std::string& name, int action = 0);

// "Transformer / Combiner" (IDD_280_CALCULPANNEAU), opened by analysis
// command 76 after the active view closed; command is handed on.
int ShowComputePanel(SurveyDocument& doc, int command);
// "Outils complémentaires (traitements)" (IDD_280_OUTILS).
int ShowProcessingTools(SurveyDocument& doc, int command);
// "Outils complémentaires (données)" (IDD_131_OUTILS), data-entry command 497.
int ShowDataTools(SurveyDocument& doc);
// "Combiner des variables" (IDD_280_COMBVAR): the radio buttons choose the
// CombinationKind (1 on opening); OK starts the creation tool of that kind.
// Returns the dialog's result.
int ShowCombineChooser(SurveyDocument& doc);
// Starts the creation tool of the current CombinationKind; 0 when it has none.
int StartCombination(SurveyDocument& doc);

// The survey reopened from its questionnaire (after a tool rewrote it).
void ReopenSurvey(SurveyDocument& doc);

} // namespace tools

} // namespace quorin
