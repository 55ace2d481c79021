#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The comparison dialog ("Comparer des effectifs ou des valeurs"): a
// comparison's sentence and the question whether it joins the notes.
namespace quorin
{

inline constexpr const char* CompareDialogTemplate = "IDD_300_COMPARER";
inline constexpr int CompareTextEdit = 3;
inline constexpr int CompareTitleLabel = 4;

// lParam points at the text shown.
platform::INT_PTR CompareDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam);
// 1 when the user keeps the text for the notes (OK), 2 otherwise.
int CompareDialog(const std::string& text);

} // namespace quorin
