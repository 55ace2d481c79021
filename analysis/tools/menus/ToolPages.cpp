/*
 * Shows the modal tool pages and the chooser of combined variables, then starts what the user
 * picked. RunPage takes a page's buttons with their tool names and returns the id that ended the
 * dialog, which the calling function's switch turns into a registered tool or a direct call. Two
 * values in Pipeline() carry results onwards: nameConfirmed, set by Confirmed after a page, and
 * combinationKind, set by the chooser and read by StartCombination. Named tools are looked up in
 * ManagementTools(), so a button whose tool is not registered is disabled.
 */
#include "analysis/tools/menus/ToolPages.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/DurationDialog.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/panels/ManagementPanelDialog.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "analysis/tools/varlist/VariableListTools.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <initializer_list>
#include <vector>

namespace quorin::tools
{

namespace
{

using platform::HWND;

constexpr int CloseButton = 2;

// A button of a page and the named tool it waits for ("" for one of this library).
struct PageButton
{
    int id;
    // PageProc reads its first character, so it must not be null.
    const char* tool;
};

// Lives on RunPage's stack; the dialog keeps only a pointer to it, which holds because the dialog
// is modal.
struct PageState
{
    std::vector<PageButton> buttons;
};

// The texts beside the buttons, in the interface's information colour.
constexpr std::initializer_list<int> PageTexts = {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
constexpr std::initializer_list<int> ChooserTexts = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                                     21, 22, 23, 24, 25, 26, 27, 28};

// Serves all the pages. The state pointer arrives with WM_INITDIALOG and is kept in the dialog's
// user slot; the static colours are answered before it is needed, since such a message does not
// depend on it.
platform::INT_PTR PageProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, PageTexts, GetPaletteColor(-1));
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        for (const PageButton& b : reinterpret_cast<PageState*>(lParam)->buttons)
            (void)EnableDlgItemIf(dialog, b.id, *b.tool == 0 || IsToolAvailable(b.tool));
        return 1;
    }
    // Null for messages that come before WM_INITDIALOG, hence the test below.
    auto* s = reinterpret_cast<PageState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr || platform::HIWORD(wParam) != platform::BN_CLICKED)
        return 0;
    const int id = platform::LOWORD(wParam);
    // Escape and the close button both end the page with CloseButton, so that Confirmed has one
    // value to compare.
    if (id == CloseButton || id == platform::IDCANCEL)
    {
        platform::EndDialog(dialog, CloseButton);
        return 1;
    }
    // Only an id listed for the page ends it; a click on another control is taken and ignored.
    for (const PageButton& b : s->buttons)
        if (b.id == id)
            platform::EndDialog(dialog, id);
    return 1;
}

int RunPage(const char* templateName, std::vector<PageButton> buttons)
{
    PageState state{std::move(buttons)};
    const auto result = RunModalDialog(templateName, PageProc, reinterpret_cast<platform::LPARAM>(&state));
    return static_cast<int>(result);
}

// The handler's answer is ignored, so the page opens even if the view was not closed.
void CloseActiveAnalysisView()
{
    if (Handlers().survey.closeActiveView)
        (void)Handlers().survey.closeActiveView(false);
}

// The button that ended a page: NameConfirmed tells the tools after it
// whether the page was left by a tool rather than "Fermer".
int Confirmed(int result)
{
    // A result of 8 gives true, while 2 (closed) and 0 or a negative result give false.
    Pipeline().nameConfirmed = result > 0 && result != CloseButton;
    return result;
}

// Kinds of the chooser: radio button, kind, the creation tool's name.
struct ChooserKind
{
    int radio;
    int kind;
    const char* tool;
};

// Each row ties a radio button to the kind stored in Pipeline() and to the tool that creates it.
// Choosing radio 5 stores 17, and OK then runs "MergeVariablesDialog" with action 17. A new kind
// needs its radio button in the template and one row here.
constexpr ChooserKind ChooserKinds[] = {
    {3, 1, "ScoresDialog"},          {17, 28, "ProfilesVariable"},    {5, 17, "MergeVariablesDialog"},
    {10, 27, "MultipleMergeDialog"}, {8, 9, "VerboseVariable"},       {9, 20, "IdentifierVariable"},
    {19, 29, "DurationDialog"},      {21, 37, "MeanVariable"},        {23, 39, "QualityVariable"},
    {25, 41, "TransposeVariable"},   {27, 42, "BestCombinationsDialog"},
};

