/*
 * Runs the two modal dialogs of the panel: a hub of actions, and the choice of the panel's file
 * and key variable. ShowPanelHub loads the saved choice, shows the hub and acts on the button id
 * that the dialog returns. ChoosePanel lets its dialog work on a copy, which reaches the
 * PanelState, and outside merge mode the survey's settings, only after OK has passed
 * ValidatePanelChoice. Both dialog procedures get their state through lParam, from a local
 * variable that lives as long as the modal call.
 */
#include "analysis/document/exchange/panels/PanelDialogs.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/exchange/panels/PanelDocument.h"
#include "analysis/document/exchange/panels/PanelSelection.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/text/String.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <filesystem>
#include <strings.h>

namespace quorin
{

namespace
{

using platform::HWND;

// The panel's questionnaire is asked with its own title and filter, and
// choosing it changes nothing of the open survey's dialogs (the survey
// opener's kind would take its name for the exports').
constexpr int PanelFileKind = 0;
// Numbers of screen texts, as are the 130xx values used as errors below.
constexpr int PanelFileTitle = 13090;
constexpr int PanelFileFilter = 13091;

// What a dialog works on. The pointers are not owned; path and key are copies, so that Cancel
// leaves the PanelState as it was.
struct PanelChoiceState
{
    SurveyDocument* doc = nullptr;
    PanelState* panel = nullptr;
    std::string path;
    std::string key;
};

// An empty text hides the line, any other shows it.
void ShowPanelChoiceError(HWND dialog, const std::string& text)
{
    SetDlgItemString(dialog, PanelChoiceError, text);
    platform::ShowWindow(platform::GetDlgItem(dialog, PanelChoiceError), text.empty() ? platform::SW_HIDE : platform::SW_SHOW);
}

// Run at the start and after each new file. The list is emptied first, so that the names of the
// previous panel do not stay; when the file is missing a screen text stands in for its path and
// the list is empty.
void FillPanelKeyCombo(HWND dialog, const PanelChoiceState& state)
{
    SetDlgItemString(dialog, PanelChoiceFile,
                     PathExists(state.path) ? state.path : LoadScreenString(13096));
    (void)platform::SendDlgItemMessage(dialog, PanelChoiceKey, platform::CB_RESETCONTENT, 0, 0);
    for (const std::string& name : ReadPanelVariableNames(state.path))
        (void)platform::SendDlgItemMessage(dialog, PanelChoiceKey, platform::CB_ADDSTRING, 0,
                                           reinterpret_cast<platform::LPARAM>(name.c_str()));
    // The search from -1 covers the list from its first entry. A key that is not found gives -1,
    // which as a selection clears the combo.
    const auto at = platform::SendDlgItemMessage(dialog, PanelChoiceKey, platform::CB_FINDSTRINGEXACT,
                                                 static_cast<platform::WPARAM>(-1),
                                                 reinterpret_cast<platform::LPARAM>(state.key.c_str()));
    (void)platform::SendDlgItemMessage(dialog, PanelChoiceKey, platform::CB_SETCURSEL, static_cast<platform::WPARAM>(at), 0);
}

// The error numbers are also the numbers of their texts; only 13094 has the key filled in. Any
// other value gives an empty text.
std::string PanelChoiceMessage(int error, const std::string& key)
{
    switch (error)
    {
    case 13092: return LoadScreenString(13092);
    case 13093: return LoadScreenString(13093);
    case 13094:
        return FillPlaceholders(LoadScreenString(13094), {key});
    default: return std::string();
    }
}

platform::INT_PTR PanelChoiceProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // lParam carries the state only with this message, so it is stored in the window for the
        // commands that follow.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto* state = reinterpret_cast<PanelChoiceState*>(lParam);
        // In merge mode the file is fixed: the button to change it is hidden, along with control
        // 7.
        if (state->panel->mergeMode)
        {
            platform::SetWindowText(dialog, LoadScreenString(13095).c_str());
            platform::ShowWindow(platform::GetDlgItem(dialog, PanelChoiceChange), platform::SW_HIDE);
            platform::ShowWindow(platform::GetDlgItem(dialog, 7), platform::SW_HIDE);
        }
        FillPanelKeyCombo(dialog, *state);
        ShowPanelChoiceError(dialog, "");
        return 1;
    }
    // The error line in the program's second interface colour.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {PanelChoiceError}, GetPaletteColor(-2));
    if (message != platform::WM_COMMAND)
        return 0;
    auto* state = reinterpret_cast<PanelChoiceState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    // Null until the start message has stored it; a command before that is left unhandled.
    if (state == nullptr)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case PanelChoiceChange:
    {
        ShowPanelChoiceError(dialog, "");
        // A copy goes to the file dialog, and the state takes the path only when a file was
        // chosen.
        std::string path = state->path;
        std::string folder = FolderOf(state->doc->surveyFileName);
        FileDialogs().title = LoadScreenString(PanelFileTitle);
        FileDialogs().filter = LoadScreenString(PanelFileFilter);
        if (ChooseFileToOpen(path, PanelFileKind, folder) == 1)
        {
            // The key in the state changes only on OK, so the refill looks for the key the dialog
            // opened with, or the one last tried, and not for the entry now selected.
            state->path = path;
            FillPanelKeyCombo(dialog, *state);
        }
        return 1;
    }
    // Whatever the notification of the combo, the error of the last attempt no longer applies.
    case PanelChoiceKey: ShowPanelChoiceError(dialog, ""); return 1;
    case platform::IDOK:
    {
        (void)GetDlgItemString(dialog, PanelChoiceKey, &state->key, 256);
        // The key is read into the state even if it is then refused. The dialog stays open until
        // the check gives 0, so ChoosePanel takes over a checked pair only.
        const int error = ValidatePanelChoice(*state->doc, state->path, state->key);
        if (error != 0)
            ShowPanelChoiceError(dialog, PanelChoiceMessage(error, state->key));
        else
            platform::EndDialog(dialog, platform::IDOK);
        return 1;
    }
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    default: return 0;
    }
}

