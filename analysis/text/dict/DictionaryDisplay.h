#pragma once

#include "platform/win/Windows.h"

#include <string>

// A dialog's view of one kind's dictionary: its text, or why there is none,
// and the count of its entries.
namespace quorin
{

// Loads the dictionary at path into the shared buffer and shows its text in
// textId and its count in countId (0: no count). noneText is shown when no
// dictionary is chosen. True when the dictionary was read.
bool ShowDictionaryInDialog(platform::HWND dialog, int kind, const std::string& path, int textId, int countId,
                            const char* noneText = "Pas de dictionnaire ouvert");

} // namespace quorin
