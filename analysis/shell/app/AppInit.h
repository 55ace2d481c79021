#pragma once

#include <functional>
#include <string>

// The start-up steps that prepare what the rest of the program takes for granted.
namespace quorin
{

inline constexpr int ProductTitleText = 4090;

struct ProgramInfo
{
    std::string versionText;
    std::string buildDate; // "dd/mm/yyyy" of the later of the program and its companion library
    std::string productTitle;
    std::string commandLine;
};

ProgramInfo& Program();

// Before the main window: version and build texts, the .que association, the
// random seed, the languages and the product title. Returns 1.
int InitProgramInfo();
// Once the main window exists: panel fonts switch, accelerators, the user's
// regional flags. The answer of the screen-size message when shown, else 0.
int InitApplication();
// The regional flags from the decimal separator and the short date format.
void ReadLocaleSettings(const char* decimal, const char* shortDate);
// 1 when the screen is wide enough for the dialogs: its pixels times 8 over
// the dialog base unit's width reach 800.
int IsScreenLargeEnough(int screenWidth, int baseUnitWidth);

// The observation viewer that Shift+F3 opens in the dialogs; empty entries do nothing.
struct ObservationViewerHooks
{
    std::function<int&()> currentObservation;
    std::function<int()> observationCount;
    std::function<void(int observation)> showViewer; // on the selected observations, nothing highlighted
};

ObservationViewerHooks& ObservationViewer();
// The current observation, brought back to the last one when beyond it, in the viewer.
void ShowCurrentObservation();

} // namespace quorin