// The actions need an existing panel file and a key that is a variable of the open survey. The
// panel's own variables are not read here.
bool PanelIsReady(const SurveyDocument& doc, const PanelState& state)
{
    return PathExists(state.panelPath) && !state.key.empty() && FindPanelVariable(doc, state.key) >= 0;
}

platform::INT_PTR PanelHubProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        const auto* state = reinterpret_cast<const PanelChoiceState*>(lParam);
        const bool ready = PanelIsReady(*state->doc, *state->panel);
        // The summary names the file without its folder.
        SetDlgItemString(dialog, PanelHubSummary,
                         ready ? FillPlaceholders(LoadScreenString(13102),
                                                  {std::filesystem::path(state->panel->panelPath).filename().string(),
                                                   state->panel->key})
                               : LoadScreenString(13101));
        // Choosing a panel stays possible when the others are disabled, as it is the way to become
        // ready.
        for (int id : {PanelHubSelect, PanelHubComplete, PanelHubUpdate})
            platform::EnableWindow(platform::GetDlgItem(dialog, id), ready);
        return 1;
    }
    // What each button does, in the program's first interface colour.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {14, 15, 16, 17}, GetPaletteColor(-1));
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == PanelHubChoose || id == PanelHubSelect || id == PanelHubComplete || id == PanelHubUpdate ||
        id == platform::IDCANCEL)
    {
        // The id of the button becomes the result of the modal call, on which ShowPanelHub
        // switches; a new button needs an entry in both places.
        platform::EndDialog(dialog, id);
        return 1;
    }
    return 0;
}

} // namespace

// The names come in the order of the file. A missing file and one that cannot be read both give an
// empty list, so a caller cannot tell them apart.
std::vector<std::string> ReadPanelVariableNames(const std::string& questionnairePath)
{
    std::vector<std::string> names;
    if (!PathExists(questionnairePath))
        return names;
    QuestionnaireDescription description;
    description.filePath = String(questionnairePath.c_str());
    DescriptionLayout layout;
    if (ReadSurveyFile(description, 0, layout) != SurveyFileRead)
        return names;
    for (const QuestionRecord* q : description.questions)
        if (q != nullptr)
            names.emplace_back(q->Variable.Get());
    return names;
}

// Gives the first failure in this order: no such file, the open survey itself, a key unknown to
// the survey; 0 when all is well.
int ValidatePanelChoice(const SurveyDocument& doc, const std::string& panelPath, const std::string& key)
{
    if (!PathExists(panelPath))
        return 13092;
    // The paths are compared as text without regard to case.
    if (strcasecmp(panelPath.c_str(), doc.surveyFileName.c_str()) == 0)
        return 13093;
    // The combo offers the panel's variables, while this looks in the open survey: the key has to
    // exist there too in order to link the two.
    if (key.empty() || FindPanelVariable(doc, key) < 0)
        return 13094;
    return 0;
}

bool ChoosePanel(SurveyDocument& doc, PanelState& state)
{
    // Filled in the order of the members: survey, panel state, then the copies of path and key.
    PanelChoiceState choice{&doc, &state, state.panelPath, state.key};
    if (RunModalDialog(PanelChoiceTemplate, PanelChoiceProc, reinterpret_cast<platform::LPARAM>(&choice)) !=
        platform::IDOK)
        return false;
    state.panelPath = choice.path;
    state.key = choice.key;
    // A choice made in merge mode stays in the state and does not replace the panel saved with the
    // survey.
    if (!state.mergeMode)
    {
        (void)WriteSurveySetting(doc, PanelPathSetting, state.panelPath);
        (void)WriteSurveySetting(doc, PanelKeySetting, state.key);
    }
    return true;
}

int ShowPanelHub(SurveyDocument& doc, PanelState& state)
{
    for (;;)
    {
        // Read again on each turn, so that the hub shows what ChoosePanel has just saved and
        // enables its buttons accordingly. Whatever path and key the caller had in state are
        // overwritten.
        state.panelPath = ReadSurveySetting(doc, PanelPathSetting);
        state.key = ReadSurveySetting(doc, PanelKeySetting);
        PanelChoiceState hub{&doc, &state, state.panelPath, state.key};
        const platform::INT_PTR pressed =
            RunModalDialog(PanelHubTemplate, PanelHubProc, reinterpret_cast<platform::LPARAM>(&hub));
        switch (pressed)
        {
        case PanelHubChoose:
            // Cancelling the choice leaves the hub as well, with 0; after a successful one the hub
            // opens again.
            if (!ChoosePanel(doc, state))
                return 0;
            continue;
        case PanelHubSelect: return SelectPanelists(doc, state);
        case PanelHubComplete: return CompleteFromPanel(doc, state);
        case PanelHubUpdate: return UpdatePanel(doc, state);
        default: return 0;
        }
    }
}

} // namespace quorin
