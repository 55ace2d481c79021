#pragma once

// The fast entry and the spreadsheet grid put into the entry stage's window
// hooks (the consultation buttons, the preferred entry mode, the direct
// window's switch to fast entry).
namespace quorin::tools
{

// The entry stage's "Saisie rapide".
inline constexpr int FastEntryCommand = 42;

void InstallEntryTools();

} // namespace quorin::tools
