#pragma once

#include "platform/win/WinTypes.h"

// The read-only answer text of the workshop, painted word by word in the
// colour of each word's state in the lexicon; a click on a word opens the
// word menu.
namespace quorin
{

inline constexpr const char* AnswerTextViewClass = "QvnTextView";

[[nodiscard]] bool RegisterAnswerTextView();
// The word menu of the click at (x, y) of the view; its chosen command is carried out.
void OpenWordMenuAt(platform::HWND view, int x, int y, bool ctrlDown);

} // namespace quorin
