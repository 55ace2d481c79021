#pragma once

#include "analysis/shell/panels/SurveyFacts.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace platform
{
struct DRAWITEMSTRUCT;
} // namespace platform

// The home panel: the side panel of kind 0 while a survey is open and no view
// is active. Title, stratum, summary, the three stage tabs, the five action
// buttons of the stage and the fixed buttons, links and language list.
namespace quorin
{

inline constexpr const char* HomePanelTemplate = "IDD_100_INFOS51";
inline constexpr std::size_t SmallTitleLength = 40;

// What the home panel's buttons ask of the subsystems above the shell; an
// empty slot greys its button.
struct HomePanelHooks
{
    std::function<void()> openQuestionnaireView;
    std::function<void()> modifyAnswers;        // after clearing the direct-modification mode
    std::function<void()> observationManagement;
    std::function<void()> runAutomaticAnalysis;
    std::function<void()> methodologicalReview;
    std::function<void()> showVariableViewer;
    std::function<void()> openObservationListing;
    std::function<std::string()> publicationPage; // empty: none
    std::function<int(const std::string& questionnaire, int stratum)> spreadsheet; // the bridge's tables
};

HomePanelHooks& HomePanelServices();

std::string GetSurveyTitleText(const SurveyFactsRecord& facts);
std::string FormatStratumLine(const SurveyFactsRecord& facts);
// The word for a count of questions ("question") or of answers ("réponse")
// by the unit kind; false when the kind has no word.
bool GetUnitWord(int unitKind, bool answers, int count, std::string* word);
// Two lines ended by CR LF: counts, then file, folder and size (empty without a file).
std::string FormatSurveySummary(const SurveyFactsRecord& facts);
// The title takes the smaller, normal-weight font from 40 characters on.
bool UsesSmallTitleFont(const std::string& title);

struct HomeButton
{
    int id = 0;
    std::string text;
    bool enabled = true;
    bool shown = true;
};

struct HomeButtonInputs
{
    int stage = -1;
    bool ctrlHeld = false;
    bool frenchScreen = true;
    bool customised = false;
    bool reviewFileFound = false;
};

// The six action buttons of a stage (2001, 2002, 2003, 2004, 2005, 7001), in order.
std::vector<HomeButton> HomeStageButtons(const HomeButtonInputs& inputs, const SurveyFactsRecord& facts);

// The command a stage tab's click posts (0 none); a tab of another stage switches.
int HomeTabDoubleClickCommand(int stage, const SurveyFactsRecord& facts);

// The panel's state kept for the run.
struct HomePanelState
{
    platform::HWND window = nullptr;
    int reviewFileFound = -1; // looked for once per process
    bool smallTitleFont = false;
};
HomePanelState& HomePanelData();

void RefreshHomePanel(platform::HWND panel, int bits);
// The title, stratum, summary and version texts are drawn by the panel over
// its background: their controls are hidden and only hold text and place.
void HideDrawnTextControls(platform::HWND panel);
bool PaintHomePanel(platform::HWND panel);
void PositionHomePanel(platform::HWND panel);
platform::INT_PTR HomePanelProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                platform::LPARAM lParam);
// The survey closed (nothing more when the close is refused), handed to the
// companion's tables through the spreadsheet slot, then opened again.
void HandSurveyToCompanionTables();
// The owner-drawn buttons' painter by their id's thousand: 2 icon, 3 light
// text, 4 stage, 5 centred, 7 default icon, 9 text; the start screen's too.
void DrawHomePanelItem(const platform::DRAWITEMSTRUCT& item);
// The home panel's command; also what a test presses.
void OnHomePanelCommand(platform::HWND panel, int id, unsigned notification);

} // namespace quorin
