#pragma once

#include <string>
#include <vector>

// Documenting the open survey with a panel ("Documenter avec le panel"):
// the panel variables chosen in a list become new questions of the survey,
// then the values of the variables both hold are copied in by key. Merging
// another survey ("Fusionner une autre enquête") is the same with a survey
// chosen for the occasion in place of the panel.
namespace quorin
{

struct SurveyDocument;
struct PanelState;

inline constexpr const char* PanelVariablesTemplate = "IDD_130_PANELDOCU";
inline constexpr int PanelVariablesList = 3;
inline constexpr int PanelVariablesUnmark = 4;
inline constexpr int PanelVariablesMark = 5;

// Marks of a line: 'x' chosen, ' ' not, and the sign '¤' (0xA4) for a
// variable the survey already has, which never changes.
inline constexpr char PanelVariableChosen = 'x';
inline constexpr char PanelVariablePresent = '\xA4';

// One line per panel variable: "%c  %s\t%d", the mark, the name padded with
// blanks to 500 characters and the panel question's index.
std::vector<std::string> BuildPanelVariableLines(const SurveyDocument& panel, const SurveyDocument& survey);
// Marks ('x') or clears the chosen lines; lines marked '¤' stay.
void MarkPanelVariableLines(std::vector<std::string>& lines, const std::vector<int>& chosen, bool mark);
// The panel question of a line, -1 when the line holds none.
int PanelVariableOfLine(const std::string& line);
// A copy of each panel question marked 'x', in list order, at the end of the
// survey, its answers empty; the number added, or -1 when the answers could
// not be rewritten (the survey then keeps what was added before).
int AddMarkedPanelVariables(SurveyDocument& doc, const SurveyDocument& panel, const std::vector<std::string>& lines);

// The list dialog, then the copy of the values; 1 when the survey was rewritten.
int CompleteFromPanel(SurveyDocument& doc, PanelState& state);
// Command 482: a questionnaire file and its key, then CompleteFromPanel with
// it as the panel; the panel path and the survey's settings stay as they were.
int MergeAnotherSurvey(SurveyDocument& doc, PanelState& state);

} // namespace quorin
