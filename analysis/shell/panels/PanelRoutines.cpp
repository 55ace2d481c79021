/*
 * Carries out the start screen's choice and gives the panels their shared text, layout and
 * placement routines. RunStartScreenAction reads the request kept by Start() and calls the
 * matching function in StartActions(), so those slots must be filled before it runs. The text
 * routines turn settings, the product title and the customisation file into strings, and thin
 * companions put these into dialog controls. The title and folder rules can therefore be run
 * without a window.
 */
#include "analysis/shell/panels/PanelRoutines.h"

#include "analysis/shell/app/AppInit.h"
#include "analysis/shell/app/ExitProgram.h"
#include "analysis/shell/app/StartSequence.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/panels/CustomisedMode.h"
#include "analysis/shell/panels/PageOpening.h"
#include "analysis/shell/panels/Stages.h"
#include "analysis/shell/progress/KeyPolling.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/util/FileNames.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/Paint.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

constexpr std::size_t DistributorTextCapacity = 255;
constexpr int RecentFolderControl = 1007;
constexpr int RecentFolderLevels = 8;

// The search resumes after the inserted text. This matters where the replacement contains what is
// sought, as when "(" becomes a line break and "(": searching from the same place would never end.
// For the same reason the sought text must not be empty.
void ReplaceEveryRoutineText(std::string& text, const std::string& from, const std::string& to)
{
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos)
    {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// The blank left before a parenthesis that now starts the next line.
void TrimTitleLine(std::string& line)
{
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
}

// An empty slot gives 0; calling an empty std::function would throw.
int CallStartSlot(const std::function<int(int)>& slot, int value) { return slot ? slot(value) : 0; }

void RepaintControl(platform::HWND dialog, int id)
{
    const platform::HWND item = platform::GetDlgItem(dialog, id);
    if (item != nullptr)
        (void)platform::InvalidateRect(item, nullptr, true);
}

} // namespace

StartActionSlots& StartActions()
{
    static StartActionSlots slots;
    return slots;
}

void RunStartScreenAction()
{
    StartActionSlots& slots = StartActions();
    const StartRequest& start = Start();
    switch (start.startAction)
    {
    case StartOpenSurvey: (void)CallStartSlot(slots.openSurvey, 0); break;
    // The slot takes a command number, not an index: file 2 is passed as 10002.
    case StartOpenRecent: (void)CallStartSlot(slots.openRecentFile, 10000 + start.startActionFile); break;
    case StartChooseSurvey:
        (void)CallStartSlot(slots.openSurvey, 1);
        // The slot's return value is not used here; what counts is whether a survey is open
        // afterwards. If the user chose none, or isSurveyOpen is not set, the program ends.
        if (!(slots.isSurveyOpen && slots.isSurveyOpen()))
        {
            if (slots.exitProgram)
                slots.exitProgram();
            else
                ExitProgram();
        }
        break;
    case StartHistory: (void)CallStartSlot(slots.findSurvey, 3); break;
    case StartNewSurvey:
        if (slots.newSurveyWizard)
            (void)slots.newSurveyWizard();
        break;
    case StartImportData:
        if (slots.openDataFile)
            (void)slots.openDataFile(start.externalDataFile, StartImportDataFile);
        break;
    case StartOpenText:
        if (slots.openDataFile)
            (void)slots.openDataFile("", StartImportText);
        break;
    default: break;
    }
}

// Returned by reference so that the test can be replaced. With an empty one, IsPanelKeyDown
// answers false for every key.
std::function<bool(int)>& PanelKeyTest()
{
    static std::function<bool(int)> test = [](int key) { return IsKeyDown(key); };
    return test;
}

bool IsPanelKeyDown(int virtualKey) { return PanelKeyTest() && PanelKeyTest()(virtualKey); }

std::string ReadDistributorText(const std::string& key)
{
    std::string file;
    if (FindProgramFile("oem", "ini", &file, false) != 1)
        return "";
    std::string text = ReadProfileString("DISTRIBUTEUR", key.c_str(), "", file, DistributorTextCapacity + 1);
    // Each one-byte section sign becomes two characters, so the text can grow past the capacity
    // and is cut again below. A text of 250 characters with 10 signs reaches 260 and loses its
    // last 5.
    ReplaceEveryRoutineText(text, "\xA7", "\r\n");
    if (text.size() > DistributorTextCapacity)
        text.resize(DistributorTextCapacity);
    return text;
}

void ShowDistributorSites(platform::HWND dialog)
{
    const struct
    {
        const char* key;
        int control;
    } sites[] = {{"SITE1", 32}, {"SITE2", 33}};
    for (const auto& site : sites)
    {
        const std::string text = ReadDistributorText(site.key);
        // A missing text leaves the control as the dialog template made it, instead of blanking
        // it.
        if (!text.empty() && platform::GetDlgItem(dialog, site.control) != nullptr)
            SetDlgItemString(dialog, site.control, text);
    }
}

