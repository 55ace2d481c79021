#pragma once

#include <string>

// The context of the help: every modal dialog pushes its template name while
// it is open, the work stage sets the bottom entry.
namespace quorin
{

inline constexpr std::size_t HelpContextLength = 20;

// "IDD_310_RAPPORT1" becomes "310_RAPPORT1"; names are cut at 20 characters.
void PushHelpContext(const std::string& name);
void PopHelpContext();
const std::string& CurrentHelpContext();
int HelpContextDepth();
// Empties the stack and pushes the stage's context: -1 "INFORIEN",
// 0 "INFOQUES", 1 "INFOSAIS", 2 "INFOTRAI".
void SetStageHelpContext(int stage);

} // namespace quorin
