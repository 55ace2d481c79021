#pragma once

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

} // namespace quorin
