#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

// What the start screen's choice leads to once it has closed, and the small
// routines the start screen, the home panel and the about panel share.
namespace quorin
{

// The import kinds of the start actions: the data file named (handed on as a
// data file), or a text to analyse, whose kind is chosen among the texts and
// the web data (the second kind dialog).
inline constexpr int StartImportDataFile = 1;
inline constexpr int StartImportText = 2;

// The start actions the survey document carries out; filled by the program's
// start-up. An empty slot does nothing.
struct StartActionSlots
{
    std::function<int(int mode)> openSurvey; // 0 the survey path slot, 1 the user chooses
    std::function<int(int command)> openRecentFile; // 10000 + number
    std::function<int(int mode)> findSurvey;
    std::function<int()> newSurveyWizard;
    std::function<int(const std::string& path, int importKind)> openDataFile;
    std::function<bool()> isSurveyOpen;
    std::function<void()> exitProgram; // ExitProgram unless a test says otherwise
};

StartActionSlots& StartActions();

// Carries out the start screen's action code (1 to 7); others do nothing.
void RunStartScreenAction();

// Whether a key is held, through the platform unless a test says otherwise.
std::function<bool(int virtualKey)>& PanelKeyTest();
bool IsPanelKeyDown(int virtualKey);

// [DISTRIBUTEUR] key of the customisation file with every "§" a line break;
// empty when the file or the key is missing.
std::string ReadDistributorText(const std::string& key);
// SITE1 into control 32 and SITE2 into 33, when not empty.
void ShowDistributorSites(platform::HWND dialog);
// Centres the dialog on the side panel, else in the main window.
void PlaceOverSidePanel(platform::HWND dialog);

// The product title in two lines: split at " - ", or else before "(".
struct TitleLines
{
    std::string first;
    std::string second;
};
TitleLines SplitProductTitle(const std::string& title);
void SplitTitleIntoControls(platform::HWND dialog, int first, int second);

// How a start-screen list item is laid out.
struct StartListItemLayout
{
    bool drawIcon = false;
    int textOffset = 0;  // from the item's left edge
    int iconOffset = 0;
    bool fillBackground = false;
};
StartListItemLayout LayOutStartListItem(int item, const std::string& text, bool customised);

// The recent survey's folder in control 1007, empty for -1 or no path.
std::string RecentFileFolderText(int index);
void ShowRecentFileFolder(platform::HWND dialog, int index);

// Opens what follows the first '#' of the control's text in the browser.
void OpenControlLink(platform::HWND dialog, int id);

} // namespace quorin
