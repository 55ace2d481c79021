/*
 * Runs the modal screen that asks what to do first and turns each choice into an end code.
 * ShowStartScreen picks a template through RunStartScreen; StartScreenProc fills the controls once
 * on WM_INITDIALOG, then offers each later message to the look code before handling WM_COMMAND
 * itself. EndStartScreen stores the recent-file index in Start() before closing, and
 * RunStartScreen adds the action there, so both can be read once the dialog has ended.
 */
#include "analysis/shell/start/StartScreen.h"
#include "analysis/shell/start/StartScreenLook.h"

#include "analysis/shell/app/AppInit.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/app/StartReport.h"
#include "analysis/shell/app/StartSequence.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/panels/CustomisedMode.h"
#include "analysis/shell/panels/PanelRoutines.h"
#include "analysis/shell/panels/SurveyFacts.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/resources/ResourceBundle.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cctype>
#include <chrono>
#include <thread>

namespace quorin
{

namespace
{

constexpr int StartRecentFirstButton = 2011;
constexpr int StartRecentButtonCount = 6; // 2011 to 2016 for FIC1 to FIC6
constexpr int StartRecentList = 27;
constexpr int StartVersionText = 1008;
constexpr int StartUpdateButton = 3009;
constexpr int StartUpdateText = 16012;
constexpr int StartFirstLinkButton = 3000;
constexpr int StartUpdateCommand = 891;
constexpr int StartListRowWidth = 200;

// The index counts from 0 and the keys from 1, so index 2 reads FIC3. A missing key gives an empty
// string, which the filling code takes as no survey.
std::string StartRecentEntry(int index)
{
    return ReadIniString("FICHIERS", ("FIC" + std::to_string(index + 1)).c_str(), "", QuorinIni());
}

// Fills the numbered buttons, the list, or both, whichever the chosen template holds. An empty
// entry hides its button and adds no row.
void FillStartRecentSurveys(platform::HWND dialog)
{
    const bool hasList = platform::GetDlgItem(dialog, StartRecentList) != nullptr;
    for (int i = 0; i < StartRecentButtonCount; ++i)
    {
        const std::string entry = StartRecentEntry(i);
        const int button = StartRecentFirstButton + i;
        if (platform::GetDlgItem(dialog, button) != nullptr)
        {
            if (entry.empty())
                (void)HideDlgItem(dialog, button);
            else
                SetDlgItemString(dialog, button, RecentSurveyLabel(entry));
        }
        if (hasList && !entry.empty())
        {
            std::string row = RecentSurveyLabel(entry);
            // Each row is exactly 200 bytes: a shorter label is padded with blanks, a longer one
            // is cut. Text read back from the list can therefore end in blanks.
            row.resize(StartListRowWidth, ' ');
            (void)AddListString(dialog, StartRecentList, row);
        }
    }
    // With the first row selected from the start, OK can resume a survey without a click in the
    // list.
    if (hasList && GetListCount(dialog, StartRecentList) > 0)
        (void)SetListSelection(dialog, StartRecentList, 0);
}

// The web-link buttons show "label#address": only those holding an address may show.
void ShowStartLinkButtons(platform::HWND dialog)
{
    // Runs from 3000 to 3008 and stops before 3009, the update button, whose label comes from the
    // screen texts and is not put to the address test.
    for (int id = StartFirstLinkButton; id < StartUpdateButton; ++id)
    {
        if (platform::GetDlgItem(dialog, id) == nullptr)
            continue;
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 512);
        (void)ShowDlgItemIf(dialog, id, text.find("http://") != std::string::npos ||
                                            text.find("https://") != std::string::npos);
    }
}

void InitStartScreen(platform::HWND dialog)
{
    FillStartRecentSurveys(dialog);
    // ApplyStartScreenLook later hides this control; it then only keeps the string, which painting
    // draws over the background.
    SetDlgItemString(dialog, StartVersionText, "v. " + Program().versionText);
    SetDlgItemString(dialog, StartUpdateButton, LoadScreenString(StartUpdateText));
    ShowStartLinkButtons(dialog);
    ShowDistributorSites(dialog);
    ApplyStartScreenLook(dialog, StartRecentList);
    CenterWindow(dialog, 0);
}

// The action becomes the dialog's end code. A file index is passed only with StartOpenRecent; the
// other choices store 0.
void EndStartScreen(platform::HWND dialog, int action, int file = 0)
{
    Start().startActionFile = file;
    (void)platform::EndDialog(dialog, action);
}

// A double click must not reach the window under the screen once it closes.
void DropPendingMouseClicks()
{
    // The pause lets the second click reach the queue before it is emptied. The interface stands
    // still for these 300 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    platform::MSG msg{};
    // The null window takes in the messages of all this thread's windows. The range covers
    // presses, releases and double clicks of the left, right and middle buttons; moves and keys
    // stay queued.
    while (platform::PeekMessage(&msg, nullptr, platform::WM_LBUTTONDOWN, platform::WM_MBUTTONDBLCLK, platform::PM_REMOVE))
    {
    }
}

void ResumeSelectedSurvey(platform::HWND dialog)
{
    if (platform::GetDlgItem(dialog, StartRecentList) == nullptr)
        return;
    const int index = GetListSelection(dialog, StartRecentList);
    std::string name;
    if (index >= 0)
        GetListItemText(dialog, StartRecentList, index, &name);
    // A row counts as a survey only if it holds a letter or digit; bytes from 0xC0 up pass as
    // accented letters. With no selection the name stays empty, the loop finds nothing and the
    // screen stays open.
    for (const char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0xC0)
        {
            EndStartScreen(dialog, StartOpenRecent, index);
            return;
        }
}

// The folder of the recent survey chosen in the list, drawn by the screen over its background.
void ShowSelectedSurveyDetails(platform::HWND dialog)
{
    // The new folder is handed over before the whole dialog is marked for repainting, as text
    // drawn on the background does not refresh by itself.
    ShowRecentFileFolder(dialog, GetListSelection(dialog, StartRecentList));
    (void)platform::InvalidateRect(dialog, nullptr, true);
}

void OpenStartLink(platform::HWND dialog, int id)
{
    std::string text;
    (void)GetDlgItemString(dialog, id, &text, 512);
    // For "label#address" the mark is at 5 and the link text starts at 6. Without a mark nothing
    // is opened.
    const std::size_t mark = text.find('#');
    if (mark != std::string::npos)
        (void)OpenLinkInText(text.substr(mark + 1));
}

// Calls the handler installed for command 891, or does nothing when there is none. The dialog is
// not ended, so the screen stays up.
void RunStartUpdate()
{
    const auto found = Handlers().actions.find(StartUpdateCommand);
    if (found != Handlers().actions.end() && found->second)
        (void)found->second(StartUpdateCommand);
}

bool OnStartScreenCommand(platform::HWND dialog, int id, unsigned notification)
{
    switch (id)
    {
    case 4001: EndStartScreen(dialog, StartNewSurvey); return true;
    case 4002: EndStartScreen(dialog, StartChooseSurvey); return true;
    // OK, which the Enter key normally sends, does the same as button 4003.
    case platform::IDOK:
    case 4003: ResumeSelectedSurvey(dialog); return true;
    case 2003: EndStartScreen(dialog, StartHistory); return true;
    case 4004: EndStartScreen(dialog, StartImportData); return true;
    case 4005: EndStartScreen(dialog, StartOpenText); return true;
    case 3001:
    case 3002: OpenStartLink(dialog, id); return true;
    case StartUpdateButton: RunStartUpdate(); return true;
    case 5004:
    case platform::IDCANCEL: EndStartScreen(dialog, StartQuit); return true;
    case StartRecentList:
        if (notification == platform::LBN_DBLCLK)
            ResumeSelectedSurvey(dialog);
        else if (notification == platform::LBN_SELCHANGE)
            ShowSelectedSurveyDetails(dialog);
        // Other list notifications are also reported as handled, though nothing is done for them.
        return true;
    default: break;
    }
    if (id >= StartRecentFirstButton && id < StartRecentFirstButton + 4 && notification != platform::BN_DOUBLECLICKED)
    {
        DropPendingMouseClicks();
        // Button 2013 gives index 2, the one under which it was filled from FIC3.
        EndStartScreen(dialog, StartOpenRecent, id - StartRecentFirstButton);
        return true;
    }
    return false;
}

} // namespace

