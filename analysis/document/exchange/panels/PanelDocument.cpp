/*
 * Turns chosen variables of a panel into new questions of the open survey, then fills them by key.
 * A list of text lines is the shared data: it is built from both questionnaires, changed by the
 * dialog procedure through a pointer to the dialog state, and read back when the questions are
 * added. Merging another survey takes the same path, with the chosen file put into the panel state
 * for the length of the call. Questions have to be added before the values are copied, because the
 * copy only reaches questions the survey holds.
 */
#include "analysis/document/exchange/panels/PanelDocument.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/panels/PanelDialogs.h"
#include "analysis/document/exchange/panels/Panels.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstdlib>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr std::size_t PanelVariableNameWidth = 500;
constexpr int PanelFileOpenKind = 14; // the questionnaire files
constexpr int MergeVariablesCaption = 13099;

struct PanelVariablesState
{
    // A line's position here must equal its position in the list box, as the selected positions
    // are used to index this vector.
    std::vector<std::string> lines;
    bool mergeMode = false;
};

void ShowPanelVariableLines(HWND dialog, const PanelVariablesState& state)
{
    (void)ClearList(dialog, PanelVariablesList);
    for (const std::string& line : state.lines)
        (void)AddListString(dialog, PanelVariablesList, line);
}

void MarkSelectedPanelVariables(HWND dialog, PanelVariablesState& state, bool mark)
{
    // The selected positions are gathered before a line is replaced, and each replaced line is
    // selected again, so the user's selection survives the change of mark.
    std::vector<int> chosen;
    const int count = GetListCount(dialog, PanelVariablesList);
    for (int at = 0; at < count; at++)
        if (IsListItemSelected(dialog, PanelVariablesList, at) == 1)
            chosen.push_back(at);
    MarkPanelVariableLines(state.lines, chosen, mark);
    for (int at : chosen)
    {
        ReplaceListItem(dialog, PanelVariablesList, at, state.lines[static_cast<std::size_t>(at)]);
        (void)SelectListItems(dialog, PanelVariablesList, at, true);
    }
}

platform::INT_PTR PanelVariablesProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The state pointer arrives in lParam and is kept with the window; a command that finds
        // none stored is left unhandled.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        const auto* state = reinterpret_cast<const PanelVariablesState*>(lParam);
        if (state->mergeMode)
            platform::SetWindowText(dialog, LoadScreenString(MergeVariablesCaption).c_str());
        ShowPanelVariableLines(dialog, *state);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    auto* state = reinterpret_cast<PanelVariablesState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (state == nullptr)
        return 0;
    switch (const int id = platform::LOWORD(wParam); id)
    {
    case PanelVariablesMark:
    case PanelVariablesUnmark: MarkSelectedPanelVariables(dialog, *state, id == PanelVariablesMark); return 1;
    case platform::IDOK:
    case platform::IDCANCEL: platform::EndDialog(dialog, id); return 1;
    default: return 0;
    }
}

} // namespace

std::vector<std::string> BuildPanelVariableLines(const SurveyDocument& panel, const SurveyDocument& survey)
{
    std::vector<std::string> lines;
    for (int q = 0; q < panel.QuestionCount(); q++)
    {
        std::string name = panel.Question(q).Variable.Get();
        const char mark = FindPanelVariable(survey, name) >= 0 ? PanelVariablePresent : ' ';
        // AGE at index 4, absent from the survey, gives three blanks, AGE, 497 blanks, a tab and
        // 4. A name of 500 characters or more is kept whole.
        if (name.size() < PanelVariableNameWidth)
            name.resize(PanelVariableNameWidth, ' ');
        lines.push_back(std::string(1, mark) + "  " + name + "\t" + std::to_string(q));
    }
    return lines;
}

void MarkPanelVariableLines(std::vector<std::string>& lines, const std::vector<int>& chosen, bool mark)
{
    for (int at : chosen)
    {
        if (at < 0 || at >= static_cast<int>(lines.size()))
            continue;
        std::string& line = lines[static_cast<std::size_t>(at)];
        if (!line.empty() && line[0] != PanelVariablePresent)
            line[0] = mark ? PanelVariableChosen : ' ';
    }
}

int PanelVariableOfLine(const std::string& line)
{
    // The last tab is searched for, so a tab inside a name does not hide the index. A tab followed
    // by 12 gives 12; nothing after the tab, or 12a, gives -1.
    const std::size_t tab = line.rfind('\t');
    if (tab == std::string::npos || tab + 1 >= line.size())
        return -1;
    char* end = nullptr;
    const long index = std::strtol(line.c_str() + tab + 1, &end, 10);
    return end != nullptr && *end == '\0' && index >= 0 ? static_cast<int>(index) : -1;
}

int AddMarkedPanelVariables(SurveyDocument& doc, const SurveyDocument& panel, const std::vector<std::string>& lines)
{
    const QuestionRecord keptTemplate = doc.questionTemplate;
    int added = 0;
    for (const std::string& line : lines)
    {
        const int q = PanelVariableOfLine(line);
        if (line.empty() || line[0] != PanelVariableChosen || q < 0 || q >= panel.QuestionCount())
            continue;
        // The new question is handed over in the survey's questionTemplate, which is put back
        // before the result is tested, so that a failure restores it too.
        CopyQuestion(panel.Question(q), doc.questionTemplate);
        const bool appended = AppendNewVariable(doc, 0);
        doc.questionTemplate = keptTemplate;
        if (!appended)
            return -1;
        added++;
    }
    return added;
}

int CompleteFromPanel(SurveyDocument& doc, PanelState& state)
{
    {
        // Both sides live only in this block and are released before CompletePanelValues loads its
        // own pair.
        PanelSide panel;
        PanelSide survey;
        if (PreparePanelSides(doc, state, panel, survey) != 1)
            return 0;
        PanelVariablesState chosen{BuildPanelVariableLines(panel.doc, doc), state.mergeMode};
        if (RunModalDialog(PanelVariablesTemplate, PanelVariablesProc, reinterpret_cast<platform::LPARAM>(&chosen)) !=
            platform::IDOK)
            return 0;
        // No question added is not a failure: the values of the variables both already hold are
        // still copied.
        if (AddMarkedPanelVariables(doc, panel.doc, chosen.lines) < 0)
            return 0;
    }
    // Read again: the survey now holds its new variables.
    return CompletePanelValues(doc, state);
}

int MergeAnotherSurvey(SurveyDocument& doc, PanelState& state)
{
    const std::string keptPath = state.panelPath;
    const std::string keptKey = state.key;
    std::string path;
    std::string folder = FolderOf(doc.surveyFileName);
    int done = 0;
    if (ChooseFileToOpen(path, PanelFileOpenKind, folder) == 1 && !path.empty())
    {
        state.panelPath = path;
        state.key.clear();
        // Merge mode keeps PreparePanelSides from replacing this path and key with those in the
        // survey's settings.
        state.mergeMode = true;
        if (ChoosePanel(doc, state))
            done = CompleteFromPanel(doc, state);
    }
    // Reached after a cancelled dialog as well, so the file chosen for the occasion does not stay
    // behind as the panel.
    state.panelPath = keptPath;
    state.key = keptKey;
    state.mergeMode = false;
    return done;
}

} // namespace quorin
