#pragma once

#include <string>
#include <vector>

// The texts typed into the option dialogs of the generalised table and the
// settings they give, both ways.
namespace quorin
{

inline constexpr int MaxExclusionEntries = 10;

// At most 255 characters cut at ';', each entry's blanks collapsed and
// trimmed; at most 10 entries (empty ones kept in place).
std::vector<std::string> ParseExclusionEntries(const std::string& text);
// Each entry followed by ';'.
std::string JoinExclusionEntries(const std::vector<std::string>& entries);
// The code positions ticked by a "n;n;..." text: numbers outside 1..255 are
// dropped; true when at least one position was kept.
bool ParseCodePositions(const std::string& text, std::vector<bool>& positions);
// "n;" for each ticked position.
std::string FormatCodePositions(const std::vector<bool>& positions);

} // namespace quorin
