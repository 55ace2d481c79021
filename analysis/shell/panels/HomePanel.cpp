/*
 * Runs the home panel: fills its controls from the survey facts, draws its buttons and turns
 * clicks into stage commands, companion calls and hooks. Messages enter through HomePanelProc;
 * creation, focus, and a change of stage or language lead to RefreshHomePanel, which rewrites the
 * texts and button states. What the stage buttons say and allow is worked out by HomeStageButtons
 * from plain inputs, without touching a window. HomePanelData keeps the panel's window, the review
 * file search and the title font choice; HomePanelServices holds hooks that may be left unset.
 */
#include "analysis/shell/panels/HomePanel.h"


#include "analysis/shell/app/AppInit.h"
#include "analysis/shell/app/CommonCommands.h"
#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/app/ExitProgram.h"
#include "analysis/shell/app/MainWindow.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/PublicationDialogs.h"
#include "analysis/shell/dialogs/UpdateCheck.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/look/LookPainters.h"
#include "analysis/shell/look/PanelLook.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/panels/CustomisedMode.h"
#include "analysis/shell/panels/PageOpening.h"
#include "analysis/shell/panels/PanelPictures.h"
#include "analysis/shell/panels/PanelRoutines.h"
#include "analysis/shell/panels/Stages.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/LanguageList.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/FileNames.h"
#include "analysis/shell/util/FileUtilities.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/Static.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Windows.h"

#include <cstdio>
#include <utility>

