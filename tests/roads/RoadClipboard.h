#pragma once

#include <string>

namespace roads
{

// The text the program holds on the display's clipboard (UTF-8), as another
// X client pastes it; empty when none answers in time.
std::string ReadClipboardText(const std::string& displayName, int milliseconds = 5000);
// The bytes the program gives for that target ("image/png"); empty when none.
std::string ReadClipboardTarget(const std::string& displayName, const std::string& target, int milliseconds = 5000);

} // namespace roads
