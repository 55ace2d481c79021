/*
 * Runs the side panel from which an open-text question is chosen and its analyses are started. The
 * question is kept in the shared panel state as its number in the survey, never as its position in
 * the list, and the list is rebuilt from the shell's survey facts. An analysis command typically
 * takes that question, hides the panel, calls the slot installed for the analysis and refills the
 * list afterwards. The facts therefore have to be filled before the panel opens. The text
 * preparation dialog stands apart: it returns a button number, and the matching tool is started
 * once it has closed.
 */
#include "analysis/document/textpanel/TextPanel.h"
#include "analysis/document/textpanel/TextPanelLook.h"

#include "analysis/shell/app/MainWindow.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/look/PanelLook.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/panels/HomePanel.h"
#include "analysis/shell/panels/PanelRoutines.h"
#include "analysis/shell/panels/Stages.h"
#include "analysis/shell/panels/SurveyFacts.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/transfer/WordProcessorLink.h"
#include "analysis/shell/util/FileNames.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <filesystem>

namespace quorin
{

namespace
{

constexpr int TextPanelStratum = 8;
constexpr int TextPanelCategoryReview = 2012;
const int TextPanelAnalysisButtons[] = {1001, 1005, 1002, 2002, 35, 36};

// The pointer leads into the shared facts, so it must not be kept past their next refill.
const TextQuestionFact* FindTextQuestion(int question)
{
    for (const TextQuestionFact& fact : SurveyFacts().textQuestions)
        if (fact.index == question)
            return &fact;
    return nullptr;
}

void HideTextPanel()
{
    if (Handlers().survey.hideSidePanel)
        Handlers().survey.hideSidePanel();
}

// Calling an empty std::function throws, so a slot that nobody installed is passed over silently.
template <typename Hook, typename... Arguments> void CallTextHook(const Hook& hook, Arguments... arguments)
{
    if (hook)
        hook(arguments...);
}

void OpenTextResults(platform::HWND panel, int id)
{
    // Reads the list again first, so that the panel question taken below is the one showing in the
    // list.
    RefreshTextPanelControls(panel);
    TextPanelHooks& hooks = TextPanelServices();
    const int question = TextPanelData().panelQuestion;
    CurrentQuestion() = question;
    if (!IsOpenTextQuestion(question))
        return;
    HideTextPanel();
    // Without Ctrl the results view opens, in a mode taken from the button: 2003 gives mode 3.
    // With Ctrl the workshop opens instead, further down, after its page has been set.
    if (!IsPanelKeyDown(platform::VK_CONTROL))
        CallTextHook(hooks.openTextResultsView, id - 2000);
    // Button 2011 gives page 3, 2012 page 0, and 2013 and 2014 page 4. The others give -1, which
    // leaves the workshop's page as it was.
    const int page = id == 2011 ? 3 : id == TextPanelCategoryReview ? 0 : id == 2013 || id == 2014 ? 4 : -1;
    if (page >= 0)
        CallTextHook(hooks.setWorkshopPage, page);
    if (IsPanelKeyDown(platform::VK_CONTROL))
        CallTextHook(hooks.openTextWorkshop, question);
    FillTextPanelQuestions(panel);
}

void InitTextPanel(platform::HWND panel)
{
    TextPanelData().window = panel;
    (void)EnableDlgItemIf(panel, TextQuestionList, IsTextQuestionChosen());
    ApplyTextPanelLook(panel);
    FillTextPanelQuestions(panel);
    // Comes last because the button states depend on the panel question, which the filling of the
    // list has just settled.
    RefreshTextPanel(panel);
}

} // namespace

TextPanelHooks& TextPanelServices()
{
    static TextPanelHooks hooks;
    return hooks;
}

TextPanelState& TextPanelData()
{
    static TextPanelState state;
    return state;
}

bool IsOpenTextQuestion(int question) { return question >= 0 && FindTextQuestion(question) != nullptr; }

bool IsTextQuestionChosen()
{
    // An empty selection counts as no choice, since there would be no answers to analyse; this
    // test greys the analysis buttons.
    return IsOpenTextQuestion(TextPanelData().panelQuestion) && SurveyFacts().selectedObservationCount != 0;
}

void RefreshTextPanelControls(platform::HWND panel)
{
    const int selected = GetComboSelection(panel, TextQuestionList);
    const std::vector<TextQuestionFact>& questions = SurveyFacts().textQuestions;
    // List positions match the facts' order because FillTextPanelQuestions adds the names in that
    // order. An empty list or no selection gives a position outside the range, and the panel
    // question becomes -1.
    TextPanelData().panelQuestion = selected >= 0 && static_cast<std::size_t>(selected) < questions.size()
                                    ? questions[static_cast<std::size_t>(selected)].index
                                    : -1;
    const bool chosen = IsTextQuestionChosen();
    // Covers identifiers 1000 to 1009 and 2000 to 2020; numbers in these ranges that have no
    // control in the dialog are skipped.
    for (const int first : {1000, 2000})
        for (int id = first; id <= first + (first == 1000 ? 9 : 20); ++id)
            if (platform::GetDlgItem(panel, id) != nullptr)
                (void)EnableDlgItemIf(panel, id, chosen);
}

// Rebuilds the list and settles the panel question in order of preference: the program's current
// question if it is open-text, then the one the panel already had, then the first whose answers
// take more than one line.
void FillTextPanelQuestions(platform::HWND panel)
{
    ClearCombo(panel, TextQuestionList);
    const std::vector<TextQuestionFact>& questions = SurveyFacts().textQuestions;
    for (const TextQuestionFact& fact : questions)
        AddComboString(panel, TextQuestionList, fact.name);
    TextPanelState& state = TextPanelData();
    if (IsOpenTextQuestion(CurrentQuestion()))
        state.panelQuestion = CurrentQuestion();
    if (!IsOpenTextQuestion(state.panelQuestion))
        for (const TextQuestionFact& fact : questions)
            if (fact.answerLines > 1)
            {
                state.panelQuestion = fact.index;
                break;
            }
    // Turns the question number back into a list position: with questions 3, 7 and 12 listed and 7
    // chosen, the position is 1. It stays -1 when the panel question is not in the list.
    int position = -1;
    for (std::size_t i = 0; i < questions.size(); ++i)
        if (questions[i].index == state.panelQuestion)
            position = static_cast<int>(i);
    // Saved because RefreshTextPanelControls overwrites the panel question with whatever item the
    // list shows.
    const int keep = state.panelQuestion;
    (void)SetComboSelection(panel, TextQuestionList, position >= 0 ? position : 0);
    RefreshTextPanelControls(panel);
    // With no open-text question of several lines the first item shows, but
    // the panel's question stays what it was.
    if (position < 0)
        state.panelQuestion = keep;
}

void RefreshTextPanel(platform::HWND panel)
{
    SetDlgItemString(panel, TextPanelStratum, FormatStratumLine(SurveyFacts()));
    const bool chosen = IsTextQuestionChosen();
    // Buttons 35 and 36 lie outside the ranges that RefreshTextPanelControls goes through, so
    // their state is set only here.
    for (const int id : TextPanelAnalysisButtons)
        if (platform::GetDlgItem(panel, id) != nullptr)
            (void)EnableDlgItemIf(panel, id, chosen);
}

void OnTextPanelCommand(platform::HWND panel, int id, unsigned notification)
{
    MainState().sidePanelPending = true;
    TextPanelHooks& hooks = TextPanelServices();
    // Taken before any slot runs and before the list is refilled, as the refill may settle on
    // another question.
    const int question = TextPanelData().panelQuestion;
    switch (id)
    {
    case 1001:
        HideTextPanel();
        CallTextHook(hooks.openTextWorkshop, question);
        FillTextPanelQuestions(panel);
        break;
    case 1002:
        // The page is set before the analysis starts, so that page 0 is already in place when the
        // slot is called.
        CallTextHook(hooks.setWorkshopPage, 0);
        HideTextPanel();
        CallTextHook(hooks.startContentAnalysis, question);
        FillTextPanelQuestions(panel);
        break;
    case 1005:
        HideTextPanel();
        CallTextHook(hooks.openGeneralisedTable, question, 32);
        FillTextPanelQuestions(panel);
        break;
    case 2006:
        HideTextPanel();
        CallTextHook(hooks.openRelativeLexicon, question);
        break;
    case 35:
        HideTextPanel();
        CallTextHook(hooks.createWordVariables, question);
        FillTextPanelQuestions(panel);
        break;
    case 36:
        HideTextPanel();
        CurrentQuestion() = question;
        CallTextHook(hooks.thematicAnalysis, question);
        FillTextPanelQuestions(panel);
        break;
    case TextQuestionList:
        // The list also reports events such as opening and closing; only a change of selection
        // matters here.
        if (notification == platform::CBN_SELCHANGE)
        {
            RefreshTextPanelControls(panel);
            // The current question has to follow the list, because the next fill prefers it and
            // would otherwise undo the user's choice.
            CurrentQuestion() = TextPanelData().panelQuestion;
            RefreshTextPanel(panel);
        }
        break;
    // Identifier 2 is the standard cancel command, so Esc leads back to the home panel just as
    // button 21 does.
    case 2:
    case 21:
        SetSidePanelKind(HomePanel);
        SwitchStage(WorkStage(), 2);
        break;
    case 26:
        HideTextPanel();
        CallTextHook(hooks.openTextFile);
        SwitchStage(WorkStage(), 2);
        break;
    case 27: PrepareTextsDialog(); break;
    case 2015:
        (void)ShowMessage(6, 0);
        break;
    case 2016: (void)CallIfSet(Handlers().analysis.command, 62); break;
    default:
        // Buttons 2006, 2015 and 2016 have their own cases above; the remaining result buttons
        // share one path.
        if ((id >= 2001 && id <= 2005) || (id >= 2011 && id <= 2014))
            OpenTextResults(panel, id);
        break;
    }
}

platform::INT_PTR TextPanelProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_INITDIALOG: InitTextPanel(dialog); return 1;
    case platform::WM_PAINT: return PaintTextPanel(dialog) ? 1 : 0;
    case platform::WM_DRAWITEM:
        if (const auto* item = reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam))
            DrawTextPanelItem(*item);
        return 1;
    case platform::WM_MOUSEMOVE:
        ClearHoveredButton();
        return 0;
    case platform::WM_KEYDOWN: return 1;
    case platform::WM_DESTROY:
        // Cleared only if this window is still the recorded one, so that the late destruction of
        // an old panel does not wipe the handle of a newer one.
        if (TextPanelData().window == dialog)
            TextPanelData().window = nullptr;
        return 0;
    case platform::WM_COMMAND:
        OnTextPanelCommand(dialog, platform::LOWORD(wParam), platform::HIWORD(wParam));
        return 1;
    default: return 0;
    }
}