std::string RecentSurveyLabel(const std::string& storedPath) { return SurveyNameOfPath(storedPath); }

platform::INT_PTR StartScreenProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                  platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        InitStartScreen(dialog);
        return 1;
    }
    platform::INT_PTR answer = 0;
    // The look code comes before the commands; when it returns true its answer is final.
    // WM_DESTROY comes back false and ends in the 0 below.
    if (OnStartScreenLookMessage(dialog, message, wParam, lParam, &answer))
    {
        if (message == platform::WM_PAINT)
            ReportFirstScreenPainted();
        return answer;
    }
    if (message == platform::WM_COMMAND)
        return OnStartScreenCommand(dialog, platform::LOWORD(wParam), platform::HIWORD(wParam)) ? 1 : 0;
    return 0;
}

std::string StartScreenTemplateName()
{
    if (CustomisedMode() != 0)
    {
        // The bundle is registered before the search so that its templates can be found. Mode 2
        // looks for the standard prefix ending in OEM2; if that is absent, the standard layout is
        // used.
        RegisterQuorinBundle();
        const std::string customised = "IDD_100_QUEFAITONOEM" + std::to_string(CustomisedMode());
        if (platform::FindDialogTemplate(customised.c_str()) != nullptr)
            return customised;
    }
    return StartScreenTemplate;
}

int RunStartScreen()
{
    const platform::INT_PTR end =
        RunModalDialog(StartScreenTemplateName().c_str(), StartScreenProc, 0, GetDialogOwner());
    // A negative end code means the dialog did not run, and is stored as StartNone rather than as
    // a choice.
    Start().startAction = end < 0 ? StartNone : static_cast<int>(end);
    return Start().startAction;
}

void ShowStartScreen()
{
    // Only quitting is acted on here; any other choice is left in Start() for the caller. Without
    // a main window nothing is sent.
    if (RunStartScreen() == StartQuit && MainWindow() != nullptr)
        (void)platform::SendMessage(MainWindow(), platform::WM_COMMAND, 9, 0);
}

} // namespace quorin