// Null for a kind outside the table; both callers test for it.
const ChooserKind* ChooserKindOf(int kind)
{
    for (const ChooserKind& k : ChooserKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// OK follows the selected kind, so it stays disabled while that kind's tool is not registered.
void ChooserEnableOk(HWND dialog)
{
    const ChooserKind* k = ChooserKindOf(Pipeline().combinationKind);
    (void)EnableDlgItemIf(dialog, platform::IDOK, k != nullptr && IsToolAvailable(k->tool));
}

// Stores the kind at each radio click, not at OK, so a cancelled chooser still leaves the last
// clicked kind in Pipeline().
platform::INT_PTR ChooserProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, ChooserTexts, GetPaletteColor(-1));
    if (message == platform::WM_INITDIALOG)
    {
        // Each opening starts again from kind 1, whatever was chosen before; the loop checks the
        // matching radio button.
        Pipeline().combinationKind = 1;
        for (const ChooserKind& k : ChooserKinds)
        {
            (void)CheckDlgItem(dialog, k.radio, k.kind == 1 ? 1 : 0);
            (void)EnableDlgItemIf(dialog, k.radio, IsToolAvailable(k.tool));
        }
        // Needed at the start too, because kind 1 is selected even when its own tool is missing.
        ChooserEnableOk(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    // The radio ids start at 3, clear of IDOK and IDCANCEL, so the order of the two tests does not
    // matter.
    for (const ChooserKind& k : ChooserKinds)
        if (k.radio == id)
        {
            Pipeline().combinationKind = k.kind;
            ChooserEnableOk(dialog);
            return 1;
        }
    if (id == platform::IDOK || id == platform::IDCANCEL)
        platform::EndDialog(dialog, id);
    return 1;
}

// Clears the computed flags and every question's Cachee, marks the document modified, then drops
// the analyses. Reopening comes last, once all the changes are in the document.
void RemoveAllAttributes(SurveyDocument& doc)
{
    ClearComputedFlags(doc, -1);
    for (auto& q : doc.questions)
        q->Cachee = 0;
    doc.modified = true;
    (void)ClearAnalyses(doc, true);
    ReopenSurvey(doc);
}

} // namespace

// A name registered with an empty function counts as unavailable, the same test that RunNamedTool
// makes before calling.
bool IsToolAvailable(const std::string& name)
{
    const auto found = ManagementTools().find(name);
    return found != ManagementTools().end() && static_cast<bool>(found->second);
}

// Returns the tool's own result, or 0 when it cannot be run, so a caller cannot tell a missing
// tool from one that returned 0.
int RunNamedTool(const std::string& name, int action)
{
    const auto found = ManagementTools().find(name);
    return found != ManagementTools().end() && found->second ? found->second(action) : 0;
}

void ReopenSurvey(SurveyDocument& doc)
{
    if (doc.surveyFileName.empty())
        return;
    // A copy, because the call also receives the document that owns the name and could change it
    // while the path is in use.
    const std::string path = doc.surveyFileName;
    (void)ReopenSurveyInItsStage(doc, path);
}

// Closes the active view, then shows the page. The ids in the list and the cases of the switch
// must be kept in step: a listed button without a case would close the page and return 0.
int ShowComputePanel(SurveyDocument& doc, int command)
{
    CloseActiveAnalysisView();
    const int result = Confirmed(RunPage("IDD_280_CALCULPANNEAU", {{3, TransformTool}, {4, ""}, {6, ""},
                                                                   {8, QualifyTool}, {5, NumberTool},
                                                                   {7, DichotomiseTool}, {20, ""}}));
    switch (result)
    {
    case 3: return RunNamedTool(TransformTool);
    case 4: return ShowCombineChooser(doc);
    case 6: return RunFormulaComputation(doc);
    case 8: return RunNamedTool(QualifyTool);
    case 5: return RunNamedTool(NumberTool);
    case 7: return RunNamedTool(DichotomiseTool);
    // The two panels lead to each other, here by button 20 and back by button 30. The first page
    // has already ended when the next one opens, and command travels along because label import
    // needs it.
    case 20: return ShowProcessingTools(doc, command);
    default: return 0;
    }
}

int ShowProcessingTools(SurveyDocument& doc, int command)
{
    const int result = Confirmed(RunPage("IDD_280_OUTILS", {{3, ""}, {4, ""}, {10, RegroupTool}, {8, ""}, {9, ""},
                                                            {7, ""}, {30, ""}}));
    switch (result)
    {
    // The three steps run in this order on the whole survey, and the case returns 1 whatever the
    // first two report.
    case 3:
        (void)SimplifyMultipleQuestions(doc, -1);
        (void)NarrowWholeNumberQuestions(doc);
        DropDefaultCategoryValues(doc);
        return 1;
    case 4: return ImportLabels(doc, command);
    case 10: return RunNamedTool(RegroupTool);
    case 8: RemoveAllAttributes(doc); return 1;
    case 9: return ShowHideVariables(doc);
    case 7: return EditOpenAnswersText(doc);
    case 30: return ShowComputePanel(doc, command);
    default: return 0;
    }
}

// Unlike ShowComputePanel, this does not close the active view before the page appears.
int ShowDataTools(SurveyDocument& doc)
{
    const int result = Confirmed(RunPage("IDD_131_OUTILS", {{4, ReplaceValuesTool}, {8, ""}, {9, ""},
                                                            {10, DivideTool}, {12, ""}, {13, ""}, {16, ""},
                                                            {11, GenerateTool}}));
    switch (result)
    {
    case 4: return RunNamedTool(ReplaceValuesTool);
    case 8: return RunMergeTool(0, 6, false);
    case 9: return RunMergeTool(0, 3, false);
    case 10: return RunNamedTool(DivideTool, -1);
    case 12: return RunMergeTool(0, 4, false);
    case 13: return ShowMacroDialog(doc);
    case 16: return RunCompanionAction(10);
    case 11: return RunNamedTool(GenerateTool);
    default: return 0;
    }
}

// Returns the button that ended the chooser, not the result of the creation tool, so IDOK does not
// mean that a variable was made. It does not pass through Confirmed and leaves nameConfirmed as it
// stands.
int ShowCombineChooser(SurveyDocument& doc)
{
    CloseActiveAnalysisView();
    const int result = static_cast<int>(RunModalDialog("IDD_280_COMBVAR", ChooserProc));
    if (result == platform::IDOK)
        (void)StartCombination(doc);
    return result;
}

// Relies on combinationKind alone, so it can run without the chooser once a kind is set. Kind 9
// runs "VerboseVariable" with action 9; a kind that is not in the table gives 0.
int StartCombination(SurveyDocument&)
{
    const ChooserKind* k = ChooserKindOf(Pipeline().combinationKind);
    return k == nullptr ? 0 : RunNamedTool(k->tool, k->kind);
}

} // namespace quorin::tools
