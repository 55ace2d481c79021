#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

// The work stages of the main window and its side panel: what must hold
// before a stage is left, the menus each stage carries, and the choice,
// creation and replacement of the side panel (home, text analysis, outside).
namespace quorin
{

enum SidePanelKindCode : int
{
    HomePanel = 0,
    TextPanel = 1,
    OutsidePanel = 2,
};

// What the stage switch and the side panel ask of the survey document, the
// questionnaire designer and the tabulation; an empty entry asks nothing
// (and a missing test answers false). The menu states and the customised
// mode come through MenuHooks().
struct StageHooks
{
    std::function<void()> refreshSurveyState;
    std::function<bool()> hasQuestionnairePath;
    std::function<bool()> isLibraryFile;
    std::function<void()> openQuestionList;
    std::function<void()> closeQuestionList;
    std::function<void()> computeStratumMembership;
    std::function<int()> currentStratum;
    std::function<bool()> selectionUpToDate;
    std::function<int()> surveyStageCode; // the survey's start-stage code (10: the question list first)
    // The dialog procedures of the panels by kind (home, text analysis).
    platform::DLGPROC homePanelProc = nullptr;
    platform::DLGPROC textPanelProc = nullptr;
};

StageHooks& StageServices();

struct SidePanelState
{
    int kind = HomePanel;
    platform::HWND window = nullptr;
    bool questionListShown = false; // cleared when the survey closes
    std::string outsideTemplate;    // nothing fills it
};

SidePanelState& SidePanel();

// The survey document names the stages by codes: 10 and 11 the
// questionnaire, 20 the data entry, 30 the analysis, -1 none. These give
// WorkStage's number of a code (-1 for any other code) and the code of a stage.
int StageOfStageCode(int code);
int StageCodeOfStage(int stage);

// Whether the open file is the question library: a survey without
// observations whose file is the library named in the settings (case
// ignored) or has the extension .bib.
bool IsLibraryFile(const std::string& path, int observationCount);

// Changes WorkStage from left to entered (see the stage rules); nothing when equal.
void SwitchStage(int left, int entered);
// Replaces the side panel by one of that kind; kinds other than 0 move to the analysis stage.
void SetSidePanelKind(int kind);
// Creates the panel of SidePanel().kind as a modeless dialog over the main window.
void CreateSidePanel();
platform::INT_PTR OutsidePanelProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
// The side panel's template for a kind: "" for a kind without one.
std::string SidePanelTemplate(int kind, bool customised);

} // namespace quorin
