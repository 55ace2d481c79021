#pragma once

#include <string>
#include <string_view>
#include <vector>

// The value forms of the settings files, shared by every writer of them (the
// programs' settings, the web server's section), so that what one writes the
// others read back unchanged.
namespace platform
{

// What a settings file holds for "no value": the caller's default applies.
inline constexpr std::string_view NoSettingValue = "^";

// Caret escapes ("^t", "^n", "^p", "^r", a first blank "^w", "^^"), and the
// ini reader's trimming undone in advance: a last blank becomes "^w" and a
// first quote gets a caret before it.
std::string EscapeSettingValue(std::string_view value);
// The stored form back to the value; a text without caret is kept as it is.
std::string UnescapeSettingValue(std::string_view stored);

// The list form: entries cut at ";", trimmed, empty ones and later duplicates
// (without regard to case and accents) dropped; written joined with " ; ".
std::vector<std::string> SplitDistinctTokens(std::string_view text);
std::string JoinStrings(const std::vector<std::string>& entries);

} // namespace platform
