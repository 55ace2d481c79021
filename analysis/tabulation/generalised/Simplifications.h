#pragma once

#include <string>
#include <vector>

// The renaming and dropping rules of a generalised table, one per line of
// the simplification text: "name=value=value=" puts values under a group
// name (a group may itself be grouped further), "(value)" drops a value.
namespace quorin
{

// The text becomes its group's name (chained groups followed, compared
// case- and accent-folded, the name cut at 255 characters) or, when dropped,
// empty; texts over 250 characters are left as they are.
void ApplySimplifications(std::string& text, const std::string& rules);
// "(value)\r\n" for each value.
void AppendDropLines(std::string& rules, const std::vector<std::string>& values);
// "name=value=value=\r\n".
void AppendGroupLine(std::string& rules, const std::string& name, const std::vector<std::string>& values);
// The rules written to a file, ".dic" added to a name without extension;
// the path written, empty when the file could not be written.
std::string SaveSimplificationText(const std::string& path, const std::string& rules);
// The whole file; false when it could not be read.
[[nodiscard]] bool LoadSimplificationText(const std::string& path, std::string& rules);

} // namespace quorin
