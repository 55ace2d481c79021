#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// A code list of the dictionaries folder (lines "code=label=category..." or
// tab-separated, an optional first line "CODE=..." naming the columns) as the
// code pickers show it: one line per code, its fields joined by single tabs,
// and the levels its category fields offer.
namespace quorin
{

enum class CodeListStatus
{
    Loaded,
    Missing,
    Refused, // too large, or not a text
};

struct CodeListLines
{
    CodeListStatus status = CodeListStatus::Missing;
    std::vector<std::string> lines; // file order, without the header
    // The category values: fields from the last down to the third (the code
    // and its label being the first two), each once.
    std::vector<std::string> levels;
    std::string path; // the file found
};

// Files above this size are refused rather than read.
constexpr long long MaxCodeListBytes = 4LL * 1024 * 1024;

// A relative name is looked for in the known folders (dictionaries, current
// folder, survey folder).
[[nodiscard]] CodeListLines ReadCodeList(const std::string& name);
// The lines holding the level as a whole field; every line for "".
std::vector<std::string> CodeLinesOfLevel(const std::vector<std::string>& lines, const std::string& level);

// Fills the hidden full list and the shown list with the lines, and the level
// combo with "<Tous>" then the levels (the first chosen). The lists and combo
// are emptied first; the status tells what was read.
[[nodiscard]] CodeListStatus LoadCodeListFile(const std::string& name, platform::HWND dialog, int fullList,
                                              int shownList, int levelCombo);
// The shown list gets the lines of the full list of the chosen level (all of
// them for the first entry).
void FilterCodeListByLevel(platform::HWND dialog, int levelCombo, int fullList, int shownList);

} // namespace quorin
