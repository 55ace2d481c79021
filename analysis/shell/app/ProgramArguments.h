#pragma once

#include <string>
#include <vector>

// What the program's own arguments ask before any window or display exists:
// its usage, and whether there is a survey or data file to work on.
namespace quorin
{

// "--help" or "-h" among the arguments (the program's name left out).
bool AsksForUsage(const std::vector<std::string>& arguments);
// The usage text printed for AsksForUsage, ended by a new line.
std::string UsageText();
// An argument, other than the stage and telephone options, that names an existing file.
bool NamesFileToOpen(const std::vector<std::string>& arguments);

} // namespace quorin
