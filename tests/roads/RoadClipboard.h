#pragma once

#include <string>

namespace roads
{

// The text the program holds on the display's clipboard (UTF-8), as another
// X client pastes it; empty when none answers in time.
std::string ReadClipboardText(const std::string& displayName, int milliseconds = 5000);

} // namespace roads
