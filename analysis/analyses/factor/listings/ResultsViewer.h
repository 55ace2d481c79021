#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The results viewer of the factorial listings ("IDD_333_VOIRFIC"): the
// listing file shown read-only with tab stops, a notice when it had to be
// cut, and its transfer; and the listing command that writes the listing of
// the current analysis into a temporary file and shows it.
namespace quorin
{

inline constexpr int ViewerText = 3;
inline constexpr int ViewerTooLong = 4;
inline constexpr int ViewerTransfer = 5;

// The file shown by the viewer being opened.
std::string& ViewerFile();
// Whether the last viewer ended with command 1.
bool& ViewerEndedWithOk();

platform::INT_PTR ResultsFileDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                        platform::LPARAM lParam);
void ShowResultsFile(const std::string& path);

// Set by the multiple correspondence window while it is open.
bool& McaListingActive();
// Which listing the state asks for: 1 principal components of the chosen
// questions, 2 principal components of a crossed-means table, 3 the
// correspondence analysis of the current cross table, 4 the multiple
// correspondence analysis of the chosen questions, 0 none.
int ChosenFactorListing(bool acpActive, bool mcaActive, int tableKind, int tableForm);
// Writes the listing of the current analysis and shows it; the file path, empty when nothing was written.
std::string WriteFactorListing();

} // namespace quorin