void PlaceOverSidePanel(platform::HWND dialog)
{
    const platform::HWND panel = SidePanel().window;
    // The stored handle can outlive its window, hence the IsWindow test besides the null one.
    if (panel == nullptr || !platform::IsWindow(panel))
    {
        CenterWindow(dialog, 0);
        return;
    }
    platform::Rect over{};
    platform::Rect own{};
    (void)platform::GetWindowRect(panel, &over);
    (void)platform::GetWindowRect(dialog, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // Centre of the panel less half the dialog: a panel from 100 to 300 and a dialog 120 wide give
    // 100 + 100 - 60 = 140. The size stays as it was, and the result is not limited to the screen.
    const int left = over.left + (over.right - over.left) / 2 - width / 2;
    const int top = over.top + (over.bottom - over.top) / 2 - height / 2;
    (void)platform::MoveWindow(dialog, left, top, width, height, true);
}

// "Name (Edition)" has no " - ", so it becomes "Name " and "(Edition)", and trimming removes the
// blank after "Name". With " - " present, parentheses stay where they are. Anything after a second
// break is dropped, so "A - B - C" gives "A" and "B".
TitleLines SplitProductTitle(const std::string& title)
{
    std::string text = title.substr(0, 299);
    if (text.find(" - ") != std::string::npos)
        ReplaceEveryRoutineText(text, " - ", "\r\n");
    else
        ReplaceEveryRoutineText(text, "(", "\r\n(");
    if (text.size() > 255)
        text.resize(255);
    TitleLines lines;
    const std::size_t firstEnd = text.find_first_of("\r\n");
    lines.first = text.substr(0, firstEnd);
    if (firstEnd == std::string::npos)
    {
        TrimTitleLine(lines.first);
        return lines;
    }
    std::size_t next = firstEnd;
    // A pair of carriage return and line feed counts as one break; a lone one of either, coming
    // from the title itself, is also accepted.
    if (text.compare(next, 2, "\r\n") == 0)
        next += 2;
    else
        ++next;
    const std::size_t secondEnd = text.find_first_of("\r\n", next);
    lines.second = text.substr(next, secondEnd == std::string::npos ? std::string::npos : secondEnd - next);
    TrimTitleLine(lines.first);
    TrimTitleLine(lines.second);
    return lines;
}

void SplitTitleIntoControls(platform::HWND dialog, int first, int second)
{
    const TitleLines lines = SplitProductTitle(Program().productTitle);
    SetDlgItemString(dialog, first, lines.first);
    SetDlgItemString(dialog, second, lines.second);
    (void)platform::InvalidateRect(dialog, nullptr, true);
}

StartListItemLayout LayOutStartListItem(int item, const std::string& text, bool customised)
{
    StartListItemLayout layout;
    layout.fillBackground = customised;
    if (customised)
        return layout;
    // The first two rows have their own indents. An icon takes the indent and pushes the text 20
    // further: row 0 has its icon at 38 and its text at 58, row 1 has them at 12 and 32, later
    // rows at 0 and 20.
    layout.textOffset = item == 0 ? 38 : item == 1 ? 12 : 0;
    // The item's text is drawn after a blank of its own: a text that already
    // begins with one marks a row without a file.
    if (text.empty() || text[0] != ' ')
    {
        layout.drawIcon = true;
        layout.iconOffset = layout.textOffset;
        layout.textOffset += 20;
    }
    return layout;
}

std::string RecentFileFolderText(int index)
{
    if (index < 0)
        return "";
    const std::vector<std::string>& recent = CurrentSettings().recentFiles;
    // The size test must come before the element is read, as the list may be shorter than the rows
    // shown.
    if (static_cast<std::size_t>(index) >= recent.size() || recent[static_cast<std::size_t>(index)].empty())
        return "";
    std::string folder = recent[static_cast<std::size_t>(index)];
    StripFileName(folder);
    ShortenPathForMenu(folder, RecentFolderLevels);
    // Blanks around the backslashes are added last, since the two path routines above need a plain
    // path.
    if (!folder.empty())
        ReplaceEveryRoutineText(folder, "\\", " \\ ");
    return folder;
}

void ShowRecentFileFolder(platform::HWND dialog, int index)
{
    SetDlgItemString(dialog, RecentFolderControl, RecentFileFolderText(index));
    RepaintControl(dialog, RecentFolderControl);
}

void OpenControlLink(platform::HWND dialog, int id)
{
    std::string text;
    (void)GetDlgItemString(dialog, id, &text, 512);
    // Without a '#' nothing is opened. Only the first one separates, so a later '#' stays in the
    // address.
    const std::size_t mark = text.find('#');
    if (mark != std::string::npos)
        (void)OpenPage(text.substr(mark + 1));
}

} // namespace quorin