platform::INT_PTR PrepareTextsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                         platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        CenterWindow(dialog, 2);
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {14, 15, 16}, GetPaletteColor(-1));
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    // The button's number becomes the dialog's result, and PrepareTextsDialog chooses the tool
    // from it; 1 and 2 close the dialog and start nothing.
    if (id == 1 || id == 2 || id == 4 || id == 5 || id == 6)
    {
        (void)platform::EndDialog(dialog, id);
        return 1;
    }
    return 0;
}

void PrepareTextsDialog()
{
    const platform::INT_PTR end = RunModalDialog("IDD_240_PREPARERTEXTE", PrepareTextsDialogProc);
    if (end == 4)
    {
        std::string tools;
        if (FindProgramFile("Qvntools", "txt", &tools, false) != 1)
            return;
        // The text file serves to locate the tools folder: its name is cut off and the folder that
        // remains is where the tool is looked for.
        StripFileName(tools);
        // The concatenation tool lies outside the program: started only when it is there.
        const std::string tool = tools + "/qvnconcat";
        std::error_code error;
        // With the error code passed in, a path that cannot be examined counts as absent instead
        // of throwing.
        if (std::filesystem::is_regular_file(tool, error))
            (void)StartProgram(tool, {});
    }
    else if (end == 5)
    {
        std::string outcome;
        // Holding Ctrl turns the first argument to false. The outcome is shown only when the call
        // succeeds and leaves a text.
        if (InstallTextMacroTemplate(!IsPanelKeyDown(platform::VK_CONTROL), outcome) == 1 && !outcome.empty())
        {
            MessageBuffer() = outcome;
            (void)ShowMessage(0, 0);
        }
    }
    else if (end == 6)
    {
        std::string program;
        if (HasProgramForExtension("doc", &program) == 1 && !program.empty())
            (void)StartProgram(program, {});
    }
}

} // namespace quorin
