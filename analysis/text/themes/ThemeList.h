#pragma once

#include <string>
#include <vector>

// Theme lists (.the): lines naming the dictionaries (.dic) of the themes,
// relative to the list's folder or absolute; lines beginning with '$' (a
// header) or an apostrophe are not dictionaries.
namespace quorin
{

inline constexpr int MostThemes = 100;

// The dictionaries of the list as paths that exist where possible: the name
// itself, else joined to the list's folder, else to the survey's folder; a
// line that names no existing file and no .dic is not a dictionary. A list
// without a dictionary line (a dictionary chosen as a list) stands for
// itself. A file that does not load gives an empty list.
std::vector<std::string> ReadThemeList(const std::string& path, const std::string& surveyFolder = "");
// A theme's dictionary file name: its name with / \ " < > ? * : and control
// characters as '_', and ".dic"; empty for a name that is empty or "..".
std::string ThemeFileName(const std::string& theme);
// The theme's name of a dictionary path: without folder and extension.
std::string ThemeName(const std::string& path);
// The lines of a dictionary (CR LF or LF), empty ones left out; false when it does not load.
bool ReadDictionaryLines(const std::string& path, std::vector<std::string>& lines);

// Each grouping line "#name=a=b" of the text becomes the dictionary
// <list folder>/<list name>/<name>.dic holding a line per member, and the
// list (created with "$ FN M0 C0") a line "<list name>\<name>.dic". The
// number of themes written, -1 when the list could not be written.
int ConvertGroupingsToThemes(const std::string& text, const std::string& listPath);

} // namespace quorin
