/*
 * Prepares the program in two steps, one before the main window exists and one after.
 * InitProgramInfo fills the shared record with version, date and title and sets up the random seed
 * and the languages; InitApplication then relies on the screen language for the fonts and the
 * modules. The observation viewer is reached through replaceable hooks kept in a static.
 */
#include "analysis/shell/app/AppInit.h"

#include "analysis/shell/app/Accelerators.h"
#include "analysis/shell/app/CommonCommands.h"
#include "analysis/shell/app/ModuleLanguages.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/panels/Stages.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Random.h"
#include "analysis/shell/util/Regional.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/Dialogs.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"

#include <cstdio>
#include <sys/stat.h>
#include <ctime>

namespace quorin
{

namespace
{

// The file's last-write time, 0 when it is missing.
std::time_t LastWrite(const std::string& path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mtime : 0;
}

// Local time; tm_mon counts from 0 and tm_year from 1900, so day 5, month 0, year 110 gives
// "05/01/2010".
std::string DayText(std::time_t time)
{
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    return text;
}

} // namespace

ProgramInfo& Program()
{
    static ProgramInfo info;
    return info;
}

int InitProgramInfo()
{
    ProgramInfo& info = Program();
    const std::string self = platform::GetExecutablePath();
    int number = 0;
    ReadFileVersion(self, &info.versionText, &number);
    const std::time_t own = LastWrite(self);
    const std::time_t library = LastWrite(Paths().programFolder + "/talvek.dll");
    // A missing library has time 0, so the program's own date then wins.
    info.buildDate = DayText(library > own ? library : own);
    // A registry that refuses the keys leaves the association as it was.
    (void)RegisterQueAssociation();
    SeedRandom(static_cast<unsigned>(std::time(nullptr)));
    InitLanguages();
    // The title is a screen text, so it is loaded after the languages are set up.
    info.productTitle = LoadScreenString(ProductTitleText);
    return 1;
}

// A null argument falls back to the comma or to the day-month-year format.
void ReadLocaleSettings(const char* decimal, const char* shortDate)
{
    DeriveRegionalSettingsFrom(decimal != nullptr ? decimal : ",", shortDate != nullptr ? shortDate : "dd/mm/aaaa");
}

int IsScreenLargeEnough(int screenWidth, int baseUnitWidth)
{
    // Also keeps the division below from dividing by zero.
    if (baseUnitWidth <= 0)
        return 1;
    // Integer division: 1024 pixels with a base unit of 10 give 819 and pass, 800 pixels give 640
    // and fail.
    return screenWidth * 8 / baseUnitWidth >= 800 ? 1 : 0;
}

ObservationViewerHooks& ObservationViewer()
{
    static ObservationViewerHooks hooks;
    return hooks;
}

void ShowCurrentObservation()
{
    ObservationViewerHooks& hooks = ObservationViewer();
    if (!hooks.currentObservation || !hooks.showViewer)
        return;
    static bool open = false;
    if (open)
        return; // F3 in the viewer itself
    open = true;
    int& current = hooks.currentObservation();
    // Without a count the observation is taken as it is. The reference means that the correction
    // below also changes the caller's own current observation.
    const int last = hooks.observationCount ? hooks.observationCount() : current;
    if (current > last)
        current = last;
    hooks.showViewer(current);
    open = false;
}

int InitApplication()
{
    const int screen = Languages().screenLanguage;
    PanelFontSwitch() = screen == 2 || screen == 3;
    PropagateLanguageToModules();
    (void)LoadAcceleratorTable();
    CreateSidePanel();
    DeriveRegionalSettings();
    const int baseWidth = static_cast<int>(platform::LOWORD(static_cast<std::uintptr_t>(platform::GetDialogBaseUnits())));
    if (IsScreenLargeEnough(platform::GetSystemMetrics(platform::SM_CXSCREEN), baseWidth) == 0)
    {
        // The literal is split after \xE9 because the "c" that follows is a hexadecimal digit and
        // would be read as part of the escape.
        ShowShellMessage(0, "La r\xE9solution de l'\xE9" "cran n'est pas correcte. Certains dialogues seront tronqu\xE9s.", {});
        return 1;
    }
    return 0;
}

} // namespace quorin
