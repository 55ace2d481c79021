#pragma once

#include <functional>
#include <string>

struct QuestionRecord;

// The small tools that work on the list of variables as a whole: hiding
// variables from the choice lists, importing labels, clearing computed
// marks, the formula computation handed to the main program, the outside
// editor of the open texts and the macro dialog of the merge tool.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

// "Cacher des variables" (IDD_280_CACHEVAR); the survey state refreshed
// afterwards when something changed. 1.
int ShowHideVariables(SurveyDocument& doc);
// Whether the lists show only the ticked variables (check box 5), for the run.
bool& HideOption();

// Asks for a ".txt" file in the survey's folder and imports its labels
// (ImportLabelsText); shows "# libellés modifiés". The count.
int ImportLabels(SurveyDocument& doc, int target);
// Each line "name TAB label" (CR and LF end lines, empty lines skipped; a
// line without TAB gives an empty label) whose name is a question's gives it
// the label: the short label for a non-zero target, the label for 0. The
// number of lines that named a question.
int ImportLabelsText(SurveyDocument& doc, const std::string& text, int target);

// The computed mark of a numeric question cleared (question, or every one
// for -1); a changed survey is saved.
void ClearComputedFlags(SurveyDocument& doc, int question);

// The selection file written while a formula computation is handed to the
// main program: one '1' or '0' per observation, beside the questionnaire.
std::string SelectionFilePath(const SurveyDocument& doc);
[[nodiscard]] bool WriteSelectionFile(SurveyDocument& doc);
// "Calculer une nouvelle variable...": the new variable first
// (CreateComputedVariable, when NewVariableFormula is installed; nothing
// more when the user gives it up), the formulas then defined in the
// design's formulas dialog (FormulaDefinition, when installed; closed with
// Escape, nothing is computed), then the survey handed to the main
// program's script computation (companion action 10), for the current
// stratum only when the user says so.
int RunFormulaComputation(SurveyDocument& doc);
// The formula of a new variable typed into its template (the design's
// "Formule de calcul" dialog in a real run); false when none was given.
std::function<bool(SurveyDocument&, QuestionRecord&)>& NewVariableFormula();
// A new numeric variable whose formula the user types (NewVariableFormula),
// named in the pipeline's name dialog and appended empty, its formula with
// it (the computation fills it). Its index, -1 when nothing was added.
int CreateComputedVariable(SurveyDocument& doc);
// The design's "Formules de calcul" dialog on the survey: its end code
// (IDCANCEL when closed without "Fermer"; FormulaHandedOver when it handed
// the formula to the companion's assisted editor itself).
std::function<int(SurveyDocument&)>& FormulaDefinition();
inline constexpr int FormulaHandedOver = 100;

// The program that edits the open texts: $VISUAL, else $EDITOR, else the
// setting EditeurTextes; empty when none.
std::string TextEditorCommand();
// Asks, then runs the editor on the open answers file with the survey closed
// and waits for it to end; the survey is reopened. 0 when nothing ran.
int EditOpenAnswersText(SurveyDocument& doc);

// "Structure du questionnaire" (IDD_333_VOIRVAR), only while a stage is
// active: the list of questions or the detailed structure, each from a
// temporary text file removed on closing. 0 when not shown.
int ShowStructure(SurveyDocument& doc);
// While the structure viewer is open.
bool& StructureViewerOpen();

// "Définir / Exécuter une macro" (IDD_131_MERGE); NameConfirmed tells whether it ended with OK.
int ShowMacroDialog(SurveyDocument& doc);

} // namespace tools

} // namespace quorin