namespace quorin
{

namespace
{

constexpr int HomeVersionMark = 1005;
constexpr int HomeTitle = 1003;
constexpr int HomeStratum = 1002;
constexpr int HomeSummary = 1006;
constexpr int HomeVersion = 1008;
constexpr int HomeUpdateLink = 3009;
constexpr int HomeFirstTab = 4000;
constexpr int HomeTextPanelButton = 5002;
constexpr int HomeLanguageList = 6001;
constexpr int HomeLanguageButton = 2105;
constexpr int HomePublishedPages = 2104;
constexpr int HomeHiddenText = 2; // "cachées"

std::string HomeText(int id) { return LoadScreenString(id); }

// The texts of the action buttons by stage: 2001, 2002, 2003, 2005, 7001.
struct StageButtonTexts
{
    int first, second, third, review, seventh;
};
// The row is the work stage, 0 to 2, and must stay in that order: button 2002 in stage 2 takes
// string 13290.
constexpr StageButtonTexts HomeStageTexts[3] = {
    {13283, 13284, 13286, 15170, 15044},
    {13285, 13287, 13400, 15172, 15045},
    {13401, 13290, 13293, 15177, 15046},
};

// Used by HomeStageButtons in customised mode only; stage 2 keeps its full set there.
bool HiddenInCustomisedMode(int stage, int id)
{
    switch (stage)
    {
    case 0: return id == 2002 || id == 7001;
    case 1: return id == 2001 || id == 2002 || id == 7001;
    default: return false;
    }
}

void ApplyHomeButton(platform::HWND panel, const HomeButton& button)
{
    // A panel template need not hold each button; one that is absent is passed over.
    if (platform::GetDlgItem(panel, button.id) == nullptr)
        return;
    SetDlgItemString(panel, button.id, button.text);
    (void)EnableDlgItemIf(panel, button.id, button.enabled);
    (void)ShowDlgItemIf(panel, button.id, button.shown);
}

void MarkHomeTabs(platform::HWND panel)
{
    for (int i = 0; i < 3; ++i)
    {
        const int id = HomeFirstTab + i;
        if (platform::GetDlgItem(panel, id) == nullptr)
            continue;
        std::string text;
        (void)GetDlgItemString(panel, id, &text, 512);
        // The mark is part of the caption, so the old one is cut before a new one is set. Without
        // this, repeated refreshes would pile up marks: "Analyse#1" goes back to "Analyse" before
        // the current stage is tested.
        const std::size_t mark = text.find('#');
        if (mark != std::string::npos)
            text.resize(mark);
        // Only the tab of the current stage gets "#1"; a tab just left has lost its mark above and
        // receives none.
        if (i == WorkStage())
            text += "#1";
        std::string flat;
        for (const char c : text)
            if (c != '\n')
                flat += c;
        SetDlgItemString(panel, id, flat);
    }
}

void RemoveLineFeeds(platform::HWND panel, int id)
{
    if (platform::GetDlgItem(panel, id) == nullptr)
        return;
    std::string text;
    (void)GetDlgItemString(panel, id, &text, 512);
    std::string flat;
    for (const char c : text)
        if (c != '\n')
            flat += c;
    SetDlgItemString(panel, id, flat);
}

bool LookForReviewFile()
{
    HomePanelState& state = HomePanelData();
    // A negative value means not yet looked for. The answer is then kept as 0 or 1, which spares a
    // file search at each refresh, but a file added later goes unnoticed while this state lasts.
    if (state.reviewFileFound < 0)
    {
        std::string path;
        state.reviewFileFound = FindProgramFile("check", "txt", &path, false) == 1 ? 1 : 0;
    }
    return state.reviewFileFound == 1;
}

void CallHomeHook(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

int SendStageCommand(const StageHandlers& handlers, int command) { return RunStageCommand(handlers, command); }

void HideHomeSidePanel()
{
    if (Handlers().survey.hideSidePanel)
        Handlers().survey.hideSidePanel();
}

void OpenInSpreadsheet()
{
    HomePanelHooks& hooks = HomePanelServices();
    const SurveyFactsRecord& facts = SurveyFacts();
    // With Ctrl held the survey stays open and is only viewed: as a listing when there are
    // observations, otherwise through the variable viewer.
    if (IsPanelKeyDown(platform::VK_CONTROL))
    {
        CallHomeHook(facts.observationCount > 0 ? hooks.openObservationListing : hooks.showVariableViewer);
        return;
    }
    HandSurveyToCompanionTables();
}

// The meaning of a button depends on the stage, so the same id leads to different work. Outside
// stages 0 to 2 only 2005 does anything. Conditions are tested here as well as on the buttons,
// because a double-click on a tab posts 2001 or 2003 without regard to whether that button is
// enabled.
void RunHomeStageAction(int id)
{
    const SurveyFactsRecord& facts = SurveyFacts();
    HomePanelHooks& hooks = HomePanelServices();
    const int stage = WorkStage();
    if (id == 2001)
    {
        if (stage == 0)
            CallHomeHook(hooks.openQuestionnaireView);
        else if (stage == 1)
            (void)SendStageCommand(Handlers().entry, 42);
        else if (stage == 2 && facts.selectedObservationCount > 0)
        {
            HideHomeSidePanel();
            CallHomeHook(hooks.runAutomaticAnalysis);
        }
    }
    else if (id == 2002)
    {
        if (stage == 0)
            (void)SendStageCommand(Handlers().questionnaire, 7);
        else if (stage == 1)
            CallHomeHook(hooks.modifyAnswers);
        else if (stage == 2)
            RunDataAnalysisChooser();
    }
    else if (id == 2003)
    {
        if (stage == 0)
            RunOnlinePublicationDialog();
        else if (stage == 1)
            CallHomeHook(hooks.observationManagement);
        else if (stage == 2)
        {
            // The button can be enabled in a survey without text questions, since it depends on
            // the selection alone; the user then gets message 13403 instead of the study.
            if (facts.textQuestions.empty())
            {
                MessageBuffer() = HomeText(13403);
                (void)ShowMessage(0, 0);
            }
            else
                (void)SendStageCommand(Handlers().analysis, 53); // the text study
        }
    }
    else if (id == 2005)
        CallHomeHook(hooks.methodologicalReview);
}

void OnHomeTab(platform::HWND panel, int stage, unsigned notification)
{
    if (stage == WorkStage())
    {
        // A plain click on the tab already current does nothing; a double-click runs the stage's
        // main action.
        if (notification != platform::BN_DOUBLECLICKED)
            return;
        // The command is posted, not called, so it runs after this notification has been dealt
        // with. Its wParam holds the id alone, which makes the notification code 0, like an
        // ordinary click.
        const int command = HomeTabDoubleClickCommand(stage, SurveyFacts());
        if (command != 0)
            (void)platform::PostMessage(panel, platform::WM_COMMAND, static_cast<platform::WPARAM>(command), 0);
        return;
    }
    (void)CallIfSet(Handlers().survey.switchStage, WorkStage(), stage);
    // The result of the switch is not looked at: the refresh reads WorkStage again, so a switch
    // that did not happen leaves the former tab marked. Bit 2 asks for a repaint.
    RefreshHomePanel(panel, 2);
}

void InitHomePanel(platform::HWND panel)
{
    // Recorded before the controls are set up; WM_DESTROY clears it again.
    HomePanelData().window = panel;
    ShowDistributorSites(panel);
    const bool languages = HasLanguageList();
    (void)ShowDlgItemIf(panel, HomeLanguageList, languages);
    (void)ShowDlgItemIf(panel, HomeLanguageButton, languages);
    for (const int first : {2000, 2100, 3000, 4000, 5000, 7000, 9000})
        TrackButtonRange(panel, first, 10, nullptr);
    for (int id = 3000; id < 3009; ++id)
        if (platform::GetDlgItem(panel, id) != nullptr)
        {
            std::string text;
            (void)GetDlgItemString(panel, id, &text, 512);
            (void)ShowDlgItemIf(panel, id, text.find("http://") != std::string::npos);
        }
    (void)ShowDlgItem(panel, HomeUpdateLink);
    HideDrawnTextControls(panel);
    PositionHomePanel(panel);
    // Bits 0: texts and states are set, but no extra repaint is requested.
    RefreshHomePanel(panel, 0);
}

} // namespace

HomePanelHooks& HomePanelServices()
{
    static HomePanelHooks hooks;
    return hooks;
}

HomePanelState& HomePanelData()
{
    static HomePanelState state;
    return state;
}

std::string GetSurveyTitleText(const SurveyFactsRecord& facts)
{
    // A survey without a title goes by the name taken from its questionnaire's path.
    return facts.title.empty() ? SurveyNameOfPath(facts.questionnairePath) : facts.title;
}

std::string FormatStratumLine(const SurveyFactsRecord& facts)
{
    // Stratum 0 stands for no stratum, and the line is left blank.
    if (facts.currentStratum == 0)
        return "";
    // The arguments are shared by the whole program, so a caller must not leave its own waiting
    // there across this call.
    ClearMessageArguments();
    MessageArguments()[0] = facts.stratumName;
    MessageArguments()[1] = std::to_string(facts.stratumObservationCount);
    std::string text = HomeText(13296);
    FillPlaceholders(text);
    return text;
}

bool GetUnitWord(int unitKind, bool answers, int count, std::string* word)
{
    // The plural is the string after the singular: unit kind 1 with 3 answers gives 13300 + 1 =
    // 13301. A count of 0 takes the singular.
    const bool plural = count >= 2;
    int id = 0;
    // The question word exists for any unit kind. The answer word does not: for kind 3, among
    // others, the function returns false and leaves the word untouched.
    if (!answers)
        id = unitKind == 0 ? 13306 : 13308;
    else
        switch (unitKind)
        {
        case 0: id = 13298; break;
        case 1: id = 13300; break;
        case 2: id = 13302; break;
        case 4: id = 13304; break;
        default: return false;
        }
    *word = HomeText(id + (plural ? 1 : 0));
    return true;
}

std::string FormatSurveySummary(const SurveyFactsRecord& facts)
{
    std::string questionWord;
    (void)GetUnitWord(facts.unitKind, false, facts.questionCount, &questionWord);
    // Added to the word, not to the count, so the figure in front still includes whatever
    // questionCount counts.
    if (facts.hiddenQuestionCount > 0)
        questionWord += " (" + std::to_string(facts.hiddenQuestionCount) + " " + HomeText(HomeHiddenText) + ")";
    // A kind without an answer word leaves this empty, and the line then ends after the count.
    std::string answerWord;
    (void)GetUnitWord(facts.unitKind, true, facts.observationCount, &answerWord);
    ClearMessageArguments();
    MessageArguments()[0] = std::to_string(facts.questionCount);
    MessageArguments()[1] = questionWord;
    MessageArguments()[2] = std::to_string(facts.observationCount);
    MessageArguments()[3] = answerWord;
    // With 12, "questions", 340 and "answers" this becomes "12 questions - 340 answers".
    std::string summary = "# # - # #";
    FillPlaceholders(summary);
    summary += "\r\n";
    // Without a questionnaire path there is no file to describe, so the summary is the first line
    // only.
    if (facts.questionnairePath.empty())
        return summary;
    std::string folder = facts.questionnairePath;
    StripFileName(folder);
    ShortenPathForMenu(folder, Prefs().nbrepertoiremenu);
    // The path without its extension, from which the names of the companion .rep and .ouv files
    // are made. A path with no dot is kept whole.
    const std::string base = facts.questionnairePath.substr(0, facts.questionnairePath.rfind('.'));
    // The sum is made in 64 bits. The extra 1024 bytes keep a small survey from showing 0 Ko: 2500
    // bytes in total give 3524 / 1024 = 3.
    const long long bytes = static_cast<long long>(GetFileLength(facts.questionnairePath)) +
                            GetFileLength(base + ".rep") + GetFileLength(base + ".ouv") + 1024;
    // Needed before the second template, or arguments of the first would remain in the shared
    // array.
    ClearMessageArguments();
    MessageArguments()[0] = SurveyNameOfPath(facts.questionnairePath);
    MessageArguments()[1] = folder;
    MessageArguments()[2] = std::to_string(bytes / 1024);
    std::string second = "# (#), #Ko";
    FillPlaceholders(second);
    return summary + second + "\r\n";
}

bool UsesSmallTitleFont(const std::string& title) { return title.size() >= SmallTitleLength; }

// Returns the buttons in a fixed order, ready for ApplyHomeButton, or none for a stage outside 0
// to 2. It reads neither the keyboard nor the stage itself, so the same inputs give the same
// states.
std::vector<HomeButton> HomeStageButtons(const HomeButtonInputs& inputs, const SurveyFactsRecord& facts)
{
    std::vector<HomeButton> buttons;
    if (inputs.stage < 0 || inputs.stage > 2)
        return buttons;
    const StageButtonTexts& texts = HomeStageTexts[inputs.stage];
    const bool questions = facts.questionCount > 0;
    const bool observations = facts.observationCount > 0;
    const bool selection = facts.selectedObservationCount > 0;
    HomeButton first{2001, HomeText(texts.first)};
    HomeButton second{2002, HomeText(texts.second)};
    HomeButton third{2003, HomeText(texts.third)};
    // Button 2004 has no text and no action in any stage; it is listed so that it is hidden if the
    // template holds it.
    HomeButton fourth{2004, "", true, false};
    HomeButton review{2005, HomeText(texts.review)};
    HomeButton seventh{7001, HomeText(texts.seventh)};
    switch (inputs.stage)
    {
    case 0:
        second.enabled = questions;
        third.enabled = questions;
        // Online publication appears only on a French screen with Ctrl held down at the moment of
        // the refresh.
        third.shown = inputs.frenchScreen && inputs.ctrlHeld;
        review.enabled = questions;
        seventh.enabled = questions;
        break;
    case 1:
        first.enabled = questions;
        second.enabled = observations;
        third.enabled = questions;
        review.enabled = questions;
        seventh.enabled = questions;
        break;
    default:
        // Analysis works on the selected observations, so a survey with 200 observations and none
        // selected still has its first and third buttons disabled, while the second stays enabled.
        first.enabled = selection;
        second.enabled = observations;
        third.enabled = selection;
        review.enabled = observations;
        seventh.enabled = questions;
        break;
    }
    // Tied to the presence of the review file, on top of the enabling rules above.
    review.shown = review.shown && inputs.reviewFileFound;
    buttons = {first, second, third, fourth, review, seventh};
    for (HomeButton& button : buttons)
    {
        // An empty string in the string table therefore removes a button, whatever the stage rules
        // decided.
        if (button.text.empty())
            button.shown = false;
        if (inputs.customised && HiddenInCustomisedMode(inputs.stage, button.id))
            button.shown = false;
    }
    return buttons;
}

int HomeTabDoubleClickCommand(int stage, const SurveyFactsRecord& facts)
{
    switch (stage)
    {
    case 0: return 2001;
    // In the entry stage 2003 manages the observations; while there are none, 2001 starts entry
    // command 42 instead.
    case 1: return facts.observationCount > 0 ? 2003 : 2001;
    case 2: return 2001;
    default: return 0;
    }
}

namespace
{

// The command that RunHomeStageAction sends for button 2003 in the analysis stage; the two must
// stay the same.
constexpr int StudyTextsCommand = 53;

// Until what they lead to exists, entries are greyed rather than left to do
// nothing: the dashboards and the spreadsheet go through the companion
// bridge's stages and tables (a library may give neither), the analysis
// stage's text study through its stage command.
void GreyEntriesLeadingNowhere(platform::HWND panel)
{
    const std::pair<int, const char*> companionEntries[] = {{7001, "Quorin2TalvekStages"},
                                                            {2101, "Quorin2TalvekTables"}};
    // Entries are only disabled here, never enabled, so a button that the stage rules have already
    // greyed stays so.
    for (const auto& [id, entry] : companionEntries)
        if (IsCompanionEntryBound(entry) == 0)
            if (const platform::HWND item = platform::GetDlgItem(panel, id))
                (void)platform::EnableWindow(item, false);
    if (WorkStage() == static_cast<int>(Stage::Analysis) && !StageHasCommand(StudyTextsCommand))
        if (const platform::HWND item = platform::GetDlgItem(panel, 2003))
            (void)platform::EnableWindow(item, false);
}

} // namespace

// May be called at any time with the panel's window, and does nothing on null. Bit 1 or bit 2 adds
// a full repaint at the end; 0 leaves the repainting to the controls that changed.
void RefreshHomePanel(platform::HWND panel, int bits)
{
    if (panel == nullptr)
        return;
    const SurveyFactsRecord& facts = SurveyFacts();
    HomePanelHooks& hooks = HomePanelServices();
    const bool reviewFound = LookForReviewFile();
    const std::string page = hooks.publicationPage ? hooks.publicationPage() : std::string();
    (void)ShowDlgItemIf(panel, HomePublishedPages, !page.empty());
    FillLanguageList(panel, HomeLanguageList);
    (void)ShowDlgItemIf(panel, HomeLanguageButton, HasLanguageList());
    // The mark needs an open survey of format 5000 or above; otherwise it is emptied, so that it
    // does not linger from the survey before.
    SetDlgItemString(panel, HomeVersionMark, facts.open && facts.formatVersion >= 5000 ? "V5" : "");
    (void)HideDlgItem(panel, HomeTextPanelButton);
    (void)ShowDlgItemIf(panel, HomeFirstTab + 1, !facts.isLibrary);
    (void)ShowDlgItemIf(panel, HomeFirstTab + 2, !facts.isLibrary);
    MarkHomeTabs(panel);
    // With a negative stage the action buttons keep their former state, while the texts below are
    // still renewed.
    if (WorkStage() >= 0)
    {
        HomeButtonInputs inputs;
        inputs.stage = WorkStage();
        // Ctrl is read once, now: pressing or releasing it later changes nothing until the next
        // refresh.
        inputs.ctrlHeld = IsPanelKeyDown(platform::VK_CONTROL);
        inputs.frenchScreen = Languages().screenLanguage == 0;
        inputs.customised = CustomisedMode() != 0;
        inputs.reviewFileFound = reviewFound;
        for (const HomeButton& button : HomeStageButtons(inputs, facts))
            ApplyHomeButton(panel, button);
        // Must follow the loop above, which sets the enabled state again and would undo the
        // greying of 7001 and 2003.
        GreyEntriesLeadingNowhere(panel);
    }
    RemoveLineFeeds(panel, HomeTextPanelButton);
    const std::string title = GetSurveyTitleText(facts);
    HomePanelData().smallTitleFont = UsesSmallTitleFont(title);
    SetDlgItemString(panel, HomeTitle, title);
    SetDlgItemString(panel, HomeStratum, FormatStratumLine(facts));
    SetDlgItemString(panel, HomeSummary, FormatSurveySummary(facts));
    SetDlgItemString(panel, HomeVersion, "v. " + Program().versionText);
    SetDlgItemString(panel, HomeUpdateLink, HomeText(16012));
    if ((bits & 2) != 0 || (bits & 1) != 0)
        (void)platform::InvalidateRect(panel, nullptr, true);
}

void PositionHomePanel(platform::HWND panel)
{
    const platform::HWND main = MainWindow();
    if (panel == nullptr || main == nullptr)
        return;
    platform::Rect client{};
    platform::Rect own{};
    (void)platform::GetClientRect(main, &client);
    (void)platform::GetWindowRect(panel, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // A main window 800 wide and a panel 600 wide give 100. A panel 1000 wide would give -100,
    // which is raised to 0 so that its left and top edges stay in view.
    int left = (client.right - client.left - width) / 2;
    int top = (client.bottom - client.top - height) / 2;
    left = left < 0 ? 0 : left;
    top = top < 0 ? 0 : top;
    (void)platform::MoveWindow(panel, left, top, width, height, true);
}

void HandSurveyToCompanionTables()
{
    const SurveyFactsRecord& facts = SurveyFacts();
    // Path and stratum are copied before the survey is closed, because they describe the open
    // survey and are needed afterwards.
    const std::string path = facts.questionnairePath;
    const int stratum = facts.currentStratum;
    // Any result but 1 stops here: the spreadsheet is not given a survey that is still open.
    if (CloseSurveyIfAny() != 1)
        return;
    // The spreadsheet is called between closing and reopening, and the survey is opened again even
    // when that hook is unset.
    if (HomePanelServices().spreadsheet)
        (void)HomePanelServices().spreadsheet(path, stratum);
    (void)CallIfSet(Handlers().survey.openSurvey, path);
}

// Prepares the side panel for the command, then picks the action by id. An id that no branch knows
// does nothing more.
void OnHomePanelCommand(platform::HWND panel, int id, unsigned notification)
{
    // Set before the action runs, for the closing command, the stage and tool buttons, the tabs
    // and the 7000 group; the links, the language list and the exit button leave it alone.
    if (id == 5003 || (id >= 2001 && id <= 2999) || (id >= 4000 && id <= 4999) || (id >= 7000 && id <= 7009))
        MainState().sidePanelPending = true;
    // A narrower group than above: changing a tab or pressing 7001 does not hide the side panel
    // here.
    if (id == 5003 || (id >= 2001 && id <= 2999))
        HideHomeSidePanel();
    HomePanelHooks& hooks = HomePanelServices();
    const SurveyFactsRecord& facts = SurveyFacts();
    if (id >= HomeFirstTab && id < HomeFirstTab + 3)
        OnHomeTab(panel, id - HomeFirstTab, notification);
    else if (id >= 2001 && id <= 2005)
        RunHomeStageAction(id);
    else if (id == 7001)
    {
        // Tested again here, so the companion is not started for a survey without questions even
        // if the command arrives some other way.
        if (facts.questionCount > 0)
            (void)RunCompanionAction(2);
    }
    else if (id == 2101)
        OpenInSpreadsheet();
    else if (id == 2102)
        CallHomeHook(hooks.showVariableViewer);
    else if (id == 2103)
        CallHomeHook(hooks.methodologicalReview);
    else if (id == HomePublishedPages)
    {
        // Asked for again at the click, since the page may have changed since the refresh that
        // showed the button.
        const std::string page = hooks.publicationPage ? hooks.publicationPage() : std::string();
        if (!page.empty())
            (void)OpenPage(page);
    }
    else if (id == 3001 || id == 3002)
        OpenControlLink(panel, id);
    else if (id == HomeUpdateLink)
        CheckForUpdate();
    else if (id == HomeTextPanelButton)
        SetSidePanelKind(TextPanel);
    else if (id == 5003)
        (void)CloseSurveyIfAny();
    else if (id == 5004)
        ExitProgram();
    else if (id == HomeLanguageList && notification == platform::CBN_SELCHANGE)
    {
        (void)ChangeScreenLanguageFromList(panel, HomeLanguageList);
        // The texts come from the string table, so they are loaded again after the language
        // change; the side panel is shown again after that.
        RefreshHomePanel(panel, 1);
        if (Handlers().survey.showSidePanel)
            Handlers().survey.showSidePanel();
    }
}

// The panel's owner-drawn buttons, by their id's thousand.
void DrawHomePanelItem(const platform::DRAWITEMSTRUCT& item)
{
    const int id = static_cast<int>(item.CtlID);
    // Whole-number division groups the ids: 2003 and 2101 both give 2 and are drawn alike. A new
    // button needs an id in a thousand listed here, or it stays undrawn.
    switch (id / 1000)
    {
    case 2: DrawIconButton(item, 3200, 20); break;
    case 3: DrawTextButtonLight(item); break;
    // The stage button's number counts from 1: id 4001 gives 1 + 1 = 2.
    case 4: DrawStageButton(item, id % 1000 + 1); break;
    case 5: DrawCentredButton(item); break;
    case 7: DrawIconButtonDefault(item); break;
    case 9: DrawTextButton(item); break;
    default: break;
    }
}

// A return of 0 leaves the message to the dialog manager's default handling; the colour message
// returns a brush instead of a plain yes or no.
platform::INT_PTR HomePanelProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_DRAWITEM:
        if (const auto* item = reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam))
            DrawHomePanelItem(*item);
        return 1;
    case platform::WM_CTLCOLORSTATIC:
        // The version mark has a colour of its own and is tried first; a zero result means the
        // control is another one, and the common static colour is tried next.
        if (const platform::LRESULT brush = platform::ColourStaticsText(wParam, lParam, {HomeVersionMark},
                                                                        GetPaletteColor(-10)))
            return brush;
        return platform::ColourStaticsText(wParam, lParam, {1001, HomeTitle, HomeStratum, HomeSummary, HomeVersion},
                                           LookColors().staticText);
    case platform::WM_INITDIALOG: InitHomePanel(dialog); return 1;
    // When nothing was painted, 0 passes the message on to the default painting.
    case platform::WM_PAINT: return PaintHomePanel(dialog) ? 1 : 0;
    case platform::WM_SETFOCUS: RefreshHomePanel(dialog, 1); return 0;
    case platform::WM_DESTROY:
        // Cleared only if it is still this panel's, so that destroying an old panel does not wipe
        // out the handle of a newer one.
        if (HomePanelData().window == dialog)
            HomePanelData().window = nullptr;
        FreePanelBackground();
        return 0;
    case platform::WM_COMMAND:
        OnHomePanelCommand(dialog, platform::LOWORD(wParam), platform::HIWORD(wParam));
        return 1;
    default: return 0;
    }
}

} // namespace quorin
